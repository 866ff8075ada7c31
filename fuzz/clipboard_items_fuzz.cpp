// The contents of a clipboard block of catalogue items (past its 50-byte header) that another
// running copy of the program put on the system clipboard: the collection as it stores itself
// (count, capacity, delta, the items by registration code). Items read are pasted into a
// catalogue, as the catalogue windows do. The whole block: clipboard_block.
#include "FuzzSupport.h"
#include "ProgramItems.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/LibRegistration.h"
#include "lib/system/CustomClipboard.h"
#include "records/RecordsRegistration.h"

namespace {

constexpr qint32 KFormat = 71004;

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
}

void Seeds(TFuzzSeeds &seeds)
{
    TObjectCollection all;
    for (auto &object : OneOfEachClass())
        all.Insert(object.release());
    seeds.Add(QStringLiteral("all"), TCustomClipboard::CollectionBytes(all));
    for (qint32 i = 0; i < all.Count(); ++i) {
        if (!dynamic_cast<TCatItem *>(all.At(i)))
            continue;
        TObjectCollection one;
        one.Insert(all.At(i)->MakeCopy());
        seeds.Add(QString::fromLatin1(all.At(i)->ClassType().Name), TCustomClipboard::CollectionBytes(one));
    }
    seeds.Add(QStringLiteral("empty"), TCustomClipboard::CollectionBytes(TObjectCollection()));
}

void Run(const QByteArray &data)
{
    std::unique_ptr<TCollectionClipboardData> block;
    ReadsWithinContract([&] { block = TCustomClipboard::CollectionFromBytes(KFormat, data); });
    if (!block)
        return;
    TCat cat;
    cat.SetAllowDuplicates(data.size() % 2 == 0);
    for (qint32 i = 0; i < block->Items().Count(); ++i)
        if (auto *item = dynamic_cast<TCatItem *>(block->Items().At(i)))
            ReadsWithinContract([&] {
                auto *copy = static_cast<TCatItem *>(item->MakeCopy());
                if (cat.AddItem(copy, true) < 0)
                    delete copy;
            });
    cat.FindBySymbol(QStringLiteral("K1"), false);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
