#include "controls/gui/ControlsGuiRegistration.h"

#include "controls/gui/ControlWindows.h"
#include "controls/gui/ErrListExt.h"
#include "controls/gui/MessageBoxExt.h"
#include "controls/gui/SortFormat.h"
#include "controls/gui/TextEditor.h"
#include "controls/VisualServices.h"
#include "records/viewformats/VisibilityFormatModule.h"

void RegisterControlsWindows()
{
    InstallMessageWindow();
    InstallControlWindows();
    InstallSortFormatDialog();
    // The format editor's switch cells take the colours of the styles module.
    VisibilityFormatModule().StyleColor = [](const QString &style) { return qint32(StyleColor(style)); };
    InstallErrListWindows();
    InstallTextEditor();
}
