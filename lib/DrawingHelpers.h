#pragma once
// Shared routines for colours, gradients, small geometry tests and the placing of controls.
// Colour values are 0x00BBGGRR; 0x80000000 + index names a system colour.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QObject;
class QPainter;
class QWidget;
class TIntVector;

// ------------------------------------------------------------------------------------------ colours

// The colour a value stands for: RGB values as they are, system colours from the application
// palette, anything else (such as the default colour 0x1FFFFFFF) transparent.
QColor ColorValueToQColor(quint32 color);
// The colour value of an RGB colour.
quint32 QColorToColorValue(const QColor &color);

// Index of a colour among the 23 standard colours, -1 when it is none of them.
int StdColorIndex(quint32 color);
// The grey or black-and-white colour a standard colour becomes on monochrome output; other
// colours give GreyOfColor.
quint32 MonochromeColor(quint32 color);
// The grey of a colour's lightness (0.30 R + 0.59 G + 0.11 B), lightened by the program-wide
// factor when that is not 0.
quint32 GreyOfColor(quint32 color);
// The lightening factor for greys (0 = none), set by the drawing view for the time of a drawing.
quint8 GreyLightening();
void SetGreyLightening(quint8 factor);
// White for white, black for every other colour.
quint32 BlackOrWhite(quint32 color);
// The colour a pen gives on the screen colour in a pen mode (0 black ... 15 not xor), per channel;
// any other mode gives the screen colour.
quint32 CombineColors(quint32 screen, quint32 pen, int mode);

// Gradients, one line per column (horizontal) or per row (vertical): channel of stripe i of n is
// start + trunc(i * (end - start) / n). The painter's pen and brush are restored afterwards.
void FillGradientHorizontal(QPainter &painter, const QRect &rect, quint32 startColor, quint32 endColor);
void FillGradientVertical(QPainter &painter, const QRect &rect, quint32 startColor, quint32 endColor);
// The same, then, when the brush style is not solid, a rectangle over the area with the given pen
// and brush (with no brush only the border).
void FillGradientRectHorizontal(QPainter &painter, const QRect &rect, quint32 startColor, quint32 endColor,
                                quint32 penColor, quint32 brushColor, int penWidth, Qt::BrushStyle brushStyle);
void FillGradientRectVertical(QPainter &painter, const QRect &rect, quint32 startColor, quint32 endColor,
                              quint32 penColor, quint32 brushColor, int penWidth, Qt::BrushStyle brushStyle);

// ------------------------------------------------------------------------------------------- glyphs
// The transparent colour of a glyph is the colour of its bottom-left pixel.

// Fills rect with the button face colour and draws the glyph's shape (every pixel that is not the
// transparent colour) embossed: in white one pixel down and right, then in grey in place.
void DrawGlyphDisabled(QPainter &painter, const QRect &rect, const QImage &glyph);
// The image is a strip of N = round(width / height) glyphs, each round(width / N) wide. The first
// glyph (enabled) or the second (disabled; the embossed look when the strip holds only one) is
// drawn transparently at the left of rect, centred vertically.
void DrawGlyphStrip(QPainter &painter, const QRect &rect, const QImage &strip, bool enabled);

// ----------------------------------------------------------------------------------------- geometry
// Rectangles here reach from left to left + width and from top to top + height, both ends included.

bool PointInRect(int x, int y, const QRect &rect);
// The rectangles overlap or touch.
bool RectsOverlap(const QRect &a, const QRect &b);
// The distances from the point to both ends, summed, minus the segment's length, are below tolerance.
bool IsPointNearSegment(const QPointF &point, const QPointF &end1, const QPointF &end2, double tolerance);
// Half the shoelace sum of a closed polygon (its sign follows the orientation); 0 below three points.
double PolygonArea(const QList<QPoint> &points);
// Position of a 3-bit code in the order 0, 2, 1, 3, 4, 6, 5, 7; 0 when absent.
int IndexInOrder8(int code);
// Index minus the number of entries not above 0 before it; -1 when Index is outside the vector.
int IndexAmongPositive(int index, const TIntVector &vector);

// --------------------------------------------------------------------------------------- controls

void SetControlBounds(QWidget *control, int left, int top, int width, int height);
void SetControlBoundsKeepHeight(QWidget *control, int left, int top, int width);
void SetControlPos(QWidget *control, int left, int top);
// 0 for a hidden control; else start plus extent, or plus the control's width (height) when
// extent is the undefined integer.
int RightOfControl(const QWidget *control, int start, qint32 extent);
int BottomOfControl(const QWidget *control, int start, qint32 extent);
// The first window among the owners of a component (not the component itself); none when none.
QWidget *OwnerFormOf(const QObject *component);
// The width of the narrowest screen.
int MinMonitorWidth();
// Prefix followed by 1, 2, 3 ...: the first name that no component of the owner has.
QString UniqueComponentName(const QObject *owner, const QString &prefix);
// Does nothing (an empty handler for controls).
inline void NoOpControl(QWidget *) {}
