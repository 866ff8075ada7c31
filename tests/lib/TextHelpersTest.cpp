/*
 * Compares literal inputs with literal results for helpers that clean up and search text, read a
 * build date from a file and build web links. The build date tests first write real files into a
 * temporary folder, because the helper finds them by a name made from three numbers. The link
 * tests depend on addresses kept outside the fixture, so these are set before a test and emptied
 * after it.
 */
#include "TestSupport.h"

#include "lib/TextHelpers.h"

#include <QFile>

namespace {

TEST(TextHelpers, CleanUps)
{
    EXPECT_EQ(FoldPolishLetters(QStringLiteral("Łódź, żółć ĄĆĘŁŃÓŚŻŹ")), QStringLiteral("Lodz, zolc ACELNOSZZ"));
    EXPECT_EQ(ToIdentifierChars(QStringLiteral("Rohr 15/2-ä_x")), QStringLiteral("Rohr_15_2___x"));
    EXPECT_EQ(RemoveSpaces(QStringLiteral(" a b  c ")), QStringLiteral("abc"));
    EXPECT_EQ(ToSafeFileName(QStringLiteral(" Qualität Ź ")), QStringLiteral("_ualit_t_z"));
    EXPECT_EQ(ToSafeFileName(QStringLiteral("Łąka-Ćma (ń) ś.ż")), QStringLiteral("laka-cma_(n)____"));
    // A doubled ampersand stands for a real one and shrinks to one; a single ampersand goes, even
    // at the very end.
    EXPECT_EQ(WithoutAccelerators(QStringLiteral("&Datei && Ende&")), QStringLiteral("Datei & Ende"));
    // The prefix goes in front when the text already contains it: "xaby" holds "ab", "xy" does
    // not. A blank prefix adds nothing, although "x y" contains a space.
    EXPECT_EQ(JoinTextPrefix(QStringLiteral("ab"), QStringLiteral("xaby")), QStringLiteral("abxaby"));
    EXPECT_EQ(JoinTextPrefix(QStringLiteral("ab"), QStringLiteral("xy")), QStringLiteral("xy"));
    EXPECT_EQ(JoinTextPrefix(QStringLiteral(" "), QStringLiteral("x y")), QStringLiteral("x y"));
}

// The string is changed in place. A closing colon or comma gives way to the period, and an empty
// text stays empty. A tab becomes a space that is not trimmed, so "Zeile1\t" ends in " .".
TEST(TextHelpers, EndWithPeriod)
{
    const struct {
        const char *Text;
        const char *Expected;
    } cases[] = {
        {"Länge:", "Länge."}, {"Ende.", "Ende."}, {"Zeile1\t", "Zeile1 ."}, {"a,", "a."}, {"", ""}, {"x", "x."},
        {"a\nb", "a b."},
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c.Text);
        EndWithPeriod(text);
        EXPECT_EQ(text, QString::fromUtf8(c.Expected)) << c.Text;
    }
}

// Without options the case is ignored, also for letters such as Ä. An underscore counts as part of
// a word, so "Rohr_1" does not hold "ROHR" as a whole word.
TEST(TextHelpers, TextContains)
{
    const struct {
        const char *Sub;
        const char *Text;
        quint32 Options;
        bool Expected;
    } cases[] = {
        {"ROHR", "Kupferrohr 15", 0, true},
        {"ROHR", "Kupferrohr 15", tcWholeWord, false},
        {"ROHR", "Rohr 15", tcWholeWord, true},
        {"ROHR", "Kupferrohr Rohr", tcWholeWord, true}, // a later whole word counts
        {"ROHR", "Rohr_1", tcWholeWord, false},
        {"ROHR", "Kupferrohr", tcCaseSensitive, false},
        {"rohr", "Kupferrohr", tcCaseSensitive, true},
        {"AB", "a b", tcIgnoreSpaces, true},
        {"AB", "a b", 0, false},
        {"ÄU", "Gehäuse", 0, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextContains(QString::fromUtf8(c.Sub), QString::fromUtf8(c.Text), c.Options), c.Expected)
            << c.Sub << " in " << c.Text << " options " << c.Options;

    // Matches do not overlap: "aaa" gives 1 although "aa" fits at two places. An empty search text
    // counts as 0.
    EXPECT_EQ(CountOccurrences(QStringLiteral("aa"), QStringLiteral("aaaa")), 2);
    EXPECT_EQ(CountOccurrences(QStringLiteral("aa"), QStringLiteral("aaa")), 1);
    EXPECT_EQ(CountOccurrences(QString(), QStringLiteral("aaa")), 0);
}

TEST(TextHelpers, CommandLine)
{
    EXPECT_TRUE(HasCmdLineSwitch(QStringLiteral("/s"), {QStringLiteral("/S")}));
    EXPECT_FALSE(HasCmdLineSwitch(QStringLiteral("/s"), {QStringLiteral("projekt.zrg")}));
    // The first parameter decides: "sendappdata" in second place does not count. OnlySend shuts
    // out "getappdata".
    const struct {
        QStringList Parameters;
        bool OnlySend, Expected;
    } cases[] = {
        {{QStringLiteral("SendAppData")}, true, true},
        {{QStringLiteral("getappdata")}, true, false},
        {{QStringLiteral("getappdata")}, false, true},
        {{QStringLiteral("x"), QStringLiteral("sendappdata")}, false, false},
        {{}, false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsAppDataRun(c.OnlySend, c.Parameters), c.Expected) << qPrintable(c.Parameters.join(QLatin1Char(' ')));
}

class BuildDateTest : public TempDirTest {
protected:
    void WriteFile(const QString &name, const QByteArray &content)
    {
        // The file object closes the file when it goes out of scope, so the content is on disk
        // before ReadBuildDate opens it.
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

TEST_F(BuildDateTest, ReadsTheDateBeforeTheLastCharacter)
{
    // The line is trimmed, its last character dropped and the eight before it taken: "ZRG
    // 20261214x" gives 20261214. The numbers 12, 3 and 49 are padded to four digits for the name.
    WriteFile(QStringLiteral("0012_0003_0049.txt"), "  ZRG 20261214x  \nrest\n");
    EXPECT_EQ(ReadBuildDate(Dir.path(), 12, 3, 49, true), QStringLiteral("14.12.2026"));
    EXPECT_EQ(ReadBuildDate(Dir.path(), 12, 3, 49, false), QStringLiteral("20261214"));
    EXPECT_TRUE(ReadBuildDate(Dir.path(), 12, 3, 50, true).isEmpty()); // no such file

    WriteFile(QStringLiteral("0001_0001_0001.txt"), "short\n");
    EXPECT_TRUE(ReadBuildDate(Dir.path(), 1, 1, 1, true).isEmpty());
    // An identifier of more than four digits gives an empty part of the name.
    WriteFile(QStringLiteral("_0001_0001.txt"), "v 20250101x");
    EXPECT_EQ(ReadBuildDate(Dir.path(), 12345, 1, 1, false), QStringLiteral("20250101"));
}

} // namespace

namespace {

class WebLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetWebServiceAddresses(QStringLiteral("https://search.example/"), QStringLiteral("https://mapsearch.example"),
                               QStringLiteral("https://map.example"));
    }
    void TearDown() override { SetWebServiceAddresses({}, {}, {}); }
};

TEST_F(WebLinksTest, BuildsTheLinks)
{
    // Text is trimmed and put in lower case; space, hyphen and slash each become a plus. Polish
    // letters are escaped as single ISO 8859-2 bytes, ł as %B3, not as UTF-8.
    EXPECT_EQ(MapText(QStringLiteral(" Bielsko-Biała / Żółta Ćma ")),
              QStringLiteral("bielsko+bia%B3a+++%BF%F3%B3ta+%E6ma"));
    EXPECT_EQ(WebSearchUrl(QStringLiteral("Rohr 15-2/x"), false),
              QStringLiteral("https://search.example/search?hl=pl&inlang=pl&q=Rohr+15+2+x"));
    EXPECT_EQ(WebSearchUrl(QStringLiteral("Rohr 15"), true),
              QStringLiteral("https://search.example/search?hl=pl&inlang=pl&q=%22Rohr 15%22"));
    EXPECT_EQ(MapSearchUrl(QStringLiteral("Łódź"), QStringLiteral("Główna 5")),
              QStringLiteral("https://mapsearch.example/namapie.html?qt=&loc=%B3%F3d%BC%2C+g%B3%F3wna+5"
                             "&Submit=Szukaj&cId=&sId=&x=0&y=0"));
    EXPECT_EQ(WebMapUrl(QStringLiteral("Bad Tölz"), QStringLiteral("Markt-Str. 1")),
              QStringLiteral("https://map.example/maps?q=Bad+Tölz+Markt+Str.+1"));
    EXPECT_EQ(InternetCallUrl(QStringLiteral("+48123")), QStringLiteral("skype:+48123?call"));
}

TEST_F(WebLinksTest, NoAddressNoLink)
{
    // SetUp has already set the addresses, so they must be emptied again here.
    SetWebServiceAddresses({}, {}, {});
    EXPECT_TRUE(WebSearchUrl(QStringLiteral("x"), false).isEmpty());
    EXPECT_FALSE(OpenWebSearch(QStringLiteral("x"), false));
    EXPECT_FALSE(OpenMapLink(QStringLiteral("a"), QStringLiteral("b")));
}

} // namespace
