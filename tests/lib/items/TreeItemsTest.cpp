/*
 * Checks tree items, which own their children, and links, which are tree items that stand for
 * another object and answer with its texts. Most tests build a small tree, change it and compare
 * its Shape, a text such as "root(a(b),c)". Named items write their name to a shared list when
 * they are freed, so the list shows what was freed and in which order; SetUp empties it before
 * each test. The last tests store and load links in three stream forms and follow who frees the
 * object that a link has read.
 */
#include "CollectionTestItems.h"
#include "TestSupport.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/items/TreeItems.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

namespace {

// A tree item with a name of its own that records when it is freed.
class TNamedTreeItem : public TCustomTreeItem {
    ZRG_STREAMABLE()
public:
    TNamedTreeItem() = default;
    // With a parent given, the item joins that parent's children and is freed along with them, so
    // such an item has to be created with new. Without one it stays a root that its creator must
    // free.
    explicit TNamedTreeItem(const QString &name, TCustomTreeItem *parent = nullptr, qint32 captionId = -1)
        : TCustomTreeItem(captionId, -1)
        , Name(name)
    {
        SetParent(parent);
    }
    // Runs before the base destructor frees the children, so a parent is logged ahead of its
    // subtree: deleting c(b) gives c, b.
    ~TNamedTreeItem() override { Freed().append(Name); }
    QString GetSymbol() const override { return Name; }
    static QStringList &Freed()
    {
        static QStringList freed;
        return freed;
    }
    QString Name;

protected:
    void CopyFieldsTo(TStreamableObject &target) override
    {
        // The base part comes first and adds the copied children. The apostrophe then tells a copy
        // from its source in Shape and in the list of freed names.
        TCustomTreeItem::CopyFieldsTo(target);
        static_cast<TNamedTreeItem &>(target).Name = Name + QLatin1Char('\'');
    }
};

ZRG_STREAM_CLASS_INHERITED(TNamedTreeItem, TCustomTreeItem)

// "root(a(b),c)": names of named items, symbols of what links stand for, "-" for others.
QString Shape(const TLinesItem *item)
{
    QString text = QStringLiteral("-");
    if (auto *named = dynamic_cast<const TNamedTreeItem *>(item))
        text = named->Name;
    else if (auto *link = dynamic_cast<const TTreeItemObjectLink *>(item))
        text = link->GetLinkedObject() ? link->GetSymbol() : QStringLiteral("?");
    // Links are tree items too, so their children are written in the same way. This lets a tree of
    // links be compared with the data tree it mirrors.
    auto *tree = dynamic_cast<const TCustomTreeItem *>(item);
    if (tree && tree->ChildCount() > 0) {
        QStringList parts;
        for (qint32 i = 0; i < tree->ChildCount(); ++i)
            parts << Shape(tree->Children().GetItem(i));
        text += QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return text;
}

// root(a(b),c)
struct TSampleTree {
    // Members are initialised in the order they are declared, so each parent exists before the
    // item that names it.
    TNamedTreeItem *Root = new TNamedTreeItem(QStringLiteral("root"));
    TNamedTreeItem *A = new TNamedTreeItem(QStringLiteral("a"), Root);
    TNamedTreeItem *B = new TNamedTreeItem(QStringLiteral("b"), A);
    TNamedTreeItem *C = new TNamedTreeItem(QStringLiteral("c"), Root);
    // Frees what still hangs below the root. A test that takes an item out of the tree has to free
    // it itself.
    ~TSampleTree() { delete Root; }
};

class TreeItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestItems();
        // The list is static and still holds names from the tests that ran before.
        TNamedTreeItem::Freed().clear();
    }
};

// ------------------------------------------------------------------ tree items

TEST_F(TreeItemsTest, CaptionAndHintFromTextNumbers)
{
    const qint32 first = 62569, second = 69021;
    // A missing hint number falls back to the caption text, but a missing caption does not fall
    // back to the hint: the last row has a hint and an empty caption.
    const struct {
        qint32 CaptionId, HintId;
        QString Caption, Hint;
    } cases[] = {
        {-1, -1, {}, {}},
        {first, -1, LoadNumberedText(first), LoadNumberedText(first)},
        {first, second, LoadNumberedText(first), LoadNumberedText(second)},
        {-1, second, {}, LoadNumberedText(second)},
    };
    for (const auto &c : cases) {
        TCustomTreeItem item(c.CaptionId, c.HintId);
        EXPECT_EQ(item.GetCaption(), c.Caption) << c.CaptionId << " " << c.HintId;
        EXPECT_EQ(item.GetHint(), c.Hint) << c.CaptionId << " " << c.HintId;
        EXPECT_EQ(item.ItemNumber(), -1);
    }
    // Guards the table above: if this number had no text, its rows would only compare empty texts
    // with each other.
    EXPECT_FALSE(LoadNumberedText(first).isEmpty());
}

TEST_F(TreeItemsTest, SymbolComesFromTheParent)
{
    TNamedTreeItem parent(QStringLiteral("Heizkreis"));
    auto *child = new TCustomTreeItem;
    EXPECT_EQ(child->GetSymbol(), QString());
    // From here on the parent owns the child and frees it at the end of the test. The plain item
    // has no symbol of its own and now answers with the parent's.
    child->SetParent(&parent);
    EXPECT_EQ(child->GetSymbol(), QStringLiteral("Heizkreis"));
    EXPECT_EQ(child->GetDisplaySymbol(), QStringLiteral("Heizkreis"));
}

TEST_F(TreeItemsTest, SetParentMovesWithoutFreeing)
{
    TSampleTree tree;
    tree.B->SetParent(tree.A); // unchanged
    EXPECT_EQ(Shape(tree.Root), QStringLiteral("root(a(b),c)"));

    // Takes b out of a's children and adds it to c's in one call. An item hangs under one parent
    // at a time, or it would be freed twice.
    tree.B->SetParent(tree.C);
    EXPECT_EQ(Shape(tree.Root), QStringLiteral("root(a,c(b))"));
    EXPECT_EQ(tree.B->Parent(), tree.C);

    // A parent below the item itself would make the item own itself: refused.
    tree.A->SetParent(tree.A);
    tree.Root->SetParent(tree.B);
    EXPECT_EQ(Shape(tree.Root), QStringLiteral("root(a,c(b))"));
    EXPECT_EQ(tree.Root->Parent(), nullptr);

    // A null parent turns c into a root of its own, with b still below it. It no longer belongs to
    // the tree, which is why the test deletes it.
    tree.C->SetParent(nullptr);
    EXPECT_EQ(Shape(tree.Root), QStringLiteral("root(a)"));
    EXPECT_EQ(Shape(tree.C), QStringLiteral("c(b)"));
    EXPECT_TRUE(TNamedTreeItem::Freed().isEmpty());
    delete tree.C;
    EXPECT_EQ(TNamedTreeItem::Freed(), (QStringList{QStringLiteral("c"), QStringLiteral("b")}));
}

TEST_F(TreeItemsTest, FreeingTakesTheSubtreeAndLeavesTheParent)
{
    auto *kept = new TNamedTreeItem(QStringLiteral("kept"));
    {
        TSampleTree tree;
        // Hung in and taken out again: b must have forgotten the item, or deleting the tree would
        // free it as well.
        kept->SetParent(tree.B);
        kept->SetParent(nullptr);
        // The freed item also removes itself from its parent's list. Otherwise the root would free
        // it a second time at the end of the block.
        delete tree.A; // leaves the root's children
        EXPECT_EQ(Shape(tree.Root), QStringLiteral("root(c)"));
        EXPECT_EQ(TNamedTreeItem::Freed(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }
    // Each name appears once, and "kept" is missing because it was outside the tree when the tree
    // was freed.
    EXPECT_EQ(TNamedTreeItem::Freed(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("root"), QStringLiteral("c")}));
    EXPECT_EQ(kept->Parent(), nullptr);
    delete kept;
}

TEST_F(TreeItemsTest, ClearFreesTheChildren)
{
    TSampleTree tree;
    // The order differs from that of a plain delete, where a is logged before b: here clearing a
    // frees b first, and a itself follows later.
    tree.Root->Clear();
    EXPECT_EQ(tree.Root->ChildCount(), 0);
    // Each child is cleared (b goes with a's clear) before the children are freed.
    EXPECT_EQ(TNamedTreeItem::Freed(), (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
}

TEST_F(TreeItemsTest, WalksAreDepthFirstParentsFirst)
{
    TSampleTree tree;
    QStringList visited;
    // Notes the level and the bare name. Shape also writes the children, so the text is cut at the
    // bracket; for an item without children indexOf gives -1 and left(-1) returns the whole text.
    auto record = [](void *data, qint32 level, TLinesItem *item) {
        static_cast<QStringList *>(data)->append(QString::number(level) + Shape(item).left(Shape(item).indexOf('(')));
    };
    tree.Root->ForEachNode(0, 0, false, record, &visited);
    EXPECT_EQ(visited, (QStringList{QStringLiteral("0root"), QStringLiteral("1a"), QStringLiteral("2b"),
                                    QStringLiteral("1c")}));
    visited.clear();
    // The first argument is the level of the item the walk starts from, and the true leaves that
    // item out. The children of a root at level 5 thus report 6, and b below them 7.
    tree.Root->ForEachNode(5, 0, true, record, &visited);
    EXPECT_EQ(visited, (QStringList{QStringLiteral("6a"), QStringLiteral("7b"), QStringLiteral("6c")}));

    QList<TCustomTreeItem *> list;
    tree.A->CollectTree(list);
    // CollectTree adds to the list without emptying it or dropping duplicates, so a and b are in
    // it twice.
    tree.Root->CollectTree(list);
    EXPECT_EQ(list, (QList<TCustomTreeItem *>{tree.A, tree.B, tree.Root, tree.A, tree.B, tree.C}));
}

TEST_F(TreeItemsTest, CopyIsDeepAndHangsTheChildrenUnderTheCopy)
{
    TSampleTree tree;
    auto *numbered = new TNamedTreeItem(QStringLiteral("n"), tree.C, 62569);
    qint32 counter = 40;
    // Gives the item the number 40, which together with its caption number has to arrive in the
    // copy.
    numbered->AssignIndex(counter);
    std::unique_ptr<TCustomTreeItem> copy(CopyOf<TCustomTreeItem>(*tree.Root));
    EXPECT_EQ(Shape(copy.get()), QStringLiteral("root'(a'(b'),c'(n'))"));
    EXPECT_EQ(Shape(tree.Root), QStringLiteral("root(a(b),c(n))"));
    auto *copiedC = static_cast<TCustomTreeItem *>(copy->Children().At(1));
    // Each copied child must name the copied item as its parent. A pointer back to the source tree
    // would mix the two trees and their ownership.
    EXPECT_EQ(copiedC->Parent(), copy.get());
    auto *copiedN = static_cast<TCustomTreeItem *>(copiedC->Children().At(0));
    EXPECT_EQ(copiedN->Parent(), copiedC);
    EXPECT_EQ(copiedN->ItemNumber(), 40);
    EXPECT_EQ(copiedN->GetCaption(), numbered->GetCaption());
    EXPECT_NE(copiedN, numbered);
    copy.reset();
    // The copy had five items, root', a', b', c' and n'. The source tree is unharmed by their end.
    EXPECT_EQ(TNamedTreeItem::Freed().size(), 5);
    EXPECT_EQ(Shape(tree.Root), QStringLiteral("root(a(b),c(n))"));
}

// ------------------------------------------------------------------ object links

TEST_F(TreeItemsTest, LinkTreeHasTheShapeOfTheDataTree)
{
    TSampleTree tree;
    // Declared after the tree and so destroyed before it: the links are freed while the objects
    // they stand for still exist.
    TNamedTreeItem format(QStringLiteral("format"));
    // Makes one link for the root and one for each item below it, and hangs them under format,
    // which owns them from then on.
    tree.Root->AddObjectLink(&format);
    EXPECT_EQ(Shape(&format), QStringLiteral("format(root(a(b),c))"));
    auto *rootLink = dynamic_cast<TTreeItemObjectLink *>(format.Children().At(0));
    ASSERT_NE(rootLink, nullptr);
    EXPECT_EQ(rootLink->GetLinkedObject(), tree.Root);
    // The link has no text numbers of its own, as its texts come from the linked object.
    EXPECT_EQ(rootLink->CaptionId(), -1);
    EXPECT_EQ(rootLink->HintId(), -1);

    // Links of links stand for the same objects.
    TNamedTreeItem second(QStringLiteral("second"));
    rootLink->AddObjectLink(&second);
    EXPECT_EQ(Shape(&second), QStringLiteral("second(root(a(b),c))"));
    auto *again = static_cast<TTreeItemObjectLink *>(second.Children().At(0));
    // A link made from a link refers straight to the data item c, so it does not depend on the
    // first tree of links.
    EXPECT_EQ(static_cast<TTreeItemObjectLink *>(again->Children().At(1))->GetLinkedObject(), tree.C);

    // Without a tree to hang them in, no links are made: none could be freed (the leak check
    // of the sanitizer build would see them).
    tree.Root->AddObjectLink(nullptr);
    TTestItem plain(1, QStringLiteral("plain"));
    tree.Root->AddObjectLink(&plain);
}

TEST_F(TreeItemsTest, LinkAnswersForItsObject)
{
    TNamedTreeItem parent(QStringLiteral("Heizkreis"));
    auto *link = new TTreeItemObjectLink;
    link->SetParent(&parent);
    // Without an object: empty texts (not the parent's symbol) and neutral answers.
    EXPECT_EQ(link->GetDisplaySymbol(), QString());
    // A plain tree item would answer "Heizkreis" here. The link must not, or an empty link would
    // pass for its parent.
    EXPECT_EQ(link->GetSymbol(), QString());
    EXPECT_EQ(link->GetCaption(), QString());
    EXPECT_EQ(link->GetHint(), QString());
    EXPECT_EQ(link->GetPlainHintLine(), QString());
    EXPECT_TRUE(link->GetVisible());
    EXPECT_TRUE(link->GetShowInKelvo());
    EXPECT_EQ(link->GetLineCount(), 1);
    EXPECT_EQ(link->GetLinkedItem(), nullptr);
    EXPECT_EQ(link->GetMainItem(), link);

    TTestItem item(7, QStringLiteral("R-1"));
    item.Lines = 3;
    // From here on the link passes questions on to the item, including the line count of 3 and the
    // hash, so a list can show the link in the item's place.
    link->SetLinkedObject(&item);
    EXPECT_EQ(link->GetSymbol(), QStringLiteral("R-1"));
    EXPECT_EQ(link->GetDisplaySymbol(), QStringLiteral("R-1"));
    EXPECT_EQ(link->GetCaption(), QStringLiteral("R-1"));
    EXPECT_EQ(link->GetHint(), QStringLiteral("R-1"));
    EXPECT_EQ(link->GetSymbolHash(), item.GetSymbolHash());
    EXPECT_EQ(link->GetIdent(), item.GetIdent());
    EXPECT_EQ(link->GetLineCount(), 3);
    EXPECT_EQ(link->GetLinkedItem(), &item);
    EXPECT_EQ(link->GetMainItem(), &item);
    EXPECT_EQ(link->GetTreeRoot(), &item);

    // The object going away clears the link.
    link->ObjectNotification(&item, 2);
    // The item is still alive here; the notification alone makes the link drop its pointer, and
    // its texts are empty again.
    EXPECT_EQ(link->GetLinkedObject(), nullptr);
    EXPECT_EQ(link->GetSymbol(), QString());
}

// Counts the hook calls that reach it.
class THookedItem : public TLinesItem {
public:
    // Ends the call here without going on to the base class, so the count shows just the calls
    // that arrive at this item.
    void PropagateHook() override { ++Hooks; }
    int Hooks = 0;
};

TEST_F(TreeItemsTest, HookReachesLinkedObjectsAndChildren)
{
    THookedItem first, second;
    TCustomTreeItem root; // its linked object is itself: no endless call
    auto *link = new TTreeItemObjectLink(&first);
    link->SetParent(&root);
    (new TTreeItemObjectLink(&second))->SetParent(link);
    (new TTreeItemObjectLink(&first))->SetParent(&root);
    // The root passes the call to both of its links. The one goes on to first and to its own child
    // link, which reaches second; the other reaches first again, hence 2 and 1. Repeated visits
    // are not filtered out.
    root.PropagateHook();
    EXPECT_EQ(first.Hooks, 2);
    EXPECT_EQ(second.Hooks, 1);
}

// Names the pair of store and load methods to use. StoreIn and LoadIn must be given the same form,
// since the three forms differ in their bytes or in what they carry.
enum TForm { fmCurrent, fmOld16, fmResult };

void StoreIn(TForm form, TObjectStream &stream, TStreamableObject &object)
{
    switch (form) {
    case fmCurrent: object.Store(stream); break;
    case fmOld16: object.Store16(stream); break;
    case fmResult: object.StoreAsResult(stream); break;
    }
}

void LoadIn(TForm form, TObjectStream &stream, TStreamableObject &object)
{
    switch (form) {
    case fmCurrent: object.Load(stream); break;
    case fmOld16: object.Load16(stream); break;
    case fmResult: object.LoadAsResult(stream); break;
    }
}

TEST_F(TreeItemsTest, LinkStoresOnlyItsObjectInEveryForm)
{
    const struct {
        TForm Form;
        const char *Bytes;
        QString Symbol; // what the form carries of the symbol
    } cases[] = {
        {fmCurrent, "01 00 10 7A 07 00 00 00 03 00 52 00 2D 00 31 00", QStringLiteral("R-1")},
        {fmOld16, "01 7A 07 00 03 00 52 00 2D 00 31 00", QStringLiteral("R-1")},
        {fmResult, "01 00 10 7A 07 00 00 00", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Bytes);
        TTestItem item(7, QStringLiteral("R-1"));
        // This parent and the child hung in below are there to show that neither leaves a trace in
        // the bytes: storing a link writes the linked object only.
        TNamedTreeItem parent(QStringLiteral("not stored"));
        auto *link = new TTreeItemObjectLink(&item);
        link->SetParent(&parent);
        new TNamedTreeItem(QStringLiteral("neither"), link);

        TObjectStream stream;
        StoreIn(c.Form, stream, *link);
        EXPECT_EQ(ToHex(stream.MemoryData()), QString::fromLatin1(c.Bytes));

        stream.SetPosition(0);
        TTreeItemObjectLink loaded;
        LoadIn(c.Form, stream, loaded);
        auto *loadedItem = dynamic_cast<TTestItem *>(loaded.GetLinkedObject());
        ASSERT_NE(loadedItem, nullptr);
        // Loading creates a new object, so the loaded link does not share the one that was stored.
        EXPECT_NE(loadedItem, &item);
        EXPECT_EQ(loadedItem->Value, 7);
        // The result form carries the value but not the symbol, so there the text comes back
        // empty.
        EXPECT_EQ(loadedItem->Symbol, c.Symbol);
        // Loading must use up exactly what storing wrote. Bytes left over would shift whatever
        // follows in a longer stream.
        EXPECT_EQ(stream.BytesLeft(), 0);
    }
}

TEST_F(TreeItemsTest, LinkReadsBackAsATaggedObject)
{
    TTestItem item(7, QStringLiteral("R-1"));
    TTreeItemObjectLink link(&item);
    TObjectStream stream;
    // WriteObject puts a tag in front of the stored link, so ReadObjectOf can create the object
    // itself instead of filling one that the caller made.
    stream.WriteObject(&link);
    EXPECT_EQ(ToHex(stream.MemoryData().left(4)), QStringLiteral("9B 00 00 00"));
    stream.SetPosition(0);
    std::unique_ptr<TTreeItemObjectLink> read = stream.ReadObjectOf<TTreeItemObjectLink>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Parent(), nullptr);
    EXPECT_EQ(read->ChildCount(), 0);
    auto *loadedItem = dynamic_cast<TTestItem *>(read->GetLinkedObject());
    ASSERT_NE(loadedItem, nullptr);
    EXPECT_EQ(loadedItem->Symbol, QStringLiteral("R-1"));
}

// The object a link reads belongs to the link: it is freed with the link (also after another
// object was linked), and a copy of the link owns a copy of it.
TEST_F(TreeItemsTest, ALinkFreesTheObjectItRead)
{
    TTestItem item(7, QStringLiteral("R-1"), QStringLiteral("original"));
    TTestItem other(8, QStringLiteral("R-2"), QStringLiteral("other"));
    for (TForm form : {fmCurrent, fmOld16, fmResult}) {
        TObjectStream stream;
        {
            TTreeItemObjectLink link(&item);
            StoreIn(form, stream, link);
        }
        // What the test item keeps of its symbol in the form (its tag when freed).
        const QString read = form == fmResult ? QString() : QStringLiteral("R-1");
        // With relink on, the loaded link points at another object before it ends. The object it
        // read must still be freed with the link, neither lost nor freed at the moment of
        // relinking.
        for (bool relink : {false, true}) {
            SCOPED_TRACE(testing::Message() << form << (relink ? ", linked to another object" : ""));
            TTestItem::Freed().clear();
            stream.SetPosition(0);
            // Held by a pointer so that the test can end the link at a chosen moment, while its
            // copy lives on.
            auto loaded = std::make_unique<TTreeItemObjectLink>();
            LoadIn(form, stream, *loaded);
            ASSERT_NE(loaded->GetLinkedObject(), nullptr);
            std::unique_ptr<TTreeItemObjectLink> copy(CopyOf(*loaded));
            EXPECT_NE(copy->GetLinkedObject(), loaded->GetLinkedObject());
            if (relink)
                loaded->SetLinkedObject(&other);
            EXPECT_TRUE(TTestItem::Freed().isEmpty());
            loaded.reset();
            // One entry only: the object that was read goes, while "other", which the link was
            // merely given, stays.
            EXPECT_EQ(TTestItem::Freed(), QStringList{read});
            // Still readable after the loaded link and its object are gone, so the copy holds an
            // object of its own.
            EXPECT_EQ(static_cast<TTestItem *>(copy->GetLinkedObject())->Value, 7);
            copy.reset();
            // The copied object is logged with an apostrophe, R-1 and then R-1'. In the result
            // form the symbol is empty, which leaves an empty text and then a lone apostrophe.
            EXPECT_EQ(TTestItem::Freed(), (QStringList{read, read + QLatin1Char('\'')}));
        }
    }
    // A link to an object it was given leaves the object alone, and so does its copy.
    TTestItem::Freed().clear();
    {
        TTreeItemObjectLink link(&item);
        // Copying follows ownership: an object that the link was given is shared by pointer, not
        // duplicated, and neither link frees it.
        std::unique_ptr<TTreeItemObjectLink> copy(CopyOf(link));
        EXPECT_EQ(copy->GetLinkedObject(), &item);
    }
    EXPECT_TRUE(TTestItem::Freed().isEmpty());
}

TEST_F(TreeItemsTest, StoringALinkWithoutObjectFails)
{
    for (TForm form : {fmCurrent, fmOld16, fmResult}) {
        TTreeItemObjectLink link;
        TObjectStream stream;
        // A link writes nothing but its object, so without one there is nothing to store. Each
        // form must raise this error rather than leave bytes that could not be loaded again.
        EXPECT_EQ(MessageOf<EObjectStream>([&] { StoreIn(form, stream, link); }),
                  QStringLiteral("StreamableObject object not assigned to TTreeItemObjectLink"))
            << form;
    }
}

} // namespace
