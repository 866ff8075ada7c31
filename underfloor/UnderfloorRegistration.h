#pragma once
// Start-up of the underfloor layer: the factories of its project parts. Called after
// RegisterProjectClasses, before RegisterRoomsClasses.
void RegisterUnderfloorClasses();
// The stream classes of the building materials and layers (once; also for the fuzz targets).
void RegisterMaterialClasses();
// The stream classes of the automation elements and systems (once; also for the fuzz targets).
void RegisterAutomationClasses();
