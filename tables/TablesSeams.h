#pragma once
// The seams of the tables layer: the print progress, the preview and the table's format and sort
// dialogs, the variable selection, the file dialog of printing to a file.
class TSeamList;
void ListTablesSeams(TSeamList &list);
