#pragma once
// The registry of streamable classes by registration code.
#include "lib/streams/StreamableObject.h"

#include <memory>
#include <vector>

// One registration.
struct TStreamRec {
    quint32 Code = 0;
    qint32 ShortCode = 0;
    const TStreamClass *Class = nullptr;
};

// Records sorted by code (unsigned), with a small most-recently-used list and the last hit.
class TStreamRecordsColl {
public:
    TStreamRecordsColl();
    ~TStreamRecordsColl();

    // Registers a class under its code; the same class again changes nothing;
    // another class under a registered code raises EObjectStream cause -4.
    void Register(const TStreamClass &cls);
    bool FindByCode(quint32 code, TStreamRec *&record);
    bool FindByShortCode(qint32 shortCode, int &index) const;

    int Count() const { return int(FItems.size()); }
    TStreamRec *At(int index) const { return FItems[size_t(index)].get(); }
    int MruCount() const { return int(FMru.size()); }
    TStreamRec *MruAt(int index) const { return FMru[size_t(index)]; }
    // Forgets the cache (used when the registry is emptied).
    void ResetCache();

private:
    std::vector<std::unique_ptr<TStreamRec>> FItems; // sorted by Code
    std::vector<TStreamRec *> FMru;                  // sorted by Code, not owned
    bool FLastValid = false;
    quint32 FLastCode = 0;
    TStreamRec *FLastRec = nullptr;
};

// The one registry of the program, made on first use.
TStreamRecordsColl &StreamRegistry();

// Registers a streamable class (called from the registration function of its folder).
void RegisterStreamClass(const TStreamClass &cls);
template <class T> void RegisterStreamClass() { RegisterStreamClass(T::StaticClass()); }

bool FindByCode(quint32 code, TStreamRec *&record);
bool FindByShortCode(qint32 shortCode, int &index);
