/*
 * Enters the replaceable hooks of the controls in a seam list, after opening the layer under which
 * they are listed.
 */
#include "controls/ControlsSeams.h"

#include "controls/DrawingServices.h"
#include "controls/ErrListData.h"
#include "controls/VisualServices.h"
#include "lib/system/SeamList.h"

#include <typeinfo>

void ListControlsSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("controls"));
    ZRG_SEAM(list, VisualServices, StyleColor);
    ZRG_SEAM(list, VisualServices, StyleTextColor);
    ZRG_SEAM(list, VisualServices, HatchPattern);
    ZRG_SEAM(list, VisualServices, ProgressSetMessage);
    ZRG_SEAM(list, VisualServices, ProgressSetPercent);
    ZRG_SEAM(list, VisualServices, ProgressClose);
    ZRG_SEAM(list, VisualServices, Beep);
    // One entry stands for the whole service object: typeid looks at its dynamic type, so the flag
    // is true once a derived implementation answers instead of plain TDrawingServices.
    list.Add("DrawingServices", "Services", typeid(DrawingServices()) != typeid(TDrawingServices));
    ZRG_SEAM(list, ErrListWindowHooks, ShowErrList);
    ZRG_SEAM(list, ErrListWindowHooks, CloseErrList);
    ZRG_SEAM(list, ErrListWindowHooks, ErrListShown);
}
