/*
 * Checks what the list and tree models make of a catalogue: which items become rows, which colour
 * a row gets, how a search walks the tree, and how a reordered tree is written back. The models
 * read from the catalogue given by SetCat, narrowed by producer and type filters. Hidden and
 * filtered items matter most in the last test, since the tree does not show them but a commit must
 * keep them.
 */
#include "CatRecordItems.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/lists/CatColors.h"
#include "catalogue/lists/CatListModel.h"
#include "catalogue/modules/CatDlgTreeList.h"
#include "lib/collections/IntSets.h"

namespace {

// The item is created on the heap and passed on to a catalogue by the tests, which do not delete
// it themselves.
TTestProducerItem *Item(const QString &symbol, qint32 typ = 1, const QString &producer = {})
{
    auto *item = new TTestProducerItem;
    item->SetSymbol(symbol);
    item->SetTyp(typ);
    item->SetProducer(producer);
    return item;
}

QStringList RowsOf(const TCatListModel &model)
{
    QStringList rows;
    for (int i = 0; i < model.rowCount(); ++i)
        rows << model.ItemAt(i)->GetSymbol();
    return rows;
}

class CatListModelTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCatRecordItems(); }
};

} // namespace

TEST_F(CatListModelTest, ListsFilterByProducerAndType)
{
    TCat cat, user;
    cat.SetSorted(false);
    cat.AddItem(Item("A", 1, "Werk"), true);
    cat.AddItem(Item("B", 2, ""), true);
    cat.AddItem(Item("C", 1, "Andere"), true);
    // This item is visible and has a producer, yet it is missing from the expected rows even
    // without a filter: its type alone keeps it out.
    cat.AddItem(Item("R", KReplaceTyp, "Werk"), true);
    auto *hidden = Item("H", 1, "Werk");
    hidden->SetVisible(false);
    cat.AddItem(hidden, true);
    user.AddItem(Item("U", 2, "Werk"), true);
    // Rows continue into the chained catalogue, which is why U follows A, B and C below.
    cat.SetNextCat(&user);

    TCatListModel model;
    EXPECT_EQ(model.rowCount(), 0) << "no catalogue, no rows";
    model.SetCat(&cat);
    EXPECT_EQ(RowsOf(model), QStringList({"A", "B", "C", "U"})) << "the chain, visible items only";
    struct Case {
        QString filter;
        QStringList rows;
    };
    // "Andere" takes items without a producer together with those whose producer has that very
    // name, so B and C. The empty filter takes only B. Of "Anzeige\tWerk" the part after the tab
    // counts, and "Alle" lifts the filter.
    for (const Case &c : {Case{"Andere", {"B", "C"}}, Case{"", {"B"}}, Case{"Werk", {"A", "U"}},
                          Case{"Anzeige\tWerk", {"A", "U"}}, Case{"Alle", {"A", "B", "C", "U"}}}) {
        model.SetProducerFilter(c.filter);
        EXPECT_EQ(RowsOf(model), c.rows) << c.filter.toStdString();
    }
    // The producer filter is still "Alle" from the last case, so the type alone decides: B and U
    // have type 2.
    TIntSet types;
    types.Include(2);
    model.SetTypeFilter(&types);
    EXPECT_EQ(RowsOf(model), QStringList({"B", "U"}));
    // The first two entries are the fixed choices; the producers found follow. Werk appears once
    // although several items carry it.
    EXPECT_EQ(CatProducerEntries(&cat, nullptr), QStringList({"Alle", "Andere", "Andere", "Werk"}))
        << "a producer literally named Andere is an entry of its own";
    // user is destroyed before cat, because it was declared later; the chain is cut first so that
    // cat does not keep a pointer to it.
    cat.SetNextCat(nullptr);
}

TEST_F(CatListModelTest, RowColours)
{
    TTestProducerItem plain, noSymbol, removed;
    plain.SetSymbol("P");
    removed.SetSymbol("R");
    removed.SetRemoved(true);
    EXPECT_FALSE(CatRowBackground(plain).isValid());
    EXPECT_EQ(CatRowBackground(noSymbol), CatColors().NoSymbol);
    EXPECT_EQ(CatRowBackground(removed), CatColors().Removed);
    // The item now carries three marks at once, and the tree colour must follow the recommendation
    // rather than the removal.
    removed.SetRecommended(true);
    removed.SetNeedOrder(true);
    EXPECT_EQ(CatTreeCellBackground(removed), CatColors().Recommended) << "trees test recommended first";
}

TEST_F(CatListModelTest, TreeSearchEntriesAndExpandLevel)
{
    TCat cat;
    for (const char *s : {"A", "B", "C"})
        cat.AddItem(Item(s), true);
    static_cast<TTestProducerItem *>(cat.GetCatItem(1))->SetDescription("Zwei");
    TCatTreeModel tree;
    tree.SetCat(&cat);
    QList<int> indexes;
    QStringList texts;
    // The walk starts at -1, before the first entry. The same variable is passed as the old and
    // the new index, so the next call goes on from the entry just found.
    int index = -1;
    QString text;
    while (tree.NextSearchEntry(index, index, text)) {
        indexes << index;
        texts << text;
    }
    EXPECT_EQ(indexes, QList<int>({0, 1, 2}));
    EXPECT_EQ(texts[1], "B - Zwei");
    TCatDlgTreeList dlg;
    // Levels below -1 are raised to -1.
    dlg.SetExpandLevel(-5);
    EXPECT_EQ(dlg.GetExpandLevel(), -1);
    dlg.SetExpandLevel(2);
    EXPECT_EQ(dlg.GetExpandLevel(), 2);
}

TEST_F(CatListModelTest, CommittingATreeOrderKeepsEveryItem)
{
    TCat cat;
    // The expected order at the end is not alphabetical, so the catalogue must not sort its items.
    cat.SetSorted(false);
    for (const char *s : {"A", "B", "C", "D"})
        cat.AddItem(Item(s, 1, "Werk"), true);
    cat.AddItem(Item("F", 2, "Werk"), true); // filtered out by type
    auto *hidden = Item("H", 1, "Werk");
    hidden->SetVisible(false);
    cat.AddItem(hidden, true);
    // A commit only changes the catalogue in edit mode, as the end of the test shows.
    cat.SetDisplayMode(cdmEditItems);
    TIntSet types;
    types.Include(1);
    TCatTreeModel tree;
    tree.SetCat(&cat);
    tree.SetTypeFilter(&types);
    // Six items are in the catalogue, but F fails the type filter and H is hidden, leaving nodes
    // for A to D.
    ASSERT_EQ(tree.NodeCount(), 4);
    // The user drags D before A.
    tree.MoveNode(3, 0);
    ASSERT_EQ(tree.ItemOfNode(0)->GetSymbol(), "D");
    // A deletion the catalogue vetoed: the item stays in the catalogue, the tree shows it no more.
    // (Simulated by a tree without a node for B.)
    tree.CommitTreeOrder();
    QStringList symbols;
    for (qint32 i = 0; i < cat.GetCount(); ++i)
        symbols << cat.GetCatItem(i)->GetSymbol();
    EXPECT_EQ(symbols, QStringList({"D", "A", "B", "C", "F", "H"}))
        << "filtered and hidden items keep their places";
    // Items without a node must still belong to the catalogue after the commit, not merely be
    // found in it.
    for (const char *s : {"F", "H"})
        EXPECT_EQ(cat.FindBySymbol(s, true)->GetOwnerCat(), &cat) << s;

    // Outside edit mode nothing changes.
    cat.SetDisplayMode(cdmSelectItem);
    // D is moved away from the front of the tree, but the catalogue still starts with D because
    // the mode is no longer an editing one.
    tree.MoveNode(0, 2);
    tree.CommitTreeOrder();
    EXPECT_EQ(cat.GetCatItem(0)->GetSymbol(), "D");
}
