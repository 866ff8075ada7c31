#include "TestSupport.h"

#include "app/DiagnosticsShell.h"
#include "lib/system/ProgramFonts.h"
#include "project/DatFloors.h"
#include "project/DMDat.h"
#include "project/DMErrors.h"
#include "records/fields/FloatFields.h"
#include "records/values/ErrorsWriter.h"

TEST(DiagnosticsShell, TheRootModuleReportsIntoTheDiagnosticsModule)
{
    QObject owner;
    CreateProjectModules(&owner);
    TDM_Dat *root = DM_Dat();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(DM_Errors(), nullptr);
    EXPECT_EQ(root->PartCount(), KProjectPartCount);
    root->ResolveFieldGroups();

    DM_DatFloorsCommon()->PF_DefRoomHeight->SetAsString(QStringLiteral("12"));
    const qint32 key = DM_DatFloorsCommon()->PF_DefRoomHeight->GetFieldKey();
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

    root->CheckAllData(false);
    item = reported(DM_Errors()->ErrFileData->Writer);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Number(), TDM_Dat::KGeneralDataPage);
    EXPECT_EQ(ActivityMode(), 0) << "the check mode is back";
}
