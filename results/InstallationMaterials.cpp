/*
 * Passes the symbols of installation items on to the material sets of the results. Radiators and
 * underfloor coils have their own adapters, while pipes, valves and fittings share one that
 * chooses the set by kind. The sets are looked up anew at each call, and when the container or the
 * set is absent the item is dropped without a message.
 */
#include "results/InstallationMaterials.h"

#include "results/MatItems.h"
#include "results/ResMatSet.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetUFRadiators.h"
#include "results/ResMatSets.h"
#include "rooms/radiators/DatRadiator.h"
#include "underfloor/coils/DatUFRadiator.h"
#include "project/items/DatInstItem.h"

void TResultsRadiatorMaterials::AddInstItemBySymbol(const QString &symbol, TDatRadiatorCustom &radiator)
{
    TDM_CustomResMatSets *sets = DM_ResMatSets();
    if (TDM_CustomResMatSet *set = sets ? sets->RadiatorsSet() : nullptr)
        set->ResMatItems->AddInstItemBySymbol(symbol, &radiator);
}

// The object is made at the first call and lives until the program ends, so callers may keep the
// reference; the two accessors at the end work the same way.
TResultsRadiatorMaterials &ResultsRadiatorMaterials()
{
    static TResultsRadiatorMaterials materials;
    return materials;
}

void TResultsUFCoilMaterials::AddInstItemBySymbol(const QString &symbol, TDatUFRadiatorCustom &coil)
{
    TDM_ResMatSets *sets = ResMatSets();
    if (TDM_ResMatSetUFRadiators *set = sets ? sets->UFRadiators() : nullptr)
        set->ResMatItems->AddInstItemBySymbol(symbol, &coil);
}

// Accepts pipes only. Valves and fittings are listed under a pipe symbol, which this call does not
// carry, so they go through AddInstItemToGroup or AddInstItem.
void TResultsMaterialLists::AddInstItemBySymbol(TMaterialSetKind kind, const QString &symbol, TCustomDatInstItem *item)
{
    TDM_ResMatSets *sets = ResMatSets();
    if (kind != TMaterialSetKind::Pipes || !sets || !item)
        return;
    if (TDM_ResMatSetPipes *pipes = sets->Pipes())
        pipes->ResMatItems->AddInstItemBySymbol(symbol, item);
}

namespace {
// The valve or the fitting set of the program's container; none for other kinds.
TDM_ResMatSetDZTorFittingsCommon *ValveOrFittingSet(TMaterialSetKind kind)
{
    TDM_ResMatSets *sets = ResMatSets();
    if (!sets)
        return nullptr;
    if (kind == TMaterialSetKind::Valves)
        return sets->Valves();
    if (kind == TMaterialSetKind::Fittings)
        return sets->Fittings();
    return nullptr;
}
} // namespace

// Files the item through ResMatItemsArray, whereas AddInstItem uses ResMatItems of the same set.
// Pipes and other kinds yield no set and are ignored.
void TResultsMaterialLists::AddInstItemToGroup(TMaterialSetKind kind, const QString &pipeSymbol,
                                               const QString &symbol, TCustomDatInstItem *item)
{
    TDM_ResMatSetDZTorFittingsCommon *set = ValveOrFittingSet(kind);
    if (set && item)
        set->ResMatItemsArray->AddInstItemToGroup(pipeSymbol, symbol, item);
}

void TResultsMaterialLists::AddInstItem(TMaterialSetKind kind, const QString &pipeSymbol, const QString &symbol,
                                        TCustomDatInstItem *item)
{
    TDM_ResMatSetDZTorFittingsCommon *set = ValveOrFittingSet(kind);
    if (set && item)
        set->ResMatItems->AddInstItem(pipeSymbol, symbol, item);
}

TResultsUFCoilMaterials &ResultsUFCoilMaterials()
{
    static TResultsUFCoilMaterials materials;
    return materials;
}

TResultsMaterialLists &ResultsMaterialLists()
{
    static TResultsMaterialLists lists;
    return lists;
}
