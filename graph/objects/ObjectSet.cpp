/*
 * Finds the smallest sufficient power of two, from 16 slots up: 9 keys need 18, giving 5 bits.
 */
#include "graph/objects/ObjectSet.h"

unsigned ObjectTableBits(size_t count)
{
    unsigned bits = 4;
    while ((size_t(1) << bits) < 2 * count)
        ++bits;
    return bits;
}
