#include "catalogue/CatalogueRegistration.h"

#include "catalogue/CatStyleFiles.h"
#include "catalogue/CatViewFormatStyleItem.h"
#include "catalogue/CustomCat.h"
#include "lib/StreamRegistry.h"

void RegisterCatalogueClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CatalogueCurrencyText().clear();
    StyleFileVerInfo();
    RegisterStreamClass<TCatViewFormatStyleItem>();
}
