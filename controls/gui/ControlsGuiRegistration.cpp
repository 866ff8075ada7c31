/*
 * Installs the windows and dialogs that lower layers call through hooks. The format module's
 * colour hook calls StyleColor anew each time, so style colours installed later in VisualServices
 * still reach it.
 */
#include "controls/gui/ControlsGuiRegistration.h"

#include "controls/gui/diagnostics/ErrListExt.h"
#include "controls/gui/dialogs/MessageBoxExt.h"
#include "controls/gui/dialogs/TextEditor.h"
#include "controls/gui/forms/ControlWindows.h"
#include "controls/gui/lists/SortFormat.h"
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
