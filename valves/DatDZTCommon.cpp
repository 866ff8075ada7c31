/*
 * Holds the project's valve settings in two field records and mirrors some of them into the shared
 * ValveCatalogueOptions that valve items read. Edits, loading and clearing lead to PassOptions,
 * which writes only for the module that is current among the live ones. In the stream the two
 * records come first, then the settings of the valve catalogue module and of the fitting module,
 * in that order, with empty data written for a module that does not exist. Some fields keep their
 * value in members of the module, reached through get and set handlers.
 */
#include "valves/DatDZTCommon.h"

#include "lib/messages/Exceptions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextChecksums.h"
#include "project/DMDat.h"
#include "project/PartFields.h"
#include "project/SimpleProjectParts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "valves/CatDztModule.h"
#include "valves/CatFittModule.h"
#include "valves/ValveCatalogueOptions.h"

#include <QPointer>
#include "lib/system/LiveInstances.h"

namespace {

// More than one module can be alive at a time. This list, created on first use, tells which of
// them is current.
TLiveInstancesOf<TDM_DatDZTCommon> &CurrentModule()
{
    static TLiveInstancesOf<TDM_DatDZTCommon> module;
    return module;
}

TDataFloatField *NewReal(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                         const QString &units, double defaultValue, double min, double max, double step, int decimals)
{
    auto *field = NewPartField<TDataFloatField>(owner, record, name, caption);
    if (!units.isEmpty())
        field->SetUnitsText(units);
    field->SetNumFp(decimals);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    field->SetIncrement(step);
    field->SetFormulaEnabled(true);
    field->SetDefaultValue(defaultValue);
    return field;
}

} // namespace

TDM_DatDZTCommon *DM_DatDZTCommon() { return CurrentModule().Current(); }

TDM_DatDZTCommon::TDM_DatDZTCommon(QObject *owner)
    : TDM_CustomDatItem(owner)
    , FDefState(UndefInt)
    , FMaxDnReduction(UndefInt)
{
    setObjectName(QStringLiteral("DM_DatDZTCommon"));
    // The third entry of each row is the value stored in the field: 0 for planned, 1 for existing,
    // undefined for the standard state, which GetDefaultState then resolves.
    LUp_ItemState = NewPartLookUp(
        this, "LUp_ItemState",
        {{QStringLiteral("Standard"), {}, UndefInt, QStringLiteral("Standardzustand der Armatur.")},
         {QStringLiteral("Projektiert"), QStringLiteral("P"), 0, QStringLiteral("Geplante Armatur")},
         {QStringLiteral("Vorhanden"), QStringLiteral("I"), 1, QStringLiteral("Vorhandene Armatur.")}});
    const auto recheck = [this](TCustomQXField *field) { OnChangeCheckGlobalData(field); };
    const QString pa = QStringLiteral("Pa");

    R_CalcData = NewPartRecord(this, "R_CalcData");
    PF_MindpOnTV = NewReal(this, R_CalcData, "PF_MindpOnTV",
                           QStringLiteral("Minimaler Druckverlust an den Thermostatventilen, [Pa!=]."), pa, 8000, 0,
                           20000, 5, 1);
    PF_MindpOnBalancingV = NewReal(this, R_CalcData, "PF_MindpOnBalancingV",
                                   QStringLiteral("Minimaler Druckverlust an den Regelventilen, [Pa!=]."), pa, 3000, 0,
                                   20000, 5, 0);
    PF_MindpOndPContrV = NewReal(
        this, R_CalcData, "PF_MindpOndPContrV",
        QStringLiteral("Minimaler Druckverlust an den Druckstabilisierungsventilen, [Pa!=]."), pa, 10000, 0, 20000, 5, 0);
    PF_CalcTVAuthority = NewPartField<TDataBooleanField>(
        this, R_CalcData, "PF_CalcTVAuthority", QStringLiteral("Geforderte Autorität der Thermostatventile berücksichtigen"));
    PF_MinAuthorityTV = NewReal(this, R_CalcData, "PF_MinAuthorityTV",
                                QStringLiteral("Minimale Autorität der Thermostatventile."), {}, KDefMinAuthorityTV, 0,
                                0.6, 0.05, 2);
    PF_CalcMixVAuthority = NewPartField<TDataBooleanField>(
        this, R_CalcData, "PF_CalcMixVAuthority",
        QStringLiteral("Die geforderte Autorität der Ventile in den Pumpenmischmodulen berücksichtigen"));
    PF_MinAuthorityMixV = NewReal(
        this, R_CalcData, "PF_MinAuthorityMixV",
        QStringLiteral("Minimale Autorität der Ventile in den Pumpenmischmodulen berücksichtigen"), {}, 0.5, 0.3, 0.6,
        0.05, 2);
    PF_AddSourcedPToValveAuthority = NewPartField<TDataBooleanField>(
        this, R_CalcData, "PF_AddSourcedPToValveAuthority",
        QStringLiteral("Den Widerstand der Wärmequelle in den Berechnungen der Autorität der Thermostatventile "
                       "berücksichtigen."));
    PF_CheckdPGmin = NewPartField<TDataBooleanField>(
        this, R_CalcData, "PF_CheckdPGmin",
        QStringLiteral("Take into account min. resistance of the pipe run with the radiator while selecting presets on "
                       "radiator valves"));
    PF_SelectDZTDnAsPipe = NewPartField<TDataBooleanField>(
        this, R_CalcData, "PF_SelectDZTDnAsPipe",
        QStringLiteral("W miarę możliwości preferuje dobór armatury zgodnej ze średnicą przewodu"));
    PF_SelectDZTDnAsPipeDnMaxIndex = NewPartField<TDataIntegerField>(
        this, R_CalcData, "PF_SelectDZTDnAsPipeDnMaxIndex",
        QStringLiteral("Maksymalna średnica, dla której program preferuje dobór armatury zgodnej ze średnicą "
                       "przewodu."));
    PF_SelectDZTDnAsPipeDnMaxIndex->SetDefaultValue(3);
    PF_MaxDZTDnReduction = NewPartField<TEventIntegerField>(
        this, R_CalcData, "PF_MaxDZTDnReduction", QStringLiteral("Maksymalna redukcja średnicy armatury regulacyjnej"));
    PF_MaxDZTDnReduction->SetMinValue(0);
    PF_MaxDZTDnReduction->SetMaxValue(10);
    PF_MaxDZTDnReduction->SetIncrement(1);
    PF_MaxDZTDnReduction->SetDefaultValue(2);
    // The value lives in FMaxDnReduction, not in the field, which is why ClearData resets the
    // member itself. PF_DZTDnOptymalization works the same way with FDnOptimisation.
    PF_MaxDZTDnReduction->OnGetValue = [this](TCustomQXField *, qint32 &value) { value = FMaxDnReduction; };
    PF_MaxDZTDnReduction->OnSetValue = [this](TCustomQXField *, qint32 value) { FMaxDnReduction = value; };
    PF_DZTDnOptymalization = NewPartField<TEventBooleanField>(
        this, R_CalcData, "PF_DZTDnOptymalization",
        QStringLiteral("Optymalizacja doboru średnic armatury regulacyjnej"));
    PF_DZTDnOptymalization->OnGetValue = [this](TCustomQXField *, bool &value) { value = FDnOptimisation; };
    PF_DZTDnOptymalization->OnSetValue = [this](TCustomQXField *, bool value) { FDnOptimisation = value; };
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{
             PF_MindpOnTV, PF_MindpOnBalancingV, PF_MindpOndPContrV, PF_MinAuthorityTV, PF_MinAuthorityMixV,
             PF_AddSourcedPToValveAuthority, PF_CheckdPGmin})
        field->OnChange = recheck;
    // These two fields also feed the shared options, so this handler replaces the check-only one
    // assigned in the loop above. The options are passed first, so the check already finds the new
    // values in them.
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{PF_MindpOnBalancingV, PF_MindpOndPContrV})
        field->OnChange = [this](TCustomQXField *changed) {
            PassOptions();
            OnChangeCheckGlobalData(changed);
        };
    // These two fields only feed the shared options; changing them starts no check of the global
    // data.
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{PF_SelectDZTDnAsPipe,
                                                                          PF_SelectDZTDnAsPipeDnMaxIndex})
        field->OnChange = [this](TCustomQXField *) { PassOptions(); };
    // The limit is shown only while its switch is on. The field keeps existing when hidden, so
    // GetMinAuthorityTV can still read it.
    PF_CalcTVAuthority->OnChange = [this](TCustomQXField *field) {
        PF_MinAuthorityTV->SetVisible(PF_CalcTVAuthority->GetAsBoolean());
        OnChangeCheckGlobalData(field);
    };
    PF_CalcMixVAuthority->OnChange = [this](TCustomQXField *field) {
        PF_MinAuthorityMixV->SetVisible(PF_CalcMixVAuthority->GetAsBoolean());
        OnChangeCheckGlobalData(field);
    };
    FinishPartRecord(R_CalcData);

    R_DefData = NewPartRecord(this, "R_DefData");
    PF_DefState = NewPartField<TEventLookUpField>(this, R_DefData, "PF_DefState", QStringLiteral("Zustand"));
    PF_DefState->SetLookUp(LUp_ItemState);
    PF_DefState->OnGetValue = [this](TCustomQXField *, qint32 &value) { value = FDefState; };
    PF_DefState->OnSetValue = [this](TCustomQXField *field, qint32 value) {
        FDefState = value;
        OnChangeCheckGlobalData(field);
    };
    // The default is worked out each time it is asked for, so it follows a later change of the
    // project's regulation setting.
    PF_DefState->OnGetDefaultValue = [this](TCustomQXField *, qint32 &value) { value = GetDefaultState(); };
    FinishPartRecord(R_DefData);
    for (TQXDBRecord *record : {R_CalcData, R_DefData})
        for (int i = 0; i < record->GetFieldCount(); ++i)
            record->GetField(i)->SetRequired(false);
    // The module must be registered before ClearData, because that ends in PassOptions, which does
    // nothing for a module that is not current.
    CurrentModule().Add(this);
    ClearData(0);
}

TDM_DatDZTCommon::~TDM_DatDZTCommon()
{
    // An earlier module still alive is current again.
    if (!CurrentModule().LeaveLast(this, [](const auto &earlier) { earlier.PassOptions(); }))
        return;
    // Without the settings the valve items read the defaults again.
    const TValveCatalogueOptions defaults;
    // The options object outlives the module. The five members put back here are the same five
    // that PassOptions writes, so a new member there needs its counterpart here.
    TValveCatalogueOptions &options = ValveCatalogueOptions();
    options.SelectDZTDnAsPipe = defaults.SelectDZTDnAsPipe;
    options.SelectDZTDnAsPipeDnMaxIndex = defaults.SelectDZTDnAsPipeDnMaxIndex;
    options.MindpOnBalancingV = defaults.MindpOnBalancingV;
    options.MindpOndPContrV = defaults.MindpOndPContrV;
    options.DztNoTVKvReduction = defaults.DztNoTVKvReduction;
}

double TDM_DatDZTCommon::GetMinAuthorityTV() const { return PF_MinAuthorityTV->GetAsFloat(); }

// An entered state wins. Otherwise the project's common part decides: 1 (existing) when it
// regulates an existing installation, else 0 (planned). Without a project root, or without that
// part, the result is 0 as well, so callers never get an undefined state.
qint32 TDM_DatDZTCommon::GetDefaultState() const
{
    if (!IsUndefinedInt(FDefState))
        return FDefState;
    const TDM_Dat *root = DM_Dat();
    const auto *settings = root ? qobject_cast<TDM_DatCOCommon *>(root->PartAt(TProjectPartPlace::COCommon)) : nullptr;
    return settings && settings->IsRegulateExisting() ? 1 : 0;
}

double TDM_DatDZTCommon::GetMinDpOnBalancingValves() const { return PF_MindpOnBalancingV->GetAsFloat(); }

double TDM_DatDZTCommon::GetMinDpOnDpControllers() const { return PF_MindpOndPContrV->GetAsFloat(); }

bool TDM_DatDZTCommon::GetSelectDnAsPipe() const { return PF_SelectDZTDnAsPipe->GetAsBoolean(); }

namespace {

// Whether the catalogue modules' settings follow: a field-value list whose first field is one of
// the valve catalogue's parameters, or an empty list followed by the look-up group's tag. Files
// written before the modules existed end the part after R_DefData. The stream stays where it was.
bool ModuleSettingsFollow(TObjectStream &stream)
{
    // A negative BytesLeft is treated as an unknown length, so the size tests below apply only to
    // values from zero up. Fewer than 4 bytes cannot hold even the field count.
    const qint64 start = stream.GetPosition();
    const qint64 left = stream.BytesLeft();
    if (left >= 0 && left < 4)
        return false;
    bool follow = false;
    try {
        const qint32 count = stream.ReadInteger();
        if (count == 0) {
            static const QString tag = QStringLiteral("LOOKUP_4.00");
            follow = true;
            // The tag is compared as 16-bit characters, 11 of them, so 22 bytes must match. The
            // remaining size is tested before each read, and the first mismatch ends the
            // comparison.
            for (const QChar c : tag)
                if ((stream.BytesLeft() >= 0 && stream.BytesLeft() < 2) || stream.ReadWord() != c.unicode()) {
                    follow = false;
                    break;
                }
        } else if (count > 0 && (left < 0 || left >= 8)) {
            // Fields are identified in the stream by the checksum of their name. A non-empty list
            // needs at least 8 bytes: 4 for the count and 4 for this first identifier. A negative
            // count matches neither branch and means that no settings follow.
            const qint32 id = stream.ReadInteger();
            static const char *const names[] = {"PF_NoSelNeedOrder",    "PF_NoSelRemoved",  "PF_NoSelNotRecommend",
                                                "PF_XpTvcyrMax",        "PF_dPmaxErr",      "PF_dPmaxNoiseErr",
                                                "PF_dPmaxRadValveNoiseErr"};
            for (const char *name : names)
                follow = follow || qint32(Crc32OfText(QString::fromLatin1(name))) == id;
        }
    } catch (const Exception &) {
        // A failed read counts as no settings, so probing the end of an older file does not break
        // the load.
        follow = false;
    }
    // Reached after a match, a mismatch and a caught read error alike, so the caller can start
    // reading the settings from their first byte.
    stream.SetPosition(start);
    return follow;
}

// Reads and drops a module's settings when the module does not exist.
void SkipModuleSettings(TObjectStream &stream)
{
    // Loading into throwaway objects moves the stream past one module's data. Without it the next
    // module would start reading in the middle of the wrong settings.
    TQXDBRecord record;
    record.LoadFieldValues(stream);
    TLookUpGroup group;
    group.LoadFromStream(stream);
}

// Writes empty settings for a module that does not exist, so the layout stays the same.
void StoreEmptyModuleSettings(TObjectStream &stream)
{
    // An empty record followed by an empty look-up group is the form that ModuleSettingsFollow
    // recognises by a zero count and the tag.
    TQXDBRecord record;
    record.StoreFieldValues(stream);
    TLookUpGroup group;
    group.StoreToStream(stream);
}

} // namespace

void TDM_DatDZTCommon::LoadPart(TObjectStream &stream)
{
    R_CalcData->LoadFieldValues(stream);
    R_DefData->LoadFieldValues(stream);
    // The options are passed before the test below, so they are up to date even when the part ends
    // after the two records.
    PassOptions();
    if (!ModuleSettingsFollow(stream))
        return;
    // The order must match StorePart: valves first, then fittings. Only the start of the first
    // block is probed; once it is found, the second is read without a test.
    if (TDM_CatDzt *valves = DM_CatDzt())
        valves->LoadProjectSettings(stream);
    else
        SkipModuleSettings(stream);
    if (TDM_CatFitt *fittings = DM_CatFitt())
        fittings->LoadProjectSettings(stream);
    else
        SkipModuleSettings(stream);
}

void TDM_DatDZTCommon::StorePart(TObjectStream &stream)
{
    // Edits still pending in controls are posted for both records before either is written, so the
    // stream gets the values the user sees.
    for (TQXDBRecord *record : {R_CalcData, R_DefData})
        record->PostControlEdits();
    R_CalcData->StoreFieldValues(stream);
    R_DefData->StoreFieldValues(stream);
    if (TDM_CatDzt *valves = DM_CatDzt())
        valves->StoreProjectSettings(stream);
    else
        StoreEmptyModuleSettings(stream);
    if (TDM_CatFitt *fittings = DM_CatFitt())
        fittings->StoreProjectSettings(stream);
    else
        StoreEmptyModuleSettings(stream);
}

void TDM_DatDZTCommon::PassOptions() const
{
    // An earlier module that is still alive may receive changes too; they must not overwrite the
    // options of the current one.
    if (!CurrentModule().IsCurrent(this))
        return;
    TValveCatalogueOptions &options = ValveCatalogueOptions();
    options.SelectDZTDnAsPipe = GetSelectDnAsPipe();
    const qint32 maxIndex = PF_SelectDZTDnAsPipeDnMaxIndex->GetAsInteger();
    // An emptied field falls back to 3, the same number the constructor sets as the field's
    // default.
    options.SelectDZTDnAsPipeDnMaxIndex = IsUndefinedInt(maxIndex) ? 3 : maxIndex;
    options.MindpOnBalancingV = GetMinDpOnBalancingValves();
    options.MindpOndPContrV = PF_MindpOndPContrV->GetAsFloat();
    options.DztNoTVKvReduction = FNoTVKvReduction;
}

void TDM_DatDZTCommon::StoreResultPart(TObjectStream &stream) { R_CalcData->StoreResultFieldValues(stream); }

void TDM_DatDZTCommon::ClearData(quint8 flag)
{
    TDM_CustomDatItem::ClearData(flag);
    for (TQXDBRecord *record : {R_CalcData, R_DefData})
        record->ClearFields(true, false);
    // Clearing the records does not leave this switch on by itself, so it is set afterwards; in
    // the other order ClearFields would undo it.
    PF_SelectDZTDnAsPipe->SetAsBoolean(true);
    FDefState = UndefInt;
    FMaxDnReduction = UndefInt;
    FDnOptimisation = false;
    FNoTVKvReduction = false;
    // The catalogue modules' parts go with the project: a new project starts from their defaults.
    if (TDM_CatDzt *valves = DM_CatDzt())
        valves->ClearProjectSettings();
    if (TDM_CatFitt *fittings = DM_CatFitt())
        fittings->ClearProjectSettings();
    // Comes last, once fields and members have their new values, so the shared options do not keep
    // those of the previous project.
    PassOptions();
}

void TDM_DatDZTCommon::RecalculateFormulas()
{
    TDM_CustomDatItem::RecalculateFormulas();
    for (TQXDBRecord *record : {R_CalcData, R_DefData})
        record->RecalculateFormulas();
}

qint32 TDM_DatDZTCommon::CheckData()
{
    bool passed = TDM_CustomDatItem::CheckData() != 0;
    const QString param = QStringLiteral("~~");
    // The check stands left of the && so that it runs even after an earlier failure. With the
    // operands swapped, a failed base check would suppress the messages of both records.
    passed = R_DefData->CheckFieldData(KCheckPrefix, KCheckPage, param, true, true) && passed;
    passed = R_CalcData->CheckFieldData(KCheckPrefix, KCheckPage, param, true, true) && passed;
    return passed ? 1 : 0;
}
