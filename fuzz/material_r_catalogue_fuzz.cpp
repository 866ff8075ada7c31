// The catalogue of inhomogeneous layers "Materialy_R.mr", read by its module from memory through
// the catalogue file hook, then asked what layers ask of materials and stored; and, headerless,
// the 16-bit record of an inhomogeneous layer (first byte 1; bit 7: compressed).
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/MemoryFileStream.h"
#include "lib/streams/ObjectStream.h"
#include "records/RecordsRegistration.h"
#include "records/values/ErrorsWriter.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMatR.h"

#include <QFile>

namespace {

// One module is built in Init and kept for the whole process, so Run empties its catalogue and
// reloads it from the current bytes for each input. Loaded layers are queried first; then the
// catalogue is stored, or after a failed load must refuse to be. The same bytes are afterwards
// split as a headerless record, so one input can reach both readers.
TDM_CatBCMatR *GR = nullptr;

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterMaterialClasses();
    SetCatalogueDataFolder(FuzzScratchFolder());
    SetUserCatalogueFolder(FuzzScratchFolder() + QStringLiteral("/user"));
    GR = new TDM_CatBCMatR();
    InstallCatalogueBytes(&CatBCMatRVerInfo);
}

// Typ 23 and RPSW 15 are the same for each seed, and callers vary the rest. Catalogue seeds
// release the result to the catalogue, while the record seed lets the pointer free it after
// Store16.
std::unique_ptr<TCatBCMatRItem> SeedLayer(const QString &symbol, double rSW, double rW, double d)
{
    auto item = std::make_unique<TCatBCMatRItem>();
    item->SetSymbol(symbol);
    item->SetDescription(symbol + QStringLiteral(" Schicht"));
    item->SetTyp(23);
    item->SetRSW(rSW);
    item->SetD_RW(rW);
    item->SetRPSW(15);
    item->SetD(d);
    return item;
}

void Seeds(TFuzzSeeds &seeds)
{
    AddCatalogueFileSeeds(seeds, QStringLiteral("layers"), QStringLiteral("Materialy_R.mr"),
                          CatBCMatRVerInfo(), [&](TCat &cat) {
        cat.SetSorted(false);
        cat.AddItem(SeedLayer(QStringLiteral("DECKE"), 0.2, 0.18, 0.24).release(), false);
        auto hollow = SeedLayer(QStringLiteral("HOHL"), 0.35, -1e17, -1e17);
        hollow->SetModelSymbol(QStringLiteral("GB-HOHL"));
        cat.AddItem(hollow.release(), false);
    });
    for (bool z : {false, true})
        seeds.Add(z ? QStringLiteral("layer16-z") : QStringLiteral("layer16"),
                  FuzzSeed(1, z, [](TObjectStream &s) { SeedLayer(QStringLiteral("DECKE"), 0.2, 0.18, 0.24)->Store16(s); },
                           false));
}

void Exercise(TCatBCMatItem0 &item)
{
    // The last value has its sign bit set and becomes -2147483647, so the lookups also meet a
    // negative condition.
    for (qint32 humCond : {0, 1, 5, qint32(0x80000001)}) {
        item.GetR(8, humCond, 0.05, nullptr, -1);
        item.GetRp(8, humCond, 0.05, nullptr, -1);
        item.GetDelta(humCond);
    }
    item.GetThickness(0.1);
    item.GetDisplaySymbol();
    item.GetDescription();
    bool ok = true;
    TCheckCounts counts;
    item.CheckData(ok, counts);
    // The copy is destroyed on return, so copying and freeing are both exercised.
    std::unique_ptr<TStreamableObject> copy(item.MakeCopy());
}

void Run(const QByteArray &data)
{
    // Declared before the scope that is given its address, so it is destroyed after it.
    TErrorsWriter messages;
    TErrorsWriterScope scope(&messages);
    SetCatalogueFuzzBytes(data);
    // Items left by the previous input go first, as the module outlives each Run.
    GR->Cat()->Clear(false);
    GR->LoadCatalogue(false, true, true);
    TCustomCat *cat = GR->Cat();
    for (qint32 i = 0; i < cat->GetCount() && i < 64; ++i)
        if (auto *item = dynamic_cast<TCatBCMatItem0 *>(cat->GetCatItem(i)))
            Exercise(*item);
    // After a failed load StoreCatalogue must return false and no user file may exist; breaking
    // either condition is a finding.
    if (cat->GetLoadFailed()) {
        if (GR->StoreCatalogue() || QFile::exists(GR->UserCatalogueFile()))
            FuzzFinding(QStringLiteral("a layer catalogue whose load failed was stored"));
    } else {
        ReadsWithinContract([&] {
            TObjectStream out;
            cat->StoreToStream(out);
        });
    }
    const TFuzzInput input = SplitFuzzInput(data);
    if (input.Variant == 1) {
        ReadsWithinContract([&] {
            auto stream = FuzzStream(input, false);
            TCatBCMatRItem item;
            item.Load16(*stream);
            FinishFuzzStream(*stream);
            Exercise(item);
            TObjectStream out;
            // Set before Store16 because it can only affect text written afterwards.
            out.SetTextWidth(false);
            item.Store16(out);
        });
    }
    SetCatalogueFuzzBytes({});
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
