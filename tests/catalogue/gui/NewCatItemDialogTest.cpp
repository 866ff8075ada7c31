/*
 * Checks the common dialog for choosing the kind of a new catalogue item: which actions confirm
 * it, and how the last chosen line is remembered. TDialog builds it with three lines, and the
 * tests read the dialog's result without showing it. The chosen line travels through the user
 * settings, written by KeepChosenLine and read by SelectLastChosenLine under the same section.
 */
#include "TestSupport.h"

#include "catalogue/gui/NewCatItemDialog.h"
#include "lib/settings/SettingsStore.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString KSection = QStringLiteral("F_NewCatItemDialogTest");

// A dialog of three lines, the last one not to be chosen.
struct TDialog {
    TDialog()
    {
        // The builder returns the list and sets the three button pointers.
        List = BuildNewCatItemDialog(&Dialog, QStringLiteral("LB_Lines"), OK, Cancel, Help);
        for (const char *caption : {"A", "B", "C"})
            List->addItem(QString::fromLatin1(caption));
        QListWidgetItem *last = List->item(2);
        last->setFlags(last->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    QDialog Dialog;
    QListWidget *List = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *Help = nullptr;
};

TEST(NewCatItemDialogTest, ButtonsAndADoubleClickOnALineThatCanBeChosenConfirm)
{
    TDialog d;
    EXPECT_EQ(d.List->objectName(), "LB_Lines");
    EXPECT_EQ(d.OK->objectName(), "Btn_OK");
    EXPECT_EQ(d.Cancel->text(), "Abbrechen");
    EXPECT_EQ(d.Help->text(), "Hilfe");

    d.Dialog.setResult(QDialog::Rejected);
    // The signal is sent directly, as a real double click needs a visible list. The result is set
    // beforehand, so a change can be noticed.
    emit d.List->itemDoubleClicked(d.List->item(2));
    EXPECT_EQ(d.Dialog.result(), QDialog::Rejected) << "a line that cannot be chosen does not confirm";
    emit d.List->itemDoubleClicked(d.List->item(1));
    EXPECT_EQ(d.Dialog.result(), QDialog::Accepted);
    d.Dialog.setResult(QDialog::Accepted);
    d.Cancel->click();
    EXPECT_EQ(d.Dialog.result(), QDialog::Rejected);
}

TEST(NewCatItemDialogTest, TheLineChosenLastOpensAgainAndAStoredLineOutsideTheListFallsBack)
{
    struct Case {
        int stored, fallback, expected;
    };
    // The list has rows 0 to 2. Stored 1 is used as it is, while 3, -1 and 7 lie outside and give
    // way to the fallback.
    for (const Case &c : {Case{1, 0, 1}, Case{3, 0, 0}, Case{-1, 1, 1}, Case{7, 1, 1}}) {
        WriteSettingInt(c.stored, KSection, QStringLiteral("Index"), skUserVersion);
        TDialog d;
        SelectLastChosenLine(d.List, KSection, c.fallback);
        EXPECT_EQ(d.List->currentRow(), c.expected) << c.stored;
    }
    TDialog d;
    d.List->setCurrentRow(2);
    KeepChosenLine(d.List, KSection);
    // With no current line the second call must leave the stored 2 alone. The default of -5 would
    // show up if nothing had been stored.
    d.List->setCurrentRow(-1);
    KeepChosenLine(d.List, KSection);
    EXPECT_EQ(ReadSettingInt(KSection, QStringLiteral("Index"), skUserVersion, -5), 2) << "no chosen line keeps nothing";
}

} // namespace
