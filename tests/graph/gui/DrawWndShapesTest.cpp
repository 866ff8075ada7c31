#include "graph/config/DrawConfig.h"
#include "graph/shapes/LabelObject.h"
#include "graph/document/Layer.h"
#include "graph/shapes/PolyBezierObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/shapes/TextObject.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "records/fields/FieldHelpWindows.h"
#include "DrawWndShot.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTest>
#include <cstdlib>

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

namespace {

// A box on the plan that names itself in its labels, as installation items do.
class TNamedBox : public TRectangleObject {
public:
    TNamedBox(qint32 x1, qint32 y1, qint32 x2, qint32 y2, const QString &name)
        : TRectangleObject(x1, y1, x2, y2), Name(name)
    {
    }
    QString GetLabelText() const override { return Name; }
    QString Name;
};

} // namespace

// Labels put down near a box attach to it: each leader starts on the box's outline and its shelf
// carries the box's name.
TEST_F(TDrawWndShapesTest, LabelsAttachedToAnObjectStartOnItsOutlineAndShowItsName)
{
    std::vector<TGraphObject *> boxes;
    Picture.OnGetConnectedToObjectForObject = [&](TVectPicture *, TGraphObject *, qint32 x, qint32 y,
                                                  TGraphObject *&found) {
        for (TGraphObject *box : boxes)
            if (box->DistanceTo(x, y) <= GlobalDrawConfig().GetConnectDistance())
                found = box;
    };
    struct TCase {
        QRect Box;
        const char *Name;
        QPoint Start, End;
        quint8 Position, Style;
    };
    const TCase cases[] = {
        {QRect(QPoint(-340, -240), QPoint(-240, -180)), "HK 1", {-238, -210}, {-170, -260}, 2, 0},
        {QRect(QPoint(60, -240), QPoint(160, -180)), "HK 2", {58, -200}, {0, -150}, 1, 4},
        {QRect(QPoint(-340, 60), QPoint(-240, 120)), "V 3", {-290, 58}, {-250, 0}, 4, 0},
        {QRect(QPoint(60, 20), QPoint(160, 80)), "RL 4", {110, 82}, {170, 130}, 8, 5},
    };
    std::vector<TLabelObject *> labels;
    for (const TCase &c : cases) {
        auto *box = new TNamedBox(c.Box.left(), c.Box.top(), c.Box.right(), c.Box.bottom(),
                                  QString::fromLatin1(c.Name));
        Layer->AddObject(box);
        boxes.push_back(box);
        auto *label = new TLabelObject(c.Start.x(), c.Start.y(), c.End.x(), c.End.y(), c.Position);
        label->SetDisplayStyle(c.Style);
        Layer->AddObject(label);
        label->ConnectEnds(nullptr);
        labels.push_back(label);
    }
    const QImage shot = Shot("attached-labels");
    for (size_t i = 0; i < labels.size(); ++i) {
        const TCase &c = cases[i];
        TLabelObject *label = labels[i];
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(label->GetOwnerObject(), boxes[i]);
        // The start moved onto the outline by the 2 units it lay off it.
        const QPoint start(label->GetX(), label->GetY());
        EXPECT_EQ(boxes[i]->DistanceTo(start.x(), start.y()), 0);
        EXPECT_EQ((start - c.Start).manhattanLength(), 2);
        // The name stands in the text box, the leader is drawn along its middle.
        EXPECT_GT(Ink(shot, label->GetTextRect().adjusted(1, 1, -1, -1)), 5);
        const QPoint mid((label->GetX() + label->GetEndX()) / 2, (label->GetY() + label->GetEndY()) / 2);
        EXPECT_GT(Ink(shot, QRect(mid - QPoint(1, 1), mid + QPoint(1, 1))), 0);
        // Styles 4 and 5 mark the start with a dot.
        const QRect dot(start - QPoint(2, 2), start + QPoint(2, 2));
        if (c.Style >= 4)
            EXPECT_GE(Ink(shot, dot), 9);
    }
}

// A double click on a selected object under the cursor runs its edit operation: texts open the
// text editor, labels ask the drawing to edit the labels.
TEST_F(TDrawWndShapesTest, ADoubleClickEditsTheHighlightedSelectedObject)
{
    auto *text = new TTextObject(-200, -100);
    text->SetText(QStringLiteral("Alt"));
    Layer->AddObject(text);
    auto *label = new TTextLabelObject(100, 50, 140, 10);
    label->SetText(QStringLiteral("Etikett"));
    Layer->AddObject(label);
    std::vector<QString> opened;
    TScopedValue opener(TextEditorOpener(), TTextEditorOpener([&](const TTextEditorRequest &request) {
                            opened.push_back(request.Text);
                            request.SetText(QStringLiteral("Neu"));
                            return true;
                        }));
    std::vector<TGraphObject *> labelsEdited;
    Picture.OnEditLabels = [&](TVectPicture *, TGraphObject *edited, bool &) { labelsEdited.push_back(edited); };
    QWidget *port = Wnd.viewport();
    const auto doubleClickOn = [&](TGraphObject *object, QPoint at) {
        Picture.DeselectAll(nullptr, true);
        object->SelectAndRepaint();
        const QPoint client = Wnd.Tools().DrawingToClient(at);
        QTest::mouseMove(port, client);
        QApplication::processEvents();
        ASSERT_EQ(object->GetState(), TGraphObject::stSelectedHighlighted);
        QTest::mouseDClick(port, Qt::LeftButton, {}, client);
        QApplication::processEvents();
    };
    Wnd.RepaintNow();
    doubleClickOn(text, text->ShiftedBox().center());
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("Alt")});
    EXPECT_EQ(text->GetText(), QStringLiteral("Neu"));
    EXPECT_EQ(text->GetState(), TGraphObject::stSelected);
    Shot("double-click-text");

    // A text label edits its own text.
    doubleClickOn(label, label->GetTextRect().center());
    EXPECT_EQ(label->GetText(), QStringLiteral("Neu"));
    EXPECT_EQ(opened.size(), 2u);

    // Nothing selected under the cursor: nothing is edited.
    Picture.DeselectAll(nullptr, true);
    QTest::mouseDClick(port, Qt::LeftButton, {}, Wnd.Tools().DrawingToClient(QPoint(300, 250)));
    QApplication::processEvents();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(labelsEdited.empty());
}

// A plain label (its text from what it labels) opens the drawing's label editing.
TEST_F(TDrawWndShapesTest, ADoubleClickOnAPlainLabelEditsTheDrawingsLabels)
{
    auto *label = new TLabelObject(100, 50, 140, 10, 2);
    Layer->AddObject(label);
    std::vector<TGraphObject *> labelsEdited;
    Picture.OnEditLabels = [&](TVectPicture *, TGraphObject *edited, bool &) { labelsEdited.push_back(edited); };
    label->SelectAndRepaint();
    Wnd.RepaintNow();
    const QPoint client = Wnd.Tools().DrawingToClient(label->GetTextRect().center());
    QTest::mouseMove(Wnd.viewport(), client);
    QApplication::processEvents();
    ASSERT_EQ(label->GetState(), TGraphObject::stSelectedHighlighted);
    QTest::mouseDClick(Wnd.viewport(), Qt::LeftButton, {}, client);
    QApplication::processEvents();
    EXPECT_EQ(labelsEdited, std::vector<TGraphObject *>{label});
}

TEST_F(TDrawWndShapesTest, ATextBoxDraggedAboveItsEndTurnsUpAndShowsItsOutlineOnTheWay)
{
    Picture.SetUndoEnabled(true);
    auto *label = new TTextLabelObject(-200, 0, -100, 0);
    label->SetText(QStringLiteral("Heizkörper 3"));
    Layer->AddObject(label);
    Shot("label_before"); // the drawing sizes the box by the text
    const QRect right = label->GetTextRect();
    // Clear of the end's grip.
    const QRect inside = right.adjusted(8, 2, -2, -2);
    // The selected and the moving label are drawn in colour; the grid dots are grey.
    const auto coloured = [this](const QImage &shot, const QRect &area) {
        return Count(shot, area,
                     [](QRgb c) { return std::abs(qRed(c) - qGreen(c)) + std::abs(qGreen(c) - qBlue(c)) > 60; });
    };
    ASSERT_GT(right.width(), 40);
    QWidget *port = Wnd.viewport();
    const auto client = [](QPoint drawing) { return drawing + QPoint(400, 300); };
    const QPoint from = right.center(), to(-100, -150);
    QTest::mousePress(port, Qt::LeftButton, {}, client(from));
    ASSERT_TRUE(label->GetSelected());
    QTest::qWait(200); // the redraw delay
    QTest::mouseMove(port, client(from + QPoint(3, 0)));
    QTest::mouseMove(port, client(to));
    EXPECT_EQ(label->GetPosition(), TCustomLabelObject::lpAbove);
    const QImage moving = Shot("label_dragging");
    // On the way the box above the end shows as an outline.
    EXPECT_GT(coloured(moving, label->GetTextRect()), 20);
    QTest::mouseRelease(port, Qt::LeftButton, {}, client(to));
    const QImage turned = Shot("label_turned");
    EXPECT_EQ(label->GetPosition(), TCustomLabelObject::lpAbove);
    EXPECT_EQ(QPoint(label->GetEndX(), label->GetEndY()), QPoint(-100, 0));
    EXPECT_GT(coloured(turned, label->GetTextRect().adjusted(1, 1, -1, -1)), 20);
    EXPECT_EQ(coloured(turned, inside), 0);
    Picture.UndoLast();
    EXPECT_EQ(label->GetPosition(), TCustomLabelObject::lpRight);
    EXPECT_GT(coloured(Shot("label_undone"), inside), 20);
}
