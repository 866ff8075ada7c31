/*
 * Keeps a label style as field items and three groups of rows, streams it, and measures, lays out
 * and paints labels from it. Rows own controls, controls point at the style's items, and items
 * point at fields of a record, so items are read before rows, and rows are cleared before items.
 * Load takes its record from SetLoadingRecord, which has to be called beforehand. MeasureConstants
 * supplies the sizes on which GroupFrames, DrawRows, DrawLabel and Layout build; Layout also
 * leaves in rows and controls the rectangles that the hit tests read.
 */
#include "graph/module/CatLabelStyleItem.h"

#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/module/DM_CatLabelStyles.h"
#include "graph/shapes/LabelObject.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TLabelFieldItem, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TLabelFieldControl, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TLabelRow, TLinesItem)
ZRG_STREAM_CLASS(TCatLabelStyleItem, TSDCatItem, 727)

namespace {

constexpr qint64 KTextStandardStyle = 67457;     // "STANDARD"
constexpr qint64 KTextStandardStyleHint = 67458; // "Standart-Beschriftungsstil."

// The least bytes a stored field item, row and control name take.
constexpr qint64 KMinItemBytes = 6;
constexpr qint64 KMinRowBytes = 8;
constexpr qint64 KMinNameBytes = 2;

// The record that Load binds its items to, shared by the styles being loaded. The QPointer becomes
// null if the record is deleted, and the items then load without fields.
QPointer<TCustomQXDBRecord> GLoadingRecord;

// Refuses a count that the rest of the stream cannot hold, before a loop starts allocating for it.
// With 60 bytes left and 6 bytes per entry, 10 passes and 11 throws. minBytes must be a true lower
// bound, or valid data would be rejected. When BytesLeft is negative the upper check is skipped
// and just negative counts throw.
qint32 ReadCount(TObjectStream &stream, qint64 minBytes)
{
    const qint32 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    if (count < 0 || (left >= 0 && count > left / minBytes))
        throw EObjectStream(osTruncated, {stream.GetPosition(), qint64(count), left});
    return count;
}

// A null field counts as not shown, so items whose field name the record lacks are dropped by the
// same test as hidden ones.
bool IsShown(const TCustomQXField *field) { return field && field->GetVisible() && field->GetColumnVisible(); }

bool IsSeparator(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char(':') || c == QLatin1Char('='); }

// Halves round away from zero: 5.5 gives 6 and -5.5 gives -6.
qint32 RoundHalf(double v) { return qint32(std::lround(v)); }

// Red sits in the lowest byte and blue in the third, so 0x0000FF is pure red.
QColor ColorOfBgr(qint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Frames that carry on over the rows below, and the rows that continue one.
bool OpensFrame(qint32 style) { return style == 2 || style == 3 || style == 6 || style == 8; }
// Style 3 hands its sides down to the next row but isn't a start: GroupFrames does not look ahead
// from it, because it normally takes its own sides from the row above.
bool StartsFrame(qint32 style) { return style == 2 || style == 6 || style == 8; }
bool ContinuesFrame(qint32 style) { return style == 3 || style == 4 || style == 7 || style == 9; }

} // namespace

// ------------------------------------------------------------------ TLabelFieldItem

TLabelFieldItem::TLabelFieldItem() = default;
TLabelFieldItem::TLabelFieldItem(TCustomQXField *field) : FField(field) {}
TLabelFieldItem::~TLabelFieldItem() = default;

void TLabelFieldItem::LoadFor(TCustomQXDBRecord *record, TObjectStream &stream)
{
    const QString name = stream.ReadString();
    // Without a record or a matching field the item stays fieldless, yet its values are still read
    // below, so the stream stands at the next item afterwards.
    FField = record ? record->FindFieldByNameIndexed(name) : nullptr;
    DM_CatLabelStyles().R_Item->LoadItemFieldValues(stream, this);
}

void TLabelFieldItem::Store(TObjectStream &stream)
{
    stream.WriteString(FieldName());
    DM_CatLabelStyles().R_Item->StoreItemFieldValues(stream, this);
}

QString TLabelFieldItem::FieldName() const { return FField ? FField->objectName() : QString(); }

// Exchanges the field in use with the one parked in FTempField; a second call brings the first
// field back.
void TLabelFieldItem::SwapFields() { std::swap(FField, FTempField); }

bool TLabelFieldItem::IsOrphan() const { return !FField || !FField->Record(); }

QString TLabelFieldItem::GetDisplayText() const
{
    TCustomQXField *field = FField.data();
    if (!field)
        return {};
    const QString value = field->GetText().trimmed();
    // Hiding drops the texts before and after, the caption and the units along with the value.
    // Without the flag they are shown around an empty value.
    if (FHideIfEmpty && value.isEmpty())
        return {};
    QString text = FTextBefore + value + FTextAfter;
    // A blank separates the caption from the text unless the text before already starts with a
    // blank, colon or equals sign. Caption "DN" and value "50" give "DN 50"; with "=" as the text
    // before they give "DN=50".
    if (FAddTabCaption) {
        const QString caption = field->GetTabCaption();
        if (!caption.isEmpty())
            text = (FTextBefore.isEmpty() || !IsSeparator(FTextBefore.front())) ? caption + QLatin1Char(' ') + text
                                                                                : caption + text;
    }
    // The same rule at the other end: the last character of the text after decides, so "50" and
    // "mm" give "50 mm", while a text after that ends in a blank gets no second one.
    if (FAddUnits) {
        const QString units = field->GetUnits();
        if (!units.isEmpty())
            text = (FTextAfter.isEmpty() || !IsSeparator(FTextAfter.back())) ? text + QLatin1Char(' ') + units
                                                                             : text + units;
    }
    return text;
}

void TLabelFieldItem::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &item = static_cast<TLabelFieldItem &>(target);
    // The copy refers to the same field, which neither item owns here. The field parked in
    // FTempField isn't carried over.
    item.FField = FField;
    item.FTextBefore = FTextBefore;
    item.FTextAfter = FTextAfter;
    item.FHideIfEmpty = FHideIfEmpty;
    item.FAddTabCaption = FAddTabCaption;
    item.FAddUnits = FAddUnits;
}

// ------------------------------------------------------------------ TLabelFieldControl

TLabelFieldControl::TLabelFieldControl() = default;
TLabelFieldControl::TLabelFieldControl(TLabelFieldItem *item) : FItem(item) {}
TLabelFieldControl::~TLabelFieldControl() = default;

void TLabelFieldControl::LoadFor(TCatLabelStyleItem *style, TObjectStream &stream)
{
    const QString name = stream.ReadString();
    // The name is looked up among the items the style holds at this moment, so they must be
    // complete before rows are read. A name that isn't found leaves the control without an item,
    // and TLabelRow::LoadFor drops it.
    FItem = style ? style->FindFieldItem(name) : nullptr;
}

void TLabelFieldControl::Store(TObjectStream &stream) { stream.WriteString(FItem ? FItem->FieldName() : QString()); }

QString TLabelFieldControl::GetDisplayText() const { return FItem ? FItem->GetDisplayText() : QString(); }

// TrimStart and TrimEnd are set by TCatLabelStyleItem::Layout according to the control's place in
// its row, so the result depends on the last layout.
QString TLabelFieldControl::GetTrimmedText() const
{
    QString text = GetDisplayText();
    if (TrimStart && TrimEnd)
        return text.trimmed();
    if (TrimStart) {
        qsizetype i = 0;
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        return text.mid(i);
    }
    if (TrimEnd) {
        qsizetype n = text.size();
        while (n > 0 && text.at(n - 1).isSpace())
            --n;
        return text.left(n);
    }
    return text;
}

void TLabelFieldControl::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    // The copy still points at the source's item. TCatLabelStyleItem::CopyFieldsTo redirects it to
    // the copied style's item afterwards; a row copied on its own keeps pointing into the source
    // style.
    static_cast<TLabelFieldControl &>(target).FItem = FItem;
}

// ------------------------------------------------------------------ TLabelRow

TLabelRow::TLabelRow() = default;
TLabelRow::~TLabelRow() = default;

void TLabelRow::LoadFor(TCatLabelStyleItem *style, TObjectStream &stream)
{
    DM_CatLabelStyles().R_Row->LoadItemFieldValues(stream, this);
    const qint32 count = ReadCount(stream, KMinNameBytes);
    for (qint32 i = 0; i < count; ++i) {
        auto control = std::make_unique<TLabelFieldControl>();
        control->LoadFor(style, stream);
        TLabelFieldItem *item = control->GetLabelField();
        // The control has been read in full by now, so leaving it out does not disturb the
        // position in the stream.
        if (item && item->GetField() && item->GetField()->GetVisible())
            FControls.push_back(std::move(control));
    }
}

void TLabelRow::Store(TObjectStream &stream)
{
    DM_CatLabelStyles().R_Row->StoreItemFieldValues(stream, this);
    stream.WriteInteger(qint32(FControls.size()));
    for (const auto &control : FControls)
        control->Store(stream);
}

QString TLabelRow::GetDisplayText() const
{
    QString text;
    for (const auto &control : FControls) {
        const QString part = control->GetDisplayText();
        // An empty part adds no blank, so the parts "A", "" and "B" give "A B" with a single
        // blank.
        if (!text.isEmpty() && !part.isEmpty())
            text += QLatin1Char(' ');
        text += part;
    }
    return FDelSpaces ? text.trimmed() : text;
}

QString TLabelRow::GetDXFDisplayText() const { return MarkupToUnicode(GetDisplayText(), true); }

bool TLabelRow::IsEmptyRow() const
{
    // One control without an item, or whose item isn't hidden when empty, keeps the row from
    // counting as empty even if it shows no text. A row without controls is empty.
    for (const auto &control : FControls) {
        const TLabelFieldItem *item = control->GetLabelField();
        if (!item || !item->GetHideIfEmpty())
            return false;
    }
    return GetDisplayText().trimmed().isEmpty();
}

TLabelFieldControl *TLabelRow::GetControl(qint32 index) const
{
    return index >= 0 && index < GetControlCount() ? FControls[size_t(index)].get() : nullptr;
}

// Takes ownership of the control. The index is clamped, so -1 inserts at the front and a too large
// one appends; null is ignored.
void TLabelRow::InsertControl(qint32 index, TLabelFieldControl *control)
{
    if (!control)
        return;
    index = std::clamp(index, 0, GetControlCount());
    FControls.insert(FControls.begin() + index, std::unique_ptr<TLabelFieldControl>(control));
}

qint32 TLabelRow::IndexOfControl(const TLabelFieldControl *control) const
{
    for (size_t i = 0; i < FControls.size(); ++i)
        if (FControls[i].get() == control)
            return qint32(i);
    return -1;
}

bool TLabelRow::RemoveControl(TLabelFieldControl *control)
{
    std::unique_ptr<TLabelFieldControl> taken(TakeControl(control));
    return taken != nullptr;
}

// Hands ownership to the caller, or returns null if the control isn't in this row. The pointer is
// released before the erase, which would otherwise delete the control. RemoveControl builds on
// this and deletes what it gets.
TLabelFieldControl *TLabelRow::TakeControl(TLabelFieldControl *control)
{
    const qint32 index = IndexOfControl(control);
    if (index < 0)
        return nullptr;
    TLabelFieldControl *taken = FControls[size_t(index)].release();
    FControls.erase(FControls.begin() + index);
    return taken;
}

void TLabelRow::RemoveItem(const TLabelFieldItem *item)
{
    // Runs backwards so that an erase doesn't shift controls still to be checked; several controls
    // may show the same item.
    for (qint32 i = GetControlCount() - 1; i >= 0; --i)
        if (FControls[size_t(i)]->GetLabelField() == item)
            FControls.erase(FControls.begin() + i);
}

TLabelFieldControl *TLabelRow::ControlAt(const QPoint &point) const
{
    // Bounds are those of the last Layout call, so the point has to be in the coordinates used
    // there.
    for (const auto &control : FControls)
        if (control->Bounds.contains(point))
            return control.get();
    return nullptr;
}

void TLabelRow::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &row = static_cast<TLabelRow &>(target);
    row.FControls.clear();
    for (const auto &control : FControls)
        row.FControls.emplace_back(CopyOf(*control));
    row.FAlign = FAlign;
    row.FBorderStyle = FBorderStyle;
    row.FWholeRowBorder = FWholeRowBorder;
    row.FDelSpaces = FDelSpaces;
}

// ------------------------------------------------------------------ TCatLabelStyleItem

TCatLabelStyleItem::TCatLabelStyleItem() = default;
TCatLabelStyleItem::~TCatLabelStyleItem()
{
    // Controls refer to the items: rows go first.
    for (auto &rows : FRows)
        rows.clear();
}

void TCatLabelStyleItem::SetLoadingRecord(TCustomQXDBRecord *record) { GLoadingRecord = record; }
TCustomQXDBRecord *TCatLabelStyleItem::LoadingRecord() { return GLoadingRecord.data(); }

void TCatLabelStyleItem::Load(TObjectStream &stream)
{
    TSDCatItem::Load(stream);
    for (auto &rows : FRows)
        rows.clear();
    FItems.clear();
    FRecord = LoadingRecord();
    FRealRecord = nullptr;
    FDisplayStyle = stream.ReadByte();
    const qint32 count = ReadCount(stream, KMinItemBytes);
    for (qint32 i = 0; i < count; ++i) {
        auto item = std::make_unique<TLabelFieldItem>();
        item->LoadFor(FRecord, stream);
        // Entries are judged after being read in full, which keeps the stream in step. Of two
        // entries for the same field name the first one stays.
        if (IsShown(item->GetField()) && !FindFieldItem(item->FieldName()))
            FItems.push_back(std::move(item));
    }
    // Has to run before the rows are read, because their controls look up items by field name.
    AddMissingFieldItems();
    for (auto &rows : FRows) {
        const qint32 rowCount = ReadCount(stream, KMinRowBytes);
        for (qint32 i = 0; i < rowCount; ++i) {
            auto row = std::make_unique<TLabelRow>();
            row->LoadFor(this, stream);
            rows.push_back(std::move(row));
        }
    }
    for (qint32 i = GetItemCount() - 1; i >= 0; --i)
        if (!IsShown(FItems[size_t(i)]->GetField()))
            DeleteItem(FItems[size_t(i)].get());
    // The stored symbol serves as a key: the comparison is case-sensitive, and on a match both
    // symbol and description are replaced by the numbered texts.
    if (GetSymbol() == QLatin1String("STANDARD")) {
        SetSymbol(LoadNumberedText(KTextStandardStyle));
        SetDescription(LoadNumberedText(KTextStandardStyleHint));
    }
}

void TCatLabelStyleItem::Store(TObjectStream &stream)
{
    TSDCatItem::Store(stream);
    stream.WriteByte(FDisplayStyle);
    stream.WriteInteger(qint32(FItems.size()));
    for (const auto &item : FItems)
        item->Store(stream);
    // An empty group still writes its zero, since Load reads one count per group in this same
    // order.
    for (const auto &rows : FRows) {
        stream.WriteInteger(qint32(rows.size()));
        for (const auto &row : rows)
            row->Store(stream);
    }
}

void TCatLabelStyleItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDCatItem::CopyFieldsTo(target);
    auto &style = static_cast<TCatLabelStyleItem &>(target);
    for (auto &rows : style.FRows)
        rows.clear();
    style.FRecord = FRecord;
    style.FRealRecord = FRealRecord;
    style.FItems.clear();
    for (const auto &item : FItems)
        style.FItems.emplace_back(CopyOf(*item));
    style.FDisplayStyle = FDisplayStyle;
    for (int g = 0; g < 3; ++g)
        for (const auto &row : FRows[g]) {
            TLabelRow *copy = CopyOf(*row);
            // The copy's controls show the copy's items.
            for (qint32 i = 0; i < copy->GetControlCount(); ++i) {
                TLabelFieldControl *control = copy->GetControl(i);
                // Items were copied in order, so a control that shows item 3 of the source gets
                // item 3 of the copy. A control whose item isn't in the source's list ends up with
                // none.
                const qint32 index = IndexOfItem(control->GetLabelField());
                control->SetLabelField(index >= 0 ? style.GetItem(index) : nullptr);
            }
            style.FRows[g].emplace_back(copy);
        }
}

TLabelFieldItem *TCatLabelStyleItem::GetItem(qint32 index) const
{
    return index >= 0 && index < GetItemCount() ? FItems[size_t(index)].get() : nullptr;
}

qint32 TCatLabelStyleItem::IndexOfItem(const TLabelFieldItem *item) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == item)
            return qint32(i);
    return -1;
}

TLabelFieldItem *TCatLabelStyleItem::FindFieldItem(const QString &fieldName) const
{
    // Items whose field has been deleted are passed over, so an empty name cannot match them.
    for (const auto &item : FItems)
        if (item->GetField() && item->FieldName() == fieldName)
            return item.get();
    return nullptr;
}

// The first item stands for the whole style; a style without items doesn't count as an orphan.
bool TCatLabelStyleItem::IsOrphan() const { return !FItems.empty() && FItems.front()->IsOrphan(); }

void TCatLabelStyleItem::SwapFields()
{
    for (auto &item : FItems)
        item->SwapFields();
}

TLabelFieldControl *TCatLabelStyleItem::FindControlOfField(const TCustomQXField *field) const
{
    for (const auto &rows : FRows)
        for (const auto &row : rows)
            for (qint32 i = 0; i < row->GetControlCount(); ++i) {
                TLabelFieldControl *control = row->GetControl(i);
                if (control->GetLabelField() && control->GetLabelField()->GetField() == field)
                    return control;
            }
    return nullptr;
}

TLabelRow *TCatLabelStyleItem::FindRowOfControl(const TLabelFieldControl *control) const
{
    for (const auto &rows : FRows)
        for (const auto &row : rows)
            if (row->IndexOfControl(control) >= 0)
                return row.get();
    return nullptr;
}

// Hits just the extent of the row's text as set by Layout; RowBandAt takes the full width of the
// group, so it also finds the row from the blank space beside a short text.
TLabelRow *TCatLabelStyleItem::RowAt(const QPoint &point) const
{
    for (const auto &rows : FRows)
        for (const auto &row : rows)
            if (QRect(row->TextLeft, row->Top, row->TextWidth, row->Height).contains(point))
                return row.get();
    return nullptr;
}

TLabelRow *TCatLabelStyleItem::RowBandAt(const QPoint &point) const
{
    for (const auto &rows : FRows)
        for (const auto &row : rows)
            if (QRect(row->BandLeft, row->Top, row->BandWidth, row->Height).contains(point))
                return row.get();
    return nullptr;
}

void TCatLabelStyleItem::RemoveControl(TLabelFieldControl *control)
{
    if (TLabelRow *row = FindRowOfControl(control))
        row->RemoveControl(control);
}

void TCatLabelStyleItem::DeleteItem(TLabelFieldItem *item)
{
    const qint32 index = IndexOfItem(item);
    if (index < 0)
        return;
    // The controls go before the item they point at; the other order would leave them with
    // dangling pointers.
    for (auto &rows : FRows)
        for (auto &row : rows)
            row->RemoveItem(item);
    FItems.erase(FItems.begin() + index);
}

// Does nothing when the record is already the current one, so the user's rows survive. Otherwise
// the items go together with their controls, existing rows stay, and each group gets one more
// blank row. A null record leaves the style without items.
void TCatLabelStyleItem::ResetForRecord(TCustomQXDBRecord *record)
{
    if (record == FRecord.data())
        return;
    while (!FItems.empty())
        DeleteItem(FItems.back().get());
    FRecord = record;
    for (auto &rows : FRows)
        rows.push_back(std::make_unique<TLabelRow>());
    if (record)
        for (int i = 0; i < record->GetFieldCount(); ++i)
            if (TCustomQXField *field = record->GetField(i); IsShown(field))
                FItems.push_back(std::make_unique<TLabelFieldItem>(field));
}

void TCatLabelStyleItem::UseSampleRecord(TCustomQXDBRecord *record)
{
    // The real record is saved on the first switch only: going from record A to sample B and then
    // to sample C still leaves A for RestoreRecord. The items keep their fields here; exchanging
    // those is the job of SwapFields.
    if (!FRealRecord)
        FRealRecord = FRecord;
    FRecord = record;
}

void TCatLabelStyleItem::RestoreRecord()
{
    if (FRealRecord) {
        FRecord = FRealRecord;
        FRealRecord = nullptr;
    }
}

void TCatLabelStyleItem::AddMissingFieldItems()
{
    if (!FRecord)
        return;
    for (int i = 0; i < FRecord->GetFieldCount(); ++i) {
        TCustomQXField *field = FRecord->GetField(i);
        if (!IsShown(field) || FindFieldItem(field->objectName()))
            continue;
        // The new item goes to its field's index, capped at the end of the list: field 7 with
        // three items present is appended as the fourth. Fields are visited in ascending order, so
        // earlier gaps are filled first.
        const qint32 at = std::min(i, GetItemCount());
        FItems.insert(FItems.begin() + at, std::make_unique<TLabelFieldItem>(field));
    }
}

// The byte 255 stands for "not set" in memory and in the stream, and is translated to UndefInt for
// callers.
qint32 TCatLabelStyleItem::GetDisplayStyle() const { return FDisplayStyle == 255 ? UndefInt : qint32(FDisplayStyle); }

void TCatLabelStyleItem::SetDisplayStyle(qint32 value)
{
    // Values that don't fit a byte become "not set" instead of wrapping: 300 and -1 both store
    // 255.
    FDisplayStyle = (value == UndefInt || value < 0 || value > 255) ? 255 : quint8(value);
}

// ------------------------------------------------------------------ layout

namespace {

bool Counts(const TLabelRow &row, bool countEmpty) { return countEmpty || !row.IsEmptyRow(); }

QString RowText(const TLabelRow &row, bool dxf) { return dxf ? row.GetDXFDisplayText() : row.GetDisplayText(); }

// The frame extent of a row from its alignment (x, w: the group).
void AlignedExtent(const TLabelRow &row, qint32 textWidth, qint32 x, qint32 w, qint32 g, qint32 &left, qint32 &right)
{
    // Leaves g free on both sides of the aligned text. With x 10, w 100, text width 40 and g 5,
    // centring gives 35 to 85 around text at 40 to 80, and right alignment gives 65 to 115 around
    // text at 70 to 110.
    switch (row.GetAlign()) {
    case TLabelRow::alCentre:
        left = x + (w - textWidth) / 2 - g;
        break;
    case TLabelRow::alRight:
        left = x + w - g - textWidth;
        break;
    default:
        left = x - g;
        break;
    }
    right = left + textWidth + 2 * g;
}

// A whole-row border spans the group plus g on both sides, whatever the text width; other rows
// follow their alignment.
void OwnExtent(const TLabelRow &row, qint32 textWidth, qint32 x, qint32 w, qint32 g, qint32 &left, qint32 &right)
{
    if (row.GetWholeRowBorder()) {
        left = x - g;
        right = x + w + g;
    } else {
        AlignedExtent(row, textWidth, x, w, g, left, right);
    }
}

// Offset of the text inside the group: 30 for centred text 40 wide in a group of 100, 60 for
// right-aligned text. AlignedExtent uses the same rule, so text and frame stay together.
qint32 AlignShift(qint32 align, qint32 w, qint32 t)
{
    if (align == TLabelRow::alCentre)
        return (w - t) / 2;
    if (align == TLabelRow::alRight)
        return w - t;
    return 0;
}

} // namespace

TLabelLayoutConstants TCatLabelStyleItem::MeasureConstants(QPainter &painter, bool countEmpty, bool dxf) const
{
    TLabelLayoutConstants c;
    // The heights derive from a sample with an ascender and a descender. For a text height of 20,
    // P is 1, H is 20 + 2 = 22 and G is 22 / 4 = 5.5, rounded to 6. The lower limit of 1 keeps
    // padding and gaps from vanishing with tiny fonts.
    const qint32 textHeight = MarkupTextHeight(painter, QStringLiteral("Wy"));
    c.P = std::max(1, RoundHalf(0.05 * textHeight));
    c.H = textHeight + 2 * c.P;
    c.G = std::max(1, RoundHalf(c.H / 4.0));
    c.W = 0;
    qint32 counted[3] = {0, 0, 0};
    for (int g = 0; g < 3; ++g)
        for (const auto &row : FRows[g]) {
            // Rows left out here must also be left out by GroupFrames and DrawRows, or the group
            // heights would no longer match the rows drawn.
            if (!Counts(*row, countEmpty))
                continue;
            ++counted[g];
            const qint32 width = MarkupTextWidth(painter, RowText(*row, dxf));
            if (g == grSide)
                c.S = std::max(c.S, width);
            else
                c.W = std::max(c.W, width);
        }
    // Even a label without text stays at least as wide as one row is high, so its shelf keeps a
    // visible length.
    c.W = std::max(c.W, c.H);
    c.TopHeight = c.H * counted[grTop];
    c.BottomHeight = c.H * counted[grBottom];
    c.SideHeight = c.H * counted[grSide];
    c.HasSide = counted[grSide] > 0;
    if (c.HasSide)
        c.S = std::max(c.S, MarkupTextWidth(painter, QStringLiteral("W")));
    return c;
}

std::vector<TLabelFrame> TCatLabelStyleItem::GroupFrames(QPainter &painter, TGroup group, qint32 x, qint32 y,
                                                         qint32 w, bool countEmpty) const
{
    const TLabelLayoutConstants c = MeasureConstants(painter, countEmpty);
    struct TEntry {
        const TLabelRow *Row;
        TGroup Group;
        qint32 Width;
        bool Empty;
    };
    // Top and bottom rows form one chain: frames carry on from the top group into the bottom group.
    std::vector<TEntry> chain;
    auto addGroup = [&](TGroup g) {
        for (const auto &row : FRows[g])
            if (Counts(*row, countEmpty))
                chain.push_back({row.get(), g, MarkupTextWidth(painter, row->GetDisplayText()), row->IsEmptyRow()});
    };
    if (group == grSide) {
        addGroup(grSide);
    } else {
        addGroup(grTop);
        addGroup(grBottom);
    }
    // Frames are worked out for the full chain even though one group is returned. The calls for
    // the top and bottom groups thus reach the same sides for a frame that crosses between them,
    // provided both pass the same x and w.
    std::vector<TLabelFrame> frames(chain.size());
    for (size_t i = 0; i < chain.size(); ++i) {
        const TLabelRow &row = *chain[i].Row;
        TLabelFrame &frame = frames[i];
        frame.Style = row.GetBorderStyle();
        // A row without a border keeps its place in the list, because callers match frames to
        // counted rows by position.
        if (frame.Style == 0)
            continue;
        if (row.GetWholeRowBorder()) {
            frame.Left = x - c.G;
            frame.Right = x + w + c.G;
        } else if (ContinuesFrame(frame.Style) && i > 0 && OpensFrame(frames[i - 1].Style)) {
            // The row above has its final sides by now, including any widening, so copying them
            // makes the vertical lines meet.
            frame.Left = frames[i - 1].Left;
            frame.Right = frames[i - 1].Right;
        } else {
            AlignedExtent(row, chain[i].Width, x, w, c.G, frame.Left, frame.Right);
            // A frame that starts here must enclose the rows that continue it, so it takes the
            // widest extent among them. An own extent of 35 to 85 followed by a row of 20 to 70
            // gives 20 to 85, which the next row then copies. The search stops at the first row
            // that doesn't continue a frame.
            if (StartsFrame(frame.Style))
                for (size_t j = i + 1; j < chain.size() && ContinuesFrame(chain[j].Row->GetBorderStyle()); ++j) {
                    qint32 left = 0, right = 0;
                    OwnExtent(*chain[j].Row, chain[j].Width, x, w, c.G, left, right);
                    frame.Left = std::min(frame.Left, left);
                    frame.Right = std::max(frame.Right, right);
                }
        }
    }
    // The requested group's frames, placed from y.
    std::vector<TLabelFrame> result;
    qint32 rowY = y;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (chain[i].Group != group)
            continue;
        TLabelFrame frame = frames[i];
        // y is the top of the text and the box begins P above it, so neighbouring boxes touch.
        // With y 10, P 1 and H 22 the first box runs from 9 to 31 and the second begins at 31.
        frame.Top = rowY - c.P;
        frame.Bottom = frame.Top + c.H;
        result.push_back(frame);
        rowY += c.H;
    }
    return result;
}

// h and p are the H and P of MeasureConstants. Style 0 and unknown styles give an empty path, so
// drawing it leaves no mark.
QPainterPath TCatLabelStyleItem::FramePath(const TLabelFrame &frame, qint32 h, qint32 p)
{
    const qreal l = frame.Left, r = frame.Right, t = frame.Top, b = frame.Bottom;
    QPainterPath path;
    auto polygon = [&path](std::initializer_list<QPointF> points) {
        path.addPolygon(QPolygonF(QList<QPointF>(points)));
        path.closeSubpath();
    };
    switch (frame.Style) {
    case 1:
        polygon({{l, b}, {l, t}, {r, t}, {r, b}, {l, b}});
        break;
    case 2:
        polygon({{l, b}, {l, t}, {r, t}, {r, b + 1}});
        break;
    case 3:
        path.moveTo(l, t);
        path.lineTo(l, b);
        path.moveTo(r, t);
        path.lineTo(r, b);
        break;
    case 4:
        polygon({{l, t}, {l, b}, {r, b}, {r, t - 1}});
        break;
    case 5:
        // The box is h high, so a radius of h / 2 turns both ends into half circles.
        path.addRoundedRect(QRectF(l, t, r - l, b - t), h / 2.0, h / 2.0);
        break;
    case 6:
    case 7:
    case 8:
    case 9: {
        const qreal R = RoundHalf(h / 2.0);
        const qreal k = std::max(1, RoundHalf(h / 4.0));
        // The shape rounded at the top; styles 7 and 9 mirror it top to bottom.
        QList<QPointF> points = {{l, b},         {l, b - p},     {l, b + p - R}, {l, b - R},
                                 {l, b - R - k}, {l + R - k, t}, {l + R, t},     {l + R + p, t},
                                 {r - R - p, t}, {r - R, t},     {r + k - R, t}, {r, t + R - k},
                                 {r, t + R},     {r, t + R + p}, {r, b - p},     {r, b}};
        if (frame.Style == 8 || frame.Style == 9)
            points.append({{r - p, b}, {l + p, b}, {l, b}});
        // Mirrors about the middle of the box: with t 9 and b 31, a point at y 9 moves to 31 and
        // one at 31 to 9.
        if (frame.Style == 7 || frame.Style == 9)
            for (QPointF &point : points)
                point.setY(t + b - point.y());
        path.moveTo(points[0]);
        // The first point is the start, and three further points make one cubic curve. The 16
        // points give five curves, and the three added for styles 8 and 9 give a sixth that runs
        // along the edge opposite the rounding.
        for (qsizetype i = 1; i + 2 < points.size(); i += 3)
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
        path.closeSubpath();
        break;
    }
    default:
        break;
    }
    return path;
}

void TCatLabelStyleItem::DrawRows(QPainter &painter, TGroup group, qint32 x, qint32 y, qint32 w, bool countEmpty)
{
    const TLabelLayoutConstants c = MeasureConstants(painter, countEmpty);
    const std::vector<TLabelFrame> frames = GroupFrames(painter, group, x, y, w, countEmpty);
    size_t index = 0;
    for (const auto &row : FRows[group]) {
        if (!Counts(*row, countEmpty))
            continue;
        // GroupFrames returned one frame per counted row, so the index may advance only after the
        // uncounted rows were skipped.
        const TLabelFrame &frame = frames[index++];
        // An empty row that counts gets neither frame nor text, but still takes up its height
        // below.
        if (!row->IsEmptyRow()) {
            painter.drawPath(FramePath(frame, c.H, c.P));
            const QString text = row->GetDisplayText();
            const qint32 t = MarkupTextWidth(painter, text);
            MarkupTextOut(painter, x + AlignShift(row->GetAlign(), w, t), y, text);
        }
        y += c.H;
    }
}

// Stores for rows and controls the geometry that RowAt, RowBandAt and ControlAt test against.
// Empty rows aren't counted, and y is the line between the top and bottom groups. With dxf set,
// the row texts are the converted ones.
TLabelLayoutConstants TCatLabelStyleItem::Layout(QPainter &painter, qint32 x, qint32 y, bool dxf)
{
    const TLabelLayoutConstants c = MeasureConstants(painter, false, dxf);
    const qint32 blank = MarkupTextWidth(painter, QStringLiteral(" "));
    auto place = [&](TLabelRow &row, qint32 groupLeft, qint32 groupWidth, qint32 top) {
        row.Text = RowText(row, dxf);
        row.Empty = row.IsEmptyRow();
        row.Top = top;
        row.Height = c.H;
        row.BandLeft = groupLeft;
        row.BandWidth = groupWidth;
        // An empty row gets a text area H wide at the left edge of its group. It takes no height
        // in the group, as placeGroup doesn't advance past it.
        if (row.Empty) {
            row.TextLeft = groupLeft;
            row.TextWidth = c.H;
        } else {
            row.TextWidth = MarkupTextWidth(painter, row.Text);
            row.TextLeft = groupLeft + AlignShift(row.GetAlign(), groupWidth, row.TextWidth);
        }
        qint32 left = row.TextLeft;
        const qint32 last = row.GetControlCount() - 1;
        for (qint32 i = 0; i <= last; ++i) {
            TLabelFieldControl *control = row.GetControl(i);
            // Trimming applies to the outer ends of the row: the first control loses leading
            // spaces and the last one trailing spaces, while a lone control loses both. Spaces
            // between controls stay.
            control->TrimStart = row.GetDelBeginAndEndSpaces() && i == 0;
            control->TrimEnd = row.GetDelBeginAndEndSpaces() && i == last;
            const qint32 width = MarkupTextWidth(painter, control->GetTrimmedText());
            control->Bounds = QRect(left, top, width, c.H);
            left += width + blank;
        }
    };
    auto placeGroup = [&](TGroup group, qint32 groupLeft, qint32 groupWidth, qint32 top) {
        const std::vector<TLabelFrame> frames = GroupFrames(painter, group, groupLeft, top, groupWidth, false);
        size_t index = 0;
        for (auto &row : FRows[group]) {
            place(*row, groupLeft, groupWidth, top);
            // GroupFrames was asked to leave out empty rows, so neither the frame index nor the
            // top may move for them.
            if (row->Empty)
                continue;
            row->FrameLeft = frames[index].Left;
            row->FrameRight = frames[index].Right;
            ++index;
            top += c.H;
        }
    };
    // Top rows end at y, bottom rows start there and side rows are centred on it. With x 0, G 6, W
    // 80 and H 22, two top rows begin at y - 44 and the side group begins at 80 + 24 = 104.
    placeGroup(grTop, x + c.G, c.W, y - c.TopHeight);
    placeGroup(grBottom, x + c.G, c.W, y);
    placeGroup(grSide, x + c.W + 4 * c.G, c.S, y - c.SideHeight / 2);
    return c;
}

void TCatLabelStyleItem::DrawLabel(TDrawDevice &device, qint32 x0, qint32 y0, qint32 dotSize,
                                   TCustomLabelObject *label, quint8 position, qint32 x1, qint32 y1)
{
    QPainter &painter = device.Painter();
    const bool countEmpty = position == 0;
    const TLabelLayoutConstants c = MeasureConstants(painter, countEmpty);
    const qint32 g = c.G, p = c.P, W = c.W, S = c.S;

    // Positions 4, 8 and 32 are 2, 1 and 16 turned a quarter to the left.
    const bool turned = position == 4 || position == 8 || position == 32;
    const bool left = position == 1 || position == 33 || position == 8;
    const bool centredAlong = position == 16 || position == 48 || position == 32;
    const bool centredAcross = position == 33 || position == 34 || position == 48;
    // Half the full width of the label: W 80, S 40 and g 6 give (80 + 40 + 30) / 2 = 75 with a
    // side group, and (80 + 12) / 2 = 46 without one.
    const qint32 half = c.HasSide ? (W + S + 5 * g) / 2 : (W + 2 * g) / 2;
    const qint32 shelf = W + (c.HasSide ? 3 : 2) * g;

    // Display style: the label's own, else the style's.
    qint32 style = label && label->GetDisplayStyle() != 255 ? label->GetDisplayStyle() : GetDisplayStyle();
    // If neither the label nor the style sets a display style, style 0 applies, which draws both
    // the leader line and the shelf.
    if (style == UndefInt)
        style = 0;

    painter.save();
    const QPen oldPen = painter.pen();
    // The frame colour is meant for leader line, marker and shelf of a label in its normal state.
    // Plain drawing and labels in other states keep the caller's pen.
    if (!DrawingContext().PlainDrawing && (!label || label->GetState() == TGraphObject::stNormal)) {
        QPen pen = painter.pen();
        pen.setColor(ColorOfBgr(GlobalDrawConfig().GetFrameColor()));
        painter.setPen(pen);
    }
    // The leader line belongs to styles 0, 1, 4 and 5, the circle to 4 and 5, and the shelf to 0,
    // 2 and 4. Other values, such as 3, draw just the rows.
    if (style == 0 || style == 1 || style == 4 || style == 5)
        painter.drawLine(x0, y0, x1, y1);
    if (style == 4 || style == 5)
        DrawCircleMarker(device, x0, y0, 2 * dotSize);

    // The origin moves to the label's anchor before the rotations, so the text turns about that
    // point and the later shifts run along the turned axes. Another order would swing the label
    // away from its leader line.
    painter.translate(x1, y1);
    if (turned)
        painter.rotate(-90);
    // The angle is in radians and counts anticlockwise, whereas QPainter takes degrees and turns
    // clockwise: pi / 2 becomes -90.
    if (label && label->GetTextAngle() != 0)
        painter.rotate(-label->GetTextAngle() * 180.0 / M_PI);
    if (centredAlong)
        painter.translate(-half, 0);
    if (style == 0 || style == 2 || style == 4)
        painter.drawLine(0, 0, left ? -shelf : shelf, 0);
    // The rows and their frames are drawn with the caller's pen, not with the frame colour.
    painter.setPen(oldPen);
    // Brings the middle of the top and bottom rows onto the anchor. With heights 44 and 22 the
    // shift is 33 - 22 = 11, so rows from -44 to 22 come to lie from -33 to 33. The shelf is
    // already drawn and stays at the anchor.
    if (centredAcross)
        painter.translate(0, RoundHalf((c.TopHeight + c.BottomHeight) / 2.0 - c.BottomHeight));

    // A left-hand label mirrors the columns: for W 80 and g 6 the main group runs from -86 to -6
    // instead of 6 to 86. The p in the row positions makes up for the box starting P above the
    // text, so the boxes of the top and bottom groups meet at 0.
    const qint32 groupX = left ? -g - W : g;
    DrawRows(painter, grTop, groupX, p - c.TopHeight, W, countEmpty);
    DrawRows(painter, grBottom, groupX, p, W, countEmpty);
    if (c.HasSide) {
        // On either side the gap to the main group is 3 * g. With S 40 the side group runs from
        // 104 to 144, or from -144 to -104 on the left.
        const qint32 sideX = left ? -W - S - 4 * g : W + 4 * g;
        DrawRows(painter, grSide, sideX, p - RoundHalf(c.SideHeight / 2.0), S, countEmpty);
    }
    painter.restore();

    // Leaves the measured size in the label, without turning or centring shifts. A side group adds
    // S + 3 * g to the width, so 92 becomes 150 in the example above, and half its height counts
    // on both sides where that exceeds the main rows.
    if (label) {
        qint32 width = W + 2 * g, above = c.TopHeight, below = c.BottomHeight;
        if (c.HasSide) {
            width += S + 3 * g;
            above = std::max(above, c.SideHeight / 2);
            below = std::max(below, c.SideHeight / 2);
        }
        label->SetWidth(width);
        label->SetAbove(above);
        label->SetBelow(below);
    }
}

// ------------------------------------------------------------------ files

TFileVerInfo &LabelStyleFileVerInfo()
{
    // One object for the whole program, created on the first call. Callers get a reference, so a
    // change made through it is seen by later callers.
    static TFileVerInfo info({QStringLiteral("ZRGLABST1.00")});
    return info;
}

bool &LabelStyleFilesEnabled()
{
    // The switch is returned by reference as well, so assigning to the result changes it for later
    // callers; it starts out on.
    static bool enabled = true;
    return enabled;
}
