/*
 * Connects the project layer to two registries. A factory is installed for each project part place
 * named here, so a part is built only when its factory is run with an owner, and the record
 * classes are registered with the stream registry. Factories are installed again on a repeated
 * call, the stream classes are not.
 */
#include "project/ProjectRegistration.h"

#include "lib/streams/StreamRegistry.h"
#include "project/building/DatBuilding.h"
#include "project/building/DatFloors.h"
#include "project/building/FloorItems.h"
#include "project/climate/CatHourMeteoItem.h"
#include "project/climate/CatStMeteoNewItem.h"
#include "project/climate/DatClimat.h"
#include "project/document/ProjectPartPlaces.h"
#include "project/parts/DatCatPart.h"
#include "project/parts/DatVar.h"
#include "project/parts/SimpleProjectParts.h"

namespace {
// T needs a constructor taking a QObject owner and must derive from TDM_CustomDatItem; otherwise
// the lambda does not compile.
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
    // The storeys module is handed over through its Part(), because this result, not the module
    // pointer, is what the factory must return.
    factories.Install(TProjectPartPlace::Floors,
                      [](QObject *owner) -> TDM_CustomDatItem * { return (new TDM_DatFloors(owner))->Part(); });
    // The flag guards just the stream classes, so it stands after the factories.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterStreamClass<TDatFloor>();
    RegisterStreamClass<TCatStMeteoNewItem>();
    RegisterStreamClass<TCatHourMeteoItem>();
}
