#include "lib/LibSeams.h"

#include "lib/items/LinesItem.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/system/LibHooks.h"
#include "lib/system/SeamList.h"
#include "lib/text/TextFunctions.h"

void ListLibSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("lib"));
    ZRG_SEAM(list, LibHooks, ClearCheckResult);
    ZRG_SEAM(list, LibHooks, RecordCheckFailure);
    ZRG_SEAM(list, LibHooks, EvaluateFormula);
    ZRG_SEAM(list, LibHooks, EvaluateFallbackFormula);
    ZRG_SEAM(list, LibHooks, ProgramCaption);
    ZRG_SEAM(list, LibHooks, ActiveWindowFont);
    ZRG_SEAM(list, LibHooks, ReleaseMouseCapture);
    ZRG_SEAM(list, LibHooks, WidgetOf);
    list.Add("MessageBoxes", "WindowRunner", HasMessageWindowRunner());
    list.Add("MessageBoxes", "HintTextResolver", HasHintTextResolver());
    // Links open through the platform unless a test installs its own opener: not a seam.
    list.Add("TextFunctions", "CurrencyText", HasCurrencyTextHook());
    // The library's default unit captions stand until the program names its units.
    list.Add("LinesItem", "UnitText", TLinesItem::UnitTextHook() != &TLinesItem::DefaultUnitText);
}
