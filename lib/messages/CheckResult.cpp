/*
 * Formats numbered messages from typed parameter lists and describes the last failed check in
 * words. The Add methods sort values into four lists, and FormatTemplate takes them out again by
 * placeholder, counting in a TParamIndexes. TCheckResult adds a kind and details, from which
 * GetText picks the text. The range checks and the installed hooks write to the one shared result,
 * so a caller must read or copy it before the next check. A new kind clears the details, so
 * SetCode comes first and the details after it.
 */
#include "lib/messages/CheckResult.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/Symbols.h"
#include "lib/text/TextFormat.h"

#include <QVariant>
#include <cmath>

namespace {

// A real shown in a message where the text holds "%S".
QString RealAsText(double value) { return RealToShortText(14, value); }

} // namespace

// ---- TParamsObject ----

TParamsObject::TParamsObject() = default;

TParamsObject::~TParamsObject() = default;

bool TParamsObject::SetCode(qint32 value)
{
    FCode = value;
    return false;
}

void TParamsObject::Clear()
{
    FTexts.clear();
    FIntegers.clear();
    FReals.clear();
    FSymbols.clear();
}

void TParamsObject::AddStr(const QString &text) { FTexts.append(text); }

void TParamsObject::AddInt(qint32 value) { FIntegers.push_back(value); }

void TParamsObject::AddReal(double value) { FReals.push_back(std::fabs(value) == UnlimitedReal ? UndefReal : value); }

void TParamsObject::AddSymbol(const TSymbolParam &symbol) { FSymbols.push_back(symbol); }

// The type alone picks the list, and order is kept within a list: {"a", 5, 2.5, "b"} gives the
// texts a and b, the integer 5 and the real 2.5.
void TParamsObject::AddArgs(const QVariantList &args)
{
    for (const QVariant &arg : args) {
        switch (arg.typeId()) {
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::SChar:
        case QMetaType::UChar:
            AddInt(arg.toInt());
            break;
        // The integer types from here on may not fit a qint32 (4000000000 does not), so they
        // become reals and need %F or %G in the text, not %D.
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            AddReal(arg.toDouble());
            break;
        case QMetaType::QChar:
        case QMetaType::Char:
        case QMetaType::QString:
        case QMetaType::QByteArray:
            AddStr(arg.toString());
            break;
        default:
            break;
        }
    }
}

QString TParamsObject::GetStr(int index) const { return index >= 0 && index < FTexts.size() ? FTexts[index] : QString(); }

qint32 TParamsObject::GetInt(int index) const
{
    return index >= 0 && size_t(index) < FIntegers.size() ? FIntegers[size_t(index)] : UndefInt;
}

double TParamsObject::GetReal(int index) const
{
    return index >= 0 && size_t(index) < FReals.size() ? FReals[size_t(index)] : UndefReal;
}

TSymbolParam TParamsObject::GetSymbol(int index) const
{
    return index >= 0 && size_t(index) < FSymbols.size() ? FSymbols[size_t(index)] : TSymbolParam{};
}

QString TParamsObject::FormatMessage(qint32 code, const QString &prefix, const QString &suffix, bool appendRest,
                                     TParamIndexes &indexes) const
{
    QString templ;
    // Code 12 brings its own template as the next text parameter. With the texts "Value %S" and
    // "7", the first is the template and %S then takes "7".
    if (code == 12)
        templ = GetStr(indexes.Text++);
    else if (code >= 0)
        templ = LoadNumberedText(code);
    // An empty text is replaced by a message with its number. A negative code goes on with an
    // empty template, so at most the leftover texts come out.
    if (code >= 0 && templ.isEmpty())
        return LoadNumberedText(199745) + QString::number(code);
    return FormatTemplate(templ, prefix, suffix, appendRest, indexes);
}

// pos is the first character not yet copied. Each round copies the plain text up to the next %,
// reads an optional field and the conversion letter, then moves pos behind them. Missing
// parameters do not stop the formatting, as the getters answer neutral values.
QString TParamsObject::FormatTemplate(const QString &templ, const QString &prefix, const QString &suffix,
                                      bool appendRest, TParamIndexes &indexes) const
{
    QString text;
    const qsizetype n = templ.size();
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype percent = templ.indexOf(QLatin1Char('%'), pos);
        if (percent < 0 || percent + 1 >= n)
            break;
        text += QStringView(templ).mid(pos, percent - pos);
        qsizetype i = percent + 1;
        int width = -1, precision = -1;
        if (templ[i].isDigit() || templ[i] == QLatin1Char('.')) {
            const qsizetype fieldStart = i;
            while (i < n && (templ[i].isDigit() || templ[i] == QLatin1Char('.')))
                ++i;
            if (i >= n) {
                // The field runs to the end without a conversion letter. Stepping back to the %
                // lets the tail copy it as written: "Sum %12.3" comes out unchanged.
                pos = percent;
                break;
            }
            const QStringView field = QStringView(templ).mid(fieldStart, i - fieldStart);
            // At most two digits of each part are read: "%123.4F" gives width 12 and precision 4,
            // "%8D" width 8 and precision 0. A field starting with a dot leaves width at -1.
            if (field.front().isDigit()) {
                const qsizetype dot = field.indexOf(QLatin1Char('.'));
                width = qMin(99, field.left(dot < 0 ? field.size() : dot).left(2).toInt());
                precision = dot < 0 ? 0 : qMin(99, field.mid(dot + 1).left(2).toInt());
            }
        }
        const QChar conversion = templ[i];
        pos = i + 1;
        // "%F0.1" is "%0.1F" written backwards.
        if (width < 0 && conversion.toUpper() == QLatin1Char('F')) {
            // For "%F0.1" the field is "0.1": width 0, precision 1. pos must move behind it, or
            // the digits would also be copied as plain text.
            const qsizetype after = BackwardsFieldEnd(templ, pos);
            if (after > pos) {
                const QStringView field = QStringView(templ).mid(pos, after - pos);
                const qsizetype dot = field.indexOf(QLatin1Char('.'));
                width = qMin(99, field.left(dot).left(2).toInt());
                precision = qMin(99, field.mid(dot + 1).left(2).toInt());
                pos = after;
            }
        }
        // A value the template marks itself ("!B%S!b") is not enclosed a second time.
        const bool marked = !prefix.isEmpty() && QStringView(templ).left(percent).endsWith(prefix)
                            && QStringView(templ).mid(pos).startsWith(suffix);
        const QString &before = marked ? QString() : prefix;
        const QString &after = marked ? QString() : suffix;
        switch (conversion.toUpper().unicode()) {
        case u'%':
            text += QLatin1Char('%');
            break;
        case u'S':
            text += before + GetStr(indexes.Text++) + after;
            break;
        case u'D': {
            const qint32 v = GetInt(indexes.Int++);
            text += before
                    + (width >= 0 ? FormatReal(width, precision, IntToReal(v)) : IntToText(v, 0))
                    + after;
            break;
        }
        case u'F': {
            const double v = GetReal(indexes.Real++);
            text += before + (width >= 0 ? FormatReal(width, precision, v) : FormatReal(0, 0, v)) + after;
            break;
        }
        case u'G': {
            // The parameter is used up even when undefined, so later reals stay in step; nothing
            // is written then, not even the enclosing marks.
            const double v = GetReal(indexes.Real++);
            if (v != UndefReal)
                text += before + FloatToGeneral(v, 15) + after;
            break;
        }
        case u'I': {
            // Symbols are enclosed in !B and !b whatever prefix and suffix say, unless marked is
            // set. An undefined part stays empty, so a neutral symbol gives "[/]".
            const TSymbolParam s = GetSymbol(indexes.Symbol++);
            const QString symbol = QLatin1Char('[') + (s.ShortSymbol == UndefWord ? QString() : WordToBase36(s.ShortSymbol, 0))
                                   + QLatin1Char('/') + (s.Number == UndefInt ? QString() : IntToBase36(s.Number, 0))
                                   + QLatin1Char(']');
            text += marked ? symbol : QStringLiteral("!B") + symbol + QStringLiteral("!b");
            break;
        }
        default:
            // Unknown conversions are copied as written.
            text += QStringView(templ).mid(percent, pos - percent);
            break;
        }
    }
    if (pos < n)
        text += QStringView(templ).mid(pos);
    if (appendRest) {
        while (indexes.Text < FTexts.size())
            text += QLatin1Char(' ') + FTexts[indexes.Text++];
    }
    return text;
}

QString TParamsObject::GetText() const
{
    // One set of indexes serves both messages, and the leftover texts go to the last one. With "A
    // %S" and "B %S" and the texts x, y, z the result is "A !Bx!b B y z".
    TParamIndexes indexes;
    QString text = FormatMessage(FCode, QStringLiteral("!B"), QStringLiteral("!b"), SecondCode == 0, indexes);
    if (SecondCode != 0)
        text = (text + QLatin1Char(' ') + FormatMessage(SecondCode, QString(), QString(), true, indexes)).trimmed();
    return text;
}

void TParamsObject::CopyParamsTo(TParamsObject &target) const
{
    // Sets FCode directly, because the virtual SetCode of a TCheckResult target could clear its
    // details.
    target.FCode = FCode;
    target.SecondCode = SecondCode;
    target.FTexts = FTexts;
    target.FIntegers = FIntegers;
    target.FReals = FReals;
    target.FSymbols = FSymbols;
}

void TParamsObject::CopyTo(std::unique_ptr<TParamsObject> &target) const
{
    if (!target)
        target = std::make_unique<TParamsObject>();
    else
        target->Clear();
    CopyParamsTo(*target);
}

// ---- TCheckResult ----

TCheckResult::TCheckResult() { Clear(); }

bool TCheckResult::SetCode(qint32 kind)
{
    // The same kind again keeps the old details, so the caller must overwrite those it cares
    // about.
    if (kind != Code()) {
        Clear();
        if (kind != 0)
            TParamsObject::SetCode(kind);
    }
    // Failed can only rise here: kind 6 followed by 0 leaves Kind 0 and Failed true.
    Failed = Failed || kind != 0;
    return Failed;
}

void TCheckResult::Clear()
{
    // With code 0 the details are left alone and just Spare is reset; in the constructor the
    // member initialisers have already set them.
    if (Code() != 0) {
        TParamsObject::Clear();
        ValueKind = 0;
        // The override would find the old code still set and call Clear again without end.
        TParamsObject::SetCode(0);
        Value = Min = Max = UndefReal;
        EvaluatorMessage.clear();
        ValueText.clear();
        VariableSymbol.clear();
        FieldName.clear();
        CatalogueName.clear();
        Units.clear();
        Level = 0;
    }
    Spare = false;
}

void TCheckResult::SetMessage(quint8 valueKind, qint32 number, const QVariantList &args)
{
    SetCode(ckCustomMessage);
    ValueKind = valueKind;
    // The message takes only its own arguments: none left from an earlier check trail after it.
    TParamsObject::Clear();
    AddArgs(args);
    TParamIndexes indexes;
    Message = FormatMessage(number, QStringLiteral("!B"), QStringLiteral("!b"), true, indexes);
    Level = quint8(MessageLevelOfId(number));
}

QString TCheckResult::GetText() const
{
    const bool withField = !FieldName.isEmpty();
    const QString field = FieldName + QStringLiteral("!_");
    // Without field / with field text numbers; the field name goes first.
    auto text = [&](qint64 plain, qint64 inField, QVariantList args) {
        if (withField)
            args.prepend(field);
        return LoadNumberedTextFmt(withField ? inField : plain, args);
    };
    switch (Kind()) {
    case ckNone:
        return QString();
    case ckMissing:
        switch (ValueKind) {
        case 0:
        case vkString:
        case vkLookUp:
            return text(199735, 199736, {});
        case vkBoolean:
            return text(199733, 199734, {});
        case vkShortSymbol:
        case vkSymbol:
            return text(199717, 199718, {});
        default:
            return text(199731, 199732, {});
        }
    case ckNoCatalogueItem:
        return text(198946, 198947, {CatalogueName, ValueText});
    case ckNotAllowedHere:
        return text(198948, 198949, {ValueText});
    case ckNotASymbol:
        return text(68653, 68654, {ValueText});
    case ckInvalidValue: {
        QString result;
        switch (ValueKind) {
        case 0:
        case vkString:
            result = text(199737, 199738, {ValueText});
            break;
        case vkBoolean:
            result = text(199721, 199722, {ValueText});
            break;
        case vkShortSymbol:
        case vkSymbol:
            result = text(68653, 68654, {ValueText});
            break;
        case vkLookUp:
            result = text(199739, 199740, {ValueText});
            break;
        default:
            result = text(199719, 199720, {ValueText});
            break;
        }
        if (!withField && !Message.isEmpty())
            result += QLatin1Char(' ') + Message;
        return result;
    }
    case ckOutOfRange:
        // The number goes into a text placeholder: it is turned into text here.
        return text(199729, 68658, {RealAsText(Value), Min, Max, Units});
    case ckNoVariable:
        return text(199778, 199779, {VariableSymbol});
    case ckFormulaError:
        return text(68989, 68990, {EvaluatorMessage});
    case ckVariableWithoutValue:
        return text(199780, 199781, {VariableSymbol});
    case ckNotInList:
        if (withField)
            return LoadNumberedTextFmt(199740, {ValueText, field});
        return LoadNumberedTextFmt(199739, {ValueText});
    case ckCustomMessage:
        return Message;
    case ckNotADate:
        return text(199723, 199724, {ValueText});
    default:
        // From 128 up the kind is itself the text number, formatted from the parameter lists.
        // Unnamed kinds below that, such as 12, give an empty text.
        return Kind() >= ckMessageNumber ? TParamsObject::GetText() : QString();
    }
}

void TCheckResult::CopyTo(std::unique_ptr<TParamsObject> &target) const
{
    // dynamic_cast answers null for an empty target as well as for a plain TParamsObject, so both
    // are replaced.
    if (!dynamic_cast<TCheckResult *>(target.get()))
        target = std::make_unique<TCheckResult>();
    auto &t = static_cast<TCheckResult &>(*target);
    t.Failed = Failed;
    t.ValueKind = ValueKind;
    // The base version is called because the override could clear the ValueKind just set and
    // change Failed.
    t.TParamsObject::SetCode(Code());
    t.EvaluatorMessage = EvaluatorMessage;
    t.Value = Value;
    t.Min = Min;
    t.Max = Max;
    t.ValueText = ValueText;
    t.VariableSymbol = VariableSymbol;
    t.CatalogueName = CatalogueName;
    t.FieldName = FieldName;
    t.Units = Units;
    t.Level = Level;
    t.Spare = Spare;
}

TCheckResult &LastCheckResult()
{
    static TCheckResult result;
    return result;
}

void ClearCheckResult() { LastCheckResult().SetCode(ckNone); }

// ---- Range checks ----

namespace {

bool RecordOutOfRange(qint32 msgNumber, double value, double min, double max, quint8 valueKind)
{
    TCheckResult &result = LastCheckResult();
    result.SetCode(ckOutOfRange);
    result.Value = value;
    result.Min = min;
    result.Max = max;
    result.ValueKind = valueKind;
    // A negative number records silently, 0 shows text 199744, a positive one shows its own text.
    // The result is filled in before the box opens.
    if (msgNumber >= 0)
        ErrorBoxFmt(msgNumber > 0 ? msgNumber : 199744, {value, min, max});
    return false;
}

bool InRange(double value, double min, double max)
{
    // An undefined value passes; CheckRealRequiredInRange rejects it beforehand. Limits are
    // inclusive, and min above max means no limit: 5 passes for 10 to 1.
    return value == UndefReal || min > max || (value >= min && value <= max);
}

} // namespace

bool CheckRealInRange(qint32 msgNumber, double value, double min, double max)
{
    if (InRange(value, min, max)) {
        ClearCheckResult();
        return true;
    }
    return RecordOutOfRange(msgNumber, value, min, max, vkFloat);
}

// value comes first here, while CheckRealInRange takes msgNumber first; all four parameters are
// qint32, so the compiler does not notice a swap.
bool CheckIntInRange(qint32 value, qint32 msgNumber, qint32 min, qint32 max)
{
    // UndefInt has to become UndefReal, or InRange would compare it as an ordinary number.
    const double v = value == UndefInt ? UndefReal : double(value);
    if (InRange(v, min, max)) {
        ClearCheckResult();
        return true;
    }
    return RecordOutOfRange(msgNumber, v, min, max, vkInteger);
}

bool CheckRealRequiredInRange(qint32 msgNumber, double value, double min, double max)
{
    // Undefined must be caught first, because CheckRealInRange would let it pass.
    if (value == UndefReal) {
        TCheckResult &result = LastCheckResult();
        result.SetCode(ckMissing);
        result.ValueKind = vkFloat;
        result.Value = value;
        ErrorBox(199731);
        return false;
    }
    return CheckRealInRange(msgNumber, value, min, max);
}

bool CheckRealTextInRange(const QString &text, qint32 msgNumber, double min, double max)
{
    double value = UndefReal;
    // Unreadable text skips the range check. ValueText is set after both steps, because recording
    // a failure can clear it.
    const bool ok = TryTextToReal(text, value) && CheckRealInRange(msgNumber, value, min, max);
    if (!ok)
        LastCheckResult().ValueText = text;
    return ok;
}

void InstallCheckResultHooks()
{
    TLibHooks &hooks = LibHooks();
    hooks.ClearCheckResult = [] { ClearCheckResult(); };
    // The lambdas capture nothing and fetch the shared result at each call, so they depend on no
    // local object. SetCode goes first, since it can clear the other fields.
    hooks.RecordCheckFailure = [](int kind, int valueKind, const QString &valueText, const QString &evaluatorMessage) {
        TCheckResult &result = LastCheckResult();
        result.SetCode(kind);
        result.ValueKind = quint8(valueKind);
        result.ValueText = valueText;
        result.EvaluatorMessage = evaluatorMessage;
    };
}
