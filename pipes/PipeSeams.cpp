#include "pipes/PipeSeams.h"

#include "lib/system/SeamList.h"
#include "pipes/PipeValveModules.h"

TPipeFittingItem::~TPipeFittingItem() = default;
TPipeTypeLimits::~TPipeTypeLimits() = default;

TPipeCatalogueHooks &PipeCatalogueHooks()
{
    static TPipeCatalogueHooks hooks;
    return hooks;
}

void ListPipesSeams(TSeamList &list)
{
    list.BeginLayer(QStringLiteral("pipes"));
    ZRG_SEAM_PENDING(list, PipeCatalogueHooks, FindFitting, "fittings module");
    ZRG_SEAM_PENDING(list, PipeCatalogueHooks, FindConn, "fittings module");
    ZRG_SEAM_PENDING(list, PipeCatalogueHooks, FittingKindName, "fittings module");
    list.AddPending("PipeValveModules", "Modules", PipeValveModules() != nullptr, "valve and fitting modules");
}
