#pragma once
// The check shell of tests that run the project's checks without the program's windows.
#include "project/document/RootModuleSeam.h"
#include "records/values/ErrorsWriter.h"

// Collects the item and the project diagnostics in two writers and counts how often each list is
// cleared for a new check; the check mode stays 0.
class TCollectingCheckShell : public TProjectCheckShell {
public:
    TCustomErrorsWriter &ItemErrorsWriter() override { return Item; }
    void ClearItemErrors() override;
    void RefreshItemErrors() override {}
    TCustomErrorsWriter &ProjectErrorsWriter() override { return Project; }
    void ClearProjectErrors() override;
    void RefreshProjectErrors() override {}
    void SuspendErrorListRefresh() override {}
    void ResumeErrorListRefresh() override {}
    void ShowWorstItemErrorLevel() override {}
    qint32 CheckMode() const override { return 0; }
    void SetCheckMode(qint32) override {}

    TErrorsWriter Item;
    TErrorsWriter Project;
    int ItemChecks = 0;
    int ProjectChecks = 0;
};
