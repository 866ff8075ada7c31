/*
 * Builds a command frame from two corners and its command code.
 */
#include "graph/shapes/CommandGraphObject.h"

TCommandGraphObject::TCommandGraphObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 command)
    : TLineObject(x1, y1, x2, y2), FCommand(command)
{
    SetObjClass(KObjClass);
}
