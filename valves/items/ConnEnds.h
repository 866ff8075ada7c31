#pragma once
// The connection ends of a valve or fitting item: a count (255: none) and one connection type byte
// per end (255: undefined). Ends are numbered from 1. Stored as the count byte and, unless it is
// 255, that many type bytes.
#include <QtGlobal>
#include <vector>

class TObjectStream;

class TConnEnds {
public:
    quint8 Count() const { return FCount; }
    // Keeps the ends that fit and fills new ones with 255; 0 or 255 leave no ends.
    void SetCount(quint8 count);
    // The undefined integer beyond the ends or for 255.
    qint32 Type(int end) const;
    // Grows the ends to the given one; undefined or a code outside 0..255 stores 255.
    void SetType(int end, qint32 code);
    void Load(TObjectStream &stream);
    void Store(TObjectStream &stream) const;
    friend bool operator==(const TConnEnds &, const TConnEnds &) = default;

private:
    quint8 FCount = 0;
    std::vector<quint8> FTypes;
};
