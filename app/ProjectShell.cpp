/*
 * Fills the project layer's hooks with functions that read the option fields or the program
 * environment at the moment of the call, so a changed option takes effect without installing them
 * again.
 */
#include "app/ProjectShell.h"

#include "app/ProgramEnvironment.h"
#include "app/SystemModule.h"
#include "project/ProjectHooks.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/IntegerFields.h"
#include "records/values/ErrorsWriter.h"

#include <QPointer>

void InstallProjectShellHooks(TDM_System *system)
{
    // Null when no module was passed, as in InitProgram, or once it is deleted; the hooks then
    // give fixed answers, such as 15 for AutoSaveTime.
    QPointer<TDM_System> module = system;
    TProjectHooks &hooks = ProjectHooks();
    hooks.BackUpData = [module] { return module ? module->PF_BackUpData->GetAsBoolean() : false; };
    hooks.TimerDataAutoSave = [module] { return module ? module->PF_TimerDataAutoSave->GetAsBoolean() : false; };
    hooks.AutoSaveTime = [module] { return module ? module->PF_AutoSaveTime->GetAsInteger() : 15; };
    hooks.ConfigAutoSave = [module] { return module ? module->PF_ConfigAutoSave->GetAsBoolean() : true; };
    hooks.SaveProgramSettings = [module] {
        if (module)
            module->SaveOptions();
    };
    hooks.ExchangeErrorsWriterRow = [](qint32 row) {
        TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
        // Returns the former row, so the caller can put it back.
        std::swap(writer->CurrentRow, row);
        return row;
    };
    hooks.ProgramFolder = [] { return ProgramEnvironment().ProgramFolder; };
    hooks.CatalogueDataFolder = [] { return ProgramEnvironment().Folders.CatalogueData; };
}
