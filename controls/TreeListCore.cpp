/*
 * Holds the node tree of a tree list with its columns, bands, focus and update counter. A root
 * node that is never shown owns the top nodes, and each node owns its children, so removing a node
 * frees its whole subtree. Items keep a pointer back to their node, which has to be cleared before
 * the node goes. Walks over the tree use GetNext, which visits a node before its children. Changes
 * of the data source or the level limit end in RefillTree, which empties the tree and lets the
 * data source fill it inside one update.
 */
#include "controls/TreeListCore.h"

#include "controls/TreeListData.h"

#include <QFontMetrics>

#include <algorithm>

// ------------------------------------------------------------------ nodes

TTreeListNode::~TTreeListNode()
{
    // Children go first, deepest first, so that no item keeps a node that is gone.
    FChildren.clear();
}

void TTreeListNode::SetNodeData(void *data)
{
    // Items only ever clear their node; any other value keeps the object the tree set.
    if (!data)
        FData = nullptr;
}

// Null when the data is missing or is an object of another type, so callers test the result rather
// than the data.
TLinesItem *TTreeListNode::Item() const { return dynamic_cast<TLinesItem *>(FData); }

// The root is -1, its children are 0 and their children 1, because the count starts below zero and
// adds one per ancestor.
int TTreeListNode::Level() const
{
    int level = -1;
    for (const TTreeListNode *node = FParent; node; node = node->FParent)
        ++level;
    return level;
}

int TTreeListNode::Index() const
{
    if (!FParent)
        return -1;
    const auto &siblings = FParent->FChildren;
    // The cached position is trusted only if this node still sits there. Inserting or detaching
    // siblings shifts positions without touching their caches, and the search below then renews
    // the entry.
    if (FIndexCache >= 0 && size_t(FIndexCache) < siblings.size() && siblings[size_t(FIndexCache)].get() == this)
        return FIndexCache;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) {
            FIndexCache = int(i);
            return FIndexCache;
        }
    return -1;
}

TTreeListNode *TTreeListNode::PrevSibling() const
{
    const int i = Index();
    return i > 0 ? FParent->Child(i - 1) : nullptr;
}

TTreeListNode *TTreeListNode::NextSibling() const
{
    const int i = Index();
    return i >= 0 && i + 1 < FParent->Count() ? FParent->Child(i + 1) : nullptr;
}

TTreeListNode *TTreeListNode::AddChild() { return InsertChild(Count()); }

TTreeListNode *TTreeListNode::InsertChild(int index)
{
    // An index out of range is moved to the nearest end instead of failing.
    index = std::clamp(index, 0, Count());
    auto node = std::make_unique<TTreeListNode>();
    node->FParent = this;
    node->FIndexCache = index;
    TTreeListNode *result = node.get();
    FChildren.insert(FChildren.begin() + index, std::move(node));
    return result;
}

// A node counts as its own descendant; MoveTreeNode and DeleteNode depend on that.
bool TTreeListNode::IsDescendantOf(const TTreeListNode *node) const
{
    for (const TTreeListNode *n = this; n; n = n->FParent)
        if (n == node)
            return true;
    return false;
}

// The reverse of GetNext: the deepest last node under the previous sibling, else the parent. The
// root is never returned, so the first top node gives null.
TTreeListNode *TTreeListNode::GetPrev() const
{
    if (!FParent)
        return nullptr;
    if (TTreeListNode *prev = PrevSibling())
        return prev->LastDescendant(true);
    return FParent->FParent ? FParent : nullptr;
}

TTreeListNode *TTreeListNode::GetNext() const
{
    if (!FChildren.empty())
        return FChildren.front().get();
    // A node without children climbs until an ancestor has a next sibling; reaching the root ends
    // the walk.
    for (const TTreeListNode *n = this; n && n->FParent; n = n->FParent)
        if (TTreeListNode *next = n->NextSibling())
            return next;
    return nullptr;
}

TTreeListNode *TTreeListNode::GetPrevVisible() const
{
    if (!FParent)
        return nullptr;
    if (TTreeListNode *prev = PrevSibling()) {
        // Descends only through expanded nodes, so a collapsed sibling is itself the previous
        // visible row.
        while (prev->Expanded && prev->HasChildren())
            prev = prev->Last();
        return prev;
    }
    return FParent->FParent ? FParent : nullptr;
}

TTreeListNode *TTreeListNode::LastDescendant(bool deep)
{
    TTreeListNode *node = this;
    while (node->HasChildren()) {
        node = node->Last();
        if (!deep)
            break;
    }
    return node;
}

// Hands ownership to the caller: dropping the result destroys the node with its subtree, which is
// how ClearNodes and DeleteNode free nodes. Null for the root or a node already detached.
std::unique_ptr<TTreeListNode> TTreeListNode::Detach()
{
    const int i = Index();
    if (i < 0)
        return nullptr;
    auto &siblings = FParent->FChildren;
    std::unique_ptr<TTreeListNode> self = std::move(siblings[size_t(i)]);
    siblings.erase(siblings.begin() + i);
    FParent = nullptr;
    return self;
}

void MoveTreeNode(TTreeListNode *node, TTreeListNode *attach, int mode)
{
    // The root cannot move, and a node attached to itself or within its own subtree would be cut
    // off from the tree.
    if (!node || !attach || !node->Parent() || attach->IsDescendantOf(node))
        return;
    // The root has no siblings to insert before, so the node becomes its last child.
    if (mode == tlamInsert && !attach->Parent())
        mode = tlamAddChild;
    std::unique_ptr<TTreeListNode> owned = node->Detach();
    TTreeListNode *parent = mode == tlamAddChild ? attach : attach->Parent();
    // Taken after the detach, since that may shift the target. Moving A before C in A, B, C leaves
    // B, C with C at 1, and inserting there gives B, A, C.
    const int at = mode == tlamAddChild ? parent->Count() : attach->Index();
    owned->FParent = parent;
    parent->FChildren.insert(parent->FChildren.begin() + at, std::move(owned));
    // The moved items take the levels they got.
    const int base = node->Level();
    if (TLinesItem *item = node->Item())
        item->SetTreeLevel(quint16(std::max(0, base)));
    // A subtree is contiguous in GetNext order, so the first node outside it ends the loop.
    for (TTreeListNode *n = node->GetNext(); n && n->IsDescendantOf(node); n = n->GetNext())
        if (TLinesItem *item = n->Item())
            item->SetTreeLevel(quint16(std::max(0, n->Level())));
}

int ItemGrade(const TLinesItem *item)
{
    if (!item)
        return 0;
    const TLinesItem *linked = item->GetLinkedItem();
    return (linked ? linked : item)->GetStructureLevel();
}

int NodeGrade(const TTreeListNode *node) { return node ? ItemGrade(node->Item()) : 0; }

// ------------------------------------------------------------------ core

TTreeListCore::TTreeListCore() = default;

TTreeListCore::~TTreeListCore()
{
    // Items can outlive the tree, and their node pointers would otherwise dangle once the root is
    // destroyed.
    ClearItemNodeLinks();
    if (FTreeListData)
        FTreeListData->DetachTreeList(this);
}

void TTreeListCore::ClearItemNodeLinks()
{
    for (TTreeListNode *node = FRoot.First(); node; node = node->GetNext())
        if (TLinesItem *item = node->Item())
            item->SetTreeNode(nullptr);
}

void TTreeListCore::ClearNodes()
{
    BeginUpdate();
    // Called while all nodes still exist; after it, links and focus are dropped before the nodes
    // are freed.
    NodesCleared();
    ClearItemNodeLinks();
    FFocused = nullptr;
    while (FRoot.HasChildren())
        FRoot.Last()->Detach();
    EndUpdate();
}

void TTreeListCore::DeleteNode(TTreeListNode *node)
{
    if (!node || !node->Parent())
        return;
    BeginUpdate();
    // Focus anywhere in the subtree is dropped, not moved to a neighbour, as the focused node is
    // about to be destroyed.
    if (FFocused && FFocused->IsDescendantOf(node))
        FFocused = nullptr;
    NodeDeleting(node);
    for (TTreeListNode *n = node; n && n->IsDescendantOf(node); n = n->GetNext())
        if (TLinesItem *item = n->Item())
            item->SetTreeNode(nullptr);
    node->Detach();
    EndUpdate();
}

// Counts nodes under collapsed parents too, and walks the whole tree on each call. AbsoluteItem
// and AbsoluteIndex number the nodes in the same order from 0.
int TTreeListCore::AbsoluteCount() const
{
    int count = 0;
    for (TTreeListNode *node = FRoot.First(); node; node = node->GetNext())
        ++count;
    return count;
}

TTreeListNode *TTreeListCore::AbsoluteItem(int index) const
{
    if (index < 0)
        return nullptr;
    for (TTreeListNode *node = FRoot.First(); node; node = node->GetNext())
        if (index-- == 0)
            return node;
    return nullptr;
}

int TTreeListCore::AbsoluteIndex(const TTreeListNode *target) const
{
    int index = 0;
    for (TTreeListNode *node = FRoot.First(); node; node = node->GetNext(), ++index)
        if (node == target)
            return index;
    return -1;
}

// An index past the last node clears the focus just as a negative one does.
void TTreeListCore::SetFocusedIndex(int index) { SetFocusedNode(index < 0 ? nullptr : AbsoluteItem(index)); }

// Each column is allocated on its own, so the returned pointer survives further additions and ends
// with DestroyColumns.
TTreeListColumn *TTreeListCore::AddColumn(bool fieldColumn)
{
    FColumns.push_back(std::make_unique<TTreeListColumn>());
    FColumns.back()->FieldColumn = fieldColumn;
    return FColumns.back().get();
}

void TTreeListCore::DestroyColumns() { FColumns.clear(); }

TTreeListBand *TTreeListCore::AddBand()
{
    FBands.push_back(std::make_unique<TTreeListBand>());
    return FBands.back().get();
}

void TTreeListCore::ClearBands() { FBands.clear(); }

bool TTreeListCore::SortedByColumn() const
{
    return std::any_of(FColumns.begin(), FColumns.end(), [](const auto &c) { return c->SortOrder != 0; });
}

void TTreeListCore::SetAutoCreateColumns(bool value)
{
    if (value == FAutoCreateColumns)
        return;
    FAutoCreateColumns = value;
    RebuildColumns();
}

void TTreeListCore::SetMaxDisplayLevel(qint32 value)
{
    // Negative means no limit. It is converted before the comparison, so setting -1 twice refills
    // the tree only once.
    if (value < 0)
        value = 2147483647;
    if (value == FMaxDisplayLevel)
        return;
    FMaxDisplayLevel = value;
    RefillTree();
}

void TTreeListCore::SetMinRowHeight(qint32 value)
{
    if (value == FMinRowHeight)
        return;
    FMinRowHeight = value;
    if (!IsLoading()) {
        BeginUpdate();
        UpdateTextExtra();
        EndUpdate();
    }
}

// Leaves FTreeListData to the detach and attach calls, which must come first because both
// rebuilding steps read it. Columns are built before the nodes are filled in.
void TTreeListCore::SetTreeListData(TQXCustomTreeListData *value)
{
    if (value == FTreeListData)
        return;
    if (FTreeListData)
        FTreeListData->DetachTreeList(this);
    if (value)
        value->AttachTreeList(this);
    RebuildColumns();
    RefillTree();
}

void TTreeListCore::RebuildColumns()
{
    if (IsLoading())
        return;
    if (FTreeListData && FTreeListData->CanBuildColumns())
        FTreeListData->BuildColumns(*this);
}

void TTreeListCore::RefillTree()
{
    BeginUpdate();
    try {
        ClearNodes();
        if (FTreeListData)
            FTreeListData->FillTree(*this);
    } catch (...) {
        // Keeps the counter balanced when filling fails; otherwise the tree would stay in update
        // mode for good.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Calls nest, and only the outermost pair reaches UpdateStarted and UpdateFinished. ClearNodes
// inside RefillTree thus causes no finish of its own.
void TTreeListCore::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        UpdateStarted();
}

void TTreeListCore::EndUpdate()
{
    // A surplus call is ignored, so the counter never falls below zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        UpdateFinished();
}

void TTreeListCore::UpdateTextExtra()
{
    // The font is measured only when a minimum height is set, as TextExtraFor answers 0 without
    // one anyway.
    const int wy = FMinRowHeight > 0 ? QFontMetrics(TreeFont()).size(0, QStringLiteral("Wy")).height() : 0;
    FTextExtra = TextExtraFor(FMinRowHeight, wy);
}

qint32 TextExtraFor(qint32 minRowHeight, qint32 wyHeight)
{
    if (minRowHeight <= 0)
        return 0;
    // The text height counts only if it is more than 5 below the minimum. With a height of 16, a
    // minimum of 22 gives 16, while 21 gives 0 because 16 is not less than 16.
    return wyHeight < minRowHeight - 5 ? wyHeight : 0;
}
