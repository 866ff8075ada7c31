// Find, replace and find next of the table window with the search engine and its dialogs.
#include "BoxAnswers.h"
#include "MessageCapture.h"
#include "TestSupport.h"
#include "controls/gui/edits/QXControls.h"
#include "lib/messages/MessageBoxes.h"
#include "tables/SearchReplaceEngine.h"
#include "tables/TabUndo.h"
#include "tables/gui/SearchDialogs.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "tables/gui/TableTestModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes a picture of the widget into the folder named by ZRG_SCREENSHOTS. Without that variable
// nothing is grabbed, so an ordinary run leaves no files behind. Qt takes the image format from
// the suffix of the name.
void SaveShot(QWidget &widget, const char *name)
{
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

// The window is a member and the table comes from the base class, so the window is destroyed
// before the table it shows. The engine is shared, so savedEngine is built from it before the
// constructor body overwrites it.
struct SearchFixture : ::testing::Test, TableModel {
    SearchFixture()
    {
        table.SetUndoEnabled(true);
        acceptRows = false; // no empty rows appended below the data
        // engine is a reference, so this resets the shared engine itself. Texts, options and
        // histories left by an earlier test would otherwise show up in the dialogs.
        engine = TSearchReplaceEngin();
        window.resize(420, 300);
        window.SetTabData(&table);
    }
    void Show()
    {
        window.show();
        window.setFocus();
        QApplication::processEvents();
    }
    // A missing column gives an empty string, but the row must exist.
    QString Cell(int row, int col) const { return rows[row].split(S).value(col); }
    // The replace dialog filled and closed with the given button.
    void Replace(const QString &find, const QString &replace, bool all, bool ask, bool wholeWords = false)
    {
        // The action has to be registered before the command runs, because the command opens the
        // dialog that the action fills and closes.
        WhenShown<TF_SearchReplace>([=](TF_SearchReplace &dialog) {
            dialog.CB_OldStringS->setEditText(find);
            dialog.CB_NewStrings->setEditText(replace);
            dialog.Question->setChecked(ask);
            dialog.WordsOnly->setChecked(wholeWords);
            // Starts the run at the edge of the table, so the result does not depend on the
            // current cell.
            dialog.FromStart->setChecked(true);
            QTest::mouseClick(all ? dialog.Btn_ReplaceAll : dialog.Btn_Replace, Qt::LeftButton);
        });
        window.ExecuteCommand(TTabCommand::Replace);
    }
    TSearchReplaceEngin &engine = SearchReplaceEngin();
    TScopedValue<TSearchReplaceEngin> savedEngine{SearchReplaceEngin()};
    TTab window;
};

TEST_F(SearchFixture, ReplaceAllChangesEveryOccurrenceInOneUndoStep)
{
    rows = {Line({"a", "a", "x"}), Line({"x", "b", "a"})};
    Show();
    TMessageCapture capture;
    Replace(QStringLiteral("a"), QStringLiteral("aa"), true, false);
    EXPECT_EQ(rows, QStringList({Line({"aa", "aa", "x"}), Line({"x", "b", "aa"})}))
        << "a replace text that holds the find text goes on after it";
    EXPECT_TRUE(capture.Requests.isEmpty());
    // Three cells changed, yet there is one step, so the single Undo below must bring back all of
    // them.
    ASSERT_EQ(table.UndoList()->Count(), 1);
    window.ExecuteCommand(TTabCommand::Undo);
    EXPECT_EQ(rows, QStringList({Line({"a", "a", "x"}), Line({"x", "b", "a"})}));
}

TEST_F(SearchFixture, ReplaceChangesTheMatchFoundUnderItsRules)
{
    rows = {Line({"100 10", "10", "x"})};
    Show();
    TMessageCapture capture;
    // With whole words on, the "10" at the start of "100" is no match because a digit follows it.
    // The match at offset 4 is replaced, which gives "100 X".
    Replace(QStringLiteral("10"), QStringLiteral("X"), true, false, true);
    EXPECT_EQ(Cell(0, 0), "100 X");
    EXPECT_EQ(Cell(0, 1), "X");

    rows = {Line({"ab ab ab", "x", "x"})};
    {
        // The matches lie at offsets 0, 3 and 6. The first is skipped, the second replaced, and
        // cancel ends the run at the third, so the question comes three times.
        TBoxAnswers answers({7, 6, 2}); // no, yes, cancel
        Replace(QStringLiteral("ab"), QStringLiteral("X"), true, true);
        EXPECT_EQ(answers.Asked, (QList<qint64>{3186, 3186, 3186}));
    }
    EXPECT_EQ(Cell(0, 0), "ab X ab") << "No skips the match shown, Yes changes the next one";
}

TEST_F(SearchFixture, MessagesOfTheReplaceRun)
{
    rows = {Line({"x", "a", "a"}), Line({"x", "x", "1"}), Line({"xbad", "a", "a"})};
    Show();
    TMessageCapture capture;
    Replace(QStringLiteral("zzz"), QStringLiteral("y"), true, false);
    EXPECT_EQ(capture.OnlyEntry(), 3182) << "not found: once per run";
    EXPECT_TRUE(capture.LastText().contains("zzz"));
    EXPECT_EQ(table.UndoList()->Count(), 0) << "nothing recorded, nothing offered";

    capture.Requests.clear();
    // The run changes one cell in row 0 and two in row 1 before row 2 refuses. Those three changes
    // stay and form one undo step.
    Replace(QStringLiteral("x"), QStringLiteral("y"), true, false);
    EXPECT_EQ(capture.OnlyEntry(), 3185) << "the cell refused ybad";
    EXPECT_EQ(rows[0], Line({"y", "a", "a"}));
    EXPECT_EQ(rows[1], Line({"y", "y", "1"}));
    EXPECT_EQ(Cell(2, 0), "xbad") << "the run stopped there";
    ASSERT_EQ(table.UndoList()->Count(), 1);
    window.ExecuteCommand(TTabCommand::Undo);
    EXPECT_EQ(rows[0], Line({"x", "a", "a"}));
    EXPECT_EQ(rows[1], Line({"x", "x", "1"}));

    capture.Requests.clear();
    // An empty find text is reported with its own message and ends the search before it starts.
    engine.FindText.clear();
    EXPECT_FALSE(window.FindText());
    EXPECT_EQ(capture.OnlyEntry(), 3183);
}

TEST_F(SearchFixture, FindSelectsTheMatchAndFindNextGoesOn)
{
    rows = {Line({"1", "Bad", "x"}), Line({"2", "Flur", "10"}), Line({"3", "Diele", "x 10"})};
    Show();
    TMessageCapture capture;
    // Row 0 holds no "10", so the search from here first stops at row 1, column 2, and then at row
    // 2, column 2.
    window.SetCurrentCell(0, 0);
    WhenShown<TF_Search>([](TF_Search &dialog) {
        dialog.CB_OldStringS->setEditText(QStringLiteral("10"));
        SaveShot(dialog, "search-dialog.png");
        QTest::mouseClick(dialog.Btn_Find, Qt::LeftButton);
    });
    ASSERT_TRUE(window.ExecuteCommand(TTabCommand::Find));
    EXPECT_EQ(engine.FindHistory, QStringList{"10"});
    EXPECT_EQ(window.CurrentRow(), 1);
    EXPECT_EQ(window.CurrentCol(), 2);
    ASSERT_NE(window.Editor(), nullptr);
    EXPECT_EQ(window.Editor()->GetSelText(), "10");
    window.ExecuteCommand(TTabCommand::FindNext);
    EXPECT_EQ(window.CurrentRow(), 2);
    // The offset counts from zero within the cell: in "x 10" two characters precede the match.
    EXPECT_EQ(engine.FoundOffset, 2);
    ASSERT_NE(window.Editor(), nullptr);
    EXPECT_EQ(window.Editor()->GetSelText(), "10");
    EXPECT_TRUE(capture.Requests.isEmpty());
    window.ExecuteCommand(TTabCommand::FindNext);
    EXPECT_EQ(capture.OnlyEntry(), 3182);
    EXPECT_EQ(window.CurrentRow(), 2) << "nothing more: the cell stays";
}

TEST(SearchDialogsTest, DialogsGiveBackTheirSettingsAndKeepTheRangeRules)
{
    TSearchReplaceEngin engine;
    engine.FindHistory = {QStringLiteral("alt")};
    engine.ReplaceText = QStringLiteral("neu");
    engine.Upward = true;
    engine.Downward = false;
    TF_SearchReplace dialog;
    dialog.TakeSettings(engine, QStringLiteral("  "));
    EXPECT_EQ(dialog.CB_NewStrings->currentText(), "neu");
    EXPECT_EQ(dialog.FromStart->text(), "vom Tabellenende");
    dialog.SearchDown->setChecked(true);
    EXPECT_EQ(dialog.FromStart->text(), "vom Tabellenanfang");
    ASSERT_TRUE(dialog.Question->isChecked());
    // click() acts like a user and emits clicked, which setChecked() would not do.
    dialog.Selection->click();
    EXPECT_FALSE(dialog.Question->isChecked()) << "the selection switches asking off";
    dialog.Question->click();
    EXPECT_TRUE(dialog.Global->isChecked()) << "asking again returns to the whole table";
    EXPECT_FALSE(dialog.Btn_CatOld->isVisibleTo(&dialog)) << "no field, no catalogue buttons";
    dialog.show();
    QApplication::processEvents();
    SaveShot(dialog, "replace-dialog.png");

    int result = 0;
    WhenShown<TF_SearchReplace>([](TF_SearchReplace &shown) {
        shown.CB_OldStringS->setEditText(QStringLiteral("suche"));
        QTest::mouseClick(shown.Btn_ReplaceAll, Qt::LeftButton);
    });
    // The first dialog is hidden, so the one that ExecuteReplace opens is the only replace dialog
    // on screen.
    dialog.hide();
    result = ExecuteReplace(engine, QString(), nullptr);
    EXPECT_EQ(result, int(mrClose));
    EXPECT_TRUE(engine.ReplaceAll);
    EXPECT_TRUE(engine.ReplaceMode);
    // The new text goes in front of the older entry.
    EXPECT_EQ(engine.FindHistory, QStringList({"suche", "alt"}));
    // "neu" was not typed here. The dialog took it from the engine's ReplaceText and gave it back.
    EXPECT_EQ(engine.ReplaceHistory, QStringList{"neu"});

    WhenShown<TF_Search>([](TF_Search &shown) {
        shown.CB_OldStringS->setEditText(QStringLiteral("verworfen"));
        QTest::mouseClick(shown.Btn_Cancel, Qt::LeftButton);
    });
    EXPECT_EQ(ExecuteFind(engine, QString()), int(mrCancel));
    EXPECT_EQ(engine.FindText, "suche") << "cancel gives nothing back";
    // The cancelled find dialog also leaves the mode of the preceding replace run in place.
    EXPECT_TRUE(engine.ReplaceMode);
}

} // namespace
