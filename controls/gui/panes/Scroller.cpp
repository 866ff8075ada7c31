/*
 * Keeps a scroll position in logical units and moves the window's contents to match. Line, page,
 * thumb and auto-scroll requests all end in ScrollTo, which clips the target, tells the handlers
 * and then shifts or repaints the client area. ScrollTo does not move the bars; UpdateScrollPos
 * does that. Pages come from the client size and units, so UpdatePageSizes has to run before
 * UpdateScrollRanges passes them to the bars.
 */
#include "controls/gui/panes/Scroller.h"

#include "controls/gui/panes/Window.h"

#include <QCursor>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

qint32 ScaleToBar(qint32 pos, qint32 range)
{
    if (range <= ScrollBarLimit)
        return pos;
    // Position 300001 in a range of 1024000 gives bar step 150000, which ScaleFromBar turns back
    // into 300000: on scaled bars the round trip loses precision. The double product avoids 32-bit
    // overflow.
    return qint32(std::nearbyint(double(pos) * ScrollBarLimit / range));
}

qint32 ScaleFromBar(qint32 bar, qint32 range)
{
    if (range <= 0)
        return 0;
    if (range <= ScrollBarLimit)
        return bar;
    return qint32(std::nearbyint(double(bar) * range / ScrollBarLimit));
}

TScroller::TScroller(TWindow *window, quint32 style, qint32 xUnit, qint32 yUnit, qint32 xRange, qint32 yRange)
    : HasHScroll(style & 0x100000), HasVScroll(style & 0x200000), Window(window), XUnit(xUnit), YUnit(yUnit),
      XRange(xRange), YRange(yRange)
{
}

void TScroller::SetRange(qint32 xRange, qint32 yRange)
{
    XRange = qMax(0, xRange);
    YRange = qMax(0, yRange);
    XPos = qMin(XPos, XRange);
    YPos = qMin(YPos, YRange);
    // The bars need their new range before the values below, since a Qt slider clips its value to
    // the range it has.
    UpdateScrollRanges();
    if (Window) {
        if (HasHScroll)
            Window->horizontalScrollBar()->setValue(ScaleToBar(XPos, XRange));
        if (HasVScroll)
            Window->verticalScrollBar()->setValue(ScaleToBar(YPos, YRange));
    }
    ScrollTo(XPos, YPos);
}

void TScroller::SetUnits(qint32 xUnit, qint32 yUnit)
{
    XUnit = xUnit;
    YUnit = yUnit;
    // The bars keep their old page step until UpdateScrollRanges runs.
    UpdatePageSizes();
}

void TScroller::UpdatePageSizes()
{
    if (!Window || XUnit <= 0 || YUnit <= 0)
        return;
    const QSize client = Window->ClientRect().size();
    if (client.isEmpty())
        return;
    // One unit less than fits, so that a page scroll keeps a unit of the old view visible: 400
    // pixels at 10 per unit give 39.
    XPage = client.width() / XUnit - 1;
    YPage = client.height() / YUnit - 1;
}

void TScroller::UpdateScrollRanges()
{
    if (!Window)
        return;
    if (HasHScroll) {
        Window->horizontalScrollBar()->setRange(0, qMin(XRange, ScrollBarLimit));
        // The page is 0 when the client area holds just one unit; the bar still gets a step of 1.
        Window->horizontalScrollBar()->setPageStep(qMax(1, ScaleToBar(XPage, XRange)));
    }
    if (HasVScroll) {
        Window->verticalScrollBar()->setRange(0, qMin(YRange, ScrollBarLimit));
        Window->verticalScrollBar()->setPageStep(qMax(1, ScaleToBar(YPage, YRange)));
    }
}

void TScroller::AutoScroll()
{
    if (Window)
        AutoScrollAt(Window->viewport()->mapFromGlobal(QCursor::pos()));
}

namespace {
qint32 EdgeStep(int p, int low, int high)
{
    if (p < low) {
        // The speed grows with the square of the distance: 1 pixel outside scrolls 1 unit, 10
        // pixels scroll 9.
        const double d = p - low;
        return -(qint32(std::nearbyint(0.08 * d * d)) + 1);
    }
    if (p > high) {
        const double d = p - high;
        return qint32(std::nearbyint(0.08 * d * d)) + 1;
    }
    return 0;
}
} // namespace

void TScroller::AutoScrollAt(QPoint cursor)
{
    if (!Window)
        return;
    const QRect client = Window->ClientRect();
    const qint32 dy = EdgeStep(cursor.y(), 0, client.top() + client.height());
    const qint32 dx = EdgeStep(cursor.x(), 0, client.left() + client.width());
    if (dx == 0 && dy == 0)
        return;
    ScrollBy(dx, dy);
    // The handlers run by ScrollBy may have destroyed the window, hence the second test.
    if (Window && cursor.x() >= 0 && cursor.y() >= 0)
        Window->DragMouseMove(cursor);
}

void TScroller::ScrollTo(qint32 x, qint32 y)
{
    if (!Window)
        return;
    x = qMax(0, qMin(x, XRange));
    y = qMax(0, qMin(y, YRange));
    if (x != XPos || y != YPos) {
        const qint32 oldX = XPos;
        const qint32 oldY = YPos;
        // Handlers run before the fields change: they get the new position as argument while XPos
        // and YPos still hold the old one, and a position they set themselves is overwritten
        // below.
        if (x != XPos && OnXPos)
            OnXPos(Window, x);
        if (y != YPos && OnYPos)
            OnYPos(Window, y);
        XPos = x;
        YPos = y;
        if (!Window)
            return;
        // Shifting takes pixels: from 10 to 13 at 8 per unit moves the contents by -24. Without
        // AutoOrg, a move of a page or more on either axis repaints everything instead.
        if (!ForceRepaint && (AutoOrg || (std::abs(y - oldY) < YPage && std::abs(x - oldX) < XPage)))
            Window->ScrollClient((oldX - x) * XUnit, (oldY - y) * YUnit);
        else
            Window->InvalidateClient();
    } else if (ForceRepaint) {
        Window->InvalidateClient();
    }
}

void TScroller::VScroll(int code, qint32 pos)
{
    switch (code) {
    case ScrollCode::LineUp: ScrollBy(0, -YLine); break;
    case ScrollCode::LineDown: ScrollBy(0, YLine); break;
    case ScrollCode::PageUp: ScrollBy(0, -YPage); break;
    case ScrollCode::PageDown: ScrollBy(0, YPage); break;
    case ScrollCode::ThumbPosition: ScrollTo(XPos, ScaleFromBar(pos, YRange)); break;
    case ScrollCode::ThumbTrack:
        if (TrackMode) {
            // The flag is up only during this scroll, so window code called from it can tell
            // tracking from other scrolling.
            if (Window)
                Window->ThumbTracking = true;
            ScrollTo(XPos, ScaleFromBar(pos, YRange));
            if (Window)
                Window->ThumbTracking = false;
        }
        // The thumb follows even with TrackMode off, when the contents wait for ThumbPosition.
        if (Window)
            Window->verticalScrollBar()->setSliderPosition(pos);
        break;
    default: break;
    }
}

void TScroller::HScroll(int code, qint32 pos)
{
    switch (code) {
    case ScrollCode::LineUp: ScrollBy(-XLine, 0); break;
    case ScrollCode::LineDown: ScrollBy(XLine, 0); break;
    case ScrollCode::PageUp: ScrollBy(-XPage, 0); break;
    case ScrollCode::PageDown: ScrollBy(XPage, 0); break;
    case ScrollCode::ThumbPosition: ScrollTo(ScaleFromBar(pos, XRange), YPos); break;
    case ScrollCode::ThumbTrack:
        if (TrackMode)
            ScrollTo(ScaleFromBar(pos, XRange), YPos);
        if (Window)
            Window->horizontalScrollBar()->setSliderPosition(pos);
        break;
    default: break;
    }
}

void TScroller::BeginView(QPainter &painter)
{
    if (!AutoOrg)
        return;
    const qint64 ox = qint64(XPos) * XUnit;
    const qint64 oy = qint64(YPos) * YUnit;
    // One offset past the limit leaves both axes untranslated: position 60000 at 10 per unit is
    // 600000, so the painter keeps its origin.
    if (ox <= ScrollBarLimit && oy <= ScrollBarLimit)
        painter.translate(-double(ox), -double(oy));
}

void TScroller::UpdateScrollPos()
{
    if (!Window)
        return;
    if (HasHScroll) {
        const qint32 p = ScaleToBar(XPos, XRange);
        // Skipping an equal value leaves a bar that is already in place undisturbed.
        if (Window->horizontalScrollBar()->value() != p)
            Window->horizontalScrollBar()->setValue(p);
    }
    if (HasVScroll) {
        const qint32 p = ScaleToBar(YPos, YRange);
        if (Window->verticalScrollBar()->value() != p)
            Window->verticalScrollBar()->setValue(p);
    }
}
