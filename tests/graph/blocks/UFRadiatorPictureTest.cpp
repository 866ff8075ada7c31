/*
 * Draws layered floor constructions as cross-sections and checks the drawn objects, their table,
 * the shared picture and its stored form. Most tests build a construction through Floor, adjust
 * its system, then hand it to Picture->SetConstruction, which draws it; the fixture's helpers find
 * the results by object type or material layer. Because drawing happens on linking, system fields
 * must be set before that call. Y is 0 at the floor's top and grows downwards, one unit per
 * millimetre, so a layer of 0.045 runs from 0 to 45. Tests that use the shared picture free it at
 * their end, since it outlives the fixture.
 */
#include "TestSupport.h"
#include "UFPictureTestFloor.h"

#include "graph/geometry/DrawingPrimitives.h"
#include "graph/shapes/EllipseObject.h"
#include "graph/GraphRegistration.h"
#include "graph/document/Layer.h"
#include "graph/shapes/PolyBezierObject.h"
#include "graph/blocks/UFRadiatorConstructionTabObject.h"
#include "graph/blocks/UFRadiatorPicture.h"
#include "project/DesignWindowSeam.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFunctions.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/constructions/UFConstructionPictureSeam.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/materials/DatBCMatLayer.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/systems/UFSystemCatalogueSeam.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

namespace {

// Compared as a whole list, so the order of the layers counts as well as their names. The
// picture's default layer is not among them.
const QStringList KLayerNames{"SpaceLayer", "MatLayer", "LabLayer", "PlasterLayer", "Wall",     "Plate",     "Isolation",
                              "Szyna",      "Jastrych", "Siatka",   "Klips",        "PipesLayer", "Teksty"};

// Combines a floor that supplies constructions with a private picture, so that drawing tests need
// not touch the shared one.
class UFRadiatorPictureTest : public ::testing::Test {
protected:
    // Thicknesses are in metres, listed from the top down on both sides of the pipes. Tests hold
    // several returned references at once, so a later call must not invalidate an earlier item.
    TCatUFRadiatorItem &Construction(qint32 kind, const TUFPictureFloor::TLayers &top,
                                     const TUFPictureFloor::TLayers &bottom = {})
    {
        return Floor.Construction(kind, top, bottom);
    }
    TCatUFRadiatorItem &Tacker(qint32 kind = TUFRadiatorPicture::skTacker) { return Floor.Standard(kind); }
    // The cast gives null for an entry of another type. Passed on to RectanglesOf, a null would
    // match rectangles that have no material layer.
    TDatBCMatLayer *Layer(TObjectCollection *list, qint32 index) { return dynamic_cast<TDatBCMatLayer *>(list->At(index)); }

    // Keeps the layer's order and also accepts subclasses of T. The pointers belong to the current
    // drawing, so fetch them again after SetConstruction or Rebuild.
    template <class T> std::vector<T *> Objects(TLayer *layer)
    {
        std::vector<T *> objects;
        for (qint32 i = 0; i < layer->Count(); ++i)
            if (auto *object = dynamic_cast<T *>(layer->At(i)))
                objects.push_back(object);
        return objects;
    }
    // Searches the whole picture, because the result should not depend on which drawing layer a
    // material lands on. The match is by pointer, which keeps two layers of the same material
    // apart.
    std::vector<TBCCrossMatLayerRectangleObject *> RectanglesOf(const TDatBCMatLayer *mat)
    {
        std::vector<TBCCrossMatLayerRectangleObject *> found;
        for (qint32 i = 0; i < Picture->LayerCount(); ++i)
            for (auto *rect : Objects<TBCCrossMatLayerRectangleObject>(Picture->Layer(i)))
                if (rect->GetMatLayer() == mat)
                    found.push_back(rect);
        return found;
    }
    // The default layer is skipped here but still counted by ObjectCount, so an object that strays
    // onto it is noticed.
    QStringList LayerNames()
    {
        QStringList names;
        for (qint32 i = 0; i < Picture->LayerCount(); ++i)
            if (Picture->Layer(i) != Picture->GetDefaultLayer())
                names << Picture->Layer(i)->GetName();
        return names;
    }
    qint32 ObjectCount()
    {
        qint32 count = 0;
        for (qint32 i = 0; i < Picture->LayerCount(); ++i)
            count += Picture->Layer(i)->Count();
        return count;
    }

    TUFPictureFloor Floor;
    // Borrowed from Floor, which must therefore be declared before it.
    TDM_CatUFRadiators *Module = Floor.Module.get();
    // Declared last so that it is destroyed first, while the constructions it may be linked to
    // still exist in Floor.
    std::unique_ptr<TUFRadiatorPicture> Picture = std::make_unique<TUFRadiatorPicture>();
};

} // namespace

// A system symbol that matches no manufacturer's system must leave an empty but complete picture:
// the layers exist with their pens and fonts, yet nothing is drawn on them.
TEST_F(UFRadiatorPictureTest, WithoutManufacturersSystemThePictureKeepsOnlyItsThirteenLayers)
{
    TCatUFRadiatorItem &item = Tacker();
    item.GetUFRadSystem()->SetD_DisplaySymbol(QStringLiteral("UNKNOWN"));
    Picture->SetConstruction(&item);
    EXPECT_EQ(LayerNames(), KLayerNames);
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_TRUE(Picture->GetReadOnly());
    // A rebuild makes the layers again instead of adding to them.
    Picture->Rebuild(false);
    EXPECT_EQ(LayerNames(), KLayerNames);
    EXPECT_EQ(Picture->PipesLayer()->GetPenWidth(), 2);
    // Red is in the low byte of a colour value, so this is pure red.
    EXPECT_EQ(Picture->PipesLayer()->GetPenColor(), 0x0000FF);
    EXPECT_EQ(Picture->TextLayer()->GetFontSize(), 16);
    EXPECT_FALSE(Picture->PlasterLayer()->GetCanRemove());
}

// The pipes are a fixed illustration: centres at 100, 300, 500 up to 1100, whether the spacing is
// 0.1 or 0.3.
TEST_F(UFRadiatorPictureTest, SixPipesOfTwentyWithARedPenWhateverTheConstructionsSpacing)
{
    TCatUFRadiatorItem &item = Tacker();
    for (double spacing : {0.1, 0.3}) {
        item.SetSu(spacing);
        // Unlinking first makes the next call a real change of construction, so the test does not
        // depend on what happens when the same item is set twice.
        Picture->SetConstruction(nullptr);
        Picture->SetConstruction(&item);
        const auto pipes = Objects<TEllipseObject>(Picture->PipesLayer());
        ASSERT_EQ(pipes.size(), 6u) << spacing;
        for (size_t i = 0; i < pipes.size(); ++i) {
            const QRect box(QPoint(pipes[i]->GetX(), pipes[i]->GetY()), QPoint(pipes[i]->GetEndX(), pipes[i]->GetEndY()));
            // Normalizing first makes the check independent of the corner from which the ellipse
            // was drawn. A pipe from 90 to 110 has its centre at 100.
            EXPECT_EQ(box.normalized().center().x(), 100 + 200 * qint32(i)) << i;
            EXPECT_EQ(std::abs(pipes[i]->GetDX()), 20);
            EXPECT_EQ(std::abs(pipes[i]->GetDY()), 20);
            EXPECT_EQ(pipes[i]->GetPenColor(), 0x0000FF);
            EXPECT_EQ(pipes[i]->GetPenWidth(), 2);
            EXPECT_TRUE(pipes[i]->GetFilled());
        }
    }
}

TEST_F(UFRadiatorPictureTest, PipeHeightAndHoldersFollowTheSystemKind)
{
    // Screed 45 above the pipes: the pipe layer runs from 0 to 45.
    struct TCase {
        qint32 Kind;
        qint32 CentreY; // -1: no pipes
        size_t Clips;
        size_t Meshes;
        size_t Rails;
    };
    const qint32 undefinedKind = UndefInt;
    // The centre depends on the kind: 34 is 11 above the layer's lower edge (45 - 11), 30 is 15
    // above it and 28 is 17 above it. Kind 4 instead places the pipes near the top, at 11, so with
    // a diameter of 20 they span 1 to 21. It also takes two clips per pipe, 12 for 6 pipes, where
    // the other clipped kinds take one. The last four kinds draw neither pipes nor holders.
    for (const TCase &c : {TCase{1, 34, 6, 0, 0}, TCase{3, 34, 0, 0, 0}, TCase{2, 28, 0, 0, 1}, TCase{5, 30, 0, 1, 0},
                           TCase{11001, 30, 6, 1, 0}, TCase{11005, 28, 6, 1, 0}, TCase{4, 11, 12, 0, 0},
                           TCase{7, -1, 0, 0, 0}, TCase{6, -1, 0, 0, 0}, TCase{0, -1, 0, 0, 0},
                           TCase{undefinedKind, -1, 0, 0, 0}}) {
        Picture->SetConstruction(&Tacker(c.Kind));
        const auto pipes = Objects<TEllipseObject>(Picture->PipesLayer());
        if (c.CentreY < 0)
            EXPECT_TRUE(pipes.empty()) << c.Kind;
        else {
            ASSERT_EQ(pipes.size(), 6u) << c.Kind;
            // DY carries a sign, so adding half of it reaches the centre from either edge: 24 + 10
            // and 44 - 10 both give 34.
            EXPECT_EQ(pipes[0]->GetY() + pipes[0]->GetDY() / 2, c.CentreY) << c.Kind;
        }
        EXPECT_EQ(Picture->ClipLayer()->Count(), qint32(c.Clips)) << c.Kind;
        EXPECT_EQ(Objects<TBCCrossRectangleObject>(Picture->MeshLayer()).size(), c.Meshes) << c.Kind;
        EXPECT_EQ(Picture->RailLayer()->Count(), qint32(c.Rails)) << c.Kind;
        // Every kind keeps its layers and its table.
        EXPECT_EQ(Objects<TUFRadiatorConstructionTabObject>(Picture->TextLayer()).size(), 1u) << c.Kind;
        // The second layer below the pipes is still drawn once for kinds without pipes, which
        // shows that an unknown kind drops the pipes and holders but not the floor.
        EXPECT_EQ(RectanglesOf(Layer(Picture->GetConstruction()->GetMatLayersBottom(), 1)).size(), 1u) << c.Kind;
    }
}

// Types 1, 6 and 7 move the pipes down into the layer below the screed, which runs from 45 to 75.
// The distance of 11 from the lower edge stays, giving 75 - 11 = 64. Type 0 keeps them in the
// screed at 45 - 11 = 34, and so does type 1 when there is no layer below to move to.
TEST_F(UFRadiatorPictureTest, ENTypeOneWithTwoLayersPutsThePipesInTheSecond)
{
    struct TCase {
        qint32 ENType;
        bool Bottom; // a layer below the pipes too
        qint32 CentreY;
    };
    for (const TCase &c : {TCase{0, true, 34}, TCase{1, true, 45 + 30 - 11}, TCase{6, true, 64}, TCase{7, true, 64},
                           TCase{1, false, 34}}) {
        TCatUFRadiatorItem &item = c.Bottom ? Construction(1, {{"ESTRICH", 0.045}}, {{"DAEMM", 0.03}})
                                            : Construction(1, {{"ESTRICH", 0.045}});
        item.GetUFRadSystem()->SetD_ENRadiatorType(c.ENType);
        Picture->SetConstruction(&item);
        const auto pipes = Objects<TEllipseObject>(Picture->PipesLayer());
        ASSERT_EQ(pipes.size(), 6u);
        EXPECT_EQ(pipes[0]->GetY() + pipes[0]->GetDY() / 2, c.CentreY) << c.ENType << " " << c.Bottom;
    }
}

// Where a pattern is drawn, the cells fill the strip exactly: 48 * 25 = 1200, 24 * 50 = 1200 and
// 25 * 56 = 1400. A height of 14 gives no cells at all, so callers must expect a count and width
// of 0.
TEST_F(UFRadiatorPictureTest, InsulationPatternCells)
{
    struct TCase {
        qint32 Width, Height, Count, Cell;
    };
    for (const TCase &c : {TCase{1200, 40, 48, 25}, TCase{1200, 100, 24, 50}, TCase{1200, 14, 0, 0},
                           TCase{1400, 100, 25, 56}, TCase{20, 40, 1, 20}, TCase{20, 30, 2, 10}}) {
        const TInsulationCells cells = InsulationCells(c.Width, c.Height);
        EXPECT_EQ(cells.Count, c.Count) << c.Width << "x" << c.Height;
        EXPECT_EQ(cells.Width, c.Cell) << c.Width << "x" << c.Height;
    }
}

TEST_F(UFRadiatorPictureTest, InsulationLayersGetTheirPatternOverTheStrip)
{
    // Insulation of 40, 100 and 14 under the screed; the slab last (wider, under the wall).
    Picture->SetConstruction(&Construction(1, {{"ESTRICH", 0.045}},
                                           {{"DAEMM", 0.04}, {"DAEMM", 0.1}, {"DAEMM", 0.014}, {"BETON", 0.15}}));
    std::vector<qint32> segments;
    // The insulation layer also holds filled curves, such as foils, so just the open ones are
    // taken as patterns.
    for (auto *curve : Objects<TPolyBezierObject>(Picture->IsolationLayer()))
        if (!curve->GetFilled())
            segments.push_back((curve->GetPointCount() - 1) / 6 / 3);
    // The counts are those of InsulationCells for a strip of 1200 with heights 40 and 100. The 14
    // thick layer is too thin for a pattern, and the slab adds none.
    EXPECT_EQ(segments, (std::vector<qint32>{48, 24}));
}

// The insulation would end at 85, but gives up its last 3 units to the foil, which fills 82 to 85.
// Both ends are checked because a change to one alone would leave a gap or an overlap.
TEST_F(UFRadiatorPictureTest, TheLayerAboveAWaterproofLayerEndsThreeShort)
{
    TCatUFRadiatorItem &item =
        Construction(1, {{"ESTRICH", 0.045}}, {{"DAEMM", 0.04}, {"FOLIE", 0.002}, {"BETON", 0.15}});
    Picture->SetConstruction(&item);
    const auto insulation = RectanglesOf(Layer(item.GetMatLayersBottom(), 0));
    ASSERT_EQ(insulation.size(), 1u);
    // Y and EndY may come in either order, so the larger of the two is taken as the lower edge.
    EXPECT_EQ(std::max(insulation[0]->GetY(), insulation[0]->GetEndY()), 45 + 40 - 3);
    // The screed above insulation keeps its full height.
    for (auto *rect : RectanglesOf(Layer(item.GetMatLayersTop(), 0)))
        EXPECT_EQ(std::max(rect->GetY(), rect->GetEndY()), 45);
    // The waterproof layer shows only its foil: a filled black band at its top.
    EXPECT_TRUE(RectanglesOf(Layer(item.GetMatLayersBottom(), 1)).empty());
    qint32 foils = 0;
    for (auto *curve : Objects<TPolyBezierObject>(Picture->IsolationLayer()))
        if (curve->GetFilled() && curve->GetAbsBounds().bottom() == 85 && curve->GetAbsBounds().top() == 82) {
            ++foils;
            EXPECT_EQ(curve->GetBrushColor(), 0);
        }
    EXPECT_EQ(foils, 1);
}

// The screed owns two rectangles, both with brush style 4, while a concrete layer owns one with
// style 5, whether it lies above or below the pipes. Code that looks up a layer's rectangle must
// allow for more than one.
TEST_F(UFRadiatorPictureTest, ScreedGetsItsHatchedRectangleAndTheAlternatingOne)
{
    TCatUFRadiatorItem &item = Construction(1, {{"BETON", 0.01}, {"ESTRICH", 0.045}}, {{"BETON", 0.15}});
    Picture->SetConstruction(&item);
    auto styles = [&](TDatBCMatLayer *layer) {
        std::vector<qint32> list;
        for (auto *rect : RectanglesOf(layer))
            list.push_back(rect->GetBrushstyle());
        return list;
    };
    EXPECT_EQ(styles(Layer(item.GetMatLayersTop(), 0)), (std::vector<qint32>{5}));
    EXPECT_EQ(styles(Layer(item.GetMatLayersTop(), 1)), (std::vector<qint32>{4, 4}));
    EXPECT_EQ(styles(Layer(item.GetMatLayersBottom(), 0)), (std::vector<qint32>{5}));
    // The last layer reaches under the wall.
    EXPECT_EQ(RectanglesOf(Layer(item.GetMatLayersBottom(), 0))[0]->GetX(), -200);
}

TEST_F(UFRadiatorPictureTest, CoveringWallAndTableFollowTheConstruction)
{
    TCatUFRadiatorItem &item = Tacker();
    Picture->SetConstruction(&item);
    auto tables = Objects<TUFRadiatorConstructionTabObject>(Picture->TextLayer());
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->GetConstruction(), &item);
    EXPECT_EQ(tables[0]->GetX(), 86);
    // Three rows, one per material layer, plus 2 more at 33 each and 70 on top: 33 * 5 + 70 = 235
    // above the floor.
    const qint32 tableY = -(33 * (3 + 2) + 70);
    const auto walls = Objects<TBCCrossRectangleObject>(Picture->WallLayer());
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(std::min(walls[0]->GetY(), walls[0]->GetEndY()), tableY);
    // The wall stops at 75, under the screed and insulation, because the last layer continues
    // beneath it.
    EXPECT_EQ(std::max(walls[0]->GetY(), walls[0]->GetEndY()), 45 + 30);
    EXPECT_EQ(walls[0]->GetColor2(), RGBColor(150, 50, 50));
    EXPECT_EQ(walls[0]->GetColor1(), RGBColor(100, 50, 50));
    // No covering: nothing above the floor's top on the material layer.
    for (auto *rect : Objects<TBCCrossRectangleObject>(Picture->MatLayer()))
        EXPECT_GE(std::min(rect->GetY(), rect->GetEndY()), 0);

    TCatUFRadiatorItem &covered = Tacker();
    // The covering adds a fourth table row and a strip above the floor whose top is at -10. It has
    // to be set before linking, as the picture is drawn then.
    covered.GetUFRadSystem()->SetD_FloorCovering(2);
    Picture->SetConstruction(&covered);
    qint32 coverings = 0;
    for (auto *rect : Objects<TBCCrossRectangleObject>(Picture->MatLayer()))
        if (std::min(rect->GetY(), rect->GetEndY()) == -10) {
            ++coverings;
            // With the same value for both colours the gradient becomes a flat fill.
            EXPECT_EQ(rect->GetColor1(), RGBColor(168, 115, 69));
            EXPECT_EQ(rect->GetColor2(), RGBColor(168, 115, 69));
        }
    EXPECT_EQ(coverings, 1);
    tables = Objects<TUFRadiatorConstructionTabObject>(Picture->TextLayer());
    // Four rows give 33 * 6 + 70 = 268. The table itself starts 10 lower than that, at -258.
    EXPECT_EQ(tables[0]->GetY() - 10, -(33 * (4 + 2) + 70));
}

// Highlighting works through the picture's selection: a new layer replaces the previous one, whose
// rectangles return to the normal state, and null clears the selection.
TEST_F(UFRadiatorPictureTest, HighlightingALayerSelectsExactlyItsRectangles)
{
    TCatUFRadiatorItem &item = Tacker();
    Picture->SetConstruction(&item);
    TDatBCMatLayer *screed = Layer(item.GetMatLayersTop(), 0);
    TDatBCMatLayer *insulation = Layer(item.GetMatLayersBottom(), 0);
    Picture->SetHighlightedLayer(screed);
    const auto screedRects = RectanglesOf(screed);
    ASSERT_EQ(screedRects.size(), 2u);
    // Copied into base class pointers because Selection returns those. The comparison is ordered,
    // so the selection must follow the order in which RectanglesOf walks the picture.
    std::vector<TGraphObject *> expected(screedRects.begin(), screedRects.end());
    EXPECT_EQ(Picture->Selection(), expected);
    for (auto *rect : screedRects)
        EXPECT_EQ(rect->GetDrawState(), TGraphObject::stSelected);

    Picture->SetHighlightedLayer(insulation);
    for (auto *rect : screedRects)
        EXPECT_EQ(rect->GetDrawState(), TGraphObject::stNormal);
    const auto insulationRects = RectanglesOf(insulation);
    EXPECT_EQ(Picture->Selection(), std::vector<TGraphObject *>(insulationRects.begin(), insulationRects.end()));

    Picture->SetHighlightedLayer(nullptr);
    EXPECT_TRUE(Picture->Selection().empty());
}

// A second colour of -1 means none is set, and a normal rectangle then falls back to greys,
// ignoring its first colour too. When it is set, the gradient runs from colour two to colour one.
// The selected and highlighted states replace these with fixed tints and give the outline the
// hatch colour; an outline of -1 means the state sets none.
TEST(BCCrossRectangleTest, ColoursOfTheDrawnStates)
{
    struct TCase {
        qint32 State, Color2;
        TBCCrossDrawColors Expected;
    };
    const qint32 c1 = RGBColor(1, 2, 3), c2 = RGBColor(4, 5, 6), grey = RGBColor(192, 192, 192);
    for (const TCase &c :
         {TCase{TGraphObject::stNormal, -1, {RGBColor(250, 250, 250), RGBColor(230, 230, 230), grey, -1}},
          TCase{TGraphObject::stNormal, c2, {c2, c1, grey, -1}},
          TCase{TGraphObject::stSelected, c2, {RGBColor(250, 255, 250), RGBColor(180, 255, 180), RGBColor(0, 128, 0),
                                                RGBColor(0, 128, 0)}},
          TCase{TGraphObject::stHighlighted, c2,
                {RGBColor(250, 255, 250), RGBColor(180, 255, 180), RGBColor(0, 255, 0), RGBColor(0, 255, 0)}},
          TCase{TGraphObject::stSelectedHighlighted, -1,
                {RGBColor(250, 255, 255), RGBColor(180, 255, 255), RGBColor(0, 255, 255), RGBColor(0, 255, 255)}}}) {
        const TBCCrossDrawColors colors = BCCrossDrawColors(c.State, c1, c.Color2);
        EXPECT_EQ(colors.Start, c.Expected.Start) << c.State;
        EXPECT_EQ(colors.End, c.Expected.End) << c.State;
        EXPECT_EQ(colors.Hatch, c.Expected.Hatch) << c.State;
        EXPECT_EQ(colors.Outline, c.Expected.Outline) << c.State;
    }
}

TEST(BCCrossRectangleTest, ARectanglePaintsItsGradientFromColourTwoToColourOne)
{
    struct TCase {
        quint8 Direction;
        QPoint First, Last; // pixels near the start and the end of the gradient
    };
    // The sample points lie 2 pixels inside the rectangle, clear of the outline. At 2 of 80 pixels
    // the blend is about 2.5 percent, so red is near 249 and blue near 6, well within the limits
    // of 230 and 25.
    for (const TCase &c : {TCase{TBCCrossRectangleObject::gdVertical, {50, 12}, {50, 88}},
                           TCase{TBCCrossRectangleObject::gdHorizontal, {12, 50}, {88, 50}}}) {
        TLayer layer;
        layer.SetPenColor(0);
        TUFCrossMatLayerRectangleObject rect(10, 10, 90, 90);
        layer.AddObject(&rect);
        rect.SetColor2(RGBColor(255, 0, 0));
        rect.SetColor1(RGBColor(0, 0, 255));
        rect.SetGradientDirection(c.Direction);
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter and device end with this block, so painting is finished before the
            // pixels are read.
            QPainter painter(&image);
            TDrawDevice device(painter);
            rect.Draw(device, 1);
        }
        // The rectangle is a local variable declared after the layer and is destroyed first, so it
        // must be taken out or the layer would be left with a pointer to a dead object.
        layer.RemoveObject(&rect);
        const QColor first = image.pixelColor(c.First), last = image.pixelColor(c.Last);
        EXPECT_GT(first.red(), 230) << int(c.Direction);
        EXPECT_LT(first.blue(), 25) << int(c.Direction);
        EXPECT_GT(last.blue(), 230) << int(c.Direction);
        EXPECT_LT(last.red(), 25) << int(c.Direction);
        EXPECT_EQ(image.pixelColor(10, 50), QColor(Qt::black)) << "outline";
    }
}

// The table works out its rows from the module's current construction at the moment of asking.
// Setting the covering therefore changes the count from 3 to 4 and shifts the material rows down
// by one without linking again.
TEST_F(UFRadiatorPictureTest, TheTableStartsWithTheCoveringOnlyWhenThereIsOne)
{
    TCatUFRadiatorItem &item = Tacker();
    TDBTabDataEx *table = Module->TD_TabDataObject;
    ASSERT_NE(table, nullptr);
    Module->TabConstruction = &item;
    EXPECT_EQ(table->GetRowCount(), 3);
    ASSERT_TRUE(table->LinkRowRecord(0));
    EXPECT_EQ(table->QXDBRowRecord(), Module->R_TabDataMatLayer);
    item.GetUFRadSystem()->SetD_FloorCovering(2);
    EXPECT_EQ(table->GetRowCount(), 4);
    ASSERT_TRUE(table->LinkRowRecord(0));
    EXPECT_EQ(table->QXDBRowRecord(), Module->R_TabDataFloorCovering);
    ASSERT_TRUE(table->LinkRowRecord(1));
    EXPECT_EQ(table->QXDBRowRecord(), Module->R_TabDataMatLayer);
    Module->TabConstruction = nullptr;
}

// The tables share one data object and one TabConstruction in the module, so drawing a table
// inside another's row count is the hard case. The module must be left without a construction once
// the outer drawing ends.
TEST_F(UFRadiatorPictureTest, ATableDrawnWhileAnotherDrawsLeavesNoTableConstruction)
{
    TCatUFRadiatorItem &outerItem = Tacker(), &innerItem = Tacker();
    TUFRadiatorConstructionTabObject outer(0, 0), inner(0, 0);
    outer.SetConstruction(&outerItem);
    inner.SetConstruction(&innerItem);
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    TDrawDevice device(painter);
    std::vector<TCatUFRadiatorItem *> seen;
    // Taken as a copy before the handler is replaced, because the replacement still calls it to
    // get the real count.
    const auto count = Module->TD_TabDataObject->OnGetCount;
    // Stops the recursion: drawing the inner table calls this same handler again, which must then
    // just record and count.
    bool nested = false;
    Module->TD_TabDataObject->OnGetCount = [&](QObject *sender, qint32 &rows) {
        // Recorded before the inner table is drawn, so the first entry is what the outer drawing
        // had set.
        seen.push_back(Module->TabConstruction);
        if (!nested) {
            nested = true;
            inner.Draw(device, 0.1);
        }
        count(sender, rows);
    };
    outer.Draw(device, 0.1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), &outerItem);
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), &innerItem) != seen.end());
    EXPECT_EQ(Module->TabConstruction, nullptr);
    // A copy does not take the construction.
    std::unique_ptr<TStreamableObject> copy(outer.MakeCopy());
    EXPECT_EQ(static_cast<TUFRadiatorConstructionTabObject *>(copy.get())->GetConstruction(), nullptr);
}

TEST_F(UFRadiatorPictureTest, TheSharedPictureLivesUntilItIsFreed)
{
    // A QPointer turns null when its object is destroyed, which lets the test tell real deletion
    // from a mere reset of the shared pointer.
    QPointer<TUFRadiatorPicture> shared = GetSharedUFRadiatorPicture();
    ASSERT_TRUE(shared);
    EXPECT_EQ(GetSharedUFRadiatorPicture(), shared.data());
    FreeSharedUFRadiatorPicture();
    EXPECT_TRUE(shared.isNull());
    shared = GetSharedUFRadiatorPicture();
    EXPECT_TRUE(shared);
    FreeSharedUFRadiatorPicture();
}

TEST_F(UFRadiatorPictureTest, AConstructionDrawsItselfIntoTheSharedPicture)
{
    RegisterGraphClasses();
    TCatUFRadiatorItem &first = Tacker();
    TCatUFRadiatorItem &second = Tacker(TUFRadiatorPicture::skVPK);
    // Each construction links the one shared picture to itself.
    QPointer<TUFRadiatorPicture> picture = qobject_cast<TUFRadiatorPicture *>(first.Get_VectPicture());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.data(), GetSharedUFRadiatorPicture());
    EXPECT_EQ(picture->GetConstruction(), &first);
    EXPECT_EQ(second.Get_VectPicture(), picture.data());
    EXPECT_EQ(picture->GetConstruction(), &second);
    // The design window frees it on a tab change; the next construction asking makes it again.
    ASSERT_TRUE(DesignWindowServices().FreeSharedPicture);
    DesignWindowServices().FreeSharedPicture();
    EXPECT_TRUE(picture.isNull());
    auto *again = qobject_cast<TUFRadiatorPicture *>(first.Get_VectPicture());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetConstruction(), &first);
    qint32 drawn = 0;
    // A link alone would not prove that the recreated picture was drawn, so its objects are
    // counted as well.
    for (qint32 i = 0; i < again->LayerCount(); ++i)
        drawn += again->Layer(i)->Count();
    EXPECT_GT(drawn, 0) << "the new picture is drawn";
    FreeSharedUFRadiatorPicture();
    // Without the drawings a construction has no picture.
    const TUFConstructionPictureHooks saved = UFConstructionPictureHooks();
    UFConstructionPictureHooks() = {};
    EXPECT_EQ(first.Get_VectPicture(), nullptr);
    UFConstructionPictureHooks() = saved;
}

// The same item is written twice, first with the storing hook removed. The length of that shorter
// output is the offset at which the picture begins in the full one.
TEST_F(UFRadiatorPictureTest, TheResultFormEndsWithTheConstructionsPictureNumberedFromOne)
{
    RegisterGraphClasses();
    TCatUFRadiatorItem &item = Tacker();
    ASSERT_TRUE(UFConstructionPictureHooks().StorePictureAsResult);
    // Where the picture starts: the result form written without it.
    qint64 start = 0;
    {
        TObjectStream bare;
        const auto saved = UFConstructionPictureHooks().StorePictureAsResult;
        UFConstructionPictureHooks().StorePictureAsResult = {};
        item.StoreAsResult(bare);
        UFConstructionPictureHooks().StorePictureAsResult = saved;
        start = bare.GetPosition();
    }
    TObjectStream stream;
    item.StoreAsResult(stream);
    EXPECT_FALSE(stream.ResultForm()) << "the stream's result flag is given back";
    TUFRadiatorPicture *shared = GetSharedUFRadiatorPicture();
    EXPECT_EQ(shared->GetConstruction(), nullptr) << "the shared picture is unlinked after writing";
    ASSERT_GT(stream.GetPosition(), start);

    // The tail reads back as the construction's picture, its objects numbered from 1.
    stream.SetPosition(start);
    // The picture was written in result form, so the flag, which StoreAsResult has reset, must be
    // set again before reading.
    stream.SetResultForm(true);
    std::unique_ptr<TVectPicture> read(TVectPicture::LoadFromStream(nullptr, stream));
    ASSERT_NE(read, nullptr);
    // Nothing may follow the picture, so reading it has to use up the stream.
    EXPECT_EQ(stream.BytesLeft(), 0);
    EXPECT_EQ(read->IndexFirst(), 1);
    // The fixture's own picture draws the same item and serves as the reference: the stored one
    // must contain equally many objects.
    Picture->SetConstruction(&item);
    qint32 drawn = ObjectCount(), readCount = 0;
    for (qint32 i = 0; i < read->LayerCount(); ++i)
        readCount += read->Layer(i)->Count();
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(readCount, drawn);
    FreeSharedUFRadiatorPicture();
}
