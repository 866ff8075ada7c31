#pragma once
// Running the program's file dialogs for one file or several pictures: the initial name and
// folder, the filter, the history of chosen names, and one more run when the dialog closed
// before the user did anything in it.
#include <QFileDialog>
#include <QString>
#include <QStringList>

// Filter pairs "Description|*.a;*.b|..." as name filters ("Description (*.a *.b)"); a description
// that already ends with its patterns in parentheses stays as it is.
QStringList FileDialogNameFilters(const QString &filter);

// Runs Dialog for one file. A name ending in "/" opens "*." + DefaultExt in that folder; a folder
// that does not exist is not opened. True when a file was chosen: FileName holds it and it heads
// the dialog's history. The dialog always asks before overwriting; HelpContext becomes the
// dialog's "HelpContext" property.
bool ExecuteOpenDialog(QString &fileName, QFileDialog &dialog, qint32 helpContext, QFileDialog::Options options,
                       const QString &filter, const QString &defaultExt, const QString &title);
// The same for several existing pictures: Files receives the chosen names (replacing its contents).
bool ExecuteOpenPictureDialog(const QString &fileName, QStringList &files, QFileDialog &dialog,
                              QFileDialog::Options options, const QString &filter, const QString &defaultExt,
                              const QString &title, qint32 helpContext);
