#pragma once
// The open-file dialog of documents ("Dokument öffnen"), run through the program's file dialog.
#include <QString>

class QFileDialog;

// True with the chosen file in fileName when the user confirmed a file.
bool ExecuteDocumentFileDialog(QString &fileName, QFileDialog &dialog);
bool ExecuteDocumentFileDialog(QString &fileName);
