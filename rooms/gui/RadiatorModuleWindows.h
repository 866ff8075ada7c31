#pragma once
// The windows the radiators module opens: the cover-factor pull-down of its Beta4 fields and the
// pop-up menu PMC_Radiator of radiators on drawings, which offers the module's drawing actions.
#include <QString>

#include <functional>

class QWidget;
class TDM_CustomDatRadiators;
class TDM_DatRadiatorsCommon;
class TF_RadBeta4;

void InstallRadiatorModuleWindows(TDM_CustomDatRadiators &module);
// The radiator settings' default cover factor drops the same window down.
void InstallRadiatorSettingsWindows(TDM_DatRadiatorsCommon &settings);
// Drops the cover-factor window under the control; a pick goes to setText.
TF_RadBeta4 *ShowBeta4PullDown(QWidget *control, const std::function<void(const QString &)> &setText);
