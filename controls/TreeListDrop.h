#pragma once
// The rules of dragging nodes inside one tree list: where dragged nodes may land by the grade of
// their items (an item becomes the child only of an item of a lower grade), the move that a drop
// makes, the rows of the drag image and the steps of the drag's automatic scrolling.
#include "controls/TreeListCore.h"

#include <optional>
#include <vector>

// Where a drop puts the nodes.
enum TDropMode : quint8 {
    dropInsertAbove = 0, // before the target
    dropBelowLast = 1,   // below the last row
    dropInto = 2,        // under the target
    dropNone = 255,      // refused
};

// The nodes being dragged, in display order.
class TTreeListDragObject {
public:
    explicit TTreeListDragObject(TTreeListCore *control = nullptr) : Control(control) {}
    // The nodes of Source (none when it is no drag object of tree lists).
    void Assign(const TTreeListDragObject *source);

    TTreeListCore *Control = nullptr;
    std::vector<TTreeListNode *> Nodes;

    int NodeCount() const { return int(Nodes.size()); }
    TTreeListNode *Node(int index) const { return Nodes[size_t(index)]; }
    // The first dragged node with an item of the lowest grade (computed once); none when no
    // dragged node carries an item.
    TTreeListNode *GetTopNode();
    // Node's highest ancestor that is dragged together with it (Node itself when its parent is not).
    TTreeListNode *TopmostDraggedAncestor(TTreeListNode *node) const;
    bool IsDragged(const TTreeListNode *node) const;

private:
    std::optional<TTreeListNode *> FTopNode;
};

// The level the nodes would land at for the mouse at X in the rows area.
qint32 DropLevelAt(int x, int indent, bool showRoot, int indicatorWidth = 0);
// Adjusts the candidate mode and level of dropping the dragged top node D over target T by the
// grades of their items; nothing unless both carry items.
void AdjustDrop(const TTreeListNode *target, const TTreeListNode *dragged, quint8 &mode, qint32 &level);

// The attach node and mode (TTreeNodeAttachMode) a drop of DropMode and DropLevel at Attach
// results in; LastShown is the last row shown (used when the attach node is the root).
struct TDropMove {
    TTreeListNode *Attach = nullptr;
    int Mode = tlamInsert;
};
TDropMove DropMoveTarget(quint8 dropMode, qint32 dropLevel, TTreeListNode *attach, TTreeListNode *topNode,
                         TTreeListNode *lastShown);
// Moves the dragged nodes to Attach in their order; a node travels with its dragged parent, and
// no node moves into itself or below itself.
void MoveDraggedNodes(const std::vector<TTreeListNode *> &nodes, const TDropMove &move);
// Moves Node to Level by one step in the tree (a drop of a node onto itself further left or right).
void MoveToLevel(TTreeListNode *node, qint32 level);

// The rows of the drag image: every dragged node up to 20, else the first 17, two rows of dots
// (none) and the last one.
std::vector<TTreeListNode *> DragImageRows(const std::vector<TTreeListNode *> &nodes);
// The rows the drag's automatic scrolling moves the top row by, for the mouse at Y: upwards
// (negative) above RowsTop, downwards below RowsBottom, else 0.
int AutoScrollDelta(int y, int rowsTop, int rowsBottom);
