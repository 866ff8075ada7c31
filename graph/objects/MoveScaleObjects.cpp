/*
 * Keeps an identifier and its option bits for a data object and its result twin, reading them in
 * the order they are written: text first, then the integer. Copying passes through the base class
 * first and then fills the same two fields.
 */
#include "graph/objects/MoveScaleObjects.h"

#include "lib/streams/ObjectStream.h"

ZRG_STREAM_CLASS(TDatMoveScaleObject, TDatObject, TDatMoveScaleObject::KCode)
ZRG_STREAM_CLASS(TRestMoveScaleObject, TResObject, TRestMoveScaleObject::KCode)

void TDatMoveScaleObject::SetMoveScaleIdStr(const QString &value) { FMoveScaleIdStr = value.trimmed().toUpper(); }

void TDatMoveScaleObject::Load(TObjectStream &stream)
{
    // The stored text is taken as it is; only SetMoveScaleIdStr trims it and turns it to upper
    // case.
    FMoveScaleIdStr = stream.ReadString();
    FMoveScaleOptions = stream.ReadInteger();
}

void TDatMoveScaleObject::Store(TObjectStream &stream)
{
    stream.WriteString(FMoveScaleIdStr);
    stream.WriteInteger(FMoveScaleOptions);
}

void TDatMoveScaleObject::CopyFieldsTo(TStreamableObject &target)
{
    TDatObject::CopyFieldsTo(target);
    // The cast is unchecked, so target must be an object of this same class.
    auto &t = static_cast<TDatMoveScaleObject &>(target);
    t.FMoveScaleIdStr = FMoveScaleIdStr;
    t.FMoveScaleOptions = FMoveScaleOptions;
}

void TRestMoveScaleObject::Load(TObjectStream &stream)
{
    // Unlike the data object, the result twin lets its base read first.
    TResObject::Load(stream);
    FMoveScaleIdStr = stream.ReadString();
    FMoveScaleOptions = stream.ReadInteger();
}

void TRestMoveScaleObject::CopyFieldsTo(TStreamableObject &target)
{
    TResObject::CopyFieldsTo(target);
    auto &t = static_cast<TRestMoveScaleObject &>(target);
    t.FMoveScaleIdStr = FMoveScaleIdStr;
    t.FMoveScaleOptions = FMoveScaleOptions;
}
