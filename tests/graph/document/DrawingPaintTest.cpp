/*
 * Paints a small picture of boxes onto white images and checks single pixels or the bounds of
 * whatever is not white. The fixture supplies the picture, a red layer and one box, and the tests
 * change colours, states or flags before painting. Painting goes either through the picture and
 * its layers or straight to one object, and the two paths differ on purpose for moving objects.
 * Drawing options live in one shared drawing context, so a test that changes them does so through
 * a local TDrawingSwitch. The last tests compare extents and fitted sizes instead of colours.
 */
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingColors.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/Selector.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <functional>

namespace {

// Red sits in the low byte here, the reverse of Qt's QRgb order: 0x0000FF is red and 0xFF0000 is
// blue.
constexpr qint32 KRed = 0x0000FF;

// The fill is needed because a new QImage has undefined pixels, and the helpers below treat white
// as the absence of ink.
QImage Canvas(int w = 100, int h = 100)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The first pixel from the left on row y that is not white.
QColor FirstInk(const QImage &image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) != QColor(Qt::white))
            return image.pixelColor(x, y);
    // A row without ink also answers white, so a caller cannot mistake it for a drawn colour.
    return QColor(Qt::white);
}

// The columns and rows holding anything but white.
QRect InkBounds(const QImage &image)
{
    // A default QRect is null, and uniting with a null rectangle yields the other one. The first
    // ink pixel therefore sets the bounds, and a blank image returns QRect(), which the tests
    // compare against.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

bool IsGrey(const QColor &c) { return c.red() == c.green() && c.green() == c.blue(); }

// The members are initialised in the order of declaration, and each initialiser uses the one above
// it, so the order must stay. The box spans 10 to 90 both ways: (10, 50) lies on its left outline
// and (50, 50) in its fill.
struct TDrawingPaintTest : ::testing::Test {
    TVectPicture Picture;
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), KRed);
    TTestBox *Box = BoxOn(*Layer, 10, 10, 80, 80);

    QImage PaintDrawing(bool splitActive = false)
    {
        QImage image = Canvas();
        QPainter painter(&image);
        Picture.Paint(painter, splitActive, 1);
        return image;
    }
    // Calls the object directly, without the layer's pass, so that moving objects, which the layer
    // skips, can be painted as well. The stored state stays on the box after the call.
    QImage PaintObjectAlone(qint32 state)
    {
        QImage image = Canvas();
        QPainter painter(&image);
        TDrawDevice device(painter);
        Box->StoreState(quint8(state));
        // States are stored as quint8, so -1 equals none of them. The context outlives the
        // painter, and without the reset a state remembered from an earlier painter would still
        // stand when this new one starts.
        DrawingContext().LastPaintedState = -1;
        Box->PaintObject(device, -1);
        return image;
    }
};

TEST_F(TDrawingPaintTest, ColourModesMapTheLayersPenAndFill)
{
    const struct {
        quint8 Mode;
        bool Inactive;
        // Predicates instead of fixed colours, since the greys and the paler colour are tested by
        // their properties. The pen is the first ink on row 50, the fill is the centre pixel.
        std::function<bool(const QColor &pen, const QColor &fill)> Holds;
        const char *Meaning;
    } cases[] = {
        {1, false, [](const QColor &p, const QColor &f) { return p == QColor(255, 0, 0) && f == QColor(255, 0, 0); },
         "the colours themselves"},
        {2, false, [](const QColor &p, const QColor &f) { return IsGrey(p) && IsGrey(f) && p != QColor(Qt::white); },
         "greys"},
        {4, false, [](const QColor &p, const QColor &f) { return p == QColor(Qt::black) || p == QColor(Qt::white); },
         "black or white"},
        {7, false, [](const QColor &p, const QColor &f) { return p == QColor(0, 0, 255) && f == QColor(Qt::white); },
         "pens in the single colour, white fills"},
        {1, true, [](const QColor &p, const QColor &f) { return f.red() > 200 && f.green() > 100 && f.green() == f.blue(); },
         "an inactive layer in its paler colour"},
    };
    // Blue in this byte order. It is set for the whole loop, but only the expectation for mode 7
    // refers to it.
    TDrawingSwitch<quint32> single(&TDrawingContext::SingleColor, quint32(0xFF0000));
    for (const auto &c : cases) {
        // Declared inside the loop, so the switch of one case ends before the next case begins.
        TDrawingSwitch<quint8> mode(&TDrawingContext::ColorMode, c.Mode);
        Layer->SetFActive(!c.Inactive);
        const QImage image = PaintDrawing();
        EXPECT_TRUE(c.Holds(FirstInk(image, 50), image.pixelColor(50, 50)))
            << c.Meaning << ": pen " << qPrintable(FirstInk(image, 50).name()) << " fill "
            << qPrintable(image.pixelColor(50, 50).name());
        EXPECT_EQ(DrawingContext().ColorMode, c.Mode); // the layer restored it
    }
}

TEST_F(TDrawingPaintTest, StatesTakeTheEditorsColours)
{
    const struct {
        qint32 State;
        QColor Pen, Fill;
    } cases[] = {
        {TGraphObject::stNormal, QColor(255, 0, 0), QColor(255, 0, 0)},
        {TGraphObject::stSelected, QColor(0, 128, 0), QColor(Qt::white)},     // green, hidden fill
        {TGraphObject::stHighlighted, QColor(0, 255, 0), QColor(Qt::white)},  // lime
        {TGraphObject::stSelectedHighlighted, QColor(0, 255, 255), QColor(Qt::white)},
        {TGraphObject::stMoving, QColor(255, 0, 255), QColor(Qt::white)},     // inverting outline
        {TGraphObject::stHidden, QColor(Qt::white), QColor(Qt::white)},
    };
    for (const auto &c : cases) {
        const QImage image = PaintObjectAlone(c.State);
        // The left outline runs through x = 10, and the centre shows whether the state fills the
        // box. In this table only the normal state does.
        EXPECT_EQ(image.pixelColor(10, 50), c.Pen) << c.State;
        EXPECT_EQ(image.pixelColor(50, 50), c.Fill) << c.State;
    }
}

TEST_F(TDrawingPaintTest, AnOwnRecordTakesTheStateColourForItsBrushToo)
{
    // With a colour of its own the box keeps a filled centre when selected, here (0, 128, 0). In
    // the test above, the same box without its own colour shows white there.
    Box->SetBrushColor(0x00FF00);
    EXPECT_EQ(PaintObjectAlone(TGraphObject::stNormal).pixelColor(50, 50), QColor(0, 255, 0));
    EXPECT_EQ(PaintObjectAlone(TGraphObject::stSelected).pixelColor(50, 50), QColor(0, 128, 0));
    // The next object of the layer selects the layer's style again.
    auto *plain = BoxOn(*Layer, 95, 10, 4, 80);
    Q_UNUSED(plain);
    // The last call of PaintObjectAlone left the box selected, which would turn its centre dark
    // green.
    Box->StoreState(TGraphObject::stNormal);
    const QImage image = PaintDrawing();
    EXPECT_EQ(image.pixelColor(50, 50), QColor(0, 255, 0));
    // The second box spans 95 to 99, so x = 97 is inside it. Red shows that the green of the first
    // box did not carry over.
    EXPECT_EQ(image.pixelColor(97, 50), QColor(255, 0, 0));
}

TEST_F(TDrawingPaintTest, MovingObjectsAreInvertedAndLeftToTheWindows)
{
    Box->StoreState(TGraphObject::stMoving);
    EXPECT_EQ(InkBounds(PaintDrawing()), QRect()); // the layer skips them
    // Painted directly from here on, because the layer leaves a moving object out.
    QImage image = Canvas();
    {
        QPainter painter(&image);
        TDrawDevice device(painter);
        DrawingContext().LastPaintedState = -1;
        Box->PaintObject(device, -1);
        EXPECT_EQ(image.pixelColor(10, 50), QColor(255, 0, 255));
        Box->PaintObject(device, -1); // inverting twice gives the background back
    }
    EXPECT_EQ(InkBounds(image), QRect());
}

TEST_F(TDrawingPaintTest, MarkedAndLockedObjectsArePaler)
{
    Box->SetLockedFlag(true);
    const QColor locked = PaintDrawing().pixelColor(50, 50);
    // The expected colour comes from the same mapping functions as the paler layers, so the test
    // follows a change of the shade. The second check makes sure that the shade differs from the
    // plain red.
    EXPECT_EQ(locked, MappedQColor(InactiveColor(KRed), true));
    EXPECT_NE(locked, QColor(255, 0, 0));
}

TEST_F(TDrawingPaintTest, SplitActivePaintsInactiveLayersFirst)
{
    // Both layers cover (50, 50): the active red one from 10 to 90 and the inactive blue one from
    // 30 to 70. The pixel there tells which was painted last.
    TLayer *later = BoxLayer(Picture, QStringLiteral("B"), 0xFF0000); // blue, later in the list
    BoxOn(*later, 30, 30, 40, 40);
    later->SetFActive(false);
    TDrawingSwitch<quint8> mode(&TDrawingContext::ColorMode, quint8(1));
    const QColor withoutSplit = PaintDrawing(false).pixelColor(50, 50);
    EXPECT_GT(withoutSplit.blue(), withoutSplit.red()); // the later layer lies on top
    // With the split the pale blue goes first and the active red covers it, although blue comes
    // later in the list.
    EXPECT_EQ(PaintDrawing(true).pixelColor(50, 50), QColor(255, 0, 0));
}

TEST_F(TDrawingPaintTest, TheClipRectangleSkipsObjectsOutsideIt)
{
    // The rectangle shares no point with the box at 10 to 90. The box would be visible on the
    // canvas, so a blank image means that it was skipped.
    TDrawingSwitch<QRect> clip(&TDrawingContext::ClipRect, QRect(QPoint(200, 200), QPoint(300, 300)));
    EXPECT_EQ(InkBounds(PaintDrawing()), QRect());
}

TEST_F(TDrawingPaintTest, GripsDrawTheirShapesAtTheirSize)
{
    TSelector none(Box, -1e17, 3, 0, 50, 50);
    TSelector square(Box, -1e17, 0, 0, 10, 10);
    QImage image = Canvas();
    {
        QPainter painter(&image);
        painter.scale(5, 5); // 0.2 units per pixel
        TDrawDevice device(painter);
        none.Draw(device, 0.2);
        EXPECT_EQ(InkBounds(image), QRect());
        square.Draw(device, 0.2);
    }
    EXPECT_EQ(square.Size(), 2); // 4q - 2
    const QRect ink = InkBounds(image);
    // The half side of 2 units around x = 10 gives 8 to 12, and at 5 pixels per unit that is 40 to
    // 60.
    EXPECT_EQ(ink.left(), 40);
    EXPECT_EQ(ink.right(), 60);
    EXPECT_EQ(image.pixelColor(50, 50), MappedQColor(TSelector::KBrushColor, true));
    EXPECT_EQ(image.pixelColor(40, 50), QColor(Qt::black));
}

TEST_F(TDrawingPaintTest, ExtentsCountVisibleObjectsButNoReferencePoints)
{
    TVectPicture empty;
    // The corners are passed as two points, because QRect then keeps right and bottom as given.
    // QRect(10, 10, 80, 80) would end at 89, not at the 90 expected below.
    EXPECT_EQ(empty.GetExtents(false), QRect(QPoint(0, 0), QPoint(1, 1)));
    // Class 36 is left out of the extents. Were it counted, the top left corner would move to
    // (-50, -60).
    BoxOn(*Layer, -50, -60, 10, 10)->SetObjClass(36);
    EXPECT_EQ(Picture.GetExtents(false), QRect(QPoint(10, 10), QPoint(90, 90)));
    TTestBox *second = BoxOn(*Layer, 100, 100, 10, 10);
    EXPECT_EQ(Picture.GetExtents(false), QRect(QPoint(10, 10), QPoint(110, 110)));
    second->SetSelected(true);
    // The argument true restricts the extents to selected objects, so the first box no longer
    // counts.
    EXPECT_EQ(Picture.GetExtents(true), QRect(QPoint(100, 100), QPoint(110, 110)));
}

TEST_F(TDrawingPaintTest, HiddenPrintableLayersCountForPrintingOnly)
{
    TLayer *hidden = BoxLayer(Picture, QStringLiteral("H"), 0);
    BoxOn(*hidden, 200, 200, 10, 10);
    hidden->SetFVisible(false);
    // The two layers are set up as opposites: this one is visible but not printable, the other
    // printable but hidden. The Printing switch decides which of the two properties counts.
    Layer->SetPrintable(false);
    EXPECT_EQ(Picture.GetExtents(false), QRect(QPoint(10, 10), QPoint(90, 90)));
    TDrawingSwitch<bool> printing(&TDrawingContext::Printing, true);
    EXPECT_EQ(Picture.GetExtents(false), QRect(QPoint(200, 200), QPoint(210, 210)));
}

TEST_F(TDrawingPaintTest, FittingNeverEnlargesBeyondAFifth)
{
    Box->Width = Box->Height = 10; // extents ten times smaller than the rectangle
    QImage image = Canvas();
    {
        QPainter painter(&image);
        Picture.PaintFitted(painter, QRect(0, 0, 100, 100), 0);
    }
    // The magnitude is units per pixel. Filling 100 pixels with 10 units would need 0.1, but the
    // limit holds it at 0.2, which draws the box 50 pixels wide.
    EXPECT_EQ(Box->DrawnScale, -0.2);
    const QRect ink = InkBounds(image);
    EXPECT_GE(ink.width(), 50); // 50 pixels and the pen scaled with them, not 100
    EXPECT_LT(ink.width(), 60);
    EXPECT_NEAR(ink.center().x(), 50, 1);

    Box->Width = 200;
    Box->Height = 100;
    // 200 by 100 units fit at 2 units per pixel, giving 100 by 50 at the same top left corner. The
    // next line shows a rectangle one pixel wide coming back unchanged.
    EXPECT_EQ(Picture.FitRectToPicture(QRect(0, 0, 100, 100), 0), QRect(0, 0, 100, 50));
    EXPECT_EQ(Picture.FitRectToPicture(QRect(5, 5, 1, 100), 0), QRect(5, 5, 1, 100));
    EXPECT_EQ(Picture.FitRectToPicture(QRect(0, 0, 100, 100), 100), QRect(0, 0, 50, 25));
}

TEST_F(TDrawingPaintTest, FittedPaintingFillsTheRectangleWithAMargin)
{
    Box->Width = 400;
    Box->Height = 400;
    QImage image = Canvas(200, 200);
    {
        QPainter painter(&image);
        // The rectangle is the lower right quarter of the canvas, so its offset is tested too. 400
        // units in 100 pixels give 4 units per pixel.
        Picture.PaintFitted(painter, QRect(100, 100, 100, 100), 0);
    }
    const QRect ink = InkBounds(image);
    EXPECT_NEAR(ink.left(), 100, 1);
    EXPECT_GE(ink.right(), 198);
    EXPECT_EQ(Box->DrawnScale, -4);
}

} // namespace
