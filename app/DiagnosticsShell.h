#pragma once
// The shell's side of the project checks: the root module's diagnostics go into the lists of the
// diagnostics module (the edited item's and the whole project's), and the check mode is the
// program's activity mode.
#include "project/document/RootModuleSeam.h"
#include "records/values/ErrorsWriter.h"

#include <QPointer>

class TDM_Dat;
class TDM_Errors;

class TDiagnosticsShell : public TProjectCheckShell {
public:
    explicit TDiagnosticsShell(TDM_Errors *errors);
    ~TDiagnosticsShell() override;

    TCustomErrorsWriter &ItemErrorsWriter() override;
    void ClearItemErrors() override;
    void RefreshItemErrors() override;
    TCustomErrorsWriter &ProjectErrorsWriter() override;
    void ClearProjectErrors() override;
    void RefreshProjectErrors() override;
    void ProjectChecked() override;
    void SuspendErrorListRefresh() override;
    void ResumeErrorListRefresh() override;
    void ShowWorstItemErrorLevel() override;
    qint32 CheckMode() const override;
    void SetCheckMode(qint32 mode) override;

private:
    QPointer<TDM_Errors> FErrors;
    // Takes the diagnostics while the module is gone.
    TErrorsWriter FSpare;
};

// Makes the diagnostics module when there is none; the root module's checks report into it.
void CreateDiagnosticsModule(QObject *owner);
// Makes the diagnostics module when there is none, the project's root module (the given one, else
// a new one) and its parts, and registers the parts; the root module's checks then report into
// the diagnostics module.
void CreateProjectModules(QObject *owner, TDM_Dat *root = nullptr);
// Makes the catalogue modules of pumps, pump modules and water sources that are not made yet
// (their catalogues open on demand); both start-up paths make them after the fixed order.
void CreatePumpCatalogueModules(QObject *owner);
