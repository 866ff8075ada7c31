#include "underfloor/UnderfloorSeams.h"

#include "lib/system/SeamList.h"
#include "underfloor/CatUFSystemElementItems.h"
#include "underfloor/UFCoilMaterialsSeam.h"
#include "underfloor/UFConstructionPictureSeam.h"
#include "underfloor/UFPrintBlocksSeam.h"
#include "underfloor/UFSettingsCatalogueSeam.h"
#include "underfloor/UFSystemCatalogueSeam.h"

void ListUnderfloorSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("underfloor"));
    list.Add("UFSettingsCatalogues", "Catalogues", UFSettingsCatalogues() != nullptr);
    list.AddPending("UFSystemCatalogue", "FindSystem", UFSystemCatalogue() != nullptr, "underfloor systems");
    list.Add("UFCoilMaterials", "Materials", UFCoilMaterials() != nullptr);
    list.AddPending("UFSystemElementCatalogue", "FindElement", UFSystemElementCatalogue() != nullptr,
                    "underfloor system elements");
    list.Add("UFConstructionPicture", "LinkSharedPicture", bool(UFConstructionPictureHooks().LinkSharedPicture));
    list.Add("UFConstructionPicture", "StorePictureAsResult", bool(UFConstructionPictureHooks().StorePictureAsResult));
    list.AddPending("UFPrintBlocks", "Blocks", UFPrintBlocks() != nullptr, "drawings");
}
