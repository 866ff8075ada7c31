#include "graph/gui/DrawWndScrollBar.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

qint32 StepOf(qint32 step, qint32 range)
{
    if (range <= 0)
        return 1;
    const double value = std::round(double(step) / range * TDrawWndScrollBar::KMax);
    return qint32(std::clamp(value, 1.0, 32767.0));
}

} // namespace

TDrawWndScrollBar::TDrawWndScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
    setRange(0, KMax);
    connect(this, &QScrollBar::valueChanged, this, &TDrawWndScrollBar::BarChanged);
}

void TDrawWndScrollBar::WindowScrolled(qint32 position, qint32 range)
{
    // While the bar scrolls the window, the window's report of its old position is not taken.
    if (FDriving)
        return;
    const int value = range > 0 ? int(std::lround(double(position) / range * KMax)) : 0;
    // The flag stands only while the bar is set: an unchanged value fires no change and must not
    // leave it standing to swallow the user's next move.
    FReentry = true;
    setValue(std::clamp(value, 0, KMax));
    FReentry = false;
}

void TDrawWndScrollBar::SetWindowSteps(qint32 line, qint32 page, qint32 range)
{
    setSingleStep(StepOf(line, range));
    setPageStep(StepOf(page, range));
}

void TDrawWndScrollBar::BarChanged(int value)
{
    if (FReentry || FDriving)
        return;
    FDriving = true;
    const qint32 range = std::max(WindowRange ? WindowRange() : 0, 0);
    if (ScrollWindow)
        ScrollWindow(qint32(std::lround(double(value) / KMax * range)));
    FDriving = false;
}

void TDrawWndScrollBar::FocusWindow()
{
    if (Window && Window->isVisible() && Window->isEnabled())
        Window->setFocus();
}

void TDrawWndScrollBar::mousePressEvent(QMouseEvent *event)
{
    QScrollBar::mousePressEvent(event);
    FocusWindow();
}

void TDrawWndScrollBar::focusInEvent(QFocusEvent *event)
{
    QScrollBar::focusInEvent(event);
    FocusWindow();
}
