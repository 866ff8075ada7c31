// The documentation catalogue of a product catalogue ("<name>.cdoc"): entries of the documents
// catalogue and items with their document lists, read from memory through the catalogue file
// hook, then asked for their documents (captions, expanded file names, first pages, references),
// copied and stored. The same bytes then fill the documents catalogue of the links, and each
// item's documents are built into the browser's tree (links followed through the catalogue).
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/documents/CatDocItems.h"
#include "catalogue/documents/CatDocModule.h"
#include "catalogue/documents/DocTree.h"
#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/FileVerInfo.h"
#include "records/RecordsRegistration.h"

namespace {

// Run uses this path twice, for the catalogue under test and for the links catalogue, so both
// loads ask for the same file and get the same bytes.
QString CatalogueName() { return FuzzScratchFolder() + QStringLiteral("/Katalog.cdoc"); }

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    SetSharedDocumentationFolder(FuzzScratchFolder() + QStringLiteral("/Doku/"));
    InstallCatalogueBytes(&DocCatalogueFileVerInfo);
    // Run dereferences DM_CatDoc() without a test, so the module has to be in place before the
    // first input.
    SetDM_CatDoc(new TDM_CatDoc());
}

// Returns a bare pointer that the caller hands on to a viewer item through AddDocItem. The level
// is 1 for each document made here.
TDocItem *SeedDoc(const QString &caption, const QString &file, const QString &pages, qint32 captionTyp)
{
    auto *doc = new TDocItem();
    doc->SetCaption(caption);
    doc->SetFileName(file);
    doc->SetPages(pages);
    doc->SetCaptionTyp(captionTyp);
    doc->SetLevel(1);
    return doc;
}

void Seeds(TFuzzSeeds &seeds)
{
    AddCatalogueFileSeeds(seeds, QStringLiteral("documents"), QStringLiteral("Katalog.cdoc"),
                          DocCatalogueFileVerInfo(), [&](TCat &cat) {
        cat.SetSorted(false);
        auto *entry = new TCatDocItem();
        entry->SetSymbol(QStringLiteral("PROSPEKT"));
        entry->SetTreeLevel(2);
        cat.AddItem(entry, false);
        auto *viewer = new TCatDocViewerItem();
        viewer->SetSymbol(QStringLiteral("HK-1"));
        // The four documents differ on purpose: a page range, a missing caption with a path that
        // climbs out of its folder and the pages text "-3", then two captions in angle brackets.
        // "<PROSPEKT>" names the entry added above, while "<HK-1>" names the very item that holds
        // the list, so following it leads back to the start.
        viewer->AddDocItem(SeedDoc(QStringLiteral("Datenblatt"), QStringLiteral(":prod\\a.pdf"), QStringLiteral("12-14"), 1));
        viewer->AddDocItem(SeedDoc(QString(), QStringLiteral(":../x.wmv"), QStringLiteral("-3"), 23));
        viewer->AddDocItem(SeedDoc(QStringLiteral("<PROSPEKT>"), QString(), QString(), 250));
        viewer->AddDocItem(SeedDoc(QStringLiteral("<HK-1>"), QString(), QString(), 1));
        cat.AddItem(viewer, false);
        cat.SetNotLoaded(false);
    });
}

void Run(const QByteArray &data)
{
    RunCatalogueFile(data, CatalogueName(), DocCatalogueFileVerInfo(), QStringLiteral("documentation catalogue"),
                     [](TCat &cat) {
                         // The limits bound the work for one input: at most 64 items with 64
                         // documents each, so 4096 documents are queried however long the lists
                         // claim to be.
                         for (qint32 i = 0; i < cat.GetCount() && i < 64; ++i) {
                             TCatItem *item = cat.GetCatItem(i);
                             item->GetTreeLevel();
                             // An item without a document list gives null here, and an entry that
                             // is not a TDocItem gives null from ItemAs; both are passed over.
                             if (TObjectCollection *docs = item->GetDocItems())
                                 for (qint32 d = 0; d < docs->Count() && d < 64; ++d)
                                     if (auto *doc = docs->ItemAs<TDocItem>(d)) {
                                         // The results are dropped; the calls are made for the
                                         // parsing and look-ups behind them.
                                         doc->GetCaption();
                                         doc->GetFileName();
                                         doc->GetDocFileType();
                                         doc->GetFirstPage();
                                         doc->GetCatItem();
                                         doc->IsShown();
                                     }
                             std::unique_ptr<TStreamableObject> copy(item->MakeCopy());
                         }
                         // This catalogue belongs to the module and outlives the run, so it is
                         // cleared before loading to keep entries of an earlier input out of the
                         // links.
                         TCat *links = DM_CatDoc()->Cat();
                         links->Clear(false);
                         // Trees are built only after a successful load, and for at most 16 items,
                         // since one tree can follow links into further lists.
                         if (links->LoadFromFile(CatalogueName(), &DocCatalogueFileVerInfo(), true, false))
                             for (qint32 i = 0; i < links->GetCount() && i < 16; ++i)
                                 if (TObjectCollection *docs = links->GetCatItem(i)->GetDocItems())
                                     BuildDocTree(docs, {}, false);
                         // Empties the module's catalogue again once the trees are built, so the
                         // entries just read do not stay in it for the next input.
                         links->Clear(false);
                     });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
