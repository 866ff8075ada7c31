// Sorted collections of the program's items, in their stored forms, and the load into the items
// held already (matched by symbol or by hash). Variant % 8 chooses the reader; for the plain form
// of one class, variant / 8 chooses the class.
#include "FuzzSupport.h"
#include "ProgramItems.h"

#include "catalogue/CatalogueRegistration.h"
#include "lib/collections/SortedCollection.h"
#include "lib/items/LinesItem.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"
#include "records/RecordsRegistration.h"

namespace {

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
}

void Fill(TObjectCollection &items)
{
    for (auto &object : OneOfEachClass())
        items.Insert(object.release());
}

void Seeds(TFuzzSeeds &seeds)
{
    for (bool z : {false, true}) {
        const QString suffix = z ? QStringLiteral("-z") : QString();
        seeds.Add("by-symbol" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TCustomSortedBySymbolCollection items;
                      Fill(items);
                      items.Store(s);
                  }));
        seeds.Add("by-hash-short" + suffix, FuzzSeed(1, z, [](TObjectStream &s) {
                      TCustomSortedBySymbolCollection items(0, true);
                      Fill(items);
                      items.Store16(s);
                  }));
        seeds.Add("by-type" + suffix, FuzzSeed(2, z, [](TObjectStream &s) {
                      TCustomSortedByTypExtCollection items;
                      Fill(items);
                      items.Store(s);
                  }));
        seeds.Add("result" + suffix, FuzzSeed(3, z, [](TObjectStream &s) {
                      TCompareObjectSortedCollection items;
                      Fill(items);
                      items.StoreAsResult(s);
                  }));
        const auto classes = MadeClasses();
        for (size_t i = 0; i < classes.size() && i < 16; ++i) {
            try {
                seeds.Add(QStringLiteral("plain-%1%2").arg(QString::fromLatin1(classes[i]->Name), suffix),
                          FuzzSeed(quint8(4 + 8 * i), z, [&](TObjectStream &s) {
                              TObjectCollection plain;
                              for (int k = 0; k < 2; ++k)
                                  plain.Insert(classes[i]->Factory());
                              plain.StorePlain(s);
                          }));
            } catch (const std::exception &) {
                // a class that cannot store itself empty gives no seed
            }
        }
        for (quint8 variant : {5, 6})
            seeds.Add(QStringLiteral("into-existing-%1%2").arg(variant).arg(suffix), FuzzSeed(variant, z, [](TObjectStream &s) {
                          TCustomSortedBySymbolCollection items;
                          Fill(items);
                          items.StoreWithEndOffsets(s);
                      }));
        seeds.Add("event" + suffix, FuzzSeed(7, z, [](TObjectStream &s) {
                      TCompareEventSortedCollection items;
                      Fill(items);
                      items.Store(s);
                  }));
    }
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    static const auto classes = MadeClasses();
    ReadsWithinContract([&] {
        auto stream = FuzzStream(input);
        switch (input.Variant % 8) {
        case 0:
        case 1: {
            TCustomSortedBySymbolCollection items(0, input.Variant % 8 == 1);
            if (input.Variant % 8 == 0)
                items.Load(*stream);
            else
                items.Load16(*stream);
            items.FindBySymbol(QStringLiteral("K1"));
            items.FindByHash(1);
            break;
        }
        case 2: {
            TCustomSortedByTypExtCollection items;
            items.Load(*stream);
            items.FindByTypExt(0);
            break;
        }
        case 3: {
            TCompareObjectSortedCollection items;
            items.LoadAsResult(*stream);
            break;
        }
        case 4: {
            TCustomSortedBySymbolCollection items;
            items.LoadOfClass(classes[(input.Variant / 8) % classes.size()], *stream);
            items.FindBySymbol(QStringLiteral("K2"));
            break;
        }
        case 5:
        case 6: {
            TCustomSortedBySymbolCollection items(0, input.Variant % 8 == 6);
            Fill(items);
            items.LoadIntoExisting(*stream, input.Variant % 8 == 6);
            break;
        }
        default: {
            TCompareEventSortedCollection items;
            items.OnCompareItems = [](const void *a, const void *b) { return a < b ? -1 : a == b ? 0 : 1; };
            items.Load(*stream);
            break;
        }
        }
        FinishFuzzStream(*stream);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
