#pragma once
// The container of the program's six material sets (DM_ResMatSets), registered in this order:
// producers, valves, fittings, radiators, pipes, underfloor. Its collection (the last step of every
// whole-project calculation) empties every set, has every room group hand over its installation
// items (first pass, then second pass), then the underfloor set fills the bill of materials and
// the valve and fitting sets rebuild their lists' sub-rows; every set is finished also when a step
// raises.
#include "results/ResMatSet.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetProducers.h"
#include "results/ResMatSetRadiators.h"
#include "results/ResMatSetUFRadiators.h"

class TDM_ResMatSets : public TDM_CustomResMatSets {
    Q_OBJECT
public:
    explicit TDM_ResMatSets(QObject *owner = nullptr);
    ~TDM_ResMatSets() override;

    // The six sets (not owned); set once by their creator, then RegisterSets.
    void SetSets(TDM_ResMatSetProducers *producers, TDM_ResMatSetDzt *valves, TDM_ResMatSetFittings *fittings,
                 TDM_ResMatSetRadiators *radiators, TDM_ResMatSetPipes *pipes, TDM_ResMatSetUFRadiators *underfloor);
    // Registers the sets given, in the fixed order (a set given twice is registered once).
    void RegisterSets();

    TDM_ResMatSetProducers *Producers() const { return FProducers.data(); }
    TDM_ResMatSetDzt *Valves() const { return FValves.data(); }
    TDM_ResMatSetFittings *Fittings() const { return FFittings.data(); }
    TDM_ResMatSetRadiators *Radiators() const { return FRadiators.data(); }
    TDM_ResMatSetPipes *Pipes() const { return FPipes.data(); }
    TDM_ResMatSetUFRadiators *UFRadiators() const { return FUFRadiators.data(); }

protected:
    void CollectStep() override;

private:
    QPointer<TDM_ResMatSetProducers> FProducers;
    QPointer<TDM_ResMatSetDzt> FValves;
    QPointer<TDM_ResMatSetFittings> FFittings;
    QPointer<TDM_ResMatSetRadiators> FRadiators;
    QPointer<TDM_ResMatSetPipes> FPipes;
    QPointer<TDM_ResMatSetUFRadiators> FUFRadiators;
};

// The program's container when it is a TDM_ResMatSets; none otherwise.
TDM_ResMatSets *ResMatSets();
