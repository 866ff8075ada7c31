/*
 * Drives the pipe item window over a pipe held in memory: its pages, read-only state, catalogue
 * buttons, remembered tab and computed heat output. Open builds a window for a display mode, links
 * the pipe to the module's records and then announces it through ItemSelChange; from there clicks
 * and edits act on the fixture's pipe. The tab index lives in the settings and so outlasts a
 * window, which is why it is reset around each test.
 */
#include "TestSupport.h"
#include "../PipeTestItems.h"

#include "catalogue/modules/CatDlg.h"
#include "catalogue/catalogues/CustomCat.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "pipes/PipeItemRecords.h"
#include "pipes/gui/CatPipeItemForm.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QDir>
#include <QPushButton>
#include <QStackedWidget>

namespace {

class CatPipeItemFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPipeTestClasses();
        Insulations = std::make_unique<TDM_CatInsulations>();
        Module = std::make_unique<TDM_CatPipes>();
        // Filled rows take positions 0 and 1. The empty row added below takes position 2 and makes
        // the count of 3 from which the tab test starts.
        Pipe = MakePipe(2, {{16, 0.016, 0.012}, {20, 0.020, 0.016}});
        Pipe->SetSymbol(QStringLiteral("PE-X 16"));
        Pipe->SetMaterial(QStringLiteral("PE-Xa"));
        Pipe->SetTRmax(95);
        // An empty row, as the row editor leaves it.
        Pipe->SetDnItem(Pipe->GetDnCount(), std::make_unique<TPipeDnItem>());
        // A tab index left over from an earlier run would open the window on another page.
        WriteSettingByte(0, QStringLiteral("F_CatPipeItem"), QStringLiteral("TabIndex"), skUserVersion);
    }
    void TearDown() override
    {
        // The window has to go first: its tab is in the settings once it is destroyed, and a reset
        // done earlier could be overwritten.
        Form.reset();
        WriteSettingByte(0, QStringLiteral("F_CatPipeItem"), QStringLiteral("TabIndex"), skUserVersion);
    }
    void Open(qint32 mode)
    {
        // Assigning the new window directly would construct it while the old one still exists, so
        // it could read the tab setting before the old one is finished with it.
        Form.reset();
        Form = std::make_unique<TF_CatPipeItem>(nullptr, mode, Module.get());
        // The records get the pipe before the window hears of the selection, so that its controls
        // find their data when they refresh.
        TPipeItemRecords::Of(Module.get())->LinkPipe(Pipe.get());
        Form->ItemSelChange(nullptr, Pipe.get(), false);
        Form->resize(760, 560);
    }
    void Screenshot(const char *name)
    {
        const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
        if (!folder.isEmpty())
            Form->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
    }

    // Destruction runs against the order of declaration: the window goes first, then the pipe,
    // then the modules they work with.
    std::unique_ptr<TDM_CatInsulations> Insulations;
    std::unique_ptr<TDM_CatPipes> Module;
    std::unique_ptr<TCatPipeItem> Pipe;
    std::unique_ptr<TF_CatPipeItem> Form;
};

} // namespace

TEST_F(CatPipeItemFormTest, ShowsGeneralDataAndDocumentationOnly)
{
    Open(cdmEditItems);
    // The loop includes KDocTab itself. Pages between the first and that one stay in the tab set
    // but are hidden, so their indexes do not shift.
    for (int i = 0; i <= TF_CatPipeItem::KDocTab; ++i)
        EXPECT_EQ(Form->QXTabSet->TabObjectOfIndex(i)->Visible(), i == 0 || i == TF_CatPipeItem::KDocTab) << i;
    EXPECT_EQ(Form->ED_Symbol->text(), QStringLiteral("PE-X 16"));
    EXPECT_EQ(Form->ED_Material->text(), QStringLiteral("PE-Xa"));
    EXPECT_FALSE(Form->ED_Material->isReadOnly());
    EXPECT_TRUE(Form->T_DnInfo->ReadOnly());
    Screenshot("pipe-window.png");
}

TEST_F(CatPipeItemFormTest, ViewModeLeavesEveryFieldAndTheRowTableReadOnly)
{
    for (const qint32 mode : {qint32(cdmViewItems), qint32(cdmEditItems)}) {
        Open(mode);
        const bool view = mode == cdmViewItems;
        // The edits are collected after Open because it replaces the window, leaving pointers from
        // the previous round dangling.
        for (TQXDBEdit *edit : {Form->ED_Symbol, Form->ED_Producer, Form->ED_Material, Form->ED_Family})
            EXPECT_EQ(edit->isReadOnly(), view) << qPrintable(edit->objectName()) << " mode " << mode;
        EXPECT_EQ(Form->CB_ppRemoved->ReadOnly, view) << mode;
        // The row table is read-only in both modes, unlike the fields, which follow the mode.
        EXPECT_TRUE(Form->T_DnInfo->ReadOnly()) << mode;
    }
}

TEST_F(CatPipeItemFormTest, EmbeddedFittingAndSetButtonsFollowTheirCatalogues)
{
    Open(cdmEditItems);
    // isHidden asks for the button's own state. isVisible would also depend on the window being
    // shown, which Open does not do.
    EXPECT_TRUE(Form->Btn_Set2->isHidden());
    EXPECT_TRUE(Form->Btn_Fitt2->isHidden());
    Pipe->GetFittingCat()->AddItem(new TFakeFittingItem(QStringLiteral("BOGEN")), false);
    // Selecting the same pipe again makes the window work out its buttons from the changed
    // catalogue.
    Form->ItemSelChange(nullptr, Pipe.get(), false);
    EXPECT_TRUE(Form->Btn_Set2->isHidden());
    EXPECT_FALSE(Form->Btn_Fitt2->isHidden());
}

// The buttons open the pipe's embedded catalogues: valves, fittings and sets for editing, the
// second fittings button for viewing; nothing while the pipe's catalogue loads new items itself.
TEST_F(CatPipeItemFormTest, ButtonsOpenThePipesEmbeddedCatalogues)
{
    Open(cdmEditItems);
    QList<QPair<TCustomCat *, TCatDisplayMode>> runs;
    using TRunner = std::function<TCatWindowRun(TCatDlg &, const QString &)>;
    // Takes the place of a real catalogue window, which would wait for the user. The mode is noted
    // at the moment of the call because the fitting catalogue is opened twice, first for editing
    // and then for viewing; read afterwards, it would show one value for both.
    const TRunner runner = [&runs](TCatDlg &dlg, const QString &) {
        runs.append({dlg.GetCat(), dlg.GetCat()->GetDisplayMode()});
        return TCatWindowRun{KCatCancel, QString()};
    };
    // Both kinds of runner are replaced, so no click opens a real window whichever kind it uses.
    TScopedValue<TRunner> simple(CatWindowRunners().Simple, runner);
    TScopedValue<TRunner> extended(CatWindowRunners().Extended, runner);
    // click() works on hidden buttons too, as long as they are enabled, so the second set and
    // fittings buttons can be tested with empty catalogues.
    for (QPushButton *button : {Form->Btn_Dzt, Form->Btn_Fitt, Form->Btn_Conn, Form->Btn_Set, Form->Btn_Set2, Form->Btn_Fitt2})
        button->click();
    const QList<QPair<TCustomCat *, TCatDisplayMode>> expected = {
        {Pipe->GetValveCat(), cdmEditItems}, {Pipe->GetFittingCat(), cdmEditItems}, {Pipe->GetConnCat(), cdmEditItems},
        {Pipe->GetSetCat(), cdmEditItems},   {Pipe->GetSetCat(), cdmEditItems},     {Pipe->GetFittingCat(), cdmViewItems}};
    EXPECT_EQ(runs, expected);
    // The captions of the windows name the pipe's catalogues.
    EXPECT_EQ(Pipe->GetConnCat()->GetEditCatDlg()->GetCaption(),
              QStringLiteral("Mit Rohren in Verbindung stehender Anschlusselementekatalog"));

    runs.clear();
    TCat owner;
    // The handler does nothing; that the owner has one at all is what keeps the button from
    // opening a window.
    owner.OnLoadedNewItem = [](QObject *, TCatItem *&) {};
    Pipe->SetOwnerCat(&owner);
    Form->Btn_Dzt->click();
    EXPECT_TRUE(runs.isEmpty());
    // The local catalogue ends with this test body, before the fixture lets go of the pipe, so the
    // pipe must not keep pointing to it.
    Pipe->SetOwnerCat(nullptr);
}

TEST_F(CatPipeItemFormTest, LeavingTheFirstTabDropsEmptyRowsAndTheTabIsRemembered)
{
    Open(cdmEditItems);
    ASSERT_EQ(Pipe->GetDnCount(), 3);
    // Leaving the first page triggers the clean-up: the empty third row goes and the two filled
    // ones stay.
    Form->QXTabSet->SetTabIndex(TF_CatPipeItem::KDocTab);
    EXPECT_EQ(Form->Notebook->currentIndex(), TF_CatPipeItem::KDocTab);
    EXPECT_EQ(Pipe->GetDnCount(), 2);
    // Closing the window before reading the setting makes sure that its tab has been stored.
    Form.reset();
    EXPECT_EQ(ReadSettingByte(QStringLiteral("F_CatPipeItem"), QStringLiteral("TabIndex"), skUserVersion, 0),
              TF_CatPipeItem::KDocTab);
    Open(cdmEditItems);
    EXPECT_EQ(Form->Notebook->currentIndex(), TF_CatPipeItem::KDocTab);
}

TEST_F(CatPipeItemFormTest, WaterCannotBeClearedAndWithdrawnIsColoured)
{
    Open(cdmEditItems);
    // A click normally clears a checked box; this one must still be checked afterwards.
    Form->CB_ppWaterSupply->Click();
    EXPECT_TRUE(Form->CB_ppWaterSupply->Checked());
    // The colour is taken before the click, so the test needs only a change and no particular
    // shade.
    const qint32 before = Form->CB_ppRemoved->Color;
    Form->CB_ppRemoved->Click();
    EXPECT_TRUE(Pipe->GetRemoved());
    EXPECT_NE(Form->CB_ppRemoved->Color, before);
}

TEST_F(CatPipeItemFormTest, HeatOutputColumnsFollowTheTemperaturesOfTheirRow)
{
    Open(cdmEditItems);
    TPipeItemRecords *records = TPipeItemRecords::Of(Module.get());
    TCustomQXField *qh = records->R_DnItem->FindFieldByName(QStringLiteral("PF_Qh"));
    TCustomQXField *qv = records->R_DnItem->FindFieldByName(QStringLiteral("PF_Qv"));
    TCustomQXField *tz = records->R_CalcData->FindFieldByName(QStringLiteral("PF_Tz"));
    ASSERT_TRUE(qh && qv && tz);
    // Hidden in this edition, with the temperature edits.
    EXPECT_FALSE(qh->GetVisible());
    EXPECT_TRUE(Form->PWDBEdit2->isHidden());
    EXPECT_TRUE(Form->PWDBEdit3->isHidden());

    // Each row answers for its own position in the pipe.
    for (const auto &[c1, c2, m] : {std::tuple{&TCatPipeItem::SetC1H, &TCatPipeItem::SetC2H, &TCatPipeItem::SetMH},
                                    std::tuple{&TCatPipeItem::SetC1V, &TCatPipeItem::SetC2V, &TCatPipeItem::SetMV}}) {
        (Pipe.get()->*c1)(1.2);
        (Pipe.get()->*c2)(0.5);
        (Pipe.get()->*m)(1.3);
    }
    // The linked row decides the position used in the calculation, here 1 for the second size.
    records->R_DnItem->LinkObject(Pipe->GetDnItem(1));
    const double at75 = qh->GetAsFloat();
    // The expected calls for PF_Qh and PF_Qv differ in a single argument, 0 against 1. The 75 is
    // the temperature in force until PF_Tz is set to 50 below.
    EXPECT_DOUBLE_EQ(at75, Pipe->HeatOutput(1, 75, 20, 10, 1, 0, 0));
    EXPECT_DOUBLE_EQ(qv->GetAsFloat(), Pipe->HeatOutput(1, 75, 20, 10, 1, 1, 0));
    records->R_DnItem->LinkObject(Pipe->GetDnItem(0));
    EXPECT_NE(qh->GetAsFloat(), at75);

    records->R_DnItem->LinkObject(Pipe->GetDnItem(1));
    tz->SetAsFloat(50);
    EXPECT_LT(qh->GetAsFloat(), at75);
    // Back at 75, the undefined result below can come only from the row and not from a changed
    // temperature.
    tz->SetAsFloat(75);

    // A row of no current pipe has no output.
    TPipeDnItem stray;
    // The stray row has the right type but no position in the pipe, so the field answers with the
    // undefined value instead of a number.
    records->R_DnItem->LinkObject(&stray);
    EXPECT_TRUE(IsUndefinedReal(qh->GetAsFloat()));
    // The record must let go of the stray row before that local object is destroyed.
    records->R_DnItem->LinkObject(nullptr);
}

TEST_F(CatPipeItemFormTest, HiddenPagesCarryTheHeatAndConnectionFields)
{
    Open(cdmEditItems);
    Pipe->SetC1H(1.25);
    Pipe->SetDnCollarMin(32);
    // The values were set on the pipe directly, so the selection is repeated to bring them into
    // the edits.
    Form->ItemSelChange(nullptr, Pipe.get(), false);
    for (const auto &[edit, value] : {std::pair{"ED_C1H", 1.25}, std::pair{"ED_DnCollarMin", 32.0}}) {
        // The edits are looked up by object name, which also reaches controls on pages that are
        // not shown.
        auto *e = Form->findChild<TQXDBEdit *>(QLatin1String(edit));
        ASSERT_NE(e, nullptr) << edit;
        EXPECT_DOUBLE_EQ(e->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), value) << edit;
    }
    // The producer updates this pipe's data: no marker.
    EXPECT_TRUE(Form->L_NotUpdated->isHidden());
}
