/*
 * Turns a drawing file request into a Qt file dialog over the active window and runs it through
 * the program's own dialog functions.
 */
#include "graph/gui/DrawingFileDialogsGui.h"

#include "graph/document/DrawingFileDialogs.h"
#include "lib/gui/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace {

class TProgramDrawingDialogs : public TDrawingFileDialogRunner {
public:
    bool Run(const TDrawingFileDialog &request, QString &fileName, QStringList &files) override
    {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Only this branch passes the files list on; a request for one file leaves the list as it
        // came and answers in fileName.
        if (request.Multiple) {
            dialog.setFileMode(QFileDialog::ExistingFiles);
            return ExecuteOpenPictureDialog(fileName, files, dialog, {}, request.Filter, request.DefaultExt,
                                            request.Title, request.HelpContext);
        }
        dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        return ExecuteOpenDialog(fileName, dialog, request.HelpContext, {}, request.Filter, request.DefaultExt,
                                 request.Title);
    }
};

} // namespace

void InstallDrawingFileDialogs()
{
    // Static, because the runner is handed over by address and is used after this call returns.
    static TProgramDrawingDialogs dialogs;
    SetDrawingFileDialogRunner(&dialogs);
}
