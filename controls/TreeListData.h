#pragma once
// The data source of the tree lists: the fields of one record give the columns, the items of a
// collection the nodes. One source may serve several tree lists; it keeps them and rebuilds or
// refills all of them when its settings change.
#include "controls/LinesDataSource.h"
#include "controls/TreeListCore.h"
#include "records/record/QXDBRecord.h"

#include <QPointer>
#include <memory>
#include <vector>

class TObjectCollection;

// Bit i of a column mask; bit 63 and indices beyond never count as set.
bool ColMaskBit(qint64 mask, int index);

class TQXCustomTreeListData : public TLinesDataSource {
    Q_OBJECT
public:
    explicit TQXCustomTreeListData(QObject *owner = nullptr);
    ~TQXCustomTreeListData() override;

    // ---- own virtual operations
    virtual void FillTree(TTreeListCore &treeList) {}
    virtual void BuildColumns(TTreeListCore &treeList);
    virtual bool CanBuildColumns() { return true; }
    virtual void AddItem(TLinesItem *item) {}
    virtual void InsertItem(qint32 index, TLinesItem *item) {}
    virtual void RemoveItem(TLinesItem *item) {}

    // ---- the comparer's operations
    void SetRowMask(qint32 value) override;
    void SetColMask(qint64 value) override;
    QString GetCaption() const override { return {}; }
    void EditCompareKey() override;
    void EditFormat() override;
    void LoadCompareKey(TObjectStream &stream) override;
    void StoreCompareKey(TObjectStream &stream) override;
    void ResetCompareKey() override;
    void FormatChanged(quint8 changeType) override;

    // ---- settings
    TCustomQXDBRecord *QXDBColumnsRecord() const { return FColumnsRecord.data(); }
    void SetQXDBColumnsRecord(TCustomQXDBRecord *value);
    bool GetShowUnits() const { return FShowUnits; }
    void SetShowUnits(bool value);
    bool GetDragEnabled() const { return FDragEnabled; }
    void SetDragEnabled(bool value);
    qint32 GetMaxDisplayLevel() const { return FMaxDisplayLevel; }
    void SetMaxDisplayLevel(qint32 value);
    bool FormatEnabled = false;
    bool SortEnabled = false;
    bool GetStoreColMask() const { return FStoreColMask; }
    void SetStoreColMask(bool value) { FStoreColMask = value; }
    bool StoreColumnWidths = false;

    // ---- attached tree lists
    const std::vector<TTreeListCore *> &TreeLists() const { return FTreeLists; }
    void AttachTreeList(TTreeListCore *treeList);
    void DetachTreeList(TTreeListCore *treeList);
    void RebuildAllColumns();
    void ApplyColMask();
    void ApplyColMaskTo(TTreeListCore &treeList);
    void ColMaskFromRecord();

    // ---- filling
    void FillFromCollection(TObjectCollection *collection, qint32 limit);
    TTreeListCore *FillTarget() const { return FFillTarget; }
    TTreeListNode *CurrentNode() const { return FCurrentNode; }
    qint32 CurrentLevel() const { return FCurrentLevel; }
    qint32 DeepestLevel() const { return FDeepestLevel; }

    // ---- settings store: CompareKey, RowMask and (with StoreColMask) ColMask under Key
    void LoadFormatSettings(const QString &key, quint8 storeKind);
    void SaveFormatSettings(const QString &key, quint8 storeKind);

protected:
    void SetFillTarget(TTreeListCore *target) { FFillTarget = target; }
    qint32 FDeepestLevel = 0;

private:
    static void AddNodeForItem(void *data, qint32 level, TLinesItem *item);

    QPointer<TCustomQXDBRecord> FColumnsRecord;
    bool FShowUnits = false;
    bool FDragEnabled = false;
    std::vector<TTreeListCore *> FTreeLists;
    qint32 FMaxDisplayLevel = 2147483647;
    bool FStoreColMask = true;
    TTreeListCore *FFillTarget = nullptr;
    TTreeListNode *FCurrentNode = nullptr;
    qint32 FCurrentLevel = 0;
};

// The ready-to-use source over a collection of its own.
class TQXTreeListData : public TQXCustomTreeListData {
    Q_OBJECT
    Q_PROPERTY(bool DataOwnsCollection MEMBER DataOwnsCollection)
    Q_PROPERTY(bool ShowUnits READ GetShowUnits WRITE SetShowUnits)
    Q_PROPERTY(bool DragEnabled READ GetDragEnabled WRITE SetDragEnabled)
    Q_PROPERTY(qint32 MaxDisplayLevel READ GetMaxDisplayLevel WRITE SetMaxDisplayLevel)
    Q_PROPERTY(bool FormatEnabled MEMBER FormatEnabled)
    Q_PROPERTY(bool SortEnabled MEMBER SortEnabled)
public:
    explicit TQXTreeListData(QObject *owner = nullptr);
    // The items are freed only when DataOwnsCollection; the collection the source made itself
    // goes with it in any case, a collection handed over by SetCollection only with
    // DataOwnsCollection.
    ~TQXTreeListData() override;

    TObjectCollection *Collection() const { return FCollection; }
    // Shows another collection (none: the source's own again).
    void SetCollection(TObjectCollection *collection);
    bool DataOwnsCollection = false;

    void FillTree(TTreeListCore &treeList) override;
    void AddItem(TLinesItem *item) override;
    void InsertItem(qint32 index, TLinesItem *item) override;
    void RemoveItem(TLinesItem *item) override;

private:
    std::unique_ptr<TObjectCollection> FOwnCollection;
    TObjectCollection *FCollection = nullptr;
};
