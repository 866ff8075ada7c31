/*
 * Tests the dialog that asks for the kind of a new underfloor element, alone and as the elements
 * module opens it. The chosen row travels from one dialog to the next through a settings entry,
 * which the first test writes and reads from outside. In the second test the dialog is modal, so a
 * timer set beforehand answers it while CatGetNewItem waits.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/settings/SettingsStore.h"
#include "tables/DBTabData.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/gui/NewCatUFSystemElementItemForm.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// Section and key have to match those the dialog itself uses, or the first test would look at
// another entry.
const QString KSection = QStringLiteral("F_NewCatUFSystemElementItem");
const QString KIndex = QStringLiteral("Index");

void Screenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

class NewUFSystemElementDialogTest : public ::testing::Test {
protected:
    NewUFSystemElementDialogTest() { RegisterMaterialClasses(); }
};

TEST_F(NewUFSystemElementDialogTest, OpensOnTheKindChosenLastAlsoAfterARestart)
{
    // A known start value makes the test independent of earlier runs; it differs from the 18
    // chosen below.
    WriteSettingInt(3, KSection, KIndex, skUserVersion);
    {
        // The block destroys the dialog, and the entry is read only afterwards.
        TF_NewCatUFSystemElementItem dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Das neue Element"));
        ASSERT_EQ(dialog.LB_Types->count(), 29);
        EXPECT_EQ(dialog.LB_Types->item(18)->text(), QStringLiteral("Verteilerschrank"));
        EXPECT_EQ(dialog.Btn_Cancel->text(), QStringLiteral("Abbrechen"));
        EXPECT_EQ(dialog.Btn_Help->text(), QStringLiteral("Hilfe"));
        EXPECT_EQ(dialog.Choice(), 3);
        dialog.LB_Types->setCurrentRow(18);
        dialog.show();
        Screenshot(dialog, QStringLiteral("uf-new-element"));
    }
    // A new dialog, as after a restart, reads the entry back from the settings.
    EXPECT_EQ(ReadSettingInt(KSection, KIndex, skUserVersion, -1), 18);
    TF_NewCatUFSystemElementItem again;
    EXPECT_EQ(again.Choice(), 18);
}

TEST_F(NewUFSystemElementDialogTest, CabinetFromTheDialogAndCancelMakesNothing)
{
    TDM_CatUFSystemElements module;
    InstallUFSystemElementForms(module);
    // CatGetNewItem blocks in the dialog's event loop. The timer fires inside that loop, when the
    // dialog is the active modal window, so it must be set before the call.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TF_NewCatUFSystemElementItem *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        QListWidgetItem *item = dialog->LB_Types->item(18);
        dialog->LB_Types->setCurrentItem(item);
        emit dialog->LB_Types->itemDoubleClicked(item);
    });
    TCatItem *made = module.CatGetNewItem();
    ASSERT_TRUE(dynamic_cast<TCatSzafkaDoRozdzielaczyItem *>(made));
    module.Cat()->AddItem(made, false);
    // Row 18 of the list leads to size table 19, as rows count from 0.
    TDBTabData *cabinets = module.SizeTable(19);
    // The count is compared with its earlier value, so selecting the cabinet must reset its table
    // exactly once.
    const int resets = cabinets->ResetCount();
    module.CatItemSelChange(made);
    EXPECT_EQ(cabinets->ResetCount(), resets + 1);

    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TF_NewCatUFSystemElementItem *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->Btn_Cancel->click();
    });
    EXPECT_EQ(module.CatGetNewItem(), nullptr);
}

} // namespace
