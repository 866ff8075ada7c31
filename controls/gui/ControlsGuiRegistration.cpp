#include "controls/gui/ControlsGuiRegistration.h"

#include "controls/gui/ControlWindows.h"
#include "controls/gui/ErrListExt.h"
#include "controls/gui/MessageBoxExt.h"
#include "controls/gui/SortFormat.h"

void RegisterControlsWindows()
{
    InstallMessageWindow();
    InstallControlWindows();
    InstallSortFormatDialog();
    InstallErrListWindows();
}
