/*
 * Lays out up to four panes around a vertical and a horizontal bar, paints their frames, and lets
 * the user drag the bars or move panes between splitters and floating windows. The splitter holds
 * each bar position both in pixels and in percent; changing one form derives the other, then
 * Realign hands the rectangles from PaneRects to the panes. A pane joins or leaves a splitter by
 * way of its parent widget: FindSplitter runs at construction and on a parent change, and calls
 * AddPane or RemovePane. List order decides which cell a pane gets. Dock drags run press, move,
 * release on the pane and finish in EndDock, which docks, floats or cancels.
 */
#include "controls/gui/panes/OxSplit.h"

#include "platform/SystemColors.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

namespace {

// System colour indexes.
constexpr int KWindowFrame = 6;
constexpr int KActiveCaption = 2;
constexpr int KCaptionText = 9;
constexpr int KBtnFace = 15;
constexpr int KBtnShadow = 16;
constexpr int KBtnHighlight = 20;
// Thickness of the grab-bar caption. It has to hold the two grab lines, which cover pixels 2-3 and
// 5-6 across the bar, and a close box two pixels smaller than the bar.
constexpr int KGrabBarSize = 11;

QColor Sys(int index) { return ToQColor(SysColorValue(index)); }

// Relies on the numeric order of the enumerators: even values put two panes side by side, odd ones
// stack them. PaneRects and both bar rectangles share this test, so reordering the enum changes
// two-pane layouts.
bool SideBySide(ToxsOrientation orientation) { return (orientation % 2) == 0; }

// Rectangle from left, top, right, bottom.
QRect Ltrb(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

// Top-left colour, then bottom-right colour, one pixel wide, around R (right and bottom exclusive).
void Frame3D(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    // The lines lie inside R: for a 10 by 10 rectangle at 0,0 they run at 0 and 9. The second
    // colour is drawn last, so it owns the top-right and bottom-left corner pixels.
    const int l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, b = r.top() + r.height() - 1;
    painter.setPen(topLeft);
    painter.drawLine(l, b, l, t);
    painter.drawLine(l, t, rr, t);
    painter.setPen(bottomRight);
    painter.drawLine(rr, t, rr, b);
    painter.drawLine(rr, b, l, b);
}

} // namespace

// ------------------------------------------------------------------ floating window

// The small window a pane floats in; closing it hides the pane.
class TPaneFloatForm : public QWidget {
public:
    // Takes the pane over by reparenting it. The parent change makes the pane leave its splitter
    // through FindSplitter, and setParent also hides it, so ManualFloat shows it again afterwards.
    TPaneFloatForm(QWidget *owner, ToxScrollPane *pane)
        : QWidget(owner, Qt::Tool)
    {
        setObjectName(QStringLiteral("PaneFloatForm"));
        setWindowTitle(pane->Caption());
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        pane->setParent(this);
        layout->addWidget(pane);
    }

protected:
    // Hides the pane itself as well as the window. With the pane explicitly hidden, a later show()
    // on it sends ShowToParent, and ToxScrollPane::event reopens this window.
    void closeEvent(QCloseEvent *event) override
    {
        QWidget::closeEvent(event);
        for (auto *pane : findChildren<ToxScrollPane *>(Qt::FindDirectChildrenOnly))
            pane->hide();
    }
};

// ------------------------------------------------------------------ ToxCustomSplit

ToxCustomSplit::ToxCustomSplit(QWidget *parent)
    : QWidget(parent)
{
    resize(100, 100);
    // Without tracking, moves with no button down would not arrive, and neither the cursor shape
    // nor the hot look could follow the mouse.
    setMouseTracking(true);
    setAutoFillBackground(false);
    // Qt then skips clearing the background, so paintEvent must fill the whole rectangle before
    // drawing frames.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Sys(KBtnFace));
    setPalette(colours);
    // Made in code: the style applies at once, the positions follow the percentages.
    Loaded();
}

ToxCustomSplit::~ToxCustomSplit()
{
    // The base class deletes the child panes after this body has run. Clearing their back pointers
    // first keeps ~ToxScrollPane from calling RemovePane on a splitter that is already partly
    // destroyed.
    FDestroying = true;
    for (ToxScrollPane *pane : std::as_const(FPanes))
        pane->FSplitter = nullptr;
    FPanes.clear();
}

// The order matters: FLoaded enables the realigning in PercentChanged, and ApplyStyle sets the
// inset from which PercentChanged computes the range of the positions.
void ToxCustomSplit::Loaded()
{
    FLoaded = true;
    ApplyStyle();
    PercentChanged();
}

qint32 ToxCustomSplit::AboutReg()
{
    if (FAboutReg == 0)
        FAboutReg = KOxSplitAboutStamp;
    return FAboutReg;
}

// Stores the value as given and leaves the limits to PositionChanged, which may alter it.
void ToxCustomSplit::SetPositionX(int value)
{
    if (value == FPositionX)
        return;
    FPositionX = value;
    PositionChanged();
}

void ToxCustomSplit::SetPositionY(int value)
{
    if (value == FPositionY)
        return;
    FPositionY = value;
    PositionChanged();
}

// Sets both coordinates before a single PositionChanged, so dragging the crossing causes one
// realign and not two with a half-moved state in between.
void ToxCustomSplit::SetPositions(int x, int y)
{
    if (x == FPositionX && y == FPositionY)
        return;
    FPositionX = x;
    FPositionY = y;
    PositionChanged();
}

// PercentChanged derives both positions, not just X. Percentages are whole numbers, so Y can shift
// slightly: position 95 in a range of 191 is kept as 49 percent, which turns back into 93.
void ToxCustomSplit::SetPercentX(int value)
{
    value = qBound(0, value, 100);
    if (value == FPercentX)
        return;
    FPercentX = TPercent(value);
    PercentChanged();
}

void ToxCustomSplit::SetPercentY(int value)
{
    value = qBound(0, value, 100);
    if (value == FPercentY)
        return;
    FPercentY = TPercent(value);
    PercentChanged();
}

// A negative width becomes 0. Positions and percentages stay as they are; just the pane rectangles
// are computed anew.
void ToxCustomSplit::SetBarWidth(int value)
{
    FBarWidth = qMax(0, value);
    Realign();
    update();
}

void ToxCustomSplit::SetOrientation(ToxsOrientation value)
{
    FOrientation = value;
    if (FLoaded) {
        Realign();
        update();
    }
}

void ToxCustomSplit::SetStyle(ToxsStyle value)
{
    FStyle = value;
    if (FLoaded)
        ApplyStyle();
}

void ToxCustomSplit::SetBorderStyle(int value)
{
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    SetStyle(FStyle);
}

// Resolves oxsAuto to the Win95 look and keeps the result in FEffectiveStyle, which paintEvent
// reads; FStyle keeps what the caller asked for.
void ToxCustomSplit::ApplyStyle()
{
    FEffectiveStyle = FStyle == oxsAuto ? oxsWin95 : FStyle;
    // The inset is room at the splitter's edge for frames painted outside the panes: Win95 draws
    // two one-pixel frames and needs 2, oxsInset draws one and needs 1.
    switch (FEffectiveStyle) {
    case oxsWin31: FInset = 0; break;
    case oxsWin95:
    case oxsWin97: FInset = 2; break;
    case oxsInset:
    case oxsGroove:
    case oxsRaised: FInset = 1; break;
    default: break; // plain: the inset of the look before
    }
    update();
    Realign();
}

// Largest position at which a bar still fits between the insets. With width 100, inset 2 and bar
// width 4 it is 92. In a very small widget it goes negative, so callers take qMax with 0 for their
// upper limit.
QPoint ToxCustomSplit::MaxPosition() const
{
    return {width() - 2 * FInset - FBarWidth, height() - 2 * FInset - FBarWidth};
}

// Pixels lead here and percentages follow: position 23 in a range of 92 gives 25 percent.
// PercentChanged is the reverse.
void ToxCustomSplit::PositionChanged()
{
    const QPoint max = MaxPosition();
    // Just the compatible mode cuts the position to the range. Otherwise a position beyond the
    // edge is kept, so a splitter that shrinks and grows again gets its bar back in the old place;
    // PaneRects limits the first pane meanwhile.
    if (FOptions & oxsVer1Compat) {
        FPositionX = qBound(0, FPositionX, qMax(0, max.x()));
        FPositionY = qBound(0, FPositionY, qMax(0, max.y()));
    } else {
        FPositionX = qMax(0, FPositionX);
        FPositionY = qMax(0, FPositionY);
    }
    // A range of 0 would divide by zero; the old percentage is kept then. A negative range yields
    // 0 percent through qBound.
    if (max.x() != 0)
        FPercentX = TPercent(qBound(0, FPositionX * 100 / max.x(), 100));
    if (max.y() != 0)
        FPercentY = TPercent(qBound(0, FPositionY * 100 / max.y(), 100));
    if (FLoaded && !FDestroying) {
        Realign();
        update();
        Resize();
    }
}

// Percentages lead here: 25 percent of a range of 92 gives position 23. The percentages are not
// written back, so repeated resizing adds no rounding drift. A negative range gives position 0.
void ToxCustomSplit::PercentChanged()
{
    const QPoint max = MaxPosition();
    FPositionX = qBound(0, max.x() * FPercentX / 100, qMax(0, max.x()));
    FPositionY = qBound(0, max.y() * FPercentY / 100, qMax(0, max.y()));
    if (FLoaded && !FDestroying) {
        Realign();
        update();
        Resize();
    }
}

void ToxCustomSplit::Change()
{
    if (OnChange)
        OnChange(this);
}

// A handler that moves a bar comes back here through PositionChanged. FInResize stops that nested
// call, which could otherwise recurse without end.
void ToxCustomSplit::Resize()
{
    if (!OnResize || FInResize)
        return;
    FInResize = true;
    // Clears the flag when the scope ends, also if the handler throws; a flag left set would
    // silence OnResize for good.
    struct TLeave {
        bool &Flag;
        ~TLeave() { Flag = false; }
    } leave{FInResize};
    OnResize(this);
}

// Without oxsHideInvisible a hidden pane still counts and keeps its cell empty; with it the others
// close up.
int ToxCustomSplit::VisiblePaneCount() const
{
    if (!(FOptions & oxsHideInvisible))
        return int(FPanes.size());
    int count = 0;
    // isVisibleTo asks about the pane's own state relative to the splitter. isVisible would be
    // false for each pane until the window is shown, and the layout before that would come out
    // empty.
    for (const ToxScrollPane *pane : FPanes)
        if (pane->isVisibleTo(this))
            ++count;
    return count;
}

// Counts with the same test as VisiblePaneCount, so index runs from 0 to that count minus 1;
// beyond it the result is null. With A, hidden B and C, index 1 gives C under oxsHideInvisible and
// B without it.
ToxScrollPane *ToxCustomSplit::VisiblePane(int index) const
{
    int n = 0;
    for (ToxScrollPane *pane : FPanes) {
        if ((FOptions & oxsHideInvisible) && !pane->isVisibleTo(this))
            continue;
        if (n++ == index)
            return pane;
    }
    return nullptr;
}

// Rectangle i belongs to VisiblePane(i). With no panes or more than six the list is empty and
// Realign moves nothing; four to six panes get the four-cell layout, where the fifth and sixth
// have no rectangle.
QList<QRect> ToxCustomSplit::PaneRects() const
{
    const int n = VisiblePaneCount();
    QList<QRect> rects;
    if (n == 0 || n > 6)
        return rects;
    const QRect area = rect().adjusted(FInset, FInset, -FInset, -FInset);
    // R and B are exclusive edges, as Ltrb expects; QRect::right() and bottom() would come out one
    // pixel short.
    const int L = area.left(), T = area.top(), R = area.left() + area.width(), B = area.top() + area.height();
    const int x = FPositionX, y = FPositionY, bw = FBarWidth;
    const bool compat = FOptions & oxsVer1Compat;
    // Outside the compatible mode the position may lie past the area. A position of 150 in an area
    // 96 wide makes x1 96, so the first pane does not extend further than that.
    const int x1 = compat ? x : qMin(x, area.width());
    const int y1 = compat ? y : qMin(y, area.height());
    if (n == 1) {
        rects << Ltrb(L, T, R, B);
    } else if (n == 2) {
        if (SideBySide(FOrientation))
            rects << Ltrb(L, T, x1, B) << Ltrb(x + bw, T, R, B);
        else
            rects << Ltrb(L, T, R, y1) << Ltrb(L, y + bw, R, B);
    } else if (n == 3) {
        // One pane spans a full side and the other two share the opposite one. The order stays
        // clockwise, so with oxsTop the second pane is bottom right and the third bottom left.
        switch (FOrientation) {
        case oxsVert:
        case oxsLeft: rects << Ltrb(L, T, x1, B) << Ltrb(x + bw, T, R, y1) << Ltrb(x + bw, y + bw, R, B); break;
        case oxsHorz:
        case oxsBottom: rects << Ltrb(L, T, x1, y1) << Ltrb(x + bw, T, R, y1) << Ltrb(L, y + bw, R, B); break;
        case oxsTop: rects << Ltrb(L, T, R, y1) << Ltrb(x + bw, y + bw, R, B) << Ltrb(L, y + bw, x1, B); break;
        case oxsRight: rects << Ltrb(L, T, x1, y1) << Ltrb(x + bw, T, R, B) << Ltrb(L, y + bw, x1, B); break;
        }
    } else {
        // Clockwise from the top left: top left, top right, bottom right, bottom left.
        rects << Ltrb(L, T, x, y) << Ltrb(x + bw, T, R, y) << Ltrb(x + bw, y + bw, R, B) << Ltrb(L, y + bw, x, B);
    }
    return rects;
}

// Area where the mouse grabs the vertical bar; it also gives the ghost its length. Empty when the
// layout has no such bar: one pane, or two stacked ones.
QRect ToxCustomSplit::VerticalBarRect() const
{
    const int n = VisiblePaneCount();
    if (n == 1 || (n == 2 && !SideBySide(FOrientation)))
        return {};
    int top = 0, bottom = height();
    // With three panes the bar ends at the pane that spans the full width, but still includes the
    // crossing. With oxsHorz, Y position 40, inset 2 and bar width 4 it ends at 46, past the
    // horizontal bar's rows 42 to 45.
    if (n == 3) {
        if (FOrientation == oxsHorz || FOrientation == oxsBottom)
            bottom = FPositionY + FInset + FBarWidth;
        else if (FOrientation == oxsTop)
            top = FPositionY;
    }
    return Ltrb(FPositionX + FInset, top, FPositionX + FInset + FBarWidth, bottom);
}

// Counterpart of VerticalBarRect: with three panes the bar stops at the pane that spans the full
// height and again includes the crossing, so a point there hits both bars.
QRect ToxCustomSplit::HorizontalBarRect() const
{
    const int n = VisiblePaneCount();
    if (n == 1 || (n == 2 && SideBySide(FOrientation)))
        return {};
    int left = 0, right = width();
    if (n == 3) {
        if (FOrientation == oxsVert || FOrientation == oxsLeft)
            left = FPositionX;
        else if (FOrientation == oxsRight)
            right = FPositionX + FInset + FBarWidth;
    }
    return Ltrb(left, FPositionY + FInset, right, FPositionY + FInset + FBarWidth);
}

Qt::CursorShape ToxCustomSplit::CursorAt(const QPoint &point) const
{
    if (Locked)
        return Qt::ArrowCursor;
    const bool onVertical = VerticalBarRect().contains(point);
    const bool onHorizontal = HorizontalBarRect().contains(point);
    if (onVertical && onHorizontal)
        return Qt::SizeAllCursor;
    if (onVertical)
        return Qt::SplitHCursor;
    if (onHorizontal)
        return Qt::SplitVCursor;
    return Qt::ArrowCursor;
}

// Panes beyond the fourth visible one keep their old geometry. Call this after any change to the
// list, inset, bar width, orientation or positions.
void ToxCustomSplit::Realign()
{
    const QList<QRect> rects = PaneRects();
    for (int i = 0; i < rects.size() && i < 4; ++i)
        if (ToxScrollPane *pane = VisiblePane(i))
            pane->setGeometry(rects[i]);
}

// With oxsSaveAsPercent the bars move in proportion; otherwise they keep their pixel distance. At
// 25 percent, a range growing from 92 to 192 moves the bar from 23 to 48, while in pixel mode it
// stays at 23.
void ToxCustomSplit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (FOptions & oxsSaveAsPercent)
        PercentChanged();
    else
        PositionChanged();
    if (FLoaded && !FDestroying)
        Resize();
}

void ToxCustomSplit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QColor shadow = Sys(KBtnShadow), highlight = Sys(KBtnHighlight), frame = Sys(KWindowFrame),
                 face = Sys(KBtnFace);
    for (int i = 0; i < VisiblePaneCount() && i < 4; ++i) {
        ToxScrollPane *pane = VisiblePane(i);
        if (!pane)
            continue;
        // Child panes cover their own area, so the frames are drawn on the splitter around the
        // geometry, grown outwards by the thickness of the frame.
        const QRect bounds = pane->geometry();
        switch (FEffectiveStyle) {
        case oxsWin31:
            if (Ctl3D)
                Frame3D(painter, bounds.adjusted(-1, -1, 1, 1), shadow, highlight);
            break;
        case oxsWin95:
        case oxsRaised: {
            const int grow = FEffectiveStyle == oxsWin95 ? 2 : 3;
            const QRect outer = bounds.adjusted(-grow, -grow, grow, grow);
            Frame3D(painter, outer, shadow, highlight);
            Frame3D(painter, outer.adjusted(1, 1, -1, -1), frame, face);
            break;
        }
        case oxsInset: Frame3D(painter, bounds.adjusted(-1, -1, 1, 1), shadow, highlight); break;
        case oxsGroove: {
            const int grow = FBarWidth / 2;
            const QRect outer = bounds.translated(1, 1).adjusted(-grow, -grow, grow, grow);
            Frame3D(painter, outer, highlight, frame);
            Frame3D(painter, outer.adjusted(1, 1, -1, -1), face, shadow);
            break;
        }
        case oxsWin97: {
            const QRect outer = bounds.adjusted(-2, -2, 2, 2);
            // This look is flat until the mouse is over a bar; SetHot triggers the repaint.
            if (FHot) {
                Frame3D(painter, outer, shadow, highlight);
                Frame3D(painter, outer.adjusted(1, 1, -1, -1), frame, face);
            } else {
                Frame3D(painter, outer, face, face);
                Frame3D(painter, outer.adjusted(1, 1, -1, -1), shadow, highlight);
            }
            break;
        }
        default: break;
        }
    }
    if (FEffectiveStyle == oxsWin31) {
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, hence the -1 to keep the right and bottom lines inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ToxCustomSplit::SetHot(bool hot)
{
    if (hot == FHot)
        return;
    FHot = hot;
    // Of the looks paintEvent draws, just oxsWin97 reads FHot, so the others need no repaint.
    if (FStyle == oxsWin97 && isEnabled())
        update();
}

void ToxCustomSplit::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || Locked)
        return;
    const QPoint at = event->position().toPoint();
    const bool onVertical = VerticalBarRect().contains(at);
    const bool onHorizontal = HorizontalBarRect().contains(at);
    if (!onVertical && !onHorizontal)
        return;
    // Drag mode: -1 moves the vertical bar, 1 the horizontal one, 0 both from the crossing.
    // ApplyDrag and DrawDragGhost read it.
    FDragMode = onVertical && onHorizontal ? 0 : onVertical ? -1 : 1;
    FDragX = at.x();
    FDragY = at.y();
    FDragging = true;
    // Distance from the bar's edge to the point grabbed, so the bar does not jump under the mouse.
    // With position 40, inset 2 and a press at 44 it is 2, and ApplyDrag subtracts it again.
    FDragOffsetX = at.x() - FPositionX - FInset;
    FDragOffsetY = at.y() - FPositionY - FInset;
    DrawDragGhost();
}

void ToxCustomSplit::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    if (!FDragging) {
        // No drag under way: the move just updates the cursor and the hot look.
        setCursor(CursorAt(at));
        SetHot(!Locked && (VerticalBarRect().contains(at) || HorizontalBarRect().contains(at)));
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Keeps the bar's left edge between the inset and the width less the bar. With width 100,
    // inset 2, bar 4 and offset 2 the mouse counts from 4 to 98. The inner qMax keeps the upper
    // bound from falling below the lower one in a tiny widget.
    FDragX = qBound(FInset + FDragOffsetX, at.x(), qMax(FInset + FDragOffsetX, width() + FDragOffsetX - FBarWidth));
    FDragY = qBound(FInset + FDragOffsetY, at.y(), qMax(FInset + FDragOffsetY, height() + FDragOffsetY - FBarWidth));
    if (AutoUpdate)
        ApplyDrag();
    else
        DrawDragGhost();
}

// Takes the end point from the release itself, since the last move may have been elsewhere. Change
// runs for a release of any button, dragged or not, so OnChange does not prove that a bar moved.
void ToxCustomSplit::mouseReleaseEvent(QMouseEvent *event)
{
    if (FDragging && event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        FDragX = qBound(FInset + FDragOffsetX, at.x(), qMax(FInset + FDragOffsetX, width() + FDragOffsetX - FBarWidth));
        FDragY = qBound(FInset + FDragOffsetY, at.y(), qMax(FInset + FDragOffsetY, height() + FDragOffsetY - FBarWidth));
        HideGhost();
        FDragging = false;
        ApplyDrag();
    }
    QWidget::mouseReleaseEvent(event);
    Change();
}

void ToxCustomSplit::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    SetHot(false);
}

// Undoes the offsets of mousePressEvent to turn the mouse point back into a bar position; a mouse
// x of 54 with offset 2 and inset 2 gives 50.
void ToxCustomSplit::ApplyDrag()
{
    const int x = FDragX - FDragOffsetX - FInset;
    const int y = FDragY - FDragOffsetY - FInset;
    if (FDragMode == -1)
        SetPositionX(x);
    else if (FDragMode == 1)
        SetPositionY(y);
    else
        SetPositions(x, y);
}

void ToxCustomSplit::DrawDragGhost()
{
    // The dragged bar shows as a rubber band; the panes follow on release.
    if (AutoUpdate)
        return;
    // Mode 0 passes this test and the one for the horizontal bar, so dragging the crossing shows
    // both bands. The bands are made on first use, belong to the splitter, and are hidden between
    // drags for reuse.
    if (FDragMode <= 0) {
        if (!FGhostV)
            FGhostV = new QRubberBand(QRubberBand::Line, this);
        const QRect bar = VerticalBarRect();
        FGhostV->setGeometry(FDragX - FDragOffsetX, bar.top(), FBarWidth, qMax(1, bar.height()));
        FGhostV->show();
    }
    if (FDragMode >= 0) {
        if (!FGhostH)
            FGhostH = new QRubberBand(QRubberBand::Line, this);
        const QRect bar = HorizontalBarRect();
        FGhostH->setGeometry(bar.left(), FDragY - FDragOffsetY, qMax(1, bar.width()), FBarWidth);
        FGhostH->show();
    }
}

void ToxCustomSplit::HideGhost()
{
    if (FGhostV)
        FGhostV->hide();
    if (FGhostH)
        FGhostH->hide();
}

// Compares addresses as QObject pointers, because a child being removed may already be partly
// destroyed and a cast to the pane type could fail. A docked pane under destruction has already
// left the list in its own destructor.
void ToxCustomSplit::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->type() == QEvent::ChildRemoved)
        for (ToxScrollPane *pane : std::as_const(FPanes))
            if (static_cast<QObject *>(pane) == event->child()) {
                // RemovePane changes the list this loop walks, so the loop must end right after
                // it.
                RemovePane(pane);
                break;
            }
}

// Appends at the end, ignoring null and a pane already listed. It does not reparent: FindSplitter
// calls it once the pane is already a child.
void ToxCustomSplit::AddPane(ToxScrollPane *pane)
{
    if (!pane || FPanes.contains(pane))
        return;
    FPanes.append(pane);
    pane->FSplitter = this;
    Realign();
    update();
}

void ToxCustomSplit::RemovePane(ToxScrollPane *pane)
{
    if (!FPanes.removeOne(pane))
        return;
    // Clears the back pointer just if it still names this splitter, so a link to another one
    // survives.
    if (pane->FSplitter.data() == this)
        pane->FSplitter = nullptr;
    if (!FDestroying) {
        Realign();
        update();
    }
}

// Moves the pane in the list, and so to another cell; the panes between shift by one place and
// nothing is swapped. The index is cut to the list: 9 among three panes means 2.
void ToxCustomSplit::MovePane(ToxScrollPane *pane, int index)
{
    const int from = int(FPanes.indexOf(pane));
    if (from < 0 || FPanes.isEmpty())
        return;
    FPanes.move(from, qBound(0, index, int(FPanes.size()) - 1));
    Realign();
    update();
}

void ToxCustomSplit::SyncPaneScroll(ToxScrollPane *source, Qt::Orientation orientation, int value)
{
    if (!SyncScroll)
        return;
    // Setting another pane's bar comes back here through that pane's valueChanged connection; the
    // exchange ends once the bars agree.
    for (ToxScrollPane *pane : std::as_const(FPanes))
        if (pane != source) {
            QScrollBar *bar = orientation == Qt::Horizontal ? pane->horizontalScrollBar() : pane->verticalScrollBar();
            if (bar->value() != value)
                bar->setValue(value);
        }
}

// The point is in splitter coordinates. Null means it lies over a bar or the inset, or that there
// is no pane.
ToxScrollPane *ToxCustomSplit::PaneAt(const QPoint &point) const
{
    for (int i = 0; i < VisiblePaneCount() && i < 4; ++i)
        if (ToxScrollPane *pane = VisiblePane(i); pane && pane->geometry().contains(point))
            return pane;
    return nullptr;
}

// SiteAt asks this on each move of a dock drag and again at the drop, so both handlers run many
// times per drag and should not assume that a drop follows.
bool ToxCustomSplit::DockAccepts(ToxScrollPane *pane, const QPoint &point)
{
    if (!DockSite || !pane)
        return false;
    // A pane from elsewhere needs a free cell, so at most three may be present; a pane already in
    // this splitter can be rearranged even when all four are taken.
    bool canDock = pane->Splitter() == this || FPanes.size() <= 3;
    QRect influence = rect();
    if (OnGetSiteInfo)
        OnGetSiteInfo(this, pane, influence, point, canDock);
    if (!canDock || !influence.contains(point))
        return false;
    bool accept = true;
    if (OnDockOver)
        OnDockOver(this, pane, point, accept);
    return accept;
}

void ToxCustomSplit::DockDrop(ToxScrollPane *pane, const QPoint &point)
{
    if (!pane)
        return;
    // Looked up before the reparenting, which adds the pane and realigns the rest; afterwards the
    // same point could lie in a different pane.
    ToxScrollPane *over = PaneAt(point);
    if (pane->parentWidget() != this) {
        // The pane forgets its window before changing parents, and the window goes later through
        // the event loop, since the drop may be running inside a mouse event of a widget in it. By
        // then the pane is no longer its child.
        QPointer<TPaneFloatForm> form = pane->FFloatForm;
        pane->FFloatForm = nullptr;
        pane->setParent(this);
        if (form)
            form->deleteLater();
    }
    // A new pane was just appended, so it moves to the place of the one under the mouse. With A, B
    // and C, dropping C on A gives C, A, B.
    if (over && over != pane)
        pane->SetPaneIndex(over->PaneIndex());
    // Needed because setParent hides a widget.
    pane->show();
    Realign();
    update();
    if (OnDockDrop)
        OnDockDrop(this, pane, point);
}

void ToxCustomSplit::ReadLegacyProperty(const QString &name, const QVariant &value)
{
    if (name.compare(QStringLiteral("BarPosition"), Qt::CaseInsensitive) == 0) {
        // The single old value sets both bars; one that does not convert to a number leaves them
        // alone.
        bool ok = false;
        const int position = value.toInt(&ok);
        if (ok)
            SetPositions(position, position);
    }
    // "PaneTabOrder", "AutoScroll", "BarColor", "BarPosition.X", "BarPosition.Y": read and ignored.
}

// ------------------------------------------------------------------ pane caption

class TPaneCaptionBar : public QWidget {
public:
    // The strip along a pane's edge that holds the title or grab lines and the close box. It keeps
    // no drag state: presses go to the close box or into the pane's dock methods, in screen
    // coordinates, which stay valid while widgets move.
    explicit TPaneCaptionBar(ToxScrollPane *pane) : QWidget(pane), FPane(pane) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int size = FPane->CaptionBarSize();
        const bool left = FPane->CaptionOrientation() == oxsVert;
        const int boxSize = size - 2;
        QRect box;
        // The box sits at the top of a left caption and at the right end of a top one. With size
        // 20 and width 100 it is 18 wide, 17 high, at 81,2. ReframePane uses the same formula, so
        // change both together.
        if (FPane->CloseBox() && boxSize > 0)
            box = left ? QRect(1, 1, boxSize, boxSize - 1) : QRect(width() - boxSize - 1, 2, boxSize, boxSize - 1);
        if (FPane->CaptionStyle() == oxsTitlebar) {
            painter.fillRect(rect(), Sys(KActiveCaption));
            QFont font = QApplication::font("QMdiSubWindowTitleBar");
            font.setPixelSize(qMax(6, size - 4));
            painter.setFont(font);
            painter.setPen(Sys(KCaptionText));
            if (left) {
                painter.save();
                // Puts the origin near the bottom with the baseline set so the text is centred
                // across the strip; after the -90 degree turn the title reads upwards.
                painter.translate((width() - painter.fontMetrics().height()) / 2 + painter.fontMetrics().ascent(),
                                  height() - 5);
                painter.rotate(-90);
                painter.drawText(0, 0, FPane->Caption());
                painter.restore();
            } else {
                painter.drawText(QRect(2, 1, width() - 4 - (box.isNull() ? 0 : boxSize + 2), height() - 1),
                                 Qt::AlignLeft | Qt::AlignVCenter, FPane->Caption());
            }
        } else {
            painter.fillRect(rect(), FPane->palette().window());
            // Two raised grab lines along the bar, shortened by the close box.
            const int start = 2;
            const int end = (left ? height() : width()) - 3 - (box.isNull() ? 0 : boxSize + 2);
            // In a left caption the box is at the start of the lines, so they move down past it;
            // in a top one it is at the end and shortening is enough. With length 100 and size 11
            // the lines are 84 long, starting at 13 or at 2.
            const int shift = left ? (box.isNull() ? 0 : boxSize + 2) : 0;
            for (int line = 0; line < 2; ++line) {
                const int across = 2 + line * 3;
                const QRect r = left ? QRect(across, start + shift, 2, end - start) : QRect(start, across, end - start, 2);
                Frame3D(painter, r, Sys(KBtnHighlight), Sys(KBtnShadow));
            }
        }
        if (!box.isNull()) {
            // The look of the window system's caption close button.
            painter.fillRect(box, Sys(KBtnFace));
            Frame3D(painter, box, Sys(KBtnHighlight), Sys(KBtnShadow));
            style()->standardIcon(QStyle::SP_TitleBarCloseButton).paint(&painter, box.adjusted(1, 1, -1, -1));
        }
        // Kept in the pane's coordinates, hence the shift by pos(); mousePressEvent adds the same
        // shift to the mouse point before testing it.
        FPane->FCloseBoxRect = box.isNull() ? QRect() : box.translated(pos());
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        if (FPane->CloseBoxRect().contains(event->position().toPoint() + pos()))
            FPane->CloseBoxClick();
        else
            FPane->DockMousePress(event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            FPane->DockMouseMove(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            FPane->DockMouseRelease(event->globalPosition().toPoint());
    }

private:
    ToxScrollPane *FPane;
};

// ------------------------------------------------------------------ ToxScrollPane

ToxScrollPane::ToxScrollPane(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Base);
    // A parent passed to the base constructor raises no ParentChange in this class, so the first
    // lookup is made by hand.
    FindSplitter();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (FSplitter)
            FSplitter->SyncPaneScroll(this, Qt::Horizontal, value);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (FSplitter)
            FSplitter->SyncPaneScroll(this, Qt::Vertical, value);
    });
}

ToxScrollPane::~ToxScrollPane()
{
    // The frame is a top-level widget with no parent, so nothing else deletes it if the pane goes
    // away in the middle of a drag.
    delete FDockFrame;
    if (FSplitter)
        FSplitter->RemovePane(this);
}

void ToxScrollPane::FindSplitter()
{
    auto *splitter = qobject_cast<ToxCustomSplit *>(parentWidget());
    // Leaves the old splitter before joining the new one; AddPane then overwrites the back
    // pointer.
    if (splitter != FSplitter.data()) {
        if (FSplitter)
            FSplitter->RemovePane(this);
        if (splitter)
            splitter->AddPane(this);
    }
    // The caption shows only inside a splitter.
    if (FCaptionStyle != oxsNone)
        ReframePane();
}

bool ToxScrollPane::event(QEvent *event)
{
    // The base handles the event first, so the code below sees the new parent and visibility.
    const bool result = QScrollArea::event(event);
    switch (event->type()) {
    case QEvent::ParentChange: FindSplitter(); break;
    case QEvent::ShowToParent:
        // A floating pane shown again after its window was closed brings the window back with it.
        if (Floating() && !FFloatForm->isVisible())
            FFloatForm->show();
        [[fallthrough]];
    case QEvent::HideToParent:
        // Showing or hiding a pane changes the cells when oxsHideInvisible is set, so the splitter
        // lays out again.
        if (FSplitter) {
            FSplitter->Realign();
            FSplitter->update();
        }
        break;
    default: break;
    }
    return result;
}

// Place in the full list, hidden panes included, so it can differ from the index VisiblePane
// takes; -1 outside a splitter.
int ToxScrollPane::PaneIndex() const { return FSplitter ? int(FSplitter->Panes().indexOf(const_cast<ToxScrollPane *>(this))) : -1; }

void ToxScrollPane::SetPaneIndex(int index)
{
    if (FSplitter)
        FSplitter->MovePane(this, index);
}

void ToxScrollPane::SetCaption(const QString &text)
{
    FCaption = text;
    if (FBar)
        FBar->update();
}

void ToxScrollPane::SetCaptionStyle(ToxsCaptionStyle value)
{
    if (value == FCaptionStyle)
        return;
    FCaptionStyle = value;
    ReframePane();
}

void ToxScrollPane::SetCaptionOrientation(ToxsOrientation value)
{
    // Two values remain: oxsVert puts the caption at the left, and any other value becomes
    // oxsHorz, a caption on top.
    value = value == oxsVert ? oxsVert : oxsHorz;
    if (value == FCaptionOrientation)
        return;
    FCaptionOrientation = value;
    ReframePane();
}

void ToxScrollPane::SetCloseBox(bool value)
{
    if (value == FCloseBox)
        return;
    FCloseBox = value;
    ReframePane();
}

// A title bar is two thirds of the style's height but at least 12: 30 gives 20, and 15 would give
// 10 and so becomes 12. 0 means no caption, and ReframePane then removes the strip.
int ToxScrollPane::CaptionBarSize() const
{
    switch (FCaptionStyle) {
    case oxsTitlebar: return qMax(12, style()->pixelMetric(QStyle::PM_TitleBarHeight) * 2 / 3);
    case oxsGrabBar: return KGrabBarSize;
    default: return 0;
    }
}

// Brings the strip in line with style, orientation, close box and size. The viewport margin
// reserves its space, so the scrolled content does not run under it; outside a splitter the size
// is 0 and the margin goes too.
void ToxScrollPane::ReframePane()
{
    const int size = FSplitter ? CaptionBarSize() : 0;
    const bool left = FCaptionOrientation == oxsVert;
    setViewportMargins(left ? size : 0, left ? 0 : size, 0, 0);
    if (size == 0) {
        delete FBar;
        FBar = nullptr;
        FCloseBoxRect = QRect();
        return;
    }
    if (!FBar)
        FBar = new TPaneCaptionBar(this);
    const QRect inner = contentsRect();
    FBar->setGeometry(left ? QRect(inner.left(), inner.top(), size, inner.height())
                           : QRect(inner.left(), inner.top(), inner.width(), size));
    FBar->show();
    FBar->raise();
    // The close box's place is known before the first paint.
    const int boxSize = size - 2;
    FCloseBoxRect = FCloseBox && boxSize > 0
                        ? (left ? QRect(1, 1, boxSize, boxSize - 1)
                                : QRect(FBar->width() - boxSize - 1, 2, boxSize, boxSize - 1))
                              .translated(FBar->pos())
                        : QRect();
    FBar->update();
}

void ToxScrollPane::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The strip is in no layout, so its length has to be set again whenever the pane changes size.
    if (FBar)
        ReframePane();
}

// The pane stays in its splitter's list and keeps its index, so show() brings it back to the same
// place.
void ToxScrollPane::CloseBoxClick() { hide(); }

// ------------------------------------------------------------------ docking

void ToxScrollPane::SetAutoDock(bool value)
{
    if (value) {
        // DockMousePress wants both the automatic mode and the dock kind. Switching off resets
        // just the mode, which is enough to refuse a new drag.
        FDragMode = dmAutomatic;
        FDragKind = dkDock;
    } else {
        FDragMode = dmManual;
    }
}

// The parent is checked too, since a pane can be moved out of its window by other means while
// FFloatForm is still set.
bool ToxScrollPane::Floating() const { return FFloatForm && parentWidget() == FFloatForm.data(); }

// Notes a possible drag; nothing moves until DockMouseMove sees enough distance. In these three
// methods the result tells the caller whether the event was used.
bool ToxScrollPane::DockMousePress(const QPoint &screenPoint)
{
    if (FDragMode != dmAutomatic || FDragKind != dkDock)
        return false;
    FPressed = true;
    FPressPoint = screenPoint;
    return true;
}

bool ToxScrollPane::DockMouseMove(const QPoint &screenPoint)
{
    if (FDocking) {
        DockMove(screenPoint);
        return true;
    }
    if (!FPressed)
        return false;
    // A short slip of the mouse remains a click. The drag starts from the press point, so the grab
    // offset matches where the pane was taken and not where the threshold was crossed.
    if ((screenPoint - FPressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        BeginDock(FPressPoint);
        DockMove(screenPoint);
    }
    return true;
}

bool ToxScrollPane::DockMouseRelease(const QPoint &screenPoint)
{
    // A press that did not become a drag still counts as used, so its release does not reach the
    // scroll area alone.
    const bool pressed = FPressed;
    FPressed = false;
    if (FDocking) {
        EndDock(screenPoint);
        return true;
    }
    return pressed;
}

void ToxScrollPane::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && DockMousePress(event->globalPosition().toPoint()))
        event->accept();
    else
        QScrollArea::mousePressEvent(event);
}

void ToxScrollPane::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && DockMouseMove(event->globalPosition().toPoint()))
        event->accept();
    else
        QScrollArea::mouseMoveEvent(event);
}

void ToxScrollPane::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && DockMouseRelease(event->globalPosition().toPoint()))
        event->accept();
    else
        QScrollArea::mouseReleaseEvent(event);
}

bool ToxScrollPane::eventFilter(QObject *watched, QEvent *event)
{
    // Escape anywhere cancels a dock drag under way.
    if (FDocking && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Ends the drag without a drop. The returned true keeps the key from also closing a
        // dialog, for instance.
        EndDock(QCursor::pos(), false);
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

void ToxScrollPane::BeginDock(const QPoint &screenPoint)
{
    if (FDocking)
        return;
    FDocking = true;
    FPressed = false;
    FGrabOffset = screenPoint - mapToGlobal(QPoint(0, 0));
    if (FSplitter)
        LRDockWidth = 0;
    // On the application object the filter sees keys whichever widget has the focus; EndDock must
    // remove it again.
    qApp->installEventFilter(this);
    if (OnStartDock)
        OnStartDock(this);
    if (!FDockFrame)
        FDockFrame = new QRubberBand(QRubberBand::Rectangle);
    // Shows the frame at once, before the mouse moves further.
    DockMove(screenPoint);
}

void ToxScrollPane::DockMove(const QPoint &screenPoint)
{
    if (!FDocking || !FDockFrame)
        return;
    // The frame shows where the pane would go: the pane it would take the place of, the whole
    // site, or its floating window.
    QPoint local;
    QRect frame;
    if (ToxCustomSplit *site = SiteAt(screenPoint, local)) {
        ToxScrollPane *over = site->PaneAt(local);
        const QRect area = over ? over->geometry() : site->rect();
        frame = QRect(site->mapToGlobal(area.topLeft()), area.size());
    } else {
        // Keeps the mouse at the same spot of the pane: with offset 10,5 and the mouse at 300,200
        // the frame starts at 290,195. EndDock floats the pane with the same rectangle.
        frame = QRect(screenPoint - FGrabOffset, size());
    }
    FDockFrame->setGeometry(frame);
    FDockFrame->show();
}

void ToxScrollPane::EndDock(const QPoint &screenPoint, bool drop)
{
    if (!FDocking)
        return;
    // Cleared before any handler or drop runs, so a nested EndDock returns at once.
    FDocking = false;
    FPressed = false;
    qApp->removeEventFilter(this);
    delete FDockFrame;
    FDockFrame = nullptr;
    QObject *target = nullptr;
    if (drop) {
        QPoint local;
        if (ToxCustomSplit *site = SiteAt(screenPoint, local)) {
            site->DockDrop(this, local);
            target = site;
        } else {
            ManualFloat(QRect(screenPoint - FGrabOffset, size()));
        }
    }
    // Runs after a cancel as well. The target is null both then and when the pane floats, so the
    // target alone does not tell the two apart.
    if (OnEndDock)
        OnEndDock(this, target, screenPoint);
}

void ToxScrollPane::ManualFloat(const QRect &screenRect)
{
    if (!Floating()) {
        // The current window becomes the owner of the floating one. A pane that is itself a window
        // gets no owner, because it is about to become the new window's child.
        QWidget *owner = window() == this ? nullptr : window();
        FFloatForm = new TPaneFloatForm(owner, this);
    }
    FFloatForm->setWindowTitle(FCaption);
    FFloatForm->setGeometry(screenRect);
    // The new window's constructor reparented the pane, which hid it.
    show();
    FFloatForm->show();
}

// Finds the splitter under a screen point that accepts this pane, or null. The value in local
// counts just with a non-null result, since it is also written for a splitter that then refuses.
ToxCustomSplit *ToxScrollPane::SiteAt(const QPoint &screenPoint, QPoint &local) const
{
    auto *self = const_cast<ToxScrollPane *>(this);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // The pane's own floating window and the drag frame lie under the mouse during a drag and
        // would hide the real target.
        if (!window->isVisible() || window == FFloatForm.data() || qobject_cast<QRubberBand *>(window)
            || !window->geometry().contains(screenPoint))
            continue;
        QWidget *at = window->childAt(window->mapFromGlobal(screenPoint));
        // Climbs from the deepest widget, so an inner splitter is asked before the one around it.
        // Stopping at the window matters: a floating window has an owner as parent, and going on
        // would offer that owner's splitters.
        for (QWidget *w = at ? at : window; w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (auto *site = qobject_cast<ToxCustomSplit *>(w)) {
                local = site->mapFromGlobal(screenPoint);
                if (site->DockAccepts(self, local))
                    return site;
            }
    }
    return nullptr;
}
