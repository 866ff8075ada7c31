#pragma once
// Start-up of the pipes subsystem: installs its services for the project items.
// Called after RegisterRoomsClasses.
void RegisterPipesClasses();
