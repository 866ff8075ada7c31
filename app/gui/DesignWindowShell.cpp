/*
 * Connects the design window to the printouts and catalogue modules through callbacks, so the
 * project layer can use them without including their headers. It also builds the main window
 * around the design window on demand and supplies the action that opens it.
 */
#include "app/gui/DesignWindowShell.h"

#include "pipes/CatPipesModule.h"
#include "project/DesignWindowSeam.h"
#include "project/gui/CustomMainWithFileMenu.h"
#include "project/gui/ZRGForm.h"
#include "results/Report.h"
#include "results/gui/F_PrnMaterials.h"
#include "results/gui/F_PrintPreviewKelvo.h"
#include "results/gui/F_ResPrnZRG.h"
#include "results/gui/PrintEngine.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "valves/modules/CatDztModule.h"
#include "underfloor/systems/DMCatUFSystems.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QPointer>

void InstallDesignWindowServices()
{
    TDesignWindowServices &services = DesignWindowServices();
    // The results page and the bill-of-materials page.
    InstallResultsPage();
    // The widget passed in is not used; the printout is made with a null argument instead.
    services.BuildMaterialsPreview = [](QWidget *) -> QWidget * { return ShowMaterialsPrintout(nullptr); };
    // The module is fetched on each call and not when the services are installed, so a module made
    // or replaced later is still found. Tabs without a catalogue give null, which the caller has
    // to expect.
    services.CatalogueModule = [](int tab) -> TDM_CustomDatCat * {
        switch (tab) {
        case TF_ZRG::tabRadiators:
            return DM_CatRadiators();
        case TF_ZRG::tabPipes:
            return DM_CatPipes();
        case TF_ZRG::tabUFSystems:
            return DM_CatUFSystems();
        case TF_ZRG::tabUFAutomation:
            return DM_CatAutomationSystems();
        case TF_ZRG::tabValves:
            return DM_CatDzt();
        default:
            return nullptr;
        }
    };
}

TF_CustomMainWithFileMenu *OpenDesignWindow()
{
    // The guarded pointer makes the window single but replaceable: a window that was only hidden
    // is shown again, while a destroyed one reads as null and is rebuilt by the next call.
    static QPointer<TF_CustomMainWithFileMenu> window;
    if (!window) {
        window = new TF_CustomMainWithFileMenu(qApp);
        window->setObjectName(QStringLiteral("F_DesignMain"));
        window->FormCreate();
        auto *design = new TF_ZRG(window);
        design->EmbedInto(window->P_Main);
        window->SetDesignWindow(design);
        // The size is set only when the window is built, so reopening does not undo a size chosen
        // by the user.
        window->resize(1100, 750);
    }
    window->show();
    window->raise();
    return window;
}

QAction *NewDesignWindowAction(QObject *parent)
{
    auto *action = new QAction(QStringLiteral("Auslegung"), parent);
    action->setObjectName(QStringLiteral("act_DesignWindow"));
    QObject::connect(action, &QAction::triggered, action, [] { OpenDesignWindow(); });
    return action;
}
