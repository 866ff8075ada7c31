#include "controls/gui/ControlsGuiRegistration.h"

#include "controls/gui/ControlWindows.h"
#include "controls/gui/MessageBoxExt.h"

void RegisterControlsWindows()
{
    InstallMessageWindow();
    InstallControlWindows();
}
