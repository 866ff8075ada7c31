#include "catalogue/CatalogueRegistration.h"

#include "catalogue/CatConnectionSystemItem.h"
#include "catalogue/CatDocItems.h"
#include "catalogue/CatPricelistItem.h"
#include "catalogue/CatProdItem.h"
#include "catalogue/CatRecivCOItem.h"
#include "catalogue/CatRtfItem.h"
#include "catalogue/CatStyleFiles.h"
#include "catalogue/CatVarItem.h"
#include "catalogue/CatViewFormatStyleItem.h"
#include "catalogue/CustomCat.h"
#include "catalogue/IndCatItem.h"
#include "catalogue/ReplaceItems.h"
#include "catalogue/SeriesItems.h"
#include "catalogue/VarCat.h"
#include "lib/streams/StreamRegistry.h"
#include "records/record/QXDBRecord.h"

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
    RegisterStreamClass<TSeriesItem>();
    RegisterStreamClass<TSymbol>();
    RegisterStreamClass<TReplacerItem>();
    RegisterStreamClass<TCatReplaceItem>();
    RegisterStreamClass<TCatSimpleSeriesItem>();
    RegisterStreamClass<TCatViewFormatStyleItem>();
    RegisterStreamClass<TCatRtfItem>();
    RegisterStreamClass<TCatVarItem>();
    RegisterStreamClass<TCatProdItem>();
    RegisterStreamClass<TCustomMatCatItem>();
    RegisterStreamClass<TCatDocItem>();
    RegisterStreamClass<TCatDocViewerItem>();
    RegisterStreamClass<TCatRecivCOItem>();
    RegisterStreamClass<TCatPricelistItem>();
    RegisterStreamClass<TCatConnectionSystemItem>();
}
