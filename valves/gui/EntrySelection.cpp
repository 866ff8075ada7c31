/*
 * Keeps the prefix of a direct entry out of the selection, so typing replaces the value alone.
 */
#include "valves/gui/EntrySelection.h"

#include "controls/gui/edits/QXEdit.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "valves/placed/DirectEntries.h"

void SelectEntryValue(QObject *control)
{
    if (auto *cell = qobject_cast<TTabEdit *>(control)) {
        const QString text = cell->GetText();
        if (const int start = EntryPrefixLength(text))
            cell->SetSelection(start, qint32(text.size()));
    } else if (auto *edit = qobject_cast<TCustomQXEdit *>(control)) {
        const QString text = edit->text();
        // The second argument is a length, not an end: "KV=2.5" gives start 3 and length 6 - 3 =
        // 3.
        if (const int start = EntryPrefixLength(text))
            edit->setSelection(start, int(text.size()) - start);
    }
}
