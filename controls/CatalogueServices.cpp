/*
 * Holds the one installed service object: the slot starts with the base and a null argument brings
 * in a fresh base, so CatalogueServices can dereference it without a check.
 */
#include "controls/CatalogueServices.h"

namespace {
std::unique_ptr<TCatalogueServices> &Installed()
{
    static std::unique_ptr<TCatalogueServices> services = std::make_unique<TCatalogueServices>();
    return services;
}
} // namespace

TCatalogueServices::~TCatalogueServices() = default;

TCatalogueServices &CatalogueServices() { return *Installed(); }

std::unique_ptr<TCatalogueServices> InstallCatalogueServices(std::unique_ptr<TCatalogueServices> services)
{
    if (!services)
        services = std::make_unique<TCatalogueServices>();
    std::swap(services, Installed());
    return services;
}
