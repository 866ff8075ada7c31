/*
 * Lists the points where other layers plug into the rooms layer, so that a caller can see which of
 * them are filled. Services made of separate callbacks are entered member by member through the
 * macros. Those held as a single pointer are added by hand with a test for null. The function
 * installs nothing itself, so the list shows the state at the moment of the call.
 */
#include "rooms/RoomsSeams.h"

#include "lib/system/SeamList.h"
#include "rooms/groups/ManifoldOutletsSeam.h"
#include "rooms/groups/ConnectionSizingSeam.h"
#include "rooms/radiators/RadiatorCatalogueSeam.h"
#include "rooms/radiators/RadiatorMaterialsSeam.h"
#include "rooms/radiators/RadiatorSettingsSeam.h"
#include "rooms/radiators/SettingsCatalogueSeam.h"
#include "rooms/room/ProjectResultsSeam.h"
#include "rooms/groups/DatRoomGroups.h"

void ListRoomsSeams(TSeamList &list)
{
    // Opens the layer before any entry is added, so that the entries below come under "rooms".
    list.BeginLayer(QStringLiteral("rooms"));
    // The pending form also takes a text that says what the entry concerns.
    ZRG_SEAM_PENDING(list, RadiatorCatalogueServices, ValveFileVerInfo, "radiators' built-in valve file in the catalogue data");
    ZRG_SEAM(list, RadiatorCatalogueServices, ValveTypesLookUp);
    ZRG_SEAM(list, RadiatorCatalogueServices, AttachValveHandlers);
    ZRG_SEAM(list, RadiatorCatalogueServices, WaterSpecificHeat);
    ZRG_SEAM(list, RadiatorCatalogueServices, PipeCatalogue);
    ZRG_SEAM(list, RadiatorCatalogueServices, ValveCatalogue);
    list.Add("RadiatorSettings", "Settings", InstalledRadiatorSettings() != nullptr);
    list.Add("RadiatorMaterials", "Materials", RadiatorMaterials() != nullptr);
    ZRG_SEAM(list, ManifoldOutlets, ManifoldOf);
    ZRG_SEAM(list, ManifoldOutlets, MaxOutlets);
    list.Add("ConnectionSizing", "Sizing", ConnectionSizing() != nullptr);
    ZRG_SEAM(list, ProjectResults, Clear);
    ZRG_SEAM(list, ProjectResults, Collect);
    list.Add("SettingsCatalogues", "Catalogues", SettingsCatalogues() != nullptr);
    // Add expects a plain flag, so the select list is converted to bool explicitly.
    list.Add("RoomGroupSelectLists", "ShowSelectList", bool(TDM_DatRoomGroups::DefaultSelectList()));
}
