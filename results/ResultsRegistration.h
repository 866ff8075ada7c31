#pragma once
// Start-up of the results layer: the factories of its project parts. Called after
// RegisterValvesClasses.
void RegisterResultsClasses();
