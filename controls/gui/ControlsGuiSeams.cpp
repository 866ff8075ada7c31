/*
 * Reports to the seam list, under the layer controls/gui, whether two hooks are set at the time of
 * the call.
 */
#include "controls/gui/ControlsGuiSeams.h"

#include "controls/gui/dialogs/SystemButtons.h"
#include "controls/gui/forms/BarForm.h"
#include "lib/system/SeamList.h"

void ListControlsGuiSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("controls/gui"));
    list.Add("SystemButtons", "StandardButtonsLookUp", bool(StandardButtonsLookUp()));
    list.Add("BarForm", "ContextHelpHandler", bool(ContextHelpHandler));
}
