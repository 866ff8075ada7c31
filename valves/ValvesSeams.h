#pragma once
// The seams of the valves layer: what placed valves ask of the valve catalogue module and of the
// receivers.
//
// Slots (accessor: what it serves; who installs it):
// - PlacedValveServices(): catalogue item, selection look-up and picture of a placed valve,
//   receivers; installed by valves (ValveModuleServices, answering through the modules made last).
// - ValveDrawingServices(): picture-catalogue registration, active plan editable, read-only
//   picture window; installed by graph.
// - FittingUnits(): unit table of fitting sizes; installed by app.
// - MaterialLists(), PipeRunDrawing(): material lists of pipe runs and their valves; drawn length,
//   end points and distances of runs; installed by results (material lists);
//   graph/module/ProjectDrawnRuns (a run's length through its first object's vertices, in cm;
//   drawn items listed over the riser diagram, then the storeys' plans).
class TSeamList;
void ListValvesSeams(TSeamList &list);
