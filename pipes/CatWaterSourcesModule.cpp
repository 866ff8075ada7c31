/*
 * Sets up the water-source catalogue module and gives access to it. The constructor names the
 * catalogue and block files, builds the look-up of source types, binds the fields of the item
 * record to item properties and then registers the module, which DM_CatWaterSources() hands out.
 * OpenCatalogues() loads the index on request, and FindWaterSource() searches by display symbol.
 */
#include "pipes/CatWaterSourcesModule.h"

#include "catalogue/CustomCat.h"
#include "pipes/CatWaterSourItem.h"
#include "project/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"

#include <QPointer>
#include "lib/system/LiveInstances.h"

namespace {
TLiveInstancesOf<TDM_CatWaterSources> &CurrentModule()
{
    // The function-local static is built on first use, so it exists before the first module
    // registers itself.
    static TLiveInstancesOf<TDM_CatWaterSources> module;
    return module;
}

} // namespace

TDM_CatWaterSources *DM_CatWaterSources() { return CurrentModule().Current(); }

TDM_CatWaterSources::TDM_CatWaterSources(QObject *owner)
    : TDM_CatCustomWithBloAndPic(owner)
{
    setObjectName(QStringLiteral("DM_CatWaterSources"));
    // Both pointers are cast to TCustomCat because a braced list in a range-for needs one element
    // type.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())}) {
        cat->SetCaption(QString::fromUtf8("Katalog źródeł wody"));
        cat->SetFileName(QStringLiteral("Zrodla_wody.wso"));
    }
    Cat()->setObjectName(QStringLiteral("Cat"));
    IndCat()->setObjectName(QStringLiteral("IndCat"));
    CatBlocks()->SetCaption(QString::fromUtf8("Katalog źródeł wody - Bloki"));
    CatBlocks()->SetFileName(QStringLiteral("Zrodla_wody.sbl"));
    IndCatBlocks()->SetFileName(QStringLiteral("Zrodla_wody.sbl"));

    // The third value of each row is the type code. Codes 1 to 6 come from TWaterSourceKind, while
    // 255 lies outside that enum. The look-up must exist before the catalogues and the Typ field
    // below receive its pointer.
    LUp_Types = NewPartLookUp(
        this, "LUp_Types",
        {{QStringLiteral("ZAM"), QStringLiteral("ZAM"), 255, {}},
         {QString::fromUtf8("Źródło zimnej wody"), QStringLiteral("ZW"), wskColdWater, {}},
         {QString::fromUtf8("Źródło ciepłej wody"), QStringLiteral("CW"), wskHotWater, {}},
         {QString::fromUtf8("Źródło cyrkulacji"), QStringLiteral("CYR"), wskCirculation, {}},
         {QString::fromUtf8("Źródło zimnej i ciepłej wody"), QStringLiteral("ZWCW"), wskColdAndHotWater, {}},
         {QString::fromUtf8("Źródło ciepłej wody i cyrkulacji"), QStringLiteral("CWCYR"), wskHotWaterAndCirculation, {}},
         {QString::fromUtf8("Źródło zimnej i ciepłej wody i cyrkulacji"), QStringLiteral("ZWCWCYR"), wskAll, {}}});
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);

    TQXDBRecord *item = R_CatItem();
    item->BeginLoading();
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Symbol", QStringLiteral("Symbol"), "DisplaySymbol")->SetRequired(true);
    NewPropertyPartField<TPropertyLookUpField>(this, item, "PF_Typ", QStringLiteral("Typ"), "Typ")->SetLookUp(LUp_Types);
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Description", QStringLiteral("Opis"), "Description");
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Producer", QStringLiteral("Producent"), "DisplayProducer");
    NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_NeedOrder", QString::fromUtf8("Na zamówienie"), "NeedOrder");
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_CatSymbol", QStringLiteral("Numer katalogowy"), "CatSymbol");
    FinishPartRecord(item);

    ChooseCompanionFileNames();
    // Registration waits until the look-up and record are complete, and precedes
    // DataModuleCreate() so that code run from there can already find this module.
    CurrentModule().Add(this);
    DataModuleCreate();
}

TDM_CatWaterSources::~TDM_CatWaterSources()
{
    // Deregistering first keeps DM_CatWaterSources() from returning a module whose base parts are
    // being destroyed.
    CurrentModule().Remove(this);
}

TFileVerInfo &TDM_CatWaterSources::GetFileVerInfo() const { return WaterSourceCatalogueVerInfo(); }

void TDM_CatWaterSources::OpenCatalogues()
{
    // The item count is the guard: a filled index is not opened again, but one that stayed empty
    // is tried again on the next call.
    if (IndCat()->GetCount() == 0)
        OpenIndexedCatalogue(true, false, false, true);
}

TCatWaterSourItem0 *TDM_CatWaterSources::FindWaterSource(const QString &displaySymbol) const
{
    if (displaySymbol.trimmed().isEmpty())
        return nullptr;
    // The cast accepts single products and series alike, as both derive from TCatWaterSourItem0;
    // an item of another class gives null.
    return dynamic_cast<TCatWaterSourItem0 *>(FindByDisplaySymbol(displaySymbol.trimmed()));
}
