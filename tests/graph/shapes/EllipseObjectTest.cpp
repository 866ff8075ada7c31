#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/ShapeHints.h"
#include "graph/shapes/ArcObject.h"
#include "graph/shapes/EllipseObject.h"
#include "graph/shapes/PictureInPicture.h"
#include "lib/text/TextFormat.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace {

constexpr QRgb KWhite = 0xFFFFFFFF, KBlack = 0xFF000000, KRed = 0xFFFF0000;

// A white canvas the shape paints on with a black pen and a red brush.
struct TCanvas {
    QImage Image{200, 200, QImage::Format_RGB32};
    TCanvas() { Image.fill(Qt::white); }
    template <class F> void Paint(F &&paint)
    {
        QPainter painter(&Image);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QBrush(Qt::red));
        TDrawDevice device(painter);
        paint(device);
    }
    QRgb At(int x, int y) const { return Image.pixel(x, y); }
    // Any non-white pixel within r of (x, y).
    bool InkNear(int x, int y, int r = 2) const
    {
        for (int i = x - r; i <= x + r; ++i)
            for (int j = y - r; j <= y + r; ++j)
                if (Image.valid(i, j) && Image.pixel(i, j) != KWhite)
                    return true;
        return false;
    }
};

// The decimal point for the time of a test.
struct TPointSeparator {
    const QChar Before = DecimalSeparator();
    TPointSeparator() { SetDecimalSeparator(QLatin1Char('.')); }
    ~TPointSeparator() { SetDecimalSeparator(Before); }
};

QRect Geometry(const TLineObject &r) { return QRect(r.GetX(), r.GetY(), r.GetDX(), r.GetDY()); }

TEST(EllipseObjectTest, ClassesFollowTheFillAndRecordsRoundTrip)
{
    struct Case {
        TRectangleObject *Shape;
        qint32 Open, Filled;
        qsizetype ExtraBytes; // after the rectangle's record
    };
    TEllipseObject ellipse(0, 0, 40, 20);
    TArcObject arc(10, 10, 40, 30);
    TArc2Object half(10, 10, 40, 30);
    TArc2Object upright(10, 10, 40, 30, true);
    TPictureInPicture frame(0, 0, 50, 50);
    TRectangleObject plain(0, 0, 1, 1);
    TObjectStream base;
    plain.Store(base);
    const Case cases[] = {{&ellipse, 17, 18, 0}, {&arc, 11, 12, 1}, {&half, 13, 15, 3}, {&upright, 14, 16, 3},
                          {&frame, 126, 126, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Open);
        EXPECT_EQ(c.Shape->GetObjClass(), c.Open);
        c.Shape->SetFilled(true);
        EXPECT_EQ(c.Shape->GetObjClass(), c.Filled);
        TObjectStream own;
        c.Shape->Store(own);
        EXPECT_EQ(own.MemoryData().size(), base.MemoryData().size() + c.ExtraBytes);
        TObjectStream out;
        out.WriteObject(c.Shape);
        auto in = StreamOf(out.MemoryData());
        std::unique_ptr<TGraphObject> read(dynamic_cast<TGraphObject *>(in->ReadObject()));
        ASSERT_TRUE(read);
        EXPECT_EQ(in->BytesLeft(), 0);
        EXPECT_EQ(read->GetInstanceCode(), c.Shape->GetInstanceCode());
        EXPECT_EQ(read->GetObjClass(), c.Filled);
        EXPECT_EQ(Geometry(*static_cast<TLineObject *>(read.get())), Geometry(*c.Shape));
        std::unique_ptr<TStreamableObject> copy(c.Shape->MakeCopy());
        EXPECT_EQ(static_cast<TGraphObject *>(copy.get())->GetObjClass(), c.Filled);
    }
    TArc2Object readBack;
    TObjectStream s;
    upright.Store(s);
    readBack.Load(*StreamOf(s.MemoryData()));
    EXPECT_TRUE(readBack.GetVertical());
}

TEST(EllipseObjectTest, OlderRecords)
{
    auto head = [](TObjectStream &s) {
        s.WriteInteger(1);
        s.WriteInt16(-1);
        s.WriteByte(255);
        s.WriteInteger(100);
        s.WriteInteger(200);
        s.WriteWord(0);
    };
    // An ellipse around its centre by two radii; a radius of 0 reads as 1.
    struct Case {
        qint32 Rx, Ry;
        QRect Box;
    } cases[] = {{30, 10, QRect(70, 190, 60, 20)}, {0, 0, QRect(99, 199, 2, 2)}, {-5, 4, QRect(99, 196, 2, 8)}};
    for (const Case &c : cases) {
        TObjectStream s;
        head(s);
        s.WriteInteger(c.Rx);
        s.WriteInteger(c.Ry);
        auto in = StreamOf(s.MemoryData());
        TEllipseObject e;
        e.SetFilled(true);
        e.LoadOld(*in);
        EXPECT_EQ(in->BytesLeft(), 0);
        EXPECT_EQ(Geometry(e), c.Box) << c.Rx;
        EXPECT_FALSE(e.GetFilled());
        EXPECT_EQ(e.GetObjClass(), 17);
    }
    // An arc of no size in either form becomes 1 x 1.
    TObjectStream s;
    head(s);
    s.WriteInteger(0);
    s.WriteInteger(0);
    TArcObject arc;
    arc.LoadOld(*StreamOf(s.MemoryData()));
    EXPECT_EQ(Geometry(arc), QRect(100, 200, 1, 1));
    TArcObject empty(5, 5, 5, 5);
    TObjectStream current;
    empty.Store(current);
    TArcObject read;
    read.Load(*StreamOf(current.MemoryData()));
    EXPECT_EQ(Geometry(read), QRect(5, 5, 1, 1));
}

TEST(EllipseObjectTest, ShapesDrawnAsAPointGetASizeOfOne)
{
    TVectPicture picture;
    TLayer *layer = picture.GetActiveLayer();
    ASSERT_TRUE(layer);
    auto *ellipse = new TEllipseObject(50, 50, 50, 50);
    auto *arc = new TArcObject(10, 10, 30, 10);
    layer->AddObject(ellipse);
    layer->AddObject(arc);
    ellipse->AfterInsert();
    arc->AfterInsert();
    ASSERT_EQ(layer->Count(), 2); // not deleted as empty lines
    EXPECT_EQ(Geometry(*ellipse), QRect(50, 50, 1, 1));
    EXPECT_EQ(Geometry(*arc), QRect(10, 10, 20, 1));
}

TEST(EllipseObjectTest, DragsClampTheSides)
{
    TEllipseObject e(0, 0, 10, 10);
    e.DragHandle(2, 50000, 0, 0, 0, 0, -40000);
    EXPECT_EQ(Geometry(e), QRect(0, 0, 32000, -32000));
    // The arc drags its rubber band as grip 3: the position's x and the height follow.
    TArcObject a(100, 100, 150, 120);
    a.DragHandle(-1, 90, 0, 0, 0, 0, 140);
    EXPECT_EQ(Geometry(a), QRect(90, 100, 60, 40));
}

TEST(EllipseObjectTest, TheArcsInsertGripIsItsGripAtPlaceThree)
{
    TVectPicture picture;
    auto *arc = new TArcObject(100, 100, 150, 120);
    auto *ellipse = new TEllipseObject(0, 0, 10, 10);
    picture.GetActiveLayer()->AddObject(arc);
    picture.GetActiveLayer()->AddObject(ellipse);
    EXPECT_EQ(arc->GetInsertGrip(picture), nullptr); // no grips yet
    picture.Select(arc, false);
    TGraphObject *grip = arc->GetInsertGrip(picture);
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip, picture.GetGrip(3));
    EXPECT_EQ(QPoint(grip->GetX(), grip->GetY()), QPoint(100, 120));
    // Other shapes make none active.
    picture.DeselectAll(nullptr, false);
    picture.Select(ellipse, false);
    EXPECT_GT(picture.GetGripCount(), 0);
    EXPECT_EQ(ellipse->GetInsertGrip(picture), nullptr);
}

TEST(EllipseObjectTest, Distances)
{
    TEllipseObject circle(0, 0, 100, 100);
    TEllipseObject wide(0, 0, 200, 100);
    TArcObject arc(0, 0, 100, 50); // quarter around (0, 0)
    struct Case {
        const TGraphObject *Shape;
        QPoint P;
        qint32 Distance;
    } cases[] = {
        {&circle, QPoint(50, 50), 50}, // from the centre of a circle of diameter 100
        {&circle, QPoint(50, 0), 0},   {&circle, QPoint(50, -10), 10}, {&circle, QPoint(50 + 30, 50 + 40), 0},
        {&wide, QPoint(100, 50), 50},  {&wide, QPoint(10, 50), 10},    {&wide, QPoint(100, 5), 5},
        {&wide, QPoint(200, 50), 0},   {&arc, QPoint(0, 50), 0},       {&arc, QPoint(60, 0), 40},
        {&arc, QPoint(0, 0), 100}, // on the centre row: against |DX|
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Shape->DistanceTo(c.P.x(), c.P.y()), c.Distance) << c.P.x() << "," << c.P.y();
    // On the ellipse off the axes: the crossing of the line through the centre.
    const double t = std::numbers::pi / 5;
    const QPoint on(100 + qRound(100 * std::cos(t)), 50 + qRound(50 * std::sin(t)));
    EXPECT_LE(wide.DistanceTo(on.x(), on.y()), 1);
    EXPECT_EQ(wide.DistanceTo(10000, 10000), std::numeric_limits<qint32>::max());
}

TEST(EllipseObjectTest, BezierChains)
{
    // Four segments: 13 points, closing on the first; nodes on the axes of the unturned ellipse.
    const QPolygon e = EllipseBezierPoints(4, 1, 0, 100, 50, 0, 0);
    ASSERT_EQ(e.size(), 13);
    EXPECT_EQ(e[0], QPoint(100, 0));
    EXPECT_EQ(e[3], QPoint(0, 50));
    EXPECT_EQ(e[6], QPoint(-100, 0));
    EXPECT_EQ(e[9], QPoint(0, -50));
    EXPECT_EQ(e[12], e[0]);
    EXPECT_EQ(e[1], QPoint(100, 28)); // 0.5523 ry after node 0
    EXPECT_EQ(e[11], QPoint(100, -28));
    EXPECT_EQ(EllipseBezierPoints(1, 1, 0, 10, 10, 0, 0).size(), 7); // at least two segments
    // Turned by 90 degrees around (10, 10).
    const QPolygon turned = EllipseBezierPoints(4, 0, 1, 100, 50, 10, 10);
    EXPECT_EQ(turned[0], QPoint(10, 110));

    // A quarter arc is one piece from axis point to axis point; a half arc two.
    const QPolygon quarter = UnitArcBezier(0, std::numbers::pi / 2, 1, 0, 100, 50, 0, 0);
    ASSERT_EQ(quarter.size(), 4);
    EXPECT_EQ(quarter[0], QPoint(100, 0));
    EXPECT_EQ(quarter[3], QPoint(0, 50));
    const QPolygon half = UnitArcBezier(-std::numbers::pi, 0, 1, 0, 100, 50, 0, 0);
    ASSERT_EQ(half.size(), 7);
    EXPECT_EQ(half[3], QPoint(0, -50));
    EXPECT_TRUE(UnitArcBezier(1, 1, 1, 0, 10, 10, 0, 0).isEmpty());
}

TEST(EllipseObjectTest, EllipsesPaintTheirOutlineOrTheirArea)
{
    for (bool filled : {false, true}) {
        SCOPED_TRACE(filled);
        TCanvas canvas;
        TEllipseObject e(20, 40, 180, 160); // centre (100, 100), semi-axes 80 and 60
        e.SetFilled(filled);
        canvas.Paint([&](TDrawDevice &d) { e.Draw(d, 1); });
        EXPECT_TRUE(canvas.InkNear(180, 100));
        EXPECT_TRUE(canvas.InkNear(100, 40));
        EXPECT_EQ(canvas.At(100, 100), filled ? KRed : KWhite);
        EXPECT_EQ(canvas.At(25, 45), KWhite); // the box's corner stays clear
    }
}

TEST(EllipseObjectTest, TurnedEllipsesAndCircles)
{
    const double a = std::numbers::pi / 6;
    // An ellipse turned by 30 degrees around the origin, moved by (100, 100).
    TCanvas canvas;
    TEllipseObject e(-80, -20, 80, 20);
    canvas.Paint([&](TDrawDevice &d) { e.DrawTransformed(d, 100, 1, std::cos(a), std::sin(a), 100); });
    EXPECT_TRUE(canvas.InkNear(100 + qRound(80 * std::cos(a)), 100 + qRound(80 * std::sin(a))));
    EXPECT_FALSE(canvas.InkNear(180, 100)); // where the unturned end would be
    EXPECT_EQ(QPoint(e.GetX(), e.GetY()), QPoint(-80, -20)); // the position comes back
    // A filled circle stays a circle around its turned centre.
    TCanvas round;
    TEllipseObject c(40, 0, 80, 40); // centre (60, 20)
    c.SetFilled(true);
    round.Paint([&](TDrawDevice &d) { c.DrawTransformed(d, 100, 1, 0, 1, 50); }); // centre to (80, 110)
    EXPECT_EQ(round.At(80, 110), KRed);
    EXPECT_TRUE(round.InkNear(80, 90));
    EXPECT_EQ(round.At(60, 20), KWhite);
}

TEST(EllipseObjectTest, QuarterArcsRunBetweenTheirAxisPoints)
{
    // Each quadrant by the signs of DX and DY around (100, 100) with radius 60.
    struct Case {
        qint32 DX, DY;
    } cases[] = {{60, 60}, {60, -60}, {-60, 60}, {-60, -60}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.DX << "," << c.DY);
        TCanvas canvas;
        TArcObject arc(100, 100, 100 + c.DX, 100 + c.DY);
        canvas.Paint([&](TDrawDevice &d) { arc.Draw(d, 1); });
        const int sx = c.DX > 0 ? 1 : -1, sy = c.DY > 0 ? 1 : -1;
        EXPECT_TRUE(canvas.InkNear(100 + qRound(42.4 * sx), 100 + qRound(42.4 * sy)));
        EXPECT_FALSE(canvas.InkNear(100 - qRound(42.4 * sx), 100 - qRound(42.4 * sy)));
        EXPECT_FALSE(canvas.InkNear(100 + qRound(42.4 * sx), 100 - qRound(42.4 * sy)));
    }
}

TEST(EllipseObjectTest, FilledQuarterArcTurnedShowsItsPie)
{
    const double a = std::numbers::pi / 4;
    TCanvas canvas;
    TArcObject arc(0, 0, 80, 80);
    arc.SetFilled(true);
    canvas.Paint([&](TDrawDevice &d) { arc.DrawTransformed(d, 100, 1, std::cos(a), std::sin(a), 60); });
    // The quarter now opens downwards around (100, 60): filled next to the centre and inside.
    EXPECT_EQ(canvas.At(100, 66), KRed);
    EXPECT_EQ(canvas.At(100, 110), KRed);
    EXPECT_TRUE(canvas.InkNear(100, 140));
    EXPECT_EQ(canvas.At(100, 50), KWhite);
    // Unturned, the pie is filled too, the outline in the pen's colour.
    TCanvas plain;
    plain.Paint([&](TDrawDevice &d) { arc.Draw(d, 1); });
    EXPECT_EQ(plain.At(20, 20), KRed);
    EXPECT_EQ(plain.At(100, 100), KWhite);
    EXPECT_EQ(plain.At(80, 0), KBlack);
}

TEST(EllipseObjectTest, HalfArcs)
{
    // Horizontal: the chord (40, 100) - (160, 100) bulging down by 50; vertical: the chord
    // (100, 40) - (100, 160) bulging right by 50.
    struct Case {
        bool Vertical;
        QPoint Bulge, Away;
    } cases[] = {{false, QPoint(100, 150), QPoint(100, 50)}, {true, QPoint(150, 100), QPoint(50, 100)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Vertical);
        TArc2Object half = c.Vertical ? TArc2Object(100, 40, 150, 160, true) : TArc2Object(40, 100, 160, 150, false);
        TCanvas canvas;
        canvas.Paint([&](TDrawDevice &d) { half.Draw(d, 1); });
        EXPECT_TRUE(canvas.InkNear(c.Bulge.x(), c.Bulge.y()));
        EXPECT_FALSE(canvas.InkNear(c.Away.x(), c.Away.y()));
        TCanvas turned;
        turned.Paint([&](TDrawDevice &d) { half.DrawTransformed(d, 0, 1, 1, 0, 0); });
        EXPECT_TRUE(turned.InkNear(c.Bulge.x(), c.Bulge.y()));
        EXPECT_FALSE(turned.InkNear(c.Away.x(), c.Away.y()));
        EXPECT_EQ(half.DistanceTo(c.Bulge.x(), c.Bulge.y()), 0);
    }
    // A quarter turn toggles Vertical, a half turn does not.
    TArc2Object half(0, 0, 100, 50);
    half.TransformPosition(0, 0, 0, 1);
    EXPECT_TRUE(half.GetVertical());
    EXPECT_EQ(half.GetObjClass(), 14);
    half.TransformPosition(0, 0, -1, 0);
    EXPECT_TRUE(half.GetVertical());
    half.TransformPosition(0, 0, 0, -1);
    EXPECT_FALSE(half.GetVertical());
}

TEST(EllipseObjectTest, HintsShowMetresFromTheZeroPoint)
{
    TPointSeparator separator;
    TScopedValue lookup(ObjClassCaptionLookup(), [](qint32 c) { return QStringLiteral("K%1").arg(c); });
    TVectPicture picture;
    picture.SetZeroPoint(100, 200);
    TLayer *layer = picture.GetActiveLayer();
    auto *e = new TEllipseObject(350, 150, 600, 400);
    auto *a = new TArcObject(350, 150, 600, 400);
    EXPECT_TRUE(e->GetBaseHint().isEmpty()); // without a layer
    layer->AddObject(e);
    layer->AddObject(a);
    const QString tail = QStringLiteral("  Ebene: !B") + e->LayerNameAndState() + QStringLiteral("!b");
    EXPECT_EQ(e->GetBaseHint(), QStringLiteral("K17  X=2.50  Y=0.50  dX=2.50  dY=-2.50") + tail);
    EXPECT_EQ(a->GetBaseHint(), QStringLiteral("K11  X=2.50  Y=0.50  dX=-2.50  dY=-2.50") + tail);
}

} // namespace
