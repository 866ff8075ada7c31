#include "pipes/PipesRegistration.h"

#include "pipes/WaterProperties.h"
#include "project/ProjectItemServices.h"

void RegisterPipesClasses() { ProjectItemServices().WaterDensity = &WaterDensity; }
