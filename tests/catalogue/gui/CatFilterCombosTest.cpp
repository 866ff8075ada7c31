/*
 * Checks the producer and type filter boxes of a catalogue: the entries they offer, how a choice
 * narrows a bound list model, and when it moves the focus to the list. The filtering tests connect
 * the model, the reset button and the other box first and call SetCat last, after which the
 * entries are there. A choice made in code is followed by ApplySelection, which carries it to the
 * model. Choosing a type also limits the producers on offer, so the type box has to know the
 * producer box.
 */
#include "TestSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatFilterCombos.h"
#include "catalogue/lists/CatListModel.h"
#include "catalogue/producers/CatProdItem.h"
#include "lib/collections/IntSets.h"
#include "records/lookups/LookUp.h"

#include <QDir>
#include <QHBoxLayout>
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QTest>
#include <QPainter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Q_GADGET in a source file is the reason for the .moc include at the end; without it the class
// would have no meta object to link against.
class TKindItem : public TSDPCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
};

// An item with an empty producer is listed under the entry Andere.
TKindItem *Item(const QString &symbol, qint32 typ, const QString &producer, const QString &description = {})
{
    auto *item = new TKindItem;
    item->SetSymbol(symbol);
    item->SetTyp(typ);
    item->SetProducer(producer);
    item->SetDescription(description);
    return item;
}

// Keeps the order of display, so comparisons check the sequence as well as the contents.
QStringList Texts(const QComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

} // namespace

ZRG_STREAM_CLASS_INHERITED(TKindItem, TSDPCatItem)

TEST(CatFilterCombos, EmptyCatalogueOffersOnlyTheFixedEntries)
{
    TCat cat;
    TProdComboBox producers;
    TTypesComboBox types;
    QToolButton allProducers, allTypes;
    producers.SetAllItemsControl(&allProducers);
    types.SetAllItemsControl(&allTypes);
    producers.SetCat(&cat);
    types.SetCat(&cat);
    EXPECT_EQ(Texts(producers), QStringList({"Alle", "Andere"}));
    EXPECT_EQ(Texts(types), QStringList({"Alle"}));
    // While Alle is the current choice there is nothing to reset, so the buttons stay disabled.
    EXPECT_FALSE(allProducers.isEnabled());
    EXPECT_FALSE(allTypes.isEnabled());

    cat.AddItem(Item("ERSATZ", 255, "Werk"), true);
    // FillItems rebuilds the entries after the catalogue has changed. The new item has a producer,
    // yet its type keeps it out of both boxes.
    producers.FillItems();
    types.FillItems();
    EXPECT_EQ(Texts(producers), QStringList({"Alle", "Andere"})) << "type 255 adds no entry";
    EXPECT_EQ(Texts(types), QStringList({"Alle"}));
}

TEST(CatFilterCombos, CombosFilterTheList)
{
    // Werk A has one item of each type, Werk B one of type 1, and O1 has type 2 and no producer.
    // So Werk A leaves two lines, Andere leaves O1, and type 2 leaves A2 and O1.
    TCat cat;
    cat.AddItem(Item("A1", 1, "Werk A"), true);
    cat.AddItem(Item("A2", 2, "Werk A"), true);
    cat.AddItem(Item("B1", 1, "Werk B"), true);
    cat.AddItem(Item("O1", 2, ""), true);
    TCatListModel list;
    list.SetCat(&cat);
    TProdComboBox producers;
    TTypesComboBox types;
    QToolButton allProducers;
    producers.SetAllItemsControl(&allProducers);
    producers.SetCatListModel(&list);
    types.SetCatListModel(&list);
    types.SetProdComboBox(&producers);
    producers.SetCat(&cat);
    types.SetCat(&cat);
    EXPECT_EQ(Texts(producers), QStringList({"Alle", "Andere", "Werk A", "Werk B"}));
    EXPECT_EQ(list.rowCount(), 4);

    producers.setCurrentIndex(producers.findText("Werk A"));
    // Setting the index in code is not enough: ApplySelection filters the model, and the reset
    // button is refreshed by its own call.
    producers.ApplySelection();
    producers.UpdateAllItemsControl();
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_TRUE(allProducers.isEnabled());
    producers.setCurrentIndex(1); // "Andere"
    producers.ApplySelection();
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.ItemAt(0)->GetSymbol(), "O1");
    allProducers.click();
    EXPECT_EQ(list.rowCount(), 4);
    EXPECT_FALSE(allProducers.isEnabled());

    // Type 2 restricts the producers to those with items of that type.
    types.setCurrentIndex(types.findData(2));
    types.ApplySelection();
    // Werk B has only type 1 and drops out, while Andere stays because it is a fixed entry.
    EXPECT_EQ(Texts(producers), QStringList({"Alle", "Andere", "Werk A"}));
    EXPECT_EQ(list.rowCount(), 2);
}

TEST(CatFilterCombos, AChoiceFromTheListFocusesTheBoundListButTypingDoesNot)
{
    TCat cat;
    cat.AddItem(Item("A1", 1, "Werk A"), true);
    cat.AddItem(Item("B1", 1, "Werk B"), true);
    QWidget window;
    auto *producers = new TProdComboBox(&window);
    auto *list = new QListWidget(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(producers);
    layout->addWidget(list);
    producers->SetCat(&cat);
    producers->SetCatListBox(list);
    window.show();
    window.activateWindow();
    // Keyboard focus exists only in the active window, so going on without it would make every
    // focus check meaningless.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct TCase {
        const char *Name;
        bool AutoFocus;
        bool Typed;
        bool ListFocused;
    } const cases[] = {{"chosen", true, false, true}, {"typed", true, true, false}, {"switched off", false, false, false}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        producers->SetAutoFocusListBox(c.AutoFocus);
        // Each round starts with the focus on the box; otherwise focus left on the list by the
        // round before would look like a success.
        producers->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(producers->hasFocus());
        // Typing must leave the focus where it is, or the next letter would go to the list. A
        // choice from the popup is imitated by emitting activated, the signal QComboBox sends when
        // the user picks an entry.
        if (c.Typed)
            QTest::keyClick(producers, Qt::Key_W);
        else
            emit producers->activated(producers->findText("Werk B"));
        QApplication::processEvents();
        EXPECT_EQ(list->hasFocus(), c.ListFocused);
        producers->setCurrentIndex(0);
    }
}

TEST(CatFilterCombos, ScreenshotOfATreeWithProducersTypesAndStates)
{
    RegisterCatalogueClasses();
    TCat cat;
    cat.SetEditCatDlg(nullptr);
    const struct {
        const char *symbol, *description, *producer;
        qint32 typ;
        int state; // 0 plain, 1 removed, 2 need order, 3 recommended, 4 hidden
    } rows[] = {{"HK-11-600", "Flachheizkörper Typ 11", "Werk A", 11, 3},
                {"HK-22-600", "Flachheizkörper Typ 22", "Werk A", 22, 0},
                {"HK-33-600", "Flachheizkörper Typ 33", "Werk B", 33, 2},
                {"VK-22-900", "Ventilheizkörper", "Werk B", 22, 1},
                {"BAD-500", "Badheizkörper", "", 11, 0},
                {"ALT-1", "Alter Heizkörper", "Werk A", 11, 4}};
    for (const auto &r : rows) {
        // The state is a single number, so an item carries at most one mark; only state 4 makes it
        // invisible.
        TKindItem *item = Item(r.symbol, r.typ, r.producer, r.description);
        item->SetRemoved(r.state == 1);
        item->SetNeedOrder(r.state == 2);
        item->SetRecommended(r.state == 3);
        item->SetVisible(r.state != 4);
        cat.AddItem(item, true);
    }
    // Maps type numbers to the captions the type box shows. Six items share three types, so three
    // entries follow Alle.
    TLookUp typeNames;
    typeNames.AddNewItem(QStringLiteral("Typ 11"), QStringLiteral("11"), 11);
    typeNames.AddNewItem(QStringLiteral("Typ 22"), QStringLiteral("22"), 22);
    typeNames.AddNewItem(QStringLiteral("Typ 33"), QStringLiteral("33"), 33);
    cat.SetItemsTypeLookUp(&typeNames);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *filters = new QHBoxLayout;
    // Created without a parent: once the layouts belong to the window, Qt makes it the parent of
    // these widgets and it deletes them.
    auto *producers = new TProdComboBox;
    auto *types = new TTypesComboBox;
    auto *allProducers = new QToolButton;
    allProducers->setText(QStringLiteral("Alle"));
    filters->addWidget(producers);
    filters->addWidget(allProducers);
    filters->addWidget(types);
    layout->addLayout(filters);
    TCatTreeModel model;
    model.SetCat(&cat);
    auto *tree = new QTreeView;
    tree->setModel(&model);
    tree->header()->resizeSection(0, 140);
    tree->header()->resizeSection(1, 200);
    layout->addWidget(tree);
    producers->SetAllItemsControl(allProducers);
    producers->SetCatTreeModel(&model);
    types->SetCatTreeModel(&model);
    types->SetProdComboBox(producers);
    // Comes after all connections, so the boxes know their model and each other when they receive
    // the catalogue.
    producers->SetCat(&cat);
    types->SetCat(&cat);
    window.resize(480, 260);
    window.show();
    // Six rows less ALT-1, the one with state 4, which the model keeps in a separate list.
    EXPECT_EQ(model.NodeCount(), 5) << "the hidden item has no node";
    EXPECT_EQ(model.HiddenItems().size(), 1);
    EXPECT_EQ(Texts(*types), QStringList({"Alle", "Typ 11", "Typ 22", "Typ 33"}));
    const QImage shot = window.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(QDir::temp().filePath(QStringLiteral("zrg_catalogue_tree.png")));
}

#include "CatFilterCombosTest.moc"
