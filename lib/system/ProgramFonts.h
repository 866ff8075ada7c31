#pragma once
// Program-wide fonts and switches of the character-cell windows, tables and printing.
#include <QFont>
#include <array>

// The default character-cell font (Courier New, 10 pt, bold at start); the program options replace it.
QFont &DefaultCellFont();
// The font that new page layouts copy; at start the default text font.
QFont &DefaultPrintFont();
// Font character sets chosen by the digit codes "%0" .. "%9" of table cells.
const std::array<quint8, 10> &CellCharsetTable();
// The program's activity: print jobs set 3 for their duration.
quint8 &ActivityMode();
