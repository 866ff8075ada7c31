/*
 * Reports for the slots of this layer whether something is installed in them, each under an owner
 * and a slot name. BeginLayer comes first, so that the entries after it count as "tables". The
 * slots are read at the moment of the call, so one that is filled later is listed as empty.
 */
#include "tables/TablesSeams.h"

#include "lib/system/SeamList.h"
#include "tables/DM_Printing.h"
#include "tables/PageLayOut.h"
#include "tables/PrintData.h"
#include "tables/TabData.h"
#include "tables/VariableSelection.h"

void ListTablesSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("tables"));
    ZRG_SEAM(list, PrintProgress, Start);
    ZRG_SEAM(list, PrintProgress, SetPosition);
    ZRG_SEAM(list, PrintProgress, SetText);
    ZRG_SEAM(list, PrintProgress, Finish);
    list.Add("PrintData", "FirstPageLine", bool(FirstPageLineProvider()));
    // An empty std::function converts to false, so the test does not call the selector.
    list.Add("VariableSelector", "Select", bool(VariableSelector()));
    list.Add("TPrintData", "Preview", bool(TPrintData::WindowHooks().Preview));
    list.Add("TPrintData", "Format", bool(TPrintData::WindowHooks().Format));
    list.Add("TCustomTabData", "PreviewRunner", bool(TCustomTabData::PreviewRunner()));
    list.Add("TCustomTabData", "EditFormat", bool(TCustomTabData::DialogHooks().EditFormat));
    list.Add("TCustomTabData", "EditCompareKey", bool(TCustomTabData::DialogHooks().EditCompareKey));
    list.Add("TCustomTabData", "RepaintFormatDialog", bool(TCustomTabData::DialogHooks().RepaintFormatDialog));
    list.Add("TDM_Printing", "PrintToFileDialog", bool(TDM_Printing::PrintToFileDialog()));
    list.Add("PageLayOut", "PrinterService", PrinterService() != nullptr);
}
