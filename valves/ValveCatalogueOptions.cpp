/*
 * Holds the one shared options object, built with its defaults on first use.
 */
#include "valves/ValveCatalogueOptions.h"

TValveCatalogueOptions &ValveCatalogueOptions()
{
    static TValveCatalogueOptions options;
    return options;
}
