/*
 * Drives the editor window of an underfloor heating construction, its standard calculation page
 * and the hook through which the catalogue gets that window. A test hands a construction to the
 * window or to OnGetFormEx, acts through focus, page changes or a drop-down, and reads the result
 * from the widgets and from the TDM_CatUFRadiators module behind them. Where a test shows a
 * construction, the window is destroyed, or detached from the catalogue, before that construction
 * goes.
 */
#include "TestSupport.h"
#include "MessageCapture.h"
#include "UFCoilTestFloor.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItemLayers.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/gui/CatUFRadiatorItemForm.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

namespace {

// Members are built in declaration order before the constructor body registers the material
// classes, and torn down in reverse, so Module goes before the three material modules declared
// ahead of it.
class CatUFRadiatorItemFormTest : public ::testing::Test {
protected:
    CatUFRadiatorItemFormTest() { RegisterMaterialClasses(); }
    TDM_CatBCMatLam Lam;
    TDM_CatBCMatR R;
    TDM_CatBCMat Mat;
    TDM_CatUFRadiators Module;
};

// Sends the focus event straight to the edit instead of calling setFocus, so the result does not
// depend on the window being active. sendEvent is synchronous: the handler has run when this
// returns.
void Enter(QWidget *edit)
{
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &event);
}

} // namespace

TEST_F(CatUFRadiatorItemFormTest, CalculationsAreRefusedForAnIncompleteConstruction)
{
    TCatUFRadiatorItem construction; // neither pipe nor layers
    TF_CatUFRadiatorItem form(&Module);
    form.show();
    form.ShowItem(&construction);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Aufbau der Fußbodenheizfläche"));
    EXPECT_FALSE(form.PC_Main->isTabVisible(TF_CatUFRadiatorItem::tsCalc));
    EXPECT_FALSE(form.PC_Main->isTabVisible(TF_CatUFRadiatorItem::tsDocuments));
    // The tab is shown by force so that the refusal below comes from SelectPage checking the
    // construction and not from a hidden tab.
    form.PC_Main->setTabVisible(TF_CatUFRadiatorItem::tsCalc, true);
    EXPECT_TRUE(form.SelectPage(TF_CatUFRadiatorItem::tsPicture));
    // The capture has to exist before the refused page change, as it collects the number of the
    // message box raised there. Exactly one box is expected.
    TBoxCapture boxes;
    EXPECT_FALSE(form.SelectPage(TF_CatUFRadiatorItem::tsCalc));
    EXPECT_EQ(boxes.Numbers, QList<qint64>{461110});
    // A refused change leaves the earlier page current, and the calculation page is not even
    // created.
    EXPECT_EQ(form.PC_Main->currentIndex(), TF_CatUFRadiatorItem::tsPicture);
    EXPECT_EQ(form.StandardCalc, nullptr);
    if (const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR"); !folder.isEmpty())
        form.grab().save(QDir(folder).filePath(QStringLiteral("uf-editor-picture.png")));
}

TEST_F(CatUFRadiatorItemFormTest, TheEnteredQuantityIsGivenTheOthersFollow)
{
    TF_CatUFRadiatorStandardCalc page(&Module);
    page.show();
    const QColor window = QPalette().color(QPalette::Base), calculated(210, 255, 254);
    struct TCase {
        TQXDBEdit *Entered;
        TUFTrialDriving Driving;
    };
    // The entered quantity keeps the normal base colour and the other two take the calculated one.
    // Entering E_F, for example, leaves E_F plain, tints E_Qo and E_L, and sets the driving
    // quantity to Area.
    for (const TCase &c : {TCase{page.E_F, TUFTrialDriving::Area}, TCase{page.E_L, TUFTrialDriving::Length},
                           TCase{page.E_Qo, TUFTrialDriving::Output}}) {
        Enter(c.Entered);
        for (TQXDBEdit *edit : {page.E_Qo, page.E_F, page.E_L})
            EXPECT_EQ(edit->palette().color(QPalette::Base), edit == c.Entered ? window : calculated)
                << edit->objectName().toStdString();
        EXPECT_EQ(Module.MainDriving, c.Driving);
    }
    // The peripheral zone: the connection length counts as the length.
    Enter(page.E_Fp);
    EXPECT_EQ(Module.BorderDriving, TUFTrialDriving::Area);
    Enter(page.E_Lcon);
    EXPECT_EQ(Module.BorderDriving, TUFTrialDriving::Length);
    Enter(page.E_Qop);
    EXPECT_EQ(Module.BorderDriving, TUFTrialDriving::Output);
    // Still the value from the last round of the loop, E_Qo; the peripheral zone keeps its own
    // driving quantity in BorderDriving.
    EXPECT_EQ(Module.MainDriving, TUFTrialDriving::Output);
}

TEST_F(CatUFRadiatorItemFormTest, TheCatalogueEditsEachConstructionInOneEditorWindow)
{
    InstallUFRadiatorItemForms(Module);
    auto *first = new TCatUFRadiatorItem;
    first->SetSymbol(QStringLiteral("ERSTE"));
    auto *second = new TCatUFRadiatorItem;
    second->SetSymbol(QStringLiteral("ZWEITE"));
    Module.Cat()->AddItem(first, false);
    Module.Cat()->AddItem(second, false);
    ASSERT_TRUE(Module.Cat()->OnGetFormEx);
    QObject sender;
    // Each selection asks for the item's window; the catalogue keeps the one it shows.
    struct TCase {
        TCatItem *Item;
        bool Editor;
    };
    TSDPCatItem other;
    QPointer<QObject> editor;
    for (const TCase &c : {TCase{first, true}, TCase{second, true}, TCase{&other, false}}) {
        SCOPED_TRACE(c.Item->GetSymbol().toStdString());
        // Reset for each case, so a window found after the call was put there by the handler. For
        // an item that is not a construction the handler leaves it null.
        QObject *form = nullptr;
        Module.Cat()->OnGetFormEx(&sender, cdmEditItems, form, c.Item);
        if (!c.Editor) {
            EXPECT_EQ(form, nullptr);
            continue;
        }
        ASSERT_NE(qobject_cast<TF_CatUFRadiatorItem *>(form), nullptr);
        // The first round has no earlier window to compare with; the second must get the same one
        // back for another construction.
        if (editor)
            EXPECT_EQ(form, editor.data()) << "one editor for every construction";
        editor = form;
        Module.Cat()->SetItemForm(form);
        EXPECT_EQ(Module.CurrentConstruction(), c.Item) << "the editor shows the selected construction";
    }
    // Detached first, so the catalogue does not hold a pointer to a deleted window. The QPointer
    // turns null if the window has already gone, and deleting null does nothing.
    Module.Cat()->SetItemForm(nullptr);
    delete editor.data();
}

TEST_F(CatUFRadiatorItemFormTest, AModuleMadeAfterTheWindowsStartGetsTheEditor)
{
    // The installer belongs to the class and not to one module, so it is saved here and put back
    // at the end; otherwise modules made by later tests would use this lambda too.
    const auto saved = TDM_CatUFRadiators::FormsInstaller();
    TDM_CatUFRadiators::FormsInstaller() = [](TDM_CatUFRadiators &module) { InstallUFRadiatorItemForms(module); };
    QPointer<QObject> made;
    {
        // Made after the installer is set, because the handler asserted below has to come from
        // construction of the module alone. The inner scope ends the module's life before the
        // QPointer is checked.
        auto module = std::make_unique<TDM_CatUFRadiators>();
        TCatUFRadiatorItem construction;
        QObject *form = nullptr;
        ASSERT_TRUE(module->Cat()->OnGetFormEx);
        module->Cat()->OnGetFormEx(module.get(), cdmEditItems, form, &construction);
        EXPECT_NE(qobject_cast<TF_CatUFRadiatorItem *>(form), nullptr);
        made = form;
        module->Cat()->SetItemForm(nullptr);
    }
    EXPECT_TRUE(made.isNull()) << "the editor goes with its module";
    TDM_CatUFRadiators::FormsInstaller() = saved;
}

TEST(CatUFRadiatorItemFormDnTest, TheDnFieldDropsDownTheDnsTheSystemMakesAvailable)
{
    RegisterMaterialClasses();
    TUFCoilTestFloor floor;
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    ASSERT_NE(module, nullptr);
    std::unique_ptr<TCatUFRadiatorItem> construction = floor.NewConstruction();
    construction->SetSymbol(QStringLiteral("BODEN"));
    construction->UpdateLinks();
    // Declared after the construction and the floor, so the form is destroyed before the data it
    // shows.
    TF_CatUFRadiatorItem form(module);
    form.resize(1000, 640);
    form.show();
    // The list can drop down properly once the window is really on screen; a timeout ends the test
    // here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ShowItem(construction.get());
    QCoreApplication::processEvents();
    auto *edit = form.findChild<TQXDBEdit *>(QStringLiteral("E_UFSystemDn"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible()) << "the system offers DN rows";
    edit->PullDownNow();
    QCoreApplication::processEvents();
    QStringList captions;
    for (int i = 0; i < module->LUp_Dn->GetCount(); ++i)
        captions << module->LUp_Dn->GetItem(i)->GetCaption();
    EXPECT_EQ(captions, QStringList({QStringLiteral("16"), QStringLiteral("20")}));
    // The drop-down list is a top-level window of its own, so it is found as a visible one other
    // than the form. If several qualify, the last is taken.
    QWidget *list = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget != &form && widget->isVisible())
            list = widget;
    ASSERT_NE(list, nullptr) << "the list drops down";
    if (const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR"); !folder.isEmpty()) {
        form.grab().save(QDir(folder).filePath(QStringLiteral("uf-editor-dn.png")));
        list->grab().save(QDir(folder).filePath(QStringLiteral("uf-editor-dn-list.png")));
    }
    list->close();
}
