/*
 * Prepares the catalogue framework once per program run. It clears the shared currency text,
 * connects changes of variable catalogues to the fields bound to them, and registers the item
 * classes with the stream registry. It belongs before the first catalogue is read, because stored
 * items are recreated from their registered classes. A new streamable item class needs its own
 * line in the list.
 */
#include "catalogue/CatalogueRegistration.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/documents/CatRtfItem.h"
#include "catalogue/items/CatConnectionSystemItem.h"
#include "catalogue/items/CatRecivCOItem.h"
#include "catalogue/items/IndCatItem.h"
#include "catalogue/items/ReplaceItems.h"
#include "catalogue/items/SeriesItems.h"
#include "catalogue/producers/CatPricelistItem.h"
#include "catalogue/producers/CatProdItem.h"
#include "catalogue/styles/CatStyleFiles.h"
#include "catalogue/styles/CatViewFormatStyleItem.h"
#include "catalogue/variables/CatVarItem.h"
#include "catalogue/variables/VarCat.h"
#include "lib/streams/StreamRegistry.h"
#include "records/record/QXDBRecord.h"

void RegisterCatalogueClasses()
{
    static bool done = false;
    if (done)
        return;
    // The flag is set before the work, so a nested call returns at once, and a later call does not
    // clear a currency text set in the meantime.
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
