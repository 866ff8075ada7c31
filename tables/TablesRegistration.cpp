/*
 * Registers four view-format classes with the stream registry; the static flag makes every call
 * after the first do nothing.
 */
#include "tables/TablesRegistration.h"

#include "lib/streams/StreamRegistry.h"
#include "tables/TabViewFormat.h"

void RegisterTablesClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterStreamClass<TTabViewFormat>();
    RegisterStreamClass<TTabHeaderVisibilityFormat>();
    RegisterStreamClass<TTabItemVisibilityFormat>();
    RegisterStreamClass<TColumnsLabelViewFormat>();
}
