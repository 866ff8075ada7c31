#include "rooms/RoomsRegistration.h"

#include "lib/StreamRegistry.h"
#include "rooms/CatRadiatorItem.h"
#include "rooms/CatRadiatorsSeriesItem.h"

void RegisterRoomsClasses()
{
    RadiatorCatalogueVerInfo();
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterStreamClass<TCatRadiatorItem>();
    RegisterStreamClass<TCatRadiatorsSeriesItem>();
}
