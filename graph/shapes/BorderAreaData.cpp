/*
 * Streams a border area's width and spacing as two integers in fixed order and supplies a default
 * when the spacing is undefined.
 */
#include "graph/shapes/BorderAreaData.h"

#include "lib/streams/ObjectStream.h"

ZRG_STREAM_CLASS(TBorderAreaData, TStreamableObject, TBorderAreaData::KCode)

void TBorderAreaData::Load(TObjectStream &stream)
{
    FBorderWidth = stream.ReadInteger();
    FSpacing = stream.ReadInteger();
}

void TBorderAreaData::Store(TObjectStream &stream)
{
    stream.WriteInteger(FBorderWidth);
    stream.WriteInteger(FSpacing);
}

qint32 TBorderAreaData::GetSpacing() const
{
    if (!IsUndefinedInt(FSpacing))
        return FSpacing;
    return FZone ? 20 : 10;
}

void TBorderAreaData::CopyFieldsTo(TStreamableObject &target)
{
    TStreamableObject::CopyFieldsTo(target);
    // The zone is not copied: the target keeps its own, which decides whether an undefined spacing
    // reads as 20 or 10.
    auto &t = static_cast<TBorderAreaData &>(target);
    t.FBorderWidth = FBorderWidth;
    t.FSpacing = FSpacing;
}
