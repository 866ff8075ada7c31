/*
 * Holds the project-wide radiator settings: calculation parameters in one record and default
 * values for radiators in a second one. The constructor builds the pick lists first, then the
 * record fields that use them, and finally announces the module as a live instance. Most defaults
 * are also mirrored into plain members; change handlers refresh a mirror before the settings are
 * checked again, and loading or clearing refreshes the mirrors together. The default radiator
 * steers which connection variants are accepted, and the producer of the default pipes steers
 * which manifold and cabinet are. Valves, pipes and cabinets are looked up by symbol in the
 * settings catalogues on demand, so missing catalogues simply give no item.
 */
#include "rooms/radiators/DatRadiatorsCommon.h"

#include "rooms/radiators/CalculatedValueText.h"

#include "catalogue/items/CatItem.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "project/document/CustomDat.h"
#include "project/document/DMDat.h"
#include "project/parts/CatalogueSelections.h"
#include "project/parts/PartFields.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/SettingsCatalogueSeam.h"

#include <QPointer>

#include <cmath>
#include "lib/system/LiveInstances.h"

namespace {

// Rejects infinities and NaN as well as the project's marker for an undefined number.
bool IsDefined(double value) { return !IsUndefinedReal(value) && std::isfinite(value); }

constexpr qint64 TextCalculatedShort = 3447;   // "Ber."
constexpr qint64 TextWrongConnVariant = 461031; // "Es wurde eine falsche Anschlussvariante ..."
constexpr qint64 TextManifoldProducer = 460549; // "Das Element !B%S!b der Firma !B%S!b entspricht nicht ..."

TLiveInstancesOf<TDM_DatRadiatorsCommon> &CurrentModule()
{
    // Built on first use, so the list exists whenever the first module is constructed or the
    // accessor is first called.
    static TLiveInstancesOf<TDM_DatRadiatorsCommon> module;
    return module;
}


// The field's own check, as the field would run it without a handler.
quint8 OwnCheck(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg)
{
    // Handlers that switch the default check off call this first and add their own conditions only
    // when it returns 0.
    return field->CheckTextByType(text, strict, showErrMsg);
}

TCatItem *FindValve(const QString &symbol)
{
    // Gives null without installed catalogues or for a blank symbol. Connection sets and manifolds
    // are looked up through here too, not only valves.
    TSettingsCatalogues *catalogues = SettingsCatalogues();
    return catalogues && !IsBlankText(symbol) ? catalogues->FindValve(symbol) : nullptr;
}

TCatItem *FindCabinet(const QString &symbol)
{
    TSettingsCatalogues *catalogues = SettingsCatalogues();
    return catalogues && !IsBlankText(symbol) ? catalogues->FindManifoldCabinet(symbol) : nullptr;
}

// Ignores case and surrounding blanks, so " Abc" equals "ABC". Two blank names also count as
// equal, so callers for which a blank producer means "unknown" must test that beforehand.
bool SameProducer(const QString &a, const QString &b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

} // namespace

TDM_DatRadiatorsCommon *DM_DatRadiatorsCommon() { return CurrentModule().Current(); }

// The mirrors start undefined and get their real values from CacheAll at the end of the body. The
// pick lists must be made before CreateCalcData and CreateDefData, which hand their pointers to
// the fields.
TDM_DatRadiatorsCommon::TDM_DatRadiatorsCommon(QObject *owner)
    : TDM_CustomDatSettingsItem(owner)
    , FDefModelTyp(UndefInt)
    , FDefNL(UndefReal)
    , FDefBeta2(UndefReal)
    , FDefBeta4(UndefReal)
    , FDefLmax(UndefReal)
    , FDefHmax(UndefReal)
    , FDefGmax(UndefReal)
    , FDefLByH(UndefReal)
    , FDefBeta1Pipe(UndefReal)
    , FDefLconnPipe(UndefReal)
    , FDefConn(UndefInt)
    , FDefConnectionSystem(UndefInt)
    , FDefHasTV(UndefInt)
    , FDefState(UndefInt)
{
    setObjectName(QStringLiteral("DM_DatRadiatorsCommon"));
    const QString standard = QStringLiteral("Standard");
    // Each entry is a shown text, a short id text and a numeric id. "Standard" carries the
    // undefined id, the same marker that a choice without an own entry holds, so the field's
    // default applies.
    LUp_ItemState = NewPartLookUp(this, "LUp_ItemState",
                                  {{standard, {}, UndefInt},
                                   {QStringLiteral("Geplant"), QStringLiteral("P"), 0},
                                   {QStringLiteral("Vorhanden"), QStringLiteral("I"), 1}});
    // The ids matter to PF_RadTVIncF: 0 hides the percentage field and 2 is the default choice.
    // Removing the entry with id 1 leaves both unchanged.
    LUP_RadTVIncF = NewPartLookUp(
        this, "LUP_RadTVIncF",
        {{standard, {}, UndefInt},
         {QStringLiteral("Heizkörperfläche nicht erhöhen."), {}, 0},
         {QStringLiteral("Zwiększaj z wyjątkiem pomieszczeń z nadwyżką mocy cieplnej !^F!~!-RH!=."), {}, 1},
         {QStringLiteral("Heizkörperfläche immer erhöhen."), {}, 2}});
    // The variant that spares rooms with surplus output is not offered.
    LUP_RadTVIncF->DeleteItemById(1);
    LUp_PipelinesSystem = NewPartLookUp(this, "LUp_PipelinesSystem",
                                        {{standard, {}, UndefInt},
                                         {QStringLiteral("T-Stück"), {}, 0},
                                         {QStringLiteral("Verteiler"), {}, 1}});
    LUp_ConnectionSystem = NewPartLookUp(this, "LUp_ConnectionSystem",
                                         {{QStringLiteral("Bezpośrednio"), {}, 0}, {QStringLiteral("Rurkami CU"), {}, 1}});
    // The id text is the number that lands in the temperature field. Both 55°C entries therefore
    // enter 55, and the heat source that was picked cannot be told from the value afterwards.
    LUp_Tsr = NewPartLookUp(this, "LUp_Tsr",
                            {{QStringLiteral("90°C (Kohle-Heizkessel)"), QStringLiteral("90"), 0},
                             {QStringLiteral("80°C (Gas- oder Öl-Heizkessel)"), QStringLiteral("80"), 1},
                             {QStringLiteral("75°C (Gas- oder Öl-Heizkessel)"), QStringLiteral("75"), 2},
                             {QStringLiteral("55°C (Kondensationsheizkessel)"), QStringLiteral("55"), 3},
                             {QStringLiteral("55°C (Wärmepumpe)"), QStringLiteral("55"), 4},
                             {QStringLiteral("50°C (Wärmepumpe)"), QStringLiteral("50"), 5},
                             {QStringLiteral("45°C (Wärmepumpe)"), QStringLiteral("45"), 6}});
    LUp_dTr = NewPartLookUp(this, "LUp_dTr",
                            {{QStringLiteral("20 K (Kohle-Heizkessel)"), QStringLiteral("20"), 0},
                             {QStringLiteral("20 K (Gas- oder Öl-Heizkessel)"), QStringLiteral("20"), 1},
                             {QStringLiteral("10 K(Kondensationsheizkessel)"), QStringLiteral("10"), 2},
                             {QStringLiteral("10 K (Wärmepumpe)"), QStringLiteral("10"), 3},
                             {QStringLiteral("5 K (Wärmepumpe)"), QStringLiteral("5"), 4}});
    // The id of an entry is the variant number itself, which lets the connection check pass it
    // straight to HasConnVariant.
    LUp_ConnTypes = NewPartLookUp(this, "LUp_ConnTypes", {{standard, {}, UndefInt}});
    for (int v = 0; v < KConnVariantCount; ++v)
        LUp_ConnTypes->AddNewItem(ConnVariantCode(v), ConnVariantCode(v), v);
    // Here too the id text is what the field receives: an inner wall and the position below the
    // ceiling both enter 1.10.
    LUp_Beta2Def = NewPartLookUp(this, "LUp_Beta2Def",
                                 {{standard, {}, UndefInt},
                                  {QStringLiteral("An Außenwand"), QStringLiteral("1.00"), 0},
                                  {QStringLiteral("An Innenwand"), QStringLiteral("1.10"), 1},
                                  {QStringLiteral("Unter Raumdecke"), QStringLiteral("1.10"), 2}});
    LUp_TVCheck = NewPartLookUp(this, "LUp_TVCheck",
                                {{standard, {}, UndefInt},
                                 {QStringLiteral("Ja"), QStringLiteral("T"), 1},
                                 {QStringLiteral("Nein"), QStringLiteral("N"), 0}});
    CatLUp_SV = NewSettingCatLookUp("CatLUp_SV");
    CatLUp_RV = NewSettingCatLookUp("CatLUp_RV");
    CatLUp_VKV = NewSettingCatLookUp("CatLUp_VKV");
    CatLUp_ZSPV = NewSettingCatLookUp("CatLUp_ZSPV");
    CatLUp_Manifold = NewSettingCatLookUp("CatLUp_Manifold");
    CatLUp_ManifoldFlat2 = NewSettingCatLookUp("CatLUp_ManifoldFlat2");
    CatLUp_ManifoldBox = NewSettingCatLookUp("CatLUp_ManifoldBox");

    CreateCalcData();
    CreateDefData();
    R_DrawData = NewPartRecord(this, "R_DrawData");
    FinishPartRecord(R_DrawData);
    AllowEmptySettings();
    // Fills the mirrors from the initial field values; from here on the change handlers keep them
    // up to date.
    CacheAll();
    // Done last, so that DM_DatRadiatorsCommon() cannot hand out this module before its fields and
    // mirrors exist.
    CurrentModule().Add(this);
}

TDM_DatRadiatorsCommon::~TDM_DatRadiatorsCommon()
{
    // Keeps the accessor from returning a module that is being destroyed.
    CurrentModule().Remove(this);
}

// Builds the record of calculation parameters. The three numbers after the unit are the default,
// the lowest and the highest value: PF_DefTs starts at 80 and accepts 35 to 150.
void TDM_DatRadiatorsCommon::CreateCalcData()
{
    R_CalcData = NewPartRecord(this, "R_CalcData");
    const auto recheck = [this](TCustomQXField *field) { OnChangeCheckGlobalData(field); };
    PF_ApproximateSelection = NewPartField<TDataBooleanField>(this, R_CalcData, "PF_ApproximateSelection",
                                                              QStringLiteral("Orientative Heizkörperauslegung"));
    PF_ApproximateSelection->OnChange = recheck;
    const QString degrees = QStringLiteral("°C");
    const QString kelvin = QStringLiteral("K");
    PF_DefTs = NewSettingReal(R_CalcData, "PF_DefTs", QStringLiteral("!^q!~!-s"), degrees, 80, 35, 150);
    PF_DefdT = NewSettingReal(R_CalcData, "PF_DefdT", QStringLiteral("!^Dq!~"), kelvin, 20, 5, 70);
    PF_ZRGDefTs = NewSettingReal(R_CalcData, "PF_ZRGDefTs", QStringLiteral("!^q!~!-s"), degrees, UndefReal, 35, 150);
    // Shown as 80 until a temperature is entered.
    PF_ZRGDefTs->SetDefaultValue(80);
    // Picking an entry enters its id text, so "80°C (Gas- oder Öl-Heizkessel)" puts 80 into the
    // field; any other temperature from 35 to 150 can still be held.
    PF_ZRGDefTs->SetLookUp(LUp_Tsr);
    PF_ZRGDefTs->SetLookUpReturnStr(TReturnStr::rsIdStr);
    PF_ZRGDefdT = NewSettingReal(R_CalcData, "PF_ZRGDefdT", QStringLiteral("!^Dq!~"), kelvin, UndefReal, 5, 70);
    PF_ZRGDefdT->SetLookUp(LUp_dTr);
    PF_ZRGDefdT->SetLookUpReturnStr(TReturnStr::rsIdStr);
    // Without an entry of its own the cooling follows the supply temperature: 75 gives 15 K, 55
    // gives 10 K. While no supply temperature is entered either, the result is 20 K.
    PF_ZRGDefdT->OnGetDefaultValue = [this](TCustomQXField *, double &value) {
        value = DefaultCoolingOf(PF_ZRGDefTs->GetAsFloat());
    };
    PF_Tsr_Trr = NewSupplyReturnTextField(R_CalcData, "PF_Tsr_Trr", PF_DefTs, PF_DefdT);
    PF_ZRG_Tsr_Trr = NewSupplyReturnTextField(R_CalcData, "PF_ZRG_Tsr_Trr", PF_ZRGDefTs, PF_ZRGDefdT);
    // A new supply temperature changes the default cooling although PF_ZRGDefdT itself was not
    // edited, so that field has to be redrawn: going from 80 to 55 turns a shown default of 20
    // into 10. The combined supply/return texts depend on both values and are redrawn before the
    // check.
    const auto refreshTexts = [this](TCustomQXField *field) {
        if (field == PF_ZRGDefTs)
            PF_ZRGDefdT->UpdateControls();
        PF_Tsr_Trr->UpdateControls();
        PF_ZRG_Tsr_Trr->UpdateControls();
        OnChangeCheckGlobalData(field);
    };
    for (TDataFloatField *field : {PF_DefTs, PF_DefdT, PF_ZRGDefTs, PF_ZRGDefdT})
        field->OnChange = refreshTexts;

    PF_RadTVIncF = NewSettingChoice(R_CalcData, "PF_RadTVIncF",
                             QStringLiteral("Vergrößerung der Heizkörper mit Thermostatventilen"), LUP_RadTVIncF, 2);
    PF_RadTVIncFProc = NewSettingReal(R_CalcData, "PF_RadTVIncFProc",
                               QStringLiteral("Heizkörper mit Thermostatventilen vergrößern um:"), QStringLiteral("%"),
                               15, 1, 50);
    PF_RadTVIncF->OnChange = [this](TCustomQXField *field) {
        // Only hides the percentage when the surface is not to be increased; the stored number
        // stays and reappears with the next other choice.
        PF_RadTVIncFProc->SetVisible(PF_RadTVIncF->GetAsInteger() != 0);
        OnChangeCheckGlobalData(field);
    };
    PF_RadTVIncFProc->OnChange = recheck;
    // This limit and the next one reach the rest of the program through CheckData, which copies
    // them to RadDTMin() and RadDTMax().
    PF_dTmin = NewSettingReal(R_CalcData, "PF_dTmin",
                       QStringLiteral("Minimale Abkühlung des Heizmediums im Wärmeabnehmer  !^Dq!~!-min!=, [K!=]."),
                       kelvin, 10, 5, 30);
    PF_dTmax = NewSettingReal(R_CalcData, "PF_dTmax",
                       QStringLiteral("Maximale Abkühlung des Heizmediums im Wärmeabnehmer  !^Dq!~!-max!=, [K!=]."),
                       kelvin, 40, 10, 60);
    PF_CResRadiatorLowTsErrtolerance =
        NewSettingReal(R_CalcData, "PF_CResRadiatorLowTsErrtolerance",
                QStringLiteral("Toleranz bei zu niedriger Vorlauftemperatur"), {}, -0.1, -1.1e17, 1.1e17, 1);
    // The value before the record is first cleared.
    PF_CResRadiatorLowTsErrtolerance->SetAsFloat(1);
    PF_MinQForAutoRadSelection = NewSettingReal(
        R_CalcData, "PF_MinQForAutoRadSelection",
        QStringLiteral("Minimaler Leistungsbedarf, bei dem vom Programm standardmäßig die Auswahl eines "
                       "!BKonvektionsheizkörpers!b markiert wird, [W!=]"),
        QStringLiteral("W"), 20, -1.1e17, 1.1e17);
    PF_dPmax = NewSettingReal(R_CalcData, "PF_dPmax", QStringLiteral("!^D!~p!-max!+"), QStringLiteral("Pa"), 20000, 1000,
                       100000);
    // Attached only after the start value above was set, so that assignment does not run the
    // handler during construction.
    for (TDataFloatField *field : {PF_dTmin, PF_dTmax, PF_CResRadiatorLowTsErrtolerance, PF_MinQForAutoRadSelection,
                                   PF_dPmax})
        field->OnChange = recheck;
    FinishPartRecord(R_CalcData);
}

// Builds the record of defaults for radiators, with the handlers that tie the fields together:
// radiator to connection, and pipes to manifold and cabinet.
void TDM_DatRadiatorsCommon::CreateDefData()
{
    R_DefData = NewPartRecord(this, "R_DefData");
    // Each default is mirrored into the module, then the page is checked again.
    const auto cached = [this](auto store) {
        // The returned handler carries its own copies of the module pointer and of the store step,
        // so it stays valid after this function ends. Storing comes first because whatever the
        // check reads from the mirrors must already be the new value.
        return [this, store](TCustomQXField *field) {
            store();
            OnChangeCheckGlobalData(field);
        };
    };
    PF_DefDisplaySymbol = NewPartField<TDataStringField>(this, R_DefData, "PF_DefDisplaySymbol",
                                                         QStringLiteral("Heizkörpersymbol"));
    // Needs more than a mirror update, since a different radiator may not offer the chosen
    // connection variant.
    PF_DefDisplaySymbol->OnChange = [this](TCustomQXField *) { DefDisplaySymbolChange(); };
    // The radiators of every type of the catalogue's selections.
    PF_DefDisplaySymbol->OnPullDown = [](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &text,
                                         int, int, int, int) {
        if (TDM_CatRadiators *radiators = DM_CatRadiators())
            radiators->RadiatorSymbolPullDown(control, UndefInt, setText, text);
    };
    PF_DefNL = NewSettingReal(R_DefData, "PF_DefNL", QStringLiteral("n/L"), QStringLiteral("el./m"), UndefReal, 1, 1.1e17, 2);
    PF_DefNL->OnChange = cached([this] { FDefNL = PF_DefNL->GetAsFloat(); });
    // Stored as a number although it is picked as a place: the pick list supplies 1.00 or 1.10,
    // which are also the ends of the accepted range.
    PF_DefBeta2 = NewSettingReal(R_DefData, "PF_DefBeta2", QStringLiteral("Einbauort"), {}, 1.0, 1.0, 1.1, 2);
    PF_DefBeta2->SetLookUp(LUp_Beta2Def);
    PF_DefBeta2->SetLookUpReturnStr(TReturnStr::rsIdStr);
    PF_DefBeta2->OnChange = cached([this] { FDefBeta2 = PF_DefBeta2->GetAsFloat(); });
    PF_DefBeta4 = NewSettingReal(R_DefData, "PF_DefBeta4", QStringLiteral("Abdeckung"), {}, 1.0, 1.0, 1.4, 2);
    PF_DefBeta4->OnChange = cached([this] { FDefBeta4 = PF_DefBeta4->GetAsFloat(); });
    const QString metres = QStringLiteral("m");
    PF_DefLmax = NewSettingReal(R_DefData, "PF_DefLmax", QStringLiteral("L!-max"), metres, 1.0, 0, 100, 2);
    PF_DefLmax->OnChange = cached([this] { FDefLmax = PF_DefLmax->GetAsFloat(); });
    PF_DefHmax = NewSettingReal(R_DefData, "PF_DefHmax", QStringLiteral("H!-max"), metres, UndefReal, 0, 100, 2);
    PF_DefHmax->OnChange = cached([this] { FDefHmax = PF_DefHmax->GetAsFloat(); });
    PF_DefGmax = NewSettingReal(R_DefData, "PF_DefGmax", QStringLiteral("G!-max"), metres, UndefReal, 0, 100, 2);
    PF_DefGmax->OnChange = cached([this] { FDefGmax = PF_DefGmax->GetAsFloat(); });
    PF_DefLByH = NewSettingReal(R_DefData, "PF_DefLByH", QStringLiteral("L/H"), {}, UndefReal, 0, 100, 2);
    PF_DefLByH->OnChange = cached([this] { FDefLByH = PF_DefLByH->GetAsFloat(); });

    // The default -1 lies outside the range 0.05 to 0.95: it is a marker for "calculated by the
    // program" and is shown as text. Code reading FDefBeta1Pipe must test for -1 before using it
    // as a factor.
    PF_DefBeta1Pipe = NewSettingReal(R_DefData, "PF_DefBeta1Pipe", QStringLiteral("!^b"), {}, -1, 0.05, 0.95, 2);
    PF_DefBeta1Pipe->SetFormulaEnabled(false);
    ShowMinusOneAsCalculated(PF_DefBeta1Pipe, TextCalculatedShort, OwnCheck);
    PF_DefBeta1Pipe->OnChange = cached([this] { FDefBeta1Pipe = PF_DefBeta1Pipe->GetAsFloat(); });

    PF_DefConn = NewSettingChoice(R_DefData, "PF_DefConn", QStringLiteral("Anschluss"), LUp_ConnTypes, UndefInt);
    PF_DefConn->SetLookUpReturnStr(TReturnStr::rsIdStr);
    // Without an own entry the connection is the one the default radiator prefers; variant 0
    // applies when there is no such radiator or it states no preference.
    PF_DefConn->OnGetDefaultValue = [this](TCustomQXField *, qint32 &value) {
        const TCatRadiatorItem0 *model = DefModel();
        value = model && !IsUndefinedInt(model->GetDefConn()) ? model->GetDefConn() : 0;
    };
    // Adds to the field's own check that the default radiator must offer the variant. With no
    // default radiator found in the catalogue, whatever passes the own check is accepted.
    PF_DefConn->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                     quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = OwnCheck(field, text, strict, showErrMsg);
        const TCatRadiatorItem0 *model = result == 0 ? DefModel() : nullptr;
        if (!model)
            return;
        // Translates the text under check into a variant number. "Standard" gives the undefined id
        // and passes, because the default is then taken from the radiator itself.
        const int index = PF_DefConn->IndexOfText(text);
        const qint32 variant = index >= 0 ? LUp_ConnTypes->GetItem(index)->GetId() : UndefInt;
        if (IsUndefinedInt(variant) || model->HasConnVariant(variant))
            return;
        // The caller learns the details from the shared check result, which ckCustomMessage points
        // to; the message is displayed only when asked for.
        TCheckResult &check = LastCheckResult();
        check.SetMessage(vkLookUp, qint32(TextWrongConnVariant), {text.trimmed(), model->GetDisplaySymbol()});
        check.Failed = true;
        result = ckCustomMessage;
        if (showErrMsg)
            ReportCheckResult();
    };
    PF_DefConn->OnChange = cached([this] { FDefConn = PF_DefConn->GetAsInteger(); });
    PF_DefConnectionSystem = NewSettingChoice(R_DefData, "PF_DefConnectionSystem",
                                       QStringLiteral("System podłączenia przewodów"), LUp_ConnectionSystem, 0);
    PF_DefConnectionSystem->OnChange = cached([this] { FDefConnectionSystem = PF_DefConnectionSystem->GetAsInteger(); });
    PF_DefHasTV = NewSettingChoice(R_DefData, "PF_DefHasTV", QStringLiteral("T.V."), LUp_TVCheck, 1);
    PF_DefHasTV->OnChange = cached([this] { FDefHasTV = PF_DefHasTV->GetAsInteger(); });
    PF_DefState = NewSettingChoice(R_DefData, "PF_DefState", QStringLiteral("Zustand"), LUp_ItemState, UndefInt);
    PF_DefState->OnGetDefaultValue = [this](TCustomQXField *, qint32 &value) { value = GetDefState(); };
    // Mirrors the own entry, not the resolved value. The default handler above derives its answer
    // from FDefState, so storing that answer back would turn a computed default into an apparent
    // entry.
    PF_DefState->OnChange = cached([this] { FDefState = PF_DefState->GetOwnAsInteger(); });
    PF_DefPipelinesSystem = NewSettingChoice(R_DefData, "PF_DefPipelinesSystem", QStringLiteral("Leitungssystem"),
                                      LUp_PipelinesSystem, 0);
    PF_DefPipelinesSystem->OnChange = [this](TCustomQXField *field) { OnChangeCheckGlobalData(field); };

    PF_DefPipesDisplaySymbol = NewPartField<TDataStringField>(this, R_DefData, "PF_DefPipesDisplaySymbol",
                                                              QStringLiteral("Leitungen"));
    PF_DefPipesDisplaySymbol->OnChange = [this](TCustomQXField *) { DefPipesChange(); };
    PF_DefManifofdDisplaySymbol = NewPartField<TDataStringField>(this, R_DefData, "PF_DefManifofdDisplaySymbol",
                                                                 QStringLiteral("Verteiler"));
    PF_DefManifofdDisplaySymbol->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict,
                                                      const QString &text, quint8 &result, bool &useDefaultProc) {
        // The default check is switched off because CheckAgainstPipes runs the field's own check
        // itself.
        useDefaultProc = false;
        CheckAgainstPipes(field, false, showErrMsg, strict, text, result);
    };
    PF_DefManifofdBoxDisplaySymbol = NewPartField<TDataStringField>(this, R_DefData, "PF_DefManifofdBoxDisplaySymbol",
                                                                    QStringLiteral("Schrank"));
    PF_DefManifofdBoxDisplaySymbol->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict,
                                                         const QString &text, quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        CheckAgainstPipes(field, true, showErrMsg, strict, text, result);
    };
    ShowSelectList = SettingsSelectList();
    const auto pullDown = [this](TCustomQXField *field, qint32 kind) {
        field->OnPullDown = [this, field, kind](QObject *control, const TCustomQXField::TSetTextEvent &setText,
                                                const QString &text, int, int, int, int) {
            // Evaluated when the list is opened, so it gets the producer of the pipes chosen at
            // that moment. Nothing opens while no list function is set.
            if (ShowSelectList)
                ShowSelectList(field, kind, GetDefPipeProducer(), control, setText, text);
        };
    };
    pullDown(PF_DefManifofdDisplaySymbol, mlkManifold);
    pullDown(PF_DefManifofdBoxDisplaySymbol, mlkCabinet);
    PF_DefLconnPipe = NewSettingReal(R_DefData, "PF_DefLconnPipe", QStringLiteral("Anschlusslänge"), QStringLiteral("m"),
                              10, 0, 80, 1);
    PF_DefLconnPipe->OnChange = cached([this] { FDefLconnPipe = PF_DefLconnPipe->GetAsFloat(); });
    PF_DefSVDisplaySymbol = NewPartField<TDataStringField>(this, R_DefData, "PF_DefSVDisplaySymbol",
                                                           QStringLiteral("Ventil am Vorlauf"));
    PF_DefRVDisplaySymbol = NewPartField<TDataStringField>(this, R_DefData, "PF_DefRVDisplaySymbol",
                                                           QStringLiteral("Ventil am Rücklauf"));
    PF_DefVKVDisplaySymbol = NewPartField<TDataStringField>(this, R_DefData, "PF_DefVKVDisplaySymbol",
                                                            QStringLiteral("Ventil VK"));
    PF_DefZSPVDisplaySymbol = NewPartField<TDataStringField>(this, R_DefData, "PF_DefZSPVDisplaySymbol",
                                                             QStringLiteral("Anschlussgarnitur"));
    // These symbols have no mirrors; the getters look up the current text each time, so a change
    // only needs the check.
    for (TDataStringField *field : {PF_DefManifofdDisplaySymbol, PF_DefManifofdBoxDisplaySymbol, PF_DefSVDisplaySymbol,
                                    PF_DefRVDisplaySymbol, PF_DefVKVDisplaySymbol, PF_DefZSPVDisplaySymbol})
        field->OnChange = [this](TCustomQXField *field) { OnChangeCheckGlobalData(field); };
    FinishPartRecord(R_DefData);
}

// ------------------------------------------------------------------ defaults

double TDM_DatRadiatorsCommon::DefaultCoolingOf(double supply)
{
    // An unknown supply temperature is treated like a high one and gives 20 K.
    if (!IsDefined(supply) || !std::isfinite(supply))
        return 20;
    // The steps run from the highest limit down and the first match wins, so their order must be
    // kept: 80 gives 20, 79.9 gives 15, 74 gives 10, 44 gives 7 and 35 gives 5. Zero and negative
    // values fall through to 20.
    if (supply >= 80)
        return 20;
    if (supply >= 75)
        return 15;
    if (supply >= 45)
        return 10;
    if (supply >= 40)
        return 7;
    if (supply > 0)
        return 5;
    return 20;
}

// Reads the PF_ZRG pair, as DefCooling does, and not PF_DefTs and PF_DefdT, which are separate
// entries.
double TDM_DatRadiatorsCommon::DefSupplyTemperature() const { return PF_ZRGDefTs->GetAsFloat(); }

double TDM_DatRadiatorsCommon::DefCooling() const { return PF_ZRGDefdT->GetAsFloat(); }

qint32 TDM_DatRadiatorsCommon::RadTVIncF() const { return PF_RadTVIncF->GetAsInteger(); }

// Returns the percentage even when RadTVIncF() is 0, so callers have to look at the variant first.
double TDM_DatRadiatorsCommon::RadTVIncFProc() const { return PF_RadTVIncFProc->GetAsFloat(); }

double TDM_DatRadiatorsCommon::MinQForAutoRadSelection() const { return PF_MinQForAutoRadSelection->GetAsFloat(); }

double TDM_DatRadiatorsCommon::dPmax() const { return PF_dPmax->GetAsFloat(); }

// Searches by the mirrored symbol, not by the field, so FDefDisplaySymbol must be refreshed before
// this is called. The item is looked up anew on each call and not kept.
TCatRadiatorItem0 *TDM_DatRadiatorsCommon::DefModel() const
{
    TDM_CatRadiators *catalogue = DM_CatRadiators();
    TCatItem *item = nullptr;
    if (!catalogue || IsBlankText(FDefDisplaySymbol) || !catalogue->FindRadiatorByDisplaySymbol(FDefDisplaySymbol, item))
        return nullptr;
    // An item of another class also counts as no default radiator.
    return dynamic_cast<TCatRadiatorItem0 *>(item);
}

qint32 TDM_DatRadiatorsCommon::GetDefState() const { return DefaultItemState(FDefState); }

void TDM_DatRadiatorsCommon::CacheAll()
{
    // Has to come first: DefModel searches by this mirror, and both the model type and the default
    // connection read further down depend on it.
    FDefDisplaySymbol = PF_DefDisplaySymbol->GetAsString();
    const TCatRadiatorItem0 *model = DefModel();
    FDefModelTyp = model ? model->GetTyp() : UndefInt;
    FDefNL = PF_DefNL->GetAsFloat();
    FDefBeta2 = PF_DefBeta2->GetAsFloat();
    FDefBeta4 = PF_DefBeta4->GetAsFloat();
    FDefLmax = PF_DefLmax->GetAsFloat();
    FDefHmax = PF_DefHmax->GetAsFloat();
    FDefGmax = PF_DefGmax->GetAsFloat();
    FDefLByH = PF_DefLByH->GetAsFloat();
    FDefBeta1Pipe = PF_DefBeta1Pipe->GetAsFloat();
    FDefLconnPipe = PF_DefLconnPipe->GetAsFloat();
    FDefConn = PF_DefConn->GetAsInteger();
    FDefConnectionSystem = PF_DefConnectionSystem->GetAsInteger();
    FDefHasTV = PF_DefHasTV->GetAsInteger();
    // The own entry again, as in the change handler, because GetDefState computes the default from
    // it.
    FDefState = PF_DefState->GetOwnAsInteger();
}

void TDM_DatRadiatorsCommon::DefDisplaySymbolChange()
{
    // The mirror is renewed before DefModel is asked; otherwise the previous radiator would be
    // found and its variants tested.
    FDefDisplaySymbol = PF_DefDisplaySymbol->GetAsString();
    const TCatRadiatorItem0 *model = DefModel();
    FDefModelTyp = model ? model->GetTyp() : UndefInt;
    const qint32 conn = PF_DefConn->GetOwnAsInteger();
    // Replaces only an explicit entry that the new radiator does not offer. An undefined entry
    // stays undefined and follows the radiator by itself, and an unknown radiator leaves the entry
    // alone.
    if (model && !IsUndefinedInt(conn) && !model->HasConnVariant(conn))
        PF_DefConn->SetAsInteger(model->GetDefConn());
    // Read after the possible replacement, so the mirror holds the connection that now applies.
    FDefConn = PF_DefConn->GetAsInteger();
    // The default connection may have changed with the radiator even though the field's own entry
    // did not, so it is redrawn.
    PF_DefConn->UpdateControls();
    RecheckPage();
}

// ------------------------------------------------------------------ pipes, manifold and cabinet

TCatItem *TDM_DatRadiatorsCommon::GetDefPipe()
{
    // Besides finding the pipe, this may rewrite the field: a symbol found under a different
    // spelling is replaced by the catalogue's. The write happens only when the two differ, so a
    // repeated call leaves a matching text untouched. Null means no catalogues, a blank symbol or
    // an unknown pipe.
    TSettingsCatalogues *catalogues = SettingsCatalogues();
    const QString symbol = PF_DefPipesDisplaySymbol->GetAsString();
    if (!catalogues || IsBlankText(symbol))
        return nullptr;
    TCatItem *pipe = catalogues->FindPipe(symbol);
    if (pipe && pipe->GetDisplaySymbol() != symbol)
        PF_DefPipesDisplaySymbol->SetAsString(pipe->GetDisplaySymbol());
    return pipe;
}

QString TDM_DatRadiatorsCommon::GetDefPipeProducer()
{
    const TCatItem *pipe = GetDefPipe();
    return pipe ? pipe->GetProducerDisplaySymbol() : QString();
}

TCatItem *TDM_DatRadiatorsCommon::GetDefSupplyValve() const { return FindValve(PF_DefSVDisplaySymbol->GetAsString()); }
TCatItem *TDM_DatRadiatorsCommon::GetDefReturnValve() const { return FindValve(PF_DefRVDisplaySymbol->GetAsString()); }
TCatItem *TDM_DatRadiatorsCommon::GetDefVKValve() const { return FindValve(PF_DefVKVDisplaySymbol->GetAsString()); }
TCatItem *TDM_DatRadiatorsCommon::GetDefConnectionSet() const
{
    return FindValve(PF_DefZSPVDisplaySymbol->GetAsString());
}
TCatItem *TDM_DatRadiatorsCommon::GetDefManifold() const
{
    // Manifolds are found among the valves; only cabinets have a separate lookup.
    return FindValve(PF_DefManifofdDisplaySymbol->GetAsString());
}
TCatItem *TDM_DatRadiatorsCommon::GetDefManifoldCabinet() const
{
    return FindCabinet(PF_DefManifofdBoxDisplaySymbol->GetAsString());
}

void TDM_DatRadiatorsCommon::DefPipesChange()
{
    TSettingsCatalogues *catalogues = SettingsCatalogues();
    const TCatItem *pipe = GetDefPipe();
    const QString producer = pipe ? pipe->GetProducerDisplaySymbol() : QString();
    // Manifold and cabinet are tied to the pipes only when the producer of the pipes has a visible
    // manifold cabinet. Otherwise both entries stay as they are.
    if (catalogues && !IsBlankText(producer) && catalogues->HasVisibleManifoldCabinet(producer)) {
        if (const TCatItem *manifold = GetDefManifold()) {
            const QString own = manifold->GetProducerDisplaySymbol();
            // A manifold without a stated producer is kept, as it contradicts nothing. A cabinet
            // without one is cleared below, since a blank name differs from the producer of the
            // pipes.
            if (!IsBlankText(own) && !SameProducer(own, producer))
                PF_DefManifofdDisplaySymbol->SetAsString(QString());
        }
        if (const TCatItem *cabinet = GetDefManifoldCabinet())
            if (!SameProducer(cabinet->GetProducerDisplaySymbol(), producer))
                PF_DefManifofdBoxDisplaySymbol->SetAsString(QString());
    }
    // Runs once at the end, after both dependent entries have been settled.
    RecheckPage();
}

void TDM_DatRadiatorsCommon::CheckAgainstPipes(TCustomQXField *field, bool cabinet, bool showErrMsg, bool strict,
                                               const QString &text, quint8 &result)
{
    // The field's own check decides first. The comparison with the pipes follows only when it
    // passed and catalogues are installed.
    result = OwnCheck(field, text, strict, showErrMsg);
    TSettingsCatalogues *catalogues = SettingsCatalogues();
    if (result != 0 || !catalogues)
        return;
    const TCatItem *pipe = GetDefPipe();
    const QString producer = pipe ? pipe->GetProducerDisplaySymbol() : QString();
    // Without default pipes, or with pipes of unknown producer, there is nothing to compare with
    // and the entry passes.
    if (IsBlankText(producer))
        return;
    // Applies to cabinets alone: if the producer of the pipes has none to offer, one from another
    // producer is accepted. A manifold is compared in either case.
    if (cabinet && !catalogues->HasVisibleManifoldCabinet(producer))
        return;
    // Looks up the text being checked, which need not be the field's stored value yet. A symbol
    // unknown to the catalogues is not refused here.
    const TCatItem *item = cabinet ? FindCabinet(text) : FindValve(text);
    if (!item)
        return;
    const QString own = item->GetProducerDisplaySymbol();
    if ((!cabinet && IsBlankText(own)) || SameProducer(own, producer))
        return;
    TCheckResult &check = LastCheckResult();
    // The pipe cannot be null at this point, because a missing pipe gives a blank producer and
    // returned earlier. The arguments fill the message in order: element, its producer, pipe, its
    // producer.
    check.SetMessage(vkString, qint32(TextManifoldProducer),
                     {item->GetDisplaySymbol(), own, pipe->GetDisplaySymbol(), producer});
    check.Failed = true;
    result = ckCustomMessage;
    if (showErrMsg)
        ReportCheckResult();
}

// ------------------------------------------------------------------ project passes

void TDM_DatRadiatorsCommon::LoadOwnPart(TObjectStream &stream)
{
    // The selections are read before the mirrors are filled, because CacheAll looks up the default
    // radiator in the catalogue to get its type.
    LoadCatalogueSelections(DM_CatRadiators(), stream);
    CacheAll();
}

// Counterpart of LoadOwnPart; both must handle the same data in the same order in the stream.
void TDM_DatRadiatorsCommon::StoreOwnPart(TObjectStream &stream) { StoreCatalogueSelections(DM_CatRadiators(), stream); }

void TDM_DatRadiatorsCommon::ClearData(quint8 flag)
{
    TDM_CustomDatSettingsItem::ClearData(flag);
    // This pick list has no "Standard" entry, only 0 and 1, so clearing must leave a definite
    // choice.
    PF_DefConnectionSystem->SetAsInteger(0);
    // Refreshes all mirrors after the fields were reset, so none keeps a value of the previous
    // project.
    CacheAll();
}

qint32 TDM_DatRadiatorsCommon::CheckData()
{
    bool passed = TDM_CustomDatItem::CheckData() != 0;
    // The call stands before the && so that the records are checked even when the first check
    // failed; swapped, their messages would be missing.
    passed = CheckPartRecords(KCheckPrefix, KCheckPage, false, false) && passed;
    // The cooling limits are published on each check, whether it passed or not. A changed limit
    // therefore takes effect elsewhere only once this has run.
    RadDTMin() = PF_dTmin->GetAsFloat();
    RadDTMax() = PF_dTmax->GetAsFloat();
    return passed ? 1 : 0;
}

void TDM_DatRadiatorsCommon::RecheckPage()
{
    // Checks the settings through the document rather than this module alone; without an open
    // document nothing happens.
    if (TDM_CustomDat *document = ProjectDocument())
        document->CheckSettingsData();
}
