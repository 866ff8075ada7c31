/*
 * Connects a table to the entries of the current room through callbacks for count, row object,
 * insert and delete. The table keeps no entries itself: each callback fetches the list anew, so a
 * change of room needs no notice here. Cells of the settings fields get their own edit options and
 * skip the base class's text check.
 */
#include "project/items/RoomEntriesTable.h"

#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

TRoomEntriesTable::TRoomEntriesTable(TRoomEntryKind kind, QObject *owner) : TDBTabData(owner), FKind(kind)
{
    setObjectName(QStringLiteral("TD_RadInRoom"));
    // Every new row is a receiver of the room: showing the table adds none.
    FillsWindowWithRows = false;
    OnGetCount = [this](QObject *, qint32 &count) {
        TRoomEntryList *entries = Entries();
        count = entries ? entries->Count() : 0;
    };
    OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        TRoomEntryList *entries = Entries();
        object = entries && row >= 0 && row < entries->Count() ? entries->Entry(row) : nullptr;
    };
    OnInsRow = [this](QObject *, qint32 row, bool &done) {
        TRoomEntryList *entries = Entries();
        done = false; // the table windows ask with the flag set
        if (!entries)
            return;
        // Out-of-range rows are clamped, and a row equal to the count appends: with 3 entries, row
        // 7 inserts at 3 and row -1 at 0.
        entries->InsertNewEntry(qBound(0, row, entries->Count()));
        done = true;
    };
    OnDelRow = [this](QObject *, qint32 row, bool &done) {
        TRoomEntryList *entries = Entries();
        done = false;
        if (!entries || row < 0 || row >= entries->Count())
            return;
        entries->FreeEntry(row);
        done = true;
        // Runs after the entry is freed, so the calculation works on the remaining coils. The
        // service may not be installed, hence the test.
        const auto &recalculate = ProjectItemServices().RecalculateCurrentRoom;
        if (FKind == TRoomEntryKind::Coils && recalculate)
            recalculate();
    };
}

TRoomEntriesTable::~TRoomEntriesTable() = default;

TRoomEntryList *TRoomEntriesTable::Entries() const
{
    const auto &current = ProjectItemServices().CurrentRoomEntries;
    return current ? current(FKind) : nullptr;
}

// Replaces the earlier list. The fields are held as guarded pointers, so one deleted later reads
// as null.
void TRoomEntriesTable::SetSettingsFields(const QList<TCustomQXField *> &fields)
{
    FSettingsFields.clear();
    for (TCustomQXField *field : fields)
        FSettingsFields.append(field);
}

bool TRoomEntriesTable::IsSettingsField(const TCustomQXField *field) const
{
    // Without this test a null field would match the entry of a deleted one.
    if (!field)
        return false;
    for (const QPointer<TCustomQXField> &own : FSettingsFields)
        if (own == field)
            return true;
    return false;
}

void TRoomEntriesTable::GetCellEditOptions(qint32 row, qint32 col, qint32 &maxLen, quint16 &style, quint8 &btnStyle,
                                           void *&params)
{
    // The base class fills in the options first; the changes below would be overwritten if it ran
    // afterwards.
    TDBTabData::GetCellEditOptions(row, col, maxLen, style, btnStyle, params);
    if (row >= 0 && IsSettingsField(CellField(row, col))) {
        style |= 0x100;
        // Only button styles 1 and 3 are removed; others stay as the base class set them.
        if (btnStyle == 1 || btnStyle == 3)
            btnStyle = 0;
    }
}

bool TRoomEntriesTable::CheckCell(qint32 row, qint32 col, const QString &cellUpcase, const QString &cell)
{
    // Reports success without calling the base class, so the typed text is dropped without an
    // error.
    if (row >= 0 && IsSettingsField(CellField(row, col)))
        return true;
    return TDBTabData::CheckCell(row, col, cellUpcase, cell);
}

TQXDBRecord *NewReceiversRoomRecord(QObject *module, TCustomQXDBRecord *itemRecord, TRoomEntriesTable *table,
                                    TPropertyBooleanField *&needSelection)
{
    auto *record = new TQXDBRecord(module);
    record->setObjectName(QStringLiteral("R_Data_Room"));
    // The item record is captured as a plain pointer, so it must live as long as this record can
    // link objects.
    record->OnFLinkObject = [itemRecord](TCustomQXDBRecord *sender) { itemRecord->LinkObjectF(sender->LinkedObject()); };
    table->SetQXDBRecord(record);
    needSelection = NewPropertyPartField<TPropertyBooleanField>(module, record, "PF_NeedSelection",
                                                                QStringLiteral("Auslegen"), "D_NeedSelection");
    return record;
}
