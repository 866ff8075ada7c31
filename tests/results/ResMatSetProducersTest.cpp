/*
 * Checks the producer result set, whose rows arise from the products that a radiator set and a
 * pipe set collect; nothing is added to it directly. The fixture replaces the producer lookup hook
 * with a search in its own catalogue, and Collect runs the three sets through one shared
 * collection. The tests then read the rows, the records behind the table lines, the printout data,
 * both sort orders, the links opened by the fields and the cell styles. Tests that alter a
 * catalogue producer do so before Collect, while row fields and record visibility are changed
 * after it.
 */
#include "TestSupport.h"

#include "MatSetFakes.h"
#include "MatTestSet.h"
#include "MessageCapture.h"
#include "catalogue/producers/CatProdItem.h"
#include "lib/streams/ObjectStream.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "results/MatCat.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"
#include "results/ReportTemplate.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetProducers.h"
#include "results/ResMatSetRadiators.h"
#include "lib/text/TextHelpers.h"
#include "tables/DBTabData.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// Find is the first member, so the lookup hook is in place before the result sets are constructed
// and is released after they are gone. Its lambda reads Producers through the fixture and may
// therefore be called only while that catalogue exists.
class ResMatSetProducersTest : public ::testing::Test {
protected:
    // The hook compares without regard to case and returns the first match, or null for an unknown
    // producer. A product of "FIRMA R" is thus led to the catalogue's "Firma R".
    ResMatSetProducersTest()
        : Find(ProducerCatalogueHooks().FindProducer, [this](const QString &producer) -> TCatItem * {
              for (qint32 i = 0; i < Producers.GetItems().Count(); ++i) {
                  auto *item = static_cast<TCatItem *>(Producers.GetItems().At(i));
                  if (item->GetSymbol().compare(producer, Qt::CaseInsensitive) == 0)
                      return item;
              }
              return nullptr;
          })
    {
        Producers.AddItem(NewProducer("Firma R", "www.firma-r.de", "info@heizung.de", "030 101"), true);
        // The empty web address is intended: it gives the tests a producer whose web field has
        // nothing to open.
        Producers.AddItem(NewProducer("Firma K", "", "info@heizung.de", "030 101"), true);
        Set.Cat_Mat->SetSourceCat(&Producers);
        RadiatorSource.AddItem(NewProduct("C22", "Firma R", "Plattenheizkörper", 2), true);
        RadiatorSource.AddItem(NewProduct("G500", "FIRMA R", "Gliederheizkörper", 1), true);
        RadiatorSource.AddItem(NewProduct("K10", "Firma K", "Konvektor", 3), true);
        PipeSource.AddItem(NewProduct("PE-X 16", "Firma R", "Rohr", 4), true);
        Radiators.Cat_Mat->SetSourceCat(&RadiatorSource);
        Pipes.Cat_Mat->SetSourceCat(&PipeSource);
    }
    // The producer set is prepared before the first product goes in and finished after the last,
    // because its rows depend on what the other two sets collect.
    void Collect(std::initializer_list<TMatTestRadiator *> radiators, std::initializer_list<TMatTestPipeRun *> runs)
    {
        // The casts give the braced list one element type; three pointers to different classes
        // would not form a list to loop over.
        for (TDM_CustomResItem *set : {static_cast<TDM_CustomResItem *>(&Set), static_cast<TDM_CustomResItem *>(&Radiators),
                                       static_cast<TDM_CustomResItem *>(&Pipes)})
            set->PrepareCollection();
        for (TMatTestRadiator *radiator : radiators)
            Radiators.ResMatItems->AddInstItemBySymbol(radiator->GetR_DisplaySymbol(), radiator);
        for (TMatTestPipeRun *run : runs)
            Pipes.ResMatItems->AddInstItemBySymbol(run->GetR_DisplaySymbol(), run);
        for (TDM_CustomResItem *set : {static_cast<TDM_CustomResItem *>(&Set), static_cast<TDM_CustomResItem *>(&Radiators),
                                       static_cast<TDM_CustomResItem *>(&Pipes)})
            set->FinishCollection();
    }
    // Gives Firma R a description of more than two lines of the producer table; false when the
    // producer is missing.
    static bool GiveFirmaRALongDescription()
    {
        QString description;
        // The text without its trailing blank still has more than 2 * KProducerDescriptionWidth
        // characters, so two lines can't hold it.
        while (description.size() < 2 * KProducerDescriptionWidth + 10)
            description += QStringLiteral("Heizung ");
        // Changes the producer in the catalogue itself, found through the hook, so it has to run
        // before Collect for the rows to be built from the long text.
        auto *producer = dynamic_cast<TCatProdItem *>(ProducerCatalogueHooks().FindProducer("Firma R"));
        if (!producer)
            return false;
        producer->SetDescription(description.trimmed());
        return true;
    }
    // The records of the producer table's lines, by name.
    QStringList LineRecords()
    {
        // Yields the index of the last line, so the loop below includes it.
        qint32 last = 0;
        Set.TD_ResMatItems->OnGetCount(nullptr, last);
        QStringList names;
        for (qint32 line = 0; line <= last; ++line) {
            TMatProducerItem *row = nullptr;
            // Stays at -1 for a line that isn't part of a description, which is how such lines are
            // told apart below.
            qint32 descriptionLine = -1;
            // CurrentDescriptionLine takes no line number and goes with the line just asked for,
            // so its text is read before the next call of LineRecord. A description line comes out
            // as "R_ResMatDescription:" and its text, other lines as the bare record name.
            TCustomQXDBRecord *record = Set.LineRecord(line, row, descriptionLine);
            names << (record ? record->objectName() : QStringLiteral("-"))
                         + (descriptionLine >= 0 ? QStringLiteral(":") + Set.CurrentDescriptionLine() : QString());
        }
        return names;
    }

    TScopedValue<std::function<TCatItem *(const QString &)>> Find;
    // The catalogues are declared before the result sets that hold pointers to them, so they are
    // destroyed later.
    TCustomCat Producers, RadiatorSource, PipeSource;
    TMatTestPipe PeX{QStringLiteral("PE-X 16"), 3};
    TFakePipeType PeXType{&PeX, QStringLiteral("Typ 1")};
    TDM_ResMatSetProducers Set;
    TDM_ResMatSetRadiators Radiators;
    TDM_ResMatSetPipes Pipes;
};

} // namespace

TEST_F(ResMatSetProducersTest, ProductsOfOneProducerGiveOneRowWithTheCataloguesSymbolAndContacts)
{
    // Three products from two sets, C22, G500 and the PE-X 16 run, name the same producer and must
    // share one row.
    TMatTestRadiator panel("C22", 2, UndefInt, 1.2), sections("G500", 1, 10, 0.5);
    TMatTestPipeRun run(&PeXType, 1, 3.0);
    Collect({&panel, &sections}, {&run});
    ASSERT_EQ(Set.GetRowCount(), 1) << "G500's producer is written in capitals";
    const TMatProducerItem *row = Set.GetRow(0);
    // The spelling is the one of the producer catalogue, not the capitals of G500's product entry.
    EXPECT_EQ(row->GetSymbol(), "Firma R");
    EXPECT_EQ(row->GetDescription(), "Heizungstechnik GmbH");
    EXPECT_EQ(row->FAddress, "Hauptstraße 1");
    EXPECT_EQ(row->FPostCode, "10115");
    EXPECT_EQ(row->FWWW, "www.firma-r.de");
    EXPECT_EQ(Set.ResMatItems->AllSubItems().Count(), 1) << "the row stands in the summary table";
}

TEST_F(ResMatSetProducersTest, TheWebFieldOffersItsButtonOnlyWithAnAddress)
{
    // C22 leads to Firma R, which has a web address, and K10 to Firma K, which has none.
    TMatTestRadiator r("C22", 2, UndefInt, 1.2), k("K10", 3, UndefInt, 1.0);
    Collect({&r, &k}, {});
    ASSERT_EQ(Set.GetRowCount(), 2);
    for (qint32 i = 0; i < 2; ++i) {
        TMatProducerItem *row = Set.GetRow(i);
        SCOPED_TRACE(row->GetSymbol().toStdString());
        const TBtnStyle expected = row->FWWW.isEmpty() ? TBtnStyle::btnsNo : TBtnStyle::btnsDots;
        // The button style follows the row linked to the field's record, so the link must exist
        // before BtnStyle is asked. The producer lines and the summary table use different
        // records, and each is linked on its own.
        Set.R_ResMatWWW->LinkObject(row);
        EXPECT_EQ(Set.PF_MWWW->BtnStyle(), expected);
        // Both producers have an e-mail address, so this button doesn't vary with the row.
        EXPECT_EQ(Set.PF_MEmail->BtnStyle(), TBtnStyle::btnsDots);
        Set.R_ResMatSubItem->LinkObject(row);
        EXPECT_EQ(Set.PF_MSWWW->BtnStyle(), expected);
        Set.R_ResMatWWW->LinkObject(nullptr);
        Set.R_ResMatSubItem->LinkObject(nullptr);
    }
}

TEST_F(ResMatSetProducersTest, ALongDescriptionMakesTheRowTallerAndTheContactsFollowIt)
{
    ASSERT_TRUE(GiveFirmaRALongDescription());
    TMatTestRadiator r("C22", 2, UndefInt, 1.2);
    Collect({&r}, {});
    ASSERT_EQ(Set.GetRowCount(), 1);
    // The nine are the header, one description line, address, post code with town, phone, fax,
    // e-mail, web and the empty line. The long description takes three lines instead of one, hence
    // 11.
    EXPECT_EQ(Set.RowLineCount(*Set.GetRow(0)), 11) << "nine lines and two more description lines";
    const QStringList lines = LineRecords();
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], "R_ResMatHeader");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(lines[i].startsWith("R_ResMatDescription:Heizung")) << lines[i].toStdString();
        // LineRecords puts the record name and a colon before the text; that prefix is taken off
        // before the width is compared.
        EXPECT_LE(lines[i].size() - int(qstrlen("R_ResMatDescription:")), KProducerDescriptionWidth);
    }
    EXPECT_EQ(lines.mid(4), (QStringList{"R_ResMatAddres", "R_ResMatPostCodeAndLocality", "R_ResMatPhone", "R_ResMatFax",
                                         "R_ResMatEmail", "R_ResMatWWW", "R_ResMatEmptyLine"}));
}

TEST_F(ResMatSetProducersTest, TwoRowsOfOneSymbolPrintOneProducer)
{
    TMatTestRadiator r("C22", 2, UndefInt, 1.2), k("K10", 3, UndefInt, 1.0);
    Collect({&r, &k}, {});
    ASSERT_EQ(Set.GetRowCount(), 2);
    // Stored results whose two rows name one producer (as a file may hold them).
    TObjectStream stream;
    // Collecting merges the products of one producer, so two rows with one symbol can't be made
    // that way. They are made by renaming Firma K in the stored bytes.
    Set.StoreResultData(stream);
    QByteArray bytes = stream.MemoryData();
    const QByteArray from = QString("Firma K").toUtf8(), to = QString("Firma R").toUtf8();
    // The name is replaced both as UTF-16, 7 characters of 2 bytes each making 14, and as UTF-8.
    // Old and new name have the same length, so lengths and positions within the stream stay
    // right.
    QByteArray fromWide(reinterpret_cast<const char *>(QStringLiteral("Firma K").utf16()), 14);
    QByteArray toWide(reinterpret_cast<const char *>(QStringLiteral("Firma R").utf16()), 14);
    bytes.replace(fromWide, toWide);
    bytes.replace(from, to);
    TDM_ResMatSetProducers loaded;
    loaded.Cat_Mat->SetSourceCat(&Producers);
    // The changed bytes go into a new stream, which must be rewound after writing before it can be
    // loaded.
    TObjectStream input;
    input.Write(bytes.constData(), bytes.size());
    input.SetPosition(0);
    loaded.LoadResultData(input);
    ASSERT_EQ(loaded.GetRowCount(), 2);
    EXPECT_EQ(loaded.GetRow(1)->GetSymbol(), loaded.GetRow(0)->GetSymbol());

    const QString saved = ReportsFolder();
    QTemporaryDir folder;
    SetReportsFolder(folder.path());
    auto restore = qScopeGuard([&saved] { SetReportsFolder(saved); });
    TReport report;
    {
        // The folder is still empty here, so the same call that succeeds further down has to fail
        // and report the absent template.
        TMessageCapture messages;
        EXPECT_FALSE(loaded.PreparePrintout(&report, 0));
        EXPECT_EQ(messages.LastText(), "Kein Druckmuster");
    }
    QFile file(folder.filePath("PrintoutProducers.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}");
    file.close();
    ASSERT_TRUE(loaded.PreparePrintout(&report, 0));
    TReportMemTable &table = *report.DataSet("Producenci");
    // Two rows went in, but the printout holds a single record per producer symbol.
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.Value("SYMBOL").toString(), "Firma R");
    EXPECT_EQ(table.Value("MIEJSCOWOSC").toString(), "Berlin");
}

TEST_F(ResMatSetProducersTest, TheProducerTablesSortByTheChosenColumn)
{
    TMatTestRadiator r("C22", 2, UndefInt, 1.2), k("K10", 3, UndefInt, 1.0);
    Collect({&r, &k}, {});
    ASSERT_EQ(Set.GetRowCount(), 2);
    // A collection leaves the rows in symbol order, so Firma K is row 0; the next check confirms
    // it. The pointers are kept because the indexes change with every sort.
    TMatProducerItem *firmaK = Set.GetRow(0), *firmaR = Set.GetRow(1);
    ASSERT_EQ(firmaK->GetSymbol(), "Firma K");
    // Each column but the symbol puts Firma R first.
    firmaR->FAddress = "Ahornweg 2";
    // The values compare as text: "01067" stands before "10115", "Aachen" before "Berlin" and
    // "0241 1" before "030 101".
    firmaR->FPostCode = "01067";
    firmaR->FLocality = "Aachen";
    firmaR->FPhone = "0241 1";
    firmaR->FFax = "0241 2";
    firmaR->FEmail = "a@firma-r.de";
    firmaK->FWWW = "www.zz.de";
    auto rowSymbols = [this] {
        QStringList symbols;
        for (qint32 i = 0; i < Set.GetRowCount(); ++i)
            symbols << Set.GetRow(i)->GetSymbol();
        return symbols;
    };
    // The summary table keeps its own order in AllSubItems, apart from the rows, and is sorted
    // through TD_ResMatSubItems.
    auto subRowSymbols = [this] {
        QStringList symbols;
        const TCustomSortedCollection &all = Set.ResMatItems->AllSubItems();
        for (qint32 i = 0; i < all.Count(); ++i)
            symbols << static_cast<TMatProducerItem *>(all.At(i))->GetSymbol();
        return symbols;
    };
    const QStringList byK{"Firma K", "Firma R"}, byR{"Firma R", "Firma K"};
    struct TCase {
        qint32 Key;
        QStringList Expected;
    };
    const TCase cases[] = {{0, byK}, {2, byR}, {3, byR}, {4, byR}, {5, byR}, {6, byR}, {7, byR}, {8, byR}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Key);
        // Every case starts again from symbol order. Without this the order of the case before
        // would remain, and a key that sorts nothing would still show Firma R first. Going through
        // -1 makes the step to 0 a real change of key.
        Set.TD_ResMatItems->SetCompareKey(-1);
        Set.TD_ResMatItems->SetCompareKey(0);
        Set.TD_ResMatItems->SetCompareKey(c.Key);
        EXPECT_EQ(rowSymbols(), c.Expected);
        Set.TD_ResMatSubItems->SetCompareKey(-1);
        Set.TD_ResMatSubItems->SetCompareKey(0);
        Set.TD_ResMatSubItems->SetCompareKey(c.Key);
        EXPECT_EQ(subRowSymbols(), c.Expected);
    }
    // The remarks are no sort column: the rows keep their order.
    Set.TD_ResMatItems->SetCompareKey(4);
    // Key 4 puts Firma R first, so a fall back to symbol order under key 9 would be noticed.
    Set.TD_ResMatItems->SetCompareKey(9);
    EXPECT_EQ(rowSymbols(), byR);
}

TEST_F(ResMatSetProducersTest, TheSortTitlesNameTheSortColumns)
{
    const QStringList &titles = Set.TD_ResMatItems->ColSortTitles;
    // Stops the test before the fixed indexes below, up to 8, could run past the list.
    ASSERT_GE(titles.size(), 9);
    EXPECT_TRUE(titles[0].startsWith("!BSymbol!b - ")) << titles[0].toStdString();
    EXPECT_TRUE(titles[4].startsWith("!BOrt!b - ")) << titles[4].toStdString();
    EXPECT_TRUE(titles[8].startsWith("!BE-Mail!b - ")) << titles[8].toStdString();
    EXPECT_FALSE(titles.join('|').contains("Bemerkungen"));
    QString title;
    // The title asked for by column must agree with entry 4 of the list checked above.
    Set.TD_ResMatItems->GetSortColTitle(4, title);
    EXPECT_TRUE(title.contains("Ort")) << title.toStdString();
}

// The pull-downs of the producer tables open, through the program's link opener, the web page
// ("http://" before an address without scheme), an e-mail to the address and the map search for
// the producer's town and address; a text that makes no web or mail link opens nothing.
TEST_F(ResMatSetProducersTest, ThePullDownsOpenTheWebPageMailAndMapSearch)
{
    // The map search is built on this address, so it is set before MapSearchUrl is used for the
    // expected link.
    ASSERT_TRUE(SetWebServiceAddresses(QString(), QStringLiteral("https://karten.example/suche"), QString()));
    QList<QUrl> opened;
    // Takes the place of the real opener: links are only recorded, and true reports them as
    // opened.
    const TUrlOpener savedOpener = SetUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // Declared after the list, so the recording opener, which refers to that list, is taken out
    // before the list is destroyed. It also clears the map address for later tests, including when
    // an assertion ends this one early.
    auto restore = qScopeGuard([&savedOpener] {
        SetUrlOpener(savedOpener);
        SetWebServiceAddresses(QString(), QString(), QString());
    });
    TMatTestRadiator r("C22", 2, UndefInt, 1.2);
    Collect({&r}, {});
    ASSERT_EQ(Set.GetRowCount(), 1);
    TMatProducerItem *row = Set.GetRow(0);
    // The map pull-downs get an empty text in the cases below and take town and address from the
    // linked row, so every record involved needs its link first.
    for (TQXDBRecord *record : {Set.R_ResMatSubItem, Set.R_ResMatAddres, Set.R_ResMatPostCodeAndLocality,
                                Set.R_ResMatWWW, Set.R_ResMatEmail})
        record->LinkObject(row);
    const QString map = MapSearchUrl(QStringLiteral("Berlin"), QStringLiteral("Hauptstraße 1"));
    ASSERT_FALSE(map.isEmpty());
    // Blanks around a text are dropped, and an address that already has a scheme is kept as it is.
    // A mail address with its own "?cc=" part opens nothing, as does a text with a scheme other
    // than a web one.
    const struct {
        const char *Field;
        const char *Text;
        QString Expected; // empty: nothing opened
    } cases[] = {
        {"PF_MSWWW", " www.firma-r.de ", QStringLiteral("http://www.firma-r.de")},
        {"PF_MWWW", "https://firma-r.de/kontakt", QStringLiteral("https://firma-r.de/kontakt")},
        {"PF_MWWW", "javascript:alert(1)", QString()},
        {"PF_MSEmail", "info@heizung.de", QStringLiteral("mailto:info@heizung.de?subject=%20&body=%20")},
        {"PF_MEmail", " info@heizung.de ", QStringLiteral("mailto:info@heizung.de?subject=%20&body=%20")},
        {"PF_MEmail", "info@heizung.de?cc=x@y.de", QString()},
        {"PF_MSAddress", "", map},
        {"PF_MSPostCode", "", map},
        {"PF_MSLocality", "", map},
        {"PF_MAddress", "", map},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " " + c.Text);
        // Fields are found by object name, so these strings have to match the names given to the
        // fields.
        auto *field = Set.findChild<TCustomQXField *>(QString::fromLatin1(c.Field));
        ASSERT_NE(field, nullptr);
        // The list gathers links across cases; clearing it lets the size check count this case
        // alone.
        opened.clear();
        field->PullDown(nullptr, QString::fromUtf8(c.Text), 0, 0, 0, 0, {}, nullptr);
        if (c.Expected.isEmpty()) {
            EXPECT_TRUE(opened.isEmpty());
        } else {
            ASSERT_EQ(opened.size(), 1);
            // The encoded form keeps "%20" as written, whereas the default form of toString may
            // show it as a blank.
            EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), c.Expected);
        }
    }
    // The town line shows the post code before the town.
    auto *town = Set.findChild<TCustomQXField *>(QStringLiteral("PF_MLocality"));
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->GetText(), "10115 Berlin");
    for (TQXDBRecord *record : {Set.R_ResMatSubItem, Set.R_ResMatAddres, Set.R_ResMatPostCodeAndLocality,
                                Set.R_ResMatWWW, Set.R_ResMatEmail})
        record->LinkObject(nullptr);
}

// Cell styles of the producer tables: the summary table's symbol, description and remarks and every
// label and value of a producer's lines draw in style 67, the description lines in style 66; the
// other columns keep the table's own.
TEST_F(ResMatSetProducersTest, TheProducerCellsDrawInTheirStyles)
{
    // Returns 0 when the field has no style handler or its handler sets nothing, because a default
    // QChar is 0. That is the value expected of columns drawn in the table's own style.
    const auto styleOf = [this](const char *name) {
        auto *field = Set.findChild<TCustomQXField *>(QString::fromLatin1(name));
        QChar style;
        if (field && field->OnGetTabCellStyle)
            field->OnGetTabCellStyle(field, style);
        return style.unicode();
    };
    const struct {
        const char *Field;
        char16_t Style;
    } cases[] = {{"PF_MSSymbol", 67},  {"PF_MSDescription", 67}, {"PF_MSRemarks", 67}, {"PF_MSAddress", 0},
                 {"PF_MSWWW", 0},      {"PF_LSymbol", 67},       {"PF_MSymbol", 67},   {"PFL_MAddress", 67},
                 {"PF_MAddress", 67},  {"PF_MLocality", 67},     {"PF_MPhone", 67},    {"PF_MFax", 67},
                 {"PF_MEmail", 67},    {"PF_MWWW", 67},          {"PF_MDescription", 66}};
    for (const auto &c : cases)
        EXPECT_EQ(styleOf(c.Field), c.Style) << c.Field;
}

// A producer's lines are the records shown on the current device: a hidden record takes no line,
// and a hidden description takes none however long it is.
TEST_F(ResMatSetProducersTest, HiddenRecordsTakeNoLinesOfAProducer)
{
    ASSERT_TRUE(GiveFirmaRALongDescription());
    TMatTestRadiator r("C22", 2, UndefInt, 1.2);
    Collect({&r}, {});
    ASSERT_EQ(Set.GetRowCount(), 1);
    // Starting from 11 lines, hiding the fax record leaves 10, and hiding the description removes
    // all three of its lines and leaves 8.
    const struct {
        TQXDBRecord *Hidden;
        QStringList Expected; // the records of the lines, description lines as "D"
    } cases[] = {
        {Set.R_ResMatFax,
         {"R_ResMatHeader", "D", "D", "D", "R_ResMatAddres", "R_ResMatPostCodeAndLocality", "R_ResMatPhone",
          "R_ResMatEmail", "R_ResMatWWW", "R_ResMatEmptyLine"}},
        {Set.R_ResMatDescription,
         {"R_ResMatHeader", "R_ResMatAddres", "R_ResMatPostCodeAndLocality", "R_ResMatPhone", "R_ResMatFax",
          "R_ResMatEmail", "R_ResMatWWW", "R_ResMatEmptyLine"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Hidden->objectName().toStdString());
        c.Hidden->SetVisible(false);
        QStringList lines;
        // Description lines carry their text after the record name; here only their number and
        // place count, so each is shortened to "D".
        for (const QString &line : LineRecords())
            lines << (line.startsWith(QStringLiteral("R_ResMatDescription:")) ? QStringLiteral("D") : line);
        EXPECT_EQ(lines, c.Expected);
        // The height computed for the row must agree with the lines actually listed, or the table
        // would reserve too many or too few.
        EXPECT_EQ(Set.RowLineCount(*Set.GetRow(0)), c.Expected.size());
        // Both cases work on the same set, so the record has to be shown again before the next one
        // is hidden.
        c.Hidden->SetVisible(true);
    }
}
