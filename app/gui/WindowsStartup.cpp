#include "app/gui/WindowsStartup.h"

#include "controls/gui/ControlsGuiRegistration.h"
#include "lib/gui/LibGuiRegistration.h"

void InitProgramWindows()
{
    RegisterLibWindows();
    RegisterControlsWindows();
}
