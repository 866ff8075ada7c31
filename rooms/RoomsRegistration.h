#pragma once
// Start-up of the rooms layer: its stream classes, the radiator catalogue's file signatures and
// the factories of its project parts. Called after RegisterUnderfloorClasses.
void RegisterRoomsClasses();
