/*
 * Implements the whole-number fields of 32, 16 and 8 bits, whose values live in the field itself,
 * in a property of a linked item or behind handlers. The common steps are templates over the
 * width, and TWholeWidth gives them the undefined value, stream tag and access functions of each
 * width. A read of the shown value asks for the own value, which may first evaluate a formula and
 * store its result silently, and falls back to the default when the own value is undefined.
 * Setting a value compares, stores and only then notifies. Each width reserves one number as
 * undefined, and every conversion between widths has to translate it.
 */
#include "records/fields/IntegerFields.h"
#include "records/fields/OwnFormula.h"
#include "lib/items/DatObject.h"

#include "lib/settings/SettingsStore.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/ObjectXMLStream.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextChecksums.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextLayout.h"
#include "records/fields/FieldTexts.h"
#include "records/lookups/LookUpItems.h"
#include "records/values/FieldValueList.h"

#include <cmath>

namespace {

// Fitting of a text to the width: left-justified texts are padded on the right, centred ones
// centred; the others are padded on the left when padLeft (entry and catalogue texts), else kept
// (digits).
QString FitText(const QString &text, int width, TAlignmentEx alignment, bool padLeft)
{
    switch (alignment) {
    case TAlignmentEx::taLeftJustify:
        return PadTextRight(text, width, true);
    case TAlignmentEx::taCenter:
        return CenterText(text, width);
    default:
        return padLeft ? PadTextLeft(text, width, true) : text;
    }
}

QString FitEntryText(const QString &text, int width, TAlignmentEx alignment)
{
    return FitText(text, width, alignment, true);
}

QString FitNumberText(const QString &text, int width, TAlignmentEx alignment)
{
    return FitText(text, width, alignment, false);
}

// The number is read in 64 bits so that one outside the range is noticed before the cast. For a
// word, 70000 gives undefined, where a bare cast would give 4464; negative numbers and values that
// are not numbers give undefined too.
template <class T> T ReadUnsignedProperty(TCustomQXField &field, const TPropertyBinding &binding, TBoundProperty which,
                                          T undefined)
{
    const QVariant value = binding.Read(field, which);
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return value.isValid() && ok && number >= 0 && number <= qint64(undefined) ? T(number) : undefined;
}

// What differs between the whole-number widths: the undefined value, the stream tag, and the
// functions that do for each width the access through the field, the texts, the streams and the
// settings; TWidthOperations makes the operations from those functions.
template <class T> struct TWholeWidth;

// The members are called through pointers to virtual functions, so the override of the actual
// field runs. Get therefore does all that the field's shown read does, including its changes to
// colour and state, while GetOwn leaves the default out.
template <class T, T (TCustomQXField::*GetF)(), T (TCustomQXField::*GetOwnF)(), void (TCustomQXField::*SetF)(T),
          QString (*TextF)(T, int), bool (TFieldVariables::*VarTextF)(const QString &, T &),
          bool (*TryTextF)(const QString &, T &), void (TObjectStream::*WriteF)(T),
          void (TObjectXMLStream::*WriteXmlF)(const QString &, T),
          T (*ReadSettingF)(const QString &, const QString &, quint8, T),
          void (*WriteSettingF)(T, const QString &, const QString &, quint8)>
struct TWidthOperations {
    static T Get(TCustomQXField &field) { return (field.*GetF)(); }
    static T GetOwn(TCustomQXField &field) { return (field.*GetOwnF)(); }
    static void Set(TCustomQXField &field, T value) { (field.*SetF)(value); }
    static QString Text(T value, int width) { return TextF(value, width); }
    static bool FromText(TFieldVariables *varCat, const QString &text, T &value)
    {
        return varCat ? (varCat->*VarTextF)(text, value) : TryTextF(text, value);
    }
    static void Write(TObjectStream &stream, T value) { (stream.*WriteF)(value); }
    static void WriteXml(TObjectXMLStream &stream, const QString &name, T value) { (stream.*WriteXmlF)(name, value); }
    // ReadSetting and WriteSetting must name the same entry, V, or saved values would not be found
    // again. The field is told apart by the section, which SettingsSection builds.
    static T ReadSetting(const QString &section, quint8 kind, T fallback)
    {
        return ReadSettingF(section, QStringLiteral("V"), kind, fallback);
    }
    static void WriteSetting(T value, const QString &section, quint8 kind)
    {
        WriteSettingF(value, section, QStringLiteral("V"), kind);
    }
};

template <>
struct TWholeWidth<qint32>
    : TWidthOperations<qint32, &TCustomQXField::GetAsInteger, &TCustomQXField::GetOwnAsInteger,
                       &TCustomQXField::SetAsInteger, IntToText, &TFieldVariables::TextToInt, TryTextToInt,
                       &TObjectStream::WriteInteger, &TObjectXMLStream::WriteIntegerXml, ReadSettingInt,
                       WriteSettingInt> {
    static constexpr qint32 Undefined = UndefInt;
    static constexpr quint8 Tag = FieldValueTag::Integer;
    static qint32 ReadProperty(TCustomQXField &field, const TPropertyBinding &binding, TBoundProperty which)
    {
        return binding.ReadInt(field, which);
    }
};

// The unsigned widths read a bound property as a number of their range, else undefined.
template <class T, T UndefinedValue, quint8 TagValue, class Operations> struct TUnsignedWidth : Operations {
    static constexpr T Undefined = UndefinedValue;
    static constexpr quint8 Tag = TagValue;
    static T ReadProperty(TCustomQXField &field, const TPropertyBinding &binding, TBoundProperty which)
    {
        return ReadUnsignedProperty<T>(field, binding, which, UndefinedValue);
    }
};

template <>
struct TWholeWidth<quint16>
    : TUnsignedWidth<quint16, UndefWord, FieldValueTag::Word,
                     TWidthOperations<quint16, &TCustomQXField::GetAsWord, &TCustomQXField::GetOwnAsWord,
                                      &TCustomQXField::SetAsWord, WordToText, &TFieldVariables::TextToWord,
                                      TryTextToWord, &TObjectStream::WriteWord, &TObjectXMLStream::WriteWordXml,
                                      ReadSettingWord, WriteSettingWord>> {
    // SetUnsignedVariant hands this name to TypeMismatch. The 32-bit width has none, since
    // TQXIntegerField0::SetAsVariant gives its name directly.
    static constexpr const char *TypeName = "Word";
};

template <>
struct TWholeWidth<quint8>
    : TUnsignedWidth<quint8, UndefByte, FieldValueTag::Byte,
                     TWidthOperations<quint8, &TCustomQXField::GetAsByte, &TCustomQXField::GetOwnAsByte,
                                      &TCustomQXField::SetAsByte, ByteToText, &TFieldVariables::TextToByte,
                                      TryTextToByte, &TObjectStream::WriteByte, &TObjectXMLStream::WriteByteXml,
                                      ReadSettingByte, WriteSettingByte>> {
    static constexpr const char *TypeName = "Byte";
};

// A value in another width: undefined stays undefined, others are cut to the narrower width.
template <class To, class From> To ToWidth(From value)
{
    // Undefined has to be translated before the cast, as each width has its own constant for it. A
    // defined number keeps its low bits: 300 taken to a byte becomes 44.
    return value == TWholeWidth<From>::Undefined ? TWholeWidth<To>::Undefined : To(value);
}

QString SettingsSection(const QString &key, const QString &name)
{
    // Key "Form" and field "Width" give the section "Form\Width". The object name is part of it,
    // so renaming a field cuts it off from its saved setting.
    return key + QLatin1Char('\\') + name;
}

} // namespace

// ------------------------------------------------------------------ TQXIntegerField0

TQXIntegerField0::TQXIntegerField0(QObject *owner) : TQXNumericField(owner)
{
    SetValueMode(TValueMode::vmDefault);
}

void TQXIntegerField0::SetAsFloat(double value)
{
    // The undefined real is caught before the conversion, since it stands for no value and must
    // not be turned into an ordinary number.
    if (value == UndefReal) {
        SetAsInteger(UndefInt);
        return;
    }
    SetAsInteger(ReadRealAsInt(value));
}

void TQXIntegerField0::SetAsVariant(const QVariant &value)
{
    bool ok = false;
    const qint32 number = value.toInt(&ok);
    if (!ok) {
        TypeMismatch("Integer");
        return;
    }
    // Undefined goes through Clear and not through the setter, so that what a field adds to
    // clearing, such as setting its default again, also happens here.
    if (number == UndefInt)
        Clear();
    else
        SetAsInteger(number);
}

QString TQXIntegerField0::GetAsString()
{
    const QVariant value = GetAsVariant();
    const int width = DisplayLength();
    // The data kind, not the type inside the variant, decides in which width the number is
    // written, so a field's GetDataKind must agree with the width of its value.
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

void TQXIntegerField0::SetAsString(const QString &text)
{
    if (text == TwoLineFeeds)
        return;
    // The order of these branches decides what a text means: a pick list in index or id mode comes
    // first, then a catalogue searched by checksum, and only then the formula or number. In the
    // first two cases the text never becomes a formula, even with formulas enabled.
    TCustomLookUp *lookUp = LookUp();
    if (lookUp && ValueMode() == TValueMode::vmItemIndex) {
        SetAsInteger(IndexOfLookUpText(lookUp, LookUpReturnStr(), text, false));
        return;
    }
    if (lookUp && ValueMode() == TValueMode::vmItemId) {
        const int position = IndexOfLookUpText(lookUp, LookUpReturnStr(), text, false);
        const TCustomLookUpItem *item =
            position >= 0 && position < lookUp->Count() ? lookUp->GetItem(position) : nullptr;
        // A text that matches no entry stores undefined, so the field never keeps an id that was
        // not taken from the list.
        SetAsInteger(item ? item->GetId() : UndefInt);
        return;
    }
    if (TFieldCatalogue *cat = GetEffectiveCat(); cat && cat->GetCRC32Search()) {
        // Only the checksum of the symbol is kept, and the text cannot be worked out from it.
        // FormatText gets the symbol back by searching the catalogue for the same checksum.
        SetAsInteger(Crc32OfText(text));
        return;
    }
    TQXNumericField::SetAsString(text);
}

// The branches follow those of SetAsString, so that a value is shown by the same rule by which it
// was entered. A change to the way a mode stores its value needs the matching change here.
void TQXIntegerField0::FormatText(QString &text, bool display)
{
    TCustomLookUp *lookUp = LookUp();
    const int width = DisplayLength();
    if (lookUp && ValueMode() != TValueMode::vmDefault) {
        const qint32 value = GetAsVariant().toInt();
        const int position = LookUpPositionOfValue(lookUp, ValueMode(), value);
        const TCustomLookUpItem *item = position >= 0 ? lookUp->GetItem(position) : nullptr;
        // The picture is applied for display only. An editor gets the bare entry, because text
        // added by the picture would not be found in the list when it is typed back.
        auto pattern = [&](const QString &entry) {
            return display && !DisplayFormat().isEmpty() ? Format(DisplayFormat(), {entry}) : entry;
        };
        if (!item)
            text = pattern(QString());
        else if (LookUpReturnStr() == TReturnStr::rsId)
            text = FieldNumberText(*this, item->GetId(), display, IsNull());
        else if (LookUpReturnStr() == TReturnStr::rsNo)
            text.clear();
        else
            text = pattern(LookUpEntryText(*item, LookUpReturnStr()));
        // Only the displayed text is fitted to the width; an edited entry stays unpadded.
        if (display && width > 0)
            text = FitEntryText(text, width, Alignment());
        return;
    }
    if (TFieldCatalogue *cat = GetEffectiveCat(); cat && cat->GetCRC32Search()) {
        // The checksum is kept in a signed field and is turned back into its unsigned form for the
        // search: a stored -1 is looked up as 4294967295.
        const TDatObjectWithCatItemsReferences *item = cat->FindBySymbolCRC(quint32(GetAsVariant().toInt()));
        text = item ? item->GetDisplaySymbol() : QString();
        if (display && width > 0)
            text = FitEntryText(text, width, Alignment());
        return;
    }
    // An editor gets the formula itself, while display goes on to the evaluated number.
    if (!display && GetFormulaEnabled()) {
        text = GetFormula();
        return;
    }
    // This read must stay ahead of the state test below, because reading the shown value is what
    // settles whether the default is being shown.
    const qint32 value = GetAsInteger();
    // Editing starts from an empty box when the default is shown.
    const bool defaultShown = HasState(QXFieldState::DefaultShown);
    text = !display && defaultShown ? QString() : FieldNumberText(*this, value, display, value == UndefInt);
    if (width > 0)
        text = FitNumberText(text, width, Alignment());
}

bool TQXIntegerField0::TextToWholeNumber(const QString &text, qint32 &value)
{
    return TextToWidth<qint32>(text, value);
}

template <class T> bool TQXIntegerField0::TextToWidth(const QString &text, T &value)
{
    return TWholeWidth<T>::FromText(GetVarCat(), text, value);
}

template <class T> void TQXIntegerField0::SetUnsignedVariant(const QVariant &value)
{
    using W = TWholeWidth<T>;
    bool ok = false;
    const uint number = value.toUInt(&ok);
    if (!ok) {
        TypeMismatch(W::TypeName);
        return;
    }
    if (number == W::Undefined)
        Clear();
    else
        W::Set(*this, T(number));
}

template <class T> bool TQXIntegerField0::IsWidthEmpty()
{
    // With formulas enabled the text alone decides, whatever it evaluates to. Otherwise the shown
    // value is tested, so a field without an own value but with a defined default does not count
    // as empty.
    if (GetFormulaEnabled())
        return IsBlankText(GetFormula());
    return TWholeWidth<T>::Get(*this) == TWholeWidth<T>::Undefined;
}

template <class T> QString TQXIntegerField0::LimitText(T minValue, T maxValue, T limit)
{
    // A maximum below the minimum means that no range is set: limits of 0 and -1 give an empty
    // text, while 0 and 0 are a real range and give the text of 0.
    return maxValue < minValue ? QString() : TWholeWidth<T>::Text(limit, 0);
}

template <class T> void TQXIntegerField0::WriteWidthValue(TObjectStream &stream)
{
    using W = TWholeWidth<T>;
    if (GetFormulaEnabled()) {
        // The class name in front of the call is needed. The overrides of WriteValue lead into
        // this template, so a virtual call would come back here without end.
        TQXIntegerField0::WriteValue(stream);
        return;
    }
    stream.WriteByte(W::Tag);
    // The width's tag goes out first to tell which kind of number follows. A field that reports no
    // value writes undefined, whatever its shown read would return.
    W::Write(stream, HasNoValue() ? W::Undefined : W::Get(*this));
}

// Writes the number without the formula. The switch is off only during the read, so a field that
// evaluates while it is on gives the number it already holds. It is set back on both paths, and
// before anything goes to the stream, so that a failing write cannot leave formulas disabled. The
// quiet setter keeps the controls from refreshing in between.
template <class T> void TQXIntegerField0::WriteWidthResult(TObjectStream &stream)
{
    using W = TWholeWidth<T>;
    const bool formulaEnabled = GetFormulaEnabled();
    SetFormulaEnabledQuietly(false);
    T value = W::Undefined;
    try {
        value = W::Get(*this);
    } catch (...) {
        SetFormulaEnabledQuietly(formulaEnabled);
        throw;
    }
    SetFormulaEnabledQuietly(formulaEnabled);
    stream.WriteByte(W::Tag);
    W::Write(stream, value);
}

template <class T> void TQXIntegerField0::WriteWidthValueXml(TObjectXMLStream &stream)
{
    using W = TWholeWidth<T>;
    // As in WriteWidthValue, the call names the base class to stay out of the override that led
    // here.
    if (GetFormulaEnabled())
        TQXIntegerField0::WriteValueXml(stream);
    else
        W::WriteXml(stream, objectName(), HasNoValue() ? W::Undefined : W::Get(*this));
}

template <class T> void TQXIntegerField0::LoadWidthSetting(const QString &key, quint8 kind)
{
    using W = TWholeWidth<T>;
    if (GetFormulaEnabled())
        TQXIntegerField0::LoadFromSettings(key, kind);
    // The current value is passed as the fallback, so a missing entry leaves the field showing
    // what it showed before.
    W::Set(*this, W::ReadSetting(SettingsSection(key, objectName()), kind, W::Get(*this)));
}

template <class T> void TQXIntegerField0::SaveWidthSetting(const QString &key, quint8 kind)
{
    using W = TWholeWidth<T>;
    // Unlike the stream writers this does not stop after the base call: with formulas enabled the
    // number is saved as well.
    if (GetFormulaEnabled())
        TQXIntegerField0::SaveToSettings(key, kind);
    W::WriteSetting(HasNoValue() ? W::Undefined : W::Get(*this), SettingsSection(key, objectName()), kind);
}

// The formula switch is derived from the name, so the two must change together. A name made only
// of blanks switches formulas off.
void TQXIntegerField0::SetBoundFormulaName(TPropertyBinding &binding, const QString &name)
{
    binding.FormulaProperty = name;
    SetFormulaEnabledQuietly(!IsBlankText(name));
}

// Reading may write: with a formula and a linked object, the result is first stored in the item's
// value property and then read back from there. Without a linked object no evaluation takes place.
template <class T> T TQXIntegerField0::GetBoundOwnValue(const TPropertyBinding &binding)
{
    if (GetFormulaEnabled() && GetLinkedObject())
        SetValueFromFormula(GetFormula());
    return TWholeWidth<T>::ReadProperty(*this, binding, TBoundProperty::bpValue);
}

template <class T> void TQXIntegerField0::SetBoundValue(const TPropertyBinding &binding, T value)
{
    // Setting the value the field already has does nothing, so no change is announced for it.
    // Otherwise the property is written before DoChange and the refresh, which can then read the
    // new value.
    if (!GetLinkedObject() || value == TWholeWidth<T>::GetOwn(*this))
        return;
    binding.Write(*this, TBoundProperty::bpValue, value);
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
}

// Evaluates a formula text in any width. The handler comes first when there is one, and its real
// number is converted by fromReal; otherwise convert reads the text. A text that cannot be read,
// such as "abc" without variables, stores undefined and returns false, so the old number does not
// stay behind as if it were the result.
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
            // The handler is taken to have done the work unless it sets useDefault itself. One
            // that changes nothing thus yields the undefined real and a result of false.
            useDefault = false;
            OnGetValueFromFormula(this, text, real, result, useDefault, dontSetValue);
            if (!useDefault)
                value = fromReal(real);
        }
        if (useDefault) {
            result = convert(text, value);
            if (!result)
                value = undefined;
        }
    } catch (const std::exception &) {
        value = undefined;
        result = false;
    }
    // Storing lies outside the try block, so an exception from a setter reaches the caller and is
    // not mistaken for a bad formula. A handler that sets dontSetValue keeps the previous value.
    if (!dontSetValue)
        store(value);
    return result;
}

// ------------------------------------------------------------------ TCustomIntegerField

TCustomIntegerField::TCustomIntegerField(QObject *owner) : TQXIntegerField0(owner)
{
    SetSetTextMode(TSetTextMode::stmInsert);
}

void TCustomIntegerField::SetMinValue(qint32 value)
{
    // The two lowest 32-bit numbers cannot become a limit: a minimum of -2147483648 is raised to
    // -2147483646.
    SetValueProperty(FMinValue, qMax(value, qint32(-2147483646)));
}

qint32 TCustomIntegerField::GetDefaultValue()
{
    return ComputeFieldDefault<qint32>(
        *this, UndefInt,
        [this]() {
            qint32 value = FDefaultValue;
            if (OnGetDefaultValue) {
                // The handler replaces the fixed default altogether. The value is reset before the
                // call, so a handler that sets nothing means that there is no default.
                value = UndefInt;
                OnGetDefaultValue(this, value);
            }
            return value;
        },
        [](qint32 value) { return value != UndefInt; });
}

// Reading also settles how the value looks. BeginShownValue comes first, and then either the own
// value's colour is set or the default's computation takes care of it. FormatText relies on the
// state left by this read.
qint32 TCustomIntegerField::GetAsInteger()
{
    BeginShownValue();
    const qint32 own = GetOwnAsInteger();
    if (own == UndefInt)
        return GetDefaultValue();
    ShowOwnValueColour();
    return own;
}

bool TCustomIntegerField::IsEmpty()
{
    return IsWidthEmpty<qint32>();
}

QString TCustomIntegerField::GetMinValueText()
{
    return LimitText(FMinValue, FMaxValue, FMinValue);
}

QString TCustomIntegerField::GetMaxValueText()
{
    return LimitText(FMinValue, FMaxValue, FMaxValue);
}

quint16 TCustomIntegerField::GetAsWord()
{
    return ToWidth<quint16>(GetAsInteger());
}

quint16 TCustomIntegerField::GetOwnAsWord()
{
    return ToWidth<quint16>(GetOwnAsInteger());
}

void TCustomIntegerField::SetAsWord(quint16 value)
{
    SetAsInteger(ToWidth<qint32>(value));
}

quint8 TCustomIntegerField::GetAsByte()
{
    return ToWidth<quint8>(GetAsInteger());
}

quint8 TCustomIntegerField::GetOwnAsByte()
{
    return ToWidth<quint8>(GetOwnAsInteger());
}

void TCustomIntegerField::SetAsByte(quint8 value)
{
    SetAsInteger(ToWidth<qint32>(value));
}

void TCustomIntegerField::Clear()
{
    TQXIntegerField0::Clear();
    // Clearing comes first, so the default then becomes the field's own value and is more than a
    // fallback for display. An undefined default leaves the field cleared.
    if (FSetDefaultValueAfterClear && FDefaultValue != UndefInt)
        SetAsInteger(FDefaultValue);
}

bool TCustomIntegerField::SetValueFromFormula(const QString &text)
{
    // The result must go through the silent setter. SetAsInteger of a property-bound field reads
    // the own value for its comparison, which would evaluate the formula again and never end.
    return EvaluateFormula<qint32>(
        text, UndefInt, [](double real) { return RealToInt(real); },
        [this](const QString &t, qint32 &v) { return TextToWholeNumber(t, v); },
        [this](qint32 v) { SetOwnValueSilently(v); });
}

void TCustomIntegerField::WriteValue(TObjectStream &stream)
{
    WriteWidthValue<qint32>(stream);
}

void TCustomIntegerField::WriteResultValue(TObjectStream &stream)
{
    WriteWidthResult<qint32>(stream);
}

void TCustomIntegerField::WriteValueXml(TObjectXMLStream &stream)
{
    WriteWidthValueXml<qint32>(stream);
}

void TCustomIntegerField::LoadFromSettings(const QString &key, quint8 kind)
{
    LoadWidthSetting<qint32>(key, kind);
}

void TCustomIntegerField::SaveToSettings(const QString &key, quint8 kind)
{
    SaveWidthSetting<qint32>(key, kind);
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
    if (text == GetFormula() || text == TwoLineFeeds)
        return;
    SetFormulaText(text);
    if (GetFormulaEnabled() && OnSetFormula) {
        bool useDefaultProc = false;
        OnSetFormula(this, text, useDefaultProc);
    }
    UpdateControls(TControlUpdate::cuNotify);
}

qint32 TEventIntegerField::GetOwnAsInteger()
{
    qint32 value = UndefInt;
    if (OnGetValue) {
        OnGetValue(this, value);
        return value;
    }
    // The formula handler is asked only when there is no value handler, and it is asked whether or
    // not formulas are enabled. A text that cannot be read gives undefined without a message.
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

void TEventIntegerField::SetAsInteger(qint32 value)
{
    if (value == GetOwnAsInteger())
        return;
    if (OnSetValue)
        OnSetValue(this, value);
    // The formula handler is told about a new number too, so that the old formula does not outlive
    // it. With formulas enabled it receives the number as text, otherwise an empty text.
    if (OnSetFormula) {
        bool useDefaultProc = false;
        OnSetFormula(this, GetFormulaEnabled() ? IntToText(value, DisplayLength()) : QString(), useDefaultProc);
    }
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
}

void TEventIntegerField::SetOwnValueSilently(qint32 value)
{
    // The value handler still runs; what is left out is the comparison, the change notice and the
    // refresh.
    if (OnSetValue)
        OnSetValue(this, value);
}

// ------------------------------------------------------------------ TDataIntegerField

void TDataIntegerField::SetFormula(const QString &text)
{
    TakeOwnFormula(*this, FFormula, text, TControlUpdate::cuNotify);
}

qint32 TDataIntegerField::GetOwnAsInteger()
{
    // The formula is evaluated at every read. FValue is returned whatever the outcome, so a
    // handler that declines to set the value leaves the last number standing.
    if (GetFormulaEnabled())
        SetValueFromFormula(FFormula);
    return FValue;
}

void TDataIntegerField::SetAsInteger(qint32 value)
{
    if (value == FValue)
        return;
    FValue = value;
    // The formula has to be replaced along with the value, or the next read would evaluate the old
    // one and overwrite the new number. The padding is trimmed: 7 in a field five wide becomes the
    // formula "7".
    FFormula = GetFormulaEnabled() ? IntToText(value, DisplayLength()).trimmed() : QString();
    DoChange();
    // A refresh that fails with a standard exception is tried once more; a second failure goes to
    // the caller. The new value is already stored by then.
    try {
        UpdateControls(TControlUpdate::cuNotify);
    } catch (const std::exception &) {
        UpdateControls(TControlUpdate::cuNotify);
    }
}

void TDataIntegerField::WriteValue(TObjectStream &stream)
{
    // The default follows the value without a tag of its own. FStoreDefaultValue must therefore be
    // the same when ReadValue runs, or what comes next in the stream is read from the wrong place.
    TCustomIntegerField::WriteValue(stream);
    if (FStoreDefaultValue)
        stream.WriteInteger(DefaultValue());
}

void TDataIntegerField::ReadValue(TObjectStream &stream)
{
    TCustomIntegerField::ReadValue(stream);
    if (FStoreDefaultValue)
        SetDefaultValue(stream.ReadInteger());
}

// ------------------------------------------------------------------ TPropertyIntegerField

namespace {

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
    auto *item = dynamic_cast<TLinesItem *>(field.GetLinkedObject());
    if (!field.GetFormulaEnabled() || !item || text == TwoLineFeeds || text == field.GetFormula())
        return;
    if (item->PublishedProperty(binding.ValueProperty).isValid())
        binding.Write(field, TBoundProperty::bpFormula, text);
    // The item receives the formula before it is evaluated, because later reads of the own value
    // take the text from the item and evaluate that.
    field.SetFormulaText(text);
    field.UpdateControls(TControlUpdate::cuNotify);
}

} // namespace

void TPropertyIntegerField::SetFormulaPropertyName(const QString &name)
{
    SetBoundFormulaName(FBinding, name);
}

QString TPropertyIntegerField::GetFormula()
{
    return ReadFormulaProperty(*this, FBinding);
}

void TPropertyIntegerField::SetFormula(const QString &text)
{
    WriteFormulaProperty(*this, FBinding, text);
}

qint32 TPropertyIntegerField::GetOwnAsInteger()
{
    return GetBoundOwnValue<qint32>(FBinding);
}

qint32 TPropertyIntegerField::GetAsInteger()
{
    // The base class is named inside the lambda because a plain call would return to this
    // override. In a validating pass the value and the default are cached under separate flags.
    return CachedInPass(ValidatingData(), &TValidatingData::ValueCached, &TValidatingData::IntValue,
                        [this]() { return TCustomIntegerField::GetAsInteger(); });
}

qint32 TPropertyIntegerField::GetDefaultValue()
{
    TValidatingData *cache = ValidatingData();
    if (cache && cache->DefaultCached) {
        // A cached default skips ComputeFieldDefault, so the colour that goes with it has to be
        // set here.
        ShowDefaultValueColour(cache->IntDefault != UndefInt);
        return cache->IntDefault;
    }
    return CachedInPass(cache, &TValidatingData::DefaultCached, &TValidatingData::IntDefault, [this]() {
        return ComputeFieldDefault<qint32>(
            *this, UndefInt,
            [this]() {
                // A handler excludes the default property: when it leaves the value undefined, the
                // property is not tried.
                if (OnGetDefaultValue) {
                    qint32 handled = UndefInt;
                    OnGetDefaultValue(this, handled);
                    return handled;
                }
                return FBinding.ReadInt(*this, TBoundProperty::bpDefaultValue);
            },
            [](qint32 v) { return v != UndefInt; });
    });
}

void TPropertyIntegerField::SetAsInteger(qint32 value)
{
    SetBoundValue<qint32>(FBinding, value);
}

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
    // The bit is noted before the call and put back after it, since ShowDefaultValueColour sets it
    // together with the colour.
    const bool shown = field.HasState(QXFieldState::DefaultShown);
    field.ShowDefaultValueColour(defined);
    field.ChangeState(QXFieldState::DefaultShown, shown);
}

} // namespace

template <class T> TUnsignedWholeField<T>::TUnsignedWholeField(QObject *owner) : TQXIntegerField0(owner)
{
    SetSetTextMode(TSetTextMode::stmInsert);
}

template <class T> int TUnsignedWholeField<T>::GetDataKind() const
{
    return std::is_same_v<T, quint16> ? QXDataKind::Word : QXDataKind::Byte;
}

template <class T> T TUnsignedWholeField<T>::HandlerDefault()
{
    const T value = GuardedFieldDefault<T>(*this, Undefined, [this]() {
        T handled = Undefined;
        if (OnGetDefaultValue)
            OnGetDefaultValue(this, handled);
        return handled;
    });
    const bool defined = OnGetDefaultValue && value != Undefined;
    // The widths differ when there is no defined default: a word field returns to its design font
    // colour, while a byte field passes the missing default on to ShowDefaultValueColour.
    if constexpr (std::is_same_v<T, quint16>) {
        if (defined)
            ShowHandlerDefaultColour(*this, true);
        else
            SetFontColor(GetDesignFontColor());
    } else {
        ShowHandlerDefaultColour(*this, defined);
    }
    return value;
}

// The unsigned counterpart of TCustomIntegerField::GetAsInteger. Every shown read of these fields
// passes through here in the field's own width, and only the result is converted, so the colour
// and state do not depend on which getter was called.
template <class T> T TUnsignedWholeField<T>::ShownValue()
{
    BeginShownValue();
    const T own = OwnValue();
    if (own == Undefined)
        return GetDefaultValue();
    ShowOwnValueColour();
    return own;
}

template <class T> void TUnsignedWholeField<T>::StoreValue(T value)
{
    // The base setters are named explicitly, because the overrides of SetAsWord and SetAsByte in
    // this class end in StoreValue and would call it again without end.
    if constexpr (std::is_same_v<T, quint16>)
        TQXIntegerField0::SetAsWord(value);
    else
        TQXIntegerField0::SetAsByte(value);
}

template <class T> qint32 TUnsignedWholeField<T>::GetAsInteger()
{
    return ToWidth<qint32>(ShownValue());
}

template <class T> qint32 TUnsignedWholeField<T>::GetOwnAsInteger()
{
    return ToWidth<qint32>(OwnValue());
}

template <class T> void TUnsignedWholeField<T>::SetAsInteger(qint32 value)
{
    // All three setters meet in StoreValue, the one place a derived field overrides to keep its
    // value. The number is cut to the field's width first: 65541 set on a word field stores 5.
    StoreValue(ToWidth<T>(value));
}

template <class T> quint16 TUnsignedWholeField<T>::GetAsWord()
{
    return ToWidth<quint16>(ShownValue());
}

template <class T> quint16 TUnsignedWholeField<T>::GetOwnAsWord()
{
    return ToWidth<quint16>(OwnValue());
}

template <class T> void TUnsignedWholeField<T>::SetAsWord(quint16 value)
{
    StoreValue(ToWidth<T>(value));
}

template <class T> quint8 TUnsignedWholeField<T>::GetAsByte()
{
    return ToWidth<quint8>(ShownValue());
}

template <class T> quint8 TUnsignedWholeField<T>::GetOwnAsByte()
{
    return ToWidth<quint8>(OwnValue());
}

template <class T> void TUnsignedWholeField<T>::SetAsByte(quint8 value)
{
    StoreValue(ToWidth<T>(value));
}

template <class T> void TUnsignedWholeField<T>::SetAsVariant(const QVariant &value)
{
    SetUnsignedVariant<T>(value);
}

template <class T> bool TUnsignedWholeField<T>::IsEmpty()
{
    return IsWidthEmpty<T>();
}

template <class T> QString TUnsignedWholeField<T>::GetMinValueText()
{
    return LimitText(FMinValue, FMaxValue, FMinValue);
}

template <class T> QString TUnsignedWholeField<T>::GetMaxValueText()
{
    return LimitText(FMinValue, FMaxValue, FMaxValue);
}

template <class T> bool TUnsignedWholeField<T>::SetValueFromFormula(const QString &text)
{
    return EvaluateFormula<T>(
        text, Undefined,
        [](double real) {
            if constexpr (std::is_same_v<T, quint16>)
                return RealToWord(real);
            else
                return RealToByte(real);
        },
        [this](const QString &t, T &v) { return TextToWidth(t, v); }, [this](T v) { SetOwnValueSilently(v); });
}

template <class T> void TUnsignedWholeField<T>::WriteValue(TObjectStream &stream)
{
    WriteWidthValue<T>(stream);
}

template <class T> void TUnsignedWholeField<T>::WriteResultValue(TObjectStream &stream)
{
    WriteWidthResult<T>(stream);
}

template <class T> void TUnsignedWholeField<T>::WriteValueXml(TObjectXMLStream &stream)
{
    WriteWidthValueXml<T>(stream);
}

template <class T> void TUnsignedWholeField<T>::LoadFromSettings(const QString &key, quint8 kind)
{
    LoadWidthSetting<T>(key, kind);
}

template <class T> void TUnsignedWholeField<T>::SaveToSettings(const QString &key, quint8 kind)
{
    SaveWidthSetting<T>(key, kind);
}

// The member bodies are found only in this source, so each width in use must be instantiated here.
// A further width also needs its TWholeWidth specialisation.
template class TUnsignedWholeField<quint16>;
template class TUnsignedWholeField<quint8>;

// ------------------------------------------------------------------ property-bound unsigned fields

template <class Base> void TPropertyUnsignedField<Base>::SetFormulaPropertyName(const QString &name)
{
    // The base class depends on a template parameter, so inherited members are reached through
    // this->, and inherited templates through this->template.
    this->SetBoundFormulaName(FBinding, name);
}

template <class Base> QString TPropertyUnsignedField<Base>::GetFormula()
{
    return ReadFormulaProperty(*this, FBinding);
}

template <class Base> void TPropertyUnsignedField<Base>::SetFormula(const QString &text)
{
    WriteFormulaProperty(*this, FBinding, text);
}

template <class Base> auto TPropertyUnsignedField<Base>::OwnValue() -> T
{
    return this->template GetBoundOwnValue<T>(FBinding);
}

template <class Base> void TPropertyUnsignedField<Base>::StoreValue(T value)
{
    // SetBoundValue compares with the own value through the field's getter, so setting a value may
    // first evaluate a standing formula.
    this->template SetBoundValue<T>(FBinding, value);
}

template <class Base> void TPropertyUnsignedField<Base>::SetOwnValueSilently(T value)
{
    // This must stay a bare write: it is called while the own value is being read, and a
    // comparison or a notice could start that read again.
    FBinding.Write(*this, TBoundProperty::bpValue, value);
}

template <class Base> auto TPropertyUnsignedField<Base>::GetDefaultValue() -> T
{
    // A handler goes through HandlerDefault, which leaves the default-shown bit as it was; a
    // default from the property takes the usual path below.
    if (this->OnGetDefaultValue)
        return this->HandlerDefault();
    return ComputeFieldDefault<T>(
        *this, Base::Undefined,
        [this]() { return ReadUnsignedProperty<T>(*this, FBinding, TBoundProperty::bpDefaultValue, Base::Undefined); },
        [](T v) { return v != Base::Undefined; });
}

template class TPropertyUnsignedField<TCustomWordField>;
template class TPropertyUnsignedField<TCustomByteField>;

// ------------------------------------------------------------------ TDataByteField

void TDataByteField::SetFormula(const QString &text)
{
    TakeOwnFormula(*this, FFormula, text, TControlUpdate::cuNotify);
}

quint8 TDataByteField::ShownValue()
{
    BeginShownValue();
    // The evaluation comes before the test for undefined, so that the test sees the formula's
    // present result and not the number from the last read.
    if (GetFormulaEnabled())
        SetValueFromFormula(FFormula);
    if (FValue == UndefByte)
        return GetDefaultValue();
    ShowOwnValueColour();
    return FValue;
}

void TDataByteField::StoreValue(quint8 value)
{
    // The comparison uses the stored number without evaluating the formula first. When they are
    // equal, the formula stays as it is and no change is announced.
    if (value == FValue)
        return;
    FValue = value;
    // As in TDataIntegerField, the formula is replaced with the number, so that the next
    // evaluation gives this value and not the old result.
    FFormula = GetFormulaEnabled() ? ByteToText(value, DisplayLength()) : QString();
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
}
