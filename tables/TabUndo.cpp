/*
 * Records table edits as items that can be replayed backwards, and moves them between a table's
 * undo and redo lists. Items that keep cell contents read them from the window when constructed,
 * so they have to be made before the edit they cover. TTabUndo::Replay takes the newest item, asks
 * it for an inverse while the table is still unchanged, applies it, and stores the inverse in the
 * opposite list. The Replaying flag, raised on both lists during Apply, keeps the replayed window
 * operations from being recorded as new edits.
 */
#include "tables/TabUndo.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "platform/WaitCursor.h"
#include "tables/TabView.h"

#include <algorithm>

// The first match wins. The pointer stays owned by the collection: Clear destroys the entry
// together with its attached object.
TTabClipObject *TObjectsCollection2::FindClipObject(qint32 row, qint32 col) const
{
    for (const auto &item : FItems)
        if (item->Row == row && item->Col == col)
            return item.get();
    return nullptr;
}

TTabClipObject *TObjectsCollection2::FindByKey(qint32 key) const
{
    for (const auto &item : FItems)
        if (item->Key == key)
            return item.get();
    return nullptr;
}

TObjectsCollection2 &GlobalClipObjects()
{
    static TObjectsCollection2 objects;
    return objects;
}

TTabClipObject *FindGlobalClipObject(qint32 key) { return GlobalClipObjects().FindByKey(key); }

// ----------------------------------------------------------------------------------------- items

QString TUndoInsRow::GetCaption() const { return LoadNumberedText(3469); }
// The captions mirror those of TUndoDelRow: the inverse answers 3469 as its redo caption, the text
// this item shows as its own, so a step keeps its wording when it moves to the other list.
// TUndoDel and TUndoPaste pair 3471 and 3472 the same way.
QString TUndoInsRow::GetRedoCaption() const { return LoadNumberedText(3470); }

std::unique_ptr<TUndoItem> TUndoInsRow::CreateInverse(TTabEditTarget &window)
{
    window.TargetSetCurrentCell(Cell);
    return std::make_unique<TUndoDelRow>(window);
}

void TUndoInsRow::Apply(TTabEditTarget &window)
{
    const qint32 remembered = window.TargetCurrentCell().Row;
    window.TargetSetCurrentCell(Cell);
    window.TargetDeleteRowAt(Cell.Row);
    if (remembered != Cell.Row)
        window.TargetRepaint();
    RestoreSelection(window, Cell);
}

// Widens the selection to columns 0 through 255 to copy whole rows, then puts back the selection
// it found.
TUndoDelRow::TUndoDelRow(TTabEditTarget &window) : Cell(window.TargetCurrentCell())
{
    const TTabPos start = window.TargetSelStart();
    const TTabPos end = window.TargetSelEnd();
    window.TargetSetSelection({0, start.Row}, {255, end.Row});
    Text = window.SelectionToText(&Objects);
    window.TargetSetSelection(start, end);
}

QString TUndoDelRow::GetCaption() const { return LoadNumberedText(3470); }
QString TUndoDelRow::GetRedoCaption() const { return LoadNumberedText(3469); }

std::unique_ptr<TUndoItem> TUndoDelRow::CreateInverse(TTabEditTarget &window)
{
    window.TargetSetCurrentCell(Cell);
    return std::make_unique<TUndoInsRow>(window);
}

void TUndoDelRow::Apply(TTabEditTarget &window)
{
    // The recorded text starts at column 0, so the paste has to start there too. The cell is set
    // again after the insertion so that the paste does not depend on where the insertion left it.
    window.TargetSetCurrentCell({0, Cell.Row});
    window.TargetInsertRowAt(Cell.Row);
    window.TargetSetCurrentCell({0, Cell.Row});
    window.PasteText(Text, &Objects);
    RestoreSelection(window, Cell);
}

TUndoDel::TUndoDel(TTabEditTarget &window) : SelStart(window.TargetSelStart()), Cell(window.TargetCurrentCell())
{
    Text = window.SelectionToText(&Objects);
    // Above 1,073,741,824 characters the text is dropped; AddItem then asks the user and, on
    // consent, empties the list instead of storing the item.
    if (Text.size() > 0x40000000) {
        Text.clear();
        CanUndo = false;
    }
}

QString TUndoDel::GetCaption() const { return LoadNumberedText(3471); }
QString TUndoDel::GetRedoCaption() const { return LoadNumberedText(3472); }

std::unique_ptr<TUndoItem> TUndoDel::CreateInverse(TTabEditTarget &window)
{
    // TUndoPaste takes the current cell as its corner and only measures Text; what it stores is
    // the present content of that area.
    window.TargetSetSelection(SelStart, SelStart);
    window.TargetSetCurrentCell(SelStart);
    auto inverse = std::make_unique<TUndoPaste>(window, Text);
    window.TargetSetCurrentCell(Cell);
    return inverse;
}

void TUndoDel::Apply(TTabEditTarget &window)
{
    window.TargetSetCurrentCell(SelStart);
    window.PasteText(Text, &Objects);
    RestoreSelection(window, Cell);
}

// Takes the widest row as its tabs plus one. "a", TAB, "b", CR LF, "c" gives 2 rows and 2 columns:
// the tab raises cells to 2, the CR closes the first row and skips the LF, and the leftover "c"
// counts as a row because any is set. A final CR LF therefore adds no extra row, and an empty text
// gives 0 and 0.
void TUndoPaste::Measure(const QString &text, qint32 &rows, qint32 &cols)
{
    rows = 0;
    cols = 0;
    qint32 cells = 1;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        any = true;
        if (c == QLatin1Char('\t')) {
            ++cells;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0)) {
            // A row ends at CR LF, LF or CR; a NUL ends the text.
            cols = qMax(cols, cells);
            ++rows;
            cells = 1;
            any = false;
            if (c == QChar(0))
                return;
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        }
    }
    if (any) {
        cols = qMax(cols, cells);
        ++rows;
    }
}

TUndoPaste::TUndoPaste(TTabEditTarget &window, const QString &pasted)
{
    Cell = window.TargetCurrentCell();
    Cell.Col = qMax(0, Cell.Col);
    Cell.Row = qMax(0, Cell.Row);
    Measure(pasted, TextRows, TextCols);
    const qint32 count = window.TargetRowCount();
    // With 10 rows, a paste of 4 rows at row 8 reaches row 11: AppendedRows is 11 - 9 = 2 and
    // copiedLast is 9, so only the existing rows 8 and 9 are copied.
    const qint32 lastRow = Cell.Row + TextRows - 1;
    AppendedRows = qMax(0, lastRow - (count - 1));
    const TTabPos start = window.TargetSelStart();
    const TTabPos end = window.TargetSelEnd();
    const qint32 copiedLast = qMin(lastRow, count - 1);
    // Nothing is copied when the paste starts below the last row or its text is empty; Text then
    // stays empty and Apply skips the paste.
    if (copiedLast >= Cell.Row && TextCols > 0) {
        window.TargetSetSelection(Cell, {Cell.Col + TextCols - 1, copiedLast});
        Text = window.SelectionToText(&Objects);
    }
    window.TargetSetSelection(start, end);
}

QString TUndoPaste::GetCaption() const { return LoadNumberedText(3472); }
QString TUndoPaste::GetRedoCaption() const { return LoadNumberedText(3471); }

std::unique_ptr<TUndoItem> TUndoPaste::CreateInverse(TTabEditTarget &window)
{
    window.TargetSetSelection(Cell, {Cell.Col + qMax(0, TextCols - 1), Cell.Row + qMax(0, TextRows - 1)});
    window.TargetSetCurrentCell(Cell);
    return std::make_unique<TUndoDel>(window);
}

void TUndoPaste::Apply(TTabEditTarget &window)
{
    window.TargetSetCurrentCell(Cell);
    const qint32 pasted = Text.isEmpty() ? 0 : window.PasteText(Text, &Objects);
    // Appended rows follow the restored ones, and the index stays fixed because later rows move
    // up. With 2 rows pasted back at row 8 and AppendedRows 2, both deletions are made at row 10.
    for (qint32 i = 0; i < AppendedRows; ++i)
        window.TargetDeleteRowAt(Cell.Row + pasted);
    window.TargetRepaint();
    RestoreSelection(window, Cell);
}

TUndoCell::TUndoCell(TTabEditTarget &window)
{
    TCustomTabData *table = window.TargetTable();
    Cell = window.TargetCurrentCell();
    // Cell.Col is still the shown column here and becomes the data column below. Apply maps it
    // back through ShownColumn, so the item still finds its cell if the column is shown at another
    // position by then.
    Text = window.TargetCellEditText(Cell.Row, table ? table->DataColumn(Cell.Col) : Cell.Col);
    if (table) {
        Cell.Col = table->DataColumn(Cell.Col);
        if (table->OnGetObject) {
            QObject *object = nullptr;
            table->OnGetObject(table, Cell.Row, Cell.Col, object);
            if (object)
                Objects.Add(std::make_unique<TTabClipObject>(Cell.Row, 0, object, Cell.Col));
        }
    }
}

QString TUndoCell::GetCaption() const { return LoadNumberedText(3468); }

std::unique_ptr<TUndoItem> TUndoCell::CreateInverse(TTabEditTarget &window)
{
    TCustomTabData *table = window.TargetTable();
    window.TargetSetCurrentCell({table ? table->ShownColumn(Cell.Col) : Cell.Col, Cell.Row});
    return std::make_unique<TUndoCell>(window);
}

void TUndoCell::Apply(TTabEditTarget &window)
{
    TCustomTabData *table = window.TargetTable();
    const TTabPos shown{table ? table->ShownColumn(Cell.Col) : Cell.Col, Cell.Row};
    window.TargetSetCurrentCell(shown);
    if (table && table->OnPutObject && Objects.Count() > 0) {
        QObject *object = Objects.At(0)->Object;
        table->OnPutObject(table, Cell.Row, Cell.Col, object);
    }
    window.TargetSetCellText(shown.Row, shown.Col, false, Text);
    RestoreSelection(window, shown);
}

QString TUndoReplace::GetCaption() const { return LoadNumberedText(3473); }

// Apply relies on the newest entry being first when one cell was replaced twice: "a" to "b" to "c"
// leaves "b", "a" in Items, and writing them in that order ends with "a".
void TUndoReplace::Record(TTabEditTarget &window, TTabPos cell)
{
    TCustomTabData *table = window.TargetTable();
    TUnduReplaceItem entry;
    entry.Row = cell.Row;
    entry.Col = table ? table->DataColumn(cell.Col) : cell.Col;
    entry.Text = window.TargetCellEditText(cell.Row, entry.Col);
    Items.insert(Items.begin(), std::move(entry));
}

bool TUndoReplace::AddReplace(TTabEditTarget &window)
{
    // The user is asked at most once per item after agreeing, and an answer other than 6 stops
    // before anything is recorded. After consent the oldest entries drop off the back: with
    // MaxEntries 3 and 3 entries, one goes and the new one makes 3 again.
    if (!Confirmed && Count() >= MaxEntries) {
        if (ConfirmBox(3141) != 6)
            return false;
        Confirmed = true;
    }
    if (Confirmed)
        while (!Items.empty() && Count() >= MaxEntries)
            Items.pop_back();
    Record(window, window.TargetCurrentCell());
    return true;
}

std::unique_ptr<TUndoItem> TUndoReplace::CreateInverse(TTabEditTarget &window)
{
    TCustomTabData *table = window.TargetTable();
    const TTabPos saved = window.TargetCurrentCell();
    auto inverse = std::make_unique<TUndoReplace>();
    for (const TUnduReplaceItem &entry : Items) {
        const TTabPos cell{table ? table->ShownColumn(entry.Col) : entry.Col, entry.Row};
        window.TargetSetCurrentCell(cell);
        // Appended: the inverse keeps this item's order.
        inverse->Record(window, cell);
        std::rotate(inverse->Items.begin(), inverse->Items.begin() + 1, inverse->Items.end());
    }
    window.TargetSetCurrentCell(saved);
    return inverse;
}

void TUndoReplace::Apply(TTabEditTarget &window)
{
    TCustomTabData *table = window.TargetTable();
    for (const TUnduReplaceItem &entry : Items) {
        const TTabPos cell{table ? table->ShownColumn(entry.Col) : entry.Col, entry.Row};
        window.TargetSetCurrentCell(cell);
        window.TargetSetCellText(cell.Row, cell.Col, false, entry.Text);
    }
    if (Items.size() > 1)
        window.TargetRepaint();
    RestoreSelection(window, window.TargetCurrentCell());
}

// ------------------------------------------------------------------------------------------ lists

TTabUndo::TTabUndo(QObject *owner, TCustomTabData *table) : TCustomUndoRedo(owner), FTable(table) {}

TTabUndo::~TTabUndo()
{
    // FTable is a QPointer and reads null once the table has been destroyed, so a list that
    // outlives its table notifies nobody.
    if (FTable)
        FTable->ListDestroyed(this);
}

// The item is owned here from the call on, so an early return destroys it. The question comes
// before either list is touched, which leaves both intact when the user declines.
bool TTabUndo::AddItem(std::unique_ptr<TUndoItem> item, bool clearRedo)
{
    if (Replaying)
        return true;
    if (!item->CanUndo) {
        if (ConfirmBox(3140) != 6)
            return false;
    }
    if (clearRedo && FTable && FTable->RedoList() && FTable->RedoList() != this)
        FTable->ClearRedo();
    // Index 0 holds the oldest item; making room first leaves at most 10 after the add.
    while (Count() >= UndoDepth)
        Free(0);
    if (item->CanUndo)
        Add(std::move(item));
    else
        Clear();
    return true;
}

bool TTabUndo::AddUndoItem(std::unique_ptr<TUndoItem> item) { return AddItem(std::move(item), true); }

// Replay stores inverses this way, because AddUndoItem would wipe the redo steps still waiting
// after a single Redo.
bool TTabUndo::AddItemKeepRedo(std::unique_ptr<TUndoItem> item) { return AddItem(std::move(item), false); }

void TTabUndo::Undo() { Replay(true); }

void TTabUndo::Redo() { Replay(false); }

void TTabUndo::Replay(bool undo)
{
    if (Count() == 0)
        return;
    TCustomTabData *table = FTable;
    TTabUndo *other = table ? (undo ? table->RedoList() : table->UndoList()) : nullptr;
    Replaying = true;
    TWaitCursor wait;
    TUndoItem *item = LastItem();
    TTabEditTarget *window = table ? dynamic_cast<TTabEditTarget *>(table->ActiveView()) : nullptr;
    std::unique_ptr<TUndoItem> inverse;
    try {
        // The inverse has to be taken before Apply, since it records the contents that Apply is
        // about to overwrite.
        if (window && other)
            inverse = item->CreateInverse(*window);
        if (window) {
            window->TargetCloseEditor();
            if (other)
                other->Replaying = true;
            item->Apply(*window);
            // Lowered before AddItemKeepRedo, which would otherwise discard the inverse.
            if (other)
                other->Replaying = false;
        }
        // The list owns item, so it can be freed only after Apply has returned.
        Free(Count() - 1);
        if (inverse && other)
            other->AddItemKeepRedo(std::move(inverse));
    } catch (...) {
        // After a failure partway the recorded steps may no longer fit the table, so both lists
        // are emptied. The exception ends here and does not reach the caller.
        if (other)
            other->Replaying = false;
        Clear();
        if (other)
            other->Clear();
    }
    Replaying = false;
}
