/*
 * Drives the editor window of an underfloor system through a live catalogue module, from opening
 * it to key strokes in its slot table. The base fixture fills the elements module first, then the
 * derived constructor adds one system whose slot of type 1 names an element by symbol. OpenSystem
 * asks the catalogue for the window and shows the system in it. The last test works without the
 * fixture: it checks that the program's own registration leads to the same window class, and swaps
 * process-wide installers while it does so.
 */
#include "TestSupport.h"

#include "UFElementFormsFixture.h"

#include "catalogue/catalogues/CustomCat.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/elements/CatKlipsDoTakeraItem.h"
#include "underfloor/materials/DMCustomCatBCMat.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/gui/CatUFSystemItemForm.h"
#include "underfloor/gui/UnderfloorGuiRegistration.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "underfloor/systems/UFSystemElementItem.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// A tacker system "SYS-T" whose clips slot holds the clips element "E1" of the elements module,
// the construction catalogue beside it for the calculation models.
class CatUFSystemItemFormTest : public TUFElementFormsFixture {
protected:
    CatUFSystemItemFormTest() : TUFElementFormsFixture({1})
    {
        // The static_cast checks nothing: it relies on this module making TCatUFSystemItem
        // objects.
        System = static_cast<TCatUFSystemItem *>(Systems.CatGetNewItem());
        System->SetSymbol(QStringLiteral("SYS-T"));
        System->SetDescription(QStringLiteral("Tackersystem 16 mm"));
        System->SetD_ENRadiatorType(0);
        // The slot refers to the element by symbol alone. The base constructor has already run for
        // kind 1, so "E1" exists by now.
        System->FindSlotByType(1)->SetD_Symbol(QStringLiteral("E1"));
        Systems.Cat()->AddItem(System, false);
        // OpenSystem calls OnGetFormEx without testing it, so the windows are installed here,
        // before a test body can run.
        InstallUFSystemForms(Systems);
    }
    std::unique_ptr<TF_CatUFSystemItem> OpenSystem()
    {
        QObject *made = nullptr;
        // The window comes back through made. A window of another class turns into a null form in
        // the cast, and the tests stop at their ASSERT_TRUE.
        Systems.Cat()->OnGetFormEx(nullptr, 2, made, System);
        std::unique_ptr<TF_CatUFSystemItem> form(qobject_cast<TF_CatUFSystemItem *>(made));
        if (form) {
            form->ItemSelChange(Systems.Cat(), System, false);
            form->show();
            QApplication::processEvents();
        }
        return form;
    }
    // Members are destroyed in reverse order, so Systems goes before Constructions, and both go
    // before the elements module in the base class.
    TDM_CatUFRadiators Constructions;
    TDM_CatUFSystems Systems;
    TCatUFSystemItem *System = nullptr;
};

TEST_F(CatUFSystemItemFormTest, ShowsTheSystemAndItsShownSlots)
{
    std::unique_ptr<TF_CatUFSystemItem> form = OpenSystem();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->ED_Symbol->text(), QStringLiteral("SYS-T"));
    EXPECT_EQ(form->L_Elements->text(), QStringLiteral("Elemente des Systems"));
    struct TCase {
        const char *Edit;
        bool Shown;
        QString Text;
    };
    // Text is compared for shown edits only, so the hidden ED_TypExt needs no expected value.
    for (const TCase &c : {TCase{"ED_Typ", true, QStringLiteral("Tacker")},
                           TCase{"ED_ENRadiatorType", true, QStringLiteral("Typ A")},
                           TCase{"ED_TypExt", false, QString()}}) {
        SCOPED_TRACE(c.Edit);
        // The edits are looked up by object name, so renaming one in the form breaks this test.
        auto *edit = form->findChild<TQXDBEdit *>(QString::fromLatin1(c.Edit));
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->isVisible(), c.Shown);
        if (c.Shown) {
            EXPECT_EQ(edit->text(), c.Text);
        }
    }
    EXPECT_EQ(form->T_Slots->GetRowCount(), System->GetSlotCount());
    // No element of the slots has a picture: the frame beside the table stays hidden.
    EXPECT_FALSE(form->L_SlotPicture->isVisible());
    UFScreenshot(*form, QStringLiteral("uf-system"));

    // A hidden element's slot leaves the table.
    Element<TCatKlipsDoTakeraItem>(1)->SetVisible(false);
    // Showing the system again makes the table take up the hidden element. The slot stays in the
    // system, so the table has one row fewer than there are slots.
    form->ItemSelChange(Systems.Cat(), System, false);
    EXPECT_EQ(form->T_Slots->GetRowCount(), System->GetSlotCount() - 1);
}

TEST_F(CatUFSystemItemFormTest, CtrlShiftArrowsMoveTheSlotRows)
{
    std::unique_ptr<TF_CatUFSystemItem> form = OpenSystem();
    ASSERT_TRUE(form);
    // Held by value, the list keeps the old order while the keys reorder the system. Two moves
    // down touch indexes 0 to 2, hence at least three slots.
    const QList<TUFSystemElementItem *> before = Systems.DisplayedSlots();
    ASSERT_GE(before.size(), 3);
    form->T_Slots->SetCurrentCell(0, 0);
    // With slots A, B, C the first key gives B, A, C and the second B, C, A. The current row has
    // to travel with A; if it stayed at 0, the second key would move B instead.
    QTest::keyClick(form->T_Slots, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(form->T_Slots, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(System->GetSlot(2), before[0]);
    EXPECT_EQ(System->GetSlot(0), before[1]);
    EXPECT_EQ(System->GetSlot(1), before[2]);
    EXPECT_EQ(form->T_Slots->CurrentRow(), 2);
    // One step up from row 2 turns B, C, A into B, A, C, so A is at index 1.
    QTest::keyClick(form->T_Slots, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(System->GetSlot(1), before[0]);
    // Rows are neither inserted nor deleted.
    EXPECT_FALSE(Systems.TD_DatUfSystemElementItem->InsertRow(0));
    EXPECT_FALSE(Systems.TD_DatUfSystemElementItem->DeleteRow(0));
    EXPECT_EQ(System->GetSlotCount(), before.size());
}

TEST(CatUFSystemItemFormRegistrationTest, ProgramOpensSystemsInTheirWindow)
{
    // The window registration of the program, undone afterwards for the other tests.
    const auto savedSystems = TDM_CatUFSystems::FormsInstaller();
    const auto savedElements = TDM_CatUFSystemElements::FormsInstaller();
    const auto savedMaterials = TDM_CustomCatBCMat::FormsInstaller();
    const auto savedAutomation = TDM_CatAutomationSystems::FormsInstaller();
    const auto savedAutomationElements = TDM_CatAutomationSystemsElements::FormsInstaller();
    RegisterUnderfloorWindows();
    {
        // The module is made after the registration and nobody calls InstallUFSystemForms here, so
        // the handler checked below has to come from the registered installer. The block ends the
        // module's life before the installers are put back.
        TDM_CatUFSystems systems;
        auto *system = static_cast<TCatUFSystemItem *>(systems.CatGetNewItem());
        system->SetSymbol(QStringLiteral("S"));
        systems.Cat()->AddItem(system, false);
        ASSERT_TRUE(systems.Cat()->OnGetFormEx);
        QObject *made = nullptr;
        systems.Cat()->OnGetFormEx(nullptr, 2, made, system);
        EXPECT_TRUE(qobject_cast<TF_CatUFSystemItem *>(made));
        // The test owns the window and deletes it while the module still exists.
        delete made;
    }
    // FormsInstaller gives a reference to the shared installer, so assigning the saved copy puts
    // the earlier one back.
    TDM_CatUFSystems::FormsInstaller() = savedSystems;
    TDM_CatUFSystemElements::FormsInstaller() = savedElements;
    TDM_CustomCatBCMat::FormsInstaller() = savedMaterials;
    TDM_CatAutomationSystems::FormsInstaller() = savedAutomation;
    TDM_CatAutomationSystemsElements::FormsInstaller() = savedAutomationElements;
}

} // namespace
