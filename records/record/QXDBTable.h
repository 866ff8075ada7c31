#pragma once
// What a record asks of the tables bound to it: the record it shows, whether the table takes
// over the record's Visible, and the refresh and row operations the record calls after changes
// and when it goes to a diagnostic. Record-bound tables (a higher layer) derive from a QObject
// and from this class; they register their QObject with the record (RegisterTable).
class QObject;
class TCustomQXDBRecord;

class TQXDBTable {
public:
    TQXDBTable() = default;
    virtual ~TQXDBTable();
    TQXDBTable(const TQXDBTable &) = delete;
    TQXDBTable &operator=(const TQXDBTable &) = delete;

    // The table registered with Object, null for any other object.
    static TQXDBTable *Of(QObject *object);

    virtual TCustomQXDBRecord *QXDBRecord() const = 0;
    // Unregisters from the old record, registers with the new one.
    virtual void SetQXDBRecord(TCustomQXDBRecord *record) = 0;
    // Whether the table takes over the record's Visible.
    virtual bool VisibleAsRecord() const = 0;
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
};
