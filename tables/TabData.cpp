/*
 * Turns rows and header lines, delivered as strings with separators and "%x" codes, into table
 * cells that are drawn, printed, edited and hidden by column. Events supply the contents, and the
 * attached views learn of changes through the update methods. Two ways of counting columns run
 * side by side: shown columns, as a view counts them, and data columns, as most handlers get them;
 * DataColumn and ShownColumn convert through the column mask. Setters typically store a value
 * first and then reload, measure and notify, but UpdateLayout and ResetViews do nothing while the
 * table is loading. Undo and redo lists may belong to the table or to another owner.
 */
#include "tables/TabData.h"

#include "controls/VisualServices.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/text/TextFunctions.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"
#include "tables/PageLayOut.h"
#include "tables/TabLineData.h"
#include "tables/TabUndo.h"
#include "tables/TabView.h"
#include "tables/TabViewFormat.h"

#include <QPainter>
#include <algorithm>

namespace {
int RepaintSuspendCount = 0;

// Bit N of a 64-bit mask, tested as a signed number: bit 63 and above never count as set.
bool MaskBit(qint64 mask, qint64 n)
{
    if (n < 0 || n >= 63)
        return false;
    return (mask & (qint64(1) << n)) > 0;
}

void SetMaskBit(qint64 &mask, qint64 n, bool on)
{
    if (n < 0 || n >= 64)
        return;
    if (on)
        mask |= (qint64(1) << n);
    else
        mask &= ~(qint64(1) << n);
}

// The visible width of a cell: a code pair at its start counts 0, "%%" counts 1.
int VisibleCellWidth(QStringView cell)
{
    // For example "%Habc" has the width 3 and "%%ab" also 3, since one of its two percent signs is
    // shown. A lone "%" is plain text.
    if (cell.size() >= 2 && cell[0] == QLatin1Char('%'))
        return int(cell.size()) - (cell[1] == QLatin1Char('%') ? 1 : 2);
    return int(cell.size());
}
} // namespace

void SuspendTabRepaint() { ++RepaintSuspendCount; }
void ResumeTabRepaint() { RepaintSuspendCount = qMax(0, RepaintSuspendCount - 1); }
bool TabRepaintSuspended() { return RepaintSuspendCount > 0; }

quint32 FillRangeColor()
{
    static const quint32 color = quint32(NearestScreenColor(RGBColor(170, 240, 170)));
    return color;
}

quint32 &TabSelectionColor()
{
    static quint32 color = quint32(NearestScreenColor(ShiftSysColor(13, 172, 153, 104)));
    return color;
}

// One record serves the line requests of all tables. GetLineData clears and refills it, so a line
// has to be used up before the next one is asked for.
TTabLineData &TCustomTabData::SharedLineData()
{
    static TTabLineData line;
    return line;
}

TCustomTabData::TCustomTabData(QObject *owner) : TLinesDataSource(owner)
{
    // The mask is stored directly, because SetColMask would reload data and reset views while the
    // object is still being built.
    StoreColMask(AllColumnsShown);
    FHeaderLines << QStringLiteral(" ");
    SetUndoEnabled(true);
}

TCustomTabData::~TCustomTabData()
{
    SetUndoList(nullptr);
    SetRedoList(nullptr);
    // The member is emptied before the views are detached, so a view that calls back into the
    // table meanwhile finds no views to walk; the loop runs on the copy.
    const std::vector<TTabView *> views = FViews;
    FViews.clear();
    for (TTabView *view : views)
        view->SetViewTabData(nullptr);
    delete FormatDialog.data();
    delete FViewFormat;
    FViewFormat = nullptr;
}

void TCustomTabData::SetHasViewFormat(bool value)
{
    if (value == GetHasViewFormat())
        return;
    if (value) {
        FViewFormat = new TTabViewFormat(this);
        FViewFormat->Rebuild(true);
    } else {
        delete FormatDialog.data();
        delete FViewFormat;
        FViewFormat = nullptr;
    }
}

TCustomTabData::TDialogHooks &TCustomTabData::DialogHooks()
{
    static TDialogHooks hooks;
    return hooks;
}

void TCustomTabData::RepaintFormatDialog()
{
    if (FormatDialog && DialogHooks().RepaintFormatDialog)
        DialogHooks().RepaintFormatDialog(*this);
}

// ------------------------------------------------------------------------------------ properties

void TCustomTabData::SetUndoList(TTabUndo *list)
{
    if (list == FUndoList)
        return;
    TTabUndo *old = FUndoList;
    // The new list is in place before the old one is deleted, so a ListDestroyed call for the old
    // one leaves the new pointer alone. A list with another owner is let go, not deleted.
    FUndoList = list;
    if (old && old->Owner() == this)
        delete old;
}

void TCustomTabData::SetRedoList(TTabUndo *list)
{
    if (list == FRedoList)
        return;
    TTabUndo *old = FRedoList;
    FRedoList = list;
    if (old && old->Owner() == this)
        delete old;
}

void TCustomTabData::ListDestroyed(TTabUndo *list)
{
    if (FUndoList == list)
        FUndoList = nullptr;
    if (FRedoList == list)
        FRedoList = nullptr;
}

void TCustomTabData::SetUndoEnabled(bool value)
{
    // Enabling leaves an existing list alone, own or foreign. Disabling acts only on an own list,
    // so a table that uses another owner's undo list keeps it.
    if (value && !FUndoList)
        FUndoList = new TTabUndo(this, this);
    else if (!value && FUndoList && FUndoList->Owner() == this)
        SetUndoList(nullptr);
}

void TCustomTabData::SetRedoEnabled(bool value)
{
    if (value && !FRedoList)
        FRedoList = new TTabUndo(this, this);
    else if (!value && FRedoList && FRedoList->Owner() == this)
        SetRedoList(nullptr);
}

void TCustomTabData::ClearUndo()
{
    if (FUndoList && FUndoList->Owner() == this)
        FUndoList->Clear();
}

void TCustomTabData::ClearRedo()
{
    if (FRedoList && FRedoList->Owner() == this)
        FRedoList->Clear();
}

void TCustomTabData::SetVisible(bool value)
{
    FVisible = value;
    if (Designing())
        return;
    for (TTabView *view : FViews)
        if (view->IsTableWindow())
            view->SetViewVisible(value);
}

void TCustomTabData::SetHeaderLines(const QStringList &lines)
{
    FHeaderLines = lines;
    if (FHeaderLines.isEmpty())
        FHeaderLines << QStringLiteral(" ");
    UpdateLayout();
}

void TCustomTabData::SetTabTitle(const QString &value)
{
    // A title equal to the present caption is not stored. If that caption is the inherited one,
    // FTabTitle stays empty and the caption goes on following it.
    if (value != GetCaption())
        FTabTitle = value;
}

void TCustomTabData::SetShowheader(bool value)
{
    if (value == FShowheader)
        return;
    FShowheader = value;
    UpdateLayout();
}

void TCustomTabData::SetShowUnits(bool value)
{
    if (value == FShowUnits)
        return;
    FShowUnits = value;
    UpdateLayout();
}

void TCustomTabData::SetReadOnly(bool value)
{
    if (value == FReadOnly)
        return;
    FReadOnly = value;
    ResetViews();
}

void TCustomTabData::Loaded()
{
    // The loading flag falls first, as UpdateLayout returns at once while it is set.
    FLoading = false;
    UpdateLayout();
    MeasureHeader();
    if (FViewFormat)
        FViewFormat->Rebuild(true);
}

QString TCustomTabData::GetCaption() const
{
    if (!FTabTitle.isEmpty())
        return FTabTitle;
    return TLinesDataSource::GetCaption();
}

void TCustomTabData::SetCaption(const QString &value) { SetTabTitle(value); }

QString TCustomTabData::GetHint() const { return FHint.isEmpty() ? GetCaption() : FHint; }

void TCustomTabData::SetHint(const QString &value)
{
    // A hint equal to the caption is kept as empty, so that GetHint follows later changes of the
    // caption.
    if (value == GetCaption())
        FHint.clear();
    else
        FHint = value;
}

// ------------------------------------------------------------------------------ format and sorting

void TCustomTabData::SetCompareKey(qint32 key)
{
    if (key == GetCompareKey())
        return;
    // An open editor is posted before the key changes, while its row still stands at the index it
    // was opened for.
    CloseEditors(true);
    TLinesDataSource::SetCompareKey(key);
    RepaintFormatDialog();
}

void TCustomTabData::SetFirstLineOnly(bool value)
{
    if (value == FirstLineOnly())
        return;
    CloseEditors(true);
    TLinesDataSource::SetFirstLineOnly(value);
    UpdateLayout();
}

void TCustomTabData::SetRowMask(qint32 value)
{
    if (value == RowMask())
        return;
    StoreRowMask(value);
    FormatChanged(1);
    UpdateLayout();
}

void TCustomTabData::SetColMask(qint64 mask)
{
    if (mask == ColMask())
        return;
    // The column count must be current for the test below, and TTabData derives it from the header
    // in ReloadData.
    ReloadData();
    const qint32 n = GetDataColumnCount();
    // At least one existing column has to stay visible. With 3 columns, a mask of binary 1000
    // shows none of columns 0 to 2 and is refused with a message. During loading, or with no
    // columns at all, the mask is taken as it is.
    bool anyShown = false;
    for (qint32 i = 0; i < n && !anyShown; ++i)
        anyShown = MaskBit(mask, i);
    if (anyShown || FLoading) {
        StoreColMask(mask);
        CloseEditors(false);
        FormatChanged(2);
        return;
    }
    if (n == 0) {
        StoreColMask(mask);
        CloseEditors(false);
        FormatChanged(2);
        ResetViews();
        return;
    }
    WarningBox(3205);
}

void TCustomTabData::EditCompareKey()
{
    Refresh();
    if (OnCompareKeyEdit)
        TLinesDataSource::EditCompareKey();
    else if (DialogHooks().EditCompareKey)
        DialogHooks().EditCompareKey(*this);
}

void TCustomTabData::EditFormat()
{
    CloseEditors(false);
    Refresh();
    if (OnFormatEdit)
        TLinesDataSource::EditFormat();
    else if (DialogHooks().EditFormat)
        DialogHooks().EditFormat(*this);
}

void TCustomTabData::ResetCompareKey()
{
    TLinesDataSource::ResetCompareKey();
    // These values are stored without the setters, so no editor is closed and no check or message
    // runs for them. 2147483647 has bits 0 to 30 set.
    StoreRowMask(2147483647);
    StoreColMask(AllColumnsShown);
    StoreFirstLineOnly(false);
}

void TCustomTabData::FormatChanged(quint8 kind)
{
    // ResetViews clears undo as well, but it returns early while loading or inside a row event;
    // this call covers those cases.
    ClearUndo();
    TLinesDataSource::FormatChanged(kind);
    ResetViews();
    RepaintFormatDialog();
}

void TCustomTabData::LoadCompareKey(TObjectStream &stream)
{
    // The view format has to exist before it is read into, and it stays in place afterwards.
    SetHasViewFormat(true);
    FormatChanged(3);
    FViewFormat->LoadViewFormat(stream, FViewFormat->GetDisplayDevice(), false, false);
    FormatChanged(3);
}

void TCustomTabData::StoreCompareKey(TObjectStream &stream)
{
    SetHasViewFormat(true);
    FViewFormat->StoreViewFormat(stream, FViewFormat->GetDisplayDevice(), false, false);
}

void TCustomTabData::LoadTabFormat(const QString &name, quint8 storeKind)
{
    const QString section = QStringLiteral("TabFormat\\") + name;
    // The present value goes along as the fallback for a missing entry. Since the setters are
    // used, equal values change nothing and a column mask that hides everything is refused.
    SetCompareKey(ReadSettingInt(section, QStringLiteral("CompareKey"), storeKind, GetCompareKey()));
    SetFirstLineOnly(ReadSettingBool(section, QStringLiteral("FirstLineOnly"), storeKind, FirstLineOnly()));
    SetRowMask(ReadSettingInt(section, QStringLiteral("RowMask"), storeKind, RowMask()));
    SetColMask(ReadSettingInt64(section, QStringLiteral("ColMask"), storeKind, ColMask()));
}

// --------------------------------------------------------------------------------- lines and cells

qint32 TCustomTabData::GetHeaderCount() { return HeaderVisible() ? qint32(FHeaderLines.size()) : 0; }

QString TCustomTabData::BlankLine(const QString &line) const
{
    QString result = line;
    for (QChar &c : result)
        if (c != Separator)
            c = QLatin1Char(' ');
    return result;
}

void TCustomTabData::GetRowText(qint32 row, QString &text)
{
    GetLine(row, text);
    // An empty row borrows the cell layout of the first header line, so that it still shows cells
    // of the usual widths.
    if (text.isEmpty())
        text = BlankLine(HeaderText(0));
}

void TCustomTabData::GetHeaderText(qint32 index, QString &text)
{
    // An index past the end gives the last header line; a negative one, or a table without
    // headers, gives a single space.
    index = qMin(index, GetAllHeaderCount() - 1);
    if (index < 0) {
        text = QStringLiteral(" ");
        return;
    }
    GetHeaderLine(index, text);
    text = ApplyColMask(text);
}

void TCustomTabData::MeasureHeader()
{
    const QString text = HeaderText(0);
    qint32 width = qint32(text.size());
    // Takes the hidden code characters off the width. A percent sign counts as a code only at the
    // start of a cell: with ";" as separator, "%Habc;%%x" has 9 characters, less 2 for "%H" and 1
    // for "%%", which makes 6.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('%') || i + 1 >= text.size())
            continue;
        if (i != 0 && text[i - 1] != Separator)
            continue;
        width -= text[i + 1] == QLatin1Char('%') ? 1 : 2;
        ++i;
    }
    LineWidth = width;
}

// Cuts the hidden columns out of a line by measuring it against the first header line. With the
// header "Name;Qty;Unit" and column 1 hidden, "Bolt;005;pcs" is split at 4 and 8 and becomes
// "Bolt;pcs".
QString TCustomTabData::ApplyColMask(const QString &text)
{
    if (FirstLineOnly() || AllColumnsVisible() || FHeaderLines.isEmpty())
        return text;
    QString reference;
    GetHeaderLine(0, reference);
    const QStringList refCells = reference.split(Separator);
    QStringList kept;
    qsizetype pos = 0;
    for (qsizetype k = 0; pos <= text.size(); ++k) {
        qsizetype end;
        // The last header column takes the whole rest of the line, separators included.
        if (k >= refCells.size() - 1) {
            end = text.size();
        } else {
            const int w = VisibleCellWidth(refCells[k]);
            int visible = 0;
            end = pos;
            if (end + 1 < text.size() && text[end] == QLatin1Char('%')) {
                visible += text[end + 1] == QLatin1Char('%') ? 1 : 0;
                end += 2;
            }
            // A separator ends the cell only once the header cell's width is reached; an earlier
            // one counts as content. Rows therefore have to be padded to the widths of the header.
            while (end < text.size() && !(text[end] == Separator && visible >= w)) {
                ++visible;
                ++end;
            }
        }
        // Columns from 64 on have no bit in the mask, so they cannot be hidden.
        if (MaskBit(ColMask(), k) || k >= 64)
            kept << text.mid(pos, end - pos);
        pos = end + 1;
    }
    return kept.join(Separator);
}

// Each hidden column at or before the result pushes it one further. With data columns 1 and 2
// hidden, shown column 1 starts at 1, is moved to 2 and then to 3, and ends as data column 3.
qint32 TCustomTabData::DataColumn(qint32 shownCol) const
{
    qint32 s = qMin(shownCol, 255);
    if (AllColumnsVisible())
        return s;
    for (qint32 i = 0; i <= 255; ++i) {
        if (i > s)
            break;
        if (!MaskBit(ColMask(), i))
            ++s;
    }
    return s;
}

// The reverse of DataColumn: the hidden columns up to dataCol are counted and subtracted. With
// columns 1 and 2 hidden, data column 3 has 4 - 2 = 2 hidden ones and becomes shown column 1. A
// hidden column gives the shown one before it, or -1.
qint32 TCustomTabData::ShownColumn(qint32 dataCol) const
{
    if (AllColumnsVisible() || dataCol < 0)
        return dataCol;
    qint64 clear = qint64(dataCol) + 1;
    for (qint32 i = 0; i <= qMin(dataCol, 62); ++i)
        if (MaskBit(ColMask(), i))
            --clear;
    return qint32(dataCol - clear);
}

bool TCustomTabData::DoClick(QObject *window, TTabPos pos)
{
    if (OnClick) {
        OnClick(window, pos, false);
        return false;
    }
    return true;
}

qint32 TCustomTabData::CountCellSeparators(qint32 count, const QString &chars) const
{
    qint32 result = 0;
    qint32 limit = qMin<qint32>(count, qint32(chars.size()));
    for (qint32 i = 0; i < limit; ++i) {
        if (chars[i] != Separator)
            continue;
        // The count is in visible characters, so a code after a separator moves the limit by two.
        // In "ab;%Hcd;e" a count of 5 covers "ab;cd" and gives 1, a count of 6 gives 2.
        ++result;
        if (i + 1 < chars.size() && chars[i + 1] == QLatin1Char('%'))
            limit = qMin<qint32>(limit + 2, qint32(chars.size()));
    }
    return result;
}

// Answers the visible column at which cell n begins, with the codes left out: for n = 2 in
// "ab;%Hcd;e" it is 6. If the line has fewer cells, the walk stops at its end.
qint32 TCustomTabData::FindCellStart(qint32 n, const QString &text) const
{
    qint32 i = text.startsWith(QLatin1Char('%')) ? 2 : 0;
    qint32 column = 0;
    qint32 cell = 0;
    while (cell < n && i < text.size()) {
        if (text[i] == Separator) {
            ++cell;
            ++column;
            ++i;
            if (i + 1 < text.size() && text[i] == QLatin1Char('%'))
                i += text[i + 1] == QLatin1Char('%') ? 1 : 2;
            continue;
        }
        ++column;
        ++i;
    }
    return column;
}

void TCustomTabData::GetLine(qint32 row, QString &text)
{
    text.clear();
    if (OnGetLine)
        OnGetLine(this, row, text);
}

bool TCustomTabData::CheckCell(qint32 row, qint32 col, const QString &cellUpcase, const QString &cell)
{
    bool ok = true;
    if (OnCheckCell)
        OnCheckCell(this, row, col, cellUpcase, cell, ok);
    return ok;
}

void TCustomTabData::GetCellHint(qint32 row, qint32 col, QString &hint, const QString &defaultHint)
{
    // The row is brought into the existing range, 0 for an empty table. The column title comes
    // first, the default hint only fills a gap, and OnGetHint has the last word over both.
    row = qMax(0, qMin(row, GetCount() - 1));
    const qint32 dataCol = DataColumn(col);
    GetHintColTitle(dataCol, hint);
    if (hint.isEmpty())
        hint = defaultHint;
    if (OnGetHint)
        OnGetHint(this, row, dataCol, hint);
}

void TCustomTabData::GetSearchLine(qint32 row, QString &text)
{
    if (OnGetSearchLine) {
        text.clear();
        OnGetSearchLine(this, row, text);
    } else {
        GetRowText(row, text);
    }
}

void TCustomTabData::CellHelp(QObject *editor, qint32 row, bool &showDefaultHelp, const QString &defaultHelp,
                              quint8 setTextMode, qint32 col)
{
    if (row < 0 || col < 0)
        return;
    if (!editor) {
        showDefaultHelp = true;
        return;
    }
    if (!OnHelp)
        return;
    // The text is read and written through the Qt property "text", so the editor's class does not
    // matter. It is written back even if the handler leaves it alone, then without outer spaces.
    QString cell = editor->property("text").toString().trimmed();
    OnHelp(this, row, col, cell, setTextMode, defaultHelp, showDefaultHelp);
    editor->setProperty("text", cell);
}

namespace {
void FireButton(const TCustomTabData::TCellButtonDownEvent &event, QObject *sender, qint32 row, qint32 col,
                const QString &text, int x, int y, int w, int h)
{
    if (!event)
        return;
    bool useDefault = true;
    event(sender, row, col, x, y, w, h, text.trimmed(), useDefault);
}
} // namespace

void TCustomTabData::CellPullDown(qint32 row, qint32 col, const QString &text, int x, int y, int w, int h)
{
    FireButton(OnCellPullDown, this, row, DataColumn(col), text, x, y, w, h);
}

void TCustomTabData::CellUpButton(qint32 row, qint32 col, const QString &text, int x, int y, int w, int h)
{
    FireButton(OnCellUpBtnDown, this, row, DataColumn(col), text, x, y, w, h);
}

void TCustomTabData::CellDownButton(qint32 row, qint32 col, const QString &text, int x, int y, int w, int h)
{
    FireButton(OnCellDownBtnDown, this, row, DataColumn(col), text, x, y, w, h);
}

bool TCustomTabData::DrawCell(QPainter &canvas, qint32 row, qint32 col, qint32 dX2Char, const QRect &rect,
                              quint16 style, bool &drawCellBorder, TPaintLineData &data)
{
    bool result = false;
    // The extended handler excludes the plain one. Either has to set defaultDraw to get the normal
    // drawing; leaving it alone means that the cell is finished, and the result is true.
    if (OnOwnerDrawCellExt) {
        bool defaultDraw = false;
        OnOwnerDrawCellExt(this, canvas, row, col, dX2Char, rect, style, data, drawCellBorder, defaultDraw);
        result = !defaultDraw;
    } else if (OnOwnerDrawCell) {
        bool defaultDraw = false;
        OnOwnerDrawCell(this, canvas, row, col, dX2Char, rect, style, drawCellBorder, defaultDraw);
        result = !defaultDraw;
    }
    // The current line is marked by tinting the brush only; DrawLine reads the brush again after
    // this call and fills the cell with it.
    if (!result && (style & LineFlags::CurrentLine)) {
        const quint32 brush = QColorToColorValue(canvas.brush().color());
        // The tint is taken from the resolved selection colour.
        const quint32 tint =
            quint32(NearestScreenColor(ShiftColor(qint32(StyleColor(QStringLiteral("St_Flat_Selection"))), -20, -20, -20)));
        canvas.setBrush(ColorValueToQColor(CombineColors(brush, tint, 12)));
    }
    return result;
}

void TCustomTabData::GetCellEditText(qint32 row, qint32 col, QString &text)
{
    if (OnGetCellEditText)
        OnGetCellEditText(this, row, col, text);
}

void TCustomTabData::GetCellEditOptions(qint32 row, qint32 col, qint32 &maxLen, quint16 &style, quint8 &btnStyle,
                                        void *&params)
{
    if (OnGetCellEditOptions)
        OnGetCellEditOptions(this, row, col, maxLen, style, btnStyle, params);
}

void TCustomTabData::HideColumn(qint32 shownCol)
{
    qint64 mask = ColMask();
    SetMaskBit(mask, DataColumn(shownCol), false);
    // SetColMask refuses the change with a message if this was the last visible column.
    SetColMask(mask);
}

void TCustomTabData::ShowColumnLeft(qint32 shownCol)
{
    // Only the data column directly to the left comes back. With columns 1 and 2 hidden, shown
    // column 1 is data column 3, so column 2 appears and 1 stays hidden.
    const qint32 d = DataColumn(shownCol) - 1;
    if (d < 0)
        return;
    qint64 mask = ColMask();
    SetMaskBit(mask, d, true);
    SetColMask(mask);
}

void TCustomTabData::ShowColumnRight(qint32 shownCol)
{
    qint64 mask = ColMask();
    SetMaskBit(mask, DataColumn(shownCol) + 1, true);
    SetColMask(mask);
}

bool TCustomTabData::CanShowColumnLeft(qint32 shownCol)
{
    const qint32 d = DataColumn(shownCol) - 1;
    return d >= 0 && !AllColumnsVisible() && !MaskBit(ColMask(), d);
}

bool TCustomTabData::CanShowColumnRight(qint32 shownCol)
{
    const qint32 d = DataColumn(shownCol) + 1;
    return d < GetDataColumnCount() && !AllColumnsVisible() && !MaskBit(ColMask(), d);
}

void TCustomTabData::CellEnter(qint32 row, qint32 col)
{
    if (!OnCellEnter)
        return;
    const qint32 count = GetCount();
    if (count < 1)
        return;
    // A row past the end is reported as the last one; an empty table reports nothing.
    OnCellEnter(this, qMin(row, count - 1), DataColumn(col));
}

void TCustomTabData::GetHeaderLine(qint32 index, QString &text)
{
    text.clear();
    if (index >= 0 && index < FHeaderLines.size())
        text = FHeaderLines[index];
}

namespace {
QString TitleFrom(TColTitlesSource source, qint32 col, const QStringList &format, const QStringList &sort,
                  const QStringList &hints)
{
    const QStringList *list = nullptr;
    switch (source) {
    case TColTitlesSource::cts_UseFormatTitles: list = &format; break;
    case TColTitlesSource::cts_UseSortTitles: list = &sort; break;
    case TColTitlesSource::cts_UseHints: list = &hints; break;
    default: return {};
    }
    if (col < 0 || col >= list->size())
        return {};
    return list->at(col);
}
} // namespace

void TCustomTabData::GetHintColTitle(qint32 col, QString &text)
{
    text = TitleFrom(HintColTitlesSource, col, ColFormatTitles, ColSortTitles, ColHints);
}

void TCustomTabData::GetHintColTitleText(qint32 col, QString &text) { GetHintColTitle(col, text); }

void TCustomTabData::GetFormatColTitle(qint32 col, QString &text)
{
    text = TitleFrom(FormatColTitlesSource, col, ColFormatTitles, ColSortTitles, ColHints);
}

void TCustomTabData::GetSortColTitle(qint32 col, QString &text)
{
    text = TitleFrom(SortColTitlesSource, col, ColFormatTitles, ColSortTitles, ColHints);
}

void TCustomTabData::GetRowFormatHint(qint32 row, QString &text)
{
    if (row >= 0 && row < RowFormatHints.size())
        text = RowFormatHints[row];
    else
        GetRowFormatTitle(row, text);
}

void TCustomTabData::GetRowFormatTitle(qint32 row, QString &text)
{
    text = row >= 0 && row < RowFormatTitles.size() ? RowFormatTitles[row] : QString();
}

bool TCustomTabData::GoToErrorItem(qint32 row, qint32 column)
{
    TTabView *view = ActiveView();
    return view && view->ViewGoToError(row, column);
}

// ---------------------------------------------------------------------------------- rows and edits

bool TCustomTabData::HeaderVisible() const
{
    // The table's own switch and, if a view format exists, its header node must both allow the
    // header.
    return FShowheader && (!FViewFormat || FViewFormat->HeaderVisibility()->IsVisibleNow());
}

bool TCustomTabData::UnitsVisible() const
{
    return FShowUnits && HeaderVisible() && (!FViewFormat || FViewFormat->UnitsVisibility()->IsVisibleNow());
}

namespace {
// Marks a running row handler in bit 0 of the flags. While it is set, InvalidateViews, ResetViews
// and RecalcViews return at once, so views are not refreshed on half-changed rows; the destructor
// lifts the mark even if the handler throws.
struct TRowEventScope {
    explicit TRowEventScope(quint32 &flags) : Flags(flags) { Flags |= 1; }
    ~TRowEventScope() { Flags &= ~quint32(1); }
    quint32 &Flags;
};
} // namespace

bool TCustomTabData::DoInsRow(qint32 row)
{
    if (DisableInsRow || !OnInsRow)
        return false;
    // The handler refuses the row by clearing ok; leaving it alone accepts the insertion.
    bool ok = true;
    TRowEventScope scope(RowEventFlags);
    OnInsRow(this, row, ok);
    return ok;
}

bool TCustomTabData::DoDelRow(qint32 row)
{
    if (!OnDelRow)
        return false;
    bool ok = true;
    TRowEventScope scope(RowEventFlags);
    OnDelRow(this, row, ok);
    return ok;
}

bool TCustomTabData::SetCellText(qint32 row, qint32 shownCol, const QString &cellUpcase, const QString &cell)
{
    const qint32 col = DataColumn(shownCol);
    QString oldText;
    // The old text has to be read before CheckCell, whose handler may already take over the new
    // one. The second reading afterwards shows whether the cell really changed: only a difference
    // beyond outer spaces raises OnChangeCell.
    GetCellEditText(row, col, oldText);
    const bool ok = CheckCell(row, col, cellUpcase, cell);
    if (ok && OnChangeCell) {
        QString newText;
        GetCellEditText(row, col, newText);
        if (oldText.trimmed() != newText.trimmed())
            OnChangeCell(this, row, col, oldText, cellUpcase, cell);
        InvalidateCells(col, row, col, row, false);
    }
    return ok;
}

quint16 TCustomTabData::GetCellEditStyle(qint32 row, qint32 col)
{
    qint32 maxLen = 0;
    quint16 style = 0;
    quint8 btnStyle = 0;
    void *params = nullptr;
    GetCellEditOptions(row, col, maxLen, style, btnStyle, params);
    return style;
}

void TCustomTabData::EnterRowCell(qint32 row, qint32 col)
{
    if (row >= GetCount())
        return;
    QString text;
    GetRowText(row, text);
    CellEnter(row, col);
}

// ----------------------------------------------------------------------------------------- windows

void TCustomTabData::AddView(TTabView *view)
{
    if (!view || std::find(FViews.begin(), FViews.end(), view) != FViews.end())
        return;
    FViews.push_back(view);
    view->SetViewTabData(this);
    view->SetViewVisible(FVisible);
}

void TCustomTabData::RemoveView(TTabView *view)
{
    const auto it = std::find(FViews.begin(), FViews.end(), view);
    if (it == FViews.end())
        return;
    // Erased before it is detached: should the view call RemoveView in return, the search fails
    // and the recursion ends.
    FViews.erase(it);
    view->SetViewTabData(nullptr);
}

void TCustomTabData::UpdateLayout()
{
    if (FLoading)
        return;
    ReloadData();
    MeasureHeader();
    MeasureHeader();
    // The loop runs on a copy of the list, as a view may be attached or detached during its update
    // and that would invalidate the iterators of FViews. The other update loops below do the same.
    for (TTabView *view : std::vector<TTabView *>(FViews))
        if (view->IsTableWindow())
            view->ViewUpdateLayout();
}

void TCustomTabData::InvalidateViews()
{
    if (RowEventFlags & 1)
        return;
    GetCount();
    for (TTabView *view : std::vector<TTabView *>(FViews))
        if (view->IsTableWindow())
            view->ViewRowsChanged();
}

void TCustomTabData::ResetViews()
{
    if (FLoading || (RowEventFlags & 1))
        return;
    ReloadData();
    MeasureHeader();
    for (TTabView *view : std::vector<TTabView *>(FViews)) {
        if (!view->IsTableWindow())
            continue;
        view->SetViewVisible(FVisible);
        view->SetViewReadOnly(FReadOnly);
        view->ViewReset();
    }
    // After a reset the recorded steps may no longer fit the rows and columns, so both lists are
    // cleared; RecalcViews, in contrast, neither reloads the data nor touches them.
    ClearUndo();
    ClearRedo();
}

void TCustomTabData::RecalcViews()
{
    if (RowEventFlags & 1)
        return;
    MeasureHeader();
    for (TTabView *view : std::vector<TTabView *>(FViews))
        if (view->IsTableWindow())
            view->ViewRecalc();
}

void TCustomTabData::CloseEditors(bool post)
{
    for (TTabView *view : std::vector<TTabView *>(FViews)) {
        if (!view->IsTableWindow() || !view->ViewHasEditor())
            continue;
        {
            // The scope covers only the posting and ends before the editor is closed. Without
            // post, the editor closes with no posting from here.
            TShowMessagesScope quiet(false);
            if (post)
                view->ViewPostEditor();
        }
        view->ViewCloseEditor();
    }
}

void TCustomTabData::InvalidateCells(qint32 col1, qint32 row1, qint32 col2, qint32 row2, bool erase)
{
    // A request made while repainting is suspended is lost, not queued, so the caller has to
    // refresh the area after resuming.
    if (TabRepaintSuspended())
        return;
    // Callers count in data columns, the views in shown ones. A hidden first column maps to the
    // shown one before it, which makes the area wider, not narrower.
    const qint32 c1 = ShownColumn(col1);
    const qint32 c2 = ShownColumn(col2);
    for (TTabView *view : std::vector<TTabView *>(FViews))
        if (view->IsTableWindow())
            view->ViewInvalidateCells(c1, row1, c2, row2, erase);
}

void TCustomTabData::GoToRow(qint32 row, bool a, bool b)
{
    if (row < 0)
        return;
    for (TTabView *view : std::vector<TTabView *>(FViews))
        if (view->IsTableWindow())
            view->ViewSelectRow(row, a, b);
}

// Picks the table window for GoToErrorItem and PostActiveEdit: the focused one, then one with an
// open editor, then the topmost and, at equal height, leftmost of those large enough, then the
// first one at all. Null when no table window is attached.
TTabView *TCustomTabData::ActiveView() const
{
    for (TTabView *view : FViews)
        if (view->IsTableWindow() && view->ViewHasFocus())
            return view;
    for (TTabView *view : FViews)
        if (view->IsTableWindow() && view->ViewHasEditor())
            return view;
    TTabView *best = nullptr;
    // With one header line the limit is 3, so a window needs at least 4 lines and 11 characters to
    // count as large enough. The cast is needed since GetHeaderCount is not const.
    const qint32 minLines = const_cast<TCustomTabData *>(this)->GetHeaderCount() + 2;
    for (TTabView *view : FViews) {
        if (!view->IsTableWindow() || view->ViewWidthChars() <= 10 || view->ViewHeightLines() <= minLines)
            continue;
        const QPoint p = view->ViewScreenTopLeft();
        if (!best || p.y() < best->ViewScreenTopLeft().y() ||
            (p.y() == best->ViewScreenTopLeft().y() && p.x() < best->ViewScreenTopLeft().x()))
            best = view;
    }
    if (best)
        return best;
    for (TTabView *view : FViews)
        if (view->IsTableWindow())
            return view;
    return nullptr;
}

void TCustomTabData::FocusView()
{
    for (TTabView *view : FViews)
        if (view->IsTableWindow()) {
            view->ViewFocus();
            return;
        }
}

void TCustomTabData::PostActiveEdit()
{
    if (TTabView *view = ActiveView())
        view->ViewPostEditor();
}

// ----------------------------------------------------------------------------------- line records

TCustomLineData *TCustomTabData::GetLineData(qint32 index, qint32 cXChar, quint8 kind, qint32 lineHeight,
                                             qint32 freeLines, qint32 bodyWidth)
{
    TTabLineData &line = SharedLineData();
    line.ClearCells();
    line.MinPrnLines = GetMinPrnLines(index);
    line.PrnLines = GetRowPrnLinesNo(index, cXChar, lineHeight, freeLines, bodyWidth);
    line.Kind = kind;
    line.Row = index;
    QString rest = kind == 1 ? HeaderText(index) : RowText(index);
    // Cuts off one cell per pass. A separator at the end adds no empty cell, so "a;" gives one
    // cell and "a;;" two.
    while (!rest.isEmpty()) {
        const qsizetype p = rest.indexOf(Separator);
        QString text = p < 0 ? rest : rest.left(p);
        rest = p < 0 ? QString() : rest.mid(p + 1);
        auto *cell = static_cast<TTabCelData *>(line.AddCell());
        cell->BackColor = LineColors::clWhite;
        // A "%%" loses one sign, so "%%5" becomes "%5" on white. Other codes are removed whole; of
        // these only H and E colour the cell. A lone "%" stays as text.
        if (text.size() > 1 && text[0] == QLatin1Char('%')) {
            if (text[1] == QLatin1Char('%')) {
                text.remove(0, 1);
            } else {
                if (text[1] == QLatin1Char('H'))
                    cell->BackColor = LineColors::clYellow;
                else if (text[1] == QLatin1Char('E'))
                    cell->BackColor = LineColors::clRed;
                text.remove(0, 2);
            }
        }
        cell->AssignText(text);
        if (kind == 1)
            cell->Alignment = 2;
    }
    return &line;
}

// ----------------------------------------------------------------------------------- line drawing

namespace {
const QImage &HatchImage(bool tinted)
{
    static QImage plain;
    static QImage tint;
    // Both images are made on the first call and kept, so the tint stays that of the selection
    // colour at that time.
    if (plain.isNull()) {
        plain = HatchPattern().convertToFormat(QImage::Format_RGB32);
        tint = plain;
        const quint32 sel = quint32(ColorToRGB(qint32(StyleColor(QStringLiteral("St_Flat_Selection")))));
        for (int y = 0; y < tint.height(); ++y)
            for (int x = 0; x < tint.width(); ++x) {
                const quint32 pixel = QColorToColorValue(QColor(tint.pixel(x, y)));
                tint.setPixel(x, y, ColorValueToQColor(CombineColors(pixel, sel, 12)).rgb());
            }
    }
    return tinted ? tint : plain;
}

// QPainter draws both end points, so one pixel is taken off to make the end exclusive: 0 to 10
// covers pixels 0 to 9. VLine works alike, so cell edges can be passed as they are.
void HLine(QPainter &canvas, int x1, int x2, int y) { canvas.drawLine(x1, y, x2 - 1, y); }
void VLine(QPainter &canvas, int x, int y1, int y2) { canvas.drawLine(x, y1, x, y2 - 1); }
} // namespace

void TCustomTabData::DrawLine(qint32 index, QPainter &canvas, quint16 flags, QRect rect, TPaintLineData &data)
{
    const bool printing = flags & LineFlags::Printing;
    const bool header = flags & LineFlags::Header;
    // Edges as left/top inclusive, right/bottom just outside.
    const int top = rect.top();
    const int bottom = rect.top() + rect.height();
    int rightLimit = rect.left() + rect.width();
    // For printing, or without views, the text is fetched here and the right limit is lifted.
    // Otherwise the caller has to supply data.Text, beginning with the cell of data.FirstColumn,
    // and drawing stops at the right edge.
    if (printing || FViews.empty()) {
        data.Text = header ? HeaderText(index) : RowText(index);
        rightLimit = 0x7FFF;
    }
    const QString text = data.Text;
    if (text.isEmpty())
        return;
    // Half a character of padding on the left; the extra character in the cell width leaves the
    // same on the right. Vertically the text is centred: a 20-pixel line and a character height of
    // 15 give (21 - 15) / 2 = 3.
    const int x = data.CharWidth / 2;
    const int y = (bottom + 1 - top - data.CharHeight) / 2;
    qint32 col = printing ? -1 : data.FirstColumn - 1;
    quint16 style = flags;
    int left = rect.left();
    const QColor shadow = ColorValueToQColor(LineColors::clBtnShadow);
    const QColor highlight = ColorValueToQColor(LineColors::clBtnHighlight);
    TTabView *window = dynamic_cast<TTabView *>(data.Window);

    qsizetype cellStart = 0;
    bool firstCell = true;
    // The index runs to the text's size itself, so the end of the text closes the last cell, even
    // an empty one after a trailing separator.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != Separator)
            continue;
        const QStringView cell = QStringView(text).mid(cellStart, i - cellStart);
        ++col;
        QChar code = QLatin1Char(' ');
        int codeLength = 0;
        // A percent sign followed by a space is plain text with code length 0, and "%%" hides one
        // sign. Only a first cell without a code of its own takes over data.CellCode.
        if (cell.size() > 1 && cell[0] == QLatin1Char('%')) {
            code = cell[1];
            codeLength = code == QLatin1Char(' ') ? 0 : (code == QLatin1Char('%') ? 1 : 2);
        } else if (firstCell) {
            code = data.CellCode;
        }
        if (code == QLatin1Char('%'))
            code = QLatin1Char(' ');
        firstCell = false;
        // With a character width of 8, "%Habc" is (5 - 2 + 1) * 8 = 32 wide.
        const int right = left + (int(cell.size()) - codeLength + 1) * data.CharWidth;
        const QRect cellRect(left, top, right - left, bottom - top);
        const QString visible = cell.mid(codeLength).toString();
        bool border = true;
        const qint32 dataCol = DataColumn(col);

        if (printing) {
            canvas.setBrush(Qt::white);
            canvas.setPen(Qt::black);
            // A "-" cell prints no content but still gets its border.
            if (code != QLatin1Char('-')) {
                if (!DrawCell(canvas, index, dataCol, x, cellRect, style, border, data)) {
                    canvas.save();
                    canvas.setClipRect(cellRect, Qt::IntersectClip);
                    canvas.setPen(Qt::black);
                    if (PlainCellText)
                        canvas.drawText(left + x, top + y + canvas.fontMetrics().ascent(), visible);
                    else
                        MarkupTextOut(canvas, left + x, top + y, visible);
                    canvas.restore();
                }
            }
            // N leaves out the whole border and B the bottom line. The top line is drawn only for
            // C and H cells, headers and the first printed line; elsewhere the bottom line of the
            // row above serves as one.
            if (code != QLatin1Char('N') && border) {
                canvas.setPen(Qt::black);
                if (code != QLatin1Char('B'))
                    HLine(canvas, left, right + 1, bottom - 1);
                if (code == QLatin1Char('C') || code == QLatin1Char('H') || (flags & LineFlags::Header) ||
                    (flags & LineFlags::FirstPrintedLine))
                    HLine(canvas, left, right + 1, top);
                VLine(canvas, left, top, bottom);
                VLine(canvas, right, top, bottom);
            }
        } else {
            // The style lives on from cell to cell, so flags set by one cell's code must be
            // cleared again: this one here, GreenText at the end of the pass.
            if (code == QLatin1Char('D'))
                style |= LineFlags::OwnerDrawCode;
            else
                style &= ~LineFlags::OwnerDrawCode;
            quint32 textColor = data.TextColor;
            quint32 brush = data.BackColor;
            if (header) {
                brush = data.HeaderColor;
            } else if (code == QLatin1Char('H')) {
                brush = LineColors::clYellow;
            } else if (code == QLatin1Char('E')) {
                brush = LineColors::clRed;
                textColor = LineColors::clWhite;
            }
            const QColor grid =
                header || data.BackColor == LineColors::clBtnFace ? shadow : ColorValueToQColor(LineColors::clSilver);
            if (code == QLatin1Char('R'))
                textColor = LineColors::clRed;
            else if (code == QLatin1Char('G')) {
                textColor = LineColors::clGreen;
                style |= LineFlags::GreenText;
            } else if (code == QLatin1Char('X'))
                textColor = LineColors::clBlue;
            else if (code == QLatin1Char('P'))
                textColor = LineColors::clPurple;

            // These cells skip DrawCell, so owner drawing does not reach them.
            if (code == QLatin1Char('-')) {
                canvas.fillRect(cellRect, ColorValueToQColor(data.BackColor));
                canvas.fillRect(cellRect, QBrush(HatchImage(style & LineFlags::CurrentLine)));
            } else {
                // The fill range is tested with the shown column and replaces the background of H
                // and E cells too; the header and lines without a table window do not take it.
                if (!header && window && window->ViewInFillRange(index, col)) {
                    brush = FillRangeColor();
                    style |= LineFlags::FillRange;
                } else {
                    style &= ~LineFlags::FillRange;
                }
                // Brush and pen are set before DrawCell, since a handler may draw with them and
                // DrawCell may tint the brush; the fill below therefore reads the brush back
                // instead of using the local colour.
                canvas.setBrush(ColorValueToQColor(brush));
                canvas.setPen(ColorValueToQColor(textColor));
                if (!DrawCell(canvas, index, dataCol, x, cellRect, style, border, data)) {
                    // One pixel narrower than the cell, which keeps the column at right - 1 free
                    // for the grid line drawn below.
                    const QRect fill(left, top, qMax(0, right - left - 1), bottom - top);
                    canvas.fillRect(fill, canvas.brush().color());
                    canvas.save();
                    canvas.setClipRect(fill, Qt::IntersectClip);
                    canvas.setPen(ColorValueToQColor(textColor));
                    if (PlainCellText)
                        canvas.drawText(left + x, top + y + canvas.fontMetrics().ascent(), visible);
                    else
                        MarkupTextOut(canvas, left + x, top + y, visible);
                    canvas.restore();
                }
            }
            if (border && code != QLatin1Char('N')) {
                canvas.setPen(grid);
                if (code == QLatin1Char('E') || code == QLatin1Char('H'))
                    HLine(canvas, left, right, top - 1);
                // C closes the cell on its left as well, one pixel inside the neighbour; the top
                // line at top - 1 is left out for index 0, which has no row above it.
                if (code == QLatin1Char('C')) {
                    VLine(canvas, left - 1, top, bottom);
                    if (index > 0)
                        HLine(canvas, left, right, top - 1);
                }
                if (code != QLatin1Char('B'))
                    HLine(canvas, left, right, bottom - 1);
                VLine(canvas, right - 1, top, bottom);
            }
            if (style & LineFlags::Relief) {
                canvas.setPen(shadow);
                VLine(canvas, right - 1, top, bottom);
                canvas.setPen(highlight);
                VLine(canvas, left, top, bottom);
            } else if (header) {
                canvas.setPen(highlight);
                VLine(canvas, left, top, bottom);
                if (index == 0)
                    HLine(canvas, left, right - 1, top);
            }
            style &= ~LineFlags::GreenText;
        }
        left = right;
        cellStart = i + 1;
        // The cell crossing the right edge is still drawn in full, and only those behind it are
        // left out.
        if (right >= rightLimit)
            break;
    }
}

// ------------------------------------------------------------------------------------------ TTabData

void TTabData::ReloadData()
{
    QString line;
    GetHeaderLine(0, line);
    // Counted in the unmasked header line, so hidden columns are included, as SetColMask needs it.
    // An empty header still counts as one column.
    ColCount = qint32(line.count(Separator)) + 1;
}

TCustomTabData::TPreviewRunner &TCustomTabData::PreviewRunner()
{
    static TPreviewRunner runner;
    return runner;
}

bool TCustomTabData::PrintPreview(bool printHeader, const QString &name)
{
    TPrinterService *printers = PrinterService();
    if (!printers || printers->PrinterNames().isEmpty()) {
        WarningBox(3475);
        return false;
    }
    if (PreviewRunner())
        PreviewRunner()(*this, printHeader, name);
    // True only tells that a printer was found; without an installed runner no preview appears,
    // and the answer is the same.
    return true;
}
