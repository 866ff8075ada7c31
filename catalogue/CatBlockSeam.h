#pragma once
// What catalogue items need of block items (drawn symbols), which the drawing layers supply:
// a block item implements ICatBlockItem beside its catalogue item class.
#include <QRectF>

class QPainter;
class TLinesItem;

class ICatBlockItem {
public:
    virtual ~ICatBlockItem();
    // The extents of the block's vector picture (drawing units).
    virtual QRectF PictureExtents() const = 0;
    // Draws the vector picture into the rectangle.
    virtual void DrawPicture(QPainter &painter, const QRectF &rect) const = 0;
};

// Whether the item is a block item.
bool IsCatBlockItem(const TLinesItem *item);

// The rectangle shrunk to the proportions of the extents and centred in it; the rectangle itself
// for empty extents.
QRectF FitRectToExtents(const QRectF &rect, const QRectF &extents);

// The program-wide read-only drawing switch, read by the drawing code.
bool &ReadOnlyDrawingSwitch();

// Sets the read-only drawing switch for its lifetime.
class TReadOnlyDrawingScope {
public:
    TReadOnlyDrawingScope()
        : FPrevious(ReadOnlyDrawingSwitch())
    {
        ReadOnlyDrawingSwitch() = true;
    }
    ~TReadOnlyDrawingScope() { ReadOnlyDrawingSwitch() = FPrevious; }
    TReadOnlyDrawingScope(const TReadOnlyDrawingScope &) = delete;
    TReadOnlyDrawingScope &operator=(const TReadOnlyDrawingScope &) = delete;

private:
    bool FPrevious;
};
