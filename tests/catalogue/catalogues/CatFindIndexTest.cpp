// The find index of catalogue collections and the order of items added one by one or loaded.
#include "CatalogueTestItems.h"
#include "CatRecordItems.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CatTextCompare.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/streams/FileVerInfo.h"

#include <QRandomGenerator>
#include <algorithm>
#include <memory>

namespace {

TFileVerInfo &TestCatInfo()
{
    static TFileVerInfo info({QStringLiteral("ZRGTESTCAT10")});
    return info;
}

std::unique_ptr<TCat> TestCat(const QStringList &symbols)
{
    auto cat = std::make_unique<TCat>();
    for (const QString &s : symbols)
        cat->AddItem(new TTestCatItem(s), true);
    return cat;
}

QStringList Numbered(const QString &prefix, int count)
{
    QStringList symbols;
    for (int i = 0; i < count; ++i)
        symbols << prefix + QString::number(i);
    return symbols;
}

QString SymbolOf(const TCatItem *item) { return item ? item->GetSymbol() : QStringLiteral("(none)"); }

class CatFindIndexTest : public TempDirTest {
protected:
    void SetUp() override { RegisterCatRecordItems(); }
};

} // namespace

TEST(CatTextKeyTest, TextsEqualIgnoringCaseShareTheirKey)
{
    struct TCase {
        const char16_t *A;
        const char16_t *B;
    };
    const TCase cases[] = {
        {u"HK-100", u"hk-100"},      {u"Ärger", u"äRGER"},        {u"ＡＢ1", u"ab1"}, // full width
        {u"x²", u"X2"},              {u"ﬁlter", u"FILTER"},       {u"A\u00ADB", u"ab"}, // soft hyphen
        {u"A\u0001B", u"AB"},        {u"A\u0308", u"ä"},          {u"ĳ", u"IJ"},
    };
    for (const TCase &c : cases) {
        const QString a = QString::fromUtf16(c.A);
        const QString b = QString::fromUtf16(c.B);
        // The key must never part texts that the finds take as equal.
        if (SameCatText(a, b))
            EXPECT_EQ(CatTextKeyHash(a), CatTextKeyHash(b)) << a.toStdString() << " / " << b.toStdString();
    }
    EXPECT_TRUE(SameCatText(QString::fromUtf16(u"ＡＢ1"), QStringLiteral("ab1")));
    EXPECT_NE(CatTextKeyHash(QStringLiteral("HK-100")), CatTextKeyHash(QStringLiteral("HK-101")));
    EXPECT_NE(CatTextKeyHash(QStringLiteral("Ärger")), CatTextKeyHash(QStringLiteral("Arger")));
}

TEST_F(CatFindIndexTest, OtherFormsOfASymbolAreFoundByTheIndex)
{
    auto cat = TestCat({QString::fromUtf16(u"ＨＫ１"), "A", QString::fromUtf16(u"Straße")});
    EXPECT_EQ(SymbolOf(cat->FindByDisplaySymbol("hk1", true)), QString::fromUtf16(u"ＨＫ１"));
    EXPECT_EQ(SymbolOf(cat->FindBySymbol(QString::fromUtf16(u"STRAßE"), false)), QString::fromUtf16(u"Straße"));
    EXPECT_EQ(cat->FindBySymbol("STRASSE", false), nullptr) << "the collation tells ß and ss apart";
}

TEST_F(CatFindIndexTest, IndexFollowsEditsOfItsOwnCatalogueOnly)
{
    auto first = TestCat(Numbered("F", 200));
    auto second = TestCat(Numbered("S", 200));
    first->FindBySymbol("F0", true);
    second->FindBySymbol("S0", true);

    // Edits of the first catalogue: a renamed, an added and a deleted item.
    TCatItem *renamed = first->FindBySymbol("F10", true);
    renamed->SetSymbol("NEU");
    first->AddItem(new TTestCatItem("F999"), true);
    first->DeleteItem(first->FindBySymbol("F20", true));

    TTestCatItem::DisplaySymbolReads() = 0;
    EXPECT_EQ(first->FindBySymbol("neu", true), renamed);
    EXPECT_EQ(first->FindBySymbol("F10", true), nullptr);
    EXPECT_EQ(SymbolOf(first->FindByDisplaySymbol("f999", false)), "F999");
    EXPECT_EQ(first->FindBySymbol("F20", true), nullptr);
    EXPECT_EQ(first->FindBySymbolCRC(renamed->GetSymbolHash()), renamed);
    // The other catalogue's index stays as it was.
    EXPECT_EQ(SymbolOf(second->FindBySymbol("s150", false)), "S150");
    EXPECT_EQ(second->FindBySymbol("NEU", false), nullptr);
    EXPECT_LT(TTestCatItem::DisplaySymbolReads(), 20) << "no index was built again";
}

TEST_F(CatFindIndexTest, FreedAndDetachedItemsLeaveTheIndex)
{
    auto cat = TestCat(Numbered("I", 50));
    cat->FindBySymbol("I0", true);
    delete cat->FindBySymbol("I7", true); // the item takes itself out of its catalogue
    EXPECT_EQ(cat->FindBySymbol("I7", true), nullptr);
    EXPECT_EQ(cat->GetCount(), 49);

    const QList<TCatItem *> detached = cat->DetachItems();
    EXPECT_EQ(cat->FindBySymbol("I8", true), nullptr);
    // A detached item renamed and added to another catalogue is found there only.
    auto other = TestCat({"X"});
    other->FindBySymbol("X", true);
    TCatItem *moved = detached.first();
    moved->SetSymbol("MOVED");
    other->AddItem(moved, true);
    EXPECT_EQ(other->FindBySymbol("moved", true), moved);
    EXPECT_EQ(cat->FindBySymbol("moved", true), nullptr);
    for (TCatItem *item : detached)
        if (item != moved)
            delete item;
}

TEST_F(CatFindIndexTest, ItemsAddedInAnyOrderTakeTheirSortedPlaces)
{
    QStringList symbols = Numbered("P", 300);
    std::shuffle(symbols.begin(), symbols.end(), *QRandomGenerator::global());
    auto cat = TestCat({});
    QList<TCatItem *> fives; // the items of the symbol P5, as they were added
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        auto *item = new TTestCatItem(symbols[i]);
        cat->AddItem(item, true);
        if (symbols[i] == "P5")
            fives.append(item);
        if (i % 100 == 0) {
            fives.append(new TTestCatItem("P5"));
            cat->AddItem(fives.last(), true);
        }
        // Finds do not wait for the order.
        EXPECT_EQ(cat->FindBySymbol(symbols[i], true), item);
    }
    ASSERT_EQ(cat->GetCount(), 303);
    for (qint32 i = 1; i < cat->GetCount(); ++i)
        EXPECT_LE(CompareCatTextCase(cat->GetCatItem(i - 1)->GetDisplaySymbol(), cat->GetCatItem(i)->GetDisplaySymbol()),
                  0);
    // Equal symbols stand as the sorted insert puts them, the latest first; a find answers the
    // first of them.
    ASSERT_EQ(fives.size(), 4);
    const qint32 first = cat->GetItems().IndexOf(fives.last());
    ASSERT_GE(first, 0);
    for (qint32 k = 0; k < 4; ++k)
        EXPECT_EQ(cat->GetCatItem(first + k), fives[3 - k]) << k;
    EXPECT_EQ(cat->FindBySymbol("p5", true), fives.last());

    // Added after the order was read: before the equal ones already in place.
    auto *later = new TTestCatItem("P5");
    cat->AddItem(later, true);
    EXPECT_EQ(cat->GetCatItem(first), later);
    EXPECT_EQ(cat->FindByDisplaySymbol("P5", true), later);
}

// Items added one by one wait for the order and are then sorted together by collation keys; they
// must stand exactly where inserting each in turn by the collection's comparison puts it (before
// equal ones), and a loaded file's equal symbols keep the file's order. Texts equal to the
// collator, case variants, accents, digits and long common beginnings.
TEST_F(CatFindIndexTest, WaitingItemsTakeThePlacesOfTheSortedInsert)
{
    const QStringList texts = {
        "", "a", "A", "ä", "Ä", QString::fromUtf16(u"a\u0308"), "ae", "Äpfel", "apfel", "Apfel", "APFEL", "ß", "ss",
        "SS", "Straße", "Strasse", "1", "2", "10", "HK-100", "hk-100", "HK-1000", "HK100", "é",
        QString::fromUtf16(u"e\u0301"), "E", "Heizkörper Typ 22 Bauhöhe 600 mm Länge 1000",
        "Heizkörper Typ 22 Bauhöhe 600 mm Länge 1001", "heizkörper Typ 22 Bauhöhe 600 mm Länge 1000",
        "Heizkorper Typ 22 Bauhöhe 600 mm Länge 1000"};
    // Each text three times, shuffled.
    QStringList arrivals;
    for (int k = 0; k < 3; ++k)
        arrivals << texts;
    std::shuffle(arrivals.begin(), arrivals.end(), *QRandomGenerator::global());

    auto cat = TestCat({});
    TCatCollection &items = cat->GetItems();
    auto compare = [&items](TCatItem *a, TCatItem *b) {
        return items.Compare(static_cast<TStreamableObject *>(a), static_cast<TStreamableObject *>(b));
    };
    QList<TCatItem *> expected; // the sorted insert: before the first item not less than the new one
    auto orderOf = [](TCat &c) {
        QList<TCatItem *> order;
        for (qint32 i = 0; i < c.GetCount(); ++i)
            order << c.GetCatItem(i);
        return order;
    };
    auto describe = [](const QList<TCatItem *> &order) {
        QStringList symbols;
        for (const TCatItem *item : order)
            symbols << item->GetSymbol();
        return symbols.join(QLatin1Char('|')).toStdString();
    };
    for (qsizetype i = 0; i < arrivals.size(); ++i) {
        auto *item = new TTestCatItem(arrivals[i]);
        cat->AddItem(item, true);
        const auto place = std::find_if(expected.begin(), expected.end(),
                                        [&](TCatItem *other) { return compare(other, item) >= 0; });
        expected.insert(place, item);
        // The order is read now and then: later arrivals are merged among settled items.
        if (i == arrivals.size() / 2 || i == arrivals.size() / 2 + 1 || i == arrivals.size() - 1) {
            ASSERT_EQ(orderOf(*cat), expected) << describe(orderOf(*cat)) << "\n" << describe(expected);
        }
    }

    // Loaded from a file in the shuffled order, equal texts stay in the file's order.
    TCat source;
    source.SetSorted(false);
    for (const QString &text : arrivals) {
        auto *item = new TTestProductItem;
        item->SetTyp(1);
        item->SetSymbol(text);
        item->SetDescription(QString::number(source.GetCount()));
        source.AddItem(item, true);
    }
    QStringList stable;
    QList<TCatItem *> fileOrder = orderOf(source);
    std::stable_sort(fileOrder.begin(), fileOrder.end(),
                     [&](TCatItem *a, TCatItem *b) { return compare(a, b) < 0; });
    for (const TCatItem *item : fileOrder)
        stable << item->GetSymbol() + "#" + item->GetDescription();
    const QString path = Path("tricky.cat");
    ASSERT_TRUE(source.StoreToFile(path, &TestCatInfo(), true));
    TCat loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path, &TestCatInfo(), true, false));
    QStringList order;
    for (qint32 i = 0; i < loaded.GetCount(); ++i)
        order << loaded.GetCatItem(i)->GetSymbol() + "#" + loaded.GetCatItem(i)->GetDescription();
    EXPECT_EQ(order, stable);
}

TEST_F(CatFindIndexTest, LoadingKeepsTheFileOrderOfEqualSymbolsAndSortsOthers)
{
    // An unsorted catalogue writes its items as they stand.
    TCat source;
    source.SetSorted(false);
    const QStringList symbols = {"C", "A", "B", "A", "D", "A"};
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        auto *item = new TTestProductItem;
        item->SetTyp(1);
        item->SetSymbol(symbols[i]);
        item->SetDescription(QString::number(i));
        source.AddItem(item, true);
    }
    const QString path = Path("order.cat");
    ASSERT_TRUE(source.StoreToFile(path, &TestCatInfo(), true));

    TCat sorted;
    ASSERT_TRUE(sorted.LoadFromFile(path, &TestCatInfo(), true, false));
    QStringList order;
    for (qint32 i = 0; i < sorted.GetCount(); ++i)
        order << sorted.GetCatItem(i)->GetSymbol() + sorted.GetCatItem(i)->GetDescription();
    EXPECT_EQ(order, QStringList({"A1", "A3", "A5", "B2", "C0", "D4"}));

    TCat unsorted;
    ASSERT_TRUE(unsorted.LoadFromFile(path, &TestCatInfo(), false, false));
    EXPECT_EQ(unsorted.GetCatItem(0)->GetSymbol(), "C") << "an unsorted catalogue keeps the file's order";

    // Written back and read again, a sorted catalogue is in order and stays so.
    const QString again = Path("again.cat");
    ASSERT_TRUE(sorted.StoreToFile(again, &TestCatInfo(), true));
    TCat reread;
    ASSERT_TRUE(reread.LoadFromFile(again, &TestCatInfo(), true, false));
    QStringList rereadOrder;
    for (qint32 i = 0; i < reread.GetCount(); ++i)
        rereadOrder << reread.GetCatItem(i)->GetSymbol() + reread.GetCatItem(i)->GetDescription();
    EXPECT_EQ(rereadOrder, order);
}
