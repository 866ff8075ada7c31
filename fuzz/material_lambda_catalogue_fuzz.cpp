// The catalogue of homogeneous materials "Materialy_Lambda.mla", read by its module from memory
// through the catalogue file hook (the three air layers are added after every load), then asked
// what layers ask of materials and stored; and, headerless, the 16-bit material record (first
// byte 1), the 16-bit layer record (2) and the layer's current form (3) (bit 7: compressed).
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
#include "underfloor/materials/CatBCAirLayers.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/materials/DatBCMatLayer.h"

#include <QDir>
#include <QFile>

namespace {

// Created once in Init and shared by all runs, so Run has to clear the catalogue before each load.
TDM_CatBCMatLam *GLam = nullptr;
TDM_CatBCMat *GMat = nullptr;

// A folder of its own below the scratch folder keeps the user's stored catalogue apart from the
// catalogue data.
QString UserFolder() { return FuzzScratchFolder() + QStringLiteral("/user"); }

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterMaterialClasses();
    // Both folders are set before any module is constructed, so the modules find them in place
    // from the start.
    SetCatalogueDataFolder(FuzzScratchFolder());
    SetUserCatalogueFolder(UserFolder());
    GLam = new TDM_CatBCMatLam();
    // Lives for the whole run (held here: the module lists hold it only weakly).
    static TDM_CatBCMatR *module = new TDM_CatBCMatR;
    (void)module;
    GMat = new TDM_CatBCMat();
    InstallCatalogueBytes(&CatBCMatLamVerInfo);
}

// The three numbers go to the setters unchecked, which lets Seeds pass -1e17 for some of them; all
// other values are the same for every seeded material.
std::unique_ptr<TCatBCMatLamItem> SeedMaterial(const QString &symbol, double lamSW, double lamW, double deltaSW)
{
    auto item = std::make_unique<TCatBCMatLamItem>();
    item->SetSymbol(symbol);
    item->SetDescription(symbol + QStringLiteral(" Material"));
    item->SetTyp(7);
    item->SetLamSW(lamSW);
    item->SetD_LamW(lamW);
    item->SetDeltaSW(deltaSW);
    item->SetRo(30);
    item->SetCW(1.45);
    item->SetCatSymbol(QStringLiteral("N-") + symbol);
    return item;
}

std::unique_ptr<TDatBCMatLayer> SeedLayer()
{
    auto layer = std::make_unique<TDatBCMatLayer>();
    // This value is handed over as text, not as a number, so the layer has to parse it.
    layer->SetD_ForD(QStringLiteral("0.05"));
    layer->SetD_DisplaySymbol(QStringLiteral("EPS"));
    layer->SetD_Remarks(QStringLiteral("Dämmung"));
    return layer;
}

void Seeds(TFuzzSeeds &seeds)
{
    AddCatalogueFileSeeds(seeds, QStringLiteral("materials"), QStringLiteral("Materialy_Lambda.mla"),
                          CatBCMatLamVerInfo(), [&](TCat &cat) {
        cat.SetSorted(false);
        cat.AddItem(SeedMaterial(QStringLiteral("EPS"), 0.04, 0.045, 0.012).release(), false);
        auto concrete = SeedMaterial(QStringLiteral("BETON"), 1.7, -1e17, 3.0);
        // Only this seed gets a thickness of its own and an active model, so it alone stores model
        // data.
        concrete->SetD(0.2);
        concrete->SetModelSymbol(QStringLiteral("GB-BETON"));
        concrete->SetModelActive(true);
        // MatModel() and MatData() are dereferenced without a check, so the model must exist by
        // this point, after the symbol and the active flag are set.
        concrete->MatModel()->MatData()->MaterialName = QStringLiteral("Beton");
        cat.AddItem(concrete.release(), false);
        auto missing = SeedMaterial(QStringLiteral("MANGEL"), 1, -1e17, -1e17);
        // Overrides the type 7 that SeedMaterial gave it.
        missing->SetTyp(0);
        cat.AddItem(missing.release(), false);
        // A stored air layer, which the module replaces.
        cat.AddItem(new TCatBCMatWPItem(), false);
    });
    // Each headerless record is seeded twice, plain and with the "-z" suffix for the compressed
    // form, which makes six seeds.
    for (bool z : {false, true}) {
        const QString suffix = z ? QStringLiteral("-z") : QString();
        // The leading 1 is the variant Run branches on. The closing false matches the false
        // FuzzStream gets for variants 1 and 2; the two must agree or the seed is read in the
        // wrong text format.
        seeds.Add(QStringLiteral("material16") + suffix,
                  FuzzSeed(1, z, [](TObjectStream &s) { SeedMaterial(QStringLiteral("EPS"), 0.04, -1e17, 0.01)->Store16(s); },
                           false));
        // Written field by field, so the order and widths here must follow what
        // TDatBCMatLayer::Load16 reads.
        seeds.Add(QStringLiteral("layer16") + suffix, FuzzSeed(2, z, [](TObjectStream &s) {
                      s.WriteInteger(3);
                      s.WriteReal48(0.12);
                      s.WriteString(QStringLiteral("EPS"));
                      s.WriteByte(0);
                      // Equals the number of characters of "Alt" written next; a longer text needs
                      // a new count.
                      s.WriteByte(3);
                      for (char c : QByteArray("Alt"))
                          s.WriteByte(quint8(c));
                  }, false));
        seeds.Add(QStringLiteral("layer") + suffix, FuzzSeed(3, z, [](TObjectStream &s) { SeedLayer()->Store(s); }));
    }
}

// What layers and constructions ask of a material.
void Exercise(TCatBCMatItem0 &item)
{
    // Four types with three humidity conditions give twelve rounds. GetLambda and GetDelta do not
    // take the type, so they simply repeat for each one.
    for (qint32 type : {8, 7, 15, 3}) {
        for (qint32 humCond : {0, 1, 2}) {
            // The null pointer and -1 mean the material has to answer without any surrounding
            // object.
            item.GetR(type, humCond, 0.05, nullptr, -1);
            item.GetRp(type, humCond, 0.05, nullptr, -1);
            item.GetLambda(humCond);
            item.GetDelta(humCond);
        }
    }
    item.GetThickness(0.1);
    item.GetDisplaySymbol();
    item.GetDescription();
    bool ok = true;
    TCheckCounts counts;
    // The verdict and the counts are dropped; the check only has to run through on whatever was
    // loaded.
    item.CheckData(ok, counts);
    std::unique_ptr<TStreamableObject> copy(item.MakeCopy());
}

// The getters run before UpdateLinks(), so a layer must answer them while its links are still as
// loaded. Storing and copying come last and see the layer after the update.
void ExerciseLayer(TDatBCMatLayer &layer)
{
    layer.GetD();
    layer.GetDInt();
    layer.GetR();
    layer.GetRp();
    layer.GetMi();
    layer.GetSd();
    layer.GetLambdaEq();
    layer.GetLambdacor();
    layer.GetDisplaySymbol();
    layer.UpdateLinks();
    StoreAndCopy(layer, true);
}

// Every input is first read as a whole catalogue file. If its variant is 1, 2 or 3, the same bytes
// are then read again as a single headerless record.
void Run(const QByteArray &data)
{
    // Declared before the scope that points to it, so it outlives the scope.
    TErrorsWriter messages;
    TErrorsWriterScope scope(&messages);
    // The bytes have to be in place before LoadCatalogue, which reads them through the hook
    // installed in Init.
    SetCatalogueFuzzBytes(data);
    // Removes what the previous input left in the shared catalogue; otherwise old items would be
    // counted below.
    GLam->Cat()->Clear(false);
    GLam->LoadCatalogue(false, true, false);
    TCustomCat *cat = GLam->Cat();
    qint32 airLayers = 0;
    for (qint32 i = 0; i < cat->GetCount(); ++i)
        if (auto *item = dynamic_cast<TCatBCMatItem0 *>(cat->GetCatItem(i))) {
            // Air layers are counted over the whole catalogue, while only the first 64 entries are
            // exercised; stopping the loop early would spoil the count.
            airLayers += item->IsAirLayer() ? 1 : 0;
            if (i < 64)
                Exercise(*item);
        }
    // Holds after a failed load too, since the check stands before the failure branch. A stored
    // air layer that was kept beside the module's own would make the count four.
    if (airLayers != 3)
        FuzzFinding(QStringLiteral("the homogeneous catalogue does not hold exactly the three air layers"));
    if (cat->GetLoadFailed()) {
        // A failed load must not replace the user's catalogue, so storing has to be refused and no
        // file may exist.
        if (GLam->StoreCatalogue() || QFile::exists(GLam->UserCatalogueFile()))
            FuzzFinding(QStringLiteral("a material catalogue whose load failed was stored"));
    } else {
        // Stores to a memory stream and not through StoreCatalogue(), so no user file is written
        // here that the exists() check of a later run would find.
        ReadsWithinContract([&] {
            TObjectStream out;
            cat->StoreToStream(out);
        });
    }
    const TFuzzInput input = SplitFuzzInput(data);
    if (input.Variant >= 1 && input.Variant <= 3) {
        ReadsWithinContract([&] {
            // Only variant 3, the current form, is read with the second argument true; the two
            // 16-bit records get false.
            auto stream = FuzzStream(input, input.Variant == 3);
            if (input.Variant == 1) {
                TCatBCMatLamItem item;
                item.Load16(*stream);
                FinishFuzzStream(*stream);
                Exercise(item);
                TObjectStream out;
                // Set before Store16 so the record is written in the same text format it was read
                // in.
                out.SetTextWidth(false);
                item.Store16(out);
            } else {
                TDatBCMatLayer layer;
                // Only variants 2 and 3 get here, so the else branch is the current form.
                if (input.Variant == 2)
                    layer.Load16(*stream);
                else
                    layer.Load(*stream);
                FinishFuzzStream(*stream);
                ExerciseLayer(layer);
            }
        });
    }
    // Empties the hook's bytes so nothing of this input carries over to the next.
    SetCatalogueFuzzBytes({});
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
