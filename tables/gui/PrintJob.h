#pragma once
// The print job's window half: the "*.prn" save dialog of print to file and running a job on a
// printer or, with print to file, into the file the user names.
#include "tables/PrintData.h"

#include <functional>
#include <vector>

class QFileDialog;
class QPrinter;

// The print-to-file dialog in Dialog: title 3413, filter 3414 (*.prn) and 3379 (*.*), default
// extension "prn", help context 60170, starting from FileName. True when a file was chosen:
// FileName holds it.
bool ExecutePrintToFileDialog(QString &fileName, QFileDialog &dialog);
// The same in a save dialog over the active window.
bool ExecutePrintToFileDialog(QString &fileName);
// Makes it the printing settings' print-to-file dialog (the "..." of the print file name).
void InstallPrintToFileDialog();

// Prints Document on Printer. With PrintToFile the file is asked for first, starting from the
// printing settings' last name: cancelling ends the job, a read-only file ends it after its
// error box; the name is kept as the last name and the pages go into that file, written through
// safe saving. The printer's own output file and format come back afterwards. Answers the pages
// printed (none when the job ended early).
std::vector<qint32> RunPrintJob(TPrintData &document, QPrinter &printer, const TPrintJobOptions &options,
                                std::function<bool()> abort = {});
