#include "valves/ValvesRegistration.h"

#include "project/ProjectPartPlaces.h"
#include "valves/DatDZTCommon.h"
#include "valves/ValveTypes.h"

void RegisterValvesClasses()
{
    // The type tables are read at start-up, so that a damaged resource stops the program at once.
    ValveTypes();
    ValveTypesExt();
    ValveTypeFamilies();
    ProjectPartFactories().Install(TProjectPartPlace::DZTCommon,
                                   [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_DatDZTCommon(owner); });
}
