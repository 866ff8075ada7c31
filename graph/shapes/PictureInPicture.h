#pragma once
// The frame of a picture in the picture (class code 959, object class 126): a rectangle of its
// own class. Record: the rectangle's.
#include "graph/shapes/OwnClassShape.h"
#include "graph/shapes/RectangleObject.h"

class TPictureInPicture : public TOwnClassShape<TPictureInPicture, TRectangleObject> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 959;
    static constexpr quint8 KObjClass = 126;

    TPictureInPicture() { SetObjClass(KObjClass); }
    TPictureInPicture(qint32 x1, qint32 y1, qint32 x2, qint32 y2);

    void SetFilled(bool value) override;
};
