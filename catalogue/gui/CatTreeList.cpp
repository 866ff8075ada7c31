/*
 * Shows the items of a catalogue as a tree, tells listeners which item has the focus, and writes
 * the order of the tree back to the catalogue. The list model does the filtering and nesting; at
 * each reset of the model MirrorNodes builds the visible nodes anew, while the data object
 * supplies columns and display settings. A focus change runs through FocusedNodeChanged and
 * DoChangeItem, which may load a full item from the file before announcing it. Items and nodes
 * point at each other, so the links must be cleared before the nodes go for good.
 */
#include "catalogue/gui/CatTreeList.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/IndCatItem.h"
#include "catalogue/lists/CatListModel.h"
#include "catalogue/modules/CatDlgTreeList.h"
#include "lib/collections/IntSets.h"
#include "lib/items/DatObject.h"
#include "records/record/QXDBRecord.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

// Cells coloured by the state of their item; selected cells keep the selection colours.
class TCatcxTreeListControlPainter : public TQXcxTreeListDelegate {
public:
    explicit TCatcxTreeListControlPainter(TQXCustomcxTreeList *tree) : TQXcxTreeListDelegate(tree), FTree(tree) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Rows without a catalogue item, and selected rows, are left to the base painter.
        const TTreeListNode *node = FTree->NodeAt(index);
        const auto *item = node ? dynamic_cast<const TCatItem *>(node->Item()) : nullptr;
        if (!item || (option.state & QStyle::State_Selected)) {
            TQXcxTreeListDelegate::paint(painter, option, index);
            return;
        }
        // The option arrives const, so the colours go into a copy, which the base class then
        // paints with. An invalid background means that the item asks for no colour of its own,
        // and the palette keeps its default.
        QStyleOptionViewItem cell(option);
        const QColor background = CatTreeCellBackground(*item);
        if (background.isValid())
            cell.palette.setColor(QPalette::Base, background);
        if (item->GetNotUpdated())
            cell.palette.setColor(QPalette::Text, QColor(Qt::gray));
        TQXcxTreeListDelegate::paint(painter, cell, index);
    }

private:
    TQXCustomcxTreeList *FTree;
};

} // namespace

// ------------------------------------------------------------------ TQXCatTreeListData

TQXCatTreeListData::TQXCatTreeListData(QObject *owner) : TQXCustomTreeListData(owner) {}

TQXCatTreeListData::~TQXCatTreeListData() = default;

// The flags are set before the columns are rebuilt because BuildColumns copies SortEnabled into
// the columns. Without a catalogue both flags are off.
void TQXCatTreeListData::SetCat(TCustomCat *cat)
{
    FCat = cat;
    FormatEnabled = cat && cat->IsFormatEnabled();
    SortEnabled = cat && cat->IsSortEnabled();
    RebuildAllColumns();
}

QString TQXCatTreeListData::GetCaption() const
{
    const TCustomCat *cat = FCat;
    return cat ? cat->GetCaption() : QString();
}

// Columns come from the record when there is one; otherwise two plain ones are made, provided the
// tree may create columns by itself. Banding and sorting at the end apply in both cases, so the
// sort flag of the catalogue overrides what the record gave a column.
void TQXCatTreeListData::BuildColumns(TTreeListCore &tree)
{
    if (QXDBColumnsRecord()) {
        TQXCustomTreeListData::BuildColumns(tree);
    } else if (tree.GetAutoCreateColumns()) {
        // Without a record: the symbol and the description line of the items.
        tree.BeginUpdate();
        tree.DestroyColumns();
        tree.ClearBands();
        tree.AddBand();
        for (const QString &caption : {QStringLiteral("Symbol"), QStringLiteral("Beschreibung")}) {
            TTreeListColumn *column = tree.AddColumn(false);
            column->Caption = caption;
            column->Name = QStringLiteral("Col_") + caption;
            column->Width = 120;
            column->Editing = false;
            column->Sorting = SortEnabled;
        }
        tree.Column(1)->Width = 240;
        tree.EndUpdate();
    }
    // One band with several columns: the first column stays fixed at the left in a band of its own.
    if (tree.BandCount() == 1 && tree.ColumnCount() > 1) {
        // With three columns, column 0 stays in band 0 and columns 1 and 2 move to band 1. A tree
        // that already has two bands is left alone.
        tree.AddBand();
        for (int i = 1; i < tree.ColumnCount(); ++i)
            tree.Column(i)->Band = 1;
    }
    for (int i = 0; i < tree.ColumnCount(); ++i)
        tree.Column(i)->Sorting = SortEnabled;
}

void TQXCatTreeListData::FillTree(TTreeListCore &tree)
{
    TCustomCat *cat = FCat;
    if (!cat || !cat->HasCollection())
        return;
    // The fill target is state of this object during the fill. It is taken back on an exception
    // too, so that no later call writes into this tree by mistake.
    SetFillTarget(&tree);
    try {
        FillFromCollection(&cat->GetItems(), GetMaxDisplayLevel());
    } catch (...) {
        SetFillTarget(nullptr);
        throw;
    }
    SetFillTarget(nullptr);
}

// ------------------------------------------------------------------ TCustomCatTreeList

TCustomCatTreeList::TCustomCatTreeList(QWidget *parent)
    : TQXCustomcxTreeList(parent)
    , FCatModel(new TCatTreeModel(this))
    , FData(new TQXCatTreeListData(this))
{
    // Automatic columns must be on before BuildColumns runs, because no record is set yet and the
    // tree would otherwise start without columns. The two model signals are a pair: the focus is
    // remembered while the old nodes still exist and restored once the new ones are built.
    setItemDelegate(new TCatcxTreeListControlPainter(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    SetAutoCreateColumns(true);
    SetMinRowHeight(20);
    FData->AttachTreeList(this);
    FData->StoreColumnWidths = true;
    FData->BuildColumns(*this);
    connect(FCatModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { RememberFocus(); });
    connect(FCatModel, &QAbstractItemModel::modelReset, this, [this] { MirrorNodes(); });
}

// Items can live longer than this tree, so their pointers to its nodes are cleared before the
// nodes are destroyed.
TCustomCatTreeList::~TCustomCatTreeList()
{
    ClearItemNodeLinks();
    FData->DetachTreeList(this);
}

TCustomCat *TCustomCatTreeList::Cat() const { return FCatModel->Cat(); }

// Everything the columns depend on (depth, units, record) is handed to the data object before its
// SetCat, which rebuilds them. A catalogue without a tree list dialog gets depth 0, no units and
// no dragging. Setting the same catalogue again does nothing; a changed content needs Rebuild.
void TCustomCatTreeList::SetCat(TCustomCat *cat)
{
    if (cat == Cat())
        return;
    // A catalogue that measures its rows sets the least row height.
    if (cat && cat->OnMeasureCatItem) {
        // The handler gets the present height by reference and may change it; no item is passed,
        // since this asks for the height of rows in general.
        qint32 height = GetMinRowHeight();
        cat->OnMeasureCatItem(this, nullptr, nullptr, height, ct_TreeList);
        SetMinRowHeight(height);
    }
    const auto *dlg = cat ? qobject_cast<const TCatDlgTreeList *>(cat->GetDialogForMode()) : nullptr;
    const int maxLevel = dlg ? dlg->GetMaxDisplayTreeLevel() : 0;
    FData->SetMaxDisplayLevel(maxLevel);
    FData->SetShowUnits(dlg && dlg->GetShowUnits());
    // Dragging changes the order of items, so it also needs the catalogue to be in edit mode.
    FData->SetDragEnabled(dlg && dlg->GetDragEnabled() && cat->IsEditMode());
    TCustomQXDBRecord *record = dlg ? dlg->GetQXDBColumnsRecord() : nullptr;
    if (!record && CatWindowRunners().DefaultTreeColumns)
        record = CatWindowRunners().DefaultTreeColumns();
    FData->SetQXDBColumnsRecord(record);
    FData->SetCat(cat);
    // The loaded full item belongs to the previous catalogue and must not be announced for the new
    // one.
    FFullItem.reset();
    FLastIndex = -1;
    // The model refills once for the catalogue; its depth is set before.
    FCatModel->blockSignals(true);
    FCatModel->SetMaxDisplayLevel(maxLevel);
    FCatModel->blockSignals(false);
    FCatModel->SetCat(cat);
    if (!FocusedNode() && AbsoluteCount() > 0)
        FocusAbsolute(0);
}

// After the refill the focused item may be another one or none, so the change is announced
// explicitly. SetTypeFilter does the same; the other filter setters leave this to the caller.
void TCustomCatTreeList::SetProducerFilter(const QString &text)
{
    FCatModel->SetProducerFilter(text);
    FocusedNodeChanged();
}

void TCustomCatTreeList::SetTypeFilter(const TIntSet *types)
{
    FCatModel->SetTypeFilter(types);
    FocusedNodeChanged();
}

void TCustomCatTreeList::SetSymbolFilter(const QStringList *symbols) { FCatModel->SetSymbolFilter(symbols); }

void TCustomCatTreeList::SetDisplayProducerList(const QStringList *producers)
{
    FCatModel->SetDisplayProducers(producers);
}

void TCustomCatTreeList::SetFlagMasks(quint32 required, quint32 forbidden)
{
    FCatModel->SetFlagMasks(required, forbidden);
}

void TCustomCatTreeList::Rebuild() { FCatModel->Rebuild(); }

// Runs before the model is reset. Setting the last index to -1 makes the next focused row count as
// a change even when it has the same index as before.
void TCustomCatTreeList::RememberFocus()
{
    FRememberedItem = CurrentCatItem();
    FLastIndex = -1;
}

// Rebuilds the nodes one for one in model order, so a model index is also the absolute index of
// its node. Model entries without an item get a node as well; leaving them out would shift the
// indexes.
void TCustomCatTreeList::MirrorNodes()
{
    BeginUpdate();
    ClearNodes();
    std::vector<TTreeListNode *> byModel;
    byModel.reserve(size_t(FCatModel->NodeCount()));
    // Holds the latest node of each level on the current path. For levels 0, 1, 1, 0 the second
    // and third nodes become children of the first; the fourth cuts the list to nothing and starts
    // a new top node.
    std::vector<TTreeListNode *> lastAtLevel;
    for (int i = 0; i < FCatModel->NodeCount(); ++i) {
        TCatItem *item = FCatModel->ItemOfNode(i);
        const QModelIndex index = FCatModel->IndexOfNode(i);
        int level = 0;
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            ++level;
        // A node cannot lie deeper than one below the path so far: level 3 after a single top node
        // is taken as level 1, which keeps the parent lookup in range.
        level = std::min(level, int(lastAtLevel.size()));
        TTreeListNode *node = level == 0 ? Root().AddChild() : lastAtLevel[size_t(level - 1)]->AddChild();
        lastAtLevel.resize(size_t(level));
        lastAtLevel.push_back(node);
        node->SetData(item);
        if (item)
            item->SetTreeNode(node);
    }
    setRootIsDecorated(FCatModel->MaxDisplayLevel() > 0);
    TCatItem *remembered = FRememberedItem;
    FRememberedItem = nullptr;
    const int at = remembered ? FCatModel->IndexOfItem(remembered) : -1;
    EndUpdate();
    // While an outer update still holds the lock, the focus is not restored.
    if (at >= 0 && !IsUpdateLocked())
        FocusAbsolute(at);
    UpdateLinkedControls();
    ApplyExpandLevel();
    if (OnListUpdateEnd)
        OnListUpdateEnd(this);
}

void TCustomCatTreeList::ApplyExpandLevel() { ApplyExpandLevel(TCatDlgTreeList::ExpandLevelFor(Cat())); }

// Level 0 leaves the tree as it is and a negative level opens all of it. Since items count as
// level 0, the levels 1 and 3 have the same effect: each node is expanded.
void TCustomCatTreeList::ApplyExpandLevel(int level)
{
    if (level == 0)
        return;
    if (level < 0) {
        expandAll();
        return;
    }
    // Display levels of items are 0 in every item class: each node lies below a positive level.
    constexpr int KItemDisplayLevel = 0;
    for (int i = 0; i < AbsoluteCount(); ++i)
        if (KItemDisplayLevel < level)
            expand(IndexOfAbsolute(i));
}

// A focused row that carries no catalogue item stands for the nearest ancestor that does. The walk
// stops at the root, the one node without a parent.
TCatItem *TCustomCatTreeList::CurrentCatItem() const
{
    for (const TTreeListNode *node = FocusedNode(); node && node->Parent(); node = node->Parent())
        if (auto *item = dynamic_cast<TCatItem *>(node->Item()))
            return item;
    return nullptr;
}

TCatItem *TCustomCatTreeList::AnnouncedItem() const
{
    return FFullItem ? FFullItem.get() : CurrentCatItem();
}

int TCustomCatTreeList::IndexOfItem(const TCatItem *item) const
{
    // Without this check a null item would match the first node that carries no item.
    if (!item)
        return -1;
    for (int i = 0; i < AbsoluteCount(); ++i)
        if (AbsoluteItem(i)->Item() == item)
            return i;
    return -1;
}

int TCustomCatTreeList::IndexOfIdent(qint32 ident) const
{
    for (int i = 0; i < AbsoluteCount(); ++i)
        if (const TLinesItem *item = AbsoluteItem(i)->Item(); item && item->GetIdent() == ident)
            return i;
    return -1;
}

// Asks the catalogue, not the tree, so a symbol can exist and still give -1 when its item is
// filtered out. Unlike LocateText it does not move the focus.
int TCustomCatTreeList::LocateSymbol(const QString &symbol) const
{
    TCustomCat *cat = Cat();
    const TCatItem *item = cat ? cat->FindByDisplaySymbol(symbol, true) : nullptr;
    return IndexOfItem(item);
}

bool TCustomCatTreeList::LocateText(const QString &text)
{
    for (int i = 0; i < AbsoluteCount(); ++i) {
        const auto *item = dynamic_cast<const TCatItem *>(AbsoluteItem(i)->Item());
        if (item && item->GetDisplaySymbol() == text) {
            FocusAbsolute(i);
            return true;
        }
    }
    return false;
}

void TCustomCatTreeList::FocusAbsolute(int absoluteIndex)
{
    TTreeListNode *node = AbsoluteItem(absoluteIndex);
    if (!node)
        return;
    // The parents are opened first, so that the row is visible when the view scrolls to it.
    ExpandToNode(node);
    const QModelIndex index = IndexOf(node);
    scrollTo(index);
    setCurrentIndex(index);
}

const QList<TCatItem *> &TCustomCatTreeList::HiddenItems() const { return FCatModel->HiddenItems(); }

// Starting from -1 yields row 0. The index comes in by value, so a caller may pass the same
// variable as index and newIndex, as keyPressEvent does to step through the rows.
bool TCustomCatTreeList::NextSearchEntry(int index, int &newIndex, QString &text, TTreeListNode *&node) const
{
    const int next = index + 1;
    if (next < 0 || next >= AbsoluteCount())
        return false;
    newIndex = next;
    node = AbsoluteItem(next);
    const auto *item = dynamic_cast<const TCatItem *>(node->Item());
    text = item ? item->GetDisplaySymbol() + QStringLiteral(" - ") + item->GetDescription() : QString();
    return true;
}

bool TCustomCatTreeList::NextSearchEntry(int index, int &newIndex, QString &text, void *&data)
{
    TTreeListNode *node = nullptr;
    if (!NextSearchEntry(index, newIndex, text, node))
        return false;
    data = node;
    return true;
}

void TCustomCatTreeList::SetIncSearch(bool on)
{
    FIncSearch = on;
    FSearchPrefix.clear();
}

// Each printable key extends the prefix and searches from the top, so the first matching row in
// tree order gets the focus. A key that leads to no match is dropped: with "AB" typed and no row
// starting with "ABX", an "X" leaves prefix and focus as they were. It is still consumed, and
// OnIncSearchKey still runs.
void TCustomCatTreeList::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (FIncSearch && plain && !typed.isEmpty() && typed.at(0).isPrint()) {
        const QString prefix = FSearchPrefix + typed;
        int index = -1, found = -1;
        QString text;
        TTreeListNode *node = nullptr;
        while (NextSearchEntry(index, index, text, node))
            if (text.startsWith(prefix, Qt::CaseInsensitive)) {
                found = index;
                break;
            }
        if (found >= 0) {
            FSearchPrefix = prefix;
            FocusAbsolute(found);
        }
        if (OnIncSearchKey)
            OnIncSearchKey();
        event->accept();
        return;
    }
    TQXCustomcxTreeList::keyPressEvent(event);
}

// Announces a change when the row index or the data behind it differ, since after a refill the
// same index can hold another item. The guard stops a listener that moves the focus from starting
// a nested announcement, and it is released on an exception too, as later changes would otherwise
// be ignored.
void TCustomCatTreeList::FocusedNodeChanged()
{
    if (FInFocusChange)
        return;
    FInFocusChange = true;
    const int focused = FocusedAbsoluteIndex();
    const TTreeListNode *node = FocusedNode();
    const void *data = node ? node->Data() : nullptr;
    try {
        if (focused != FLastIndex || data != FLastData)
            DoChangeItem(FLastIndex, false);
        UpdateLinkedControls();
    } catch (...) {
        FInFocusChange = false;
        throw;
    }
    FLastIndex = focused;
    FLastData = data;
    FInFocusChange = false;
    // Called after the guard is released, so a handler that moves the focus here gets a full
    // announcement of its own.
    if (OnChange)
        OnChange(this);
}

// Both parameters are ignored; the item is taken from the present focus. The full item announced
// last time is released first, so listeners must not keep its pointer beyond the next change.
bool TCustomCatTreeList::DoChangeItem(int, bool)
{
    TCustomCat *cat = Cat();
    FFullItem.reset();
    TCatItem *item = CurrentCatItem();
    // An index entry of an indexed catalogue stands for the full item in the file.
    if (auto *ind = qobject_cast<TIndCat *>(cat); ind && dynamic_cast<TIndCatItem *>(item)) {
        try {
            FFullItem.reset(ind->LoadFullItem(item));
        } catch (const std::exception &) {
            // An entry whose full item cannot be loaded is announced as it stands: AnnouncedItem
            // falls back to the focused index entry.
            FFullItem.reset();
        }
        if (FFullItem) {
            // The loaded item is not in the collection, so it is given its catalogue by hand
            // before the step that normally follows adding.
            FFullItem->SetOwnerCat(cat);
            FFullItem->AfterAddToCat(cat);
        }
    }
    TCatItem *announced = AnnouncedItem();
    if (OnChangeItem)
        OnChangeItem(this, announced);
    if (cat && !NoSelectionChange)
        cat->ItemSelChange(announced, false);
    FLastIndex = FocusedAbsoluteIndex();
    return true;
}

// Shows the texts of the focused item itself, not of a loaded full item, and empties the fields
// when there is none.
void TCustomCatTreeList::UpdateLinkedControls()
{
    const TCatItem *item = CurrentCatItem();
    if (QPlainTextEdit *memo = MemoDescription)
        memo->setPlainText(item ? item->GetDescription() : QString());
    if (QLineEdit *edit = EditProducer)
        edit->setText(item ? item->GetDisplayProducer() : QString());
}

// Takes the items out of the catalogue and adds them again: first those with a node in tree order,
// then the hidden ones, then the rest. With items A, B, C, D, nodes C and A, and B hidden, they
// are added as C, A, B, D. Does nothing outside edit mode.
void TCustomCatTreeList::CommitTreeOrder(bool final)
{
    TCustomCat *cat = Cat();
    if (!cat || !cat->IsEditMode())
        return;
    // A filtered tree is filled again without filters, so that every item has a node.
    const TIntSet *types = FCatModel->TypeFilter();
    if ((types && !types->IsEmpty()) || FCatModel->ProducerFilter().Mode != 0) {
        // Signals are blocked so that the nodes are not rebuilt for this intermediate state.
        FCatModel->blockSignals(true);
        FCatModel->SetTypeFilter(nullptr);
        FCatModel->blockSignals(false);
        FCatModel->SetProducerFilter(CatAllProducersText());
    }
    // Taken after the filters are lifted, as the refill changes which items are hidden.
    const QList<TCatItem *> hidden = FCatModel->HiddenItems();
    const QList<TCatItem *> before = cat->DetachItems();
    // Nodes can carry items that were not in the catalogue; these are not added to it.
    const QSet<const TCatItem *> owned(before.cbegin(), before.cend());
    QSet<const TCatItem *> placed;
    // An item can turn up in more than one of the three passes; the set lets it be added once, at
    // its first place.
    auto place = [cat, &placed](TCatItem *item) {
        if (placed.contains(item))
            return;
        placed.insert(item);
        if (cat->AddItem(item, false) < 0) {
            // A collection that refuses it would lose it: put it at the end unsorted.
            cat->GetItems().SetSorted(false);
            cat->AddItem(item, false);
        }
    };
    for (TTreeListNode *node = Root().First(); node; node = node->GetNext()) {
        if (auto *item = dynamic_cast<TCatItem *>(node->Item()); item && owned.contains(item)) {
            // The nesting is stored in the item as its level, so it is set before the item goes
            // back.
            item->SetTreeLevel(quint16(node->Level()));
            place(item);
        }
    }
    for (TCatItem *item : hidden)
        if (owned.contains(item))
            place(item);
    // Items this tree has no node for (added through another window, or kept after a refused
    // delete) stay in the catalogue.
    for (TCatItem *item : before)
        place(item);
    if (final)
        ClearItemNodeLinks();
    RaiseCalculationStamp();
}
