/*
 * Sets up and serves the valve catalogue in two forms, the editable Cat() and the indexed
 * IndCat(), together with type look-ups, selection lists and calculation parameters. The
 * constructor's order matters: the look-ups must exist before the item records and catalogues
 * receive them, and the module registers as current before it loads anything. Parameter changes
 * flow through PassCalcParams into the shared ValveCatalogueOptions(), and only the current module
 * may write there. Symbol searches try the pipe, then the fittings, then this catalogue, while
 * direct entries are tried as KV, DP and DZT in turn. Project settings are streamed as the
 * parameter record followed by the selection group, so loading and storing must keep the same
 * order.
 */
#include "valves/modules/CatDztModule.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/ReplaceItems.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "catalogue/modules/CatWindowSettings.h"
#include "project/parts/CatalogueRecordFields.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "valves/kinds/CatDZTdPContrItem.h"
#include "valves/kinds/CatDzt1PipeKvItem.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "valves/kinds/CatDztFMItem.h"
#include "valves/items/CatDztItem0.h"
#include "records/fields/QXFieldCore.h"
#include "valves/modules/CatDztItemRecords.h"
#include "valves/kinds/CatDztOrificeItem.h"
#include "valves/kinds/CatDztRQItem.h"
#include "valves/kinds/CatDztTVCyrKvItem.h"
#include "valves/kinds/CatDztRKvItem.h"
#include "valves/kinds/CatDztSeriesItem.h"
#include "valves/modules/CatFittModule.h"
#include "valves/placed/DirectEntries.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "valves/modules/ValveDrawingServices.h"
#include "valves/items/ValveTypes.h"

#include <QPointer>
#include <algorithm>
#include "lib/system/LiveInstances.h"

namespace {

// The caption of the new-valve dialog.
constexpr qint64 KNewValveCaptionText = 198973;

constexpr qint32 TextEntryForms = 198739; // "Geben Sie Werte in Form von: KV = 2, DZT = 5 oder DP = 350."
constexpr qint32 TextKvUnit = 69199;      // "m!+3!-/h"
constexpr qint32 TextPa = 69202;          // "Pa"
constexpr qint32 KTypKv = 106;
constexpr qint32 KTypDp = 121;
constexpr qint32 KTypZeta = 122;

// The function-local static is built on the first call, so it does not depend on the order in
// which other static objects start up. The constructor adds each module here and the destructor
// takes it out.
TLiveInstancesOf<TDM_CatDzt> &CurrentModule()
{
    static TLiveInstancesOf<TDM_CatDzt> module;
    return module;
}

// The numbers are default, minimum, maximum, decimals and step. For PF_XpTvcyrMax, 5, 2, 30, 1, 1
// means a default of 5 K within 2 to 30, one decimal and steps of 1. With empty units the field's
// unit text is left untouched.
TDataFloatField *Real(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption, const QString &units,
                      double defaultValue, double min, double max, int decimals, double step)
{
    auto *field = NewDataFloatPartField(owner, record, name, caption, defaultValue, min, max, decimals, step);
    if (!units.isEmpty())
        field->SetUnitsText(units);
    return field;
}

} // namespace

// One static object serves all callers and GetFileVerInfo returns the same one, so a change made
// through the reference is seen everywhere.
TFileVerInfo &ValveCatalogueVerInfo()
{
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDDZT1.64"), QStringLiteral("TOVCDDZT1.63"),
                                         QStringLiteral("TOVCDDZT1.62"), QStringLiteral("TOVCDDZT1.61"),
                                         QStringLiteral("TOVCDDZT1.60")});
    return info;
}

TDM_CatDzt *DM_CatDzt() { return CurrentModule().Current(); }

// The function stays empty until it is assigned, and the constructor tests it before the call, so
// a module can be made without item windows. It is read once at the end of construction; assigning
// it later does not reach modules that already exist.
std::function<void(TDM_CatDzt &)> &TDM_CatDzt::FormsInstaller()
{
    static std::function<void(TDM_CatDzt &)> installer;
    return installer;
}

TDM_CatDzt::TDM_CatDzt(QObject *owner)
    : TDM_CatCustomWithBloAndPic(owner)
    , FDirectEntryDefault(QStringLiteral("KV="))
{
    setObjectName(QStringLiteral("DM_CatDzt"));
    ItemRecords = new TCatDztItemRecords(this);
    const QString caption = QStringLiteral("Armaturenkatalog");
    // Both forms stand for the same file, so they must agree on caption, Id and file name.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())}) {
        cat->SetCaption(caption);
        cat->SetId(12);
        cat->SetFileName(QStringLiteral("Armatura.dzt"));
    }
    Cat()->SetAllowDuplicates(false);
    CatBlocks()->SetCaption(QStringLiteral("Armaturenkatalog - Blöcke"));
    CatBlocks()->SetAllowDuplicates(true);
    CatBlocks()->SetFileName(QStringLiteral("Armatura.sbl"));
    CatPictures()->SetCaption(QStringLiteral("Armaturenkatalog - Bilder"));
    CatPictures()->SetId(120);
    CatPictures()->SetFileName(QStringLiteral("Ksztaltki.sbl"));
    ChooseCompanionFileNames();

    // LUp_Types and LUp_TypesExt are null and Families is empty until this has run, so the
    // hand-over to ItemRecords has to follow it.
    BuildLookUps();
    ItemRecords->SetTypeLookUps(LUp_Types, LUp_TypesExt);
    ItemRecords->SetManifold2TypesLookUp(Family(QStringLiteral("SLUp_Manifold2Types")));
    // Block and picture symbols pick from their catalogues, built-in valves from this one.
    ItemRecords->Field("PF_BlockForPlanSymbol")->SetCat(CatBlocks());
    ItemRecords->Field("PF_BlockForDiagramSymbol")->SetCat(CatBlocks());
    ItemRecords->Field("PF_PictureSymbol")->SetCat(CatPictures());
    ItemRecords->AnyField("PF_ManifoldAddDztCatItemSymbol")->SetCat(Cat());
    ItemRecords->AnyField("PF_SeriesItemSymbol")->SetCat(Cat());
    // Prices are in the program's catalogue currency.
    for (const char *price : {"PF_DnPrice", "PF_PresetPrice", "PF_OrificePrice", "PF_TPrice", "PF_Preset1PipePrice",
                              "PF_PresetRQPrice", "PF_PresetSdPPrice", "PF_PresetRQTPrice"})
        SetPriceUnits(ItemRecords->AnyField(price));
    for (const char *manifold : {"PF_TopManifoldSymbol", "PF_BottomManifoldSymbol"})
        ItemRecords->AnyField(manifold)->SetCat(Cat());
    // The module joins CurrentModule() only further down, so the parameters set here still have to
    // be passed on by the later PassCalcParams call.
    BuildCalcParams();
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())}) {
        cat->SetItemsTypeLookUp(LUp_Types);
        // Finds asked of either catalogue go through the pipe, fitting and valve search of
        // FindCatItemEx. The item is overwritten in every case, with null when nothing is found.
        // The lambda holds this, so it must not be called once the module is gone.
        cat->OnFindCatItemEx = [this](const QString &symbol, const QString &pipeSymbol, TCatItem *&item) {
            item = FindCatItemEx(symbol, pipeSymbol);
        };
    }
    FKvItem = std::make_unique<TCatDztSetKvItem>(KTypKv);
    FDpItem = std::make_unique<TCatDztSetKvItem>(KTypDp);
    FDztItem = std::make_unique<TCatDztSetKvItem>(KTypZeta);
    // Replaces the literal from the initialiser list with the type table's own text for type 106.
    FDirectEntryDefault = ValveTypeTextId(KTypKv);

    // From here on DM_CatDzt() can lead to this module, which matters for code run by the loading
    // steps below. PassCalcParams also needs the registration, since it returns early for a module
    // that is not current.
    CurrentModule().Add(this);
    DataModuleCreate();
    // The extended windows are off unless the user's settings say otherwise.
    LoadExtendedWindowSettings(*this, false);
    LoadBlocksCat();
    // The drawing services may be absent; the picture catalogues are then simply not registered.
    if (TValveDrawingServices *drawing = ValveDrawingServices()) {
        drawing->RegisterPicturesCatalogue(QStringLiteral("DZTBLO"), IndCatBlocks());
        drawing->RegisterPicturesCatalogue(QStringLiteral("DZTPIC"), IndCatPictures());
    }
    // Replaces whatever an earlier module left in the shared options with this module's values.
    PassCalcParams();
    // Kept last so that the installer meets a module whose look-ups, records, parameters and
    // catalogues are all in place.
    if (FormsInstaller())
        FormsInstaller()(*this);
}

TValveBlocks TDM_CatDzt::Blocks() const { return TValveBlocks(CatBlocks(), CatPictures(), LUp_Types); }

// If module A was made before B, deleting B makes A current again, and A's parameters refill the
// shared options. Only when no module is left does the rest of the destructor run.
TDM_CatDzt::~TDM_CatDzt()
{
    // An earlier module still alive is current again.
    if (!CurrentModule().LeaveLast(this, [](const auto &earlier) { earlier.PassCalcParams(); }))
        return;
    // Without the module the valve items read the defaults again.
    const TValveCatalogueOptions defaults;
    // These are the same five members that PassCalcParams writes. A parameter added there needs
    // its reset here too, or its last value would outlive the module.
    TValveCatalogueOptions &options = ValveCatalogueOptions();
    options.NoSelNeedOrder = defaults.NoSelNeedOrder;
    options.NoSelRemoved = defaults.NoSelRemoved;
    options.NoSelNotRecommend = defaults.NoSelNotRecommend;
    options.XpTvcyrMax = defaults.XpTvcyrMax;
    options.dPmaxRadValveNoiseErr = defaults.dPmaxRadValveNoiseErr;
}

TFileVerInfo &TDM_CatDzt::GetFileVerInfo() const { return ValveCatalogueVerInfo(); }

// LUp_Types is filled first because the family sub-look-ups are set up over it. Every family gets
// an entry in Families, but only one that names a selection list gets an entry in Selections. The
// indexes therefore need not match: if the first family has no list, Selections[0] belongs to
// Families[1]. Look entries up by name instead.
void TDM_CatDzt::BuildLookUps()
{
    LUp_Types = new TLookUp(this);
    LUp_Types->setObjectName(QStringLiteral("LUp_Types"));
    ValveTypes().FillLookUp(*LUp_Types);
    LUp_TypesExt = new TLookUp(this);
    LUp_TypesExt->setObjectName(QStringLiteral("LUp_TypesExt"));
    ValveTypesExt().FillLookUp(*LUp_TypesExt);
    LUp_Dn = NewPartLookUp(this, "LUp_Dn", {});
    for (const TValveTypeFamily &family : ValveTypeFamilies()) {
        auto *sub = new TSubLookUp(this);
        SetUpFamilySubLookUp(*sub, LUp_Types, family);
        Families.append(sub);
        if (family.SelectionList.isEmpty())
            continue;
        auto *list = new TCatLookUp(this);
        list->setObjectName(family.SelectionList);
        list->SetCat(IndCat());
        list->SetSubLookUp(sub);
        // Group membership is what lets FindSelectionLookUp reach the list and what gets its
        // selection stored with the project.
        list->SetLookUpGroup(LUpG_AllSelections());
        Selections.append(list);
    }
}

void TDM_CatDzt::BuildCalcParams()
{
    TQXDBRecord *p = R_CalcParams();
    p->BeginLoading();
    auto flag = [this, p](const char *name, const char *caption) {
        auto *field = NewPartField<TDataBooleanField>(this, p, name, QString::fromUtf8(caption));
        field->SetAsBoolean(true);
        // The handler is attached after the value is set, so creating a flag does not call
        // PassCalcParams while later parameter fields are still null.
        field->OnChange = [this](TCustomQXField *) { PassCalcParams(); };
        return field;
    };
    PF_NoSelNeedOrder = flag("PF_NoSelNeedOrder", "Keine nur auf Bestellung erhältlichen Armaturen auswählen");
    PF_NoSelRemoved = flag("PF_NoSelRemoved", "Keine aus der Produktion zurückgezogenen Armaturen auswählen");
    PF_NoSelNotRecommend =
        flag("PF_NoSelNotRecommend", "Keine vom Produzenten nicht empfohlenen Armatureneinstellungen auswählen");
    PF_XpTvcyrMax = Real(this, p, "PF_XpTvcyrMax", QStringLiteral("Maximale Abweichung X!-p!= für Thermostatventile"),
                         QStringLiteral("K"), 5, 2, 30, 1, 1);
    PF_XpTvcyrMax->SetHint(QStringLiteral(
        "Maximale Xp-Abweichung für Thermostatventile für die Regelung der Warmwasserzirkulation. Der empfohlene Wert "
        "beträgt 5 K. Höhere Werte bewirken zwar eine Reduzierung des Widerstands der Thermostatventile, jedoch auf "
        "Kosten der Regelgenauigkeit."));
    const QString kPa = QStringLiteral("kPa");
    PF_dPmaxErr = Real(this, p, "PF_dPmaxErr", QStringLiteral("!^D!~p!-max!+"), kPa, 60, 10, 100, 0, 1);
    PF_dPmaxErr->SetHint(QStringLiteral("Druckverlust, bei dem der Fehler für hohen Widerstand erzeugt wird, [%U]."));
    PF_dPmaxNoiseErr = Real(this, p, "PF_dPmaxNoiseErr", QStringLiteral("!^D!~p!-max,noise!+"), kPa, 35, 10, 100, 0, 1);
    PF_dPmaxRadValveNoiseErr =
        Real(this, p, "PF_dPmaxRadValveNoiseErr", QStringLiteral("!^D!~p!-max,rad.noise!+"), kPa, 35, 10, 100, 0, 1);
    // The handlers are attached only once all four fields exist, because PassCalcParams reads
    // through the field pointers.
    for (TDataFloatField *field : {PF_XpTvcyrMax, PF_dPmaxErr, PF_dPmaxNoiseErr, PF_dPmaxRadValveNoiseErr})
        field->OnChange = [this](TCustomQXField *) { PassCalcParams(); };
    FinishPartRecord(p);
    // Gives a new module the same starting state as a cleared project. It needs both the flag
    // fields and Selections, so it cannot move ahead of them or ahead of BuildLookUps.
    ClearProjectSettings();
}

// Compares object names exactly, including case, and returns null for an unknown name.
TSubLookUp *TDM_CatDzt::Family(const QString &name) const
{
    for (TSubLookUp *sub : Families)
        if (sub->objectName() == name)
            return sub;
    return nullptr;
}

// The names are those BuildLookUps took from the type table, so a family without a selection list
// cannot be found here.
TCatLookUp *TDM_CatDzt::SelectionList(const QString &name) const
{
    for (TCatLookUp *list : Selections)
        if (list->objectName() == name)
            return list;
    return nullptr;
}

void TDM_CatDzt::PassCalcParams() const
{
    // An older module can still be alive and have its fields edited; without this test it would
    // overwrite the options of the current one.
    if (!CurrentModule().IsCurrent(this))
        return;
    // PF_dPmaxErr and PF_dPmaxNoiseErr are not part of this hand-over. Their values stay in the
    // fields, although changing them also triggers this method.
    TValveCatalogueOptions &options = ValveCatalogueOptions();
    options.NoSelNeedOrder = PF_NoSelNeedOrder->GetAsBoolean();
    options.NoSelRemoved = PF_NoSelRemoved->GetAsBoolean();
    options.NoSelNotRecommend = PF_NoSelNotRecommend->GetAsBoolean();
    options.XpTvcyrMax = PF_XpTvcyrMax->GetAsFloat();
    options.dPmaxRadValveNoiseErr = PF_dPmaxRadValveNoiseErr->GetAsFloat();
}

// ------------------------------------------------------------------ catalogue files

void TDM_CatDzt::LoadCatalogues(bool sorted)
{
    // The old contents go before the sort flag is set, so the flag applies to what is loaded next.
    // The qualified calls run the base class versions directly, without virtual dispatch.
    TDM_CustomDatCat::ClearCatalogues();
    Cat()->SetSorted(sorted);
    TDM_CustomDatCat::OpenIndexedCatalogue(sorted);
    // Only three extended types are kept in the valve catalogue.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())})
        for (qint32 i = 0; i < cat->GetCount(); ++i)
            if (TCatItem *item = cat->GetCatItem(i))
                ClearUnknownTypExt(*item);
    // The pictures are loaded again in every case here, whereas LoadPicturesCatalogue loads them
    // only when CatPictures() says it needs it.
    CatPictures()->Clear(false);
    CatPictures()->SetSorted(true);
    IndCatPictures()->Clear(false);
    LoadPicturesCat();
}

// The argument has no effect. The indexed pictures are emptied whether or not a load follows.
void TDM_CatDzt::LoadPicturesCatalogue(bool)
{
    IndCatPictures()->Clear(false);
    if (CatPictures()->NeedsLoading())
        LoadPicturesCat();
}

// Applies the same ClearUnknownTypExt step as LoadCatalogues, but only to Cat(), since IndCat() is
// not touched here.
void TDM_CatDzt::LoadEditableCatalogue(bool sorted)
{
    TDM_CustomDatCat::LoadCatalogue(sorted);
    for (qint32 i = 0; i < Cat()->GetCount(); ++i)
        if (TCatItem *item = Cat()->GetCatItem(i))
            ClearUnknownTypExt(*item);
}

TCustomCat *TDM_CatDzt::GetMaterialsCatalogue()
{
    if (!Cat()->GetNotLoaded())
        return Cat();
    // LoadCatalogues also empties Cat(), but this point is reached only while Cat() is not loaded,
    // so no edited items are lost. The first call may therefore read files, while later ones reuse
    // the index.
    if (IndCat()->GetNotLoaded())
        LoadCatalogues(true);
    return IndCat();
}

// ------------------------------------------------------------------ finds

bool TDM_CatDzt::FindDztCatItem(const QString &displaySymbol, TCatDztOrFittItem0 *&item) const
{
    item = nullptr;
    if (IsBlankText(displaySymbol))
        return false;
    // Surrounding blanks are ignored. An item of another class that carries this display symbol
    // fails the cast and counts as not found, so the caller gets null and false together.
    item = dynamic_cast<TCatDztOrFittItem0 *>(FindByDisplaySymbol(displaySymbol.trimmed()));
    return item;
}

bool TDM_CatDzt::FindCatItem(const QString &symbol, TCatItem *&item) const
{
    // Searches by symbol, not by display symbol as FindDztCatItem does; a blank symbol gives null
    // without a search.
    item = IsBlankText(symbol) ? nullptr : FindBySymbol(symbol.trimmed());
    return item;
}

bool TDM_CatDzt::FindFittItem(const QString &symbol, TCatItem *&item) const
{
    // Set first so that the caller gets null even when there is no fitting module and the search
    // below is skipped.
    item = nullptr;
    TDM_CatFitt *fittings = DM_CatFitt();
    return fittings && fittings->FindFittItem(symbol, item);
}

bool TDM_CatDzt::FindFittItemByDisplaySymbol(const QString &symbol, TCatItem *&item) const
{
    item = nullptr;
    TDM_CatFitt *fittings = DM_CatFitt();
    return fittings && fittings->FindFittItemByDisplaySymbol(symbol, item);
}

// The pipe symbol decides the path. If it is blank or unknown, or there is no pipe module, the
// search goes on to the fittings and then to this catalogue.
TCatItem *TDM_CatDzt::FindCatItemEx(const QString &symbol, const QString &pipeSymbol) const
{
    if (!IsBlankText(pipeSymbol))
        if (TDM_CatPipes *pipes = DM_CatPipes()) {
            TCatPipeItem *pipe = nullptr;
            if (pipes->FindPipeCatItemBySymbol(pipeSymbol, pipe) && pipe) {
                if (TCatItem *item = pipe->FindValveItem(symbol))
                    return item;
                // Once the pipe is known its answer is final: null is returned from here without
                // trying the fittings or valves, even if they hold the same symbol.
                return pipe->FindEmbeddedItem(symbol);
            }
        }
    TCatItem *item = nullptr;
    // Fittings come before valves, so a symbol present in both catalogues yields the fitting.
    if (FindFittItem(symbol, item))
        return item;
    FindCatItem(symbol, item);
    return item;
}

TCustomLookUp *TDM_CatDzt::FindSelectionLookUp(qint32 typ) const { return LUpG_AllSelections()->FindLookUpWithId(typ); }

// The argument order changes on the way: excluded and required come last here but stand before the
// callback in PopupSelectListForTypes. Both are quint32, so swapping them would compile without
// complaint.
void TDM_CatDzt::ShowSelectPullDown(QObject *control, const QString &text, const QList<qint32> &types,
                                    const QString &producer, const TSymbolCallback &setText, quint32 excluded,
                                    quint32 required)
{
    // An empty fill with the producer fills again for every producer.
    PopupSelectListForTypes(control, 0, producer, excluded, required, setText, types, text);
}

QString TDM_CatDzt::GetPipeManifoldDisplaySymbol()
{
    // Only a non-empty result is kept, so a failed search is repeated on the next call. Once
    // found, the text stays for the life of the module, even if the catalogue is loaded again.
    if (FPipeManifoldSymbol.isEmpty()) {
        TCatItem *item = nullptr;
        if (FindCatItem(QStringLiteral("ROZDZIEL RUR"), item))
            FPipeManifoldSymbol = item->GetDisplaySymbol();
    }
    return FPipeManifoldSymbol;
}

// The module keeps ownership, so the pointer is valid only as long as the module lives. Types
// other than 106, 121 and 122 give null.
TCatDztSetKvItem *TDM_CatDzt::DefaultDirectItem(qint32 typ) const
{
    switch (typ) {
    case KTypKv: return FKvItem.get();
    case KTypDp: return FDpItem.get();
    case KTypZeta: return FDztItem.get();
    default: return nullptr;
    }
}

// ------------------------------------------------------------------ direct entries

void TDM_CatDzt::GetDirectEntryDisplayText(const QString &text, bool &notParsed, QString &display) const
{
    notParsed = false;
    display.clear();
    // The bare prefix, in either case, is accepted as an entry without a number: notParsed stays
    // false and the display text stays empty. "DP=" and "DZT=" have no such exception and go to
    // the parsers.
    if (text.toUpper() == QLatin1String("KV="))
        return;
    double value = UndefReal;
    if (ParseKvEntry(text, false, nullptr, value)) {
        // A KV entry with the value 2 is shown as "k!-V!==", the formatted 2, a blank and the unit
        // text "m!+3!-/h". The formatted number is trimmed so that no padding gets between the
        // parts.
        display = QStringLiteral("k!-V!==") + FormatKvValue(value).trimmed() + QLatin1Char(' ')
                  + LoadNumberedText(TextKvUnit);
    } else if (ParseDpEntry(text, false, nullptr, value)) {
        display = QStringLiteral("!^D!~p=") + FormatDpValue(0, value).trimmed() + QLatin1Char(' ')
                  + LoadNumberedText(TextPa);
    } else if (ParseDztEntry(text, false, nullptr, value)) {
        // Unlike the other two kinds, this value is shown without a unit.
        display = QStringLiteral("!^z!~=") + FormatDztValue(value).trimmed();
    } else {
        notParsed = true;
    }
}

quint8 TDM_CatDzt::CheckDirectEntryText(const QString &text, bool showMessages, TFieldVariables *variables) const
{
    // Only what the parsers find for this text counts, not what an earlier check left behind.
    ClearCheckResult();
    LastCheckResult().Message.clear();
    if (IsBlankText(text))
        return 0;
    double value = UndefReal;
    // The first parser that accepts the text ends the chain. A valid DP entry has already been
    // refused by ParseKvEntry by then, so the check result is cleared again to drop anything that
    // attempt left behind.
    if (ParseKvEntry(text, false, variables, value) || ParseDpEntry(text, false, variables, value)
        || ParseDztEntry(text, false, variables, value)) {
        ClearCheckResult();
        return 0;
    }
    TCheckResult &check = LastCheckResult();
    // Read before SetMessage below, so the returned code reflects the parsers' result and not the
    // message added here.
    const qint32 code = check.Code();
    // Keeps the code within the quint8 range and away from 0, which means valid. A code of 255
    // passes through, while 0, -1 or 256 becomes 5; a plain cast would turn 256 into 0 and report
    // a bad entry as good.
    const quint8 result = code > 0 && code < 256 ? quint8(code) : 5;
    // The general hint about the entry forms is for text without a known prefix. With a prefix,
    // whatever the parsers reported is kept.
    if (EntryPrefixLength(text) == 0) {
        check.SetMessage(vkString, TextEntryForms, {});
        check.Failed = true;
    }
    if (showMessages)
        ReportCheckResult();
    return result;
}

// ------------------------------------------------------------------ new items

const QList<TNewCatItemRow> &TDM_CatDzt::NewItemRows()
{
    // The list order is the order handed to the dialog, not the Id order: the fourth row has Id
    // 13. Work with Id, never with the row's position.
    static const QList<TNewCatItemRow> rows = {
        {0, QStringLiteral("Armatura bez nastawy"), true},
        {1, QStringLiteral("Armatura bez nastawy kv =F(Q)"), true},
        {2, QStringLiteral("Armatura z nastawą wstępną"), true},
        {13, QStringLiteral("Armatura jednorurowa"), true},
        {10, QStringLiteral("Stapilizator !^D!~P"), true},
        {11, QStringLiteral("Stapilizator !^D!~PV"), true},
        {12, QStringLiteral("Regulator przepływu"), true},
        {16, QStringLiteral("Regulator przepływu i temperatury"), true},
        {3, QStringLiteral("Przepływomierz"), true},
        {4, QStringLiteral("Zawór termostatyczny do cyrkulacji CWU"), true},
        {5, QStringLiteral("Zawór termostatyczny mieszając do CWU"), true},
        {6, QStringLiteral("Regulator ciśnienia do ZW lub CW"), true},
        {7, QStringLiteral("Kryza"), true},
        {17, QStringLiteral("Kompensator mieszkowy"), true},
        {8, QStringLiteral("Typoszereg armatury"), true},
        {9, QStringLiteral("Zamieniacz"), true},
        {19, QStringLiteral("Rozdzielacz"), true},
        {18, QStringLiteral("Para rozdzielaczy"), true},
        {14, QString(), false},
        {15, QString(), false},
    };
    return rows;
}

// A new kind needs both a row in NewItemRows and a case in the switch. Ids 14 and 15 are stopped
// by the loop because their rows are disabled, and an Id without a case gives null.
TCatItem *TDM_CatDzt::NewItemOfId(qint32 id)
{
    for (const TNewCatItemRow &row : NewItemRows())
        if (row.Id == id && !row.Enabled)
            return nullptr;
    switch (id) {
    case 0: return new TCatDztKvItem;
    case 1: return new TCatDztKvFQItem;
    case 2: return new TCatDztRKvItem;
    case 3: return new TCatDztFMItem;
    case 4: return new TCatDztTVCyrKvItem;
    case 5: return new TCatDztTVMixCWUKvItem;
    case 6: return new TCatDztPRegItem;
    case 7: return new TCatDztOrificeItem;
    case 8: return new TCatDztSeriesItem;
    case 9: return new TCatReplaceItem;
    case 18: return new TCatDztManifold2Item;
    case 10: return new TCatDZTdPContrItem;
    case 11: return new TCatDztdPContrRKvItem;
    case 12: return new TCatDztRQItem;
    case 13: return new TCatDzt1PipeKvItem;
    case 16: return new TCatDztRQTItem;
    case 17: return new TCatDztCompensatorItem;
    case 19: return new TCatDztManifoldItem;
    default: return nullptr;
    }
}

TCatItem *TDM_CatDzt::CatGetNewItem()
{
    if (!NewItemChooser)
        return nullptr;
    const qint32 id = NewItemChooser(LoadNumberedText(KNewValveCaptionText), NewItemRows());
    // Only negative values mean Cancel; 0 is the Id of a real kind and must pass.
    if (id < 0)
        return nullptr;
    TCatItem *item = NewItemOfId(id);
    if (item) {
        // The owner is set first so that the item already knows its catalogue when AfterAddToCat
        // runs.
        item->SetOwnerCat(Cat());
        item->AfterAddToCat(Cat());
    }
    return item;
}

// ------------------------------------------------------------------ project settings

void TDM_CatDzt::ClearProjectSettings()
{
    R_CalcParams()->ClearFields(false, false);
    // The flags start as true through an explicit set in BuildCalcParams, not through a field
    // default, so clearing the record has to be followed by the same step.
    for (TCustomBooleanField *field : {PF_NoSelNeedOrder, PF_NoSelRemoved, PF_NoSelNotRecommend})
        field->SetAsBoolean(true);
    // std::as_const keeps the range-for from detaching the shared QList, which would copy it
    // needlessly.
    for (TCatLookUp *list : std::as_const(Selections)) {
        list->ClearSelection();
        list->Clear();
    }
    FDirectEntryDefault = ValveTypeTextId(KTypKv);
    PassCalcParams();
}

void TDM_CatDzt::LoadProjectSettings(TObjectStream &stream)
{
    // Done before any value is read, so that the loaded values do not meet a link from the
    // previous state.
    UnlinkCatItem();
    // The reading order mirrors StoreProjectSettings. Changing one without the other would make
    // the stream unreadable from this point on.
    R_CalcParams()->LoadFieldValues(stream);
    LUpG_AllSelections()->LoadFromStream(stream);
    // The default entry text is not part of the stream. It keeps its current value, and only a
    // blank one, which SetDirectEntryDefaultText allows, is replaced by the text of type 106.
    if (IsBlankText(FDirectEntryDefault))
        FDirectEntryDefault = ValveTypeTextId(KTypKv);
    // Brings the shared options in line with the loaded values, whether or not loading fired the
    // fields' OnChange.
    PassCalcParams();
}

void TDM_CatDzt::StoreProjectSettings(TObjectStream &stream)
{
    // Edits still pending in controls are posted to the fields first; otherwise the stored values
    // could lag behind what the user sees.
    R_CalcParams()->PostControlEdits();
    R_CalcParams()->StoreFieldValues(stream);
    LUpG_AllSelections()->StoreToStream(stream);
}
