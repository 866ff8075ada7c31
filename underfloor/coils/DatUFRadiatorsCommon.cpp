/*
 * Builds the two setting records for underfloor coils, one for calculation limits and one for
 * default choices, with ranges, lookups and handlers, and passes them through loading, storing,
 * clearing and checking. Some settings are also held in F members. A handler refreshes its member
 * first and then has the project document check the settings again, while MirrorAll() refreshes
 * all these copies at once after construction, loading and clearing. Constructions, manifolds,
 * cabinets and the default system are reached through UFSettingsCatalogues(), which may return
 * none, so each use tests it first.
 */
#include "underfloor/coils/DatUFRadiatorsCommon.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/items/CatItem.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextHelpers.h"
#include "project/document/CustomDat.h"
#include "project/document/DMDat.h"
#include "project/parts/CatalogueSelections.h"
#include "project/parts/PartFields.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/coils/UFSettingsCatalogueSeam.h"
#include "underfloor/constructions/DMCatUFRadiators.h"

#include <QPointer>

#include <cmath>
#include "lib/system/LiveInstances.h"

namespace {

constexpr qint64 TextSystemProducer = 460617; // "Das Element !B%S!b der Firma !B%S!b entspricht nicht ..."
// The level code of fatal errors.
constexpr quint8 KFatalLevel = 8;

// The registry is a local static, built at the first call, so it exists however early a module is
// made. The constructor adds to it, the destructor removes from it, and DM_DatUFRadiatorsCommon()
// reads it.
TLiveInstancesOf<TDM_DatUFRadiatorsCommon> &CurrentModule()
{
    static TLiveInstancesOf<TDM_DatUFRadiatorsCommon> module;
    return module;
}

// Two tests are needed: one for the project's own marker of an undefined real, the other for NaN
// and infinity.
bool Defined(double value) { return !IsUndefinedReal(value) && std::isfinite(value); }

// Makes a whole-number setting that starts at its default. The limits go in before the default and
// the value. The handler is attached by the caller afterwards, so setting the first value here
// cannot start a recheck from a half-built module.
TDataIntegerField *NewWhole(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                            qint32 defaultValue, qint32 min, qint32 max)
{
    auto *field = NewPartField<TDataIntegerField>(owner, record, name, caption);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    field->SetDefaultValue(defaultValue);
    field->SetSetDefaultValueAfterClear(true);
    field->SetAsInteger(defaultValue);
    return field;
}


} // namespace

// Gives the registry's current module. Callers must allow for none, since nothing is registered
// before a constructor has finished or after the last module is gone.
TDM_DatUFRadiatorsCommon *DM_DatUFRadiatorsCommon() { return CurrentModule().Current(); }

// The order of the steps matters: lookups first, because the fields take them as they are made,
// then the records, then MirrorAll(), which reads fields of both records. The F members start
// undefined so that a default worked out before MirrorAll() does not read an uninitialised number.
TDM_DatUFRadiatorsCommon::TDM_DatUFRadiatorsCommon(QObject *owner)
    : TDM_CustomDatSettingsItem(owner)
    , FDefTs(UndefReal)
    , FDefdT(UndefReal)
    , FZRGDefTs(UndefReal)
    , FZRGDefdT(UndefReal)
    , FDefTmin(UndefReal)
    , FDefTmax(UndefReal)
    , FDefTstep(UndefReal)
    , FDefConstructionTyp(UndefInt)
    , FDefState(UndefInt)
{
    setObjectName(QStringLiteral("DM_DatUFRadiatorsCommon"));
    // The rows with this caption carry UndefInt and an empty short text, so "no choice of its own"
    // stays distinct from the real answers 0 and 1.
    const QString standard = QStringLiteral("Standard");
    LUp_ItemState = NewPartLookUp(this, "LUp_ItemState",
                                  {{standard, {}, UndefInt},
                                   {QStringLiteral("Geplant"), QStringLiteral("P"), 0},
                                   {QStringLiteral("Vorhanden"), QStringLiteral("I"), 1}});
    // The short texts are bare numbers because PF_ZRGDefTs, a real field, takes them as its entry:
    // the row "45°C" hands over "45". The last number of a row is only its index, 1 in this case.
    LUp_Tsr = NewPartLookUp(this, "LUp_Tsr",
                            {{QStringLiteral("50°C"), QStringLiteral("50"), 0},
                             {QStringLiteral("45°C"), QStringLiteral("45"), 1},
                             {QStringLiteral("40°C"), QStringLiteral("40"), 2},
                             {QStringLiteral("35°C"), QStringLiteral("35"), 3}});
    // Offers the same three coolings that DefaultCoolingOf() can return, 10, 7 and 5 K. A change
    // to one set should be matched in the other, or the default will have no row in the list.
    LUp_dTr = NewPartLookUp(this, "LUp_dTr",
                            {{QStringLiteral("10 K"), QStringLiteral("10"), 0},
                             {QStringLiteral("7 K"), QStringLiteral("7"), 1},
                             {QStringLiteral("5 K"), QStringLiteral("5"), 2}});
    LUp_ACoverAll = NewPartLookUp(this, "LUp_ACoverAll",
                                  {{standard, {}, UndefInt},
                                   {QStringLiteral("Ja"), QStringLiteral("T"), 1},
                                   {QStringLiteral("Nein"), QStringLiteral("N"), 0}});
    LUp_EnablePeripheralArea = NewPartLookUp(this, "LUp_EnablePeripheralArea",
                                             {{standard, {}, UndefInt},
                                              {QStringLiteral("Ja"), QStringLiteral("T"), 1},
                                              {QStringLiteral("Nein"), QStringLiteral("N"), 0}});
    CatLUp_Manifold = NewSettingCatLookUp("CatLUp_Manifold");
    CatLUp_ManifoldFlat2 = NewSettingCatLookUp("CatLUp_ManifoldFlat2");
    CatLUp_ManifoldBox = NewSettingCatLookUp("CatLUp_ManifoldBox");
    CatLUp_ListwaPolaczeniowa = NewSettingCatLookUp("CatLUp_ListwaPolaczeniowa");
    CatLUp_Programator = NewSettingCatLookUp("CatLUp_Programator");
    CatLUp_Silownik = NewSettingCatLookUp("CatLUp_Silownik");
    CatLUp_TermostatPokojowy = NewSettingCatLookUp("CatLUp_TermostatPokojowy");

    CreateCalcData();
    CreateDefData();
    // This record gets no fields here and is finished at once.
    R_DrawData = NewPartRecord(this, "R_DrawData");
    FinishPartRecord(R_DrawData);
    AllowEmptySettings();
    MirrorAll();
    // Registered last, so that whoever asks for the current module gets one whose records, fields
    // and copied values are complete.
    CurrentModule().Add(this);
}

TDM_DatUFRadiatorsCommon::~TDM_DatUFRadiatorsCommon()
{
    // Taken out before the members and the base class are destroyed, so the registry does not hand
    // out a module that is being torn down.
    CurrentModule().Remove(this);
}

// Creates the calculation settings. Needs LUp_Tsr and LUp_dTr to exist already, and must run
// before MirrorAll().
void TDM_DatUFRadiatorsCommon::CreateCalcData()
{
    R_CalcData = NewPartRecord(this, "R_CalcData");
    // Shared by the settings that have no F copy to refresh. Settings with a copy get a handler of
    // their own instead, because this one would leave the copy at the old value.
    const auto recheck = [this](TCustomQXField *field) { OnChangeCheckGlobalData(field); };
    const QString degrees = QStringLiteral("°C");
    const QString kelvin = QStringLiteral("K");
    PF_ApproximateSelection = NewPartField<TDataBooleanField>(this, R_CalcData, "PF_ApproximateSelection",
                                                              QStringLiteral("Orientative Heizkörperauslegung"));
    PF_ApproximateSelection->OnChange = recheck;
    PF_DefTs = NewSettingReal(R_CalcData, "PF_DefTs", QStringLiteral("!^q!~!-s"), degrees, 45, 35, 150, 0);
    PF_DefdT = NewSettingReal(R_CalcData, "PF_DefdT", QStringLiteral("!^Dq!~"), kelvin, 10, 5, 70, 0);
    PF_ZRGDefTs = NewSettingReal(R_CalcData, "PF_ZRGDefTs", QStringLiteral("!^q!~!-s"), degrees, 45, 30, 60, 0);
    PF_ZRGDefTs->SetLookUp(LUp_Tsr);
    // Makes a pick return the row's short text, "50" for "50°C", which a number field can take.
    PF_ZRGDefTs->SetLookUpReturnStr(TReturnStr::rsIdStr);
    // No fixed default is passed, because the default cooling depends on the supply temperature
    // and is worked out on request by the handler set below.
    PF_ZRGDefdT = NewSettingReal(R_CalcData, "PF_ZRGDefdT", QStringLiteral("!^Dq!~"), kelvin, UndefReal, 5, 20, 0);
    PF_ZRGDefdT->SetLookUp(LUp_dTr);
    PF_ZRGDefdT->SetLookUpReturnStr(TReturnStr::rsIdStr);
    // Reads the copy FZRGDefTs and not the field, so that copy has to be up to date before
    // PF_ZRGDefdT is asked for its value.
    PF_ZRGDefdT->OnGetDefaultValue = [this](TCustomQXField *, double &value) { value = DefaultCoolingOf(FZRGDefTs); };
    PF_Tsr_Trr = NewSupplyReturnTextField(R_CalcData, "PF_Tsr_Trr", PF_DefTs, PF_DefdT);
    PF_ZRG_Tsr_Trr = NewSupplyReturnTextField(R_CalcData, "PF_ZRG_Tsr_Trr", PF_ZRGDefTs, PF_ZRGDefdT);
    // Both texts are derived from a pair of fields, supply temperature and cooling, and are
    // therefore closed to typing. The handlers of either field of a pair have to refresh the text.
    PF_Tsr_Trr->SetReadOnly(true);
    PF_ZRG_Tsr_Trr->SetReadOnly(true);
    // The copy is refreshed before the recheck, so that a check reading FDefTs meets the new value
    // and not the previous one.
    PF_DefTs->OnChange = [this](TCustomQXField *field) {
        FDefTs = PF_DefTs->GetAsFloat();
        RecheckPage();
        PF_Tsr_Trr->UpdateControls();
        Q_UNUSED(field);
    };
    PF_DefdT->OnChange = [this](TCustomQXField *) {
        FDefdT = PF_DefdT->GetAsFloat();
        RecheckPage();
        PF_Tsr_Trr->UpdateControls();
    };
    // Changing the supply temperature can also change the cooling, as its default follows from it.
    // FZRGDefTs must be set first: going from 45 to 40 with no cooling entered, the default then
    // becomes 7 K instead of staying at 10 K. Both the cooling and the combined text are redrawn
    // for the same reason.
    PF_ZRGDefTs->OnChange = [this](TCustomQXField *) {
        FZRGDefTs = PF_ZRGDefTs->GetAsFloat();
        FZRGDefdT = PF_ZRGDefdT->GetAsFloat();
        RecheckPage();
        PF_ZRGDefdT->UpdateControls();
        PF_ZRG_Tsr_Trr->UpdateControls();
    };
    PF_ZRGDefdT->OnChange = [this](TCustomQXField *) {
        FZRGDefdT = PF_ZRGDefdT->GetAsFloat();
        RecheckPage();
        PF_ZRG_Tsr_Trr->UpdateControls();
    };
    // The limits span practically the whole 32-bit range, so they do not narrow the entry; 1 is
    // the default.
    PF_TVIncF = NewWhole(this, R_CalcData, "PF_TVIncF", QStringLiteral("Vergrößerung der Heizkörper mit Thermostatventilen"),
                         1, -2147483647, 2147483647);
    PF_TVIncFProc = NewSettingReal(R_CalcData, "PF_TVIncFProc", QStringLiteral("Heizkörper mit Thermostatventilen vergrößern um:"),
                            QStringLiteral("%"), 15, 1, 50, 0, false);
    PF_dTmin = NewSettingReal(R_CalcData, "PF_dTmin", QStringLiteral("!^Dq!~!-min!="), kelvin, 5, 5, 30, 0);
    PF_dTmax = NewSettingReal(R_CalcData, "PF_dTmax", QStringLiteral("!^Dq!~!-max!="), kelvin, 15, 5, 30, 0);
    PF_dPmax = NewSettingReal(R_CalcData, "PF_dPmax", QStringLiteral("!^D!~p!-max!+"), QStringLiteral("Pa"), 20000, 1000,
                       100000, 0, false);
    PF_Wmax = NewSettingReal(R_CalcData, "PF_Wmax", QStringLiteral("W!-max!+"), QStringLiteral("m/s"), 0.5, 0.3, 1.0, 2,
                      false);
    PF_MinQForAutoUFRadSelection = NewSettingReal(
        R_CalcData, "PF_MinQForAutoUFRadSelection",
        QStringLiteral("Minimaler Leistungsbedarf, bei dem vom Programm standardmäßig die Auswahl einer "
                       "!BFußbodenheizfläche!b markiert wird, [W!=]"),
        QStringLiteral("W"), 20, -1.1e17, 1.1e17, 0, false);
    // None of these has an F copy; their getters read the field itself, so the shared recheck is
    // enough.
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{
             PF_TVIncF, PF_TVIncFProc, PF_dTmin, PF_dTmax, PF_dPmax, PF_Wmax, PF_MinQForAutoUFRadSelection})
        field->OnChange = recheck;
    FinishPartRecord(R_CalcData);
}

// Creates the default choices for new coils. Needs the lookups for state, full covering and
// peripheral zone, and must run before MirrorAll().
void TDM_DatUFRadiatorsCommon::CreateDefData()
{
    R_DefData = NewPartRecord(this, "R_DefData");
    const auto recheck = [this](TCustomQXField *field) { OnChangeCheckGlobalData(field); };
    PF_DefDisplaySymbol = NewPartField<TDataStringField>(this, R_DefData, "PF_DefDisplaySymbol",
                                                         QStringLiteral("Symbol des Standardaufbaus"));
    // Supplies the symbol as long as none is entered, so the lookup of the default construction
    // normally has a symbol to search for.
    PF_DefDisplaySymbol->OnGetDefaultValue = [](TCustomQXField *, QString &text) { text = QStringLiteral("STANDARD"); };
    // The steps build on each other: DefConstruction() searches by FDefDisplaySymbol, so the
    // symbol is copied first, then the type is taken from the construction found, and only then is
    // the page checked. A symbol that finds nothing leaves the type at UndefInt.
    PF_DefDisplaySymbol->OnChange = [this](TCustomQXField *) {
        FDefDisplaySymbol = PF_DefDisplaySymbol->GetAsString();
        const TCatItem *construction = DefConstruction();
        FDefConstructionTyp = construction ? construction->GetTyp() : UndefInt;
        RecheckPage();
    };
    PF_DefACoverAll = NewSettingChoice(R_DefData, "PF_DefACoverAll", QStringLiteral("Gesamte Fläche abdecken"),
                                LUp_ACoverAll, 1);
    PF_DefEnablePeripheralArea = NewSettingChoice(R_DefData, "PF_DefEnablePeripheralArea",
                                           QStringLiteral("Heizfläche mit Randzone"), LUp_EnablePeripheralArea, 1);
    PF_DefState = NewSettingChoice(R_DefData, "PF_DefState", QStringLiteral("Zustand"), LUp_ItemState, UndefInt);
    // The default is not a constant: GetDefState() works it out from FDefState through
    // DefaultItemState().
    PF_DefState->OnGetDefaultValue = [this](TCustomQXField *, qint32 &value) { value = GetDefState(); };
    PF_DefState->OnChange = [this](TCustomQXField *) {
        // Takes the field's own entry and not the effective value, because the default is itself
        // derived from this copy. Copying the effective value would turn a default into what looks
        // like a choice.
        FDefState = PF_DefState->GetOwnAsInteger();
        RecheckPage();
    };
    const QString metres = QStringLiteral("m");
    PF_DefLconnPipe = NewSettingReal(R_DefData, "PF_DefLconnPipe", QStringLiteral("Anschlusslänge"), metres, 5, 0, 80, 1);
    PF_DefTmin = NewSettingReal(R_DefData, "PF_DefTmin", QStringLiteral("T!-min"), metres, 0.05, 0.05, 0.5, 3);
    PF_DefTmax = NewSettingReal(R_DefData, "PF_DefTmax", QStringLiteral("T!-max"), metres, 0.3, 0.05, 0.5, 3);
    PF_DefTstep = NewSettingReal(R_DefData, "PF_DefTstep", QStringLiteral("T!-step"), metres, 0.05, 0.005, 0.2, 3);
    PF_DefTmin->OnChange = [this](TCustomQXField *) {
        FDefTmin = PF_DefTmin->GetAsFloat();
        RecheckPage();
    };
    PF_DefTmax->OnChange = [this](TCustomQXField *) {
        FDefTmax = PF_DefTmax->GetAsFloat();
        RecheckPage();
    };
    PF_DefTstep->OnChange = [this](TCustomQXField *) {
        FDefTstep = PF_DefTstep->GetAsFloat();
        RecheckPage();
    };
    // Unchanged, the two diameter settings span the whole permitted range: smallest 10, largest
    // 30, each limited to 10 to 30.
    PF_DefDnMin = NewWhole(this, R_DefData, "PF_DefDnMin", QStringLiteral("Dn!-min!="), 10, 10, 30);
    PF_DefDnMax = NewWhole(this, R_DefData, "PF_DefDnMax", QStringLiteral("Dn!-max!="), 30, 10, 30);
    PF_DefPeripheralAreaW = NewSettingReal(R_DefData, "PF_DefPeripheralAreaW", QStringLiteral("W!-p!="), metres, 1.0, 0.1,
                                    5.0, 2, false);
    PF_DefManifofdDisplaySymbol = NewPartField<TDataStringField>(this, R_DefData, "PF_DefManifofdDisplaySymbol",
                                                                 QStringLiteral("Verteiler"));
    PF_DefManifofdDisplaySymbol->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict,
                                                      const QString &text, quint8 &result, bool &useDefaultProc) {
        // Switches the field's standard check off, since CheckAgainstSystem() begins with the
        // check by type itself and would otherwise have it done twice.
        useDefaultProc = false;
        CheckAgainstSystem(field, false, showErrMsg, strict, text, result);
    };
    PF_DefManifofdBoxDisplaySymbol = NewPartField<TDataStringField>(this, R_DefData, "PF_DefManifofdBoxDisplaySymbol",
                                                                    QStringLiteral("Schrank"));
    PF_DefManifofdBoxDisplaySymbol->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict,
                                                         const QString &text, quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        CheckAgainstSystem(field, true, showErrMsg, strict, text, result);
    };
    ShowSelectList = SettingsSelectList();
    // Field and kind are captured by value, as they are parameters of this helper and gone by the
    // time a list is opened. ShowSelectList and the default system's producer are read at each
    // opening, so a later change of either takes effect without attaching the handler again.
    const auto pullDown = [this](TCustomQXField *field, qint32 kind) {
        field->OnPullDown = [this, field, kind](QObject *control, const TCustomQXField::TSetTextEvent &setText,
                                                const QString &text, int, int, int, int) {
            if (ShowSelectList)
                ShowSelectList(field, kind, DefSystemProducer(), control, setText, text);
        };
    };
    pullDown(PF_DefManifofdDisplaySymbol, mlkUFManifold);
    pullDown(PF_DefManifofdBoxDisplaySymbol, mlkUFCabinet);
    // Attached only after the fields are set up. The fields missing from this list, such as the
    // spacings and the state, keep the handlers given above, which also refresh their copies;
    // adding them here would replace those.
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{
             PF_DefACoverAll, PF_DefEnablePeripheralArea, PF_DefLconnPipe, PF_DefDnMin, PF_DefDnMax,
             PF_DefPeripheralAreaW, PF_DefManifofdDisplaySymbol, PF_DefManifofdBoxDisplaySymbol})
        field->OnChange = recheck;
    FinishPartRecord(R_DefData);
}

// ------------------------------------------------------------------ values

double TDM_DatUFRadiatorsCommon::DefaultCoolingOf(double supply)
{
    // The limits are inclusive and tested from the top: 50 and 45 give 10 K, 44 and 40 give 7 K,
    // 35 gives 5 K. An undefined or non-finite supply temperature fails both tests and also ends
    // at 5 K.
    if (Defined(supply) && supply >= 45)
        return 10;
    if (Defined(supply) && supply >= 40)
        return 7;
    return 5;
}

// This getter and the ones after it, down to DefPeripheralAreaW(), read the field at each call, so
// they need no copy and no line in MirrorAll().
qint32 TDM_DatUFRadiatorsCommon::DefDnMin() const { return PF_DefDnMin->GetAsInteger(); }
qint32 TDM_DatUFRadiatorsCommon::DefDnMax() const { return PF_DefDnMax->GetAsInteger(); }
double TDM_DatUFRadiatorsCommon::dTmin() const { return PF_dTmin->GetAsFloat(); }
double TDM_DatUFRadiatorsCommon::dTmax() const { return PF_dTmax->GetAsFloat(); }
double TDM_DatUFRadiatorsCommon::dPmax() const { return PF_dPmax->GetAsFloat(); }
double TDM_DatUFRadiatorsCommon::Wmax() const { return PF_Wmax->GetAsFloat(); }
double TDM_DatUFRadiatorsCommon::MinQForAutoUFRadSelection() const { return PF_MinQForAutoUFRadSelection->GetAsFloat(); }
qint32 TDM_DatUFRadiatorsCommon::DefACoverAll() const { return PF_DefACoverAll->GetAsInteger(); }
qint32 TDM_DatUFRadiatorsCommon::DefEnablePeripheralArea() const { return PF_DefEnablePeripheralArea->GetAsInteger(); }
double TDM_DatUFRadiatorsCommon::DefLconnPipe() const { return PF_DefLconnPipe->GetAsFloat(); }
double TDM_DatUFRadiatorsCommon::DefPeripheralAreaW() const { return PF_DefPeripheralAreaW->GetAsFloat(); }

// Searches by the copied symbol, not by the field, so FDefDisplaySymbol must be refreshed before a
// call. Returns none without catalogues, for a blank symbol, or when the search finds nothing.
TCatItem *TDM_DatUFRadiatorsCommon::DefConstruction() const
{
    TUFSettingsCatalogues *catalogues = UFSettingsCatalogues();
    return catalogues && !IsBlankText(FDefDisplaySymbol) ? catalogues->FindConstruction(FDefDisplaySymbol) : nullptr;
}

// Passes on the copied entry, which may be UndefInt; DefaultItemState() settles the state to use.
qint32 TDM_DatUFRadiatorsCommon::GetDefState() const { return DefaultItemState(FDefState); }

// Unlike DefConstruction(), takes the symbol straight from the field, so it follows a change at
// once. The manifold is looked up among the valves.
TCatItem *TDM_DatUFRadiatorsCommon::GetDefManifold() const
{
    TUFSettingsCatalogues *catalogues = UFSettingsCatalogues();
    const QString symbol = PF_DefManifofdDisplaySymbol->GetAsString();
    return catalogues && !IsBlankText(symbol) ? catalogues->FindValve(symbol) : nullptr;
}

TCatItem *TDM_DatUFRadiatorsCommon::GetDefManifoldCabinet() const
{
    TUFSettingsCatalogues *catalogues = UFSettingsCatalogues();
    const QString symbol = PF_DefManifofdBoxDisplaySymbol->GetAsString();
    return catalogues && !IsBlankText(symbol) ? catalogues->FindManifoldCabinet(symbol) : nullptr;
}

// An empty result means that there are no catalogues or no default system. It is handed to the
// pick lists of manifold and cabinet.
QString TDM_DatUFRadiatorsCommon::DefSystemProducer() const
{
    TUFSettingsCatalogues *catalogues = UFSettingsCatalogues();
    const TCatItem *system = catalogues ? catalogues->DefaultSystem() : nullptr;
    return system ? system->GetProducerDisplaySymbol() : QString();
}

// Refreshes every F copy from its field. A setting that gains a copy needs a line here as well as
// in its handler, or the copy keeps its old value after loading or clearing.
void TDM_DatUFRadiatorsCommon::MirrorAll()
{
    FDefTs = PF_DefTs->GetAsFloat();
    FDefdT = PF_DefdT->GetAsFloat();
    // Must come before the cooling on the next line, whose default is worked out from this copy.
    FZRGDefTs = PF_ZRGDefTs->GetAsFloat();
    FZRGDefdT = PF_ZRGDefdT->GetAsFloat();
    FDefTmin = PF_DefTmin->GetAsFloat();
    FDefTmax = PF_DefTmax->GetAsFloat();
    FDefTstep = PF_DefTstep->GetAsFloat();
    FDefState = PF_DefState->GetOwnAsInteger();
    FDefDisplaySymbol = PF_DefDisplaySymbol->GetAsString();
    const TCatItem *construction = DefConstruction();
    FDefConstructionTyp = construction ? construction->GetTyp() : UndefInt;
}

// Checks a manifold or cabinet symbol in two stages: first the field's check by type, then whether
// the item's producer is that of the default system. A blank text, an unknown symbol, or a missing
// catalogue or default system leaves the first result standing, as there is nothing to compare.
void TDM_DatUFRadiatorsCommon::CheckAgainstSystem(TCustomQXField *field, bool cabinet, bool showErrMsg, bool strict,
                                                  const QString &text, quint8 &result)
{
    result = field->CheckTextByType(text, strict, showErrMsg);
    TUFSettingsCatalogues *catalogues = UFSettingsCatalogues();
    if (result != 0 || !catalogues || IsBlankText(text))
        return;
    const TCatItem *system = catalogues->DefaultSystem();
    if (!system)
        return;
    const TCatItem *item = cabinet ? catalogues->FindManifoldCabinet(text) : catalogues->FindValve(text);
    if (!item)
        return;
    const QString own = item->GetProducerDisplaySymbol();
    const QString producer = system->GetProducerDisplaySymbol();
    // Outer blanks and letter case do not count, so "Abc " matches "ABC". Two empty producers also
    // count as equal.
    if (own.trimmed().compare(producer.trimmed(), Qt::CaseInsensitive) == 0)
        return;
    TCheckResult &check = LastCheckResult();
    // The arguments fill the text's placeholders in order: first the item and its producer, then
    // the default system and its producer.
    check.SetMessage(vkString, qint32(TextSystemProducer),
                     {item->GetDisplaySymbol(), own, system->GetDisplaySymbol(), producer});
    check.Level = KFatalLevel;
    check.Failed = true;
    // Tells the caller that the reason lies in the last check result, which is filled whether or
    // not the message is shown now.
    result = ckCustomMessage;
    if (showErrMsg)
        ReportCheckResult();
}

// ------------------------------------------------------------------ project passes

void TDM_DatUFRadiatorsCommon::LoadOwnPart(TObjectStream &stream)
{
    TUFSettingsCatalogues *catalogues = UFSettingsCatalogues();
    LoadCatalogueSelections(catalogues ? catalogues->ConstructionModule() : nullptr, stream);
    LoadCatalogueSelections(catalogues ? catalogues->PlatesModule() : nullptr, stream);
    // Comes after the selections, so that the type of the default construction is looked up with
    // them already read.
    MirrorAll();
}

// Writes in the order in which LoadOwnPart() reads. Swapping the two calls on one side only would
// give each module the other's selections.
void TDM_DatUFRadiatorsCommon::StoreOwnPart(TObjectStream &stream)
{
    TUFSettingsCatalogues *catalogues = UFSettingsCatalogues();
    StoreCatalogueSelections(catalogues ? catalogues->ConstructionModule() : nullptr, stream);
    StoreCatalogueSelections(catalogues ? catalogues->PlatesModule() : nullptr, stream);
}

void TDM_DatUFRadiatorsCommon::ClearData(quint8 flag)
{
    TDM_CustomDatSettingsItem::ClearData(flag);
    // Follows the inherited clearing, so that the copies take the values the fields have
    // afterwards and not those of the previous project.
    MirrorAll();
    if (TUFSettingsCatalogues *catalogues = UFSettingsCatalogues()) {
        if (TDM_CustomDatCat *constructions = catalogues->ConstructionModule())
            constructions->ClearData(true);
        if (TDM_CustomDatCat *plates = catalogues->PlatesModule())
            plates->ClearData(true);
    }
}

void TDM_DatUFRadiatorsCommon::RecalculateFormulas()
{
    TDM_CustomDatSettingsItem::RecalculateFormulas();
    if (TUFSettingsCatalogues *catalogues = UFSettingsCatalogues())
        if (auto *constructions = qobject_cast<TDM_CatUFRadiators *>(catalogues->ConstructionModule()))
            constructions->RecalculateFormulas();
}

qint32 TDM_DatUFRadiatorsCommon::CheckData()
{
    bool passed = TDM_CustomDatItem::CheckData() != 0;
    // The call stands to the left of && so that the records are checked even if the inherited
    // check has already failed; the other way round it would be skipped.
    passed = CheckPartRecords(KCheckPrefix, KCheckPage, false, false) && passed;
    // Done whatever the outcome of the checks, and without influence on the returned value.
    if (TUFSettingsCatalogues *catalogues = UFSettingsCatalogues())
        catalogues->UpdateDefaultSystemLayerFields();
    return passed ? 1 : 0;
}

// Has the document check the settings again after a change. Without a project document nothing
// happens. Handlers must refresh their copies before calling this.
void TDM_DatUFRadiatorsCommon::RecheckPage()
{
    if (TDM_CustomDat *document = ProjectDocument())
        document->CheckSettingsData();
}
