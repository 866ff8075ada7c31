#include "records/values/FieldValues.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/ObjectXMLStream.h"
#include "lib/text/TextMarkup.h"
#include "records/fields/QXFieldCore.h"
#include "records/values/ErrorsWriter.h"
#include "records/values/FieldValueList.h"

namespace {

// Marks the field as being read (no OnChange) and suspends record refreshes for its lifetime.
class TReadingScope {
public:
    explicit TReadingScope(TCustomQXField &field)
        : FField(field), FWasMarked(field.HasState(QXFieldState::InternallyChanged))
    {
        FField.ChangeState(QXFieldState::InternallyChanged, true);
        SuspendRecordRefresh();
    }
    ~TReadingScope()
    {
        FField.ChangeState(QXFieldState::InternallyChanged, FWasMarked);
        ResumeRecordRefresh();
    }
    TReadingScope(const TReadingScope &) = delete;
    TReadingScope &operator=(const TReadingScope &) = delete;

private:
    TCustomQXField &FField;
    bool FWasMarked;
};

} // namespace

QString QuoteExportField(const QString &text)
{
    static const QString special = QStringLiteral(";\"\r\n");
    bool quote = false;
    for (QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// ------------------------------------------------------------------ streams

void TCustomQXField::ReadValue(TObjectStream &stream)
{
    const quint8 tag = stream.ReadByte();
    TReadingScope scope(*this);
    // The payload is read first: a stream failure passes on, and the list stays in step when the
    // field refuses the value.
    QString stored;
    std::function<void()> set;
    switch (tag) {
    case FieldValueTag::String: {
        stored = stream.ReadString();
        set = [this, &stored]() { SetAsString(stored); };
        break;
    }
    case FieldValueTag::Integer:
    case FieldValueTag::Integer8:
    case FieldValueTag::Integer9:
    case FieldValueTag::LookUp: {
        const qint32 value = stream.ReadInteger();
        stored = QString::number(value);
        set = [this, value]() { SetAsInteger(value); };
        break;
    }
    case FieldValueTag::Word: {
        const quint16 value = stream.ReadWord();
        stored = QString::number(value);
        set = [this, value]() { SetAsWord(value); };
        break;
    }
    case FieldValueTag::Byte: {
        const quint8 value = stream.ReadByte();
        stored = QString::number(value);
        set = [this, value]() { SetAsByte(value); };
        break;
    }
    case FieldValueTag::Boolean: {
        const bool value = stream.ReadBoolean();
        stored = value ? QStringLiteral("1") : QStringLiteral("0");
        set = [this, value]() { SetAsBoolean(value); };
        break;
    }
    case FieldValueTag::Float: {
        const double value = stream.ReadDouble();
        stored = QString::number(value, 'g', 17);
        set = [this, value]() { SetAsFloat(value); };
        break;
    }
    case FieldValueTag::TriState: {
        const qint8 value = stream.ReadInt8();
        stored = QString::number(value);
        set = [this, value]() { SetAsBooleanExt(value); };
        break;
    }
    default:
        RaiseUnknownFieldValueTag(stream, tag);
    }
    try {
        set();
    } catch (const std::exception &e) {
        const QString recordPath = Record() ? Record()->RecordPath() : QString();
        GetCurrentErrorsWriter()->AddErrorFmt(qint32(KRefusedStoredValueText),
                                              {stored, objectName(), recordPath, ExceptionText(e)}, GetFieldKey());
    }
}

void TCustomQXField::WriteValueXml(TObjectXMLStream &stream)
{
    stream.WriteStringXml(objectName(), HasNoValue() ? QString() : GetText());
}

void TCustomQXField::WriteValue(TObjectStream &stream)
{
    stream.WriteByte(FieldValueTag::String);
    stream.WriteString(HasNoValue() ? QString() : GetText());
}

void TCustomQXField::WriteResultValue(TObjectStream &stream)
{
    stream.WriteByte(FieldValueTag::String);
    stream.WriteString(GetDisplayText());
}

void TCustomQXField::ReadValueForItem(TObjectStream &stream, TStreamableObject *item)
{
    auto read = [&]() {
        if (GetStoreEnabled())
            ReadValue(stream);
        else
            SkipFieldValue(stream);
    };
    if (TCustomQXDBRecord *record = Record())
        WithRecordItem(*record, item, true, read);
    else
        read();
}

void TCustomQXField::WriteValueForItem(TObjectStream &stream, TStreamableObject *item)
{
    if (TCustomQXDBRecord *record = Record())
        WithRecordItem(*record, item, true, [&]() { WriteValue(stream); });
    else
        WriteValue(stream);
}

// ------------------------------------------------------------------ exports and pasting

QString TCustomQXField::GetExportValueText()
{
    QString text = MarkupToUnicode(GetAsString(), false);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (IsBlankText(text))
        text = QStringLiteral("null");
    if (QXDataKind::IsNumeric(GetDataKind())) {
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        if (point >= 0)
            text[point] = QLatin1Char(',');
    }
    return QuoteExportField(text);
}

TFieldCatalogue *TCustomQXField::ReplacerCat() const
{
    return qobject_cast<TFieldCatalogue *>(FReplacerCat.data());
}

void TCustomQXField::SetReplacerCat(TFieldCatalogue *cat)
{
    if (cat == ReplacerCat())
        return;
    FReplacerCat = cat;
    UpdateSettings();
}

QString TCustomQXField::ApplyReplacer(const QString &text)
{
    TFieldCatalogue *replacer = ReplacerCat();
    if (!replacer)
        return text;
    QString result = text;
    replacer->Replace(text, result);
    return result;
}
