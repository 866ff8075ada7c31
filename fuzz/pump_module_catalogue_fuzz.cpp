// The pump-module catalogue ("Moduly pompowe.mpo", three signatures): modules with their
// connections, valves and pump variants, read by the catalogue from memory through the catalogue
// file hook, then asked for their connections and copied.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/PipesRegistration.h"
#include "project/ProjectRegistration.h"
#include "records/RecordsRegistration.h"
#include "valves/ValvesRegistration.h"
#include "valves/kinds/CatPumpModuleItem.h"

#include <QFile>

namespace {

// Seeds a pump-module catalogue in two signature versions, then loads each input as such a file
// and queries its modules. Init registers the classes and installs the version info before either
// step. Seeds stores one full and one nearly empty module through the ordinary writer, then
// patches the stored bytes to get the second version. Run hands the input to the shared catalogue
// reader, which applies Exercise to the modules.
QString CatalogueName() { return FuzzScratchFolder() + QStringLiteral("/Moduly pompowe.mpo"); }

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    RegisterPipesClasses();
    RegisterValvesClasses();
    InstallCatalogueBytes(&PumpModuleCatalogueVerInfo);
}

void Seeds(TFuzzSeeds &seeds)
{
    // The hook is shared state, so it is cleared before the seed goes to a real scratch file; an
    // opener set earlier could otherwise take part in this step.
    CatalogueFileHooks().OpenStream = nullptr;
    TCat cat;
    auto *module = new TCatPumpModuleItem();
    module->SetSymbol(QStringLiteral("MOD-1"));
    module->SetTyp(1);
    module->SetD_TypExt(10001);
    module->SetKvBoiler(4.5);
    module->SetKvInstallation(6.3);
    module->SetMixingValveSymbol(QStringLiteral("MIX3"));
    module->SetValve2Symbol(QStringLiteral("ZW2"));
    module->SetSourceSideConn(MakeConnection(105, 25));
    module->AddPump(QStringLiteral("P1"), QStringLiteral("4711-1"));
    module->AddPump(QStringLiteral("P2"), QStringLiteral("4711-2"));
    cat.AddItem(module, false);
    // Only the symbol is set, so this module stores its other fields at their defaults and has no
    // pumps.
    auto *bare = new TCatPumpModuleItem();
    bare->SetSymbol(QStringLiteral("MOD-2"));
    cat.AddItem(bare, false);
    const QString name = seeds.ScratchFile(QStringLiteral("Moduly pompowe.mpo"));
    cat.StoreToFile(name, &PumpModuleCatalogueVerInfo(), true);
    seeds.AddFile(QStringLiteral("pump-modules"), name);
    // The same file under the older signature: the reader then expects no second valve.
    QFile file(name);
    if (file.open(QIODevice::ReadOnly)) {
        // The whole content is in memory and the file closed before the same QFile is opened again
        // for writing.
        QByteArray bytes = file.readAll();
        file.close();
        // Both signatures are 12 bytes long, so the swap moves nothing that follows. If the text
        // is not found, the bytes stay as they were and the seed equals the first one.
        bytes.replace(QByteArrayLiteral("TOVCDPMO1.62"), QByteArrayLiteral("TOVCDPMO1.61"));
        // Truncating reuses the same path for the second seed. If this open fails, only that seed
        // is left out.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(bytes);
            file.close();
            seeds.AddFile(QStringLiteral("pump-modules-1.61"), name);
        }
    }
}

void Exercise(TCat &, TCatPumpModuleItem &module)
{
    module.GetSourceSideConnText();
    module.GetD_InstallationSideConnText();
    module.GetSourceSideDnIndex();
    module.GetInstallationSideConnType();
    module.GetMixingValveDisplaySymbol();
    // At most 16 pumps are asked, however many the module declares; the bare module skips the
    // loop.
    for (int p = 0; p < module.GetPumpCount() && p < 16; ++p)
        module.GetPump(p)->GetModulePumpCatSymbol();
}

void Run(const QByteArray &data)
{
    RunCatalogueFileItems<TCatPumpModuleItem>(data, CatalogueName(), PumpModuleCatalogueVerInfo(),
                                              QStringLiteral("pump-module catalogue"), Exercise);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
