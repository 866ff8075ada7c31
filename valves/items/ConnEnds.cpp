/*
 * Keeps the number of ends and the list of type bytes in step, and moves both to and from a
 * stream. Setting a type beyond the current count raises the count, so SetCount need not come
 * first.
 */
#include "valves/items/ConnEnds.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

#include <algorithm>

void TConnEnds::SetCount(quint8 count)
{
    if (count == FCount)
        return;
    // FCount still records which of the two was asked for, so they stay different in comparison
    // and on the stream.
    if (count == 0 || count == 255)
        FTypes.clear();
    else
        FTypes.resize(count, 255);
    FCount = count;
}

qint32 TConnEnds::Type(int end) const
{
    if (end < 1 || end > FCount || size_t(end) > FTypes.size())
        return UndefInt;
    const quint8 code = FTypes[size_t(end - 1)];
    return code == 255 ? UndefInt : code;
}

void TConnEnds::SetType(int end, qint32 code)
{
    if (end < 1 || end > 254)
        return;
    if (FCount == 255 || end > FCount) {
        // Setting end 4 when there are 2 leaves end 3 at 255 and makes the count 4.
        FTypes.resize(std::max(FTypes.size(), size_t(end)), 255);
        FCount = quint8(FTypes.size());
    }
    FTypes[size_t(end - 1)] = code >= 0 && code <= 255 ? quint8(code) : 255;
}

void TConnEnds::Load(TObjectStream &stream)
{
    FCount = stream.ReadByte();
    FTypes.clear();
    if (FCount != 255) {
        const QByteArray types = stream.ReadBytes(FCount);
        FTypes.assign(types.begin(), types.end());
    }
}

void TConnEnds::Store(TObjectStream &stream) const
{
    stream.WriteByte(FCount);
    if (FCount != 255)
        for (quint8 i = 0; i < FCount; ++i)
            stream.WriteByte(size_t(i) < FTypes.size() ? FTypes[i] : 255);
}
