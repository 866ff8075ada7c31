#pragma once
// Start-up of the catalogue framework: its streamable classes and program-wide values.
// Called after RegisterLibClasses.
void RegisterCatalogueClasses();
