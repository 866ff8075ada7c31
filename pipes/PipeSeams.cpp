/*
 * Every caller shares one hook table, made on the first call with empty functions and the three
 * options off; the listing reports which slots are filled, including the valve modules pointer.
 */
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
    ZRG_SEAM(list, PipeCatalogueHooks, FindFitting);
    ZRG_SEAM(list, PipeCatalogueHooks, FindConn);
    ZRG_SEAM(list, PipeCatalogueHooks, FittingKindName);
    list.Add("PipeValveModules", "Modules", PipeValveModules() != nullptr);
}
