#include "catalogue/CatalogueRegistration.h"

#include "catalogue/CatStyleFiles.h"
#include "catalogue/ControlCatalogueServices.h"
#include "catalogue/CustomCat.h"
#include "catalogue/VarCat.h"
#include "records/QXDBRecord.h"
#include "catalogue/CatViewFormatStyleItem.h"
#include "lib/StreamRegistry.h"

void RegisterCatalogueClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CatalogueCurrencyText().clear();
    StyleFileVerInfo();
    // Changed variables reach the fields and records bound to the catalogue.
    TVarCat::SetVarCatModifyHook(
        [](TVarCat *cat, const QList<QObject *> &fields) { NotifyVarCatModify(cat, fields); });
    // Controls reach catalogue symbols, glyphs, pictures and variables through these.
    InstallControlCatalogueServices();
    RegisterStreamClass<TCatViewFormatStyleItem>();
}
