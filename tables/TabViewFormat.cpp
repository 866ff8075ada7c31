/*
 * Builds and maintains the tree of visibility settings for one table: a root with a body node,
 * under which hang the sort key, header, legend and columns, plus a node for the rows. Rebuild
 * discards the column and row nodes, makes them again from the table's current columns and row
 * titles, and can then copy the table's masks onto them. Column and row nodes keep an index and
 * ask the table for their titles at each call. The methods that change many nodes share the
 * FRebuilding counter, which silences VisibilityChanged while it is above zero.
 */
#include "tables/TabViewFormat.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "records/viewformats/RecordViewFormats.h"
#include "tables/TabData.h"

ZRG_STREAM_CLASS_INHERITED(TCustomTabItemVisibilityFormat, TCustomItemViewVisibilityFormat)
ZRG_STREAM_CLASS(TTabItemVisibilityFormat, TCustomTabItemVisibilityFormat, 165)
ZRG_STREAM_CLASS(TTabHeaderVisibilityFormat, TTabItemVisibilityFormat, 164)
ZRG_STREAM_CLASS_INHERITED(TColumnVisibilityFormat, TCustomTabItemVisibilityFormat)
ZRG_STREAM_CLASS_INHERITED(TRowVisibilityFormat, TCustomTabItemVisibilityFormat)
ZRG_STREAM_CLASS(TColumnsLabelViewFormat, TCustomLabelViewFormat, 166)
ZRG_STREAM_CLASS_INHERITED(TRowsLabelViewFormat, TCustomLabelViewFormat)
ZRG_STREAM_CLASS(TTabViewFormat, TCustomItemViewVisibilityFormat, 162)

namespace {

constexpr qint32 KFormatCaption = 3499;
constexpr qint32 KFormatHint = 3500;
constexpr qint32 KColumnsCaption = 3501;
constexpr qint32 KColumnsHint = 3502;
constexpr qint32 KRowsCaption = 3503;
constexpr qint32 KRowsHint = 3504;
constexpr qint32 KBodyCaption = 3505;
constexpr qint32 KBodyHint = 3506;
constexpr qint32 KHeaderCaption = 3507;
constexpr qint32 KUnitsCaption = 3508;
constexpr qint32 KLegendCaption = 3509;
constexpr qint32 KHeaderHint = 3510;
constexpr qint32 KUnitsHint = 3511;
constexpr qint32 KLegendHint = 3512;

// Bit N of a 64-bit mask tested as a signed number: bit 63 never counts as set.
bool ColumnBit(qint64 mask, qint32 n) { return n < 63 && (mask & (qint64(1) << n)) > 0; }

// Hidden in the format dialog, or shown there again with every device.
void ShowInDialog(TCustomItemViewFormat &node, bool shown)
{
    // A node already in the wanted state is left alone, so one that is shown with only some
    // devices keeps that choice when shown is true again.
    const TVisibilityInFormatControl set = node.VisibilityInFormatControl();
    if (shown && (set & IvBit(iv_No)))
        node.SetVisibilityInFormatControl(TVisibilityInFormatControl((set & ~IvBit(iv_No)) | KAllDevicesSet));
    else if (!shown && !(set & IvBit(iv_No)))
        node.SetVisibilityInFormatControl(TVisibilityInFormatControl((set & ~KAllDevicesSet) | IvBit(iv_No)));
}

void SetDeviceBit(TCustomItemViewVisibilityFormat &node, int device, bool on)
{
    // A device outside iv_All to iv_Excel is ignored and changes no node.
    if (device < iv_All || device > iv_Excel)
        return;
    const TVisibility bit = TVisibility(IvBit(device));
    node.SetVisibility(on ? TVisibility(node.Visibility() | bit) : TVisibility(node.Visibility() & ~bit));
}

// Frees the owned nodes of Owner's children and the links to nodes of others.
template <class TOwned> void FreeChildNodes(TCustomItemViewFormat &owner)
{
    owner.RemoveLinksIf([](TCustomItemViewFormat *) { return true; });
    // Counts down because deleting a node takes it out of the child list. The links went first, so
    // nodes that belong to others, such as the formats of fields, are unlinked but not deleted.
    for (qint32 i = owner.ChildCount() - 1; i >= 0; --i)
        if (auto *node = dynamic_cast<TOwned *>(owner.Children().At(i)))
            delete node;
}

} // namespace

// ------------------------------------------------------------------ item nodes

TCustomTabData *TCustomTabItemVisibilityFormat::TabData() const
{
    // Null when the owner is not a TCustomTabData, so the title methods test the result and answer
    // an empty text without a table.
    return qobject_cast<TCustomTabData *>(OwnerComponent());
}

TTabHeaderVisibilityFormat::TTabHeaderVisibilityFormat(QObject *owner, qint32 number, qint32 captionId,
                                                       qint32 hintId)
    : TTabItemVisibilityFormat(owner, number, captionId, hintId)
{
    FUnits = new TTabItemVisibilityFormat(owner, TabFormatSymbols::Units, KUnitsCaption, KUnitsHint);
    FUnits->SetParentFormat(this);
}

TTabHeaderVisibilityFormat::~TTabHeaderVisibilityFormat() { delete FUnits; }

QString TColumnVisibilityFormat::GetCaption() const
{
    QString text;
    if (TCustomTabData *table = TabData())
        table->GetFormatColTitle(Index, text);
    return text;
}

QString TColumnVisibilityFormat::GetHint() const
{
    QString text;
    if (TCustomTabData *table = TabData())
        table->GetHintColTitleText(Index, text);
    // Falls back to the caption when the table gives no hint; TRowVisibilityFormat answers an
    // empty hint as it is.
    return text.isEmpty() ? GetCaption() : text;
}

QString TRowVisibilityFormat::GetCaption() const
{
    QString text;
    if (TCustomTabData *table = TabData())
        table->GetRowFormatTitle(Index, text);
    return text;
}

QString TRowVisibilityFormat::GetHint() const
{
    QString text;
    if (TCustomTabData *table = TabData())
        table->GetRowFormatHint(Index, text);
    return text;
}

TColumnsLabelViewFormat::~TColumnsLabelViewFormat() { ClearChildren(); }

void TColumnsLabelViewFormat::ClearChildren() { FreeChildNodes<TColumnVisibilityFormat>(*this); }

TCustomItemViewVisibilityFormat *TColumnsLabelViewFormat::ColumnFormat(qint32 i) const
{
    // Null when the child is not a visibility format; SetColumnsVisibility skips such children.
    return dynamic_cast<TCustomItemViewVisibilityFormat *>(ChildFormat(i));
}

TRowsLabelViewFormat::~TRowsLabelViewFormat() { ClearChildren(); }

void TRowsLabelViewFormat::ClearChildren() { FreeChildNodes<TRowVisibilityFormat>(*this); }

// ------------------------------------------------------------------ the root

TTabViewFormat::TTabViewFormat(TCustomTabData *table)
    : TCustomItemViewVisibilityFormat(table, TabFormatSymbols::Root, KFormatCaption, KFormatHint)
{
    FBody = new TTabItemVisibilityFormat(table, TabFormatSymbols::Body, KBodyCaption, KBodyHint);
    FBody->SetParentFormat(this);
    auto *compare = new TQXFieldObjectValueViewFormat(table, TabFormatSymbols::CompareKey);
    compare->SetField(VisibilityFormatModule().PF_CompareKey);
    compare->SetLineObject(this);
    FCompare = compare;
    FCompare->SetParentFormat(FBody);
    FHeader = new TTabHeaderVisibilityFormat(table, TabFormatSymbols::Header, KHeaderCaption, KHeaderHint);
    FHeader->SetParentFormat(FBody);
    FLegend = new TTabItemVisibilityFormat(table, TabFormatSymbols::Legend, KLegendCaption, KLegendHint);
    FLegend->SetParentFormat(FBody);
    FColumns = new TColumnsLabelViewFormat(table, TabFormatSymbols::Columns, KColumnsCaption, KColumnsHint);
    FColumns->SetParentFormat(FBody);
    FRows = new TRowsLabelViewFormat(table, TabFormatSymbols::Rows, KRowsCaption, KRowsHint);
}

TTabViewFormat::~TTabViewFormat()
{
    // The sort-key record must not keep a format that is gone.
    TCustomQXDBRecord *record = VisibilityFormatModule().R_CompareKey;
    if (record && record->LinkedObject() == this)
        record->LinkObjectQuiet(nullptr);
    // Every owned node is freed wherever it hangs now; freeing one detaches it from its parent.
    delete FRows;
    delete FColumns;
    delete FLegend;
    delete FHeader;
    delete FCompare;
    delete FBody;
}

TCustomTabData *TTabViewFormat::TabData() const { return qobject_cast<TCustomTabData *>(OwnerComponent()); }

// The key lives in the table, not in the format: without a table, reading gives 0 and
// SetCompareKey does nothing.
qint32 TTabViewFormat::GetCompareKey() const
{
    TCustomTabData *table = TabData();
    return table ? table->GetCompareKey() : 0;
}

void TTabViewFormat::SetCompareKey(qint32 key)
{
    if (TCustomTabData *table = TabData())
        table->SetCompareKey(key);
}

QString TTabViewFormat::GetCaption() const
{
    if (TCustomTabData *table = TabData(); table && !table->GetCaption().isEmpty())
        return table->GetCaption();
    return LoadNumberedText(KFormatCaption);
}

QString TTabViewFormat::GetHint() const
{
    TCustomTabData *table = TabData();
    if (table) {
        // The table answers its caption when it has no hint of its own.
        const QString hint = table->GetHint();
        if (!hint.isEmpty())
            return hint;
        if (!table->GetCaption().isEmpty())
            return table->GetCaption();
    }
    return LoadNumberedText(KFormatHint);
}

void TTabViewFormat::VisibilityChanged()
{
    // Bulk changes raise the counter so that the table is not told about them node by node.
    // Rebuild and the two mask setters do not call FormatChanged themselves afterwards, so a
    // caller that needs the table to react has to see to it.
    if (FRebuilding)
        return;
    if (TCustomTabData *table = TabData())
        table->FormatChanged(11);
}

void TTabViewFormat::AddFormat(TCustomItemViewFormat *node)
{
    // The node joins as a link, so this class does not take it over; null is ignored.
    if (node)
        AddLink(node);
}

void TTabViewFormat::Rebuild(bool apply)
{
    TCustomTabData *table = TabData();
    // A counter rather than a flag, because SetRowsVisibility and SetColumnsVisibility raise it
    // again from within: it goes 1, 2, 1 and stays above zero until Rebuild ends. TLeave lowers it
    // on every way out, an exception included.
    ++FRebuilding;
    struct TLeave {
        int &Count;
        ~TLeave() { --Count; }
    } leave{FRebuilding};
    FColumns->ClearChildren();
    // Without a table the count is 0, so the loop body can use table unchecked.
    const qint32 columns = table ? table->GetFormatColumnCount() : 0;
    for (qint32 i = 0; i < columns; ++i) {
        // A column bound to a field takes part through the field's own format node, which is
        // linked rather than created; ClearChildren therefore only unlinks it at the next rebuild.
        // Children are added in column order because SetColumnsVisibility matches child i with bit
        // i of its mask.
        auto *field = qobject_cast<TCustomQXField *>(table->GetCellFieldAll(0, i));
        if (field) {
            field->SetHasViewFormat(true);
            FColumns->AddLink(field->GetViewFormat());
            continue;
        }
        auto *column = new TColumnVisibilityFormat(table, TabFormatSymbols::FirstColumn + i);
        // The title methods pass Index to the table, so it is set before the node joins the tree.
        column->Index = i;
        column->SetParentFormat(FColumns);
    }
    // With no columns the label itself is hidden in the format dialog; the rows label follows the
    // same rule below.
    ShowInDialog(*FColumns, FColumns->ChildCount() > 0);

    FRows->ClearChildren();
    const qint32 rows = table ? qint32(table->RowFormatTitles.size()) : 0;
    for (qint32 i = 0; i < rows; ++i) {
        auto *row = new TRowVisibilityFormat(table, TabFormatSymbols::FirstRow + i);
        row->Index = i;
        row->SetParentFormat(FRows);
    }
    ShowInDialog(*FRows, rows > 0);

    // With apply false the masks are not copied, and linked field nodes keep the visibility they
    // had.
    if (apply && table)
        for (const int device : {int(iv_All), int(iv_Screen), int(iv_Printer), int(iv_File), int(iv_Excel)}) {
            SetRowsVisibility(device, table->RowMask());
            SetColumnsVisibility(device, table->ColMask());
        }
}

void TTabViewFormat::SetRowsVisibility(int device, qint32 rowMask)
{
    ++FRebuilding;
    // A rowMask of 5 is binary 101: rows 0 and 2 gain the device bit and row 1 loses it. Rows from
    // 32 on have no bit in the mask and lose the device; the i < 32 test also keeps the shift
    // below the width of the type, beyond which it is undefined.
    for (qint32 i = 0; i < FRows->ChildCount(); ++i)
        if (auto *row = dynamic_cast<TCustomItemViewVisibilityFormat *>(FRows->ChildFormat(i)))
            SetDeviceBit(*row, device, i < 32 && (quint32(rowMask) >> i) & 1u);
    --FRebuilding;
}

void TTabViewFormat::SetColumnsVisibility(int device, qint64 colMask)
{
    ++FRebuilding;
    // A colMask of 6 gives the device to columns 1 and 2 and takes it from column 0. Unlike rows,
    // columns past the end of the mask, from 64 on, get the device whatever the mask says.
    for (qint32 i = 0; i < FColumns->ChildCount(); ++i)
        if (TCustomItemViewVisibilityFormat *column = FColumns->ColumnFormat(i))
            SetDeviceBit(*column, device, i >= 64 || ColumnBit(colMask, i));
    --FRebuilding;
}

// Key does not have one meaning throughout: it is a position in ColSortTitles, a column index, or
// the NameId of the column's field. Callers must not use it as an index without knowing which case
// applies. Without a table the list is empty.
QList<TSortColumn> TTabViewFormat::SortColumns() const
{
    QList<TSortColumn> columns;
    TCustomTabData *table = TabData();
    if (!table)
        return columns;
    // Explicit sort titles replace the scan of the columns altogether, so neither column titles
    // nor fields are consulted in this case.
    if (table->SortColTitlesSource == TColTitlesSource::cts_UseSortTitles) {
        for (qsizetype i = 0; i < table->ColSortTitles.size(); ++i)
            columns.append({table->ColSortTitles[i], qint32(i)});
        return columns;
    }
    const qint32 count = table->GetFormatColumnCount();
    for (qint32 i = 0; i < count; ++i) {
        TSortColumn column;
        table->GetSortColTitle(i, column.Title);
        // The index stands for columns without a field and is overwritten below for the others, so
        // one list can hold both kinds of key.
        column.Key = i;
        // Record-bound tables sort by the identifier of the column's field.
        if (auto *field = qobject_cast<TCustomQXField *>(table->GetCellFieldAll(0, i)))
            column.Key = field->GetNameId();
        columns.append(column);
    }
    return columns;
}
