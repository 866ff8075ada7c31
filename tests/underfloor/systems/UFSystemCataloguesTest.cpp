/*
 * Tests the underfloor heating catalogues: board size rows that make materials from a base, the
 * elements module with its size tables, and the systems module with slots, sample results and row
 * moves. Three fixtures build the modules afresh for each test over small in-memory catalogues,
 * and file tests write below the fixture's test folder. Catalogue lookups go through process-wide
 * slots such as UFSystemCatalogue(), which a module fills when it is built and gives back when it
 * is freed. Building and freeing order therefore matters, and every fixture tears its modules down
 * in reverse.
 */
#include "MessageCapture.h"
#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/catalogues/CustomCat.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "tables/DBTabData.h"
#include "underfloor/elements/CatKlipsDoTakeraItem.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/elements/CustomBCMatSystemElementItemSize.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/elements/ElementMatSetResults.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "underfloor/systems/UFSystemElementItem.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/systems/UFSystemCatalogueSeam.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <memory>

namespace {

// Stands for "no value" in the case tables below; a plain 0 would be a real thickness or diameter
// instead.
constexpr double U = UndefReal;

// A board element whose rows are the plain board size rows.
class TBoardElement : public TCustomCatUFSystemElementSizesItem {
public:
    // Kind 4 is the one whose size rows are ordered by D and then D_L, as SizeRowOrder checks
    // through UFSizeRowKeys(4).
    explicit TBoardElement(qint32 typ = 4) { SetTyp(typ); }

protected:
    // The unchecked casts in Row, NewRow and the picture test are valid only because rows are
    // built here as exactly this type. A different row class here would make those casts undefined
    // behaviour rather than a failing test.
    std::unique_ptr<TCustomElementMatItemSize> NewSize() const override
    {
        return std::make_unique<TCustomBCMatSystemElementItemSize>();
    }
};

// A picture block of the elements catalogue.
class TElementBlock : public TSDPCatItem, public ICatBlockItem {
    ZRG_STREAMABLE()
public:
    // A block needs no picture data for these tests: what counts is that it can be streamed and is
    // recognised through ICatBlockItem, which IsCatBlockItem checks on the copy.
    TElementBlock() { SetTyp(1); }
    QRectF PictureExtents() const override { return QRectF(0, 0, 1, 1); }
    void DrawPicture(QPainter &, const QRectF &) const override {}
};
ZRG_STREAM_CLASS_INHERITED(TElementBlock, TSDPCatItem)

TCustomBCMatSystemElementItemSize *Row(TCustomCatElementMatWithSizesItem &element, qint32 index)
{
    // There is no type check, so the caller must pass an element whose rows are board rows and an
    // index below GetSizeCount().
    return static_cast<TCustomBCMatSystemElementItemSize *>(element.GetSize(index));
}

// The three material modules over empty catalogues with a few materials.
class BoardRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The classes are registered before any module or item exists, because the catalogues
        // store and copy items by registered class.
        RegisterMaterialClasses();
        // Mat searches the materials held by Lam and R, so it is built after both and freed before
        // them in TearDown. Element is a plain member and is destroyed only after TearDown, when
        // the materials its rows were linked to are gone.
        Lam = std::make_unique<TDM_CatBCMatLam>();
        R = std::make_unique<TDM_CatBCMatR>();
        Mat = std::make_unique<TDM_CatBCMat>();
        // EPS has no thickness of its own and so serves as a base for any row thickness. EPS-30 is
        // fixed at 0.03 and carries an order number, which the row can borrow.
        AddLam(QStringLiteral("EPS"), U, QString());
        AddLam(QStringLiteral("EPS-30"), 0.03, QStringLiteral("B-30"));
        auto layer = std::make_unique<TCatBCMatRItem>();
        layer->SetSymbol(QStringLiteral("NOP"));
        layer->SetRSW(0.5);
        // release() gives the item up to the catalogue; keeping it in the unique_ptr as well would
        // delete it twice.
        R->Cat()->AddItem(layer.release(), false);
        Element.SetSymbol(QStringLiteral("E"));
        Element.SetDescription(QStringLiteral("Systemplatte"));
    }
    void TearDown() override
    {
        Mat.reset();
        R.reset();
        Lam.reset();
    }
    void AddLam(const QString &symbol, double d, const QString &catSymbol)
    {
        auto item = std::make_unique<TCatBCMatLamItem>();
        item->SetSymbol(symbol);
        item->SetLamSW(0.035);
        item->SetD(d);
        item->SetCatSymbol(catSymbol);
        Lam->Cat()->AddItem(item.release(), false);
    }
    TCustomBCMatSystemElementItemSize *NewRow(const QString &material, double d)
    {
        // Inserting at GetSizeCount() appends, so rows keep the order in which a test asks for
        // them. The element keeps the row; the returned pointer is borrowed and must not be
        // deleted.
        auto *row = static_cast<TCustomBCMatSystemElementItemSize *>(Element.InsertSize(Element.GetSizeCount()));
        // The material goes in before the thickness, because a material of fixed thickness changes
        // how the row treats a thickness set afterwards.
        row->SetBCMatSymbol(material);
        row->SetD_D(d);
        return row;
    }

    std::unique_ptr<TDM_CatBCMatLam> Lam;
    std::unique_ptr<TDM_CatBCMatR> R;
    std::unique_ptr<TDM_CatBCMat> Mat;
    TBoardElement Element;
};

TEST_F(BoardRowTest, SizeMaterialIsMadeOnceFromAHomogeneousBase)
{
    TCustomBCMatSystemElementItemSize *row = NewRow(QStringLiteral("EPS"), 0.03);
    // Counts are compared with this starting value, so the test does not depend on how many
    // materials SetUp adds.
    const qint32 before = Lam->Cat()->GetCount();
    row->CreateSizeMaterial();
    ASSERT_EQ(Lam->Cat()->GetCount(), before + 1);
    // The name is the element's symbol followed by the thickness in millimetres: 0.03 m gives 30,
    // hence "E 30". The row's symbol now points to the new material instead of the base EPS.
    EXPECT_EQ(row->GetBCMatSymbol(), QStringLiteral("E 30"));
    // Mat finds the item although it was added to Lam's catalogue, and the cast confirms that a
    // homogeneous base gives a homogeneous material.
    auto *made = dynamic_cast<TCatBCMatLamItem *>(Mat->FindMaterialItem(QStringLiteral("E 30")));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetSymbol(), QStringLiteral("E 30"));
    EXPECT_EQ(made->GetDescription(), QStringLiteral("Systemplatte D = 30 [mm]"));
    EXPECT_DOUBLE_EQ(made->GetD(), 0.03);
    EXPECT_TRUE(made->GetPredefinied());
    EXPECT_EQ(row->GetMaterial(), made);
    // The new material has the thickness: the row's own thickness now reads undefined.
    EXPECT_TRUE(IsUndefinedReal(row->GetD_D()));
    EXPECT_DOUBLE_EQ(row->GetD(), 0.03);

    // A second call must change nothing. The row already names "E 30", so making it again would
    // otherwise add a duplicate or build a longer name on top of the first.
    row->CreateSizeMaterial();
    EXPECT_EQ(Lam->Cat()->GetCount(), before + 1);
    EXPECT_EQ(row->GetBCMatSymbol(), QStringLiteral("E 30"));
}

// The element's picture block goes into the materials' pictures with the first material made,
// which takes its symbol; a block already there is not copied again.
TEST_F(BoardRowTest, SizeMaterialBringsTheElementsPictureBlockAlong)
{
    // The picture can only be found through an elements module, and this fixture has none of its
    // own. As a local it is freed at the end of the test, before TearDown frees the material
    // modules.
    TDM_CatUFSystemElements elements;
    auto *block = new TElementBlock;
    block->SetSymbol(QStringLiteral("BLK"));
    elements.CatPictures()->AddItem(block, false);
    auto *element = new TBoardElement;
    element->SetSymbol(QStringLiteral("P"));
    element->SetPictureSymbol(QStringLiteral("BLK"));
    elements.Cat()->AddItem(element, false);
    // Checks the starting point first: if the element could not resolve its block, the copy tested
    // below would have no source.
    ASSERT_EQ(element->GetPictureItem(), block);
    const qint32 pictures = Lam->CatPictures->GetCount();
    // Appends a row, makes its material and looks that up under the symbol the row has taken.
    // Asking Mat rather than the row shows that the material really is in a catalogue.
    const auto made = [&](double d) {
        auto *row = static_cast<TCustomBCMatSystemElementItemSize *>(element->InsertSize(element->GetSizeCount()));
        row->SetBCMatSymbol(QStringLiteral("EPS"));
        row->SetD_D(d);
        row->CreateSizeMaterial();
        return Mat->FindMaterialItem(row->GetBCMatSymbol());
    };
    TCatBCMatItem *first = made(0.03);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetSymbol(), QStringLiteral("P 30"));
    EXPECT_EQ(first->GetPictureSymbol(), QStringLiteral("BLK"));
    ASSERT_EQ(Lam->CatPictures->GetCount(), pictures + 1);
    TCatItem *copy = Lam->CatPictures->FindByDisplaySymbol(QStringLiteral("BLK"), false);
    EXPECT_TRUE(IsCatBlockItem(copy));
    // The copy has to be an object of its own, since each catalogue holds its items; one pointer
    // in both would be freed twice.
    EXPECT_NE(copy, block);
    // The next thickness finds the block there.
    TCatBCMatItem *second = made(0.05);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetSymbol(), QStringLiteral("P 50"));
    EXPECT_EQ(Lam->CatPictures->GetCount(), pictures + 1);
    // The picture symbol is written together with the copying of the block. For "P 50" nothing is
    // copied, so its picture symbol stays empty even though BLK is available.
    EXPECT_EQ(second->GetPictureSymbol(), QString());
}

TEST_F(BoardRowTest, SizeMaterialNamesAndTargets)
{
    struct TCase {
        const char *Base;
        double D;
        const char *Name;
        const char *Description;
        // Tells which catalogue must grow: that of Lam for a base like EPS, that of R for NOP,
        // which has a resistance instead of a conductivity.
        bool Homogeneous;
    };
    // Without a thickness both name and description stay bare. With 0.0125 the value becomes 12.5
    // mm and is written "12,5"; 0.02 becomes a plain "20" with no trailing decimals.
    const TCase cases[] = {
        {"EPS", U, "E", "Systemplatte", true},
        // The thickness is written with the decimal comma.
        {"EPS", 0.0125, "E 12,5", "Systemplatte D = 12,5 [mm]", true},
        {"NOP", 0.02, "E 20", "Systemplatte D = 20 [mm]", false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // All cases add rows to the same Element, so their names must differ. Two cases giving the
        // same name would find the earlier material, and the expected growth by one would fail.
        TCustomBCMatSystemElementItemSize *row = NewRow(QString::fromLatin1(c.Base), c.D);
        // Both counts are taken inside the loop because every case leaves its material behind for
        // the next one.
        const qint32 lam = Lam->Cat()->GetCount();
        const qint32 r = R->Cat()->GetCount();
        row->CreateSizeMaterial();
        EXPECT_EQ(row->GetBCMatSymbol(), QString::fromLatin1(c.Name));
        EXPECT_EQ(Lam->Cat()->GetCount(), lam + (c.Homogeneous ? 1 : 0));
        EXPECT_EQ(R->Cat()->GetCount(), r + (c.Homogeneous ? 0 : 1));
        TCatBCMatItem *made = row->GetMaterial();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetDescription(), QString::fromUtf8(c.Description));
    }
}

TEST_F(BoardRowTest, RowWithoutAUsableBaseOnlyTakesTheName)
{
    // This symbol is in neither catalogue, so there is nothing to derive a material from. The row
    // is still renamed to "E 40", which then leads to no material, and callers of GetMaterial()
    // must expect null.
    TCustomBCMatSystemElementItemSize *row = NewRow(QStringLiteral("UNBEKANNT"), 0.04);
    // One sum over both catalogues is enough here, since neither may grow.
    const qint32 before = Lam->Cat()->GetCount() + R->Cat()->GetCount();
    row->CreateSizeMaterial();
    EXPECT_EQ(row->GetBCMatSymbol(), QStringLiteral("E 40"));
    EXPECT_EQ(Lam->Cat()->GetCount() + R->Cat()->GetCount(), before);
    EXPECT_EQ(row->GetMaterial(), nullptr);
}

TEST_F(BoardRowTest, MaterialThicknessAndOrderNumberShowThroughTheRow)
{
    // EPS has neither thickness nor order number, so the row shows its own 0.05 and an empty
    // D_CatSymbol.
    TCustomBCMatSystemElementItemSize *row = NewRow(QStringLiteral("EPS"), 0.05);
    EXPECT_DOUBLE_EQ(row->GetD_D(), 0.05);
    EXPECT_EQ(row->GetD_CatSymbol(), QString());
    // A material of fixed thickness clears the row's thickness and lends its own.
    row->SetBCMatSymbol(QStringLiteral("EPS-30"));
    // With a fixed-thickness material, D_D reads undefined even straight after being set, while
    // GetD() does return the 0.05. Code that needs the effective thickness has to use GetD().
    row->SetD_D(0.05);
    EXPECT_TRUE(IsUndefinedReal(row->GetD_D()));
    EXPECT_DOUBLE_EQ(row->GetD(), 0.05);
    // Going to EPS and back makes the row take up EPS-30 anew. The 0.05 set before is dropped and
    // GetD() returns the material's 0.03.
    row->SetBCMatSymbol(QStringLiteral("EPS"));
    row->SetBCMatSymbol(QStringLiteral("EPS-30"));
    EXPECT_TRUE(IsUndefinedReal(row->GetD_D()));
    EXPECT_DOUBLE_EQ(row->GetD(), 0.03);
    // The material's order number until the row has its own.
    EXPECT_EQ(row->GetCatSymbol(), QStringLiteral("B-30"));
    // The borrowed B-30 is visible through GetCatSymbol() but is not taken over as the row's own
    // value.
    EXPECT_EQ(row->GetD_CatSymbol(), QString());
    row->SetCatSymbol(QStringLiteral("OWN"));
    EXPECT_EQ(row->GetCatSymbol(), QStringLiteral("OWN"));
    // The published D_CatSymbol stays empty here although GetCatSymbol() now returns OWN, so the
    // two cannot be used in place of each other.
    EXPECT_EQ(row->ReadPublished(QStringLiteral("D_CatSymbol")).toString(), QString());
}

TEST_F(BoardRowTest, StreamKeepsMaterialAndThicknessButNotTheDefaultMark)
{
    TCustomBCMatSystemElementItemSize *row = NewRow(QStringLiteral("EPS"), 0.04);
    // The mark is set on purpose: only then does finding it false in the loaded row show that the
    // stream leaves it out.
    row->SetD_DefaultElement(true);
    row->SetCatSymbol(QStringLiteral("K-1"));
    TObjectStream out;
    row->Store(out);
    TCustomBCMatSystemElementItemSize back;
    auto in = StreamOf(out.MemoryData());
    back.Load(*in);
    // Load must consume exactly what Store wrote. A leftover or missing byte would shift
    // everything that follows the row in a catalogue file.
    EXPECT_EQ(in->BytesLeft(), 0);
    EXPECT_EQ(back.GetBCMatSymbol(), QStringLiteral("EPS"));
    EXPECT_DOUBLE_EQ(back.GetD_D(), 0.04);
    EXPECT_EQ(back.GetCatSymbol(), QStringLiteral("K-1"));
    EXPECT_FALSE(back.GetD_DefaultElement());
    // A copy keeps the mark and relinks its material on demand.
    std::unique_ptr<TCustomBCMatSystemElementItemSize> copy(CopyOf(*row));
    EXPECT_TRUE(copy->GetD_DefaultElement());
    EXPECT_NE(copy->GetMaterial(), nullptr);
}

TEST_F(BoardRowTest, EmptinessNeedsMaterialAndThicknessBlank)
{
    TCustomBCMatSystemElementItemSize row;
    EXPECT_TRUE(row.IsEmpty());
    row.SetD_D(0.01);
    EXPECT_FALSE(row.IsEmpty());
    // A second, fresh row is used so that the symbol is tested alone; on the first row the
    // thickness already prevents emptiness.
    TCustomBCMatSystemElementItemSize named;
    named.SetBCMatSymbol(QStringLiteral("X"));
    EXPECT_FALSE(named.IsEmpty());
}

TEST_F(BoardRowTest, ElementLoopGivesEveryRowItsMaterial)
{
    NewRow(QStringLiteral("EPS"), 0.02);
    NewRow(QStringLiteral("EPS"), 0.04);
    // Runs the per-row step for both rows: 0.02 gives "E 20" and 0.04 gives "E 40", collected in
    // row order.
    Element.CreateSizeMaterials();
    QStringList symbols;
    Element.CollectMaterialSymbols(symbols);
    EXPECT_EQ(symbols, (QStringList{QStringLiteral("E 20"), QStringLiteral("E 40")}));
    // A plain board row makes no layer even when it has a material and a thickness, so callers
    // have to handle null.
    EXPECT_EQ(Row(Element, 1)->MakeMaterialLayer(Row(Element, 1)->GetMaterial(), QString(), 0.04), nullptr);
}

// ------------------------------------------------------------------ elements module

class UFSystemElementsModuleTest : public CatalogueFoldersTest {
protected:
    void SetUp() override
    {
        RegisterMaterialClasses();
        Module = std::make_unique<TDM_CatUFSystemElements>();
    }
    void TearDown() override
    {
        Module.reset();
    }
    // Captures the message boxes the module asks for, so that a test can count and read them.
    // Being declared before Module, it is also destroyed after it.
    TMessageCapture Boxes;
    std::unique_ptr<TDM_CatUFSystemElements> Module;
};

TEST_F(UFSystemElementsModuleTest, NewElementIsOfTheChosenKind)
{
    // No chooser is set yet, and without a choice there is no new item. The answer -1 below,
    // meaning nothing was chosen, must end the same way.
    EXPECT_EQ(Module->CatGetNewItem(), nullptr);
    qint32 answer = -1;
    // The lambda holds a reference, so each later assignment to answer changes what the chooser
    // returns without installing it again.
    Module->NewItemChooser = [&answer] { return answer; };
    EXPECT_EQ(Module->CatGetNewItem(), nullptr);
    // The chooser's answers count from 0 while kinds count from 1: answer 18 gives a cabinet of
    // kind 19, and answer 0 gives clips, whose table is that of kind 1.
    answer = 18; // "Verteilerschrank"
    EXPECT_EQ(TCustomLookUp::LookUpCaptionOfId(answer, Module->LUp_NewTypes), QStringLiteral("Verteilerschrank"));
    // The new item already knows its catalogue but has not been added to it, so the test still
    // owns and frees it.
    std::unique_ptr<TCatItem> cabinet(Module->CatGetNewItem());
    ASSERT_TRUE(dynamic_cast<TCatSzafkaDoRozdzielaczyItem *>(cabinet.get()));
    EXPECT_EQ(cabinet->GetTyp(), 19);
    EXPECT_EQ(cabinet->GetOwnerCat(), Module->Cat());
    answer = 0;
    std::unique_ptr<TCatItem> clips(Module->CatGetNewItem());
    EXPECT_TRUE(dynamic_cast<TCatKlipsDoTakeraItem *>(clips.get()));
}

TEST_F(UFSystemElementsModuleTest, SelectionResetsOnlyTheTableOfTheKind)
{
    TDBTabData *cabinets = Module->SizeTable(19);
    TDBTabData *clipsTable = Module->SizeTable(1);
    ASSERT_TRUE(cabinets && clipsTable);
    // These kinds have no size table, and SizeTable answers null for them; callers must check
    // before use.
    for (qint32 none : {8, 13, 15, 23})
        EXPECT_EQ(Module->SizeTable(none), nullptr) << none;

    auto *cabinet = new TCatSzafkaDoRozdzielaczyItem;
    cabinet->SetSymbol(QStringLiteral("S1"));
    Module->Cat()->AddItem(cabinet, false);
    // The reset counters only run upwards, so the test compares each with its value just before
    // the selection.
    const int cabinetResets = cabinets->ResetCount();
    const int clipResets = clipsTable->ResetCount();
    Module->CatItemSelChange(cabinet);
    EXPECT_EQ(cabinets->ResetCount(), cabinetResets + 1);
    EXPECT_EQ(clipsTable->ResetCount(), clipResets);

    auto *clips = new TCatKlipsDoTakeraItem;
    clips->SetSymbol(QStringLiteral("K1"));
    clips->InsertSize(0)->SetCatSymbol(QStringLiteral("A"));
    clips->InsertSize(1)->SetCatSymbol(QStringLiteral("B"));
    Module->Cat()->AddItem(clips, false);
    Module->CatItemSelChange(clips);
    EXPECT_EQ(clipsTable->GetRowCount(), 2);
    // The table hands out the element's own row objects, not copies; editing a table row edits the
    // element.
    EXPECT_EQ(clipsTable->RowObject(1), clips->GetSize(1));
    EXPECT_EQ(cabinets->GetRowCount(), 0);
    // This table refuses to insert or delete rows, so the count of 2 made through InsertSize must
    // be unchanged afterwards.
    EXPECT_FALSE(clipsTable->InsertRow(0));
    EXPECT_FALSE(clipsTable->DeleteRow(0));
    EXPECT_EQ(clips->GetSizeCount(), 2);

    // Kinds without a table leave every table as it was.
    for (qint32 typ : {8, 13, 15, 23}) {
        // The object is a cabinet by class, but SetTyp gives it another kind. That the cabinet
        // table is not reset shows the table is picked by kind, not by class.
        auto *other = new TCatSzafkaDoRozdzielaczyItem;
        other->SetSymbol(QStringLiteral("T%1").arg(typ));
        other->SetTyp(typ);
        Module->Cat()->AddItem(other, false);
        const int before = clipsTable->ResetCount() + cabinets->ResetCount();
        Module->CatItemSelChange(other);
        EXPECT_EQ(clipsTable->ResetCount() + cabinets->ResetCount(), before) << typ;
    }
    Module->UnlinkCatItem();
    EXPECT_EQ(Module->GetCurrentElement(), nullptr);
}

TEST_F(UFSystemElementsModuleTest, SizeRowOrder)
{
    struct TRowSpec {
        double DnzMin;
        const char *CatSymbol;
    };
    // Builds rows outside any element, since the comparison looks at nothing but the two rows.
    const auto make = [](const TRowSpec &spec) {
        auto row = std::make_unique<TKlipsDoTakeraSizeItem>();
        row->SetD_DnzMin(spec.DnzMin);
        row->SetCatSymbol(QString::fromLatin1(spec.CatSymbol));
        return row;
    };
    struct TCase {
        TRowSpec A, B;
        int Expected;
    };
    // For kind 1 the key is D_DnzMin, so 0.014 sorts before 0.016. The order numbers do not break
    // a tie: "A" and "B" with undefined diameters still compare as 0.
    const TCase cases[] = {
        {{U, "A"}, {U, "B"}, 0},         // undefined keys count as 0 and compare equal
        {{0.014, "A"}, {0.016, "B"}, -1},
        {{0.016, "A"}, {0.014, "B"}, 1},
        {{U, ""}, {0.010, "B"}, -1},     // an empty row first
        {{0.010, "A"}, {U, ""}, 1},
        {{U, ""}, {U, ""}, 0},
    };
    for (const TCase &c : cases) {
        auto a = make(c.A);
        auto b = make(c.B);
        EXPECT_EQ(CompareUFSizeRows(1, *a, *b), c.Expected) << c.A.CatSymbol << " " << c.B.CatSymbol;
        // Swapping the arguments must flip the sign. Without that a sort using this comparison
        // would have no consistent order.
        EXPECT_EQ(CompareUFSizeRows(1, *b, *a), -c.Expected);
    }
    EXPECT_EQ(UFSizeRowKeys(4), (QStringList{QStringLiteral("D"), QStringLiteral("D_L")}));
    EXPECT_TRUE(UFSizeRowKeys(8).isEmpty());
}

TEST_F(UFSystemElementsModuleTest, CatalogueFileRoundTrips)
{
    EXPECT_EQ(Module->Cat()->GetFileName(), QStringLiteral("Elementy systemow ogrzewania podlogowego.ufse"));
    EXPECT_EQ(Module->GetClipboardFormatCode(), 10084);
    auto *clips = new TCatKlipsDoTakeraItem;
    clips->SetSymbol(QStringLiteral("K1"));
    clips->InsertSize(0)->SetCatSymbol(QStringLiteral("K-1"));
    Module->Cat()->AddItem(clips, false);
    // The lookup ignores case, so "k1" finds K1. The free function on the next line reaches the
    // same item through the catalogue slot that the module fills.
    EXPECT_EQ(Module->FindElement(QStringLiteral("k1")), clips);
    EXPECT_EQ(FindUFSystemElement(QStringLiteral("K1")), clips);
    // A cabinet and a screed go through the file with their rows.
    auto *cabinet = new TCatSzafkaDoRozdzielaczyItem;
    cabinet->SetSymbol(QStringLiteral("S1"));
    cabinet->SetD_TypSzafki(2);
    // Cabinet rows are of their own class with their own fields; the cast depends on InsertSize of
    // a cabinet building that class.
    auto *cabinetRow = static_cast<TSzafkaDoRozdzielaczySizeItem *>(cabinet->InsertSize(0));
    cabinetRow->SetD_L(0.8);
    cabinetRow->SetD_LiczbaObwGrzBezUklMiesz(10);
    Module->Cat()->AddItem(cabinet, false);
    auto *screed = new TCatJastrychItem;
    screed->SetSymbol(QStringLiteral("J1"));
    screed->SetNeedPlastyfikator(true);
    // No material module exists in this fixture, so ESTRICH leads to no material. The row stores
    // the symbol itself, and it must survive the file regardless.
    static_cast<TCustomBCMatSystemElementItemSize *>(screed->InsertSize(0))->SetBCMatSymbol(QStringLiteral("ESTRICH"));
    Module->Cat()->AddItem(screed, false);

    const QString file = Path(QStringLiteral("e.ufse"));
    ASSERT_TRUE(Module->Cat()->StoreToFile(file, &Module->GetFileVerInfo(), true));
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The raw bytes are searched for the version mark, because a reader and writer that agreed on
    // a wrong mark would still pass the load below.
    const QByteArray bytes = stored.readAll();
    EXPECT_TRUE(bytes.contains("TOVCDUFE1.61"));
    TCat back;
    // A plain catalogue outside the module reads the file, which shows that the file alone carries
    // everything. Sorting is turned off before loading.
    back.SetSorted(false);
    ASSERT_TRUE(back.LoadFromFile(file, &Module->GetFileVerInfo(), false, false));
    ASSERT_EQ(back.GetCount(), 3);
    // Looks items up by symbol, so the test does not depend on their order in the file. For a
    // missing symbol it returns null, which dynamic_cast passes on, so the assertions catch a
    // missing item and a wrong class alike.
    const auto readOf = [&back](const char *symbol) -> TCatItem * {
        for (qint32 i = 0; i < back.GetCount(); ++i)
            if (back.GetCatItem(i)->GetSymbol() == QLatin1String(symbol))
                return back.GetCatItem(i);
        return nullptr;
    };
    auto *read = dynamic_cast<TCatKlipsDoTakeraItem *>(readOf("K1"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetSize(0)->GetCatSymbol(), QStringLiteral("K-1"));
    auto *readCabinet = dynamic_cast<TCatSzafkaDoRozdzielaczyItem *>(readOf("S1"));
    ASSERT_TRUE(readCabinet);
    EXPECT_EQ(readCabinet->GetD_TypSzafki(), 2);
    ASSERT_EQ(readCabinet->GetSizeCount(), 1);
    EXPECT_DOUBLE_EQ(readCabinet->GetSizeItem(0)->GetD_L(), 0.8);
    EXPECT_EQ(readCabinet->GetSizeItem(0)->GetD_LiczbaObwGrzBezUklMiesz(), 10);
    auto *readScreed = dynamic_cast<TCatJastrychItem *>(readOf("J1"));
    ASSERT_TRUE(readScreed);
    EXPECT_TRUE(readScreed->GetNeedPlastyfikator());
    ASSERT_EQ(readScreed->GetSizeCount(), 1);
    EXPECT_EQ(readScreed->GetSize(0)->GetBCMatSymbol(), QStringLiteral("ESTRICH"));
    // Neither storing nor loading may have asked for a message box.
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

TEST_F(UFSystemElementsModuleTest, OnlyVisibleCabinetsOfTheProducerCount)
{
    struct TItem {
        const char *Symbol;
        const char *Producer;
        bool Visible;
        bool Cabinet;
    };
    // Each item that must not count fails for one reason only: S2 is a cabinet but hidden, K1 is
    // visible but not a cabinet.
    for (const TItem &c : {TItem{"S1", "ALPHA", true, true}, TItem{"S2", "BETA", false, true},
                           TItem{"K1", "GAMMA", true, false}}) {
        // Both branches are cast to the base class because the conditional operator needs a common
        // type, and the two item classes are not convertible to each other.
        TCatItem *item = c.Cabinet ? static_cast<TCatItem *>(new TCatSzafkaDoRozdzielaczyItem)
                                   : static_cast<TCatItem *>(new TCatKlipsDoTakeraItem);
        item->SetSymbol(QString::fromLatin1(c.Symbol));
        item->SetProducer(QString::fromLatin1(c.Producer));
        item->SetVisible(c.Visible);
        Module->Cat()->AddItem(item, false);
    }
    EXPECT_TRUE(Module->HasCabinetOfProducer(QStringLiteral("ALPHA")));
    EXPECT_TRUE(Module->HasCabinetOfProducer(QStringLiteral("alpha")));
    EXPECT_FALSE(Module->HasCabinetOfProducer(QStringLiteral("BETA")));
    EXPECT_FALSE(Module->HasCabinetOfProducer(QStringLiteral("GAMMA")));
}

TEST(UFSystemElementsCatalogueSeamTest, ModuleServesTheSlotsWhileItLives)
{
    RegisterMaterialClasses();
    // Empties the slot for the length of the test, whatever was installed before. The null
    // expected after the module has gone is thus the value it found and put back.
    TUFSystemElementCatalogueScope none(nullptr);
    {
        TDM_CatUFSystemElements module;
        EXPECT_EQ(UFSystemElementCatalogue(), &module);
    }
    EXPECT_EQ(UFSystemElementCatalogue(), nullptr);
}

// ------------------------------------------------------------------ systems module

class UFSystemsModuleTest : public CatalogueFoldersTest {
protected:
    void SetUp() override
    {
        RegisterMaterialClasses();
        // Elements comes first because the slots of a system look up their elements through its
        // catalogue; TearDown frees Systems before it.
        Elements = std::make_unique<TDM_CatUFSystemElements>();
        Systems = std::make_unique<TDM_CatUFSystems>();
        auto *clips = new TCatKlipsDoTakeraItem;
        clips->SetSymbol(QStringLiteral("K1"));
        clips->SetPiecesInPackage(100);
        auto *row = static_cast<TKlipsDoTakeraSizeItem *>(clips->InsertSize(0));
        row->SetD_DnzMin(0.014);
        row->SetD_DnzMax(0.020);
        row->SetD_UsageUnitsCount(2);
        row->SetCatSymbol(QStringLiteral("K-16"));
        Elements->Cat()->AddItem(clips, false);
    }
    void TearDown() override
    {
        Systems.reset();
        Elements.reset();
    }
    TCatUFSystemItem *AddSystem(const QString &symbol, qint32 typ)
    {
        // A new system starts with type 1, so the type is set explicitly to bring in the slots of
        // the wanted one. After AddItem the catalogue owns the system, and the returned pointer is
        // only borrowed.
        auto *system = static_cast<TCatUFSystemItem *>(Systems->CatGetNewItem());
        system->SetSymbol(symbol);
        system->SetTyp(typ);
        Systems->Cat()->AddItem(system, false);
        return system;
    }
    TMessageCapture Boxes;
    std::unique_ptr<TDM_CatUFSystemElements> Elements;
    std::unique_ptr<TDM_CatUFSystems> Systems;
};

TEST_F(UFSystemsModuleTest, NewSystemsGetTheSlotsOfTheirType)
{
    // This system is never added to the catalogue, so the test has to free it.
    std::unique_ptr<TCatUFSystemItem> fresh(static_cast<TCatUFSystemItem *>(Systems->CatGetNewItem()));
    EXPECT_EQ(fresh->GetTyp(), 1);
    struct TCase {
        qint32 Typ;
        TSubLookUp *Kinds;
    };
    // Types 1 and 2 share one lookup of slot kinds. Type 6 is left out because it has none, as the
    // last line checks.
    for (const TCase &c : {TCase{1, Systems->SLuup_TACKER_SystemItems}, TCase{2, Systems->SLuup_TACKER_SystemItems},
                           TCase{3, Systems->SLuup_PROFIL_SystemItems}, TCase{4, Systems->SLuup_VPK_SystemItems},
                           TCase{5, Systems->SLuup_NET_SystemItems}, TCase{7, Systems->SLuup_VELCRO_SystemItems}}) {
        SCOPED_TRACE(c.Typ);
        TCatUFSystemItem system;
        system.SetTyp(c.Typ);
        EXPECT_EQ(Systems->SystemItemsLookUp(c.Typ), c.Kinds);
        QList<qint32> types;
        for (qint32 i = 0; i < system.GetSlotCount(); ++i)
            types.append(system.GetSlot(i)->GetD_Typ());
        QList<qint32> offered;
        // Scanning the ids upwards gives a sorted list with each kind once. After sorting, the
        // slot kinds must equal it, so a missing, extra or doubled slot fails.
        for (qint32 typ = 1; typ <= 29; ++typ)
            if (c.Kinds->HasId(typ))
                offered.append(typ);
        std::sort(types.begin(), types.end());
        EXPECT_EQ(types, offered);
    }
    EXPECT_EQ(Systems->SystemItemsLookUp(6), nullptr);
}

TEST_F(UFSystemsModuleTest, WallAndCeilingSystemsLeaveTheIndex)
{
    AddSystem(QStringLiteral("FLOOR"), 1);
    AddSystem(QStringLiteral("WALL"), 1)->SetOnWall(true);
    AddSystem(QStringLiteral("CEILING"), 1)->SetOnCeiling(true);
    // OpenIndexedCatalogue is given no path, so the catalogue must lie under the expected name in
    // the data folder before it is called.
    QDir().mkpath(Path(QStringLiteral("data")));
    ASSERT_TRUE(Systems->Cat()->StoreToFile(Path(QStringLiteral("data/Systemy ogrzewania podlogowego.ufs")),
                                            &Systems->GetFileVerInfo(), true));
    Systems->OpenIndexedCatalogue(false);
    ASSERT_EQ(Systems->IndCat()->GetCount(), 1);
    EXPECT_EQ(Systems->IndCat()->GetCatItem(0)->GetSymbol(), QStringLiteral("FLOOR"));
    // Opening again with other flags must rebuild the index instead of adding to it, and must
    // still leave out WALL and CEILING; otherwise the count would not stay at 1.
    Systems->OpenIndexedCatalogue(false, false, false, false);
    EXPECT_EQ(Systems->IndCat()->GetCount(), 1);
}

TEST_F(UFSystemsModuleTest, SampleRoomTestLeavesThreeGroupsAndALiveTable)
{
    TCatUFSystemItem *system = AddSystem(QStringLiteral("TACKER"), 1);
    // Only the slot of kind 1 gets an element. The others stay empty on purpose, which brings up
    // the warning checked at the end.
    system->FindSlotByType(1)->SetD_Symbol(QStringLiteral("K1"));
    Systems->CatItemSelChange(system);
    Systems->TestOnSampleRooms();
    // Chooses the second room's group before the next run. That run replaces the groups, so a
    // table still tied to this one would point to a freed object.
    Systems->ChooseGroupRow(1);
    EXPECT_EQ(Systems->ShownGroupResult(), Systems->AllGroupsResult()->GetGroupResult(1));
    Systems->TestOnSampleRooms();
    // Fetched after the second run, because groups from the first no longer exist. Three groups,
    // not six, show that a run replaces earlier results.
    TZRGAllGroupsResult *all = Systems->AllGroupsResult();
    ASSERT_EQ(all->GetGroupCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(all->GetGroupResult(i)->Symbol, QStringLiteral("Pomieszczenie_%1").arg(i + 1));
    EXPECT_GT(all->GetSummaryCount(), 0);
    // The summary adds up the rooms: 60 pieces in each of three rooms make 180.
    EXPECT_EQ(all->GetSummaryRow(0)->CountRequired, 3 * 60);
    // The chosen group went with the first run: the table shows the module's own result.
    TZRGSingleGroupResult *shown = Systems->ShownGroupResult();
    ASSERT_TRUE(shown);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(shown, all->GetGroupResult(i));
    EXPECT_EQ(Systems->TD_DatZRGResult->GetRowCount(), shown->GetRowCount());
    // Group rows count from 0 while the room names count from 1, so row 0 is Pomieszczenie_1 and
    // row 2 below is Pomieszczenie_3.
    Systems->ChooseGroupRow(0);
    shown = Systems->ShownGroupResult();
    EXPECT_EQ(shown, all->GetGroupResult(0));
    ASSERT_EQ(Systems->TD_DatZRGResult->GetRowCount(), shown->GetRowCount());
    ASSERT_GT(shown->GetRowCount(), 0);
    EXPECT_EQ(Systems->TD_DatZRGResult->RowObject(0), shown->GetRow(0));
    EXPECT_EQ(shown->GetRow(0)->ReadPublished(QStringLiteral("D_CountRequired")).toDouble(), 60);
    EXPECT_EQ(static_cast<TLinesItem *>(Systems->TD_DatZRGGroupResult->RowObject(2))->ReadPublished(QStringLiteral("Symbol")).toString(),
              QStringLiteral("Pomieszczenie_3"));
    // Not all slots have an element: one warning per run.
    EXPECT_EQ(Boxes.Requests.size(), 2);
    EXPECT_EQ(Boxes.LastText(), QString::fromUtf8("Nie wszystkie elementy systemu zostały dobrane z katalogu produktów!"));
}

TEST_F(UFSystemsModuleTest, ResultRowsNeedACurrentSystem)
{
    // With no system selected there is nothing a result could belong to, so all three result
    // tables refuse a new row.
    EXPECT_FALSE(Systems->TD_DatZRGGroupResult->InsertRow(0));
    EXPECT_FALSE(Systems->TD_DatZRGResult->InsertRow(0));
    EXPECT_FALSE(Systems->TD_DatZRGSummaryResult->InsertRow(0));
    EXPECT_EQ(Systems->TD_DatUfSystemElementItem->GetRowCount(), 0);
    TCatUFSystemItem *system = AddSystem(QStringLiteral("S"), 1);
    Systems->CatItemSelChange(system);
    EXPECT_EQ(Systems->TD_DatUfSystemElementItem->GetRowCount(), system->GetSlotCount());
    // The slot table refuses new rows even with a system selected, since the slots follow from the
    // system's type. The group table accepts them.
    EXPECT_FALSE(Systems->TD_DatUfSystemElementItem->InsertRow(0));
    EXPECT_TRUE(Systems->TD_DatZRGGroupResult->InsertRow(0));
    Systems->ChooseGroupRow(0);
    // With group 0 chosen, the new row goes into that group's result and not into the module's
    // own. That is why the table is empty again once the group has been deleted.
    EXPECT_TRUE(Systems->TD_DatZRGResult->InsertRow(0));
    EXPECT_EQ(Systems->AllGroupsResult()->GetGroupResult(0)->GetRowCount(), 1);
    // Deleting the chosen group brings back the module's own result.
    EXPECT_TRUE(Systems->TD_DatZRGGroupResult->DeleteRow(0));
    EXPECT_EQ(Systems->TD_DatZRGResult->GetRowCount(), 0);
}

TEST_F(UFSystemsModuleTest, PipeCheckWithoutATestPipeShowsTheErrorAndChangesNothing)
{
    TCatUFSystemItem *system = AddSystem(QStringLiteral("S"), 1);
    Systems->CatItemSelChange(system);
    // The list starts with an entry so that a list left alone can be told from one that was
    // cleared.
    QStringList list{QStringLiteral("alt")};
    Systems->CheckSystemForTestPipe(list);
    EXPECT_EQ(list, QStringList{QStringLiteral("alt")});
    ASSERT_EQ(Boxes.Requests.size(), 1);
    EXPECT_EQ(Boxes.LastText(), QString::fromUtf8("Trzeba wcześniej naczytać rury..."));
}

TEST_F(UFSystemsModuleTest, MovingShownSlotRowsKeepsHiddenSlotsInPlace)
{
    // The clips element is hidden from the catalogue: its slot is stored but not shown.
    TCatItem *clips = Elements->FindElement(QStringLiteral("K1"));
    ASSERT_TRUE(clips);
    clips->SetVisible(false);
    TCatUFSystemItem *system = AddSystem(QStringLiteral("TACKER"), 1);
    TUFSystemElementItem *hidden = system->FindSlotByType(1);
    hidden->SetD_Symbol(QStringLiteral("K1"));
    // Hiding an element only keeps it from being shown. Its slot must still resolve it, or the
    // test would merely cover a slot without an element.
    ASSERT_EQ(hidden->GetElement(), clips);
    // Remembers the position among all slots, which differs from the shown row numbers as soon as
    // a hidden slot lies in between.
    qint32 hiddenAt = -1;
    for (qint32 i = 0; i < system->GetSlotCount(); ++i)
        if (system->GetSlot(i) == hidden)
            hiddenAt = i;
    Systems->CatItemSelChange(system);
    TDBTabData *table = Systems->TD_DatUfSystemElementItem;
    const QList<TUFSystemElementItem *> before = Systems->DisplayedSlots();
    ASSERT_EQ(table->GetRowCount(), system->GetSlotCount() - 1);
    ASSERT_FALSE(before.contains(hidden));

    struct TCase {
        qint32 From, Count, To;
        QList<qint32> Order; // shown rows after the move, by their index before
    };
    const qint32 last = qint32(before.size()) - 1;
    // To is the row where the moved block starts afterwards: moving rows 1 and 2 to 0 turns
    // 0,1,2,3 into 1,2,0,3. The last case has no Order because its indices depend on the number of
    // slots; it swaps the last two rows and is checked separately.
    for (const TCase &c : {TCase{0, 1, 1, {1, 0, 2}}, TCase{1, 2, 0, {1, 2, 0, 3}}, TCase{last, 1, last - 1, {}}}) {
        SCOPED_TRACE(c.From);
        // Taken anew for every case, since the moves build on each other and Order refers to the
        // state just before.
        const QList<TUFSystemElementItem *> was = Systems->DisplayedSlots();
        // Starts as false so that only the handler can allow the move; the refused cases below
        // start with true for the same reason.
        bool canMove = false;
        table->OnMoveRows(nullptr, c.From, c.Count, c.To, canMove);
        ASSERT_TRUE(canMove);
        const QList<TUFSystemElementItem *> now = Systems->DisplayedSlots();
        for (qint32 i = 0; i < c.Order.size(); ++i)
            EXPECT_EQ(now[i], was[c.Order[i]]) << i;
        if (c.Order.isEmpty()) {
            EXPECT_EQ(now[last], was[last - 1]);
            EXPECT_EQ(now[last - 1], was[last]);
        }
        EXPECT_EQ(system->GetSlot(hiddenAt), hidden);
        EXPECT_EQ(system->GetSlotCount(), qint32(before.size()) + 1);
    }
    // Beyond the shown rows nothing moves.
    const QList<TUFSystemElementItem *> was = Systems->DisplayedSlots();
    // In turn: a block running past the end, a target beyond the last row, a negative start and an
    // empty block.
    for (const auto &[from, count, to] : {std::tuple{last, 2, 0}, std::tuple{0, 1, last + 1}, std::tuple{-1, 1, 0},
                                          std::tuple{0, 0, 1}}) {
        bool canMove = true;
        table->OnMoveRows(nullptr, from, count, to, canMove);
        EXPECT_FALSE(canMove) << from << " " << count << " " << to;
    }
    EXPECT_EQ(Systems->DisplayedSlots(), was);
    // A moved order is what the catalogue stores.
    QDir().mkpath(Path(QStringLiteral("data")));
    const QString file = Path(QStringLiteral("data/Systemy ogrzewania podlogowego.ufs"));
    ASSERT_TRUE(Systems->Cat()->StoreToFile(file, &Systems->GetFileVerInfo(), true));
    TCat back;
    back.SetSorted(false);
    ASSERT_TRUE(back.LoadFromFile(file, &Systems->GetFileVerInfo(), false, false));
    ASSERT_EQ(back.GetCount(), 1);
    auto *read = dynamic_cast<TCatUFSystemItem *>(back.GetCatItem(0));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetSlotCount(), system->GetSlotCount());
    // Each kind occurs once in a system of this type, so equal kinds at every index prove that the
    // moved order was stored, including the place of the hidden slot.
    for (qint32 i = 0; i < read->GetSlotCount(); ++i)
        EXPECT_EQ(read->GetSlot(i)->GetD_Typ(), system->GetSlot(i)->GetD_Typ()) << i;
}

TEST_F(UFSystemsModuleTest, ProjectSystemsFindTheirSystemHere)
{
    TCatUFSystemItem *system = AddSystem(QStringLiteral("TACKER"), 1);
    EXPECT_EQ(UFSystemCatalogue(), Systems.get());
    // The lookup used by project systems ignores case and returns the catalogue's own object; an
    // unknown symbol gives null.
    EXPECT_EQ(FindUFSystem(QStringLiteral("tacker")), system);
    EXPECT_EQ(FindUFSystem(QStringLiteral("FEHLT")), nullptr);
}

} // namespace

// The systems and element modules are the catalogues their items ask. Freed in any order, the place
// goes to the latest module still alive and never to one already gone; a stand-in catalogue installed
// before a module comes back when it goes.
TEST(UFCatalogueModulesTest, FreedModulesHandTheCatalogueToOnesStillAlive)
{
    RegisterUnderfloorClasses();
    const struct {
        const char *Order;
        bool FirstGoesFirst;
    } orders[] = {{"later first", false}, {"earlier first", true}};
    for (const auto &order : orders) {
        SCOPED_TRACE(order.Order);
        // Two modules of each sort are alive at once, and the later one must hold the slot.
        auto systems1 = std::make_unique<TDM_CatUFSystems>();
        auto elements1 = std::make_unique<TDM_CatUFSystemElements>();
        auto systems2 = std::make_unique<TDM_CatUFSystems>();
        auto elements2 = std::make_unique<TDM_CatUFSystemElements>();
        EXPECT_EQ(UFSystemCatalogue(), systems2.get());
        EXPECT_EQ(UFSystemElementCatalogue(), elements2.get());
        // Freeing the older modules first must not disturb the slot, which belongs to the later
        // ones.
        if (order.FirstGoesFirst) {
            systems1.reset();
            elements1.reset();
            EXPECT_EQ(UFSystemCatalogue(), systems2.get());
            EXPECT_EQ(UFSystemElementCatalogue(), elements2.get());
        }
        systems2.reset();
        elements2.reset();
        // This line checks both orders. If the earlier modules are still alive, they get the slot
        // back; if they were freed first, systems1.get() is null, and the slot must be null too
        // rather than point to a freed module.
        EXPECT_EQ(UFSystemCatalogue(), systems1.get());
        EXPECT_EQ(UFSystemElementCatalogue(), elements1.get());
        EXPECT_EQ(DM_CatUFSystems(), systems1.get());
        EXPECT_EQ(DM_CatUFSystemElements(), elements1.get());
        // In the second order these pointers are already empty, and resetting them again does
        // nothing.
        systems1.reset();
        elements1.reset();
        EXPECT_EQ(UFSystemCatalogue(), nullptr);
        EXPECT_EQ(UFSystemElementCatalogue(), nullptr);
    }

    // A stand-in installed before a module is put back when the module goes.
    struct TStandIn : TUFSystemCatalogue {
        TCatUFSystemItem *FindSystem(const QString &) override { return nullptr; }
    } standIn;
    TUFSystemCatalogueScope scope(&standIn);
    auto systems = std::make_unique<TDM_CatUFSystems>();
    EXPECT_EQ(UFSystemCatalogue(), systems.get());
    systems.reset();
    EXPECT_EQ(UFSystemCatalogue(), &standIn);
}
