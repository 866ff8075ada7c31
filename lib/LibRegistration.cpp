/*
 * Prepares the library's program-wide state: installs the default hooks, fills the file header
 * values and registers the stream classes. A static flag makes repeated calls return without
 * effect.
 */
#include "lib/LibRegistration.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/collections/SortedCollection.h"
#include "lib/items/LinesItem.h"
#include "lib/items/TreeItems.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/FormulaEvaluator.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/StreamRegistry.h"

void RegisterLibClasses()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call made from within one of the steps below returns at
    // once.
    done = true;
    TLinesItem::InstallDefaultTextHooks();
    InstallFormulaHooks();
    InstallCheckResultHooks();
    TFileHeaderValues &values = FileHeaderValues();
    values.LanguageId = 0;
    values.Marker = QByteArrayLiteral("QXFILEVERINF");
    StandardFileVerInfo();
    StreamRegistry();
    RegisterStreamClass<TObjectCollection>();
    RegisterStreamClass<TCompareObjectSortedCollection>();
    RegisterStreamClass<TCompareEventSortedCollection>();
    RegisterStreamClass<TTreeItemObjectLink>();
}
