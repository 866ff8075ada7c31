/*
 * Implements fields whose value is text and which can also be read and written as booleans,
 * numbers or variants. The typed setters turn their value into text and go through SetAsString,
 * and the typed getters parse what GetAsString or GetOwnAsString returns, so a concrete field
 * mainly supplies those three methods. An "own" text is the field's value before ShownText falls
 * back to a default when it is empty. Checks look the text up in a chain of catalogues, or ask a
 * handler first, and leave their details in the shared check result. A caption-only label closes
 * the code.
 */
#include "records/fields/StringFields.h"
#include "lib/items/DatObject.h"

#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextHelpers.h"
#include "records/values/FieldChecks.h"

namespace {

// The Boolean letters "TtPpFfNn": the first stands for true, the fifth for false.
constexpr qint64 KBooleanLettersText = 67452;

// The fallback works per position, not for the whole text: if the loaded text has only three
// letters, index 0 still comes from it while index 4 gives "F" from the fallback. The index must
// stay within 0 to 7, the length of the fallback.
QChar BooleanLetter(int index)
{
    const QString letters = LoadNumberedText(KBooleanLettersText);
    static const QString fallback = QStringLiteral("TtPpFfNn");
    return index < letters.size() ? letters[index] : fallback[index];
}

QChar TrueLetter()
{
    return BooleanLetter(0);
}

QChar FalseLetter()
{
    return BooleanLetter(4);
}

// The comparison is case-sensitive and looks at the very first character, so a lower-case letter
// or a leading blank makes the text false.
bool StartsWithTrue(const QString &text)
{
    return text.startsWith(TrueLetter());
}

// Only a blank text is undefined. Any other text that does not start with the true letter, such as
// "X", counts as false.
qint8 BooleanExtOf(const QString &text)
{
    if (IsBlankText(text))
        return UndefTriState;
    return StartsWithTrue(text) ? 1 : 0;
}

} // namespace

// ------------------------------------------------------------------ conversions

bool TCustomStringField::GetAsBoolean()
{
    return StartsWithTrue(GetAsString());
}

qint8 TCustomStringField::GetAsBooleanExt()
{
    return BooleanExtOf(GetAsString());
}

bool TCustomStringField::GetOwnAsBoolean()
{
    return StartsWithTrue(GetOwnAsString());
}

qint8 TCustomStringField::GetOwnAsBooleanExt()
{
    return BooleanExtOf(GetOwnAsString());
}

double TCustomStringField::TextAsFloat(const QString &text)
{
    double value = UndefReal;
    const bool ok = GetVarCat() ? GetVarCat()->TextToNumber(text, value) : TryTextToReal(text, value);
    // A failed conversion returns the undefined value, whatever the converter may have left in the
    // variable. The integer, word and byte versions follow the same pattern.
    return ok ? value : UndefReal;
}

qint32 TCustomStringField::TextAsInteger(const QString &text)
{
    qint32 value = UndefInt;
    const bool ok = GetVarCat() ? GetVarCat()->TextToInt(text, value) : TryTextToInt(text, value);
    return ok ? value : UndefInt;
}

quint16 TCustomStringField::TextAsWord(const QString &text)
{
    quint16 value = UndefWord;
    const bool ok = GetVarCat() ? GetVarCat()->TextToWord(text, value) : TryTextToWord(text, value);
    return ok ? value : UndefWord;
}

quint8 TCustomStringField::TextAsByte(const QString &text)
{
    quint8 value = UndefByte;
    const bool ok = GetVarCat() ? GetVarCat()->TextToByte(text, value) : TryTextToByte(text, value);
    return ok ? value : UndefByte;
}

void TCustomStringField::SetAsBoolean(bool value)
{
    SetAsString(QString(value ? TrueLetter() : FalseLetter()));
}

void TCustomStringField::SetAsBooleanExt(qint8 value)
{
    if (value > 0)
        SetAsString(QString(TrueLetter()));
    else if (value == 0)
        SetAsString(QString(FalseLetter()));
    else
        SetAsString(QString());
}

void TCustomStringField::SetAsFloat(double value)
{
    SetAsString(value == UndefReal ? QString() : FloatToGeneral(value, 15));
}

void TCustomStringField::SetAsInteger(qint32 value)
{
    SetAsString(IntToText(value, DisplayLength()));
}

void TCustomStringField::SetAsWord(quint16 value)
{
    SetAsString(WordToText(value, DisplayLength()));
}

void TCustomStringField::SetAsByte(quint8 value)
{
    SetAsString(ByteToText(value, DisplayLength()));
}

void TCustomStringField::SetAsVariant(const QVariant &value)
{
    // A variant that Qt cannot convert to a string yields an empty text, so it clears the field's
    // own value.
    SetAsString(value.toString());
}

// ------------------------------------------------------------------ texts and defaults

void TCustomStringField::FormatText(QString &text, bool display)
{
    // The state is reset before the base class formats, so a mark left by an earlier call does not
    // outlast this one.
    ChangeState(QXFieldState::DefaultShown, false);
    TQXFormulaField::FormatText(text, display);
    // Only the display text is changed; the edit text keeps its "|" characters, so they survive
    // editing.
    if (display && FMultyLine)
        text.replace(QLatin1Char('|'), QLatin1Char(' '));
}

// Callers must test OnGetDefaultValue first, since calling an empty std::function throws.
QString TCustomStringField::DefaultFromHandler()
{
    return ComputeFieldDefault<QString>(
        *this, QString(),
        [this]() {
            QString text;
            OnGetDefaultValue(this, text);
            return text;
        },
        [](const QString &text) { return !text.isEmpty(); });
}

QString TCustomStringField::GetDefaultValue()
{
    // A handler that reads this field while its default is being computed gets an empty text here
    // instead of being called again without end.
    if (HasState(QXFieldState::ComputingDefault))
        return {};
    // Once a handler is set, FDefaultValue is not consulted, even if the handler answers an empty
    // text.
    if (OnGetDefaultValue)
        return DefaultFromHandler();
    // The own default text counts as a value: no default-value colour.
    ShowOwnValueColour();
    return FDefaultValue;
}

// Only a truly empty text gives way to the default; one made of blanks counts as an own value.
// GetDefaultValue is virtual, so a property field gets its own version here.
QString TCustomStringField::ShownText(const QString &own)
{
    BeginShownValue();
    if (!own.isEmpty()) {
        ShowOwnValueColour();
        return own;
    }
    return GetDefaultValue();
}

// ------------------------------------------------------------------ checks

TDatObjectWithCatItemsReferences *TCustomStringField::FindCatItem(const QString &text) const
{
    // The first match in chain order wins, so the field's own catalogue takes precedence over
    // those after it. Without a catalogue the result is null.
    for (TFieldCatalogue *cat = Cat(); cat; cat = cat->GetNextCat())
        if (TDatObjectWithCatItemsReferences *item = cat->FindByDisplaySymbol(text, true))
            return item;
    return nullptr;
}

// Returns 0 when the text is accepted, else the check code. The check result is filled on failure
// even when showErrMsg is false; that flag only decides whether it is reported. The item is null
// unless the search found one, and it stays set when only its type is refused.
quint8 TCustomStringField::CheckSymbol(const QString &text, bool strict, bool showErrMsg, bool typeCheck,
                                       TDatObjectWithCatItemsReferences *&item)
{
    TCheckNestingScope nesting(*this);
    ClearCheckResult();
    item = nullptr;
    TCheckResult &check = LastCheckResult();
    auto fail = [&](qint32 kind) {
        if (showErrMsg) {
            check.FieldName = GetCaption();
            ReportCheckResult();
        }
        return quint8(kind);
    };
    if (strict && IsBlankText(text)) {
        check.SetCode(ckMissing);
        check.ValueKind = vkString;
        return fail(ckMissing);
    }
    TFieldCatalogue *cat = Cat();
    // Without a catalogue any text passes, and so does a blank one when the check is not strict;
    // the item stays null in both cases.
    if (!cat || IsBlankText(text))
        return 0;
    // The upper-case form serves the messages only; the search gets the text as it was passed.
    const QString symbol = text.toUpper();
    item = FindCatItem(text);
    if (!item) {
        check.SetCode(ckNoCatalogueItem);
        check.ValueKind = vkString;
        check.ValueText = symbol;
        check.CatalogueName = cat->GetCaption();
        return fail(ckNoCatalogueItem);
    }
    if (!typeCheck)
        return 0;
    TCustomLookUp *lookUp = LookUp();
    TCustomLookUp *subLookUp = lookUp ? lookUp->GetSubLookUp() : nullptr;
    // The type restricts the choice only when the look-up has a sub look-up; otherwise every item
    // found is accepted.
    if (!subLookUp || subLookUp->ContainsId(item->GetTyp()))
        return 0;
    check.SetCode(ckNotAllowedHere);
    check.ValueKind = vkString;
    check.ValueText = symbol + QStringLiteral("!b - !B") + item->GetTypText() + QStringLiteral("!b");
    check.CatalogueName = cat->GetCaption();
    check.Level = 4;
    return fail(ckNotAllowedHere);
}

quint8 TCustomStringField::CheckTextByType(const QString &text, bool strict, bool showErrMsg)
{
    TDatObjectWithCatItemsReferences *item = nullptr;
    return CheckSymbol(text, strict, showErrMsg, true, item);
}

quint8 TCustomStringField::CheckTextCode(const QString &text, bool strict, bool showErrMsg, TDatObjectWithCatItemsReferences *&item)
{
    return CheckSymbol(text, strict, showErrMsg, false, item);
}

quint8 TCustomStringField::CheckText(const QString &text, bool strict, bool showErrMsg)
{
    TCheckNestingScope nesting(*this);
    QString checked = text;
    // A blank text is replaced by what the field displays, so a shown default can satisfy a strict
    // check. The strict check for missing text then fails only if the display is blank too.
    if (IsBlankText(checked)) {
        QString display;
        FormatText(display, true);
        checked = display.trimmed();
    }
    if (!OnCheckText)
        return CheckTextByType(checked, strict, showErrMsg);
    ClearCheckResult();
    quint8 result = 0;
    bool useDefaultProc = false;
    OnCheckText(this, false, strict, Cat() ? checked.trimmed() : checked, result, useDefaultProc);
    if (result != 0) {
        TCheckResult &check = LastCheckResult();
        // A code the handler has already set is kept if it matches its result, and a custom
        // message is left as the handler wrote it.
        if (check.Kind() != result && result != ckCustomMessage)
            check.SetCode(result);
        QStringList captions;
        for (TFieldCatalogue *cat = Cat(); cat; cat = cat->GetNextCat())
            captions << cat->GetCaption();
        check.CatalogueName = captions.join(QStringLiteral("!b , !B"));
        check.ValueKind = vkString;
        check.ValueText = checked;
        check.AddStr(checked);
        if (showErrMsg) {
            check.FieldName = GetCaption();
            ReportCheckResult();
        }
    }
    // Here the answer of the standard check is returned in place of the handler's own, and that
    // check clears the check result first.
    if (useDefaultProc)
        return CheckTextByType(checked, strict, showErrMsg);
    // The offset sets a handler's refusal apart from the plain check codes. The sum must fit in 8
    // bits, or the cast wraps it.
    return result == 0 ? 0 : quint8(result + KHandlerRefusal);
}

// ------------------------------------------------------------------ TEventStringField

QString TEventStringField::GetOwnAsString()
{
    if (!OnGetText)
        return {};
    QString text;
    bool useDefaultProc = false;
    OnGetText(this, text, false, useDefaultProc);
    // A text supplied together with a request for the default is dropped, and the empty result
    // makes ShownText use the default.
    return useDefaultProc ? QString() : text;
}

void TEventStringField::SetAsString(const QString &value)
{
    // The comparison uses the handler's text, not the shown default, so entering a text equal to
    // the default still reaches OnSetText.
    if (value == TwoLineFeeds || value == GetOwnAsString())
        return;
    if (OnSetText) {
        bool useDefaultProc = false;
        OnSetText(this, value, useDefaultProc);
    }
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
}

// ------------------------------------------------------------------ TDataStringField

void TDataStringField::SetAsString(const QString &value)
{
    // Here GetOwnAsString includes the default. With an empty FText and the default "A", writing
    // "A" stores nothing, and the field goes on following its default.
    if (value == TwoLineFeeds || value == GetOwnAsString())
        return;
    FText = value;
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
}

void TDataStringField::ReadValue(TObjectStream &stream)
{
    TCustomStringField::ReadValue(stream);
    // The stream does not mark whether a default follows, so the flag must have the same value
    // here as when the data was written, or later reads start at the wrong place.
    if (GetStoreDefaultValue())
        SetDefaultValue(stream.ReadString());
}

void TDataStringField::WriteValue(TObjectStream &stream)
{
    TCustomStringField::WriteValue(stream);
    if (GetStoreDefaultValue())
        stream.WriteString(DefaultValue());
}

// ------------------------------------------------------------------ TPropertyStringField

QString TPropertyStringField::GetOwnAsString()
{
    return FBinding.ReadText(*this, TBoundProperty::bpValue);
}

QString TPropertyStringField::GetAsString()
{
    return CachedInPass(ValidatingData(), &TValidatingData::ValueCached, &TValidatingData::TextValue,
                        [this]() { return ShownText(GetOwnAsString()); });
}

void TPropertyStringField::SetAsString(const QString &value)
{
    // Without a linked object the write is silently dropped. The comparison reads through the
    // binding, not the validation cache, so it sees the property's present text.
    if (!GetLinkedObject() || value == TwoLineFeeds || value == GetOwnAsString())
        return;
    FBinding.Write(*this, TBoundProperty::bpValue, value);
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
}

QString TPropertyStringField::GetDefaultValue()
{
    TValidatingData *cache = ValidatingData();
    if (cache && cache->DefaultCached)
        return cache->TextDefault;
    // This test comes before CachedInPass so that the empty answer to a nested call is not taken
    // for the real default. A default already cached is returned even during such a call.
    if (HasState(QXFieldState::ComputingDefault))
        return {};
    return CachedInPass(cache, &TValidatingData::DefaultCached, &TValidatingData::TextDefault, [this]() {
        if (OnGetDefaultValue)
            return DefaultFromHandler();
        return ComputeFieldDefault<QString>(
            *this, QString(), [this]() { return FBinding.ReadText(*this, TBoundProperty::bpDefaultValue); },
            [](const QString &value) { return !value.isEmpty(); });
    });
}

// ------------------------------------------------------------------ TLabelField

TLabelField::TLabelField(QObject *owner) : TCustomQXField(owner)
{
    SetReadOnly(true);
    SetRequired(true);
    // The flags are cleared directly because this class overrides SetStoreEnabled and
    // SetStoreForResEnabled to do nothing.
    ChangeFlag(QXFieldFlags::StoreEnabled | QXFieldFlags::StoreForResEnabled, false);
}
