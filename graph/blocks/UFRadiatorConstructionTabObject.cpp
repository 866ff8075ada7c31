/*
 * Links a table object to its data by lending its construction to the shared construction module
 * for the length of one Draw, since the module's table source serves every such table.
 */
#include "graph/blocks/UFRadiatorConstructionTabObject.h"

#include "tables/DBTabData.h"
#include "underfloor/constructions/DMCatUFRadiators.h"

ZRG_STREAM_CLASS(TUFRadiatorConstructionTabObject, TGraphTabObject, TUFRadiatorConstructionTabObject::KCode)

TCustomDBTabData *TUFRadiatorConstructionTabObject::GetTabData() const
{
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    return module ? module->TD_TabDataObject : nullptr;
}

void TUFRadiatorConstructionTabObject::Draw(TDrawDevice &device, double scale) const
{
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    if (!module) {
        TGraphTabObject::Draw(device, scale);
        return;
    }
    // A table drawn while another draws (a nested paint) ends with no table construction.
    struct TReset {
        TDM_CatUFRadiators *Module;
        // Runs when the base Draw throws as well, so the module never keeps the pointer after
        // painting.
        ~TReset() { Module->TabConstruction = nullptr; }
    } reset{module};
    module->TabConstruction = FConstruction;
    TGraphTabObject::Draw(device, scale);
}

void TUFRadiatorConstructionTabObject::CopyFieldsTo(TStreamableObject &target)
{
    TGraphTabObject::CopyFieldsTo(target);
    // The base copy comes first; the copy then has no construction until SetConstruction is called
    // on it.
    static_cast<TUFRadiatorConstructionTabObject &>(target).FConstruction = nullptr;
}
