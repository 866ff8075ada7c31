#include "graph/DrawConfig.h"
#include "graph/LabelObject.h"
#include "graph/Layer.h"
#include "graph/PolyBezierObject.h"
#include "graph/TextObject.h"
#include "graph/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "DrawWndShot.h"
#include "TestSupport.h"

#include <QApplication>

namespace {

// The window over one black layer "Beschriftung" whose texts are 14 units high.
struct TDrawWndShapesTest : TDrawWndShotTest {
    TDrawWndShapesTest() : TDrawWndShotTest(QStringLiteral("Beschriftung"), 0x80E0FF, 14) {}
    // Dark pixels of the drawing's rectangle (left, top, right, bottom in drawing units).
    int Ink(const QImage &shot, const QRect &area) const
    {
        return Count(shot, area, [](QRgb c) { return qGray(c) < 100; });
    }
    // Pixels of the rectangle that are not white.
    int Marked(const QImage &shot, const QRect &area) const
    {
        return Count(shot, area, [](QRgb c) { return c != qRgb(255, 255, 255); });
    }
};

} // namespace

TEST_F(TDrawWndShapesTest, LabelsStandOnTheirSideInEveryDisplayStyle)
{
    const quint8 positions[] = {1, 2, 4, 8, 16};
    std::vector<TTextLabelObject *> labels;
    for (int p = 0; p < 5; ++p)
        for (quint8 style = 0; style < 6; ++style) {
            const qint32 x = -360 + style * 125, y = -250 + p * 110;
            auto *label = new TTextLabelObject(x, y, x + 30, y + 35);
            label->StorePosition(positions[p]);
            label->SetDisplayStyle(style);
            label->SetText(QStringLiteral("V%1").arg(style));
            Layer->AddObject(label);
            labels.push_back(label);
        }
    const QImage shot = Shot("labels");
    for (TTextLabelObject *label : labels) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(label->GetPosition()).arg(label->GetDisplayStyle()).toStdString());
        const QRect box = label->GetTextRect();
        // Positions 1, 2, 4 and 8 write the text inside their box; 16 writes none.
        if (label->GetPosition() != 16)
            EXPECT_GT(Ink(shot, box.adjusted(1, 1, -1, -1)), 5);
        // The leader's middle is drawn unless the style leaves it out (where no text box covers it).
        if (label->GetPosition() == 1 || label->GetPosition() == 4)
            continue;
        const QPoint mid((label->GetX() + label->GetEndX()) / 2, (label->GetY() + label->GetEndY()) / 2);
        const bool leader = Ink(shot, QRect(mid - QPoint(1, 1), mid + QPoint(1, 1))) > 0;
        EXPECT_EQ(leader, label->GetDisplayStyle() != 2 && label->GetDisplayStyle() != 3);
    }
}

TEST_F(TDrawWndShapesTest, FramedFilledAndTurnedTextsAndPolylinesAndACurveWithItsGrips)
{
    auto *plain = new TTextObject(-360, -260);
    plain->SetText(QStringLiteral("Heizkreis 1|Vorlauf 70 °C"));
    auto *framed = new TTextObject(-100, -260);
    framed->SetText(QStringLiteral("Verteiler"));
    framed->SetFramed(true);
    framed->StoreAlign(2);
    auto *filled = new TTextObject(100, -260);
    filled->SetText(QStringLiteral("Kessel|40 kW"));
    filled->SetFramed(true);
    filled->SetFilled(true);
    auto *turned = new TTextObject(-360, 60);
    turned->SetText(QStringLiteral("Steigleitung"));
    turned->SetTextFlags(0x14);
    turned->SetFramed(true);
    for (TTextObject *text : {plain, framed, filled, turned})
        Layer->AddObject(text);

    auto *open = new TPolyLineObject(-250, -120);
    for (const QPoint p : {QPoint(-150, -40), QPoint(-60, -120), QPoint(-60, 40)})
        open->AppendPoint(p);
    auto *area = new TPolyLineObject(0, -120);
    for (const QPoint p : {QPoint(120, -120), QPoint(160, -20), QPoint(40, 20), QPoint(0, -120)})
        area->AppendPoint(p);
    area->SetFilled(true);
    auto *curve = new TPolyBezierObject(-200, 120);
    for (const QPoint p : {QPoint(0, 60), QPoint(200, 200), QPoint(350, 100)})
        curve->AppendPoint(p);
    curve->SmoothNode(3);
    curve->SmoothNode(6);
    curve->UpdateBounds();
    for (TPolyLineObject *line : {open, area, static_cast<TPolyLineObject *>(curve)})
        Layer->AddObject(line);
    Picture.Select(curve, false);
    curve->CreateGrips(Picture);

    const QImage shot = Shot("texts_polylines_curve");
    // Texts: the filled frame is filled, the plain text has no frame around its words.
    const QRect fill = filled->ShiftedBox();
    const QPoint inner = Wnd.viewport()->mapTo(&Wnd, fill.topLeft() + QPoint(2, 2) + QPoint(400, 300));
    EXPECT_NE(shot.pixel(inner), qRgb(255, 255, 255));
    EXPECT_GT(Ink(shot, plain->ShiftedBox()), 20);
    EXPECT_GT(turned->GetDX(), 0);
    EXPECT_LT(turned->GetDY(), -40);
    EXPECT_GT(Ink(shot, turned->ShiftedBox().adjusted(2, 2, -2, -2)), 20);
    // The open chain is not filled; the area is.
    const QPoint openInside = Wnd.viewport()->mapTo(&Wnd, QPoint(-107, -93) + QPoint(400, 300));
    EXPECT_EQ(shot.pixel(openInside), qRgb(255, 255, 255));
    const QPoint areaInside = Wnd.viewport()->mapTo(&Wnd, QPoint(80, -60) + QPoint(400, 300));
    EXPECT_NE(shot.pixel(areaInside), qRgb(255, 255, 255));
    // Every vertex of the curve has its grip.
    EXPECT_EQ(Picture.GetGripCount(), curve->GetPointCount());
    for (qint32 i = 0; i < curve->GetPointCount(); ++i) {
        const QPoint p = curve->GetAbsPoint(i);
        EXPECT_GT(Marked(shot, QRect(p - QPoint(3, 3), p + QPoint(3, 3))), 0) << i;
    }
    Picture.ClearGrips();
}
