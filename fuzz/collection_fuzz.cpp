// A plain collection of the program's items in every stored form. Variant % 4: the current form,
// the 16-bit form, the result form, the plain form of one class (which class: variant / 4).
#include "FuzzSupport.h"
#include "ProgramItems.h"

#include "catalogue/CatalogueRegistration.h"
#include "lib/collections/ObjectCollection.h"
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

void Seeds(TFuzzSeeds &seeds)
{
    for (bool z : {false, true}) {
        const QString suffix = z ? QStringLiteral("-z") : QString();
        // Each object leaves its unique_ptr through release(), so the collection it is inserted
        // into is then the one to free it.
        const auto filled = [](TObjectCollection &items) {
            for (auto &object : OneOfEachClass())
                items.Insert(object.release());
        };
        // The first argument is the variant, and Run picks the loader from its remainder by 4: 0
        // here, 1 for Store16, 2 for StoreAsResult. A store call under the wrong number would be
        // read by the wrong loader.
        seeds.Add("current" + suffix, FuzzSeed(0, z, [&](TObjectStream &s) {
                      TObjectCollection items;
                      filled(items);
                      items.Store(s);
                  }));
        seeds.Add("short" + suffix, FuzzSeed(1, z, [&](TObjectStream &s) {
                      TObjectCollection items;
                      filled(items);
                      items.Store16(s);
                  }));
        seeds.Add("result" + suffix, FuzzSeed(2, z, [&](TObjectStream &s) {
                      TObjectCollection items;
                      filled(items);
                      items.StoreAsResult(s);
                  }));
        const auto classes = MadeClasses();
        for (size_t i = 0; i < classes.size(); ++i) {
            // The try is inside the loop, so a class that throws loses its own seed and the later
            // classes still get theirs.
            try {
                // Packs the form and the class index into one byte. For i = 5 the variant is 23:
                // 23 % 4 = 3 selects the plain form, and 23 / 4 = 5 gives the index back in Run.
                seeds.Add(QStringLiteral("plain-%1%2").arg(QString::fromLatin1(classes[i]->Name), suffix),
                          FuzzSeed(quint8(3 + 4 * i), z, [&](TObjectStream &s) {
                              TObjectCollection items;
                              for (int k = 0; k < 2; ++k)
                                  items.Insert(classes[i]->Factory());
                              items.StorePlain(s);
                          }));
            } catch (const std::exception &) {
                // a class that cannot store itself empty gives no seed
            }
        }
    }
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    // Built once and kept between inputs. Its order has to match the list used in Seeds, since a
    // variant names a class by position.
    static const auto classes = MadeClasses();
    ReadsWithinContract([&] {
        auto stream = FuzzStream(input);
        TObjectCollection items;
        switch (input.Variant % 4) {
        case 0: items.Load(*stream); break;
        case 1: items.Load16(*stream); break;
        case 2: items.LoadAsResult(*stream); break;
        // The second remainder keeps any variant inside the class list.
        default: items.LoadOfClass(classes[(input.Variant / 4) % classes.size()], *stream); break;
        }
        FinishFuzzStream(*stream);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
