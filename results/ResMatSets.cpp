/*
 * Joins the material sets into one container and adds the steps that must follow the base
 * collection. SetSets stores the pointers, RegisterSets hands those that exist to the base class,
 * and CollectStep then works through whichever sets are still alive.
 */
#include "results/ResMatSets.h"

#include "results/MatItems.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetProducers.h"
#include "results/ResMatSetRadiators.h"
#include "results/ResMatSetUFRadiators.h"
#include "valves/runs/DatPipes.h"

// The cast gives null both when there is no container and when the container is of another class,
// so callers test the result once.
TDM_ResMatSets *ResMatSets() { return qobject_cast<TDM_ResMatSets *>(DM_ResMatSets()); }

TDM_ResMatSets::TDM_ResMatSets(QObject *owner) : TDM_CustomResMatSets(owner) {}

TDM_ResMatSets::~TDM_ResMatSets() = default;

void TDM_ResMatSets::SetSets(TDM_ResMatSetProducers *producers, TDM_ResMatSetDzt *valves,
                             TDM_ResMatSetFittings *fittings, TDM_ResMatSetRadiators *radiators,
                             TDM_ResMatSetPipes *pipes, TDM_ResMatSetUFRadiators *underfloor)
{
    FProducers = producers;
    FValves = valves;
    FFittings = fittings;
    FRadiators = radiators;
    FPipes = pipes;
    FUFRadiators = underfloor;
    SetRadiatorsSet(radiators);
}

void TDM_ResMatSets::RegisterSets()
{
    const QList<TDM_CustomResItem *> sets{FProducers.data(), FValves.data(), FFittings.data(),
                                          FRadiators.data(), FPipes.data(),  FUFRadiators.data()};
    for (TDM_CustomResItem *set : sets)
        if (set)
            RegisterSet(set);
}

void TDM_ResMatSets::CollectStep()
{
    // The base step has to run first, because the later steps build on the rows it collects. The
    // valve and fitting sub-rows come last: FillMaterialsTables empties and refills the registered
    // sets, so sub-rows built before it would belong to rows that have been replaced.
    TDM_CustomResMatSets::CollectStep();
    // The runs of the drawings hand over their pipes, insulation and fittings as the room groups'
    // items do (as their last check left them).
    TDM_CustomDatPipes::CollectDrawnRunMaterials();
    if (TDM_ResMatSetRadiators *radiators = Radiators())
        radiators->AfterRoomGroupsCollected();
    if (TDM_ResMatSetUFRadiators *underfloor = UFRadiators())
        underfloor->FillMaterialsTables(false);
    if (TDM_ResMatSetDzt *valves = Valves())
        valves->ResMatItemsArray->CollectSubItems();
    if (TDM_ResMatSetFittings *fittings = Fittings())
        fittings->ResMatItemsArray->CollectSubItems();
}
