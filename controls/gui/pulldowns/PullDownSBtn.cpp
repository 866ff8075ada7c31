/*
 * Turns a left press into a complete click at once, then waits: if the button is still held when
 * the shared timer fires, DoPullDown calls OnPullDown with the button's place on the screen. One
 * timer and one button pointer serve all buttons, so a new press takes over the hold from an
 * earlier one. A left release, a new left press or the pull-down itself frees the timer.
 */
#include "controls/gui/pulldowns/PullDownSBtn.h"

#include "controls/gui/edits/QXEdit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace {
QPointer<QTimer> GHoldTimer;
QPointer<TPullDownSBtn> GHoldButton;
int RoundEven(double value) { return int(std::nearbyint(value)); }
} // namespace

TPullDownSBtn::TPullDownSBtn(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QToolButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TPullDownSBtn::StartHoldTimer(TPullDownSBtn *button)
{
    if (!GHoldTimer) {
        GHoldTimer = new QTimer;
        GHoldTimer->setSingleShot(true);
        QObject::connect(GHoldTimer, &QTimer::timeout, [] { HoldTimerTick(); });
    }
    GHoldButton = button;
    GHoldTimer->setInterval(PullDownDelay);
    GHoldTimer->start();
}

void TPullDownSBtn::FreeHoldTimer()
{
    if (GHoldTimer) {
        GHoldTimer->stop();
        // Deleted later, since this can run inside the timer's own timeout: HoldTimerTick calls
        // DoPullDown, which frees the timer.
        GHoldTimer->deleteLater();
        GHoldTimer = nullptr;
    }
    GHoldButton = nullptr;
}

bool TPullDownSBtn::HoldTimerActive() { return GHoldTimer && GHoldTimer->isActive(); }

void TPullDownSBtn::HoldTimerTick()
{
    if (TPullDownSBtn *button = GHoldButton.data())
        button->DoPullDown();
    else
        FreeHoldTimer();
}

void TPullDownSBtn::DoPullDown()
{
    FreeHoldTimer();
    if (!OnPullDown)
        return;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    setDown(false);
    OnPullDown(this, nullptr, text(), origin.x(), origin.y(), width(), height());
}

void TPullDownSBtn::CompleteClick()
{
    // The click fires at the press: a release at (1, 1) is handled at once.
    FSuppressStop = true;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // The point (1, 1) lies inside the button, so Qt counts a click and OnClick runs.
    // FSuppressStop keeps a real release that arrives during OnClick from stopping the hold timer.
    QToolButton::mouseReleaseEvent(&release);
    FSuppressStop = false;
}

void TPullDownSBtn::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QToolButton::mousePressEvent(event);
        return;
    }
    if (FocusControl && FocusControl->focusPolicy() & Qt::TabFocus && FocusControl->isEnabled() &&
        !FocusControl->hasFocus())
        FocusControl->setFocus(Qt::MouseFocusReason);
    FreeHoldTimer();
    if (QuickPullDown) {
        if (!isDown()) {
            QToolButton::mousePressEvent(event);
            CompleteClick();
        }
        DoPullDown();
        return;
    }
    // Started before the click, so the delay counts from the press and not from the end of
    // OnClick.
    StartHoldTimer(this);
    if (!isDown()) {
        QToolButton::mousePressEvent(event);
        CompleteClick();
    }
}

void TPullDownSBtn::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !FSuppressStop)
        FreeHoldTimer();
    // The press has already been completed, so Qt sees no pressed button here and OnClick does not
    // run twice.
    QToolButton::mouseReleaseEvent(event);
}

void TPullDownSBtn::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (OnDblClick)
        OnDblClick(this);
    // The base handler runs mousePressEvent again, which may start the hold timer; DoPullDown then
    // frees it and opens at once.
    QToolButton::mouseDoubleClickEvent(event);
    DoPullDown();
}

QPolygon TPullDownSBtn::TrianglePoints() const
{
    const int w = width(), h = height();
    if (qobject_cast<TQXEdit *>(parentWidget())) {
        // Example for 17 x 20: the base runs from (4, 7) to (12, 7) and the tip is at (8, 11), as
        // 20 / 1.9 = 10.5.
        const int top = RoundEven(h / 3.0);
        return QPolygon({QPoint(4, top), QPoint(w - 5, top), QPoint(RoundEven((w - 1) / 2.0), RoundEven(h / 1.9))});
    }
    return QPolygon({QPoint(w - 7, h - 3), QPoint(w - 3, h - 7), QPoint(w - 3, h - 3)});
}

void TPullDownSBtn::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    const QColor grey(0x80, 0x80, 0x80);
    if (auto *edit = qobject_cast<TQXEdit *>(parentWidget())) {
        painter.setPen(edit->isEnabled() ? Qt::black : grey);
        painter.setBrush(edit->isEnabled() ? Qt::black : Qt::white);
    } else {
        painter.setPen(isEnabled() ? Qt::black : grey);
        painter.setBrush(isEnabled() ? QColor(Qt::black) : grey);
    }
    painter.drawPolygon(TrianglePoints());
}
