#include "pipes/PipesRegistration.h"

#include "lib/streams/StreamRegistry.h"
#include "pipes/CatInsulItem.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/CatPumpItem.h"
#include "pipes/CatWaterSourItem.h"
#include "pipes/DatPipes.h"
#include "pipes/DatPipesCommon.h"
#include "lib/numbers/WaterProperties.h"
#include "project/ProjectItemServices.h"
#include "project/ProjectPartPlaces.h"
#include "rooms/RadiatorCatalogueSeam.h"

void RegisterPipesClasses()
{
    ProjectItemServices().WaterDensity = &WaterDensity;
    RadiatorCatalogueServices().WaterSpecificHeat = &WaterSpecificHeat;
    InstallPipeProjectServices();
    ProjectPartFactories().Install(TProjectPartPlace::PipesCommon,
                                   [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_DatPipesCommon(owner); });
    ProjectPartFactories().Install(TProjectPartPlace::Pipes,
                                   [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_DatPipes(owner); });
    PipeCatalogueVerInfo();
    InsulationCatalogueVerInfo();
    PumpCatalogueVerInfo();
    WaterSourceCatalogueVerInfo();
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterStreamClass<TCatPipeItem>();
    RegisterStreamClass<TCatInsulItem>();
    RegisterStreamClass<TCatPumpItem>();
    RegisterStreamClass<TCatWaterSourItem>();
    RegisterStreamClass<TCatWaterSourSeriesItem>();
}
