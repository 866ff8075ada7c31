/*
 * Connects a scroll area to an optional TScroller: scroll bar actions, resizes and the drag
 * timer's ticks become scroller calls, and after a step the bar is set from the scroller's own
 * position. TFontWindow adds the cell sizes: a change of font or factor recomputes LineHeight,
 * hands the units to the scroller and repaints. Its paint handler runs BeginView, then Paint, then
 * UpdateScrollPos, in that order. Until MeasureFont has run, the cell sizes are the preset ones.
 */
#include "controls/gui/panes/Window.h"

#include "controls/gui/forms/BarForm.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/system/ProgramFonts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

TWindow::TWindow(QWidget *parent) : QAbstractScrollArea(parent)
{
    resize(200, 100);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // Qt no longer clears the viewport before a paint event, so the paint code has to fill the
    // exposed area itself or old pixels stay.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    FDragTimer.setInterval(1);
    connect(&FDragTimer, &QTimer::timeout, this, &TWindow::DragTick);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { BarAction(Qt::Vertical, action); });
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { BarAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this, [this] {
        if (FScroller)
            FScroller->VScroll(ScrollCode::ThumbPosition, verticalScrollBar()->sliderPosition());
    });
    connect(horizontalScrollBar(), &QAbstractSlider::sliderReleased, this, [this] {
        if (FScroller)
            FScroller->HScroll(ScrollCode::ThumbPosition, horizontalScrollBar()->sliderPosition());
    });
}

TWindow::~TWindow() { FDragTimer.stop(); }

void TWindow::SetTracking(bool value)
{
    FTracking = value;
    if (FScroller)
        FScroller->TrackMode = value;
}

void TWindow::SetScroller(std::unique_ptr<TScroller> scroller)
{
    // The previous scroller is destroyed here. Null is allowed, which is why the handlers test
    // FScroller first.
    FScroller = std::move(scroller);
    if (FScroller)
        FScroller->TrackMode = FTracking;
}

void TWindow::SetScrollBars(quint8 value)
{
    if (value == FScrollBars)
        return;
    FScrollBars = value;
    setHorizontalScrollBarPolicy((value & 1) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((value & 2) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (FScroller) {
        FScroller->HasHScroll = value & 1;
        FScroller->HasVScroll = value & 2;
        FScroller->UpdateScrollRanges();
    }
}

quint32 TWindow::GetScrollBarStyle() const
{
    quint32 style = 0;
    if (FScrollBars & 1)
        style |= 0x100000;
    if (FScrollBars & 2)
        style |= 0x200000;
    return style;
}

QRect TWindow::ClientRect() const { return viewport()->rect(); }

void TWindow::ScrollClient(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    viewport()->scroll(dx, dy);
}

void TWindow::InvalidateClient() { viewport()->update(); }

void TWindow::DragMouseMove(QPoint pos)
{
    // The event is made by hand and given straight to the handler, not through the event queue. It
    // names no changed button but the left one as held, so the handler sees an ordinary drag move.
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), viewport()->mapToGlobal(QPointF(pos)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    mouseMoveEvent(&move);
}

void TWindow::StopDragLoop()
{
    // An inactive timer means no drag, so a second call does nothing and the mouse is not released
    // without a running loop.
    if (!FDragTimer.isActive())
        return;
    FDragTimer.stop();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        viewport()->releaseMouse();
}

void TWindow::BarAction(Qt::Orientation orientation, int action)
{
    if (!FScroller)
        return;
    QScrollBar *bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    // Actions without a code, such as a jump to the start, keep -1: nothing is sent, yet the bar
    // is still put back to the scroller's position below.
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = ScrollCode::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = ScrollCode::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = ScrollCode::PageDown; break;
    case QAbstractSlider::SliderMove: code = ScrollCode::ThumbTrack; break;
    default: break;
    }
    // When actionTriggered fires, Qt has already moved sliderPosition by the action's step but not
    // yet the value, so a position set here replaces the bar's own step.
    const int pos = bar->sliderPosition();
    if (code >= 0) {
        if (orientation == Qt::Vertical)
            FScroller->VScroll(code, pos);
        else
            FScroller->HScroll(code, pos);
    }
    // A tracked thumb is left where the mouse holds it. FScroller is tested again because the
    // scroll call may have led to code that replaced it.
    if (code != ScrollCode::ThumbTrack && FScroller) {
        // The bar shows the scroller's position, not the step the bar would take itself.
        bar->setSliderPosition(orientation == Qt::Vertical ? ScaleToBar(FScroller->YPos, FScroller->YRange)
                                                           : ScaleToBar(FScroller->XPos, FScroller->XRange));
    }
}

void TWindow::DragTick()
{
    if (!FScroller || (!hasFocus() && !DragWithoutFocus)) {
        StopDragLoop();
        return;
    }
    // The timer rests while AutoScroll works, so a step that takes longer than the interval cannot
    // overlap with the next; the interval counts from the end of the step.
    FDragTimer.stop();
    FScroller->AutoScroll();
    if (FScroller)
        FDragTimer.start();
}

void TWindow::mousePressEvent(QMouseEvent *event)
{
    QAbstractScrollArea::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    if (!FScroller)
        return;
    // Platforms without pointer grabs (offscreen) deliver the moves to the pressed widget anyway.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        viewport()->grabMouse();
    FDragTimer.start();
}

void TWindow::mouseReleaseEvent(QMouseEvent *event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        StopDragLoop();
        event->accept();
    }
}

void TWindow::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    FocusChanged();
}

void TWindow::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    FocusChanged();
}

void TWindow::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (!isMinimized() && FScroller) {
        FScroller->UpdatePageSizes();
        FScroller->UpdateScrollRanges();
    }
    viewport()->update();
}

void TWindow::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        viewport()->update();
}

// ------------------------------------------------------------------------------------- TFontWindow

TFontWindow::TFontWindow(QWidget *parent) : TWindow(parent)
{
    LineHeight = ComputeLineHeight(CharHeight, ExternalLeading, FccYMul);
}

// Example: 18 + 2 at factor 1.4 gives 27, not 28, where long double is wider than double, because
// the double nearest 1.4 is slightly smaller than 1.4.
qint32 TFontWindow::ComputeLineHeight(quint16 charHeight, quint16 leading, double mul)
{
    // The double factor multiplied in extended precision: 25 x 1.4 lies just below 35.
    return qint32(std::trunc((static_cast<long double>(charHeight) + leading) * static_cast<long double>(mul)));
}

void TFontWindow::SetccYMul(double value)
{
    if (value == FccYMul || value < 0.9 || value > 20)
        return;
    FccYMul = value;
    LineHeight = ComputeLineHeight(CharHeight, ExternalLeading, FccYMul);
    if (Scroller())
        Scroller()->SetUnits(CharWidth, LineHeight);
    viewport()->update();
}

void TFontWindow::SetDefaultFont(bool value)
{
    FDefaultFont = value;
    if (value)
        Loaded();
}

void TFontWindow::Loaded()
{
    if (FDefaultFont) {
        // setFont sends a FontChange at once; the flag keeps changeEvent from handling it, so the
        // font is measured once, below.
        FApplyingFont = true;
        setFont(DefaultCellFont());
        FApplyingFont = false;
    }
    MeasureFont();
}

void TFontWindow::MeasureFont()
{
    const QFontMetrics metrics(font());
    const QString probe = QStringLiteral("88888W");
    // The cell width is the mean advance of the six probe characters, rounded to nearest with ties
    // to even: 58 / 6 = 9.67 gives 10, 51 / 6 = 8.5 gives 8.
    CharWidth = quint16(std::nearbyint(metrics.horizontalAdvance(probe) / 6.0));
    CharHeight = quint16(metrics.height());
    // Negative leading would wrap to a huge value in the unsigned field.
    ExternalLeading = quint16(qMax(0, metrics.leading()));
    LineHeight = ComputeLineHeight(CharHeight, ExternalLeading, FccYMul);
    if (Scroller())
        Scroller()->SetUnits(CharWidth, LineHeight);
    viewport()->update();
}

void TFontWindow::changeEvent(QEvent *event)
{
    TWindow::changeEvent(event);
    if (event->type() == QEvent::FontChange && !FApplyingFont) {
        // With the default font on, a font set from elsewhere is replaced again before measuring.
        if (FDefaultFont) {
            FApplyingFont = true;
            setFont(DefaultCellFont());
            FApplyingFont = false;
        }
        MeasureFont();
    }
}

void TFontWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    if (Scroller())
        Scroller()->BeginView(painter);
    painter.setFont(font());
    painter.setBrush(ColorValueToQColor(Color));
    Paint(painter, event->rect());
    painter.end();
    if (Scroller())
        Scroller()->UpdateScrollPos();
}

void TFontWindow::wheelEvent(QWheelEvent *event)
{
    if (!Scroller())
        return;
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // Only the sign of the delta counts: 120 and 15 both move one YLine, and a positive one moves
    // towards the top.
    Scroller()->ScrollBy(0, delta > 0 ? -Scroller()->YLine : Scroller()->YLine);
    event->accept();
}

bool TFontWindow::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !ShowHintsEnabled)
        return true;
    return TWindow::viewportEvent(event);
}
