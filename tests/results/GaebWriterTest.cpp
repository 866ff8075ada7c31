/*
 * Builds bills of materials in memory tables, has them exported as GAEB XML and compares the
 * result with expected texts, numbers and identifiers. Parse turns the bytes into a tree of TNode,
 * which the tests search by element paths, while the raw bytes stay at hand for what a parser
 * hides, such as escapes and the byte order mark. Tables have to be filled first and filtered
 * next, and only then may the document be made. Number and markup conversion are tested on their
 * own, and the last tests write real files, with schema validation and writes that must fail.
 */
#include "TestSupport.h"

#include "BillFixture.h"
#include "MessageCapture.h"
#include "results/GaebWriter.h"
#include "results/PrnMaterials.h"
#include "results/ReportMemTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// The written document as a tree.
struct TNode {
    QString Name;
    QXmlStreamAttributes Attributes;
    QString Text;
    // A vector of the type still being defined is allowed for std::vector since C++17.
    std::vector<TNode> Children;
    QString Attr(const char *name) const { return Attributes.value(QLatin1String(name)).toString(); }
    const TNode *Child(const char *name) const
    {
        for (const TNode &child : Children)
            if (child.Name == QLatin1String(name))
                return &child;
        return nullptr;
    }
    // Children by a path of names ("BoQ/BoQBody"); every match of the last name.
    std::vector<const TNode *> All(const QString &path) const
    {
        // The search starts at this node, so the path names its children first and not the node
        // itself. Each name replaces the found set by the matching children in document order; one
        // name without a match leaves the result empty. The pointers aim into this tree and last
        // only as long as it does.
        std::vector<const TNode *> found{this};
        for (const QString &name : path.split(QLatin1Char('/'))) {
            std::vector<const TNode *> next;
            for (const TNode *node : found)
                for (const TNode &child : node->Children)
                    if (child.Name == name)
                        next.push_back(&child);
            found = std::move(next);
        }
        return found;
    }
    QString TextAt(const QString &path) const
    {
        const auto nodes = All(path);
        // The marker tells a missing element from one that is present but has no text.
        return nodes.empty() ? QStringLiteral("<none>") : nodes.front()->Text;
    }
    QStringList Names() const
    {
        QStringList names;
        for (const TNode &child : Children)
            names << child.Name;
        return names;
    }
};

TNode Parse(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    TNode root;
    // Holds the chain of open elements, with an artificial root at the bottom so that the document
    // element has a parent too.
    std::vector<TNode *> stack{&root};
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Adding a child can move its siblings in memory, but those are closed and already off
            // the stack. The pointers still on it are ancestors, which this push does not move.
            stack.back()->Children.push_back({reader.name().toString(), reader.attributes(), {}, {}});
            stack.push_back(&stack.back()->Children.back());
        } else if (reader.isEndElement()) {
            stack.pop_back();
        } else if (reader.isCharacters()) {
            // Appended, not assigned, because the reader may deliver one text in several pieces,
            // with child elements between them.
            stack.back()->Text += reader.text();
        }
    }
    // An XML error also ends the loop above. The check is not fatal, so the caller still receives
    // the part of the tree read so far.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return root.Children.empty() ? TNode{} : root.Children.front();
}

QString SchemaFile() { return QStringLiteral(ZRG_GAEB_SCHEMA_FILE); }

class GaebWriterTest : public ::testing::Test {
protected:
    GaebWriterTest()
    {
        // A fixed clock makes the header's date and time predictable, and lets a file written
        // later equal the bytes produced earlier.
        Writer.Now = QDateTime(QDate(2026, 3, 9), QTime(8, 5, 7));
        Writer.ProgramTitle = QStringLiteral("ZRG");
    }
    // Fills, filters, then exports, in that order. The bytes are kept beside the returned tree for
    // checks on the raw form. With everything set to false the fixture fills fewer sections.
    TNode Write(bool everything)
    {
        FillFixtureBill(Prn, everything);
        Prn.SetTablesFiltered();
        Bytes = Writer.Document();
        return Parse(Bytes);
    }
    TMessageCapture Boxes;
    // Has to stand before Writer, which is constructed from it.
    TDM_PrnMaterials Prn;
    TGaebWriter Writer{Prn};
    QByteArray Bytes;
};

} // namespace

TEST(GaebNumberTest, SixSignificantDigitsWithPointAndExponent)
{
    // Six digits count for whole numbers too: 12345678 becomes 12345700. A zero before the point
    // is dropped, .012 stays plain while 0.0012 turns to 1.2E-3, and 100000000 takes an exponent
    // and keeps its zeros. Rounding can carry over, as from 999999.5 to 1000000.
    const std::pair<double, const char *> cases[] = {
        {2.5, "2.5"},         {1234.567, "1234.57"},   {0.25, ".25"},         {0.012, ".012"},
        {0.0012, "1.2E-3"},   {1000000, "1000000"},    {123456789, "1.23457E8"}, {100000000, "1.00000E8"},
        {0.5, ".5"},          {0, "0"},                {-2.5, "-2.5"},        {100, "100"},
        {999999.5, "1000000"}, {12345678, "12345700"}, {0.125, ".125"},       {301.25, "301.25"},
        {2.0000004, "2"},     {1.0000005, "1"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(GaebNumber(value), QString::fromLatin1(text)) << value;
}

TEST(GaebPlainTextTest, MarkupBecomesTheTextAReaderSees)
{
    // Codes start with '!', and a doubled one stands for the character itself. The colour code
    // vanishes together with its number and the closing ¤, while the two spaces after it stay. A
    // raised 2 or 3 alone becomes ² or ³; other raised or lowered text joins the line, so 10!+5!-
    // reads 105.
    const std::pair<const char *, const char *> cases[] = {
        {"DURCHMESSER: 15!C4278190088¤  k!-v!+: 0,160 .. 1,800 m!+3!-/h!c",
         "DURCHMESSER: 15  kv: 0,160 .. 1,800 m³/h"},
        {"!BFett!b und !Ikursiv!i", "Fett und kursiv"},
        {"Fläche m!+2!-", "Fläche m²"},
        {"H!-2!+O", "H2O"},
        {"10!+5!-", "105"},
        {"x!+n+1!-", "xn+1"},
        {"!+2!- und !+3!-", "² und ³"},
        {"A !! B", "A ! B"},
        {"Ohne Codes 2 m", "Ohne Codes 2 m"},
        {"", ""},
    };
    for (const auto &[text, plain] : cases)
        EXPECT_EQ(GaebPlainText(QString::fromUtf8(text)), QString::fromUtf8(plain)) << text;
}

TEST_F(GaebWriterTest, MarkupOfTheTablesIsWrittenPlain)
{
    FillFixtureBill(Prn, true);
    // Added before the tables are filtered, so that the export sees this row as well.
    AddRow(Prn.mdArmatura_RozmiaryElementow,
           {{"ID_ARMATURA_ELEMENTY", 1}, {"NR_KATALOGOWY", "V15-2"}, {"ILOSC_OBLICZONA", 1.0},
            {"ROZMIAR", QString::fromUtf8("15!C4278190088¤  k!-v!+: 0,160 .. 1,800 m!+3!-/h!c")}});
    Prn.SetTablesFiltered();
    const QString document = QString::fromUtf8(Writer.Document());
    // The closing '<' pins the end of the text: nothing of the final code may remain before the
    // tag.
    EXPECT_TRUE(document.contains(QString::fromUtf8(": 15  kv: 0,160 .. 1,800 m³/h<"))) << document.toStdString();
    EXPECT_FALSE(document.contains(QLatin1Char('!')));
    EXPECT_FALSE(document.contains(QChar(0x00A4)));
}

TEST_F(GaebWriterTest, HeaderIdentifiersAndNumbering)
{
    const TNode gaeb = Write(true);
    // Checked on the bytes, since the tree shows neither the byte order mark nor the declaration.
    ASSERT_TRUE(Bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                 "<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/200407\">"));
    // Every element in the schema's namespace, none with a prefix of its own.
    QXmlStreamReader reader(Bytes);
    int elements = 0;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            // Counted so that the namespace checks cannot pass on a nearly empty document.
            ++elements;
            EXPECT_EQ(reader.namespaceUri(), QLatin1String(KGaebNamespace)) << reader.name().toString().toStdString();
            EXPECT_TRUE(reader.prefix().isEmpty());
        }
    ASSERT_FALSE(reader.hasError());
    EXPECT_GT(elements, 100);
    EXPECT_FALSE(Bytes.contains('\n'));
    EXPECT_FALSE(Bytes.contains('\r'));
    EXPECT_EQ(gaeb.Names(), QStringList({"GAEBInfo", "PrjInfo", "Award"}));
    EXPECT_EQ(gaeb.TextAt("GAEBInfo/Date"), "2026-03-09");
    EXPECT_EQ(gaeb.TextAt("GAEBInfo/Time"), "08:05:07");
    EXPECT_EQ(gaeb.TextAt("GAEBInfo/ProgSystem"), "ZRG");
    EXPECT_EQ(gaeb.TextAt("PrjInfo/NamePrj"), "Zusammenstellung");
    EXPECT_EQ(gaeb.TextAt("Award/DP"), "81");
    EXPECT_EQ(gaeb.TextAt("Award/BoQ/BoQInfo/LblBoQ"), QString::fromUtf8("ZUSAMMENSTELLUNG DER GEWÄHLTEN MATERIALIEN"));
    EXPECT_EQ(gaeb.All("Award/BoQ/BoQInfo/BoQBkdn").size(), 3u);

    const TNode &boq = *gaeb.All("Award/BoQ").front();
    // One counter serves the whole document in writing order: the bill takes id1, its first
    // section id2, the first element id3 and that element's first item id4.
    EXPECT_EQ(boq.Attr("ID"), "id1");
    const auto sections = boq.All("BoQBody/BoQCtgy");
    ASSERT_EQ(sections.size(), 6u);
    QStringList titles, numbers;
    for (const TNode *s : sections) {
        titles << s->TextAt("LblTx/span");
        numbers << s->Attr("RNoPart");
    }
    EXPECT_EQ(titles, QStringList({"ELEMENTE DER FUSSBODENHEIZUNG", "ROHRE", QString::fromUtf8("HEIZKÖRPER"),
                                   "ELEMENTE DER REGELAUTOMATIK", "ARMATUREN", "FITTINGS"}));
    EXPECT_EQ(numbers, QStringList({"01", "02", "03", "04", "05", "06"}));
    const TNode &first = *sections[0];
    EXPECT_EQ(first.Attr("ID"), "id2");
    const TNode &rail = *first.All("BoQBody/BoQCtgy").front();
    EXPECT_EQ(rail.Attr("ID"), "id3");
    EXPECT_EQ(rail.Attr("RNoPart"), "01");
    EXPECT_EQ(rail.TextAt("LblTx/span"), "Klemmschiene");
    const auto railItems = rail.All("BoQBody/Itemlist/Item");
    ASSERT_EQ(railItems.size(), 2u) << "the building's sizes only";
    EXPECT_EQ(railItems[0]->Attr("ID"), "id4");

    // Items run on across the elements of a section and restart in the next; IDs run on throughout.
    QStringList items, ids;
    for (const TNode *item : first.All("BoQBody/BoQCtgy/BoQBody/Itemlist/Item")) {
        items << item->Attr("RNoPart");
        ids << item->Attr("ID");
    }
    EXPECT_EQ(items, QStringList({"1", "2", "3"}));
    // The gap is the second element, which took id6 before its own item got id7. The item number
    // has no such gap, because elements do not use it up.
    EXPECT_EQ(ids, QStringList({"id4", "id5", "id7"}));
    EXPECT_EQ(sections[1]->All("BoQBody/BoQCtgy/BoQBody/Itemlist/Item").front()->Attr("RNoPart"), "1");
    // Fittings: the elements of both pipe rows, numbered on.
    QStringList fittings;
    for (const TNode *element : sections[5]->All("BoQBody/BoQCtgy"))
        fittings << element->Attr("RNoPart") + QLatin1Char(' ') + element->TextAt("LblTx/span");
    EXPECT_EQ(fittings, QStringList({"01 Bogen", QString::fromUtf8("02 T-Stück")}));
}

TEST_F(GaebWriterTest, ItemValuesUnitsAndTexts)
{
    const TNode gaeb = Write(true);
    const auto sections = gaeb.All("Award/BoQ/BoQBody/BoQCtgy");
    ASSERT_EQ(sections.size(), 6u);
    // Returns a temporary vector, but its pointers aim into gaeb, so references taken from them
    // hold until the test ends. Section 0 is the underfloor heating, 1 the pipes, 2 the radiators.
    auto items = [&](int section) { return sections[size_t(section)]->All("BoQBody/BoQCtgy/BoQBody/Itemlist/Item"); };

    // Underfloor: the sizes sorted by order number; UP times Qty gives IT.
    const TNode &ks1 = *items(0)[0];
    EXPECT_EQ(ks1.TextAt("Qty"), "4");
    // Four characters, not four bytes: the ü alone takes two bytes in UTF-8.
    EXPECT_EQ(ks1.TextAt("QU"), QString::fromUtf8("Stüc"));
    EXPECT_EQ(ks1.TextAt("UP"), "1.5");
    EXPECT_EQ(ks1.TextAt("IT"), "6");
    EXPECT_EQ(ks1.TextAt("Description/CompleteText/OutlineText/OutlTxt/TextOutlTxt/span"), "KS-1");
    const TNode &text = *ks1.All("Description/CompleteText/DetailTxt/Text").front();
    // Two breaks separate the description from the size line, so the size is the child at index 3.
    EXPECT_EQ(text.Names(), QStringList({"span", "br", "br", "span"}));
    EXPECT_EQ(text.Children[0].Text, "Schiene für Rohre 14-17 <mm> & mehr");
    EXPECT_EQ(text.Children[3].Text, QString::fromUtf8("GRÖSSE: 1 m"));
    // The parser has already turned the entities back into characters, so only the raw bytes can
    // prove the escaping.
    EXPECT_TRUE(Bytes.contains("&lt;mm&gt; &amp; mehr"));
    // Without order number the description is the outline; without total IT is 0.
    const TNode &strip = *items(0)[2];
    EXPECT_EQ(strip.TextAt("Description/CompleteText/OutlineText/OutlTxt/TextOutlTxt/span"), "Streifen aus PE-Schaum");
    EXPECT_EQ(strip.TextAt("IT"), "0");
    EXPECT_EQ(strip.TextAt("UP"), "0");
    EXPECT_EQ(strip.TextAt("QU"), "lfd.");
    EXPECT_EQ(strip.All("Description/CompleteText/DetailTxt/Text/span").size(), 1u) << "no size, no line";

    const TNode &pipe = *items(1)[0];
    EXPECT_EQ(pipe.TextAt("Qty"), "120.5");
    EXPECT_EQ(pipe.TextAt("QU"), "Mete");
    EXPECT_EQ(pipe.TextAt("UP"), "2.5");
    // 120.5 times 2.5; the five digits fit into the six that GaebNumber keeps.
    EXPECT_EQ(pipe.TextAt("IT"), "301.25");

    const TNode &radiator = *items(2)[0];
    EXPECT_EQ(radiator.TextAt("QU"), "Stck");
    QStringList lines;
    // The path picks the spans alone, so the breaks between the lines do not appear in the list.
    for (const TNode *span : radiator.All("Description/CompleteText/DetailTxt/Text/span"))
        lines << span->Text;
    EXPECT_EQ(lines, QStringList({QString::fromUtf8("Plattenheizkörper"), QString::fromUtf8("LÄNGE: 1,2 [m]"),
                                  "ANSCHLUSS-DURCHMESSER: 15 [mm]"}))
        << "no number of sections, no STÜCKZAHL line";
}

TEST_F(GaebWriterTest, SectionsWithoutRowsTakeNoNumber)
{
    const TNode gaeb = Write(false);
    QStringList sections;
    for (const TNode *s : gaeb.All("Award/BoQ/BoQBody/BoQCtgy"))
        sections << s->Attr("RNoPart") + QLatin1Char(' ') + s->TextAt("LblTx/span");
    // The four other sections are left out altogether instead of being written without items.
    EXPECT_EQ(sections, QStringList({"01 ELEMENTE DER FUSSBODENHEIZUNG", "02 ROHRE"}));
}

TEST_F(GaebWriterTest, EmptyTablesGiveTheHeaderAndAnEmptyBody)
{
    // Nothing was filled, yet the filtering step still comes before the export. The body element
    // has to be present even though it has no children.
    Prn.SetTablesFiltered();
    const TNode gaeb = Parse(Writer.Document());
    EXPECT_EQ(gaeb.All("Award/BoQ/BoQInfo").size(), 1u);
    ASSERT_EQ(gaeb.All("Award/BoQ/BoQBody").size(), 1u);
    EXPECT_TRUE(gaeb.All("Award/BoQ/BoQBody").front()->Children.empty());
}

// The group selection of the printout does not narrow the export, and stays as it was.
TEST_F(GaebWriterTest, ExportIsTheBuildingWhateverGroupsArePrinted)
{
    FillFixtureBill(Prn, false);
    // Set before filtering, so the tables are narrowed to group 2 when the export begins.
    Prn.SelectedGroups = {QStringLiteral("2")};
    Prn.SetTablesFiltered();
    const TNode gaeb = Parse(Writer.Document());
    // The same 4 as in the export without a selection, so the quantity covers the whole building.
    EXPECT_EQ(gaeb.All("Award/BoQ/BoQBody/BoQCtgy/BoQBody/BoQCtgy/BoQBody/Itemlist/Item").front()->TextAt("Qty"), "4");
    EXPECT_EQ(Prn.SelectedGroups, QStringList{"2"});
    // The room group table still shows just one record after the export, so the narrowed view is
    // in force for the printout.
    EXPECT_EQ(Prn.mdGrupaPomieszczen->RecordCount(), 1);
}

TEST_F(GaebWriterTest, FileIsWellFormedAndMatchesTheSchema)
{
    const QString xmllint = FindTool("xmllint");
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint missing";
    Write(true);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Haus.X81"));
    ASSERT_TRUE(Writer.WriteFile(file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Works only because Writer.Now is fixed; with a running clock the two documents could differ
    // in their time.
    EXPECT_EQ(written.readAll(), Bytes);
    ASSERT_TRUE(QFileInfo::exists(SchemaFile()));
    // The first run checks that the file is well formed, the second validates it against the
    // schema. Two runs tell a syntax error from a schema violation.
    for (const QStringList &args : {QStringList{QStringLiteral("--noout"), file},
                                    QStringList{QStringLiteral("--noout"), QStringLiteral("--schema"), SchemaFile(), file}}) {
        QProcess check;
        check.start(xmllint, args);
        ASSERT_TRUE(check.waitForFinished(60000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    }
}

// A write that fails leaves the old file as it was and no partly written file, and says so.
TEST_F(GaebWriterTest, FailedWriteKeepsTheOldFileAndReports)
{
    Write(false);
    enum TSetUp { ReadOnlyFolder, MissingFolder, ReadOnlyFile };
    for (TSetUp setUp : {ReadOnlyFolder, MissingFolder, ReadOnlyFile}) {
        SCOPED_TRACE(int(setUp));
        // The capture lives through all rounds, and the count of one message further down is meant
        // for each round alone.
        Boxes.Requests.clear();
        QTemporaryDir dir;
        const QString folder = setUp == MissingFolder ? dir.filePath(QStringLiteral("fehlt")) : dir.path();
        const QString file = QDir(folder).filePath(QStringLiteral("Haus.X81"));
        // The block closes the old file, and so writes out its content, before any permission is
        // taken away.
        if (setUp != MissingFolder) {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("alt");
        }
        if (setUp == ReadOnlyFile)
            QFile::setPermissions(file, QFileDevice::ReadOwner);
        // Without the write right no new file can be created in the folder, but reading and
        // entering it still work for the checks below.
        if (setUp == ReadOnlyFolder)
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Declared after dir, so it runs first on leaving the round, also through continue or a
        // failed assertion. The temporary folder can then be deleted, which needs the write right.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        // Permissions do not bind the superuser.
        if (setUp == ReadOnlyFolder && QFileInfo(dir.path()).isWritable() && QFile(file + QStringLiteral(".probe")).open(QIODevice::WriteOnly)) {
            // The probe could be created, so the folder does accept writes and the failure cannot
            // be provoked; the round is dropped.
            QFile::remove(file + QStringLiteral(".probe"));
            continue;
        }
        EXPECT_FALSE(Writer.WriteFile(file));
        if (setUp == MissingFolder) {
            EXPECT_FALSE(QFileInfo::exists(folder));
        } else {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), "alt");
            // The listing would also reveal a temporary file left beside the target.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Haus.X81"}) << "no partly written file";
        }
        ASSERT_EQ(Boxes.Requests.size(), 1);
        // Only the low 16 bits are compared, so 69020 counts as 3484. A write-protected target has
        // its own message, while both folder cases share the general write error.
        if (setUp == ReadOnlyFile)
            EXPECT_EQ(Boxes.Requests[0].Number & 0xFFFF, 69020 & 0xFFFF);
        else
            EXPECT_EQ(Boxes.Requests[0].Number & 0xFFFF, KGaebWriteError & 0xFFFF);
    }
}
