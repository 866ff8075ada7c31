#pragma once
// The seams of the rooms layer: what the radiator catalogue asks of valves and pipes.
//
// Slots (accessor: what it serves; who installs it):
// - RadiatorCatalogueServices(): specific heat; valve catalogue, its type look-up and handlers for
//   radiators' built-in valves; installed by pipes, valves; pending: the built-in valve file in
//   the catalogue data.
// - RadiatorSettings(): a radiator's defaults; installed by rooms (SettingsModuleLinks).
// - SettingsCatalogues(): pipes, valves, cabinets of the settings; installed by pending: pipe and
//   valve modules.
// - RadiatorMaterials(): radiator material sets; installed by results.
// - ManifoldOutlets(): manifold fitting behind a valve item, outlet count per DN indexes;
//   installed by valves.
// - ConnectionSizing(): sizing and listing of radiator and coil connections; installed by valves.
class TSeamList;
void ListRoomsSeams(TSeamList &list);
