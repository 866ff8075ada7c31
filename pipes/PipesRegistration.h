#pragma once
// Start-up of the pipes subsystem: installs its services for the project items.
// Called after RegisterUnderfloorClasses.
void RegisterPipesClasses();
