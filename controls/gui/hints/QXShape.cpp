/*
 * Paints one geometric figure that fills its widget, and builds a tile on top of it that shows its
 * checked state and the mouse through pen and brush. Setters store a value and ask for a repaint;
 * paintEvent then passes the stored state and the widget's size to the static DrawShape. The
 * checkable tile draws nothing itself: it only replaces the inherited pen and brush.
 */
#include "controls/gui/hints/QXShape.h"

#include "platform/SystemColors.h"

#include <QPainter>
#include <cmath>

namespace {
// In the default rounding mode halves go to the even neighbour: 32.5 gives 32 and 33.5 gives 34.
int RoundEven(double value) { return int(std::nearbyint(value)); }
} // namespace

TQXShape::TQXShape(QWidget *parent) : QWidget(parent), FPen(Qt::black, 1), FBrush(Qt::white) { resize(65, 65); }

void TQXShape::SetPen(const QPen &pen)
{
    FPen = pen;
    update();
}

void TQXShape::SetBrush(const QBrush &brush)
{
    FBrush = brush;
    update();
}

void TQXShape::SetShape(TQXShapeType value)
{
    if (value != FShape) {
        FShape = value;
        update();
    }
}

// The figure is inset by half the pen so that the outline stays inside the control. A 65 by 65
// control with pen width 1 gives x = 0 and w = 65; pen width 3 gives x = 1 and w = 63.
void TQXShape::DrawShape(QPainter &painter, TQXShapeType shape, const QPen &pen, const QBrush &brush, const QSize &size)
{
    const int p = pen.width();
    int x = p / 2, y = p / 2;
    int w = size.width() - p, h = size.height() - p;
    if (p != 0) {
        ++w;
        ++h;
    }
    const int s = std::min(w, h);
    // These kinds use the shorter side and are centred on the longer one: 100 by 65 with pen width
    // 1 gives s = 65 and x = 17.
    if (shape == TQXShapeType::stSquare || shape == TQXShapeType::stRoundSquare || shape == TQXShapeType::stCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    painter.setPen(pen);
    painter.setBrush(brush);
    // Rectangles here reach from x to x + w exclusive, as the platform's drawing calls.
    const QRect box(x, y, w - 1, h - 1);
    switch (shape) {
    case TQXShapeType::stRectangle:
    case TQXShapeType::stSquare: painter.drawRect(box); break;
    case TQXShapeType::stRoundRect:
    // The first division is an integer one: s = 65 gives 16, so the corner radius is 8.
    case TQXShapeType::stRoundSquare: painter.drawRoundedRect(box, s / 4 / 2.0, s / 4 / 2.0); break;
    case TQXShapeType::stEllipse:
    case TQXShapeType::stCircle: painter.drawEllipse(box); break;
    case TQXShapeType::stLineLTRB: painter.drawLine(x, y, x + w, y + h); break;
    case TQXShapeType::stLineLBRT: painter.drawLine(x, y + h, x + w, y); break;
    case TQXShapeType::stLineH: {
        const int m = RoundEven(y + h / 2.0);
        painter.drawLine(x, m, x + w, m);
        break;
    }
    case TQXShapeType::stLineV: {
        const int n = RoundEven(x + w / 2.0);
        painter.drawLine(n, y + h, n, y);
        break;
    }
    }
}

void TQXShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawShape(painter, FShape, FPen, FBrush, size());
}

TQXCheckShape::TQXCheckShape(QWidget *parent)
    : TQXShape(parent), ColorMouseOver(SysQColor(24)), FColorChecked(SysQColor(13))
{
    ApplyBrush();
}

// Derives the brush from the checked state alone, so calling it also ends the mouse-over colour.
void TQXCheckShape::ApplyBrush()
{
    FBrush = QBrush(FChecked ? FColorChecked : FColor);
    update();
}

void TQXCheckShape::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    FChecked = value;
    FPen.setWidth(value ? 3 : 1);
    FPen.setColor(value ? SysQColor(13) : SysQColor(16));
    ApplyBrush();
}

void TQXCheckShape::SetColor(const QColor &color)
{
    if (color != FColor) {
        FColor = color;
        ApplyBrush();
    }
}

void TQXCheckShape::SetColorChecked(const QColor &color)
{
    if (color != FColorChecked) {
        FColorChecked = color;
        ApplyBrush();
    }
}

// The mouse-over colour goes straight into FBrush and leaves FColor and FColorChecked alone;
// leaveEvent can therefore restore the right one through ApplyBrush.
void TQXCheckShape::enterEvent(QEnterEvent *)
{
    FBrush = QBrush(ColorMouseOver);
    update();
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TQXCheckShape::leaveEvent(QEvent *)
{
    ApplyBrush();
    if (OnMouseLeave)
        OnMouseLeave(this);
}
