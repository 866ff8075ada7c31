#pragma once
// Start-up of the pipes subsystem: installs its services for the project items and the specific
// heat of water for the radiator catalogue.
// Called after RegisterRoomsClasses.
void RegisterPipesClasses();
