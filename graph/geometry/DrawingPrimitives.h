#pragma once
// The painting primitives of drawing objects over QPainter. A TDrawDevice is the device context of
// one painting: it keeps the painter's pen, brush and font as they were and restores them when it
// goes (when the painter is still active), carries the text colour (pens and texts have colours of their own) and an optional
// measuring painter that receives the same font. Pens, brushes and fonts are described as the
// objects store them and mapped by the drawing context's colour mode when they are selected.
#include "lib/system/DrawingGlobals.h"

#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <QVector>

// Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 inside frame
// (solid), 7 and 8 dotted.
struct TDrawPen {
    qint32 Color = 0;
    qint32 Width = 1;
    qint32 Style = 0;
};

// Brush styles: 0 solid, 1 clear, 2 horizontal, 3 vertical, 4 forward diagonal, 5 backward
// diagonal, 6 cross, 7 diagonal cross.
struct TDrawBrush {
    qint32 Color = 0xFFFFFF;
    qint32 Style = 0;
};

// Font style bits.
enum TDrawFontStyle : qint32 { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Height is the character height in device units (its magnitude; 0 takes the font's default).
// Pitch: 0 default, 1 variable, 2 fixed.
struct TDrawFont {
    QString Name = QStringLiteral("Arial");
    qint32 Height = 13;
    qint32 Style = 0;
    qint32 Color = 0;
    qint32 Pitch = 0;
};

class TDrawDevice {
public:
    explicit TDrawDevice(QPainter &painter, QPainter *measure = nullptr);
    ~TDrawDevice();
    TDrawDevice(const TDrawDevice &) = delete;
    TDrawDevice &operator=(const TDrawDevice &) = delete;

    QPainter &Painter() const { return FPainter; }
    QPainter *Measure() const { return FMeasure; }
    QColor TextColor() const { return FTextColor; }
    void SetTextColor(const QColor &color) { FTextColor = color; }
    // The painter's pen, brush and font from before the drawing objects were selected come back
    // (also when the device goes).
    void RestoreDrawObjects();

private:
    QPainter &FPainter;
    QPainter *FMeasure;
    QColor FTextColor = Qt::black;
    QPen FInitialPen;
    QBrush FInitialBrush;
    QFont FInitialFont;
};

// Output quality of fonts: 3 draws without antialiasing, 0 the default.
QFont SelectDrawFont(TDrawDevice &device, const TDrawFont &font, int quality);
// Width 0 (one device pixel) while the drawing context's ZeroPenWidth is on.
QPen SelectDrawPen(TDrawDevice &device, const TDrawPen &pen);
QBrush SelectDrawBrush(TDrawDevice &device, const TDrawBrush &brush);

// Points 0 .. lastIndex.
void DrawPolygon(TDrawDevice &device, const QPoint *points, int lastIndex);
void DrawPolyline(TDrawDevice &device, const QPoint *points, int lastIndex);
// A circle from (x - r, y - r) to (x + r, y + r).
void DrawCircleMarker(TDrawDevice &device, int x, int y, int r);
void DrawSegment(TDrawDevice &device, int x1, int y1, int y2, int x2);
// The segment from (x, y) to (x + dx, y + dy) as four lines ending at its quarter points.
void DrawQuarteredLine(TDrawDevice &device, int x, int y, int dy, int dx);
// The four sides of the rectangle at (x, y), each quartered, clockwise from the top side.
void DrawQuarteredFrame(TDrawDevice &device, int x, int y, int h, int w);
// Closed outline of the rectangle at (x, y) of width w and height h.
void DrawFrame(TDrawDevice &device, int x, int y, int h, int w);
// Filled polygon of the rectangle with corners (x1, y1) and (x2, y2).
void FillFrame(TDrawDevice &device, int x1, int y1, int y2, int x2);

// Extent of a plain text in the selected font.
int TextWidth(TDrawDevice &device, const QString &text);
int TextHeight(TDrawDevice &device, const QString &text);
// Marked-up text in the text colour; its width (the widest part with a separator).
void MarkupTextOut(TDrawDevice &device, int x, int y, const QString &text);
int MarkupTextWidth(TDrawDevice &device, const QString &text, QChar separator = QChar());
// Marked-up text turned by angle (radians, counter-clockwise) about (x, y); the device keeps
// the font it had.
void DrawRotatedText(TDrawDevice &device, const TDrawFont &font, int x, const QString &text, double angle, int y);

// The shared point buffer: it only grows (50 points at first).
QVector<QPoint> &PointBuffer();
void EnsurePointBuffer(int count);

// Sets the orientation of drawn texts for the lifetime of the guard (tenths of a degree).
class TTextOrientationScope {
public:
    explicit TTextOrientationScope(int value) : FOld(TextOrientation) { TextOrientation = value; }
    ~TTextOrientationScope() { TextOrientation = FOld; }
    TTextOrientationScope(const TTextOrientationScope &) = delete;
    TTextOrientationScope &operator=(const TTextOrientationScope &) = delete;

private:
    int FOld;
};
