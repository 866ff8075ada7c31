#pragma once
// How the drawing library reaches the windows that show a drawing. The drawing document answers
// TPictureViews; each of its windows answers TDrawView. The drawing window and the document
// implement them; the library's objects, layers and update regions only call them.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class TGraphObject;
class TLinesItem;
class TVectPicture;

class TDrawView {
public:
    virtual ~TDrawView();
    // The window is shown on the screen.
    virtual bool IsShowing() const = 0;
    // The window paints (not switched off for the time of a change).
    virtual bool PaintingEnabled() const = 0;
    virtual QSize PixelSize() const = 0;
    // Drawing units per pixel on each axis.
    virtual double ScaleX() const = 0;
    virtual double ScaleY() const = 0;
    // Scroll position in scroll units and the size of a scroll unit in pixels.
    virtual QPoint ScrollPosition() const = 0;
    virtual QPoint ScrollUnit() const = 0;
    // Marks pixels for repainting, erasing the background first when asked.
    virtual void InvalidatePixels(const QRect &rect, bool erase) = 0;
    // Repaints what is marked now.
    virtual void RepaintNow() = 0;
    // Paints one object again at once.
    virtual void RepaintObject(TGraphObject *object) = 0;
};

class TPictureViews {
public:
    virtual ~TPictureViews();
    // Repainting is held back while the drawing is changed in one block.
    virtual bool InUpdateBlock() const = 0;
    virtual int ViewCount() const = 0;
    virtual TDrawView *View(int index) const = 0;
};

// The window a drawing operation works in: none for an empty list; the editor's active window
// when it is listed and not the excluded one; the first window without an excluded one; else the
// first other window that is shown and larger than 1 x 1 pixel, else the first other shown window,
// else the last other window.
TDrawView *FindDrawWindow(const QList<TDrawView *> &windows, const TDrawView *excluded, TDrawView *active);

// How a small picture view maps a drawing: Factor drawing units per pixel, Origin the drawing point
// at the top-left pixel of the client.
struct TPictureViewMapping {
    double Factor = 1;
    QPoint Origin;
};
// Scale (per cent, 0 = fit) gives 100 / Scale units a pixel; fitting takes the larger of the
// extent's width and height over the client's less one pixel, at least 0.1, widened by Margin per
// cent. The extents are centred in the client.
TPictureViewMapping PictureViewMapping(const QRect &extents, const QSize &client, qint32 scale, qint32 margin);

// The symbol and scale of the reference between the first two "¤" of a text (a doubled "¤" is no
// reference); "%S" (any case) separates the scale, which counts as 1 when missing or undefined.
bool ParseSymbolReference(const QString &text, QString &symbol, double &scale);
// The catalogue item a text references, looked up through the drawing module's picture catalogues.
bool FindCatItemByReference(const QString &text, TLinesItem *&item, double &scale);
// The drawing of the referenced item when it is a block item; false when none.
bool FindPictureByReference(const QString &text, TVectPicture *&picture, double &scale);
