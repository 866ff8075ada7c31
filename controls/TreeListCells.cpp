/*
 * Resolves a tree node and a column to a record and one of its fields, and derives the cell's
 * text, writability, editor and spanned width from that field. One record can stand for many
 * nodes, so a field means something for a cell only while its record is linked to that node's
 * object. The readers therefore follow one order: find the record, open a TRecordLinkScope, call
 * LinkCellField, then read the field. Editor settings go into three static property objects shared
 * by all trees, so a choice holds only until the next one overwrites it.
 */
#include "controls/TreeListCells.h"

#include "controls/TreeListData.h"
#include "lib/text/TextMarkup.h"
#include "records/fields/FieldBinding.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"

#include <algorithm>

const QString KNoDataObjectText = QStringLiteral("No data object.");

// Accepts a null record, for which both the push and the pop are left out.
TRecordLinkScope::TRecordLinkScope(TCustomQXDBRecord *record) : FRecord(record)
{
    if (FRecord)
        FRecord->PushLinkedObject();
}

TRecordLinkScope::~TRecordLinkScope()
{
    if (FRecord)
        FRecord->PopLinkedObject();
}

// An item that links to another one is represented by that other item's object; the step is taken
// once, not followed along a chain.
TStreamableObject *NodeLinkObject(const TTreeListNode *node)
{
    TLinesItem *item = node ? node->Item() : nullptr;
    if (!item)
        return nullptr;
    TLinesItem *linked = item->GetLinkedItem();
    return (linked ? linked : item)->GetLinkedObject();
}

TCustomQXDBRecord *GetCellRecord(const TTreeListCore &tree, const TTreeListColumn *column, const TTreeListNode *node)
{
    TLinesItem *item = node ? node->Item() : nullptr;
    if (!column || column->FieldIndex < 0 || !item)
        return nullptr;
    TLinesItem *linked = item->GetLinkedItem();
    if (TCustomQXDBRecord *record = (linked ? linked : item)->GetTreeRecord())
        return record;
    // This fallback belongs to the data source rather than to the node, so it shows the right
    // values only after LinkCellField has linked it.
    return tree.TreeListData() ? tree.TreeListData()->QXDBColumnsRecord() : nullptr;
}

// Replaces the record's current link and does not restore it; the caller's TRecordLinkScope does
// that. The returned field reads the node's data only as long as that scope lives.
TCustomQXField *LinkCellField(TCustomQXDBRecord *record, const TTreeListColumn *column, const TTreeListNode *node,
                              TQXField0 **raw)
{
    // Cleared before the checks, so that a caller never reads an unset pointer after an early
    // return.
    if (raw)
        *raw = nullptr;
    if (!record || !column || column->FieldIndex < 0 || column->FieldIndex >= record->GetFieldCount())
        return nullptr;
    // Linked to none first, so that the link is always renewed.
    record->LinkObjectSilently(nullptr);
    record->LinkObjectF(NodeLinkObject(node));
    if (raw)
        *raw = record->GetRawItem(column->FieldIndex);
    return record->GetField(column->FieldIndex);
}

QString CellText(const TTreeListCore &tree, const TTreeListNode *node, int columnIndex, bool value)
{
    if (!node || columnIndex < 0 || columnIndex >= tree.ColumnCount())
        return {};
    // A missing node gives an empty text above, while a node whose data is not a TLinesItem gives
    // the fixed message.
    TLinesItem *item = node->Item();
    if (!item)
        return KNoDataObjectText;
    const TTreeListColumn *column = tree.Column(columnIndex);
    TCustomQXDBRecord *record = item->GetTreeRecord();
    if (!record && tree.TreeListData())
        record = tree.TreeListData()->QXDBColumnsRecord();
    // Without a record the item describes itself: caption in column 0, hint line in column 1,
    // nothing further right.
    if (!record) {
        if (columnIndex == 0)
            return item->GetPlainCaption();
        if (columnIndex == 1)
            return item->GetPlainHintLine();
        return {};
    }
    TRecordLinkScope link(record);
    TCustomQXField *field = LinkCellField(record, column, node);
    if (!field)
        return {};
    if (!value)
        return field->GetDisplayText().trimmed();
    // Markup is converted to characters before the rest is stripped; the other way round there
    // would be nothing left to convert.
    return StripMarkup(MarkupToUnicode(field->GetText().trimmed(), true));
}

// Tests run from the strongest to the weakest: a read-only field refuses even with a set-text
// handler, a handler overrules the property binding, and a field with neither handler nor binding
// is writable.
bool CellWritable(const TTreeListCore &tree, const TTreeListNode *node, int columnIndex)
{
    if (!node || columnIndex < 0 || columnIndex >= tree.ColumnCount() || !node->Item())
        return false;
    const TTreeListColumn *column = tree.Column(columnIndex);
    TCustomQXDBRecord *record = GetCellRecord(tree, column, node);
    if (!record)
        return false;
    TRecordLinkScope link(record);
    TCustomQXField *field = LinkCellField(record, column, node);
    if (!field || field->GetReadOnly())
        return false;
    // A set-text handler may take the text wherever the property leads.
    if (field->OnSetText)
        return true;
    if (const auto *bound = dynamic_cast<const TPropertyFieldNames *>(field))
        return bound->ValuePropertyWritable(*field);
    return true;
}

// Column positions and field indexes need not agree, so the columns are searched; those without
// FieldColumn are passed over even if their FieldIndex matches.
int ColumnOfField(const TTreeListCore &tree, int fieldIndex)
{
    for (int i = 0; i < tree.ColumnCount(); ++i)
        if (tree.Column(i)->FieldColumn && tree.Column(i)->FieldIndex == fieldIndex)
            return i;
    return -1;
}

qint32 SpannedWidth(const TTreeListCore &tree, TCustomQXDBRecord *record, int f)
{
    if (!record || f < 0 || f >= record->GetFieldCount())
        return 0;
    TQXField0 *own = record->GetRawItem(f);
    if (!record->GetField(f) || !own || !own->GetColumnVisible())
        return 0;
    // Without a data source every bit but the sign bit is set, so the mask hides no field below
    // 63.
    const qint64 mask = tree.TreeListData() ? tree.TreeListData()->ColMask() : 0x7FFFFFFFFFFFFFFFLL;
    qint32 width = 0;
    // The run ends at the first field that has a visible column of its own. With f = 1, fields 2
    // and 3 lacking one and 40 and 60 wide, and field 4 having one, the result is 100. A field
    // that is invisible or masked out adds nothing but does not end the run.
    for (int j = f + 1; j < record->GetFieldCount() && j < tree.ColumnCount(); ++j) {
        TQXField0 *raw = record->GetRawItem(j);
        if (!raw || raw->GetColumnVisible())
            break;
        const int column = ColumnOfField(tree, j);
        if (column >= 0 && raw->GetVisible() && ColMaskBit(mask, j))
            width += tree.Column(column)->Width;
    }
    return width;
}

int FindSpanningColumn(const TTreeListCore &tree, TCustomQXDBRecord *record, int f)
{
    if (!record)
        return -1;
    const int count = std::min(record->GetFieldCount(), tree.ColumnCount());
    auto spanning = [&](int i) {
        TQXField0 *raw = record->GetRawItem(i);
        if (!raw || !raw->GetColumnVisible())
            return -1;
        const int column = ColumnOfField(tree, i);
        return column >= 0 && tree.Column(column)->Visible ? column : -1;
    };
    // An index past the end starts at the last field; a negative one skips this loop and leaves
    // the search to the next.
    for (int i = std::min(f, count - 1); i >= 0; --i)
        if (const int column = spanning(i); column >= 0)
            return column;
    // Reached only when nothing at or before f qualified, so the restart one position early can
    // only find a column after f.
    for (int i = std::max(f, 1) - 1; i < count; ++i)
        if (const int column = spanning(i); column >= 0)
            return column;
    return -1;
}

int NearestEditableColumn(const std::vector<bool> &editing, int c)
{
    const int n = int(editing.size());
    // The distance grows on both sides until both have left the range, so c itself may lie outside
    // it. For {on, off, on} and c = 1, distance 0 fails and distance 1 tries position 0 first,
    // which is the answer.
    for (int d = 0; c - d >= 0 || c + d < n; ++d) {
        if (c - d >= 0 && c - d < n && editing[size_t(c - d)])
            return c - d;
        if (c + d >= 0 && c + d < n && editing[size_t(c + d)])
            return c + d;
    }
    return -1;
}

// A label field can be neither focused nor edited. Read-only plays no part here; ChooseCellEditor
// passes it to the editor instead.
void UpdateColumnEditOptions(TTreeListColumn &column, TCustomQXField *field, TQXField0 *raw)
{
    const bool columnVisible = raw && raw->GetColumnVisible();
    const bool enabled = field && field->GetEnabled();
    column.Focusing = enabled && columnVisible && !dynamic_cast<TLabelField *>(field);
    column.Editing = columnVisible && enabled && column.Focusing;
}

// Created on first use and kept until the program ends, so the reference stays valid while its
// contents change with each cell.
TQXDBcxEditProperties &ButtonRepositoryItem()
{
    static TQXDBcxEditProperties item;
    return item;
}

TQXDBcxCheckBoxProperties &CheckBoxRepositoryItem()
{
    static TQXDBcxCheckBoxProperties item;
    return item;
}

TQXDBcxSpinEditProperties &SpinRepositoryItem()
{
    static TQXDBcxSpinEditProperties item;
    return item;
}

// Kind 6 is missing from the range because ChooseCellEditor gives it a check box.
bool IsSpinKind(int kind) { return (kind >= 2 && kind <= 5) || (kind >= 7 && kind <= 10); }

bool IsFloatSpinKind(int kind) { return kind == 7 || kind == 10; }

TCellEditorKind ChooseCellEditor(TTreeListCore &tree, const TTreeListNode *node, int columnIndex)
{
    if (columnIndex < 0 || columnIndex >= tree.ColumnCount())
        return TCellEditorKind::None;
    TTreeListColumn *column = tree.Column(columnIndex);
    TCustomQXDBRecord *record = GetCellRecord(tree, column, node);
    if (!record)
        return TCellEditorKind::None;
    TRecordLinkScope link(record);
    TQXField0 *raw = nullptr;
    TCustomQXField *field = LinkCellField(record, column, node, &raw);
    if (!field)
        return TCellEditorKind::None;
    UpdateColumnEditOptions(*column, field, raw);
    const int alignment = field->AlignmentExToCellAlignment();
    const int kind = field->GetDataKind();
    // The check box is settled before the button style is looked at, so the style has no influence
    // on this kind.
    if (kind == 6) {
        TQXDBcxCheckBoxProperties &p = CheckBoxRepositoryItem();
        p.Field = field;
        p.ReadOnly = field->GetReadOnly();
        p.AllowGrayed = false;
        p.HAlignment = alignment;
        return TCellEditorKind::CheckBox;
    }
    TQXDBcxEditProperties &button = ButtonRepositoryItem();
    // Set before the spin test, so the shared button properties move to this field even when Spin
    // is returned.
    button.Field = field;
    if (IsSpinKind(kind) && field->BtnStyle() == TBtnStyle::btnsSpin) {
        TQXDBcxSpinEditProperties &p = SpinRepositoryItem();
        p.Field = field;
        p.FloatValues = IsFloatSpinKind(kind);
        p.DisplayFormat = field->GetDisplayFormat();
        p.EditFormat = field->GetEditFormat();
        p.ReadOnly = field->GetReadOnly();
        p.MaxValue = field->GetHighLimit();
        p.MinValue = field->GetLowLimit();
        const double step = field->GetIncrement();
        // A zero or negative step would leave the spin buttons without effect or reverse them, so
        // 1 takes its place.
        p.Increment = step > 0 ? step : 1;
        p.HAlignment = alignment;
        return TCellEditorKind::Spin;
    }
    button.ReadOnly = field->GetReadOnly();
    button.HasButton = true;
    switch (field->BtnStyle()) {
    case TBtnStyle::btnsNo:
        button.ButtonVisible = false;
        break;
    case TBtnStyle::btnsDots:
        button.ButtonVisible = true;
        button.ButtonGlyph = TEditButtonGlyph::Ellipsis;
        break;
    case TBtnStyle::btnsSpin:
        break;
    default:
        button.ButtonVisible = true;
        button.ButtonGlyph = TEditButtonGlyph::DownArrow;
        break;
    }
    button.HAlignment = alignment;
    return TCellEditorKind::Button;
}
