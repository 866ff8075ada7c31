#include "TestSupport.h"

#include "app/ProjectShell.h"
#include "app/SystemModule.h"
#include "project/ProjectHooks.h"
#include "records/BooleanFields.h"
#include "records/IntegerFields.h"

namespace {

// The options of the project document come from the system module once the shell installed them.
TEST(SystemModuleTest, OptionsStartAtTheirDefaultsAndComeBackFromTheSettings)
{
    const TProjectHooks saved = ProjectHooks();
    {
        TDM_System system;
        EXPECT_TRUE(system.PF_BackUpData->GetAsBoolean());
        EXPECT_TRUE(system.PF_TimerDataAutoSave->GetAsBoolean());
        EXPECT_TRUE(system.PF_ConfigAutoSave->GetAsBoolean());
        EXPECT_EQ(system.PF_AutoSaveTime->GetAsInteger(), 15);
        system.PF_BackUpData->SetAsBoolean(false);
        system.PF_AutoSaveTime->SetAsInteger(40);
        system.SaveOptions();
    }
    TDM_System system;
    InstallProjectShellHooks(&system);
    EXPECT_FALSE(ProjectOptionBackUpData());
    EXPECT_EQ(ProjectOptionAutoSaveTime(), 40);
    EXPECT_TRUE(ProjectOptionTimerDataAutoSave());
    EXPECT_TRUE(ProjectCatalogueDataFolder().endsWith(QStringLiteral("/Dane katalogowe ZRG/")));

    system.ResetOptions();
    system.SaveOptions();
    ProjectHooks() = saved;
}

// Without the shell the document runs on the defaults of its own layer.
TEST(SystemModuleTest, ProjectOptionsWithoutTheShell)
{
    const TProjectHooks saved = ProjectHooks();
    ProjectHooks() = TProjectHooks();
    EXPECT_FALSE(ProjectOptionBackUpData());
    EXPECT_FALSE(ProjectOptionTimerDataAutoSave());
    EXPECT_EQ(ProjectOptionAutoSaveTime(), 15);
    ProjectHooks().AutoSaveTime = [] { return 0; };
    EXPECT_EQ(ProjectOptionAutoSaveTime(), 1);
    ProjectHooks() = saved;
}

} // namespace
