/*
 * Adds expand and collapse commands, a Delete key and a combined window caption to the general
 * catalogue tree. The commands walk the node tree from its first node and pass every change
 * through SetNodeExpanded, which keeps node and view in step. Most overridden steps call the base
 * class first and then build on its result, such as the item page it has shown or the command
 * states it has set. The caption is renewed both when a page is shown and when the form is
 * activated.
 */
#include "project/gui/DatRoomsForm.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatEditTreeList.h"
#include "catalogue/items/CatItem.h"
#include "controls/TreeListCore.h"

#include <QAction>
#include <QKeyEvent>

namespace {

// The shortcut works only while the focus is in the widget that holds the action or in one of its
// children, so the same keys stay free for other windows' parts.
QAction *NewTreeAction(QObject *parent, const char *name, const QString &caption, const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return action;
}

int ItemTreeLevel(const TTreeListNode *node)
{
    // The item's own level counts, which can differ from its depth in the tree. A node whose data
    // is no TCatItem, or that has none, falls back to the depth.
    const auto *item = dynamic_cast<const TCatItem *>(node->Data());
    return item ? item->GetTreeLevel() : node->Level();
}

} // namespace

TF_DatRooms::TF_DatRooms(QObject *owner, TCatDlg *dlg) : TF_CatTreeEx(owner, dlg)
{
    setObjectName(QStringLiteral("F_DatRooms"));
    act_ExpandFloor = NewTreeAction(this, "act_ExpandFloor", QStringLiteral("Bis zur Ebene Etagen aufklappen"),
                                    QKeySequence(Qt::CTRL | Qt::Key_1));
    act_ExpandZone = NewTreeAction(this, "act_ExpandZone", QStringLiteral("Bis zur Ebene Zonen aufklappen"),
                                   QKeySequence(Qt::CTRL | Qt::Key_2));
    act_ExpandGroup = NewTreeAction(this, "act_ExpandGroup", QStringLiteral("Bis zur Ebene Gruppen aufklappen"),
                                    QKeySequence(Qt::CTRL | Qt::Key_3));
    act_ExpandRoom = NewTreeAction(this, "act_ExpandRoom", QStringLiteral("Bis zur Ebene Räume aufklappen"),
                                   QKeySequence(Qt::CTRL | Qt::Key_4));
    // KeypadModifier ties the shortcut to the minus key of the number pad, apart from the one in
    // the main block.
    act_CollapseAll = NewTreeAction(this, "act_CollapseAll", QStringLiteral("Alles einklappen"),
                                    QKeySequence(Qt::ShiftModifier | Qt::KeypadModifier | Qt::Key_Minus));
    act_ExpandAll = NewTreeAction(this, "act_ExpandAll", QStringLiteral("Alles aufklappen"),
                                  QKeySequence(Qt::ShiftModifier | Qt::KeypadModifier | Qt::Key_Plus));
    act_CollapseNode = NewTreeAction(this, "act_CollapseNode", QStringLiteral("Knoten einklappen"),
                                     QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus));
    act_ExpandNode = NewTreeAction(this, "act_ExpandNode", QStringLiteral("Knoten ausklappen"),
                                   QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus));
    act_NextFloor = NewTreeAction(this, "act_NextFloor", QStringLiteral("Nächste Etage"), {});
    addActions({act_ExpandFloor, act_ExpandZone, act_ExpandGroup, act_ExpandRoom, act_CollapseAll, act_ExpandAll,
                act_CollapseNode, act_ExpandNode, act_NextFloor});
    // With every node closed only the top level remains in sight, so this command does the same as
    // act_CollapseAll.
    connect(act_ExpandFloor, &QAction::triggered, this, [this] { SetAllExpanded(false); });
    connect(act_ExpandGroup, &QAction::triggered, this, [this] { ExpandToLevel(1); });
    connect(act_ExpandRoom, &QAction::triggered, this, [this] { ExpandToLevel(2); });
    connect(act_CollapseAll, &QAction::triggered, this, [this] { SetAllExpanded(false); });
    connect(act_ExpandAll, &QAction::triggered, this, [this] { SetAllExpanded(true); });
    connect(act_CollapseNode, &QAction::triggered, this, [this] { SetFocusedExpanded(false); });
    connect(act_ExpandNode, &QAction::triggered, this, [this] { SetFocusedExpanded(true); });
}

TF_DatRooms::~TF_DatRooms() = default;

void TF_DatRooms::FormCreate()
{
    TF_CatTreeEx::FormCreate();
    TL_Items->installEventFilter(this);
}

void TF_DatRooms::FormResize()
{
    TF_CatTreeEx::FormResize();
    // P_All keeps its top edge and fills the rest of the form: with y = 30 and a height of 600 it
    // gets 570. The maximum stops the height from going negative when the form is lower than that
    // edge.
    if (P_All)
        P_All->setGeometry(0, P_All->y(), width(), std::max(0, height() - P_All->y()));
}

bool TF_DatRooms::eventFilter(QObject *watched, QEvent *event)
{
    // The base class sees the event first, and a key it has handled is not used again for
    // deleting.
    const bool handled = TF_CatTreeEx::eventFilter(watched, event);
    if (!handled && watched == TL_Items && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only the bare key deletes; Delete with Shift or Ctrl passes on. Returning true keeps the
        // key from the tree itself.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            act_Delete->trigger();
            return true;
        }
    }
    return handled;
}

void TF_DatRooms::SetNodeExpanded(TTreeListNode *node, bool expanded)
{
    // The state is held twice, in the node and in the view; setting just one would let them drift
    // apart.
    node->Expanded = expanded;
    TL_Items->setExpanded(TL_Items->IndexOf(node), expanded);
}

void TF_DatRooms::ExpandToLevel(int level)
{
    // A node is opened when its level is below the wanted one, which brings the wanted level into
    // sight. For level 2, nodes of levels 0 and 1 open, while those from level 2 on are closed,
    // even if they were open before.
    for (TTreeListNode *node = TL_Items->Root().First(); node; node = node->GetNext())
        SetNodeExpanded(node, ItemTreeLevel(node) < level);
}

void TF_DatRooms::SetAllExpanded(bool expanded)
{
    for (TTreeListNode *node = TL_Items->Root().First(); node; node = node->GetNext())
        SetNodeExpanded(node, expanded);
}

void TF_DatRooms::SetFocusedExpanded(bool expanded)
{
    TTreeListNode *focused = TL_Items->FocusedNode();
    if (!focused)
        return;
    SetNodeExpanded(focused, expanded);
    // The walk relies on descendants following their node directly in GetNext order, so the first
    // node outside the branch ends it.
    for (TTreeListNode *node = focused->GetNext(); node && node->IsDescendantOf(focused); node = node->GetNext())
        SetNodeExpanded(node, expanded);
}

void TF_DatRooms::ShowItemForm(QWidget *form)
{
    TF_CatTreeEx::ShowItemForm(form);
    // The page exists as the visible one only after the base call, and its window title supplies
    // the second half of the caption.
    ApplyCaption(form);
}

void TF_DatRooms::FormActivate()
{
    TF_CatTreeEx::FormActivate();
    // The titles are set again at each activation, as they may have changed in the meantime. With
    // no page open, ApplyCaption leaves them alone.
    ApplyCaption(FItemPage);
}

void TF_DatRooms::ApplyCaption(const QWidget *page)
{
    if (!page || !Cat)
        return;
    // For the storey page this gives the catalogue's caption followed by " - Etagendaten".
    const QString caption = Cat->GetCaption() + QStringLiteral(" - ") + page->windowTitle();
    setWindowTitle(caption);
    // An owner that is a widget gets the same title; a null owner or one of another kind is passed
    // over by the cast.
    if (QWidget *owner = qobject_cast<QWidget *>(Owner()))
        owner->setWindowTitle(caption);
}

void TF_DatRooms::UpdateCommandStates()
{
    TF_CatTreeEx::UpdateCommandStates();
    // This one pointer stands for the whole set, since the constructor creates the actions
    // together.
    if (!act_ExpandFloor)
        return;
    const bool hasNodes = TL_Items->Root().HasChildren();
    for (QAction *action : {act_ExpandFloor, act_ExpandZone, act_ExpandGroup, act_ExpandRoom, act_CollapseAll,
                            act_ExpandAll})
        action->setEnabled(hasNodes);
    const bool focused = TL_Items->FocusedNode() != nullptr;
    act_CollapseNode->setEnabled(focused);
    act_ExpandNode->setEnabled(focused);
    // This follows the state of act_Copy, so it has to come after the base call that updates the
    // commands.
    act_NextFloor->setEnabled(act_Copy->isEnabled());
}
