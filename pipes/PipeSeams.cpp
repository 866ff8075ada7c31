#include "pipes/PipeSeams.h"

TPipeFittingItem::~TPipeFittingItem() = default;
TPipeTypeLimits::~TPipeTypeLimits() = default;

TPipeCatalogueHooks &PipeCatalogueHooks()
{
    static TPipeCatalogueHooks hooks;
    return hooks;
}
