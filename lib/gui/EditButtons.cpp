/*
 * Draws one small control button per call, the style deciding the look of bevel and arrow while
 * the rectangle decides the geometry. Two helpers without a painter compute the spin halves and
 * the dot positions; DrawEditButton turns the state bits into style flags, draws the bevel and
 * then puts the arrow or dots on top. A full spin button is drawn by calling DrawEditButton again
 * for each half with the same state byte.
 */
#include "lib/gui/EditButtons.h"

#include "platform/SystemColors.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

namespace {

// Under the default rounding mode ties go to the even neighbour: 10.5 gives 10, 11.5 gives 12.
int RoundEven(double value) { return int(std::nearbyint(value)); }


// A disabled button can still look sunken, but it never gets the hover look.
QStyle::State ButtonState(bool enabled, bool pressed, bool hot)
{
    QStyle::State s = QStyle::State_None;
    if (enabled)
        s |= QStyle::State_Enabled;
    if (pressed)
        s |= QStyle::State_Sunken;
    else
        s |= QStyle::State_Raised;
    if (hot && enabled)
        s |= QStyle::State_MouseOver;
    return s;
}

void DrawPanel(QPainter &canvas, QStyle *style, const QRect &rect, QStyle::State state)
{
    QStyleOptionButton option;
    option.rect = rect;
    option.state = state;
    option.palette = QApplication::palette();
    style->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &canvas);
}

void DrawArrow(QPainter &canvas, QStyle *style, const QRect &rect, QStyle::PrimitiveElement element,
               QStyle::State state)
{
    QStyleOption option;
    option.rect = rect;
    option.state = state;
    option.palette = QApplication::palette();
    style->drawPrimitive(element, &option, &canvas);
}

} // namespace

// The two halves can share or miss a row when the height is odd. Height 21 gives h = 10: both
// halves are 11 high and overlap by one row. Height 23 gives h = 12: both are 11 high with one row
// free between them.
void SpinButtonHalves(const QRect &rect, QRect &upper, QRect &lower)
{
    const int top = rect.top();
    const int bottom = rect.top() + rect.height();
    const int h = RoundEven(rect.height() / 2.0);
    upper = QRect(rect.left(), top, rect.width(), bottom - h - top);
    lower = QRect(rect.left(), top + h, rect.width(), bottom - (top + h));
}

void EditButtonDots(const QRect &rect, int &y, int &x1, int &x2, int &x3, int &radius)
{
    const int left = rect.left();
    // Right and bottom are exclusive edges, one past what QRect::right() and bottom() return.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    const int w = RoundEven(rect.width() / 5.0);
    const int q = RoundEven(rect.height() / 4.0);
    // Integer division makes t zero below width 10, which selects single pixels. Widths 10 to 25
    // give radius 1, and width 26 gives t = 3 and radius 2.
    const int t = (rect.width() - 2) / 8;
    const int s = qMax(1, RoundEven(t / 1.5));
    y = bottom - q;
    x1 = RoundEven((left + right) / 2.0);
    x2 = left + w;
    // Mirrors x2 about x1, so the spacing stays equal after rounding. A 20 by 20 rect at 0,0 gives
    // x2 = 4, x1 = 10, x3 = 16 and y = 15.
    x3 = 2 * x1 - left - w;
    radius = t <= 0 ? 0 : s;
}

void DrawEditButton(QPainter &canvas, const QRect &rect, TBtnStyleAll style, quint8 state, bool enabled, bool flat,
                    QStyle *widgetStyle)
{
    QStyle *qs = widgetStyle ? widgetStyle : QApplication::style();
    const bool pressed = state & EditButtonState::Pressed;
    const bool hot = state & EditButtonState::Hot;
    // The dots change pen and brush, so each case must leave by break to reach the restore below.
    canvas.save();
    switch (style) {
    case TBtnStyleAll::btnsNo:
        break;
    case TBtnStyleAll::btnsSpin: {
        QRect upper, lower;
        SpinButtonHalves(rect, upper, lower);
        DrawEditButton(canvas, upper, TBtnStyleAll::btnsSpinUp, state, enabled, flat, qs);
        DrawEditButton(canvas, lower, TBtnStyleAll::btnsSpinDown, state, enabled, flat, qs);
        break;
    }
    case TBtnStyleAll::btnsSpinUp:
    case TBtnStyleAll::btnsSpinDown: {
        const bool up = style == TBtnStyleAll::btnsSpinUp;
        // Each half reads its own bits only: state 2 + 32 draws the upper half pressed and the
        // lower one hot.
        const bool halfPressed = state & (up ? EditButtonState::UpPressed : EditButtonState::DownPressed);
        const bool halfHot = state & (up ? EditButtonState::UpHot : EditButtonState::DownHot);
        const QStyle::State s = ButtonState(enabled, halfPressed, halfHot);
        DrawPanel(canvas, qs, rect, s);
        // The arrow is 2c wide and c high, limited by the tighter side. A 16 by 10 half gives
        // min(3, 4) = 3, so a 6 by 3 arrow at offset 5, 4.
        const int c = qMax(1, qMin(RoundEven(rect.width() * 0.2), RoundEven(rect.height() * 0.4)));
        const QRect arrow(rect.left() + qMax(1, RoundEven((rect.width() - 2 * c) / 2.0)),
                          rect.top() + qMax(1, RoundEven((rect.height() - c) / 2.0)), 2 * c, c);
        DrawArrow(canvas, qs, arrow.adjusted(0, -1, 0, 1), up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                  s);
        break;
    }
    case TBtnStyleAll::btnsDots: {
        const QStyle::State s = ButtonState(enabled, pressed, hot);
        DrawPanel(canvas, qs, rect, s);
        int y, x1, x2, x3, radius;
        EditButtonDots(rect, y, x1, x2, x3, radius);
        auto dots = [&](int dx, const QColor &color) {
            canvas.setPen(color);
            canvas.setBrush(color);
            for (const int x : {x1, x2, x3}) {
                if (radius == 0)
                    canvas.drawPoint(x + dx, y + dx);
                else if (radius == 1)
                    canvas.fillRect(QRect(x - 1 + dx, y - 1 + dx, 2, 2), color);
                else
                    canvas.drawEllipse(QPoint(x + dx, y + dx), radius, radius);
            }
        };
        if (!enabled) {
            // The shifted copy goes first so that the unshifted dots cover it where they overlap.
            dots(1, SysQColor(20));
            dots(0, SysQColor(16));
        } else {
            dots(0, Qt::black);
        }
        break;
    }
    case TBtnStyleAll::btnsArrowDown:
    case TBtnStyleAll::btnsArrowUp:
    case TBtnStyleAll::btnsArrowRight:
    case TBtnStyleAll::BtnsArrowLeft: {
        const QStyle::State s = ButtonState(enabled, pressed, hot);
        // Uses the brush the caller left on the canvas, and must precede the panel, which it would
        // otherwise paint over.
        canvas.fillRect(rect, canvas.brush().style() == Qt::NoBrush ? SysQColor(15) : canvas.brush().color());
        DrawPanel(canvas, qs, rect, s);
        const QStyle::PrimitiveElement element = style == TBtnStyleAll::btnsArrowDown  ? QStyle::PE_IndicatorArrowDown
                                                 : style == TBtnStyleAll::btnsArrowUp  ? QStyle::PE_IndicatorArrowUp
                                                 : style == TBtnStyleAll::btnsArrowRight ? QStyle::PE_IndicatorArrowRight
                                                                                         : QStyle::PE_IndicatorArrowLeft;
        DrawArrow(canvas, qs, rect.adjusted(2, 2, -2, -2), element, s);
        break;
    }
    }
    canvas.restore();
}
