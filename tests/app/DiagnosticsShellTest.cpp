/*
 * Checks that the project modules are wired together when they are created. An edited default must
 * travel from its field through the root module into the diagnostics lists, and a full check fills
 * a separate list that survives opening the diagnostics file. The pump and water-source catalogues
 * must exist once and stay empty until needed. Each test creates the modules under a local owner
 * object, which deletes them at its end.
 */
#include "TestSupport.h"

#include "app/DiagnosticsShell.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/system/ProgramFonts.h"
#include "pipes/CatPumpsModule.h"
#include "pipes/CatWaterSourcesModule.h"
#include "project/building/DatFloors.h"
#include "project/diagnostics/DMErrors.h"
#include "project/document/DMDat.h"
#include "records/fields/FloatFields.h"
#include "records/values/ErrorsWriter.h"
#include "valves/modules/CatPumpModulesModule.h"

TEST(DiagnosticsShell, TheRootModuleReportsIntoTheDiagnosticsModule)
{
    QObject owner;
    CreateProjectModules(&owner);
    TDM_Dat *root = DM_Dat();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(DM_Errors(), nullptr);
    EXPECT_EQ(root->PartCount(), KProjectPartCount);
    // Done before the edit below, whose message depends on the root module knowing its fields.
    root->ResolveFieldGroups();

    DM_DatFloorsCommon()->PF_DefRoomHeight->SetAsString(QStringLiteral("12"));
    const qint32 key = DM_DatFloorsCommon()->PF_DefRoomHeight->GetFieldKey();
    // Finds the first entry for the edited field, or null if there is none. The entry belongs to
    // the writer, so it is looked up again after each step that may rebuild the list.
    const auto reported = [key](const TErrorsWriter &writer) -> const TErrorItem * {
        for (int i = 0; i < writer.Count(); ++i)
            if (writer.Item(i)->FieldKey() == key)
                return writer.Item(i);
        return nullptr;
    };
    const TErrorItem *item = reported(DM_Errors()->ItemErrData->Writer);
    ASSERT_NE(item, nullptr) << "an edited default is checked at once";
    EXPECT_EQ(item->MsgId(), TDM_Dat::KGeneralDataMessage);
    EXPECT_TRUE(DM_Errors()->ErrorLevelVisible()) << "the worst level is shown";

    // The full check reports into ErrFileData, while the edit above reported into ItemErrData.
    root->CheckAllData(false);
    item = reported(DM_Errors()->ErrFileData->Writer);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Number(), TDM_Dat::KGeneralDataPage);
    EXPECT_EQ(ActivityMode(), 0) << "the check mode is back";
    // Opening the whole-project list afterwards keeps what the calculation found.
    DM_Errors()->ReadDiagnosticsFile();
    EXPECT_NE(reported(DM_Errors()->ErrFileData->Writer), nullptr);
    for (int i = 0; i < DM_Errors()->ErrFileData->Count(); ++i)
        EXPECT_NE(DM_Errors()->ErrFileData->ItemAt(i)->MsgId(), 265433);
}

// The project start-up makes the pump, pump-module and water-source catalogues once, as the
// program start does, without reading their files.
TEST(DiagnosticsShell, ProjectModulesIncludeThePumpAndWaterSourceCatalogues)
{
    QObject owner;
    CreateProjectModules(&owner);
    TDM_CatPumps *pumps = DM_CatPumps();
    TDM_CatPumpModules *pumpModules = DM_CatPumpModules();
    TDM_CatWaterSources *sources = DM_CatWaterSources();
    // The casts bring three different types to their common base, so one loop can check them all.
    for (TDM_CatCustomWithBloAndPic *module : {static_cast<TDM_CatCustomWithBloAndPic *>(pumps),
                                               static_cast<TDM_CatCustomWithBloAndPic *>(pumpModules),
                                               static_cast<TDM_CatCustomWithBloAndPic *>(sources)}) {
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->parent(), &owner);
        EXPECT_EQ(module->IndCat()->GetCount(), 0) << "opened on demand only";
    }
    // A second call must keep the existing modules. The equal pointers show that none was
    // replaced, and the child count that no extra pump module was added.
    CreatePumpCatalogueModules(&owner);
    EXPECT_EQ(DM_CatPumps(), pumps);
    EXPECT_EQ(DM_CatPumpModules(), pumpModules);
    EXPECT_EQ(DM_CatWaterSources(), sources);
    EXPECT_EQ(owner.findChildren<TDM_CatPumps *>(Qt::FindDirectChildrenOnly).size(), 1);
}
