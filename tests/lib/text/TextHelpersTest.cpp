/*
 * Exercises helpers that clean, compare and search text, build and open web links, report check
 * results and handle base-36 symbol codes. Most tests walk a table of inputs and expected results,
 * with the input printed on failure. Many helpers depend on process-wide state such as web
 * addresses, the link opener, message switches and the decimal separator, so fixtures and guards
 * save it before a test and restore it afterwards. Links go to a recording opener and message
 * boxes to a capture object, which lets the tests check what would have been opened or shown.
 */
#include "TestSupport.h"

#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextHelpers.h"
#include "MessageCapture.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QUrlQuery>

namespace {

TEST(TextHelpers, CleanUps)
{
    EXPECT_EQ(FoldPolishLetters(QStringLiteral("Łódź, żółć ĄĆĘŁŃÓŚŻŹ")), QStringLiteral("Lodz, zolc ACELNOSZZ"));
    // The two clean-ups are not interchangeable: this one keeps the case and turns a hyphen into
    // an underscore, while ToSafeFileName below gives lower case and keeps the hyphen.
    EXPECT_EQ(ToIdentifierChars(QStringLiteral("Rohr 15/2-ä_x")), QStringLiteral("Rohr_15_2___x"));
    EXPECT_EQ(RemoveSpaces(QStringLiteral(" a b  c ")), QStringLiteral("abc"));
    EXPECT_EQ(ToSafeFileName(QStringLiteral(" Qualität Ź ")), QStringLiteral("_ualit_t_z"));
    EXPECT_EQ(ToSafeFileName(QStringLiteral("Łąka-Ćma (ń) ś.ż")), QStringLiteral("laka-cma_(n)____"));
    // A doubled ampersand stands for one visible character; single ones go, even at the very end.
    EXPECT_EQ(WithoutAccelerators(QStringLiteral("&Datei && Ende&")), QStringLiteral("Datei & Ende"));
    // The prefix is put in front only if the text already contains it somewhere: "xaby" contains
    // "ab", "xy" does not. A blank prefix adds nothing, although "x y" contains a space.
    EXPECT_EQ(JoinTextPrefix(QStringLiteral("ab"), QStringLiteral("xaby")), QStringLiteral("abxaby"));
    EXPECT_EQ(JoinTextPrefix(QStringLiteral("ab"), QStringLiteral("xy")), QStringLiteral("xy"));
    EXPECT_EQ(JoinTextPrefix(QStringLiteral(" "), QStringLiteral("x y")), QStringLiteral("x y"));
}

TEST(TextHelpers, LowerTextKeysMatchAsLowerCaseAndHashAlike)
{
    // The pairs with brackets and with @ and ` differ by 0x20, just as upper and lower case ASCII
    // letters do. They catch a comparison that folds case by flipping that bit without checking
    // for a letter.
    const struct {
        const char16_t *A;
        const char16_t *B;
        bool Same;
    } cases[] = {
        {u"PF_Symbol", u"pf_symbol", true}, {u"PF_ÄÖ", u"pf_äö", true},  {u"Łódź", u"łÓDŹ", true},
        {u"PF_Typ", u"PF_Typ2", false},     {u"a[", u"A{", false},       {u"", u"", true},
        {u"PF_A", u"PF_B", false},          {u"@", u"`", false},
    };
    for (const auto &c : cases) {
        const QString a = QString::fromUtf16(c.A), b = QString::fromUtf16(c.B);
        EXPECT_EQ(SameLowerText(a, b), c.Same) << qPrintable(a) << " " << qPrintable(b);
        EXPECT_EQ(TLowerTextKey{a} == TLowerTextKey{b}, c.Same) << qPrintable(a);
        // Equal keys need equal hashes under the same seed, or QHash would look in the wrong
        // bucket. Unequal keys may collide, so nothing is asked of them.
        if (c.Same)
            EXPECT_EQ(qHash(TLowerTextKey{a}, 7), qHash(TLowerTextKey{b}, 7)) << qPrintable(a);
    }
    QHash<TLowerTextKey, int> index;
    index.insert(TLowerTextKey{QStringLiteral("PF_Name")}, 1);
    EXPECT_EQ(index.value(TLowerTextKey{QStringLiteral("pf_NAME")}), 1);
    EXPECT_FALSE(index.contains(TLowerTextKey{QStringLiteral("pf_names")}));
}

TEST(TextHelpers, EndWithPeriod)
{
    // A closing colon or comma is replaced by the period, and an existing period is not doubled.
    // Tabs and line breaks turn into spaces first, so "Zeile1" with a tab keeps a space before the
    // period. Empty text stays empty.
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

TEST(TextHelpers, TextContains)
{
    // Without options case is ignored and a hit inside a word counts. For whole words the
    // underscore belongs to the word, so "Rohr_1" does not contain the word "ROHR". Ignoring
    // spaces still ignores case.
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

    // Hits do not overlap: "aaaa" holds "aa" at 0 and 2, not at 1. An empty search text counts as
    // zero hits.
    EXPECT_EQ(CountOccurrences(QStringLiteral("aa"), QStringLiteral("aaaa")), 2);
    EXPECT_EQ(CountOccurrences(QStringLiteral("aa"), QStringLiteral("aaa")), 1);
    EXPECT_EQ(CountOccurrences(QString(), QStringLiteral("aaa")), 0);
}

TEST(TextHelpers, CommandLine)
{
    EXPECT_TRUE(HasCmdLineSwitch(QStringLiteral("/s"), {QStringLiteral("/S")}));
    EXPECT_FALSE(HasCmdLineSwitch(QStringLiteral("/s"), {QStringLiteral("projekt.zrg")}));
    // Only the first parameter decides, so "sendappdata" in second place does not count. OnlySend
    // narrows the accepted words to the sending one.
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

// Writes build files into the fixture's temporary directory, so that the reader finds only what
// the test has put there.
class BuildDateTest : public TempDirTest {
protected:
    // ASSERT_TRUE needs a function returning void and leaves only this helper, not the calling
    // test. The file closes on return, so its content is complete before it is read.
    void WriteFile(const QString &name, const QByteArray &content)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

TEST_F(BuildDateTest, ReadsTheDateBeforeTheLastCharacter)
{
    // The name is built from the three numbers, each filled to four digits. From the first line,
    // trimmed at the end, the last character is dropped and the eight before it are the date:
    // "20261214x" gives 20261214, shown as 14.12.2026 if formatting is asked for.
    WriteFile(QStringLiteral("0012_0003_0049.txt"), "  ZRG 20261214x  \nrest\n");
    EXPECT_EQ(ReadBuildDate(Dir.path(), 12, 3, 49, true), QStringLiteral("14.12.2026"));
    EXPECT_EQ(ReadBuildDate(Dir.path(), 12, 3, 49, false), QStringLiteral("20261214"));
    EXPECT_TRUE(ReadBuildDate(Dir.path(), 12, 3, 50, true).isEmpty()); // no such file

    // Five characters cannot hold an eight-digit date, so the result is empty rather than a
    // fragment.
    WriteFile(QStringLiteral("0001_0001_0001.txt"), "short\n");
    EXPECT_TRUE(ReadBuildDate(Dir.path(), 1, 1, 1, true).isEmpty());
    // An identifier of more than four digits gives an empty part of the name.
    WriteFile(QStringLiteral("_0001_0001.txt"), "v 20250101x");
    EXPECT_EQ(ReadBuildDate(Dir.path(), 12345, 1, 1, false), QStringLiteral("20250101"));
}

} // namespace

namespace {

// Sets known service addresses and replaces the program's link opener by one that records links
// and reports success. No browser starts during these tests, and Opened shows the links in call
// order.
class WebLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One address ends with a slash and the others do not; the expected links have exactly one
        // slash at the joint either way.
        ASSERT_TRUE(SetWebServiceAddresses(QStringLiteral("https://search.example/"),
                                           QStringLiteral("https://mapsearch.example"),
                                           QStringLiteral("http://map.example/base")));
        // The opener captures this fixture, so it must be replaced again before the fixture is
        // destroyed. The returned previous opener is kept for that.
        Previous = SetUrlOpener([this](const QUrl &url) {
            // The fully encoded form keeps the percent escapes visible for the comparison.
            Opened << url.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    void TearDown() override
    {
        SetWebServiceAddresses({}, {}, {});
        SetUrlOpener(std::move(Previous));
    }
    QStringList Opened;
    TUrlOpener Previous;
};

TEST_F(WebLinksTest, BuildsEncodedLinks)
{
    // The text is trimmed, put in lower case and escaped as code page 1250 bytes. Hyphen, slash
    // and space each become a plus, so " / " gives three. A plus typed by the user, as in the next
    // check, is escaped as %2B and stays distinguishable.
    EXPECT_EQ(MapText(QStringLiteral(" Bielsko-Biała / Żółta Ćma ")),
              QStringLiteral("bielsko+bia%B3a+++%BF%F3%B3ta+%E6ma"));
    EXPECT_EQ(MapText(QStringLiteral("A&B=c#d+e%")), QStringLiteral("a%26b%3Dc%23d%2Be%25"));
    // A quoted search keeps the phrase together with %22 around it and %20 for spaces, while a
    // plain one joins words with plus signs. MapSearchUrl escapes code page 1250 bytes, WebMapUrl
    // UTF-8: "ö" is %C3%B6 there. An empty street still leaves the joining plus at the end.
    const struct {
        QString Url, Expected;
    } cases[] = {
        {WebSearchUrl(QStringLiteral("Rohr 15-2/x"), false),
         QStringLiteral("https://search.example/search?hl=pl&inlang=pl&q=Rohr+15+2+x")},
        {WebSearchUrl(QStringLiteral("Rohr 15"), true),
         QStringLiteral("https://search.example/search?hl=pl&inlang=pl&q=%22Rohr%2015%22")},
        // User text can neither end the value nor add parameters.
        {WebSearchUrl(QStringLiteral("C++ & q=x#y"), false),
         QStringLiteral("https://search.example/search?hl=pl&inlang=pl&q=C%2B%2B+%26+q%3Dx%23y")},
        {WebSearchUrl(QStringLiteral("a\"&b"), true),
         QStringLiteral("https://search.example/search?hl=pl&inlang=pl&q=%22a%22%26b%22")},
        {MapSearchUrl(QStringLiteral("Łódź"), QStringLiteral("Główna 5")),
         QStringLiteral("https://mapsearch.example/namapie.html?qt=&loc=%B3%F3d%BC%2C+g%B3%F3wna+5"
                        "&Submit=Szukaj&cId=&sId=&x=0&y=0")},
        {WebMapUrl(QStringLiteral("Bad Tölz"), QStringLiteral("Markt-Str. 1")),
         QStringLiteral("http://map.example/base/maps?q=Bad+T%C3%B6lz+Markt+Str.+1")},
        {WebMapUrl(QStringLiteral("x&y=1"), QString()), QStringLiteral("http://map.example/base/maps?q=x%26y%3D1+")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.Url, c.Expected);
        EXPECT_TRUE(QUrl(c.Url, QUrl::StrictMode).isValid()) << qPrintable(c.Url);
    }
    // The search text stays one query value.
    const QUrlQuery query(QUrl(WebSearchUrl(QStringLiteral("a&hl=de"), false)));
    // The three values are hl, inlang and q. An unescaped ampersand in the text would have made a
    // fourth and a second hl.
    EXPECT_EQ(query.queryItems().size(), 3);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("hl")), QStringLiteral("pl"));
}

TEST_F(WebLinksTest, OnlyWebAddressesAreAccepted)
{
    // An address needs the http or https scheme and a host, and may not bring its own query, since
    // the links add one.
    const struct {
        const char *Address;
        bool Accepted;
    } cases[] = {
        {"https://search.example", true}, {"http://search.example/x/", true},  {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},    {"ftp://search.example", false},     {"https://", false},
        {"search.example", false},        {"https://a.example/?q=1", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SetWebServiceAddresses(QString::fromUtf8(c.Address), {}, {}), c.Accepted) << c.Address;
        // A refused address also clears the one set before: after two accepted cases the
        // javascript one leaves no search link at all.
        EXPECT_EQ(WebSearchUrl(QStringLiteral("x"), false).isEmpty(), !c.Accepted) << c.Address;
    }
    // Without an address nothing is built or opened.
    SetWebServiceAddresses({}, {}, {});
    EXPECT_TRUE(WebSearchUrl(QStringLiteral("x"), false).isEmpty());
    EXPECT_FALSE(OpenWebSearch(QStringLiteral("x"), false));
    EXPECT_FALSE(OpenMapLink(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_FALSE(OpenMapSearchLink(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(WebLinksTest, OnlyWebAndCallLinksOpen)
{
    // For skype links the part before "?call" must be digits with an optional leading plus;
    // letters, spaces or a missing "?call" are refused. Web links need a host.
    const struct {
        const char *Link;
        bool Allowed;
    } cases[] = {
        {"https://a.example/x?q=1", true}, {"http://a.example", true},    {"skype:+48123?call", true},
        {"skype:+48123", false},           {"skype:echo123?call", false}, {"skype:+48 123?call", false},
        {"file:///etc/passwd", false},     {"javascript:alert(1)", false}, {"mailto:a@b.example", false},
        {"http://", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsAllowedLink(QUrl(QString::fromUtf8(c.Link))), c.Allowed) << c.Link;

    // Both calls must reach the opener, in this order, with the links the builders return.
    EXPECT_TRUE(OpenWebSearch(QStringLiteral("Rohr"), true));
    EXPECT_TRUE(OpenMapLink(QStringLiteral("Ulm"), QString()));
    EXPECT_EQ(Opened, QStringList({QStringLiteral("https://search.example/search?hl=pl&inlang=pl&q=%22Rohr%22"),
                                   QStringLiteral("http://map.example/base/maps?q=Ulm+")}));
}

TEST_F(WebLinksTest, CallNumbersAreValidated)
{
    // Spaces, hyphens, slashes, dots and brackets are dropped, and a plus is kept only in front.
    // Any other character refuses the whole number instead of being skipped. Three digits are
    // enough, two are too few and sixteen too many.
    const struct {
        const char *Number;
        const char *Normalized;
    } cases[] = {
        {"+48 12 345-67-89", "+48123456789"}, {" (0) 12/34.5 ", "012345"}, {"112", "112"},
        {"12", ""},                           {"+", ""},                   {"12+3", ""},
        {"123;rm -rf", ""},                   {"echo123", ""},             {"1234567890123456", ""},
        {"123?call&x", ""},                   {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizedCallNumber(QString::fromUtf8(c.Number)), QString::fromUtf8(c.Normalized)) << c.Number;
    EXPECT_EQ(InternetCallUrl(QStringLiteral("+48 123")), QStringLiteral("skype:+48123?call"));
    EXPECT_TRUE(InternetCallUrl(QStringLiteral("x")).isEmpty());

    TMessageCapture capture;
    // A bad number shows message 3066 with the text typed by the user and opens nothing, which the
    // empty Opened list confirms.
    EXPECT_FALSE(StartInternetCall(QStringLiteral(" 12a ")));
    EXPECT_EQ(capture.OnlyEntry(), 3066);
    EXPECT_TRUE(capture.LastText().contains(QStringLiteral("12a")));
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(StartInternetCall(QStringLiteral("+48 (22) 123")));
    EXPECT_EQ(Opened, QStringList{QStringLiteral("skype:+4822123?call")});
}

// ------------------------------------------------------------------- title, numbers, check results

TEST(TextHelpers, FillBlankWithReal)
{
    // The separator is shared by the process. The loop uses EXPECT, which does not leave the test,
    // so the line restoring it is reached after a mismatch too.
    const QChar old = DecimalSeparator();
    SetDecimalSeparator(QLatin1Char(','));
    // Only blank text is filled. " 7 " comes back with its spaces, so user input is not even
    // trimmed.
    const struct {
        const char *Text;
        int Decimals;
        double Value;
        const char *Expected;
    } cases[] = {
        {"", 2, 1.5, "1,50"}, {"  ", 0, 12.4, "12"}, {"x", 2, 1.5, "x"}, {" 7 ", 1, 3, " 7 "},
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c.Text);
        FillBlankWithReal(text, c.Decimals, c.Value);
        EXPECT_EQ(text, QString::fromUtf8(c.Expected)) << c.Text;
    }
    SetDecimalSeparator(old);
}

TEST(TextHelpers, ProgramTitleEndsWithTheEmptyEditionText)
{
    // The empty edition text leaves its separating space. The title with build adds another before
    // the bracket, hence the two spaces below.
    EXPECT_EQ(ProgramTitle(), QStringLiteral("Tov ZRG 2.0 "));

    const TScopedValue restoreSaved(ProgramIdentifiers());
    // These numbers name the build file, 9991_9992_9993.txt. It does not exist yet, so the first
    // title has an empty date.
    ProgramIdentifiers() = {9991, 9992, 9993};
    EXPECT_EQ(ProgramTitleWithBuild(), QStringLiteral("Tov ZRG 2.0  [v ]"));
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/9991_9992_9993.txt");
    {
        // The inner block closes the file before the title is built again, so the date is on disk
        // by then.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("ZRG 20261130x\n");
    }
    EXPECT_EQ(ProgramTitleWithBuild(), QStringLiteral("Tov ZRG 2.0  [v 30.11.2026]"));
    // The file lies in the program directory, not a temporary one. Left behind, it would make the
    // first title check fail on the next run.
    QFile::remove(file);
}

// Shows boxes in silent mode, so that they are captured without a window.
class ReportCheckResultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole set is saved before any switch is changed, so TearDown can put it back in one
        // assignment.
        Saved = MessageSwitches();
        MessageSwitches().SilentMode = true;
        MessageSwitches().TestLogActive = false;
    }
    void TearDown() override
    {
        MessageSwitches() = Saved;
        // The last check result is shared as well and would otherwise carry the final level of a
        // test into the next.
        ClearCheckResult();
    }
    TMessageSwitches Saved;
};

TEST_F(ReportCheckResultTest, BoxFollowsTheLevel)
{
    // Level 0 is shown as an error like 4 and 8, and level 9 shows no box.
    const struct {
        int Level;
        TMessageCaptionKind Caption;
        bool Shown;
    } cases[] = {
        {0, mcError, true},   {1, mcInformation, true}, {2, mcHelp, true},          {3, mcWarning, true},
        {4, mcError, true},   {5, mcInformation, true}, {6, mcWarning, true},       {7, mcSeriousWarning, true},
        {8, mcError, true},   {9, mcError, false},
    };
    for (const auto &c : cases) {
        // A new capture for each level starts with an empty list, so the size checks below count
        // this level's boxes only.
        TMessageCapture capture(true);
        LastCheckResult().SetCode(ckMissing);
        // Set after the code, so that the level of the case is in force whatever SetCode does to
        // it.
        LastCheckResult().Level = quint8(c.Level);
        ReportCheckResult();
        if (!c.Shown) {
            EXPECT_TRUE(capture.Requests.isEmpty()) << c.Level;
            continue;
        }
        // ASSERT rather than EXPECT, because the next lines read the first request and must not
        // run on an empty list.
        ASSERT_EQ(capture.Requests.size(), 1) << c.Level;
        EXPECT_EQ(capture.Requests[0].Caption, MessageCaption(c.Caption)) << c.Level;
        EXPECT_EQ(capture.Requests[0].Text, LastCheckResult().GetText()) << c.Level;
    }
    // Nothing while messages are switched off.
    TMessageCapture capture(false);
    LastCheckResult().SetCode(ckMissing);
    ReportCheckResult();
    EXPECT_TRUE(capture.Requests.isEmpty());
}

// ------------------------------------------------------------------- riser and item number

TEST(SymbolRec, CodesAndStreamForm)
{
    // A new record holds undefined values, which read as empty text.
    TSymbolRec rec;
    EXPECT_EQ(Symbol36ToText(rec), QString());
    EXPECT_EQ(ShortSymbol36ToText(rec), QString());
    TMessageCapture capture;
    SetSymbol36Text(rec, QStringLiteral("1z"));
    SetShortSymbol36Text(rec, QStringLiteral("a"));
    // Codes are base 36 without regard to case: "1z" is 1 * 36 + 35 = 71 and "a" is 10. Reading
    // them back gives capitals.
    EXPECT_EQ(rec.Number, 71);
    EXPECT_EQ(rec.Riser, 10);
    EXPECT_EQ(Symbol36ToText(rec), QStringLiteral("1Z"));
    EXPECT_EQ(ShortSymbol36ToText(rec), QStringLiteral("A"));
    EXPECT_TRUE(capture.Requests.isEmpty());

    TObjectStream stream;
    WriteSymbolRec(stream, rec);
    // The riser comes first as a 16-bit word, then the number in 32 bits, both with the low byte
    // first: 10 is 0A 00 and 71 is 47 00 00 00.
    EXPECT_EQ(ToHex(stream.MemoryData()), QStringLiteral("0A 00 47 00 00 00"));
    stream.SetPosition(0);
    TSymbolRec back;
    ReadSymbolRec(stream, back);
    EXPECT_EQ(back, rec);
    // A truncated stream raises; the record keeps its values.
    TObjectStream shortStream;
    // One word is enough for the riser but not for the number. The record must stay unchanged even
    // so, which means that the riser may not be stored before the number has been read.
    shortStream.WriteWord(1);
    shortStream.SetPosition(0);
    TSymbolRec untouched;
    EXPECT_THROW(ReadSymbolRec(shortStream, untouched), Exception);
    EXPECT_EQ(untouched, TSymbolRec());
}

TEST(SymbolRec, BadCodesLeaveTheUndefinedValue)
{
    // A number has up to five places and a riser up to three, so "123456" and "1000" are too long
    // by one. Blank text means "no value" and shows no box.
    const struct {
        const char *Text;
        bool Riser;
        qint64 Entry; // the error box shown, -1 none
    } cases[] = {
        {"A-1", false, 3133}, {"123456", false, 3134}, {"", false, -1}, {"1000", true, 3135}, {"  ", true, -1},
    };
    for (const auto &c : cases) {
        TMessageCapture capture;
        // Starts with valid values, so an undefined field afterwards can only come from the
        // setter.
        TSymbolRec rec{5, 5};
        if (c.Riser) {
            SetShortSymbol36Text(rec, QString::fromUtf8(c.Text));
            EXPECT_EQ(rec.Riser, UndefWord) << c.Text;
        } else {
            SetSymbol36Text(rec, QString::fromUtf8(c.Text));
            EXPECT_EQ(rec.Number, UndefInt) << c.Text;
        }
        EXPECT_EQ(capture.OnlyEntry(), c.Entry) << c.Text;
    }
}

TEST(SymbolRec, IncrementsTheLastNumberOfTheCode)
{
    TMessageCapture capture;
    // The digits at the end of the code are counted in decimal, not in base 36: K9 plus 1 is K10,
    // not KA. R9999 plus 1 would be R10000, six places, and keeps the first five. An undefined
    // step changes nothing in either direction.
    const struct {
        const char *Number;
        const char *Riser;
        int Which;
        qint32 N;
        bool Dec;
        const char *NumberAfter;
        const char *RiserAfter;
    } cases[] = {
        {"R10", "K1", spNumber, 5, false, "R15", "K1"},
        {"R10", "K1", spRiser, 2, false, "R10", "K3"},
        {"R10", "K1", spNumber, 3, true, "R7", "K1"},
        {"R10", "K9", spRiser, 1, false, "R10", "K10"},
        {"AB", "K1", spNumber, 7, false, "7AB", "K1"},       // no digits: the number goes in front
        {"R9999", "K1", spNumber, 1, false, "R1000", "K1"}, // cut to five places
        {"R10", "K1", spNumber, UndefInt, false, "R10", "K1"},
        {"R10", "K1", spNumber, UndefInt, true, "R10", "K1"},
    };
    for (const auto &c : cases) {
        TSymbolRec rec;
        SetSymbol36Text(rec, QString::fromUtf8(c.Number));
        SetShortSymbol36Text(rec, QString::fromUtf8(c.Riser));
        if (c.Dec)
            DecSymbolNumber(rec, c.Which, c.N);
        else
            IncSymbolNumber(rec, c.Which, c.N);
        EXPECT_EQ(Symbol36ToText(rec), QString::fromUtf8(c.NumberAfter)) << c.Number << " " << c.N;
        EXPECT_EQ(ShortSymbol36ToText(rec), QString::fromUtf8(c.RiserAfter)) << c.Riser << " " << c.N;
    }
}

// ------------------------------------------------------------------- converted numbers

TEST(FastStrToNum, OneEntryPerTextWithoutRegardToCase)
{
    TFastStrToNum cache;
    cache.Remember(QStringLiteral("beta"), 2, 0);
    cache.Remember(QStringLiteral("Alpha"), 1, 1);
    cache.Remember(QStringLiteral("ALPHA"), 10, 2); // updates the entry of "Alpha"
    ASSERT_EQ(cache.Count(), 2);
    // Entries are ordered by text, not by time of entry, so "Alpha" stands before "beta" although
    // it came second. The update through "ALPHA" changed value and flag but kept the first
    // spelling.
    EXPECT_EQ(static_cast<TFastStrToNumItem *>(cache.At(0))->Text, QStringLiteral("Alpha"));
    TFastStrToNumItem *found = cache.Find(QStringLiteral("alpha"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Value, 10);
    EXPECT_EQ(found->Flag, 2);
    EXPECT_EQ(cache.Find(QStringLiteral("gamma")), nullptr);
    EXPECT_EQ(cache.Find(QString()), nullptr); // the probe is no entry
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Find(QStringLiteral("beta")), nullptr);
    // The program's cache is one shared object; each call returns the same one.
    EXPECT_EQ(&FastStrToNum(), &FastStrToNum());
}

} // namespace
