/*
 * Holds the object class at 126 by setting it again after the base constructor and after
 * SetFilled, whose base version may change it.
 */
#include "graph/shapes/PictureInPicture.h"

#include "lib/streams/ObjectStream.h"

ZRG_STREAM_CLASS(TPictureInPicture, TRectangleObject, TPictureInPicture::KCode)

TPictureInPicture::TPictureInPicture(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
    : TOwnClassShape(x1, y1, x2, y2)
{
    SetObjClass(KObjClass);
}

void TPictureInPicture::SetFilled(bool value)
{
    ExtentChanged();
    TRectangleObject::SetFilled(value);
    SetObjClass(KObjClass);
}
