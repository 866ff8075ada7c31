/*
 * Checks how BuildDocTree turns a flat list of documents with levels into nodes that know their
 * parent, and how InitialDocNode picks the node to start with. A caption such as "<E1>" is a link:
 * the documents of that viewer entry take its place, and they may contain links themselves. The
 * fixture supplies the catalogue in which links are looked up, while plain list tests do without
 * it. Trees are compared as lists of short texts, and messages are captured so that their number
 * can be checked.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "catalogue/documents/DocTree.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/documents/CatDocModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"

namespace {

// An empty file name makes the entry a group. The raw pointer is meant to be handed straight to a
// list or a viewer entry.
TDocItem *NewDoc(const QString &caption, qint32 level, const QString &file = {}, qint32 captionTyp = UndefInt)
{
    auto *doc = new TDocItem();
    doc->SetCaption(caption);
    doc->SetLevel(level);
    doc->SetFileName(file);
    doc->SetCaptionTyp(captionTyp);
    return doc;
}

struct TDocList {
    TObjectCollection Docs{0, &TDocItem::StaticClass()};
    TDocList &Add(TDocItem *doc)
    {
        Docs.Add(doc);
        return *this;
    }
};

// Caption, level and parent caption of every node, for comparison.
QStringList Shape(const TDocTree &tree)
{
    QStringList shape;
    // Parent is an index into the same node list, negative for a top node. Using its caption keeps
    // expectations readable: "Karta/1/Firma" is Karta at level 1 below Firma.
    for (const TDocTreeNode &node : tree.Nodes)
        shape.append(QStringLiteral("%1/%2/%3")
                         .arg(node.Doc->GetCaption())
                         .arg(node.Level)
                         .arg(node.Parent < 0 ? QStringLiteral("-") : tree.Nodes[node.Parent].Doc->GetCaption()));
    return shape;
}

// The documents catalogue of a test: viewer entries E1 .. En, each with one document and, but
// the last, a link to the next.
class DocTreeLinks : public ::testing::Test {
protected:
    // Module is a member, so it exists before this body runs and is destroyed after the destructor
    // body. The shared pointer therefore refers to a live module for as long as it is set.
    DocTreeLinks() { SetDM_CatDoc(&Module); }
    ~DocTreeLinks() override { SetDM_CatDoc(nullptr); }

    TCatDocViewerItem *AddEntry(const QString &symbol, bool visible = true)
    {
        auto *entry = new TCatDocViewerItem();
        entry->SetSymbol(symbol);
        entry->SetVisible(visible);
        Module.Cat()->AddItem(entry, true);
        Module.Cat()->SetNotLoaded(false);
        return entry;
    }
    // The document of an entry has level 0 and its link level 1, and levels add up along the
    // links. Doc1 lands at level 0, Doc2 at 1 and Doc20 at 19.
    void Chain(int length)
    {
        for (int i = 1; i <= length; ++i) {
            TCatDocViewerItem *entry = AddEntry(QStringLiteral("E%1").arg(i));
            entry->AddDocItem(NewDoc(QStringLiteral("Doc%1").arg(i), 0, QStringLiteral("/d/%1.pdf").arg(i)));
            if (i < length)
                entry->AddDocItem(NewDoc(QStringLiteral("<E%1>").arg(i + 1), 1));
        }
    }
    TDM_CatDoc Module;
};

} // namespace

TEST(DocTreeTest, LevelsBecomeParentsAndGroupsGetTheGroupGlyph)
{
    TDocList list;
    list.Add(NewDoc(QStringLiteral("  "), 0, QStringLiteral("/d/blank.pdf")))
        .Add(NewDoc(QStringLiteral("Firma"), 0))
        .Add(NewDoc(QStringLiteral("Karta"), 1, QStringLiteral("/d/k.pdf"), 6))
        .Add(NewDoc(QStringLiteral("Montage"), 1, QStringLiteral("/d/m.pdf"), 12))
        .Add(NewDoc(QStringLiteral("Preise"), 0))
        .Add(NewDoc(QStringLiteral("Tief"), 2, QStringLiteral("/d/t.pdf")))
        .Add(NewDoc(QStringLiteral("Frei"), UndefInt, QStringLiteral("/d/f.pdf")));
    auto *hidden = NewDoc(QStringLiteral("Versteckt"), 1, QStringLiteral("/d/v.pdf"));
    hidden->SetVisible(false);
    list.Add(hidden);
    auto *related = NewDoc(QStringLiteral("Folge"), 1, QStringLiteral("/d/r.pdf"), KDocRelatedTyp);
    list.Add(related);

    // A result of -1 means that the caption type has no glyph of its own: Karta with type 6 gets
    // 17, Montage with type 12 the default.
    const TDocTree tree = BuildDocTree(&list.Docs, [](const TDocItem0 &doc) {
        return doc.GetCaptionTyp() == 6 ? 17 : -1;
    }, true);
    // The blank caption at the start is skipped; "Tief" (level 2 right after a level-0 node) is a
    // top node; an undefined level is 0; invisible and related entries are left out.
    EXPECT_EQ(Shape(tree), (QStringList{QStringLiteral("Firma/0/-"), QStringLiteral("Karta/1/Firma"),
                                        QStringLiteral("Montage/1/Firma"), QStringLiteral("Preise/0/-"),
                                        QStringLiteral("Tief/2/-"), QStringLiteral("Frei/0/-")}));
    // One glyph per node in the order of the shape above. Preise has no child and still gets the
    // group glyph, since what counts is that it has no file.
    const QList<qint32> glyphs{KDocGroupGlyph, 17, KDocDefaultGlyph, KDocGroupGlyph, KDocDefaultGlyph, KDocDefaultGlyph};
    for (qsizetype i = 0; i < tree.Nodes.size() && i < glyphs.size(); ++i)
        EXPECT_EQ(tree.Nodes[i].Glyph, glyphs[i]) << tree.Nodes[i].Doc->GetCaption().toStdString();
    EXPECT_TRUE(tree.StoppedAt.isEmpty());
}

TEST(DocTreeTest, ADeeperEntryDoesNotHangBelowAnEarlierGroup)
{
    TDocList list;
    // When B arrives, A1 must no longer serve as the level 1 parent. B2 at level 2 then finds no
    // level 1 node in its own group and becomes a top node, with its level unchanged.
    list.Add(NewDoc(QStringLiteral("A"), 0))
        .Add(NewDoc(QStringLiteral("A1"), 1, QStringLiteral("/d/a1.pdf")))
        .Add(NewDoc(QStringLiteral("B"), 0))
        .Add(NewDoc(QStringLiteral("B2"), 2, QStringLiteral("/d/b2.pdf")));
    const TDocTree tree = BuildDocTree(&list.Docs, {}, false);
    EXPECT_EQ(Shape(tree), (QStringList{QStringLiteral("A/0/-"), QStringLiteral("A1/1/A"), QStringLiteral("B/0/-"),
                                        QStringLiteral("B2/2/-")}));
}

TEST(DocTreeTest, TheInitialDocumentPrefersTheLastCaptionType)
{
    TDocList list;
    list.Add(NewDoc(QStringLiteral("Gruppe"), 0))
        .Add(NewDoc(QStringLiteral("Karta"), 1, QStringLiteral("/d/k.pdf"), 6))
        .Add(NewDoc(QStringLiteral("Montage"), 1, QStringLiteral("/d/m.pdf"), 12));
    // The result is a node index: Gruppe is 0 and is passed over because it has no file, Karta is
    // 1, Montage 2. A tree of groups alone gives -1.
    const TDocTree tree = BuildDocTree(&list.Docs, {}, false);
    EXPECT_EQ(InitialDocNode(tree, UndefInt), 1);
    EXPECT_EQ(InitialDocNode(tree, 12), 2);
    EXPECT_EQ(InitialDocNode(tree, 99), 1) << "an unknown type falls back to the first file";
    TDocList groups;
    groups.Add(NewDoc(QStringLiteral("Gruppe"), 0));
    EXPECT_EQ(InitialDocNode(BuildDocTree(&groups.Docs, {}, false), UndefInt), -1);
}

TEST_F(DocTreeLinks, LinksAreReplacedByTheLinkedDocumentsOneLevelDeeper)
{
    // The link stands at level 0 and its document at level 1, so the document appears at 0 + 1 =
    // 1, below Firma. Links to an invisible or a missing entry vanish without a message.
    AddEntry(QStringLiteral("PROSPEKT"))->AddDocItem(NewDoc(QStringLiteral("Broschüre"), 1, QStringLiteral("/d/b.pdf")));
    AddEntry(QStringLiteral("AUS"), false)->AddDocItem(NewDoc(QStringLiteral("Alt"), 0, QStringLiteral("/d/x.pdf")));
    TDocList list;
    list.Add(NewDoc(QStringLiteral("Firma"), 0))
        .Add(NewDoc(QStringLiteral("<PROSPEKT>"), 0))
        .Add(NewDoc(QStringLiteral("<AUS>"), 0))
        .Add(NewDoc(QStringLiteral("<FEHLT>"), 0));
    TMessageCapture messages;
    const TDocTree tree = BuildDocTree(&list.Docs, {}, true);
    EXPECT_EQ(Shape(tree), (QStringList{QStringLiteral("Firma/0/-"), QStringLiteral("Broschüre/1/Firma")}));
    EXPECT_TRUE(messages.Requests.isEmpty());
}

TEST_F(DocTreeLinks, AChainDeeperThanTwentyLinksStopsNamingTheLink)
{
    // Five entries more than the limit allows. E1 to E20 are followed, and the link to E21 is the
    // first one refused, so its caption is both the message argument and StoppedAt.
    Chain(25);
    TDocList list;
    list.Add(NewDoc(QStringLiteral("<E1>"), 0));
    TMessageCapture messages;
    const TDocTree tree = BuildDocTree(&list.Docs, {}, true);
    ASSERT_FALSE(tree.Nodes.isEmpty());
    EXPECT_EQ(tree.Nodes.last().Doc->GetCaption(), QStringLiteral("Doc20")) << "twenty links are followed";
    EXPECT_EQ(tree.Nodes.last().Level, 19);
    EXPECT_EQ(tree.StoppedAt, QStringLiteral("<E21>"));
    ASSERT_EQ(messages.Requests.size(), 1);
    EXPECT_EQ(messages.Requests[0].Number, 69016);
    EXPECT_EQ(messages.Requests[0].Args, QVariantList{QStringLiteral("<E21>")});
}

TEST_F(DocTreeLinks, ALinkLoopEndsWithOneMessage)
{
    TCatDocViewerItem *self = AddEntry(QStringLiteral("SELF"));
    self->AddDocItem(NewDoc(QStringLiteral("Blatt"), 0, QStringLiteral("/d/s.pdf")));
    // With two links to itself, the entry would double the branches at every step, and a depth
    // limit alone could leave about a million of them. One message is expected for the whole
    // build, and the outer list must still reach its last document.
    self->AddDocItem(NewDoc(QStringLiteral("<SELF>"), 0));
    self->AddDocItem(NewDoc(QStringLiteral("<SELF>"), 0));
    TDocList list;
    list.Add(NewDoc(QStringLiteral("<SELF>"), 0)).Add(NewDoc(QStringLiteral("Ende"), 0, QStringLiteral("/d/e.pdf")));
    TMessageCapture messages;
    const TDocTree tree = BuildDocTree(&list.Docs, {}, true);
    ASSERT_EQ(messages.Requests.size(), 1);
    EXPECT_EQ(messages.Requests[0].Number, 69016);
    EXPECT_EQ(tree.StoppedAt, QStringLiteral("<SELF>"));
    ASSERT_FALSE(tree.Nodes.isEmpty());
    EXPECT_EQ(tree.Nodes.last().Doc->GetCaption(), QStringLiteral("Ende")) << "the outer list goes on";
}
