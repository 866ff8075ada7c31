/*
 * Exercises a catalogue module that keeps documentation, picture and block catalogues beside its
 * main one: how they are named, loaded, stored, searched, cleared and painted, and how a block is
 * picked for an item type. Files go through a temporary data folder and user folder, while
 * formats, new blocks, windows and painting come from program-wide service tables that the tests
 * swap and put back. The main file name has to be set before the companion names are chosen, and
 * the folders before anything is loaded. The last test fixes the byte layout of a price block.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/modules/CatDlg.h"
#include "catalogue/modules/CatWithDocModules.h"
#include "controls/DrawingServices.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <map>

namespace {

// Gives the module under test a file format of its own, so that it can be created without one of
// the program's real modules.
class TTestCompanionModule : public TDM_CatCustomWithBloAndPic {
public:
    using TDM_CatCustomWithBloAndPic::TDM_CatCustomWithBloAndPic;
    TFileVerInfo &GetFileVerInfo() const override
    {
        // A function-local static outlives the callers, so the returned reference stays valid for
        // the whole run.
        static TFileVerInfo info({QStringLiteral("ZRGTSTMO1.00")}, true);
        return info;
    }
};

// The one format object for picture and block files. WriteCatalogue, the services and the check
// that reads a stored file back share it, so what one writes the others accept.
TFileVerInfo &TestBlockFormat()
{
    static TFileVerInfo info({QStringLiteral("ZRGTSTBL1.00")}, true);
    return info;
}

// A block item: marks for diagram and plan and an optional mirrored copy.
class TFakeBlock : public TSDPCatItem, public ICatBlockItem {
public:
    explicit TFakeBlock(const QString &symbol, bool forDiagram = false, bool forPlan = false)
        : FForDiagram(forDiagram)
        , FForPlan(forPlan)
    {
        SetSymbol(symbol);
    }
    QRectF PictureExtents() const override { return QRectF(0, 0, 1, 1); }
    void DrawPicture(QPainter &, const QRectF &) const override {}
    bool ForDiagram() const override { return FForDiagram; }
    bool ForPlan() const override { return FForPlan; }
    // Mirroring in either direction gives the same prepared copy, or null while a test has set
    // none. Without mirroring the result is null even if a copy exists. The class does not free
    // the copy.
    TLinesItem *MirroredBlock(bool vertical, bool horizontal) const override
    {
        return vertical || horizontal ? Mirrored : nullptr;
    }
    bool FForDiagram, FForPlan;
    TLinesItem *Mirrored = nullptr;
};

// Sets up a module whose main catalogue is "A.xyz" and whose folders lie in the test's temporary
// directory, and puts the program-wide folder settings back at the end.
class CatWithDocModulesTest : public TempDirTest {
protected:
    void SetUp() override
    {
        DataFolder = Dir.filePath(QStringLiteral("Dane"));
        UserFolder = Dir.filePath(QStringLiteral("Nutzer"));
        // Creates the data folder on the way to its documentation subfolder. The user folder is
        // not made here.
        QDir().mkpath(DataFolder + QStringLiteral("/Dokumentacja"));
        SetCatalogueDataFolder(DataFolder);
        SetUserCatalogueFolder(UserFolder);
        // The companion names are derived from this one, so it must be set before
        // ChooseCompanionFileNames runs.
        Module.Cat()->SetFileName(QStringLiteral("A.xyz"));
        Module.ChooseCompanionFileNames();
    }
    void TearDown() override
    {
        SetCatalogueDataFolder(SavedData);
        SetUserCatalogueFolder(SavedUser);
    }

    // A catalogue file of registered stand-in items written with a format.
    void WriteCatalogue(const QString &file, TFileVerInfo &format, const QStringList &symbols)
    {
        TCat cat;
        for (const QString &symbol : symbols) {
            auto *item = new TCatDocItem();
            item->SetSymbol(symbol);
            cat.AddItem(item, true);
        }
        // The catalogue was filled by hand instead of from a file, so its loaded state is set by
        // hand too.
        cat.SetNotLoaded(false);
        // A failed ASSERT leaves just this helper, not the calling test, which then goes on with
        // the file missing.
        ASSERT_TRUE(cat.StoreToFile(file, &format, true));
    }

    TCatBlockServices WithFormat() const
    {
        // Just the format is filled in; the other services stay empty, which is enough for loading
        // and storing.
        TCatBlockServices services;
        services.BlockCatalogueFormat = [] { return &TestBlockFormat(); };
        return services;
    }

    TMessageCapture Messages;
    // These initialisers run when the fixture is constructed, before SetUp changes the folders, so
    // they hold the values that TearDown has to restore.
    QString SavedData = CatalogueDataFolder();
    QString SavedUser = UserCatalogueFolder();
    QString DataFolder, UserFolder;
    TTestCompanionModule Module;
};

TEST_F(CatWithDocModulesTest, CompanionsAreNamedAfterTheCatalogue)
{
    EXPECT_EQ(Module.CatDoc()->GetFileName(), QStringLiteral("A.cdoc"));
    EXPECT_EQ(Module.CatPictures()->GetFileName(), QStringLiteral("A_Obrazki.sbl"));
    EXPECT_EQ(Module.CatBlocks()->GetFileName(), QStringLiteral("A.sbl"));
    // Besides getting names, the companions are linked: the main catalogue knows the pictures and
    // the index knows the blocks.
    EXPECT_EQ(Module.Cat()->GetPicturesCat(), Module.CatPictures());
    EXPECT_EQ(Module.IndCat()->GetBlocksCat(), Module.CatBlocks());

    TTestCompanionModule other;
    // A name without an extension works as a base too: "Katalog" gives "Katalog.cdoc" and
    // "Katalog_Obrazki.sbl".
    other.Cat()->SetFileName(QStringLiteral("Katalog"));
    other.CatBlocks()->SetFileName(QStringLiteral("Eigene Blöcke.sbl"));
    other.ChooseCompanionFileNames();
    EXPECT_EQ(other.CatBlocks()->GetFileName(), QStringLiteral("Eigene Blöcke.sbl")) << "a name set before is kept";
    EXPECT_EQ(other.CatDoc()->GetFileName(), QStringLiteral("Katalog.cdoc"));
    EXPECT_EQ(other.CatPictures()->GetFileName(), QStringLiteral("Katalog_Obrazki.sbl"));
}

TEST_F(CatWithDocModulesTest, ItemsFindTheirDocumentsInTheDocumentationCatalogue)
{
    TCat docs;
    auto *viewer = new TCatDocViewerItem();
    viewer->SetSymbol(QStringLiteral("HK-1"));
    auto *doc = new TDocItem();
    doc->SetCaption(QStringLiteral("Datenblatt"));
    // The documents hang below a viewer item, and that item's symbol is what ties them to a
    // catalogue item.
    viewer->AddDocItem(doc);
    docs.AddItem(viewer, true);
    docs.SetNotLoaded(false);
    // The folder and name are the ones the module looks for, since its documentation catalogue is
    // called "A.cdoc".
    ASSERT_TRUE(docs.StoreToFile(DataFolder + QStringLiteral("/Dokumentacja/A.cdoc"), &DocCatalogueFileVerInfo(), true));

    auto *item = new TSDPCatItem();
    // Lower case on purpose: "hk-1" has to find the documents stored under "HK-1".
    item->SetSymbol(QStringLiteral("hk-1"));
    Module.Cat()->AddItem(item, true);
    auto *without = new TSDPCatItem();
    without->SetSymbol(QStringLiteral("HK-2"));
    Module.Cat()->AddItem(without, true);
    EXPECT_EQ(item->GetDocItems(), nullptr) << "documentation not opened";

    Module.OpenIndexedCatalogue(true, true, false, false);
    TObjectCollection *found = item->GetDocItems();
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->Count(), 1);
    EXPECT_EQ(found->ItemAs<TDocItem>(0)->GetCaption(), QStringLiteral("Datenblatt"));
    // An item without an entry in the documentation gets null, not an empty collection, so callers
    // must test for it.
    EXPECT_EQ(without->GetDocItems(), nullptr);
}

TEST_F(CatWithDocModulesTest, OnlyLoadedCompanionsAreWrittenToTheUsersFolder)
{
    TScopedValue services(CatBlockServices(), WithFormat());
    // Nothing has been loaded yet, so storing must not leave empty files in the user folder.
    Module.StoreExtraCatalogues(true);
    EXPECT_FALSE(QFile::exists(UserFolder + QStringLiteral("/A_Obrazki.sbl")));
    EXPECT_FALSE(QFile::exists(UserFolder + QStringLiteral("/A.sbl")));

    // The sources are written to the data folder, so a file that turns up in the user folder can
    // come only from StoreExtraCatalogues.
    WriteCatalogue(DataFolder + QStringLiteral("/A_Obrazki.sbl"), TestBlockFormat(), {QStringLiteral("P1")});
    WriteCatalogue(DataFolder + QStringLiteral("/A.sbl"), TestBlockFormat(), {QStringLiteral("B1"), QStringLiteral("B2")});
    Module.LoadCatalogue(true, false, true, false);
    ASSERT_EQ(Module.CatPictures()->GetCount(), 1);
    EXPECT_EQ(Module.CatBlocks()->GetCount(), 0) << "blocks not asked for";
    Module.StoreExtraCatalogues(true);
    EXPECT_TRUE(QFile::exists(UserFolder + QStringLiteral("/A_Obrazki.sbl")));
    EXPECT_FALSE(QFile::exists(UserFolder + QStringLiteral("/A.sbl"))) << "never loaded, never written";
    // No temporary file may stay behind beside the finished one.
    EXPECT_FALSE(QFile::exists(UserFolder + QStringLiteral("/A_Obrazki.TMP")));

    // Loading the blocks afterwards makes them eligible: the next store writes A.sbl, and reading
    // it back gives both items.
    Module.LoadBlocksCat();
    ASSERT_EQ(Module.CatBlocks()->GetCount(), 2);
    Module.StoreExtraCatalogues(true);
    TCat written;
    ASSERT_TRUE(written.LoadFromFile(UserFolder + QStringLiteral("/A.sbl"), &TestBlockFormat(), true, false));
    EXPECT_EQ(written.GetCount(), 2);
}

TEST_F(CatWithDocModulesTest, WithoutTheBlockFormatNothingIsLoadedOrWritten)
{
    // Empty services have no block format, so the picture file written next exists but cannot be
    // loaded.
    TScopedValue services(CatBlockServices(), TCatBlockServices{});
    WriteCatalogue(DataFolder + QStringLiteral("/A_Obrazki.sbl"), TestBlockFormat(), {QStringLiteral("P1")});
    Module.LoadPicturesCat();
    EXPECT_EQ(Module.CatPictures()->GetCount(), 0);
    // The catalogue is filled and marked as loaded by hand, so that the missing format is the one
    // thing left to prevent a store.
    Module.CatPictures()->AddItem(new TFakeBlock(QStringLiteral("P2")), true);
    Module.CatPictures()->SetNotLoaded(false);
    Module.StoreExtraCatalogues(true);
    EXPECT_FALSE(QFile::exists(UserFolder + QStringLiteral("/A_Obrazki.sbl")));
}

TEST_F(CatWithDocModulesTest, PictureAndBlockFieldsChooseInTheirCataloguesEditDialog)
{
    // Keeps the current runners and puts them back when the test ends; the four entries are
    // overwritten below.
    TScopedValue<TCatWindowRunners> runners(CatWindowRunners());
    TCatWindowRun answer;
    QList<TCatDlg *> shown;
    // Captures by reference, so it returns whatever answer the loop has set last and records which
    // dialog was run.
    const auto run = [&](TCatDlg &dlg, const QString &) {
        shown << &dlg;
        EXPECT_TRUE(dlg.GetCat() && dlg.GetCat()->IsEditMode()) << "the dialog edits the catalogue";
        return answer;
    };
    // The window style does not matter here, so the four kinds of window share one runner.
    CatWindowRunners().Simple = CatWindowRunners().Extended = run;
    CatWindowRunners().TreeSimple = CatWindowRunners().TreeExtended = run;
    // The diagram and plan fields both choose from the block catalogue and therefore share its
    // dialog.
    const struct {
        TPropertyStringField *field;
        TCatDlg *dialog;
    } fields[] = {{Module.PF_PictureSymbol(), Module.CatPicturesDlg()},
                  {Module.PF_BlockForDiagramSymbol(), Module.CatBlocksDlg()},
                  {Module.PF_BlockForPlanSymbol(), Module.CatBlocksDlg()}};
    // The field holds "BLK1" in every run. Confirming "BLK2" hands over the new text once, while
    // confirming the same text, confirming the no-value marker or cancelling hands over nothing.
    const struct {
        TCatWindowRun answer;
        QStringList set; // the texts handed to the field
    } answers[] = {
        {{KCatOk, QStringLiteral("BLK2")}, {QStringLiteral("BLK2")}},
        {{KCatOk, QStringLiteral("BLK1")}, {}},              // the field's own text
        {{KCatOk, CatNoValueMarker()}, {}},                   // no value
        {{KCatCancel, QStringLiteral("BLK2")}, {}},
    };
    for (const auto &f : fields) {
        // Pull-down and help are separate entry points that must behave alike, so the four answers
        // go through both for the three fields, 24 runs in all.
        for (bool pullDown : {false, true}) {
            for (const auto &a : answers) {
                SCOPED_TRACE(f.field->objectName().toStdString() + (pullDown ? " pull-down " : " help ") +
                             a.answer.Symbol.toStdString());
                shown.clear();
                answer = a.answer;
                QStringList set;
                const TCustomQXField::TSetTextEvent setText = [&set](const QString &text) { set << text; };
                if (pullDown)
                    f.field->OnPullDown(nullptr, setText, QStringLiteral("BLK1"), 0, 0, 0, 0);
                else
                    f.field->OnHelp(nullptr, setText, QStringLiteral("BLK1"));
                EXPECT_EQ(shown, QList<TCatDlg *>{f.dialog});
                EXPECT_EQ(set, a.set);
            }
        }
    }
}

TEST_F(CatWithDocModulesTest, ClearDataKeepsPredefinedPicturesAndBlocks)
{
    for (TCat *cat : {Module.CatPictures(), Module.CatBlocks()}) {
        auto *kept = new TFakeBlock(QStringLiteral("FEST"));
        // Of the two items in a catalogue this mark alone decides which one survives ClearData.
        kept->SetPredefinied(true);
        cat->AddItem(kept, true);
        cat->AddItem(new TFakeBlock(QStringLiteral("FREI")), true);
    }
    auto *doc = new TCatDocItem();
    doc->SetSymbol(QStringLiteral("D"));
    // Marked as predefined as well, to show that the mark does not protect documentation items.
    doc->SetPredefinied(true);
    Module.CatDoc()->AddItem(doc, true);
    Module.ClearData(false);
    for (TCat *cat : {Module.CatPictures(), Module.CatBlocks()}) {
        ASSERT_EQ(cat->GetCount(), 1) << cat->objectName().toStdString();
        EXPECT_EQ(cat->GetCatItem(0)->GetSymbol(), QStringLiteral("FEST"));
    }
    EXPECT_EQ(Module.CatDoc()->GetCount(), 0) << "every documentation item is released";
}

TEST_F(CatWithDocModulesTest, NewPicturesOnlyInBlockEditingMode)
{
    QList<qint32> kinds;
    TCatBlockServices services;
    services.NewBlockItem = [&kinds](qint32 kind) -> TCatItem * {
        kinds.append(kind);
        return new TFakeBlock(QStringLiteral("NEU"));
    };
    TScopedValue scope(CatBlockServices(), services);
    // Outside block editing the service must not even be called, hence the check that no kind was
    // recorded.
    Module.SetBlockEditing(false);
    EXPECT_EQ(Module.CatPicturesGetNewItem(), nullptr);
    EXPECT_TRUE(kinds.isEmpty());
    Module.SetBlockEditing(true);
    // The new item has not been added to a catalogue, so the caller owns it and the smart pointer
    // frees it.
    std::unique_ptr<TCatItem> made(Module.CatPicturesGetNewItem());
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(kinds, QList<qint32>{1});
    // In block editing mode items may be inserted, while the SQL export is refused.
    EXPECT_TRUE(Module.CatPicturesInsertItemQuery());
    EXPECT_FALSE(Module.CatPicturesBeginSQLExport());
}

// The picture and block catalogues paint their list rows through the drawing services' row
// painter and measure them at the program's block row height.
TEST_F(CatWithDocModulesTest, PictureAndBlockRowsArePaintedWithTheirBlocks)
{
    // Records the row painter's arguments instead of painting, so the test can compare what the
    // catalogues pass on.
    class TRowServices : public TDrawingServices {
    public:
        void DrawCatItemRowWithBlock(const QObject *control, QPainter &, TLinesItem *item, quint32 state,
                                     const QRect &rect) const override
        {
            Rows.append({control, item, state, rect});
        }
        struct TRow {
            const QObject *Control;
            TLinesItem *Item;
            quint32 State;
            QRect Rect;
        };
        // Mutable because the overridden paint method is const but has to record its calls.
        mutable QList<TRow> Rows;
    };
    // The raw pointer is kept for reading the records, as ownership moves into
    // InstallDrawingServices two lines below.
    auto *services = new TRowServices;
    services->BlockRowHeight = 77;
    // Installing returns the services that were active before; they have to be put back at the
    // end.
    auto saved = InstallDrawingServices(std::unique_ptr<TDrawingServices>(services));
    TFakeBlock block(QStringLiteral("BLK"));
    QObject control;
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    const QList<TCustomCat *> cats{Module.CatPictures(), Module.CatBlocks()};
    for (TCustomCat *cat : cats) {
        SCOPED_TRACE(cat->objectName().toStdString());
        services->Rows.clear();
        ASSERT_TRUE(cat->OnDrawCatItem);
        ASSERT_TRUE(cat->OnMeasureCatItem);
        // A handler that paints the row itself must leave this false, otherwise the default
        // painting would be asked for too.
        bool useDefault = false;
        cat->OnDrawCatItem(&control, painter, &block, QRect(1, 2, 3, 4), 5, ct_CatListBox, useDefault);
        ASSERT_EQ(services->Rows.size(), 1);
        EXPECT_EQ(services->Rows[0].Control, &control);
        EXPECT_EQ(services->Rows[0].Item, &block);
        EXPECT_EQ(services->Rows[0].State, 5u);
        EXPECT_EQ(services->Rows[0].Rect, QRect(1, 2, 3, 4));
        EXPECT_FALSE(useDefault);
        // The height goes in as 20 and must come out as the 77 set in the services.
        qint32 height = 20;
        cat->OnMeasureCatItem(&control, &painter, &block, height, ct_CatListBox);
        EXPECT_EQ(height, 77);
    }
    painter.end();
    // Putting the old services back releases the recording ones, so the raw pointer must not be
    // used after this.
    InstallDrawingServices(std::move(saved));
}

// The blocks of item types: the type look-up's entries stand for their default blocks.
class BlockForTypeTest : public CatWithDocModulesTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as it gives the module its folders and file names.
        CatWithDocModulesTest::SetUp();
        Types.AddNewItem(QStringLiteral("Heizkörper"), QString(), 1);
        Types.AddNewItem(QStringLiteral("Ohne Block"), QString(), 2);
        // Type 1 gets a block for diagrams and one for plans, type 2 deliberately none. The map is
        // keyed by the address of the look-up entry, so the entries must stay in place during the
        // test.
        Defaults[Types.FindItemById(1)] = {&TypeDiagram, &TypePlan};
        // Just prepared here: a test has to install Services in CatBlockServices() before the
        // module can see it.
        Services.TypeDefaultBlock = [this](const TCustomLookUpItem *entry, bool forPlan) -> TLinesItem * {
            const auto it = Defaults.find(entry);
            return it == Defaults.end() ? nullptr : forPlan ? it->second.second : it->second.first;
        };
        Services.DefaultBlock = [this] { return &DefaultBlock; };
    }
    // Blocks of the catalogue by symbol: "name" for the diagram, "name!" for plans.
    void AddBlocks(const QStringList &symbols)
    {
        for (const QString &symbol : symbols) {
            // "GRZ_L!" becomes a block "GRZ_L" marked for plans alone, "GRZ_L" one marked for
            // diagrams alone, so two blocks can share a symbol and differ in use.
            const bool plan = symbol.endsWith(QLatin1Char('!'));
            Module.CatBlocks()->AddItem(new TFakeBlock(plan ? symbol.chopped(1) : symbol, !plan, plan), true);
        }
    }
    // Asks for type 1 without mirroring and returns the symbol, or "nil" for no block, so that the
    // case table can be written as plain text.
    QString DiagramFor(bool large, bool small)
    {
        TLinesItem *block = Module.GetDiagramBlockForType(1, false, large, small, false);
        return block ? block->GetSymbol() : QStringLiteral("nil");
    }

    TLookUp Types;
    TFakeBlock TypeDiagram{QStringLiteral("GRZ")};
    TFakeBlock TypePlan{QStringLiteral("GRZP")};
    TFakeBlock DefaultBlock{QStringLiteral("STANDARD")};
    std::map<const TCustomLookUpItem *, std::pair<TLinesItem *, TLinesItem *>> Defaults;
    TCatBlockServices Services;
};

TEST_F(BlockForTypeTest, DiagramBlockPrefersSmallThenLargeVariants)
{
    TScopedValue scope(CatBlockServices(), Services);
    // The services are ready, but without a look-up the number 1 cannot be turned into an entry.
    EXPECT_EQ(DiagramFor(true, true), QStringLiteral("nil")) << "without a type look-up";
    Module.Cat()->SetItemsTypeLookUp(&Types);
    // The type's own block GRZ supplies the base name; "_16" is added for small and "_L" for
    // large. With both set, GRZ_16_L wins. If it is absent, GRZ_L is tried regardless of case, but
    // one marked for plans is passed over, so "GRZ_L!" with "grz_l" gives "grz_l". Without a
    // fitting variant GRZ itself is returned, and a variant that was not asked for is ignored.
    const struct {
        QStringList blocks;
        bool large, small;
        const char *expected;
    } cases[] = {
        {{}, false, false, "GRZ"},
        {{}, true, true, "GRZ"},
        {{"GRZ_16_L", "grz_l"}, true, true, "GRZ_16_L"},
        {{"GRZ_L!", "grz_l"}, true, true, "grz_l"},
        {{"GRZ_L!"}, true, true, "GRZ"},
        {{"GRZ_16", "GRZ_16_L"}, false, true, "GRZ_16"},
        {{"GRZ_16_L", "GRZ_L"}, true, false, "GRZ_L"},
        {{"GRZ_L"}, false, false, "GRZ"},
    };
    for (const auto &c : cases) {
        // Emptied for each row, or a variant left from an earlier one could win.
        Module.CatBlocks()->Clear(false);
        AddBlocks(c.blocks);
        EXPECT_EQ(DiagramFor(c.large, c.small), QString::fromUtf8(c.expected))
            << c.blocks.join(QLatin1Char(',')).toStdString() << " large " << c.large << " small " << c.small;
    }
    // Type 2 has an entry but no block and type 7 has no entry. Both give null; the general
    // default block does not step in here.
    EXPECT_EQ(Module.GetDiagramBlockForType(2, false, true, true, false), nullptr) << "type without block";
    EXPECT_EQ(Module.GetDiagramBlockForType(7, false, false, false, false), nullptr) << "unknown type";
}

TEST_F(BlockForTypeTest, PlanBlocksAndMirroredCopies)
{
    TScopedValue scope(CatBlockServices(), Services);
    Module.Cat()->SetItemsTypeLookUp(&Types);
    // Two blocks with the same symbol, the first for diagrams and the second for plans, so the
    // symbol alone cannot decide.
    AddBlocks({QStringLiteral("GRZP_L"), QStringLiteral("GRZP_L!")});
    TLinesItem *plan = Module.GetPlanBlockForType(1, false, true, false);
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(dynamic_cast<TFakeBlock *>(plan)->ForPlan()) << "the variant marked for plans";
    // Without the large flag the variant is not considered and the type's own plan block is
    // returned.
    EXPECT_EQ(Module.GetPlanBlockForType(1, false, false, false), &TypePlan);

    TFakeBlock mirrored(QStringLiteral("GRZ gespiegelt"));
    TypeDiagram.Mirrored = &mirrored;
    EXPECT_EQ(Module.GetDiagramBlockForType(1, true, false, false, false), &mirrored);
    EXPECT_EQ(Module.GetDiagramBlockForType(1, false, false, false, false), &TypeDiagram);
    // The mirrored copy is a local and dies before the fixture's TypeDiagram, so the pointer to it
    // is cleared.
    TypeDiagram.Mirrored = nullptr;

    // A search by symbol ignores case, too: "grzp_l" finds "GRZP_L".
    EXPECT_EQ(Module.GetBlockBySymbol(QStringLiteral("grzp_l"), false, false, false)->GetSymbol(),
              QStringLiteral("GRZP_L"));
    EXPECT_EQ(Module.GetBlockBySymbol(QStringLiteral("FEHLT"), false, false, false), nullptr);
    // The third argument asks for the default block when the symbol is not found; a blank symbol
    // is treated the same way.
    EXPECT_EQ(Module.GetBlockBySymbol(QStringLiteral("FEHLT"), false, true, false), &DefaultBlock);
    EXPECT_EQ(Module.GetBlockBySymbol(QStringLiteral(" "), false, true, false), &DefaultBlock);
}

TEST(PriceBlock, ReadsPriceCurrencyAndPiecesInThatOrder)
{
    TObjectStream stream;
    WritePriceBlock(stream, 12.5, 10, 978);
    // The stored order differs from the argument order: 12.5 as an eight-byte double, then 978
    // (hex 3D2) as four bytes with the lowest first, then 10 as a double, 20 bytes in all.
    EXPECT_EQ(ToHex(stream.MemoryData()), QStringLiteral("00 00 00 00 00 00 29 40 D2 03 00 00 00 00 00 00 00 00 24 40"));
    // Writing leaves the position at the end, so the stream is rewound before reading.
    stream.SetPosition(0);
    double price = 0, pieces = 0;
    qint32 currency = 0;
    ReadPriceBlock(stream, price, pieces, currency);
    EXPECT_EQ(price, 12.5);
    EXPECT_EQ(currency, 978);
    EXPECT_EQ(pieces, 10);
    // Ten bytes hold the whole price but just two of the currency's four, so reading must fail
    // with an exception and not deliver a partial number.
    auto shortStream = StreamOf(Hex("00 00 00 00 00 00 29 40 D2 03"));
    EXPECT_THROW(ReadPriceBlock(*shortStream, price, pieces, currency), EStreamError);
}

} // namespace
