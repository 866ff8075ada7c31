#include "valves/ValvesRegistration.h"

#include "project/ProjectPartPlaces.h"
#include "valves/DatDZTCommon.h"

void RegisterValvesClasses()
{
    ProjectPartFactories().Install(TProjectPartPlace::DZTCommon,
                                   [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_DatDZTCommon(owner); });
}
