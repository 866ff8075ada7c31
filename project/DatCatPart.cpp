/*
 * Lets a catalogue module take part in the project's load, store, clear, check and calculation
 * steps by passing them on to the module or to its items. FModule is the shared reference behind
 * all of this; when it is null, nothing is passed on and the checks succeed. LoadPart and
 * StorePart must keep the same order: base part, R_CalcParams values, then selections.
 */
#include "project/DatCatPart.h"

#include "catalogue/CatDataModule.h"
#include "catalogue/CatItem.h"
#include "catalogue/CustomCat.h"
#include "lib/ObjectStream.h"
#include "records/QXDBRecord.h"

TDatCatPart::TDatCatPart(TDM_CustomDatCat *module, QObject *owner)
    : TDM_CustomDatItem(owner ? owner : module)
    , FModule(module)
{
    if (module)
        setObjectName(module->objectName());
}

TDatCatPart::~TDatCatPart() = default;

// Calls f for the non-null items in index order. The count is read again at each step, so f should
// not add or remove items.
template <class F> void TDatCatPart::ForEachItem(F &&f)
{
    TDM_CustomDatCat *module = FModule;
    if (!module)
        return;
    TCat *cat = module->Cat();
    for (qint32 i = 0; i < cat->GetCount(); ++i)
        if (TCatItem *item = cat->GetCatItem(i))
            f(*item);
}

void TDatCatPart::LoadPart(TObjectStream &stream)
{
    TDM_CustomDatItem::LoadPart(stream);
    TDM_CustomDatCat *module = FModule;
    if (!module)
        return;
    // The current item is unlinked first, so none is linked while the stored values are read in.
    module->UnlinkCatItem();
    module->R_CalcParams()->LoadFieldValues(stream);
    module->LoadSelections(stream);
}

void TDatCatPart::StorePart(TObjectStream &stream)
{
    TDM_CustomDatItem::StorePart(stream);
    TDM_CustomDatCat *module = FModule;
    if (!module)
        return;
    // Edits still in the controls are posted before the values are written; otherwise the stream
    // would get the old ones.
    module->R_CalcParams()->PostControlEdits();
    module->R_CalcParams()->StoreFieldValues(stream);
    module->StoreSelections(stream);
}

void TDatCatPart::StoreSettings()
{
    if (TDM_CustomDatCat *module = FModule)
        module->StoreSettings();
}

void TDatCatPart::ClearData(quint8 flag)
{
    if (TDM_CustomDatCat *module = FModule)
        module->ClearData(flag != 0);
}

void TDatCatPart::ClearItems()
{
    if (TDM_CustomDatCat *module = FModule)
        module->UnlinkCatItem();
    // This loop removes no item from the catalogue; it only has each one clear its references.
    ForEachItem([](TCatItem &item) { item.ClearReferences(); });
}

bool TDatCatPart::CheckAllItemsData(qint32 kindMask)
{
    bool all = true;
    ForEachItem([&](TCatItem &item) {
        // A mask of 0 checks every item; otherwise one shared bit is needed. With mask 6 an item
        // with options 4 is checked and one with options 8 is skipped. The step through quint32
        // keeps a negative mask from spreading its sign into the upper 32 bits.
        if (kindMask != 0 && (item.GetOptions() & quint64(quint32(kindMask))) == 0)
            return;
        bool ok = true;
        TCheckCounts counts{};
        // An item fails by a false return or by clearing ok. The pass goes on after a failure, so
        // later items are checked as well.
        if (!item.CheckData(ok, counts) || !ok)
            all = false;
    });
    return all;
}

bool TDatCatPart::CheckAllItemsResults()
{
    bool all = true;
    ForEachItem([&](TCatItem &item) {
        bool ok = true;
        TCheckCounts counts{};
        if (!item.CheckResults(ok, counts) || !ok)
            all = false;
    });
    return all;
}

void TDatCatPart::ResetCalcState()
{
    ForEachItem([](TCatItem &item) { item.ResetCalcState(); });
}

void TDatCatPart::InitCalcData()
{
    ForEachItem([](TCatItem &item) { item.InitCalcData(); });
}

void TDatCatPart::FreeCalcData()
{
    ForEachItem([](TCatItem &item) { item.FreeCalcData(); });
}

bool TDatCatPart::CalcAllItems()
{
    ForEachItem([](TCatItem &item) { item.CalcItem(); });
    // The answer is true whatever the items do, also with no module.
    return true;
}

void TDatCatPart::RecalculateFormulas()
{
    ForEachItem([](TCatItem &item) { item.Refresh(); });
}
