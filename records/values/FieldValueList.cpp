#include "records/values/FieldValueList.h"

#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

namespace {

constexpr qint64 KInvalidCountText = 199660;

// The stored count, checked against the bytes left: each value takes at least MinBytes.
qint32 ReadValueCount(TObjectStream &stream, const TCustomQXDBRecord &record, qint64 minBytes)
{
    const qint32 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    qint64 most = std::numeric_limits<qint32>::max();
    if (left >= 0)
        most = left / minBytes;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, record.RecordPath(), most}));
    return count;
}

void ReadOrSkip(TCustomQXField *field, TObjectStream &stream)
{
    if (field && field->GetStoreEnabled())
        field->ReadValue(stream);
    else
        SkipFieldValue(stream);
}

} // namespace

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
        stream.ReadString();
        return;
    }
    char buffer[8];
    if (size > 0)
        stream.ReadBuffer(buffer, size);
}

// ------------------------------------------------------------------ record operations

QString TCustomQXDBRecord::RecordPath() const
{
    const QString owner = parent() ? parent()->objectName() : QString();
    return owner + QLatin1Char('.') + objectName();
}

void TCustomQXDBRecord::StoreFieldValues(TObjectStream &stream)
{
    QList<TCustomQXField *> stored;
    for (int i = 0; i < GetFieldCount(); ++i)
        if (TCustomQXField *field = GetField(i); field && field->GetStoreEnabled())
            stored.append(field);
    stream.WriteInteger(qint32(stored.size()));
    for (TCustomQXField *field : std::as_const(stored)) {
        stream.WriteInteger(field->GetNameId());
        field->WriteValue(stream);
    }
}

void TCustomQXDBRecord::StoreItemFieldValues(TObjectStream &stream, TStreamableObject *item)
{
    WithRecordItem(*this, item, true, [&]() { StoreFieldValues(stream); });
}

void TCustomQXDBRecord::StoreResultFieldValues(TObjectStream &stream)
{
    QList<TCustomQXField *> stored;
    for (int i = 0; i < GetFieldCount(); ++i)
        if (TCustomQXField *field = GetField(i); field && field->GetStoreForResEnabled())
            stored.append(field);
    stream.WriteInteger(qint32(stored.size()));
    for (TCustomQXField *field : std::as_const(stored)) {
        stream.WriteInteger(field->GetNameId());
        field->WriteResultValue(stream);
    }
}

void TCustomQXDBRecord::StoreResultItemFieldValues(TObjectStream &stream, TStreamableObject *item)
{
    WithRecordItem(*this, item, true, [&]() { StoreResultFieldValues(stream); });
}

void TCustomQXDBRecord::LoadFieldValues(TObjectStream &stream, TFieldValuesLoads after)
{
    const qint32 count = ReadValueCount(stream, *this, KMinFieldValueBytes);
    for (qint32 i = 0; i < count; ++i) {
        const qint32 id = stream.ReadInteger();
        TCustomQXField *field = i < GetFieldCount() ? GetField(i) : nullptr;
        if (!field || field->GetNameId() != id)
            field = FindFieldByNameId(id);
        ReadOrSkip(field, stream);
    }
    if (after.testFlag(TFieldValuesLoad::flRecalculate))
        RecalculateFormulas();
    RefreshAfterChange(after.testFlag(TFieldValuesLoad::flRefresh), after.testFlag(TFieldValuesLoad::flFireChange));
}

void TCustomQXDBRecord::LoadItemFieldValues(TObjectStream &stream, TStreamableObject *item, TFieldValuesLoads after)
{
    WithRecordItem(*this, item, true, [&]() { LoadFieldValues(stream, after); });
}

void TCustomQXDBRecord::StoreFieldValuesByName(TObjectStream &stream)
{
    QList<TCustomQXField *> stored;
    for (int i = 0; i < GetFieldCount(); ++i)
        if (TCustomQXField *field = GetField(i); field && field->GetStoreEnabled())
            stored.append(field);
    stream.WriteInteger(qint32(stored.size()));
    for (TCustomQXField *field : std::as_const(stored)) {
        stream.WriteString(field->objectName());
        field->WriteValue(stream);
    }
}

void TCustomQXDBRecord::LoadFieldValuesByName(TObjectStream &stream)
{
    // A value takes at least the name's count (2 bytes) and the tag.
    const qint32 count = ReadValueCount(stream, *this, 3);
    for (qint32 i = 0; i < count; ++i) {
        const QString name = stream.ReadString();
        TCustomQXField *field = i < GetFieldCount() ? GetField(i) : nullptr;
        if (!field || field->objectName() != name)
            field = FindFieldByNameIndexed(name);
        ReadOrSkip(field, stream);
    }
}

void TCustomQXDBRecord::StoreEmptyFieldValues(TObjectStream &stream)
{
    stream.WriteInteger(0);
}

void TCustomQXDBRecord::SkipEmptyFieldValues(TObjectStream &stream)
{
    stream.ReadInteger();
}
