/*
 * Works out where dragged tree nodes may land and moves them there. The functions fit together as
 * stages: DropLevelAt turns the mouse position into a level, AdjustDrop fits mode and level to the
 * grades, DropMoveTarget turns both into an attach node and mode, and MoveDraggedNodes makes the
 * moves. MoveToLevel is a separate path that shifts one node left or right. Grades decide who may
 * be a parent, levels say how deep a node sits.
 */
#include "controls/TreeListDrop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// ------------------------------------------------------------------ drag object

void TTreeListDragObject::Assign(const TTreeListDragObject *source)
{
    Nodes = source ? source->Nodes : std::vector<TTreeListNode *>();
    if (source)
        Control = source->Control;
    // The cached top node belongs to the previous list, so it is looked up again on the next
    // GetTopNode.
    FTopNode.reset();
}

TTreeListNode *TTreeListDragObject::GetTopNode()
{
    // A cached "none" counts as an answer too, so Nodes must be filled before the first call.
    if (FTopNode)
        return *FTopNode;
    TTreeListNode *top = nullptr;
    int best = 0;
    for (TTreeListNode *node : Nodes) {
        if (!node || !node->Item())
            continue;
        const int grade = NodeGrade(node);
        if (!top || grade < best) {
            top = node;
            best = grade;
        }
        // Grade 0 ends the search at once. Nodes without an item never get here, so the starting
        // value of best cannot end it early.
        if (best == 0)
            break;
    }
    FTopNode = top;
    return top;
}

bool TTreeListDragObject::IsDragged(const TTreeListNode *node) const
{
    return node && std::find(Nodes.begin(), Nodes.end(), node) != Nodes.end();
}

TTreeListNode *TTreeListDragObject::TopmostDraggedAncestor(TTreeListNode *node) const
{
    // Climbs only while the direct parent is dragged; an undragged node in between ends the climb.
    while (node && node->Parent() && IsDragged(node->Parent()))
        node = node->Parent();
    return node;
}

// ------------------------------------------------------------------ drop position

qint32 DropLevelAt(int x, int indent, bool showRoot, int indicatorWidth)
{
    // With x 62, indicator 12 and indent 20, 50 / 20 gives level 2, or 1 when the root is shown,
    // since the root takes up one indent.
    x -= indicatorWidth;
    int level = indent > 0 ? int(std::trunc(double(x) / indent)) : 0;
    if (showRoot)
        --level;
    return std::max(0, level);
}

// From Node up through its parents, the first node whose grade is below Grade; none when Grade is
// 0 or the top level is passed without a match.
static const TTreeListNode *NearestParentCandidate(const TTreeListNode *node, int grade)
{
    if (grade <= 0)
        return nullptr;
    for (; node && node->Level() >= 0; node = node->Parent())
        if (NodeGrade(node) < grade)
            return node;
    return nullptr;
}

void AdjustDrop(const TTreeListNode *t, const TTreeListNode *d, quint8 &mode, qint32 &level)
{
    if (!t || !d || !t->Item() || !d->Item())
        return;
    const int gT = NodeGrade(t);
    const int gD = NodeGrade(d);
    // A node never lands deeper than its own grade, so grade 0 stays at level 0.
    level = std::min(level, gD);
    // The target cannot be the parent of a node of equal or lower grade, so the drop becomes an
    // insertion before it and goes through the checks below.
    if (mode == dropInto && gD <= gT)
        mode = dropInsertAbove;
    if (mode == dropInsertAbove) {
        // The row above the gap decides which parents are possible there.
        const TTreeListNode *a = t->GetPrevVisible();
        if (!a || !NearestParentCandidate(a, gD))
            level = 0;
        else {
            // Landing shallower than the target would cut the target off from the parent above it.
            if (t->Level() > level)
                level = t->Level();
            // Directly below itself the node can only keep its level, not become its own child.
            if (a == d && a->Level() < level)
                level = d->Level();
            const int gA = NodeGrade(a);
            if (a->Level() <= level) {
                // The row above cannot be the parent, so its nearest ancestor of a lower grade is.
                // With D of grade 2, the row above at level 2 with grade 3, its parent of grade 2
                // and its grandparent at level 0 with grade 1, the level becomes 1.
                if (gD <= gA) {
                    const TTreeListNode *p = NearestParentCandidate(a, gD);
                    level = p ? p->Level() + 1 : a->Level();
                } else
                    level = std::min(level, a->Level() + 1);
            }
        }
        // As a sibling of the target the node would get a parent whose grade is not below its own,
        // so the drop is refused.
        if (t->Level() > 0 && gD < gT && NodeGrade(t->Parent()) >= gD)
            mode = dropNone;
    } else if (mode == dropBelowLast) {
        // A node dropped on itself is measured against the row before it.
        const TTreeListNode *n = t == d ? t->GetPrevVisible() : t;
        if (n) {
            level = std::min({level, n->Level() + 1, gD});
            if (gD <= NodeGrade(n))
                level = std::min(level, n->Level());
        }
    }
}

// ------------------------------------------------------------------ moves

TDropMove DropMoveTarget(quint8 dropMode, qint32 dropLevel, TTreeListNode *attach, TTreeListNode *topNode,
                         TTreeListNode *lastShown)
{
    TDropMove move{attach, tlamAddChild};
    if (!attach)
        return move;
    if (dropMode == dropInsertAbove) {
        move.Mode = tlamInsert;
        // At the target's own level, or at level 0, a plain insertion before the target is enough.
        if (dropLevel < 1 || attach->Level() == dropLevel)
            return move;
        TTreeListNode *a = attach->GetPrevVisible();
        if (!a)
            return move;
        if (a->Level() < dropLevel) {
            // The row above becomes the parent; the nodes go before its first child, so that they
            // stay next to the gap.
            if (a->HasChildren())
                move = {a->First(), tlamInsert};
            else
                move = {a, tlamAddChild};
        } else if (a->Level() == dropLevel && !a->NextSibling())
            move = {a->Parent(), tlamAddChild};
        else if (a->Level() == dropLevel + 1) {
            // Climbs to the parent for the wanted level: from a row at level 3 with drop level 2,
            // past its parent at level 2 to the ancestor at level 1, whose last child then sits at
            // level 2.
            TTreeListNode *up = a->Parent();
            while (up && up->Level() >= dropLevel)
                up = up->Parent();
            if (up && up->Level() >= 0)
                move = {up, tlamAddChild};
        }
        return move;
    }
    if (dropMode == dropBelowLast && dropLevel > 0) {
        TTreeListNode *start = attach->Parent() ? attach : lastShown;
        const int topGrade = NodeGrade(topNode);
        // Looks for a parent that is both shallow enough for the level and of a lower grade;
        // without one the nodes go under the attach node itself.
        for (TTreeListNode *n = start; n && n->Level() >= 0; n = n->Parent())
            if (NodeGrade(n) < topGrade && n->Level() <= dropLevel - 1) {
                move.Attach = n;
                break;
            }
    }
    return move;
}

void MoveDraggedNodes(const std::vector<TTreeListNode *> &nodes, const TDropMove &move)
{
    auto dragged = [&nodes](const TTreeListNode *n) { return std::find(nodes.begin(), nodes.end(), n) != nodes.end(); };
    // In display order: each node goes before the attach node or to the end of its children, so
    // the nodes keep their order.
    for (TTreeListNode *node : nodes) {
        if (!node || !move.Attach || move.Attach == node || move.Attach->IsDescendantOf(node))
            continue;
        // A move of its own would pull the child out of its dragged parent and make the two
        // siblings.
        if (node->Parent() && dragged(node->Parent()))
            continue;
        MoveTreeNode(node, move.Attach, move.Mode);
    }
}

void MoveToLevel(TTreeListNode *n, qint32 level)
{
    if (!n || !n->Parent() || n->Level() == level || level < 0)
        return;
    const int own = n->Level();
    if (level < own) {
        // Moving outwards: the node goes before the next node of the wanted level, provided no
        // shallower node comes first.
        for (TTreeListNode *next = n->GetNext(); next && next->Level() >= level; next = next->GetNext())
            if (next->Level() == level && !next->IsDescendantOf(n)) {
                MoveTreeNode(n, next, tlamInsert);
                return;
            }
        // With no such follower it becomes the last child of its ancestor one level above the
        // wanted one, or of the root for level 0.
        TTreeListNode *parent = nullptr;
        if (level >= 1)
            for (TTreeListNode *prev = n->Parent(); prev && prev->Level() >= level - 1; prev = prev->GetPrev())
                if (prev->Level() == level - 1) {
                    parent = prev;
                    break;
                }
        TTreeListNode *root = n;
        while (root->Parent())
            root = root->Parent();
        MoveTreeNode(n, parent ? parent : root, tlamAddChild);
        return;
    }
    // Moving inwards needs a preceding node at exactly level - 1. From level 1 to 3, a node at
    // level 1 met before any at level 2 ends the search without a move.
    for (TTreeListNode *prev = n->GetPrev(); prev && prev->Level() >= level - 1; prev = prev->GetPrev())
        if (prev->Level() == level - 1) {
            if (!prev->Item() || !n->Item() || NodeGrade(prev) < NodeGrade(n)) {
                MoveTreeNode(n, prev, tlamAddChild);
                prev->Expanded = true;
            }
            // Only the nearest candidate is tried, even when its grade forbids the move.
            return;
        }
}

// ------------------------------------------------------------------ drag image and scrolling

std::vector<TTreeListNode *> DragImageRows(const std::vector<TTreeListNode *> &nodes)
{
    if (nodes.size() <= 20)
        return nodes;
    // 17 rows, two gaps and the last node make 20, so callers must expect null entries.
    std::vector<TTreeListNode *> rows(nodes.begin(), nodes.begin() + 17);
    rows.push_back(nullptr);
    rows.push_back(nullptr);
    rows.push_back(nodes.back());
    return rows;
}

int AutoScrollDelta(int y, int rowsTop, int rowsBottom)
{
    // The speed grows with the square of the distance: 10 pixels give 1 row, 20 give 2 and 60 give
    // 10.
    auto step = [](int distance) { return int(std::nearbyint(std::pow(distance / 20.0, 2))) + 1; };
    if (y < rowsTop)
        return -step(std::abs(y - rowsTop));
    if (y > rowsBottom)
        return step(y - rowsBottom);
    return 0;
}
