#pragma once
// The table of the radiators or underfloor coils of the room being edited. Its rows are the
// entries of the rooms module's current room (reached through ProjectItemServices().
// CurrentRoomEntries); without a current room it is empty and refuses inserts. Deleting a coil
// recalculates the room at once; deleting a radiator does not.
#include "project/ProjectItemServices.h"
#include "tables/DBTabData.h"

class TRoomEntriesTable : public TDBTabData {
    Q_OBJECT
public:
    TRoomEntriesTable(TRoomEntryKind kind, QObject *owner = nullptr);
    ~TRoomEntriesTable() override;
    TRoomEntryKind Kind() const { return FKind; }

private:
    TRoomEntryList *Entries() const;
    TRoomEntryKind FKind;
};
