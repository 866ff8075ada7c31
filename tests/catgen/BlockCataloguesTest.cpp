/*
 * Generates the shipped catalogues and their picture and block files into one folder, then tests
 * them from several sides. The files must load, be written back byte for byte and paint visible
 * symbols. The names the product modules look for must match what is shipped, and the symbols that
 * catalogue items carry must lead to blocks of the right kind. The tests share the generated
 * folder through the static Data, which is filled before the first test and checked for a
 * generation fault before each one. Load and BlockIn turn a missing file or symbol into a null
 * pointer that the tests assert on.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "BlockCatalogues.h"
#include "CatalogueGenerator.h"
#include "ShippedDataFolder.h"

#include "catalogue/catalogues/CompanionCatalogues.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/modules/CatWithDocModules.h"
#include "catalogue/producers/CatProducersModule.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/GraphRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "pipes/CatPipesModule.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/heatsources/CatHeatSourceItem.h"
#include "rooms/heatsources/CatHeatSourcesModule.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/constructions/DMCatUFPlates.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "valves/items/CatDztOrFittItem0.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/ValveBlocks.h"

#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

// The shipped data with the pictures and blocks, written once for the suite.
class BlockCataloguesTest : public ::testing::Test {
protected:
    // Generation runs once, before the first test. The graph classes are registered ahead of it,
    // and the folder object exists before the block catalogues are written into its path.
    static void SetUpTestSuite()
    {
        RegisterGraphClasses();
        Data = new TShippedDataFolder;
        try {
            GenerateShippedBlockCatalogues(Data->Folder.path());
        } catch (const ECatalogueSource &e) {
            // The exception's text is kept instead of being reported here, so SetUp can fail every
            // test with the reason.
            Data->Fault = e.Message();
        }
    }
    static void TearDownTestSuite()
    {
        // The fixture owns Data through a raw static pointer, so the suite that created it must
        // also release it, after its last test.
        delete Data;
        Data = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works on a
    // half-written folder.
    void SetUp() override { ASSERT_TRUE(Data->Fault.isEmpty()) << Data->Fault.toStdString(); }

    static QByteArray Bytes(const QString &file)
    {
        // A file that can't be opened gives an empty array, so comparing it with a catalogue that
        // has content fails as an ordinary expectation.
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // A block of the shipped file by symbol, loaded as the program loads it.
    static std::unique_ptr<TCat> Load(const QString &fileName)
    {
        auto cat = std::make_unique<TCat>();
        cat->SetAllowDuplicates(true);
        // On a failed load the partly filled catalogue is destroyed with its unique_ptr and the
        // caller gets nullptr, so callers assert on the result before they use it.
        if (!cat->LoadFromFile(Data->FilePath(fileName), &BlockCatalogueVerInfo(), false, true))
            return nullptr;
        return cat;
    }

    // Shared state of all tests here. They read the generated files but write their own output to
    // other folders, so one test can't change what the next one sees.
    static TShippedDataFolder *Data;
};

TShippedDataFolder *BlockCataloguesTest::Data = nullptr;

// Gives nullptr for a null catalogue, an unknown symbol and an item that is not a block alike, so
// one check by the caller covers all three. The block still belongs to the catalogue and must not
// outlive it.
const ICatBlockItem *BlockIn(TCustomCat *cat, const QString &symbol)
{
    TCatItem *item = cat ? cat->FindByDisplaySymbol(symbol, true) : nullptr;
    return IsCatBlockItem(item) ? dynamic_cast<const ICatBlockItem *>(item) : nullptr;
}

// Every file loads whole with its entries, no message, and written again gives its own bytes; a
// second run gives the same bytes.
TEST_F(BlockCataloguesTest, EveryFileLoadsWholeAndIsWrittenTheSameAgain)
{
    QTemporaryDir second;
    // The second run goes to its own folder, so its files can be compared with the first run's
    // without replacing them.
    GenerateShippedBlockCatalogues(second.path());
    for (const TShippedBlockCatalogue &shipped : ShippedBlockCatalogues()) {
        SCOPED_TRACE(shipped.FileName.toStdString());
        // Both captures are made anew for each file and before its load, so whatever loading or
        // storing reports is counted against that file. The scope is declared after the writer and
        // therefore ends before the writer is destroyed.
        TMessageCapture boxes;
        TErrorsWriter diagnostics;
        TErrorsWriterScope scope(&diagnostics);
        const std::unique_ptr<TCat> cat = Load(shipped.FileName);
        ASSERT_NE(cat, nullptr);
        // The loop below indexes the expected symbols by the catalogue's own count, so unequal
        // counts must stop the test before it reads past the list.
        ASSERT_EQ(cat->GetCount(), shipped.Symbols.size());
        for (qint32 i = 0; i < cat->GetCount(); ++i) {
            // The comparison goes by position, so a changed order of entries fails as well as a
            // missing one.
            EXPECT_EQ(cat->GetCatItem(i)->GetSymbol(), shipped.Symbols[i]);
            EXPECT_FALSE(cat->GetCatItem(i)->GetDescription().isEmpty());
            EXPECT_TRUE(IsCatBlockItem(cat->GetCatItem(i)));
        }
        const QString again = QDir(second.path()).filePath(QStringLiteral("again.sbl"));
        ASSERT_TRUE(cat->StoreToFile(again, &BlockCatalogueVerInfo(), true));
        // Reading and then storing has to reproduce the generator's output, so a value lost or
        // altered on either side shows up as differing bytes.
        EXPECT_EQ(Bytes(again), Bytes(Data->FilePath(shipped.FileName)));
        // Removed so that the next round can't compare against this catalogue's copy.
        QFile::remove(again);
        // Two independent runs must agree, which would expose output that depends on the time, the
        // folder or an unstable order.
        EXPECT_EQ(Bytes(QDir(second.path()).filePath(shipped.FileName)), Bytes(Data->FilePath(shipped.FileName)));
        EXPECT_TRUE(boxes.Requests.isEmpty()) << boxes.LastText().toStdString();
        EXPECT_EQ(diagnostics.Count(), 0);
    }
}

// Every block draws something: rendered into a picture, each leaves ink in its cell.
TEST_F(BlockCataloguesTest, EveryBlockDrawsItsSymbol)
{
    for (const TShippedBlockCatalogue &shipped : ShippedBlockCatalogues()) {
        const std::unique_ptr<TCat> cat = Load(shipped.FileName);
        ASSERT_NE(cat, nullptr) << shipped.FileName.toStdString();
        for (qint32 i = 0; i < cat->GetCount(); ++i) {
            const auto *block = dynamic_cast<const ICatBlockItem *>(cat->GetCatItem(i));
            ASSERT_NE(block, nullptr);
            QImage image(80, 80, QImage::Format_RGB32);
            // A new QImage has undefined pixels, and the count below takes everything that is not
            // white as ink.
            image.fill(Qt::white);
            {
                // The inner block ends the painter before the pixels are read, so the drawing is
                // complete when it is counted.
                QPainter painter(&image);
                const TReadOnlyDrawingScope readOnly;
                // The 72 by 72 target starts at 4, so it ends at 76 and leaves a margin of 4
                // pixels on each side of the 80 pixel image.
                block->DrawPicture(painter, FitRectToExtents(QRectF(4, 4, 72, 72), block->PictureExtents()));
            }
            int inked = 0;
            // Each comparison adds 0 or 1. Any shade other than pure white counts, so pale edge
            // pixels are ink too.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    inked += image.pixel(x, y) != qRgb(255, 255, 255);
            // At least 41 of the 6400 pixels must be inked. A single thin line across the 72 pixel
            // cell passes with about 72, while a few stray dots do not.
            EXPECT_GT(inked, 40) << shipped.FileName.toStdString() << " " << cat->GetCatItem(i)->GetSymbol().toStdString();
        }
    }
}

// The picture and block catalogues the start-up loads after the product catalogues, by the file
// names the modules give them: every one is shipped and loads.
TEST_F(BlockCataloguesTest, EveryCompanionTheStartUpLooksForIsShipped)
{
    // The modules are opened so that their picture and block catalogues receive their file names,
    // which the loop below reads back with GetFileName.
    TDM_CatProducers producers;
    producers.OpenCatalogues(Data->Folder.path(), true);
    TDM_CatPipes pipes;
    pipes.LoadCatalogues(true);
    TDM_CatDzt valves;
    valves.LoadCatalogues(true);
    TDM_CatRadiators radiators;
    radiators.LoadRadiatorCatalogues(true, true);
    TDM_CatUFSystemElements elements;
    elements.OpenIndexedCatalogue(true, false, true, true);
    TDM_CatUFSystems systems;
    systems.OpenIndexedCatalogue(true, false, true, true);
    TDM_CatAutomationSystems automation;
    automation.OpenIndexedCatalogue(true, false, true, true);
    TDM_CatAutomationSystemsElements automationElements;
    automationElements.OpenIndexedCatalogue(true, false, true, true);
    TDM_CatBCMatLam materials;
    materials.LoadCatalogue(true);
    TDM_CatUFPlates plates;
    plates.OpenIndexedCatalogue(true, false, true, false);
    TDM_CatHeatSourcesCO heatSources;
    // Choosing the names is enough here, because the loop below loads each companion itself.
    heatSources.ChooseFileNames();

    // Each catalogue is paired with the index passed along when it is loaded; nullptr stands for a
    // block catalogue loaded without one. The pointers are borrowed from the module objects above,
    // which must stay alive until the loop is done.
    const std::vector<std::pair<TCat *, TIndCat *>> companions = {
        {producers.CatPictures(), producers.IndCatPictures()},
        {pipes.CatPictures, pipes.IndCatPictures},
        {valves.CatPictures(), valves.IndCatPictures()},
        {valves.CatBlocks(), nullptr},
        {radiators.CatPictures, radiators.IndCatPictures},
        {radiators.CatBlocks, radiators.IndCatBlocks},
        {elements.CatPictures(), elements.IndCatPictures()},
        {elements.CatBlocks(), nullptr},
        {systems.CatPictures(), systems.IndCatPictures()},
        {systems.CatBlocks(), nullptr},
        {automation.CatPictures(), automation.IndCatPictures()},
        {automation.CatBlocks(), nullptr},
        {automationElements.CatPictures(), automationElements.IndCatPictures()},
        {automationElements.CatBlocks(), nullptr},
        {materials.CatPictures, materials.IndCatPictures},
        {plates.CatPictures(), plates.IndCatPictures()},
        {heatSources.CatBlocks, heatSources.IndCatBlocks},
        {heatSources.CatPictures, heatSources.IndCatPictures},
    };
    // Collects the names the modules ask for, so that the last loop can check the opposite
    // direction, from shipped file to module.
    QStringList names;
    for (const auto &[cat, index] : companions) {
        ASSERT_NE(cat, nullptr);
        const QString name = cat->GetFileName();
        SCOPED_TRACE(name.toStdString());
        names << name;
        EXPECT_NE(FindShippedBlockCatalogue(name), nullptr);
        // Emptied first, so that the count compared below comes from this load and not from
        // entries the module had already read.
        cat->Clear(false);
        ASSERT_TRUE(LoadBlockCatalogue(cat, index));
        // The check for a shipped file above does not stop the test, so the lookup may be null
        // here. The -1 then fails the comparison, since no count is negative, without
        // dereferencing the pointer.
        EXPECT_EQ(cat->GetCount(), FindShippedBlockCatalogue(name) ? FindShippedBlockCatalogue(name)->Symbols.size() : -1);
    }
    // Nothing is shipped that no module looks for.
    for (const TShippedBlockCatalogue &shipped : ShippedBlockCatalogues())
        EXPECT_TRUE(names.contains(shipped.FileName)) << shipped.FileName.toStdString();
}

// Each picture, diagram block and plan block an item of a shipped catalogue names is in the
// picture or block catalogue of its module, of the right drawing kind.
TEST_F(BlockCataloguesTest, EveryItemsPictureAndBlocksAreShipped)
{
    // One row ties a product catalogue to the files in which the symbols of its items must be
    // found.
    struct TCase {
        const char *Catalogue;
        const char *Pictures;
        const char *Blocks; // none: the items name no blocks
    };
    // Picture files can be shared: valves and fittings both use "Ksztaltki.sbl", and the two
    // material catalogues use "Materialy_Obrazki.sbl". The radiators list no block file because
    // they find their blocks by type, which the last test covers.
    const TCase cases[] = {
        {"Producenci.pro", "Producenci.sbl", nullptr},
        {"Rury.pipe", "Rury_Obrazki.sbl", nullptr},
        {"Armatura.dzt", "Ksztaltki.sbl", "Armatura.sbl"},
        {"Ksztaltki.fit", "Ksztaltki.sbl", nullptr},
        {"Grzejniki.rad", "Grzejniki_Obrazki.sbl", nullptr},
        {"Zrodla_Ciepla_CO.hsoCO", "Zrodla_Ciepla_CO_Obrazki.sbl", "Zrodla_Ciepla_CO.sbl"},
        {"Materialy_Lambda.mla", "Materialy_Obrazki.sbl", nullptr},
        {"Materialy_R.mr", "Materialy_Obrazki.sbl", nullptr},
        {"Plytki UF.ufp", "Plytki UF_Obrazki.sbl", nullptr},
        {"Systemy ogrzewania podlogowego.ufs", "Systemy ogrzewania podlogowego_Obrazki.sbl",
         "Systemy ogrzewania podlogowego.sbl"},
        {"Elementy systemow ogrzewania podlogowego.ufse",
         "Elementy systemow ogrzewania podlogowego_Obrazki.sbl", "Elementy systemow ogrzewania podlogowego.sbl"},
        {"Systemy automatyki ogrzewania podlogowego.ufas",
         "Systemy automatyki ogrzewania podlogowego_Obrazki.sbl", "Systemy automatyki ogrzewania podlogowego.sbl"},
        {"Elementy systemow automatyki ogrzewania podlogowego.ufase",
         "Elementy systemow automatyki ogrzewania podlogowego_Obrazki.sbl",
         "Elementy systemow automatyki ogrzewania podlogowego.sbl"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Catalogue);
        const TShippedCatalogue *shipped = FindShippedCatalogue(QString::fromUtf8(c.Catalogue));
        ASSERT_NE(shipped, nullptr);
        TCat items;
        // Product catalogues differ in format, so the version info comes from the shipped entry
        // and not from the block catalogues' shared one.
        ASSERT_TRUE(items.LoadFromFile(Data->FilePath(shipped->FileName), &shipped->Info(), false, true));
        const std::unique_ptr<TCat> pictures = Load(QString::fromUtf8(c.Pictures));
        // Without a block file this stays null and BlockIn answers nullptr, so an item that names
        // a block after all fails its assertion below.
        const std::unique_ptr<TCat> blocks = c.Blocks ? Load(QString::fromUtf8(c.Blocks)) : nullptr;
        ASSERT_NE(pictures, nullptr);
        int pictured = 0;
        for (qint32 i = 0; i < items.GetCount(); ++i) {
            TCatItem *item = items.GetCatItem(i);
            SCOPED_TRACE(item->GetSymbol().toStdString());
            EXPECT_NE(BlockIn(pictures.get(), item->GetPictureSymbol()), nullptr) << item->GetPictureSymbol().toStdString();
            // Counts the items that name a picture; the total is compared with the item count
            // after the loop.
            pictured += !item->GetPictureSymbol().isEmpty();
            // Block symbols are optional, so an empty one is skipped, but one that is given must
            // resolve.
            if (!item->GetBlockForDiagramSymbol().isEmpty()) {
                const ICatBlockItem *block = BlockIn(blocks.get(), item->GetBlockForDiagramSymbol());
                ASSERT_NE(block, nullptr) << item->GetBlockForDiagramSymbol().toStdString();
                EXPECT_TRUE(block->ForDiagram());
            }
            if (!item->GetBlockForPlanSymbol().isEmpty()) {
                const ICatBlockItem *block = BlockIn(blocks.get(), item->GetBlockForPlanSymbol());
                ASSERT_NE(block, nullptr) << item->GetBlockForPlanSymbol().toStdString();
                EXPECT_TRUE(block->ForPlan());
                // A plan block must be for plans alone, whereas the diagram check above does not
                // ask whether the block also serves plans.
                EXPECT_FALSE(block->ForDiagram());
            }
        }
        EXPECT_EQ(pictured, items.GetCount()) << "every item has its picture";
    }
}

// A radiator, a valve, a manifold and a heat source each find their block through their module,
// as the drawings ask for it: the manifold's block for its outlet count.
TEST_F(BlockCataloguesTest, RadiatorValveManifoldAndHeatSourceFindTheirBlocks)
{
    TDM_CatRadiators radiators;
    radiators.LoadRadiatorCatalogues(true, true);
    // Blocks and pictures are loaded in a step of their own after the radiators, because the
    // lookups below search these two catalogues directly.
    ASSERT_TRUE(LoadBlockCatalogue(radiators.CatBlocks, radiators.IndCatBlocks));
    ASSERT_TRUE(LoadBlockCatalogue(radiators.CatPictures, radiators.IndCatPictures));
    // A radiator draws the block of its type (its own block symbols are not stored): the text id
    // of the type, "-PLAN" for the floor plan.
    for (const char *symbol : {"PK22-600", "GA-500", "BH-600"}) {
        SCOPED_TRACE(symbol);
        TCatItem *radiator = nullptr;
        ASSERT_TRUE(radiators.FindRadiatorBySymbol(QString::fromLatin1(symbol), radiator));
        const int type = radiators.LUp_Types->IndexOfId(radiator->GetTyp());
        // A type absent from the look-up has no valid index, so this must hold before GetItem is
        // called with it.
        ASSERT_GE(type, 0);
        // Keeps the part of the id text before the first bar, or all of it if there is none: "A|B"
        // gives "A", and the plan block is then sought as "A-PLAN".
        const QString id = radiators.LUp_Types->GetItem(type)->GetIdStr().section(QLatin1Char('|'), 0, 0);
        const ICatBlockItem *diagram = BlockIn(radiators.CatBlocks, id);
        ASSERT_NE(diagram, nullptr) << id.toStdString();
        EXPECT_TRUE(diagram->ForDiagram());
        const ICatBlockItem *plan = BlockIn(radiators.CatBlocks, id + QStringLiteral("-PLAN"));
        ASSERT_NE(plan, nullptr);
        EXPECT_TRUE(plan->ForPlan());
        EXPECT_NE(BlockIn(radiators.CatPictures, radiator->GetPictureSymbol()), nullptr);
        // The picture the radiator windows show.
        EXPECT_FALSE(radiator->GetPictureBMP().isNull());
    }

    TDM_CatDzt valves;
    valves.LoadCatalogues(true);
    ASSERT_TRUE(LoadBlockCatalogue(valves.CatBlocks(), nullptr));
    ASSERT_TRUE(LoadBlockCatalogue(valves.CatPictures(), valves.IndCatPictures()));
    const TValveBlocks blocks = valves.Blocks();
    TCatDztOrFittItem0 *valve = nullptr;
    ASSERT_TRUE(valves.FindDztCatItem(QStringLiteral("TV-D"), valve));
    TLinesItem *diagram = blocks.FindDiagramBlock(valve->GetBlockForDiagramSymbol(), false, false, false);
    ASSERT_NE(diagram, nullptr);
    // The finder returns the block as a TLinesItem; the cast gives access to the catalogue symbol,
    // which shows that the right block was found and not just some block.
    EXPECT_EQ(static_cast<TCatItem *>(diagram)->GetSymbol(), QStringLiteral("ZAWTERM"));
    EXPECT_NE(blocks.FindPlanBlock(valve->GetBlockForPlanSymbol(), false, false, false), nullptr);
    EXPECT_NE(valve->GetPictureItem(), nullptr) << "the valve's picture in the valve pictures";

    TCatDztOrFittItem0 *manifold = nullptr;
    // Manifolds are looked up by symbol in the same catalogue as the valves.
    ASSERT_TRUE(valves.FindDztCatItem(QStringLiteral("VTV"), manifold));
    // The outlet count is part of the expected symbol, so 2, 7 and 12 must give "ROZDZZ_D_2",
    // "ROZDZZ_D_7" and "ROZDZZ_D_12". One fixed block for all manifolds would fail.
    for (qint32 outlets : {2, 7, 12}) {
        TLinesItem *block = blocks.ManifoldDiagramBlock(manifold->GetBlockForDiagramSymbol(), QString(), manifold->GetTyp(), 0,
                                                        outlets);
        ASSERT_NE(block, nullptr) << outlets;
        EXPECT_EQ(static_cast<TCatItem *>(block)->GetSymbol(), QStringLiteral("ROZDZZ_D_%1").arg(outlets));
    }

    // The shipped combination boiler, through its module's catalogues.
    TDM_CatHeatSourcesCO heatSources;
    // Unlike the companion test, which needs just the file names, this one looks up a real
    // product, so the heat sources themselves are opened and loaded before their blocks and
    // pictures.
    heatSources.OpenIndexedCatalogue(true);
    heatSources.LoadCatalogue(true);
    ASSERT_TRUE(LoadBlockCatalogue(heatSources.CatBlocks, heatSources.IndCatBlocks));
    ASSERT_TRUE(LoadBlockCatalogue(heatSources.CatPictures, heatSources.IndCatPictures));
    TCatHeatSourceCOItem0 *boiler = heatSources.FindHeatSource(QStringLiteral("WHK-KOMBI-24"));
    ASSERT_NE(boiler, nullptr);
    // The boiler is asked for its own block, so this covers the link from the item to its module's
    // block catalogue without the test naming that catalogue.
    TLinesItem *boilerBlock = boiler->GetDiagramBlockItem(false, false, QString());
    ASSERT_NE(boilerBlock, nullptr);
    EXPECT_EQ(static_cast<TCatItem *>(boilerBlock)->GetSymbol(), QStringLiteral("KESSEL"));
    EXPECT_NE(boiler->GetPlanBlockItem(false, false, QString()), nullptr);
    EXPECT_NE(boiler->GetPictureItem(), nullptr);
}

} // namespace
