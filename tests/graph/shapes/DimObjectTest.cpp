/*
 * Tests a dimension object: the text it derives from two measured points, the lines and text box
 * it lays out, and how dragging, records, mirroring, scaling and painting treat them. The fixture
 * pins the decimal separator and three global drawing settings, because the expected coordinates
 * are worked out from them, and restores them afterwards. Samples with a preset text size let the
 * layout be checked without painting. The last test paints first and then reads the size that
 * painting measured.
 */
#include "graph/shapes/DimObject.h"
#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/document/Layer.h"
#include "graph/objects/Selector.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/objects/ShapeHints.h"
#include "graph/document/VectPicture.h"
#include "lib/text/TextFormat.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

// The decimal point for the time of a test.
struct TPointSeparator {
    const QChar Before = DecimalSeparator();
    TPointSeparator() { SetDecimalSeparator(QLatin1Char('.')); }
    ~TPointSeparator() { SetDecimalSeparator(Before); }
};

// Settings as the cases below are worked out with: overshoot 5, line distance 20, text distance
// 20 % of the text height.
struct TDimObjectTest : ::testing::Test {
    TPointSeparator Separator;
    // Read while the fixture is constructed, so before SetUp overwrites the settings; TearDown
    // relies on this order of the three.
    const qint32 Saved[3] = {GlobalDrawConfig().GetDimOver(), GlobalDrawConfig().GetDimLineDist(),
                             GlobalDrawConfig().GetDimTextDist()};
    void SetUp() override
    {
        GlobalDrawConfig().SetDimOver(5);
        GlobalDrawConfig().SetDimLineDist(20);
        GlobalDrawConfig().SetDimTextDist(20);
    }
    void TearDown() override
    {
        GlobalDrawConfig().SetDimOver(Saved[0]);
        GlobalDrawConfig().SetDimLineDist(Saved[1]);
        GlobalDrawConfig().SetDimTextDist(Saved[2]);
    }

};

// P1 (0, 0), P2 250 to the right or below, a text of 40 x 10.
struct TSample : TDimObject {
    explicit TSample(bool vertical)
        : TDimObject(0, 0, vertical ? 0 : 250, vertical ? 250 : 0, vertical ? KVertical : KHorizontal)
    {
        SetTextSize(40, 10);
    }
};
struct THorizontal : TSample {
    THorizontal() : TSample(false) {}
};
struct TVertical : TSample {
    TVertical() : TSample(true) {}
};

// The text is the absolute distance along the measured axis divided by 100: v spans -1234 in y and
// gives 12.34, its 30 in x playing no part. KOther gives question marks instead.
TEST_F(TDimObjectTest, TextsAndHint)
{
    THorizontal h;
    TDimObject v(0, 0, 30, -1234, TDimObject::KVertical), other(0, 0, 5, 5, TDimObject::KOther);
    EXPECT_EQ(h.GetText(), QStringLiteral("2.50"));
    EXPECT_EQ(v.GetText(), QStringLiteral("12.34"));
    EXPECT_EQ(other.GetText(), QStringLiteral("????"));
    EXPECT_EQ(h.GetObjClass(), 30);
    EXPECT_EQ(v.GetObjClass(), 31);
    EXPECT_EQ(h.GetOffset(), 20);
    EXPECT_EQ(h.GetTextPos(), 1);
    {
        const QChar before = DecimalSeparator();
        SetDecimalSeparator(QLatin1Char(','));
        // The same object now answers with a comma, so the text is formatted at each call with the
        // current separator.
        EXPECT_EQ(h.GetText(), QStringLiteral("2,50"));
        SetDecimalSeparator(before);
    }
    TScopedValue lookup(ObjClassCaptionLookup(), [](qint32) { return QStringLiteral("Bemaßung"); });
    TVectPicture picture;
    auto *dim = new TDimObject(0, 0, 250, 0, TDimObject::KHorizontal);
    // Without a layer the hint is empty, since part of it is the layer's name and state.
    EXPECT_TRUE(dim->GetBaseHint().isEmpty());
    picture.GetActiveLayer()->AddObject(dim);
    EXPECT_EQ(dim->GetBaseHint(), QStringLiteral("Bemaßung L = 2.50[m]  Ebene: !B") + dim->LayerNameAndState() +
                                      QStringLiteral("!b"));
}

TEST_F(TDimObjectTest, LinesAndTextBoxes)
{
    const THorizontal h;
    const TVertical v;
    // An extension line runs past the dimension line by the overshoot: 20 + 5 = 25. The dimension
    // line passes both points by the same 5, from -5 to 255.
    EXPECT_EQ(h.GetExtLine1(), QLine(0, 0, 0, 25));
    EXPECT_EQ(h.GetExtLine2(), QLine(250, 0, 250, 25));
    EXPECT_EQ(h.GetDimLine(), QLine(-5, 20, 255, 20));
    EXPECT_EQ(v.GetExtLine1(), QLine(0, 0, 25, 0));
    EXPECT_EQ(v.GetDimLine(), QLine(20, -5, 20, 255));
    // A dimension line on the other side overshoots the other way.
    TDimObject below(0, 0, -100, 40, TDimObject::KHorizontal);
    // The offset counts from P1, so both extension lines end at -30 - 5 = -35, although P2 lies at
    // y = 40. P2 is to the left of P1, so the dimension line runs from 5 to -105.
    below.SetOffset(-30);
    EXPECT_EQ(below.GetExtLine1(), QLine(0, 0, 0, -35));
    EXPECT_EQ(below.GetExtLine2(), QLine(-100, 40, -100, -35));
    EXPECT_EQ(below.GetDimLine(), QLine(5, -30, -105, -30));

    // Boxes are centred on the line's middle, 125, with a gap of 20 % of 10 = 2. Position 1 spans
    // 105 to 145 and ends at 20 - 2 = 18; position 2 starts at 22. Positions 3 and 4 turn the
    // text, so its width of 40 runs away from the line, as in 18 - 40 = -22. The vertical
    // dimension swaps x and y.
    struct Case {
        bool Vertical;
        quint8 Pos;
        TDimBox Box;
    } cases[] = {
        {false, 1, {105, 8, 145, 18}},  {false, 2, {105, 22, 145, 32}}, {false, 3, {120, -22, 130, 18}},
        {false, 4, {120, 22, 130, 62}}, {true, 1, {8, 105, 18, 145}},   {true, 2, {22, 105, 32, 145}},
        {true, 3, {-22, 120, 18, 130}}, {true, 4, {22, 120, 62, 130}},
    };
    for (const Case &c : cases) {
        TSample dim(c.Vertical);
        dim.SetTextPos(c.Pos);
        const TDimBox b = dim.GetTextBox();
        EXPECT_EQ(b, c.Box) << (c.Vertical ? "vertical " : "horizontal ") << int(c.Pos) << ": " << b.Left << " "
                            << b.Top << " " << b.Right << " " << b.Bottom;
    }
}

TEST_F(TDimObjectTest, GripsAndDrags)
{
    TVectPicture picture;
    THorizontal h;
    h.CreateGrips(picture);
    const TSelector *middle = dynamic_cast<const TSelector *>(picture.GetGrip(3));
    const TSelector *text = dynamic_cast<const TSelector *>(picture.GetGrip(4));
    ASSERT_TRUE(middle && text);
    EXPECT_EQ(QPoint(middle->GetX(), middle->GetY()), QPoint(125, 20));
    EXPECT_EQ(text->Index, TDimObject::KTextGrip);
    EXPECT_EQ(text->Kind(), 1);
    // The text grip sits one selector size right of the box edge 145, at the box's middle height
    // (8 + 18) / 2 = 13.
    EXPECT_EQ(QPoint(text->GetX(), text->GetY()), QPoint(145 + GlobalDrawConfig().GetSelectorSize(), 13));
    picture.ClearGrips();

    // Dragging P1 vertically keeps the dimension line where it was.
    h.DragHandle(1, 0, 0, 0, 0, 10, 10);
    EXPECT_EQ(QPoint(h.GetX(), h.GetY()), QPoint(0, 10));
    EXPECT_EQ(QPoint(h.GetEndX(), h.GetEndY()), QPoint(250, 0));
    // The line lies at P1's y plus the offset, so the offset has to shrink from 20 to 10 here;
    // unchanged, it would put the line at 30.
    EXPECT_EQ(h.GetDimLine().y1(), 20);
    // Grip 3 moves the line, grip 2 the other point.
    h.DragHandle(3, 125, 0, 0, 0, 15, 35);
    EXPECT_EQ(h.GetDimLine().y1(), 35);
    // After the grip's number comes the new x, and the new y is last, with the movement in the two
    // arguments before it. P2 goes from x = 250 to 300.
    h.DragHandle(2, 300, 0, 0, 50, 0, 0);
    EXPECT_EQ(h.GetText(), QStringLiteral("3.00"));

    // The text grip: above the line within the text width gives 1, farther 3; below 2 and 4.
    struct Case {
        bool Vertical;
        qint32 At; // y for the horizontal, x for the vertical dimension; the line lies at 20
        quint8 Pos;
    } cases[] = {{false, 10, 1}, {false, -19, 1}, {false, -21, 3}, {false, 20, 2}, {false, 60, 2}, {false, 61, 4},
                 {true, 0, 1},   {true, -30, 3},  {true, 30, 2},   {true, 90, 4}};
    // The limit is the text width of 40, measured from the line at 20: -19 is 39 away and gives 1,
    // -21 is 41 away and gives 3. At 60 the distance is exactly 40 and still gives 2. A point on
    // the line counts as below.
    for (const Case &c : cases) {
        TSample dim(c.Vertical);
        dim.DragHandle(TDimObject::KTextGrip, c.Vertical ? c.At : 100, 0, 0, 0, 0, c.Vertical ? 100 : c.At);
        EXPECT_EQ(dim.GetTextPos(), c.Pos) << c.Vertical << " " << c.At;
    }
    // Vertical: P1 dragged sideways keeps the line too.
    TVertical v;
    v.DragHandle(1, -8, 0, 0, -8, 0, 0);
    EXPECT_EQ(v.GetDimLine().x1(), 20);
}

TEST_F(TDimObjectTest, RecordsOfBothForms)
{
    TDimObject dim(10, 20, 110, 20, TDimObject::KVertical);
    dim.SetOffset(-35);
    dim.SetTextPos(4);
    dim.SetTextSize(33, 7);
    TObjectStream out;
    out.WriteObject(&dim);
    auto in = StreamOf(out.MemoryData());
    std::unique_ptr<TDimObject> read(dynamic_cast<TDimObject *>(in->ReadObject()));
    ASSERT_TRUE(read);
    EXPECT_EQ(in->BytesLeft(), 0);
    EXPECT_EQ(read->GetDimKind(), 31);
    EXPECT_EQ(read->GetObjClass(), 31);
    EXPECT_EQ(read->GetOffset(), -35);
    EXPECT_EQ(read->GetTextPos(), 4);
    EXPECT_EQ(read->GetTextWidth(), 33);
    EXPECT_EQ(read->GetTextHeight(), 7);
    TObjectStream own, line;
    dim.Store(own);
    TLineObject(10, 20, 110, 20).Store(line);
    // Cutting off the length of a plain line's record leaves the dimension's own fields,
    // little-endian: kind 1F = 31, offset DD FF FF FF = -35, text position 4, width 21 hex = 33
    // and height 7.
    EXPECT_EQ(ToHex(own.MemoryData().mid(line.MemoryData().size())),
              ToHex(Hex("1F DD FF FF FF 04 21 00 00 00 07 00 00 00")));

    // The older record with the older kinds.
    for (quint8 kind : {20, 21, 22}) {
        TObjectStream s;
        // The order and widths of these writes make up the older format, so changing one shifts
        // the fields after it.
        s.WriteInteger(1);
        s.WriteInt16(-1);
        s.WriteByte(255);
        s.WriteInteger(0);
        s.WriteInteger(0);
        s.WriteWord(0);
        s.WriteInteger(100);
        s.WriteInteger(0);
        s.WriteByte(kind);
        s.WriteInteger(15);
        s.WriteByte(2);
        s.WriteInteger(30);
        s.WriteInteger(6);
        auto old = StreamOf(s.MemoryData());
        TDimObject loaded;
        loaded.LoadOld(*old);
        EXPECT_EQ(old->BytesLeft(), 0);
        // Loading raises the older kinds by 10, so 21 becomes 31, the vertical kind.
        EXPECT_EQ(loaded.GetDimKind(), kind + 10);
        EXPECT_EQ(loaded.GetObjClass(), kind + 10);
        EXPECT_EQ(loaded.GetOffset(), 15);
    }
    std::unique_ptr<TStreamableObject> copy(dim.MakeCopy());
    EXPECT_EQ(static_cast<TDimObject *>(copy.get())->GetOffset(), -35);
    EXPECT_EQ(static_cast<TDimObject *>(copy.get())->GetTextPos(), 4);
}

TEST_F(TDimObjectTest, MirroringScalingAndHits)
{
    // Mirrored about x = 100: the measured points mirror; the vertical dimension's line crosses
    // over to the other side with its text.
    TVertical v;
    v.MirrorH(100);
    EXPECT_EQ(QPoint(v.GetX(), v.GetY()), QPoint(200, 0));
    // An offset of 20 to the right of P1 becomes 20 to the left, which puts the line at 200 - 20 =
    // 180. The text position changes from 1 to 2, so the text stays between the line and the
    // points.
    EXPECT_EQ(v.GetOffset(), -20);
    EXPECT_EQ(v.GetTextPos(), 2);
    EXPECT_EQ(v.GetDimLine().x1(), 180);
    THorizontal h;
    h.SetTextPos(3);
    h.MirrorH(100);
    EXPECT_EQ(QPoint(h.GetX(), h.GetEndX()), QPoint(200, -50));
    // MirrorH changes x values, while a horizontal dimension's offset runs along y, so offset and
    // text position stay. MirrorV flips both.
    EXPECT_EQ(h.GetOffset(), 20);
    EXPECT_EQ(h.GetTextPos(), 3);
    h.MirrorV(0);
    EXPECT_EQ(h.GetOffset(), -20);
    EXPECT_EQ(h.GetTextPos(), 4);
    EXPECT_EQ(h.GetText(), QStringLiteral("2.50"));

    THorizontal s;
    // Length and offset lie on different axes and take different factors: 250 x 2 gives 5.00, 20 x
    // 0.5 gives 10. The vertical dimension's offset takes the x factor, 20 x 2 = 40.
    s.ScaleBy(2, 0.5);
    EXPECT_EQ(s.GetOffset(), 10);
    EXPECT_EQ(s.GetText(), QStringLiteral("5.00"));
    TVertical sv;
    sv.ScaleBy(2, 0.5);
    EXPECT_EQ(sv.GetOffset(), 40);

    const THorizontal d;
    EXPECT_EQ(d.DistanceTo(125, 20), 0);  // on the dimension line
    EXPECT_EQ(d.DistanceTo(125, 12), 0);  // in the text box
    EXPECT_EQ(d.DistanceTo(260, 10), 10); // beside the second extension line
    EXPECT_TRUE(d.IntersectsRect(QRect(QPoint(100, 10), QPoint(110, 12)), false)); // the text only
    EXPECT_FALSE(d.IntersectsRect(QRect(QPoint(100, 40), QPoint(110, 50)), false));
    TUpdateRegion region;
    d.AddToUpdateRegion(region);
    // Right and bottom lie one past the largest coordinates, 255 and 25.
    EXPECT_EQ(QRect(QPoint(region.Left, region.Top), QPoint(region.Right, region.Bottom)),
              QRect(QPoint(-5, 0), QPoint(256, 26)));
    QPoint p(5, 5);
    double angle = 0;
    THorizontal asked;
    EXPECT_EQ(asked.NearestConnectionPoint(nullptr, p, angle), nullptr);
}

TEST_F(TDimObjectTest, DrawingMeasuresTheText)
{
    QImage image(400, 200, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the ink checks below depend on this fill.
    image.fill(Qt::white);
    TDimObject dim(50, 100, 300, 100, TDimObject::KHorizontal);
    dim.SetOffset(-40);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        TDrawDevice device(painter);
        dim.Draw(device, 1);
        EXPECT_EQ(dim.GetTextWidth(), TextWidth(device, QStringLiteral("2.50")));
        EXPECT_EQ(dim.GetTextHeight(), TextHeight(device, QStringLiteral("żj")));
    }
    // The line lies at y = 100 - 40 = 60, and x = 175 is the middle between 50 and 300.
    EXPECT_NE(image.pixel(175, 60), QColor(Qt::white).rgb()); // the dimension line
    EXPECT_NE(image.pixel(50, 80), QColor(Qt::white).rgb());  // an extension line
    const TDimBox box = dim.GetTextBox();
    bool ink = false;
    for (int x = box.Left; x < box.Right && !ink; ++x)
        for (int y = box.Top; y < box.Bottom && !ink; ++y)
            ink = image.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_TRUE(ink);
    EXPECT_LT(box.Bottom, 60); // above the line
}

} // namespace
