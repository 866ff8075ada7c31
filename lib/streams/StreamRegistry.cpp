/*
 * Keeps one record per registration code in a vector sorted by code, so that a code is found by
 * binary search. A lookup tries the last hit, then a short sorted list of recent records, then the
 * full vector. The free functions at the end work on one shared registry.
 */
#include "lib/streams/StreamRegistry.h"

#include "lib/streams/StreamErrors.h"

#include <algorithm>

namespace {
constexpr size_t KMruLimit = 20;

template <class Vec> auto LowerBound(Vec &v, quint32 code)
{
    return std::lower_bound(v.begin(), v.end(), code, [](const auto &rec, quint32 c) { return rec->Code < c; });
}
} // namespace

TStreamRecordsColl::TStreamRecordsColl() { FItems.reserve(100); }

TStreamRecordsColl::~TStreamRecordsColl()
{
    FMru.clear(); // references only
}

void TStreamRecordsColl::Register(const TStreamClass &cls)
{
    const quint32 code = cls.Code;
    auto it = LowerBound(FItems, code);
    if (it != FItems.end() && (*it)->Code == code) {
        // The same class is recognised by the address of its description, which must therefore
        // outlive the registry.
        if ((*it)->Class == &cls)
            return;
        throw EObjectStream(osDuplicateCode, {cls.ClassName(), (*it)->Class->ClassName(), qint64(code)});
    }
    auto rec = std::make_unique<TStreamRec>();
    rec->Code = code;
    rec->ShortCode = cls.ShortCode;
    rec->Class = &cls;
    // Inserting at the lower bound keeps the order. Each record is allocated separately, so cached
    // record pointers survive when the vector moves its elements.
    FItems.insert(it, std::move(rec));
}

bool TStreamRecordsColl::FindByCode(quint32 code, TStreamRec *&record)
{
    if (FLastValid && FLastCode == code) {
        record = FLastRec;
        return true;
    }
    auto mit = LowerBound(FMru, code);
    if (mit != FMru.end() && (*mit)->Code == code) {
        record = *mit;
    } else {
        auto it = LowerBound(FItems, code);
        if (it == FItems.end() || (*it)->Code != code) {
            FLastValid = false;
            FLastRec = nullptr;
            record = nullptr;
            return false;
        }
        record = it->get();
        // The list grows to 21 records; the next new one empties it first. The insert position is
        // then searched again, because clearing invalidates the earlier iterator.
        if (FMru.size() > KMruLimit)
            FMru.clear();
        FMru.insert(LowerBound(FMru, code), record);
    }
    FLastValid = true;
    FLastCode = code;
    FLastRec = record;
    return true;
}

bool TStreamRecordsColl::FindByShortCode(qint32 shortCode, int &index) const
{
    // The order is by Code, so short codes need a linear scan. If several classes share one, the
    // lowest registration code wins.
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (FItems[i]->ShortCode == shortCode) {
            index = int(i);
            return true;
        }
    }
    index = -1;
    return false;
}

void TStreamRecordsColl::ResetCache()
{
    FMru.clear();
    FLastValid = false;
    FLastRec = nullptr;
}

TStreamRecordsColl &StreamRegistry()
{
    static TStreamRecordsColl registry;
    return registry;
}

void RegisterStreamClass(const TStreamClass &cls) { StreamRegistry().Register(cls); }

bool FindByCode(quint32 code, TStreamRec *&record) { return StreamRegistry().FindByCode(code, record); }

bool FindByShortCode(qint32 shortCode, int &index) { return StreamRegistry().FindByShortCode(shortCode, index); }
