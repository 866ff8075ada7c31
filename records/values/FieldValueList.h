#pragma once
// The field-value list: the block in which a record keeps its field values inside project,
// catalogue, result and drawing streams. The record's members (defined
// with the record): TCustomQXDBRecord::StoreFieldValues, LoadFieldValues and their variants.
//
// The block: a 32-bit count, checked against the bytes left before it is used, then per value the
// field's name id, a tag byte and the payload. Readers match a value by position, then by name id,
// and skip by its tag what they cannot place.
#include <QtGlobal>

class TObjectStream;

// Tags of stored values (the field data kinds).
namespace FieldValueTag {
constexpr quint8 String = 1;
constexpr quint8 Integer = 3;
constexpr quint8 Word = 4;
constexpr quint8 Byte = 5;
constexpr quint8 Boolean = 6;
constexpr quint8 Float = 7;
constexpr quint8 Integer8 = 8;   // read as integer; nothing writes it
constexpr quint8 Integer9 = 9;   // read as integer; nothing writes it
constexpr quint8 LookUp = 11;
constexpr quint8 TriState = 12;
} // namespace FieldValueTag

// Bytes of the payload of a fixed-width tag; -1 for a string; 0 for a tag this program does not
// know (the format gives no length for it).
int FieldValuePayloadSize(quint8 tag);
bool IsKnownFieldValueTag(quint8 tag);
// A tag that is not known: the rest of the list cannot be found, so the stream error -26 is raised
// (the tag was read just before the stream's position).
[[noreturn]] void RaiseUnknownFieldValueTag(TObjectStream &stream, quint8 tag);
// Reads one tag byte and drops its payload; an unknown tag raises.
void SkipFieldValue(TObjectStream &stream);
// The smallest number of bytes one stored value takes (name id and tag).
constexpr qint64 KMinFieldValueBytes = 5;
