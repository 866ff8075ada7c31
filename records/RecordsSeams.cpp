/*
 * Reports which replaceable hooks of the records layer are filled in. Each entry gives the list a
 * name and whether something is installed at the moment of the call, so the result is a snapshot:
 * hooks installed later show up only in a new listing.
 */
#include "records/RecordsSeams.h"

#include "lib/system/SeamList.h"
#include "records/fields/FieldHelpWindows.h"
#include "records/fields/QXField.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/lookups/LookUpListOpener.h"
#include "records/lookups/SystemLookUps.h"
#include "records/record/QXDBRecord.h"
#include "records/viewformats/SortFormatDialog.h"
#include "records/viewformats/ViewFormatStyles.h"

void ListRecordsSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("records"));
    // The conversion to bool only tests the slot; the opener itself is not run, so listing opens
    // no window.
    list.Add("TextEditorOpener", "Open", bool(TextEditorOpener()));
    list.Add("BooleanTextChooser", "Choose", bool(BooleanTextChooser()));
    list.Add("LookUpListOpener", "Open", bool(LookUpListOpener()));
    list.Add("SortFormatDialogRunner", "Run", bool(SortFormatDialogRunner()));
    // Listed as pending, together with the name of the part that is to supply the hook.
    list.AddPending("QXField", "HelpText", HasHelpTextHook(), "main window");
    list.Add("TCustomLookUp", "DefaultColumnsRecord", bool(TCustomLookUp::DefaultColumnsRecordHook()));
    ZRG_SEAM(list, LookUpEnvironment, ProgramGlyphs);
    ZRG_SEAM(list, LookUpEnvironment, SymbolCellPainter);
    ZRG_SEAM(list, LookUpEnvironment, OwnerScreenRect);
    ZRG_SEAM(list, ViewFormatStyleHooks, SelectStyle);
    ZRG_SEAM(list, ViewFormatStyleHooks, SaveStyle);
    ZRG_SEAM(list, FontSource, Faces);
    ZRG_SEAM(list, PrinterSource, Printers);
    ZRG_SEAM(list, PrinterSource, SelectPrinter);
    ZRG_SEAM(list, PrinterSource, PaperSizes);
    ZRG_SEAM(list, PrinterSource, PaperSources);
    list.Add("SystemLookUps", "DefaultPaperSizesLookUp", bool(DefaultPaperSizesLookUp()));
}
