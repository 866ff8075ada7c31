/*
 * Writes and reads a catalogue module's stored selections, with throwaway objects standing in for
 * a null module, so that both directions pass over the same two blocks in the same order.
 */
#include "project/parts/CatalogueSelections.h"

#include "catalogue/modules/CatDataModule.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"

void StoreCatalogueSelections(TDM_CustomDatCat *module, TObjectStream &stream)
{
    if (module) {
        module->StoreSelections(stream);
        return;
    }
    TCustomQXDBRecord::StoreEmptyFieldValues(stream);
    TLookUpGroup group;
    group.StoreToStream(stream);
}

void LoadCatalogueSelections(TDM_CustomDatCat *module, TObjectStream &stream)
{
    if (module) {
        module->LoadSelections(stream);
        return;
    }
    // Both blocks have to be consumed, or the next reader would start inside them.
    TQXDBRecord values;
    values.LoadFieldValues(stream);
    TLookUpGroup group;
    group.LoadFromStream(stream);
}
