#pragma once
// Start-up of the underfloor layer: the factories of its project parts. Called after
// RegisterProjectClasses, before RegisterRoomsClasses.
void RegisterUnderfloorClasses();
