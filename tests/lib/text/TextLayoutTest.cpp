/*
 * Checks the helpers that fit text into fixed widths, wrap it into lines and shorten file names,
 * along with date recognition, recent lists, unique file names and command line arguments. Tables
 * give text, width and the exact result, spaces included, because the position of the padding is
 * the point. The wrapping test also joins the lines' words again to show that none is lost. Tests
 * that touch the locale, files or the environment work on saved or temporary state.
 */
#include "lib/text/TextLayout.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

struct TLayoutCase {
    const char *Text;
    int Width;
    const char *Expected;
};

QString U(const char *s) { return QString::fromUtf8(s); }

TEST(TextLayout, Trimming)
{
    QString t = QStringLiteral("\t a b \r\n");
    TrimVar(t);
    EXPECT_EQ(t, QStringLiteral("a b"));
    // Only spaces are trimmed here. The tab ends the trimming, unlike in TrimVar, which removes
    // tabs and line breaks too.
    EXPECT_EQ(TrimTrailingSpaces(QStringLiteral(" a \t  ")), QStringLiteral(" a \t"));
    EXPECT_EQ(TrimLeadingSpaces(QStringLiteral("  \ta ")), QStringLiteral("\ta "));
    // Drops both ampersands of a pair, which leaves two spaces. StripAccelerators keeps one of
    // them: in "a&&&b" the first two give "&" and the third goes.
    EXPECT_EQ(StripAmpersands(QStringLiteral("&Datei && Ende")), QStringLiteral("Datei  Ende"));
    struct {
        const char *In, *Out;
    } const accelerators[] = {{"&Datei && Ende", "Datei & Ende"}, {"a&&&b", "a&b"}, {"x&", "x"}, {"", ""}};
    for (const auto &c : accelerators) {
        QString s = U(c.In);
        StripAccelerators(s);
        EXPECT_EQ(s, U(c.Out)) << c.In;
    }
    EXPECT_EQ(LastCharOf(QStringLiteral("ab")), QLatin1Char('b'));
    EXPECT_EQ(LastCharOf(QString()), QChar(0));
}

TEST(TextLayout, FixedWidthLayout)
{
    // The text is trimmed before it is padded. Text that is too long stays whole unless the last
    // argument asks for a cut.
    const TLayoutCase padLeft[] = {{"12", 5, "   12"}, {" 12 ", 5, "   12"}, {"abcdefg", 5, "abcdefg"}, {"", 3, "   "}};
    for (const auto &c : padLeft)
        EXPECT_EQ(PadTextLeft(U(c.Text), c.Width, false), U(c.Expected)) << c.Text;
    EXPECT_EQ(PadTextLeft(QStringLiteral("abcdefg"), 5, true), QStringLiteral("abcde"));
    EXPECT_EQ(PadTextLeft(QStringLiteral("abcde"), 5, true), QStringLiteral("abcde"));

    const TLayoutCase padRight[] = {{"12", 5, "12   "}, {"abcdefg", 5, "abcdefg"}, {"  ", 2, "  "}};
    for (const auto &c : padRight)
        EXPECT_EQ(PadTextRight(U(c.Text), c.Width, false), U(c.Expected)) << c.Text;
    EXPECT_EQ(PadTextRight(QStringLiteral(" abcdefg"), 5, true), QStringLiteral("abcde"));

    // Leading spaces are kept here and count towards the width. A width of zero or less leaves the
    // text as it is.
    const TLayoutCase padOrCut[] = {{" a", 4, " a  "}, {"abcdef", 4, "abcd"}, {"ab", 0, "ab"}, {"ab", -2, "ab"}};
    for (const auto &c : padOrCut)
        EXPECT_EQ(PadOrCutRight(U(c.Text), c.Width), U(c.Expected)) << c.Text;

    // An odd space goes to the right: "ab" in 5 places has three to spare, one before and two
    // behind.
    const TLayoutCase centre[] = {{"ab", 5, " ab  "}, {" ab ", 6, "  ab  "}, {"abcdef", 4, "abcd"},
                                  {"abc", 0, "abc"}, {"", 3, "   "}};
    for (const auto &c : centre)
        EXPECT_EQ(CenterText(U(c.Text), c.Width), U(c.Expected)) << c.Text;

    // The end of the text is what stays: three dots and the last three characters fill six places.
    // The dots are not cut, so at width 2 the result is wider than asked.
    const TLayoutCase ellipsis[] = {{"0123456789", 6, "...789"}, {"abc", 6, "abc   "}, {"abcdef", 6, "abcdef"},
                                    {"abcdef", 2, "..."}};
    for (const auto &c : ellipsis)
        EXPECT_EQ(EllipsisLeft(U(c.Text), c.Width), U(c.Expected)) << c.Text;

    EXPECT_EQ(SpaceText(3), QStringLiteral("   "));
    EXPECT_EQ(SpaceText(-1), QString());
}

TEST(TextLayout, ShortenFileName)
{
    const QString shortPath = QStringLiteral("/home/user/projekt.zrg");
    EXPECT_EQ(ShortenFileName60(shortPath), shortPath);
    const QString longPath = QStringLiteral("/home/user/") + QString(50, QLatin1Char('d')) + QStringLiteral("/projekt.zrg");
    EXPECT_EQ(ShortenFileName60(longPath), QStringLiteral("...") + longPath.right(58));
    const QString longName = QString(61, QLatin1Char('n')) + QStringLiteral(".zrg");
    // The file name alone is over the limit, yet it stays whole and only the directory is dropped.
    EXPECT_EQ(ShortenFileName60(QStringLiteral("/home/") + longName), longName);
}

TEST(TextLayout, WordWrapAtSpaces)
{
    // The break is the last space within the width or directly behind it. If there is none, the
    // word runs past the width up to the next space: "aaaaaaa bb cc" at width 5 gives a line of 7.
    struct {
        const char *Text;
        int Width;
        int LineLength;
        const char *Rest;
    } const cases[] = {
        {"aaa bbb ccc", 5, 3, "bbb ccc"},
        {"aaaaaaaa", 5, 8, ""},
        {"aaaaaaa bb cc", 5, 7, "bb cc"},
        {"aaaaa bb", 5, 5, "bb"},   // a space exactly at the width
        {"aaa", 5, 3, ""},
        {"aaa  bbb", 3, 3, "bbb"},  // further spaces do not start the next line
        {"ab cd", 5, 5, ""},
    };
    for (const auto &c : cases) {
        // Both start with values no case expects, so an output left unwritten shows up.
        int length = -1;
        QString rest = QStringLiteral("old");
        SplitLineAtWidth(U(c.Text), c.Width, length, rest);
        EXPECT_EQ(length, c.LineLength) << c.Text;
        EXPECT_EQ(rest, U(c.Rest)) << c.Text;
    }

    const QString text = QStringLiteral("Heizkörper mit  seitlichem Anschluss und Thermostatventil");
    const int lines = CountWrappedLines(text, 12);
    // "mit" would need 14 places behind "Heizkörper", and "und" 13 behind "Anschluss", so each of
    // the six words has a line of its own.
    EXPECT_EQ(lines, 6);
    QStringList words;
    for (int i = 0; i < lines; ++i) {
        const QString line = WrappedLine(text, i, 12);
        EXPECT_FALSE(line.trimmed().isEmpty()) << i;
        // A line may be wider than 12 only if it is a single word.
        EXPECT_TRUE(line.size() <= 12 || !line.contains(QLatin1Char(' '))) << line.toStdString();
        words << line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    EXPECT_EQ(words, text.split(QLatin1Char(' '), Qt::SkipEmptyParts)); // no word lost
    // Empty or blank text still takes one line.
    EXPECT_EQ(CountWrappedLines(QString(), 5), 1);
    EXPECT_EQ(CountWrappedLines(QStringLiteral("   "), 5), 1);
    EXPECT_EQ(CountWrappedLines(QStringLiteral("a b c"), 0), 3);
}

TEST(TextLayout, DatesInTheShortFormat)
{
    // A default-constructed QLocale is a copy of the current default. The accepted date order
    // follows that default, so it is fixed to German here and restored at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The flag says whether a date is required: blank text passes only without it.
    EXPECT_TRUE(IsDateText(QStringLiteral("  "), false));
    EXPECT_FALSE(IsDateText(QStringLiteral("  "), true));
    EXPECT_TRUE(IsDateText(QStringLiteral("24.12.2026"), true));
    EXPECT_TRUE(IsDateText(QStringLiteral("24.12.26"), true));
    EXPECT_TRUE(IsDateText(QStringLiteral("1.2.2026"), true));
    EXPECT_FALSE(IsDateText(QStringLiteral("31.02.2026"), true));
    EXPECT_FALSE(IsDateText(QStringLiteral("morgen"), true));
    QLocale::setDefault(saved);
}

TEST(TextLayout, MoveToListTop)
{
    QStringList list{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    MoveToListTop(QStringLiteral("c"), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
    MoveToListTop(QStringLiteral("d"), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
}

// Gives the test its own temporary directory, because the result depends on which files exist.
class UniqueFileNameTest : public TempDirTest {};

TEST_F(UniqueFileNameTest, CounterOverwritesTheEndOfTheName)
{
    const QString base = Path(QStringLiteral("x.zrg"));
    EXPECT_EQ(UniqueFileName(base, QStringLiteral(".TMP")), Path(QStringLiteral("x.TMP")));
    // Opening for writing creates the file, which is all that is needed to make a name taken.
    auto touch = [](const QString &name) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(Path(QStringLiteral("x.TMP")));
    // The counter replaces as many characters at the end as it has digits, so the length stays the
    // same: TMP, TM1 to TM9, then T10.
    EXPECT_EQ(UniqueFileName(base, QStringLiteral(".TMP")), Path(QStringLiteral("x.TM1")));
    for (int i = 1; i <= 9; ++i)
        touch(Path(QStringLiteral("x.TM%1").arg(i)));
    EXPECT_EQ(UniqueFileName(base, QStringLiteral(".TMP")), Path(QStringLiteral("x.T10")));
    EXPECT_EQ(UniqueFileName(Path(QStringLiteral("noext")), QStringLiteral(".TMP")), Path(QStringLiteral("noext.TMP")));
}

TEST(TextLayout, ProjectFileFromArguments)
{
    // A path with spaces arrives in pieces. They are joined with spaces up to the piece ending in
    // the project extension, in either case, and later switches are left out. Without such a piece
    // all are joined, with the space still at the end.
    EXPECT_EQ(ProjectFileFromArguments({QStringLiteral("/home/a/Mein"), QStringLiteral("Haus.ZRG"), QStringLiteral("/S")}),
              QStringLiteral("/home/a/Mein Haus.ZRG"));
    EXPECT_EQ(ProjectFileFromArguments({QStringLiteral("/S")}), QStringLiteral("/S "));
    EXPECT_EQ(ProjectFileFromArguments({}), QString());
}

TEST(TextLayout, EnvironmentVariables)
{
    qputenv("ZRG_TEST_VALUE", "Wert");
    EXPECT_EQ(GetEnvVar(QStringLiteral("ZRG_TEST_VALUE")), QStringLiteral("Wert"));
    qunsetenv("ZRG_TEST_VALUE");
    EXPECT_EQ(GetEnvVar(QStringLiteral("ZRG_TEST_VALUE")), QString());
}

} // namespace
