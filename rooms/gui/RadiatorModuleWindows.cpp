/*
 * Connects the Beta4 fields and the radiator menu to their windows. The install functions set
 * DropBeta4 as the fields' pull-down handler; when a field drops down, it passes the control and
 * the text setter to ShowBeta4PullDown, which creates and shows the form.
 */
#include "rooms/gui/RadiatorModuleWindows.h"

#include "controls/gui/forms/BarControls.h"
#include "records/fields/FloatFields.h"
#include "rooms/gui/RadBeta4Form.h"
#include "rooms/radiators/DatRadiators.h"
#include "rooms/radiators/DatRadiatorsCommon.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

TF_RadBeta4 *ShowBeta4PullDown(QWidget *control, const std::function<void(const QString &)> &setText)
{
    // The setter is captured by value because show() returns at once and the pick comes after this
    // function has ended.
    auto *form = new TF_RadBeta4(control, [setText](QObject *, const QString &text, const QString &) {
        if (setText)
            setText(text);
    });
    form->PlaceUnderOwner();
    form->show();
    return form;
}

namespace {
void DropBeta4(QObject *control, TCustomQXField::TSetTextEvent setText, const QString &, int, int, int, int)
{
    ShowBeta4PullDown(qobject_cast<QWidget *>(control), setText);
}
} // namespace

void InstallRadiatorSettingsWindows(TDM_DatRadiatorsCommon &settings) { settings.PF_DefBeta4->OnPullDown = DropBeta4; }

void InstallRadiatorModuleWindows(TDM_CustomDatRadiators &module)
{
    for (TPropertyFloatField *field : {module.PF_DBeta4, module.PF_DefBeta4})
        field->OnPullDown = DropBeta4;
    // The settings are made before the radiators.
    if (TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon())
        InstallRadiatorSettingsWindows(*settings);

    // A repeated installation only sets the same handlers again; the menu is built once.
    if (module.PMC_Radiator)
        return;
    auto *container = new TdxBarPopupMenuContainer(&module, QStringLiteral("PMC_Radiator"));
    auto *menu = new QMenu;
    menu->setObjectName(QStringLiteral("PM_Radiator"));
    for (QAction *action : {module.act_AutRadiatorsCreation, module.act_AutRadiatorConnection})
        if (action)
            menu->addAction(action);
    container->OrdinaryMenu = menu;
    // The menu has no parent, so its lifetime is tied to the container here.
    QObject::connect(container, &QObject::destroyed, menu, &QObject::deleteLater);
    module.PMC_Radiator = container;
}
