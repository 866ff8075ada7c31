#pragma once
// The base of the temporary frames of mouse commands (object class 25): a line object that lives
// only while its command runs, carrying the command's code. It is never editable.
#include "graph/shapes/LineObject.h"

class TCommandGraphObject : public TLineObject {
public:
    static constexpr quint8 KObjClass = 25;

    TCommandGraphObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 command = 0);
    quint8 Command() const { return FCommand; }
    bool CanEdit() const override { return false; }

private:
    quint8 FCommand;
};
