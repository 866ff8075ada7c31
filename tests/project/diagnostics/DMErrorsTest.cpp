/*
 * Checks how the diagnostics module collects, holds, stores and shows the errors of a whole
 * project and of single items. A check hands its callback a writer, the writer's entries land in
 * the file data, and the visible list follows only once it is refreshed. The tests vary the
 * document's name and the calculation stamp to see whether reading keeps the entries in memory or
 * goes to the ".zre" file beside the project. Message boxes are captured, so an unexpected one
 * turns up as a failed expectation.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "lib/items/DatObject.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/ProgramFonts.h"
#include "project/ProjectHooks.h"
#include "project/diagnostics/DMErrors.h"
#include "project/document/CustomDat.h"
#include "records/lookups/LookUp.h"
#include "tables/LinesPrintData.h"

#include <QDir>
#include <QFile>

namespace {

// Notes the module's calls back to the document as words in call order, so that one list
// comparison checks both which calls came and their sequence.
class TListedDocument : public TDM_CustomDat {
public:
    void ErrorRowEntered(QObject *, const TErrorItem *item) override { Calls << QStringLiteral("row"); }
    void GoToErrorItem(QObject *, const TErrorItem *item) override
    {
        // A null item is noted as "go -1" instead of being dereferenced.
        Calls << QStringLiteral("go %1").arg(item ? item->ErrNo : -1);
    }
    void ErrorListExited() override { Calls << QStringLiteral("exit"); }
    QStringList Calls;
};

// The hooks are global, so they are copied before the test body runs and put back in the
// destructor; otherwise a change would reach the next test.
class DMErrorsTest : public TempDirTest {
protected:
    DMErrorsTest() : Saved(ProjectHooks()) {}
    ~DMErrorsTest() override { ProjectHooks() = Saved; }
    TProjectHooks Saved;
    TMessageCapture Boxes;
};

TEST_F(DMErrorsTest, TheWholeProjectCheckHoldsTheListsAndCollectsInMemory)
{
    TDM_Errors module;
    EXPECT_EQ(DM_Errors(), &module);
    // An entry from before the check. It gives the list its one row, and the check must drop it
    // from the file data.
    module.ErrFileData->Append(std::make_unique<TErrorItem>(3200));
    module.ErrFileData->Refresh();
    ASSERT_EQ(module.ErrListData->RowCount(), 1);

    bool updating = false;
    quint8 activity = 0;
    const int worst = module.CheckWholeProject([&](TCustomErrorsWriter &writer) {
        // Both states are sampled inside the callback, because they are back to false and 0 once
        // CheckWholeProject returns.
        updating = IsListUpdating();
        activity = ActivityMode();
        EXPECT_EQ(GetCurrentErrorsWriter(), &writer);
        writer.AddError(121, 1, 0, 0, 0x7061D);
        writer.AddError(122, 2, 0, 0, 0x50001);
    });
    EXPECT_TRUE(updating);
    EXPECT_EQ(activity, 1);
    EXPECT_EQ(ActivityMode(), 0);
    EXPECT_FALSE(IsListUpdating());
    // The result is the worst level among the added entries. Error 121 with 0x7061D has level 8,
    // as the file test below reads back from the item.
    EXPECT_EQ(worst, 8) << "the calculation must not go on";
    // Two entries, not three: the check replaced the earlier 3200 instead of adding to it.
    EXPECT_EQ(module.ErrFileData->Count(), 2);
    EXPECT_TRUE(Boxes.Requests.isEmpty());
    // The list still has its old single row although the data hold two entries, since it was held
    // during the check. Only RefreshLists brings it to 2.
    EXPECT_EQ(module.ErrListData->RowCount(), 1) << "the list is rebuilt afterwards";
    module.RefreshLists();
    EXPECT_EQ(module.ErrListData->RowCount(), 2);
    EXPECT_EQ(module.LPD_ErrList->Header(), QStringLiteral("Diagnostyka"));
    EXPECT_EQ(module.LUp_ErrLevel->GetCount(), 4);
}

TEST_F(DMErrorsTest, ReadingTheFileAfterACalculationKeepsTheCalculationsDiagnostics)
{
    // A named and an untitled project whose diagnostics were not written to a file.
    for (const QString &project : {Path(QStringLiteral("Haus.zrg")), QString()}) {
        SCOPED_TRACE(project.toStdString());
        TDM_Errors module;
        TListedDocument document;
        document.SetFileName(project);
        // WriteDiagnosticsFile is not called, so error 121 exists in memory only and a read that
        // went to the file would lose it.
        module.CheckWholeProject([](TCustomErrorsWriter &writer) { writer.AddError(121, 1, 0, 0, 0x7061D); });
        // The first opening of the whole-project tab reads the file.
        module.ReadDiagnosticsFile();
        ASSERT_EQ(module.ErrFileData->Count(), 1);
        EXPECT_EQ(module.ErrFileData->ItemAt(0)->ErrNo, 121);
        EXPECT_EQ(module.ErrListData->RowCount(), 1);
        // Another project's diagnostics come from its own file.
        document.SetFileName(Path(QStringLiteral("Andere.zrg")));
        module.ReadDiagnosticsFile();
        ASSERT_EQ(module.ErrListData->RowCount(), 1);
        // The temporary folder holds no "Andere.zre", and the list then shows this one entry in
        // place of the calculation's 121.
        EXPECT_EQ(module.ErrListData->LinkAt(0)->Item->MsgId(), 265433);
        // So do those of the same project opened again after its calculation.
        document.SetFileName(project);
        module.CheckWholeProject([](TCustomErrorsWriter &writer) { writer.AddError(121, 1, 0, 0, 0x7061D); });
        // Raising the stamp makes the entries in memory count as out of date, so the read no
        // longer keeps them even though the project name is unchanged.
        RaiseCalculationStamp();
        module.ReadDiagnosticsFile();
        ASSERT_EQ(module.ErrListData->RowCount(), 1);
        EXPECT_NE(module.ErrListData->LinkAt(0)->Item->MsgId(), 121);
    }
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

// After the whole-project check the diagnostics go into "<project>.zre" beside a named project,
// which the project opened again shows; an untitled project writes none, and a folder that cannot
// be written is reported without losing the list.
TEST_F(DMErrorsTest, TheCalculationsDiagnosticsAreKeptBesideTheProjectAndReadOnOpening)
{
    TDM_Errors module;
    TListedDocument document;
    document.SetFileName(Path(QStringLiteral("Haus.zrg")));
    module.CheckWholeProject([](TCustomErrorsWriter &writer) {
        writer.AddError(121, 1, 0, 0, 0x7061D);
        writer.AddMsg2(3200, QStringLiteral("a"), QStringLiteral("b"));
    });
    module.WriteDiagnosticsFile();
    ASSERT_TRUE(QFile::exists(Path(QStringLiteral("Haus.zre"))));
    // No temporary file may stay beside the finished one.
    EXPECT_TRUE(QDir(Dir.path()).entryList({QStringLiteral("*.TMP")}, QDir::Files).isEmpty());
    // Opened again: the file's diagnostics, level and texts as they were.
    RaiseCalculationStamp();
    // Emptied first, so that whatever is found after the read can only come from the file.
    module.ErrFileData->Clear();
    module.ReadDiagnosticsFile();
    ASSERT_EQ(module.ErrFileData->Count(), 2);
    EXPECT_EQ(module.ErrFileData->ItemAt(0)->ErrNo, 121);
    EXPECT_EQ(module.ErrFileData->ItemAt(0)->GetLevel(), 8);
    // The index of the texts starts at 0, so 1 is the second text given to AddMsg2.
    EXPECT_EQ(module.ErrFileData->ItemAt(1)->GetStr(1), QStringLiteral("b"));
    EXPECT_EQ(module.ErrListData->RowCount(), 2);
    EXPECT_TRUE(Boxes.Requests.isEmpty());

    // Untitled: nothing written.
    document.NewUntitledDocument();
    ASSERT_TRUE(document.Untitled());
    // The folder still holds "Haus.zre", so the listing is compared with itself before and after
    // the call and not with an empty one.
    const QStringList before = QDir(Dir.path()).entryList(QDir::Files);
    module.WriteDiagnosticsFile();
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), before);
    EXPECT_TRUE(Boxes.Requests.isEmpty());

    // A folder that does not exist: reported, the list kept.
    document.SetFileName(Path(QStringLiteral("fehlt/Haus.zrg")));
    module.CheckWholeProject([](TCustomErrorsWriter &writer) { writer.AddError(121, 1, 0, 0, 0x7061D); });
    module.WriteDiagnosticsFile();
    EXPECT_FALSE(Boxes.Requests.isEmpty());
    // The failed write must leave the entry in memory, as it is then the only copy.
    EXPECT_EQ(module.ErrFileData->Count(), 1);
}

TEST_F(DMErrorsTest, TheItemsErrorLevelAndTheDocumentsCallBacks)
{
    TDM_Errors module;
    TListedDocument document;
    document.SetFileName(Path(QStringLiteral("Haus.zrg")));

    TLinesItem item;
    EXPECT_EQ(module.ItemErrData->CheckItem(&item, true), 0);
    module.ShowWorstItemErrorLevel();
    // Without a diagnostic the level is the undefined value and not 0, and the display is hidden.
    EXPECT_EQ(module.ErrorLevel(), UndefInt);
    EXPECT_FALSE(module.ErrorLevelVisible());
    module.ItemErrData->Writer.CheckBy(false, [](void *, TCustomErrorsWriter &w) { w.AddError(190, 1, 0, 0, 0x60001); });
    module.ShowWorstItemErrorLevel();
    EXPECT_EQ(module.ErrorLevel(), 6);
    EXPECT_EQ(module.ErrorLevelColor(), 0xFFC5FFu);

    // The checked item does not locate the diagnostic: the document is asked.
    module.ItemErrData->Refresh();
    // The pointer belongs to the list's data and is used only before the next refresh or read.
    TErrorItem *first = module.ItemErrListData->LinkAt(0)->Item;
    module.ItemErrListData->OnShowError(nullptr, first);
    module.ItemErrListData->OnRowEnter(nullptr, first);
    module.ErrListExit();
    // The order follows the three calls above; 190 shows that the very item passed in reached the
    // document.
    EXPECT_EQ(document.Calls, QStringList({"go 190", "row", "exit"}));

    // The project's diagnostics file: "<project>.zre" beside the project file.
    module.ReadDiagnosticsFile();
    EXPECT_EQ(module.ErrFileData->Filename(), Path(QStringLiteral("Haus.zre")));
    ASSERT_EQ(module.ErrListData->RowCount(), 1);
    EXPECT_EQ(module.ErrListData->LinkAt(0)->Item->MsgId(), 265433);
    // Opening and closing a writer without adding anything makes a valid file with no errors in
    // it. The name stays the same, so the change from 265433 to 68826 proves that the file was
    // read anew.
    TCalcErrorsWriter writer;
    ASSERT_TRUE(writer.Open(Path(QStringLiteral("Haus.zre"))));
    ASSERT_TRUE(writer.Close(false));
    module.ReadDiagnosticsFile();
    EXPECT_EQ(module.ErrListData->LinkAt(0)->Item->MsgId(), 68826) << "read again under the same name";
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

} // namespace
