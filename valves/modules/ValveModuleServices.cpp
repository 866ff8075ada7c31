/*
 * Connects the valve, fitting, automation and system element catalogue modules to the interfaces
 * through which pipes, placed valves and room groups ask for them. The adapter objects hold no
 * state and fetch the module they need at call time, so they may be installed before the modules
 * exist and answer null or an empty text while there is none. InstallValveModuleServices puts
 * these adapters, the select list function and two fitting hooks into the shared slots; calling it
 * again leaves filled slots alone.
 */
#include "valves/modules/ValveModuleServices.h"

#include "catalogue/catalogues/CustomCat.h"
#include "pipes/CatPipesModule.h"
#include "pipes/PipeSeams.h"
#include "pipes/PipeValveModules.h"
#include "project/items/DatReceiver.h"
#include "records/lookups/LookUp.h"
#include "valves/items/CatDztItem0.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittItemRecords.h"
#include "valves/modules/CatFittModule.h"
#include "valves/placed/PlacedValveServices.h"
#include "rooms/groups/DatRoomGroups.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/coils/ManifoldSelectListSeam.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "valves/items/ValveTypes.h"

namespace {

class TModulesForPipes : public TPipeValveModules {
public:
    TCatItem *FindValve(const QString &displaySymbol) const override
    {
        TCatDztOrFittItem0 *item = nullptr;
        TDM_CatDzt *valves = DM_CatDzt();
        // The out parameter counts only when the find reports success; on a miss null is answered
        // whatever it holds.
        return valves && valves->FindDztCatItem(displaySymbol, item) ? item : nullptr;
    }
    TCatItem *FindFitting(const QString &displaySymbol) const override
    {
        TCatItem *item = nullptr;
        TDM_CatFitt *fittings = DM_CatFitt();
        return fittings && fittings->FindFittItemByDisplaySymbol(displaySymbol, item) ? item : nullptr;
    }
    TCustomLookUp *ValveTypes() const override
    {
        TDM_CatDzt *valves = DM_CatDzt();
        return valves ? valves->LUp_Types : nullptr;
    }
    TCustomLookUp *FittingTypes() const override
    {
        TDM_CatFitt *fittings = DM_CatFitt();
        return fittings ? fittings->Cat()->GetItemsTypeLookUp() : nullptr;
    }
    QString ManifoldKindName() const override
    {
        TDM_CatDzt *valves = DM_CatDzt();
        return valves ? valves->GetPipeManifoldDisplaySymbol() : QString();
    }
    TQXDBRecord *ConnSystemRecord() const override
    {
        TDM_CatFitt *fittings = DM_CatFitt();
        TCatFittItemRecords *records = fittings ? TCatFittItemRecords::Of(fittings) : nullptr;
        // Needs both the module and its item records; either may be missing.
        return records ? records->R_ConnSystem : nullptr;
    }
    TCustomCat *SourceCatalogue(TPipeEmbeddedKind kind) const override
    {
        // Valves belong to another module and are handled first, so a missing fitting module does
        // not hide the valve catalogue.
        if (kind == TPipeEmbeddedKind::Valves) {
            TDM_CatDzt *valves = DM_CatDzt();
            return valves ? valves->Cat() : nullptr;
        }
        TDM_CatFitt *fittings = DM_CatFitt();
        if (!fittings)
            return nullptr;
        switch (kind) {
        case TPipeEmbeddedKind::Fittings: return fittings->Cat();
        case TPipeEmbeddedKind::Connections: return fittings->CatConn();
        // Takes in every kind not named above, so a new embedded kind would silently get the set
        // catalogue unless it has its own case.
        default: return fittings->CatSet();
        }
    }
};

class TModulesPlacedServices : public TPlacedValveServices {
public:
    TCatItem *FindDztCatItem(const QString &symbol) const override
    {
        TCatDztOrFittItem0 *item = nullptr;
        TDM_CatDzt *valves = DM_CatDzt();
        return valves && valves->FindDztCatItem(symbol, item) ? item : nullptr;
    }
    TCustomLookUp *SelectionLookUpOfType(qint32 typExt) const override
    {
        TDM_CatDzt *valves = DM_CatDzt();
        return valves ? valves->FindSelectionLookUp(typExt) : nullptr;
    }
    bool IsReceiver(const TDatProjectItem *item) const override
    {
        // The cast also answers false for a null item.
        return dynamic_cast<const TDatReceiverCustom *>(item) != nullptr;
    }
    TLinesItem *FindValvePicture(const QString &symbol) const override
    {
        TDM_CatDzt *valves = DM_CatDzt();
        // The symbol is trimmed for the search as well, so " AB " is looked up as "AB"; a blank
        // one is not looked up.
        return valves && !symbol.trimmed().isEmpty() ? valves->CatPictures()->FindBySymbol(symbol.trimmed(), true)
                                                     : nullptr;
    }
    TCatItem *DefaultDirectItem(qint32 typ) const override
    {
        TDM_CatDzt *valves = DM_CatDzt();
        return valves ? valves->DefaultDirectItem(typ) : nullptr;
    }
};

} // namespace

TPipeValveModules &ValveModulesForPipes()
{
    // Made at the first call and kept to the end of the program, so the pointer put into the slot
    // stays valid.
    static TModulesForPipes modules;
    return modules;
}

TPlacedValveServices &ValveModulesPlacedServices()
{
    static TModulesPlacedServices services;
    return services;
}

QList<qint32> ManifoldFlat2Types()
{
    QList<qint32> types;
    // The codes follow the order of the family table, and a family absent from it adds nothing. A
    // code in both families would be listed twice.
    for (const TValveTypeFamily &family : ValveTypeFamilies())
        if (family.Name == QLatin1String("SLUp_RozdzielaczeMieszk") ||
            family.Name == QLatin1String("SLUp_RozdzielaczePara"))
            types.append(QList<qint32>(family.Codes.begin(), family.Codes.end()));
    return types;
}

void ShowRoomGroupSelectList(TCustomQXField *, qint32 kind, const QString &producer, QObject *control,
                             const std::function<void(const QString &)> &setText, const QString &text)
{
    // Kinds without a case, and kinds whose module is missing, open no list, and setText is then
    // not called.
    switch (kind) {
    case 0: // radiator manifold
    case 2: // underfloor manifold
        if (TDM_CatDzt *valves = DM_CatDzt())
            valves->ShowSelectPullDown(control, text, ManifoldFlat2Types(), producer, setText);
        break;
    case 4: // automation system: no type restriction
        if (TDM_CatAutomationSystems *systems = DM_CatAutomationSystems())
            systems->PopupSelectList(control, 0, producer, 0, 0, setText, nullptr, text);
        break;
    case 1: // radiator cabinet
    case 3: // underfloor cabinet
        if (TDM_CatUFSystemElements *elements = DM_CatUFSystemElements())
            elements->PopupSelectListForTypes(control, 0, producer, 0, 0, setText,
                                              {TCatSzafkaDoRozdzielaczyItem::KTyp}, text);
        break;
    default:
        break;
    }
}

void InstallValveModuleServices()
{
    // The accessor answers a reference to the slot itself, so the assignment installs the function
    // for later callers.
    if (!TDM_DatRoomGroups::DefaultSelectList())
        TDM_DatRoomGroups::DefaultSelectList() = ShowRoomGroupSelectList;
    if (!SettingsSelectList())
        SettingsSelectList() = ShowRoomGroupSelectList;
    // Slots already filled (a test's doubles) are left as they are.
    if (!PipeValveModules())
        SetPipeValveModules(&ValveModulesForPipes());
    if (!PlacedValveServices())
        SetPlacedValveServices(&ValveModulesPlacedServices());
    TPipeCatalogueHooks &hooks = PipeCatalogueHooks();
    // Each hook is tested on its own, so one already set does not keep the other from being
    // filled. The function captures nothing and asks for the fitting module when it is called, not
    // when it is installed.
    if (!hooks.FindFitting)
        hooks.FindFitting = [](const QString &symbol) -> TCatItem * {
        TCatItem *item = nullptr;
        TDM_CatFitt *fittings = DM_CatFitt();
        return fittings && fittings->FindFittItem(symbol, item) ? item : nullptr;
    };
    if (!hooks.FindConn)
        hooks.FindConn = [](const QString &symbol) -> TCatItem * {
        TCatItem *item = nullptr;
        TDM_CatFitt *fittings = DM_CatFitt();
        return fittings && fittings->FindConnItem(symbol, item) ? item : nullptr;
    };
}
