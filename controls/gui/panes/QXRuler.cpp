/*
 * Turns a scroll position and a zoom into ticks, numbers and an inverted marker line. The setters
 * drop unchanged values and otherwise schedule a repaint; ComputeSteps derives the tick spacing
 * from the scale and the virtual unit divisor, Marks lists the ticks from it, and paintEvent draws
 * them for the three styles. Set the scale before the position: SetPos divides by the scale in
 * force, and a later SetScale leaves the stored position alone.
 */
#include "controls/gui/panes/QXRuler.h"

#include "lib/system/DrawingHelpers.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

TCustomQXRuler::TCustomQXRuler(QWidget *parent) : QWidget(parent)
{
    resize(100, 20);
    ComputeSteps();
}

void TCustomQXRuler::ComputeSteps()
{
    // Pixels per unit times the divisor. Numbered ticks lie base * x pixels apart, so the
    // thresholds keep them at least 20 pixels apart down to x = 0.01. With divisor 1 and scale
    // 0.05, base is 500: the steps become 500, 250 and 50 units, and the numbers stand 25 pixels
    // apart.
    const double x = GetUnitDivisor() * FScale;
    qint32 base = 5000;
    if (x >= 0.25)
        base = 100;
    else if (x >= 0.1)
        base = 200;
    else if (x >= 0.05)
        base = 500;
    else if (x >= 0.025)
        base = 1000;
    else if (x >= 0.01)
        base = 2000;
    MajorStep = GetUnitDivisor() * base;
    HalfStep = qint32(std::nearbyint(MajorStep / 2.0));
    MinorStep = qint32(std::nearbyint(MajorStep / 10.0));
}

void TCustomQXRuler::SetPos(qint32 value)
{
    // A value of 200 at scale 0.5 is stored as 400; a zero scale takes the value undivided.
    const qint32 p = FScale != 0 ? qint32(std::nearbyint(value / FScale)) : value;
    if (p == FPos)
        return;
    FPos = p;
    ComputeSteps();
    update();
}

void TCustomQXRuler::SetZeroPos(qint32 value)
{
    if (value == FZeroPos)
        return;
    FZeroPos = value;
    ComputeSteps();
    update();
}

void TCustomQXRuler::SetScale(double value)
{
    if (value == FScale)
        return;
    FScale = value;
    ComputeSteps();
    update();
}

void TCustomQXRuler::SetStart(qint32 value)
{
    if (value == FStart)
        return;
    FStart = value;
    update();
}

void TCustomQXRuler::SetRange(qint32 value)
{
    if (value == FRange)
        return;
    FRange = value;
    update();
}

void TCustomQXRuler::SetStyle(TQXRulerStyle value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    update();
}

void TCustomQXRuler::SetMarker(qint32 value)
{
    if (value == FMarker)
        return;
    // The marker inverts what lies under it: drawing the old one again erases it.
    InvertMarkerNow();
    FMarker = value;
    // Both calls only schedule a paint, and Qt merges them, so one paint shows the marker at its
    // new place.
    InvertMarkerNow();
}

void TCustomQXRuler::InvertMarkerNow()
{
    // Qt widgets cannot be drawn on outside painting: the marker is redrawn with the next paint.
    update();
}

void TCustomQXRuler::DrawMarker(QPainter &painter)
{
    // This value, also the initial one, means that there is no marker.
    if (FMarker == qint32(0x80000001))
        return;
    const int p = int(std::nearbyint(FScale * (double(FMarker) - FPos)));
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(Qt::black);
    if (FStyle == TQXRulerStyle::rlHorizontal)
        painter.drawLine(p, 0, p, height());
    else
        painter.drawLine(0, p, width(), p);
    painter.restore();
}

std::vector<TRulerMark> TCustomQXRuler::Marks() const
{
    std::vector<TRulerMark> marks;
    // A zero step would divide by zero below and never advance the loop.
    if (MinorStep <= 0 || MajorStep <= 0 || HalfStep <= 0)
        return marks;
    const int length = FStyle == TQXRulerStyle::rlHorizontal ? width() : height();
    // Truncation goes towards zero, so one more minor step back puts the first tick at or before
    // the edge for negative positions too. With position 250, zero position 0 and minor step 10,
    // it starts at 240, offset -10 at scale 1.
    qint64 v = qint64(MinorStep) * (qint64(std::trunc(double(FPos - FZeroPos) / MinorStep)) - 1);
    for (; v < qint64(FPos) + FRange; v += MinorStep) {
        const int offset = int(std::nearbyint(double(v + FZeroPos - FPos) * FScale));
        if (offset > length + MajorStep)
            break;
        TRulerMark mark{offset, 3, {}};
        // Multiples of the major step are also multiples of the half step, so they are tested
        // first.
        if (v % MajorStep == 0) {
            mark.Tick = 8;
            qint64 n = qint64(std::nearbyint(double(v) / GetUnitDivisor() / 100.0));
            // Vertical rulers negate unless Negate is set, so their numbers grow upwards by
            // default; the horizontal one negates only when it is set.
            if (FStyle == TQXRulerStyle::rlHorizontal ? Negate : !Negate)
                n = -n;
            mark.Number = QString::number(n);
        } else if (v % HalfStep == 0) {
            mark.Tick = 5;
        }
        marks.push_back(mark);
    }
    return marks;
}

void TCustomQXRuler::paintEvent(QPaintEvent *)
{
    if (PaintSuspended)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), ColorValueToQColor(Color));
    painter.setPen(ColorValueToQColor(0xFF000010));
    const bool horizontal = FStyle == TQXRulerStyle::rlHorizontal;
    const int w = width(), h = height();
    if (horizontal)
        painter.drawLine(0, h - 1, w, h - 1);
    else if (FStyle == TQXRulerStyle::rlVertical)
        painter.drawLine(w - 1, 0, w - 1, h);
    else
        painter.drawLine(0, 0, 0, h);
    painter.setPen(Qt::black);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int th = metrics.height();
    for (const TRulerMark &mark : Marks()) {
        const int offset = mark.Offset;
        if (horizontal) {
            painter.drawLine(offset, h - 1, offset, h - 1 - mark.Tick);
        } else if (FStyle == TQXRulerStyle::rlVertical) {
            painter.drawLine(w - 1, offset, w - 1 - mark.Tick, offset);
        } else {
            painter.drawLine(0, offset, mark.Tick, offset);
        }
        if (mark.Number.isEmpty())
            continue;
        const int tw = metrics.horizontalAdvance(mark.Number);
        if (horizontal) {
            // drawText expects the baseline; adding the ascent converts the wanted top edge into
            // it.
            painter.drawText(offset - tw / 2, h - 1 - th - 5 + metrics.ascent(), mark.Number);
        } else if (FStyle == TQXRulerStyle::rlVertical) {
            painter.drawText(w - 1 - 4 - tw, offset - th + metrics.ascent(), mark.Number);
        } else {
            painter.drawText(4, offset - th + metrics.ascent(), mark.Number);
        }
    }
    // Comes last, because it inverts the finished pixels; ticks and text drawn later would cover
    // it.
    DrawMarker(painter);
}

void TCustomQXRuler::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A press on the ruler can be released outside it, and then the focus stays where it was.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && DrawWnd &&
        DrawWnd->isVisible() && DrawWnd->isEnabled())
        DrawWnd->setFocus();
}

void TCustomQXRuler::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (OnVisibleChanged)
        OnVisibleChanged(this, true);
}

void TCustomQXRuler::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (OnVisibleChanged)
        OnVisibleChanged(this, false);
}

// While the base constructor runs, the virtual divisor still answers 10 and gives a major step of
// 1000; the second run makes it 100.
TQXRuler::TQXRuler(QWidget *parent) : TCustomQXRuler(parent)
{
    // The base constructor computed the steps with its own divisor.
    ComputeSteps();
}
