#pragma once
// Diagnostics lists: a set of diagnostics with its own writer (TErrData), the set read from a
// project's diagnostics file ".zre" (TErrFileData), and the filtered, numbered view of a set that
// list controls show and print (TErrListData).
//
// While the program-wide list-update counter is above 0 no list is rebuilt or repainted. The list
// control, the visibility toolbar, the "Diagnose" window and the pull-down (window layer) are
// installed behind ErrListWindowHooks() by RegisterControlsWindows.
#include "controls/LinesDataSource.h"
#include "records/values/ErrorsWriter.h"
#include "records/viewformats/ViewFormats.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class TErrListData;
class TLinesItem;
class TCustomLookUp;

void BeginListUpdate();
void EndListUpdate();
bool IsListUpdating();

// A list control bound to a view, as the view sees it.
class TErrListControlLink {
public:
    virtual ~TErrListControlLink() = default;
    // The view was rebuilt: scroll range, row heights and paint start afresh.
    virtual void ViewRebuilt() = 0;
    virtual bool ControlHasFocus() const = 0;
    virtual void ShowError() = 0;
    virtual void CopyRow() = 0;
    virtual void CopyAll() = 0;
};

// Raised when a set is too large for the clipboard (text 199764).
class EErrListError : public Exception {
public:
    using Exception::Exception;
};

class TErrData : public TLinesDataSource {
    Q_OBJECT
public:
    explicit TErrData(QObject *owner = nullptr);
    ~TErrData() override;

    QString Caption;
    QString Hint;
    bool ShowCheckBox() const { return FShowCheckBox; }
    bool ShowHelpBtn() const { return FShowHelpBtn; }
    bool ShowUnderline() const { return FShowUnderline; }
    bool ShowErrNumber() const { return FShowErrNumber; }
    void SetShowCheckBox(bool on);
    void SetShowHelpBtn(bool on);
    void SetShowUnderline(bool on);
    void SetShowErrNumber(bool on);
    // The item whose check filled the set; not owned, cleared by Clear.
    TLinesItem *CheckedItem = nullptr;

    TErrorItemList Items;
    TErrorsWriter Writer{&Items};

    // Rebuilds every view unless the lists are updating.
    void Refresh();
    int CheckItem(TLinesItem *item, bool clearFirst);
    int CheckItemResults(TLinesItem *item, bool clearFirst);
    void Clear();
    int Count() const { return int(Items.size()); }
    TErrorItem *ItemAt(int index) const;
    // Takes a diagnostic over (as a committed one) without refreshing.
    void Append(std::unique_ptr<TErrorItem> item) { Items.push_back(std::move(item)); }

    void AddView(TErrListData *view);
    void RemoveView(TErrListData *view);
    const std::vector<TErrListData *> &Views() const { return FViews; }

    // Every diagnostic as "n<TAB>text<CR><LF>" without markup; raises EErrListError above
    // 0x40000000 characters.
    QString ClipboardText() const;
    // The same onto the clipboard; true when it was set.
    bool CopyToClipboard(QObject *window = nullptr);

    qint32 GetCount() override { return Count(); }
    void GetRowText(qint32 index, QString &text) override;

private:
    void RebuildViews();
    bool FShowCheckBox = true;
    bool FShowHelpBtn = true;
    bool FShowUnderline = true;
    bool FShowErrNumber = true;
    std::vector<TErrListData *> FViews;
};

// The whole project's diagnostics, read from the diagnostics file.
class TErrFileData : public TErrData {
    Q_OBJECT
public:
    using TErrData::TErrData;
    QString Filename() const { return FFilename; }
    // Stores the name and reads the file.
    void SetFilename(const QString &name);
    // Reads the records of the file: a missing or damaged file gives the notice 265433 after the
    // records read, an empty one 68826; no box is shown.
    void Load();

private:
    QString FFilename;
};

// One visible row of a view.
struct TErrorItemLink {
    TErrorItem *Item = nullptr; // not owned
    qint32 RowHeight = 0;       // 0: not measured yet
    qint32 TextLeft = 0;
    qint32 RowNumber = UndefIntValue();
    static constexpr qint32 UndefIntValue() { return qint32(0x80000001); }
};

class TErrItemVisibilityFormat : public TCustomItemViewVisibilityFormat {
public:
    using TCustomItemViewVisibilityFormat::TCustomItemViewVisibilityFormat;
};

// The view's format: the level classes shown and the nodes of the format control.
class TErrListViewFormat : public TCustomItemViewVisibilityFormat {
public:
    explicit TErrListViewFormat(TErrListData *view);
    ~TErrListViewFormat() override;

    TMsgLevelSet ErrorLevelsVisiblity = TMsgLevelSet::All();
    // Levels look-up of the level rows; none: the options' default levels.
    TCustomLookUp *LevelsLookUp = nullptr;
    TErrItemVisibilityFormat *ErrNumberVisibilityFormat = nullptr;
    TLabelViewFormat *LevelsViewFormat = nullptr;
    TErrItemVisibilityFormat *LegendVisibilityFormat = nullptr;

    QString GetCaption() const override;
    QString GetHint() const override;
    // One look-up-entry node per entry of LevelsLookUp, else of the default levels; the levels
    // node is hidden without either.
    void BuildLevelRows();
    // The options' default visible levels (installed by the options module).
    static QPointer<TCustomLookUp> &DefaultLevelsLookUp();

private:
    TErrListData *FView;
};

class TErrListData : public TLinesDataSource {
    Q_OBJECT
public:
    using TShowErrorEvent = std::function<void(QObject *sender, TErrorItem *item)>;

    explicit TErrListData(QObject *owner = nullptr);
    ~TErrListData() override;

    TErrData *ErrData() const { return FErrData.data(); }
    void SetErrData(TErrData *data);
    bool HasViewFormat() const { return FHasViewFormat; }
    void SetHasViewFormat(bool on);
    TErrListViewFormat *ViewFormat() const { return FViewFormat.get(); }
    TMsgLevelSet ErrorLevelsVisiblity() const;
    void SetErrorLevelsVisiblity(TMsgLevelSet levels);

    TShowErrorEvent OnShowError;
    TShowErrorEvent OnRowEnter;

    TMsgLevelSet AllClasses;
    TMsgLevelSet VisibleClasses;
    qint32 FocusedRow = 0;
    qint32 PrevFocusedRow = 0;
    qint32 PrintLineWidth = 80;

    void Rebuild();
    int RowCount() const { return int(FLinks.size()); }
    QString RowText(int index) const;
    TErrorItemLink *LinkAt(int index);
    bool AllFilteredOut() const { return VisibleClasses.IsEmpty() && !AllClasses.IsEmpty(); }
    bool HasMessages() const;

    // Ticks or unticks the row's diagnostic and the following deeper ones; false when the row's
    // diagnostic is not checkable.
    bool ToggleChecked(int row);
    // "n) text" (the number when numbered and shown) without markup.
    QString CopyText(int row) const;
    // Every row so, each followed by CR LF.
    QString CopyAllText() const;

    // ---- bound controls
    void AddControl(TErrListControlLink *control);
    void RemoveControl(TErrListControlLink *control);
    TErrListControlLink *ActiveControl() const;
    void ShowActiveError();
    void CopyActiveRow();
    void CopyAllRows();

    // ---- printing
    // Characters per printed line for a page width and character width in the same units.
    static qint32 PrintWidthFor(qint32 pageWidth, qint32 charWidth);
    // The printed lines of a row: "n)" and the text split at blanks into lines of Width.
    QStringList PrintedLines(int row, qint32 width) const;
    qint32 GetCount() override { return RowCount(); }
    void GetRowText(qint32 index, QString &text) override { text = RowText(index); }
    qint32 GetRowPrnLinesNo(qint32 index, qint32 cXChar, qint32 lineHeight, qint32 freeLines,
                            qint32 bodyWidth) override;
    void DrawLine(qint32 index, QPainter &canvas, quint16 flags, QRect rect, TPaintLineData &data) override;

signals:
    // After each rebuild and filter change (toolbars follow their view).
    void Rebuilt();

private:
    QPointer<TErrData> FErrData;
    bool FHasViewFormat = false;
    std::unique_ptr<TErrListViewFormat> FViewFormat;
    std::vector<TErrorItemLink> FLinks;
    std::vector<TErrListControlLink *> FControls;
};

// The diagnostics windows, installed by the window start-up; without them nothing is shown.
struct TErrListWindowHooks {
    // Opens (creating on first use) the "Diagnose" window on Tab (0 the item's list, 1 the whole
    // project's) bound to the anchor button; FirstGlobal runs when the project's tab is opened
    // for the first time, GlobalExit when the project's list loses the focus.
    std::function<void(QObject *owner, QObject *anchor, TErrListData *itemView, TErrListData *globalView, int tab,
                       std::function<void()> firstGlobal, std::function<void()> globalExit,
                       std::function<void()> anchorGone)>
        ShowErrList;
    std::function<void()> CloseErrList;
    std::function<bool()> ErrListShown;
};
TErrListWindowHooks &ErrListWindowHooks();

// Splits a text at blanks into lines of at most Width characters (longer words are cut).
QStringList SplitAtBlanks(const QString &text, int width);
