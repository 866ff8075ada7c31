/*
 * Sets the plot defaults of a drawing and limits its colour mode, so that 9 is stored as 6 and -1
 * as 0.
 */
#include "graph/PictureLayOut.h"

#include <QtGlobal>

TPictureLayOut::TPictureLayOut(QObject *owner) : TPageLayOut(owner) {}

void TPictureLayOut::SetColorMode(qint32 value) { FColorMode = qBound(0, value, 6); }

void TPictureLayOut::SetDefaults()
{
    TPageLayOut::SetDefaults();
    StandardScale = 100;
    Scale = 100;
    PlotWindow = false;
    PlotAll = true;
    ShowPageNumbers = true;
    ShowPagenation = true;
    FColorMode = 1;
}
