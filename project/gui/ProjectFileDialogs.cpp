/*
 * Gives the project hooks one function that runs the open or save dialog over the active window
 * and answers whether a file was chosen.
 */
#include "project/gui/ProjectFileDialogs.h"

#include "lib/gui/FileDialogs.h"
#include "project/ProjectHooks.h"

#include <QApplication>
#include <QFileDialog>

void InstallProjectFileDialogs()
{
    ProjectHooks().ExecuteFileDialog = [](bool save, QString &fileName, const QString &title, const QString &filter,
                                          const QString &defaultExt, qint32 helpContext) {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Saving may name a new file; opening accepts only one that exists.
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        return ExecuteOpenDialog(fileName, dialog, helpContext, {}, filter, defaultExt, title);
    };
}
