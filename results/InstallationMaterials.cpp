#include "results/InstallationMaterials.h"

#include "results/MatItems.h"
#include "results/ResMatSet.h"
#include "rooms/DatRadiator.h"

void TResultsRadiatorMaterials::AddInstItemBySymbol(const QString &symbol, TDatRadiatorCustom &radiator)
{
    TDM_CustomResMatSets *sets = DM_ResMatSets();
    if (TDM_CustomResMatSet *set = sets ? sets->RadiatorsSet() : nullptr)
        set->ResMatItems->AddInstItemBySymbol(symbol, &radiator);
}

TResultsRadiatorMaterials &ResultsRadiatorMaterials()
{
    static TResultsRadiatorMaterials materials;
    return materials;
}
