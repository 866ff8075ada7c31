// Block catalogue files ".sbl" of all five signatures ("ZEZOZIZU4.00", "PLVSYSBL1.51",
// "PLVSYSBL1.50", "PLVSYSBL1.10", "PLVSYSBL1.00") and the system blocks file "System.sbl"
// ("SYSBLOCK4.00" to "SYSBLOCK1.00"): the signature found decides the form of every
// entry (its drawing and point collections included). A catalogue that loads builds the mirrored
// copies of its entries, copies, scales, collects the blocks used inside each entry, picks and
// stores again.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/blocks/BlockObject.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/GraphRegistration.h"
#include "graph/module/SystemCatalogueGenerator.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "lib/streams/FileVerInfo.h"

#include <QList>

namespace {

void Init()
{
    InitCatalogueFuzz();
    RegisterGraphClasses();
    InstallCatalogueBytes(&BlockCatalogueVerInfo);
}

TCatBlockItem *SeedEntry(const QString &symbol, qint32 typ, qint32 flags, qint32 layerId)
{
    TCatBlockItem *entry = TCatBlockItem::CreateNew(0);
    entry->SetSymbol(symbol);
    entry->SetDescription(QStringLiteral("Block ") + symbol);
    entry->SetTyp(typ);
    entry->SetBlockFlags(flags);
    entry->SetDefaulLayerId(layerId);
    TLayer *layer = entry->GetVectPicture()->FindDefaultLayer();
    auto *line = new TLineObject(-10, -5, 30, 15);
    layer->AddObject(line);
    auto *connection = new TRelativeConnectionPointObject(30, 0);
    connection->SetOrder(1);
    connection->SetPointId(5);
    layer->AddObject(connection);
    auto *insertion = new TRelativeInsertionPointObject(0, 0);
    insertion->SetOptions(TRelativeInsertionPointObject::poDrawPoint);
    layer->AddObject(insertion);
    auto *selector = new TRelativeSelectorPointObject(30, 15);
    selector->SetOrder(-4);
    layer->AddObject(selector);
    layer->AddObject(new TRelativeMirrorHPointObject(0, 20));
    auto *nested = new TBlockObject(5, 5);
    nested->SetBlockSymbol(QStringLiteral("A"));
    layer->AddObject(nested);
    entry->ExtractRefPoints();
    return entry;
}

void Seeds(TFuzzSeeds &seeds)
{
    ReadCatalogueFilesFromDisk();
    for (qint32 index : {0, -1, -2, -3, -4}) {
        TCat cat;
        cat.AddItem(SeedEntry(QStringLiteral("A"), 3, TCatBlockItem::bfHasMirrorV | TCatBlockItem::bfHasMirrorH
                                                         | TCatBlockItem::bfPrecDistCalc,
                              12),
                    true);
        cat.AddItem(SeedEntry(QStringLiteral("B"), 255, TCatBlockItem::bfForPlan, -1), true);
        AddCatalogueSeed(seeds, QStringLiteral("blocks%1").arg(-index), cat, BlockCatalogueVerInfo(), index);
    }
    // The shipped system blocks ("System.sbl") in every form of the system signatures.
    for (qint32 index : {0, -1, -2, -3}) {
        TCat system;
        system.SetAllowDuplicates(true);
        BuildSystemBlocks(system);
        AddCatalogueSeed(seeds, QStringLiteral("system%1").arg(-index), system, SystemBlockCatalogueVerInfo(), index);
    }
    InstallCatalogueBytes(&BlockCatalogueVerInfo);
}

void Exercise(TCat &cat)
{
    for (qint32 i = 0; i < cat.GetCount() && i < 20; ++i) {
        auto *entry = dynamic_cast<TCatBlockItem *>(cat.GetCatItem(i));
        if (!entry)
            continue;
        ReadsWithinContract([&] {
            entry->SetHasMirrorV(true);
            entry->SetHasMirrorH(true);
            entry->RefreshBlock();
            entry->GetMirroredBlock(true, true)->DistanceAt(3, 4, true, 0, 0);
            QList<TCatBlockItem *> used;
            entry->CollectUsedBlocks(used);
            std::unique_ptr<TCatBlockItem> copy(entry->GetCopy(nullptr));
            copy->ScaleBlock(2, 0.5);
            entry->SetPrecDistCalc(true);
            entry->DistanceRotated(7, -9, false, 1, 1, 0.6, 0.8);
        });
    }
}

void Run(const QByteArray &data)
{
    // A file of the system signatures is read as the system blocks catalogue.
    if (data.left(64).contains("SYSBLOCK"))
        RunCatalogueFile(data, FuzzScratchFolder() + QStringLiteral("/System.sbl"), SystemBlockCatalogueVerInfo(),
                         QStringLiteral("System.sbl"), &Exercise);
    else
        RunCatalogueFile(data, FuzzScratchFolder() + QStringLiteral("/Bloki.sbl"), BlockCatalogueVerInfo(),
                         QStringLiteral("Bloki.sbl"), &Exercise);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
