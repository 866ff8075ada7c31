/*
 * Holds one program-wide switch, initially false, which callers change through the returned
 * reference.
 */
#include "graph/objects/ObjectHost.h"

TObjectHost::~TObjectHost() = default;

bool &TObjectHost::EnclosingSelection()
{
    static bool value = false;
    return value;
}
