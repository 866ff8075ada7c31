/*
 * Moves a view between memory and a stream; Load and StoreView must keep identical field order, or
 * records misread.
 */
#include "graph/document/View.h"

#include "lib/streams/ObjectStream.h"

void TView::Load(TObjectStream &stream)
{
    Name = stream.ReadString();
    for (qint32 &value : Rect)
        value = stream.ReadInteger();
}

void TView::StoreView(TObjectStream &stream) const
{
    stream.WriteString(Name);
    for (qint32 value : Rect)
        stream.WriteInteger(value);
}
