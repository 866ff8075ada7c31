/*
 * Scrolls the table body in lines while the header lines keep their place. AutoScrollAt turns the
 * cursor's distance outside the body into a step, and ScrollTo clips the position, moves the
 * pixels and tells the window. Both measure the body as the client area less HeaderRows times
 * YUnit.
 */
#include "tables/gui/TabScroller.h"

#include "controls/gui/panes/Window.h"

#include <cmath>

TTabScroller::TTabScroller(TWindow *window, quint32 style, qint32 headerRows, qint32 xUnit, qint32 yUnit,
                           qint32 xRange, qint32 yRange)
    : TScroller(window, style, xUnit, yUnit, xRange, yRange), HeaderRows(headerRows)
{
}

void TTabScroller::UpdatePageSizes()
{
    // The base class must set YPage first, as it is corrected here: 19 with 3 header rows becomes
    // 17.
    TScroller::UpdatePageSizes();
    YPage = YPage + 1 - HeaderRows;
}

namespace {
qint32 LineStep(double distance, qint32 line, qint32 page, bool up)
{
    qint32 step = qint32(std::nearbyint(distance / 10.0)) * line;
    if (up)
        return qBound(-qMax(page, line), step, -line);
    return qBound(line, step, qMax(page, line));
}
} // namespace

void TTabScroller::AutoScrollAt(QPoint cursor)
{
    if (!Window)
        return;
    const QRect client = Window->ClientRect();
    const int headerPixels = HeaderRows * YUnit;
    // Measured from the top of the body, so a cursor over the header lines already scrolls up.
    const int y = cursor.y() - headerPixels;
    const int bodyBottom = client.top() + client.height() - headerPixels;
    qint32 dy = 0;
    if (!NoVertAutoScroll) {
        if (y < 0)
            dy = LineStep(y, YLine, YPage, true);
        else if (y > bodyBottom)
            dy = LineStep(y - bodyBottom, YLine, YPage, false);
    }
    const int right = client.left() + client.width();
    qint32 dx = 0;
    if (cursor.x() < 0)
        dx = LineStep(cursor.x(), XLine, XPage, true);
    else if (cursor.x() > right)
        dx = LineStep(cursor.x() - right, XLine, XPage, false);
    if (dx == 0 && dy == 0)
        return;
    // Only one direction per call; the vertical one wins.
    if (dx != 0 && dy != 0)
        dx = 0;
    ScrollBy(dx, dy);
    if (Window)
        Window->AutoScrolled(dx, dy);
}

void TTabScroller::ScrollTo(qint32 x, qint32 y)
{
    if (!Window)
        return;
    // The outer qMax makes a negative range end at 0.
    x = qMax(0, qMin(x, XRange));
    y = qMax(0, qMin(y, YRange));
    const qint32 oldX = XPos;
    const qint32 oldY = YPos;
    XPos = x;
    YPos = y;
    QWidget *viewport = Window->viewport();
    const QRect client = Window->ClientRect();
    const int headerPixels = HeaderRows * YUnit;
    const QRect body(client.left(), client.top() + headerPixels, client.width(),
                     qMax(0, client.height() - headerPixels));
    // After a jump of a page or more no old pixels are worth moving. A purely vertical jump spares
    // the header.
    if (!AutoOrg && (std::abs(x - oldX) >= XPage || std::abs(y - oldY) >= YPage)) {
        if (x == oldX)
            viewport->update(body);
        else
            viewport->update();
    } else {
        if (x != oldX) {
            const QRect area = client.adjusted(1, 0, 0, 0);
            // Headers move sideways with the body. From column 5 to 3 at 8 pixels each, dx is 16:
            // the picture moves right and 24 pixels are redrawn at the left.
            const int dx = (oldX - x) * XUnit;
            viewport->scroll(dx, 0, area);
            // The strip uncovered plus one more column.
            if (dx < 0)
                viewport->update(QRect(area.right() + dx - XUnit, area.top(), -dx + XUnit + 1, area.height()));
            else
                viewport->update(QRect(area.left(), area.top(), dx + XUnit, area.height()));
        }
        if (y != oldY)
            viewport->scroll(0, (oldY - y) * YUnit, body);
    }
    if (x != oldX || y != oldY)
        Window->Scrolled(x, y);
}
