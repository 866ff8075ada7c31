/*
 * Implements fields that hold a whole number as a 32-bit integer, a word or a byte, with text
 * conversion, formulas, defaults, streaming and settings. A read through GetAsInteger, GetAsWord
 * or GetAsByte takes the field's own value and falls back to the default when that equals the
 * undefined value of its width. The own value comes from event handlers, from the field's memory
 * or from a property of a linked item, depending on the class. With formulas enabled, such a read
 * may first evaluate the formula through EvaluateFormula, which stores the result without change
 * notices. The public setters store first and then call DoChange and UpdateControls, so code that
 * reacts to a change finds the new value.
 */
#include "lib/IntegerFields.h"

#include "catalogue/CatItem.h"
#include "catalogue/VarCat.h"
#include "lib/FieldTexts.h"
#include "lib/FieldValueList.h"
#include "lib/LibHooks.h"
#include "lib/LookUpItems.h"
#include "lib/ObjectStream.h"
#include "lib/ObjectXMLStream.h"
#include "lib/SettingsStore.h"
#include "lib/TextChecksums.h"
#include "lib/TextFormat.h"
#include "lib/TextLayout.h"

#include <cmath>

namespace {

// Fitting of entry and catalogue texts: right and unjustified texts are padded on the left.
QString FitEntryText(const QString &text, int width, TAlignmentEx alignment)
{
    switch (alignment) {
    case TAlignmentEx::taLeftJustify:
        return PadTextRight(text, width, true);
    case TAlignmentEx::taCenter:
        return CenterText(text, width);
    default:
        return PadTextLeft(text, width, true);
    }
}

// Fitting of digits: only left-justified and centred texts change.
QString FitNumberText(const QString &text, int width, TAlignmentEx alignment)
{
    switch (alignment) {
    case TAlignmentEx::taLeftJustify:
        return PadTextRight(text, width, true);
    case TAlignmentEx::taCenter:
        return CenterText(text, width);
    default:
        return text;
    }
}

// Sets a formula switch for its lifetime.
class TFormulaOffScope {
public:
    TFormulaOffScope(bool &flag) : FFlag(flag), FPrevious(flag) { FFlag = false; }
    ~TFormulaOffScope() { FFlag = FPrevious; }

private:
    bool &FFlag;
    bool FPrevious;
};

} // namespace

// ------------------------------------------------------------------ TQXIntegerField0

TQXIntegerField0::TQXIntegerField0(QObject *owner) : TQXNumericField(owner)
{
    // In this mode FormatText shows the plain number even when a look-up is attached; the look-up
    // is used for the other modes.
    SetValueMode(TValueMode::vmDefault);
}

// The undefined real is translated before the conversion, so that it reaches the field as UndefInt
// and is not treated as a number.
void TQXIntegerField0::SetAsFloat(double value)
{
    if (value == UndefReal) {
        SetAsInteger(UndefInt);
        return;
    }
    SetAsInteger(ReadRealAsInt(value));
}

// A value that QVariant cannot turn into an int, such as the text "abc", is reported as a type
// mismatch and leaves the field as it was. UndefInt goes through Clear and not through the setter,
// because Clear may put a default value in place.
void TQXIntegerField0::SetAsVariant(const QVariant &value)
{
    bool ok = false;
    const qint32 number = value.toInt(&ok);
    if (!ok) {
        TypeMismatch("Integer");
        return;
    }
    if (number == UndefInt)
        Clear();
    else
        SetAsInteger(number);
}

// Formats the value by the field's data kind, cutting it to the type of that kind before the
// matching text routine gets it.
QString TQXIntegerField0::GetAsString()
{
    const QVariant value = GetAsVariant();
    const int width = DisplayLength();
    switch (GetDataKind()) {
    case QXDataKind::Word:
        return WordToText(quint16(value.toUInt()), width);
    case QXDataKind::Byte:
        return ByteToText(quint8(value.toUInt()), width);
    case 2:
        return SmallIntToText(qint16(value.toInt()), width);
    default:
        return IntToText(value.toInt(), width);
    }
}

// Turns a text into the stored number by the first rule that applies: position in the look-up, id
// of the look-up entry, checksum of the text, and last the inherited conversion. The order
// matters, since a look-up in an index or id mode takes precedence over a checksum catalogue.
void TQXIntegerField0::SetAsString(const QString &text)
{
    // This special text stands for no change, so the field keeps its value; the formula setters
    // treat it the same way.
    if (text == TwoLineFeeds)
        return;
    TCustomLookUp *lookUp = LookUp();
    if (lookUp && ValueMode() == TValueMode::vmItemIndex) {
        // Here the position itself is the value, so it is stored just as the search returns it.
        SetAsInteger(IndexOfLookUpText(lookUp, LookUpReturnStr(), text, false));
        return;
    }
    if (lookUp && ValueMode() == TValueMode::vmItemId) {
        // The position is a step on the way to the id, so it must lie within the look-up before an
        // entry is fetched. A text without an entry gives UndefInt.
        const int position = IndexOfLookUpText(lookUp, LookUpReturnStr(), text, false);
        const TCustomLookUpItem *item =
            position >= 0 && position < lookUp->Count() ? lookUp->GetItem(position) : nullptr;
        SetAsInteger(item ? item->GetId() : UndefInt);
        return;
    }
    // The field stores the checksum and not the text, so FormatText has to search the catalogue by
    // checksum to get a symbol back.
    if (TCustomCat *cat = GetEffectiveCat(); cat && cat->GetCRC32Search()) {
        SetAsInteger(Crc32OfText(text));
        return;
    }
    TQXNumericField::SetAsString(text);
}

// Builds the text for showing (display true) or for editing. The branches follow the same
// precedence as SetAsString: look-up, checksum catalogue, then formula or number. The first two
// return early, so a formula text is not offered for editing there.
void TQXIntegerField0::FormatText(QString &text, bool display)
{
    TCustomLookUp *lookUp = LookUp();
    const int width = DisplayLength();
    if (lookUp && ValueMode() != TValueMode::vmDefault) {
        const qint32 value = GetAsVariant().toInt();
        // What the value means depends on the mode, an index or an id, so it is first brought to a
        // position; a negative position means that no entry matches.
        const int position = LookUpPositionOfValue(lookUp, ValueMode(), value);
        const TCustomLookUpItem *item = position >= 0 ? lookUp->GetItem(position) : nullptr;
        // DisplayFormat is applied for showing only; an edit box gets the bare entry text, which
        // SetAsString can look up again.
        auto pattern = [&](const QString &entry) {
            return display && !DisplayFormat().isEmpty() ? Format(DisplayFormat(), {entry}) : entry;
        };
        // A value without an entry still passes through the pattern, with an empty text in place
        // of the entry.
        if (!item)
            text = pattern(QString());
        else if (LookUpReturnStr() == TReturnStr::rsId)
            text = FieldNumberText(*this, item->GetId(), display, IsNull());
        else if (LookUpReturnStr() == TReturnStr::rsNo)
            text.clear();
        else
            text = pattern(LookUpEntryText(*item, LookUpReturnStr()));
        // Padding is for showing only, so that blanks do not get into an edited text.
        if (display && width > 0)
            text = FitEntryText(text, width, Alignment());
        return;
    }
    if (TCustomCat *cat = GetEffectiveCat(); cat && cat->GetCRC32Search()) {
        // The checksum is kept in a signed integer and is turned back to unsigned for the search:
        // a stored -2 is searched as 4294967294.
        const TCatItem *item = cat->FindBySymbolCRC(quint32(GetAsVariant().toInt()));
        text = item ? item->GetDisplaySymbol() : QString();
        if (display && width > 0)
            text = FitEntryText(text, width, Alignment());
        return;
    }
    // Editing works on the formula itself, while showing goes on below to the number it yields.
    if (!display && GetFormulaEnabled()) {
        text = GetFormula();
        return;
    }
    // This read must come before the DefaultShown test below, because reading the value is what
    // decides whether a default is shown.
    const qint32 value = GetAsInteger();
    // Editing starts from an empty box when the default is shown.
    const bool defaultShown = HasState(QXFieldState::DefaultShown);
    text = !display && defaultShown ? QString() : FieldNumberText(*this, value, display, value == UndefInt);
    if (width > 0)
        text = FitNumberText(text, width, Alignment());
}

// Converts a text to an integer, through the variable catalogue when the field has one and as a
// plain number otherwise. False means that the text could not be converted.
bool TQXIntegerField0::TextToWholeNumber(const QString &text, qint32 &value)
{
    if (TVarCat *varCat = GetVarCat())
        return varCat->TextToInt(text, value);
    return TryTextToInt(text, value);
}

// Shared evaluation for the integer, word and byte fields; the caller supplies the undefined
// value, the two conversions and the way to store. A handler may deliver a real number or ask for
// the default conversion of the text. Returns whether the evaluation succeeded, yet a failed one
// is stored too, as undefined, so that the result of an earlier formula does not remain.
template <class T>
bool TQXIntegerField0::EvaluateFormula(const QString &text, const T &undefined,
                                       const std::function<T(double)> &fromReal,
                                       const std::function<bool(const QString &, T &)> &convert,
                                       const std::function<void(T)> &store)
{
    TShowMessagesScope quiet(false);
    T value = undefined;
    bool result = false;
    bool dontSetValue = false;
    try {
        bool useDefault = true;
        if (OnGetValueFromFormula) {
            double real = UndefReal;
            // Preset to false, so a handler that only fills in the real number need not touch the
            // flag; the text is converted when the handler sets it to true.
            useDefault = false;
            OnGetValueFromFormula(this, text, real, result, useDefault, dontSetValue);
            if (!useDefault)
                value = fromReal(real);
        }
        if (useDefault) {
            // This replaces a result the handler may have set, since the text conversion now
            // decides about success.
            result = convert(text, value);
            // The conversion may have altered the value before it failed, so it is put back to
            // undefined.
            if (!result)
                value = undefined;
        }
    } catch (const std::exception &) {
        // Both are reset because the handler may already have reported success before the
        // exception came.
        value = undefined;
        result = false;
    }
    // A handler that has stored the value itself can suppress the storing, and this holds after an
    // exception too. The store is outside the try block, so an exception from it reaches the
    // caller.
    if (!dontSetValue)
        store(value);
    return result;
}

// ------------------------------------------------------------------ TCustomIntegerField

TCustomIntegerField::TCustomIntegerField(QObject *owner) : TQXIntegerField0(owner)
{
    SetSetTextMode(TSetTextMode::stmInsert);
}

// Limits are raised to at least -2147483646, which keeps the two lowest 32-bit integers out of the
// range: -2147483648 becomes -2147483646, while -5 stays -5.
void TCustomIntegerField::SetMinValue(qint32 value)
{
    SetValueProperty(FMinValue, qMax(value, qint32(-2147483646)));
}

// A handler replaces the fixed default completely: the value is set to undefined before the call,
// so a handler that leaves it alone means no default, even when FDefaultValue is set.
qint32 TCustomIntegerField::GetDefaultValue()
{
    return ComputeFieldDefault<qint32>(
        *this, UndefInt,
        [this]() {
            qint32 value = FDefaultValue;
            if (OnGetDefaultValue) {
                value = UndefInt;
                OnGetDefaultValue(this, value);
            }
            return value;
        },
        [](qint32 value) { return value != UndefInt; });
}

// Reads the value as it is shown. BeginShownValue comes first to start a new showing, then either
// the own value or the default sets the colour, so this read changes display state and is not a
// plain getter. Code that must not see the default uses GetOwnAsInteger.
qint32 TCustomIntegerField::GetAsInteger()
{
    BeginShownValue();
    const qint32 own = GetOwnAsInteger();
    if (own == UndefInt)
        return GetDefaultValue();
    ShowOwnValueColour();
    return own;
}

// With formulas enabled the text of the formula decides and not its result, so a formula that
// fails to evaluate does not count as empty. Without formulas a defined default makes the field
// non-empty, since GetAsInteger includes it.
bool TCustomIntegerField::IsEmpty()
{
    if (GetFormulaEnabled())
        return IsBlankText(GetFormula());
    return GetAsInteger() == UndefInt;
}

// A maximum below the minimum means that no range is set, and both limit texts are then empty.
// With minimum 1 and maximum 0 there is no limit to show; with 3 and 3 the range is the single
// value 3.
QString TCustomIntegerField::GetMinValueText()
{
    return FMaxValue < FMinValue ? QString() : IntToText(FMinValue, 0);
}

QString TCustomIntegerField::GetMaxValueText()
{
    return FMaxValue < FMinValue ? QString() : IntToText(FMaxValue, 0);
}

// The undefined value differs by width, so it is translated explicitly here and in the methods
// below; a plain cast of UndefInt would give some ordinary-looking number.
quint16 TCustomIntegerField::GetAsWord()
{
    const qint32 value = GetAsInteger();
    return value == UndefInt ? UndefWord : quint16(value);
}

quint16 TCustomIntegerField::GetOwnAsWord()
{
    const qint32 value = GetOwnAsInteger();
    return value == UndefInt ? UndefWord : quint16(value);
}

// The reverse translation: the undefined word must become UndefInt, or it would be stored as a
// positive number.
void TCustomIntegerField::SetAsWord(quint16 value)
{
    SetAsInteger(value == UndefWord ? UndefInt : qint32(value));
}

quint8 TCustomIntegerField::GetAsByte()
{
    const qint32 value = GetAsInteger();
    return value == UndefInt ? UndefByte : quint8(value);
}

quint8 TCustomIntegerField::GetOwnAsByte()
{
    const qint32 value = GetOwnAsInteger();
    return value == UndefInt ? UndefByte : quint8(value);
}

void TCustomIntegerField::SetAsByte(quint8 value)
{
    SetAsInteger(value == UndefByte ? UndefInt : qint32(value));
}

// The inherited clearing runs first and the default is set afterwards, so that it remains as the
// field's own value. This differs from a default that is merely shown, where the own value stays
// undefined.
void TCustomIntegerField::Clear()
{
    TQXIntegerField0::Clear();
    if (FSetDefaultValueAfterClear && FDefaultValue != UndefInt)
        SetAsInteger(FDefaultValue);
}

// The result goes through SetOwnValueSilently and not SetAsInteger. Evaluation happens inside
// reads of the value, and the public setter reads the own value itself and sends change notices,
// so it would lead back into the evaluation.
bool TCustomIntegerField::SetValueFromFormula(const QString &text)
{
    return EvaluateFormula<qint32>(
        text, UndefInt, [](double real) { return RealToInt(real); },
        [this](const QString &t, qint32 &v) { return TextToWholeNumber(t, v); },
        [this](qint32 v) { SetOwnValueSilently(v); });
}

// Writes a tag byte and then the integer; the tag tells a reader which type follows. With formulas
// enabled the inherited method writes the whole entry instead, so nothing may be added here after
// it.
void TCustomIntegerField::WriteValue(TObjectStream &stream)
{
    if (GetFormulaEnabled()) {
        TQXIntegerField0::WriteValue(stream);
        return;
    }
    stream.WriteByte(FieldValueTag::Integer);
    stream.WriteInteger(HasNoValue() ? UndefInt : GetAsInteger());
}

// Writes the value as a plain integer even when the field has formulas. The formula switch is
// turned off for the read, so that the value is taken as it stands, and turned back on before the
// stream is touched, so a failing write cannot leave it off.
void TCustomIntegerField::WriteResultValue(TObjectStream &stream)
{
    const bool formulaEnabled = GetFormulaEnabled();
    SetFormulaEnabledQuietly(false);
    qint32 value = UndefInt;
    try {
        // An exception must not leave the field with its formulas off, so the switch is restored
        // on this path as well before the exception goes on.
        value = GetAsInteger();
    } catch (...) {
        SetFormulaEnabledQuietly(formulaEnabled);
        throw;
    }
    SetFormulaEnabledQuietly(formulaEnabled);
    stream.WriteByte(FieldValueTag::Integer);
    stream.WriteInteger(value);
}

void TCustomIntegerField::WriteValueXml(TObjectXMLStream &stream)
{
    if (GetFormulaEnabled())
        TQXIntegerField0::WriteValueXml(stream);
    else
        stream.WriteIntegerXml(objectName(), HasNoValue() ? UndefInt : GetAsInteger());
}

// The value lies in a section named after the field, under the entry V: key "A\B" and a field
// named Width give the section "A\B\Width". With formulas enabled the inherited loading runs
// before the value is loaded.
void TCustomIntegerField::LoadFromSettings(const QString &key, quint8 kind)
{
    if (GetFormulaEnabled())
        TQXIntegerField0::LoadFromSettings(key, kind);
    const QString section = key + QLatin1Char('\\') + objectName();
    SetAsInteger(ReadSettingInt(section, QStringLiteral("V"), kind, GetAsInteger()));
}

// Uses the same section and entry name as LoadFromSettings; a change to one of them must be made
// in both, or saved values are no longer found.
void TCustomIntegerField::SaveToSettings(const QString &key, quint8 kind)
{
    if (GetFormulaEnabled())
        TQXIntegerField0::SaveToSettings(key, kind);
    const QString section = key + QLatin1Char('\\') + objectName();
    WriteSettingInt(HasNoValue() ? UndefInt : GetAsInteger(), section, QStringLiteral("V"), kind);
}

// ------------------------------------------------------------------ TEventIntegerField

QString TEventIntegerField::GetFormula()
{
    QString text;
    if (GetFormulaEnabled() && OnGetFormula)
        OnGetFormula(this, text);
    return text;
}

void TEventIntegerField::SetFormula(const QString &text)
{
    // The comparison uses the text the handler currently reports, since this class reads its
    // formula from there.
    if (text == GetFormula() || text == TwoLineFeeds)
        return;
    SetFormulaText(text);
    if (GetFormulaEnabled() && OnSetFormula) {
        bool useDefaultProc = false;
        OnSetFormula(this, text, useDefaultProc);
    }
    UpdateControls(false, true, false);
}

// A value handler has precedence over a formula handler. Without a value handler the formula text
// is fetched and converted at each read, so nothing has to be kept in the field; a text that
// cannot be converted, or an exception in the conversion, gives UndefInt.
qint32 TEventIntegerField::GetOwnAsInteger()
{
    qint32 value = UndefInt;
    if (OnGetValue) {
        OnGetValue(this, value);
        return value;
    }
    if (OnGetFormula) {
        QString text;
        OnGetFormula(this, text);
        TShowMessagesScope quiet(false);
        try {
            if (!TextToWholeNumber(text, value))
                value = UndefInt;
        } catch (const std::exception &) {
            value = UndefInt;
        }
    }
    return value;
}

// The comparison uses the own value and not the shown one. If the own value is undefined and a
// default of 5 is shown, setting 5 must still reach the handlers.
void TEventIntegerField::SetAsInteger(qint32 value)
{
    if (value == GetOwnAsInteger())
        return;
    if (OnSetValue)
        OnSetValue(this, value);
    if (OnSetFormula) {
        bool useDefaultProc = false;
        // The formula has to follow the value: with formulas enabled it becomes the number as
        // text, otherwise it is emptied.
        OnSetFormula(this, GetFormulaEnabled() ? IntToText(value, DisplayLength()) : QString(), useDefaultProc);
    }
    DoChange();
    UpdateControls(false, true, false);
}

// Stores through the handler but calls neither DoChange nor UpdateControls, because it runs during
// the evaluation of a formula.
void TEventIntegerField::SetOwnValueSilently(qint32 value)
{
    if (OnSetValue)
        OnSetValue(this, value);
}

// ------------------------------------------------------------------ TDataIntegerField

void TDataIntegerField::SetFormula(const QString &text)
{
    if (text == GetFormula() || text == TwoLineFeeds)
        return;
    FFormula = text;
    SetFormulaText(text);
    if (!GetFormulaEnabled())
        FFormula.clear();
    UpdateControls(false, true, false);
}

// The formula is evaluated at each read, before FValue is fetched, so that a result stored by the
// evaluation is the one returned. The evaluation may be told not to store, and FValue then keeps
// its earlier content.
qint32 TDataIntegerField::GetOwnAsInteger()
{
    if (GetFormulaEnabled())
        SetValueFromFormula(FFormula);
    return FValue;
}

void TDataIntegerField::SetAsInteger(qint32 value)
{
    if (value == FValue)
        return;
    FValue = value;
    // A number set directly replaces the formula; without this the next read would evaluate the
    // old formula again and undo the assignment. The text is trimmed because it is made to the
    // display length.
    FFormula = GetFormulaEnabled() ? IntToText(value, DisplayLength()).trimmed() : QString();
    DoChange();
    try {
        UpdateControls(false, true, false);
    } catch (const std::exception &) {
        UpdateControls(false, true, false);
    }
}

// The default follows the value with no tag of its own. ReadValue must therefore run with the same
// FStoreDefaultValue, otherwise what comes next in the stream is read from the wrong position.
void TDataIntegerField::WriteValue(TObjectStream &stream)
{
    TCustomIntegerField::WriteValue(stream);
    if (FStoreDefaultValue)
        stream.WriteInteger(DefaultValue());
}

// Keeps the order of WriteValue: first the value, then the default if it is stored.
void TDataIntegerField::ReadValue(TObjectStream &stream)
{
    TCustomIntegerField::ReadValue(stream);
    if (FStoreDefaultValue)
        SetDefaultValue(stream.ReadInteger());
}

// ------------------------------------------------------------------ TPropertyIntegerField

namespace {

// A missing property and a content that is not an integer both give UndefInt, so callers need to
// test for one value only.
qint32 ReadIntProperty(TCustomQXField &field, const TPropertyBinding &binding, TBoundProperty which)
{
    const QVariant value = binding.Read(field, which);
    bool ok = false;
    const qint32 number = value.toInt(&ok);
    return value.isValid() && ok ? number : UndefInt;
}

// The formula of a property-bound field: read as text; empty without item or property.
QString ReadFormulaProperty(TQXFormulaField &field, const TPropertyBinding &binding)
{
    if (!field.GetFormulaEnabled() || !field.GetLinkedObject())
        return {};
    return binding.ReadText(field, TBoundProperty::bpFormula);
}

// Writes the formula (when the item publishes the value property), evaluates it and refreshes.
void WriteFormulaProperty(TQXFormulaField &field, const TPropertyBinding &binding, const QString &text)
{
    // Formulas are written to linked objects of this class alone; for others the cast gives null
    // and the call has no effect.
    auto *item = dynamic_cast<TLinesItem *>(field.GetLinkedObject());
    if (!field.GetFormulaEnabled() || !item || text == TwoLineFeeds || text == field.GetFormula())
        return;
    // An item without the value property gets no formula written, though the field still takes
    // over the text below and refreshes its controls.
    if (item->PublishedProperty(binding.ValueProperty).isValid())
        binding.Write(field, TBoundProperty::bpFormula, text);
    field.SetFormulaText(text);
    field.UpdateControls(false, true, false);
}

} // namespace

// The name of the property is also the switch: a blank name turns formulas off, and another name
// turns them on.
void TPropertyIntegerField::SetFormulaPropertyName(const QString &name)
{
    FBinding.FormulaProperty = name;
    SetFormulaEnabledQuietly(!IsBlankText(name));
}

QString TPropertyIntegerField::GetFormula()
{
    return ReadFormulaProperty(*this, FBinding);
}

void TPropertyIntegerField::SetFormula(const QString &text)
{
    WriteFormulaProperty(*this, FBinding, text);
}

// With a formula, a read also writes: the evaluation stores its result in the item's property, and
// the value is then read back from there. What is returned is thus what the property holds after
// the write.
qint32 TPropertyIntegerField::GetOwnAsInteger()
{
    if (GetFormulaEnabled() && GetLinkedObject())
        SetValueFromFormula(GetFormula());
    return ReadIntProperty(*this, FBinding, TBoundProperty::bpValue);
}

// While validating data exists, the value is computed once and kept there, so repeated reads do
// not evaluate the formula or ask the property again. A hit returns before the inherited read and
// so leaves the shown state and the colour alone.
qint32 TPropertyIntegerField::GetAsInteger()
{
    TValidatingData *cache = ValidatingData();
    if (cache && cache->ValueCached)
        return cache->IntValue;
    const qint32 value = TCustomIntegerField::GetAsInteger();
    // The cache is filled after the read has succeeded, so an exception leaves it unmarked and the
    // next call tries again.
    if (cache) {
        cache->IntValue = value;
        cache->ValueCached = true;
    }
    return value;
}

// Caches the default in the validating data, separately from the value. When a handler is present
// its answer is final, even if undefined; the default property is read only without one.
qint32 TPropertyIntegerField::GetDefaultValue()
{
    TValidatingData *cache = ValidatingData();
    if (cache && cache->DefaultCached) {
        // The colour must be set again on a cached answer, because the computation that would
        // otherwise deal with it is skipped.
        ShowDefaultValueColour(cache->IntDefault != UndefInt);
        return cache->IntDefault;
    }
    const qint32 value = ComputeFieldDefault<qint32>(
        *this, UndefInt,
        [this]() {
            if (OnGetDefaultValue) {
                qint32 handled = UndefInt;
                OnGetDefaultValue(this, handled);
                return handled;
            }
            return ReadIntProperty(*this, FBinding, TBoundProperty::bpDefaultValue);
        },
        [](qint32 v) { return v != UndefInt; });
    if (cache) {
        cache->IntDefault = value;
        cache->DefaultCached = true;
    }
    return value;
}

// Without a linked object there is nowhere to store, so the call is ignored. The comparison with
// the own value avoids a needless write and change notice, yet lets a value equal to the shown
// default be stored.
void TPropertyIntegerField::SetAsInteger(qint32 value)
{
    if (!GetLinkedObject() || value == GetOwnAsInteger())
        return;
    FBinding.Write(*this, TBoundProperty::bpValue, value);
    DoChange();
    UpdateControls(false, true, false);
}

// Writes the property without change notices; GetOwnAsInteger relies on this when it evaluates a
// formula during a read.
void TPropertyIntegerField::SetOwnValueSilently(qint32 value)
{
    FBinding.Write(*this, TBoundProperty::bpValue, value);
}

// ------------------------------------------------------------------ word and byte fields

namespace {

// A defined default from a handler of a word or byte field takes the default-value colour but not
// the default-shown bit, so that it is written as the field's value.
void ShowHandlerDefaultColour(TCustomQXField &field, bool defined)
{
    const bool shown = field.HasState(QXFieldState::DefaultShown);
    field.ShowDefaultValueColour(defined);
    field.ChangeState(QXFieldState::DefaultShown, shown);
}

// Reads through a 64-bit integer so that the range can be tested before narrowing. For a byte
// field 300 gives the undefined value and not 44, and -1 is refused instead of wrapping to the
// highest number.
template <class T> T ReadUnsignedProperty(TCustomQXField &field, const TPropertyBinding &binding, TBoundProperty which,
                                          T undefined)
{
    const QVariant value = binding.Read(field, which);
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return value.isValid() && ok && number >= 0 && number <= qint64(undefined) ? T(number) : undefined;
}

// Guarded default of a word or byte field; Compute answers the default.
template <class T, class F> T GuardedDefault(TCustomQXField &field, T undefined, F &&compute)
{
    if (field.HasState(QXFieldState::ComputingDefault))
        return undefined;
    field.ChangeState(QXFieldState::ComputingDefault, true);
    T result = undefined;
    try {
        result = compute();
    } catch (...) {
        // The bit must be cleared on this path too, or later requests for the default would be
        // answered with undefined.
        field.ChangeState(QXFieldState::ComputingDefault, false);
        throw;
    }
    field.ChangeState(QXFieldState::ComputingDefault, false);
    return result;
}

} // namespace

TCustomWordField::TCustomWordField(QObject *owner) : TQXIntegerField0(owner)
{
    SetSetTextMode(TSetTextMode::stmInsert);
}

// Asks the handler under the guard and sets the colour to match. Without a handler, or with an
// undefined answer, the font goes back to its design colour, so the default colour does not stay
// from an earlier read.
quint16 TCustomWordField::HandlerDefault()
{
    const quint16 value = GuardedDefault<quint16>(*this, UndefWord, [this]() {
        quint16 handled = UndefWord;
        if (OnGetDefaultValue)
            OnGetDefaultValue(this, handled);
        return handled;
    });
    if (OnGetDefaultValue && value != UndefWord)
        ShowHandlerDefaultColour(*this, true);
    else
        SetFontColor(GetDesignFontColor());
    return value;
}

quint16 TCustomWordField::GetDefaultValue()
{
    return HandlerDefault();
}

// Mirrors the integer read at word width. In this family the word is the basic form, and the
// integer and byte accessors below translate to and from it.
quint16 TCustomWordField::GetAsWord()
{
    BeginShownValue();
    const quint16 own = GetOwnAsWord();
    if (own == UndefWord)
        return GetDefaultValue();
    ShowOwnValueColour();
    return own;
}

// A defined word widens without a change of value; only the undefined word needs translating to
// UndefInt.
qint32 TCustomWordField::GetAsInteger()
{
    const quint16 value = GetAsWord();
    return value == UndefWord ? UndefInt : value;
}

qint32 TCustomWordField::GetOwnAsInteger()
{
    const quint16 value = GetOwnAsWord();
    return value == UndefWord ? UndefInt : value;
}

// UndefInt must be caught before the cast to a word, which would otherwise keep just its low 16
// bits.
void TCustomWordField::SetAsInteger(qint32 value)
{
    SetAsWord(value == UndefInt ? UndefWord : quint16(value));
}

quint8 TCustomWordField::GetAsByte()
{
    const quint16 value = GetAsWord();
    return value == UndefWord ? UndefByte : quint8(value);
}

quint8 TCustomWordField::GetOwnAsByte()
{
    const quint16 value = GetOwnAsWord();
    return value == UndefWord ? UndefByte : quint8(value);
}

void TCustomWordField::SetAsByte(quint8 value)
{
    SetAsWord(value == UndefByte ? UndefWord : value);
}

// Converts as unsigned, so a value that has no unsigned form is reported as a type mismatch. The
// undefined word clears the field.
void TCustomWordField::SetAsVariant(const QVariant &value)
{
    bool ok = false;
    const uint number = value.toUInt(&ok);
    if (!ok) {
        TypeMismatch("Word");
        return;
    }
    if (number == UndefWord)
        Clear();
    else
        SetAsWord(quint16(number));
}

bool TCustomWordField::IsEmpty()
{
    if (GetFormulaEnabled())
        return IsBlankText(GetFormula());
    return GetAsWord() == UndefWord;
}

QString TCustomWordField::GetMinValueText()
{
    return FMaxValue < FMinValue ? QString() : WordToText(FMinValue, 0);
}

QString TCustomWordField::GetMaxValueText()
{
    return FMaxValue < FMinValue ? QString() : WordToText(FMaxValue, 0);
}

// Same path as for integers, but both conversions aim at a word, so the undefined result is
// UndefWord. The text goes through the variable catalogue if there is one.
bool TCustomWordField::SetValueFromFormula(const QString &text)
{
    return EvaluateFormula<quint16>(
        text, UndefWord, [](double real) { return RealToWord(real); },
        [this](const QString &t, quint16 &v) {
            if (TVarCat *varCat = GetVarCat())
                return varCat->TextToWord(t, v);
            return TryTextToWord(t, v);
        },
        [this](quint16 v) { SetOwnValueSilently(v); });
}

// The word tag is followed by a word, not by an integer, so tag and width have to be changed
// together.
void TCustomWordField::WriteValue(TObjectStream &stream)
{
    if (GetFormulaEnabled()) {
        TQXIntegerField0::WriteValue(stream);
        return;
    }
    stream.WriteByte(FieldValueTag::Word);
    stream.WriteWord(HasNoValue() ? UndefWord : GetAsWord());
}

// As with integers, formulas are off for the read alone and are restored before the writing and on
// an exception.
void TCustomWordField::WriteResultValue(TObjectStream &stream)
{
    const bool formulaEnabled = GetFormulaEnabled();
    SetFormulaEnabledQuietly(false);
    quint16 value = UndefWord;
    try {
        value = GetAsWord();
    } catch (...) {
        SetFormulaEnabledQuietly(formulaEnabled);
        throw;
    }
    SetFormulaEnabledQuietly(formulaEnabled);
    stream.WriteByte(FieldValueTag::Word);
    stream.WriteWord(value);
}

void TCustomWordField::WriteValueXml(TObjectXMLStream &stream)
{
    if (GetFormulaEnabled())
        TQXIntegerField0::WriteValueXml(stream);
    else
        stream.WriteWordXml(objectName(), HasNoValue() ? UndefWord : GetAsWord());
}

void TCustomWordField::LoadFromSettings(const QString &key, quint8 kind)
{
    if (GetFormulaEnabled())
        TQXIntegerField0::LoadFromSettings(key, kind);
    const QString section = key + QLatin1Char('\\') + objectName();
    SetAsWord(ReadSettingWord(section, QStringLiteral("V"), kind, GetAsWord()));
}

void TCustomWordField::SaveToSettings(const QString &key, quint8 kind)
{
    if (GetFormulaEnabled())
        TQXIntegerField0::SaveToSettings(key, kind);
    const QString section = key + QLatin1Char('\\') + objectName();
    WriteSettingWord(HasNoValue() ? UndefWord : GetAsWord(), section, QStringLiteral("V"), kind);
}

void TPropertyWordField::SetFormulaPropertyName(const QString &name)
{
    FBinding.FormulaProperty = name;
    SetFormulaEnabledQuietly(!IsBlankText(name));
}

QString TPropertyWordField::GetFormula()
{
    return ReadFormulaProperty(*this, FBinding);
}

void TPropertyWordField::SetFormula(const QString &text)
{
    WriteFormulaProperty(*this, FBinding, text);
}

// A read with a formula first writes the evaluated result to the property and then reads it back,
// with the range test of ReadUnsignedProperty applied.
quint16 TPropertyWordField::GetOwnAsWord()
{
    if (GetFormulaEnabled() && GetLinkedObject())
        SetValueFromFormula(GetFormula());
    return ReadUnsignedProperty<quint16>(*this, FBinding, TBoundProperty::bpValue, UndefWord);
}

// Compares with the own value, so that a word equal to a default that is merely shown is still
// written to the property.
void TPropertyWordField::SetAsWord(quint16 value)
{
    if (!GetLinkedObject() || value == GetOwnAsWord())
        return;
    FBinding.Write(*this, TBoundProperty::bpValue, value);
    DoChange();
    UpdateControls(false, true, false);
}

void TPropertyWordField::SetOwnValueSilently(quint16 value)
{
    FBinding.Write(*this, TBoundProperty::bpValue, value);
}

// The two sources of a default are treated differently: one from a handler takes the colour
// without changing the default-shown bit, while one from the property goes through the common
// computation.
quint16 TPropertyWordField::GetDefaultValue()
{
    if (OnGetDefaultValue)
        return HandlerDefault();
    return ComputeFieldDefault<quint16>(
        *this, UndefWord,
        [this]() { return ReadUnsignedProperty<quint16>(*this, FBinding, TBoundProperty::bpDefaultValue, UndefWord); },
        [](quint16 v) { return v != UndefWord; });
}

TCustomByteField::TCustomByteField(QObject *owner) : TQXIntegerField0(owner)
{
    SetSetTextMode(TSetTextMode::stmInsert);
}

// Unlike the word version, this uses one call for both outcomes; passing false tells it that there
// is no defined default to colour.
quint8 TCustomByteField::HandlerDefault()
{
    const quint8 value = GuardedDefault<quint8>(*this, UndefByte, [this]() {
        quint8 handled = UndefByte;
        if (OnGetDefaultValue)
            OnGetDefaultValue(this, handled);
        return handled;
    });
    ShowHandlerDefaultColour(*this, OnGetDefaultValue && value != UndefByte);
    return value;
}

quint8 TCustomByteField::GetDefaultValue()
{
    return HandlerDefault();
}

// The byte is the basic form of this family; the integer and word accessors build on this method
// and the setter SetAsByte.
quint8 TCustomByteField::GetAsByte()
{
    BeginShownValue();
    const quint8 own = GetOwnAsByte();
    if (own == UndefByte)
        return GetDefaultValue();
    ShowOwnValueColour();
    return own;
}

qint32 TCustomByteField::GetAsInteger()
{
    const quint8 value = GetAsByte();
    return value == UndefByte ? UndefInt : value;
}

qint32 TCustomByteField::GetOwnAsInteger()
{
    const quint8 value = GetOwnAsByte();
    return value == UndefByte ? UndefInt : value;
}

void TCustomByteField::SetAsInteger(qint32 value)
{
    SetAsByte(value == UndefInt ? UndefByte : quint8(value));
}

// The undefined byte is translated to the undefined word; widening it would give a number that
// looks valid.
quint16 TCustomByteField::GetAsWord()
{
    const quint8 value = GetAsByte();
    return value == UndefByte ? UndefWord : value;
}

quint16 TCustomByteField::GetOwnAsWord()
{
    const quint8 value = GetOwnAsByte();
    return value == UndefByte ? UndefWord : value;
}

void TCustomByteField::SetAsVariant(const QVariant &value)
{
    bool ok = false;
    const uint number = value.toUInt(&ok);
    if (!ok) {
        TypeMismatch("Byte");
        return;
    }
    if (number == UndefByte)
        Clear();
    else
        SetAsByte(quint8(number));
}

bool TCustomByteField::IsEmpty()
{
    if (GetFormulaEnabled())
        return IsBlankText(GetFormula());
    return GetAsByte() == UndefByte;
}

QString TCustomByteField::GetMinValueText()
{
    return FMaxValue < FMinValue ? QString() : ByteToText(FMinValue, 0);
}

QString TCustomByteField::GetMaxValueText()
{
    return FMaxValue < FMinValue ? QString() : ByteToText(FMaxValue, 0);
}

bool TCustomByteField::SetValueFromFormula(const QString &text)
{
    return EvaluateFormula<quint8>(
        text, UndefByte, [](double real) { return RealToByte(real); },
        [this](const QString &t, quint8 &v) {
            if (TVarCat *varCat = GetVarCat())
                return varCat->TextToByte(t, v);
            return TryTextToByte(t, v);
        },
        [this](quint8 v) { SetOwnValueSilently(v); });
}

// The first byte is the tag and the second the value; an undefined value is written as UndefByte,
// so the entry keeps its length.
void TCustomByteField::WriteValue(TObjectStream &stream)
{
    if (GetFormulaEnabled()) {
        TQXIntegerField0::WriteValue(stream);
        return;
    }
    stream.WriteByte(FieldValueTag::Byte);
    stream.WriteByte(HasNoValue() ? UndefByte : GetAsByte());
}

// Reads with formulas off to get the plain value, and restores the switch before the stream is
// used.
void TCustomByteField::WriteResultValue(TObjectStream &stream)
{
    const bool formulaEnabled = GetFormulaEnabled();
    SetFormulaEnabledQuietly(false);
    quint8 value = UndefByte;
    try {
        value = GetAsByte();
    } catch (...) {
        SetFormulaEnabledQuietly(formulaEnabled);
        throw;
    }
    SetFormulaEnabledQuietly(formulaEnabled);
    stream.WriteByte(FieldValueTag::Byte);
    stream.WriteByte(value);
}

void TCustomByteField::WriteValueXml(TObjectXMLStream &stream)
{
    if (GetFormulaEnabled())
        TQXIntegerField0::WriteValueXml(stream);
    else
        stream.WriteByteXml(objectName(), HasNoValue() ? UndefByte : GetAsByte());
}

void TCustomByteField::LoadFromSettings(const QString &key, quint8 kind)
{
    if (GetFormulaEnabled())
        TQXIntegerField0::LoadFromSettings(key, kind);
    const QString section = key + QLatin1Char('\\') + objectName();
    SetAsByte(ReadSettingByte(section, QStringLiteral("V"), kind, GetAsByte()));
}

void TCustomByteField::SaveToSettings(const QString &key, quint8 kind)
{
    if (GetFormulaEnabled())
        TQXIntegerField0::SaveToSettings(key, kind);
    const QString section = key + QLatin1Char('\\') + objectName();
    WriteSettingByte(HasNoValue() ? UndefByte : GetAsByte(), section, QStringLiteral("V"), kind);
}

// The new text is in FFormula before SetFormulaText runs, since GetAsByte evaluates FFormula; it
// is kept afterwards only while formulas are enabled.
void TDataByteField::SetFormula(const QString &text)
{
    if (text == GetFormula() || text == TwoLineFeeds)
        return;
    FFormula = text;
    SetFormulaText(text);
    if (!GetFormulaEnabled())
        FFormula.clear();
    UpdateControls(false, true, false);
}

// Evaluates the formula within the read itself and looks at FValue afterwards, so a formula
// without a usable result leads to the default once undefined has been stored.
quint8 TDataByteField::GetAsByte()
{
    BeginShownValue();
    if (GetFormulaEnabled())
        SetValueFromFormula(FFormula);
    if (FValue == UndefByte)
        return GetDefaultValue();
    ShowOwnValueColour();
    return FValue;
}

void TDataByteField::SetAsByte(quint8 value)
{
    if (value == FValue)
        return;
    FValue = value;
    // The formula is replaced by the number as text, so that the next read yields the assigned
    // value and not the result of the former formula.
    FFormula = GetFormulaEnabled() ? ByteToText(value, DisplayLength()) : QString();
    DoChange();
    UpdateControls(false, true, false);
}

void TPropertyByteField::SetFormulaPropertyName(const QString &name)
{
    FBinding.FormulaProperty = name;
    SetFormulaEnabledQuietly(!IsBlankText(name));
}

QString TPropertyByteField::GetFormula()
{
    return ReadFormulaProperty(*this, FBinding);
}

void TPropertyByteField::SetFormula(const QString &text)
{
    WriteFormulaProperty(*this, FBinding, text);
}

// As in the other property fields, evaluating the formula writes to the linked item before the
// property is read.
quint8 TPropertyByteField::GetOwnAsByte()
{
    if (GetFormulaEnabled() && GetLinkedObject())
        SetValueFromFormula(GetFormula());
    return ReadUnsignedProperty<quint8>(*this, FBinding, TBoundProperty::bpValue, UndefByte);
}

void TPropertyByteField::SetAsByte(quint8 value)
{
    if (!GetLinkedObject() || value == GetOwnAsByte())
        return;
    FBinding.Write(*this, TBoundProperty::bpValue, value);
    DoChange();
    UpdateControls(false, true, false);
}

// Used for storing formula results: it leaves out DoChange and UpdateControls, which belong to an
// assignment through SetAsByte.
void TPropertyByteField::SetOwnValueSilently(quint8 value)
{
    FBinding.Write(*this, TBoundProperty::bpValue, value);
}

// A handler, when present, decides alone, and the default property is not consulted even if the
// handler leaves the value undefined.
quint8 TPropertyByteField::GetDefaultValue()
{
    if (OnGetDefaultValue)
        return HandlerDefault();
    return ComputeFieldDefault<quint8>(
        *this, UndefByte,
        [this]() { return ReadUnsignedProperty<quint8>(*this, FBinding, TBoundProperty::bpDefaultValue, UndefByte); },
        [](quint8 v) { return v != UndefByte; });
}
