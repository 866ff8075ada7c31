/*
 * Checks the joints page of the pipe window and the row tables of the fitting window while the
 * pipe, valve and fittings modules exist side by side. Open brings a pipe window up in a given
 * display mode and links the pipe to the records behind it, after which the tests reach the edits
 * by name. An edit travels from the control through its field into the item, so results are read
 * from the item itself or from a window opened afterwards. The fitting test uses the same modules
 * with a window of its own.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "MessageCapture.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDataModule.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/settings/SettingsStore.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/PipeItemRecords.h"
#include "pipes/PipesRegistration.h"
#include "pipes/gui/CatPipeItemForm.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "valves/ValvesRegistration.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/gui/CatFittItemForm.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittItemRecords.h"
#include "valves/modules/CatFittModule.h"

#include <QDir>
#include <QStackedWidget>

namespace {

// The pipe window in the program: the valve and fittings modules give it the pipe's joints.
class PipeJointsPageTest : public CatalogueFoldersTest {
protected:
    void SetUp() override
    {
        RegisterPipesClasses();
        RegisterValvesClasses();
        WriteSettingByte(0, QStringLiteral("F_CatPipeItem"), QStringLiteral("TabIndex"), skUserVersion);
        Pipes = std::make_unique<TDM_CatPipes>();
        Valves = std::make_unique<TDM_CatDzt>();
        Fittings = std::make_unique<TDM_CatFitt>();
        auto *pipe = new TCatPipeItem;
        pipe->SetSymbol(QStringLiteral("STAHL"));
        // Joint 0 is the one that the edit ED_SymbolConnGwGw shows.
        pipe->SetConnSymbol(0, QStringLiteral("MUFFE"));
        Pipe = pipe;
        Pipes->Cat()->AddItem(pipe, true);
    }
    void TearDown() override
    {
        // The window was built on the raw pointer to Pipes, so it has to go before the modules.
        Form.reset();
        Fittings.reset();
        Valves.reset();
        Pipes.reset();
    }
    // The order matters: the catalogue gets its display mode before the window is built, and the
    // pipe is made known to the pipes module and linked to the joints record before the window is
    // told of the selection.
    void Open(TCatDisplayMode mode)
    {
        Pipes->Cat()->SetDisplayMode(mode);
        Form = std::make_unique<TF_CatPipeItem>(nullptr, mode, Pipes.get());
        Pipes->IndCatItemSelChange(Pipes->Cat(), Pipe, false);
        TCatFittItemRecords::Of(Fittings.get())->R_ConnSystem->LinkObject(Pipe);
        Form->ItemSelChange(nullptr, Pipe, false);
        Form->resize(760, 560);
    }
    // Gives null if the window has no edit of that name.
    TQXDBEdit *Joint(const char *name) const
    {
        return Form->findChild<TQXDBEdit *>(QStringLiteral("ED_") + QLatin1String(name));
    }

    TMessageCapture Messages;
    std::unique_ptr<TDM_CatPipes> Pipes;
    std::unique_ptr<TDM_CatDzt> Valves;
    std::unique_ptr<TDM_CatFitt> Fittings;
    // Handed to the catalogue of Pipes in SetUp and not deleted by the fixture; it is not to be
    // used after Pipes is reset.
    TCatPipeItem *Pipe = nullptr;
    std::unique_ptr<TF_CatPipeItem> Form;
};

} // namespace

// The joints page shows the pipe's joint symbols and edits them while the catalogue edits items.
TEST_F(PipeJointsPageTest, JointsPageEditsThePipesJointSymbols)
{
    Open(cdmEditItems);
    ASSERT_EQ(Form->ConnSystemEdits.size(), TCatPipeItem::KConnectorCount);
    EXPECT_TRUE(Form->QXTabSet->TabObjectOfIndex(TF_CatPipeItem::KConnSystemTab)->Visible());
    Form->QXTabSet->SetTabIndex(TF_CatPipeItem::KConnSystemTab);
    EXPECT_EQ(Form->Notebook->currentIndex(), TF_CatPipeItem::KConnSystemTab);
    TQXDBEdit *inch = Joint("SymbolConnGwGw");
    TQXDBEdit *pressed = Joint("SymbolConnDzDz");
    ASSERT_TRUE(inch && pressed);
    EXPECT_EQ(inch->text().trimmed(), QStringLiteral("MUFFE"));
    EXPECT_FALSE(pressed->isReadOnly());
    pressed->setText(QStringLiteral("pr-20"));
    // setText changes the control; this call passes the text on to the field. It arrives at joint
    // 16 in capitals, pr-20 as PR-20.
    pressed->SetFieldData();
    EXPECT_EQ(Pipe->GetConnSymbol(16), QStringLiteral("PR-20"));
    Form->show();
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        Form->grab().save(QDir(folder).filePath(QStringLiteral("pipe-joints-page.png")));
    // The first window is gone before the second opens, so PR-20 can come only from the pipe.
    Form.reset();

    Open(cdmViewItems);
    EXPECT_TRUE(Joint("SymbolConnDzDz")->isReadOnly());
    EXPECT_EQ(Joint("SymbolConnDzDz")->text().trimmed(), QStringLiteral("PR-20"));
}

// A fitting's rows are edited in the table of its kind while the window edits; view mode keeps
// the table read-only.
TEST_F(PipeJointsPageTest, FittingRowsAreEditedInTheTableOfTheirKind)
{
    TCatFittDn1Item elbow;
    elbow.SetSymbol(QStringLiteral("BOGEN"));
    Fittings->InsertDn1Row(elbow);
    TCatFittDn2Item reducer;
    reducer.SetSymbol(QStringLiteral("REDUKTION"));
    Fittings->InsertDn2Row(reducer);
    TCatFittItemRecords *records = TCatFittItemRecords::Of(Fittings.get());
    // Edit mode runs first, so the view pass meets items that have already grown by a row.
    for (const auto &[mode, readOnly] : {std::pair{cdmEditItems, false}, std::pair{cdmViewItems, true}}) {
        TF_CatFittItem form(nullptr, mode, Fittings.get());
        for (const auto &[item, table] : {std::pair<TCatItem *, TDBTabData *>{&elbow, records->TD_Dn1Items},
                                          std::pair<TCatItem *, TDBTabData *>{&reducer, records->TD_Dn2Items}}) {
            // Both items go through the same form, so the table has to change with the kind of
            // fitting.
            Fittings->R_CatItem()->LinkObject(item);
            form.ItemSelChange(nullptr, item, false);
            ASSERT_NE(form.SubWindow(), nullptr);
            TTab *rows = form.SubWindow()->T_DnItems;
            ASSERT_NE(rows, nullptr);
            EXPECT_EQ(rows->TabData(), table) << mode;
            EXPECT_EQ(rows->ReadOnly(), readOnly) << mode;
            // The return value tells whether the row was taken: it is expected to be true while
            // editing and false in view mode.
            EXPECT_EQ(table->InsertRow(1), !readOnly) << mode;
        }
        // The fittings are locals of this test while the module lives on until TearDown, so the
        // record must not keep pointing to one of them.
        Fittings->R_CatItem()->LinkObject(nullptr);
    }
    // One row from the start and one from the edit pass make 2; a row accepted in view mode would
    // make 3.
    EXPECT_EQ(elbow.GetDnCount(), 2);
    EXPECT_EQ(reducer.GetDnCount(), 2);
}
