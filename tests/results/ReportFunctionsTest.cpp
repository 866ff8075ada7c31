/*
 * Checks the functions a report template can call and the expansion of bracketed expressions in
 * its texts. The functions are first called by name through the print engine module, then through
 * an expression context whose callbacks supply field values and pass calls on to the same kind of
 * user functions. Expected texts use a decimal comma, so the results depend on the program's
 * number format.
 */
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "results/DM_PrintEngineKelvo.h"
#include "results/ReportFunctions.h"

namespace {
// Uses a new module for each call, so no state passes between cases. An unknown name is reported
// as a failure but does not stop the test; the result is then whatever the call left in it.
QVariant Call(const char *name, const QVariantList &args)
{
    TDM_PrintEngineKelvo module;
    QVariant result;
    EXPECT_TRUE(module.frxReportUserFunction(QString::fromLatin1(name), args, result)) << name;
    return result;
}
} // namespace

TEST(ReportFunctions, PageOfCopy)
{
    // Arguments are page, total pages and number of copies. The expected page is ((page - 1) mod
    // pages per copy) + 1: for 5, 6, 2 a copy has 3 pages, and 4 mod 3 + 1 gives 2. For 7, 7, 2
    // the 3.5 pages round to 4, and 6 mod 4 + 1 gives 3. A total of zero pages gives an empty
    // text.
    const struct {
        const char *function;
        QVariantList args;
        const char *text;
    } cases[] = {
        {"Strona_X_z_Y", {5, 6, 2}, "strona 2 / 3"},
        {"Strona_X_z_Y", {6, 6, 2}, "strona 3 / 3"},
        {"Strona_X_z_Y", {1, 0, 1}, ""},
        // 3.5 pages a copy: rounded to 4 for the number shown, shown in the program's number format.
        {"Strona_X_z_Y", {7, 7, 2}, "strona 3 / 3,5"},
        {"Strona_X_z_Y", {4, 7, 2}, "strona 4 / 3,5"},
        // 2.5 pages a copy rounds to 2 (halves to even).
        {"Strona_X_z_Y", {3, 5, 2}, "strona 1 / 2,5"},
        // No copies count as one; more copies than pages give one page a copy.
        {"Strona_X_z_Y", {3, 4, 0}, "strona 3 / 4"},
        {"Strona_X_z_Y", {2, 2, 5}, "strona 1 / 1"},
        {"strona_x_z_y_ang", {5, 6, 2}, "page 2 / 3"},
        {"Strona_X_z_Y_RUS", {5, 6, 2}, "страница 2 / 3"},
        {"Strona_X_z_Y_GER", {5, 6, 2}, "Seite 2 / 3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Call(c.function, c.args).toString(), QString::fromUtf8(c.text)) << c.function << " " << c.args.size();
}

TEST(ReportFunctions, ConvNoDataAndProgramVersion)
{
    // These three special numbers are turned into 0, while an ordinary value such as 12.5 passes
    // through unchanged.
    EXPECT_EQ(Call("ConvNoData", {-1e17}), QVariant(0));
    EXPECT_EQ(Call("ConvNoData", {-3e17}), QVariant(0));
    EXPECT_EQ(Call("ConvNoData", {qint32(0x80000001)}), QVariant(0));
    EXPECT_EQ(Call("ConvNoData", {12.5}).toDouble(), 12.5);
    EXPECT_EQ(Call("WersjaProgramu", {}).toString(), QStringLiteral("Tov ZRG 2.0 "));
    TDM_PrintEngineKelvo module;
    QVariant result;
    // Called directly because Call() expects success, and here an unknown name has to return
    // false.
    EXPECT_FALSE(module.frxReportUserFunction(QStringLiteral("Unbekannt"), {}, result));
    // Fatal, since the next check indexes the list. The count and the position are both fixed
    // here, so adding or reordering functions means changing this test.
    ASSERT_EQ(module.UserFunctions().size(), 6);
    EXPECT_EQ(module.UserFunctions()[2].Declaration,
              QStringLiteral("function Strona_X_z_Y(Page: Variant; TotalPages: Variant; LiczbaKopii: Variant): String"));
}

TEST(ReportExpressions, TextsExpandFieldsPageVariablesAndFunctions)
{
    TReportExpressionContext context;
    context.Page = 5;
    context.TotalPages = 6;
    // Data set and column arrive already separated and without quotes. An unknown column gives an
    // invalid QVariant, which expands to nothing.
    context.Field = [](const QString &dataSet, const QString &column) -> QVariant {
        if (dataSet == QLatin1String("Rooms") && column == QLatin1String("Area"))
            return 12.25;
        if (dataSet == QLatin1String("Rooms") && column == QLatin1String("Name"))
            return QStringLiteral("Bad");
        return {};
    };
    context.Call = [](const QString &name, const QVariantList &args, QVariant &result) {
        return CallReportUserFunction(name, args, result);
    };
    // An argument may be written with or without its own brackets. An unknown function expands to
    // nothing, but malformed text keeps its brackets.
    const struct {
        const char *text;
        const char *expanded;
    } cases[] = {
        {"Raum [Rooms.Name]: [Rooms.Area] m²", "Raum Bad: 12,25 m²"},
        {"[Rooms.\"Name\"]", "Bad"},
        {"Seite [Page#] / [TotalPages#]", "Seite 5 / 6"},
        {"[Strona_X_z_Y([Page#], [TotalPages#], 2)]", "strona 2 / 3"},
        {"[Strona_X_z_Y(Page#, TotalPages#, 2)]", "strona 2 / 3"},
        {"[ConvNoData(-1e17)] [ConvNoData(12.5)]", "0 12,5"},
        {"[WersjaProgramu]|", "Tov ZRG 2.0 |"},
        {"[Rooms.Missing]-[Unknown(1)]-", "--"},
        {"[ConvNoData('Text')]", "Text"},
        // What cannot be read stays as it stands.
        {"a [b", "a [b"},
        {"[1 2]", "[1 2]"},
        {"[Strona_X_z_Y(1, 2", "[Strona_X_z_Y(1, 2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandReportText(QString::fromUtf8(c.text), context), QString::fromUtf8(c.expanded)) << c.text;
    // A text with fixed decimals rounds its reals and leaves other values as they are.
    context.Decimals = 1;
    // 12.25 is exact in binary and so a true half at one decimal; it goes up to 12,3, unlike the
    // page counts above, which round halves to even.
    EXPECT_EQ(ExpandReportText(QStringLiteral("[Rooms.Area] m² [Rooms.Name] [Page#]"), context),
              QStringLiteral("12,3 m² Bad 5"));
    context.Decimals = 0;
    EXPECT_EQ(ExpandReportText(QStringLiteral("[Rooms.Area]"), context), QStringLiteral("12"));
    context.Decimals = -1;
    // Nesting is bounded: of twenty brackets the innermost seventeen are read, the rest stays.
    const QString deep = QString(20, QLatin1Char('[')) + QLatin1Char('1') + QString(20, QLatin1Char(']'));
    // The number 1 evaluates to itself, so each pair that is read simply disappears and the three
    // pairs left are the unread levels.
    EXPECT_EQ(ExpandReportText(deep, context), QStringLiteral("[[[1]]]"));
}
