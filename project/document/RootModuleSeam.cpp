/*
 * Holds the single set of services that the root module takes from the layers above, and lets a
 * scope object swap the whole set for a while.
 */
#include "project/document/RootModuleSeam.h"

#include "catalogue/catalogues/CustomCat.h"

TProjectCheckShell::~TProjectCheckShell() = default;
TUnderfloorSettingsLink::~TUnderfloorSettingsLink() = default;
TDesignWindowLink::~TDesignWindowLink() = default;
TRoomsModuleLink::~TRoomsModuleLink() = default;

void TRootModuleServices::SetReferringCatalogue(TReferringCatalogue which, TCustomCat *cat)
{
    const int index = int(which);
    if (index >= 0 && index < KReferringCatalogueCount)
        ReferringCatalogues[size_t(index)] = cat;
}

TRootModuleServices &RootModuleServices()
{
    static TRootModuleServices services;
    return services;
}

// The old services are copied before the body overwrites them. Nested scopes must end in reverse
// order for each to restore the right set.
TRootModuleServicesScope::TRootModuleServicesScope(const TRootModuleServices &services)
    : FPrevious(RootModuleServices())
{
    RootModuleServices() = services;
}

TRootModuleServicesScope::~TRootModuleServicesScope() { RootModuleServices() = FPrevious; }
