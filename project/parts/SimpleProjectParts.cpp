/*
 * Builds the records, fields and look-ups of the project's general parts in the module
 * constructors and attaches the handlers that react to changes. Look-ups come before the fields
 * that use them, and FinishPartRecord closes a record after its last field. The project, designer
 * and standards modules also enter themselves in guarded pointers, through which the rest of the
 * program finds them. Loading, storing and clearing then work on the finished records, with extra
 * steps where a value must not come from the stream or must be set again. Dates are held in float
 * fields as day counts, converted by the functions at the top.
 */
#include "project/parts/SimpleProjectParts.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "platform/ImageList.h"
#include "project/document/CustomDat.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"

#include <QLocale>
#include <QPointer>

namespace {
// QPointer turns null when its module is destroyed, so the DM_ functions return null then and
// callers have to check. A module constructed later takes the place of an earlier one.
QPointer<TDM_CustomDatProject> GProject;
QPointer<TDM_CustomDatDesigner> GDesigner;
QPointer<TDM_DatStandards> GStandards;

const QDateTime &DateTimeBase()
{
    // The zero point of the stored form. A value of 1.5 is 129,600,000 ms, or 36 hours, after it;
    // earlier times give negative values.
    static const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return base;
}
constexpr double KMSecsPerDay = 86400000.0;
} // namespace

double DateTimeToStoredReal(const QDateTime &value)
{
    // An invalid time becomes the undefined value, which StoredRealToDateTime turns back into an
    // invalid time, so "no date" survives being stored.
    if (!value.isValid())
        return UndefReal;
    // Rebuilding the value from its date and time drops any time zone it carried: the clock
    // reading is what gets stored, taken as local time like the base.
    const QDateTime local(value.date(), value.time());
    return double(DateTimeBase().msecsTo(local)) / KMSecsPerDay;
}

QDateTime StoredRealToDateTime(double value)
{
    // NaN, infinities and amounts beyond three million days either way count as no date. The bound
    // also keeps the product below at no more than about 2.6e14 ms, far inside the range of
    // qint64, so the rounding cannot overflow.
    if (IsUndefinedReal(value) || !std::isfinite(value) || qAbs(value) > 3.0e6)
        return {};
    // A time of day is seldom an exact binary fraction of a day, so the product can fall just
    // below the whole millisecond. Rounding to the nearest one brings back the stored time, where
    // cutting off could lose a millisecond.
    return DateTimeBase().addMSecs(qint64(std::llround(value * KMSecsPerDay)));
}

QString StoredDateTimeText(double value)
{
    const QDateTime time = StoredRealToDateTime(value);
    if (!time.isValid())
        return {};
    const QLocale locale = QLocale::system();
    return locale.toString(time.date(), QLocale::LongFormat) + QLatin1Char(' ')
           + locale.toString(time.time(), QLocale::LongFormat);
}

// ------------------------------------------------------------------ project

TDM_CustomDatProject *DM_DatProject() { return GProject.data(); }

// FinishPartRecord is left to the caller, so that the module can still set lengths, read-only
// flags and handlers on the new fields before the record is closed.
void TProjectRecordFields::CreateProjectRecord(QObject *module)
{
    R_Data = NewPartRecord(module, "R_Data");
    PF_CalcCounter = NewPartField<TDataIntegerField>(module, R_Data, "PF_CalcCounter", QString());
    PF_ProjectName1 = NewPartField<TDataStringField>(module, R_Data, "PF_ProjectName1", QStringLiteral("Projektbezeichnung"));
    PF_ProjectName2 = NewPartField<TDataStringField>(module, R_Data, "PF_ProjectName2", QString());
    PF_CreationDateTime = NewPartField<TDataFloatField>(module, R_Data, "PF_CreationDateTime",
                                                        QStringLiteral("Erstellungsdatum und Uhrzeit"));
    PF_DataFileName = NewPartField<TDataStringField>(module, R_Data, "PF_DataFileName", QStringLiteral("Datendatei"));
    PF_CalcDataTime = NewPartField<TDataFloatField>(module, R_Data, "PF_CalcDataTime", QStringLiteral("Datum der Berechnung"));
}

// Both sides must have been through CreateProjectRecord, as the field pointers are used unchecked.
// A field added to the struct needs a line here as well, or the copy keeps its old value for it.
void TProjectRecordFields::CopyProjectValues(const TProjectRecordFields &other)
{
    PF_CalcCounter->SetAsInteger(other.PF_CalcCounter->GetAsInteger());
    PF_ProjectName1->SetAsString(other.PF_ProjectName1->GetAsString());
    PF_ProjectName2->SetAsString(other.PF_ProjectName2->GetAsString());
    PF_CreationDateTime->SetAsFloat(other.PF_CreationDateTime->GetAsFloat());
    PF_DataFileName->SetAsString(other.PF_DataFileName->GetAsString());
    PF_CalcDataTime->SetAsFloat(other.PF_CalcDataTime->GetAsFloat());
}

TDM_CustomDatProject::TDM_CustomDatProject(QObject *owner) : TDM_CustomDatRecordsItem(owner)
{
    setObjectName(QStringLiteral("DM_DatProject"));
    CreateProjectRecord(this);
    PF_ProjectName1->SetMaxLength(50);
    PF_ProjectName1->OnChange = [this](TCustomQXField *field) { OnChangeCheckGlobalData(field); };
    PF_ProjectName2->SetMaxLength(50);
    PF_CreationDateTime->SetReadOnly(true);
    // The field holds a day count, so the handler supplies the readable date instead. Clearing
    // useDefaultProc keeps the field's own number text from replacing it.
    PF_CreationDateTime->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &useDefaultProc) {
        text = StoredDateTimeText(PF_CreationDateTime->GetAsFloat());
        useDefaultProc = false;
    };
    PF_DataFileName->OnChange = [this](TCustomQXField *) { SetCurrentProjectFileName(PF_DataFileName->GetAsString()); };
    FinishPartRecord(R_Data);
    // Entered last, so code that runs during the steps above cannot reach this half-built module
    // through DM_DatProject.
    GProject = this;
}

TDM_CustomDatProject::~TDM_CustomDatProject() = default;

void TDM_CustomDatProject::LoadPart(TObjectStream &stream)
{
    // Taken before the base reads the stream, because the field then receives the stored name. If
    // the record holds "b" and the stream "a", the field ends up with "b" again.
    const QString fileName = PF_DataFileName->GetAsString();
    TDM_CustomDatRecordsItem::LoadPart(stream);
    PF_DataFileName->SetAsString(fileName);
}

void TDM_CustomDatProject::ClearData(quint8 flag)
{
    TDM_CustomDatRecordsItem::ClearData(flag);
    // This has to follow the base call, which clears the record's fields and would wipe the new
    // time.
    PF_CreationDateTime->SetAsFloat(DateTimeToStoredReal(QDateTime::currentDateTime()));
}

// ------------------------------------------------------------------ designer

TDM_CustomDatDesigner *DM_DatDesigner() { return GDesigner.data(); }

// Loading, storing and clearing come unchanged from the base class, which reaches the record
// through PartRecords. A further field needs no more than being created here before
// FinishPartRecord.
TDM_CustomDatDesigner::TDM_CustomDatDesigner(QObject *owner) : TDM_CustomDatRecordsItem(owner)
{
    setObjectName(QStringLiteral("DM_DatDesigner"));
    R_Data = NewPartRecord(this, "R_Data");
    PF_Designer = NewPartField<TDataStringField>(this, R_Data, "PF_Designer", QStringLiteral("Projektant"));
    PF_Designer->SetMaxLength(50);
    PF_Designer->OnChange = [this](TCustomQXField *field) { OnChangeCheckGlobalData(field); };
    FinishPartRecord(R_Data);
    GDesigner = this;
}

TDM_CustomDatDesigner::~TDM_CustomDatDesigner() = default;

// ------------------------------------------------------------------ standards

TDM_DatStandards *DM_DatStandards() { return GStandards.data(); }

TDM_DatStandards::TDM_DatStandards(QObject *owner) : TDM_CustomDatItem(owner)
{
    // From here on DM_DatStandards returns this module, although its field pointers stay null
    // until the lines below have filled them.
    GStandards = this;
    setObjectName(QStringLiteral("DM_DatStandards"));
    // The last value of an item is its id, which the sub look-ups list and the fields hold as
    // their integer value. Here 1 means PN-EN 12831:2006, the norm ClearData chooses. Stored
    // projects refer to these ids, so they must keep their meaning.
    LUp_QNorm = NewPartLookUp(this, "LUp_QNorm",
                              {{QStringLiteral("PN-B-03406"), {}, 0}, {QStringLiteral("PN-EN 12831:2006"), {}, 1}});
    SLUp_QNorm = NewPartSubLookUp(this, "SLUp_QNorm", LUp_QNorm, {0, 1});
    LUp_HumidityAnalNorm = NewPartLookUp(this, "LUp_HumidityAnalNorm", {{QStringLiteral("PN-EN ISO 13788"), {}, 0}});
    LUp_UNorm = NewPartLookUp(this, "LUp_UNorm", {{QStringLiteral("PN-EN ISO 6946"), {}, 1}});
    SLUp_UNorm = NewPartSubLookUp(this, "SLUp_UNorm", LUp_UNorm, {1});
    LUp_EoNorm = NewPartLookUp(this, "LUp_EoNorm",
                               {{QStringLiteral("PN-B-02025"), {}, 0},
                                {QStringLiteral("PN-EN ISO 13790 - monatlich"), {}, 1},
                                {QStringLiteral("PN-EN ISO 13790 - stundenweise"), {}, 2}});
    SLUp_EoNorm = NewPartSubLookUp(this, "SLUp_EoNorm", LUp_EoNorm, {0, 1, 2});
    // The hourly method is never offered; stored values of it still read.
    SLUp_EoNorm->RemoveItemById(2);

    R_Data = NewPartRecord(this, "R_Data");
    PF_QNorm = NewPartField<TDataLookUpField>(this, R_Data, "PF_QNorm", QStringLiteral("Norm für !^F"));
    PF_QNorm->SetLookUp(SLUp_QNorm);
    PF_QNorm->OnChange = [this](TCustomQXField *) { PF_QNormChange(); };
    // The look-up field's own check; a refusal shows the last check result when messages are wanted.
    PF_QNorm->OnCheckText = [](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                               quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        // A result of 0 means the text is accepted. With showErrMsg false a refusal still goes
        // back to the caller through result, just without a message.
        result = field->CheckTextByType(text, strict, false);
        if (result != 0 && showErrMsg)
            ReportCheckResult();
    };
    PF_HumidityAnalNorm = NewPartField<TDataLookUpField>(
        this, R_Data, "PF_HumidityAnalNorm", QStringLiteral("Norm für die Feuchtigkeitsanalyse von Trennwänden"));
    PF_HumidityAnalNorm->SetLookUp(LUp_HumidityAnalNorm);
    // The default and the present value are set separately. Here, and for PF_EoNorm and
    // PF_CorrectedRGmax below, a change to one needs the same change to the other, or a new module
    // starts with something other than its default.
    PF_HumidityAnalNorm->SetDefaultValue(0);
    PF_HumidityAnalNorm->SetAsInteger(0);
    PF_UNorm = NewPartField<TDataLookUpField>(this, R_Data, "PF_UNorm",
                                              QStringLiteral("Norm für die Bestimmung der U-Koeffizienten"));
    PF_UNorm->SetLookUp(SLUp_UNorm);
    PF_EoNorm = NewPartField<TDataLookUpField>(this, R_Data, "PF_EoNorm", QStringLiteral("Norm für Berechnung E"));
    PF_EoNorm->SetLookUp(SLUp_EoNorm);
    // Id 1 is the monthly method of PN-EN ISO 13790, which is still in SLUp_EoNorm after the
    // removal of id 2 above.
    PF_EoNorm->SetDefaultValue(1);
    PF_EoNorm->SetAsInteger(1);
    PF_CorrectTg = NewPartField<TDataBooleanField>(this, R_Data, "PF_CorrectTg",
                                                   QStringLiteral("Fehler der Bodentemperatur korrigieren"));
    PF_CorrectTg->SetAsBoolean(true);
    PF_CorrectRg = NewPartField<TDataBooleanField>(this, R_Data, "PF_CorrectRg",
                                                   QStringLiteral("Fehler des Bodenwiderstands korrigieren"));
    PF_CorrectRg->SetAsBoolean(true);
    PF_CorrectedRGmax = NewPartField<TDataFloatField>(this, R_Data, "PF_CorrectedRGmax", QStringLiteral("R!-g,max"));
    PF_CorrectedRGmax->SetUnits(QStringLiteral("m!+2!=·K/W"));
    PF_CorrectedRGmax->SetMinValue(0.5);
    PF_CorrectedRGmax->SetMaxValue(10);
    PF_CorrectedRGmax->SetDefaultValue(2.0);
    PF_CorrectedRGmax->SetAsFloat(2.0);
    PF_CerNorm = NewPartField<TDataIntegerField>(this, R_Data, "PF_CerNorm",
                                                 QStringLiteral("Norm für die Berechnungen des Energiezertifikats."));
    FinishPartRecord(R_Data);
}

TDM_DatStandards::~TDM_DatStandards() = default;

void TDM_DatStandards::PF_QNormChange()
{
    // The copy is renewed before the document is told, so that anything run by SetAllUserVariables
    // already gets the new norm from RememberedQNorm. Without a project document the copy is all
    // that changes.
    FQNorm = PF_QNorm->GetAsInteger();
    if (TDM_CustomDat *document = ProjectDocument())
        document->SetAllUserVariables();
}

void TDM_DatStandards::LoadPart(TObjectStream &stream) { R_Data->LoadFieldValues(stream); }

void TDM_DatStandards::StorePart(TObjectStream &stream)
{
    R_Data->PostControlEdits();
    R_Data->StoreFieldValues(stream);
}

void TDM_DatStandards::StoreResultPart(TObjectStream &stream) { R_Data->StoreResultFieldValues(stream); }

void TDM_DatStandards::ClearData(quint8 flag)
{
    TDM_CustomDatItem::ClearData(flag);
    // The constructor gives neither of these two fields a value, so clearing is what puts a new
    // project on id 1 of both look-ups: PN-EN 12831:2006 and PN-EN ISO 6946.
    PF_QNorm->SetAsInteger(1);
    PF_UNorm->SetAsInteger(1);
}

// ------------------------------------------------------------------ central-heating settings

TDM_DatCOCommon::TDM_DatCOCommon(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatCOCommon"));
    // The rules of the computed fields below and IsRegulateExisting test these ids directly, so a
    // renumbered item would change what they answer.
    LUp_CalcVariant = NewPartLookUp(this, "LUp_CalcVariant",
                                    {{QStringLiteral("Neue Installation projektieren"), {}, 0},
                                     {QStringLiteral("Vorhandene Installation regeln"), {}, 1},
                                     {QStringLiteral("Installation projektieren und regeln"), {}, 2}});
    LUp_HeatingSystem = NewPartLookUp(
        this, "LUp_HeatingSystem",
        {{QStringLiteral("Standard"), QString(), UndefInt},
         {QStringLiteral("Hauptsächlich Konvektionsheizkörper."), QStringLiteral("KONWEKCYJNE"), 1},
         {QStringLiteral("Hauptsächlich Fußbodenheizflächen"), QStringLiteral("PODLOGOWE"), 2},
         {QStringLiteral("Fußbodenheizung und Konvektionsheizkörper"), QStringLiteral("PODL-KONW"), 3},
         {QStringLiteral("Nur Konvektionsheizkörper"), QStringLiteral("TYLKO-KONW"), 4},
         {QStringLiteral("Nur Fußbodenheizung"), QStringLiteral("TYLKO-PODL"), 5},
         {QStringLiteral("Keine Heizung"), QStringLiteral("Brak"), 6}});
    // Two selections from one list. The project-wide default is chosen from the first, which
    // leaves out both the undefined "Standard" entry and 6, no heating; the second keeps the whole
    // list.
    SLUp_DefHeatingSystem = NewPartSubLookUp(this, "SLUp_DefHeatingSystem", LUp_HeatingSystem, {1, 2, 3, 4, 5});
    SLUp_HeatingSystem = NewPartSubLookUp(this, "SLUp_HeatingSystem", LUp_HeatingSystem, {UndefInt, 1, 2, 3, 4, 5, 6});

    R_Params = NewPartRecord(this, "R_Params");
    PF_CalcVariant = NewPartField<TDataLookUpField>(this, R_Params, "PF_CalcVariant", QStringLiteral("Berechnungsvariante"));
    PF_CalcVariant->SetLookUp(LUp_CalcVariant);
    PF_CalcVariant->SetDefaultValue(0);
    PF_CalcVariant->SetSetDefaultValueAfterClear(true);
    PF_CalcVariant->SetAsInteger(0);
    // Attached after the first value is set, so that setting it cannot run PF_CalcVariantChange
    // while the fields that method uses are still null. The direct call at the end of the
    // constructor makes up for it.
    PF_CalcVariant->OnChange = [this](TCustomQXField *field) {
        PF_CalcVariantChange();
        OnChangeCheckGlobalData(field);
    };
    // Makes a yes/no field that holds no value of its own: reading it applies the rule to the
    // present variant. Variant 0 gives radiator selection true and flux correction false, variant
    // 1 the reverse, and variant 2 true for both.
    const auto computed = [this](const char *name, const QString &caption, std::function<bool(qint32)> rule) {
        auto *field = NewPartField<TEventBooleanField>(this, R_Params, name, caption);
        // The value can be worked out from PF_CalcVariant again, so it is kept out of the stored
        // list, where it could contradict the variant.
        field->SetStoreEnabled(false);
        // The rule is captured by copy because the parameter is gone when the field is read later.
        field->OnGetValue = [this, rule](TCustomQXField *, bool &value) { value = rule(Variant()); };
        return field;
    };
    PF_RadiatorSelection = computed("PF_RadiatorSelection", QStringLiteral("Heizkörper auswählen"),
                                    [](qint32 v) { return v == 0 || v == 2; });
    PF_PipeDiameterSelection = computed("PF_PipeDiameterSelection", QStringLiteral("Leitungsdurchmesser auswählen"),
                                        [](qint32 v) { return v == 0 || v == 2; });
    PF_AdjustmentElementSelection = computed("PF_AdjustmentElementSelection", QStringLiteral("Regelelemente auswählen"),
                                             [](qint32) { return true; });
    PF_FluxCorrection = computed("PF_FluxCorrection",
                                 QStringLiteral("Zum Heizkörper fließenden Wasserstrom korrigieren"),
                                 [](qint32 v) { return v != 0; });
    PF_ShowFluxCorrectionParameters =
        NewPartField<TDataBooleanField>(this, R_Params, "PF_ShowFluxCorrectionParameters", QString());
    PF_PipeDiameterCorrection = NewPartField<TDataBooleanField>(
        this, R_Params, "PF_PipeDiameterCorrection", QStringLiteral("Durchmesser der geplanten Leitungen korrigieren"));
    PF_FlowAnalysis = NewPartField<TDataBooleanField>(
        this, R_Params, "PF_FlowAnalysis", QStringLiteral("Analyse water flow distribution in the system under design"));
    PF_HeatingSystem = NewPartField<TDataLookUpField>(this, R_Params, "PF_HeatingSystem",
                                                      QStringLiteral("Standard-Heizungssystem"));
    PF_HeatingSystem->SetLookUp(SLUp_DefHeatingSystem);
    PF_HeatingSystem->SetDefaultValue(3);
    PF_HeatingSystem->SetSetDefaultValueAfterClear(true);
    PF_HeatingSystem->SetAsInteger(3);
    PF_HeatingSystem->OnChange = [this](TCustomQXField *field) { OnChangeCheckGlobalData(field); };
    FinishPartRecord(R_Params);
    // Together with the reset in LoadPart this holds the variant at 0 unless code sets another
    // one.
    PF_CalcVariant->SetReadOnly(true);
    PF_FlowAnalysis->SetReadOnly(true);
    PF_CalcVariantChange();
}

TDM_DatCOCommon::~TDM_DatCOCommon() = default;

qint32 TDM_DatCOCommon::Variant() const { return PF_CalcVariant->GetOwnAsInteger(); }

void TDM_DatCOCommon::PF_CalcVariantChange()
{
    // These four fields are computed from the variant, so there is nothing for the user to enter
    // in them.
    PF_AdjustmentElementSelection->SetReadOnly(true);
    PF_RadiatorSelection->SetReadOnly(true);
    PF_PipeDiameterSelection->SetReadOnly(true);
    PF_FluxCorrection->SetReadOnly(true);
    PF_ShowFluxCorrectionParameters->SetVisible(Variant() != 0);
    // Switched off as well as hidden: a true value read from a stored project would otherwise stay
    // in force where the user can neither see nor change it.
    PF_PipeDiameterCorrection->SetAsBoolean(false);
    PF_PipeDiameterCorrection->SetVisible(false);
    PF_FlowAnalysis->SetVisible(false);
    // The views are refreshed last, when the flags and values above are final, so they show the
    // new state in one go.
    R_Params->RefreshViews(-1, false);
}

void TDM_DatCOCommon::LoadPart(TObjectStream &stream)
{
    R_Params->LoadFieldValues(stream);
    PF_CalcVariant->SetAsInteger(0);
    // Called directly because a stored variant of 0 leaves the line above nothing to change, and
    // the change handler may then not run. The loaded PF_PipeDiameterCorrection still has to be
    // switched off.
    PF_CalcVariantChange();
}

void TDM_DatCOCommon::StorePart(TObjectStream &stream)
{
    R_Params->PostControlEdits();
    R_Params->StoreFieldValues(stream);
}

void TDM_DatCOCommon::ClearData(quint8 flag)
{
    TDM_CustomDatItem::ClearData(flag);
    R_Params->ClearFields(true, true);
    // Clearing may leave the variant as it was, so the dependent fields are brought in line here
    // without relying on its change handler.
    PF_CalcVariantChange();
}

// ------------------------------------------------------------------ design part

TDM_DatZRG::TDM_DatZRG(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatZRG"));
    R_DatBuilding = NewPartRecord(this, "R_DatBuilding");
    FinishPartRecord(R_DatBuilding);
    ImageList = new TImageList(16, 16, this);
    ImageList->setObjectName(QStringLiteral("ImageList"));
}

TDM_DatZRG::~TDM_DatZRG() = default;
