#pragma once
// Start-up of the project layer: its stream classes and the factories of its project parts.
// Called after RegisterCatalogueClasses.
void RegisterProjectClasses();
