/*
 * Lets a catalogue data module take part in the project's passes by forwarding them to the module
 * or to its catalogue. The module is held through a QPointer and tested on entry, so once it is
 * gone the passes do nothing and the checks report success. Loading and storing run the base first
 * and must then handle the calculation parameters and the selections in the same order. The two
 * data checks also borrow the collection's progress handler for as long as they run.
 */
#include "project/parts/DatCatPart.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/modules/CatDataModule.h"
#include "controls/VisualServices.h"
#include "lib/streams/ObjectStream.h"
#include "records/record/QXDBRecord.h"

// With another owner the part can outlive the module; FModule then turns null by itself, which is
// why the methods test it before use.
TDatCatPart::TDatCatPart(TDM_CustomDatCat *module, QObject *owner)
    : TDM_CustomDatItem(owner ? owner : module)
    , FModule(module)
{
    if (module)
        setObjectName(module->objectName());
}

TDatCatPart::~TDatCatPart() = default;

template <class F> void TDatCatPart::ForEachItem(F &&f)
{
    TDM_CustomDatCat *module = FModule;
    if (!module)
        return;
    TCat *cat = module->Cat();
    // The count is read again on each round and empty slots are skipped, so f always receives a
    // real item.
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
    // The item is unlinked before the module's parameters and selections are replaced from the
    // stream.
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
    // Posting comes before writing; the other way round, an edit still pending in a control would
    // miss the file.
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
    // The pointer is tested afresh rather than kept from above, so a module that went away during
    // the unlinking is not touched.
    if (TDM_CustomDatCat *module = FModule)
        module->Cat()->DropProjectReferences();
}

namespace {
// For the time of a check, the catalogue's progress goes to the progress window unless its
// collection has a progress handler of its own.
class TCheckProgressScope {
public:
    explicit TCheckProgressScope(TCustomCat &cat)
        : FCat(&cat)
    {
        TCatCollection &items = cat.GetItems();
        // FItems stays null on this path, which tells the destructor that the handler belongs to
        // someone else and must stay.
        if (items.OnProgress)
            return;
        items.OnProgress = [](TObjectCollection *, bool &, double percent) { ProgressSetPercent(percent); };
        FItems = &items;
    }
    ~TCheckProgressScope()
    {
        // The collection may have gone or been exchanged during the check. FItems is therefore
        // compared with the catalogue's present collection before it is dereferenced.
        if (FItems && FCat && FCat->HasCollection() && &FCat->GetItems() == FItems)
            FItems->OnProgress = nullptr;
    }
    TCheckProgressScope(const TCheckProgressScope &) = delete;
    TCheckProgressScope &operator=(const TCheckProgressScope &) = delete;

private:
    QPointer<TCustomCat> FCat;
    TCatCollection *FItems = nullptr;
};
} // namespace

bool TDatCatPart::CheckAllItemsData(qint32 kindMask)
{
    TDM_CustomDatCat *module = FModule;
    if (!module)
        return true;
    TCat &cat = *module->Cat();
    cat.AssignHashIds();
    // The scope must live until CheckAllData has returned; its destructor then takes the handler
    // away again.
    TCheckProgressScope progress(cat);
    return cat.CheckAllData(kindMask);
}

bool TDatCatPart::CheckAllItemsData2(qint32 kindMask)
{
    TDM_CustomDatCat *module = FModule;
    if (!module)
        return true;
    TCheckProgressScope progress(*module->Cat());
    return module->Cat()->CheckAllDataQuiet(kindMask);
}

bool TDatCatPart::CheckAllItemsResults()
{
    TDM_CustomDatCat *module = FModule;
    return !module || module->Cat()->CheckAllResults(0);
}

bool TDatCatPart::CheckAllItemsResults2()
{
    TDM_CustomDatCat *module = FModule;
    return !module || module->Cat()->CheckAllResultsQuiet();
}

void TDatCatPart::ResetCalcState()
{
    if (TDM_CustomDatCat *module = FModule)
        module->Cat()->ResetCalcStateAll();
}

void TDatCatPart::InitCalcData()
{
    if (TDM_CustomDatCat *module = FModule)
        module->Cat()->InitCalcDataAll();
}

void TDatCatPart::FreeCalcData()
{
    if (TDM_CustomDatCat *module = FModule)
        module->Cat()->FreeCalcDataAll();
}

bool TDatCatPart::CalcAllItems()
{
    if (TDM_CustomDatCat *module = FModule)
        module->Cat()->CalcAll();
    return true;
}

void TDatCatPart::RecalculateFormulas()
{
    ForEachItem([](TCatItem &item) { item.Refresh(); });
}
