/*
 * Fills the service slots through which project items, radiators and pipe types reach the pipe
 * catalogue and the water properties, then registers the stream classes of pipes, insulation,
 * pumps and water sources. A repeated call assigns the slots again but skips the class
 * registration.
 */
#include "pipes/PipesRegistration.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/streams/StreamRegistry.h"
#include "pipes/CatInsulItem.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/CatPumpItem.h"
#include "pipes/CatWaterSourItem.h"
#include "pipes/DatPipesCommon.h"
#include "pipes/PipeSeams.h"
#include "lib/numbers/WaterProperties.h"
#include "project/document/ProjectPartPlaces.h"
#include "project/items/ProjectItemServices.h"
#include "rooms/radiators/RadiatorCatalogueSeam.h"

void RegisterPipesClasses()
{
    ProjectItemServices().WaterDensity = &WaterDensity;
    RadiatorCatalogueServices().WaterSpecificHeat = &WaterSpecificHeat;
    // The module is asked for at each use, not at start-up, so the slot may be filled before the
    // module exists; without one the result is null.
    RadiatorCatalogueServices().PipeCatalogue = []() -> TCustomCat * {
        TDM_CatPipes *module = DM_CatPipes();
        return module ? module->Cat() : nullptr;
    };
    // The kind names of the fittings embedded in a pipe type come from the steel pipe's items.
    PipeCatalogueHooks().FittingKindName = [](qint32 typ) {
        // Stays empty when there is no module.
        QString name;
        if (TDM_CatPipes *module = DM_CatPipes())
            module->GetFittingKindName(typ, name);
        return name;
    };
    InstallPipeProjectServices();
    ProjectPartFactories().Install(TProjectPartPlace::PipesCommon,
                                   [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_DatPipesCommon(owner); });
    PipeCatalogueVerInfo();
    InsulationCatalogueVerInfo();
    PumpCatalogueVerInfo();
    WaterSourceCatalogueVerInfo();
    static bool registered = false;
    // Guards only the class registration below; everything above has already run again by this
    // point.
    if (registered)
        return;
    registered = true;
    RegisterStreamClass<TCatPipeItem>();
    RegisterStreamClass<TCatInsulItem>();
    RegisterStreamClass<TCatPumpItem>();
    RegisterStreamClass<TCatWaterSourItem>();
    RegisterStreamClass<TCatWaterSourSeriesItem>();
}
