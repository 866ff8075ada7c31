#include "graph/blocks/BlockObject.h"
#include "graph/config/DrawConfig.h"
#include "graph/tools/DrawToolObjects.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/GraphRegistration.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/pictures/PictureObject.h"
#include "graph/document/PictureUndo.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/shapes/PolygonObject.h"
#include "graph/document/VectPicture.h"
#include "TestSupport.h"

#include <memory>

namespace {

// Every drawing tool mode gives an object of the class with that code, filled for the filled
// variants, at the press point; objects drawn by dragging come with extended drawing.
TEST(DrawToolObjectsTest, EachDrawingModeMakesItsClassAtThePoint)
{
    RegisterGraphClasses();
    TDrawToolStateScope restore;
    struct TCase {
        quint8 Mode;
        qint32 ObjClass;
        bool Filled, Extended;
    } cases[] = {
        {1, 1, false, false},   {2, 2, false, true},    {3, 3, false, true},    {4, 4, true, true},
        {5, 5, false, true},    {6, 6, true, true},     {7, 7, false, true},    {8, 8, true, true},
        {9, 9, false, true},    {10, 10, true, true},   {11, 11, false, true},  {12, 12, true, true},
        {13, 13, false, true},  {14, 14, false, true},  {15, 15, true, true},   {16, 16, true, true},
        {17, 17, false, true},  {18, 18, true, true},   {19, 19, false, false}, {20, 20, false, false},
        {21, 21, true, false},  {23, 23, false, true},  {26, 26, false, false}, {28, 28, false, false},
        {29, 29, false, false}, {30, 30, false, true},  {31, 31, false, true},  {34, 34, false, false},
        {35, 35, false, false}, {36, 36, false, false}, {37, 37, false, false}, {38, 38, false, false},
        {39, 39, false, false}, {54, 54, false, false}, {55, 55, true, false},  {56, 56, false, true},
        {57, 57, false, false},
    };
    const QPoint at(1234, -567);
    for (const TCase &c : cases) {
        SCOPED_TRACE(int(c.Mode));
        bool extended = !c.Extended;
        std::unique_ptr<TGraphObject> object(NewToolObject(c.Mode, at, extended));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetObjClass(), c.ObjClass);
        EXPECT_EQ(object->GetFilled(), c.Filled);
        EXPECT_EQ(extended, c.Extended);
        // A table's box starts at the point and reaches below it; every other object sits on it.
        if (c.Mode == 26)
            EXPECT_EQ(QPoint(object->GetX(), object->GetY()), at + QPoint(0, 10));
        else
            EXPECT_EQ(QPoint(object->GetX(), object->GetY()), at);
        // Drawn objects start without extent: every vertex lies on the press point, but for the
        // triangle's third one, 10 units off.
        if (c.Extended)
            for (qint32 i = 0; i < object->GetPointCount(); ++i)
                EXPECT_EQ(object->GetAbsPoint(i), (c.Mode <= 4 && i == 2) ? at + QPoint(10, 10) : at) << i;
    }
    // Modes that place nothing here: the installation item's label, commands, the select tool,
    // the insert tools without an object being inserted.
    for (quint8 mode : {22, 25, 24, 27, 42, 99}) {
        bool extended = true;
        EXPECT_EQ(NewToolObject(mode, at, extended), nullptr) << int(mode);
        EXPECT_FALSE(extended) << int(mode);
    }
}

TEST(DrawToolObjectsTest, TheSelectorPointTakesTheChosenKind)
{
    TDrawToolStateScope restore;
    GlobalDrawConfig().SetNewObjectTyp(4);
    bool extended = false;
    std::unique_ptr<TGraphObject> selector(NewToolObject(57, {0, 0}, extended));
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetTyp(), 4);
}

// The insert tools place copies of the object being inserted at the point; the object itself stays
// with the tool, and the copy is no longer marked as being inserted.
TEST(DrawToolObjectsTest, InsertToolsPlaceCopiesOfTheObjectBeingInserted)
{
    RegisterGraphClasses();
    TDrawToolStateScope restore;
    TGlobalDrawConfig &config = GlobalDrawConfig();
    auto *block = new TBlockObject(0, 0);
    block->SetBlockSymbol(QStringLiteral("VENTIL"));
    config.SetSelMode(27);
    config.SetInsertingObject(block);
    for (const QPoint at : {QPoint(100, 200), QPoint(-50, 75)}) {
        bool extended = true;
        std::unique_ptr<TGraphObject> copy(NewToolObject(27, at, extended));
        auto *placed = dynamic_cast<TBlockObject *>(copy.get());
        ASSERT_NE(placed, nullptr);
        EXPECT_NE(placed, block);
        EXPECT_FALSE(extended);
        EXPECT_EQ(placed->GetBlockSymbol(), QStringLiteral("VENTIL"));
        EXPECT_EQ(QPoint(placed->GetX(), placed->GetY()), at);
        EXPECT_EQ(placed->GetObjOptions() & 0x4000, 0u);
        EXPECT_EQ(config.GetInsertingObject(), block);
    }

    // A placed picture: the copy carries the graphic and the picture's size.
    auto *picture = new TPictureObject();
    TNewBitmap bitmap;
    bitmap.Image = QImage(40, 30, QImage::Format_RGB32);
    bitmap.Image.fill(Qt::gray);
    picture->SetBitmap(&bitmap);
    picture->ColorModeF = 4;
    config.SetSelMode(24);
    config.SetInsertingObject(picture);
    bool extended = true;
    std::unique_ptr<TGraphObject> copy(NewToolObject(24, {300, 400}, extended));
    auto *placed = dynamic_cast<TPictureObject *>(copy.get());
    ASSERT_NE(placed, nullptr);
    ASSERT_TRUE(placed->HasGraphic());
    EXPECT_NE(placed->Bitmap(), picture->Bitmap());
    EXPECT_EQ(placed->Bitmap()->Image, bitmap.Image);
    EXPECT_EQ(QPoint(placed->GetX(), placed->GetY()), QPoint(300, 400));
    EXPECT_EQ(QSize(placed->GetDX(), placed->GetDY()), QSize(picture->GetDX(), picture->GetDY()));
    EXPECT_EQ(placed->ColorModeF, 4);
    config.ResetDrawTool();
}

// The handler of the windows gives the current layer of a writable drawing, nothing otherwise.
TEST(DrawToolObjectsTest, TheWindowsHandlerDrawsOnlyOnWritableDrawingsWithALayer)
{
    RegisterGraphClasses();
    TDrawToolStateScope restore;
    TVectPicture picture;
    TLayer *layer = nullptr;
    TGraphObject *object = nullptr;
    bool extended = false;
    PlainNewGraphObject(&picture, 2, {10, 10}, layer, object, extended);
    if (!picture.GetCurLayer()) {
        EXPECT_EQ(object, nullptr);
        picture.SetCurLayer(picture.FindDefaultLayer());
        PlainNewGraphObject(&picture, 2, {10, 10}, layer, object, extended);
    }
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(layer, picture.GetCurLayer());
    EXPECT_TRUE(extended);
    delete object;

    picture.SetReadOnly(true);
    layer = nullptr;
    object = nullptr;
    PlainNewGraphObject(&picture, 2, {10, 10}, layer, object, extended);
    EXPECT_EQ(object, nullptr);
    EXPECT_FALSE(extended);

    // The factory the windows call can be replaced.
    TScopedValue<TGetNewGraphObjectEvent> factory{DrawToolObjectFactory()};
    int asked = 0;
    DrawToolObjectFactory() = [&asked](TVectPicture *, quint8, QPoint, TLayer *&, TGraphObject *&, bool &) { ++asked; };
    DefaultNewGraphObjectHandler()(&picture, 2, {0, 0}, layer, object, extended);
    EXPECT_EQ(asked, 1);
}

// Ending the object being drawn keeps what was drawn: a polyline without its rubber vertex; a
// polyline that shows nothing, and any other object still following the mouse from its first
// click, go with their placing step.
TEST(FinishDrawingTest, APolylineKeepsItsVerticesAndARubberImageGoes)
{
    RegisterGraphClasses();
    struct TCase {
        const char *Name;
        std::function<TGraphObject *()> Make;
        bool FixedByClick;
        std::vector<QPoint> Kept; // empty: the object goes
    } cases[] = {
        {"polyline of three clicks and its rubber vertex",
         [] {
             auto *p = new TPolyLineObject(0, 0);
             for (QPoint v : {QPoint(100, 0), QPoint(100, 100), QPoint(300, 250)})
                 p->AppendPoint(v);
             return p;
         },
         false, {{0, 0}, {100, 0}, {100, 100}}},
        {"polyline whose last vertex a click fixed",
         [] {
             auto *p = new TPolyLineObject(0, 0);
             for (QPoint v : {QPoint(100, 0), QPoint(100, 100)})
                 p->AppendPoint(v);
             return p;
         },
         true, {{0, 0}, {100, 0}, {100, 100}}},
        {"polyline of one segment",
         [] {
             auto *p = new TPolyLineObject(0, 0);
             p->AppendPoint({50, 60});
             return p;
         },
         false, {{0, 0}, {50, 60}}},
        {"polyline of a single click", [] { return new TPolyLineObject(10, 10); }, false, {}},
        {"polyline back on its start",
         [] {
             auto *p = new TPolyLineObject(10, 10);
             p->AppendPoint({10, 10});
             return p;
         },
         true, {}},
        {"polygon of two vertices",
         [] {
             auto *p = new TPolygonObject(0, 0);
             for (QPoint v : {QPoint(100, 0), QPoint(200, 200)})
                 p->AppendPoint(v);
             return p;
         },
         false, {}},
        {"polygon of two clicks and its rubber vertex: the rectangle they span",
         [] {
             auto *p = new TPolygonObject(0, 0);
             for (QPoint v : {QPoint(100, -100), QPoint(300, 50)})
                 p->AppendPoint(v);
             return p;
         },
         false, {{0, 0}, {100, 0}, {100, -100}, {0, -100}}},
        {"line stretched from its first click", [] { return new TLineObject(0, 0, 40, 30); }, false, {}},
        {"line without length", [] { return new TLineObject(5, 5, 5, 5); }, false, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TDrawToolStateScope restore;
        TGlobalDrawConfig &config = GlobalDrawConfig();
        TVectPicture picture;
        picture.SetUndoEnabled(true);
        TLayer *layer = picture.FindDefaultLayer();
        TGraphObject *object = c.Make();
        ASSERT_TRUE(layer->AddObject(object));
        auto step = std::make_unique<TDrawUndoPaste>();
        step->AddObject(object);
        picture.Undo()->Add(std::move(step));
        config.SetSelModeField(7);
        config.SetDrawingObject(object);
        config.VertexFixedByClick = c.FixedByClick;
        config.FinishDrawing();
        EXPECT_EQ(config.GetDrawingObject(), nullptr);
        EXPECT_FALSE(config.VertexFixedByClick);
        if (c.Kept.empty()) {
            EXPECT_EQ(layer->Count(), 0);
            EXPECT_FALSE(picture.CanUndo());
            continue;
        }
        ASSERT_EQ(layer->Count(), 1);
        ASSERT_EQ(layer->At(0), object);
        std::vector<QPoint> vertices;
        for (qint32 i = 0; i < object->GetPointCount(); ++i)
            vertices.push_back(object->GetAbsPoint(i));
        EXPECT_EQ(vertices, c.Kept);
        EXPECT_TRUE(object->GetSelected());
        EXPECT_TRUE(picture.CanUndo());
        // Its placing step takes it off again.
        picture.UndoLast();
        EXPECT_EQ(layer->Count(), 0);
    }
}

} // namespace
