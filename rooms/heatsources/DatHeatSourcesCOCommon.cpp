/*
 * Sets up the project-wide default values for heat sources and the rules that connect them. The
 * secondary supply temperature steers the rest: it decides whether the source counts as cooling,
 * which in turn selects the default temperature difference and affects the combined supply/return
 * text. Copies of the difference and of the state are kept in members and taken again from the
 * fields on change, after loading and after clearing. The part also passes the selections of the
 * heat-source catalogue module to and from the project stream.
 */
#include "rooms/heatsources/DatHeatSourcesCOCommon.h"
#include "rooms/radiators/CalculatedValueText.h"

#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "project/document/DMDat.h"
#include "project/parts/CatalogueSelections.h"
#include "project/parts/PartFields.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "rooms/heatsources/CatHeatSourcesModule.h"

#include <QPointer>

#include <cmath>
#include "lib/system/LiveInstances.h"

namespace {

constexpr qint64 TextCalculate = 3524; // "Berechnen"

TLiveInstancesOf<TDM_DatHeatSourcesCOCommon> &CurrentModule()
{
    static TLiveInstancesOf<TDM_DatHeatSourcesCOCommon> module;
    return module;
}

// NaN and infinity count as undefined too, so a comparison is made only with a real number.
bool Defined(double value) { return !IsUndefinedReal(value) && std::isfinite(value); }

} // namespace

TDM_DatHeatSourcesCOCommon *DM_DatHeatSourcesCOCommon() { return CurrentModule().Current(); }

// Both cached members start as undefined before a field exists, so a callback that runs during the
// set-up finds a valid marker in them.
TDM_DatHeatSourcesCOCommon::TDM_DatHeatSourcesCOCommon(QObject *owner)
    : TDM_CustomDatSettingsItem(owner)
    , FDefdTSec(UndefReal)
    , FDefState(UndefInt)
{
    setObjectName(QStringLiteral("DM_DatHeatSourcesCOCommon"));
    const QString standard = QStringLiteral("Standard");
    // UndefInt is the code of the choice "Standard", meaning that no value of its own is set; 0
    // and 1 are real states.
    LUp_ItemState = NewPartLookUp(
        this, "LUp_ItemState",
        {{standard, {}, UndefInt, QStringLiteral("Standardzustand der Wärmequelle.")},
         {QStringLiteral("Geplant"), QStringLiteral("P"), 0, QStringLiteral("Geplante Wärmequelle")},
         {QStringLiteral("Vorhanden"), QStringLiteral("I"), 1, QStringLiteral("Vorhandene Wärmequelle")}});
    LUp_dPdisp = NewPartLookUp(
        this, "LUp_dPdisp",
        {{standard, {}, UndefInt, QStringLiteral("Gemäß Einstellungen unter !BAllgemeine Daten!b.")},
         {QStringLiteral("Berechnen"), {}, -1, QStringLiteral("Der Versorgungsdruck wird vom Programm angenommen.")}});
    // Keeps only the entry -1. "Standard" refers to the general settings, and since these are the
    // general settings it would point to itself.
    LUp_dPdispGeneral = NewPartSubLookUp(this, "LUp_dPdispGeneral", LUp_dPdisp, {-1});
    LUp_AgentTyp = NewPartLookUp(this, "LUp_AgentTyp",
                                 {{standard, {}, UndefInt, QStringLiteral("Standardmedium")},
                                  {QStringLiteral("Wasser"), {}, 0},
                                  {QStringLiteral("Ethylenglykol"), {}, 1},
                                  {QStringLiteral("Propylenglykol"), {}, 2}});

    R_CalcData = NewPartRecord(this, "R_CalcData");
    FinishPartRecord(R_CalcData);
    R_DrawData = NewPartRecord(this, "R_DrawData");
    FinishPartRecord(R_DrawData);
    R_DefData = NewPartRecord(this, "R_DefData");
    const auto recheck = [this](TCustomQXField *field) { OnChangeCheckGlobalData(field); };
    const QString degrees = QStringLiteral("°C");
    // The numbers are start value, minimum and maximum, followed by the decimals where given: 130
    // within 35 to 150, with one decimal.
    PF_DefTsPrim = NewSettingReal(R_DefData, "PF_DefTsPrim", QStringLiteral("T!-s"), degrees, 130, 35, 150, 1);
    PF_DefdTPrim = NewSettingReal(R_DefData, "PF_DefdTPrim", QStringLiteral("!^D!~T!="), QStringLiteral("K"), 50, 5, 70);
    PF_DefTsSec = NewSettingReal(R_DefData, "PF_DefTsSec", QStringLiteral("!^q!~!-s!="), degrees, UndefReal, -10, 150);
    // The field itself starts undefined and 80 is only its default, so IsCoolingSource, which
    // reads the field's own value, can tell an untouched field from an entered one.
    PF_DefTsSec->SetDefaultValue(80);
    PF_DefdTSec = NewSettingReal(R_DefData, "PF_DefdTSec", QStringLiteral("!^Dq!~!="), QStringLiteral("K"), UndefReal, 5, 70);
    // Worked out at each request and not fixed once, so the default follows the supply
    // temperature: 5 K for a cooling source, 20 K otherwise.
    PF_DefdTSec->OnGetDefaultValue = [this](TCustomQXField *, double &value) { value = IsCoolingSource() ? 5 : 20; };
    PF_DefTsr_TrrSec = NewPartField<TEventStringField>(this, R_DefData, "PF_DefTsr_TrrSec",
                                                       QStringLiteral("!^q!~!-s!+/!^q!~!-r!="));
    PF_DefTsr_TrrSec->SetUnits(degrees);
    // The text is derived from the two fields above whenever it is needed, so it is neither stored
    // nor editable. With both left unset it is built from 80 and 20.
    PF_DefTsr_TrrSec->SetStoreEnabled(false);
    PF_DefTsr_TrrSec->SetReadOnly(true);
    PF_DefTsr_TrrSec->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &useDefaultProc) {
        useDefaultProc = false;
        text = SupplyReturnText(PF_DefTsSec->GetAsFloat(), PF_DefdTSec->GetAsFloat(), IsCoolingSource());
    };
    // A new supply temperature can switch the source between heating and cooling and thereby
    // change the default difference. That is why the controls of PF_DefdTSec are refreshed along
    // with the combined text.
    PF_DefTsSec->OnChange = [this](TCustomQXField *field) {
        OnChangeCheckGlobalData(field);
        PF_DefTsr_TrrSec->UpdateControls();
        PF_DefdTSec->UpdateControls();
    };
    PF_DefdTSec->OnChange = [this](TCustomQXField *field) {
        FDefdTSec = PF_DefdTSec->GetAsFloat();
        OnChangeCheckGlobalData(field);
        PF_DefTsr_TrrSec->UpdateControls();
    };
    PF_DefKvDpDztSec = NewPartField<TDataStringField>(this, R_DefData, "PF_DefKvDpDztSec", QStringLiteral("!^D!~p!-hs!="));
    PF_DefKvDpDztSec->SetUnitsText(QStringLiteral("m!+3!-/h; -; Pa"));
    // An empty field asked for its editing text offers "KV=" as a beginning; for display it stays
    // empty. Otherwise the field's default handling is used.
    PF_DefKvDpDztSec->OnGetText = [this](TCustomQXField *, QString &text, bool display, bool &useDefaultProc) {
        useDefaultProc = true;
        if (!display && PF_DefKvDpDztSec->GetAsString().isEmpty()) {
            text = QStringLiteral("KV=");
            useDefaultProc = false;
        }
    };
    PF_DefVSec = NewSettingReal(R_DefData, "PF_DefVSec", QStringLiteral("V!-hs!="), QStringLiteral("l"), UndefReal, 0, 100000, 1);
    // -1 is both start value and minimum. It stands for "calculated" and has to remain within the
    // range to be accepted as a value.
    PF_DefdPdispSec = NewSettingReal(R_DefData, "PF_DefdPdispSec", QStringLiteral("!^D!~p!-disp!+!="),
                              QStringLiteral("Pa"), -1, -1, 900000);
    PF_DefdPdispSec->SetFormulaEnabled(false);
    PF_DefdPdispSec->SetLookUp(LUp_dPdispGeneral);
    ShowMinusOneAsCalculated(PF_DefdPdispSec, TextCalculate,
                             [](TCustomQXField *field, const QString &text, bool strict, bool showErrMsg) {
                                 return field->CheckTextByType(text, strict, showErrMsg);
                             });
    PF_DefMaxdPSec = NewSettingReal(R_DefData, "PF_DefMaxdPSec", QStringLiteral("!^D!~p!-max!="), QStringLiteral("Pa"),
                             40000, 1000, 900000);
    PF_DefCheckMaxdPSec = NewPartField<TDataBooleanField>(
        this, R_DefData, "PF_DefCheckMaxdPSec",
        QStringLiteral("Den maximalen Strömungswiderstand der Installation prüfen."));
    PF_DefCheckMaxdPSec->SetAsBoolean(true);
    PF_DefAgentTypSec = NewPartField<TDataLookUpField>(this, R_DefData, "PF_DefAgentTypSec", QStringLiteral("Art des Mediums"));
    PF_DefAgentTypSec->SetLookUp(LUp_AgentTyp);
    // Medium 0, water, is set as the default, as the value restored after clearing and as the
    // first value.
    PF_DefAgentTypSec->SetDefaultValue(0);
    PF_DefAgentTypSec->SetSetDefaultValueAfterClear(true);
    PF_DefAgentTypSec->SetAsInteger(0);
    PF_DefAgentConcentrSec = NewSettingReal(R_DefData, "PF_DefAgentConcentrSec", QStringLiteral("Konzentration bei Glykol"),
                                     QStringLiteral("%"), 40, 1, 60);
    PF_DefState = NewPartField<TDataLookUpField>(this, R_DefData, "PF_DefState", QStringLiteral("Zustand"));
    PF_DefState->SetLookUp(LUp_ItemState);
    // The default is derived from FDefState, which holds the field's own value. Caching the
    // resolved value instead would feed the default back into itself.
    PF_DefState->OnGetDefaultValue = [this](TCustomQXField *, qint32 &value) { value = GetDefHeatSourceState(); };
    PF_DefState->OnChange = [this](TCustomQXField *field) {
        FDefState = PF_DefState->GetOwnAsInteger();
        OnChangeCheckGlobalData(field);
    };
    // PF_DefTsSec, PF_DefdTSec and PF_DefState are left out because they have handlers of their
    // own that already call the check; assigning recheck to them would replace those handlers.
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{
             PF_DefTsPrim, PF_DefdTPrim, PF_DefKvDpDztSec, PF_DefVSec, PF_DefdPdispSec, PF_DefMaxdPSec,
             PF_DefCheckMaxdPSec, PF_DefAgentTypSec, PF_DefAgentConcentrSec})
        field->OnChange = recheck;
    FinishPartRecord(R_DefData);
    AllowEmptySettings();
    CurrentModule().Add(this);
}

TDM_DatHeatSourcesCOCommon::~TDM_DatHeatSourcesCOCommon()
{
    CurrentModule().Remove(this);
}

double TDM_DatHeatSourcesCOCommon::DefSupplyTemperature() const { return PF_DefTsSec->GetAsFloat(); }

double TDM_DatHeatSourcesCOCommon::DefCooling() const { return PF_DefdTSec->GetAsFloat(); }

double TDM_DatHeatSourcesCOCommon::DefPrimarySupplyTemperature() const { return PF_DefTsPrim->GetAsFloat(); }

double TDM_DatHeatSourcesCOCommon::DefPrimaryCooling() const { return PF_DefdTPrim->GetAsFloat(); }

// Judged by the entered value, not by the default, so an empty field means heating. A temperature
// equal to KCoolingLimit already counts as cooling.
bool TDM_DatHeatSourcesCOCommon::IsCoolingSource() const
{
    const double supply = PF_DefTsSec->GetOwnAsFloat();
    return Defined(supply) && supply <= KCoolingLimit;
}

qint32 TDM_DatHeatSourcesCOCommon::GetDefHeatSourceState() const { return DefaultItemState(FDefState); }

void TDM_DatHeatSourcesCOCommon::LoadOwnPart(TObjectStream &stream)
{
    LoadCatalogueSelections(DM_CatHeatSourcesCO(), stream);
    // Both cached members are taken again from the fields, so that they do not keep values of the
    // project open before.
    FDefdTSec = PF_DefdTSec->GetAsFloat();
    FDefState = PF_DefState->GetOwnAsInteger();
}

void TDM_DatHeatSourcesCOCommon::StoreOwnPart(TObjectStream &stream)
{
    // Has to write what LoadOwnPart reads. The cached members are not written, since they can be
    // recovered from their fields.
    StoreCatalogueSelections(DM_CatHeatSourcesCO(), stream);
}

void TDM_DatHeatSourcesCOCommon::ClearData(quint8 flag)
{
    TDM_CustomDatSettingsItem::ClearData(flag);
    // Follows the inherited clearing, which could otherwise undo it, and restores the state set in
    // the constructor. The cached members come last so that they pick up the cleared values.
    PF_DefCheckMaxdPSec->SetAsBoolean(true);
    FDefdTSec = PF_DefdTSec->GetAsFloat();
    FDefState = PF_DefState->GetOwnAsInteger();
}

qint32 TDM_DatHeatSourcesCOCommon::CheckData()
{
    bool passed = TDM_CustomDatItem::CheckData() != 0;
    // The call stands to the left of && so that the records are checked even when the first check
    // has failed. The result is 1 only if both pass.
    passed = CheckPartRecords(KCheckPrefix, KCheckPage, false, false) && passed;
    return passed ? 1 : 0;
}
