/*
 * Connects the project's error reporting to the diagnostics module and creates the project's data
 * modules. The shell forwards writing, clearing and refreshing to the module it was given; without
 * one, writers go to a spare object and the other error calls do nothing.
 * CreateDiagnosticsModule() publishes the shell in the root module services, and its destructor
 * withdraws it. The creating functions skip modules that already exist.
 */
#include "app/DiagnosticsShell.h"

#include "controls/ErrListData.h"
#include "graph/module/DM_Graph.h"
#include "graph/module/ProjectDrawings.h"
#include "lib/system/ProgramFonts.h"
#include "pipes/CatPumpsModule.h"
#include "pipes/CatWaterSourcesModule.h"
#include "project/diagnostics/DMErrors.h"
#include "project/document/DMDat.h"
#include "results/ResultsRegistration.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "valves/modules/CatPumpModulesModule.h"

#include <memory>

TDiagnosticsShell::TDiagnosticsShell(TDM_Errors *errors) : FErrors(errors) {}

TDiagnosticsShell::~TDiagnosticsShell()
{
    // Clears the entry only if it still points to this shell, so a shell published later is kept.
    if (RootModuleServices().Shell == this)
        RootModuleServices().Shell = nullptr;
}

TCustomErrorsWriter &TDiagnosticsShell::ItemErrorsWriter()
{
    // The cast gives both branches the same base type, so the result refers to the object itself
    // and not to a copy.
    return FErrors ? static_cast<TCustomErrorsWriter &>(FErrors->ItemErrData->Writer) : FSpare;
}

void TDiagnosticsShell::ClearItemErrors()
{
    if (FErrors)
        FErrors->ItemErrData->Clear();
}

void TDiagnosticsShell::RefreshItemErrors()
{
    if (FErrors)
        FErrors->ItemErrData->Refresh();
}

TCustomErrorsWriter &TDiagnosticsShell::ProjectErrorsWriter()
{
    return FErrors ? static_cast<TCustomErrorsWriter &>(FErrors->ErrFileData->Writer) : FSpare;
}

void TDiagnosticsShell::ClearProjectErrors()
{
    if (FErrors)
        FErrors->BeginProjectCalculation();
}

void TDiagnosticsShell::RefreshProjectErrors()
{
    if (FErrors)
        FErrors->ErrFileData->Refresh();
}

void TDiagnosticsShell::ProjectChecked()
{
    if (FErrors)
        FErrors->WriteDiagnosticsFile();
}

// Pairs with ResumeErrorListRefresh(); neither depends on the module being present.
void TDiagnosticsShell::SuspendErrorListRefresh() { BeginListUpdate(); }

void TDiagnosticsShell::ResumeErrorListRefresh() { EndListUpdate(); }

void TDiagnosticsShell::ShowWorstItemErrorLevel()
{
    if (FErrors)
        FErrors->ShowWorstItemErrorLevel();
}

qint32 TDiagnosticsShell::CheckMode() const { return ActivityMode(); }

// Keeps only the low byte, so the mode must lie between 0 and 255.
void TDiagnosticsShell::SetCheckMode(qint32 mode) { ActivityMode() = quint8(mode); }

namespace {
// Keeps the shell as long as the diagnostics module lives.
class TShellOwner : public QObject {
public:
    using QObject::QObject;
    // Deleted as a child of the module, when the module's own members are already gone; the
    // shell's destructor must therefore not use FErrors.
    std::unique_ptr<TDiagnosticsShell> Shell;
};
} // namespace

void CreateDiagnosticsModule(QObject *owner)
{
    TDM_Errors *errors = DM_Errors();
    if (!errors)
        errors = new TDM_Errors(owner);
    // The named child marks a module that already has its shell, so a repeated call changes
    // nothing.
    if (errors->findChild<QObject *>(QStringLiteral("DiagnosticsShell"), Qt::FindDirectChildrenOnly))
        return;
    auto *holder = new TShellOwner(errors);
    holder->setObjectName(QStringLiteral("DiagnosticsShell"));
    holder->Shell = std::make_unique<TDiagnosticsShell>(errors);
    RootModuleServices().Shell = holder->Shell.get();
}

void CreateProjectModules(QObject *owner, TDM_Dat *root)
{
    // The new modules are not stored here: the owner keeps them.
    if (!DM_Graph())
        new TDM_Graph(owner);
    if (!DM_ProjectDrawings())
        new TDM_ProjectDrawings(owner);
    CreateDiagnosticsModule(owner);
    CreateMaterialModules(owner);
    // A root passed in is used as it is; otherwise one is made, and its parts are created before
    // they are registered.
    if (!root)
        root = new TDM_Dat(owner);
    root->CreateParts(owner);
    root->RegisterParts();
    CreateResultModules(owner);
    CreatePumpCatalogueModules(owner);
}

void CreatePumpCatalogueModules(QObject *owner)
{
    if (!DM_CatPumps())
        new TDM_CatPumps(owner);
    if (!DM_CatPumpModules())
        new TDM_CatPumpModules(owner);
    if (!DM_CatWaterSources())
        new TDM_CatWaterSources(owner);
}
