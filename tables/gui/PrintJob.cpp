/*
 * Runs a print job on a printer, or into a file the user picks. Both dialog overloads end in one
 * open-dialog call, and the installed hook turns its yes or no into a name, where an empty one
 * means cancelled. The job fetches its file name through that hook, then lets the safe save supply
 * a temporary file for the printer to write. An empty page list stands for any early end.
 */
#include "tables/gui/PrintJob.h"

#include "lib/gui/FileDialogs.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/SafeSaving.h"
#include "lib/text/NumberedTexts.h"
#include "tables/DM_Printing.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintEngine>
#include <QPrinter>

bool ExecutePrintToFileDialog(QString &fileName, QFileDialog &dialog)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString filter = LoadNumberedText(3414) + QStringLiteral(" (*.prn)|*.prn|") + LoadNumberedText(3379) +
                           QStringLiteral(" (*.*)|*.*");
    return ExecuteOpenDialog(fileName, dialog, 60170, dialog.options(), filter, QStringLiteral("prn"),
                             LoadNumberedText(3413));
}

bool ExecutePrintToFileDialog(QString &fileName)
{
    QFileDialog dialog(QApplication::activeWindow());
    return ExecutePrintToFileDialog(fileName, dialog);
}

void InstallPrintToFileDialog()
{
    // The dialog edits its argument in place, so it works on a copy and start stays as the caller
    // passed it.
    TDM_Printing::PrintToFileDialog() = [](const QString &start) {
        QString name = start;
        return ExecutePrintToFileDialog(name) ? name : QString();
    };
}

std::vector<qint32> RunPrintJob(TPrintData &document, QPrinter &printer, const TPrintJobOptions &options,
                                std::function<bool()> abort)
{
    if (!options.PrintToFile)
        return document.Print(printer, options, abort);
    TDM_Printing *settings = DM_Printing();
    const auto &dialog = TDM_Printing::PrintToFileDialog();
    const QString fileName = dialog ? dialog(settings ? settings->LastPrintFileName : QString()) : QString();
    if (fileName.isEmpty())
        return {};
    // Stored before the read-only check, so a refused file is still the one offered next time.
    if (settings)
        settings->LastPrintFileName = fileName;
    if (ReportReadOnlyFile(fileName))
        return {};

    // The printer writes into the temporary file of the safe save; its own target comes back after.
    struct TOutputScope {
        QPrinter &Printer;
        // Members initialise in declaration order, so Printer must stay first: the name and format
        // are read through it before the save changes them.
        QString FileName = Printer.outputFileName();
        QPrinter::OutputFormat Format = Printer.outputFormat();
        ~TOutputScope()
        {
            // Through the engine: the printer's own setter would also change the format by the name.
            Printer.setOutputFormat(Format);
            Printer.printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, FileName);
        }
    } restore{printer};
    std::vector<qint32> printed;
    TSafeSaveOptions saving;
    saving.KeepBackup = false;
    saving.ReportWriteError = [](const QString &text) { ErrorBoxText(text); };
    const TSafeSaveResult result = SaveFileSafely(
        fileName,
        [&](const QString &tempFileName) {
            // A printer that writes a file writes PDF on this system, also the native one.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(tempFileName);
            printed = document.Print(printer, options, abort);
        },
        saving);
    // Pages may already be rendered when the save fails; clearing the list keeps them from being
    // reported as printed.
    if (!result.Ok())
        printed.clear();
    return printed;
}
