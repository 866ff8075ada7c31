#pragma once
// Record-bound table data: shows a record as columns, one row per item. Setting the record
// registers the table with it; the record refreshes its registered tables after changes.
#include <QObject>
#include <QPointer>

class TCustomQXDBRecord;

class TCustomDBTabData : public QObject {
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
