// The heat-distribution plates catalogue "Plytki UF.ufp": its plates with their sizes, read by the
// catalogue from memory through the catalogue file hook, then copied, compacted and stored.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "records/RecordsRegistration.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/constructions/CatUFPlateItem.h"

namespace {

QString CatalogueName() { return FuzzScratchFolder() + QStringLiteral("/Plytki UF.ufp"); }

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterMaterialClasses();
    InstallCatalogueBytes(&UFPlatesVerInfo);
}

std::unique_ptr<TCatUFPlateItem> SeedPlate(const QString &symbol, double thickness, int sizes)
{
    auto plate = std::make_unique<TCatUFPlateItem>();
    plate->SetSymbol(symbol);
    plate->SetDescription(QStringLiteral("Aluminiumblech"));
    plate->SetsWL(thickness);
    plate->SetLambdaWL(thickness > 0 ? 200 : UndefReal);
    for (int i = 0; i < sizes; ++i) {
        TUFPlateItemSize *size = plate->InsertItemSize(i);
        size->SetLWL(0.12);
        size->SetL(1.0);
        size->Setd(i % 2 ? 0.02 : 0.016);
        size->SetCatSymbol(QStringLiteral("AL-%1").arg(i));
    }
    return plate;
}

void Seeds(TFuzzSeeds &seeds)
{
    CatalogueFileHooks().OpenStream = nullptr;
    for (int index : {0, 1}) {
        TCat cat;
        cat.AddItem(SeedPlate(QStringLiteral("AL"), 0.0005, 3).release(), false);
        cat.AddItem(SeedPlate(QStringLiteral("LEER"), UndefReal, 0).release(), false);
        UFPlatesVerInfo().SetWriteIndex(-index);
        const QString name = seeds.ScratchFile(QStringLiteral("Plytki UF.ufp"));
        cat.StoreToFile(name, &UFPlatesVerInfo(), true);
        UFPlatesVerInfo().SetWriteIndex(0);
        seeds.AddFile(index == 0 ? QStringLiteral("plates-161") : QStringLiteral("plates-160"), name);
    }
}

// What the program does with a loaded plate.
void Exercise(TCat &, TCatUFPlateItem &plate)
{
    plate.GetsWLmm();
    plate.IsEmpty();
}

void Run(const QByteArray &data)
{
    RunCatalogueFileItems<TCatUFPlateItem>(data, CatalogueName(), UFPlatesVerInfo(),
                                           QStringLiteral("plates catalogue"), Exercise);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
