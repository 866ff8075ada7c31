/*
 * Connects the results layer to the rest of the program in two stages. RegisterResultsClasses runs
 * at start-up and installs the stream classes, a part factory and the hooks through which other
 * layers reach the results. CreateResultModules later makes the modules these hooks look for and
 * passes the sets to RegisterResultSets, which binds their catalogues before registering them.
 */
#include "results/ResultsRegistration.h"

#include "lib/streams/StreamRegistry.h"
#include "project/document/ProjectPartPlaces.h"
#include "results/CustomRes.h"
#include "results/InstallationMaterials.h"
#include "results/MatRows.h"
#include "results/MatSetRows.h"
#include "results/PrnZRGResults.h"
#include "results/PrnMaterials.h"
#include "results/ResMatSet.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetProducers.h"
#include "results/ResMatSetRadiators.h"
#include "results/ResMatSetUFRadiators.h"
#include "results/ResMatSets.h"
#include "results/MatCat.h"
#include "catalogue/producers/CatProducersModule.h"
#include "pipes/CatPipesModule.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittModule.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "results/ResultModules.h"
#include "rooms/room/ProjectResultsSeam.h"

void RegisterResultsClasses()
{
    ProjectPartFactories().Install(TProjectPartPlace::PrnZRGResults,
                                   [](QObject *owner) -> TDM_CustomDatItem * { return new TDM_PrnZRGResults(owner); });
    // Material catalogue entries are read as the catalogue layer's entries (code 338).
    RegisterStreamClass<TMatItemWithSubitems>();
    RegisterStreamClass<TMatVMItemWithSubitems>();
    RegisterStreamClass<TMatItemNoSubitems>();
    RegisterStreamClass<TMatSubItem>();
    RegisterStreamClass<TMatSizeSubItem>();
    RegisterStreamClass<TMatAreaOrLengthSubItem>();
    RegisterStreamClass<TMatDnVMSubItem>();
    RegisterStreamClass<TMatLGHDnVMSubItem>();
    RegisterStreamClass<TMatPipeItem>();
    RegisterStreamClass<TMatPipeSubItem>();
    RegisterStreamClass<TMatInsulationItem>();
    RegisterStreamClass<TMatInsulationSubItem>();
    RegisterStreamClass<TMatRadiatorItem>();
    RegisterStreamClass<TMatRadiatorSubItem>();
    RegisterStreamClass<TMatDZTItem>();
    RegisterStreamClass<TMatDZTSubItem>();
    RegisterStreamClass<TMatFittingItem>();
    RegisterStreamClass<TMatFittingSubItem>();
    RegisterStreamClass<TMatProducerItem>();
    RegisterStreamClass<TMatUFRadiatorItem>();
    RegisterStreamClass<TMatUFRadiatorSubItem>();
    // These functions return references to pointers, so the assignments plug the results layer's
    // implementations into places that other layers read.
    RadiatorMaterials() = &ResultsRadiatorMaterials();
    UFCoilMaterials() = &ResultsUFCoilMaterials();
    SetMaterialLists(&ResultsMaterialLists());
    // The root is looked up at each call and not captured, because it is made only later by
    // CreateResultModules. A call before that does nothing.
    ProjectResults().Clear = [] {
        if (TDM_CustomRes *root = DM_Res())
            root->ClearResults();
    };
    // As with Clear, the container is fetched when the hook runs, so a container made after
    // registration is still found.
    ProjectResults().Collect = [] {
        if (TDM_CustomResMatSets *sets = DM_ResMatSets())
            sets->CollectAllMaterials();
    };
}

namespace {
// The set takes its material catalogue's items from the module's catalogue, when the module is made:
// the shipped products are in the indexed catalogue of pipes, radiators, valves and constructions.
template <class TModule> void BindSource(TDM_CustomResMatSet *set, TModule *module, bool index = false)
{
    // Without a set or a module nothing is bound. The cast gives both branches of the conditional
    // the same pointer type.
    if (set && module)
        set->BindSourceCat(index ? static_cast<TCustomCat *>(module->IndCat()) : module->Cat());
}
} // namespace

void CreateResultModules(QObject *owner)
{
    // An existing root is reused, so modules registered with it earlier stay registered.
    TDM_CustomRes *root = DM_Res() ? DM_Res() : new TDM_CustomRes(owner);
    if (!DM_ResProject())
        root->RegisterModule(new TDM_CustomResProject(owner));
    // With a container already present, a repeated call makes no second group of sets.
    if (DM_ResMatSets())
        return;
    auto *sets = new TDM_ResMatSets(owner);
    auto *producers = new TDM_ResMatSetProducers(owner);
    auto *valves = new TDM_ResMatSetDzt(owner);
    auto *fittings = new TDM_ResMatSetFittings(owner);
    auto *radiators = new TDM_ResMatSetRadiators(owner);
    auto *pipes = new TDM_ResMatSetPipes(owner);
    auto *underfloor = new TDM_ResMatSetUFRadiators(owner);
    // The pointer is not kept here: the module belongs to the owner and is reached through
    // DM_PrnMaterials.
    if (!DM_PrnMaterials())
        new TDM_PrnMaterials(owner);
    RegisterResultSets(sets, producers, valves, fittings, radiators, pipes, underfloor);
}

void RegisterResultSets(TDM_ResMatSets *sets, TDM_ResMatSetProducers *producers, TDM_ResMatSetDzt *valves,
                        TDM_ResMatSetFittings *fittings, TDM_ResMatSetRadiators *radiators, TDM_ResMatSetPipes *pipes,
                        TDM_ResMatSetUFRadiators *underfloor)
{
    // Producers take their catalogue through a method of their own and not through BindSource.
    if (producers)
        if (TDM_CatProducers *module = TDM_CatProducers::Existing())
            producers->BindProducersCatalogue(module->Cat());
    BindSource(valves, DM_CatDzt(), true);
    // Fittings use the plain catalogue, as the index argument stays false, and are given the same
    // catalogue a second time through BindFittingsCatalogue.
    BindSource(fittings, DM_CatFitt());
    if (fittings && DM_CatFitt())
        fittings->BindFittingsCatalogue(DM_CatFitt()->Cat());
    // Rows of valves and fittings reach the catalogues embedded in their pipe.
    if (TDM_CatPipes *pipesModule = DM_CatPipes())
        for (TDM_CustomResMatSet *set : std::initializer_list<TDM_CustomResMatSet *>{valves, fittings})
            if (set)
                set->Cat_Mat->SetMatItemsHeaderMatCat(pipesModule->Cat());
    BindSource(radiators, DM_CatRadiators(), true);
    BindSource(pipes, DM_CatPipes(), true);
    BindSource(underfloor, DM_CatUFRadiators(), true);
    // The list order is the registration order with the root. Sets that are null are skipped, and
    // without a root the sets still go into the container.
    if (TDM_CustomRes *root = DM_Res())
        for (TDM_CustomResItem *module :
             std::initializer_list<TDM_CustomResItem *>{producers, valves, fittings, radiators, pipes, underfloor})
            if (module)
                root->RegisterModule(module);
    // RegisterSets reads the pointers that SetSets stores, so the order of these two calls
    // matters. The container itself must not be null, although each of the sets may be.
    sets->SetSets(producers, valves, fittings, radiators, pipes, underfloor);
    sets->RegisterSets();
}
