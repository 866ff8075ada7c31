/*
 * Answers the look-ups of the underfloor settings from the program's catalogue modules. The
 * methods of the adapter class fetch their module anew on each call and keep nothing between
 * calls, so a module that is replaced later is picked up without installing again. What they find
 * goes back as the general TCatItem or module type, with null for nothing found.
 * InstallUFSettingsCatalogues hands the adapter to the settings, which then reach the modules
 * through the TUFSettingsCatalogues interface.
 */
#include "app/UFSettingsCataloguesInstaller.h"

#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/constructions/DMCatUFPlates.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/coils/UFSettingsCatalogueSeam.h"
#include "valves/items/CatDztItem0.h"
#include "valves/modules/CatDztModule.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/systems/CatUFSystemItem.h"

namespace {

class TProgramUFSettingsCatalogues : public TUFSettingsCatalogues {
public:
    TCatItem *FindValve(const QString &symbol) override
    {
        TCatDztOrFittItem0 *item = nullptr;
        TDM_CatDzt *valves = DM_CatDzt();
        // The search reports success by its result and delivers the item through the second
        // argument, so what a failed search leaves in item is not passed on.
        return valves && valves->FindDztCatItem(symbol.trimmed(), item) ? item : nullptr;
    }
    TCatItem *FindManifoldCabinet(const QString &symbol) override
    {
        TDM_CatUFSystemElements *elements = DM_CatUFSystemElements();
        // An element of another kind with the same symbol turns into null here, so the caller gets
        // a cabinet or nothing.
        return elements ? dynamic_cast<TCatSzafkaDoRozdzielaczyItem *>(elements->FindElement(symbol.trimmed())) : nullptr;
    }
    TCatItem *FindConstruction(const QString &symbol) override
    {
        TCatUFRadiatorItem *item = nullptr;
        TDM_CatUFRadiators *constructions = DM_CatUFRadiators();
        return constructions && constructions->FindConstruction(symbol, item) ? item : nullptr;
    }
    TCatItem *DefaultSystem() override
    {
        TDM_CatUFRadiators *constructions = DM_CatUFRadiators();
        // Both the module and its default system may be absent; each gives null.
        TDatUFRadSystem *system = constructions ? constructions->DefaultSystem() : nullptr;
        return system ? system->GetUFSystemItem() : nullptr;
    }
    TDM_CustomDatCat *ConstructionModule() override { return DM_CatUFRadiators(); }
    TDM_CustomDatCat *PlatesModule() override { return DM_CatUFPlates(); }
    void UpdateDefaultSystemLayerFields() override
    {
        if (TDM_CatUFRadiators *constructions = DM_CatUFRadiators())
            constructions->UpdateLayerFields(constructions->R_DefDatSystem);
    }
};

} // namespace

void InstallUFSettingsCatalogues()
{
    // A static object, because the settings keep using the pointer after this function has
    // returned; a second call installs the same object again.
    static TProgramUFSettingsCatalogues catalogues;
    SetUFSettingsCatalogues(&catalogues);
}
