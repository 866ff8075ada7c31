#pragma once
// Record-bound tables: the columns are the shown fields of a data record, the rows are objects
// the owner supplies; every cell reads, checks and stores itself through the field of its
// column. The record refreshes its registered tables after changes (TQXDBTable).
//
// A row whose record has a ColumnSpan is one cell across the table (at least its line width), also
// without a linked object: the caption and separator rows of mixed tables (TDBTabDataEx). Cells of
// look-up fields draw their entry, glyph and picture display styles draw the value's glyph or
// picture, and a field's OnDraw may take any cell over.
#include "records/record/QXDBRecord.h"
#include "records/record/QXDBTable.h"
#include "tables/TabData.h"

#include <QPointer>

class TCustomQXDBRecord;
class TCustomQXField;
class TStreamableObject;

// One cell of a record-bound line: it answers through the field of its column.
class TDBTabCelData : public TCustomCelData {
public:
    TCustomQXField *Field = nullptr;
    QChar Code; // the field's cell-style letter for the row, null when none
    qint32 HeaderIndex = 0;
    // The width of a row that spans the table (its record's ColumnSpan), 0 for an ordinary cell.
    qint32 SpanWidth = 0;
    quint8 GetDisplayStyle() const override;
    quint8 GetAlignment() const override;
    qint32 GetWidth() const override;
    qint32 GetDecimals() const override;
    qint32 GetGlyphChars() const override { return 0; }
    quint32 GetFontColor() const override;
    quint32 GetBackColor() const override;
    QString GetText() const override;
    QString GetDisplayText() const override;
    quint8 GetValueKind() const override;
    void GetValue(QVariant &value) const override;
    void GetExportValue(QVariant &value) const override;
    bool IsEmpty() const override;
};

class TDBTabLineData : public TCustomLineData {
public:
    TCustomCelData *AddCell() override;
};

class TCustomDBTabData : public TCustomTabData, public TQXDBTable {
    Q_OBJECT
public:
    explicit TCustomDBTabData(QObject *owner = nullptr);
    ~TCustomDBTabData() override;

    TCustomQXDBRecord *QXDBRecord() const override { return FQXDBRecord.data(); }
    // Unregisters from the old record, registers with the new one; the row record follows.
    void SetQXDBRecord(TCustomQXDBRecord *record) override;
    TCustomQXDBRecord *QXDBRowRecord() const { return FRowRecord.data(); }
    void SetQXDBRowRecord(TCustomQXDBRecord *record) { FRowRecord = record; }
    // Whether the table takes over the record's Visible.
    bool VisibleAsRecord() const override { return FVisibleAsRecord; }
    void SetVisibleAsRecord(bool value);

    // The window operations the record calls.
    void SetVisible(bool value) override { TCustomTabData::SetVisible(value); }
    void InvalidateViews() override { TCustomTabData::InvalidateViews(); }
    void ResetViews() override { TCustomTabData::ResetViews(); }
    // The number of rows (none below 0); the record's diagnostics move to a row through GoToRow.
    int GetRowCount() const override { return qMax(0, const_cast<TCustomDBTabData *>(this)->GetCount()); }
    using TCustomTabData::GoToRow;
    void GoToRow(int row) override { TCustomTabData::GoToRow(row, true, false); }

    // ---- the table's operations over the record
    void FormatChanged(quint8 kind) override;
    qint32 GetHeaderCount() override;
    qint32 GetAllHeaderCount() override;
    void GetHeaderText(qint32 index, QString &text) override { GetHeaderLine(index, text); }
    qint32 GetFormatColumnCount() override;
    qint32 GetDataColumnCount() override;
    void GetLine(qint32 row, QString &text) override;
    void GetHeaderLine(qint32 index, QString &text) override;
    bool CheckCell(qint32 row, qint32 col, const QString &cellUpcase, const QString &cell) override;
    bool LinkRowRecord(qint32 row) override { return false; }
    void GetCellEditText(qint32 row, qint32 col, QString &text) override;
    void GetCellEditOptions(qint32 row, qint32 col, qint32 &maxLen, quint16 &style, quint8 &btnStyle,
                            void *&params) override;
    void CellPullDown(qint32 row, qint32 col, const QString &text, int x, int y, int w, int h) override;
    void CellHelp(QObject *editor, qint32 row, bool &showDefaultHelp, const QString &defaultHelp, quint8 setTextMode,
                  qint32 col) override;
    void CellUpButton(qint32 row, qint32 col, const QString &text, int x, int y, int w, int h) override;
    void CellDownButton(qint32 row, qint32 col, const QString &text, int x, int y, int w, int h) override;
    QObject *GetCellField(qint32 row, qint32 col) override;
    // The shared line record of a row (Kind 1: header line Index) with one cell per shown field.
    TCustomLineData *GetLineData(qint32 index, qint32 cXChar, quint8 kind, qint32 lineHeight, qint32 freeLines,
                                 qint32 bodyWidth) override;
    void MeasureHeader() override;
    // The width of the one cell of a row whose record spans the table: its span, at least the
    // table's line width; 0 for records without a span.
    qint32 SpanWidth(TCustomQXDBRecord *record);
    // Colours and text of a cell from its field and the styles of the styles module.
    bool DrawCell(QPainter &canvas, qint32 row, qint32 col, qint32 dX2Char, const QRect &rect, quint16 style,
                  bool &drawCellBorder, TPaintLineData &data) override;
    void CellEnter(qint32 row, qint32 col) override;
    // Draws the whole table as a framed grid (tables placed on drawings): the header lines when
    // shown, then every row, each cell CharWidth x its display length wide. Rect's right and
    // bottom come back as the grid's extent.
    void DrawGrid(QPainter &canvas, QRect &rect, int charWidth, int textHeight, int lineHeight);
    qint32 MapErrorColumn(qint32 row, qint32 key) override;
    void Refresh() override;
    // Columns hide and show through their fields' column visibility.
    void HideColumn(qint32 shownCol) override;
    void ShowColumnLeft(qint32 shownCol) override;
    void ShowColumnRight(qint32 shownCol) override;
    bool CanShowColumnLeft(qint32 shownCol) override;
    bool CanShowColumnRight(qint32 shownCol) override;

    // The field of shown column Col for the row (header rows below 0: the column record's).
    TCustomQXField *CellField(qint32 row, qint32 col);
    // The value one spin step up or down from the text, as the field formats it; empty without a step.
    QString SpinText(TCustomQXField *field, const QString &text, bool up, bool &beeped);
    // Where the spin buttons put their text; unset: the first window's in-cell editor.
    std::function<void(const QString &text)> OnSetEditorText;

protected:
    // The first table window, its editor and the text call-back of a field's pick.
    TTabView *FirstWindow() const;
    std::function<void(const QString &)> EditorTextSetter(TCustomQXField *field) const;
    // The record's shown field Col, null past the columns.
    TCustomQXField *ShownField(TCustomQXDBRecord *record, qint32 col) const;
    bool StoreCellText(TCustomQXField *field, const QString &text, const QString &upcase, qint32 row, qint32 col);

    qint32 FLinkedRow = -1;

private:
    QPointer<TCustomQXDBRecord> FQXDBRecord;
    QPointer<TCustomQXDBRecord> FRowRecord;
    bool FVisibleAsRecord = false;
    bool FRefreshing = false;
};

// Rows are the objects OnGetRecordLinkedObject gives; one row record for the whole table. Also serves
// owners that give rows through events and insert or delete them with InsertRow/DeleteRow.
class TDBTabData : public TCustomDBTabData {
    Q_OBJECT
public:
    using TRowObjectEvent = std::function<void(QObject *sender, qint32 row, TStreamableObject *&object)>;
    explicit TDBTabData(QObject *owner = nullptr);
    TRowObjectEvent OnGetRecordLinkedObject;
    void SetQXDBRecord(TCustomQXDBRecord *record) override;
    bool LinkRowRecord(qint32 row) override;
    QObject *GetRowObject(qint32 row) override;

    // The object a row shows; none outside the rows.
    TStreamableObject *RowObject(int row) const;
    // Insert or delete through the owner's OnInsRow/OnDelRow, which set the flag only when done
    // (deleting asks only within the rows); true when done, and the table counts as changed.
    bool InsertRow(int row);
    bool DeleteRow(int row);
    bool Changed() const { return FChanged; }
    void SetChanged(bool value) { FChanged = value; }
    // How often the windows were asked to reset or repaint.
    void InvalidateViews() override;
    void ResetViews() override;
    int ResetCount() const { return FResets; }
    int InvalidateCount() const { return FInvalidations; }

private:
    bool RunRowEvent(const TLineEvent &event, int row);
    int FResets = 0;
    int FInvalidations = 0;
    bool FChanged = false;
};

// Each row supplies its own record and object (header, sum and separator lines can mix with
// item rows). A record's "Tag" property gives the printed lines its row keeps together; -1
// marks an empty separator line.
class TDBTabDataEx : public TCustomDBTabData {
    Q_OBJECT
public:
    using TRowRecordAndObjectEvent =
        std::function<void(QObject *sender, qint32 row, TCustomQXDBRecord *&record, TStreamableObject *&object)>;
    using TCustomDBTabData::TCustomDBTabData;
    QPointer<QObject> QXDBRecordsGroup;
    TRowRecordAndObjectEvent OnGetRowRecordAndObject;
    bool LinkRowRecord(qint32 row) override;
    QObject *GetRowObject(qint32 row) override;
    qint32 GetMinPrnLines(qint32 index) override;
    void GetCellHint(qint32 row, qint32 col, QString &hint, const QString &defaultHint) override;
};
