#pragma once
// Start-up of the underfloor layer: the factories of its project parts. Called after
// RegisterRoomsClasses.
void RegisterUnderfloorClasses();
