/*
 * Checks catalogue files that a generator writes from tab-separated source tables. The fixture
 * tests share one folder, generated once per suite, and read it back as a plain TCat or through
 * the catalogue modules, comparing items with the source tables or with literal figures. Tests
 * that feed deliberately wrong tables work in temporary folders of their own and expect an
 * ECatalogueSource whose text names the fault, usually with the table and the row's line. The data
 * folders are global settings, so the fixture swaps them before each test and puts them back
 * afterwards. Small pipe-run classes near the end drive the joint-fitting code without a full
 * project.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "CatalogueGenerator.h"
#include "CatalogueSource.h"
#include "ShippedDataFolder.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/streams/FileVerInfo.h"
#include "records/values/ErrorsWriter.h"
#include "pipes/CatInsulItem.h"
#include "project/climate/CatStMeteoNew.h"
#include "project/climate/CatStMeteoNewItem.h"
#include "project/climate/DatClimat.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "pipes/ConnectionDescriptors.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "valves/kinds/CatDZTdPContrItem.h"
#include "valves/modules/CatDztModule.h"
#include "valves/kinds/CatDztRQItem.h"
#include "valves/kinds/CatDztRKvItem.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/modules/CatFittModule.h"
#include "valves/fittings/DataFittItems.h"
#include "valves/fittings/JointFittings.h"
#include "valves/runs/MaterialListsSeam.h"
#include "valves/runs/PipeRun.h"
#include "pipes/DatPipesCommon.h"
#include "project/items/ProjectItemServices.h"
#include "lib/messages/CheckResult.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/heatsources/CatHeatSourcesModule.h"
#include "rooms/radiators/RadiatorRows.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/AutomationSystemElementItem.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/constructions/CatUFPlateItem.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/systems/UFSystemElementItem.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/constructions/DMCatUFPlates.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "underfloor/systems/UFSystemCatalogueSeam.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <map>

namespace {

// The path is fixed at compile time. The macro has to expand to a string literal, because
// QStringLiteral accepts nothing else.
QString SourceFolder() { return QStringLiteral(ZRG_CATALOGUE_SOURCES); }

// A file that cannot be opened gives an empty array, just as an empty file does. A caller that
// compares two results should therefore know that one side holds data, as the round-trip test
// makes sure before it compares.
QByteArray ReadAll(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// One item per row of the item tables.
qint32 SourceRows(const TShippedCatalogue &shipped)
{
    // Only the first ItemTables entries of Sources are counted, so the item tables must stand
    // before the other tables in that list. A table of sizes or presets placed among them would
    // raise the count and break the item-count checks that use this sum.
    qint32 rows = 0;
    for (int t = 0; t < shipped.ItemTables; ++t)
        rows += TCatalogueSource::FromFile(QDir(SourceFolder()).filePath(shipped.Sources[t])).RowCount();
    return rows;
}

// The catalogues written once for the whole suite, as the build writes them.
class ShippedCataloguesTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The generator is slow to repeat and its output
    // is only read by the tests, so one folder serves them; an exception is kept as text and
    // reported later by SetUp.
    static void SetUpTestSuite()
    {
        RegisterCatalogueGeneratorClasses();
        // Held by pointer so that its lifetime ends in TearDownTestSuite and not at program exit.
        Folder = new QTemporaryDir;
        try {
            GenerateShippedCatalogues(SourceFolder(), Folder->path());
        } catch (const ECatalogueSource &e) {
            // The message is stored instead of rethrown, so that the cause, with its table and
            // line, appears in the report of each test of the fixture.
            GenerateError = e.Message();
        }
    }
    // Deleting the QTemporaryDir also removes the directory and the generated files from disk, so
    // no test object may still be reading from it.
    static void TearDownTestSuite()
    {
        delete Folder;
        Folder = nullptr;
    }
    // Needs the suite's folder to exist, because Folder is dereferenced without a check; it is
    // valid from SetUpTestSuite until TearDownTestSuite.
    static QString File(const QString &name) { return QDir(Folder->path()).filePath(name); }

    // The module reads the generated folder; the user's folder is empty.
    void SetUp() override
    {
        // A fatal failure inside SetUp makes GoogleTest skip the test body, so no test runs
        // against a folder that was written only in part.
        ASSERT_TRUE(GenerateError.isEmpty()) << GenerateError.toStdString();
        // Both folders are settings shared by the whole process. They are remembered here so that
        // TearDown can hand the next test, of this suite or another, the state it would have had.
        FSavedData = CatalogueDataFolder();
        FSavedUser = UserCatalogueFolder();
        SetCatalogueDataFolder(Folder->path());
        // GoogleTest builds a new fixture object for each test, so FUser is a fresh directory each
        // time and nothing stored by one test can show up as a user catalogue in the next.
        SetUserCatalogueFolder(FUser.path());
    }
    void TearDown() override
    {
        SetCatalogueDataFolder(FSavedData);
        SetUserCatalogueFolder(FSavedUser);
    }

    // Static because the tests run on separate fixture objects but share the one generated folder
    // and the one generator result.
    static QTemporaryDir *Folder;
    static QString GenerateError;

private:
    QTemporaryDir FUser;
    QString FSavedData, FSavedUser;
};

QTemporaryDir *ShippedCataloguesTest::Folder = nullptr;
QString ShippedCataloguesTest::GenerateError;

// Every file loads whole with no message and no diagnostic, holds one item per source row, and
// written again by the catalogue gives its own bytes.
TEST_F(ShippedCataloguesTest, EveryCatalogueLoadsWholeAndStoresItsOwnBytes)
{
    for (const TShippedCatalogue &shipped : ShippedCatalogues()) {
        SCOPED_TRACE(shipped.FileName.toStdString());
        const QByteArray bytes = ReadAll(File(shipped.FileName));
        ASSERT_FALSE(bytes.isEmpty());
        // The message capture and the diagnostics writer are made anew for each catalogue, so
        // whatever they hold at the end of the pass belongs to the catalogue named in the trace.
        TMessageCapture boxes;
        TErrorsWriter diagnostics;
        TErrorsWriterScope scope(&diagnostics);
        TCat cat;
        // An ASSERT, since the checks that follow read the loaded items and would only add
        // follow-up failures after a refused load.
        ASSERT_TRUE(cat.LoadFromFile(File(shipped.FileName), &shipped.Info(), false, true));
        EXPECT_FALSE(cat.GetLoaded16());
        EXPECT_EQ(cat.GetItems().SkippedCount(), 0);
        EXPECT_EQ(cat.GetCount(), SourceRows(shipped));
        // Each item is looked at, not just the count, so that a row that produced an item without
        // symbol or description is noticed. The null check comes first because the following lines
        // dereference the item.
        for (qint32 i = 0; i < cat.GetCount(); ++i) {
            TCatItem *item = cat.GetCatItem(i);
            ASSERT_NE(item, nullptr);
            EXPECT_FALSE(item->GetSymbol().isEmpty());
            EXPECT_FALSE(item->GetDescription().isEmpty()) << item->GetSymbol().toStdString();
            // Valve items keep their producer upper-cased; producers and stations have none.
            if (shipped.FileName != QLatin1String("Producenci.pro")
                && shipped.FileName != QLatin1String("StacjeMeteorologiczneNowe.smn")) {
                EXPECT_EQ(item->GetProducer().compare(ShippedProducer(), Qt::CaseInsensitive), 0)
                    << item->GetSymbol().toStdString();
            }
        }
        // The copy keeps the extension, which is the last section after a dot: "Plytki UF.ufp" is
        // stored as "again.ufp". It goes into the shared folder, next to the original, under a
        // name no shipped catalogue has.
        const QString again = File(QStringLiteral("again.") + shipped.FileName.section(QLatin1Char('.'), -1));
        ASSERT_TRUE(cat.StoreToFile(again, &shipped.Info(), true));
        // Comparing bytes and not items also covers the header and the order of the stored data.
        // An empty result on both sides cannot pass here, because the original was already found
        // to hold data.
        EXPECT_EQ(ReadAll(again), bytes);
        // The folder is shared by the suite, so the copy is removed at once to leave it as the
        // generator wrote it.
        QFile::remove(again);
        // Checked last so that messages from the load, the item access and the store all count.
        EXPECT_TRUE(boxes.Requests.isEmpty()) << boxes.LastText().toStdString();
        EXPECT_EQ(diagnostics.Count(), 0);
    }
}

// Every file the generator writes, catalogues and projects alike, carries the program's header
// texts A to E, as the program writes them: identifier, the two languages, edition and minimum
// version, each 15 characters and a zero byte, after the 32 bytes of marker, signature and flags.
TEST(ShippedFileHeaderTest, EveryWrittenFileCarriesTheHeaderTexts)
{
    // This test has no fixture and makes its own data folder, because the shared one holds the
    // catalogues without a sample project.
    const TShippedDataFolder data(TShippedDataFolder::WithSampleProject);
    ASSERT_TRUE(data.Fault.isEmpty()) << data.Fault.toStdString();
    QByteArray texts;
    // Each literal is padded with spaces to 15 characters, and the added zero makes 16 bytes. Five
    // texts give 80 bytes, which together with the 32 bytes before them are the 112 bytes read
    // from each file below.
    for (const char *text : {"ZRG_2_00       ", "GERMAN         ", "GERMAN         ", "TOV 2.0        ", ">=2000         "})
        texts += QByteArray(text) + '\0';
    const QStringList files = QDir(data.Folder.path()).entryList(QDir::Files);
    // The count must exceed the number of catalogues by at least two, so a folder that lacks its
    // additional files is noticed before the loop, which checks just the files it finds. The list
    // of names is printed to show what was there.
    ASSERT_GE(files.size(), qsizetype(ShippedCatalogues().size()) + 2) << files.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(files.contains(SampleProjectFileName()));
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray header = ReadAll(data.FilePath(name)).left(112);
        // Also fails for a file that could not be read, since ReadAll then gives an empty array
        // that starts with nothing.
        ASSERT_TRUE(header.startsWith("QXFILEVERINF"));
        // The comparison covers bytes 32 to 111. A file that ends earlier gives a shorter array
        // and so fails as well.
        EXPECT_EQ(header.mid(32), texts);
    }
}

// The same sources give the same bytes on a second run.
TEST_F(ShippedCataloguesTest, SecondRunWritesTheSameBytes)
{
    // A second folder, so that the new output can be set beside the files the suite wrote first.
    QTemporaryDir second;
    GenerateShippedCatalogues(SourceFolder(), second.path());
    for (const TShippedCatalogue &shipped : ShippedCatalogues()) {
        SCOPED_TRACE(shipped.FileName.toStdString());
        EXPECT_EQ(ReadAll(QDir(second.path()).filePath(shipped.FileName)), ReadAll(File(shipped.FileName)));
    }
    // Nothing but the catalogues: no backups or temporary files of an earlier run.
    QStringList expected;
    // The expected names come from the same list the generator works through, so a newly shipped
    // catalogue needs no change here.
    for (const TShippedCatalogue &shipped : ShippedCatalogues())
        expected << shipped.FileName;
    expected.sort();
    // This run writes over files that already exist, which is the case where a backup or a
    // temporary file could stay behind. The folder is listed only afterwards.
    GenerateShippedCatalogues(SourceFolder(), second.path());
    QStringList present = QDir(second.path()).entryList(QDir::Files);
    // Both lists are sorted by the same rule, because the directory listing and the list of
    // shipped catalogues need not come in the same order.
    present.sort();
    EXPECT_EQ(present, expected);
}

// Each catalogue read by the module the program reads it with: the items are offered, with no
// message. What a module shows beyond the file (the predefined air layers) is named per entry.
TEST_F(ShippedCataloguesTest, ModulesOfferTheShippedItems)
{
    // One way of opening a shipped catalogue. Load builds its module, looks up Symbol, reports the
    // result through found and returns the number of items the module offers; the module is gone
    // when Load returns, so the cases cannot influence each other through it.
    struct TCase {
        const char *File;
        const char *Symbol; // one shipped item the module finds
        std::function<qint32(const QString &symbol, bool &found)> Load; // answers the items offered
        // Items the module offers beyond those in the file. It is added to the number of source
        // rows, so the materials case expects three more than its table has rows.
        qint32 Predefined;
    };
    // Each shipped catalogue needs an entry here. The loop below goes through the shipped list and
    // not through this one, so a new catalogue without an entry fails at once, while the order of
    // the entries does not matter.
    const std::vector<TCase> cases = {
        {"Producenci.pro", "Standard",
         [](const QString &symbol, bool &found) {
             TDM_CatProducers module;
             module.OpenCatalogues(Folder->path(), true);
             found = module.FindProducerBySymbol(symbol) != nullptr;
             return module.IndCat()->GetCount();
         },
         0},
        {"Materialy_Lambda.mla", "EPS-035",
         [](const QString &symbol, bool &found) {
             TDM_CatBCMatLam module;
             module.LoadCatalogue(true);
             found = module.FindMaterialBySymbol(symbol) != nullptr;
             return module.Cat()->GetCount();
         },
         3},
        // The insulation catalogue is opened by name from the catalogue window.
        {"Izolacje.insu", "ISO-FEF",
         [](const QString &symbol, bool &found) {
             TDM_CatInsulations module;
             // The file name is given before the load, because the load is what opens the file
             // named there.
             module.Cat()->SetFileName(QStringLiteral("Izolacje.insu"));
             module.LoadCatalogue(true);
             found = module.FindBySymbol(symbol) != nullptr;
             return module.Cat()->GetCount();
         },
         0},
        {"Grzejniki.rad", "PK22-600",
         [](const QString &symbol, bool &found) {
             TDM_CatRadiators module;
             module.LoadRadiatorCatalogues(true, true);
             TCatItem *item = nullptr;
             found = module.FindRadiatorBySymbol(symbol, item);
             return module.IndCat()->GetCount();
         },
         0},
        // Attaching each pipe finds its reducer and widening: no message 2201 or 2202.
        {"Rury.pipe", "PEX",
         [](const QString &symbol, bool &found) {
             TDM_CatPipes module;
             module.LoadCatalogues(true);
             // Taken before the full load, so that the count of the index can be compared with the
             // count of the fully loaded catalogue.
             const qint32 offered = module.IndCat()->GetCount();
             // Loaded whole, every pipe is attached.
             module.LoadEditableCatalogue(true);
             TCatPipeItem *pipe = nullptr;
             // The case holds only if the pipe is found and the full catalogue has as many pipes
             // as the index offered. A pipe lost in the full load would otherwise stay hidden
             // behind a matching index count.
             found = module.FindPipeCatItemBySymbol(symbol, pipe) && module.Cat()->GetCount() == offered;
             return offered;
         },
         0},
        {"Armatura.dzt", "TV-D",
         [](const QString &symbol, bool &found) {
             TDM_CatDzt module;
             module.LoadCatalogues(true);
             TCatDztOrFittItem0 *item = nullptr;
             found = module.FindDztCatItem(symbol, item);
             return module.IndCat()->GetCount();
         },
         0},
        {"Ksztaltki.fit", "WINKEL90",
         [](const QString &symbol, bool &found) {
             // The valve module is declared before the fittings module and is therefore destroyed
             // after it, so it exists for the whole life of the fittings module.
             TDM_CatDzt valves;
             TDM_CatFitt module;
             module.LoadCatalogues(true);
             TCatItem *item = nullptr;
             found = module.FindFittItem(symbol, item);
             return module.IndCat()->GetCount();
         },
         0},
        // The fittings module opens the connection elements and sets with its fittings.
        {"Polaczenia.con", "TRENNBAR",
         [](const QString &symbol, bool &found) {
             TDM_CatDzt valves;
             TDM_CatFitt module;
             module.LoadCatalogues(true);
             TCatItem *item = nullptr;
             found = module.FindConnItem(symbol, item);
             return module.IndCatConn()->GetCount();
         },
         0},
        // The project's climate names its station by display symbol.
        {"StacjeMeteorologiczneNowe.smn", "Warszawa Okęcie",
         [](const QString &symbol, bool &found) {
             TDM_CatStMeteoNew module;
             module.LoadCatalogue(true);
             // Two stations have to be found: the one named by the case and the one a newly made
             // TDatClimat names. If the default station were dropped from the table, new climate
             // data would point at a station that is not shipped.
             found = module.FindStationByDisplaySymbol(symbol) != nullptr
                     && module.FindStationByDisplaySymbol(TDatClimat().GetMeteoStationSymbol()) != nullptr;
             return module.StationCount();
         },
         0},
        // The neutral underfloor system; the seam of the coil design finds it by display symbol.
        {"Systemy ogrzewania podlogowego.ufs", "STANDARD",
         [](const QString &symbol, bool &found) {
             TDM_CatUFSystems module;
             module.OpenIndexedCatalogue(true, false, true, true);
             // Three things are needed: the module finds the system, the seam is set while the
             // module lives, and both lookups give the same object. Comparing pointers rules out
             // that the seam answers from another catalogue.
             found = module.FindSystem(symbol) != nullptr && UFSystemCatalogue()
                     && UFSystemCatalogue()->FindSystem(symbol) == module.FindSystem(symbol);
             return module.IndCat()->GetCount();
         },
         0},
        // Shipped empty; their modules open them at start-up.
        {"Plytki UF.ufp", "WLB-AL-05",
         [](const QString &symbol, bool &found) {
             TDM_CatUFPlates module;
             module.OpenIndexedCatalogue(true, false, true, false);
             found = module.FindBySymbol(symbol) != nullptr;
             return module.IndCat()->GetCount();
         },
         0},
        {"Elementy systemow ogrzewania podlogowego.ufse", "VS-UP",
         [](const QString &symbol, bool &found) {
             TDM_CatUFSystemElements module;
             module.OpenIndexedCatalogue(true, false, true, true);
             found = module.FindBySymbol(symbol) != nullptr;
             return module.IndCat()->GetCount();
         },
         0},
        {"Systemy automatyki ogrzewania podlogowego.ufas", "STANDARD-230",
         [](const QString &symbol, bool &found) {
             TDM_CatAutomationSystems module;
             module.OpenIndexedCatalogue(true, false, true, true);
             found = module.FindSystem(symbol) != nullptr;
             return module.IndCat()->GetCount();
         },
         0},
        {"Elementy systemow automatyki ogrzewania podlogowego.ufase", "AL-230",
         [](const QString &symbol, bool &found) {
             TDM_CatAutomationSystemsElements module;
             module.OpenIndexedCatalogue(true, false, true, true);
             found = module.FindElement(symbol) != nullptr;
             return module.IndCat()->GetCount();
         },
         0},
        {"Materialy_R.mr", "PARKETT-10",
         [](const QString &symbol, bool &found) {
             TDM_CatBCMatR module;
             module.LoadCatalogue(true, true, false);
             found = module.Cat()->FindBySymbol(symbol, false) != nullptr;
             return module.Cat()->GetCount();
         },
         0},
        // The heat sources of the water heating, under the current file names.
        {"Zrodla_Ciepla_CO.hsoCO", "PWT-50",
         [](const QString &symbol, bool &found) {
             TDM_CatHeatSourcesCO module;
             module.OpenIndexedCatalogue(true);
             // Besides the heat source itself, the name of the block catalogue that belongs to it
             // is checked, so a change of that file name is noticed here too.
             found = module.FindHeatSource(symbol) != nullptr
                     && module.CatBlocks->GetFileName() == QLatin1String("Zrodla_Ciepla_CO.sbl");
             return module.IndCat()->GetCount();
         },
         0},
        {"Zestawy.set", "ZAPF-KW",
         [](const QString &symbol, bool &found) {
             TDM_CatDzt valves;
             TDM_CatFitt module;
             module.LoadCatalogues(true);
             TCatItem *item = nullptr;
             found = module.FindSetItem(symbol, item);
             return module.IndCatSet()->GetCount();
         },
         0},
    };
    for (const TShippedCatalogue &shipped : ShippedCatalogues()) {
        SCOPED_TRACE(shipped.FileName.toStdString());
        // The table is searched by file name, so a catalogue is matched exactly, including its
        // extension and case.
        auto entry = std::find_if(cases.begin(), cases.end(),
                                  [&](const TCase &c) { return shipped.FileName == QLatin1String(c.File); });
        // Must stop the test, since the end iterator may not be dereferenced in the lines that
        // follow.
        ASSERT_NE(entry, cases.end()) << "no module case for a shipped catalogue";
        TMessageCapture boxes;
        TErrorsWriter diagnostics;
        TErrorsWriterScope scope(&diagnostics);
        bool found = false;
        // Load runs inside this expectation and sets found, so the check of found has to come
        // after it. The symbol is read as UTF-8 because a station name holds letters outside
        // Latin-1.
        EXPECT_EQ(entry->Load(QString::fromUtf8(entry->Symbol), found), SourceRows(shipped) + entry->Predefined);
        EXPECT_TRUE(found) << (entry->Symbol ? entry->Symbol : "");
        EXPECT_TRUE(boxes.Requests.isEmpty()) << boxes.LastText().toStdString();
        EXPECT_EQ(diagnostics.Count(), 0);
    }
}

// Each station holds its twelve monthly means and humidities as the month table gives them; the
// annual figures agree with them, and the nearest-station search finds the stations at their places.
TEST_F(ShippedCataloguesTest, WeatherStationsHoldTheirMonthlyNormals)
{
    const TCatalogueSource stations =
        TCatalogueSource::FromFile(QDir(SourceFolder()).filePath(QStringLiteral("StacjeMeteorologiczne.tsv")));
    // The months stand in a table of their own, one row per station and month, tied to the station
    // by the Item column.
    const TCatalogueSource months =
        TCatalogueSource::FromFile(QDir(SourceFolder()).filePath(QStringLiteral("StacjeMeteorologiczne_Monate.tsv")));
    TDM_CatStMeteoNew module;
    module.LoadCatalogue(true);
    ASSERT_EQ(module.StationCount(), stations.RowCount());
    for (qint32 s = 0; s < stations.RowCount(); ++s) {
        const QString symbol = stations.Cell(s, QStringLiteral("Symbol"));
        SCOPED_TRACE(symbol.toStdString());
        TCatStMeteoNewItem *station = module.FindStationByDisplaySymbol(symbol);
        ASSERT_NE(station, nullptr);
        EXPECT_TRUE(station->GetPredefinied()) << "user stations may name it as their parent";
        EXPECT_EQ(station->GetActiCountry(), stations.Cell(s, QStringLiteral("D_ActiCountry")));
        EXPECT_EQ(station->GetStNum(), stations.Real(s, QStringLiteral("StNum")));
        // Counts the month rows that belong to this station. The comparisons in the loop run only
        // for rows that exist, so without the count a station with no months at all would pass
        // them.
        qint32 given = 0;
        double sum = 0;
        for (qint32 m = 0; m < months.RowCount(); ++m) {
            // The rows of the other stations are skipped. The whole table is read for each
            // station, so the rows need not be grouped or sorted.
            if (months.Cell(m, QStringLiteral("Item")) != symbol)
                continue;
            const qint32 month = months.Integer(m, QStringLiteral("Monat"));
            EXPECT_DOUBLE_EQ(station->MDBT(month), months.Real(m, QStringLiteral("MDBT"))) << month;
            EXPECT_DOUBLE_EQ(station->MonthValue(TCatStMeteoNewItem::maAverMDRH, month),
                             months.Real(m, QStringLiteral("AverMDRH")))
                << month;
            // Summed from the item's own values, so the annual mean below is checked against what
            // the item holds.
            sum += station->MDBT(month);
            ++given;
        }
        EXPECT_EQ(given, 12);
        // The margin allows for an annual figure rounded to one decimal: months that average 8.54
        // may come with 8.5, which is 0.04 away. The tiny addition absorbs floating-point error
        // when the difference is exactly 0.05.
        EXPECT_NEAR(station->GetYearAverDBT(), sum / 12, 0.05 + 1e-9);
        // The amplitude is half the span between the warmest and the coldest month: with means of
        // 19 and -2 it is 10.5, which also lies between the bounds of 5 and 15 checked below.
        EXPECT_DOUBLE_EQ(station->GetYAmplMDBT(), (station->GetMaxAverMDBT() - station->GetMinAverMDBT()) / 2);
        // Winter below summer, and a plausible annual swing for a central European station.
        EXPECT_LT(station->MDBT(1), station->MDBT(7));
        EXPECT_GT(station->GetYAmplMDBT(), 5);
        EXPECT_LT(station->GetYAmplMDBT(), 15);
        // The point searched for is moved by a hundredth of a degree both ways, so the search has
        // to find the nearest station and cannot rely on equal coordinates. Two stations closer
        // together than that could make this fail.
        EXPECT_EQ(module.NearestStMeteo(station->GetGeoN() + 0.01, station->GetGeoE() - 0.01), station);
    }
}

// The neutral underfloor system: no manufacturer's fixing elements, EN 1264 type A, pipes of any
// producer; its slots name the shipped edge strip, cabinet and layer elements, through which it
// offers the screeds, insulation and damp-proofing of the material catalogue.
TEST_F(ShippedCataloguesTest, TheNeutralUnderfloorSystemTakesAnyPipe)
{
    // The three modules live side by side until the end of the test, because the system answers
    // through its slots from the elements and the materials and not from its own catalogue alone.
    TDM_CatBCMatLam materials;
    materials.LoadCatalogue(true);
    TDM_CatUFSystemElements elements;
    elements.OpenIndexedCatalogue(true, false, true, true);
    TDM_CatUFSystems systems;
    systems.OpenIndexedCatalogue(true, false, true, true);
    TCatUFSystemItem *system = systems.FindSystem(QStringLiteral("STANDARD"));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetTyp(), TCatUFSystemItem::KTypeNoSystem);
    EXPECT_EQ(system->GetENRadiatorType(), 0) << "type A";
    EXPECT_TRUE(system->GetForAnyPipes());
    EXPECT_EQ(system->GetSlotCount(), 5);
    // An unresolved slot is reported with the symbol it names, which tells which element is absent
    // from the element catalogue.
    for (qint32 i = 0; i < system->GetSlotCount(); ++i)
        EXPECT_NE(system->GetSlot(i)->GetElement(), nullptr) << system->GetSlot(i)->GetD_Symbol().toStdString();
    // The screeds are compared as a full list in order, so an added screed or a changed order
    // fails here. For insulation and damp-proofing it is enough that the named material is among
    // those offered.
    EXPECT_EQ(system->ScreedMaterials(), (QStringList{QStringLiteral("ZE"), QStringLiteral("CAF")}));
    EXPECT_TRUE(system->InsulationMaterials().contains(QStringLiteral("EPS-035")));
    EXPECT_TRUE(system->DampProofMaterials().contains(QStringLiteral("PE-FOLIE")));
    // The names offered by the system must also be materials the catalogue can find; a name that
    // led nowhere would still look right in the lists above.
    for (const QString &material : system->ScreedMaterials() + QStringList{QStringLiteral("EPS-035"), QStringLiteral("PE-FOLIE")})
        EXPECT_NE(materials.FindMaterialBySymbol(material), nullptr) << material.toStdString();
}

// The manifold cabinets offer a size for every circuit count up to twelve, the smallest that fits
// first; every size has its order number and price.
TEST_F(ShippedCataloguesTest, ManifoldCabinetsCoverTheManifolds)
{
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(File(QStringLiteral("Elementy systemow ogrzewania podlogowego.ufse")),
                                 &UFSystemElementsVerInfo(), false, false));
    for (const char *symbol : {"VS-UP", "VS-AP"}) {
        SCOPED_TRACE(symbol);
        // The cast gives null both for a symbol that is not found and for an item of another
        // class, so the single check after it covers both.
        auto *cabinet = dynamic_cast<TCatSzafkaDoRozdzielaczyItem *>(cat.FindBySymbol(QString::fromLatin1(symbol), false));
        ASSERT_NE(cabinet, nullptr);
        EXPECT_EQ(cabinet->GetTyp(), TCatSzafkaDoRozdzielaczyItem::KTyp);
        // Carries the circuit count of the size before. It starts at 0, so the first size has to
        // serve at least one circuit.
        qint32 previous = 0;
        for (qint32 r = 0; r < cabinet->GetSizeCount(); ++r) {
            auto *size = dynamic_cast<TSzafkaDoRozdzielaczySizeItem *>(cabinet->GetSize(r));
            ASSERT_NE(size, nullptr);
            // Strictly rising, so that a search from the front meets the smallest fitting size
            // first and no count appears twice. With counts of 4, 8 and 12, for example, seven
            // circuits would lead to the size for 8.
            EXPECT_GT(size->GetD_LiczbaObwGrzBezUklMiesz(), previous);
            previous = size->GetD_LiczbaObwGrzBezUklMiesz();
            EXPECT_FALSE(size->GetCatSymbol().isEmpty());
            EXPECT_GT(size->GetPrice(), 0);
        }
        // The last and therefore largest size must serve exactly twelve circuits. A cabinet
        // without sizes leaves the value at 0 and fails here as well.
        EXPECT_EQ(previous, 12);
    }
}

// Heat-distribution plates carry their thickness, conductivity and the sizes of the size table, in
// its order.
TEST_F(ShippedCataloguesTest, PlatesCarryTheirSizes)
{
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(File(QStringLiteral("Plytki UF.ufp")), &UFPlatesVerInfo(), false, false));
    const TCatalogueSource sizes =
        TCatalogueSource::FromFile(QDir(SourceFolder()).filePath(QStringLiteral("Plytki_UF_Groessen.tsv")));
    // Adds up the size rows claimed by the plates, for the comparison with the whole table at the
    // end.
    qint32 total = 0;
    for (qint32 i = 0; i < cat.GetCount(); ++i) {
        auto *plate = dynamic_cast<TCatUFPlateItem *>(cat.GetCatItem(i));
        ASSERT_NE(plate, nullptr);
        SCOPED_TRACE(plate->GetSymbol().toStdString());
        EXPECT_GT(plate->GetLambdaWL(), 10);
        // The same thickness is offered in metres and in millimetres: 0.0005 m has to read as 0.5
        // mm.
        EXPECT_NEAR(plate->GetsWLmm(), plate->GetsWL() * 1000, 1e-12);
        // Position of the next size within the plate. It moves on only for table rows that belong
        // to this plate, so the sizes are compared in table order even if rows of several plates
        // are mixed.
        qint32 index = 0;
        for (qint32 r = 0; r < sizes.RowCount(); ++r) {
            if (sizes.Cell(r, QStringLiteral("Item")) != plate->GetSymbol())
                continue;
            // Stops before an index past the last size is asked for when the table has more rows
            // for the plate than the plate has sizes.
            ASSERT_LT(index, plate->GetItemSizesCount());
            EXPECT_DOUBLE_EQ(plate->GetItemSize(index)->Getd(), sizes.Real(r, QStringLiteral("d")));
            EXPECT_EQ(plate->GetItemSize(index)->GetCatSymbol(), sizes.Cell(r, QStringLiteral("CatSymbol")));
            ++index;
        }
        // The other direction: a size in the plate that has no row in the table makes the two
        // numbers differ.
        EXPECT_EQ(plate->GetItemSizesCount(), index);
        total += index;
    }
    // A size row whose Item names no plate is claimed by none of them, so the sum would fall short
    // of the row count.
    EXPECT_EQ(total, sizes.RowCount());
    auto *aluminium = dynamic_cast<TCatUFPlateItem *>(cat.FindBySymbol(QStringLiteral("WLB-AL-05"), false));
    ASSERT_NE(aluminium, nullptr);
    EXPECT_DOUBLE_EQ(aluminium->GetLambdaWL(), 160);
}

// The neutral control system names one default element of each kind it needs, each found in the
// element catalogue with its kind and price; the connection bar offers its sizes, smallest first.
TEST_F(ShippedCataloguesTest, TheControlSystemNamesShippedElements)
{
    TDM_CatAutomationSystemsElements elements;
    elements.OpenIndexedCatalogue(true, false, true, true);
    TDM_CatAutomationSystems systems;
    systems.OpenIndexedCatalogue(true, false, true, true);
    TCatAutomationSystemsItem *system = systems.FindSystem(QStringLiteral("STANDARD-230"));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetTyp(), 1) << "cable-controlled 230 V";
    EXPECT_TRUE(system->HasProgrammer());
    // Ties each kind to the element expected as its default. The loop then follows the link from
    // both ends: the system must name the symbol, and the element found under that symbol must be
    // of that kind.
    const struct {
        qint32 Kind;
        const char *Symbol;
    } kinds[] = {{aetConnectionStrip, "AL-230"}, {aetActuator, "SA-230"}, {aetRoomThermostat, "RT-230"}, {aetProgrammer, "ZU-230"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.Symbol);
        EXPECT_EQ(system->GetDefaultElementSymbol(k.Kind), QString::fromLatin1(k.Symbol));
        TCustomAutomationSystemElementItem *element = elements.FindElement(QString::fromLatin1(k.Symbol));
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->ElementType(), k.Kind);
        EXPECT_EQ(element->GetSystemZasilania(), 2) << "230 V";
        // The connection strip is left out because its prices stand in its sizes; the price of its
        // first size is checked further down.
        if (k.Kind != aetConnectionStrip)
            EXPECT_GT(element->GetItemPrice(), 0);
    }
    auto *bar = dynamic_cast<TListwaPolaczeniowa *>(elements.FindElement(QStringLiteral("AL-230")));
    ASSERT_NE(bar, nullptr);
    // Exactly two sizes, and fatal, because the next lines reach for rows 0 and 1. The smaller row
    // is checked by its thermostat sections, the larger by the number of actuators it takes.
    ASSERT_EQ(bar->GetSizeCount(), 2);
    EXPECT_EQ(bar->GetSizeRow(0)->GetLiczbaSekcjiTermostatow(), 6);
    EXPECT_EQ(bar->GetSizeRow(1)->GetMaxLiczbaSilownikow(), 20);
    EXPECT_GT(bar->GetSizeRow(0)->GetPrice(), 0);
}

// Values arrive in the item as the source gives them, in the item's units.
TEST_F(ShippedCataloguesTest, MaterialValuesComeFromTheSource)
{
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(File(QStringLiteral("Materialy_Lambda.mla")), &CatBCMatLamVerInfo(), false, false));
    // The figures are written out here and not read from the table, so an error in the table or a
    // value landing in the wrong property both show. They range from 0.035 for the insulation to
    // 380 for copper, so values mixed up between materials or scaled wrongly would stand out.
    struct TCase {
        const char *Symbol;
        double Lambda, Density, HeatCapacity;
    };
    for (const TCase &c : {TCase{"BET-2000", 1.35, 2000, 1.0}, TCase{"ZE", 1.2, 2000, 1.0},
                           TCase{"EPS-035", 0.035, 20, 1.45}, TCase{"KUPFER", 380, 8900, 0.38}}) {
        SCOPED_TRACE(c.Symbol);
        auto *material = dynamic_cast<TCatBCMatLamItem *>(cat.FindBySymbol(QString::fromUtf8(c.Symbol), false));
        ASSERT_NE(material, nullptr);
        EXPECT_DOUBLE_EQ(material->GetLamSW(), c.Lambda);
        EXPECT_DOUBLE_EQ(material->GetRo(), c.Density);
        EXPECT_DOUBLE_EQ(material->GetCW(), c.HeatCapacity);
    }
}

// Every insulation offers its thicknesses for the pipes of the pipe catalogue's outer diameters,
// thinnest first, and the conductivity law gives the declared value at 40 °C.
TEST_F(ShippedCataloguesTest, InsulationsFitThePipes)
{
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(File(QStringLiteral("Izolacje.insu")), &InsulationCatalogueVerInfo(), false, false));
    for (qint32 i = 0; i < cat.GetCount(); ++i) {
        auto *insulation = dynamic_cast<TCatInsulItem *>(cat.GetCatItem(i));
        ASSERT_NE(insulation, nullptr);
        SCOPED_TRACE(insulation->GetSymbol().toStdString());
        // Asks the conductivity of layer 0 at 40 °C and accepts 0.034 to 0.042, a band wide enough
        // for insulation materials of slightly different declared values.
        EXPECT_NEAR(insulation->LayerLambda(0, 40), 0.038, 0.004);
        // Outer diameters in metres: first the seven steel sizes, then sizes of the other pipe
        // families. They are listed by hand, so a new pipe diameter has to be added here to be
        // covered.
        for (double dout : {0.0172, 0.0213, 0.0269, 0.0337, 0.0424, 0.0483, 0.0603, 0.015, 0.022, 0.028, 0.035, 0.054, 0.016, 0.020, 0.026}) {
            const std::vector<const TInsulDnItem *> rows = insulation->OfferedRows(dout);
            // Three thicknesses for each diameter, and fatal, because the rows are addressed by
            // index right after.
            ASSERT_EQ(rows.size(), 3u) << dout;
            // The bore must take the pipe, apart from the tolerance, but may be less than 4 mm
            // wider. For a pipe of 0.0172 m the bore thus has to lie below 0.0212 m, which rejects
            // a row meant for a much thicker pipe.
            EXPECT_GE(rows[0]->GetDins() + KInsulationTolerance, dout);
            EXPECT_LT(rows[0]->GetDins(), dout + 0.004);
            EXPECT_LT(rows[0]->GetG1(), rows[1]->GetG1());
            EXPECT_LT(rows[1]->GetG1(), rows[2]->GetG1());
        }
    }
}

// The panel radiators give, through the engine's own output law, the table's output per metre at
// 75/65/20 °C in every length; the output grows with length and with the type's panels.
TEST_F(ShippedCataloguesTest, RadiatorOutputsFollowTheTablePerMetre)
{
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(File(QStringLiteral("Grzejniki.rad")), &RadiatorCatalogueVerInfo(), false, false));
    const TCatalogueSource table = TCatalogueSource::FromFile(QDir(SourceFolder()).filePath(QStringLiteral("Grzejniki_Leistung.tsv")));
    ASSERT_EQ(cat.GetCount(), SourceRows(*FindShippedCatalogue(QStringLiteral("Grzejniki.rad"))));
    // Feeds the stored coefficients of one radiator into the engine's law. The size enters only
    // through the element count of the row, so the outputs of two rows of a model differ through
    // that count alone. The temperatures are supply, return and room.
    auto output = [](const TCatRadiatorItem &r, qint32 row, double ts, double tr, double ti) {
        return CalcRadiatorOutput(ts, tr, ti, r.GetC1(), r.GetC2(), r.GetMC(), r.GetA0(), r.GetA1(), r.GetSizeNel(row),
                                  r.GetF0(), r.GetFel());
    };
    for (qint32 i = 0; i < table.RowCount(); ++i) {
        // The symbol is put together from two table columns: type 22 and height 600 give PK22-600.
        // A change in how the generator names the panels has to be repeated here.
        const QString symbol = QStringLiteral("PK%1-%2").arg(table.Cell(i, QStringLiteral("Typ")), table.Cell(i, QStringLiteral("H")));
        SCOPED_TRACE(symbol.toStdString());
        auto *radiator = dynamic_cast<TCatRadiatorItem *>(cat.FindBySymbol(symbol, false));
        ASSERT_NE(radiator, nullptr);
        // The item stores the exponent reduced by one, so a table value of 1.3 is held as 0.3.
        EXPECT_NEAR(radiator->GetMC() + 1, table.Real(i, QStringLiteral("n")), 1e-12);
        // The table gives the height in millimetres, the item holds metres: 600 becomes 0.6.
        EXPECT_DOUBLE_EQ(radiator->GetH(), table.Real(i, QStringLiteral("H")) / 1000);
        EXPECT_EQ(radiator->GetTyp(), 2) << "Plattenheizkörper";
        // The program's standard connection is offered, with the table's output.
        EXPECT_TRUE(radiator->HasConnVariant(0));
        EXPECT_DOUBLE_EQ(radiator->GetConnRow(0)->Beta3, 1.0);
        EXPECT_EQ(radiator->GetDefConn(), 0);
        // More than ten lengths are expected, and fatal, because row 6 is used below as the
        // one-metre radiator.
        ASSERT_GT(radiator->SizeCount(), 10);
        double previous = 0;
        for (qint32 row = 0; row < radiator->SizeCount(); ++row) {
            const double length = radiator->GetLength(row);
            const double q = output(*radiator, row, 75, 65, 20);
            // The table's output holds for one metre and is scaled by the length: a value of 1700
            // W would have to give 1020 W at 0.6 m. Half a watt is allowed for rounding in the
            // stored coefficients.
            EXPECT_NEAR(q, table.Real(i, QStringLiteral("Q")) * length, 0.5) << length;
            EXPECT_GT(q, previous);
            previous = q;
            EXPECT_GT(radiator->GetRowPrice(row), 0);
        }
        // A lower temperature gives less by the exponent: 55/45/20 against 75/65/20.
        const qint32 metre = 6; // 1000 mm
        // Guards the fixed row number. If the length table gained or lost a short length, row 6
        // would be another length, and the comparisons by height and type further down rely on the
        // same row.
        ASSERT_NEAR(radiator->GetLength(metre), 1.0, 1e-9);
        const double ratio = output(*radiator, metre, 55, 45, 20) / output(*radiator, metre, 75, 65, 20);
        // The logarithmic mean temperature difference is worked out here independently of the
        // engine. For 55/45/20 it is 10 / ln(35/25), about 29.7 K; for 75/65/20 it is 10 /
        // ln(55/45), about 49.8 K. The quotient is about 0.60, and an exponent of 1.3 turns that
        // into an output ratio of about 0.51.
        const double lmtd = [](double ts, double tr, double ti) { return (ts - tr) / std::log((ts - ti) / (tr - ti)); }(55, 45, 20) /
                            [](double ts, double tr, double ti) { return (ts - tr) / std::log((ts - ti) / (tr - ti)); }(75, 65, 20);
        EXPECT_NEAR(ratio, std::pow(lmtd, table.Real(i, QStringLiteral("n"))), 0.01);
    }
    // At equal height and length more panels give more.
    for (const char *h : {"300", "600", "900"}) {
        // Starts again at zero for each height, because only radiators of the same height are
        // compared with each other.
        double previous = 0;
        for (const char *type : {"10", "11", "21", "22", "33"}) {
            auto *radiator = dynamic_cast<TCatRadiatorItem *>(cat.FindBySymbol(QStringLiteral("PK%1-%2").arg(QLatin1String(type), QLatin1String(h)), false));
            ASSERT_NE(radiator, nullptr) << type << "-" << h;
            // Row 6 again, so the types are compared at the same length of one metre, under the
            // same temperatures.
            const double q = output(*radiator, 6, 75, 65, 20);
            EXPECT_GT(q, previous) << type << "-" << h;
            previous = q;
        }
    }
}

// Sectional radiators give the table's output per section times the sections, towel radiators per
// decimetre of height times the height; the sizes run as the table gives them, and a section model
// grows in length, a towel radiator in height.
TEST_F(ShippedCataloguesTest, SectionalAndTowelRadiatorsFollowTheTablePerUnit)
{
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(File(QStringLiteral("Grzejniki.rad")), &RadiatorCatalogueVerInfo(), false, false));
    const TCatalogueSource table = TCatalogueSource::FromFile(QDir(SourceFolder()).filePath(QStringLiteral("Grzejniki_Modelle.tsv")));
    // An empty table would let the loop pass without checking anything.
    ASSERT_GT(table.RowCount(), 0);
    for (qint32 i = 0; i < table.RowCount(); ++i) {
        const QString symbol = table.Cell(i, QStringLiteral("Symbol"));
        SCOPED_TRACE(symbol.toStdString());
        auto *radiator = dynamic_cast<TCatRadiatorItem *>(cat.FindBySymbol(symbol, false));
        ASSERT_NE(radiator, nullptr);
        // The unit decides how a size is read: "Glied" counts sections, and the other unit is a
        // decimetre of height.
        const bool sections = table.Cell(i, QStringLiteral("Einheit")) == QLatin1String("Glied");
        EXPECT_EQ(radiator->GetTyp(), table.Integer(i, QStringLiteral("Typ")));
        EXPECT_EQ(radiator->GetTyp(), sections ? 1 : 6);
        EXPECT_TRUE(radiator->HasConnVariant(0));
        EXPECT_NEAR(radiator->GetMC() + 1, table.Real(i, QStringLiteral("n")), 1e-12);
        const qint32 from = table.Integer(i, QStringLiteral("Von"));
        const qint32 to = table.Integer(i, QStringLiteral("Bis"));
        const qint32 step = table.Integer(i, QStringLiteral("Schritt"));
        // The sizes run from Von to Bis in steps of Schritt, both ends included: 3 to 10 in steps
        // of 1 gives 8 sizes.
        ASSERT_EQ(radiator->SizeCount(), (to - from) / step + 1);
        EXPECT_EQ(radiator->GetSizeNel(0), from);
        // Fails when the step does not land on the upper end: 3 to 10 in steps of 2 would give 3,
        // 5, 7 and 9, and the last size would not be 10.
        EXPECT_EQ(radiator->GetSizeNel(radiator->SizeCount() - 1), to);
        for (qint32 row = 0; row < radiator->SizeCount(); ++row) {
            // The element count serves as the size for both kinds: the number of sections, or the
            // height in decimetres.
            const qint32 units = radiator->GetSizeNel(row);
            const double q = CalcRadiatorOutput(75, 65, 20, radiator->GetC1(), radiator->GetC2(), radiator->GetMC(),
                                                radiator->GetA0(), radiator->GetA1(), units, radiator->GetF0(), radiator->GetFel());
            EXPECT_NEAR(q, table.Real(i, QStringLiteral("Q")) * units, 0.5) << units;
            if (sections) {
                // Sections add up in length at constant height: ten sections of 80 mm make 0.8 m.
                EXPECT_NEAR(radiator->GetLength(row), units * table.Real(i, QStringLiteral("L")) / 1000, 1e-9);
                EXPECT_NEAR(radiator->GetHeight(row), table.Real(i, QStringLiteral("H")) / 1000, 1e-9);
            } else {
                EXPECT_NEAR(radiator->GetLength(row), table.Real(i, QStringLiteral("L")) / 1000, 1e-9);
                // For towel radiators the units are the height, so 18 units mean 1.8 m, while the
                // width stays as the table gives it.
                EXPECT_NEAR(radiator->GetHeight(row), units / 10.0, 1e-9);
            }
            // A fixed part plus a part per unit: a base price of 10 and 9 per unit give 100 for
            // ten units. The margin is half a cent, so prices rounded to two decimals pass.
            EXPECT_NEAR(radiator->GetRowPrice(row),
                        table.Real(i, QStringLiteral("Grundpreis")) + table.Real(i, QStringLiteral("Einheitspreis")) * units, 0.005);
        }
    }
}

// The sources copied into a folder, one of them replaced by the given text.
QString SourcesWith(const QTemporaryDir &folder, const QString &name, const QByteArray &text)
{
    // The other tables are copied unchanged, so the replaced one is the only difference from the
    // shipped sources and a refusal can be traced to it.
    const QDir sources(SourceFolder());
    for (const QString &file : sources.entryList({QStringLiteral("*.tsv")}, QDir::Files))
        QFile::copy(sources.filePath(file), QDir(folder.path()).filePath(file));
    QFile out(QDir(folder.path()).filePath(name));
    // QFile::copy carries the permissions over to the copy, so a read-only source would give a
    // file that cannot be opened for writing. Removing the copy first avoids that.
    QFile::remove(out.fileName());
    if (out.open(QIODevice::WriteOnly))
        out.write(text);
    // The file object is destroyed on return, which closes it, so the text is on disk before the
    // caller starts the build.
    return folder.path();
}

// References between the sources that do not hold are refused with their line: a pipe's
// connector naming a fitting that is nowhere or a connection that does not exist, a connection
// element naming an unknown fitting, a set part in a size its fitting lacks, a layer without its
// resistance, a connector that cannot take the pipe.
TEST(CatalogueSourceTest, FaultyJointAndLayerSourcesAreRefused)
{
    RegisterCatalogueGeneratorClasses();
    // Source is the table that gets replaced by Text, and Catalogue the file built from the
    // changed folder. They differ where a catalogue draws on several tables, as Rury.pipe does
    // with its connectors.
    struct TCase {
        const char *Catalogue;
        const char *Source;
        const char *Text;
        const char *Message;
    };
    const TCase cases[] = {
        {"Rury.pipe", "Rury_Anschluesse.tsv", "Item\tVerbindung\tSymbol\nPEX\tDzDz\tNIRGENDS\n",
         "Rury_Anschluesse.tsv:2: \"NIRGENDS\" is neither a connector of the pipe nor a fitting"},
        {"Rury.pipe", "Rury_Anschluesse.tsv", "Item\tVerbindung\tSymbol\nPEX\tDzQz\tMUFFE\n",
         "Rury_Anschluesse.tsv:2: no connection \"DzQz\""},
        {"Rury.pipe", "Rury_Anschluesse.tsv", "Item\tVerbindung\tSymbol\nST\tGzGz\tMUFFE\nST\tGzGz\tNIPPEL\n",
         "Rury_Anschluesse.tsv:3: connection repeated"},
        {"Rury.pipe", "Rury_Verbinder.tsv",
         "Item\tSymbol\tVerbindung\tTyp\tDescription\tConn1Type\tConn2Type\tGrundpreis\tAufpreis\n"
         "ST\tX\tDzDz\t0\tX\t100\t5\t1\t0.1\n",
         "Rury_Verbinder.tsv:2: a connector takes the pipe at end 1"},
        {"Polaczenia.con", "Polaczenia.tsv", "Symbol\tDescription\tConnSymbol1\tConnSymbol2\tConnSymbol3\nA\tB\tS\tKEINS\t\n",
         "Polaczenia.tsv:2: \"KEINS\" is no fitting of the fittings catalogue"},
        {"Zestawy.set", "Zestawy_Elemente.tsv", "Item\tZeile\tSymbol\tN\tPipeType\tDN\nZAPF-KW\t1\tGFLANSCH-IG\t1\t253\t10\n",
         "Zestawy_Elemente.tsv:2: the fitting has no such size"},
        {"Zestawy.set", "Zestawy_Elemente.tsv", "Item\tZeile\tSymbol\tN\tPipeType\tDN\nZAPF-KW\t7\tMUFFE\t1\t253\t15\n",
         "Zestawy_Elemente.tsv:2: no row 7 in the set"},
        {"Materialy_R.mr", "Materialy_R.tsv", "# Schichten\nSymbol\tDescription\tRSW\nHBD\tHohlblockdecke\t0\n",
         "Materialy_R.tsv:3: the resistance must be at least 0.001"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Message);
        QTemporaryDir folder;
        const QString sources = SourcesWith(folder, QString::fromLatin1(c.Source), QByteArray(c.Text));
        TCat cat;
        // Only the one catalogue is built, in memory, and the text of the exception is what gets
        // compared. The expected text is matched as a part, so the message may carry more than the
        // case states.
        const QString message = MessageOf<ECatalogueSource>(
            [&] { BuildShippedCatalogue(*FindShippedCatalogue(QString::fromLatin1(c.Catalogue)), sources, cat); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << message.toStdString();
    }
}

// Control sources that do not fit together are refused with their line: an element of an unknown
// kind, bar sizes for an element that is no bar or is missing, a slot naming an element not shipped
// or of another kind, a system without elements.
TEST(CatalogueSourceTest, FaultyControlSourcesAreRefused)
{
    RegisterCatalogueGeneratorClasses();
    const QByteArray elements = "Symbol\tArt\tDescription\nL\t1\tLeiste\nS\t4\tAntrieb\n";
    const QByteArray bars = "Item\tD_LiczbaSekcjiTermostatow\tD_LiczbaSilownikowSekcjiTermostatu\tD_MaxLiczbaSilownikow\n"
                            "L\t6\t2\t12\n";
    const QByteArray systems = "Symbol\tTyp\tDescription\nA\t1\tSystem\n";
    const QByteArray slotRows = "Item\tTyp\tSymbol\tD_DefaultElement\nA\t1\tL\t1\nA\t4\tS\t1\n";
    struct TCase {
        QByteArray Elements, Bars, Systems, Slots;
        const char *File;
        const char *Message;
    };
    // The two cases with an empty message build the unchanged set. They show that the base tables
    // are accepted as they stand, so a refusal in a later case comes from what that case changed.
    // The unknown-kind case also empties the bar table, since its element is no longer a bar.
    const TCase cases[] = {
        {elements, bars, systems, slotRows, "Elementy systemow automatyki ogrzewania podlogowego.ufase", ""},
        {elements, bars, systems, slotRows, "Systemy automatyki ogrzewania podlogowego.ufas", ""},
        {"Symbol\tArt\tDescription\nL\t9\tLeiste\n", "Item\n", systems, slotRows,
         "Elementy systemow automatyki ogrzewania podlogowego.ufase", "Elementy_Automatyki_UF.tsv:2: unknown kind 9"},
        {elements, bars + "S\t6\t2\t12\n", systems, slotRows, "Elementy systemow automatyki ogrzewania podlogowego.ufase",
         "Elementy_Automatyki_UF_Listwy.tsv:3: \"S\" is no connection bar"},
        {elements, bars + "X\t6\t2\t12\n", systems, slotRows, "Elementy systemow automatyki ogrzewania podlogowego.ufase",
         "Elementy_Automatyki_UF_Listwy.tsv:3: no element \"X\""},
        {elements, bars + "L\t0\t2\t0\n", systems, slotRows, "Elementy systemow automatyki ogrzewania podlogowego.ufase",
         "Elementy_Automatyki_UF_Listwy.tsv:3: a bar size needs"},
        {elements, bars, systems, slotRows + "A\t5\tS\t0\n", "Systemy automatyki ogrzewania podlogowego.ufas",
         "Automatyka_UF_Elemente.tsv:4: no element \"S\" of kind 5"},
        {elements, bars, systems, slotRows + "B\t4\tS\t0\n", "Systemy automatyki ogrzewania podlogowego.ufas",
         "Automatyka_UF_Elemente.tsv:4: no system \"B\""},
        {elements, bars, systems + "C\t1\tLeer\n", slotRows, "Systemy automatyki ogrzewania podlogowego.ufas",
         "Automatyka_UF.tsv:3: the system has no elements"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Message);
        QTemporaryDir folder;
        for (const auto &[name, text] :
             {std::pair{"Elementy_Automatyki_UF.tsv", c.Elements}, std::pair{"Elementy_Automatyki_UF_Listwy.tsv", c.Bars},
              std::pair{"Automatyka_UF.tsv", c.Systems}, std::pair{"Automatyka_UF_Elemente.tsv", c.Slots}}) {
            // The file object ends with each turn of the loop and closes its file, so the four
            // tables are complete on disk before the build reads them.
            QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        TCat cat;
        QString message;
        // Caught here because some cases must succeed; for those nothing is thrown and the message
        // stays empty.
        try {
            BuildShippedCatalogue(*FindShippedCatalogue(QString::fromLatin1(c.File)), folder.path(), cat);
        } catch (const ECatalogueSource &e) {
            message = e.Message();
        }
        // An empty expected text means that the build must succeed. It needs its own branch, since
        // a contains check with an empty string is true for every message.
        if (*c.Message == 0) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            EXPECT_GT(cat.GetCount(), 0);
        } else {
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << message.toStdString();
        }
    }
}

// Underfloor sources that do not fit together are refused with their line: an element kind without
// sizes, a size of no element or without a price, an element without sizes, a slot naming an element
// not shipped or of another kind, a plate without its thickness or a size without its pipe.
TEST(CatalogueSourceTest, FaultyUnderfloorSourcesAreRefused)
{
    RegisterCatalogueGeneratorClasses();
    const QByteArray elements = "Symbol\tTyp\tDescription\nRS\t12\tRandstreifen\nE\t26\tEstrich\n";
    const QByteArray sizes = "Item\tD_CatSymbol\tD_H\tD_D\tD_L\tBCMatSymbol\tPrice\n"
                             "RS\tRS-1\t0.15\t0.008\t50\t\t20\nE\tE-1\t\t0.045\t\tZE\t10\n";
    // The same in each case, so it is not part of TCase. The case with a slot for system T uses
    // this: the table knows only S.
    const QByteArray systems = "Symbol\tTyp\tD_ENRadiatorType\tDescription\nS\t6\t0\tSystem\n";
    const QByteArray slotRows = "Item\tTyp\tD_Symbol\nS\t12\tRS\nS\t26\tE\n";
    const QByteArray plates = "Symbol\tDescription\tsWL\tLambdaWL\nP\tBlech\t0.0005\t160\n";
    const QByteArray plateSizes = "Item\tLWL\tL\td\tCatSymbol\nP\t0.12\t1\t0.016\tP-1\n";
    struct TCase {
        QByteArray Elements, Sizes, Slots, Plates, PlateSizes;
        const char *File;
        const char *Message;
    };
    const char *elementFile = "Elementy systemow ogrzewania podlogowego.ufse";
    const char *systemFile = "Systemy ogrzewania podlogowego.ufs";
    const char *plateFile = "Plytki UF.ufp";
    // The first three cases build each of the three catalogues from the unchanged tables. The
    // others alter one table and name the catalogue whose build has to notice it. The size without
    // a price leaves its last cell empty, and the element F is refused for having no size row at
    // all.
    const TCase cases[] = {
        {elements, sizes, slotRows, plates, plateSizes, elementFile, ""},
        {elements, sizes, slotRows, plates, plateSizes, systemFile, ""},
        {elements, sizes, slotRows, plates, plateSizes, plateFile, ""},
        {elements + "X\t99\tUnbekannt\n", sizes, slotRows, plates, plateSizes, elementFile,
         "Elementy_UF.tsv:4: no element with sizes of kind 99"},
        {elements, sizes + "Y\tY-1\t\t0.01\t\tZE\t1\n", slotRows, plates, plateSizes, elementFile,
         "Elementy_UF_Groessen.tsv:4: no element \"Y\""},
        {elements, sizes + "E\tE-2\t\t0.065\t\tZE\t\n", slotRows, plates, plateSizes, elementFile,
         "Elementy_UF_Groessen.tsv:4: a size needs its data and a price"},
        {elements + "F\t28\tFolie\n", sizes, slotRows, plates, plateSizes, elementFile,
         "Elementy_UF.tsv:4: the element has no size"},
        {elements, sizes, slotRows + "S\t27\tE\n", plates, plateSizes, systemFile,
         "Systemy_UF_Elemente.tsv:4: no element \"E\" of kind 27"},
        {elements, sizes, slotRows + "T\t12\tRS\n", plates, plateSizes, systemFile,
         "Systemy_UF_Elemente.tsv:4: no system \"T\""},
        {elements, sizes, slotRows, "Symbol\tDescription\tsWL\tLambdaWL\nP\tBlech\t\t160\n", plateSizes, plateFile,
         "Plytki_UF.tsv:2: a plate needs"},
        {elements, sizes, slotRows, plates, plateSizes + "P\t0.12\t1\t\tP-2\n", plateFile,
         "Plytki_UF_Groessen.tsv:3: a size needs"},
        {elements, sizes, slotRows, plates, plateSizes + "Q\t0.12\t1\t0.02\tQ-1\n", plateFile,
         "Plytki_UF_Groessen.tsv:3: no plate \"Q\""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Message);
        QTemporaryDir folder;
        // The whole set is written for each case, whichever catalogue it builds, so a case states
        // just the tables that it changes.
        for (const auto &[name, text] :
             {std::pair{"Elementy_UF.tsv", c.Elements}, std::pair{"Elementy_UF_Groessen.tsv", c.Sizes},
              std::pair{"Systemy_UF.tsv", systems}, std::pair{"Systemy_UF_Elemente.tsv", c.Slots},
              std::pair{"Plytki_UF.tsv", c.Plates}, std::pair{"Plytki_UF_Groessen.tsv", c.PlateSizes}}) {
            QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        TCat cat;
        QString message;
        try {
            BuildShippedCatalogue(*FindShippedCatalogue(QString::fromLatin1(c.File)), folder.path(), cat);
        } catch (const ECatalogueSource &e) {
            message = e.Message();
        }
        // Cases without an expected text have to build and give at least one item; a build that
        // succeeded with an empty catalogue would otherwise pass unseen.
        if (*c.Message == 0) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            EXPECT_GT(cat.GetCount(), 0);
        } else {
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << message.toStdString();
        }
    }
}

// A connection variant the radiators cannot offer is refused with its line: an unknown code, factors
// outside their ranges.
TEST(CatalogueSourceTest, FaultyConnectionVariantsAreRefused)
{
    RegisterCatalogueGeneratorClasses();
    struct TCase {
        const char *Row;
        const char *Message;
    };
    // Both limits are covered: a Beta3 of 0.9 is too low, and a KvCor of 3.0 is too high. The two
    // faults share one message, which starts with Beta3 in either case.
    const TCase cases[] = {
        {"CD\t1.1\t0.9\n", ""},
        {"ZZ\t1.0\t1.0\n", "Grzejniki_Anschluesse.tsv:2: no connection variant \"ZZ\""},
        {"AB\t0.9\t1.0\n", "Grzejniki_Anschluesse.tsv:2: Beta3 must lie"},
        {"AB\t1.0\t3.0\n", "Grzejniki_Anschluesse.tsv:2: Beta3 must lie"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Row);
        QTemporaryDir folder;
        // The remaining radiator tables are copied as shipped, because the build of the radiator
        // catalogue needs them. The connection table is left out of the copying and written by the
        // test.
        for (const char *name : {"Grzejniki_Leistung.tsv", "Grzejniki_Modelle.tsv", "Grzejniki_Laengen.tsv"})
            ASSERT_TRUE(QFile::copy(QDir(SourceFolder()).filePath(QString::fromLatin1(name)),
                                    QDir(folder.path()).filePath(QString::fromLatin1(name))));
        QFile file(QDir(folder.path()).filePath(QStringLiteral("Grzejniki_Anschluesse.tsv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("Variante\tBeta3\tKvCor\n") + c.Row);
        // Closed by hand, because the object stays in scope during the build and buffered text
        // might not have reached the disk yet.
        file.close();
        TCat cat;
        QString message;
        try {
            BuildShippedCatalogue(*FindShippedCatalogue(QStringLiteral("Grzejniki.rad")), folder.path(), cat);
        } catch (const ECatalogueSource &e) {
            message = e.Message();
        }
        if (*c.Message == 0) {
            ASSERT_TRUE(message.isEmpty()) << message.toStdString();
            auto *radiator = dynamic_cast<TCatRadiatorItem *>(cat.FindBySymbol(QStringLiteral("PK22-600"), false));
            ASSERT_NE(radiator, nullptr);
            EXPECT_TRUE(radiator->HasConnVariant(18)) << "CD";
            // The table in the folder has only the row CD, so variant 0 must not be offered. This
            // shows that the offered connections come from the table and are not added to a
            // built-in one.
            EXPECT_FALSE(radiator->HasConnVariant(0));
            EXPECT_DOUBLE_EQ(radiator->GetConnRow(18)->KvCor, 0.9);
        } else {
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << message.toStdString();
        }
    }
}

// A unit radiator row that could not give a model is refused with its line.
TEST(CatalogueSourceTest, FaultyUnitRadiatorSourcesAreRefused)
{
    RegisterCatalogueGeneratorClasses();
    const QByteArray header = "Symbol\tTyp\tDescription\tEinheit\tH\tL\tTiefe\tQ\tn\tWasser\tMasse\tVon\tBis\tSchritt\tGrundpreis\tEinheitspreis\n";
    struct TCase {
        QByteArray Row;
        const char *Message;
    };
    // The first row is accepted, and each of the others differs from it in one respect: an unknown
    // unit, an output of 0, an exponent of 2.5, a size range running from 10 down to 3, a step of
    // 0, or a section without height. A step of 0 has to be refused because the number of sizes is
    // found by dividing by it.
    const TCase cases[] = {
        {"G\t1\tGlied\tGlied\t580\t80\t80\t160\t1.3\t0.3\t1.3\t3\t10\t1\t10\t9\n", ""},
        {"G\t1\tGlied\tStück\t580\t80\t80\t160\t1.3\t0.3\t1.3\t3\t10\t1\t10\t9\n", "Grzejniki_Modelle.tsv:2: unknown unit"},
        {"G\t1\tGlied\tGlied\t580\t80\t80\t0\t1.3\t0.3\t1.3\t3\t10\t1\t10\t9\n", "Grzejniki_Modelle.tsv:2: no output law"},
        {"G\t1\tGlied\tGlied\t580\t80\t80\t160\t2.5\t0.3\t1.3\t3\t10\t1\t10\t9\n", "Grzejniki_Modelle.tsv:2: no output law"},
        {"G\t1\tGlied\tGlied\t580\t80\t80\t160\t1.3\t0.3\t1.3\t10\t3\t1\t10\t9\n", "Grzejniki_Modelle.tsv:2: the sizes"},
        {"G\t1\tGlied\tGlied\t580\t80\t80\t160\t1.3\t0.3\t1.3\t3\t10\t0\t10\t9\n", "Grzejniki_Modelle.tsv:2: the sizes"},
        {"G\t1\tGlied\tGlied\t0\t80\t80\t160\t1.3\t0.3\t1.3\t3\t10\t1\t10\t9\n", "Grzejniki_Modelle.tsv:2: a section needs"},
    };
    const QString panels = QDir(SourceFolder()).filePath(QStringLiteral("Grzejniki_Leistung.tsv"));
    const QString lengths = QDir(SourceFolder()).filePath(QStringLiteral("Grzejniki_Laengen.tsv"));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Message);
        // A new folder for each case, so no table of the case before is left in it.
        QTemporaryDir folder;
        ASSERT_TRUE(QFile::copy(panels, QDir(folder.path()).filePath(QStringLiteral("Grzejniki_Leistung.tsv"))));
        ASSERT_TRUE(QFile::copy(lengths, QDir(folder.path()).filePath(QStringLiteral("Grzejniki_Laengen.tsv"))));
        ASSERT_TRUE(QFile::copy(QDir(SourceFolder()).filePath(QStringLiteral("Grzejniki_Anschluesse.tsv")),
                                QDir(folder.path()).filePath(QStringLiteral("Grzejniki_Anschluesse.tsv"))));
        QFile file(QDir(folder.path()).filePath(QStringLiteral("Grzejniki_Modelle.tsv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(header + c.Row);
        file.close();
        TCat cat;
        QString message;
        try {
            BuildShippedCatalogue(*FindShippedCatalogue(QStringLiteral("Grzejniki.rad")), folder.path(), cat);
        } catch (const ECatalogueSource &e) {
            message = e.Message();
        }
        if (*c.Message == 0) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            // The accepted row must arrive as an item under its own symbol, beside the panel
            // radiators built from the copied tables.
            EXPECT_NE(cat.FindBySymbol(QStringLiteral("G"), false), nullptr);
        } else {
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << message.toStdString();
        }
    }
}

// The pipes carry the diameters of their standards, ascending, and each its fittings: reducer and
// widening give the kv of their loss coefficient at every row, the bends are found by the pipe.
TEST_F(ShippedCataloguesTest, PipesHaveTheirStandardSizesAndFittings)
{
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(File(QStringLiteral("Rury.pipe")), &PipeCatalogueVerInfo(), false, false));
    // Diameters are written in millimetres, as the standards and order lists give them, and
    // divided by 1000 for the comparison with the item, which holds metres.
    struct TSize {
        const char *Pipe;
        qint32 Dn;
        double Dout, Dins; // mm
        qint32 Typ;
    };
    for (const TSize &c : {TSize{"ST", 10, 17.2, 12.6, 1}, TSize{"ST", 20, 26.9, 21.7, 1}, TSize{"ST", 50, 60.3, 53.1, 1},
                           TSize{"CU", 15, 15, 13, 3}, TSize{"CU", 54, 54, 50, 3}, TSize{"PEX", 16, 16, 12, 2},
                           TSize{"PEX", 25, 25, 20.4, 2}, TSize{"MV", 26, 26, 20, 2}}) {
        SCOPED_TRACE(std::string(c.Pipe) + " " + std::to_string(c.Dn));
        auto *pipe = dynamic_cast<TCatPipeItem *>(cat.FindBySymbol(QString::fromUtf8(c.Pipe), false));
        ASSERT_NE(pipe, nullptr);
        EXPECT_EQ(pipe->GetTyp(), c.Typ);
        // The item is asked by row and not by DN, so the DN is turned into a row first. The check
        // after it keeps an index beyond the rows, as for a DN the pipe does not have, from being
        // used.
        const quint8 row = pipe->IndexOfDn(c.Dn);
        ASSERT_LT(row, pipe->GetDnCount());
        EXPECT_NEAR(pipe->GetDout(row), c.Dout / 1000, 1e-9);
        EXPECT_NEAR(pipe->GetDins(row), c.Dins / 1000, 1e-9);
    }
    for (qint32 i = 0; i < cat.GetCount(); ++i) {
        auto *pipe = dynamic_cast<TCatPipeItem *>(cat.GetCatItem(i));
        ASSERT_NE(pipe, nullptr);
        SCOPED_TRACE(pipe->GetSymbol().toStdString());
        // The pipe has to be attached to its catalogue before its reducer and widening are asked
        // for, because attaching is what looks them up.
        pipe->SetOwnerCat(&cat);
        ASSERT_NE(pipe->GetReducerItem(), nullptr);
        ASSERT_NE(pipe->GetWideningItem(), nullptr);
        EXPECT_TRUE(pipe->GetHasItem(TCatPipeItem::hasKOLANO90) && pipe->GetHasItem(TCatPipeItem::hasLUK90) &&
                    pipe->GetHasItem(TCatPipeItem::hasKOLANO45) && pipe->GetHasItem(TCatPipeItem::hasLUK45));
        EXPECT_GT(pipe->GetK(), 0);
        for (int row = 0; row < pipe->GetDnCount(); ++row) {
            // The first row has no predecessor to compare with; from the second on, each outer
            // diameter must be larger than the one before.
            if (row > 0) {
                EXPECT_GT(pipe->GetDout(row), pipe->GetDout(row - 1)) << row;
            }
            EXPECT_GT(pipe->GetDnItem(row)->GetItemPrice(), 0) << row;
            // The kv is compared with the one that follows from a loss coefficient of 0.4 at the
            // same row, and 1.0 for the widening. As the coefficient is fixed, a difference points
            // to the fitting data and not to the pipe's size.
            EXPECT_NEAR(pipe->ReducerKv(row), pipe->ZetaToKv(row, 0.4), 1e-9) << row;
            EXPECT_NEAR(pipe->WideningKv(row), pipe->ZetaToKv(row, 1.0), 1e-9) << row;
        }
    }
}

// The emission law of the bare pipes gives the textbook figures: DN 20 steel about 62 W/m at 50 K
// over the air, copper 22 less for its bright surface, and a vertical run less than a horizontal one.
TEST_F(ShippedCataloguesTest, BarePipesGiveOffTheTextbookHeat)
{
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(File(QStringLiteral("Rury.pipe")), &PipeCatalogueVerInfo(), false, false));
    // Gives the heat output of one metre of pipe with water at 70 °C in air at 20 °C. The vertical
    // argument is 0 for a horizontal and 1 for a vertical run.
    auto perMetre = [&](const char *symbol, qint32 dn, double vertical) {
        auto *pipe = dynamic_cast<TCatPipeItem *>(cat.FindBySymbol(QString::fromUtf8(symbol), false));
        // ASSERT cannot be used here, because it returns without a value and the lambda returns a
        // number. A pipe that is not found is reported and counts as 0 W.
        EXPECT_NE(pipe, nullptr);
        // A large flow keeps the water at 70 °C along the metre.
        return pipe ? pipe->HeatOutput(pipe->IndexOfDn(dn), 70, 20, 10, 1, vertical, 0) : 0.0;
    };
    const double steel = perMetre("ST", 20, 0);
    EXPECT_NEAR(steel, 62, 6);
    EXPECT_LT(perMetre("ST", 20, 1), steel);
    // The margins are wide on purpose of the comparison: with 62 W/m for the steel pipe, copper
    // has to stay below about 50 W/m and steel DN 50 above about 112 W/m.
    EXPECT_LT(perMetre("CU", 22, 0), 0.8 * steel);
    EXPECT_GT(perMetre("ST", 50, 0), 1.8 * steel);
}

// The valves answer the sizing by their rows: DN set, kv per DN rising with the DN, presets most open
// first, the balancing valve smooth, manifolds 2 to 12 outlets.
TEST_F(ShippedCataloguesTest, ValvesAnswerTheirSizes)
{
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(File(QStringLiteral("Armatura.dzt")), &ValveCatalogueVerInfo(), false, false));
    struct TCase {
        const char *Symbol;
        qint32 Typ;
        std::vector<qint32> Dns;
    };
    const TCase cases[] = {
        {"TV-D", 117, {10, 15, 20}}, {"RLV-E", 16, {10, 15, 20}}, {"STRV", 3, {15, 20, 25, 32, 40, 50}},
        {"KH", 5, {15, 20, 25, 32, 40, 50}}, {"VTV", 32, {20, 25}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Symbol);
        auto *valve = dynamic_cast<TCatDztDnItemsItem *>(cat.FindBySymbol(QString::fromUtf8(c.Symbol), false));
        ASSERT_NE(valve, nullptr);
        EXPECT_EQ(valve->GetTyp(), c.Typ);
        // The expected DN set has one bit for each size, at the position of its nominal index.
        // Comparing the whole mask finds a size too many as well as one that is absent.
        quint32 expected = 0;
        for (qint32 dn : c.Dns)
            expected |= 1u << IndexOfNominalDn(dn);
        EXPECT_EQ(valve->GetDnSet(), expected);
        double previous = 0;
        for (qint32 dn : c.Dns) {
            const quint8 index = IndexOfNominalDn(dn);
            const double kv = valve->GetKv(index);
            // Equal values are allowed here, because two neighbouring sizes of a valve may share
            // the same kv.
            EXPECT_GE(kv, previous) << dn;
            previous = kv;
            EXPECT_GT(valve->GetPriceForDn(index, 255, 255), 0) << dn;
        }
    }
    // A full-bore ball valve DN 20 by its loss coefficient 0.2 at the nominal bore.
    auto *ball = dynamic_cast<TCatDztDnItemsItem *>(cat.FindBySymbol(QStringLiteral("KH"), false));
    ASSERT_NE(ball, nullptr);
    // The kv follows from the bore and the loss coefficient: 39985.94644 times 0.0216 squared is
    // about 18.66, and dividing by the root of 0.2 gives about 41.7. The bore of 21.6 mm is the
    // nominal one used for DN 20.
    EXPECT_NEAR(ball->GetKv(IndexOfNominalDn(20)), 39985.94644 * 0.0216 * 0.0216 / std::sqrt(0.2), 1e-6);

    auto *trv = dynamic_cast<TCatDztRKvItem *>(cat.FindBySymbol(QStringLiteral("TV-D"), false));
    ASSERT_NE(trv, nullptr);
    const quint8 dn15 = IndexOfNominalDn(15);
    ASSERT_NE(trv->GetPresetRow(dn15), nullptr);
    // The number of presets and the two ends of their range are fixed here: the kv runs from 0.05
    // at the tightest preset to 0.60 at the most open.
    EXPECT_EQ(trv->GetPresetRow(dn15)->GetPresetCount(), 7);
    EXPECT_DOUBLE_EQ(trv->GetKvmax(dn15), 0.60);
    EXPECT_DOUBLE_EQ(trv->GetKvmin(dn15), 0.05);

    // The balancing valve is set between its presets.
    auto *balancing = dynamic_cast<TCatDztRKvItem *>(cat.FindBySymbol(QStringLiteral("STRV"), false));
    ASSERT_NE(balancing, nullptr);
    EXPECT_TRUE(balancing->GetcoSmoothKvReg());
    // The radiator valve serves as the counterpart: it can be set only to its listed presets, so a
    // flag that was set for both valves would be caught.
    EXPECT_FALSE(trv->GetcoSmoothKvReg());

    auto *manifold = dynamic_cast<TCatDztManifoldItem *>(cat.FindBySymbol(QStringLiteral("VT"), false));
    ASSERT_NE(manifold, nullptr);
    auto *row = dynamic_cast<TDztManifoldDNItem *>(manifold->GetDnItem(IndexOfNominalDn(25)));
    ASSERT_NE(row, nullptr);
    // The limits of the outlet count stand in the row of the size, so they are read after the cast
    // to the manifold's own row class.
    EXPECT_EQ(row->GetNmin(), 2);
    EXPECT_EQ(row->GetNmax(), 12);
}

// The differential-pressure controller offers its set values at each size, labelled in kPa, with
// its kv range; the flow regulator its nominal flows, labelled in l/h, each with the kv of the open
// regulator at a starting pressure difference of 15 kPa.
TEST_F(ShippedCataloguesTest, ControllersAndFlowRegulatorsAnswerTheirSizes)
{
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(File(QStringLiteral("Armatura.dzt")), &ValveCatalogueVerInfo(), false, false));
    auto *controller = dynamic_cast<TCatDZTdPContrItem *>(cat.FindBySymbol(QStringLiteral("DPR"), false));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetTyp(), 7);
    // The controller's sizes with their largest kv. The smallest is not listed, since it is a
    // fixed share of the largest.
    const struct {
        qint32 Dn;
        double Kvmax;
    } sizes[] = {{15, 1.6}, {20, 2.5}, {25, 4.0}, {32, 6.3}};
    for (const auto &size : sizes) {
        SCOPED_TRACE(size.Dn);
        auto *row = dynamic_cast<TdPContrDnItem *>(controller->GetDnItem(IndexOfNominalDn(size.Dn)));
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->HasData());
        EXPECT_DOUBLE_EQ(row->GetKvmax(), size.Kvmax);
        // Two per cent of the largest kv: 1.6 at DN 15 gives 0.032.
        EXPECT_NEAR(row->GetKvmin(), 0.02 * size.Kvmax, 1e-9);
        // Six set values, with 5 first and 30 last; the accessor for the last preset is checked
        // together with the list. The count is fatal because the first entry is read next.
        ASSERT_EQ(row->DpPresets().Count(), 6);
        EXPECT_DOUBLE_EQ(row->DpPresets().First()->GetdPst(), 5);
        EXPECT_DOUBLE_EQ(row->LastPresetDpst(), 30);
        // Each preset is checked for its unit, because the label shown to the user depends on it.
        // The code 7 goes with kPa here, and the code 1 with l/h for the flow regulator below.
        for (int i = 0; i < row->DpPresets().Count(); ++i)
            EXPECT_EQ(row->DpPresets().At(i)->GetPresetUnit(), 7) << i;
        EXPECT_GT(controller->GetPriceForDn(IndexOfNominalDn(size.Dn), 255, 255), 0);
    }

    auto *regulator = dynamic_cast<TCatDztRQItem *>(cat.FindBySymbol(QStringLiteral("DFR"), false));
    ASSERT_NE(regulator, nullptr);
    EXPECT_EQ(regulator->GetTyp(), 9);
    const quint8 dn15 = IndexOfNominalDn(15);
    auto *row = dynamic_cast<TRQDnItem *>(regulator->GetDnItem(dn15));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->RQPresets().Count(), 6);
    EXPECT_DOUBLE_EQ(row->GetQmin(), 0.1);
    EXPECT_DOUBLE_EQ(row->GetQmax(), 0.6);
    for (int i = 0; i < row->RQPresets().Count(); ++i)
        EXPECT_EQ(row->RQPresets().At(i)->GetPresetUnit(), 1) << i;
    // At a nominal flow the regulator has that preset's kv; a flow between two takes the larger.
    EXPECT_NEAR(regulator->GetKv(dn15, 0.3), 0.3 / std::sqrt(0.15), 5e-4);
    // A flow of 0.25 takes the preset for 0.3 and so has the same kv. A pressure difference of 15
    // kPa is 0.15 bar, and 0.3 divided by its root is about 0.7746; the margin of 0.0005 lets a kv
    // rounded to 0.775 pass.
    EXPECT_NEAR(regulator->GetKv(dn15, 0.25), 0.3 / std::sqrt(0.15), 5e-4);
    // A size that is not shipped has no row at all, and the lookup answers null instead of a
    // neighbouring size.
    EXPECT_EQ(regulator->GetDnItem(IndexOfNominalDn(32)), nullptr);
}

// Every one-diameter fitting comes in the threaded sizes DN 10 to 50, dearer with the size; a
// reducer joins each larger thread size to each smaller one, a flange has its thread of the same
// size, and its ends are of the kinds its symbol names.
TEST_F(ShippedCataloguesTest, FittingsComeInTheThreadSizes)
{
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(File(QStringLiteral("Ksztaltki.fit")), &FittingCatalogueVerInfo(), false, false));
    ASSERT_GT(cat.GetCount(), 0);
    // One bit for each of the seven thread sizes, to be compared with the size set of the fittings
    // as a whole.
    quint32 sizes = 0;
    for (qint32 dn : {10, 15, 20, 25, 32, 40, 50})
        sizes |= 1u << IndexOfNominalDn(dn);
    int reducers = 0;
    for (qint32 i = 0; i < cat.GetCount(); ++i) {
        SCOPED_TRACE(cat.GetCatItem(i)->GetSymbol().toStdString());
        if (auto *two = dynamic_cast<TCatFittDn2Item *>(cat.GetCatItem(i))) {
            // The connection type at end 1 tells the two kinds of two-diameter fittings apart; a
            // flange carries the type 120 there.
            const bool flange = two->GetConnType(1) == 120;
            reducers += flange ? 0 : 1;
            // A reducer has one row for each pair of different sizes: seven sizes give 7 × 6 / 2 =
            // 21 pairs. A flange has one row per size and comes in six.
            EXPECT_EQ(two->GetDnCount(), flange ? 6 : 21);
            for (int r = 0; r < two->GetDnCount(); ++r) {
                auto *row = static_cast<TFittDn2Item *>(two->GetRow(r));
                // A flange keeps one size through both ends, while a reducer goes from the larger
                // end 1 to the smaller end 2. A reducer row with the ends swapped would therefore
                // fail.
                if (flange)
                    EXPECT_EQ(row->GetDn1Index(), row->GetDn2Index());
                else
                    EXPECT_GT(row->GetDn1Index(), row->GetDn2Index());
                EXPECT_GT(row->GetItemPrice(), 0);
            }
            // The checks below belong to fittings with a single diameter, for which the cast to
            // TCatFittDn1Item must succeed.
            continue;
        }
        auto *fitting = dynamic_cast<TCatFittDn1Item *>(cat.GetCatItem(i));
        ASSERT_NE(fitting, nullptr);
        EXPECT_EQ(fitting->GetDnSet(), sizes);
        EXPECT_TRUE(fitting->GetConnType(1) == 100 || fitting->GetConnType(1) == 105);
        double previous = 0;
        for (qint32 dn : {10, 15, 20, 25, 32, 40, 50}) {
            const quint8 index = IndexOfNominalDn(dn);
            // Starts from 0, so the price must be positive at DN 10 and then rise with each size;
            // equal prices for two sizes are not accepted.
            EXPECT_GT(fitting->GetPriceForDn(index, 255, 255), previous) << dn;
            previous = fitting->GetPriceForDn(index, 255, 255);
            // The order number is the symbol followed by the DN: MUFFE in DN 15 is MUFFE-15.
            EXPECT_EQ(fitting->GetCatSymbolForDn(index, 255, 255), fitting->GetSymbol() + QStringLiteral("-%1").arg(dn));
        }
    }
    // Guards against losing reducers from the table, which the loop alone would not notice,
    // because it looks only at items that exist.
    EXPECT_EQ(reducers, 4);
}

// Every shipped pipe joins through the real joint-fitting selection with the shipped catalogues:
// two of its sizes by its coupling or its reducer, its end to a male or female thread of each
// size near its own, and a pipe of another family through threaded adapters. Each fitting placed
// is a catalogue item with an order number and a price for the sizes it joins.
TEST_F(ShippedCataloguesTest, PipesFindJointFittingsForTheirSizes)
{
    // The valve and fittings modules are loaded first and stay alive for the whole test, as the
    // joint selection places fittings from their catalogues. The pipes are loaded twice: the index
    // to offer them, then the whole catalogue so that each pipe is attached.
    TDM_CatDzt valves;
    valves.LoadCatalogues(true);
    TDM_CatFitt fittings;
    fittings.LoadCatalogues(true);
    TDM_CatPipes pipes;
    pipes.LoadCatalogues(true);
    pipes.LoadEditableCatalogue(true);
    TErrorsWriter diagnostics;
    TErrorsWriterScope scope(&diagnostics);
    // Connection types at the two ends of a joint: DZ is the end of the pipe itself, AG and IG are
    // the two thread kinds that the fittings test accepts at end 1.
    constexpr qint32 DZ = 0, AG = 100, IG = 105;
    // Checks each fitting that was placed and returns the order numbers, so a caller can compare
    // what was chosen without repeating the checks on item and price.
    const auto placed = [](const TFittItems &list) {
        QStringList numbers;
        for (int i = 0; i < list.Count(); ++i) {
            const TDataFittItem *fitting = list.Fitting(i);
            EXPECT_NE(fitting->GetCatItem(), nullptr);
            EXPECT_GT(fitting->GetR_ItemPrice(), 0) << fitting->GetR_CatSymbol().toStdString();
            numbers << fitting->GetR_CatSymbol();
        }
        return numbers;
    };
    // Keeps the pipes by symbol for the join of two pipe families after the loop.
    std::map<QString, TCatPipeItem *> found;
    for (const char *symbol : {"ST", "CU", "PEX", "MV"}) {
        SCOPED_TRACE(symbol);
        TCatPipeItem *pipe = nullptr;
        ASSERT_TRUE(pipes.FindPipeCatItemBySymbol(QString::fromLatin1(symbol), pipe));
        found[QString::fromLatin1(symbol)] = pipe;
        EXPECT_TRUE(pipe->GetHasConnData());
        for (quint8 a = 0; a < pipe->GetDnCount(); ++a) {
            // Only pairs with b up to a, so the larger size comes first and equal sizes are
            // included. A pipe with four sizes gives ten pairs: four couplings and six reducers.
            for (quint8 b = 0; b <= a; ++b) {
                TFittItems list;
                // The check result is shared state, so it is cleared before each joint; an earlier
                // joint must not decide the outcome of the next.
                ClearCheckResult();
                EXPECT_TRUE(AddJointFittings(*pipe, DZ, DZ, a, b, list, nullptr, JointFlags::Ordinary, 0)) << a << "/" << b;
                const QStringList numbers = placed(list);
                EXPECT_EQ(numbers.size(), 1) << numbers.join(' ').toStdString();
                // The coupling, or the reducer from the larger size to the smaller.
                const QString expected = a == b ? pipe->GetDnItem(a)->GetSymbol()
                                                : pipe->GetDnItem(a)->GetSymbol() + QLatin1Char('-') + pipe->GetDnItem(b)->GetSymbol();
                // The order number ends in the size of the coupling, or in both sizes for a
                // reducer, as in PEX-RED-25x2.3-16x2. The list may be empty here because the count
                // above is not fatal, so it is tested before its first entry is read.
                if (pipe->GetPipesConn() != 0 && !numbers.isEmpty())
                    EXPECT_TRUE(numbers[0].endsWith(expected)) << numbers[0].toStdString();
            }
            const quint8 nominal = pipe->RowToNominalIndex(a);
            // For both thread kinds, the nominal size of the row and its two neighbours are tried.
            // The lower neighbour is held at 0, since 0 minus 1 would wrap to 255 in a quint8.
            for (qint32 thread : {AG, IG})
                for (quint8 size : {quint8(nominal > 0 ? nominal - 1 : 0), nominal, quint8(nominal + 1)}) {
                    if (GetNominalDn(size) > 50) // the threads end at 2 inches
                        continue;
                    TFittItems list;
                    ClearCheckResult();
                    EXPECT_TRUE(AddJointFittings(*pipe, DZ, thread, a, size, list, nullptr, JointFlags::Ordinary, 0))
                        << int(a) << " to " << thread << " " << int(size);
                    // One fitting may be enough, and two are accepted where the thread has another
                    // size than the pipe end. The call also checks item and price of each.
                    EXPECT_LE(placed(list).size(), 2);
                }
        }
    }
    // Steel DN 20 to PE-X 16x2: a reducing socket on the steel, a detachable adapter on the PE-X.
    TFittItems steelList, plasticList;
    // Rows 2 and 1 are steel DN 20 and PE-X 16x2. The fittings are kept apart by the pipe they
    // belong to: the steel side steps down from 20 to 15, and the PE-X side meets it with a thread
    // of 15.
    JoinPipes(found["ST"], found["PEX"], DZ, DZ, 2, 1, steelList, plasticList, nullptr, nullptr, 0);
    EXPECT_EQ(placed(steelList), QStringList{QStringLiteral("RED-MUFFE-20-15")});
    EXPECT_EQ(placed(plasticList), QStringList{QStringLiteral("PEX-VS-AG-16x2-15")});
    EXPECT_EQ(diagnostics.Count(), 0);
}

// A run of a shipped pipe type in a row, 3 m long, ready for the calculation.
class TShippedPipeType : public TProjectPipeType {
public:
    // Keeps only the pointer; the pipe belongs to the catalogue of its module, which has to
    // outlive this object.
    explicit TShippedPipeType(TCatPipeItem *pipe) : Pipe(pipe) {}
    TProjectPipe *GetCatPipe() const override { return Pipe; }
    // The symbol is what groups the fittings in the bill. Without a pipe it is empty.
    QString GetDisplaySymbol() const override { return Pipe ? Pipe->GetSymbol() : QString(); }
    TCatPipeItem *Pipe;
};

class TShippedRun : public TDatPipe {
public:
    // Sets up a run in a given row of the pipe's size table. The calculation data is created first
    // and released by the destructor, so each run owns its own; the length is handed over as text,
    // as D_ForL takes it.
    TShippedRun(TProjectPipeType *type, quint8 row) : Type(type)
    {
        InitCalcData();
        SetR_DnIndexPrim(row);
        SetD_ForL(QStringLiteral("3"));
    }
    ~TShippedRun() override { FreeCalcData(); }
    TProjectPipeType *GetPipeTypeItem() const override { return Type; }
    // Not owned. The type has to be declared before the runs that use it, so that it is destroyed
    // after them.
    TProjectPipeType *Type;
};

// The fittings handed to the bill, as "pipe: order number".
class TBilledFittings : public TMaterialLists {
public:
    // Items billed without a pipe group are ignored; the test is about fittings, which arrive
    // through the group call.
    void AddInstItemBySymbol(TMaterialSetKind, const QString &, TCustomDatInstItem *) override {}
    void AddInstItemToGroup(TMaterialSetKind set, const QString &pipeSymbol, const QString &, TCustomDatInstItem *item) override
    {
        // Other material sets, such as the pipes themselves, are passed over, and so are items
        // that are not fittings.
        if (set == TMaterialSetKind::Fittings)
            if (auto *fitting = dynamic_cast<TDataFittItem *>(item))
                Billed << pipeSymbol + QStringLiteral(": ") + fitting->GetR_CatSymbol();
    }
    // Grows in the order of the calls, which the test compares as well, so a change in the order
    // of billing shows up as a failure.
    QStringList Billed;
};

// With the fitting list on, the bill of pipe runs lists the shipped fittings that join them: a
// PE-X run going on smaller gets its reducer, a steel run going on in PE-X its reducing socket and
// the PE-X its threaded adapter; runs going on in the same size need none.
TEST_F(ShippedCataloguesTest, PipeRunsBillTheirJointFittings)
{
    TDM_CatDzt valves;
    valves.LoadCatalogues(true);
    TDM_CatFitt fittings;
    fittings.LoadCatalogues(true);
    TDM_CatPipes pipes;
    pipes.LoadCatalogues(true);
    pipes.LoadEditableCatalogue(true);
    TCatPipeItem *steel = nullptr, *plastic = nullptr;
    ASSERT_TRUE(pipes.FindPipeCatItemBySymbol(QStringLiteral("ST"), steel));
    ASSERT_TRUE(pipes.FindPipeCatItemBySymbol(QStringLiteral("PEX"), plastic));
    TDM_DatPipesCommon settings;
    // The fitting list is switched on before the runs are collected. The runs are not passed this
    // module, so the setting reaches them only while it exists.
    settings.SetFittingList(true);
    TErrorsWriter diagnostics;
    TErrorsWriterScope scope(&diagnostics);
    TShippedPipeType steelType(steel), plasticType(plastic);
    // PE-X 25x2.3 on to 16x2, steel DN 20 on to PE-X 16x2, PE-X 20x2 on to 20x2.
    TShippedRun large(&plasticType, 4), small(&plasticType, 1), fe(&steelType, 2), pe(&plasticType, 1);
    TShippedRun same(&plasticType, 3), sameNext(&plasticType, 3);
    // Each run is linked to the one it goes on in; this pairing of sizes and types is what decides
    // which fittings are needed.
    large.AddNextItem(&small);
    fe.AddNextItem(&pe);
    same.AddNextItem(&sameNext);
    TBilledFittings bill;
    // Directs the billing of the runs to the recording list for as long as the scope lives.
    TMaterialListsScope lists(&bill);
    // The collection has two passes, and each goes over the six runs before the next one starts,
    // so in the second pass every run has already been through the first.
    for (TShippedRun *run : {&large, &small, &fe, &pe, &same, &sameNext})
        run->CollectMaterials();
    for (TShippedRun *run : {&large, &small, &fe, &pe, &same, &sameNext})
        run->CollectMaterials2();
    // Three fittings from two of the three joints: one reducer, then a reducing socket and an
    // adapter. The pair of equal size adds no entry, which the exact comparison proves.
    EXPECT_EQ(bill.Billed, QStringList({QStringLiteral("PEX: PEX-RED-25x2.3-16x2"), QStringLiteral("ST: RED-MUFFE-20-15"),
                                        QStringLiteral("PEX: PEX-VS-AG-16x2-15")}));
    EXPECT_EQ(diagnostics.Count(), 0);
}

// A faulty source stops the generator with the file, the line and the fault, never a file with a
// silently wrong item.
TEST(CatalogueSourceTest, FaultySourcesAreRefusedWithTheirLine)
{
    RegisterCatalogueGeneratorClasses();
    struct TCase {
        const char *Text;
        const char *Message; // part of the message
    };
    const TCase cases[] = {
        {"# nur Kommentar\n", "no header line"},
        {"Symbol\tSymbol\n", "repeated column \"Symbol\""},
        {"Symbol\tLamSW\nA\t1\t2\n", "t.tsv:2: 3 cells, the header names 2"},
        {"Symbol\tLamSW\nA\tviel\n", "t.tsv:2: \"LamSW\" cannot take \"viel\""},
        {"Symbol\tLambda\nA\t1\n", "t.tsv:2: the item has no property \"Lambda\""},
        {"Symbol\tVisible\nA\tja\n", "t.tsv:2: \"Visible\" cannot take \"ja\""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Text);
        // Reading and applying both happen inside the call, because some faults are raised by
        // FromText and others only when a row is applied to an item.
        const QString message = MessageOf<ECatalogueSource>([&] {
            const TCatalogueSource source = TCatalogueSource::FromText(QString::fromUtf8(c.Text), QStringLiteral("t.tsv"));
            TCatBCMatLamItem item;
            for (qint32 row = 0; row < source.RowCount(); ++row)
                source.Apply(row, item);
        });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << message.toStdString();
    }
}

// Units in brackets are not part of the column name; empty cells leave the item's value.
TEST(CatalogueSourceTest, UnitsAndEmptyCells)
{
    RegisterCatalogueGeneratorClasses();
    const TCatalogueSource source = TCatalogueSource::FromText(
        QStringLiteral("# Quelle\nSymbol\tLamSW [W/(m·K)]\tRo [kg/m³]\r\nA\t0.5\t\r\n\nB\t\t1200\n"), QStringLiteral("t.tsv"));
    ASSERT_EQ(source.Columns(), (QStringList{QStringLiteral("Symbol"), QStringLiteral("LamSW"), QStringLiteral("Ro")}));
    ASSERT_EQ(source.RowCount(), 2);
    EXPECT_EQ(source.LineOf(1), 5);
    TCatBCMatLamItem a;
    // The value of a new item is remembered before the row is applied, as the row leaves the Ro
    // cell empty and must not change it.
    const double ro = a.GetRo();
    source.Apply(0, a);
    EXPECT_EQ(a.GetSymbol(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(a.GetLamSW(), 0.5);
    // A value that is not set may be NaN, which is unequal even to itself, so the case of both
    // being NaN is accepted separately.
    EXPECT_TRUE(a.GetRo() == ro || (std::isnan(a.GetRo()) && std::isnan(ro)));
    TCatBCMatLamItem b;
    // The third argument names columns to be left out. The symbol B of the row is therefore not
    // taken over, while the Ro of 1200 is.
    source.Apply(1, b, {QStringLiteral("Symbol")});
    EXPECT_TRUE(b.GetSymbol().isEmpty());
    EXPECT_DOUBLE_EQ(b.GetRo(), 1200);
}

// A symbol given twice in a source is a fault: the second item would hide behind the first.
TEST(CatalogueSourceTest, RepeatedSymbolIsRefused)
{
    RegisterCatalogueGeneratorClasses();
    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath(QStringLiteral("Producenci.tsv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Symbol\tDescription\nStandard\tA\nSTANDARD\tB\n");
    file.close();
    TCat cat;
    const QString message = MessageOf<ECatalogueSource>(
        [&] { BuildShippedCatalogue(*FindShippedCatalogue(QStringLiteral("Producenci.pro")), folder.path(), cat); });
    EXPECT_TRUE(message.contains(QStringLiteral("Producenci.tsv:3: symbol \"STANDARD\" repeated"))) << message.toStdString();
}

// A valve source that would give a wrong item is refused with its line: an unknown kind or DN, a
// kv given twice or not at all, presets whose kv does not fall, a DN without presets, a manifold
// whose bars are not a manifold body listed before it, a body without rows, with a row repeated,
// an outlet count out of range or a row without order number or price.
TEST(CatalogueSourceTest, FaultyValveSourcesAreRefused)
{
    RegisterCatalogueGeneratorClasses();
    // The base set: A is a valve with a fixed kv, B one with presets. B has neither Zeta nor Kv in
    // the size table, as its kv values come from the preset table, most open first with 0.6 and
    // then 0.05.
    const QByteArray items = "Symbol\tArt\tTyp\tDescription\nA\tKv\t5\tHahn\nB\tVoreinstellung\t117\tVentil\n";
    const QByteArray sizes = "Item\tDN\tCatSymbol\tZeta\tKv\nA\t15\tA-15\t0.2\t\nB\t15\tB-15\t\t\n";
    const QByteArray presets = "Item\tDN\tSymbol\tKv\nB\t15\tN\t0.6\nB\t15\t1\t0.05\n";
    const QByteArray noBodies = "Item\tDN1\tDN2\tN\tCatSymbol\tItemPrice\n";
    const QByteArray manifold = "Symbol\tArt\tTyp\tDescription\tMatSetSymbol\nK\tVerteilerbalken\t0\tBalken\t\n"
                                "M\tVerteiler\t31\tVerteiler\tK\n";
    const QByteArray manifoldSizes = "Item\tDN\tCatSymbol\tZeta\tKv\tD_Nmin\tD_Nmax\nM\t20\tM-20\t1.5\t\t2\t12\n";
    // Each body row is one outlet count, here 2 and 3, with its order number and price.
    const QByteArray bodies = "Item\tDN1\tDN2\tN\tCatSymbol\tItemPrice\nK\t20\t15\t2\tK-2\t60\nK\t20\t15\t3\tK-3\t70\n";
    const QByteArray controller = "Symbol\tArt\tTyp\tDescription\nD\tDifferenzdruckregler\t7\tRegler\n";
    // The controller has a kv range in its size row instead of a single kv; its presets are set
    // values of pressure difference, which must rise from row to row.
    const QByteArray controllerSizes = "Item\tDN\tCatSymbol\tZeta\tKv\tKvmin\tKvmax\nD\t15\tD-15\t\t\t0.032\t1.6\n";
    const QByteArray regulator = "Symbol\tArt\tTyp\tDescription\nF\tDurchflussregler\t9\tRegler\n";
    const QByteArray regulatorSizes = "Item\tDN\tCatSymbol\tZeta\tKv\nF\t15\tF-15\t\t\n";
    struct TCase {
        QByteArray Items, Sizes, Presets;
        const char *Message;
        // Stands last with a default, so that only the manifold cases need to state it. The
        // default has a header and no rows.
        QByteArray Bodies = "Item\tDN1\tDN2\tN\tCatSymbol\tItemPrice\n";
    };
    // Four device kinds have an accepted case: plain and preset valves, the manifold, the
    // controller and the regulator. The other cases change one table each. The regulator is
    // refused when its nominal flows fall from 0.2 to 0.1, and a valve when its kv rises from 0.05
    // to 0.6.
    const TCase cases[] = {
        {items, sizes, presets, ""},
        {manifold, manifoldSizes, presets, "", bodies},
        {"Symbol\tArt\tTyp\tDescription\tMatSetSymbol\nM\tVerteiler\t31\tVerteiler\tK\nK\tVerteilerbalken\t0\tBalken\t\n",
         manifoldSizes, presets, "Armatura.tsv:2: \"K\" is no manifold body listed before the item", bodies},
        {manifold, manifoldSizes, presets, "Armatura.tsv:2: the manifold body has no rows", noBodies},
        {manifold, manifoldSizes, presets, "Armatura_Verteilerbalken.tsv:3: row repeated", noBodies + "K\t20\t15\t2\tK-2\t60\nK\t20\t15\t2\tK-2\t60\n"},
        {manifold, manifoldSizes, presets, "Armatura_Verteilerbalken.tsv:2: the number of outlets", noBodies + "K\t20\t15\t1\tK-1\t60\n"},
        {manifold, manifoldSizes, presets, "Armatura_Verteilerbalken.tsv:2: no nominal diameter", noBodies + "K\t17\t15\t2\tK-2\t60\n"},
        {manifold, manifoldSizes, presets, "Armatura_Verteilerbalken.tsv:2: a body row needs", noBodies + "K\t20\t15\t2\tK-2\t\n"},
        {controller, controllerSizes, "Item\tDN\tSymbol\tKv\tdPst\nD\t15\t5\t\t5\nD\t15\t10\t\t10\n", ""},
        {controller, controllerSizes, "Item\tDN\tSymbol\tKv\tdPst\nD\t15\t10\t\t10\nD\t15\t5\t\t5\n",
         "Armatura_Voreinstellung.tsv:3: the set value must"},
        {controller, controllerSizes, "Item\tDN\tSymbol\tKv\tdPst\n", "Armatura_DN.tsv:2: DN 15 has no presets"},
        {regulator, regulatorSizes, "Item\tDN\tSymbol\tKv\tD_Qmax\nF\t15\t100\t0.26\t0.1\nF\t15\t200\t0.52\t0.2\n", ""},
        {regulator, regulatorSizes, "Item\tDN\tSymbol\tKv\tD_Qmax\nF\t15\t200\t0.52\t0.2\nF\t15\t100\t0.26\t0.1\n",
         "Armatura_Voreinstellung.tsv:3: the kv must be positive and the nominal flow"},
        {regulator, regulatorSizes, "Item\tDN\tSymbol\tKv\tD_Qmax\nF\t15\t100\t\t0.1\n",
         "Armatura_Voreinstellung.tsv:2: the kv must be positive"},
        {"Symbol\tArt\tTyp\tDescription\nA\tKlappe\t5\tHahn\n", sizes, presets, "Armatura.tsv:2: unknown kind \"Klappe\""},
        {items, "Item\tDN\tCatSymbol\tZeta\tKv\nA\t17\tA-17\t0.2\t\n", presets, "Armatura_DN.tsv:2: no nominal diameter DN 17"},
        {items, "Item\tDN\tCatSymbol\tZeta\tKv\nA\t15\tA-15\t0.2\t3\n", presets, "Armatura_DN.tsv:2: give either"},
        {items, "Item\tDN\tCatSymbol\tZeta\tKv\nA\t15\tA-15\t\t\n", presets, "Armatura_DN.tsv:2: give either"},
        {items, sizes, "Item\tDN\tSymbol\tKv\nB\t15\t1\t0.05\nB\t15\tN\t0.6\n", "Armatura_Voreinstellung.tsv:3: the kv must"},
        {items, sizes, "Item\tDN\tSymbol\tKv\nB\t20\tN\t0.6\n", "Armatura_DN.tsv:3: DN 15 has no presets"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Message);
        QTemporaryDir folder;
        for (const auto &[name, text] : {std::pair{"Armatura.tsv", c.Items}, std::pair{"Armatura_DN.tsv", c.Sizes},
                                         std::pair{"Armatura_Voreinstellung.tsv", c.Presets},
                                         std::pair{"Armatura_Verteilerbalken.tsv", c.Bodies}}) {
            QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        TCat cat;
        QString message;
        try {
            BuildShippedCatalogue(*FindShippedCatalogue(QStringLiteral("Armatura.dzt")), folder.path(), cat);
        } catch (const ECatalogueSource &e) {
            message = e.Message();
        }
        if (*c.Message == 0) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            // The number of line ends less one for the header is the number of items: two for the
            // base table. It would miscount a table whose last row had no line end.
            EXPECT_EQ(cat.GetCount(), c.Items.count('\n') - 1) << "one item per source row";
        } else {
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << message.toStdString();
        }
    }
}

// A station source that disagrees with itself is refused with its line: a month missing or given
// twice, a month out of range, an annual figure that does not follow from the months.
TEST(CatalogueSourceTest, FaultyStationSourcesAreRefused)
{
    RegisterCatalogueGeneratorClasses();
    const QByteArray header = "Symbol\tD_ActiCountry\tStNum\tD_GeoN\tD_GeoE\tD_YearAverDBT\tD_MinAverMDBT\tD_MaxAverMDBT\n";
    QByteArray months = "Item\tMonat\tMDBT\tAverMDRH\n";
    // Month m has a mean of m degrees, which makes the annual figures easy to follow: the sum is
    // 78, the mean 6.5, the lowest 1 and the highest 12, just as the station row below states
    // them.
    for (int m = 1; m <= 12; ++m)
        months += "A\t" + QByteArray::number(m) + "\t" + QByteArray::number(m) + "\t80\n";
    const QByteArray station = header + "A\tPL\t1\t52\t21\t6.5\t1\t12\n";
    struct TCase {
        QByteArray Stations, Months;
        const char *Message;
    };
    const TCase cases[] = {
        {station, months, ""},
        {header + "A\tPL\t1\t52\t21\t6.5\t0\t12\n", months, "StacjeMeteorologiczne.tsv:2: the annual mean"},
        {header + "A\tPL\t1\t52\t21\t7\t1\t12\n", months, "StacjeMeteorologiczne.tsv:2: the annual mean"},
        {station, months + "A\t12\t3\t80\n", "StacjeMeteorologiczne_Monate.tsv:14: month 12 repeated"},
        {station, months + "A\t13\t3\t80\n", "StacjeMeteorologiczne_Monate.tsv:14: no month 13"},
        {station, months + "B\t1\t3\t80\n", "StacjeMeteorologiczne_Monate.tsv:14: no station \"B\""},
        {station, months.left(months.lastIndexOf("A\t12")), "StacjeMeteorologiczne.tsv:2: month 12 missing"},
        {station, "Item\tMonat\tMDBT\tAverMDRH\nA\t1\t1\t120\n", "StacjeMeteorologiczne_Monate.tsv:2: a temperature"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Message);
        QTemporaryDir folder;
        for (const auto &[name, text] : {std::pair{"StacjeMeteorologiczne.tsv", c.Stations},
                                         std::pair{"StacjeMeteorologiczne_Monate.tsv", c.Months}}) {
            QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        TCat cat;
        QString message;
        try {
            BuildShippedCatalogue(*FindShippedCatalogue(QStringLiteral("StacjeMeteorologiczneNowe.smn")), folder.path(), cat);
        } catch (const ECatalogueSource &e) {
            message = e.Message();
        }
        if (*c.Message == 0) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            // The month rows must join the station they name and not become items, so a single
            // station gives a catalogue of one.
            EXPECT_EQ(cat.GetCount(), 1);
        } else {
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << message.toStdString();
        }
    }
}

} // namespace
