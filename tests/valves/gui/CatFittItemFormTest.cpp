/*
 * Drives the fitting item window and the fittings module behind it with a few items built in
 * memory. The fixture makes fresh modules for each test, and Show links an item to the module's
 * record before it tells the form of the new selection, so the data-bound controls are checked
 * against that item. The tests cover the sub-window that belongs to a fitting kind, the room left
 * for captions, the read-only state in the two display modes, and the form class the module opens
 * for fittings and for series.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "MessageCapture.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDataModule.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/settings/SettingsStore.h"
#include "pipes/PipesRegistration.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "valves/ValvesRegistration.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/gui/CatFittGroupForms.h"
#include "valves/gui/CatFittItemForm.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittItemRecords.h"
#include "valves/modules/CatFittModule.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// The items are plain members, so they outlive the form and the modules, which TearDown has
// already reset when the members are destroyed. The module's record may therefore stay linked to
// an item until the end.
class CatFittItemFormTest : public CatalogueFoldersTest {
protected:
    void SetUp() override
    {
        RegisterPipesClasses();
        RegisterValvesClasses();
        Valves = std::make_unique<TDM_CatDzt>();
        Fittings = std::make_unique<TDM_CatFitt>();
        Elbow.SetSymbol(QStringLiteral("BOGEN 90"));
        Elbow.SetProducer(QStringLiteral("HERSTELLER"));
        // The size index and catalogue symbol belong to the new row and not to the elbow. This
        // single row is what the row count of 1 in the sub-window test relies on.
        auto *row = Fittings->InsertDn1Row(Elbow);
        row->SetDn1Index(2);
        row->SetCatSymbol(QStringLiteral("B90-15"));
        Set.SetSymbol(QStringLiteral("ANBINDUNG"));
        Plain.SetSymbol(QStringLiteral("SCHELLE"));
        Plain.SetCatSymbol(QStringLiteral("S-1"));
        // Puts the stored tab index at 0 before a form exists, so that a value left by an earlier
        // run plays no part.
        WriteSettingByte(0, QStringLiteral("F_CatFittItem"), QStringLiteral("TabIndex"), skUserVersion);
    }
    // The form goes first because it was built on the raw pointer to Fittings.
    void TearDown() override
    {
        Form.reset();
        Fittings.reset();
        Valves.reset();
    }
    // The record is linked first, so the controls already have the item's data behind them when
    // the form reacts to the selection.
    void Show(TCatItem *item)
    {
        Fittings->R_CatItem()->LinkObject(item);
        Form->ItemSelChange(nullptr, item, false);
    }

    TMessageCapture Messages;
    std::unique_ptr<TDM_CatDzt> Valves;
    std::unique_ptr<TDM_CatFitt> Fittings;
    TCatFittDn1Item Elbow;
    TCatFittSetDn2Item Set;
    TCatFittDn0Item Plain;
    std::unique_ptr<TF_CatFittItem> Form;
};

} // namespace

// The elbow comes up twice, so the way back from TF_CatFittDn2Set to TF_CatFittDn1 is covered as
// well as the way there. The class name must match exactly; a derived sub-window would fail.
TEST_F(CatFittItemFormTest, TheSubWindowFollowsTheFittingKind)
{
    Form = std::make_unique<TF_CatFittItem>(nullptr, cdmEditItems, Fittings.get());
    Form->resize(680, 520);
    struct Step {
        TCatItem *Item;
        const char *SubWindow;
    } const steps[] = {{&Elbow, "TF_CatFittDn1"},
                       {&Set, "TF_CatFittDn2Set"},
                       {&Elbow, "TF_CatFittDn1"},
                       {&Plain, "TF_CatFittDn0"}};
    for (const Step &step : steps) {
        Show(step.Item);
        ASSERT_NE(Form->SubWindow(), nullptr) << step.SubWindow;
        EXPECT_STREQ(Form->SubWindow()->metaObject()->className(), step.SubWindow);
        // The old sub-window is gone: only one lives in the panel.
        EXPECT_EQ(Form->P_Globaldata->findChildren<TF_CatFittSubItem *>(Qt::FindDirectChildrenOnly).size(), 1)
            << step.SubWindow;
    }
    Show(&Elbow);
    ASSERT_NE(Form->SubWindow()->T_DnItems, nullptr);
    EXPECT_EQ(Form->SubWindow()->T_DnItems->GetRowCount(), 1);
    EXPECT_EQ(Form->ED_Symbol->text(), QStringLiteral("BOGEN 90"));
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        Form->grab().save(QDir(folder).filePath(QStringLiteral("fitting-window.png")));
}

TEST_F(CatFittItemFormTest, DnTableColumnsAreWideEnoughForTheirCaptions)
{
    const TQXDBRecord *record = TCatFittItemRecords::Of(Fittings.get())->R_FittDnItem;
    ASSERT_NE(record, nullptr);
    // The fixed count keeps the loop from passing on an empty record, and makes an added or
    // removed field show up here.
    ASSERT_EQ(record->GetFieldCount(), 8);
    for (int i = 0; i < record->GetFieldCount(); ++i) {
        const TCustomQXField *field = record->GetField(i);
        // The caption's length in characters counts, but at least 8: a caption of 5 characters
        // needs 8, one of 12 needs 12.
        EXPECT_GE(field->TabDisplayLength(), std::max<qint32>(8, qint32(field->GetCaption().size())))
            << field->objectName().toStdString();
    }
}

TEST_F(CatFittItemFormTest, TypeAndMarksStandBesideTheirCaptionsUnclipped)
{
    Form = std::make_unique<TF_CatFittItem>(nullptr, cdmEditItems, Fittings.get());
    Form->resize(680, 520);
    // isVisible is true just for widgets whose window is shown too, and the layout must have run
    // before positions are compared.
    Form->show();
    Show(&Elbow);
    QApplication::processEvents();
    // The base type's field is hidden: its combo stays under the extended type's, never beside it.
    EXPECT_FALSE(Form->CB_Typ->isVisible());
    ASSERT_TRUE(Form->CB_TypExt->isVisible());
    const auto *label = Form->findChild<TQXDBCaptionLabel *>(QStringLiteral("L_TypExt"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    // Both rectangles are relative to the parent widget, so the comparison has a meaning only
    // while label and combo share one.
    EXPECT_LT(label->geometry().right(), Form->CB_TypExt->geometry().left()) << "the caption stands left of the combo";
    const TQXDBCheckBox *marks[] = {Form->CB_psNeedOrder, Form->CB_psRemoved, Form->QXDBCheckBox1, Form->QXDBCheckBox2};
    for (const TQXDBCheckBox *mark : marks) {
        SCOPED_TRACE(mark->objectName().toStdString());
        EXPECT_FALSE(mark->Caption().isEmpty());
        // Text width plus 16 pixels: a caption 80 pixels wide needs a check box of at least 96.
        EXPECT_GE(mark->width(), mark->fontMetrics().horizontalAdvance(mark->Caption()) + 16) << "caption clipped";
        for (const TQXDBCheckBox *other : marks)
            if (other != mark)
                EXPECT_FALSE(mark->geometry().intersects(other->geometry()));
    }
}

TEST_F(CatFittItemFormTest, DocumentationIsHiddenAndViewModeIsReadOnly)
{
    for (const qint32 mode : {qint32(cdmViewItems), qint32(cdmEditItems)}) {
        // The new form is built before the assignment destroys the one of the previous mode, so
        // both exist for a moment.
        Form = std::make_unique<TF_CatFittItem>(nullptr, mode, Fittings.get());
        Show(&Elbow);
        EXPECT_FALSE(Form->QXTabSet->TabObjectOfIndex(TF_CatFittItem::KDocTab)->Visible());
        EXPECT_TRUE(Form->QXTabSet->TabObjectOfIndex(TF_CatFittItem::KDrawingsTab)->Visible());
        const bool view = mode != cdmEditItems;
        for (TQXDBEdit *edit : {Form->ED_Symbol, Form->ED_PictureSymbol})
            EXPECT_EQ(edit->isReadOnly(), view) << qPrintable(edit->objectName()) << " mode " << mode;
        EXPECT_EQ(Form->CB_psRemoved->ReadOnly, view) << mode;
    }
}

TEST_F(CatFittItemFormTest, TheModuleOpensFittingsHereAndSeriesInTheirOwnWindow)
{
    InstallFittForms(*Fittings);
    // Filled by the handler through a reference; the test owns the form it gets and deletes it.
    QObject *form = nullptr;
    Fittings->Cat()->OnGetFormEx(nullptr, cdmViewItems, form, &Elbow);
    EXPECT_NE(qobject_cast<TF_CatFittItem *>(form), nullptr);
    delete form;
    TCatFittSeriesItem series;
    Fittings->Cat()->OnGetFormEx(nullptr, cdmViewItems, form, &series);
    EXPECT_EQ(qobject_cast<TF_CatFittItem *>(form), nullptr);
    EXPECT_NE(qobject_cast<TF_CatFittSeriesItem *>(form), nullptr);
    delete form;
}
