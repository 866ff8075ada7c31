#pragma once
// Start-up of the results layer: the stream classes of the material rows and the factories of its
// project parts. Called after RegisterValvesClasses.
class QObject;
class TDM_ResMatSets;
class TDM_ResMatSetProducers;
class TDM_ResMatSetDzt;
class TDM_ResMatSetFittings;
class TDM_ResMatSetRadiators;
class TDM_ResMatSetPipes;
class TDM_ResMatSetUFRadiators;

void RegisterResultsClasses();

// Makes the results root, the results' project record (registered with the root first) and the
// container of the material sets; called once the project's modules exist.
void CreateResultModules(QObject *owner);

// Binds the sets to the catalogues of the modules that exist, registers them with the results root
// and in the container, in the fixed order (producers, valves, fittings, radiators, pipes, underfloor).
void RegisterResultSets(TDM_ResMatSets *sets, TDM_ResMatSetProducers *producers, TDM_ResMatSetDzt *valves,
                        TDM_ResMatSetFittings *fittings, TDM_ResMatSetRadiators *radiators, TDM_ResMatSetPipes *pipes,
                        TDM_ResMatSetUFRadiators *underfloor);
