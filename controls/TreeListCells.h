#pragma once
// What a tree list cell shows and how it is edited: the record and field behind a cell, its
// texts, the editor properties chosen from the field, spanning of fields without a column of
// their own, and the column choice of the keyboard.
#include "controls/TreeListCore.h"
#include "records/fields/QXFieldCore.h"

#include <QPointer>
#include <QString>
#include <vector>

class TCustomQXDBRecord;
class TCustomQXField;
class TQXField0;

// Pushes the record's link for its lifetime and pops it again, also when the work raises.
class TRecordLinkScope {
public:
    explicit TRecordLinkScope(TCustomQXDBRecord *record);
    ~TRecordLinkScope();
    TRecordLinkScope(const TRecordLinkScope &) = delete;
    TRecordLinkScope &operator=(const TRecordLinkScope &) = delete;

private:
    TCustomQXDBRecord *FRecord;
};

// The text of a node whose data is not an item.
extern const QString KNoDataObjectText;

// The record that shows the node's item: the tree record of its linked item, else the data
// source's columns record; none without an item or for a column without a field index.
TCustomQXDBRecord *GetCellRecord(const TTreeListCore &tree, const TTreeListColumn *column, const TTreeListNode *node);
// The field of the column in Record, with Record linked to the object the node's item stands for
// (the caller holds the link); Raw gets the record's raw item. None when the index is not below
// the field count.
TCustomQXField *LinkCellField(TCustomQXDBRecord *record, const TTreeListColumn *column, const TTreeListNode *node,
                              TQXField0 **raw = nullptr);
// The object a record is linked to for the node.
TStreamableObject *NodeLinkObject(const TTreeListNode *node);

// Display text of a cell (Value false) or its value as plain text (Value true); the record's link
// is the same afterwards.
QString CellText(const TTreeListCore &tree, const TTreeListNode *node, int column, bool value = false);

// Whether the cell takes an edit: its field is not read-only and, when it is bound to a published
// property, the node's item can write that property (a symbol that only reads stays shown).
bool CellWritable(const TTreeListCore &tree, const TTreeListNode *node, int column);

// The column that shows field Index; none when no column does.
int ColumnOfField(const TTreeListCore &tree, int fieldIndex);
// Extra width of the cell of field F over the columns of the following fields that have no
// column of their own.
qint32 SpannedWidth(const TTreeListCore &tree, TCustomQXDBRecord *record, int fieldIndex);
// The column whose cell covers field F: the nearest shown field at or before it, else after it;
// -1 when none.
int FindSpanningColumn(const TTreeListCore &tree, TCustomQXDBRecord *record, int fieldIndex);
// Among the positions of Editing (the shown columns in display order), the nearest one at or
// around C whose Editing is on, the left one first at equal distance; -1 when none.
int NearestEditableColumn(const std::vector<bool> &editing, int c);
// Focusing and Editing of a column from its field.
void UpdateColumnEditOptions(TTreeListColumn &column, TCustomQXField *field, TQXField0 *raw);

// ---- editor properties, shared by every tree list and re-targeted to a cell's field
enum class TCellEditorKind { None, Button, CheckBox, Spin };
// Glyphs of the first button: the ellipsis or the down arrow.
enum class TEditButtonGlyph { Ellipsis, DownArrow };

struct TQXDBcxEditProperties {
    QPointer<TCustomQXField> Field;
    bool ReadOnly = false;
    bool HasButton = false;
    bool ButtonVisible = true;
    TEditButtonGlyph ButtonGlyph = TEditButtonGlyph::Ellipsis;
    int HAlignment = 0;
    bool VCentred = true;
};
struct TQXDBcxCheckBoxProperties {
    QPointer<TCustomQXField> Field;
    bool ReadOnly = false;
    bool AllowGrayed = false;
    int HAlignment = 0;
    bool VCentred = true;
};
struct TQXDBcxSpinEditProperties {
    QPointer<TCustomQXField> Field;
    bool ReadOnly = false;
    // vtInt or vtFloat.
    bool FloatValues = false;
    double MinValue = 0;
    double MaxValue = 0;
    double Increment = 1;
    QString DisplayFormat;
    QString EditFormat;
    int HAlignment = 0;
    bool VCentred = true;
};

TQXDBcxEditProperties &ButtonRepositoryItem();
TQXDBcxCheckBoxProperties &CheckBoxRepositoryItem();
TQXDBcxSpinEditProperties &SpinRepositoryItem();

// The editor of a cell (the column's Focusing and Editing are brought up to date on the way);
// None when the cell has no field.
TCellEditorKind ChooseCellEditor(TTreeListCore &tree, const TTreeListNode *node, int column);
// Kinds edited with a spin editor when the field asks for spin buttons, and of them those with
// real values.
bool IsSpinKind(int dataKind);
bool IsFloatSpinKind(int dataKind);
