/*
 * Connects the valve code to the rest of the program: it puts factories and callbacks into shared
 * tables of the project, room and radiator code, and registers the stream classes. The radiator
 * callbacks ask for the valve catalogue module each time they run, so they follow its current
 * state and cope with its absence. A repeated call sets the callbacks again but registers the
 * stream classes only once.
 */
#include "valves/ValvesRegistration.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/StreamRegistry.h"
#include "project/document/ProjectPartPlaces.h"
#include "rooms/groups/ManifoldOutletsSeam.h"
#include "valves/items/AddFittItem.h"
#include "valves/kinds/CatDZTdPContrItem.h"
#include "valves/kinds/CatDzt1PipeKvItem.h"
#include "valves/kinds/CatDztFMItem.h"
#include "valves/kinds/CatDztOrificeItem.h"
#include "valves/kinds/CatDztRQItem.h"
#include "valves/kinds/CatDztTVCyrKvItem.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "valves/kinds/CatDztRKvItem.h"
#include "valves/kinds/CatDztSeriesItem.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/CatFittItems.h"
#include "rooms/radiators/RadiatorCatalogueSeam.h"
#include "valves/modules/CatDztModule.h"
#include "valves/kinds/CatPumpModuleItem.h"
#include "valves/runs/ConnectionSizing.h"
#include "valves/placed/DatDZTCommon.h"
#include "valves/placed/DatDzt.h"
#include "valves/runs/DatPipes.h"
#include "valves/runs/PipeRun.h"
#include "valves/modules/ValveModuleServices.h"
#include "valves/items/ValveTypes.h"

void RegisterValvesClasses()
{
    // The type tables are read at start-up, so that a damaged resource stops the program at once.
    ValveTypes();
    ValveTypesExt();
    ValveTypeFamilies();
    // Only the factory is handed over here; the module is built when the factory is called, with
    // the owner given then.
    ProjectPartFactories().Install(TProjectPartPlace::DZTCommon,
                                   [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_DatDZTCommon(owner); });
    ProjectPartFactories().Install(TProjectPartPlace::Pipes,
                                   [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_DatPipes(owner); });
    // Callers pass a plain TCatItem and need not know the valve classes. The result is null both
    // when the item is of another class and when its material set item is missing or not a
    // manifold.
    ManifoldOutlets().ManifoldOf = [](TCatItem *valve) -> TCatItem * {
        auto *item = dynamic_cast<TCatDztOrFittItem0 *>(valve);
        return item ? dynamic_cast<TCatFittManifoldItem *>(item->GetMatSetItem()) : nullptr;
    };
    // A null or non-manifold item gives UndefInt, which keeps "not known" apart from a count of
    // zero outlets.
    ManifoldOutlets().MaxOutlets = [](TCatItem *manifold, quint8 dn1, quint8 dn2) {
        auto *item = dynamic_cast<TCatFittManifoldItem *>(manifold);
        return item ? item->GetOutletCount(dn1, dn2) : UndefInt;
    };
    // The hook keeps an address, not a copy, so the sizing object must outlive every use of it.
    ConnectionSizing() = &PipeConnectionSizing();
    InstallValveModuleServices();
    RadiatorCatalogueServices().ValveCatalogue = []() -> TCustomCat * {
        TDM_CatDzt *module = DM_CatDzt();
        return module ? module->Cat() : nullptr;
    };
    RadiatorCatalogueServices().ValveTypesLookUp = []() -> TCustomLookUp * {
        TDM_CatDzt *module = DM_CatDzt();
        return module ? module->LUp_Types : nullptr;
    };
    // A radiator's built-in valves open, select, insert, load and store like the valve catalogue's.
    RadiatorCatalogueServices().AttachValveHandlers = [](TCustomCat &cat) {
        // Without the module the radiator catalogue keeps the handlers it has; nothing is attached
        // later unless this callback is run again.
        TDM_CatDzt *module = DM_CatDzt();
        if (!module)
            return;
        const TCustomCat &valves = *module->Cat();
        // Fills a slot only when it is empty: a handler the radiator catalogue set itself stays in
        // force, and attaching twice changes nothing. Handlers are taken as they are at this
        // moment, so one given to the valve catalogue afterwards does not reach this catalogue.
        const auto take = [](auto &slot, const auto &source) {
            if (!slot)
                slot = source;
        };
        take(cat.OnGetFormEx, valves.OnGetFormEx);
        take(cat.OnItemSelChange, valves.OnItemSelChange);
        take(cat.OnGetNewItem, valves.OnGetNewItem);
        take(cat.OnInsertItemQuery, valves.OnInsertItemQuery);
        take(cat.OnLoadItems, valves.OnLoadItems);
        take(cat.OnStoreItems, valves.OnStoreItems);
    };
    PumpModuleCatalogueVerInfo();
    // Guards the stream registrations only; everything above it runs on each call.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Each streamed class needs its own line, even when its base is listed: TDatOnePipeByPassPipe
    // derives from TDatPipe but has its own code, 826 beside 802.
    RegisterStreamClass<TAddFittItem>();
    RegisterStreamClass<TCatPumpModuleItem>();
    RegisterStreamClass<TDatPipe>();
    RegisterStreamClass<TDatOnePipeByPassPipe>();
    RegisterStreamClass<TDatDzt>();
    RegisterStreamClass<TCatDztSeriesItem>();
    RegisterStreamClass<TCatDztKvItem>();
    RegisterStreamClass<TCatDztRKvItem>();
    RegisterStreamClass<TCatDztKvFQItem>();
    RegisterStreamClass<TCatDztManifold2Item>();
    RegisterStreamClass<TCatDztOrificeItem>();
    RegisterStreamClass<TCatDztRQItem>();
    RegisterStreamClass<TCatDZTdPContrItem>();
    RegisterStreamClass<TCatDztdPContrRKvItem>();
    RegisterStreamClass<TCatDztRQTItem>();
    RegisterStreamClass<TCatDzt1PipeKvItem>();
    RegisterStreamClass<TCatDztTVCyrKvItem>();
    RegisterStreamClass<TCatDztTVMixCWUKvItem>();
    RegisterStreamClass<TCatDztFMItem>();
    RegisterStreamClass<TCatDztCompensatorItem>();
    RegisterStreamClass<TCatDztPRegItem>();
    RegisterStreamClass<TCatDztManifoldItem>();
    RegisterStreamClass<TCatFittDn0Item>();
    RegisterStreamClass<TCatFittDn1Item>();
    RegisterStreamClass<TCatFittDn2Item>();
    RegisterStreamClass<TCatFittDn3Item>();
    RegisterStreamClass<TFittDn1Item>();
    RegisterStreamClass<TFittDn2Item>();
    RegisterStreamClass<TFittDn3Item>();
    RegisterStreamClass<TCatFittManifoldItem>();
    RegisterStreamClass<TFittManifoldItem>();
    RegisterStreamClass<TSetItem>();
    RegisterStreamClass<TFittSetDn2Item>();
    RegisterStreamClass<TCatFittSetDn2Item>();
    RegisterStreamClass<TCatFittSeriesItem>();
    RegisterStreamClass<TFittSetDn3Item>();
    RegisterStreamClass<TCatFittSetDn3Item>();
    RegisterStreamClass<TCatConnItem>();
    RegisterStreamClass<TApproachSetDnItem>();
    RegisterStreamClass<TCatWaterSupplyRecApproachSetItem>();
}
