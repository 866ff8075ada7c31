/*
 * Holds the single options object that callers share by reference.
 */
#include "valves/items/ValveCatalogueOptions.h"

TValveCatalogueOptions &ValveCatalogueOptions()
{
    static TValveCatalogueOptions options;
    return options;
}
