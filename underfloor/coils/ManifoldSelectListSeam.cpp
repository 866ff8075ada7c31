/*
 * A function-local static holds the one runner, empty at first.
 */
#include "underfloor/coils/ManifoldSelectListSeam.h"

TManifoldSelectList &SettingsSelectList()
{
    static TManifoldSelectList runner;
    return runner;
}
