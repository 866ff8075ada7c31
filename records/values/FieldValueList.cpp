/*
 * Maps a stored value's tag to its payload width, so that a reader can step over a value it cannot
 * place.
 */
#include "records/values/FieldValueList.h"

#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"

int FieldValuePayloadSize(quint8 tag)
{
    switch (tag) {
    case FieldValueTag::String:
        return -1;
    case FieldValueTag::Integer:
    case FieldValueTag::Integer8:
    case FieldValueTag::Integer9:
    case FieldValueTag::LookUp:
        return 4;
    case FieldValueTag::Word:
        return 2;
    case FieldValueTag::Byte:
    case FieldValueTag::Boolean:
    case FieldValueTag::TriState:
        return 1;
    case FieldValueTag::Float:
        return 8;
    default:
        return 0;
    }
}

bool IsKnownFieldValueTag(quint8 tag) { return FieldValuePayloadSize(tag) != 0; }

void RaiseUnknownFieldValueTag(TObjectStream &stream, quint8 tag)
{
    throw EObjectStream(osUnknownValueTag, {qint64(tag), stream.GetPosition() - 1});
}

void SkipFieldValue(TObjectStream &stream)
{
    const quint8 tag = stream.ReadByte();
    const int size = FieldValuePayloadSize(tag);
    if (size == 0)
        RaiseUnknownFieldValueTag(stream, tag);
    if (size < 0) {
        // A string has no fixed width, so it is read in full to move the stream past it, and the
        // text is dropped.
        stream.ReadString();
        return;
    }
    // Eight bytes hold the widest fixed payload, the Float; a wider tag in FieldValuePayloadSize
    // needs a larger buffer here.
    char buffer[8];
    if (size > 0)
        stream.ReadBuffer(buffer, size);
}
