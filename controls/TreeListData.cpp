/*
 * Turns a record's fields into tree list columns and a collection's items into tree nodes, and
 * passes setting changes on to the attached trees. A change of record, row mask or units rebuilds
 * the columns, while a change of the column mask only switches their visibility; both happen under
 * the tree's update lock. Building also writes the column mask back, narrowed to the columns it
 * shows. Filling walks the collection with a callback that places each item relative to the node
 * added last, so the fill target must be set before the walk starts.
 */
#include "controls/TreeListData.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/ObjectStream.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "records/viewformats/RecordColumns.h"

#include <QFontMetrics>
#include <QtMath>

#include <algorithm>

namespace {

// Bits 0 to 62 set; bit 63, the sign bit, stays clear, so the value is positive.
constexpr qint64 KAllColumns = 0x7FFFFFFFFFFFFFFFLL;

// Raises a tree list's update lock and switches ColumnAutoWidth off for its lifetime.
class TColumnBuildScope {
public:
    TColumnBuildScope(TTreeListCore &tree, bool autoWidthOff) : FTree(tree), FAutoWidth(tree.ColumnAutoWidth)
    {
        FTree.BeginUpdate();
        if (autoWidthOff)
            FTree.ColumnAutoWidth = false;
    }
    // Restores the width option before EndUpdate, so a view that catches up when the lock falls to
    // 0 already sees the caller's setting. Being a destructor, it also covers early returns from
    // the building code.
    ~TColumnBuildScope()
    {
        FTree.ColumnAutoWidth = FAutoWidth;
        FTree.EndUpdate();
    }
    TColumnBuildScope(const TColumnBuildScope &) = delete;
    TColumnBuildScope &operator=(const TColumnBuildScope &) = delete;

private:
    TTreeListCore &FTree;
    bool FAutoWidth;
};

} // namespace

bool ColMaskBit(qint64 mask, int index) { return index >= 0 && index < 63 && ((quint64(mask) >> index) & 1u) != 0; }

// Returns the mask with one bit changed and leaves it alone for an index outside 0 to 63. Mask 5
// (bits 0 and 2) becomes 7 with bit 1 on, and 1 with bit 2 off. The work is done unsigned so that
// bit 63 can be shifted and cleared without touching a signed value.
static qint64 WithColMaskBit(qint64 mask, int index, bool on)
{
    if (index < 0 || index > 63)
        return mask;
    const quint64 bit = quint64(1) << index;
    return qint64(on ? (quint64(mask) | bit) : (quint64(mask) & ~bit));
}

// ------------------------------------------------------------------ life

TQXCustomTreeListData::TQXCustomTreeListData(QObject *owner) : TLinesDataSource(owner)
{
    ResetCompareKey();
}

TQXCustomTreeListData::~TQXCustomTreeListData()
{
    // DetachTreeList erases the entry it is given, which is what ends this loop. The list holds
    // plain pointers that are dereferenced here, so a tree must be detached before it is
    // destroyed.
    while (!FTreeLists.empty())
        DetachTreeList(FTreeLists.back());
    if (TCustomQXDBRecord *record = FColumnsRecord.data())
        record->UnregisterTable(this);
}

// ------------------------------------------------------------------ comparer

void TQXCustomTreeListData::SetRowMask(qint32 value)
{
    if (value == RowMask())
        return;
    TLinesDataSource::SetRowMask(value);
    RebuildAllColumns();
}

void TQXCustomTreeListData::SetColMask(qint64 value)
{
    if (value == ColMask())
        return;
    TLinesDataSource::SetColMask(value);
    ApplyColMask();
}

void TQXCustomTreeListData::EditCompareKey()
{
    // A handler takes precedence and is served by the base class; the built-in dialog is used only
    // without one.
    if (OnCompareKeyEdit) {
        TLinesDataSource::EditCompareKey();
        return;
    }
    SetCompareKey(ShowSortDialog(this, QXDBColumnsRecord(), GetCaption(), GetCompareKey()));
}

void TQXCustomTreeListData::EditFormat()
{
    if (OnFormatEdit) {
        TLinesDataSource::EditFormat();
        return;
    }
    SetColMask(ShowFormatDialog(this, QXDBColumnsRecord(), GetCaption(), ColMask()));
}

// Reads in exactly the order StoreCompareKey writes: the base part, the row mask as an integer,
// the column mask as 64 bits. Changing one side alone shifts every later read.
void TQXCustomTreeListData::LoadCompareKey(TObjectStream &stream)
{
    TLinesDataSource::LoadCompareKey(stream);
    StoreRowMask(stream.ReadInteger());
    StoreColMask(stream.ReadInt64());
}

void TQXCustomTreeListData::StoreCompareKey(TObjectStream &stream)
{
    TLinesDataSource::StoreCompareKey(stream);
    stream.WriteInteger(RowMask());
    stream.WriteInt64(ColMask());
}

void TQXCustomTreeListData::ResetCompareKey()
{
    TLinesDataSource::ResetCompareKey();
    StoreRowMask(2147483647);
    StoreColMask(KAllColumns);
    FStoreColMask = true;
}

void TQXCustomTreeListData::FormatChanged(quint8 changeType)
{
    TLinesDataSource::FormatChanged(changeType);
    // Tests a single bit, so a combined change type such as 3 also reapplies the mask, while 4
    // does not.
    if (changeType & 0x2)
        ApplyColMask();
}

// ------------------------------------------------------------------ settings

void TQXCustomTreeListData::SetQXDBColumnsRecord(TCustomQXDBRecord *value)
{
    if (value == FColumnsRecord.data())
        return;
    if (TCustomQXDBRecord *old = FColumnsRecord.data())
        old->UnregisterTable(this);
    FColumnsRecord = value;
    if (value)
        value->RegisterTable(this);
    // The rebuild still works with the mask left from the previous record, whose bits say nothing
    // about the new fields; ColMaskFromRecord then replaces it from the new record's own
    // visibility flags.
    RebuildAllColumns();
    ColMaskFromRecord();
}

void TQXCustomTreeListData::SetShowUnits(bool value)
{
    if (value == FShowUnits)
        return;
    FShowUnits = value;
    RebuildAllColumns();
}

void TQXCustomTreeListData::SetDragEnabled(bool value)
{
    if (value == FDragEnabled)
        return;
    FDragEnabled = value;
    for (TTreeListCore *tree : FTreeLists)
        tree->DragAutomatic = value;
}

void TQXCustomTreeListData::SetMaxDisplayLevel(qint32 value)
{
    if (value == FMaxDisplayLevel)
        return;
    FMaxDisplayLevel = value;
    // Iterates over a copy, so a tree that attaches or detaches during the call cannot invalidate
    // the loop.
    const std::vector<TTreeListCore *> trees = FTreeLists;
    for (TTreeListCore *tree : trees)
        tree->SetMaxDisplayLevel(value);
}

// ------------------------------------------------------------------ tree lists

void TQXCustomTreeListData::AttachTreeList(TTreeListCore *treeList)
{
    if (!treeList || std::find(FTreeLists.begin(), FTreeLists.end(), treeList) != FTreeLists.end())
        return;
    FTreeLists.push_back(treeList);
    treeList->AssignTreeListData(this);
}

void TQXCustomTreeListData::DetachTreeList(TTreeListCore *treeList)
{
    const auto it = std::find(FTreeLists.begin(), FTreeLists.end(), treeList);
    if (it != FTreeLists.end())
        FTreeLists.erase(it);
    // Clears the link only while it still points here, so a tree already handed to another source
    // keeps its new one.
    if (treeList && treeList->TreeListData() == this)
        treeList->AssignTreeListData(nullptr);
}

void TQXCustomTreeListData::RebuildAllColumns()
{
    const std::vector<TTreeListCore *> trees = FTreeLists;
    for (TTreeListCore *tree : trees)
        BuildColumns(*tree);
}

void TQXCustomTreeListData::ApplyColMask()
{
    for (TTreeListCore *tree : FTreeLists)
        ApplyColMaskTo(*tree);
}

void TQXCustomTreeListData::ApplyColMaskTo(TTreeListCore &treeList)
{
    TColumnBuildScope scope(treeList, false);
    for (int i = 0; i < treeList.ColumnCount(); ++i) {
        TTreeListColumn *column = treeList.Column(i);
        // Plain columns keep their visibility. With mask 5 the columns of fields 0 and 2 show and
        // that of field 1 hides; a field column whose FieldIndex is still -1 hides too.
        if (column->FieldColumn)
            column->Visible = ColMaskBit(ColMask(), column->FieldIndex);
    }
}

// Without a record all columns count as shown. Otherwise a field's bit is set when both the field
// and its column are visible: of four fields with only field 1 hidden, the mask is 1 + 4 + 8 = 13.
void TQXCustomTreeListData::ColMaskFromRecord()
{
    TCustomQXDBRecord *record = QXDBColumnsRecord();
    if (!record) {
        SetColMask(KAllColumns);
        return;
    }
    qint64 mask = 0;
    for (int i = 0; i < record->GetFieldCount() && i < 63; ++i) {
        TQXField0 *raw = record->GetRawItem(i);
        if (raw && raw->GetVisible() && raw->GetColumnVisible())
            mask = WithColMaskBit(mask, i, true);
    }
    SetColMask(mask);
}

// ------------------------------------------------------------------ columns

void TQXCustomTreeListData::BuildColumns(TTreeListCore &tree)
{
    TColumnBuildScope scope(tree, true);
    const bool autoCreate = tree.GetAutoCreateColumns();
    if (autoCreate) {
        tree.DestroyColumns();
        tree.ClearBands();
    }
    TCustomQXDBRecord *record = QXDBColumnsRecord();
    int band = -1;
    if (tree.BandCount() > 0)
        band = 0;
    else if (record) {
        tree.AddBand();
        band = 0;
    }
    if (!record)
        return;
    tree.UpdateTextExtra();
    const QFontMetrics metrics(tree.TreeFont());
    const int halfWi = qRound(metrics.horizontalAdvance(QStringLiteral("Wi")) / 2.0);
    qint64 mask = ColMask();
    // Counts columns while i counts fields. With automatic columns, hidden fields take no column,
    // so fields 0 and 2 around a hidden field 1 become columns 0 and 1; existing columns are used
    // up by hidden fields too, which keeps the positions aligned.
    int n = 0;
    for (int i = 0; i < record->GetFieldCount(); ++i) {
        TQXField0 *raw = record->GetRawItem(i);
        TCustomQXField *field = record->GetField(i);
        if (!raw || !raw->GetVisible()) {
            if (!autoCreate && n < tree.ColumnCount()) {
                TTreeListColumn *column = tree.Column(n);
                column->Visible = false;
                if (column->FieldColumn)
                    column->FieldIndex = i;
                ++n;
            }
            continue;
        }
        TTreeListColumn *column = nullptr;
        if (autoCreate) {
            column = tree.AddColumn(true);
            column->FieldIndex = i;
            column->Name = QStringLiteral("Col_") + (field ? field->objectName() : raw->objectName());
            column->Band = band;
            // Half the width of "Wi" stands for one character. If "Wi" measures 15, halfWi is 8,
            // and a display length of 12 gives a minimum of 96, which also raises the default
            // width of 80.
            column->MinWidth = halfWi * (field ? field->TreeDisplayLength() : 0);
            column->Width = std::max(column->Width, column->MinWidth);
            column->Sorting = SortEnabled;
        } else {
            if (n >= tree.ColumnCount())
                break;
            column = tree.Column(n);
            column->Visible = raw->GetColumnVisible();
            if (column->FieldColumn)
                column->FieldIndex = i;
        }
        QString caption = field ? field->GetTabCaption() : QString();
        if (field && column->FieldColumn)
            column->HintText = field->GetHint();
        const QString units = field ? field->GetUnits() : QString();
        // Units that bring their own bracket are appended as they are: "Length" with "[mm]" gives
        // "Length [mm]", with "mm" it gives "Length!_ [mm!_]".
        if (FShowUnits && !units.isEmpty()) {
            if (units.startsWith(QLatin1Char('[')))
                caption += QLatin1Char(' ') + units;
            else
                caption += QStringLiteral("!_ [") + units + QStringLiteral("!_]");
        }
        column->Caption = caption;
        column->CaptionAlignment = field ? field->AlignmentExToCellAlignment() : 0;
        // Mask and record must both allow the column, and the result goes back into the mask. A
        // column the record hides thereby loses its bit; fields skipped above keep theirs.
        column->Visible = ColMaskBit(mask, i) && raw->GetColumnVisible();
        mask = WithColMaskBit(mask, i, column->Visible);
        if (column->HasEditProperties)
            column->EditAlignment = column->CaptionAlignment;
        ++n;
    }
    StoreColMask(mask);
}

// ------------------------------------------------------------------ filling

void TQXCustomTreeListData::FillFromCollection(TObjectCollection *collection, qint32 limit)
{
    FCurrentNode = nullptr;
    FDeepestLevel = 0;
    FCurrentLevel = 0;
    if (!collection || !FFillTarget)
        return;
    for (qint32 i = 0; i < collection->Count(); ++i)
        if (TLinesItem *item = collection->GetItem(i))
            item->ForEachNode(item->GetTreeLevel(), limit, false, &TQXCustomTreeListData::AddNodeForItem, this);
}

// Compares the item's level with the previous item's: equal adds a sibling, deeper a child,
// shallower climbs first. Levels 0, 1, 2, 1 put the fourth item beside the second.
void TQXCustomTreeListData::AddNodeForItem(void *data, qint32 level, TLinesItem *item)
{
    auto *self = static_cast<TQXCustomTreeListData *>(data);
    TTreeListNode *node = nullptr;
    TTreeListNode *current = self->FCurrentNode;
    if (!current)
        node = self->FFillTarget->Root().AddChild();
    else if (level == self->FCurrentLevel)
        node = current->Parent()->AddChild();
    else if (level > self->FCurrentLevel)
        node = current->AddChild();
    else {
        // Stops at a top-level node at the latest, because the root has no parent to add a sibling
        // to.
        while (current->Level() > level && current->Parent()->Parent())
            current = current->Parent();
        node = current->Parent()->AddChild();
    }
    self->FCurrentNode = node;
    node->SetData(item);
    item->SetTreeNode(node);
    // The item gets the level its node really has. An item at level 2 straight after one at level
    // 0 becomes a child at level 1, while the next comparison still uses the 2.
    item->SetTreeLevel(quint16(node->Level()));
    self->FCurrentLevel = level;
    self->FDeepestLevel = std::max(self->FDeepestLevel, level);
}

// ------------------------------------------------------------------ settings store

void TQXCustomTreeListData::LoadFormatSettings(const QString &key, quint8 storeKind)
{
    SetCompareKey(ReadSettingInt(key, QStringLiteral("CompareKey"), storeKind, GetCompareKey()));
    SetRowMask(ReadSettingInt(key, QStringLiteral("RowMask"), storeKind, RowMask()));
    // Comes last because a changed row mask rebuilds the columns and rewrites the mask; the stored
    // mask is then applied on top.
    if (FStoreColMask)
        SetColMask(ReadSettingInt64(key, QStringLiteral("ColMask"), storeKind, ColMask()));
}

void TQXCustomTreeListData::SaveFormatSettings(const QString &key, quint8 storeKind)
{
    WriteSettingInt(GetCompareKey(), key, QStringLiteral("CompareKey"), storeKind);
    WriteSettingInt(RowMask(), key, QStringLiteral("RowMask"), storeKind);
    if (FStoreColMask)
        WriteSettingInt64(ColMask(), key, QStringLiteral("ColMask"), storeKind);
}

// ------------------------------------------------------------------ the ready-to-use source

TQXTreeListData::TQXTreeListData(QObject *owner)
    : TQXCustomTreeListData(owner), FOwnCollection(std::make_unique<TObjectCollection>()), FCollection(FOwnCollection.get())
{
}

TQXTreeListData::~TQXTreeListData()
{
    if (FCollection != FOwnCollection.get() && DataOwnsCollection)
        delete FCollection;
    // The source's own collection is destroyed with its unique_ptr after this body, so items that
    // belong to others must be taken out of it first.
    if (!DataOwnsCollection)
        FOwnCollection->DeleteAll();
    FCollection = nullptr;
}

void TQXTreeListData::SetCollection(TObjectCollection *collection)
{
    // Only switches the pointer: the replaced collection is not freed, and trees show the new
    // items after their next fill. FCollection is never null between construction and destruction,
    // which the item methods rely on.
    FCollection = collection ? collection : FOwnCollection.get();
}

void TQXTreeListData::FillTree(TTreeListCore &treeList)
{
    SetFillTarget(&treeList);
    try {
        FillFromCollection(FCollection, FDeepestLevel);
    } catch (...) {
        // Clears the target on failure as well, so no pointer to the tree outlasts the fill.
        SetFillTarget(nullptr);
        throw;
    }
    SetFillTarget(nullptr);
}

void TQXTreeListData::AddItem(TLinesItem *item) { FCollection->Insert(item); }

void TQXTreeListData::InsertItem(qint32 index, TLinesItem *item) { FCollection->InsertAt(index, item); }

void TQXTreeListData::RemoveItem(TLinesItem *item) { FCollection->Delete(item); }
