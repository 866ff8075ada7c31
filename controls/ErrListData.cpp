/*
 * Carries diagnostics from their store to list controls, clipboard and printer. A set owns the
 * items; each view holds raw pointers to those that pass its level filter, so a changed set needs
 * a rebuild before the rows are read again. Rebuilding runs from the set to its registered views
 * and from each view to its bound controls. A program-wide nesting counter holds back Refresh,
 * while a new set, filter or display switch rebuilds at once.
 */
#include "controls/ErrListData.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"
#include "platform/WaitCursor.h"
#include "records/lookups/LookUp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

namespace {

int &ListUpdateCounter()
{
    static int counter = 0;
    return counter;
}

constexpr qint64 KMaxClipboardChars = 0x40000000;
constexpr qint32 KFileHelpContext = 100;

QString PlainText(const QString &text) { return MarkupToUnicode(text, true); }

QString NumberPrefix(qint32 number) { return QString::number(number) + QLatin1Char(')'); }

} // namespace

// The hooks start as empty functions; calling an empty std::function throws, so a caller tests the
// hook first.
TErrListWindowHooks &ErrListWindowHooks()
{
    static TErrListWindowHooks hooks;
    return hooks;
}

void BeginListUpdate() { ++ListUpdateCounter(); }

// Only lowers the count: refreshes skipped meanwhile are not made up for, so the caller refreshes
// after the last End. A surplus call at 0 is ignored; a negative count would swallow the next
// Begin.
void EndListUpdate()
{
    if (ListUpdateCounter() > 0)
        --ListUpdateCounter();
}

bool IsListUpdating() { return ListUpdateCounter() > 0; }

// Fills lines greedily: with width 5, "ab cd efghijk" gives "ab cd", "efghi" and "jk". Runs of
// blanks shrink to one. An empty text still yields one empty line, which PrintedLines needs
// because it takes the first line unchecked.
QStringList SplitAtBlanks(const QString &text, int width)
{
    QStringList lines;
    // With a width of 0 the cutting loop below would never shorten the word and so never end.
    width = std::max(1, width);
    QString line;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString word : words) {
        while (word.size() > width) {
            // The line begun so far is closed first to keep the text in order; the rest of the cut
            // word then opens a line that later words may join.
            if (!line.isEmpty()) {
                lines << line;
                line.clear();
            }
            lines << word.left(width);
            word = word.mid(width);
        }
        if (line.isEmpty())
            line = word;
        else if (line.size() + 1 + word.size() <= width)
            line += QLatin1Char(' ') + word;
        else {
            lines << line;
            line = word;
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

// ---- TErrData

TErrData::TErrData(QObject *owner) : TLinesDataSource(owner) { Items.reserve(100); }

// Runs while the views' guarded pointers are still set, so each view signs off and drops its links
// before the items are freed. The loop needs a copy because signing off erases from FViews.
TErrData::~TErrData()
{
    for (TErrListData *view : std::vector<TErrListData *>(FViews))
        view->SetErrData(nullptr);
}

void TErrData::SetShowCheckBox(bool on)
{
    // std::exchange stores the new value and answers the old one, so the views are rebuilt only on
    // a real change. This goes past the update counter, as it does not use Refresh.
    if (std::exchange(FShowCheckBox, on) != on)
        RebuildViews();
}

void TErrData::SetShowHelpBtn(bool on)
{
    if (std::exchange(FShowHelpBtn, on) != on)
        RebuildViews();
}

void TErrData::SetShowUnderline(bool on)
{
    if (std::exchange(FShowUnderline, on) != on)
        RebuildViews();
}

void TErrData::SetShowErrNumber(bool on)
{
    if (std::exchange(FShowErrNumber, on) != on)
        RebuildViews();
}

void TErrData::RebuildViews()
{
    // A copy again, since a rebuild notifies controls and signal receivers, which may add or
    // remove views.
    for (TErrListData *view : std::vector<TErrListData *>(FViews))
        view->Rebuild();
}

void TErrData::Refresh()
{
    if (IsListUpdating())
        return;
    ListUpdateCounter() = 0;
    RebuildViews();
}

int TErrData::CheckItem(TLinesItem *item, bool clearFirst)
{
    const int worst = Writer.CheckItem(item, clearFirst);
    // Set before Refresh, so that whoever reacts to the rebuild already sees the item the
    // diagnostics belong to.
    CheckedItem = item;
    Refresh();
    return worst;
}

int TErrData::CheckItemResults(TLinesItem *item, bool clearFirst)
{
    const int worst = Writer.CheckItemResults(item, clearFirst);
    CheckedItem = item;
    Refresh();
    return worst;
}

void TErrData::Clear()
{
    Writer.Reset();
    CheckedItem = nullptr;
    Items.clear();
    // The views still point at the items just freed. If updates are held back, their rows must not
    // be read until a later Refresh.
    Refresh();
}

TErrorItem *TErrData::ItemAt(int index) const
{
    return index >= 0 && index < Count() ? Items[size_t(index)].get() : nullptr;
}

void TErrData::AddView(TErrListData *view)
{
    // Every rebuild of a view registers it anew, so one already listed is skipped.
    if (view && std::find(FViews.begin(), FViews.end(), view) == FViews.end())
        FViews.push_back(view);
}

void TErrData::RemoveView(TErrListData *view) { std::erase(FViews, view); }

void TErrData::GetRowText(qint32 index, QString &text)
{
    const TErrorItem *item = ItemAt(index);
    text = item ? item->GetText() : QString();
}

// Works in two passes: the first strips the markup and adds up the length, the second joins the
// rows into a string reserved once. Each row counts its number, its text and 3 for tab, CR and LF.
// For "ab" and "c" the size is 1 + 6 + 5 = 12, one more than the text's 11 characters.
QString TErrData::ClipboardText() const
{
    QStringList texts;
    texts.reserve(Count());
    qint64 size = 1;
    for (int i = 0; i < Count(); ++i) {
        texts << PlainText(Items[size_t(i)]->GetText());
        size += QString::number(i + 1).size() + texts.last().size() + 3;
        // Checked per row, so an oversized set is refused before the joined string is allocated.
        if (size > KMaxClipboardChars)
            throw EErrListError(LoadNumberedText(199764));
    }
    QString text;
    // Each row adds at least 4, so the size stays at 1 only for a set without items.
    if (size <= 1)
        return text;
    text.reserve(qsizetype(size));
    for (int i = 0; i < Count(); ++i) {
        text += QString::number(i + 1);
        text += QLatin1Char('\t');
        text += texts[i];
        text += QStringLiteral("\r\n");
    }
    return text;
}

// An empty set leaves the clipboard as it is and answers false. The size error from ClipboardText
// passes through to the caller.
bool TErrData::CopyToClipboard(QObject *)
{
    TWaitCursor cursor;
    const QString text = ClipboardText();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (text.isEmpty() || !clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

// ---- TErrFileData

void TErrFileData::SetFilename(const QString &name)
{
    FFilename = name;
    Load();
}

void TErrFileData::Load()
{
    Items.clear();
    if (!FFilename.trimmed().isEmpty()) {
        std::unique_ptr<TObjectStream> stream;
        try {
            stream = TObjectStream::CreateFile(199823, FFilename, &ErrorsFileVerInfo(), fmOpenRead);
            const qint64 size = stream->GetSize();
            // Records are appended one by one, so those read before a failure stay in the list and
            // the notice follows them.
            while (stream->GetPosition() < size)
                Items.push_back(TErrorItem::Load(*stream));
        } catch (...) {
            Items.push_back(TErrorItem::WithHelp(KNoErrorsFileNotice, KFileHelpContext));
        }
        try {
            stream.reset();
        } catch (...) {
        }
    }
    // A blank file name ends here too, so the set holds at least one row after loading.
    if (Items.empty())
        Items.push_back(std::make_unique<TErrorItem>(KNoErrorsNotice));
    Refresh();
}

// ---- TErrListViewFormat

TErrListViewFormat::TErrListViewFormat(TErrListData *view) : TCustomItemViewVisibilityFormat(nullptr), FView(view)
{
    ErrNumberVisibilityFormat = new TErrItemVisibilityFormat(nullptr, -1, 69053, 69054);
    ErrNumberVisibilityFormat->SetParentFormat(this);
    LevelsViewFormat = new TLabelViewFormat(nullptr, -1, 69055, 69056);
    LevelsViewFormat->SetParentFormat(this);
    LegendVisibilityFormat = new TErrItemVisibilityFormat(nullptr, -1, 69051, 69052);
    LegendVisibilityFormat->SetParentFormat(this);
}

TErrListViewFormat::~TErrListViewFormat()
{
    // The level rows are this format's own; a node only detaches its children.
    while (LevelsViewFormat->ChildCount() > 0)
        delete LevelsViewFormat->ChildFormat(LevelsViewFormat->ChildCount() - 1);
    for (TCustomItemViewFormat *child : {static_cast<TCustomItemViewFormat *>(ErrNumberVisibilityFormat),
                                         static_cast<TCustomItemViewFormat *>(LevelsViewFormat),
                                         static_cast<TCustomItemViewFormat *>(LegendVisibilityFormat)})
        delete child;
}

QString TErrListViewFormat::GetCaption() const
{
    TErrData *data = FView ? FView->ErrData() : nullptr;
    if (data && !data->Caption.isEmpty())
        return data->Caption;
    return LoadNumberedText(69049);
}

// Looks for the set's own hint, then its caption; the numbered default text is left for a set with
// neither, or no set.
QString TErrListViewFormat::GetHint() const
{
    TErrData *data = FView ? FView->ErrData() : nullptr;
    if (data && !data->Hint.isEmpty())
        return data->Hint;
    if (data && !data->Caption.isEmpty())
        return GetCaption();
    return LoadNumberedText(69050);
}

// A guarded pointer, so it turns null when the look-up is deleted and BuildLevelRows then finds no
// default levels.
QPointer<TCustomLookUp> &TErrListViewFormat::DefaultLevelsLookUp()
{
    static QPointer<TCustomLookUp> levels;
    return levels;
}

void TErrListViewFormat::BuildLevelRows()
{
    // Takes the last child each time; the loop ends because a deleted node leaves its parent's
    // child list.
    while (LevelsViewFormat->ChildCount() > 0)
        delete LevelsViewFormat->ChildFormat(LevelsViewFormat->ChildCount() - 1);
    if (TCustomLookUp *levels = LevelsLookUp ? LevelsLookUp : DefaultLevelsLookUp().data()) {
        for (int i = 0; i < levels->GetCount(); ++i) {
            auto *row = new TCustomLookUpItemViewVisibilityFormat(nullptr);
            row->SetLookUpItem(levels->GetItem(i));
            row->SetParentFormat(LevelsViewFormat);
        }
    }
    // Only this one bit is changed, so the node's other flags survive. It must also be cleared, as
    // an earlier call without entries may have set it.
    TVisibilityInFormatControl flags = LevelsViewFormat->VisibilityInFormatControl();
    if (LevelsViewFormat->ChildCount() == 0)
        flags |= IvBit(iv_NoVsibleInFormat);
    else
        flags &= TVisibilityInFormatControl(~IvBit(iv_NoVsibleInFormat));
    LevelsViewFormat->SetVisibilityInFormatControl(flags);
}

// ---- TErrListData

TErrListData::TErrListData(QObject *owner) : TLinesDataSource(owner) {}

// The set keeps raw pointers to its views, so a view has to sign off before it goes.
TErrListData::~TErrListData()
{
    if (FErrData)
        FErrData->RemoveView(this);
}

// Signs off from the old set here; signing on to the new one happens in Rebuild. Null is allowed
// and leaves the view without rows.
void TErrListData::SetErrData(TErrData *data)
{
    if (FErrData == data)
        return;
    if (FErrData)
        FErrData->RemoveView(this);
    FErrData = data;
    Rebuild();
}

// Switching off keeps the format object with its levels, so switching on again brings the same
// filter back. The rows do not change until the next Rebuild.
void TErrListData::SetHasViewFormat(bool on)
{
    FHasViewFormat = on;
    if (on && !FViewFormat)
        FViewFormat = std::make_unique<TErrListViewFormat>(this);
}

// Answers the stored levels even while the format is switched off; Rebuild tests that switch
// itself.
TMsgLevelSet TErrListData::ErrorLevelsVisiblity() const
{
    return FViewFormat ? FViewFormat->ErrorLevelsVisiblity : TMsgLevelSet::All();
}

void TErrListData::SetErrorLevelsVisiblity(TMsgLevelSet levels)
{
    SetHasViewFormat(true);
    FViewFormat->ErrorLevelsVisiblity = levels;
    Rebuild();
}

// Row numbers count only visible numbered rows: of three numbered items with the second filtered
// out, the first gets 1 and the third 2. Links from before the call are invalid afterwards.
void TErrListData::Rebuild()
{
    FLinks.clear();
    AllClasses = VisibleClasses = TMsgLevelSet();
    TErrData *data = FErrData.data();
    if (data) {
        FLinks.reserve(data->Items.size());
        const bool filter = FHasViewFormat && FViewFormat;
        const TMsgLevelSet visible = ErrorLevelsVisiblity();
        qint32 numbered = 0;
        for (const auto &item : data->Items) {
            const TMsgLevel level = item->GetMsgLevel();
            // The notice is no diagnostic. Counted here, it would make AllFilteredOut report
            // hidden messages when its level is filtered out.
            if (!item->IsNoErrorsNotice())
                AllClasses.Include(level);
            if (filter && !visible.Contains(level))
                continue;
            VisibleClasses.Include(level);
            TErrorItemLink link;
            link.Item = item.get();
            if (item->IsNumbered())
                link.RowNumber = ++numbered;
            FLinks.push_back(link);
        }
        data->AddView(this);
    }
    // Reset before the controls are told, so that they start from the first row.
    FocusedRow = 0;
    for (TErrListControlLink *control : std::vector<TErrListControlLink *>(FControls))
        control->ViewRebuilt();
    emit Rebuilt();
}

QString TErrListData::RowText(int index) const
{
    return index >= 0 && index < RowCount() ? FLinks[size_t(index)].Item->GetText() : QString();
}

TErrorItemLink *TErrListData::LinkAt(int index)
{
    return index >= 0 && index < RowCount() ? &FLinks[size_t(index)] : nullptr;
}

bool TErrListData::HasMessages() const { return RowCount() > 0 && !FLinks.front().Item->IsNoErrorsNotice(); }

// The following rows take the new state of this row instead of being flipped one by one. With
// depths 1, 2, 3, 1, toggling row 0 sets rows 0 to 2 and stops at row 3. Only visible rows are
// reached; filtered-out diagnostics keep their state.
bool TErrListData::ToggleChecked(int row)
{
    TErrorItemLink *link = LinkAt(row);
    if (!link || !link->Item->IsCheckable())
        return false;
    const bool checked = !link->Item->IsChecked();
    link->Item->SetChecked(checked);
    const quint16 depth = link->Item->Depth;
    for (int i = row + 1; i < RowCount() && FLinks[size_t(i)].Item->Depth > depth; ++i)
        FLinks[size_t(i)].Item->SetChecked(checked);
    return true;
}

// Uses the view's row number, whereas the set's ClipboardText counts all items, so the two can
// differ under a filter.
QString TErrListData::CopyText(int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    const TErrorItemLink &link = FLinks[size_t(row)];
    QString text;
    if (link.Item->IsNumbered() && FErrData && FErrData->ShowErrNumber())
        text = NumberPrefix(link.RowNumber) + QLatin1Char(' ');
    return text + PlainText(link.Item->GetText());
}

QString TErrListData::CopyAllText() const
{
    QString text;
    for (int i = 0; i < RowCount(); ++i)
        text += CopyText(i) + QStringLiteral("\r\n");
    return text;
}

void TErrListData::AddControl(TErrListControlLink *control)
{
    if (control && std::find(FControls.begin(), FControls.end(), control) == FControls.end())
        FControls.push_back(control);
}

void TErrListData::RemoveControl(TErrListControlLink *control) { std::erase(FControls, control); }

// Searches from the control bound last; without a focused one that last control is the answer, and
// null when none is bound.
TErrListControlLink *TErrListData::ActiveControl() const
{
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if ((*it)->ControlHasFocus())
            return *it;
    return FControls.empty() ? nullptr : FControls.back();
}

void TErrListData::ShowActiveError()
{
    if (TErrListControlLink *control = ActiveControl())
        control->ShowError();
}

void TErrListData::CopyActiveRow()
{
    if (TErrListControlLink *control = ActiveControl())
        control->CopyRow();
}

void TErrListData::CopyAllRows()
{
    if (TErrListControlLink *control = ActiveControl())
        control->CopyAll();
}

qint32 TErrListData::PrintWidthFor(qint32 pageWidth, qint32 charWidth)
{
    if (pageWidth <= 0 || charWidth <= 0)
        return 80;
    // Sets three characters aside for "n)" and the blank after it: a page width of 700 and a
    // character width of 7 give 100 - 2 - 1 = 97.
    return std::max(1, pageWidth / charWidth - int(QStringLiteral("n)").size()) - 1);
}

QStringList TErrListData::PrintedLines(int row, qint32 width) const
{
    if (row < 0 || row >= RowCount())
        return {};
    const TErrorItemLink &link = FLinks[size_t(row)];
    QStringList lines = SplitAtBlanks(PlainText(link.Item->GetText()), width);
    // The number is put on after splitting, so the first line is longer than Width by this prefix.
    if (FErrData && FErrData->ShowErrNumber() && link.Item->IsNumbered())
        lines.first().prepend(NumberPrefix(link.RowNumber) + QLatin1Char(' '));
    return lines;
}

// Stores the line width that DrawLine later splits with, so it has to run before the drawing;
// otherwise the counted and the drawn lines may differ.
qint32 TErrListData::GetRowPrnLinesNo(qint32 index, qint32 cXChar, qint32, qint32, qint32 bodyWidth)
{
    PrintLineWidth = PrintWidthFor(bodyWidth, cXChar);
    return qint32(PrintedLines(index, PrintLineWidth).size());
}

void TErrListData::DrawLine(qint32 index, QPainter &canvas, quint16, QRect rect, TPaintLineData &data)
{
    const QStringList lines = PrintedLines(index, PrintLineWidth);
    const int height = data.CharHeight > 0 ? data.CharHeight : canvas.fontMetrics().height();
    int y = rect.top();
    for (const QString &line : lines) {
        canvas.drawText(QRect(rect.left(), y, rect.width(), height), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += height;
    }
}
