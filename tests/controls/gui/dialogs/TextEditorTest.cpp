/*
 * Tests the text editor dialog through ShowTextEditor, EditControlText and the installed opener,
 * and on editors built directly. The calls that open it do not return until it closes, so a test
 * first queues a step with WhenShown; the dialog's event loop then runs that step, which has to
 * press a button to let the call end. Text is split at bars into lines on its way in and joined on
 * its way out to suit the owner. Shown is shared by the tests and reset by WhenShown.
 */
#include "MessageCapture.h"
#include "TestSupport.h"
#include "controls/gui/edits/QXEdit.h"
#include "controls/gui/dialogs/TextEditor.h"
#include "controls/BarItems.h"
#include "lib/messages/MessageBoxes.h"
#include "records/fields/FieldHelpWindows.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void SaveShot(QWidget &widget, const char *name)
{
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

// Runs step on the editor once it is shown; notes whether one was shown.
bool Shown = false;
template <class F> void WhenShown(F step)
{
    // Reset before queuing, so that the result of an earlier test cannot pass for this one.
    Shown = false;
    // Queued, not run at once: the timer fires in the event loop started by the blocking call that
    // follows. The lambda copies step, but whatever step captures by reference must still exist
    // then, so a caller has to open the editor or process events before leaving its scope.
    QTimer::singleShot(0, [step] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *editor = qobject_cast<TF_TextEditor *>(top); editor && editor->isVisible()) {
                Shown = true;
                step(*editor);
                return;
            }
    });
}

void Press(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

TEST(TextEditorTest, LinesComeBackJoinedAsTheOwnerNeeds)
{
    // The owner's class counts as well as MultiLine: a|b|c comes back with spaces as one-line
    // text, with its bars as multi-line text of a line edit, and with real line breaks for a memo.
    struct Case {
        const char *Name;
        bool MultiLine;
        bool MemoOwner;
        QString Expected;
    } cases[] = {
        {"one-line text", false, false, "a b c"},
        {"multi-line text", true, false, "a|b|c"},
        {"memo edited as multi-line", true, true, "a\nb\nc"},
    };
    for (const Case &c : cases) {
        QLineEdit edit;
        TQXMemo memo;
        QObject *owner = c.MemoOwner ? static_cast<QObject *>(&memo) : &edit;
        QString given;
        int lines = 0;
        WhenShown([&](TF_TextEditor &editor) {
            lines = editor.M_Text->document()->blockCount();
            Press(editor.Btn_Ok);
        });
        EXPECT_TRUE(ShowTextEditor(owner, c.MultiLine, false, 0, 1, QStringLiteral("a|b|c"),
                                   [&](QObject *sender, const QString &text, const QString &prefix) {
                                       EXPECT_EQ(sender, owner);
                                       EXPECT_TRUE(prefix.isEmpty());
                                       given = text;
                                   }))
            << c.Name;
        EXPECT_EQ(lines, 3) << c.Name;
        EXPECT_EQ(given, c.Expected) << c.Name;
    }
}

TEST(TextEditorTest, OkWritesIntoTheOwnerAndCancelChangesNothing)
{
    // Cancel is tried first, while the old text is still there to show that nothing was written.
    // After OK the line break has become a space, since a line edit holds a single line.
    QLineEdit edit(QStringLiteral("alt"));
    WhenShown([](TF_TextEditor &editor) {
        editor.M_Text->setPlainText(QStringLiteral("neu\nzwei"));
        Press(editor.Btn_Cancel);
    });
    EXPECT_FALSE(EditControlText(&edit));
    EXPECT_EQ(edit.text(), "alt");
    WhenShown([](TF_TextEditor &editor) {
        editor.M_Text->setPlainText(QStringLiteral("neu\nzwei"));
        Press(editor.Btn_Ok);
    });
    EXPECT_TRUE(EditControlText(&edit));
    EXPECT_EQ(edit.text(), "neu zwei");

    TQXMemo memo;
    memo.setPlainText(QStringLiteral("eins\nzwei"));
    WhenShown([](TF_TextEditor &editor) {
        EXPECT_EQ(editor.M_Text->toPlainText(), "eins\nzwei");
        editor.M_Text->appendPlainText(QStringLiteral("drei"));
        Press(editor.Btn_Ok);
    });
    EXPECT_TRUE(EditControlText(&memo));
    EXPECT_EQ(memo.toPlainText(), "eins\nzwei\ndrei");
}

TEST(TextEditorTest, ReadOnlyOffersOnlyCloseAndKeepsSaveAndCopy)
{
    QLineEdit edit(QStringLiteral("fest|stehend"));
    edit.setReadOnly(true);
    QStringList disabled, enabled;
    bool okVisible = true, closeVisible = false;
    WhenShown([&](TF_TextEditor &editor) {
        okVisible = editor.Btn_Ok->isVisible();
        closeVisible = editor.Btn_Close->isVisible();
        // Sorts the items by state in the order of the editor's children. The comparison of
        // enabled below relies on that order: the save item has to come before the copy item.
        for (QObject *child : editor.children())
            if (auto *item = qobject_cast<TdxBarItem *>(child))
                (item->isEnabled() ? enabled : disabled) << item->objectName();
        // Calls the handler itself instead of triggering the item, because a disabled item would
        // ignore the trigger.
        editor.M_S2Click(editor.CharButtons[0]);
        SaveShot(editor, "text-editor-readonly.png");
        Press(editor.Btn_Close);
    });
    EXPECT_FALSE(EditControlText(&edit));
    EXPECT_FALSE(okVisible);
    EXPECT_TRUE(closeVisible);
    EXPECT_EQ(enabled, QStringList({"M_FileSaveAs", "M_EditCopy"}));
    for (const char *name : {"M_FileOpen", "M_EditUndo", "M_EditCut", "M_EditPaste", "M_EditDelete", "M_S2", "M_S20"})
        EXPECT_TRUE(disabled.contains(name)) << name;
    EXPECT_EQ(edit.text(), "fest|stehend");
}

TEST(TextEditorTest, CharacterButtonsFilesAndOtherControls)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("zrg-texteditor-test"));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("text.txt"));
    // Both choosers are replaced by functions returning the same path, so saving and opening meet
    // in one file without a user.
    TScopedValue open(TF_TextEditor::OpenDialog(),
                      std::function<QString(QWidget *, const QString &, const QString &)>(
                          [&](QWidget *, const QString &title, const QString &) {
                              EXPECT_EQ(title, QString::fromUtf8("Öffnen Sie die Datei"));
                              return file;
                          }));
    TScopedValue save(TF_TextEditor::SaveDialog(), std::function<QString(QWidget *, const QString &, const QString &)>(
                                                            [&](QWidget *, const QString &, const QString &) { return file; }));
    QString result;
    WhenShown([&](TF_TextEditor &editor) {
        // The selected word weg gives way to €, the last button adds †, and both are saved. The
        // text is then cleared, so that what OK returns can come only from the file. Neither
        // character exists in Latin-1, so the file has to hold more than that.
        editor.M_Text->selectAll();
        editor.CharButtons[0]->trigger(); // € replaces the selection
        editor.CharButtons.last()->trigger();
        editor.M_FileSaveAs->trigger();
        editor.M_Text->clear();
        editor.M_FileOpen->trigger();
        SaveShot(editor, "text-editor.png");
        Press(editor.Btn_Ok);
    });
    EXPECT_TRUE(ShowTextEditor(nullptr, true, false, 0, 1, QStringLiteral("weg"),
                               [&](QObject *, const QString &text, const QString &) { result = text; }));
    EXPECT_EQ(result, QString::fromUtf8("€†")) << "saved and loaded again";
    QDir(folder).removeRecursively();

    QLabel label(QStringLiteral("kein Eingabefeld"));
    WhenShown([](TF_TextEditor &editor) { Press(editor.Btn_Cancel); });
    EXPECT_FALSE(EditControlText(&label));
    // Without an editor no event loop has run yet, and the queued step is still waiting. It has to
    // run here, or it would press Cancel in the editor of a later test.
    QApplication::processEvents();
    EXPECT_FALSE(Shown) << "no window for other controls";
}

TEST(TextEditorTest, UnopenableFilesAreReportedAndLeaveTheText)
{
    const QString missing = QDir::temp().filePath(QStringLiteral("zrg-texteditor-none/text.txt"));
    // Removes a leftover folder: while the folder is missing, the path can be neither opened nor
    // created, so both items must fail.
    QDir(QFileInfo(missing).path()).removeRecursively();
    auto chooser = std::function<QString(QWidget *, const QString &, const QString &)>(
        [&](QWidget *, const QString &, const QString &) { return missing; });
    TScopedValue open(TF_TextEditor::OpenDialog(), chooser);
    TScopedValue save(TF_TextEditor::SaveDialog(), chooser);
    TF_TextEditor editor;
    editor.SetText(QStringLiteral("bleibt"));
    for (TdxBarItem *item : {editor.M_FileOpen, editor.M_FileSaveAs}) {
        TMessageCapture capture;
        item->trigger();
        ASSERT_EQ(capture.Requests.size(), 1) << item->objectName().toStdString();
        EXPECT_EQ(capture.Requests[0].Number, 199625);
        EXPECT_TRUE(capture.Requests[0].Text.contains(QStringLiteral("text.txt")));
        EXPECT_EQ(editor.M_Text->toPlainText(), QStringLiteral("bleibt"));
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(TextEditorTest, CharacterButtonsKeepTheMaximumLength)
{
    TF_TextEditor editor;
    // Room for three characters: ab and € fill it, so the next button adds nothing. With
    // everything selected, the three old characters make way for the one new character.
    editor.M_Text->MaxLength = 3;
    editor.SetText(QStringLiteral("ab"));
    editor.M_Text->moveCursor(QTextCursor::End);
    editor.CharButtons[0]->trigger();
    EXPECT_EQ(editor.M_Text->toPlainText(), QString::fromUtf8("ab€"));
    editor.CharButtons[2]->trigger();
    EXPECT_EQ(editor.M_Text->toPlainText(), QString::fromUtf8("ab€")) << "full: nothing added";
    editor.M_Text->selectAll();
    editor.CharButtons[2]->trigger();
    EXPECT_EQ(editor.M_Text->toPlainText(), QString::fromUtf8("°")) << "a selection makes room";
}

TEST(TextEditorTest, InstalledAsTheFieldsTextEditor)
{
    TScopedValue opener(TextEditorOpener());
    InstallTextEditor();
    QString set;
    TTextEditorRequest request;
    // With MultiLine false the two lines made from x|y come back joined by a space.
    request.Text = QStringLiteral("x|y");
    request.MultiLine = false;
    request.SetText = [&](const QString &text) { set = text; };
    WhenShown([](TF_TextEditor &editor) { Press(editor.Btn_Ok); });
    EXPECT_TRUE(ShowTextEditor(request));
    EXPECT_EQ(set, "x y");
}

} // namespace
