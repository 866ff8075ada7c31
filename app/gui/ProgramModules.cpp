/*
 * Creates the data modules at start by walking one static table in a fixed order, then joins what
 * can be joined only once they exist. A table row either carries its own maker function or names a
 * project part whose factory is looked up when the row runs. Parts made before the root module
 * wait in a TMakeState on the stack, reached through GState, until the root's row attaches them.
 * After the table come the pump catalogues, the drawings module, the registration of the parts and
 * that of the material sets, in this order. StartupOrderLog is filled along the way.
 */
#include "app/gui/ProgramModules.h"

#include "app/DiagnosticsShell.h"
#include "app/SettingsCataloguesInstaller.h"
#include "app/UFSettingsCataloguesInstaller.h"
#include "catalogue/variables/CatVarModule.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/documents/CatDocModule.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/styles/CatStyles.h"
#include "catalogue/documents/DocItem.h"
#include "catalogue/catalogues/SynchroCat.h"
#include "controls/gui/forms/ControlWindows.h"
#include "graph/module/DM_Graph.h"
#include "graph/module/DM_GraphAppl.h"
#include "graph/module/ProjectDrawings.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipesModule.h"
#include "project/climate/CatStMeteoNew.h"
#include "project/diagnostics/DMErrors.h"
#include "project/document/DMDat.h"
#include "project/document/ProjectPartPlaces.h"
#include "records/viewformats/VisibilityFormatModule.h"
#include "results/CustomRes.h"
#include "results/ResMatSet.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetProducers.h"
#include "results/ResMatSetRadiators.h"
#include "results/PrnMaterials.h"
#include "results/ResMatSetUFRadiators.h"
#include "results/ResMatSets.h"
#include "results/ResultModules.h"
#include "results/ResultsRegistration.h"
#include "rooms/families/CatRadiatorFamilies.h"
#include "rooms/heatsources/CatHeatSourcesModule.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "tables/DM_Printing.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/coils/DMUFRadTsOpt.h"
#include "underfloor/constructions/DMCatUFPlates.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittModule.h"

#include <QPointer>
#include <QScopeGuard>
#include <array>
#include <functional>

// Both texts go in through one arg call, so a "%2" inside the module name is not taken for the
// place of the cause.
EStartupModule::EStartupModule(const QString &module, const QString &cause)
    : Exception(QStringLiteral("%1: %2").arg(module, cause)), Module(module)
{
}

void TStartupOrderLog::Clear()
{
    Modules.clear();
    Parts.clear();
    Sets.clear();
}

// The log is made at the first call and lives until the program ends, so the reference stays valid
// between starts; its contents are those of the last run.
TStartupOrderLog &StartupOrderLog()
{
    static TStartupOrderLog log;
    return log;
}

namespace {

using TPlace = TProjectPartPlace;

// One place of the order: a module, a project part (made by its factory) or the root module.
struct TModuleMaker {
    const char *Name;
    // It is empty for project parts too; for them Part and the registered factory decide.
    std::function<void(QObject *owner)> Make; // empty: not built in this program
    int Part = -1;                            // the place of a project part
};

// What the rows make and later steps need. The pointers do not own the objects and turn null when
// one is deleted in the meantime.
struct TMakeState {
    // Indexed by the number of the place, not by the row in the table.
    std::array<QPointer<TDM_CustomDatItem>, KProjectPartCount> Parts;
    QPointer<TDM_ResMatSetProducers> Producers;
    QPointer<TDM_ResMatSetDzt> Valves;
    QPointer<TDM_ResMatSetFittings> Fittings;
    QPointer<TDM_ResMatSetRadiators> Radiators;
    QPointer<TDM_ResMatSetPipes> Pipes;
    QPointer<TDM_ResMatSetUFRadiators> UFRadiators;
};

// The makers sit in a static table and cannot capture the state of one run, so they reach it
// through this pointer. It is set only while CreateProgramModules runs.
TMakeState *GState = nullptr;

// Makes a maker that asks the accessor first, so a module that already exists is kept. The new
// object is not stored here: later code finds it through the same accessor, and it is handed the
// owner.
template <class M, class A> std::function<void(QObject *)> Once(A accessor)
{
    return [accessor](QObject *owner) {
        if (!accessor())
            new M(owner);
    };
}

// A material set, kept for its registration once every module exists.
template <class S> std::function<void(QObject *)> Set(QPointer<S> TMakeState::*slot)
{
    // GState is read when the maker runs, not when the table is built, so one table serves every
    // run. Unlike Once there is no look for an existing set: each run makes a new one.
    return [slot](QObject *owner) { GState->*slot = new S(owner); };
}

// Leaves Make empty and stores the place as a number, which sends IsBuilt and CreateProgramModules
// to the part factories.
TModuleMaker PartMaker(const char *name, TPlace place) { return {name, {}, int(place)}; }

const QList<TModuleMaker> &Makers()
{
    // The order of the rows is a rule, not a matter of taste: the row of TDM_ResProject calls
    // DM_Res(), filled by the row before it, and the row of TDM_Dat gathers the parts of the rows
    // above it. A new row belongs after everything it uses.
    static const QList<TModuleMaker> makers = {
        {"TDM_Printing", Once<TDM_Printing>(DM_Printing)},
        {"TDM_Errors", [](QObject *owner) { CreateDiagnosticsModule(owner); }},
        {"TDM_VisibilityFormat", [](QObject *) { VisibilityFormatModule(); }},
        {"TDM_Graph", Once<TDM_Graph>(DM_Graph)},
        {"TDM_GraphAppl", Once<TDM_GraphAppl>(DM_GraphAppl)},
        {"TDM_dxBarPopUpMenus", [](QObject *) { InstallControlWindows(); }},
        {"TDM_CatStyles", [](QObject *owner) {
             // Only a module made here is installed as the style catalogue; one that is already
             // known is left as it is.
             if (!CatStyles())
                 (new TDM_CatStyles(owner))->InstallAsStyleCatalogue();
         }},
        {"TDM_CatVar", Once<TDM_CatVar>(DM_CatVar)},
        PartMaker("TDM_DatVar", TPlace::Var),
        {"TDM_SynchroCat", Once<TDM_SynchroCat>(DM_SynchroCat)},
        {"TDM_CatStMeteoNew", Once<TDM_CatStMeteoNew>(DM_CatStMeteoNew)},
        {"TDM_CatProducers", [](QObject *) { TDM_CatProducers::Instance(); }},
        {"TDM_CatRadiatorFamilies", Once<TDM_CatRadiatorFamilies>(DM_CatRadiatorFamilies)},
        {"TDM_CatInsulations", Once<TDM_CatInsulations>(DM_CatInsulations)},
        {"TDM_CatDzt", Once<TDM_CatDzt>(DM_CatDzt)},
        {"TDM_CatFitt", Once<TDM_CatFitt>(DM_CatFitt)},
        {"TDM_CatPipes", Once<TDM_CatPipes>(DM_CatPipes)},
        {"TDM_CatHeatSourcesCO", Once<TDM_CatHeatSourcesCO>(DM_CatHeatSourcesCO)},
        {"TDM_CatRadiators", Once<TDM_CatRadiators>(DM_CatRadiators)},
        {"TDM_CatBCMatLam", Once<TDM_CatBCMatLam>(DM_CatBCMatLam)},
        {"TDM_CatBCMatR", Once<TDM_CatBCMatR>(DM_CatBCMatR)},
        {"TDM_CatBCMat", [](QObject *owner) { CreateMaterialModules(owner); }},
        {"TDM_CatUFPlates", Once<TDM_CatUFPlates>(DM_CatUFPlates)},
        {"TDM_CatUFSystems", Once<TDM_CatUFSystems>(DM_CatUFSystems)},
        {"TDM_CatUFSystemElements", Once<TDM_CatUFSystemElements>(DM_CatUFSystemElements)},
        {"TDM_CatAutomationSystemsElements", Once<TDM_CatAutomationSystemsElements>(DM_CatAutomationSystemsElements)},
        {"TDM_CatAutomationSystems", Once<TDM_CatAutomationSystems>(DM_CatAutomationSystems)},
        {"TDM_CatUFRadiators", [](QObject *owner) {
             // Only the creation depends on the test; both installations below run each time the
             // row does.
             if (!DM_CatUFRadiators())
                 new TDM_CatUFRadiators(owner);
             // The underfloor settings reach the constructions, plates and their project parts.
             InstallUFSettingsCatalogues();
             // The radiator settings and room groups reach pipes, valves, manifolds and cabinets.
             InstallSettingsCatalogues();
         }},
        {"TDM_DocItem", [](QObject *) { DM_DocItem(); }},
        {"TDM_CatDoc", [](QObject *owner) {
             // This module is made known by an explicit call, so the row cannot use Once.
             if (!DM_CatDoc())
                 SetDM_CatDoc(new TDM_CatDoc(owner));
         }},
        PartMaker("TDM_DatClimat", TPlace::Climat),
        PartMaker("TDM_DatStandards", TPlace::Standards),
        PartMaker("TDM_DatBuilding", TPlace::Building),
        PartMaker("TDM_DatFloorsCommon", TPlace::FloorsCommon),
        PartMaker("TDM_DatRoomGroupsCommon", TPlace::RoomGroupsCommon),
        PartMaker("TDM_DatDesigner", TPlace::Designer),
        PartMaker("TDM_DatCOCommon", TPlace::COCommon),
        PartMaker("TDM_DatProject", TPlace::Project),
        {"TDM_Dat", [](QObject *owner) {
             // Parts made by rows above, such as TDM_DatVar, had no root to go to on a first start
             // and are attached here. Parts of rows below, such as TDM_DatPipes, find the root and
             // are attached as they are made. An existing root is reused, and its filled places
             // are kept.
             auto *root = DM_Dat() ? DM_Dat() : new TDM_Dat(owner);
             for (int i = 0; i < KProjectPartCount; ++i)
                 if (GState->Parts[size_t(i)] && !root->PartAt(TPlace(i)))
                     root->SetPart(TPlace(i), GState->Parts[size_t(i)]);
         }},
        PartMaker("TDM_DatDZTCommon", TPlace::DZTCommon),
        PartMaker("TDM_DatPipesCommon", TPlace::PipesCommon),
        PartMaker("TDM_DatHeatSourcesCOCommon", TPlace::HeatSourcesCOCommon),
        PartMaker("TDM_DatRadiatorsCommon", TPlace::RadiatorsCommon),
        PartMaker("TDM_DatUFRadiatorsCommon", TPlace::UFRadiatorsCommon),
        PartMaker("TDM_DatZRG", TPlace::DatZRG),
        PartMaker("TDM_DatFloors", TPlace::Floors),
        PartMaker("TDM_DatRoomGroups", TPlace::RoomGroups),
        PartMaker("TDM_DatRoomsZRG", TPlace::RoomsZRG),
        PartMaker("TDM_DatPipes", TPlace::Pipes),
        PartMaker("TDM_DatRadiators", TPlace::Radiators),
        PartMaker("TDM_DatUFRadiators", TPlace::UFRadiators),
        {"TDM_Res", Once<TDM_CustomRes>(DM_Res)},
        {"TDM_ResProject", [](QObject *owner) {
             // Needs the row above to have run, because the project results are registered in the
             // module it makes.
             if (!DM_ResProject())
                 DM_Res()->RegisterModule(new TDM_CustomResProject(owner));
         }},
        {"TDM_ResMatSets", Once<TDM_ResMatSets>(DM_ResMatSets)},
        {"TDM_ResMatSetProducers", Set(&TMakeState::Producers)},
        {"TDM_ResMatSetDzt", Set(&TMakeState::Valves)},
        {"TDM_ResMatSetFittings", Set(&TMakeState::Fittings)},
        {"TDM_ResMatSetRadiators", Set(&TMakeState::Radiators)},
        {"TDM_ResMatSetPipes", Set(&TMakeState::Pipes)},
        {"TDM_ResMatSetUFRadiators", Set(&TMakeState::UFRadiators)},
        PartMaker("TDM_PrnZRGResults", TPlace::PrnZRGResults),
        {"TDM_PrnMaterials", Once<TDM_PrnMaterials>(DM_PrnMaterials)},
        {"TDM_UFRadTsOpt", Once<TDM_UFRadTsOpt>(DM_UFRadTsOpt)},
    };
    return makers;
}

bool IsBuilt(const TModuleMaker &maker)
{
    // A part counts as built only when its factory is registered, so the factories must be in
    // place before the order is asked for or the modules are made.
    return maker.Make || (maker.Part >= 0 && ProjectPartFactories().Has(TPlace(maker.Part)));
}

} // namespace

const QList<TModuleEntry> &ProgramModuleOrder()
{
    // Refilled at each call, since factories may have been registered since the last one. The
    // caller gets a reference to this one list, so the function must not be called again while
    // looping over the result.
    static QList<TModuleEntry> order;
    order.clear();
    for (const TModuleMaker &maker : Makers())
        order.append({maker.Name, IsBuilt(maker)});
    return order;
}

QStringList BuiltModuleNames()
{
    QStringList names;
    for (const TModuleEntry &entry : ProgramModuleOrder())
        if (entry.Built)
            names.append(QString::fromLatin1(entry.Name));
    return names;
}

void CreateProgramModules(QObject *owner)
{
    TMakeState state;
    GState = &state;
    // Runs on return and on an exception alike, so GState never outlives the local state it points
    // to.
    const auto done = qScopeGuard([] { GState = nullptr; });
    TStartupOrderLog &log = StartupOrderLog();
    // Cleared first, so that after a failed start the log shows just the rows that this run got
    // through.
    log.Clear();
    const auto make = [owner, &state, &log](const TModuleMaker &maker) {
        if (!IsBuilt(maker))
            return;
        if (maker.Part >= 0) {
            // The root is looked up for each part, as it can appear in the middle of the table.
            // While it is null the part only waits in state.Parts; once it exists, the part goes
            // straight to its place. A place already filled is not made again, so its factory is
            // not called.
            TDM_Dat *root = DM_Dat();
            if (!(root && root->PartAt(TPlace(maker.Part))))
                state.Parts[size_t(maker.Part)] = ProjectPartFactories().Factory(TPlace(maker.Part))(owner);
            if (root && state.Parts[size_t(maker.Part)] && !root->PartAt(TPlace(maker.Part)))
                root->SetPart(TPlace(maker.Part), state.Parts[size_t(maker.Part)]);
        } else {
            maker.Make(owner);
        }
        // Reached when the row has run without an exception, also when it found its module already
        // there and made nothing.
        log.Modules.append(QString::fromLatin1(maker.Name));
    };
    for (const TModuleMaker &maker : Makers()) {
        // Either kind of failure leaves as an EStartupModule with the name of the row, so the
        // caller has one type to handle. The text of a standard exception is plain bytes and is
        // read in the local encoding.
        try {
            make(maker);
        } catch (const Exception &e) {
            throw EStartupModule(QString::fromLatin1(maker.Name), e.Message());
        } catch (const std::exception &e) {
            throw EStartupModule(QString::fromLatin1(maker.Name), QString::fromLocal8Bit(e.what()));
        }
    }
    // The catalogues outside the fixed order (pumps, pump modules, water sources) come after it,
    // and the project's drawings.
    try {
        CreatePumpCatalogueModules(owner);
    } catch (const Exception &e) {
        // One call makes all of these catalogues, so a failure in any of them is reported under
        // this one name.
        throw EStartupModule(QStringLiteral("TDM_CatPumps"), e.Message());
    }
    if (!DM_ProjectDrawings())
        new TDM_ProjectDrawings(owner);
    // The parts are saved and loaded in the order they are registered, whatever order made them.
    TDM_Dat *root = DM_Dat();
    try {
        root->RegisterParts();
    } catch (const Exception &e) {
        throw EStartupModule(QStringLiteral("TDM_Dat"), e.Message());
    }
    // A missing part is logged as an empty string, which keeps the positions in the log equal to
    // the registration positions.
    for (int i = 0; i < root->PartCount(); ++i)
        log.Parts.append(root->Part(i) ? root->Part(i)->objectName() : QString());
    TDM_ResMatSets *sets = ResMatSets();
    // Without this module the sets made above would have nowhere to be registered, so the start
    // ends here.
    if (!sets)
        throw EStartupModule(QStringLiteral("TDM_ResMatSets"), QStringLiteral("not made"));
    // The sets have waited in the state since their rows ran. The log below is read back from the
    // module, so it shows the sets as registered, not as they were made.
    RegisterResultSets(sets, state.Producers, state.Valves, state.Fittings, state.Radiators, state.Pipes,
                       state.UFRadiators);
    for (const TDM_CustomResItem *set : sets->Sets())
        log.Sets.append(set->objectName());
}
