/*
 * Builds the catalogue module for pump modules: its type and connection look-ups, the fields of
 * R_CatItem, and R_COPump with a table of the pumps of the item shown. ShowItem links an item to
 * R_CatItem and its first pump to R_COPump, then resets the table, whose callbacks find the item
 * again through GetCurrentModule. Each instance enters a process-wide holder, read by
 * DM_CatPumpModules(), and leaves it on destruction. In the constructor the look-ups must exist
 * before the fields that use them, and the forms installer runs last, on a complete module.
 */
#include "valves/CatPumpModulesModule.h"

#include "catalogue/CustomCat.h"
#include "pipes/CatPumpsModule.h"
#include "pipes/ConnectionDescriptors.h"
#include "project/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "valves/CatPumpModuleItem.h"

#include <QPointer>
#include "lib/system/LiveInstances.h"

namespace {
// A function-local static is built on the first call, so the holder is ready even for code that
// runs during static initialisation.
TLiveInstancesOf<TDM_CatPumpModules> &CurrentModule()
{
    static TLiveInstancesOf<TDM_CatPumpModules> module;
    return module;
}

// Caption is UTF-8 text for display and IdStr a plain Latin-1 key; AddKinds converts each
// accordingly.
struct TKind {
    qint32 Id;
    const char *Caption, *IdStr;
};

// The rows enter the look-ups in this order, which is not numeric: 7, 8, 0, 1 and so on. Both type
// look-ups receive them.
const TKind KBasicKinds[] = {
    {7, "Bez podmieszania pompa na zasilaniu", "NOMIXPUMPS"},
    {8, "Bez podmieszania z bypassem pompa na zasilaniu", "NOMIXBYPASPUMPS"},
    {0, "Z dwoma zaworami pompa na zasilaniu", "MIX2VALVEPUMPS"},
    {1, "Zawór 3 drogowy pompa na zasilaniu", "MIX3DVALVESPUMPS"},
    {9, "Zawór 3 drogowy i bypass pompa na zasilaniu", "MIXBYPAS3DVALVESPUMPS"},
    {11, "Zawór 3 drogowy na powrocie pompa na zasilaniu", "MIX3DVALVERPUMPS"},
    {6, "Zawór 3 drogowy na powrocie pompa na powrocie", "MIX3DVALVERPUMPR"},
    {2, "Zawór 4 drogowy pompa na zasilaniu", "MIX4DVALVEPUMPS"},
    {10, "Zawór 4 drogowy i bypass pompa na zasilaniu", "MIXBYPAS4DVALVEPUMPS"},
    {3, "Podmieszanie pompowe dwa zawory pompa na podmieszaniu", "MIX2VALVEPUMPB"},
    {4, "Podmieszanie pompowe Zawór 3 drogowy pompa na podmieszaniu", "MIX3DVALVESPUMPB"},
    {16, "Zawór 3 drogowy na powrocie pompa na powrocie kontrola temperatury powrotu", "MIX3DVALVERPUMPRTR"},
    {17, "Podmieszanie powrotem", "RETURNMIX2VALVEPUMPB"},
};

// The remainder of an id divided by 1000 is the id of the basic kind with the same mixing scheme:
// 10009 gives 9, and 10017 and 11017 both give 17, differing in where the supply lies. No code
// here computes this, so a new row has to keep to it by hand.
const TKind KGroupKinds[] = {
    {10001, "Grupa pompowa - Zawór 3 drogowy pompa na zasilaniu", "MIX3DVALVESPUMPSGROUP"},
    {10009, "Grupa pompowa - Zawór 3 drogowy i bypass pompa na zasilaniu", "MIXBYPAS3DVALVESPUMPSGROUP"},
    {10007, "Grupa pompowa - Bez podmieszania pompa na zasilaniu", "NOMIXPUMPSGROUP"},
    {10008, "Grupa pompowa - Bez podmieszania z bypassem pompa na zasilaniu", "NOMIXBYPASPUMPSGROUP"},
    {10016, "Grupa pompowa - Zawór 3 drogowy na powrocie pompa na powrocie kontrola temperatury powrotu",
     "MIX3DVALVERPUMPRTRGROUP"},
    {10017, "Grupa pompowa przy rozdzielaczu - Podmieszanie powrotem, zailanie na górze", "RETURNMIX2VALVEPUMPBGROUPTS"},
    {11017, "Grupa pompowa przy rozdzielaczu - Podmieszanie powrotem, zailanie na dole", "RETURNMIX2VALVEPUMPBGROUPBS"},
    {11001, "Grupa pompowa przy rozdzielaczu - Zawór 3 drogowy", "MIX3DVALVESPUMPSGROUPSB"},
};

// Appends without clearing, so two calls can build one list. The count is passed because the array
// arrives as a bare pointer.
void AddKinds(TLookUp *lookUp, const TKind *kinds, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        lookUp->AddNewItem(QString::fromUtf8(kinds[i].Caption), QString::fromLatin1(kinds[i].IdStr), kinds[i].Id);
}
} // namespace

TDM_CatPumpModules *DM_CatPumpModules() { return CurrentModule().Current(); }

// Returns a reference, so the installer is set by assigning to the result. It is called at the end
// of each construction; a module built before the assignment does not get it.
std::function<void(TDM_CatPumpModules &)> &TDM_CatPumpModules::FormsInstaller()
{
    static std::function<void(TDM_CatPumpModules &)> installer;
    return installer;
}

TDM_CatPumpModules::TDM_CatPumpModules(QObject *owner)
    : TDM_CatCustomWithBloAndPic(owner)
{
    setObjectName(QStringLiteral("DM_CatPumpModules"));
    // Both catalogues get the same caption and file name. The casts to the common base give the
    // braced list a single element type.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())}) {
        cat->SetCaption(QString::fromUtf8("Katalog modułów pompowych"));
        cat->SetFileName(QStringLiteral("Moduly pompowe.mpo"));
    }
    Cat()->setObjectName(QStringLiteral("Cat"));
    IndCat()->setObjectName(QStringLiteral("IndCat"));

    LUp_Types = NewPartLookUp(this, "LUp_Types", {});
    AddKinds(LUp_Types, KBasicKinds, std::size(KBasicKinds));
    // Holds the 13 basic kinds and the 8 group kinds, 21 in all. PF_TypExt can thus offer 10001,
    // which the list of PF_Typ lacks.
    LUp_TypesExt = NewPartLookUp(this, "LUp_TypesExt", {});
    AddKinds(LUp_TypesExt, KBasicKinds, std::size(KBasicKinds));
    AddKinds(LUp_TypesExt, KGroupKinds, std::size(KGroupKinds));
    LUp_ConnTypes = NewPartLookUp(this, "LUp_ConnTypes", {});
    FillConnTypesLookUp(*LUp_ConnTypes);
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);

    TQXDBRecord *item = R_CatItem();
    item->BeginLoading();
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Symbol", QStringLiteral("Symbol"), "DisplaySymbol")->SetRequired(true);
    NewPropertyPartField<TPropertyLookUpField>(this, item, "PF_Typ", QStringLiteral("Typ podstawowy"), "Typ")->SetLookUp(LUp_Types);
    NewPropertyPartField<TPropertyLookUpField>(this, item, "PF_TypExt", QStringLiteral("Typ"), "D_TypExt")->SetLookUp(LUp_TypesExt);
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Description", QStringLiteral("Opis"), "Description");
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Producer", QStringLiteral("Producent"), "DisplayProducer");
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_CatSymbol", QStringLiteral("Numer katalogowy"), "CatSymbol");
    for (const auto &[name, caption, property] :
         {std::tuple{"PF_KvBoiler", "k!-v,kot!=", "KvBoiler"}, std::tuple{"PF_KvInstallation", "k!-v,ins!=", "KvInstallation"}}) {
        auto *kv = NewPropertyPartField<TPropertyFloatField>(this, item, name, QString::fromLatin1(caption), property);
        kv->SetNumFp(3);
        // Zero lies outside the range of both kv fields, which starts at 0.1.
        kv->SetMinValue(0.1);
        kv->SetMaxValue(1000000);
        kv->SetUnits(QString::fromUtf8("m³/h"));
    }
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_MixingValveSymbol", QString::fromUtf8("Zawór mieszający"),
                                    "MixingValveSymbol");
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_Valve2Symbol", QString::fromUtf8("Dodatkowy zawór"), "Valve2Symbol");
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_SourceSideConnText", QString::fromUtf8("Połączenie od źródła"),
                                    "D_SourceSideConnText");
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_InstallationSideConnText",
                                    QString::fromUtf8("Połączenie od instalacji"), "D_InstallationSideConnText");
    NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_NotUpdated", QStringLiteral("nicht aktualisiert"), "NotUpdated")
        ->SetHint(NotUpdatedHint());
    FinishPartRecord(item);

    R_COPump = NewPartRecord(this, "R_COPump");
    R_COPump->BeginLoading();
    NewPropertyPartField<TPropertyStringField>(this, R_COPump, "PF_COPumpSymbol", QStringLiteral("Symbol pompy"), "Symbol")
        ->SetTabDisplayLength(20);
    NewPropertyPartField<TPropertyStringField>(this, R_COPump, "PF_ModuleCatNo", QStringLiteral("Numer katalogowy modułu"),
                                    "ModulePumpCatSymbol")
        ->SetTabDisplayLength(26);
    FinishPartRecord(R_COPump);
    TD_COPumps = new TDBTabData(this);
    TD_COPumps->setObjectName(QStringLiteral("TD_COPumps"));
    // Reads the linked item at each request, so the table needs no copy of the pumps. Without a
    // pump module linked it has 0 rows.
    TD_COPumps->OnGetCount = [this](QObject *, qint32 &count) {
        const TCatPumpModuleItem *module = GetCurrentModule();
        count = module ? module->GetPumpCount() : 0;
    };
    TD_COPumps->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const TCatPumpModuleItem *module = GetCurrentModule();
        object = module ? module->GetPump(row) : nullptr;
    };
    TD_COPumps->SetQXDBRecord(R_COPump);

    ChooseCompanionFileNames();
    // Done before DataModuleCreate and the installer, so this instance is already in the holder
    // when their code runs.
    CurrentModule().Add(this);
    DataModuleCreate();
    if (FormsInstaller())
        FormsInstaller()(*this);
}

// The linked pump comes from a catalogue item, so the link is dropped while the record still
// exists and before the base class is destroyed.
TDM_CatPumpModules::~TDM_CatPumpModules()
{
    R_COPump->LinkObjectSilently(nullptr);
    CurrentModule().Remove(this);
}

TFileVerInfo &TDM_CatPumpModules::GetFileVerInfo() const { return PumpModuleCatalogueVerInfo(); }

void TDM_CatPumpModules::ClearData(bool emptySelections)
{
    // Unlinked before the base class clears its data; in the other order R_COPump could still
    // point to a pump whose item is gone.
    R_COPump->LinkObjectSilently(nullptr);
    TDM_CatCustomWithBloAndPic::ClearData(emptySelections);
}

void TDM_CatPumpModules::OpenCatalogues()
{
    // Repeated calls do nothing once the index has entries. An index that is still empty after
    // opening is opened again on the next call.
    if (IndCat()->GetCount() == 0)
        OpenIndexedCatalogue(true, false, false, true);
}

// The symbol is trimmed first, so " AB " is searched as "AB", and a blank one gives none without a
// search. An item found that is not a pump module also gives none.
TCatPumpModuleItem *TDM_CatPumpModules::FindPumpModule(const QString &displaySymbol) const
{
    if (displaySymbol.trimmed().isEmpty())
        return nullptr;
    return dynamic_cast<TCatPumpModuleItem *>(FindByDisplaySymbol(displaySymbol.trimmed()));
}

TCatPumpModuleItem *TDM_CatPumpModules::GetCurrentModule() const
{
    return dynamic_cast<TCatPumpModuleItem *>(R_CatItem()->LinkedObject());
}

void TDM_CatPumpModules::ShowItem(TCatItem *item)
{
    // Must come first: GetCurrentModule below reads this link. An item of another class, or none,
    // leaves the module null and so clears the pump record.
    R_CatItem()->LinkObject(item);
    const TCatPumpModuleItem *module = GetCurrentModule();
    // The count is tested so that GetPump(0) is not asked of a module without pumps.
    R_COPump->LinkObject(module && module->GetPumpCount() > 0 ? module->GetPump(0) : nullptr);
    // Comes last, so that views asking again already get the pumps of the new item.
    TD_COPumps->ResetViews();
}
