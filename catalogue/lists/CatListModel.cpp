/*
 * Turns catalogue items into rows and nodes for Qt views and builds the entries of the filter
 * combos. A combo entry comes back as text, is parsed by TCatProducerFilter::FromText and then
 * decides in FillList or Rebuild which items stay. The list model flattens the whole catalogue
 * chain, while the tree model nests the items of one catalogue and keeps its nodes a second time
 * in a flat order. Both models hold plain item pointers, so they have to be refilled when the
 * catalogue's items change. Type sets are borrowed as well and must outlive their use by a model.
 */
#include "catalogue/lists/CatListModel.h"

#include "catalogue/catalogues/CatTextCompare.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/lists/CatColors.h"
#include "lib/collections/IntSets.h"
#include "lib/text/NumberedTexts.h"

#include <QPixmap>
#include <QSet>
#include <algorithm>

namespace {

constexpr qint64 TextAll = 2310;
constexpr qint64 TextOther = 2311;
constexpr qint64 TextAllTypes = 2312;

// A missing set and an empty set both mean no restriction.
bool TypeAllowed(const TIntSet *types, qint32 typ) { return !types || types->IsEmpty() || types->Contains(typ); }

// Visits the items catalogue by catalogue, skipping empty slots. The guard ends the walk after
// 1000 catalogues, so a chain that loops back on itself cannot run forever.
template <class F> void ForChain(TCustomCat *cat, F &&visit)
{
    int guard = 0;
    for (TCustomCat *c = cat; c && guard < 1000; c = c->GetNextCat(), ++guard)
        for (qint32 i = 0; i < c->GetCount(); ++i)
            if (TCatItem *item = c->GetCatItem(i))
                visit(item);
}

} // namespace

QString CatAllProducersText() { return LoadNumberedText(TextAll); }
QString CatOtherProducersText() { return LoadNumberedText(TextOther); }
QString CatAllTypesText() { return LoadNumberedText(TextAllTypes); }

TCatProducerFilter TCatProducerFilter::FromText(const QString &text)
{
    TCatProducerFilter filter;
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    // An entry "Shown TAB Name" filters by "Name"; a text without a TAB is used whole.
    filter.Text = tab < 0 ? text : text.mid(tab + 1);
    // The fixed texts are compared first, so a producer whose name equals one of them cannot be
    // selected by name.
    if (filter.Text == CatAllProducersText())
        filter.Mode = 0;
    else if (filter.Text == CatOtherProducersText() || filter.Text.trimmed().isEmpty())
        filter.Mode = 1;
    else
        filter.Mode = 2;
    return filter;
}

bool TCatProducerFilter::Passes(const TCatItem &item) const
{
    switch (Mode) {
    case 0: return true;
    // Text is the fixed entry or a blank here, so items that carry exactly that text as producer
    // pass along with those that have none.
    case 1: return item.GetProducer().isEmpty() || item.GetProducer() == Text;
    default: return item.GetProducer() == Text;
    }
}

QString CatProducerEntryText(const TCatItem &item)
{
    const QString producer = item.GetProducer();
    const QString display = item.GetDisplayProducer();
    // The part after the TAB lets FromText recover the real producer from an entry that shows
    // another name.
    return display == producer ? producer : display + QLatin1Char('\t') + producer;
}

QStringList CatProducerEntries(TCustomCat *cat, const TIntSet *restriction)
{
    QStringList producers;
    ForChain(cat, [&](TCatItem *item) {
        const qint32 typ = item->GetTyp();
        if (typ == KReplaceTyp || !TypeAllowed(restriction, typ) || !item->GetVisible() || item->GetNotUpdated())
            return;
        const QString text = CatProducerEntryText(*item);
        // Duplicates are judged by the whole entry text, so one producer shown under two display
        // names gives two entries.
        if (!text.trimmed().isEmpty() && !producers.contains(text))
            producers.append(text);
    });
    std::sort(producers.begin(), producers.end(),
              [](const QString &a, const QString &b) { return CompareCatTextCase(a, b) < 0; });
    // Added after sorting to stay on top; the entry for all producers goes in last and therefore
    // comes first.
    producers.prepend(CatOtherProducersText());
    producers.prepend(CatAllProducersText());
    return producers;
}

// Visibility is not tested here, unlike in CatProducerEntries, so a type with only hidden items
// still gets an entry.
QList<QPair<QString, TCatItem *>> CatTypeEntries(TCustomCat *cat, const TIntSet *restriction)
{
    QList<QPair<QString, TCatItem *>> entries;
    ForChain(cat, [&](TCatItem *item) {
        const qint32 typ = item->GetTyp();
        if (typ == KReplaceTyp || !TypeAllowed(restriction, typ))
            return;
        // The first item met of a type stands for it; later ones are dropped, even if their type
        // text differs.
        for (const auto &entry : std::as_const(entries))
            if (entry.second->GetTyp() == typ)
                return;
        entries.append({item->GetTypText(), item});
    });
    // A stable sort keeps types with equal texts in the order the chain gave them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return CompareCatTextCase(a.first, b.first) < 0; });
    entries.prepend({CatAllTypesText(), nullptr});
    return entries;
}

QColor CatRowBackground(const TCatItem &item)
{
    if (item.GetListText().trimmed().isEmpty())
        return CatColors().NoSymbol;
    return item.GetBackgroundColor();
}

// The first state that applies wins: an item both recommended and removed gets the recommended
// colour. An invalid colour means that no state applies.
QColor CatTreeCellBackground(const TCatItem &item)
{
    const TCatColors &c = CatColors();
    if (!item.GetVisible())
        return c.Hidden;
    if (item.GetRecommended())
        return c.Recommended;
    if (item.GetRemoved())
        return c.Removed;
    if (item.GetNeedOrder())
        return c.NeedOrder;
    if (item.GetDisplaySymbol().isEmpty())
        return c.NoSymbol;
    return QColor();
}

// ------------------------------------------------------------------ TCatListModel

TCatListModel::TCatListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Starting from the fixed entry's text gives the filter mode 0 and a text that
    // SetProducerFilter can compare with later ones.
    FProducer = TCatProducerFilter::FromText(CatAllProducersText());
}

TCatListModel::~TCatListModel() = default;

void TCatListModel::SetCat(TCustomCat *cat)
{
    if (cat == FCat)
        return;
    FCat = cat;
    FillList();
}

// Sets are compared by address, so passing the same set again after changing its contents does not
// refill the rows; FillList does.
void TCatListModel::SetTypeFilter(const TIntSet *types)
{
    if (types == FTypes)
        return;
    FTypes = types;
    FillList();
}

void TCatListModel::SetProducerFilter(const QString &text)
{
    const TCatProducerFilter filter = TCatProducerFilter::FromText(text);
    if (filter.Text == FProducer.Text && filter.Mode == FProducer.Mode)
        return;
    FProducer = filter;
    FillList();
}

// Rebuilds the rows from the catalogue chain inside a model reset, which makes views drop their
// old indexes. Switching the search state does not call this, so the rows follow it only at the
// next fill.
void TCatListModel::FillList()
{
    beginResetModel();
    FRows.clear();
    ForChain(FCat, [&](TCatItem *item) {
        // The found mark counts only during a search; outside one, marks left on items have no
        // effect.
        if (item->GetVisible() && TypeAllowed(FTypes, item->GetTyp()) && FProducer.Passes(*item)
            && (!FSearchActive || item->GetOption(TCustomCat::KOptFound)))
            FRows.append(item);
    });
    endResetModel();
}

TCatItem *TCatListModel::ItemAt(int row) const { return row >= 0 && row < FRows.size() ? FRows[row] : nullptr; }

// Returns the first match in row order, or -1. The comparison is exact, including case.
int TCatListModel::RowOfDisplaySymbol(const QString &symbol) const
{
    for (int i = 0; i < FRows.size(); ++i)
        if (FRows[i]->GetDisplaySymbol() == symbol)
            return i;
    return -1;
}

// A list has no children, so a valid parent has no rows.
int TCatListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(FRows.size()); }

QVariant TCatListModel::data(const QModelIndex &index, int role) const
{
    const TCatItem *item = ItemAt(index.row());
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole: return item->GetListText();
    case Qt::ToolTipRole: return item->GetPlainHintLine();
    case Qt::BackgroundRole: {
        const QColor colour = CatRowBackground(*item);
        // An empty variant leaves the background to the view.
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::ForegroundRole: return item->GetNotUpdated() ? QVariant(QColor(Qt::gray)) : QVariant();
    case Qt::DecorationRole:
        if (const QPixmap *glyph = item->GetGlyph())
            return *glyph;
        return {};
    default: return {};
    }
}

// ------------------------------------------------------------------ TCatTreeModel

TCatTreeModel::TCatTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    FProducer = TCatProducerFilter::FromText(CatAllProducersText());
}

TCatTreeModel::~TCatTreeModel() { ClearNodes(); }

// Deletes the nodes through FOrder, which must therefore hold each node that hangs in the tree.
// FRoot is a member and only loses its list of children.
void TCatTreeModel::ClearNodes()
{
    qDeleteAll(FOrder);
    FOrder.clear();
    FRoot.Children.clear();
    FHidden.clear();
}

void TCatTreeModel::SetCat(TCustomCat *cat)
{
    if (cat == FCat)
        return;
    FCat = cat;
    Rebuild();
}

// Rebuilds even for the same set, so a set changed in place takes effect by being passed again.
void TCatTreeModel::SetTypeFilter(const TIntSet *types)
{
    FTypes = types;
    Rebuild();
}

void TCatTreeModel::SetProducerFilter(const QString &text)
{
    FProducer = TCatProducerFilter::FromText(text);
    Rebuild();
}

void TCatTreeModel::SetMaxDisplayLevel(int level)
{
    FMaxDisplayLevel = level;
    Rebuild();
}

// The producers are copied, so the caller's list may go away afterwards.
void TCatTreeModel::SetDisplayProducers(const QStringList *producers)
{
    FDisplayProducers = producers ? *producers : QStringList();
    Rebuild();
}

void TCatTreeModel::SetSymbolFilter(const QStringList *symbols)
{
    // A list of blank strings counts as no filter; otherwise no symbol would match and the tree
    // would be empty.
    FSymbols = symbols && !symbols->join(QString()).trimmed().isEmpty() ? *symbols : QStringList();
    Rebuild();
}

void TCatTreeModel::SetFlagMasks(quint32 required, quint32 forbidden)
{
    FRequired = required;
    FForbidden = forbidden;
    Rebuild();
}

// Builds the tree anew from the current filters. One of three fills applies: a symbol list takes
// precedence over display producers and flag masks, and the plain fill runs when none of them is
// set. Only the plain fill collects hidden items, so HiddenItems is empty after the others.
void TCatTreeModel::Rebuild()
{
    beginResetModel();
    ClearNodes();
    TCustomCat *cat = FCat;
    // Holds the latest node at each level on the path to the last added node; its size is the
    // deepest level the next node may take.
    QList<TNode *> lastAtLevel;
    if (cat) {
        for (qint32 i = 0; i < cat->GetCount(); ++i) {
            TCatItem *item = cat->GetCatItem(i);
            if (!item)
                continue;
            if (!FSymbols.isEmpty()) {
                // Symbol fill: listed, visible, of a passing type and producer.
                const bool withProducer = FSymbols.join(QString()).contains(QLatin1Char('|'));
                const QString key = withProducer ? item->GetDisplaySymbol() + QLatin1Char('|') + item->GetProducer()
                                                 : item->GetDisplaySymbol();
                if (!FSymbols.contains(key) || !item->GetVisible() || !TypeAllowed(FTypes, item->GetTyp())
                    || !FProducer.Passes(*item))
                    continue;
            } else if (!FDisplayProducers.isEmpty() || FRequired || FForbidden) {
                // Flag fill: no visibility and no producer-mode test.
                if ((item->GetFlags() & FRequired) != FRequired || (item->GetFlags() & FForbidden)
                    || !TypeAllowed(FTypes, item->GetTyp()))
                    continue;
                if (!FDisplayProducers.isEmpty() && !FDisplayProducers.contains(item->GetDisplayProducer()))
                    continue;
            } else {
                if (!item->GetVisible() || item->GetHideIfNotUpdated()) {
                    FHidden.append(item);
                    continue;
                }
                if (!TypeAllowed(FTypes, item->GetTyp()) || !FProducer.Passes(*item))
                    continue;
            }
            // A maximum of 0 makes the tree flat. Otherwise the level is capped twice, by the
            // maximum and by the path so far. With a maximum of 3, item levels 0, 2, 1 give node
            // levels 0, 1, 1: the second item finds only one possible parent, and the third
            // becomes its sibling.
            int level = FMaxDisplayLevel > 0 ? qMin<int>(item->GetTreeLevel(), FMaxDisplayLevel) : 0;
            level = qMin(level, int(lastAtLevel.size()));
            auto *node = new TNode;
            node->Item = item;
            node->Level = level;
            node->Parent = level == 0 ? &FRoot : lastAtLevel[level - 1];
            node->Parent->Children.append(node);
            // Cuts off the deeper levels of the previous branch, so that a later node cannot be
            // hung under them.
            lastAtLevel.resize(level);
            lastAtLevel.append(node);
        }
    }
    // FOrder is filled only now, from the finished tree; ClearNodes, the absolute indexes and
    // CommitTreeOrder rely on it.
    Walk(&FRoot);
    endResetModel();
}

// Appends the nodes depth first, each parent before its children. FOrder has to be empty before
// the call on the root.
void TCatTreeModel::Walk(TNode *node)
{
    for (TNode *child : std::as_const(node->Children)) {
        FOrder.append(child);
        Walk(child);
    }
}

TCatItem *TCatTreeModel::ItemOfNode(int absoluteIndex) const
{
    return absoluteIndex >= 0 && absoluteIndex < FOrder.size() ? FOrder[absoluteIndex]->Item : nullptr;
}

int TCatTreeModel::IndexOfItem(const TCatItem *item) const
{
    for (int i = 0; i < FOrder.size(); ++i)
        if (FOrder[i]->Item == item)
            return i;
    return -1;
}

QModelIndex TCatTreeModel::IndexOfNode(int absoluteIndex) const
{
    if (absoluteIndex < 0 || absoluteIndex >= FOrder.size())
        return {};
    TNode *node = FOrder[absoluteIndex];
    // The model row is the position among siblings, not the absolute index: the first child of
    // node 4 is node 5 but has row 0.
    return createIndex(int(node->Parent->Children.indexOf(node)), 0, node);
}

int TCatTreeModel::AbsoluteIndexOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    return int(FOrder.indexOf(NodeOf(index)));
}

bool TCatTreeModel::NodeHasChildren(int absoluteIndex) const
{
    return absoluteIndex >= 0 && absoluteIndex < FOrder.size() && !FOrder[absoluteIndex]->Children.isEmpty();
}

// Passing -1 starts at the first node. At the end the output arguments stay unchanged.
bool TCatTreeModel::NextSearchEntry(int index, int &newIndex, QString &text) const
{
    const int next = index + 1;
    if (next < 0 || next >= FOrder.size())
        return false;
    newIndex = next;
    const TCatItem *item = FOrder[next]->Item;
    text = item ? item->GetDisplaySymbol() + QStringLiteral(" - ") + item->GetDescription() : QString();
    return true;
}

void TCatTreeModel::MoveNode(int from, int to)
{
    if (from < 0 || from >= FOrder.size() || to < 0 || to >= FOrder.size() || from == to)
        return;
    beginResetModel();
    TNode *node = FOrder[from];
    TNode *target = FOrder[to];
    node->Parent->Children.removeOne(node);
    TNode *parent = target->Parent;
    node->Parent = parent;
    node->Level = target->Level;
    // The target's position is looked up after the node was taken out, so it is right for siblings
    // too: moving A onto C in A, B, C leaves B, C, then inserts at 1 and gives B, A, C.
    parent->Children.insert(parent->Children.indexOf(target), node);
    // The nodes themselves are kept, so only the flat order is cleared and walked again, not
    // ClearNodes.
    FOrder.clear();
    Walk(&FRoot);
    endResetModel();
}

// Works only on a catalogue in edit mode. The levels are written to the items before Rebuild,
// which reads the nesting back from them.
void TCatTreeModel::CommitTreeOrder()
{
    TCustomCat *cat = FCat;
    if (!cat || !cat->IsEditMode())
        return;
    // The items with nodes, in tree order, with their levels.
    QList<TCatItem *> ordered;
    for (TNode *node : std::as_const(FOrder))
        if (node->Item) {
            ordered.append(node->Item);
            node->Item->SetTreeLevel(quint16(node->Level));
        }
    QList<TCatItem *> items = cat->DetachItems();
    // The slots of the items with nodes take the tree order; every other item keeps its place.
    QSet<const TCatItem *> withNodes(ordered.cbegin(), ordered.cend());
    qsizetype next = 0;
    // With catalogue order A, X, B, C, no node for X, and tree order C, A, B, the result is C, X,
    // A, B.
    for (TCatItem *&item : items)
        if (withNodes.contains(item) && next < ordered.size())
            item = ordered[next++];
    for (TCatItem *item : std::as_const(items))
        if (cat->AddItem(item, false) < 0) {
            // A collection that refuses it would lose it: put it at the end unsorted.
            cat->GetItems().SetSorted(false);
            cat->AddItem(item, false);
        }
    RaiseCalculationStamp();
    // The nodes still show the order before the commit; a new fill brings them in line with the
    // catalogue.
    Rebuild();
}

// An invalid index stands for the root, which lets index and rowCount treat top-level nodes like
// any others.
TCatTreeModel::TNode *TCatTreeModel::NodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<TNode *>(index.internalPointer()) : const_cast<TNode *>(&FRoot);
}

QModelIndex TCatTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const TNode *p = NodeOf(parent);
    if (row < 0 || row >= p->Children.size() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, p->Children[row]);
}

QModelIndex TCatTreeModel::parent(const QModelIndex &child) const
{
    const TNode *node = NodeOf(child);
    // Top-level nodes report no parent, because FRoot is never shown to the views as an index.
    if (!child.isValid() || !node->Parent || node->Parent == &FRoot)
        return {};
    const TNode *p = node->Parent;
    // The parent's row is its position under its own parent, and column 0 is used because only
    // that column has children.
    return createIndex(int(p->Parent->Children.indexOf(const_cast<TNode *>(p))), 0, const_cast<TNode *>(p));
}

int TCatTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(NodeOf(parent)->Children.size());
}

int TCatTreeModel::columnCount(const QModelIndex &) const { return 3; }

QVariant TCatTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0: return QStringLiteral("Symbol");
    case 1: return QStringLiteral("Beschreibung");
    default: return QStringLiteral("Hersteller");
    }
}

QVariant TCatTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const TCatItem *item = NodeOf(index)->Item;
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0: return item->GetDisplaySymbol();
        case 1: return item->GetDescription();
        default: return item->GetDisplayProducer();
        }
    case Qt::BackgroundRole: {
        const QColor colour = CatTreeCellBackground(*item);
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::ForegroundRole: return item->GetNotUpdated() ? QVariant(QColor(Qt::gray)) : QVariant();
    case Qt::DecorationRole:
        // The glyph appears only in the symbol column, while the colours apply to the whole row.
        if (index.column() == 0)
            if (const QPixmap *glyph = item->GetGlyph())
                return *glyph;
        return {};
    default: return {};
    }
}
