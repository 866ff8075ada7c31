/*
 * Runs the two installers one after the other, look-up lists first.
 */
#include "records/gui/RecordsGuiRegistration.h"

#include "records/gui/LookUpList.h"
#include "records/gui/PrinterSource.h"

void RegisterRecordsWindows()
{
    InstallLookUpLists();
    InstallPrinterSource();
}
