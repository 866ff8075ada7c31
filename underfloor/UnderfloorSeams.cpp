/*
 * Reports for each slot of the underfloor layer whether something has been installed in it. It
 * only reads the slots, so the answer depends on when it is called: a slot filled later in
 * start-up is listed as empty before that.
 */
#include "underfloor/UnderfloorSeams.h"

#include "lib/system/SeamList.h"
#include "underfloor/coils/ManifoldSelectListSeam.h"
#include "underfloor/coils/UFCoilMaterialsSeam.h"
#include "underfloor/coils/UFSettingsCatalogueSeam.h"
#include "underfloor/constructions/UFConstructionPictureSeam.h"
#include "underfloor/constructions/UFPrintBlocksSeam.h"
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/systems/UFSystemCatalogueSeam.h"

void ListUnderfloorSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("underfloor"));
    // Pointer slots are compared with null, while slots holding a callable are converted to bool,
    // which is false when nothing is assigned.
    list.Add("UFSettingsCatalogues", "Catalogues", UFSettingsCatalogues() != nullptr);
    list.Add("UFSystemCatalogue", "FindSystem", UFSystemCatalogue() != nullptr);
    list.Add("SettingsSelectList", "ShowSelectList", bool(SettingsSelectList()));
    list.Add("UFCoilMaterials", "Materials", UFCoilMaterials() != nullptr);
    list.Add("UFSystemElementCatalogue", "FindElement", UFSystemElementCatalogue() != nullptr);
    list.Add("UFConstructionPicture", "LinkSharedPicture", bool(UFConstructionPictureHooks().LinkSharedPicture));
    list.Add("UFConstructionPicture", "StorePictureAsResult", bool(UFConstructionPictureHooks().StorePictureAsResult));
    list.Add("UFPrintBlocks", "Blocks", UFPrintBlocks() != nullptr);
}
