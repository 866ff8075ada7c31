#include "controls/gui/ControlsGuiSeams.h"

#include "controls/gui/BarForm.h"
#include "controls/gui/SystemButtons.h"
#include "lib/system/SeamList.h"

void ListControlsGuiSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("controls/gui"));
    list.Add("SystemButtons", "StandardButtonsLookUp", bool(StandardButtonsLookUp()));
    list.Add("BarForm", "ContextHelpHandler", bool(ContextHelpHandler));
}
