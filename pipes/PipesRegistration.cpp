#include "pipes/PipesRegistration.h"

#include "lib/streams/StreamRegistry.h"
#include "pipes/CatPipeItem.h"
#include "pipes/WaterProperties.h"
#include "project/ProjectItemServices.h"

void RegisterPipesClasses()
{
    ProjectItemServices().WaterDensity = &WaterDensity;
    PipeCatalogueVerInfo();
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterStreamClass<TCatPipeItem>();
}
