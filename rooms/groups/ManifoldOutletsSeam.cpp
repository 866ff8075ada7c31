/*
 * Forwards manifold questions to whichever services are installed, held in one shared static
 * object.
 */
#include "rooms/groups/ManifoldOutletsSeam.h"

#include "lib/numbers/UndefinedValues.h"

TManifoldOutlets &ManifoldOutlets()
{
    static TManifoldOutlets services;
    return services;
}

TCatItem *ManifoldOfValve(TCatItem *valve)
{
    const TManifoldOutlets &services = ManifoldOutlets();
    // A null item or an empty function gives null, so callers need no test of their own.
    return valve && services.ManifoldOf ? services.ManifoldOf(valve) : nullptr;
}

qint32 ManifoldMaxOutlets(TCatItem *manifold, quint8 dn1, quint8 dn2)
{
    const TManifoldOutlets &services = ManifoldOutlets();
    return manifold && services.MaxOutlets ? services.MaxOutlets(manifold, dn1, dn2) : UndefInt;
}
