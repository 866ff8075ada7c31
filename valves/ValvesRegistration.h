#pragma once
// Start-up of the valves layer: the fixed type tables and the factories of its project parts.
// Called after RegisterPipesClasses.
void RegisterValvesClasses();
