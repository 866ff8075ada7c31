/*
 * Draws measuring shapes and curves in a shown window and judges the result by its pixels. The
 * fixture joins a picture, its active layer and a window whose client area and scale are fixed
 * before each test, so that one drawing unit is one pixel. The tests put objects on that layer,
 * grab the window and convert drawing points to image points to ask whether ink lies there.
 * Selection is checked by comparing the image with one taken after selecting or deselecting.
 * Turned shapes skip the window and are painted straight into an image.
 */
#include "graph/shapes/ArcObject.h"
#include "graph/shapes/DimAidGrid.h"
#include "graph/shapes/DimObject.h"
#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/shapes/EllipseObject.h"
#include "graph/objects/GroupObject.h"
#include "graph/document/Layer.h"
#include "graph/shapes/OrdinateObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "DrawWndShot.h"
#include "lib/text/TextFormat.h"
#include "TestSupport.h"

#include <QApplication>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace {


// Looks for a pixel that is not pure white in a square of 2r + 1 pixels a side around p, so the
// default covers 5 x 5 and r = 0 tests p alone. A faint antialiased edge counts as ink. Pixels
// outside the image are skipped, so a point far outside gives false.
bool Inked(const QImage &image, QPoint p, int r = 2)
{
    for (int x = p.x() - r; x <= p.x() + r; ++x)
        for (int y = p.y() - r; y <= p.y() + r; ++y)
            if (image.valid(x, y) && image.pixelColor(x, y) != QColor(Qt::white))
                return true;
    return false;
}

// The decimal point for the time of a test.
struct TPointSeparator {
    // Member initialisers run before the constructor's body, so this holds the old separator
    // before the point replaces it.
    const QChar Before = DecimalSeparator();
    TPointSeparator() { SetDecimalSeparator(QLatin1Char('.')); }
    ~TPointSeparator() { SetDecimalSeparator(Before); }
};

// A shown window of 900 x 600 client pixels at 100 % over a plan with every measuring shape; the
// drawing point (0, 0) lies at the client's centre.
struct TMeasuringShapesShotTest : ::testing::Test {
    // The order of the members matters: Layer is read from Picture and must follow it, and Wnd
    // comes last so that it is destroyed before the picture and config it was given.
    TPointSeparator Separator;
    TDrawToolStateScope Tools;
    TVectPicture Picture;
    TDrawWndConfig Config;
    TLayer *Layer = Picture.GetActiveLayer();
    TDrawWnd Wnd;

    // Builds an object and adds it to the active layer. The pointer stays usable for the test,
    // which never deletes it.
    template <class T, class... A> T *Put(A... args)
    {
        auto *object = new T(args...);
        Layer->AddObject(object);
        return object;
    }
    void SetUp() override
    {
        Layer->SetBrushColor(0x80E080);
        // Grid lines would leave ink where the tests expect white paper.
        Config.SetSnapOn(false);
        Config.SetShowGrid(false);
        Wnd.SetDrawConfig(&Config);
        Wnd.SetPicture(&Picture);
        Wnd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Wnd));
        // The size set is that of the whole window, so the frame around the viewport is added.
        // With a viewport 4 pixels narrower than the window, the width becomes 904. The difference
        // is measured after the window is exposed, when its layout is settled.
        Wnd.resize(900 + Wnd.width() - Wnd.viewport()->width(), 600 + Wnd.height() - Wnd.viewport()->height());
        QApplication::processEvents();
        ASSERT_EQ(Wnd.viewport()->size(), QSize(900, 600));
        // 900 x 600 drawing units in 900 x 600 pixels give scale 1, which the conversion in At
        // relies on.
        Wnd.Tools().ShowRect(TDrawRect{-450, -300, 450, 300});
        ASSERT_DOUBLE_EQ(Wnd.Scale(), 1.0);
    }
    // The drawing point (0, 0) is viewport pixel (450, 300). The further mapping is needed because
    // Shot grabs the whole window and not just its viewport.
    QPoint At(QPoint drawing) const { return Wnd.viewport()->mapTo(&Wnd, drawing + QPoint(450, 300)); }
    QImage Shot(const char *name)
    {
        Picture.RefreshViews();
        QApplication::processEvents();
        QImage shot = Wnd.grab().toImage();
        KeepShot(shot, name);
        return shot;
    }
};

TEST_F(TMeasuringShapesShotTest, DimensionsInEveryTextPosition)
{
    TDimObject *dims[8];
    for (int i = 0; i < 4; ++i) {
        // With i = 0 the measured points are (-420, -200) and (-330, -200). The offset -60 lifts
        // the dimension line to y = -260, so its middle is (-375, -260), the point tested below.
        dims[i] = Put<TDimObject>(-420 + i * 110, -200, -330 + i * 110, -200, TDimObject::KHorizontal);
        dims[i]->SetTextPos(quint8(i + 1));
        dims[i]->SetOffset(-60);
        dims[i + 4] = Put<TDimObject>(40 + i * 100, -260, 40 + i * 100, -100, TDimObject::KVertical);
        dims[i + 4]->SetTextPos(quint8(i + 1));
        dims[i + 4]->SetOffset(40);
    }
    Put<TDimObject>(-400, 100, -150, 100, TDimObject::KOther);
    QImage shot = Shot("dimensions");
    // The dimension lines and the texts beside them.
    EXPECT_TRUE(Inked(shot, At(QPoint(-375, -260))));
    // The first vertical dimension measures at x = 40 and is offset by 40, and the middle between
    // -260 and -100 is -180.
    EXPECT_TRUE(Inked(shot, At(QPoint(80, -180))));
    for (TDimObject *dim : dims) {
        // The box is read only after the shot, since drawing is what measures the text. Every
        // pixel is tested singly, and the loops stop at the first ink.
        const TDimBox b = dim->GetTextBox();
        EXPECT_GT(dim->GetTextWidth(), dim->GetTextHeight()); // measured when drawn
        bool text = false;
        for (int x = b.Left; x < b.Right && !text; ++x)
            for (int y = b.Top; y < b.Bottom && !text; ++y)
                text = Inked(shot, At(QPoint(x, y)), 0);
        EXPECT_TRUE(text) << dim->GetTextPos();
    }

    // A selected dimension shows its grips: both measured points, the middle of the line and
    // the text grip; the grips are filled in the grip colour.
    Picture.Select(dims[0], false);
    ASSERT_EQ(Picture.GetGripCount(), 4);
    QImage selected = Shot("dimension_selected");
    for (qint32 place = 1; place <= 4; ++place) {
        // Grip places count from 1, not from 0.
        const TGraphObject *grip = Picture.GetGrip(place);
        ASSERT_TRUE(grip);
        const QColor c = selected.pixelColor(At(QPoint(grip->GetX(), grip->GetY())));
        EXPECT_TRUE(c.red() > 200 && c.green() > 120 && c.blue() < 100) << place << " " << c.name().toStdString();
    }
}

TEST_F(TMeasuringShapesShotTest, LevelMarksGridAndGroup)
{
    Put<TDimAidGrid>(-420, -280, -170, -130);
    auto *a = Put<TRectangleObject>(100, -250, 160, -200);
    auto *b = Put<TEllipseObject>(200, -180, 260, -120);
    Put<TOrdinate0Object>(-300, 200)->AfterInsert();
    // Heights grow upwards while y grows downwards, 100 units to 1.00. With the zero mark at y =
    // 200, y = 50 reads +1.50 and y = 260 reads -0.60. The texts need the decimal point set by the
    // fixture.
    auto *up = Put<TOrdinateObject>(-150, 50);
    up->AfterInsert();
    auto *down = Put<TOrdinateObject>(0, 260);
    down->AfterInsert();
    Picture.Select(a, false);
    Picture.SelectAdd(b);
    Picture.Group();
    auto *group = dynamic_cast<TGroupObject *>(Picture.GroupLayer()->At(0));
    ASSERT_TRUE(group);
    group->SelectAndRepaint();
    QImage shot = Shot("levels_grid_group");
    EXPECT_EQ(up->SignText() + up->NumberText(), QStringLiteral("+1.50"));
    EXPECT_EQ(down->SignText() + down->NumberText(), QStringLiteral("-0.60"));
    // Grid lines at 100 and 200 from the grid's left edge, none between.
    EXPECT_TRUE(Inked(shot, At(QPoint(-320, -200)), 0));
    // The grid's left edge is at -420, so its lines run at -320 and -220. The point at -270 lies
    // midway, and even its 7 x 7 square must stay white.
    EXPECT_TRUE(Inked(shot, At(QPoint(-220, -200)), 0));
    EXPECT_FALSE(Inked(shot, At(QPoint(-270, -250)), 3));
    // The zero mark is red, the level marks black.
    bool red = false;
    // Searches upwards of the mark's point at y = 200 for one clearly red pixel, as the exact row
    // of the sign is not fixed here.
    for (int y = 170; y < 200 && !red; ++y) {
        const QColor c = shot.pixelColor(At(QPoint(-300, y)));
        red = c.red() > 200 && c.green() < 80;
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(Inked(shot, At(QPoint(-150, 40)), 0));

    // The selected group is framed (dashed) along its box: its right side runs where no member
    // reaches; the frame goes with the selection.
    const auto frameInk = [&](const QImage &image) {
        int inked = 0;
        // Tests 58 rows, each adding at most 1 because the three columns are joined by ||; the
        // neighbouring columns allow for rounding by a pixel. A solid line would give 58, so a
        // smaller count proves gaps. The rows start near the rectangle's top at -250 and end
        // before the ellipse begins at -180, so no member adds ink.
        for (qint32 y = group->GetY() + 2; y < group->GetY() + 60; ++y) {
            const QPoint p = At(QPoint(group->GetX() + group->GetWidth(), y));
            inked += Inked(image, p, 0) || Inked(image, p + QPoint(1, 0), 0) || Inked(image, p - QPoint(1, 0), 0);
        }
        return inked;
    };
    EXPECT_EQ(Picture.GripLayer()->Count(), 0); // no member shows its grips
    EXPECT_GT(frameInk(shot), 20);
    EXPECT_LT(frameInk(shot), 58); // dashes
    Picture.DeselectAll(nullptr, true);
    EXPECT_EQ(frameInk(Shot("levels_grid_group_deselected")), 0);
}

TEST_F(TMeasuringShapesShotTest, EllipsesAndArcs)
{
    auto *filled = Put<TEllipseObject>(-420, -260, -300, -180);
    filled->SetFilled(true);
    Put<TEllipseObject>(-280, -260, -200, -180);
    // The first point is the pie's centre: (-100, -200) lies inside the quarter above and to the
    // right of it, while (-140, -200) lies left of it.
    auto *quarter = Put<TArcObject>(-120, -180, -40, -260);
    quarter->SetFilled(true);
    Put<TArcObject>(0, -180, 80, -260);
    Put<TArc2Object>(120, -220, 240, -280);
    auto *vertical = Put<TArc2Object>(300, -280, 360, -160, true);
    vertical->SetFilled(true);
    QImage shot = Shot("curves");
    EXPECT_NE(shot.pixelColor(At(QPoint(-360, -220))), QColor(Qt::white)); // filled inside
    EXPECT_EQ(shot.pixelColor(At(QPoint(-240, -220))), QColor(Qt::white)); // open inside
    EXPECT_TRUE(Inked(shot, At(QPoint(-200, -220))));
    EXPECT_NE(shot.pixelColor(At(QPoint(-100, -200))), QColor(Qt::white)); // quarter pie
    EXPECT_EQ(shot.pixelColor(At(QPoint(-140, -200))), QColor(Qt::white));
    EXPECT_TRUE(Inked(shot, At(QPoint(180, -280))));  // the half arc's top
    EXPECT_FALSE(Inked(shot, At(QPoint(180, -170)))); // nothing below the chord
    EXPECT_NE(shot.pixelColor(At(QPoint(320, -220))), QColor(Qt::white));

    // The same shapes turned, as blocks and moving outlines draw them.
    QImage turned(900, 300, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled before white can mean empty.
    turned.fill(Qt::white);
    {
        // The block ends the painter before the image is saved and read.
        QPainter painter(&turned);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(QColor(0x80, 0xE0, 0x80));
        TDrawDevice device(painter);
        const double a = std::numbers::pi / 6, q = std::numbers::pi / 4;
        TEllipseObject e(-60, -30, 60, 30);
        e.SetFilled(true);
        e.DrawTransformed(device, 100, 1, std::cos(a), std::sin(a), 150);
        TArcObject arc(0, 0, 90, 90);
        arc.SetFilled(true);
        // The quarter spans right and down from its centre, which lands at (300, 80). Turned by 45
        // degrees it points straight down, so (300, 100) is filled and (300, 60) stays white.
        arc.DrawTransformed(device, 300, 1, std::cos(q), std::sin(q), 80);
        TArcObject open(0, 0, 90, 60);
        open.DrawTransformed(device, 450, 1, std::cos(-q), std::sin(-q), 150);
        TArc2Object half(-60, 0, 60, 50);
        half.SetFilled(true);
        half.DrawTransformed(device, 650, 1, std::cos(a), std::sin(a), 120);
        TArc2Object still(-60, 0, 60, 50);
        still.DrawTransformed(device, 800, 1, 1, 0, 120);
    }
    KeepShot(turned, "curves_turned");
    EXPECT_NE(turned.pixelColor(100, 150), QColor(Qt::white));
    EXPECT_NE(turned.pixelColor(300, 100), QColor(Qt::white)); // the turned pie next to its centre
    EXPECT_EQ(turned.pixelColor(300, 60), QColor(Qt::white));
}

} // namespace
