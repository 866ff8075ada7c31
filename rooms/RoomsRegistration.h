#pragma once
// Start-up of the rooms layer: the factories of its project parts. Called after
// RegisterProjectClasses.
void RegisterRoomsClasses();
