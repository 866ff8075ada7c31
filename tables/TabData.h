#pragma once
// The model behind every owner-drawn table: rows are text lines with "¦"-separated, optionally
// coded cells that the owner supplies through events; the model adds header lines, column
// titles, a 64-bit column mask and a row mask, the sort key, the cell events and the operations
// that keep every registered window in step with the data. DrawLine is a QPainter walk over the
// cells, used by windows and printouts alike; the model reaches its windows only through TTabView.
#include "controls/LinesDataSource.h"
#include "lib/messages/Exceptions.h"

#include <QPointer>
#include <QStringList>
#include <vector>

class QPainter;
class TTabView;
class TTabViewFormat;
class TTabLineData;
class TTabUndo;

class ETabError : public Exception {
public:
    using Exception::Exception;
};

enum class TColTitlesSource : quint8 { cts_None, cts_UseFormatTitles, cts_UseSortTitles, cts_UseHints };

constexpr qint64 AllColumnsShown = 0x7FFFFFFFFFFFFFFFLL;
constexpr QChar CellSeparator = QChar(0x00A6);

// Program-wide suspension of table repaints (paste and fill).
void SuspendTabRepaint();
void ResumeTabRepaint();
bool TabRepaintSuspended();
// RGB(170, 240, 170): the cells a fill handle drag will fill.
quint32 FillRangeColor();
// The selection colour of the table windows.
quint32 &TabSelectionColor();

struct TTabPos {
    qint32 Col = 0;
    qint32 Row = 0;
};

class TCustomTabData : public TLinesDataSource {
    Q_OBJECT
public:
    using TGetLineEvent = std::function<void(QObject *sender, qint32 row, QString &line)>;
    using TGetCellEditTextEvent = std::function<void(QObject *sender, qint32 row, qint32 col, QString &text)>;
    using TGetCellEditOptionsEvent = std::function<void(QObject *sender, qint32 row, qint32 col, qint32 &maxLen,
                                                        quint16 &style, quint8 &btnStyle, void *&params)>;
    using TOwnerDrawCellEvent =
        std::function<void(QObject *sender, QPainter &canvas, qint32 row, qint32 col, qint32 dX2Char, const QRect &rect,
                           quint16 style, bool &drawCellBorder, bool &defaultDraw)>;
    using TOwnerDrawCellExtEvent =
        std::function<void(QObject *sender, QPainter &canvas, qint32 row, qint32 col, qint32 dX2Char, const QRect &rect,
                           quint16 style, TPaintLineData &data, bool &drawCellBorder, bool &defaultDraw)>;
    using TLineEvent = std::function<void(QObject *sender, qint32 row, bool &isOk)>;
    using TTabHelpEvent = std::function<void(QObject *sender, qint32 row, qint32 col, QString &cell, quint8 &setTextMode,
                                             const QString &defaultHelp, bool &showDefaultHelp)>;
    using TTabMoveRowsEvent =
        std::function<void(QObject *sender, qint32 sRow, qint32 count, qint32 dRow, bool &canMove)>;
    using TTabRevertRowsEvent = std::function<void(QObject *sender, bool &canRevert)>;
    using TMultiLineEvent = std::function<void(QObject *sender, quint8 eventTypeFlags)>;
    using TMultiCellEvent = std::function<void(QObject *sender, quint8 eventType)>;
    using TCellButtonDownEvent = std::function<void(QObject *sender, qint32 row, qint32 col, int x, int y, int w, int h,
                                                    const QString &cell, bool &useDefaultProc)>;
    using TCheckCellEvent = std::function<void(QObject *sender, qint32 row, qint32 col, const QString &cellUpcase,
                                               const QString &cell, bool &isOk)>;
    using TChangeCellEvent = std::function<void(QObject *sender, qint32 row, qint32 col, const QString &oldCell,
                                                const QString &newCellUpcase, const QString &newCell)>;
    using TGetHintEvent = std::function<void(QObject *sender, qint32 row, qint32 col, QString &hint)>;
    using TCellEnterEvent = std::function<void(QObject *sender, qint32 row, qint32 col)>;
    using TCellObjectEvent = std::function<void(QObject *sender, qint32 row, qint32 col, QObject *&object)>;
    using TChangeCellTextEvent = std::function<void(QObject *sender, qint32 row, qint32 col, const QString &newText)>;
    using TTabClickEvent = std::function<void(QObject *sender, TTabPos pos, bool useDefaultProc)>;

    explicit TCustomTabData(QObject *owner = nullptr);
    ~TCustomTabData() override;

    // --- events
    TGetLineEvent OnGetLine;
    TGetLineEvent OnGetSearchLine;
    TGetCellEditTextEvent OnGetCellEditText;
    TGetCellEditOptionsEvent OnGetCellEditOptions;
    TOwnerDrawCellEvent OnOwnerDrawCell;
    TOwnerDrawCellExtEvent OnOwnerDrawCellExt;
    TLineEvent OnInsRow;
    TLineEvent OnDelRow;
    TTabHelpEvent OnHelp;
    TTabMoveRowsEvent OnMoveRows;
    TTabRevertRowsEvent OnRevertRows;
    TMultiLineEvent OnMultiLine;
    TMultiCellEvent OnMultiCell;
    TCellButtonDownEvent OnCellPullDown;
    TCellButtonDownEvent OnCellUpBtnDown;
    TCellButtonDownEvent OnCellDownBtnDown;
    TCheckCellEvent OnCheckCell;
    TChangeCellEvent OnChangeCell;
    TGetHintEvent OnGetHint;
    TCellEnterEvent OnCellEnter;
    TCellObjectEvent OnGetObject;
    TCellObjectEvent OnPutObject;
    TChangeCellTextEvent OnChangeCellText;
    TTabClickEvent OnClick;

    // --- published state
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    bool DisableInsRow = false;
    // Off: a window higher than the table is not filled with new rows; rows come only from the
    // user's inserts (tables whose every new row is an item of a document).
    bool FillsWindowWithRows = true;
    bool UndoEnabled() const { return FUndoList != nullptr; }
    void SetUndoEnabled(bool value);
    bool RedoEnabled() const { return FRedoList != nullptr; }
    void SetRedoEnabled(bool value);
    TTabUndo *UndoList() const { return FUndoList; }
    TTabUndo *RedoList() const { return FRedoList; }
    // Replace a list; the old one is freed when this table owns it.
    void SetUndoList(TTabUndo *list);
    void SetRedoList(TTabUndo *list);
    // A list being destroyed clears the table's reference to it.
    void ListDestroyed(TTabUndo *list);
    const QStringList &HeaderLines() const { return FHeaderLines; }
    // An empty list leaves one line " ".
    void SetHeaderLines(const QStringList &lines);
    QStringList ColFormatTitles, ColSortTitles, ColHints, RowFormatTitles, RowFormatHints;
    TColTitlesSource FormatColTitlesSource = TColTitlesSource::cts_None;
    TColTitlesSource SortColTitlesSource = TColTitlesSource::cts_None;
    TColTitlesSource HintColTitlesSource = TColTitlesSource::cts_None;
    QString TabTitle() const { return FTabTitle; }
    void SetTabTitle(const QString &value);
    bool FormatEnabled = false;
    bool SortEnabled = false;
    // The owned view format: made (and rebuilt from the masks) or freed.
    bool GetHasViewFormat() const { return FViewFormat != nullptr; }
    void SetHasViewFormat(bool value);
    TTabViewFormat *ViewFormat() const { return FViewFormat; }
    // The table's open format dialog (at most one).
    QPointer<QObject> FormatDialog;
    qint32 HelpContext = 0;
    bool Showheader() const { return FShowheader; }
    void SetShowheader(bool value);
    bool ShowUnits() const { return FShowUnits; }
    void SetShowUnits(bool value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);

    QChar Separator = CellSeparator;
    quint8 MultiEventFlags = 0;
    bool PlainCellText = false;
    // Clearing and cutting also empty cells coded "-", "D" and "R" (off: they keep their text).
    bool ClearProtectedCells = false;
    quint8 Modified = 0;

    // --- loading: while loading the window operations and the column-mask check are skipped
    bool Loading() const { return FLoading; }
    void BeginLoading() { FLoading = true; }
    virtual void Loaded();

    // --- overrides
    void SetCompareKey(qint32 key) override;
    void SetFirstLineOnly(bool value) override;
    void SetRowMask(qint32 value) override;
    void SetColMask(qint64 mask) override;
    QString GetCaption() const override;
    void SetCaption(const QString &value) override;
    QString GetHint() const override;
    void SetHint(const QString &value) override;
    void EditCompareKey() override;
    void EditFormat() override;
    void ResetCompareKey() override;
    void FormatChanged(quint8 kind) override;
    // The sort key travels as the whole view format.
    void LoadCompareKey(TObjectStream &stream) override;
    void StoreCompareKey(TObjectStream &stream) override;
    qint32 GetHeaderCount() override;
    qint32 GetAllHeaderCount() override { return qint32(FHeaderLines.size()); }
    void GetRowText(qint32 row, QString &text) override;
    void GetHeaderText(qint32 index, QString &text) override;
    void DrawLine(qint32 index, QPainter &canvas, quint16 flags, QRect rect, TPaintLineData &data) override;
    TCustomLineData *GetLineData(qint32 index, qint32 cXChar, quint8 kind, qint32 lineHeight, qint32 freeLines,
                                 qint32 bodyWidth) override;
    void MeasureHeader() override;

    // --- virtual operations of the table
    virtual bool DoClick(QObject *window, TTabPos pos);
    virtual qint32 CountCellSeparators(qint32 count, const QString &chars) const;
    virtual qint32 FindCellStart(qint32 n, const QString &text) const;
    virtual qint32 GetFormatColumnCount() = 0;
    virtual qint32 GetDataColumnCount() = 0;
    virtual void GetLine(qint32 row, QString &text);
    virtual bool CheckCell(qint32 row, qint32 col, const QString &cellUpcase, const QString &cell);
    virtual void GetCellHint(qint32 row, qint32 col, QString &hint, const QString &defaultHint);
    virtual bool LinkRowRecord(qint32 row) { return false; }
    virtual QObject *GetRowObject(qint32 row) { return nullptr; }
    virtual void GetSearchLine(qint32 row, QString &text);
    virtual qint32 MapErrorColumn(qint32 row, qint32 itemColumn) { return itemColumn < 0 ? 0 : itemColumn; }
    virtual void CellHelp(QObject *editor, qint32 row, bool &showDefaultHelp, const QString &defaultHelp,
                          quint8 setTextMode, qint32 col);
    virtual void CellPullDown(qint32 row, qint32 col, const QString &text, int x, int y, int w, int h);
    virtual void CellUpButton(qint32 row, qint32 col, const QString &text, int x, int y, int w, int h);
    virtual void CellDownButton(qint32 row, qint32 col, const QString &text, int x, int y, int w, int h);
    virtual bool DrawCell(QPainter &canvas, qint32 row, qint32 col, qint32 dX2Char, const QRect &rect, quint16 style,
                          bool &drawCellBorder, TPaintLineData &data);
    virtual void GetCellEditText(qint32 row, qint32 col, QString &text);
    virtual void GetCellEditOptions(qint32 row, qint32 col, qint32 &maxLen, quint16 &style, quint8 &btnStyle,
                                    void *&params);
    virtual void ReloadData() {}
    virtual void HideColumn(qint32 shownCol);
    virtual void ShowColumnLeft(qint32 shownCol);
    virtual void ShowColumnRight(qint32 shownCol);
    virtual bool CanShowColumnLeft(qint32 shownCol);
    virtual bool CanShowColumnRight(qint32 shownCol);
    virtual void CellEnter(qint32 row, qint32 col);
    virtual void GetHeaderLine(qint32 index, QString &text);
    virtual void GetHintColTitle(qint32 col, QString &text);
    virtual void GetHintColTitleText(qint32 col, QString &text);
    virtual void GetFormatColTitle(qint32 col, QString &text);
    virtual void GetSortColTitle(qint32 col, QString &text);
    virtual void GetRowFormatHint(qint32 row, QString &text);
    virtual void GetRowFormatTitle(qint32 row, QString &text);
    virtual QObject *GetCellField(qint32 row, qint32 col) { return nullptr; }
    virtual QObject *GetCellFieldAll(qint32 row, qint32 col) { return nullptr; }
    // The active window's go-to-error operation; false without a window.
    virtual bool GoToErrorItem(qint32 row, qint32 column);
    virtual void Refresh() { ReloadData(); }

    // --- other operations
    void LoadTabFormat(const QString &name, quint8 storeKind);
    void AddView(TTabView *view);
    void RemoveView(TTabView *view);
    const std::vector<TTabView *> &Views() const { return FViews; }
    bool HeaderVisible() const;
    bool UnitsVisible() const;
    bool DoInsRow(qint32 row);
    bool DoDelRow(qint32 row);
    bool SetCellText(qint32 row, qint32 shownCol, const QString &cellUpcase, const QString &cell);
    quint16 GetCellEditStyle(qint32 row, qint32 col);
    void EnterRowCell(qint32 row, qint32 col);
    QString ApplyColMask(const QString &text);
    qint32 DataColumn(qint32 shownCol) const;
    qint32 ShownColumn(qint32 dataCol) const;
    bool AllColumnsVisible() const { return ColMask() == AllColumnsShown; }
    // The line with every character but the separators blanked.
    QString BlankLine(const QString &line) const;

    void UpdateLayout();
    virtual void InvalidateViews();
    void RowsChanged() { InvalidateViews(); }
    virtual void ResetViews();
    void RecalcViews();
    void CloseEditors(bool post);
    void InvalidateCells(qint32 col1, qint32 row1, qint32 col2, qint32 row2, bool erase);
    void GoToRow(qint32 row, bool a, bool b);
    TTabView *ActiveView() const;
    void FocusView();
    void PostActiveEdit();
    void ClearUndo();
    void ClearRedo();

    // The line record shared by every table.
    static TTabLineData &SharedLineData();

    // The print preview of the table (PrintHeader: the header lines on every page; Name: the
    // preview's name). Without installed printers warning 3475 and false.
    bool PrintPreview(bool printHeader, const QString &name);
    // Opens the preview window; installed by the window layer (the table print preview), nothing
    // without it.
    using TPreviewRunner = std::function<void(TCustomTabData &table, bool printHeader, const QString &name)>;
    static TPreviewRunner &PreviewRunner();

    // The format dialog (shown beside the table), the sort dialog (modal) and the repaint of an
    // open format dialog; installed by the window layer, nothing without it.
    struct TDialogHooks {
        std::function<void(TCustomTabData &table)> EditFormat;
        std::function<void(TCustomTabData &table)> EditCompareKey;
        std::function<void(TCustomTabData &table)> RepaintFormatDialog;
    };
    static TDialogHooks &DialogHooks();

private:
    bool FVisible = true;
    TTabUndo *FUndoList = nullptr;
    TTabUndo *FRedoList = nullptr;
    QStringList FHeaderLines;
    QString FTabTitle;
    QString FHint;
    bool FShowheader = true;
    bool FShowUnits = true;
    bool FReadOnly = false;
    bool FLoading = false;
    std::vector<TTabView *> FViews;
    TTabViewFormat *FViewFormat = nullptr;
    void RepaintFormatDialog();
};

// The published table: its columns are the cells of header line 0, its rows come from OnGetCount
// and OnGetLine.
class TTabData : public TCustomTabData {
    Q_OBJECT
public:
    explicit TTabData(QObject *owner = nullptr) : TCustomTabData(owner) {}
    qint32 ColCount = 0;
    qint32 GetFormatColumnCount() override { return ColCount; }
    qint32 GetDataColumnCount() override { return ColCount; }
    void ReloadData() override;
};
