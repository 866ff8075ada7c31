#include "catalogue/CatalogueRegistration.h"

#include "catalogue/CatStyleFiles.h"
#include "catalogue/CustomCat.h"

void RegisterCatalogueClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CatalogueCurrencyText().clear();
    StyleFileVerInfo();
}
