#pragma once
// Inline text markup: two-character codes introduced by "!" switch bold, italic, underline and
// strike-out, colours, fonts and sizes, raise or lower text, switch to Greek letters and mark
// glossary links; "¤" closes a code's parameter. The renderer draws and measures such text on
// any paint device; texts without "!" go straight to the plain drawing calls.
#include <QPainter>
#include <QRect>
#include <QString>

// The drawing flags honoured by the text calls (the platform's DrawText values).
enum TDrawTextFlag : quint32 {
    dtLeft = 0x0,
    dtCenter = 0x1,
    dtRight = 0x2,
    dtVCenter = 0x4,
    dtBottom = 0x8,
    dtWordBreak = 0x10,
    dtSingleLine = 0x20,
    dtCalcRect = 0x400,
    dtNoPrefix = 0x800,
};
// Options of MarkupExtTextOut.
enum TExtTextOutOption : quint32 {
    etoOpaque = 0x2,
    etoClipped = 0x4,
};
// Alignment of DrawMarkupText.
enum TMarkupAlignment { maLeft = 0, maRight = 1, maCenter = 2 };

// A rectangle by its edges; Right and Bottom lie just outside, and may be as large as 2147483647.
struct TTextRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    static TTextRect FromQRect(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    friend bool operator==(const TTextRect &, const TTextRect &) = default;
};

// Draws (or, with dtCalcRect, only measures) marked-up text into Rect; Flags honour word break,
// no prefix and calculate-rectangle. In calculate mode Rect becomes the area the text covers.
void DrawMarkupText(QPainter &canvas, const QString &text, TTextRect &rect, double lineSpacing, quint32 flags,
                    int alignment);
// The text with its top-left corner at (X, Y).
void MarkupTextOut(QPainter &canvas, int x, int y, const QString &text);
// As MarkupTextOut in the current pen colour on a clear background; the painter's state is kept.
void MarkupTextOutDC(QPainter &dc, int x, int y, const QString &text);
// The first Count characters at (X, Y); Rect is filled first with etoOpaque (and clips the plain
// text with etoClipped).
void MarkupExtTextOut(QPainter &canvas, int x, int y, quint32 options, const TTextRect &rect, const QString &text,
                      int count);
// The first Count characters (all for Count < 0) in Rect, aligned by the dtRight or dtCenter flag.
void MarkupDrawText(QPainter &canvas, const QString &text, int count, TTextRect &rect, quint32 format);
// The text at (X, Y) within Rect.
void MarkupTextRect(QPainter &canvas, const TTextRect &rect, int x, int y, const QString &text, quint32 flags);

int MarkupWidth(QPainter &canvas, const QString &text);
int MarkupHeight(QPainter &canvas, const QString &text);
// With a separator that occurs in the text: the widest of the parts between separators.
int MarkupTextWidth(QPainter &canvas, const QString &text, QChar separator = QChar());
int MarkupTextWidthDC(QPainter &dc, const QString &text);
int MarkupTextHeight(QPainter &canvas, const QString &text);
// The rectangle (from 0, 0) the text needs at Width, wrapped at words when WordBreak is 1.
void MarkupCalcRect(QPainter &canvas, const QString &text, int wordBreak, TTextRect &rect, int width);
void MarkupTextExtent(QPainter &canvas, const QString &text, int &width, int maxWidth, int wordBreak, int &height);

// The text without glossary-link codes and "¤" pairs.
QString StripMarkup(const QString &text);
// Plain Unicode text: codes removed and, with Convert, raised and lowered digits as superscript
// and subscript digits and symbol-font letters as Greek letters.
QString MarkupToUnicode(const QString &text, bool convert);
// The Unicode character a symbol-font character stands for.
QChar SymbolToUnicode(QChar c);
