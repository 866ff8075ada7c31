#include "tables/gui/TablesGuiRegistration.h"

#include "tables/gui/QtPrinterService.h"

void RegisterTablesWindows()
{
    InstallQtPrinterService();
}
