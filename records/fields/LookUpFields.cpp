/*
 * Turns an integer that picks an entry of a look-up into text and back, and checks typed text
 * against the entries. GetAsInteger takes the own value from the derived class's GetOwnAsInteger
 * and falls back to GetDefaultValue when that is UndefInt. ValueText produces the text and
 * IndexOfText matches it, both guided by LookUpReturnStr. The text and formula setters hand their
 * result to the derived SetAsInteger, which stores a changed value, reports it and then refreshes
 * the controls. The derived classes differ in where the own value lives: handlers, a member or a
 * bound property.
 */
#include "records/fields/LookUpFields.h"

#include "lib/messages/CheckResult.h"
#include "lib/numbers/PictureFormat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/ObjectXMLStream.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextHelpers.h"
#include "records/fields/FieldTexts.h"
#include "records/lookups/LookUpItems.h"
#include "records/values/FieldChecks.h"
#include "records/values/FieldValueList.h"

// ------------------------------------------------------------------ shared helpers

namespace {

// For rsId a text that is no whole number counts as not found, without a message. Return kinds
// with no case of their own, rsNo among them, search the captions.
int FindLookUpText(const TCustomLookUp &lookUp, TReturnStr returnStr, const QString &text, bool idStrIgnoreCase)
{
    switch (returnStr) {
    case TReturnStr::rsHint:
        return lookUp.IndexOfHint(text);
    case TReturnStr::rsId: {
        TShowMessagesScope quiet(false);
        qint32 id = UndefInt;
        return TryTextToInt(text, id) ? lookUp.IndexOfId(id) : -1;
    }
    case TReturnStr::rsIdStr:
        return idStrIgnoreCase ? lookUp.IndexOfIdStrIgnoreCase(text) : lookUp.IndexOfIdStr(text);
    default:
        return lookUp.IndexOfCaption(text);
    }
}

} // namespace

int IndexOfLookUpText(const TCustomLookUp *lookUp, TReturnStr returnStr, const QString &text, bool idStrIgnoreCase)
{
    if (!lookUp)
        return -1;
    // Hint searches answer the undefined position when they find nothing.
    const int position = FindLookUpText(*lookUp, returnStr, text, idStrIgnoreCase);
    return position >= 0 && position < lookUp->Count() ? position : -1;
}

int LookUpPositionOfValue(const TCustomLookUp *lookUp, TValueMode mode, qint32 value)
{
    if (!lookUp)
        return -1;
    // In index mode the value is its own position: with three entries, 2 gives 2, while 3 and -1
    // both end as -1.
    const int position = mode == TValueMode::vmItemIndex ? value : lookUp->IndexOfId(value);
    return position >= 0 && position < lookUp->Count() ? position : -1;
}

QString LookUpEntryText(const TCustomLookUpItem &item, TReturnStr returnStr)
{
    switch (returnStr) {
    case TReturnStr::rsCaption:
        return item.GetCaption();
    case TReturnStr::rsHint:
        return item.GetHint();
    case TReturnStr::rsIdStr:
        return item.GetIdStr();
    case TReturnStr::rsId:
        return IntToText(item.GetId(), 0);
    default:
        return {};
    }
}

namespace {

QString NumberPictureText(const QString &picture, qint32 value)
{
    return FormatFloatPicture(picture, double(value));
}

} // namespace

// A null value skips the pictures and comes out as plain digits. For editing, a picture is used
// when the field has an edit format, or when it may borrow the display format and has one.
QString FieldNumberText(TCustomQXField &field, qint32 value, bool display, bool isNull)
{
    if (display) {
        if (isNull || field.DisplayFormat().isEmpty())
            return IntToText(value, 0);
        return NumberPictureText(field.DisplayFormat(), value);
    }
    const bool usesPicture = !field.EditFormat().isEmpty() ||
                             (field.GetUseDisplayFormatWhenEditing() && !field.DisplayFormat().isEmpty());
    if (!isNull && usesPicture)
        return NumberPictureText(field.GetEditFormat(), value);
    return IntToText(value, 0);
}

// ------------------------------------------------------------------ TCustomLookUpField

TCustomLookUpField::TCustomLookUpField(QObject *owner) : TQXField(owner)
{
    SetSetTextMode(TSetTextMode::stmReplace);
    SetValueMode(TValueMode::vmItemId);
    SetAlignment(TAlignmentEx::taLeftJustify);
}

TCustomLookUpField::~TCustomLookUpField() = default;

bool TCustomLookUpField::IsDefaultValueStored() const
{
    return FDefaultValue != UndefInt;
}

TCustomLookUpItem *TCustomLookUpField::ValueAsLookUpItem()
{
    TCustomLookUp *lookUp = LookUp();
    if (!lookUp)
        return nullptr;
    const int position = LookUpPositionOfValue(lookUp, ValueMode(), GetAsInteger());
    return position >= 0 ? lookUp->GetItem(position) : nullptr;
}

QString TCustomLookUpField::ValueAsLookUpItemCaption()
{
    const TCustomLookUpItem *item = ValueAsLookUpItem();
    return item ? item->GetCaption() : QString();
}

QString TCustomLookUpField::ValueAsLookUpItemHint()
{
    const TCustomLookUpItem *item = ValueAsLookUpItem();
    return item ? item->GetHint() : QString();
}

QString TCustomLookUpField::ValueAsLookUpItemIdStr()
{
    const TCustomLookUpItem *item = ValueAsLookUpItem();
    return item ? item->GetIdStr() : QString();
}

int TCustomLookUpField::IndexOfText(const QString &text) const
{
    return IndexOfLookUpText(LookUp(), LookUpReturnStr(), text, true);
}

// A handler replaces the fallback completely: if it leaves its argument at UndefInt, the fallback
// is not asked. The fallback is a parameter so that a derived class can supply another source and
// keep the handler's priority.
qint32 TCustomLookUpField::DefaultFromHandlerOr(const std::function<qint32()> &fallback)
{
    return ComputeFieldDefault<qint32>(
        *this, UndefInt,
        [&]() {
            if (OnGetDefaultValue) {
                qint32 value = UndefInt;
                OnGetDefaultValue(this, value);
                return value;
            }
            return fallback();
        },
        [](qint32 value) { return value != UndefInt; });
}

qint32 TCustomLookUpField::GetDefaultValue()
{
    return DefaultFromHandlerOr([this]() { return FDefaultValue; });
}

qint32 TCustomLookUpField::GetAsInteger()
{
    BeginShownValue();
    const qint32 own = GetOwnAsInteger();
    if (own != UndefInt) {
        ShowOwnValueColour();
        return own;
    }
    return GetDefaultValue();
}

// The null mark depends on the mode: -1 for a position, UndefInt for an id. The effective value is
// tested, so a defined default makes the field not null.
bool TCustomLookUpField::IsNull()
{
    const qint32 value = GetAsInteger();
    return ValueMode() == TValueMode::vmItemIndex ? value == -1 : value == UndefInt;
}

// UndefInt goes through Clear and not SetAsInteger, so that FSetDefaultValueAfterClear takes
// effect. A variant that does not convert is reported and the value is left alone.
void TCustomLookUpField::SetAsVariant(const QVariant &value)
{
    bool ok = false;
    const qint32 number = value.toInt(&ok);
    if (ok && number == UndefInt) {
        Clear();
        return;
    }
    if (!ok) {
        TypeMismatch("Integer");
        return;
    }
    SetAsInteger(number);
}

qint32 TCustomLookUpField::TextToInteger(const QString &text, bool &ok)
{
    TShowMessagesScope quiet(false);
    qint32 value = UndefInt;
    try {
        if (TFieldVariables *varCat = GetVarCat())
            ok = varCat->TextToInt(text, value);
        else
            ok = TryTextToInt(text, value);
    } catch (const std::exception &) {
        ok = false;
        value = UndefInt;
    }
    if (!ok)
        value = UndefInt;
    return value;
}

// A match stores its position in index mode and its id otherwise. With the captions Red (id 10)
// and Blue (id 20) matched by caption, Blue stores 1 or 20. The text 30 matches nothing: index
// mode stores -1, id mode stores 30 if FAcceptNotLookUpValues is set and UndefInt if not. The
// two-line-feed text changes nothing.
void TCustomLookUpField::SetAsString(const QString &text)
{
    if (text == TwoLineFeeds)
        return;
    TCustomLookUp *lookUp = LookUp();
    if (!lookUp) {
        bool ok = false;
        SetAsInteger(TextToInteger(text, ok));
        return;
    }
    const int position = IndexOfText(text);
    if (ValueMode() == TValueMode::vmItemIndex) {
        SetAsInteger(position >= 0 && position < lookUp->Count() ? position : -1);
        return;
    }
    if (position >= 0 && position < lookUp->Count()) {
        const TCustomLookUpItem *item = lookUp->GetItem(position);
        SetAsInteger(item ? item->GetId() : UndefInt);
        return;
    }
    qint32 typed = UndefInt;
    if (FAcceptNotLookUpValues) {
        TShowMessagesScope quiet(false);
        if (!TryTextToInt(text, typed))
            typed = UndefInt;
    }
    SetAsInteger(typed);
}

QString TCustomLookUpField::ValueText(bool display, bool asString)
{
    if (UsesCatalogueTree())
        BindCatLookUp();
    TCustomLookUp *lookUp = LookUp();
    const bool isNull = IsNull();
    const qint32 value = GetAsInteger();
    // An entry may carry the undefined value as its id; a null field then shows that entry's text
    // instead of nothing. Index mode has no such exception.
    const bool entryForNull = lookUp && ValueMode() != TValueMode::vmItemIndex && lookUp->IndexOfId(value) >= 0;
    const bool numberDisplay = display && !asString;
    // The pattern is left out for editing, because the edited text goes back through IndexOfText
    // and has to match an entry as it stands.
    auto pattern = [&](const QString &text) {
        if ((display || asString) && !DisplayFormat().isEmpty())
            return Format(DisplayFormat(), {text});
        return text;
    };
    if (isNull && !entryForNull)
        return {};
    if (!lookUp)
        return FieldNumberText(*this, value, numberDisplay, isNull);
    const int position = LookUpPositionOfValue(lookUp, ValueMode(), value);
    const TCustomLookUpItem *item = position >= 0 ? lookUp->GetItem(position) : nullptr;
    // A value without an entry shows as a number only when such values are accepted. Otherwise the
    // pattern is applied to an empty text, so its fixed parts can still appear.
    if (!item)
        return FAcceptNotLookUpValues ? FieldNumberText(*this, value, numberDisplay, isNull) : pattern(QString());
    if (LookUpReturnStr() == TReturnStr::rsId)
        return FieldNumberText(*this, item->GetId(), numberDisplay, isNull);
    if (LookUpReturnStr() == TReturnStr::rsNo)
        return {};
    return pattern(LookUpEntryText(*item, LookUpReturnStr()));
}

QString TCustomLookUpField::GetAsString()
{
    return ValueText(false, true);
}

void TCustomLookUpField::FormatText(QString &text, bool display)
{
    text = ValueText(display, false);
    if (display) {
        if (DisplayLength() > 0)
            text = FitTextToWidth(text, DisplayLength(), Alignment());
    } else if (HasState(QXFieldState::DefaultShown)) {
        // Editing starts from an empty box when the default is shown.
        text.clear();
    }
}

void TCustomLookUpField::Clear()
{
    TQXField::Clear();
    // The default becomes the own value here. Only FDefaultValue is used: a default from a handler
    // or a bound property is not consulted.
    if (FSetDefaultValueAfterClear && FDefaultValue != UndefInt)
        SetAsInteger(FDefaultValue);
}

// The result tells whether the formula gave a value; storing is a separate matter. A failed parse
// or an exception still stores UndefInt, unless the handler has set dontSetValue.
bool TCustomLookUpField::SetValueFromFormula(const QString &text)
{
    TShowMessagesScope quiet(false);
    qint32 value = UndefInt;
    bool result = false;
    bool dontSetValue = false;
    try {
        // Without a handler the text is parsed here. With one, parsing happens only if the handler
        // sets useDefault, and TextToInteger then overwrites result.
        bool useDefault = true;
        if (OnGetValueFromFormula) {
            double real = UndefReal;
            useDefault = false;
            OnGetValueFromFormula(this, text, real, result, useDefault, dontSetValue);
            if (!useDefault)
                value = RealToInt(real);
        }
        if (useDefault)
            value = TextToInteger(text, result);
    } catch (const std::exception &) {
        value = UndefInt;
        result = false;
    }
    if (!dontSetValue)
        SetAsInteger(value);
    return result;
}

// When HasNoValue holds, UndefInt is written, so a default is not saved as the value.
// WriteResultValue writes the effective value, default included.
void TCustomLookUpField::WriteValue(TObjectStream &stream)
{
    stream.WriteByte(FieldValueTag::LookUp);
    stream.WriteInteger(HasNoValue() ? UndefInt : GetAsInteger());
}

void TCustomLookUpField::WriteResultValue(TObjectStream &stream)
{
    stream.WriteByte(FieldValueTag::LookUp);
    stream.WriteInteger(GetAsInteger());
}

void TCustomLookUpField::WriteValueXml(TObjectXMLStream &stream)
{
    stream.WriteIntegerXml(objectName(), HasNoValue() ? UndefInt : GetAsInteger());
}

void TCustomLookUpField::LoadFromSettings(const QString &key, quint8 kind)
{
    const QString section = key + QLatin1Char('\\') + objectName();
    SetAsInteger(ReadSettingInt(section, QStringLiteral("V"), kind, GetAsInteger()));
}

void TCustomLookUpField::SaveToSettings(const QString &key, quint8 kind)
{
    const QString section = key + QLatin1Char('\\') + objectName();
    WriteSettingInt(HasNoValue() ? UndefInt : GetAsInteger(), section, QStringLiteral("V"), kind);
}

quint8 TCustomLookUpField::CheckText(const QString &text, bool strict, bool showErrMsg)
{
    TCheckNestingScope nesting(*this);
    ClearCheckResult();
    if (OnCheckText) {
        quint8 result = 0;
        // The handler's answer stands unless it sets useDefaultProc; its result is then dropped
        // and the type check decides.
        bool useDefaultProc = false;
        OnCheckText(this, showErrMsg, strict, text.trimmed(), result, useDefaultProc);
        if (!useDefaultProc)
            return result;
    }
    return CheckTextByType(text, strict, showErrMsg);
}

// The answer 0 means the text passes, as blank text does, and any text when there is no look-up.
// Matching uses the same IndexOfText as SetAsString, so both agree on which texts name an entry.
quint8 TCustomLookUpField::CheckTextByType(const QString &text, bool, bool showErrMsg)
{
    TCheckNestingScope nesting(*this);
    ClearCheckResult();
    TCustomLookUp *lookUp = LookUp();
    if (!lookUp || IsBlankText(text))
        return 0;
    const QString trimmed = text.trimmed();
    if (IndexOfText(trimmed) >= 0)
        return 0;
    if (FAcceptNotLookUpValues) {
        TShowMessagesScope quiet(false);
        qint32 typed = UndefInt;
        if (TryTextToIntEx(trimmed, false, typed))
            return 0;
    }
    return FailFieldCheck(*this, ckNotInList, showErrMsg, [&](TCheckResult &check) {
        check.ValueText = trimmed;
        check.CatalogueName = lookUp->Caption();
    });
}

// A defined value, default included, is left to the base check. An undefined one fails as missing,
// whatever the text says.
quint8 TCustomLookUpField::CheckLookUpText(const QString &text, bool showErrMsg)
{
    if (GetAsInteger() != UndefInt)
        return TQXField::CheckLookUpText(text, showErrMsg);
    TCheckNestingScope nesting(*this);
    return FailFieldCheck(*this, ckMissing, showErrMsg);
}

// ------------------------------------------------------------------ bindings

qint32 TEventLookUpField::GetOwnAsInteger()
{
    qint32 value = UndefInt;
    if (OnGetValue)
        OnGetValue(this, value);
    return value;
}

// Without OnSetValue the new value is dropped. An equal value is dropped too, so neither the
// handler nor DoChange runs for nothing.
void TEventLookUpField::SetAsInteger(qint32 value)
{
    if (!OnSetValue || value == GetOwnAsInteger())
        return;
    OnSetValue(this, value);
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
}

void TDataLookUpField::SetAsInteger(qint32 value)
{
    if (value == FValue)
        return;
    FValue = value;
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
}

// The default follows the value without a mark of its own. FStoreDefaultValue must therefore be
// set alike for writing and for ReadValue, or whatever comes next in the stream is read out of
// place.
void TDataLookUpField::WriteValue(TObjectStream &stream)
{
    TCustomLookUpField::WriteValue(stream);
    if (FStoreDefaultValue)
        stream.WriteInteger(DefaultValue());
}

void TDataLookUpField::ReadValue(TObjectStream &stream)
{
    TCustomLookUpField::ReadValue(stream);
    if (FStoreDefaultValue)
        SetDefaultValue(stream.ReadInteger());
}

qint32 TPropertyLookUpField::GetOwnAsInteger()
{
    return FBinding.ReadInt(*this, TBoundProperty::bpValue);
}

// During a validation pass the value is kept in TValidatingData, so repeated checks need not read
// the bound property again.
qint32 TPropertyLookUpField::GetAsInteger()
{
    return CachedInPass(ValidatingData(), &TValidatingData::ValueCached, &TValidatingData::IntValue,
                        [this]() { return TCustomLookUpField::GetAsInteger(); });
}

qint32 TPropertyLookUpField::GetDefaultValue()
{
    TValidatingData *cache = ValidatingData();
    if (cache && cache->DefaultCached) {
        // A cached default bypasses DefaultFromHandlerOr, so the default-value colour has to be
        // set here; UndefInt means there is no default to colour.
        ShowDefaultValueColour(cache->IntDefault != UndefInt);
        return cache->IntDefault;
    }
    return CachedInPass(cache, &TValidatingData::DefaultCached, &TValidatingData::IntDefault, [this]() {
        // The bound default property takes the place of FDefaultValue, while OnGetDefaultValue
        // still goes first.
        return DefaultFromHandlerOr([this]() { return FBinding.ReadInt(*this, TBoundProperty::bpDefaultValue); });
    });
}

void TPropertyLookUpField::SetAsInteger(qint32 value)
{
    if (!GetLinkedObject() || value == GetOwnAsInteger())
        return;
    FBinding.Write(*this, TBoundProperty::bpValue, value);
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
}
