/*
 * Expands the bracketed expressions in report texts and supplies the built-in functions they may
 * call. ExpandReportText copies plain text through and starts a TExpressionReader at each "["; the
 * reader descends recursively through the same string and gets columns and function results from
 * the call-backs of the context, so it needs no knowledge of tables. The value it answers becomes
 * text in ReportValueText. CallReportUserFunction has the signature of the context's Call, and its
 * page functions share FormatPageOfCopy.
 */
#include "results/ReportFunctions.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"

#include <cmath>

// Divides the total by the copies and wraps the page number within that share. With 6 pages in 2
// copies each copy has 3, so page 4 gives 4 % 3 = 1 and "1 / 3"; page 6 gives remainder 0, which
// stands for the last page, 3.
QString FormatPageOfCopy(const QVariant &page, const QVariant &totalPages, const QVariant &copies,
                         const QString &prefix)
{
    const double total = totalPages.toDouble();
    if (total == 0)
        return {};
    // The negated test also catches NaN; a missing, zero or negative count is taken as one copy.
    double n = copies.toDouble();
    if (!(n > 0))
        n = 1;
    // Taking the larger of the two keeps the quotient at 1 or more: 1 page in 3 copies gives 3 / 3
    // = 1.
    const double perCopy = std::max(total, n) / n;
    const double rounded = std::nearbyint(perCopy); // halves to even
    const qint64 p = page.toLongLong();
    qint64 shown = rounded != 0 ? p % qint64(rounded) : 0;
    if (shown == 0)
        shown = qint64(rounded);
    // The text after the slash comes from the unrounded quotient: 5 pages in 2 copies wrap at 2,
    // the even neighbour of 2.5, while 2.5 is what gets formatted.
    return prefix + QString::number(shown) + QStringLiteral(" / ") + FloatToGeneral(perCopy);
}

// Built on the first call and kept, so the reference stays valid. The entries only describe:
// CallReportUserFunction matches names of its own, so a new function has to be added in both
// places.
const QList<TReportUserFunction> &ReportUserFunctions()
{
    static const QString tarvel = QStringLiteral("Tarvel");
    static const QList<TReportUserFunction> list = {
        {QStringLiteral("function WersjaProgramu: String"), tarvel,
         QStringLiteral("Funkcja zwraca dane na temat programu i wersji")},
        {QStringLiteral("function ConvNoData(Value: Variant): Variant"), tarvel,
         QStringLiteral("Funkcja zamieniąjąca wartości NoIntData, NoDoubleData na zera.")},
        {QStringLiteral("function Strona_X_z_Y(Page: Variant; TotalPages: Variant; LiczbaKopii: Variant): String"), tarvel,
         QStringLiteral("Funkcja zwraca liczbę stron w zakresie pojedynczego z wielu drukowanych dokumentów.")},
        {QStringLiteral("function Strona_X_z_Y_ANG(Page: Variant; TotalPages: Variant; LiczbaKopii: Variant): String"),
         tarvel,
         QStringLiteral("Funkcja zwraca liczbę stron w zakresie pojedynczego z wielu drukowanych dokumentów po agnielsku.")},
        {QStringLiteral("function Strona_X_z_Y_RUS(Page: Variant; TotalPages: Variant; LiczbaKopii: Variant): String"),
         tarvel,
         QStringLiteral("Funkcja zwraca liczbę stron w zakresie pojedynczego z wielu drukowanych dokumentów po rosyjsku.")},
        {QStringLiteral("function Strona_X_z_Y_GER(Page: Variant; TotalPages: Variant; LiczbaKopii: Variant): String"),
         tarvel,
         QStringLiteral("Funkcja zwraca liczbę stron w zakresie pojedynczego z wielu drukowanych dokumentów po niemiecku.")},
    };
    return list;
}

// Compares the whole name, so "Strona_X_z_Y" does not catch its longer variants. For an unknown
// name the result is left untouched.
bool CallReportUserFunction(const QString &name, const QVariantList &args, QVariant &result)
{
    const auto is = [&](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    // Missing arguments read as invalid variants instead of failing; a page function called
    // without a copy count thus assumes one copy.
    const auto arg = [&](int i) { return i < args.size() ? args[i] : QVariant(); };
    if (is("WersjaProgramu")) {
        QStringList parts;
        // A number without a text still adds an empty part, so its separating blank stays in the
        // result.
        for (qint64 number : {700, 720, 721, 723})
            parts << (HasNumberedText(number) ? LoadNumberedText(number) : QString());
        result = parts.join(QLatin1Char(' '));
        return true;
    }
    if (is("ConvNoData")) {
        QVariant cleaned;
        CleanVariant(arg(0), cleaned);
        result = cleaned;
        return true;
    }
    // The German page word is our own choice: the others' result, prefixed "Seite ".
    static const std::pair<const char *, const char *> pages[] = {{"Strona_X_z_Y", "strona "},
                                                                   {"Strona_X_z_Y_ANG", "page "},
                                                                   {"Strona_X_z_Y_RUS", "страница "},
                                                                   {"Strona_X_z_Y_GER", "Seite "}};
    for (const auto &[function, prefix] : pages)
        if (is(function)) {
            result = FormatPageOfCopy(arg(0), arg(1), arg(2), QString::fromUtf8(prefix));
            return true;
        }
    return false;
}

// The decimals apply to real values only: with 2 decimals the integer 5 stays "5", while the real
// 5 gets two zeros after the separator.
QString ReportValueText(const QVariant &value, qint32 decimals)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Infinity and NaN have no decimals to round and take the general form below.
        if (decimals >= 0 && std::isfinite(value.toDouble()))
            return QString::number(RoundToDecimals(decimals, value.toDouble()), 'f', decimals)
                .replace(QLatin1Char('.'), DecimalSeparator());
        return FloatToGeneral(value.toDouble());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return value.toString();
    }
}

namespace {

// The outermost bracket has depth 0, so 17 directly nested brackets can be read and an 18th is
// refused.
constexpr int KMaxNesting = 16;

// A reader of one bracketed expression (the text after "[" up to its "]").
class TExpressionReader {
public:
    // Text and context are held by reference and must outlive the reader; pos is the index just
    // after the "[".
    TExpressionReader(const QString &text, qsizetype pos, const TReportExpressionContext &context)
        : FText(text), FPos(pos), FContext(context)
    {
    }

    // Reads "expr]" and answers the value; false when it cannot be read.
    bool Bracket(QVariant &value, int depth)
    {
        if (depth > KMaxNesting || !Expression(value, depth))
            return false;
        Blanks();
        if (FPos >= FText.size() || FText[FPos] != QLatin1Char(']'))
            return false;
        ++FPos;
        return true;
    }
    // Meaningful only after Bracket succeeded, when it is the index behind the closing "]"; a
    // failed read leaves it wherever reading stopped.
    qsizetype Pos() const { return FPos; }

private:
    void Blanks()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
    }
    static bool NameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
    QString Name()
    {
        const qsizetype start = FPos;
        while (FPos < FText.size() && NameChar(FText[FPos]))
            ++FPos;
        return FText.mid(start, FPos - start);
    }

    // Chooses the form by the first character: bracket, quoted text, number, otherwise a name.
    // What follows the name then decides between page variable, function call and column. False
    // means the syntax is broken; an unknown function or column is still a successful read with an
    // empty value.
    bool Expression(QVariant &value, int depth)
    {
        Blanks();
        if (FPos >= FText.size())
            return false;
        const QChar c = FText[FPos];
        if (c == QLatin1Char('[')) {
            ++FPos;
            return Bracket(value, depth + 1);
        }
        if (c == QLatin1Char('\'')) {
            // The text ends at the next apostrophe; there is no escape, so it cannot contain one.
            const qsizetype end = FText.indexOf(QLatin1Char('\''), FPos + 1);
            if (end < 0)
                return false;
            value = FText.mid(FPos + 1, end - FPos - 1);
            FPos = end + 1;
            return true;
        }
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            // The first character is taken unchecked, which admits a leading minus. Later signs
            // count only right after an exponent letter: "1e-3" is one number, but "1-2" stops
            // after "1" and Bracket then fails on the "-".
            const qsizetype start = FPos++;
            while (FPos < FText.size() &&
                   (FText[FPos].isDigit() || FText[FPos] == QLatin1Char('.') || FText[FPos] == QLatin1Char('e') ||
                    FText[FPos] == QLatin1Char('E') ||
                    ((FText[FPos] == QLatin1Char('-') || FText[FPos] == QLatin1Char('+')) &&
                     (FText[FPos - 1] == QLatin1Char('e') || FText[FPos - 1] == QLatin1Char('E')))))
                ++FPos;
            const QString number = FText.mid(start, FPos - start);
            bool ok = false;
            // Integers are tried first so that "12" stays whole and is not shown with decimals;
            // "1.5" falls through to the real value, and a lone "-" fails both.
            const qlonglong i = number.toLongLong(&ok);
            if (ok) {
                value = i;
                return true;
            }
            const double d = number.toDouble(&ok);
            value = d;
            return ok;
        }
        const QString name = Name();
        if (name.isEmpty())
            return false;
        // Tested before blanks are skipped, so the "#" must follow the name directly.
        if (FPos < FText.size() && FText[FPos] == QLatin1Char('#')) {
            ++FPos;
            if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
                value = FContext.Page;
            else if (name.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0)
                value = FContext.TotalPages;
            else
                return false;
            return true;
        }
        Blanks();
        if (FPos < FText.size() && FText[FPos] == QLatin1Char('(')) {
            ++FPos;
            QVariantList args;
            Blanks();
            if (FPos < FText.size() && FText[FPos] == QLatin1Char(')'))
                ++FPos;
            else
                for (;;) {
                    QVariant arg;
                    // A comma demands another argument: in "f(1,)" the ")" yields an empty name
                    // and the whole expression fails.
                    if (!Expression(arg, depth + 1))
                        return false;
                    args << arg;
                    Blanks();
                    if (FPos >= FText.size())
                        return false;
                    if (FText[FPos] == QLatin1Char(')')) {
                        ++FPos;
                        break;
                    }
                    if (FText[FPos] != QLatin1Char(','))
                        return false;
                    ++FPos;
                }
            // The value is cleared on refusal because the call may already have written to it.
            if (!FContext.Call || !FContext.Call(name, args, value))
                value = QVariant();
            return true;
        }
        if (FPos < FText.size() && FText[FPos] == QLatin1Char('.')) {
            ++FPos;
            QString column;
            // Quotes allow column names that Name would cut short, such as one with a blank in it.
            if (FPos < FText.size() && FText[FPos] == QLatin1Char('"')) {
                const qsizetype end = FText.indexOf(QLatin1Char('"'), FPos + 1);
                if (end < 0)
                    return false;
                column = FText.mid(FPos + 1, end - FPos - 1);
                FPos = end + 1;
            } else
                column = Name();
            if (column.isEmpty())
                return false;
            value = FContext.Field ? FContext.Field(name, column) : QVariant();
            return true;
        }
        // A function without arguments may stand without parentheses.
        if (!FContext.Call || !FContext.Call(name, {}, value))
            value = QVariant();
        // Any bare word counts as read, so "[abc]" disappears from the text when Call does not
        // know abc.
        return true;
    }

    const QString &FText;
    qsizetype FPos;
    const TReportExpressionContext &FContext;
};

} // namespace

QString ExpandReportText(const QString &text, const TReportExpressionContext &context)
{
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0) {
            result += QStringView(text).mid(pos);
            break;
        }
        result += QStringView(text).mid(pos, open - pos);
        TExpressionReader reader(text, open + 1, context);
        QVariant value;
        if (reader.Bracket(value, 0)) {
            result += ReportValueText(value, context.Decimals);
            // Scanning resumes behind the "]", so brackets inside an inserted value are not
            // expanded again.
            pos = reader.Pos();
        } else {
            // Only the "[" is given up, so expressions further in still work: on page 3, "[x#
            // [Page#]]" becomes "[x# 3]".
            result += QLatin1Char('[');
            pos = open + 1;
        }
    }
    return result;
}
