/*
 * Feeds a table from the current room's entry list through callbacks set in the constructor. Each
 * callback fetches the list anew, so a change of room needs no notice to the table, and a missing
 * list is handled in each of them.
 */
#include "project/RoomEntriesTable.h"

TRoomEntriesTable::TRoomEntriesTable(TRoomEntryKind kind, QObject *owner) : TDBTabData(owner), FKind(kind)
{
    setObjectName(QStringLiteral("TD_RadInRoom"));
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
        // The row is clamped: with 3 entries, row 7 appends at 3 and row -1 inserts at 0.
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
        // Runs after the entry is freed, so the room is calculated without it.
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
