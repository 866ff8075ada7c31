/*
 * Implements fields that hold a real number, with UndefReal standing for no value. The base class
 * formats, converts and streams the number, and the derived classes decide where it lives: in a
 * property of the linked object, behind event handlers, in the field itself, or nowhere when it is
 * calculated. In the storing classes GetAsFloat takes the own value, which may mean evaluating a
 * formula first, and falls back to the default. SetAsFloat stores a changed value or its formula
 * text and then reports the change. Stored values are unscaled, while formula texts carry the
 * value times FDisplayScale.
 */
#include "records/fields/FloatFields.h"
#include "records/fields/OwnFormula.h"

#include "lib/items/CastLikeLast.h"
#include "lib/items/LinesItem.h"
#include "lib/numbers/PictureFormat.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/ObjectXMLStream.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextFormat.h"
#include "records/fields/FieldTexts.h"
#include "records/values/FieldValueList.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

constexpr double KLimitMagnitude = 1.1e17;

bool IsDefined(double value)
{
    return value != UndefReal;
}

// Switches a field's formulas off for its lifetime.
template <class F> class TFormulaOffScope {
public:
    // The caller reads the previous state before this constructor switches the formulas off. The
    // destructor puts that state back, also when the read in between throws.
    explicit TFormulaOffScope(F set, bool previous) : FSet(set), FPrevious(previous) { FSet(false); }
    ~TFormulaOffScope() { FSet(FPrevious); }
    TFormulaOffScope(const TFormulaOffScope &) = delete;
    TFormulaOffScope &operator=(const TFormulaOffScope &) = delete;

private:
    F FSet;
    bool FPrevious;
};

QString SettingsSection(const QString &key, const QString &name)
{
    return key + QLatin1Char('\\') + name;
}

// The shortest text that reads back as Value, with the shown decimal separator.
QString ExactNumberText(double value)
{
    // Fixed notation keeps an exponent out of the text, however large or small the value is.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    return text.replace(QLatin1Char('.'), DecimalSeparator());
}

} // namespace

// ------------------------------------------------------------------ TCustomFloatField

TCustomFloatField::TCustomFloatField(QObject *owner) : TQXNumericField(owner)
{
    SetSetTextMode(TSetTextMode::stmInsert);
}

bool TCustomFloatField::IsEmpty()
{
    // With formulas on, the formula text alone decides: a field with a blank formula is empty even
    // if a number is still stored.
    if (GetFormulaEnabled())
        return IsBlankText(GetFormula());
    return IsNull();
}

QString TCustomFloatField::GetMinValueText()
{
    // A minimum above the maximum stands for no limits, and then both limit texts are empty.
    return FMinValue > FMaxValue ? QString() : FormatReal(0, FNumFp, FMinValue);
}

QString TCustomFloatField::GetMaxValueText()
{
    return FMinValue > FMaxValue ? QString() : FormatReal(0, FNumFp, FMaxValue);
}

namespace {

QString DecimalsPicture(const QString &own, qint32 decimals)
{
    // An own picture wins. Otherwise three decimals give "0.000", and zero or fewer leave the
    // picture empty.
    if (!own.isEmpty() || decimals <= 0)
        return own;
    return QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
}

} // namespace

QString TCustomFloatField::GetDisplayFormat() const
{
    return DecimalsPicture(TQXNumericField::GetDisplayFormat(), FNumFp);
}

QString TCustomFloatField::GetEditFormat() const
{
    return DecimalsPicture(TQXNumericField::GetEditFormat(), FNumFp);
}

qint32 TCustomFloatField::GetAsInteger()
{
    return ReadRealAsInt(GetAsFloat());
}

quint16 TCustomFloatField::GetAsWord()
{
    return ReadRealAsWord(GetAsFloat());
}

quint8 TCustomFloatField::GetAsByte()
{
    return ReadRealAsByte(GetAsFloat());
}

qint32 TCustomFloatField::GetOwnAsInteger()
{
    return ReadRealAsInt(GetOwnAsFloat());
}

quint16 TCustomFloatField::GetOwnAsWord()
{
    return ReadRealAsWord(GetOwnAsFloat());
}

quint8 TCustomFloatField::GetOwnAsByte()
{
    return ReadRealAsByte(GetOwnAsFloat());
}

QString TCustomFloatField::GetAsString()
{
    return FormatReal(DisplayLength(), FNumFp, Scaled(GetAsFloat()));
}

QString TCustomFloatField::GetOwnAsString()
{
    return FormatReal(DisplayLength(), FNumFp, GetOwnAsFloat());
}

void TCustomFloatField::SetAsInteger(qint32 value)
{
    // Each integer type has its own marker for no value. Without this mapping the marker would be
    // stored as an ordinary number.
    SetAsFloat(value == UndefInt ? UndefReal : double(value));
}

void TCustomFloatField::SetAsWord(quint16 value)
{
    SetAsFloat(value == UndefWord ? UndefReal : double(value));
}

void TCustomFloatField::SetAsByte(quint8 value)
{
    SetAsFloat(value == UndefByte ? UndefReal : double(value));
}

void TCustomFloatField::SetAsVariant(const QVariant &value)
{
    double x = UndefReal;
    bool ok = false;
    if (value.typeId() == QMetaType::QString)
        ok = TryPlainTextToReal(value.toString(), x);
    else
        x = value.toDouble(&ok);
    // Text is parsed and other types are converted by QVariant. An unreadable text or an invalid
    // variant throws here, before the field has changed.
    if (!ok)
        throw EConvertError(QStringLiteral("Der Wert ist keine Zahl: ") + value.toString());
    // Clear can put the default value back, so the undefined value is written after it. In the
    // other order the default would remain.
    if (x == UndefReal) {
        Clear();
        SetAsFloat(UndefReal);
        return;
    }
    SetAsFloat(x);
}

void TCustomFloatField::Clear()
{
    TQXNumericField::Clear();
    if (GetSetDefaultValueAfterClear() && IsDefined(FDefaultValue))
        SetValueVariant(FDefaultValue);
}

bool TCustomFloatField::ConvertFormulaText(const QString &text, double &value)
{
    // When GetVarCat returns an object, that object does the conversion; otherwise the text is
    // read directly as a number.
    if (TFieldVariables *cat = GetVarCat())
        return cat->TextToNumber(text, value);
    return TryTextToReal(text, value);
}

bool TCustomFloatField::SetValueFromFormula(const QString &text)
{
    TShowMessagesScope quiet(false);
    double resValue = UndefReal;
    bool result = true;
    bool useDefaultProc = false;
    bool dontSetValue = false;
    try {
        // The handler comes first and can ask for the normal conversion as well through
        // useDefaultProc, whose outcome then replaces the handler's result.
        if (OnGetValueFromFormula)
            OnGetValueFromFormula(this, text, resValue, result, useDefaultProc, dontSetValue);
        if (!OnGetValueFromFormula || useDefaultProc)
            result = ConvertFormulaText(text, resValue);
    } catch (...) {
        // A failure in the handler or the conversion does not reach the caller: the value becomes
        // undefined and the answer false.
        resValue = UndefReal;
        result = false;
    }
    if (dontSetValue)
        return result;
    // A formula yields the shown value, so it is divided by the scale: with a scale of 100, the
    // formula "50" stores 0.5. The silent setter is used because getters call this method, and a
    // read must not report a change.
    SetOwnValueSilently(IsDefined(resValue) ? resValue / FDisplayScale : UndefReal);
    return result;
}

QString TCustomFloatField::ValueFormulaText(double x) const
{
    const QString fitted = FormatReal(DisplayLength(), FNumFp, Scaled(x));
    if (!IsDefined(x))
        return fitted;
    // The text must read back as X exactly: neither rounded to the decimals nor off by the scale.
    double back = UndefReal;
    // The formatted text is good enough only if evaluating it gives X again. With a scale of 100
    // and two decimals, 0.5 passes as 50, while 0.12345 fails because 12.345 loses a digit.
    if (TryPlainTextToReal(fitted, back) && IsDefined(back) && back / FDisplayScale == x)
        return fitted;
    const double shown = x * FDisplayScale;
    double candidate = shown;
    double up = shown;
    double down = shown;
    // Multiplying by the scale and dividing again can miss X by a rounding error. The loop tries
    // up to eight neighbouring doubles on each side for one that divides back to X exactly.
    for (int step = 0; step < 8 && candidate / FDisplayScale != x; ++step) {
        up = std::nextafter(up, HUGE_VAL);
        down = std::nextafter(down, -HUGE_VAL);
        if (up / FDisplayScale == x)
            candidate = up;
        else if (down / FDisplayScale == x)
            candidate = down;
    }
    // If no neighbour fits, the plain product is used, so the text may then read back with a tiny
    // difference.
    return ExactNumberText(candidate / FDisplayScale == x ? candidate : shown);
}

void TCustomFloatField::FormatText(QString &text, bool display)
{
    // For editing, an enabled formula is given as it stands, without number format or padding.
    if (!display && GetFormulaEnabled()) {
        text = GetFormula();
    } else {
        const double value = GetAsFloat();
        const bool null = !IsDefined(value);
        const double shown = Scaled(value);
        const bool editPicture = !EditFormat().isEmpty() || (GetUseDisplayFormatWhenEditing() && !DisplayFormat().isEmpty());
        if (display && !null && !DisplayFormat().isEmpty())
            text = FormatFloatPicture(GetDisplayFormat(), shown);
        else if (!display && !null && editPicture)
            text = FormatFloatPicture(GetEditFormat(), shown);
        else
            text = FormatReal(DisplayLength(), FNumFp, shown);
        // A blank number text with formulas on, as after a formula without a usable result, is
        // replaced by the formula itself, so the user sees what was entered.
        if (IsBlankText(text) && GetFormulaEnabled()) {
            const QString formula = GetFormula();
            if (display && !DisplayFormat().isEmpty() && !IsBlankText(formula))
                text = Format(DisplayFormat(), {formula});
            else
                text = formula;
        }
        // Left-justified and centred texts are fitted here; other alignments keep the text built
        // above.
        if (DisplayLength() > 0 &&
            (Alignment() == TAlignmentEx::taLeftJustify || Alignment() == TAlignmentEx::taCenter))
            text = FitTextToWidth(text, DisplayLength(), Alignment());
    }
    // A default on display is not offered for editing as if it had been entered. The check comes
    // last so that it overrides each text built above.
    if (!display && HasState(QXFieldState::DefaultShown))
        text.clear();
}

double TCustomFloatField::GetDefaultValue()
{
    return ComputeFieldDefault<double>(
        *this, UndefReal,
        [this]() {
            double value = FDefaultValue;
            if (OnGetDefaultValue) {
                // The handler replaces FDefaultValue instead of starting from it, so a handler
                // that leaves its argument alone gives no default.
                value = UndefReal;
                OnGetDefaultValue(this, value);
            }
            return value;
        },
        IsDefined);
}

double TCustomFloatField::ShownValue(double own)
{
    // A non-blank formula counts as an own value even when its result is undefined. The default
    // would otherwise hide a formula that could not be evaluated.
    if (IsDefined(own) || (GetFormulaEnabled() && !IsBlankText(GetFormula()))) {
        ShowOwnValueColour();
        return own;
    }
    return GetDefaultValue();
}

void TCustomFloatField::SetDisplayScale(double value)
{
    // Values are divided by the scale, so zero, undefined, infinite and NaN scales fall back to 1.
    if (value == 0 || value == UndefReal || !std::isfinite(value))
        value = 1.0;
    SetValueProperty(FDisplayScale, value);
}

void TCustomFloatField::SetMaxValue(double value)
{
    // Capped on the upper side only, as SetMinValue caps on the lower: a maximum of 5e17 becomes
    // 1.1e17.
    FMaxValue = std::min(value, KLimitMagnitude);
}

void TCustomFloatField::SetMinValue(double value)
{
    FMinValue = std::max(value, -KLimitMagnitude);
}

void TCustomFloatField::WriteValue(TObjectStream &stream)
{
    if (GetFormulaEnabled()) {
        TQXNumericField::WriteValue(stream);
        return;
    }
    // GetAsFloat can answer with the default value, so HasNoValue is asked first and an empty
    // field is written as undefined.
    const double value = HasNoValue() ? UndefReal : GetAsFloat();
    stream.WriteByte(FieldValueTag::Float);
    stream.WriteDouble(value);
}

void TCustomFloatField::WriteResultValue(TObjectStream &stream)
{
    // Streams the number even when the field has a formula. With formulas off, property and data
    // fields return the stored value without evaluating again. The inner block ends before the
    // stream is touched, so the formula state is already restored when writing starts.
    double value = UndefReal;
    {
        auto set = [this](bool on) { SetFormulaEnabledQuietly(on); };
        TFormulaOffScope<decltype(set)> off(set, GetFormulaEnabled());
        value = GetAsFloat();
    }
    stream.WriteByte(FieldValueTag::Float);
    stream.WriteDouble(value);
}

void TCustomFloatField::WriteValueXml(TObjectXMLStream &stream)
{
    if (GetFormulaEnabled()) {
        TQXNumericField::WriteValueXml(stream);
        return;
    }
    stream.WriteDoubleXml(objectName(), HasNoValue() ? UndefReal : GetAsFloat());
}

void TCustomFloatField::LoadFromSettings(const QString &key, quint8 kind)
{
    if (GetFormulaEnabled())
        TQXNumericField::LoadFromSettings(key, kind);
    const double value = ReadSettingReal(SettingsSection(key, objectName()), QStringLiteral("V"), kind, GetAsFloat());
    SetValueVariant(value);
}

void TCustomFloatField::SaveToSettings(const QString &key, quint8 kind)
{
    // With formulas on, the number is saved under "V" in addition to what the base class saves,
    // and LoadFromSettings likewise reads both.
    if (GetFormulaEnabled())
        TQXNumericField::SaveToSettings(key, kind);
    const double value = HasNoValue() ? UndefReal : GetAsFloat();
    WriteSettingReal(value, SettingsSection(key, objectName()), QStringLiteral("V"), kind);
}

// ------------------------------------------------------------------ TPropertyFloatField

namespace {

TLinesItem *LinkedItemOf(const TCustomQXField &field)
{
    return CastLikeLast<TLinesItem>(field.GetLinkedObject());
}

} // namespace

void TPropertyFloatField::SetFormulaPropertyName(const QString &name)
{
    FBinding.FormulaProperty = name;
    // The name doubles as the switch: a blank one turns formulas off.
    SetFormulaEnabledQuietly(!IsBlankText(name));
    UpdateSettings();
}

QString TPropertyFloatField::GetFormula()
{
    if (!GetFormulaEnabled() || !GetLinkedObject())
        return {};
    return FBinding.ReadText(*this, TBoundProperty::bpFormula);
}

void TPropertyFloatField::SetFormula(const QString &text)
{
    // An unchanged text stops here, before the linked object is written or the controls are
    // updated.
    if (!GetFormulaEnabled() || !GetLinkedObject() || text == TwoLineFeeds || text == GetFormula())
        return;
    FBinding.Write(*this, TBoundProperty::bpFormula, text);
    SetFormulaText(text);
    UpdateControls();
}

double TPropertyFloatField::GetOwnAsFloat()
{
    // The formula is evaluated again only where the item keeps it; an item without the formula
    // property keeps just the value.
    TLinesItem *item = LinkedItemOf(*this);
    // Evaluating writes the result to the bound value property through SetOwnValueSilently, and
    // the read below picks it up. A plain read can therefore change the linked object.
    if (GetFormulaEnabled() && item && item->PublishedProperty(FBinding.FormulaProperty).isValid())
        SetValueFromFormula(GetFormula());
    return FBinding.ReadReal(*this, TBoundProperty::bpValue);
}

double TPropertyFloatField::GetAsFloat()
{
    return CachedInPass(ValidatingData(), &TValidatingData::ValueCached, &TValidatingData::RealValue, [this]() {
        BeginShownValue();
        return ShownValue(GetOwnAsFloat());
    });
}

void TPropertyFloatField::SetAsFloat(double value)
{
    // The comparison uses the own value, not the shown one, so entering a number equal to the
    // displayed default still stores it.
    if (!GetLinkedObject() || value == GetOwnAsFloat())
        return;
    // With formulas on, the number is stored as formula text. Blanks from fitting it to the
    // display length are trimmed off first.
    if (GetFormulaEnabled())
        SetFormula(ValueFormulaText(value).trimmed());
    else
        FBinding.Write(*this, TBoundProperty::bpValue, value);
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
}

void TPropertyFloatField::SetOwnValueSilently(double value)
{
    // Neither DoChange nor UpdateControls is called, since GetOwnAsFloat comes through here while
    // reading.
    FBinding.Write(*this, TBoundProperty::bpValue, value);
}

double TPropertyFloatField::GetDefaultValue()
{
    TValidatingData *cache = ValidatingData();
    if (cache && cache->DefaultCached)
        return cache->RealDefault;
    // A request that arrives while the default is being computed gets undefined instead of
    // starting the computation again. It returns before CachedInPass, so this interim answer is
    // not kept as the default.
    if (HasState(QXFieldState::ComputingDefault))
        return UndefReal;
    return CachedInPass(cache, &TValidatingData::DefaultCached, &TValidatingData::RealDefault, [this]() {
        return ComputeFieldDefault<double>(
            *this, UndefReal,
            [this]() {
                // An installed handler takes over completely; the bound default property is read
                // only without one.
                if (OnGetDefaultValue) {
                    double result = UndefReal;
                    OnGetDefaultValue(this, result);
                    return result;
                }
                return FBinding.ReadReal(*this, TBoundProperty::bpDefaultValue);
            },
            IsDefined);
    });
}

// ------------------------------------------------------------------ TEventFloatField

QString TEventFloatField::GetFormula()
{
    QString text;
    if (GetFormulaEnabled() && OnGetFormula)
        OnGetFormula(this, text);
    return text;
}

void TEventFloatField::SetFormula(const QString &text)
{
    if (text == TwoLineFeeds || text == GetFormula())
        return;
    SetFormulaText(text);
    if (GetFormulaEnabled() && OnSetFormula) {
        bool useDefaultProc = false;
        OnSetFormula(this, text, useDefaultProc);
    }
    UpdateControls();
}

double TEventFloatField::GetOwnAsFloat()
{
    double value = UndefReal;
    // OnGetValue has priority, and the formula is asked for only when that handler is missing.
    if (OnGetValue) {
        OnGetValue(this, value);
        return value;
    }
    if (!OnGetFormula)
        return UndefReal;
    QString text;
    OnGetFormula(this, text);
    TShowMessagesScope quiet(false);
    try {
        // A text that cannot be converted gives an undefined value, so GetAsFloat goes on to the
        // default.
        if (!ConvertFormulaText(text, value))
            return UndefReal;
    } catch (...) {
        return UndefReal;
    }
    // The formula gives the shown value, as in SetValueFromFormula.
    return IsDefined(value) ? value / DisplayScale() : UndefReal;
}

double TEventFloatField::GetAsFloat()
{
    BeginShownValue();
    const double own = GetOwnAsFloat();
    // Unlike ShownValue, this leads to the default whenever the own value is undefined, even if
    // there is a formula.
    if (IsDefined(own)) {
        ShowOwnValueColour();
        return own;
    }
    return GetDefaultValue();
}

void TEventFloatField::SetAsFloat(double value)
{
    if (value == GetOwnAsFloat())
        return;
    if (OnSetValue)
        OnSetValue(this, value);
    // Both handlers are told about a new value. With formulas off the formula handler receives an
    // empty text, so a formula kept from earlier does not outlive the number.
    if (OnSetFormula) {
        bool useDefaultProc = false;
        OnSetFormula(this, GetFormulaEnabled() ? ValueFormulaText(value) : QString(), useDefaultProc);
    }
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
}

void TEventFloatField::SetOwnValueSilently(double value)
{
    if (OnSetValue)
        OnSetValue(this, value);
}

// ------------------------------------------------------------------ TDataFloatField

QString TDataFloatField::GetFormula()
{
    return GetFormulaEnabled() ? FFormula : QString();
}

void TDataFloatField::SetFormula(const QString &text)
{
    TakeOwnFormula(*this, FFormula, text, {});
}

double TDataFloatField::GetOwnAsFloat()
{
    // The formula is evaluated on each read, so the value follows changes in whatever the formula
    // refers to.
    if (GetFormulaEnabled())
        SetValueFromFormula(GetFormula());
    return FValue;
}

double TDataFloatField::GetAsFloat()
{
    BeginShownValue();
    return ShownValue(GetOwnAsFloat());
}

void TDataFloatField::SetAsFloat(double value)
{
    // Compares with the stored number as it is, without evaluating the formula first.
    if (value == FValue)
        return;
    FValue = value;
    // Number and formula are set together, so they agree before DoChange runs. With formulas off
    // an old formula is dropped.
    FFormula = GetFormulaEnabled() ? ValueFormulaText(value) : QString();
    DoChange();
    UpdateControls(TControlUpdate::cuNotify);
}

void TDataFloatField::ReadValue(TObjectStream &stream)
{
    // Must mirror WriteValue: first the value, then the default if the option is on. The option
    // has to be the same as when writing, or the stream position is off for whatever follows.
    TCustomFloatField::ReadValue(stream);
    if (GetStoreDefaultValue())
        SetDefaultValue(stream.ReadDouble());
}

void TDataFloatField::WriteValue(TObjectStream &stream)
{
    TCustomFloatField::WriteValue(stream);
    if (GetStoreDefaultValue())
        stream.WriteDouble(DefaultValue());
}

// ------------------------------------------------------------------ TCalculatedField

TCalculatedField::TCalculatedField(QObject *owner) : TCustomFloatField(owner)
{
    // The number exists only as the result of OnCalculate, so there is nothing an edit could
    // store.
    SetReadOnly(true);
}

double TCalculatedField::GetAsFloat()
{
    // The handler runs on every read and nothing is kept. Without a handler, or if it leaves the
    // result alone, the value is undefined.
    double result = UndefReal;
    if (OnCalculate)
        OnCalculate(this, result);
    return result;
}

bool TCalculatedField::Refresh()
{
    // No cached value has to be discarded, so updating the controls is enough.
    UpdateControls();
    return true;
}
