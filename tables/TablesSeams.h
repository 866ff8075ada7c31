#pragma once
// The seams of the tables layer: the print progress, the preview and the table's format and sort
// dialogs, the variable selection, the file dialog of printing to a file.
//
// Slots (accessor: what it serves; who installs it):
// - PrintProgress(), FirstPageLineProvider(), VariableSelector(): print progress, first page line,
//   variable choice; installed by app/gui, project, catalogue.
// - TCustomTabData::PreviewRunner(), DialogHooks(), TDM_Printing::PrintToFileDialog(),
//   PrinterService(), TPrintData::WindowHooks(): preview, format and sort dialogs, print-to-file
//   dialog, printers; a document's preview and format windows; installed by tables/gui
//   (InstallPrintPreview).
class TSeamList;
void ListTablesSeams(TSeamList &list);
