/*
 * Both Execute functions take one path: PrepareDialog loads the caller's dialog with folder, name,
 * filters and options, RunWithRetry shows it, and the chosen names go to the caller and to the top
 * of the dialog's history. The caller's variables are written only after an accepted run with at
 * least one selected file, so a cancelled dialog leaves them alone. The dialog belongs to the
 * caller and carries its settings, history and file mode from one call to the next.
 */
#include "lib/gui/FileDialogs.h"

#include "lib/text/TextLayout.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// Notes whether the user acted in the dialog: a selection, folder or type change. The dialog
// becoming visible counts too (opening shows its first folder), so that a dialog the user saw
// and cancelled is not run again.
class TDialogActivity : public QObject {
public:
    // Made after PrepareDialog has run, so that only signals of the run itself are seen. The
    // dialog is held by reference and must outlive this object.
    explicit TDialogActivity(QFileDialog &dialog)
        : FDialog(dialog)
    {
        FConnections << connect(&dialog, &QFileDialog::currentChanged, this, [this] { Acted = true; })
                     << connect(&dialog, &QFileDialog::directoryEntered, this, [this] { Acted = true; })
                     << connect(&dialog, &QFileDialog::filterSelected, this, [this] { Acted = true; });
        dialog.installEventFilter(this);
    }
    ~TDialogActivity() override
    {
        FDialog.removeEventFilter(this);
        for (const auto &c : FConnections)
            disconnect(c);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &FDialog && event->type() == QEvent::Show)
            Acted = true;
        // False passes the event on; the filter only watches.
        return false;
    }
    bool Acted = false;

private:
    QFileDialog &FDialog;
    QList<QMetaObject::Connection> FConnections;
};

// The text of the file-name box; selectFile cannot empty it.
void SetShownName(QFileDialog &dialog, const QString &name)
{
    if (!name.isEmpty())
        dialog.selectFile(name);
    else if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->clear();
}

void PrepareDialog(QFileDialog &dialog, const QString &fileName, qint32 helpContext, QFileDialog::Options options,
                   const QString &filter, const QString &defaultExt, const QString &title)
{
    QString name = fileName;
    QString folder;
    // With defaultExt "txt", "C:/data/" gives the name "*.txt" and the folder "C:/data/".
    if (fileName.endsWith(QLatin1Char('/'))) {
        name = QStringLiteral("*.") + defaultExt;
        folder = fileName;
    } else if (!fileName.isEmpty()) {
        // "C:/data/a.txt" splits into "C:/data/" and "a.txt". A bare "a.txt" has no slash (-1), so
        // the folder stays empty and mid(0) keeps the whole name.
        const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
        folder = slash < 0 ? QString() : fileName.left(slash + 1);
        name = fileName.mid(slash + 1);
    }
    dialog.setProperty("HelpContext", helpContext);
    dialog.setWindowTitle(title);
    dialog.setDefaultSuffix(defaultExt);
    dialog.setNameFilters(FileDialogNameFilters(filter));
    dialog.setOptions(options & ~QFileDialog::DontConfirmOverwrite);
    dialog.setSizeGripEnabled(true);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    // The name has lost its folder part by now, so the folder is set first. An empty name clears
    // what an earlier run may have left in the box.
    SetShownName(dialog, name);
}

void PutOnTopOfHistory(QFileDialog &dialog, const QString &name)
{
    // history() returns a copy, so the changed list has to be set again.
    QStringList history = dialog.history();
    MoveToListTop(name, history);
    dialog.setHistory(history);
}

// Runs the dialog; a run the user did not act in is repeated once without name and folder.
bool RunWithRetry(QFileDialog &dialog)
{
    bool acted = false;
    {
        TDialogActivity activity(dialog);
        if (dialog.exec() == QDialog::Accepted)
            return true;
        // Copied out before the scope ends. Leaving the scope removes the filter and the
        // connections, so the second run is not watched.
        acted = activity.Acted;
    }
    if (acted)
        return false;
    dialog.setDirectory(QDir::currentPath());
    SetShownName(dialog, QString());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

QStringList FileDialogNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Takes the parts two by two: "Text|*.txt;*.log|All" gives "Text (*.txt *.log)", and "All" is
    // dropped because it has no patterns. An empty filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

bool ExecuteOpenDialog(QString &fileName, QFileDialog &dialog, qint32 helpContext, QFileDialog::Options options,
                       const QString &filter, const QString &defaultExt, const QString &title)
{
    PrepareDialog(dialog, fileName, helpContext, options, filter, defaultExt, title);
    // ExecuteOpenPictureDialog leaves its dialog in the several-files mode, so a dialog used there
    // before is set back to one file. Other modes stay as the caller chose them.
    if (dialog.fileMode() == QFileDialog::ExistingFiles)
        dialog.setFileMode(QFileDialog::ExistingFile);
    if (!RunWithRetry(dialog))
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    fileName = chosen.front();
    PutOnTopOfHistory(dialog, fileName);
    return true;
}

bool ExecuteOpenPictureDialog(const QString &fileName, QStringList &files, QFileDialog &dialog,
                              QFileDialog::Options options, const QString &filter, const QString &defaultExt,
                              const QString &title, qint32 helpContext)
{
    PrepareDialog(dialog, fileName, helpContext, options, filter, defaultExt, title);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (!RunWithRetry(dialog))
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    files = chosen;
    PutOnTopOfHistory(dialog, chosen.front());
    return true;
}
