#pragma once
// How the drawing library reaches the windows that show a drawing. The drawing document answers
// TPictureViews; each of its windows answers TDrawView. The drawing window and the document
// implement them; the library's objects, layers and update regions only call them.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class TGraphObject;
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
    // The drawing shown is being freed: the window lets go of it. Nothing in the base.
    virtual void PictureFreeing(TVectPicture *picture) {}
    // Shows the whole drawing with a margin (a fraction of its size). Nothing in the base.
    virtual void ZoomToExtents(double margin) {}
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
