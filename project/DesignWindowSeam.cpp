/*
 * Keeps one shared set of services, made on first use, which a scope replaces and later restores.
 * Nested scopes must end in reverse order, as each puts back the set it found.
 */
#include "project/DesignWindowSeam.h"

TDesignWindowServices &DesignWindowServices()
{
    static TDesignWindowServices services;
    return services;
}

TDesignWindowServicesScope::TDesignWindowServicesScope(const TDesignWindowServices &services)
    : FPrevious(DesignWindowServices())
{
    DesignWindowServices() = services;
}

TDesignWindowServicesScope::~TDesignWindowServicesScope() { DesignWindowServices() = FPrevious; }
