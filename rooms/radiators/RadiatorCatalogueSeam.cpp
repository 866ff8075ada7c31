/*
 * Holds one process-wide set of callbacks through which radiator code reaches the valve and pipe
 * catalogues, with entry points that fall back to null, to no action or to a fixed number while
 * their callback is empty.
 */
#include "rooms/radiators/RadiatorCatalogueSeam.h"

#include "lib/numbers/UndefinedValues.h"

TRadiatorValveItem::~TRadiatorValveItem() = default;

TRadiatorCatalogueServices &RadiatorCatalogueServices()
{
    static TRadiatorCatalogueServices services;
    return services;
}

TFileVerInfo *RadiatorValveFileVerInfo()
{
    const auto &f = RadiatorCatalogueServices().ValveFileVerInfo;
    return f ? f() : nullptr;
}

TCustomLookUp *RadiatorValveTypesLookUp()
{
    const auto &f = RadiatorCatalogueServices().ValveTypesLookUp;
    return f ? f() : nullptr;
}

void AttachRadiatorValveHandlers(TCustomCat &cat)
{
    if (const auto &f = RadiatorCatalogueServices().AttachValveHandlers)
        f(cat);
}

double RadiatorWaterSpecificHeat(double t)
{
    // An undefined temperature gives an undefined result even with no callback installed, so
    // 4186.0 is only returned for a known temperature.
    if (IsUndefinedReal(t))
        return UndefReal;
    const auto &f = RadiatorCatalogueServices().WaterSpecificHeat;
    return f ? f(t) : 4186.0;
}

TCustomCat *FamilyPipeCatalogue()
{
    const auto &f = RadiatorCatalogueServices().PipeCatalogue;
    return f ? f() : nullptr;
}

TCustomCat *FamilyValveCatalogue()
{
    const auto &f = RadiatorCatalogueServices().ValveCatalogue;
    return f ? f() : nullptr;
}
