#include "underfloor/UnderfloorRegistration.h"

#include "project/ProjectPartPlaces.h"
#include "underfloor/DatUFRadiators.h"
#include "underfloor/DatUFRadiatorsCommon.h"

void RegisterUnderfloorClasses()
{
    TProjectPartFactories &factories = ProjectPartFactories();
    factories.Install(TProjectPartPlace::UFRadiatorsCommon,
                      [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_DatUFRadiatorsCommon(owner); });
    factories.Install(TProjectPartPlace::UFRadiators,
                      [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_DatUFRadiators(owner); });
}
