/*
 * Runs the open-dialog helpers against a QFileDialog whose exec follows a script, so neither a
 * user nor a native dialog is needed. A test queues steps and calls a helper; when the helper runs
 * the dialog, exec records the folder and name on show and then plays the next step. The step
 * types a name, signals a folder change, shows the window or does nothing, and returns accepted or
 * rejected. The tests then compare the recorded runs, the returned flag and the name or file list
 * passed in.
 */
#include "TestSupport.h"

#include "lib/gui/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <deque>

namespace {

// A file dialog whose runs follow a script instead of waiting for a user. Each run records
// what the dialog showed when it opened.
class TScriptedDialog : public QFileDialog {
public:
    // NameText and Type search the child widgets of Qt's own dialog, so the native one is switched
    // off from the start.
    TScriptedDialog() { setOption(QFileDialog::DontUseNativeDialog); }

    struct TRun {
        QString Folder;
        QString Name;
    };
    using TStep = std::function<int(TScriptedDialog &)>;

    // The state is recorded before the step runs, so Runs holds what the caller prepared and not
    // what the step typed. Once the steps are used up a run is rejected, so an unexpected extra
    // run ends at once and still shows in the size of Runs.
    int exec() override
    {
        Runs.push_back({directory().absolutePath(), NameText()});
        if (Steps.empty())
            return QDialog::Rejected;
        // Copied first, because pop_front destroys the element that front refers to.
        TStep step = Steps.front();
        Steps.pop_front();
        return step(*this);
    }
    // The text of the file-name box.
    QString NameText() const
    {
        // This is the object name Qt gives the line edit of its own dialog. If it is not found,
        // the name reads as empty and Type does nothing.
        auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        return edit ? edit->text() : QString();
    }
    void Type(const QString &text)
    {
        if (auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(text);
    }

    std::deque<TStep> Steps;
    std::vector<TRun> Runs;
};

// Fills only the file-name box. The full path follows from the text and the dialog's current
// folder, so A.zrg comes back with the folder in front.
TScriptedDialog::TStep Choose(const QString &text)
{
    return [text](TScriptedDialog &d) {
        d.Type(text);
        return int(QDialog::Accepted);
    };
}
// Gives no sign that the dialog was ever used, which is the case where the helper runs it a second
// time.
TScriptedDialog::TStep CancelUntouched()
{
    return [](TScriptedDialog &) { return int(QDialog::Rejected); };
}
// Emits the signal by hand without changing the dialog's folder. The signal alone counts as use,
// so the rejection is final.
TScriptedDialog::TStep CancelAfterFolderChange()
{
    return [](TScriptedDialog &d) {
        emit d.directoryEntered(QDir::tempPath());
        return int(QDialog::Rejected);
    };
}
// Showing and hiding makes the dialog appear for a moment, which also makes the rejection final
// after one run.
TScriptedDialog::TStep CancelAfterSeeingIt()
{
    return [](TScriptedDialog &d) {
        d.show();
        d.hide();
        return int(QDialog::Rejected);
    };
}

TEST(FileDialogs, NameFiltersFromFilterPairs)
{
    EXPECT_EQ(FileDialogNameFilters(QStringLiteral("Zu druckende Dateien (*.prn)|*.prn|Alle Dateien (*.*)|*.*")),
              (QStringList{QStringLiteral("Zu druckende Dateien (*.prn)"), QStringLiteral("Alle Dateien (*.*)")}));
    // A caption without its pattern gets it added in brackets, with the semicolons turned into the
    // spaces Qt expects between patterns.
    EXPECT_EQ(FileDialogNameFilters(QStringLiteral("Bilder|*.png;*.jpg|Alle|*")),
              (QStringList{QStringLiteral("Bilder (*.png *.jpg)"), QStringLiteral("Alle (*)")}));
    EXPECT_EQ(FileDialogNameFilters(QString()), QStringList{});
}

class FileDialogsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // Only Daten is created, so a path below Fehlt names a folder that does not exist.
        QDir(Dir.path()).mkdir(QStringLiteral("Daten"));
        Folder = Path("Daten");
    }
    bool Run(QString &name, std::initializer_list<TScriptedDialog::TStep> steps)
    {
        // Replaces steps left over from an earlier call, so each call plays just its own script.
        Dialog.Steps.assign(steps);
        return ExecuteOpenDialog(name, Dialog, 60170, QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog,
                                 QStringLiteral("Projekte (*.zrg)|*.zrg"), QStringLiteral("zrg"),
                                 QStringLiteral("Projekt öffnen"));
    }
    QString Folder;
    TScriptedDialog Dialog;
};

TEST_F(FileDialogsTest, InitialNameAndFolder)
{
    // A path that is only a folder shows the pattern in the name box. A missing folder leaves the
    // dialog where it was but keeps the file name, and an empty name changes neither.
    const struct {
        QString Name;
        QString Folder; // empty: not the given folder
        QString Shown;
    } cases[] = {
        {Folder + QStringLiteral("/Plan.zrg"), Folder, QStringLiteral("Plan.zrg")},
        {Folder + QStringLiteral("/"), Folder, QStringLiteral("*.zrg")},
        {Path("Fehlt/Plan.zrg"), QString(), QStringLiteral("Plan.zrg")},
        {QString(), QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        Dialog.Runs.clear();
        // Back to the root before each case, so a case that expects no folder change cannot pass
        // or fail because of the folder the previous one set.
        Dialog.setDirectory(QDir::rootPath());
        QString name = c.Name;
        EXPECT_FALSE(Run(name, {CancelAfterFolderChange()}));
        EXPECT_EQ(name, c.Name);
        ASSERT_EQ(Dialog.Runs.size(), 1u);
        EXPECT_EQ(Dialog.Runs[0].Folder, c.Folder.isEmpty() ? QDir::rootPath() : c.Folder);
        EXPECT_EQ(Dialog.Runs[0].Name, c.Shown);
    }
    EXPECT_EQ(Dialog.property("HelpContext").toInt(), 60170);
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Projekt öffnen"));
    EXPECT_EQ(Dialog.defaultSuffix(), QStringLiteral("zrg"));
    EXPECT_EQ(Dialog.nameFilters(), QStringList{QStringLiteral("Projekte (*.zrg)")});
    // Run passes this flag in, yet it must not be set on the dialog once the helper has returned.
    EXPECT_FALSE(Dialog.testOption(QFileDialog::DontConfirmOverwrite));
}

TEST_F(FileDialogsTest, ChosenNameHeadsTheHistory)
{
    // A.zrg starts in second place, so the checks below show it moving to the front without being
    // listed twice.
    Dialog.setHistory({Folder + QStringLiteral("/B.zrg"), Folder + QStringLiteral("/A.zrg")});
    QString name = Folder + QStringLiteral("/Plan.zrg");
    EXPECT_TRUE(Run(name, {Choose(QStringLiteral("A.zrg"))}));
    EXPECT_EQ(name, Folder + QStringLiteral("/A.zrg"));
    // The dialog's own history also lists the folders it visited.
    const QStringList history = Dialog.history();
    EXPECT_EQ(history.value(0), Folder + QStringLiteral("/A.zrg"));
    EXPECT_EQ(history.count(Folder + QStringLiteral("/A.zrg")), 1);
    EXPECT_TRUE(history.contains(Folder + QStringLiteral("/B.zrg")));
}

TEST_F(FileDialogsTest, UntouchedDialogRunsOnceMore)
{
    // Runs is the expected number of exec calls. In the last two cases the queued Choose step must
    // stay unplayed; if the helper ran again, it would return true with B.zrg.
    const struct {
        const char *Name;
        std::vector<TScriptedDialog::TStep> Steps;
        bool Result;
        size_t Runs;
    } cases[] = {
        {"cancelled untouched, chosen in the second run", {CancelUntouched(), Choose(QStringLiteral("B.zrg"))}, true, 2},
        {"cancelled untouched twice", {CancelUntouched(), CancelUntouched()}, false, 2},
        {"cancelled after a folder change", {CancelAfterFolderChange(), Choose(QStringLiteral("B.zrg"))}, false, 1},
        {"cancelled after seeing it", {CancelAfterSeeingIt(), Choose(QStringLiteral("B.zrg"))}, false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Dialog.Runs.clear();
        Dialog.Steps.assign(c.Steps.begin(), c.Steps.end());
        QString name = Folder + QStringLiteral("/Plan.zrg");
        EXPECT_EQ(ExecuteOpenDialog(name, Dialog, 0, QFileDialog::DontUseNativeDialog, QStringLiteral("Alle|*"),
                                    QStringLiteral("zrg"), QString()),
                  c.Result);
        ASSERT_EQ(Dialog.Runs.size(), c.Runs);
        if (c.Runs == 2) { // the second run starts without the name
            EXPECT_EQ(Dialog.Runs[1].Name, QString());
        }
        EXPECT_EQ(name.endsWith(QLatin1String("/B.zrg")), c.Result);
    }
}

TEST_F(FileDialogsTest, PicturesAreChosenTogether)
{
    for (const char *file : {"a.png", "b.png"}) {
        QFile f(Folder + QLatin1Char('/') + QLatin1String(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList files{QStringLiteral("old entry")};
    // Several names go into the one box, each in double quotes with a space between them.
    Dialog.Steps.assign({Choose(QStringLiteral("\"a.png\" \"b.png\""))});
    EXPECT_TRUE(ExecuteOpenPictureDialog(Folder + QStringLiteral("/"), files, Dialog, QFileDialog::DontUseNativeDialog,
                                         QStringLiteral("Bilder|*.png"), QStringLiteral("png"), QString(), 0));
    EXPECT_EQ(Dialog.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(files, (QStringList{Folder + QStringLiteral("/a.png"), Folder + QStringLiteral("/b.png")}));
    EXPECT_EQ(Dialog.history().value(0), Folder + QStringLiteral("/a.png"));

    // The list still holds the two files chosen above, so a size of 2 afterwards shows that
    // cancelling leaves it alone.
    Dialog.Steps.assign({CancelAfterFolderChange()});
    EXPECT_FALSE(ExecuteOpenPictureDialog(Folder + QStringLiteral("/"), files, Dialog,
                                          QFileDialog::DontUseNativeDialog, QStringLiteral("Bilder|*.png"),
                                          QStringLiteral("png"), QString(), 0));
    EXPECT_EQ(files.size(), 2);
}

} // namespace
