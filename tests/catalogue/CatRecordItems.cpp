/*
 * Ties both test item classes to their stream codes and registers them after the catalogue's own
 * classes.
 */
#include "CatRecordItems.h"

#include "catalogue/CatalogueRegistration.h"
#include "lib/streams/StreamRegistry.h"

ZRG_STREAM_CLASS(TTestProducerItem, TSDPCatItem, KTestProducerItemCode)
ZRG_STREAM_CLASS(TTestProductItem, TSDPPicBloCatItem, KTestProductItemCode)

void RegisterCatRecordItems()
{
    // Lets every fixture SetUp call this; later calls return at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterCatalogueClasses();
    RegisterStreamClass<TTestProducerItem>();
    RegisterStreamClass<TTestProductItem>();
}
