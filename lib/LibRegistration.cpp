#include "lib/LibRegistration.h"

#include "lib/CheckResult.h"
#include "lib/FileVerInfo.h"
#include "lib/FormulaEvaluator.h"
#include "lib/LinesItem.h"
#include "lib/MessageBoxes.h"
#include "lib/ObjectCollection.h"
#include "lib/SortedCollection.h"
#include "lib/StreamRegistry.h"
#include "lib/TreeItems.h"

void RegisterLibClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TLinesItem::InstallDefaultTextHooks();
    InstallFormulaHooks();
    InstallMessageBoxHooks();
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
