#pragma once
// The rectangle of a drawing that must be repainted after a change, in drawing units. Empty while
// Left or Top is 2147483647 (Left = Top = 2147483647, Right = Bottom = -2147483646).
#include <QtGlobal>

class TGraphObject;
class TPictureViews;

class TUpdateRegion {
public:
    static constexpr qint32 KEmptyLow = 2147483647;
    static constexpr qint32 KEmptyHigh = -2147483646;
    // Every side grows by this margin before a window converts the region.
    static constexpr qint32 KViewMargin = 9;

    explicit TUpdateRegion(bool erase = false);
    TUpdateRegion(qint32 left, qint32 top, qint32 right, qint32 bottom, bool erase);
    static TUpdateRegion CreateErasing() { return TUpdateRegion(true); }

    bool Erase = false;
    bool Grow = true;
    qint32 Left = KEmptyLow;
    qint32 Top = KEmptyLow;
    qint32 Right = KEmptyHigh;
    qint32 Bottom = KEmptyHigh;

    void Clear();
    bool IsEmpty() const { return Left == KEmptyLow || Top == KEmptyLow; }
    void AddPoint(qint32 x, qint32 y);
    // Corners in any order; a margin other than 0 grows the rectangle on all sides while Grow is on.
    void AddRect(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 margin = 0);
    // Adds the other's rectangle when one is given and not empty.
    void AddRegion(const TUpdateRegion *other);
    // Grows the rectangle by the margin on every side (nothing for an empty region).
    void Inflate(qint32 margin);

    // Invalidates the region in every window of the picture, unless the picture is in an update
    // block: a window gets nothing while the region has no positive width or height or its painting
    // is off; otherwise the region grows by 9 units (the growth stays, adding up over windows), is
    // converted to pixels, moved out by 5 pixels on every side, invalidated (when the window is
    // shown) and the window repaints.
    void InvalidatePicture(TPictureViews *picture);
    // Collects the object's area, grows it by 9 units and adds it to the region.
    static void AddObjectArea(const TGraphObject *object, TUpdateRegion &region);
};
