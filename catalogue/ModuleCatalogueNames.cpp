/*
 * Gives both catalogues of a module the same caption, file name and id in one loop, then names
 * each object.
 */
#include "catalogue/ModuleCatalogueNames.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"

void NameModuleCatalogues(TDM_CustomDatCat &module, const QString &caption, const QString &fileName, int id)
{
    for (TCustomCat *cat : {static_cast<TCustomCat *>(module.Cat()), static_cast<TCustomCat *>(module.IndCat())}) {
        cat->SetCaption(caption);
        // Eight bits hold ids 0 to 255; 256 would arrive as 0.
        if (id >= 0)
            cat->SetId(quint8(id));
        if (!fileName.isEmpty())
            cat->SetFileName(fileName);
    }
    module.Cat()->setObjectName(QStringLiteral("Cat"));
    module.IndCat()->setObjectName(QStringLiteral("IndCat"));
}
