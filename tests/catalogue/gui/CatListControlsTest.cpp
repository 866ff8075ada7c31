/*
 * Attaches a tree and a list box to one small catalogue held in memory and checks which items they
 * show, how the current item follows focus, keys and filters, and what comes back to the
 * catalogue. The fixture builds the same five items before each test, one of them hidden, and the
 * tests rely on their order and symbols. Catalogue and dialog are shared by the controls of a
 * test: the dialog sets the tree depth and is configured before SetCat builds the nodes, while the
 * catalogue's callbacks receive selection, painting and measuring.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatListBox.h"
#include "catalogue/gui/CatTreeList.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/lists/CatListModel.h"
#include "catalogue/modules/CatDlgTreeList.h"
#include "lib/system/DrawingHelpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// The tree level lives in this class so that a test can give an item its depth and read back the
// level a commit leaves in it.
class TListItem : public TSDPCatItem {
public:
    // The cast wraps a negative level instead of rejecting it: -1 becomes 65535. The description
    // is built from the symbol, so B-2 carries "Beschreibung B-2", the text the memo checks
    // compare.
    TListItem(const QString &symbol, const QString &producer, int typ, int level = 0) : FLevel(quint16(level))
    {
        SetTyp(typ);
        SetSymbol(symbol);
        SetDescription(QStringLiteral("Beschreibung ") + symbol);
        SetProducer(producer);
    }
    quint16 GetTreeLevel() const override { return FLevel; }
    void SetTreeLevel(quint16 v) override { FLevel = v; }

private:
    quint16 FLevel;
};

class CatListControlsTest : public ::testing::Test {
protected:
    // With sorting off the items keep the order in which they are added, and the tests address
    // them by that position: index 2 is B-2.
    void SetUp() override
    {
        Cat.SetSorted(false);
        Cat.SetSelectCatDlg(&Dlg);
        Cat.SetViewCatDlg(&Dlg);
        auto add = [this](const char *symbol, const char *producer, int typ, int level) {
            auto *item = new TListItem(symbol, producer, typ, level);
            Cat.AddItem(item, true);
            return item;
        };
        // Levels 0 and 1 make A-1-1 a possible child of A-1. C-3 has no producer, which puts it in
        // the "Andere" filter, and H-9 is an Alfa item so that a filter on Alfa would show it if
        // being hidden did not count.
        add("A-1", "Alfa", 1, 0);
        add("A-1-1", "Alfa", 1, 1);
        add("B-2", "Beta", 2, 0);
        add("C-3", "", 2, 0);
        Hidden = add("H-9", "Alfa", 1, 0);
        Hidden->SetVisible(false);
    }

    // Absolute numbering runs through nested nodes too, so the list comes out flat and the same
    // whatever the depth of the tree.
    QStringList TreeSymbols(const TCatTreeList &tree) const
    {
        QStringList symbols;
        for (int i = 0; i < tree.AbsoluteCount(); ++i)
            symbols << tree.AbsoluteItem(i)->Item()->GetDisplaySymbol();
        return symbols;
    }

    TCat Cat;
    TCatDlgTreeList Dlg;
    TListItem *Hidden = nullptr;
};

} // namespace

// With depth 0 all four visible items stand at the root. With depth 1 A-1-1 moves below A-1,
// leaving three at the root while the absolute order is unchanged.
TEST_F(CatListControlsTest, TreeNodesFollowTheModelAndItsDepth)
{
    struct TCase {
        int maxLevel;
        int topLevel;
        bool rootLines;
    };
    for (const TCase &c : {TCase{0, 4, false}, TCase{1, 3, true}}) {
        SCOPED_TRACE(c.maxLevel);
        Dlg.SetMaxDisplayTreeLevel(c.maxLevel);
        TCatTreeList tree;
        tree.SetCat(&Cat);
        EXPECT_EQ(TreeSymbols(tree), QStringList({"A-1", "A-1-1", "B-2", "C-3"}));
        EXPECT_EQ(tree.Root().Count(), c.topLevel);
        EXPECT_EQ(tree.rootIsDecorated(), c.rootLines);
        EXPECT_EQ(tree.HiddenItems(), QList<TCatItem *>({Hidden}));
        EXPECT_EQ(tree.FocusedAbsoluteIndex(), 0) << "the first node is focused when none is";
        // Without a columns record: the symbol and description columns, filled from the items.
        ASSERT_EQ(tree.ColumnCount(), 2);
        EXPECT_EQ(tree.IndexOfAbsolute(2).data().toString(), "B-2");
        EXPECT_EQ(Cat.GetCatItem(2)->GetTreeNode(), tree.AbsoluteItem(2)) << "items are bound to their nodes";
    }
}

TEST_F(CatListControlsTest, TreeFiltersKeepTheFocusedItemAndTellTheWindow)
{
    TCatTreeList tree;
    QPlainTextEdit memo;
    QLineEdit producer;
    tree.MemoDescription = &memo;
    tree.EditProducer = &producer;
    QList<TCatItem *> announced;
    tree.OnChangeItem = [&](QObject *, TCatItem *item) { announced << item; };
    int ends = 0;
    tree.OnListUpdateEnd = [&](QObject *) { ++ends; };
    QList<TCatItem *> catalogueSaw;
    Cat.OnItemSelChange = [&](QObject *, TCatItem *item, bool) { catalogueSaw << item; };
    tree.SetCat(&Cat);
    // One change of focus has to reach four receivers: the two edit controls, the window's
    // callback and the catalogue's.
    tree.FocusAbsolute(2);
    EXPECT_EQ(memo.toPlainText(), "Beschreibung B-2");
    EXPECT_EQ(producer.text(), "Beta");
    ASSERT_FALSE(announced.isEmpty());
    EXPECT_EQ(announced.last()->GetSymbol(), "B-2");
    EXPECT_EQ(catalogueSaw.last()->GetSymbol(), "B-2");

    const int endsBefore = ends;
    tree.SetProducerFilter("Beta");
    EXPECT_EQ(TreeSymbols(tree), QStringList({"B-2"}));
    EXPECT_GT(ends, endsBefore);
    ASSERT_NE(tree.CurrentCatItem(), nullptr);
    EXPECT_EQ(tree.CurrentCatItem()->GetSymbol(), "B-2") << "the focused item keeps its focus";
    tree.SetProducerFilter("Andere");
    EXPECT_EQ(TreeSymbols(tree), QStringList({"C-3"}));

    tree.NoSelectionChange = true;
    tree.SetProducerFilter("Alle");
    // Counted after the refill, so that just the following focus change is measured.
    const int seen = int(catalogueSaw.size());
    tree.FocusAbsolute(0);
    EXPECT_EQ(catalogueSaw.size(), seen) << "a display-only window leaves the catalogue's current item";
}

TEST_F(CatListControlsTest, SearchSourceStepsThroughEveryNodeOnce)
{
    TCatTreeList tree;
    tree.SetCat(&Cat);
    tree.SetProducerFilter("Alfa");
    ASSERT_EQ(tree.AbsoluteCount(), 2);
    QList<int> indexes;
    QStringList texts;
    int index = -1;
    QString text;
    TTreeListNode *node = nullptr;
    // The same variable goes in as the position to start after and comes out as the position
    // found: -1 leads to 0, 0 to 1, and the step after 1 fails with index still 1.
    while (tree.NextSearchEntry(index, index, text, node)) {
        indexes << index;
        texts << text;
        EXPECT_EQ(node, tree.AbsoluteItem(index));
    }
    EXPECT_EQ(indexes, QList<int>({0, 1}));
    EXPECT_EQ(texts.first(), "A-1 - Beschreibung A-1");
    EXPECT_EQ(index, 1) << "the failing step changes nothing";
}

TEST_F(CatListControlsTest, IncrementalSearchFocusesByPrefixAndForgetsIt)
{
    TCatTreeList tree;
    tree.SetCat(&Cat);
    int keys = 0;
    tree.OnIncSearchKey = [&] { ++keys; };
    // A lower-case key finds C-3, so case is ignored. The x would make the prefix "cx", which
    // matches nothing; the prefix stays "c", yet the key callback has run for both keys.
    QTest::keyClicks(&tree, "c");
    EXPECT_EQ(tree.CurrentCatItem()->GetSymbol(), "C-3");
    QTest::keyClicks(&tree, "x");
    EXPECT_EQ(tree.SearchPrefix(), "c") << "a prefix that finds nothing is not taken";
    EXPECT_EQ(keys, 2);
    // Switching the search off and on drops the prefix. If it were kept, the next key would make
    // "cb" and the focus would stay on C-3.
    tree.SetIncSearch(false);
    tree.SetIncSearch(true);
    EXPECT_TRUE(tree.SearchPrefix().isEmpty());
    QTest::keyClicks(&tree, "b");
    EXPECT_EQ(tree.CurrentCatItem()->GetSymbol(), "B-2");
}

TEST_F(CatListControlsTest, CommitTreeOrderGivesTheTreeOrderBackWithHiddenItemsLast)
{
    Dlg.SetMaxDisplayTreeLevel(1);
    TCatTreeList tree;
    tree.SetCat(&Cat);
    tree.SetProducerFilter("Beta");
    tree.CommitTreeOrder(true);
    EXPECT_EQ(Cat.GetCount(), 5) << "not in an edit mode: nothing happens";
    EXPECT_EQ(TreeSymbols(tree), QStringList({"B-2"}));

    // The first commit in this mode, with false, prepares the full tree for moving nodes; the one
    // with true writes the order back and ends the binding between items and nodes.
    Cat.SetDisplayMode(cdmEditItems);
    // The user's order: C-3 moved to the top.
    tree.CommitTreeOrder(false);
    EXPECT_EQ(TreeSymbols(tree).size(), 4) << "the filters were reset so that every item has a node";
    // Node 3 is C-3 and goes in front of node 0, A-1. H-9 has no node to take a place from and
    // ends up last, and A-1-1 keeps level 1 because it is still below A-1.
    MoveTreeNode(tree.AbsoluteItem(3), tree.AbsoluteItem(0), tlamInsert);
    tree.CommitTreeOrder(true);
    QStringList order;
    for (int i = 0; i < Cat.GetCount(); ++i)
        order << Cat.GetCatItem(i)->GetSymbol();
    EXPECT_EQ(order, QStringList({"C-3", "A-1", "A-1-1", "B-2", "H-9"}));
    EXPECT_EQ(Cat.GetCatItem(2)->GetTreeLevel(), 1);
    EXPECT_EQ(Cat.GetCatItem(0)->GetTreeNode(), nullptr) << "the final commit unbinds the items";
}

TEST_F(CatListControlsTest, ListBoxFiltersProducersAsTheCombosPushThem)
{
    struct TCase {
        const char *filter;
        QStringList rows;
    };
    // "Andere" and the empty filter give the same row, the item without producer. "beta" finds
    // nothing because the comparison respects case, unlike the incremental search of the tree.
    const TCase cases[] = {
        {"Alle", {"A-1", "A-1-1", "B-2", "C-3"}},
        {"Andere", {"C-3"}},
        {"", {"C-3"}},
        {"Beta", {"B-2"}},
        {"beta", {}},
    };
    TCatListBox list;
    list.SetCat(&Cat);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.filter);
        list.SetProducerFilter(c.filter);
        QStringList rows;
        for (int i = 0; i < list.Count(); ++i)
            rows << list.CatModel()->ItemAt(i)->GetSymbol();
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(CatListControlsTest, ListBoxKeepsMemoAndProducerOfTheCurrentRow)
{
    TCatListBox list;
    QPlainTextEdit memo;
    QLineEdit producer;
    memo.setPlainText("alt");
    producer.setText("alt");
    list.MemoOpis = &memo;
    list.EditProducer = &producer;
    list.FillList();
    EXPECT_TRUE(memo.toPlainText().isEmpty()) << "a list without catalogue clears its controls";
    EXPECT_TRUE(producer.text().isEmpty());
    list.SetCat(&Cat);
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(memo.toPlainText(), "Beschreibung A-1");
    EXPECT_TRUE(list.LocateSymbol("B-2"));
    EXPECT_EQ(producer.text(), "Beta");
    EXPECT_FALSE(list.LocateSymbol("H-9")) << "a hidden item has no row";
    // B-2 sits at row 0 under "Beta" and at row 2 under "Alle". Keeping the row number instead of
    // the text would end at A-1.
    list.SetProducerFilter("Beta");
    list.SetProducerFilter("Alle");
    EXPECT_EQ(list.CurrentItem()->GetSymbol(), "B-2") << "a refill keeps the row of the current text";
}

TEST_F(CatListControlsTest, ListBoxReadsTheItemOnlyWhenTheArrowKeyIsReleased)
{
    TCatListBox list;
    list.NeedAllItemData = true;
    QStringList announced;
    list.OnChangeItem = [&](QObject *, TCatItem *item) { announced << (item ? item->GetSymbol() : QString()); };
    list.SetCat(&Cat);
    list.show();
    announced.clear();
    // Two presses go from row 0 through A-1-1 to B-2, and the release announces the final row
    // once.
    QTest::keyPress(&list, Qt::Key_Down);
    QTest::keyPress(&list, Qt::Key_Down);
    EXPECT_TRUE(announced.isEmpty()) << "nothing is read while the key is held";
    QTest::keyRelease(&list, Qt::Key_Down);
    EXPECT_EQ(announced, QStringList({"B-2"}));

    list.NeedAllItemData = false;
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(announced.size(), 1) << "without NeedAllItemData no change is announced";
}

TEST_F(CatListControlsTest, ListBoxSelectsAllRowsOnlyInMultiSelect)
{
    TCatListBox list;
    list.SetCat(&Cat);
    list.SelectAllRows();
    EXPECT_LE(list.selectionModel()->selectedRows().size(), 1);
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    list.SelectAllRows();
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 4);
    EXPECT_EQ(list.ItemIndex(), 3) << "the last row becomes current";
    EXPECT_TRUE(list.LocateSymbol("A-1"));
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 1) << "locating deselects the others";
    list.DeselectAll();
    EXPECT_TRUE(list.selectionModel()->selectedRows().isEmpty());
}

// A catalogue that paints and measures its own rows: the list box gives it the row rectangle less
// 2 pixels on every side, the row's state and its own kind, and paints nothing more unless asked;
// row heights and a tree's least row height come from the catalogue.
TEST_F(CatListControlsTest, CatalogueRowPaintingAndMeasuringReachTheControls)
{
    struct TCall {
        QObject *control;
        QString symbol;
        QRect rect;
        quint32 state;
        TCatControlType type;
    };
    QList<TCall> calls;
    bool askDefault = false;
    Cat.OnDrawCatItem = [&](QObject *control, QPainter &canvas, TCatItem *item, const QRect &rect, quint32 state,
                            TCatControlType type, bool &useDefault) {
        calls.append({control, item->GetDisplaySymbol(), rect, state, type});
        canvas.fillRect(rect, Qt::green);
        useDefault = askDefault;
    };
    // The type is tested before the item is used, so the tree's call without an item does not
    // dereference it.
    Cat.OnMeasureCatItem = [](QObject *, QPainter *, TCatItem *item, qint32 &height, TCatControlType type) {
        // A tree asks without item; list rows are as high as their symbol is long, times 10.
        height = type == ct_TreeList ? 33 : item->GetDisplaySymbol().size() * 10;
    };
    TCatListBox list;
    list.SetCat(&Cat);
    list.resize(200, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.SetItemIndex(0);
    QApplication::processEvents();
    const QRect first = list.visualRect(list.model()->index(0, 0));
    const QRect second = list.visualRect(list.model()->index(1, 0));
    EXPECT_EQ(first.height(), 30);  // "A-1"
    EXPECT_EQ(second.height(), 50); // "A-1-1"

    calls.clear();
    QImage shot = list.viewport()->grab().toImage();
    ASSERT_FALSE(calls.isEmpty());
    // Returns the first call for the symbol, or one with a null control and state 0, which the
    // control check for A-1 would catch.
    const auto callFor = [&](const QString &symbol) {
        for (const TCall &c : calls)
            if (c.symbol == symbol)
                return c;
        return TCall{nullptr, QString(), QRect(), 0, ct_Hint};
    };
    const TCall a = callFor(QStringLiteral("A-1"));
    EXPECT_EQ(a.control, &list);
    EXPECT_EQ(a.type, ct_CatListBox);
    EXPECT_EQ(a.rect, first.adjusted(2, 2, -2, -2));
    EXPECT_TRUE(a.state & idsSelected);
    EXPECT_FALSE(callFor(QStringLiteral("A-1-1")).state & idsSelected);
    // Only the catalogue painted: no row text over the green, the row's colour in the margin.
    const auto greenIn = [&](const QRect &area) {
        int n = 0;
        // Both ends are included because QRect::bottom() and right() name the last pixel inside.
        // List coordinates serve as image positions, which needs a device pixel ratio of 1.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += shot.pixel(x, y) == qRgb(0, 255, 0);
        return n;
    };
    // A-1-1 is used because it is not selected. Its row is 50 high, so 46 lines have to be green,
    // and the strip of 2 above them must have none.
    const QRect inner = second.adjusted(2, 2, -2, -2);
    EXPECT_EQ(greenIn(inner), inner.width() * inner.height());
    EXPECT_EQ(greenIn(QRect(second.left(), second.top(), second.width(), 2)), 0);

    // Asked for the default painting, the list draws the row text over the catalogue's painting.
    askDefault = true;
    list.viewport()->update();
    shot = list.viewport()->grab().toImage();
    EXPECT_LT(greenIn(inner), inner.width() * inner.height());

    TCatTreeList tree;
    tree.SetCat(&Cat);
    EXPECT_EQ(tree.GetMinRowHeight(), 33);
}
