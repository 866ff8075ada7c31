#pragma once
// The small buttons of edit controls, cell editors and pull-down fields: spin buttons, a "..."
// button and arrow buttons, drawn through the widget style.
#include <QRect>

class QPainter;
class QStyle;

enum class TBtnStyleAll : quint8 {
    btnsNo,
    btnsSpin,
    btnsDots,
    btnsArrowDown,
    btnsArrowUp,
    btnsArrowRight,
    BtnsArrowLeft,
    btnsSpinUp,
    btnsSpinDown
};

// State flags: 1 pressed and 8 hot for single buttons, 2 pressed and 16 hot for the upper spin
// half, 4 pressed and 32 hot for the lower one.
namespace EditButtonState {
constexpr quint8 Pressed = 1;
constexpr quint8 UpPressed = 2;
constexpr quint8 DownPressed = 4;
constexpr quint8 Hot = 8;
constexpr quint8 UpHot = 16;
constexpr quint8 DownHot = 32;
} // namespace EditButtonState

// The two halves of a spin button in rect: the upper ends H above the bottom, the lower starts H
// below the top, H half the height rounded with halves to even.
void SpinButtonHalves(const QRect &rect, QRect &upper, QRect &lower);
// The centres of the three dots of a "..." button and their radius S (0: single pixels).
void EditButtonDots(const QRect &rect, int &y, int &x1, int &x2, int &x3, int &radius);

// Draws the button of Style into Rect; style answers the look (the application's style when none).
void DrawEditButton(QPainter &canvas, const QRect &rect, TBtnStyleAll style, quint8 state, bool enabled, bool flat,
                    QStyle *widgetStyle = nullptr);
