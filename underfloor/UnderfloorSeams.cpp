#include "underfloor/UnderfloorSeams.h"

#include "lib/system/SeamList.h"
#include "underfloor/CatUFSystemElementItems.h"
#include "underfloor/UFCoilMaterialsSeam.h"
#include "underfloor/UFPrintBlocksSeam.h"
#include "underfloor/UFSettingsCatalogueSeam.h"
#include "underfloor/UFSystemCatalogueSeam.h"

void ListUnderfloorSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("underfloor"));
    list.AddPending("UFSettingsCatalogues", "Catalogues", UFSettingsCatalogues() != nullptr,
                    "underfloor systems and valve modules");
    list.AddPending("UFSystemCatalogue", "FindSystem", UFSystemCatalogue() != nullptr, "underfloor systems");
    list.Add("UFCoilMaterials", "Materials", UFCoilMaterials() != nullptr);
    list.AddPending("UFSystemElementCatalogue", "FindElement", UFSystemElementCatalogue() != nullptr,
                    "underfloor system elements");
    list.AddPending("UFPrintBlocks", "Blocks", UFPrintBlocks() != nullptr, "drawings");
}
