#pragma once
// Record-bound table data: shows a record as columns, one row per item. Setting the record
// registers the table with it; the record refreshes its registered tables after changes.
#include "lib/Compare.h"
#include "records/QXDBRecord.h"

#include <QObject>
#include <QPointer>
#include <functional>

class TStreamableObject;

// Sortable: the compare key, OnCompare and OnCompareKeyChange come from TCompare.
class TCustomDBTabData : public TCompare {
    Q_OBJECT
public:
    explicit TCustomDBTabData(QObject *owner = nullptr);
    ~TCustomDBTabData() override;

    TCustomQXDBRecord *QXDBRecord() const { return FQXDBRecord.data(); }
    // Unregisters from the old record, registers with the new one.
    void SetQXDBRecord(TCustomQXDBRecord *record);
    // Whether the table takes over the record's Visible.
    bool VisibleAsRecord() const { return FVisibleAsRecord; }
    void SetVisibleAsRecord(bool value) { FVisibleAsRecord = value; }

    // Shows or hides every window of the table.
    virtual void SetVisible(bool value) = 0;
    // Recounts the rows and repaints every window.
    virtual void InvalidateViews() = 0;
    // Re-reads the data and resets every window to the first row and column.
    virtual void ResetViews() = 0;
    // The number of rows; a table that does not know them answers 0.
    virtual int GetRowCount() const { return 0; }
    // Makes Row current and brings it into view in every window of the table.
    virtual void GoToRow(int row) {}

private:
    QPointer<TCustomQXDBRecord> FQXDBRecord;
    bool FVisibleAsRecord = false;
};

// Table data whose rows the owner gives through events: the row count, the object a row shows,
// and the insertion and removal of rows. Windows that show it reset or repaint on request.
class TDBTabData : public TCustomDBTabData {
    Q_OBJECT
public:
    using TGetCountEvent = std::function<void(QObject *sender, qint32 &count)>;
    using TGetRecordLinkedObjectEvent = std::function<void(QObject *sender, qint32 row, TStreamableObject *&object)>;
    // Sets Done when the row was inserted or deleted.
    using TRowEvent = std::function<void(QObject *sender, qint32 row, bool &done)>;

    explicit TDBTabData(QObject *owner = nullptr);
    ~TDBTabData() override;

    TGetCountEvent OnGetCount;
    TGetRecordLinkedObjectEvent OnGetRecordLinkedObject;
    TRowEvent OnInsRow;
    TRowEvent OnDelRow;

    void SetVisible(bool value) override { FVisible = value; }
    bool Visible() const { return FVisible; }
    void InvalidateViews() override { ++FInvalidations; }
    void ResetViews() override { ++FResets; }
    int GetRowCount() const override;
    // The object a row shows; none outside the rows.
    TStreamableObject *RowObject(int row) const;
    // Insert or delete through the owner's events; true when done, and the table counts as changed.
    bool InsertRow(int row);
    bool DeleteRow(int row);
    bool Changed() const { return FChanged; }
    void SetChanged(bool value) { FChanged = value; }
    // How often the windows were asked to reset or repaint.
    int ResetCount() const { return FResets; }
    int InvalidateCount() const { return FInvalidations; }

private:
    int FResets = 0;
    int FInvalidations = 0;
    bool FVisible = true;
    bool FChanged = false;
};
