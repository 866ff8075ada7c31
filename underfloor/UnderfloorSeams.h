#pragma once
// The seams of the underfloor layer: the catalogues the underfloor settings ask (valves, cabinets,
// constructions, systems, automation).
//
// Slots (accessor: what it serves; who installs it):
// - UFSettingsCatalogues(): valves, cabinets, constructions, systems of the underfloor settings;
//   installed by pending: underfloor systems, valve modules.
// - UFSystemCatalogue(): manufacturers' underfloor systems; installed by the underfloor systems
//   module.
// - TDM_CustomDatUFRadiators::RoomChooser(): the rooms catalogue's selection window for a coil's
//   room; installed by rooms (RegisterRoomsClasses).
// - UFSystemElementCatalogue(): elements of the system slots; installed by the underfloor system
//   elements module.
// - SettingsSelectList(): pick lists of the settings' manifolds and cabinets; installed by valves.
// - UFCoilMaterials(): coil material set; installed by pending: underfloor material set.
// - UFPrintBlocks(): blocks of the construction calculation's printout; installed by graph.
class TSeamList;
void ListUnderfloorSeams(TSeamList &list);
