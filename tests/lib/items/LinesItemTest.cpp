/*
 * Exercises the base class of list and tree items through small derived items that each override
 * one part of it. A bare item gives neutral answers; the other tests show how the base builds its
 * answers on the overrides, for example the display symbol on the symbol, or a check on the linked
 * item. Published properties are found by name through the meta object of the object's own class.
 * The helper items keep their state in public members, so a test can set a value directly and then
 * look at what the base class makes of it.
 */
#include "TestSupport.h"

#include "lib/items/CustomDatModel.h"
#include "lib/items/LinesItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFunctions.h"

#include <cstdlib>
#include <memory>

namespace {

// An item that stores a symbol, an entered display symbol, a price and a type, and publishes them.
class TPricedItem : public TLinesItem {
    // Gives the class a meta object without making it a QObject. As the class is defined in a .cpp
    // file, the .moc file has to be included at the end. The two properties without WRITE are
    // read-only, which a test below relies on.
    Q_GADGET
    Q_PROPERTY(QString Symbol READ GetSymbol WRITE SetSymbol)
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol)
    Q_PROPERTY(double Price READ GetItemPrice WRITE SetItemPrice)
    Q_PROPERTY(QString ItemPriceStr READ GetItemPriceStr)
    ZRG_LINES_ITEM()
public:
    QString FSymbol, FEntered, FHint;
    double FPrice = UndefReal;
    qint32 FCurrency = UndefInt;
    qint32 FTyp = UndefInt;
    qint32 FRef = UndefInt;

    QString GetSymbol() const override { return FSymbol; }
    void SetSymbol(const QString &v) override { FSymbol = v; }
    // Comes first in the symbol chain: the display symbol takes this text if it is filled and
    // falls back to GetSymbol if not.
    QString GetD_DisplaySymbol() const override { return FEntered; }
    double GetItemPrice() const override { return FPrice; }
    void SetItemPrice(double v) override { FPrice = v; }
    qint32 GetPriceCurrency() const override { return FCurrency; }
    qint32 GetTyp() const override { return FTyp; }
    void SetTyp(qint32 v) override { FTyp = v; }
    qint32 GetRefNumber() const override { return FRef; }
    void SetRefNumber(qint32 v) override { FRef = v; }
    // An empty FHint hands over to the base class, so that the fallback from the hint to the
    // display symbol can still be tested with this item.
    QString GetHint() const override { return FHint.isEmpty() ? TLinesItem::GetHint() : FHint; }
};

// A further class: publishes one property more and inherits the others.
class TShownItem : public TPricedItem {
    // Needed again in the derived class: without a meta object of its own, Visible would not be
    // published. The properties of TPricedItem are reached through the chain of base classes.
    Q_GADGET
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    ZRG_LINES_ITEM()
public:
    bool FVisible = true;
    bool GetVisible() const override { return FVisible; }
    void SetVisible(bool v) override { FVisible = v; }
};

// A link: stands for another item and counts the checks it receives.
class TLinkItem : public TLinesItem {
    ZRG_STREAMABLE()
public:
    TStreamableObject *Target = nullptr;
    // Without a target the base answer stands, which is the item itself. The target is not owned
    // and has to outlive its use by the link.
    TStreamableObject *GetLinkedObject() const override { return Target ? Target : TLinesItem::GetLinkedObject(); }
};

// The far end of a link. It answers each check with the same failure, setting the counts rather
// than adding to them, and counts the calls of Clear instead of clearing anything.
class TCheckedItem : public TLinesItem {
    ZRG_STREAMABLE()
public:
    int Cleared = 0;
    bool CheckData(bool &ok, TCheckCounts &counts) override
    {
        ok = false;
        counts.Errors = 2;
        counts.Warnings = 1;
        return false;
    }
    void Clear() override { ++Cleared; }
};

// An item that carries a model.
class TModelledItem : public TLinesItem {
    ZRG_STREAMABLE()
public:
    // Owned by the item. GetModel only lends the pointer, which is null until CreateModel has run
    // and again after FreeModel.
    std::unique_ptr<TCustomDatModel> Model;
    TCustomDatModel *GetModel() const override { return Model.get(); }
    void CreateModel() override { Model = std::make_unique<TCustomDatModel>(); }
    void FreeModel() override { Model.reset(); }
};

// A tree node as a tree list would hold it, and an item that keeps its node.
class TNode : public TItemTreeNode {
public:
    void *Data = nullptr;
    void *NodeData() const override { return Data; }
    void SetNodeData(void *data) override { Data = data; }
};

class TNodeItem : public TLinesItem {
    ZRG_STREAMABLE()
public:
    TItemTreeNode *Node = nullptr;
    // Has to happen here, with the node passed in. When the base destructor runs, Node is gone and
    // a virtual call would no longer reach GetTreeNode of this class.
    ~TNodeItem() override { DetachTreeNode(Node); }
    TItemTreeNode *GetTreeNode() const override { return Node; }
    void SetTreeNode(TItemTreeNode *node) override { Node = node; }
};

} // namespace

ZRG_STREAM_CLASS_INHERITED(TPricedItem, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TShownItem, TPricedItem)
ZRG_STREAM_CLASS_INHERITED(TLinkItem, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TCheckedItem, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TModelledItem, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TNodeItem, TLinesItem)

TEST(LinesItemTest, BareItemGivesNeutralAnswers)
{
    TLinesItem item;
    EXPECT_EQ(item.GetDisplaySymbol(), "");
    EXPECT_EQ(item.GetCaption(), "");
    EXPECT_EQ(item.GetHint(), "");
    EXPECT_EQ(item.GetTyp(), UndefInt);
    EXPECT_EQ(item.GetTypExt(), UndefInt);
    EXPECT_TRUE(item.GetVisible());
    EXPECT_TRUE(item.GetShowInKelvo());
    EXPECT_FALSE(item.GetDontShowInKelvo());
    EXPECT_EQ(item.GetImageIndex(), -1);
    EXPECT_EQ(item.GetLineCount(), 1);
    EXPECT_EQ(item.GetLineStyle(0), 1);
    EXPECT_EQ(item.GetRefNumber(), UndefInt);
    EXPECT_EQ(item.GetItemPrice(), UndefReal);
    EXPECT_EQ(item.GetQuantityUnitText(), "Stck.");
    // An item without a link stands for itself. Code that follows linked objects must therefore
    // notice when it gets back the item it started from, or it would not end.
    EXPECT_EQ(item.GetLinkedObject(), &item);
    EXPECT_EQ(item.LinkedItem(), &item);
    EXPECT_EQ(item.GetTreeRoot(), &item);
    EXPECT_EQ(item.Edit(nullptr), 2);
    EXPECT_TRUE(item.CanEdit());
    EXPECT_TRUE(item.IsEmpty());
    EXPECT_FALSE(item.GetModelActive());
    EXPECT_EQ(item.GetModelSymbol(), "");
    EXPECT_EQ(item.GetInstanceCode(), 0u);
}

TEST(LinesItemTest, SymbolChainFallsBackStepByStep)
{
    TPricedItem item;
    item.FSymbol = QStringLiteral("R-100");
    EXPECT_EQ(item.GetDisplaySymbol(), "R-100");
    EXPECT_EQ(item.GetCaption(), "R-100");
    EXPECT_EQ(item.GetR_DisplaySymbol(), "R-100");
    // The entered text now takes the place of the symbol in the display symbol and in the texts
    // built on it, while GetSymbol keeps the stored R-100.
    item.FEntered = QStringLiteral("Heizkörper 1");
    EXPECT_EQ(item.GetDisplaySymbol(), "Heizkörper 1");
    EXPECT_EQ(item.GetHint(), "Heizkörper 1");
    EXPECT_EQ(item.GetSymbolText(), "Heizkörper 1");
    EXPECT_EQ(item.GetSymbol(), "R-100");
}

TEST(LinesItemTest, ExtendedTypeKeepsItsLastThreeDigits)
{
    // The type is the remainder of a division by 1000, with the sign kept: -1234 gives -234.
    // UndefInt passes unchanged, since a remainder would turn "not entered" into an ordinary
    // number.
    const std::pair<qint32, qint32> cases[] = {{12345, 345}, {-1234, -234}, {7, 7}, {UndefInt, UndefInt}};
    for (const auto &[ext, typ] : cases) {
        TPricedItem item;
        item.SetTypExt(ext);
        EXPECT_EQ(item.FTyp, typ) << ext;
    }
}

TEST(LinesItemTest, IdentAndSymbolHashAreTheCrcOfTheSymbolTexts)
{
    TPricedItem item;
    // Empty texts give a fixed value, which read as a signed number is UndefInt. The ident of an
    // item without any symbol is thus undefined.
    EXPECT_EQ(item.GetSymbolHash(), 0x80000001u); // empty texts
    EXPECT_EQ(item.GetIdent(), UndefInt);
    item.FEntered = QStringLiteral("123456789");
    // The well-known check value of the standard CRC-32 for these nine digits. Its top bit is set,
    // so the ident, the same bits read as signed, is negative.
    EXPECT_EQ(item.GetSymbolHash(), 0xCBF43926u); // DisplaySymbol while Symbol is empty
    EXPECT_EQ(item.GetIdent(), qint32(0xCBF43926u));
    item.FEntered = QStringLiteral("Ł"); // one byte in code page 1250
    // The hash runs over code page bytes, not over UTF-16 units. Another encoding would change the
    // ident of every item with such letters.
    EXPECT_EQ(item.GetSymbolHash(), 0x9DDD1DDFu);
    qint32 counter = 0;
    item.AssignIndex(counter); // number 0 still falls back to the hash
    EXPECT_EQ(item.GetIdent(), qint32(0x9DDD1DDFu));
    // The first call handed out 0 and this one hands out 1, so the number itself becomes the ident
    // and the counter stands at 2.
    item.AssignIndex(counter);
    EXPECT_EQ(item.GetIdent(), 1);
    EXPECT_EQ(counter, 2);
    counter = 5;
    item.AssignHashId(counter);
    // The item number is derived and not the 5 itself, yet the counter still moves on by one.
    EXPECT_EQ(item.ItemNumber(), qint32(0x0E71E79D));
    EXPECT_EQ(counter, 6);
}

TEST(LinesItemTest, RefNumbersAdvanceOnlyWhenTheItemTakesThem)
{
    TLinesItem bare;
    TPricedItem numbered;
    qint32 counter = 7;
    // A bare item does not keep a reference number. The counter stays at 7, so the next item that
    // does keep one gets the 7 and no number is lost.
    bare.AssignRefNumber(counter);
    EXPECT_EQ(counter, 7);
    numbered.AssignRefNumber(counter);
    EXPECT_EQ(counter, 8);
    EXPECT_EQ(numbered.GetRefNumber(), 7);

    // A reference is written as the item's number and not as its content. Numbers have to be
    // assigned before this: an item without one is written with the undefined number, which is
    // distinct from the pattern for null.
    TObjectStream s;
    s.WriteObjectRef(&numbered);
    s.WriteObjectRef(nullptr);
    s.WriteObjectRef(&bare);
    EXPECT_EQ(ToHex(s.MemoryData()), "07 00 00 00 FF FF FF FF 01 00 00 80");
}

TEST(LinesItemTest, PriceTextNeedsPriceAndCurrency)
{
    TPricedItem item;
    // A price alone gives no text, as an amount without a currency could be misread. The same
    // holds the other way round at the end of the test.
    item.FPrice = 12.5;
    EXPECT_EQ(item.GetItemPriceStr(), "");
    item.FCurrency = 1;
    EXPECT_EQ(item.GetItemPriceStr(), "12,50 PLN");
    SetCurrencyTextHook([](int code) { return QStringLiteral("C%1").arg(code); });
    EXPECT_EQ(item.GetItemPriceStr(), "12,50 C1");
    // The hook is set for the whole program and not for this item, so it has to be taken out again
    // or later tests would get its texts.
    SetCurrencyTextHook(nullptr);
    item.FPrice = UndefReal;
    EXPECT_EQ(item.GetItemPriceStr(), "");
}

TEST(LinesItemTest, PlainTextsLoseLinkAndPictureCodes)
{
    TPricedItem item;
    // The link code shrinks to the one word "pump", and everything from the carriage return on is
    // dropped, since the result is a single line.
    item.FHint = QStringLiteral("see !Lpump\u00A4pump!l here\rsecond line");
    EXPECT_EQ(item.GetPlainHintLine(), "see pump here");
    item.FEntered = QStringLiteral("a\u00A4pic\u00A4b");
    EXPECT_EQ(item.GetPlainCaption(), "ab");
    item.FEntered = QStringLiteral("a\u00A4\u00A4b");
    EXPECT_EQ(item.GetPlainCaption(), "a\u00A4\u00A4b");
}

TEST(LinesItemTest, PublishedPropertiesBindByNameOnTheMostDerivedClass)
{
    TShownItem item;
    // Going through the base class shows that the lookup depends on the object's real class and
    // not on the type of the reference.
    TLinesItem &asItem = item;
    EXPECT_TRUE(asItem.WritePublished(QStringLiteral("symbol"), QStringLiteral("V-10"))); // case ignored
    EXPECT_EQ(item.FSymbol, "V-10");
    EXPECT_EQ(asItem.ReadPublished(QStringLiteral("DisplaySymbol")).toString(), "V-10");
    EXPECT_TRUE(asItem.WritePublished(QStringLiteral("Price"), 2.5));
    EXPECT_EQ(item.FPrice, 2.5);
    EXPECT_TRUE(asItem.WritePublished(QStringLiteral("Visible"), false));
    EXPECT_FALSE(item.FVisible);
    EXPECT_FALSE(asItem.ReadPublished(QStringLiteral("VISIBLE")).toBool());
    // Read-only and unknown names bind nothing.
    EXPECT_FALSE(asItem.WritePublished(QStringLiteral("ItemPriceStr"), QStringLiteral("x")));
    EXPECT_FALSE(asItem.ReadPublished(QStringLiteral("Remarks")).isValid());
    EXPECT_FALSE(asItem.WritePublished(QStringLiteral("Remarks"), QStringLiteral("x")));

    // Names are looked up in the class and its bases, not in derived classes, so Visible is
    // unknown here.
    TPricedItem priced;
    EXPECT_FALSE(priced.PublishedProperty(QStringLiteral("Visible")).isValid());
    TLinesItem bare;
    EXPECT_FALSE(bare.ReadPublished(QStringLiteral("Symbol")).isValid());
}

// Each class keeps its own answer for a name: a miss of the base class does not hide the derived
// class's property, nor the other way round, however often and in whatever order they are asked.
TEST(LinesItemTest, PublishedPropertyAnswersStayPerClass)
{
    TLinesItem bare;
    TPricedItem priced;
    TShownItem shown;
    struct TCase {
        const TLinesItem *Item;
        const char *Name;
        const char *Expected; // the property's own name; nullptr: none
    } const cases[] = {
        {&bare, "Visible", nullptr},     {&priced, "Visible", nullptr}, {&shown, "visible", "Visible"},
        {&shown, "Visible", "Visible"},  {&priced, "VISIBLE", nullptr}, {&bare, "Symbol", nullptr},
        {&priced, "symbol", "Symbol"},   {&bare, "symbol", nullptr},    {&shown, "Price", "Price"},
    };
    // The second round asks the same questions again, so an answer kept from the first round, hit
    // or miss, is checked as well. The spelling returned is that of the property: "visible" finds
    // "Visible".
    for (int round = 0; round < 2; ++round)
        for (const TCase &c : cases) {
            const QMetaProperty p = c.Item->PublishedProperty(QString::fromLatin1(c.Name));
            EXPECT_EQ(p.isValid(), c.Expected != nullptr) << c.Name << " round " << round;
            if (c.Expected && p.isValid())
                EXPECT_STREQ(p.name(), c.Expected) << c.Name << " round " << round;
        }
}

TEST(LinesItemTest, ChecksAndClearArePassedToTheLinkedItem)
{
    TCheckedItem target;
    TLinkItem link;
    bool ok = true;
    TCheckCounts counts;
    EXPECT_TRUE(link.CheckData(ok, counts)); // links to itself: the neutral answer
    EXPECT_TRUE(ok);
    link.Target = &target;
    EXPECT_FALSE(link.CheckData(ok, counts));
    EXPECT_FALSE(ok);
    EXPECT_EQ(counts.Errors, 2);
    EXPECT_FALSE(link.IsDataValid());
    link.Clear();
    EXPECT_EQ(target.Cleared, 1);

    // LinkedItem gives null for an object that is not a TLinesItem. CheckData then falls back to
    // the neutral answer instead of calling through the null pointer.
    TStreamableObject other; // not an item: no linked item
    link.Target = &other;
    EXPECT_EQ(link.LinkedItem(), nullptr);
    EXPECT_TRUE(link.CheckData(ok, counts));
}

TEST(LinesItemTest, ModelIsMadeWhenSwitchedOnAndCountsForEmptiness)
{
    TModelledItem item;
    // Switching on creates the model through CreateModel if there is none. Switching off only
    // deactivates it, and SetHasModel(false) is what frees it.
    item.SetModelActive(true);
    ASSERT_NE(item.Model, nullptr);
    EXPECT_TRUE(item.GetModelActive());
    item.Model->SetSymbol(QStringLiteral("M1"));
    EXPECT_EQ(item.GetModelSymbol(), "M1");
    EXPECT_FALSE(item.IsEmpty());
    item.SetModelActive(false);
    EXPECT_NE(item.Model, nullptr); // the model stays attached, switched off
    EXPECT_FALSE(item.GetModelActive());
    item.SetHasModel(false);
    EXPECT_EQ(item.Model, nullptr);
    EXPECT_TRUE(item.IsEmpty());
}

TEST(LinesItemTest, FreedItemLeavesNoReferenceInItsTreeNode)
{
    TNode node;
    {
        TNodeItem item;
        item.SetTreeNode(&node);
        // The node points at the item as a tree list would have it. The item ends with the block,
        // and the pointer must be cleared or it would dangle.
        node.Data = &item;
    }
    EXPECT_EQ(node.Data, nullptr);

    TNode other;
    int unrelated = 0;
    // Data that does not point at the item belongs to someone else, so detaching leaves it as it
    // is.
    other.Data = &unrelated;
    {
        TNodeItem item;
        item.SetTreeNode(&other);
    }
    EXPECT_EQ(other.Data, &unrelated);
}

TEST(LinesItemTest, WalksAndLineLocation)
{
    TLinesItem item;
    QList<TLinesItem *> visited;
    // Captures nothing and gets its list through the data pointer, so it also converts to a plain
    // function pointer.
    auto collect = [](void *data, qint32, TLinesItem *i) { static_cast<QList<TLinesItem *> *>(data)->append(i); };
    // The true leaves out the item the walk starts from. A bare item has nothing below it, so
    // nothing is visited.
    item.ForEachNode(0, 5, true, collect, &visited);
    EXPECT_TRUE(visited.isEmpty());
    item.ForEachNode(0, 5, false, collect, &visited);
    EXPECT_EQ(visited, QList<TLinesItem *>({&item}));

    qint32 line = 3;
    TCustomQXDBRecord *record = nullptr;
    TStreamableObject *object = &item;
    EXPECT_FALSE(item.LocateLine(line, record, object));
    EXPECT_EQ(line, 2);
    EXPECT_EQ(object, nullptr);
    line = 0;
    EXPECT_TRUE(item.LocateLine(line, record, object));
    EXPECT_EQ(object, &item);
}

TEST(LinesItemTest, UniqueSymbolsDifferAndCarryNoAddress)
{
    TLinesItem a, b;
    const QString sa = a.GetUniqueSymbol();
    EXPECT_EQ(sa, a.GetUniqueSymbol());
    EXPECT_NE(sa, b.GetUniqueSymbol());
    EXPECT_TRUE(sa.startsWith(QStringLiteral("[\u00A4\u00A9\u00AE")));
    EXPECT_TRUE(sa.endsWith(QStringLiteral("\u00AE\u00A9\u00A4]")));
    // Addresses are reused after an item is freed and change from run to run, so a symbol built
    // from one could repeat.
    EXPECT_FALSE(sa.contains(QString::number(reinterpret_cast<quintptr>(&a))));
}

// Items that outlive the unique symbols (a collection made before the first symbol was asked for)
// still end cleanly when the program exits.
TEST(LinesItemTest, ItemsEndingAtExitAfterTheUniqueSymbols)
{
    // In this style the child process starts the test program anew, so no earlier test has already
    // asked for a unique symbol there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit destroys static objects in reverse order of construction, so "early" ends after
    // any static that the first GetUniqueSymbol call creates. The local "late" is not destroyed at
    // all.
    EXPECT_EXIT(
        {
            static TLinesItem early;
            TLinesItem late;
            (void)late.GetUniqueSymbol();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

#include "LinesItemTest.moc"
