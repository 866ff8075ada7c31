#include "project/ProjectRegistration.h"

#include "lib/streams/StreamRegistry.h"
#include "project/CatHourMeteoItem.h"
#include "project/CatStMeteoNewItem.h"
#include "project/DatBuilding.h"
#include "project/DatCatPart.h"
#include "project/DatClimat.h"
#include "project/DatFloors.h"
#include "project/DatVar.h"
#include "project/FloorItems.h"
#include "project/ProjectPartPlaces.h"
#include "project/SimpleProjectParts.h"

namespace {
template <class T> TProjectPartFactory PartFactory()
{
    return [](QObject *owner) -> TDM_CustomDatItem * { return new T(owner); };
}
} // namespace

void RegisterProjectClasses()
{
    TProjectPartFactories &factories = ProjectPartFactories();
    factories.Install(TProjectPartPlace::Standards, PartFactory<TDM_DatStandards>());
    factories.Install(TProjectPartPlace::Climat, PartFactory<TDM_DatClimat>());
    factories.Install(TProjectPartPlace::Var, PartFactory<TDM_DatVar>());
    factories.Install(TProjectPartPlace::Project, PartFactory<TDM_DatProject>());
    factories.Install(TProjectPartPlace::Building, PartFactory<TDM_DatBuilding>());
    factories.Install(TProjectPartPlace::Designer, PartFactory<TDM_DatDesigner>());
    factories.Install(TProjectPartPlace::COCommon, PartFactory<TDM_DatCOCommon>());
    factories.Install(TProjectPartPlace::FloorsCommon, PartFactory<TDM_DatFloorsCommon>());
    factories.Install(TProjectPartPlace::DatZRG, PartFactory<TDM_DatZRG>());
    factories.Install(TProjectPartPlace::Floors,
                      [](QObject *owner) -> TDM_CustomDatItem * { return (new TDM_DatFloors(owner))->Part(); });
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterStreamClass<TDatFloor>();
    RegisterStreamClass<TCatStMeteoNewItem>();
    RegisterStreamClass<TCatHourMeteoItem>();
}
