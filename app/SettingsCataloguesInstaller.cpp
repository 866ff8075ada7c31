/*
 * Gives the settings code its catalogue look-ups by symbol. One object without state is
 * registered, and its methods ask the pipe, valve and underfloor modules at the time of the call,
 * with blanks around the symbol removed.
 */
#include "app/SettingsCataloguesInstaller.h"

#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "rooms/radiators/SettingsCatalogueSeam.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "valves/items/CatDztItem0.h"
#include "valves/modules/CatDztModule.h"
#include "underfloor/elements/DMCatUFSystemElements.h"

namespace {

class TProgramSettingsCatalogues : public TSettingsCatalogues {
public:
    TCatItem *FindPipe(const QString &symbol) override
    {
        TCatPipeItem *item = nullptr;
        TDM_CatPipes *pipes = DM_CatPipes();
        if (!pipes)
            return nullptr;
        // The search by symbol runs when the first search finds nothing; either one fills item.
        if (pipes->FindPipeCatItem(symbol.trimmed(), item) || pipes->FindPipeCatItemBySymbol(symbol.trimmed(), item))
            return item;
        return nullptr;
    }
    TCatItem *FindValve(const QString &symbol) override
    {
        TCatDztOrFittItem0 *item = nullptr;
        TDM_CatDzt *valves = DM_CatDzt();
        return valves && valves->FindDztCatItem(symbol.trimmed(), item) ? item : nullptr;
    }
    TCatItem *FindManifoldCabinet(const QString &symbol) override
    {
        TDM_CatUFSystemElements *elements = DM_CatUFSystemElements();
        // The cast gives null for an element of another kind, so its symbol is not taken for a
        // cabinet.
        return elements ? dynamic_cast<TCatSzafkaDoRozdzielaczyItem *>(elements->FindElement(symbol.trimmed())) : nullptr;
    }
    bool HasVisibleManifoldCabinet(const QString &producer) override
    {
        TDM_CatUFSystemElements *elements = DM_CatUFSystemElements();
        return elements && elements->HasCabinetOfProducer(producer);
    }
};

} // namespace

void InstallSettingsCatalogues()
{
    // Static because its address is used after this function has returned.
    static TProgramSettingsCatalogues catalogues;
    SetSettingsCatalogues(&catalogues);
}
