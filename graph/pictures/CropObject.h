#pragma once
// The crop frame (object class 33) with which a part of a placed picture is chosen: a red closed
// line round its rectangle, bound to the picture's rectangle. Corner drags make it square unless
// Shift is held; edges move by the mouse's offset; both edges stay inside the picture on each axis.
// Normalising turns negative extents positive, makes zero extents 1, limits the size to the
// picture and moves the frame inside it, beeping on a change when asked to.
#include "graph/shapes/CommandGraphObject.h"

class TPictureObject;

class TCropObject0 : public TCommandGraphObject {
public:
    static constexpr quint8 KObjClass = 33;
    static constexpr qint32 KNoBound = 0x20000000;

    TCropObject0(qint32 x, qint32 y, qint32 width, qint32 height, TPictureObject *picture, bool beep);
    TPictureObject *Picture() const { return FPicture; }
    // The picture's rectangle (left, top, right, bottom), else +-0x20000000.
    QRect Bound() const;

    void Draw(TDrawDevice &device, double scale) const override;
    void CreateGrips(TVectPicture &picture) override;
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    void MoveBy(qint32 dx, qint32 dy) override;
    // Line distance or rectangle distance, whichever is smaller (0 inside).
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    // Answers whether anything changed.
    bool Normalize();

private:
    TPictureObject *FPicture;
    bool FBeep;
};

// The crop frame of the picture manager.
class TCropObject : public TCropObject0 {
public:
    using TCropObject0::TCropObject0;
};
