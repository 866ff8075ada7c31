/*
 * Drives the windows for automation elements and automation systems against catalogues filled in
 * memory. The fixture registers the classes, adds one element of each type and a system that
 * refers to six of them by symbol, and then installs the windows on both data modules. The tests
 * get a window from the catalogue's OnGetFormEx callback or from the editor function, hand it an
 * item with ItemSelChange, and read the controls by object name. The dialog for a new element is
 * tested separately, because it runs modally and keeps its last choice in the settings.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "lib/settings/SettingsStore.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/gui/CatAutomationSystemsElementsItemForms.h"
#include "underfloor/gui/CatAutomationSystemsItemForm.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Saves a window's picture when ZRG_SCREENSHOT_DIR names a folder (to look at it as a user would).
void Screenshot(QWidget &window, const QString &name)
{
    // An unset variable reads as an empty string, so an ordinary run writes no pictures. The
    // result of save is not looked at, so a folder that cannot be written does not fail a test.
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The data modules are members and so are built before the constructor body runs. Each test gets
// freshly filled catalogues; the settings store, however, is not reset here, so a test that
// depends on it has to set its own starting value.
class AutomationFormsTest : public ::testing::Test {
protected:
    AutomationFormsTest()
    {
        // Registration comes before the first element is made and before the system is filled.
        RegisterAutomationClasses();
        // Types count from 1, so the elements get the symbols E1 to E8, and the tests find an
        // element of a known type by its symbol.
        for (qint32 type = 1; type <= KAutomationElementTypeCount; ++type) {
            TCustomAutomationSystemElementItem *element = NewAutomationElement(type);
            element->SetSymbol(QStringLiteral("E%1").arg(type));
            element->SetDescription(AutomationElementTypeCaption(type) + QStringLiteral(" 230 V"));
            element->SetProducer(QStringLiteral("HERSTELLER"));
            // The order number carries the type, B-101 to B-108, so an editor showing the wrong
            // element's number is noticed.
            element->SetD_CatSymbol(QStringLiteral("B-10%1").arg(type));
            // Only the connection bar has sizes, so the cast picks it out and the other elements
            // skip this step.
            if (auto *bar = dynamic_cast<TListwaPolaczeniowa *>(element))
                for (const auto &[sections, most] : {std::pair{4, 8}, std::pair{6, 12}}) {
                    // Each section takes two actuators, so 4 sections allow 8 and 6 allow 12. The
                    // sizes become L-8 at 40 and L-12 at 60.
                    auto size = std::make_unique<TWielkoscListwy>();
                    size->SetD_LiczbaSekcjiTermostatow(sections);
                    size->SetD_LiczbaSilownikowSekcjiTermostatu(2);
                    size->SetD_MaxLiczbaSilownikow(most);
                    size->SetD_CatSymbol(QStringLiteral("L-%1").arg(most));
                    size->SetPrice(10.0 * sections);
                    bar->AddSize(std::move(size));
                }
            Elements.Cat()->AddItem(element, false);
        }
        auto system = std::make_unique<TCatAutomationSystemsItem>();
        system->SetSymbol(QStringLiteral("SYS-A"));
        system->SetDescription(QStringLiteral("Kabelgesteuertes Regelsystem 230 V"));
        system->SetTyp(1);
        // The system stores symbols, not pointers, and uses only the first six types. The slot
        // count of 6 expected in the system editor comes from here.
        for (qint32 type = 1; type <= 6; ++type)
            system->AddElement(type, QStringLiteral("E%1").arg(type), true);
        // The catalogue takes the item over from the smart pointer, so the fixture must not delete
        // it.
        Systems.Cat()->AddItem(system.release(), false);
        InstallAutomationElementForms(Elements);
        InstallAutomationSystemForms(Systems);
    }
    TDM_CatAutomationSystemsElements Elements;
    TDM_CatAutomationSystems Systems;
};

TEST_F(AutomationFormsTest, NewElementDialogOpensOnTheKindChosenLast)
{
    // A position kept by an earlier run would otherwise decide which row the dialog opens on.
    WriteSettingInt(0, QStringLiteral("F_NewCatAutomationSystemsElementItem"), QStringLiteral("Index"), skUserVersion);
    {
        TF_NewCatAutomationSystemsElementItem dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Nowa armatura"));
        ASSERT_EQ(dialog.LB_Kinds->count(), 8);
        EXPECT_EQ(dialog.LB_Kinds->item(3)->text(), QString::fromUtf8("Siłownik"));
        EXPECT_EQ(dialog.Btn_Cancel->text(), QStringLiteral("Anuluj"));
        // Rows count from 0 and kinds from 1, so row 6 must be reported as choice 7.
        dialog.LB_Kinds->setCurrentRow(6);
        EXPECT_EQ(dialog.Choice(), 7);
        dialog.show();
        Screenshot(dialog, QStringLiteral("automation-new-element"));
    }
    // A new dialog, as after a restart, reads the kept position from the settings.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("F_NewCatAutomationSystemsElementItem"), QStringLiteral("Index"),
                             skUserVersion, -1),
              6);
    TF_NewCatAutomationSystemsElementItem again;
    EXPECT_EQ(again.Choice(), 7);
}

TEST_F(AutomationFormsTest, DoubleClickConfirmsAndCancelMakesNothing)
{
    // The dialog blocks inside CatGetNewItem, so the action has to be queued beforehand; the timer
    // fires in the dialog's own event loop, where it is the active modal widget.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TF_NewCatAutomationSystemsElementItem *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // Row 4 is kind 5, the room thermostat, which the cast after the call confirms.
        QListWidgetItem *item = dialog->LB_Kinds->item(4);
        dialog->LB_Kinds->setCurrentItem(item);
        emit dialog->LB_Kinds->itemDoubleClicked(item);
    });
    // The new item has not been added to a catalogue, so the test owns it and deletes it through
    // the smart pointer.
    std::unique_ptr<TCatItem> made(Elements.CatGetNewItem());
    ASSERT_TRUE(made);
    EXPECT_TRUE(dynamic_cast<TTermostatPokojowy *>(made.get()));

    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TF_NewCatAutomationSystemsElementItem *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->Btn_Cancel->click();
    });
    // A cancelled dialog must give a null pointer, so callers have to check the result before
    // using it.
    EXPECT_EQ(Elements.CatGetNewItem(), nullptr);
}

TEST_F(AutomationFormsTest, EachKindOpensItsEditorWithItsFields)
{
    // The rows stand in the order of the type numbers, because the loop picks them with type - 1.
    // A new type needs its row at the matching place, or the later kinds are compared with the
    // wrong window.
    const struct {
        const char *form;
        std::initializer_list<const char *> edits;
    } kinds[] = {
        {"F_CatAutomationSystemElementListwaPolaczeniowaItem", {"ED_SystemKomunikacjiTermostatycznej"}},
        {"F_CatAutomationSystemElementRozModulPompowyItem", {"ED_CatSymbol", "ED_Size", "ED_ItemPrice"}},
        {"F_CatAutomationSystemElementRozModulTermostatowItem",
         {"ED_CatSymbol", "ED_MaxLiczbaSilownikow", "ED_MaxLiczbaTermostatow", "ED_Size", "ED_ItemPrice"}},
        {"F_CatAutomationSystemElementSilownikItem", {"ED_CatSymbol", "ED_Size", "ED_ItemPrice"}},
        {"F_CatAutomationSystemElementTermostatPokojowyItem",
         {"ED_CatSymbol", "ED_SystemKomunikacjiTermostatycznej", "ED_Size", "ED_ItemPrice"}},
        {"F_CatAutomationSystemElementProgramatorItem",
         {"ED_CatSymbol", "ED_MaxLiczbaListewPolacz", "ED_Size", "ED_ItemPrice"}},
        {"F_CatAutomationSystemElementUniwersalnyItem",
         {"ED_CatSymbol", "ED_UniwersalnyTyp", "ED_UsageUnit", "ED_UsageUnitsCount", "ED_Size", "ED_ItemPrice"}},
        {"F_CatAutomationSystemElementRozModulSilownikowItem",
         {"ED_CatSymbol", "ED_MaxLiczbaSilownikow", "ED_Size", "ED_ItemPrice"}},
    };
    for (qint32 type = 1; type <= KAutomationElementTypeCount; ++type) {
        const auto &kind = kinds[type - 1];
        SCOPED_TRACE(kind.form);
        TCatItem *item = Elements.FindElement(QStringLiteral("E%1").arg(type));
        ASSERT_TRUE(item);
        QObject *made = nullptr;
        // The callback returns the window through its third argument, and the item decides which
        // editor class is built.
        Elements.Cat()->OnGetFormEx(nullptr, 2, made, item);
        auto *form = qobject_cast<TF_CatAutomationSystemsElementsItem *>(made);
        ASSERT_TRUE(form);
        // The catalogue is told which window shows its items, as in normal use. The window still
        // belongs to the test, which deletes it at the end of the pass.
        Elements.Cat()->SetItemForm(form);
        EXPECT_EQ(form->objectName(), QString::fromLatin1(kind.form));
        form->ItemSelChange(Elements.Cat(), item, false);
        form->show();
        // Runs the event loop briefly so that work queued while showing the window is done before
        // the controls are read.
        QTest::qWait(1);
        EXPECT_EQ(form->ED_Symbol->text(), QStringLiteral("E%1").arg(type));
        auto *power = form->findChild<TQXDBEdit *>(QStringLiteral("ED_SystemZasilania"));
        ASSERT_TRUE(power);
        // The fixture sets no power supply, so this is the text for an undefined value, not for
        // one that was stored.
        EXPECT_EQ(power->text(), QStringLiteral("24 [V]")) << "undefined power supply";
        for (const char *name : kind.edits) {
            auto *edit = form->findChild<TQXDBEdit *>(QString::fromLatin1(name));
            ASSERT_TRUE(edit) << name;
            // Visibility is asked relative to the form, so the check fails for a field hidden
            // inside it but does not depend on the form's own state on the screen.
            EXPECT_TRUE(edit->isVisibleTo(form)) << name;
        }
        // The bar's row above lists no order number field, so the check is made only where the
        // window has one.
        if (auto *order = form->findChild<TQXDBEdit *>(QStringLiteral("ED_CatSymbol"))) {
            EXPECT_EQ(order->text(), QStringLiteral("B-10%1").arg(type));
        }
        Screenshot(*form, QStringLiteral("automation-element-%1").arg(type));
        // The catalogue must let go of the window before it is deleted, or it would keep a pointer
        // to a dead form into the next pass.
        Elements.Cat()->SetItemForm(nullptr);
        delete form;
    }
}

TEST_F(AutomationFormsTest, ThermostatModuleShowsItsSizeAndTakesAnOrderNumber)
{
    auto *module = dynamic_cast<TRozModulTermostatow *>(Elements.FindElement(QStringLiteral("E3")));
    ASSERT_TRUE(module);
    // The editor is made directly here, without the catalogue's callback, and the smart pointer
    // frees it at the end of the test.
    std::unique_ptr<TF_CatAutomationSystemsElementsItem> form(NewAutomationElementEditor(nullptr, 2, &Elements, module));
    form->ItemSelChange(Elements.Cat(), module, false);
    form->show();
    auto *size = form->findChild<TQXDBEdit *>(QStringLiteral("ED_Size"));
    ASSERT_TRUE(size);
    // The fixture gives the module no size, so this is what the field shows for an untouched item.
    EXPECT_EQ(size->text(), QString::fromUtf8("1×1"));
    auto *order = form->findChild<TQXDBEdit *>(QStringLiteral("ED_CatSymbol"));
    order->setFocus();
    // Selecting the whole text lets the typed number replace B-103 instead of being added to it.
    order->selectAll();
    QTest::keyClicks(order, QStringLiteral("TM-6"));
    QTest::keyClick(order, Qt::Key_Return);
    // Hands the edited text to the field explicitly, so that the check below can read it from the
    // module itself and not from the control.
    order->SetFieldData();
    EXPECT_EQ(module->GetD_CatSymbol(), QStringLiteral("TM-6"));
}

TEST_F(AutomationFormsTest, BarEditorListsItsSizesWithARowForANewOne)
{
    TCatItem *bar = Elements.FindElement(QStringLiteral("E1"));
    std::unique_ptr<TF_CatAutomationSystemsElementsItem> form(NewAutomationElementEditor(nullptr, 2, &Elements, bar));
    form->ItemSelChange(Elements.Cat(), bar, false);
    form->show();
    auto *sizes = form->findChild<TTab *>(QStringLiteral("T_Sizes"));
    ASSERT_TRUE(sizes);
    qint32 count = 0;
    Elements.TD_DatWielkoscListwyItem->OnGetCount(nullptr, count);
    // Two stored sizes, L-8 and L-12, and one more row for entering a new one make three.
    EXPECT_EQ(count, 3);
    // The second call is reached only if the table allows inserting. The test accepts either
    // refusal, as long as no row can be put in at the top.
    EXPECT_FALSE(sizes->CanInsertRow() && Elements.TD_DatWielkoscListwyItem->InsertRow(0));
    Screenshot(*form, QStringLiteral("automation-bar"));
}

TEST_F(AutomationFormsTest, SystemEditorShowsItsSlots)
{
    TCatItem *system = Systems.FindSystem(QStringLiteral("SYS-A"));
    ASSERT_TRUE(system);
    QObject *made = nullptr;
    Systems.Cat()->OnGetFormEx(nullptr, 2, made, system);
    // The cast gives null for a window of another class, which the assertion after it catches
    // before the form is used.
    std::unique_ptr<TF_CatAutomationSystemsItem> form(qobject_cast<TF_CatAutomationSystemsItem *>(made));
    ASSERT_TRUE(form);
    form->ItemSelChange(Systems.Cat(), system, false);
    form->show();
    QTest::qWait(1);
    EXPECT_EQ(form->L_Elements->text(), QStringLiteral("Elemente des Systems"));
    EXPECT_EQ(form->ED_Symbol->text(), QStringLiteral("SYS-A"));
    auto *typ = form->findChild<TQXDBEdit *>(QStringLiteral("ED_Typ"));
    ASSERT_TRUE(typ);
    // The fixture stores only the number 1 as the type; the field has to turn it into this text.
    EXPECT_EQ(typ->text(), QStringLiteral("Kabelsteuerung - 230 V - Regelsystem"));
    qint32 count = 0;
    Systems.TD_Slots->OnGetCount(nullptr, count);
    // The table counts the six slots added in the fixture and, unlike the size table of the bar,
    // no extra row.
    EXPECT_EQ(count, 6);
    Screenshot(*form, QStringLiteral("automation-system"));
}

} // namespace
