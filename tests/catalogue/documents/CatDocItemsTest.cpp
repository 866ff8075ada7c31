/*
 * Tests how document entries behave in catalogue items: what a viewer item writes to a stream and
 * reads back, what its copy keeps, and how a damaged count is rejected. Items are built in memory,
 * stored in an object stream and compared after loading, partly byte by byte. Further tests cover
 * the tree level of a documents catalogue entry, captions in angle brackets that refer to such an
 * entry, and the file dialog's filter text.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/documents/CatDocModule.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"

namespace {

TDocItem *NewDoc(const QString &caption, bool visible = true)
{
    auto *doc = new TDocItem();
    doc->SetCaption(caption);
    doc->SetVisible(visible);
    return doc;
}

// Of four documents two are written: the hidden one and the one without a caption are left out,
// and the count must agree with what follows it.
TEST(CatDocItems, ViewerItemWritesOnlyShownDocuments)
{
    TCatDocViewerItem item;
    item.SetSymbol(QStringLiteral("HK-1"));
    item.AddDocItem(NewDoc(QStringLiteral("Datenblatt")));
    item.AddDocItem(NewDoc(QStringLiteral("Intern"), false));
    item.AddDocItem(NewDoc(QStringLiteral("Montage")));
    item.AddDocItem(NewDoc(QString())); // visible, no caption of its own nor from a type
    TObjectStream stream;
    stream.WriteObject(&item);

    // The count stands right behind the item's own record.
    TSDPCatItem plain;
    plain.SetSymbol(QStringLiteral("HK-1"));
    TObjectStream head;
    plain.Store(head);
    const QByteArray bytes = stream.MemoryData();
    // Storing a plain item with the same symbol gives the bytes of the viewer's own record. Their
    // position in the stream plus their length is where the count begins, four bytes with the
    // lowest first.
    const qsizetype countAt = bytes.indexOf(head.MemoryData()) + head.MemoryData().size();
    // indexOf gives -1 when the record is not found, which would make countAt exactly the size
    // minus one.
    ASSERT_GT(countAt, head.MemoryData().size() - 1);
    EXPECT_EQ(ToHex(bytes.mid(countAt, 4)), QStringLiteral("02 00 00 00"));

    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TCatDocViewerItem>();
    ASSERT_EQ(read->GetDocItems()->Count(), 2);
    EXPECT_EQ(read->GetDocItems()->ItemAs<TDocItem>(0)->GetCaption(), QStringLiteral("Datenblatt"));
    EXPECT_EQ(read->GetDocItems()->ItemAs<TDocItem>(1)->GetCaption(), QStringLiteral("Montage"));
    EXPECT_EQ(read->GetSymbol(), QStringLiteral("HK-1"));
    EXPECT_EQ(stream.BytesLeft(), 0);
}

TEST(CatDocItems, ViewerCopyIsAPlainItemWithoutDocuments)
{
    TCatDocViewerItem item;
    item.SetSymbol(QStringLiteral("V"));
    item.AddDocItem(NewDoc(QStringLiteral("A")));
    std::unique_ptr<TStreamableObject> copy(item.MakeCopy());
    EXPECT_EQ(&copy->ClassType(), &TSDPCatItem::StaticClass());
    EXPECT_EQ(static_cast<TSDPCatItem *>(copy.get())->GetSymbol(), QStringLiteral("V"));
    EXPECT_EQ(static_cast<TCatItem *>(copy.get())->GetDocItems(), nullptr);
}

TEST(CatDocItems, DamagedDocumentCountIsRefused)
{
    TCatDocViewerItem item;
    item.SetSymbol(QStringLiteral("V"));
    TObjectStream stream;
    item.Store(stream);
    QByteArray bytes = stream.MemoryData();
    // An item without documents ends in its four-byte count. The first variant replaces it with
    // 2147483647, far more than the data holds; the second also cuts two bytes off, so the count
    // itself is incomplete.
    bytes.chop(4);
    bytes.append(Hex("FF FF FF 7F"));
    for (const QByteArray &data : {bytes, bytes.left(bytes.size() - 2)}) {
        auto in = StreamOf(data);
        TCatDocViewerItem read;
        EXPECT_THROW(read.Load(*in), EStreamError);
    }
}

TEST(CatDocItems, DocumentsCatalogueEntryKeepsItsTreeLevel)
{
    TCatDocItem entry;
    entry.SetSymbol(QStringLiteral("AB"));
    entry.SetTreeLevel(3);
    TObjectStream stream;
    stream.WriteObject(&entry);
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TCatDocItem>();
    EXPECT_EQ(read->GetTreeLevel(), 3);
    EXPECT_EQ(read->ReadPublished(QStringLiteral("TreeLevel")).toInt(), 3);
    std::unique_ptr<TCatDocItem> copy(CopyOf(*read));
    EXPECT_EQ(copy->GetTreeLevel(), 3);
    EXPECT_EQ(copy->GetSymbol(), QStringLiteral("AB"));
}

TEST(CatDocItems, AngleBracketCaptionsReferToTheDocumentsCatalogue)
{
    TDM_CatDoc module;
    auto *entry = new TCatDocItem();
    entry->SetSymbol(QStringLiteral("AB"));
    module.Cat()->AddItem(entry, true);
    module.Cat()->SetNotLoaded(false);

    TDocItem doc;
    doc.SetCaption(QStringLiteral("<AB>"));
    EXPECT_EQ(doc.GetCatItem(), nullptr) << "no documents catalogue yet";
    SetDM_CatDoc(&module);
    const struct {
        const char *caption;
        bool found;
    } cases[] = {{"<AB>", true}, {"<ab>", true}, {"<>", false}, {"<AB", false}, {"<CD>", false}, {"AB", false}};
    // A reference needs both brackets and a symbol the catalogue contains; letter case is ignored,
    // so "<ab>" finds "AB".
    for (const auto &c : cases) {
        doc.SetCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(doc.GetCatItem(), c.found ? entry : nullptr) << c.caption;
    }
    // The module is a local object, so the global pointer must be reset before it is destroyed.
    SetDM_CatDoc(nullptr);
}

TEST(CatDocItems, DocumentDialogFilterListsEachExtension)
{
    EXPECT_EQ(DocumentFileDialogTitle(), QStringLiteral("Dokument öffnen"));
    // The filter alternates titles and patterns, separated by bars. The first pattern joins all
    // extensions and ends in a semicolon, then each extension follows with its own pair.
    EXPECT_EQ(DocumentFileDialogFilter(),
              QStringLiteral("Alle Dateien (*.*)|*.pdf;*.doc;*.rtf;*.xls;*.htm;*.html;|pdf|*.pdf|doc|*.doc|rtf|*.rtf|"
                             "xls|*.xls|htm|*.htm|html|*.html"));
}

} // namespace
