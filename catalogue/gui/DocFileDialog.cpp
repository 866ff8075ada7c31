#include "catalogue/gui/DocFileDialog.h"

#include "catalogue/documents/CatDocItems.h"
#include "lib/gui/FileDialogs.h"

bool ExecuteDocumentFileDialog(QString &fileName, QFileDialog &dialog)
{
    // The dialog appends one suffix to a bare name: the first of the document extensions.
    const QString suffix = DocumentFileDialogDefaultExt().section(QLatin1Char(';'), 0, 0);
    return ExecuteOpenDialog(fileName, dialog, 0, QFileDialog::Options(), DocumentFileDialogFilter(), suffix,
                             DocumentFileDialogTitle());
}

bool ExecuteDocumentFileDialog(QString &fileName)
{
    QFileDialog dialog;
    return ExecuteDocumentFileDialog(fileName, dialog);
}
