/*
 * Keeps a table registered with the one record it shows, and answers questions about rows through
 * events set by the owner. A successful insertion or deletion marks the table as changed and asks
 * its views to repaint.
 */
#include "records/DBTabData.h"

#include "records/QXDBRecord.h"

TCustomDBTabData::TCustomDBTabData(QObject *owner) : TCompare(owner) {}

TCustomDBTabData::~TCustomDBTabData()
{
    // Unregisters the table, so the record does not go on refreshing one that is gone.
    SetQXDBRecord(nullptr);
}

void TCustomDBTabData::SetQXDBRecord(TCustomQXDBRecord *record)
{
    if (record == FQXDBRecord.data())
        return;
    // A record already destroyed reads as null here, so there is nothing to unregister from.
    if (TCustomQXDBRecord *old = FQXDBRecord.data())
        old->UnregisterTable(this);
    FQXDBRecord = record;
    if (record)
        record->RegisterTable(this);
}

// ------------------------------------------------------------------ TDBTabData

TDBTabData::TDBTabData(QObject *owner) : TCustomDBTabData(owner) {}

TDBTabData::~TDBTabData() = default;

int TDBTabData::GetRowCount() const
{
    qint32 count = 0;
    if (OnGetCount)
        OnGetCount(const_cast<TDBTabData *>(this), count);
    // A missing handler or a negative answer counts as no rows.
    return qMax(0, count);
}

TStreamableObject *TDBTabData::RowObject(int row) const
{
    TStreamableObject *object = nullptr;
    if (row >= 0 && row < GetRowCount() && OnGetRecordLinkedObject)
        OnGetRecordLinkedObject(const_cast<TDBTabData *>(this), row, object);
    return object;
}

bool TDBTabData::InsertRow(int row)
{
    bool done = false;
    // The row is passed on unchecked, unlike in DeleteRow, so a row equal to the count can ask for
    // appending; the handler decides.
    if (OnInsRow)
        OnInsRow(this, row, done);
    if (done) {
        FChanged = true;
        InvalidateViews();
    }
    return done;
}

bool TDBTabData::DeleteRow(int row)
{
    bool done = false;
    if (row >= 0 && row < GetRowCount() && OnDelRow)
        OnDelRow(this, row, done);
    if (done) {
        FChanged = true;
        InvalidateViews();
    }
    return done;
}
