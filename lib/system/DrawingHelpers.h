#pragma once
// Shared routines for colours, gradients, glyphs, list items, cursors and icons, small geometry
// tests and the placing of controls.
// Colour values are 0x00BBGGRR; 0xFF000000 + index (also the older 0x80000000 + index) names a
// system colour.
#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

class QAction;
class QObject;
class QPainter;
class TImageList;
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
// factor GreyLighteningFactor when that is not 0.
quint32 GreyOfColor(quint32 color);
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

// A glyph source: index times 0xFFFFFFFF plus the address of the list; 0 for a negative index.
// Keys are only compared within one run.
quint64 MakeGlyphKey(const TImageList *imageList, int index);
// The same for a pick list, its index taken as an unsigned 16-bit value.
quint64 MakeLookUpGlyphKey(const void *lookUp, int index);
// The key of the glyph last drawn into the shared glyph bitmap (0 when none).
quint64 SharedGlyphKey();
// The shared glyph bitmap, sized like the list's images, filled with fuchsia and the image drawn
// on it; none for an index outside the list. Valid until the next call.
const QImage *ImageListBitmap(const TImageList *imageList, int index);
// The same for the icon of an action (at its first size, else 16 x 16); none without an icon.
const QImage *ActionBitmap(const QAction *action);

// The looks of DrawGlyphEx.
enum TGlyphLook : quint32 {
    glDisabled = 0x1,    // the shape embossed: highlight one pixel down and right, shadow in place
    glGrey = 0x2,        // the colours turned grey (the average of the three channels)
    glShadow = 0x4,      // a one-pixel shadow down and right of the shape
    glNoHighlight = 0x8, // the disabled look without the highlight
};
// Draws an image-list entry (or the bitmap when one is given) stretched into rect, through an
// off-screen copy of rect filled with brush. An image-list entry is first drawn on backColor.
void DrawGlyphEx(QPainter &painter, const QBrush &brush, const QRect &rect, quint32 backColor, quint32 look,
                 const TImageList *imageList, int index, const QImage &bitmap = QImage());

// The owner-draw state bits of a list item.
enum TItemDrawState : quint32 {
    idsSelected = 0x1,
    idsGrayed = 0x2,
    idsDisabled = 0x4,
    idsFocused = 0x10,
    idsHot = 0x40, // the mouse is over the item
    idsSquareGlyph = 0x400, // the glyph in a square of 0.7 times the row height
};
// Alignment of DrawTextWithGlyph: 1 right, 2 centre, anything else left.
enum TItemAlignment { iaLeft = 0, iaRight = 1, iaCenter = 2 };
// Draws one list or combo item: the glyph (fitted into its box, centred vertically) and the
// markup text beside it, gap pixels apart. textFlags 0x10 wraps the text at words in the space
// beside the glyph; a glyphWidth above 0 reserves that width for the glyph. A grayed or disabled
// item draws its text in the grey text colour and its glyph embossed; a selected item's glyph gets
// a shadow. The text is drawn in the painter's pen colour otherwise.
void DrawTextWithGlyph(QPainter &painter, int gap, const QRect &rect, quint32 textFlags, int glyphWidth,
                       quint32 state, int alignment, const QString &text, const QImage &glyph);

// ------------------------------------------------------------------------------ cursors and icons

// The size of cursors and icons made here.
constexpr int KCursorSize = 32;
constexpr int KIconSize = 32;
// A monochrome cursor made from a bitmap aligned to its bottom-right corner: black where the
// bitmap's pixel is a standard colour whose index is in colorIndexes (bit n for index n; from
// index 16 on only every other pixel, as a checkerboard), transparent elsewhere; with cross, a
// small black cross outlined in white in the top-left corner. None for a null bitmap or a hot
// spot outside the cursor.
std::optional<QCursor> CreateCursorFromBitmap(const QImage &bitmap, quint32 colorIndexes, int hotX, int hotY,
                                              bool cross);
// An icon: the bitmap stretched to the icon size with its transparent colour (bottom-left pixel)
// masked out; a null icon for a null bitmap.
QIcon CreateIconFromBitmap(const QImage &bitmap);

// The horizontal window extent divided by the viewport extent of the painter (1 when unset).
double DeviceScaleX(const QPainter &painter);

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

// ---------------------------------------------------------------------------- screens, components
// (placing and measuring widgets: lib/gui/WindowHelpers)

// The width of the narrowest screen.
int MinMonitorWidth();
// Prefix followed by 1, 2, 3 ...: the first name that no component of the owner has.
QString UniqueComponentName(const QObject *owner, const QString &prefix);
