/*
 * Holds the one shared pointer to the installed sizing, null at first.
 */
#include "rooms/groups/ConnectionSizingSeam.h"

TConnectionSizing::~TConnectionSizing() = default;

TConnectionSizing *&ConnectionSizing()
{
    static TConnectionSizing *sizing = nullptr;
    return sizing;
}
