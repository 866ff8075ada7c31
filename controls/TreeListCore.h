#pragma once
// The engine half of the program's tree list: its nodes, columns and bands, its options and the
// update lock. The tree list window (controls/gui/lists/QXcxTreeList) is a view over it; the tree list
// data source builds its columns and fills its nodes through it, and the drop rules move its nodes.
#include "lib/items/LinesItem.h"

#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TQXCustomTreeListData;
class TStreamableObject;

// One node; the root node of a tree has no parent and level -1.
class TTreeListNode : public TItemTreeNode {
public:
    TTreeListNode() = default;
    ~TTreeListNode() override;
    TTreeListNode(const TTreeListNode &) = delete;
    TTreeListNode &operator=(const TTreeListNode &) = delete;

    void *NodeData() const override { return FData; }
    // Items clear it with none; a tree sets objects through SetData.
    void SetNodeData(void *data) override;
    TStreamableObject *Data() const { return FData; }
    void SetData(TStreamableObject *data) { FData = data; }
    // The node's data as an item; none when the data is not one.
    TLinesItem *Item() const;

    TTreeListNode *Parent() const { return FParent; }
    // 0 for top-level nodes, -1 for the root.
    int Level() const;
    int Count() const { return int(FChildren.size()); }
    bool HasChildren() const { return !FChildren.empty(); }
    TTreeListNode *Child(int index) const { return FChildren[size_t(index)].get(); }
    TTreeListNode *First() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
    TTreeListNode *Last() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }
    // Position among the parent's children; -1 for the root.
    int Index() const;
    TTreeListNode *PrevSibling() const;
    TTreeListNode *NextSibling() const;
    // Appended, or inserted before Index.
    TTreeListNode *AddChild();
    TTreeListNode *InsertChild(int index);
    // True when this node is Node or lies below it.
    bool IsDescendantOf(const TTreeListNode *node) const;
    // The previous and next node in full tree order (collapsed nodes included); none past the ends.
    TTreeListNode *GetPrev() const;
    TTreeListNode *GetNext() const;
    // The node displayed just above: the previous sibling's deepest last expanded descendant, else
    // the parent; none for the first node.
    TTreeListNode *GetPrevVisible() const;
    // Node's last child (with Deep, repeatedly the last child of the last child); itself without children.
    TTreeListNode *LastDescendant(bool deep);

    bool Expanded = false;
    bool Selected = false;

private:
    friend class TTreeListCore;
    friend void MoveTreeNode(TTreeListNode *node, TTreeListNode *attach, int mode);
    std::unique_ptr<TTreeListNode> Detach();

    TTreeListNode *FParent = nullptr;
    std::vector<std::unique_ptr<TTreeListNode>> FChildren;
    mutable int FIndexCache = 0;
    TStreamableObject *FData = nullptr;
};

// What a tree list draws in front of an item: its glyph, its picture, nothing.
enum TTreeListGraphPaintStyle : quint8 { tlgp_Glyph, tlgp_Picture, tlgp_No };

// Node moves: before the attach node, as its last child.
enum TTreeNodeAttachMode { tlamInsert = 0, tlamAddChild = 1 };
// Moves Node (with its subtree) before or under Attach; nothing when Attach is Node or lies below it.
void MoveTreeNode(TTreeListNode *node, TTreeListNode *attach, int mode);

// The grade of a node's item (storey 0, room group 1, room 2; 0 for items that do not say),
// asked through the item's linked item; 0 without an item.
int NodeGrade(const TTreeListNode *node);
int ItemGrade(const TLinesItem *item);

// Cell alignment: 0 left, 1 right, 2 centre.
struct TTreeListColumn {
    QString Name;
    QString Caption;
    QString HintText;
    // A field column (its FieldIndex names the field); other columns are plain ones.
    bool FieldColumn = true;
    qint32 FieldIndex = -1;
    bool Visible = true;
    qint32 Width = 80;
    qint32 MinWidth = 0;
    int CaptionAlignment = 0;
    bool HasEditProperties = false;
    int EditAlignment = 0;
    int Band = 0;
    // The column's sorting option and its current sort: 0 none, 1 ascending, 2 descending.
    bool Sorting = false;
    int SortOrder = 0;
    bool Focusing = true;
    bool Editing = true;
};

struct TTreeListBand {
    bool Visible = true;
    qint32 Width = 0;
};

class TTreeListCore {
public:
    TTreeListCore();
    virtual ~TTreeListCore();
    TTreeListCore(const TTreeListCore &) = delete;
    TTreeListCore &operator=(const TTreeListCore &) = delete;

    // ---- nodes
    TTreeListNode &Root() { return FRoot; }
    const TTreeListNode &Root() const { return FRoot; }
    // Clears the items' links to the nodes first.
    void ClearNodes();
    void ClearItemNodeLinks();
    // Removes a node with its subtree; their items lose their links to the nodes.
    void DeleteNode(TTreeListNode *node);
    // Over all nodes in full order, collapsed ones included.
    int AbsoluteCount() const;
    TTreeListNode *AbsoluteItem(int index) const;
    int AbsoluteIndex(const TTreeListNode *node) const;
    TTreeListNode *FocusedNode() const { return FFocused; }
    virtual void SetFocusedNode(TTreeListNode *node) { FFocused = node; }
    // A negative index focuses no node.
    virtual void SetFocusedIndex(int index);
    int TreeListFocusedIndex() const { return FFocused ? AbsoluteIndex(FFocused) : -1; }

    // ---- columns and bands
    int ColumnCount() const { return int(FColumns.size()); }
    TTreeListColumn *Column(int index) const { return FColumns[size_t(index)].get(); }
    TTreeListColumn *AddColumn(bool fieldColumn = true);
    void DestroyColumns();
    int BandCount() const { return int(FBands.size()); }
    TTreeListBand *Band(int index) const { return FBands[size_t(index)].get(); }
    TTreeListBand *AddBand();
    void ClearBands();
    // True when a column sorts the tree.
    bool SortedByColumn() const;

    // ---- options
    bool ColumnAutoWidth = false;
    bool CellAutoHeight = false;
    bool GetAutoCreateColumns() const { return FAutoCreateColumns; }
    void SetAutoCreateColumns(bool value);
    qint32 GetMaxDisplayLevel() const { return FMaxDisplayLevel; }
    // A negative value is taken as 2147483647.
    void SetMaxDisplayLevel(qint32 value);
    qint32 GetMinRowHeight() const { return FMinRowHeight; }
    virtual void SetMinRowHeight(qint32 value);
    qint32 TextExtra() const { return FTextExtra; }
    // dmAutomatic: nodes may be dragged.
    bool DragAutomatic = false;

    // ---- data source
    TQXCustomTreeListData *TreeListData() const { return FTreeListData; }
    void SetTreeListData(TQXCustomTreeListData *value);
    // Set by the data source's attaching only.
    void AssignTreeListData(TQXCustomTreeListData *value) { FTreeListData = value; }
    void RebuildColumns();
    virtual void RefillTree();

    // ---- update lock: the view follows the changes at the last EndUpdate
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdateLocked() const { return FUpdateCount > 0; }

    // ---- measures and names the window answers
    virtual QFont TreeFont() const { return {}; }
    virtual QString TreeName() const { return FName; }
    void SetTreeName(const QString &name) { FName = name; }
    virtual bool IsLoading() const { return false; }
    // TextExtra from MinRowHeight and the height of "Wy" in the tree's font.
    void UpdateTextExtra();

protected:
    // The lock was raised from 0 / fell back to 0.
    virtual void UpdateStarted() {}
    virtual void UpdateFinished() {}
    // The nodes are about to be cleared / columns changed outside a lock.
    virtual void NodesCleared() {}
    // A node and its subtree are about to be deleted.
    virtual void NodeDeleting(TTreeListNode *node) {}

private:
    TTreeListNode FRoot;
    TTreeListNode *FFocused = nullptr;
    std::vector<std::unique_ptr<TTreeListColumn>> FColumns;
    std::vector<std::unique_ptr<TTreeListBand>> FBands;
    TQXCustomTreeListData *FTreeListData = nullptr;
    bool FAutoCreateColumns = false;
    qint32 FMaxDisplayLevel = 2147483647;
    qint32 FMinRowHeight = 0;
    qint32 FTextExtra = 0;
    int FUpdateCount = 0;
    QString FName;
};

// TextExtra for a minimum row height and the height of "Wy": that height when it is smaller
// than MinRowHeight - 5, else 0; 0 without a minimum.
qint32 TextExtraFor(qint32 minRowHeight, qint32 wyHeight);
