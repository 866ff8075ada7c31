/*
 * Shows a list of objects as a table by linking a record to the object of the row asked for and
 * reading the record's fields. FQXDBRecord describes the columns and the header; FRowRecord
 * carries the row and is the same record unless a derived class sets another. Access to a body row
 * therefore goes through LinkRowRecord first, and the fields show that row only until the next
 * link. TDBTabData uses one record for its rows, while TDBTabDataEx asks an event for the record
 * and object of each. Changes of the columns drop the cached field lists and then pass through
 * FormatChanged, which reloads the table.
 */
#include "tables/DBTabData.h"

#include "controls/VisualServices.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/StreamableObject.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextFunctions.h"
#include "lib/text/TextLayout.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/record/QXDBRecord.h"
#include "tables/TabView.h"

#include <QPixmap>

#include <QPainter>

#include <cmath>

namespace {
// Asks the field's event for the one-character style of a cell. A handler that throws or leaves
// the code empty gives a null character, so building or painting the row goes on without a style.
QChar CellStyleCode(TCustomQXField *field)
{
    QChar code;
    if (field && field->OnGetTabCellStyle) {
        try {
            field->OnGetTabCellStyle(field, code);
        } catch (...) {
            code = QChar();
        }
    }
    return code.unicode() == 0 ? QChar() : code;
}
} // namespace

// ---------------------------------------------------------------------------------- cell records

quint8 TDBTabCelData::GetDisplayStyle() const { return Field ? quint8(Field->DisplayStyle()) : 0; }

quint8 TDBTabCelData::GetAlignment() const
{
    // The numbers are 0 for left, 1 for right and 2 for centred; header cells (kind 1) and cells
    // without a field are centred.
    if (GetKind() == 1 || !Field)
        return 2;
    switch (Field->Alignment()) {
    case TAlignmentEx::taRightJustify: return 1;
    case TAlignmentEx::taLeftJustify: return 0;
    default: return 2;
    }
}

// A cell that spans the row reports the span's width in place of its column's.
qint32 TDBTabCelData::GetWidth() const { return SpanWidth > 0 ? SpanWidth : Field ? Field->TabDisplayLength() : 0; }

qint32 TDBTabCelData::GetDecimals() const { return Field ? Field->GetDecimals() : 0; }

quint32 TDBTabCelData::GetFontColor() const
{
    // A header cell is coloured by whether its field is required. A body cell goes by its style
    // code, and the field's own colour is used only when the code is none of the letters below.
    if (GetKind() == 1)
        return Field && !Field->GetRequired() ? 0x008000 : LineColors::clWindowText;
    switch (Code.unicode()) {
    case 'E': return 0xFFFFFF;
    case 'G': return 0x008000;
    case 'P': return 0x800080;
    case 'R': return 0x0000FF;
    case 'X': return 0xFF0000;
    default: return Field ? quint32(Field->FontColor()) : LineColors::clWindowText;
    }
}

quint32 TDBTabCelData::GetBackColor() const
{
    if (GetKind() == 1)
        return LineColors::clSilver;
    // A background set on the field wins over the style code, so E and H show only where the field
    // has none. For the font it is the other way round: there the code wins.
    if (Field && quint32(Field->BackGroundColor()) != LineColors::clNone)
        return quint32(Field->BackGroundColor());
    if (Code == QLatin1Char('E'))
        return 0x0000FF;
    if (Code == QLatin1Char('H'))
        return 0x00FFFF;
    return LineColors::clNone;
}

QString TDBTabCelData::GetText() const
{
    if (!Field)
        return {};
    return GetKind() == 1 ? GetDisplayText() : Field->GetStyledText();
}

QString TDBTabCelData::GetDisplayText() const
{
    if (!Field)
        return {};
    if (GetKind() != 1)
        return StripMarkup(Field->GetText());
    const qint32 width = Field->TabDisplayLength();
    const QString caption = Field->TabCaption();
    // A caption is centred but not cut: 12 characters in a column of 8 keep their 12. Where the
    // column has no width, the caption's length sets it and the units line is centred to that.
    if (HeaderIndex == 0)
        return width > 0 ? CenterText(caption, qMax(int(caption.size()), int(width))) : caption;
    const QString units = Field->Units();
    return width > 0 ? CenterText(units, qMax(int(units.size()), int(width))) : CenterText(units, int(caption.size()));
}

quint8 TDBTabCelData::GetValueKind() const
{
    return GetKind() == 1 || !Field ? 1 : quint8(Field->GetDataKind());
}

void TDBTabCelData::GetValue(QVariant &value) const { value = Field ? Field->GetAsVariant() : QVariant(); }

void TDBTabCelData::GetExportValue(QVariant &value) const { GetValue(value); }

bool TDBTabCelData::IsEmpty() const { return !Field || Field->IsNull(); }

TCustomCelData *TDBTabLineData::AddCell()
{
    auto cell = std::make_unique<TDBTabCelData>();
    // The plain pointer is taken before the move, because afterwards the line owns the cell and
    // the unique_ptr is empty.
    TCustomCelData *result = cell.get();
    AddCellObject(std::move(cell));
    return result;
}

namespace {
// One line object serves all tables of this kind. Each GetLineData call clears and refills it, so
// a caller must be done with one line before it asks for the next, from this or another table.
TDBTabLineData &SharedDBLine()
{
    static TDBTabLineData line;
    return line;
}
} // namespace

// ------------------------------------------------------------------------------------ the table

TCustomDBTabData::TCustomDBTabData(QObject *owner) : TCustomTabData(owner) {}

TCustomLineData *TCustomDBTabData::GetLineData(qint32 index, qint32 cXChar, quint8 kind, qint32 lineHeight,
                                               qint32 freeLines, qint32 bodyWidth)
{
    TDBTabLineData &line = SharedDBLine();
    line.ClearCells();
    TCustomQXDBRecord *record = nullptr;
    if (kind == 1) {
        record = FQXDBRecord;
        // The first header line asks for two lines when a units line follows it, otherwise for
        // one.
        line.MinPrnLines = index == 0 ? 1 + (ShowUnits() ? 1 : 0) : 1;
        line.PrnLines = 1;
    } else {
        // Must come first: linking can also change which record is the row record, and the line
        // counts below are asked for the linked row.
        LinkRowRecord(index);
        record = FRowRecord;
        line.MinPrnLines = GetMinPrnLines(index);
        line.PrnLines = GetRowPrnLinesNo(index, cXChar, lineHeight, freeLines, bodyWidth);
    }
    line.Kind = kind;
    line.Row = index;
    if (!record)
        return &line;
    const qint32 span = kind == 1 ? 0 : SpanWidth(record);
    // A spanning row shows its first field alone, stretched over the line; header lines do not
    // span.
    const qint32 count = span > 0 ? qMin(1, record->GetShownCount()) : record->GetShownCount();
    for (qint32 i = 0; i < count; ++i) {
        auto *cell = static_cast<TDBTabCelData *>(line.AddCell());
        cell->Field = record->GetShownField(i);
        cell->SpanWidth = span;
        cell->Code = CellStyleCode(cell->Field);
        cell->HeaderIndex = kind == 1 ? index : 0;
        if (kind != 1 && cell->Code == QLatin1Char('-'))
            cell->Style.Kind = 3;
    }
    return &line;
}

qint32 TCustomDBTabData::SpanWidth(TCustomQXDBRecord *record)
{
    if (!record || record->ColumnSpan() <= 0)
        return 0;
    // The line width is measured on first need. The span covers at least the whole line: a span of
    // 10 in a line of 64 becomes 64, one of 80 stays 80.
    if (LineWidth <= 0)
        MeasureHeader();
    return qMax(record->ColumnSpan(), LineWidth);
}

void TCustomDBTabData::MeasureHeader()
{
    if (!FQXDBRecord) {
        TCustomTabData::MeasureHeader();
        return;
    }
    const qint32 count = FQXDBRecord->GetShownCount();
    // Neighbouring columns are one separator character apart: widths 10, 8 and 12 give 30 + 2 =
    // 32. The qMax keeps a table without columns at 0 instead of -1.
    qint32 width = qMax(0, count - 1);
    for (qint32 i = 0; i < count; ++i)
        width += FQXDBRecord->GetShownField(i)->TabDisplayLength();
    LineWidth = width;
}

TCustomDBTabData::~TCustomDBTabData()
{
    // The record has this table registered, so it has to be told before the table goes.
    if (TCustomQXDBRecord *old = FQXDBRecord.data())
        old->UnregisterTable(this);
}

void TCustomDBTabData::SetQXDBRecord(TCustomQXDBRecord *record)
{
    if (record == FQXDBRecord.data())
        return;
    if (TCustomQXDBRecord *old = FQXDBRecord.data())
        old->UnregisterTable(this);
    // Both pointers start on the same record, so linking a row also moves the record that
    // describes the header, until a derived class sets a separate row record.
    FQXDBRecord = record;
    FRowRecord = record;
    if (record)
        record->RegisterTable(this);
}

void TCustomDBTabData::SetVisibleAsRecord(bool value)
{
    FVisibleAsRecord = value;
    // Only switching on takes over the record's visibility; switching off leaves the table as it
    // is.
    if (value && FQXDBRecord)
        SetVisible(FQXDBRecord->GetVisible());
}

TCustomQXField *TCustomDBTabData::ShownField(TCustomQXDBRecord *record, qint32 col) const
{
    // The column counts shown columns, not all columns of the record. Callers may pass numbers
    // outside the range and get null.
    if (!record || col < 0 || col >= record->GetShownCount())
        return nullptr;
    return record->GetShownField(col);
}

TCustomQXField *TCustomDBTabData::CellField(qint32 row, qint32 col)
{
    // A row past the end has no field, while a negative row means the header and reads the column
    // record without linking. For a body row the call has a side effect: the row record afterwards
    // stands on that row.
    if (row >= GetCount())
        return nullptr;
    if (row < 0)
        return ShownField(FQXDBRecord, col);
    if (!LinkRowRecord(row))
        return nullptr;
    return ShownField(FRowRecord, col);
}

QObject *TCustomDBTabData::GetCellField(qint32 row, qint32 col) { return CellField(row, col); }

void TCustomDBTabData::FormatChanged(quint8 kind)
{
    // Only a kind containing 2 concerns the columns. Refresh passes 11, which is 8 + 2 + 1, and
    // hiding or showing a column passes 2; other kinds end here and do not reach the base class.
    if (!(kind & 2))
        return;
    StoreColMask(AllColumnsShown);
    if (FQXDBRecord)
        FQXDBRecord->DropVisibleFieldLists();
    // A separate row record keeps field lists of its own, which would still describe the old
    // columns during the reload below.
    if (FRowRecord && FRowRecord != FQXDBRecord)
        FRowRecord->DropVisibleFieldLists();
    ReloadData();
    TCustomTabData::FormatChanged(kind);
}

qint32 TCustomDBTabData::GetHeaderCount()
{
    const qint32 inherited = TCustomTabData::GetHeaderCount();
    // Header text entered by hand wins, be it several lines or a first line that is not blank.
    // Only without it is the header made from the fields' captions and units.
    if (inherited > 1 || !FQXDBRecord || !HeaderLines().value(0).trimmed().isEmpty())
        return inherited;
    return HeaderVisible() ? 1 + (ShowUnits() ? 1 : 0) : 0;
}

qint32 TCustomDBTabData::GetAllHeaderCount()
{
    const qint32 lines = qint32(HeaderLines().size());
    if (lines > 1 || !FQXDBRecord || !HeaderLines().value(0).trimmed().isEmpty())
        return lines;
    // Captions and units are counted separately here, so units alone give 1, whereas
    // GetHeaderCount adds the units line only to a visible header.
    return (Showheader() ? 1 : 0) + (ShowUnits() ? 1 : 0);
}

qint32 TCustomDBTabData::GetFormatColumnCount() { return FQXDBRecord ? FQXDBRecord->GetColumnCount() : 0; }

qint32 TCustomDBTabData::GetDataColumnCount() { return FQXDBRecord ? FQXDBRecord->GetShownCount() : 0; }

void TCustomDBTabData::GetHeaderLine(qint32 index, QString &text)
{
    // Entered header text is left to the base class, by the same rule as in the header counts.
    if (HeaderLines().size() > 1 || !FQXDBRecord || HeaderLines().value(0).trimmed().size() > 0) {
        TCustomTabData::GetHeaderLine(index, text);
        return;
    }
    QStringList cells;
    for (qint32 i = 0; i < FQXDBRecord->GetShownCount(); ++i) {
        TCustomQXField *field = FQXDBRecord->GetShownField(i);
        const qint32 width = field->TabDisplayLength();
        // Optional columns are marked with the style code G, whose font colour in GetFontColor is
        // the one given there to optional header cells.
        QString cell = field->GetRequired() ? QString() : QStringLiteral("%G");
        if (width > 0)
            cell += CenterText(index == 0 ? field->TabCaption() : field->Units(), width);
        else
            cell += index == 0 ? field->TabCaption() : CenterText(field->Units(), int(field->TabCaption().size()));
        cells << cell;
    }
    text = cells.join(Separator);
}

void TCustomDBTabData::GetLine(qint32 row, QString &text)
{
    if (OnGetLine) {
        TCustomTabData::GetLine(row, text);
        return;
    }
    text.clear();
    // A spanning row (a caption or separator line) shows itself without an object.
    const bool linked = LinkRowRecord(row);
    // TDBTabDataEx reports a row that has a record but no object as not linked; such a row gets
    // past here only if it spans. Other rows without a link give an empty line.
    if (!FRowRecord || (!linked && FRowRecord->ColumnSpan() <= 0))
        return;
    QStringList cells;
    const qint32 span = SpanWidth(FRowRecord);
    const qint32 count = span > 0 ? qMin(1, FRowRecord->GetShownCount()) : FRowRecord->GetShownCount();
    for (qint32 i = 0; i < count; ++i) {
        TCustomQXField *field = FRowRecord->GetShownField(i);
        const QChar code = CellStyleCode(field);
        const qint32 width = span > 0 ? span : field->TabDisplayLength();
        // A glyph has no text form, so blanks of the column's width stand in for it and keep the
        // following columns aligned.
        QString cell = field->DisplayStyle() == TDisplayStyle::dsGlyph
                           ? QString(qMax(0, width), QLatin1Char(' '))
                           : PadTextRight(span > 0 ? field->GetPlainText() : field->GetTabCellText(), width,
                                          !code.isNull() ? false : true);
        // Added after the padding, so the two characters of the style mark do not use up the
        // column's width.
        if (!code.isNull() && code.unicode() != 0)
            cell = QLatin1Char('%') + code + cell;
        cells << cell;
    }
    text = cells.join(Separator);
}

void TCustomDBTabData::GetCellEditText(qint32 row, qint32 col, QString &text)
{
    if (TCustomQXField *field = CellField(row, col))
        text = field->GetStyledText();
    else if (row >= 0 && LinkRowRecord(row))
        text.clear();
    // Comes last, with the field's text already in place as its starting value.
    TCustomTabData::GetCellEditText(row, col, text);
}

void TCustomDBTabData::GetCellEditOptions(qint32 row, qint32 col, qint32 &maxLen, quint16 &style, quint8 &btnStyle,
                                          void *&params)
{
    if (TCustomQXField *field = CellField(row, col)) {
        // A length of 0 on the field means no limit and is passed on as 0x8000.
        maxLen = field->MaxLength() == 0 ? 0x8000 : field->MaxLength();
        btnStyle = quint8(field->BtnStyle());
        if (field->GetReadOnly()) {
            // A read-only cell loses button styles 1 and 3 but keeps the others.
            if (btnStyle == 1 || btnStyle == 3)
                btnStyle = 0;
            style |= 0x100;
        }
        // The button gets flag 0x01 in the last column and 0x10 in the others, unless the caller
        // has already set one of the two (0x11 tests both).
        if (btnStyle != 0 && !(style & 0x11))
            style |= col == GetDataColumnCount() - 1 ? 0x01 : 0x10;
    }
    TCustomTabData::GetCellEditOptions(row, col, maxLen, style, btnStyle, params);
}

bool TCustomDBTabData::StoreCellText(TCustomQXField *field, const QString &text, const QString &upcase, qint32 row,
                                     qint32 col)
{
    // A handler takes the whole decision over: its answer is returned and the field is not written
    // here.
    if (OnCheckCell) {
        bool ok = true;
        OnCheckCell(this, row, col, upcase, text, ok);
        return ok;
    }
    // A missing or read-only field counts as success, so that the editor can be left although
    // nothing is stored.
    if (!field || field->GetReadOnly())
        return true;
    QString cell = text;
    if (field->CharCase() == TEditCharCase::ecUpperCase)
        cell = upcase;
    else if (field->CharCase() == TEditCharCase::ecLowerCase)
        cell = text.toLower();
    // Blank text skips the check and goes straight to the field.
    if (!IsBlankText(cell)) {
        const quint8 result = field->CheckText(cell, false, true);
        const quint8 level = LastCheckResult().Level;
        // A failed check blocks the text only if it left no level at all or one containing 4 or 8.
        // After a failure of level 1 or 2 the text is still stored.
        if (result != 0 && (level == 0 || (level & (4 | 8))))
            return false;
    }
    const QString before = field->GetStyledText();
    field->SetText(cell);
    // Text equal to the old one may bring no change notice from the field, so the row is repainted
    // explicitly.
    if (cell == before)
        InvalidateCells(0, row, 255, row, false);
    return true;
}

bool TCustomDBTabData::CheckCell(qint32 row, qint32 col, const QString &cellUpcase, const QString &cell)
{
    // A row that cannot be linked has nothing to store into, and the text is accepted as it is.
    if (!LinkRowRecord(row))
        return true;
    TCustomQXField *field = CellField(row, col);
    if (!field || !field->ReplacerCat())
        return StoreCellText(field, cell, cellUpcase, row, col);
    // An expansion of several TAB-separated values fills this column and the following ones.
    QString rest = field->ApplyReplacer(cell);
    bool ok = true;
    qint32 c = col;
    // Each round takes the text up to the next TAB. From column 3 the expansion "a", TAB, TAB, "b"
    // puts a into 3, a space into 4 and b into 5, and ends there because no TAB is left. The loop
    // also stops at the first value that is refused, leaving the earlier ones stored.
    while (ok) {
        const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
        QString part = tab < 0 ? rest : rest.left(tab);
        rest = tab < 0 ? QString() : rest.mid(tab + 1);
        if (part.isEmpty())
            part = QStringLiteral(" ");
        TCustomQXField *target = CellField(row, c);
        if (!target)
            break;
        ok = StoreCellText(target, part, part.toUpper(), row, c);
        if (rest.isEmpty() && tab < 0)
            break;
        ++c;
        // Values left over beyond the last column are dropped.
        if (!CellField(row, c))
            break;
        // The text ended with a TAB, so one more, empty value follows it: the next column is
        // blanked and the loop ends.
        if (rest.isEmpty()) {
            ok = StoreCellText(CellField(row, c), QStringLiteral(" "), QStringLiteral(" "), row, c);
            break;
        }
    }
    return ok;
}

QString TCustomDBTabData::SpinText(TCustomQXField *field, const QString &text, bool up, bool &beeped)
{
    beeped = false;
    const double increment = field ? field->GetIncrement() : UndefReal;
    // An empty result tells the caller that this field cannot be stepped.
    if (!field || IsUndefinedReal(increment))
        return {};
    const double minValue = field->GetLowLimit();
    const double maxValue = field->GetHighLimit();
    // Both limits have to be usable and in order; with one open end neither is applied.
    const bool ranged = maxValue >= minValue && maxValue < 1e17 && minValue > -1e17;
    double v = UndefReal;
    {
        // Holds back the parser's messages within this block, so that unfinished text in the
        // editor is simply treated as undefined.
        TShowMessagesScope quiet(false);
        if (!TryPlainTextToReal(text.trimmed(), v))
            v = UndefReal;
    }
    if (IsUndefinedReal(v)) {
        // Text that is no number is not stepped: the first click puts in the lower limit, or 0
        // without a range.
        v = ranged ? minValue : 0;
    } else if (std::fabs(increment) > 1e-300) {
        // Goes to the nearest multiple of the increment and then one step on. With an increment of
        // 0.5 the value 2.3 gives k = 5, that is 2.5, so up leads to 3.0 and down to 2.0. The test
        // above avoids dividing by an increment of 0.
        const double k = std::nearbyint(v / increment);
        v = up ? increment * k + increment : increment * k - increment;
        // Only the limit in the direction of the step is tested. Reaching past it sets the value
        // to the limit and asks the caller to beep.
        if (ranged && up && v > maxValue) {
            beeped = true;
            v = maxValue;
        } else if (ranged && !up && v < minValue) {
            beeped = true;
            v = minValue;
        }
    }
    return FormatReal(0, field->GetDecimals(), v).trimmed();
}

namespace {
// Shared by the up and down buttons. The event may do the step itself by clearing useDefault.
// Otherwise the new text goes only into the open editor; the field is not written here.
void SpinButton(TCustomDBTabData &table, const TCustomTabData::TCellButtonDownEvent &event, qint32 row, qint32 col,
                const QString &text, int x, int y, int w, int h, bool up)
{
    if (event) {
        bool useDefault = true;
        event(&table, row, table.DataColumn(col), x, y, w, h, text.trimmed(), useDefault);
        if (!useDefault)
            return;
    }
    TCustomQXField *field = table.CellField(row, table.DataColumn(col));
    bool beeped = false;
    const QString result = table.SpinText(field, text, up, beeped);
    if (beeped)
        ErrorBeep();
    if (result.isEmpty())
        return;
    // A handler replaces the search for a window; without one only the first view that is a table
    // window gets the text.
    if (table.OnSetEditorText)
        table.OnSetEditorText(result);
    else
        for (TTabView *view : table.Views())
            if (view->IsTableWindow()) {
                view->ViewSetEditorText(result);
                break;
            }
}
} // namespace

TTabView *TCustomDBTabData::FirstWindow() const
{
    for (TTabView *view : Views())
        if (view->IsTableWindow())
            return view;
    return nullptr;
}

std::function<void(const QString &)> TCustomDBTabData::EditorTextSetter(TCustomQXField *field) const
{
    const bool insert = field && field->SetTextMode() == TSetTextMode::stmInsert;
    // The returned function may be called after the table is gone, and the guarded pointer then
    // makes it do nothing. The window is looked up at the time of the call, while the insert mode
    // is fixed now.
    QPointer<const TCustomDBTabData> self(this);
    return [self, insert](const QString &text) {
        if (!self)
            return;
        if (TTabView *window = self->FirstWindow())
            window->ViewSetEditorText(text, insert);
    };
}

void TCustomDBTabData::CellPullDown(qint32 row, qint32 col, const QString &text, int x, int y, int w, int h)
{
    if (OnCellPullDown) {
        bool useDefault = true;
        // The event and the field lookup work with data columns, so the view's column number is
        // converted first.
        OnCellPullDown(this, row, DataColumn(col), x, y, w, h, text.trimmed(), useDefault);
        if (!useDefault)
            return;
    }
    TCustomQXField *field = CellField(row, DataColumn(col));
    if (!field)
        return;
    TTabView *window = FirstWindow();
    field->PullDown(window ? window->ViewEditor() : nullptr, text, x, y, w, h, EditorTextSetter(field), nullptr);
}

void TCustomDBTabData::CellHelp(QObject *editor, qint32 row, bool &showDefaultHelp, const QString &defaultHelp,
                                quint8 setTextMode, qint32 col)
{
    // The base class goes first; if it clears showDefaultHelp, the field's help is not tried.
    TCustomTabData::CellHelp(editor, row, showDefaultHelp, defaultHelp, setTextMode, col);
    if (!editor || !showDefaultHelp || row < 0 || col < 0)
        return;
    TCustomQXField *field = CellField(row, col);
    // The default help is switched off only when the field reports that it has shown its own.
    if (field && field->ShowHelp(editor, editor->property("text").toString(), EditorTextSetter(field), nullptr))
        showDefaultHelp = false;
}

void TCustomDBTabData::CellUpButton(qint32 row, qint32 col, const QString &text, int x, int y, int w, int h)
{
    SpinButton(*this, OnCellUpBtnDown, row, col, text, x, y, w, h, true);
}

void TCustomDBTabData::CellDownButton(qint32 row, qint32 col, const QString &text, int x, int y, int w, int h)
{
    SpinButton(*this, OnCellDownBtnDown, row, col, text, x, y, w, h, false);
}

qint32 TCustomDBTabData::MapErrorColumn(qint32 row, qint32 key)
{
    if (!LinkRowRecord(row) || !FRowRecord)
        return 0;
    TCustomQXField *field = FRowRecord->FindFieldByKey(key);
    const int index = field ? FRowRecord->ShownIndexOfField(field) : -1;
    // An unknown key or a hidden field leads to column 0, so the error still has a cell to point
    // at.
    return index < 0 ? 0 : index;
}

void TCustomDBTabData::Refresh()
{
    // FormatChanged reloads the data, which can lead back here; the flag ends such a nested call
    // at once.
    if (FRefreshing || Loading() || !FQXDBRecord)
        return;
    FRefreshing = true;
    try {
        FormatChanged(11);
    } catch (...) {
        // Without this reset one failed refresh would block all later ones.
        FRefreshing = false;
        throw;
    }
    FRefreshing = false;
}

void TCustomDBTabData::HideColumn(qint32 shownCol)
{
    // The field is fetched while the column number still matches the shown list; after the lists
    // are dropped the number may mean another column.
    TCustomQXField *field = ShownField(FQXDBRecord, shownCol);
    if (!field)
        return;
    field->SetVisibleByViewFormat(false);
    FQXDBRecord->DropVisibleFieldLists();
    // Editors are closed before the reload, because the columns behind the hidden one change their
    // numbers.
    CloseEditors(false);
    FormatChanged(2);
}

namespace {
// Finds the field next to a shown column and returns it only if it is hidden at present; a visible
// neighbour gives null, so there is nothing to show on that side. The lists are built first
// because an earlier change may have dropped them.
TCustomQXField *HiddenNeighbour(TCustomQXDBRecord *record, qint32 shownCol, bool left)
{
    if (!record)
        return nullptr;
    record->BuildVisibleFieldLists();
    TCustomQXField *field = left ? record->GetPrevColumnField(shownCol) : record->GetNextColumnField(shownCol);
    return field && !field->IsVisibleOnDevice(record->GetDisplayDevice()) ? field : nullptr;
}
} // namespace

void TCustomDBTabData::ShowColumnLeft(qint32 shownCol)
{
    if (TCustomQXField *field = HiddenNeighbour(FQXDBRecord, shownCol, true)) {
        field->SetVisibleByViewFormat(true);
        FQXDBRecord->DropVisibleFieldLists();
        FormatChanged(2);
    }
}

void TCustomDBTabData::ShowColumnRight(qint32 shownCol)
{
    if (TCustomQXField *field = HiddenNeighbour(FQXDBRecord, shownCol, false)) {
        field->SetVisibleByViewFormat(true);
        FQXDBRecord->DropVisibleFieldLists();
        FormatChanged(2);
    }
}

bool TCustomDBTabData::CanShowColumnLeft(qint32 shownCol) { return HiddenNeighbour(FQXDBRecord, shownCol, true); }

bool TCustomDBTabData::CanShowColumnRight(qint32 shownCol) { return HiddenNeighbour(FQXDBRecord, shownCol, false); }

// Paints one cell and answers whether it did; false leaves the cell to the default drawing. The
// table's own draw events come first. After that the cell is drawn as a header, a look-up entry, a
// glyph or picture, or plain text, and in each of these the field's OnDraw can take over.
bool TCustomDBTabData::DrawCell(QPainter &canvas, qint32 row, qint32 col, qint32 dX2Char, const QRect &rect,
                                quint16 style, bool &drawCellBorder, TPaintLineData &data)
{
    if ((OnOwnerDrawCellExt || OnOwnerDrawCell) &&
        TCustomTabData::DrawCell(canvas, row, col, dX2Char, rect, style, drawCellBorder, data))
        return true;
    const bool header = style & LineFlags::Header;
    // Linking happens only when the row changes, so the cells of one row painted in turn share a
    // single link. This relies on LinkRowRecord keeping FLinkedRow up to date.
    if (!header && FLinkedRow != row)
        LinkRowRecord(row);
    TCustomQXField *field = ShownField(header ? FQXDBRecord : FRowRecord, col);
    if (!field)
        return false;
    QRect r = rect.adjusted(0, 0, -1, 0);
    quint32 brush = QColorToColorValue(canvas.brush().color());
    quint32 font = QColorToColorValue(canvas.pen().color());
    const bool printing = style & LineFlags::Printing;
    if (!header && !(style & 0x208)) {
        const bool defaultShown = (style & LineFlags::GreenText) || field->IsNull();
        // Background and text colour are chosen separately. The background takes the field's own
        // colour first, then calculated, then optional; the text starts with the default-value
        // colour. A calculated field that is null thus gets the calculated background with
        // default-value text.
        if (quint32(field->BackGroundColor()) != LineColors::clNone && field->BackGroundColor() != 0 &&
            quint32(field->BackGroundColor()) != 0x1FFFFFFF)
            brush = quint32(field->BackGroundColor());
        else if (field->GetCalculated())
            brush = StyleColor(QStringLiteral("St_CalculatedValue"));
        else if (!defaultShown && !field->GetRequired())
            brush = StyleColor(QStringLiteral("St_NotRequiredValue"));
        if (defaultShown)
            font = StyleTextColor(QStringLiteral("St_DefaultValue"));
        else if (field->GetCalculated())
            font = StyleTextColor(QStringLiteral("St_CalculatedValue"));
        else if (!field->GetRequired())
            font = StyleTextColor(QStringLiteral("St_NotRequiredValue"));
        brush = quint32(NearestScreenColor(qint32(brush)));
        font = quint32(NearestScreenColor(qint32(font)));
    }
    if (style & LineFlags::CurrentLine) {
        const quint32 tint = quint32(
            NearestScreenColor(ShiftColor(qint32(StyleColor(QStringLiteral("St_Flat_Selection"))), -20, -20, -20)));
        // The tint is mixed into the colour chosen above instead of replacing it, so the kind of
        // value stays visible on the current line.
        brush = CombineColors(quint32(ColorToRGB(qint32(brush))), tint, 12);
    }
    if (!field->GetEnabled())
        style |= LineFlags::OwnerDrawCode;
    const QFontMetrics metrics(canvas.font(), canvas.device());
    // Centres the text vertically without rising above the cell: height 20 and text 14 give 3 + 1
    // - 1 = 3, while text taller than the cell gives 0 and starts at its top.
    const int textTop = r.top() + qMax(1, int(std::nearbyint((r.height() - metrics.height()) / 2.0)) + 1) - 1;
    const bool keepBack = style & 0x08;
    const int halfChar = int(std::nearbyint(dX2Char / 2.0));
    const quint32 textColor = (style & 0x180) ? LineColors::clGrayText : font;
    // No background is laid down when printing or when the style asks to keep what is there.
    auto fillBack = [&] {
        if (!keepBack && !printing)
            canvas.fillRect(r, ColorValueToQColor(brush));
    };
    // The field's own painter may take the cell over.
    auto ownerDrawn = [&] {
        if (!field->OnDraw)
            return false;
        bool useDefault = true;
        field->OnDraw(field, canvas, r, style, useDefault);
        return !useDefault;
    };
    const int itemAlignment = field->Alignment() == TAlignmentEx::taRightJustify  ? iaRight
                              : field->Alignment() == TAlignmentEx::taLeftJustify ? iaLeft
                                                                                  : iaCenter;
    const quint32 itemState = (style & 0x180) ? quint32(idsGrayed) : 0u;
    const TDisplayStyle displayStyle = field->DisplayStyle();
    canvas.save();
    // Applies until the restore at the end, so the branches below have to run through to it; an
    // early return would leave the clip on the canvas.
    canvas.setClipRect(r, Qt::IntersectClip);
    bool drawn = true;
    if (header) {
        if (!printing && !keepBack) {
            const qint32 rgb = ColorToRGB(qint32(brush));
            FillGradientVertical(canvas, r, quint32(ShiftColor(rgb, 100, 100, 100)), quint32(ShiftColor(rgb, -20, -20, -20)));
        }
        canvas.setBrush(Qt::NoBrush);
        if (!ownerDrawn()) {
            canvas.setPen(ColorValueToQColor(font));
            TTextRect area{r.left(), textTop, r.left() + r.width(), r.top() + r.height()};
            // For a header the row is the header line: 0 shows the caption, a later one the units.
            const QString text = row != 0 ? field->Units() : field->TabCaption();
            MarkupDrawText(canvas, text, -1, area, dtCenter);
        }
    } else if (field->GetDataKind() == QXDataKind::LookUp && field->LookUp() && field->TabTextDisplayStyle() == texds_Text &&
               !field->OnGetText) {
        // A look-up cell draws its entry; a value outside the list leaves the table's default drawing.
        TCustomLookUp *lookUp = field->LookUp();
        const qint32 value = field->GetAsInteger();
        // In vmItemIndex mode the value is itself the position in the list and only its range is
        // tested; in other modes it is an id that has to be searched.
        const int index = field->ValueMode() == TValueMode::vmItemIndex
                              ? (value >= 0 && value < lookUp->Count() ? value : -1)
                              : lookUp->IndexOfId(value);
        if (index < 0) {
            // Nothing has been painted yet, not even the background, when the cell is handed back.
            drawn = false;
        } else {
            fillBack();
            if (!ownerDrawn()) {
                canvas.setPen(ColorValueToQColor(textColor));
                const QRect inner = r.adjusted(dX2Char, halfChar, -dX2Char, -halfChar);
                lookUp->DrawItem(nullptr, canvas, halfChar, itemState, itemAlignment, inner,
                                 dX2Char * field->TabPictureWidth() * 2, index, displayStyle);
            }
        }
    } else if (displayStyle != TDisplayStyle::dsCaption && displayStyle != TDisplayStyle::dsIdStr &&
               displayStyle != TDisplayStyle::dsId) {
        // Glyph and picture styles: the value's glyph or picture, alone or with its text.
        fillBack();
        if (!ownerDrawn()) {
            canvas.setBrush(Qt::NoBrush);
            canvas.setPen(ColorValueToQColor(textColor));
            const QRect inner = r.adjusted(dX2Char, halfChar, -dX2Char, -halfChar);
            // With dX2Char 4 and a picture width of 3 this is 24; -1 tells the drawing routine
            // that the field sets no width.
            const int pictureWidth = field->TabPictureWidth() > 0 ? dX2Char * field->TabPictureWidth() * 2 : -1;
            QString text;
            // The pure glyph and picture styles leave the text empty, so that only the image is
            // drawn.
            if (displayStyle != TDisplayStyle::dsGlyph && displayStyle != TDisplayStyle::dsPicture)
                field->GetTextByDisplayStyle(displayStyle, text);
            const bool picture = displayStyle == TDisplayStyle::dsPicture || displayStyle == TDisplayStyle::dsCaptionPicture ||
                                 displayStyle == TDisplayStyle::dsIdStrPicture || displayStyle == TDisplayStyle::dsIdPicture;
            if (picture) {
                const TLookUpPicture shown = field->GetPicture();
                const QImage glyph = shown.Glyph && !shown.Glyph->isNull() ? shown.Glyph->toImage() : QImage();
                DrawSymbolCell(canvas, halfChar, inner, pictureWidth, itemState, itemAlignment, text.trimmed(),
                               shown.Item, glyph);
            } else {
                const QPixmap *glyph = field->GetGlyph();
                const QImage image = glyph && !glyph->isNull() ? glyph->toImage() : QImage();
                DrawTextWithGlyph(canvas, halfChar, inner, 0, image.isNull() ? -1 : pictureWidth, itemState,
                                  itemAlignment, text.trimmed(), image);
            }
        }
    } else {
        fillBack();
        if (!ownerDrawn()) {
            canvas.setPen(ColorValueToQColor(textColor));
            TTextRect area{r.left() + halfChar + 1, textTop, r.left() + r.width() - halfChar, r.top() + r.height()};
            const quint8 alignment = field->Alignment() == TAlignmentEx::taRightJustify  ? quint32(dtRight)
                                     : field->Alignment() == TAlignmentEx::taLeftJustify ? quint32(dtLeft)
                                                                                         : quint32(dtCenter);
            MarkupDrawText(canvas, field->GetStyledText().trimmed(), -1, area, alignment);
        }
    }
    canvas.restore();
    return drawn;
}

// Draws the whole table in one go, header lines first and then the rows, starting at the top left
// corner of rect. Right and bottom of rect are not read as limits; they are set at the end to
// where the drawing stopped.
void TCustomDBTabData::DrawGrid(QPainter &canvas, QRect &rect, int charWidth, int textHeight, int lineHeight)
{
    const int left = rect.left();
    const int top = rect.top();
    const int textOffset = int(std::nearbyint((lineHeight - textHeight) / 2.0));
    int right = left;
    int y = top;
    // Each cell draws its right and bottom border; the frame's top and left close it at the end.
    auto drawRow = [&](TCustomQXDBRecord *record, const std::function<void(TCustomQXField *, const QRect &)> &text) {
        int x = left;
        for (qint32 i = 0; record && i < record->GetShownCount(); ++i) {
            TCustomQXField *field = record->GetShownField(i);
            const QRect cell(x, y, charWidth * qMax(0, field->TabDisplayLength()), lineHeight);
            text(field, cell);
            canvas.drawLine(cell.left() + cell.width(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height());
            canvas.drawLine(cell.left(), cell.top() + cell.height(), cell.left() + cell.width(), cell.top() + cell.height());
            x += cell.width();
        }
        // Rows may differ in width, so the widest one sets the right edge of the frame.
        right = qMax(right, x);
        y += lineHeight;
    };
    if (FQXDBRecord && HeaderVisible())
        for (qint32 line = 0; line < GetHeaderCount(); ++line)
            drawRow(FQXDBRecord, [&](TCustomQXField *field, const QRect &cell) {
                TTextRect area{cell.left(), cell.top() + textOffset, cell.left() + cell.width(), cell.top() + cell.height()};
                MarkupDrawText(canvas, line != 0 ? field->Units() : field->TabCaption(), -1, area, dtCenter);
            });
    const int inset = int(std::nearbyint(charWidth / 2.0));
    for (qint32 row = 0; row < GetCount(); ++row) {
        const bool linked = LinkRowRecord(row);
        // A row that cannot be linked passes null: no cells are drawn, but the height still
        // advances by a line and the row stays blank.
        drawRow(linked ? FRowRecord.data() : nullptr, [&](TCustomQXField *field, const QRect &cell) {
            const quint32 alignment = field->Alignment() == TAlignmentEx::taRightJustify  ? quint32(dtRight)
                                      : field->Alignment() == TAlignmentEx::taLeftJustify ? quint32(dtLeft)
                                                                                          : quint32(dtCenter);
            TTextRect area{cell.left() + inset, cell.top() + textOffset, cell.left() + cell.width() - inset,
                           cell.top() + cell.height()};
            MarkupDrawText(canvas, field->GetTabCellText().trimmed(), -1, area, alignment);
        });
    }
    canvas.drawLine(left, top, right, top);
    canvas.drawLine(left, top, left, y);
    rect.setRight(right);
    rect.setBottom(y);
}

void TCustomDBTabData::CellEnter(qint32 row, qint32 col)
{
    if (FRowRecord && row >= 0 && row < GetCount()) {
        // Painting or measuring may have left the record on another row, so it is linked again
        // before its views are refreshed.
        LinkRowRecord(row);
        FRowRecord->RefreshViews(-1, true);
    }
    TCustomTabData::CellEnter(row, col);
}

// -------------------------------------------------------------------------------------- TDBTabData

TDBTabData::TDBTabData(QObject *owner) : TCustomDBTabData(owner) { SetVisibleAsRecord(true); }

void TDBTabData::SetQXDBRecord(TCustomQXDBRecord *record)
{
    // The base class makes this test as well, but without it here the refresh and the reset below
    // would run for an unchanged record.
    if (record == QXDBRecord())
        return;
    TCustomDBTabData::SetQXDBRecord(record);
    if (VisibleAsRecord() && record)
        SetVisible(record->GetVisible());
    Refresh();
    ResetViews();
}

bool TDBTabData::LinkRowRecord(qint32 row)
{
    TCustomQXDBRecord *record = QXDBRowRecord();
    if (!record)
        return false;
    // Stays null without a handler or an object. The record is then linked to nothing, yet the
    // answer is true; only a missing record makes it false.
    TStreamableObject *object = nullptr;
    if (OnGetRecordLinkedObject)
        OnGetRecordLinkedObject(this, row, object);
    {
        // Holds back record refreshes for this one link, since rows are also linked in passing,
        // for painting and measuring.
        TRecordRefreshSuspension suspended;
        record->LinkObjectF(object);
    }
    FLinkedRow = row;
    return true;
}

QObject *TDBTabData::GetRowObject(qint32 row)
{
    TStreamableObject *object = nullptr;
    if (OnGetRecordLinkedObject)
        OnGetRecordLinkedObject(this, row, object);
    // Asks for the object without moving the row record. An object that is not a QObject gives
    // null.
    return dynamic_cast<QObject *>(object);
}

TStreamableObject *TDBTabData::RowObject(int row) const
{
    TStreamableObject *object = nullptr;
    // The range is tested here, so the handler is not asked about rows that do not exist.
    if (row >= 0 && row < GetRowCount() && OnGetRecordLinkedObject)
        OnGetRecordLinkedObject(const_cast<TDBTabData *>(this), row, object);
    return object;
}

bool TDBTabData::RunRowEvent(const TLineEvent &event, int row)
{
    bool done = false;
    if (event) {
        // The old flags are saved whole and put back on both ways out, so a handler that triggers
        // another row event still finds the bit set afterwards.
        const quint32 saved = RowEventFlags;
        RowEventFlags |= 1;
        try {
            event(this, row, done);
        } catch (...) {
            RowEventFlags = saved;
            throw;
        }
        RowEventFlags = saved;
    }
    // The table counts as changed only when the handler reports the row as done; without a handler
    // nothing happens and the answer is false.
    if (done) {
        FChanged = true;
        InvalidateViews();
    }
    return done;
}

bool TDBTabData::InsertRow(int row) { return !DisableInsRow && RunRowEvent(OnInsRow, row); }

// Deleting needs an existing row, while inserting hands its row number to the handler untested.
bool TDBTabData::DeleteRow(int row) { return row >= 0 && row < GetRowCount() && RunRowEvent(OnDelRow, row); }

void TDBTabData::InvalidateViews()
{
    ++FInvalidations;
    TCustomDBTabData::InvalidateViews();
}

void TDBTabData::ResetViews()
{
    ++FResets;
    TCustomDBTabData::ResetViews();
}

// ------------------------------------------------------------------------------------ TDBTabDataEx

bool TDBTabDataEx::LinkRowRecord(qint32 row)
{
    // Cleared first, so that a handler that throws does not leave the previous row's record in
    // place.
    SetQXDBRowRecord(nullptr);
    TCustomQXDBRecord *record = nullptr;
    TStreamableObject *object = nullptr;
    if (OnGetRowRecordAndObject)
        OnGetRowRecordAndObject(this, row, record, object);
    SetQXDBRowRecord(record);
    // The record stays set even when the row has no object; GetLine needs it to show caption and
    // separator rows.
    if (!record || !object)
        return false;
    {
        TRecordRefreshSuspension suspended;
        record->LinkObjectF(object);
    }
    FLinkedRow = row;
    return true;
}

QObject *TDBTabDataEx::GetRowObject(qint32 row)
{
    TCustomQXDBRecord *record = nullptr;
    TStreamableObject *object = nullptr;
    if (OnGetRowRecordAndObject)
        OnGetRowRecordAndObject(this, row, record, object);
    return dynamic_cast<QObject *>(object);
}

qint32 TDBTabDataEx::GetMinPrnLines(qint32 index)
{
    if (OnGetMinPrnLines)
        return TCustomDBTabData::GetMinPrnLines(index);
    LinkRowRecord(index);
    const TCustomQXDBRecord *record = QXDBRowRecord();
    // The minimum comes from the record's Tag property, so different row records can ask for
    // different heights. A missing property or 0 means one line.
    const qint32 tag = record ? record->property("Tag").toInt() : 0;
    return tag == 0 ? 1 : tag;
}

void TDBTabDataEx::GetCellHint(qint32 row, qint32 col, QString &hint, const QString &defaultHint)
{
    if (OnGetHint) {
        TCustomDBTabData::GetCellHint(row, col, hint, defaultHint);
        return;
    }
    hint.clear();
    TCustomQXField *field = nullptr;
    // A header cell, or a cell of an empty table, takes its hint from the column record. A row
    // that cannot be linked leaves the hint empty.
    if (row < 0 || GetCount() == 0)
        field = ShownField(QXDBRecord(), col);
    else if (LinkRowRecord(row))
        field = ShownField(QXDBRowRecord(), col);
    if (field)
        hint = field->GetHint();
}
