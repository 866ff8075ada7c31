/*
 * Installs the tables' printer service first, then their preview, print-to-file and format
 * dialogs, in one start-up call.
 */
#include "tables/gui/TablesGuiRegistration.h"

#include "tables/gui/PrintJob.h"
#include "tables/gui/QtPrinterService.h"
#include "tables/gui/TabFormat.h"
#include "tables/gui/PrintPrev.h"

void RegisterTablesWindows()
{
    InstallQtPrinterService();
    InstallPrintPreview();
    InstallPrintToFileDialog();
    InstallTableFormatDialogs();
}
