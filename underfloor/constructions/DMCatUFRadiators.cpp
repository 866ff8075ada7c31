#include "underfloor/constructions/DMCatUFRadiators.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/ModuleCatalogueNames.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextHelpers.h"
#include "project/climate/DatClimat.h"
#include "project/document/CustomDat.h"
#include "project/items/ProjectItemServices.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/groups/FieldGroups.h"
#include "records/groups/RecordsGroups.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DatBCMatLayer.h"
#include "records/values/FieldChecks.h"
#include "records/values/FieldValueList.h"
#include "underfloor/constructions/CatProjectItems.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/automation/ControlSetFields.h"
#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/UFConstructionPrint.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/systems/DatUFRadSystemDnItem.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>
#include "lib/system/LiveInstances.h"

namespace {
TLiveInstancesOf<TDM_CatUFRadiators> &CurrentModule()
{
    static TLiveInstancesOf<TDM_CatUFRadiators> module;
    return module;
}

// The stored fields of a system record, in their stored order: the name after the prefix, the
// kind, the value property and the formula property.
enum class TKind { String, Integer, Float, Boolean };
struct TSystemField {
    const char *Name;
    TKind Kind;
    const char *Value;
    const char *Formula;
};
// clang-format off
const TSystemField KSystemFields[] = {
    {"PipesDisplaySymbol", TKind::String, "D_PipesDisplaySymbol", nullptr},
    {"Dn", TKind::Integer, "D_DefDn", nullptr},
    {"TItemsStr", TKind::String, "TItemsStr", nullptr},
    {"ExternalWallSpaceing", TKind::Float, "D_ExternalWallSpaceing", "D_ForExternalWallSpaceing"},
    {"InternalWallSpaceing", TKind::Float, "D_InternalWallSpaceing", "D_ForInternalWallSpaceing"},
    {"FloorCovering", TKind::Integer, "D_FloorCovering", nullptr},
    {"FloorCoveringResistance", TKind::Float, "D_FloorCoveringResistance", "D_ForFloorCoveringResistance"},
    {"ScreedDisplaySymbol", TKind::String, "D_ScreedDisplaySymbol", nullptr},
    {"ScreedD", TKind::Float, "D_ScreedD", "D_ForScreedD"},
    {"BoardDisplaySymbol", TKind::String, "D_SystemBoardDisplaySymbol", nullptr},
    {"BoardD", TKind::Float, "D_SystemBoardD", "D_ForSystemBoardD"},
    {"InsulationDisplaySymbol", TKind::String, "D_InsulationDisplaySymbol", nullptr},
    {"InsulationD", TKind::Float, "D_InsulationD", "D_ForInsulationD"},
    {"DPCDisplaySymbol", TKind::String, "D_DPCDisplaySymbol", nullptr},
    {"DPCD", TKind::Float, "D_DPCD", "D_ForDPCD"},
    {"CeilingDisplaySymbol", TKind::String, "D_CeilingDisplaySymbol", nullptr},
    {"CeilingD", TKind::Float, "D_CeilingD", "D_ForCeilingD"},
    {"CeilingLambda", TKind::Float, "D_CeilingLambda", "D_ForCeilingLambda"},
    {"CalcMethod", TKind::Integer, "D_CalcMethod", nullptr},
    {"_ENRadiatorType", TKind::Integer, "D_ENRadiatorType", nullptr},
    {"_DetailedConstructionExt", TKind::Integer, "D_DetailedConstructionExt", nullptr},
    {"_DetailedConstruction", TKind::Boolean, "DetailedConstruction", nullptr},
    {"_LPipeMax", TKind::Float, "D_LPipeMax", "D_ForLPipeMax"},
    {"_Tmin", TKind::Float, "D_Tmin", "D_ForTmin"},
    {"_Tmax", TKind::Float, "D_Tmax", "D_ForTmax"},
    {"_Tstep", TKind::Float, "D_Tstep", "D_ForTstep"},
    {"_Dnmin", TKind::Integer, "D_DnMin", "D_ForDnMin"},
    {"_Dnmax", TKind::Integer, "D_DnMax", "D_ForDnMax"},
};
// clang-format on

void AddSystemFields(QObject *owner, TQXDBRecord *record, const char *prefix, bool withDetailed)
{
    for (const TSystemField &entry : KSystemFields) {
        if (!withDetailed && qstrcmp(entry.Name, "_DetailedConstruction") == 0)
            continue;
        const QByteArray name = QByteArray(prefix) + entry.Name;
        const QString value = QString::fromLatin1(entry.Value);
        const QString formula = entry.Formula ? QString::fromLatin1(entry.Formula) : QString();
        TQXField0 *made = nullptr;
        switch (entry.Kind) {
        case TKind::String: {
            auto *field = NewPartField<TPropertyStringField>(owner, record, name.constData(), {});
            field->SetValuePropertyName(value);
            made = field;
            break;
        }
        case TKind::Integer: {
            auto *field = NewPartField<TPropertyIntegerField>(owner, record, name.constData(), {});
            field->SetValuePropertyName(value);
            if (!formula.isEmpty())
                field->SetFormulaPropertyName(formula);
            made = field;
            break;
        }
        case TKind::Float: {
            auto *field = NewPartField<TPropertyFloatField>(owner, record, name.constData(), {});
            field->SetValuePropertyName(value);
            // Thicknesses and spacings in metres, resistances: a whole number would hide them.
            field->SetNumFp(3);
            if (!formula.isEmpty())
                field->SetFormulaPropertyName(formula);
            made = field;
            break;
        }
        case TKind::Boolean: {
            auto *field = NewPartField<TPropertyBooleanField>(owner, record, name.constData(), {});
            field->SetValuePropertyName(value);
            made = field;
            break;
        }
        }
        Q_UNUSED(made);
    }
    FinishPartRecord(record);
}
// The conductivities and resistances of the record's layers that follow from their materials
// (the ceiling's resistance; the others' conductivity too): shown only, never stored.
void AddLayerValueFields(QObject *owner, TQXDBRecord *record, const char *prefix, bool allLayers)
{
    const struct {
        const char *Name, *Property;
        bool Lambda;
    } fields[] = {{"ScreedLambda", "ScreedLambda", true},       {"ScreedR", "ScreedR", false},
                  {"BoardLambda", "SystemBoardLambda", true},   {"BoardR", "SystemBoardR", false},
                  {"InsulationLambda", "InsulationLambda", true}, {"InsulationR", "InsulationR", false},
                  {"DPCLambda", "DPCLambda", true},             {"DPCR", "DPCR", false},
                  {"CeilingR", "CeilingR", false}};
    for (const auto &entry : fields) {
        const bool ceiling = qstrcmp(entry.Name, "CeilingR") == 0;
        if (!allLayers && !ceiling)
            continue;
        auto *field = NewPartField<TPropertyFloatField>(
            owner, record, (QByteArray(prefix) + entry.Name).constData(),
            QString::fromUtf8(entry.Lambda ? "Wärmeleitfähigkeit λ"
                              : ceiling    ? "Wärmeleitwiderstand der Decke R"
                                           : "Wärmeleitwiderstand R"));
        field->SetValuePropertyName(QString::fromLatin1(entry.Property));
        field->SetUnits(entry.Lambda ? QStringLiteral("W/(m·K)") : QStringLiteral("m!+2!=·K/W"));
        field->SetNumFp(3);
        field->SetReadOnly(true);
        field->SetRequired(false);
        field->SetStoreEnabled(false);
        field->Loaded();
    }
}

// The construction's catalogue item fields the item editor shows.
void AddConstructionItemFields(QObject *owner, TQXDBRecord *item)
{
    NewPropertyPartField<TPropertyStringField>(owner, item, "PF_Symbol", QStringLiteral("Symbol"), "D_DisplaySymbol",
                                               "DisplaySymbol");
    NewPropertyPartField<TPropertyStringField>(owner, item, "PF_Description", QStringLiteral("Beschreibung"),
                                               "Description");
    const struct {
        const char *Name, *Caption, *Property;
    } flags[] = {{"PF_Predefinied", "Vordefiniert", "Predefinied"},
                 {"PF_NeedOrder", "Auf Bestellung", "NeedOrder"},
                 {"PF_Removed", "Aus Produktion zurückgezogen", "Removed"},
                 {"PF_Visible", "Sichtbar", "Visible"}};
    for (const auto &flag : flags) {
        auto *field = NewPropertyPartField<TPropertyBooleanField>(owner, item, flag.Name,
                                                                  QString::fromUtf8(flag.Caption), flag.Property);
        if (qstrcmp(flag.Name, "PF_Predefinied") == 0)
            field->SetReadOnly(true);
    }
    auto *location = NewPropertyPartField<TPropertyIntegerField>(
        owner, item, "PF_DefLocation", QString::fromUtf8("Standard Standort des Heizkörpers"), "D_DefLocation",
        "DefLocation");
    location->SetVisible(false);
    // The humidity condition under which the layers' materials conduct (medium-humid or humid).
    auto *humidity = NewPropertyPartField<TPropertyLookUpField>(owner, item, "PF_HumCond",
                                                                QStringLiteral("Feuchtigkeitsbedingungen"), "HumCond");
    humidity->SetRequired(false);
    if (TDM_CatBCMat *materials = DM_CatBCMat())
        humidity->SetLookUp(materials->HumCond);
}

// The captions of a system's fields (prefix "PF_UFSystem" or "PF_DefUFSystem").
void CaptionSystemFields(TQXDBRecord *record, const QString &prefix)
{
    const struct {
        const char *Name, *Caption;
    } captions[] = {
        {"PipesDisplaySymbol", "Rohr"},
        {"Dn", "Standard-Nenndurchmesser DN"},
        {"FloorCovering", "Fußbodenbelag"},
        {"FloorCoveringResistance", "Wärmeleitwiderstand des Belags R"},
        {"ScreedDisplaySymbol", "Estrich"},
        {"ScreedD", "Stärke d"},
        {"BoardDisplaySymbol", "Systemplatte"},
        {"BoardD", "Stärke d"},
        {"InsulationDisplaySymbol", "Zusätzliche Wärmedämmung"},
        {"InsulationD", "Stärke d"},
        {"DPCDisplaySymbol", "Feuchtigkeitsdämmung"},
        {"DPCD", "Stärke d"},
        {"CeilingDisplaySymbol", "Decke"},
        {"CeilingD", "Stärke d"},
        {"CeilingLambda", "Wärmeleitfähigkeit λ"},
        {"CalcMethod", "Berechnungsmethode"},
        {"_DetailedConstruction", "Ausführlicher Aufbau"},
    };
    for (const auto &entry : captions)
        if (TCustomQXField *field = record->FindFieldByName(prefix + QString::fromLatin1(entry.Name)))
            field->SetCaption(QString::fromUtf8(entry.Caption));
}

// The current construction's system symbol and the captions of its system fields.
void NameSystemFields(QObject *owner, TQXDBRecord *record)
{
    auto *symbol = NewPropertyPartField<TPropertyStringField>(
        owner, record, "PF_UFSystemDisplaySymbol", QString::fromUtf8("Befestigungssystem für die Leitungen"),
        "D_DisplaySymbol", "DisplaySymbol");
    symbol->SetStoreEnabled(false);
    CaptionSystemFields(record, QStringLiteral("PF_UFSystem"));
}
} // namespace

TFileVerInfo &CatUFRadiatorsVerInfo()
{
    static TFileVerInfo info({QStringLiteral("MERCDUFR1.00")});
    return info;
}

TDM_CatUFRadiators *DM_CatUFRadiators() { return CurrentModule().Current(); }

TDatUFRadSystem *TDM_CatUFRadiators::RecordSystem(const TQXDBRecord *record)
{
    return record ? dynamic_cast<TDatUFRadSystem *>(record->LinkedObject()) : nullptr;
}

TDM_CatUFRadiators::TDM_CatUFRadiators(QObject *owner) : TDM_CustomDatCat(owner)
{
    setObjectName(QStringLiteral("DM_CatUFRadiators"));
    // The project document's underfloor field group names the default system's fields by this name.
    RegisterGlobalComponent(this);
    NameModuleCatalogues(*this, QStringLiteral("Katalog des Aufbaus der Fußbodenheizflächen"),
                         QStringLiteral("Grzejniki_Podlogowe.ufr"));

    PF_CatSymbol = NewPartField<TPropertyStringField>(this, R_CatItem(), "PF_CatSymbol", QStringLiteral("Katalognummer"));
    PF_CatSymbol->SetValuePropertyName(QStringLiteral("CatSymbol"));
    AddConstructionItemFields(this, R_CatItem());
    // A construction of the designer's own needs neither a catalogue number nor a description.
    PF_CatSymbol->SetRequired(false);
    if (TCustomQXField *description = R_CatItem()->FindFieldByName(QStringLiteral("PF_Description")))
        description->SetRequired(false);
    R_DatSystem = NewPartRecord(this, "R_DatSystem");
    AddSystemFields(this, R_DatSystem, "PF_UFSystem", true);
    NameSystemFields(this, R_DatSystem);
    R_DefDatSystem = NewPartRecord(this, "R_DefDatSystem");
    AddSystemFields(this, R_DefDatSystem, "PF_DefUFSystem", false);
    AddLayerValueFields(this, R_DatSystem, "PF_UFSystem", true);
    // The page shows the detailed-construction box; the switch's raw value stays hidden.
    if (TCustomQXField *field = R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystem_DetailedConstructionExt")))
        field->SetVisible(false);
    // The construction page heads its columns with these captions and units.
    for (const char *layer : {"Screed", "Board", "Insulation", "DPC", "Ceiling"})
        if (TCustomQXField *d = R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystem") + QLatin1String(layer) +
                                                              QLatin1Char('D')))
            d->SetUnits(QStringLiteral("m"));
    if (TCustomQXField *lambda = R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystemCeilingLambda")))
        lambda->SetUnits(QStringLiteral("W/(m·K)"));
    auto *dnItems = NewPartField<TLabelField>(this, R_DatSystem, "PFL_UFSystemDnItems",
                                              QString::fromUtf8("Verfügbare Durchmesser [mm] und Rohrleitungsabstände [m]"));
    dnItems->Loaded();
    AddLayerValueFields(this, R_DefDatSystem, "PF_DefUFSystem", false);
    CaptionSystemFields(R_DefDatSystem, QStringLiteral("PF_DefUFSystem"));
    PF_DefUFSystemDisplaySymbol = NewPartField<TPropertyStringField>(
        this, R_DefDatSystem, "PF_DefUFSystemDisplaySymbol", QStringLiteral("Befestigungssystem für die Leitungen"));
    PF_DefUFSystemDisplaySymbol->SetValuePropertyName(QStringLiteral("D_DisplaySymbol"));
    PF_DefUFSystemDisplaySymbol->SetStoreEnabled(false);
    PF_DefUFSystemDisplaySymbol->Loaded();
    PF_DefUFSystemDisplaySymbol->OnChange = [this](TCustomQXField *) { DefaultSystemSymbolChanged(); };
    if (TCustomQXField *pipe = R_DefDatSystem->FindFieldByName(QStringLiteral("PF_DefUFSystemPipesDisplaySymbol")))
        pipe->OnChange = [this](TCustomQXField *) { RebuildSpacingColumns(true); };
    if (TCustomQXField *pipe = R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystemPipesDisplaySymbol")))
        pipe->OnChange = [this](TCustomQXField *) { RebuildSpacingColumns(false); };
    // The system rebuilt its table with a new spacing or DN range: the DN tables' columns follow.
    for (TQXDBRecord *record : {R_DatSystem, R_DefDatSystem}) {
        const bool defaultSystem = record == R_DefDatSystem;
        const QString prefix = defaultSystem ? QStringLiteral("PF_DefUFSystem") : QStringLiteral("PF_UFSystem");
        for (const char *range : {"_Tmin", "_Tmax", "_Tstep", "_Dnmin", "_Dnmax"})
            if (TCustomQXField *field = record->FindFieldByName(prefix + QLatin1String(range)))
                field->OnChange = [this, defaultSystem](TCustomQXField *) {
                    RebuildSpacingColumns(defaultSystem);
                    if (defaultSystem) // the current construction may take the range over
                        RebuildSpacingColumns(false);
                };
    }
    LUp_DatSystemPipes = NewPartLookUp(this, "LUp_DatSystemPipes", {});
    LUp_DefDatSystemPipes = NewPartLookUp(this, "LUp_DefDatSystemPipes", {});
    for (TQXDBRecord *record : {R_DatSystem, R_DefDatSystem}) {
        const QString name = record == R_DatSystem ? QStringLiteral("PF_UFSystemPipesDisplaySymbol")
                                                   : QStringLiteral("PF_DefUFSystemPipesDisplaySymbol");
        TLookUp *pipes = record == R_DatSystem ? LUp_DatSystemPipes : LUp_DefDatSystemPipes;
        if (TCustomQXField *pipe = record->FindFieldByName(name)) {
            pipe->SetLookUp(pipes);
            pipe->SetLookUpReturnStr(TReturnStr::rsIdStr);
            pipe->OnBeforePullDown = [record, pipes](TCustomQXField *, const QString &) {
                FillSystemPipes(pipes, RecordSystem(record));
            };
        }
    }
    for (TQXDBRecord *record : {R_DatSystem, R_DefDatSystem}) {
        const QString name = record == R_DatSystem ? QStringLiteral("PF_UFSystemPipesDisplaySymbol")
                                                   : QStringLiteral("PF_DefUFSystemPipesDisplaySymbol");
        if (TCustomQXField *pipe = record->FindFieldByName(name))
            pipe->OnCheckText = [this, record](TCustomQXField *field, bool show, bool strict, const QString &text,
                                               quint8 &result, bool &useDefaultProc) {
                useDefaultProc = false;
                CheckPipeSymbol(field, dynamic_cast<TDatUFRadSystem *>(record->LinkedObject()), show, strict, text,
                                result);
            };
    }

    for (TQXDBRecord *record : {R_DatSystem, R_DefDatSystem}) {
        const QString name = record == R_DatSystem ? QStringLiteral("PF_UFSystemFloorCovering")
                                                   : QStringLiteral("PF_DefUFSystemFloorCovering");
        if (TCustomQXField *covering = record->FindFieldByName(name))
            covering->OnChange = [this, record](TCustomQXField *) { UpdateCoveringResistanceField(record); };
        // A layer's element decides whether its values are edited.
        const QString prefix = record == R_DatSystem ? QStringLiteral("PF_UFSystem") : QStringLiteral("PF_DefUFSystem");
        for (const char *layer : {"Screed", "Board", "Insulation", "DPC", "Ceiling"})
            if (TCustomQXField *symbol =
                    record->FindFieldByName(prefix + QString::fromLatin1(layer) + QStringLiteral("DisplaySymbol")))
                symbol->OnChange = [this, record, own = symbol->OnChange](TCustomQXField *sender) {
                    if (own)
                        own(sender);
                    UpdateLayerFields(record);
                };
    }
    // Every default-system field, after its own handler, reaches the settings page and the picture.
    for (int i = 0; i < R_DefDatSystem->GetFieldCount(); ++i) {
        TCustomQXField *field = R_DefDatSystem->GetField(i);
        field->OnChange = [this, own = field->OnChange](TCustomQXField *sender) {
            if (own)
                own(sender);
            DefaultDataChanged();
        };
    }

    FDefault = TCatUFRadiatorItem::CreateDefault();
    FDefault->SetSymbol(QStringLiteral("DEFAULT"));
    FDefault->SetVisible(false);

    R_DefDatAtomationSystem = NewPartRecord(this, "R_DefDatAtomationSystem");
    R_DefDatAtomationSystem->BeginLoading();
    AddControlSetFields(this, R_DefDatAtomationSystem, "PF_DefUF");
    FinishPartRecord(R_DefDatAtomationSystem);
    if (TCustomQXField *system = ControlSetField(R_DefDatAtomationSystem, "PF_DefUF", 0))
        system->OnCheckText = [this](TCustomQXField *field, bool show, bool strict, const QString &text,
                                     quint8 &result, bool &useDefaultProc) {
            useDefaultProc = false;
            result = field->CheckTextByType(text, strict, show);
            TDM_CatAutomationSystems *systems = DM_CatAutomationSystems();
            if (result == 0 && systems)
                CheckSystemProducer(field, systems->FindSystem(text), show, result);
        };
    for (int i = 0; i < R_DefDatAtomationSystem->GetFieldCount(); ++i) {
        TCustomQXField *field = R_DefDatAtomationSystem->GetField(i);
        field->OnChange = [this](TCustomQXField *) {
            R_DefDatAtomationSystem->RefreshViews(-1, false);
            DefaultDataChanged();
        };
    }
    FDefaultControlSet = std::make_unique<TDefDatUFRadAttomationSystem>();
    R_DefDatAtomationSystem->LinkObjectSilently(FDefaultControlSet.get());

    R_DefDatSystem->LinkObjectSilently(DefaultSystem());
    CreateDnRecord(R_DatSystemDn, "R_DatSystemDn", "PF_UFSystem");
    CreateDnRecord(R_DefDatSystemDn, "R_DefDatSystemDn", "PF_DefUFSystem");
    TD_DatSystemDn = CreateDnTable(R_DatSystemDn, "TD_DatSystemDn", false);
    TD_DefDatSystemDn = CreateDnTable(R_DefDatSystemDn, "TD_DefDatSystemDn", true);
    CreateLayerTables();
    CreateLookUps();
    // The default DN is picked from the system's DN list and must be one of its enabled DNs.
    for (TQXDBRecord *record : {R_DatSystem, R_DefDatSystem}) {
        const QString name = record == R_DatSystem ? QStringLiteral("PF_UFSystemDn") : QStringLiteral("PF_DefUFSystemDn");
        TCustomQXField *dn = record->FindFieldByName(name);
        if (!dn)
            continue;
        dn->OnPullDown = [record](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &text, int x,
                                  int y, int, int) {
            if (const TDatUFRadSystem *system = RecordSystem(record))
                system->PullDownDn(control, false, x, y, text, setText);
        };
        dn->OnHelp = [record](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &text) {
            if (const TDatUFRadSystem *system = RecordSystem(record))
                system->PullDownDn(control, false, 0, 0, text, setText);
        };
        dn->OnCheckText = [record](TCustomQXField *field, bool show, bool strict, const QString &text, quint8 &result,
                                   bool &useDefaultProc) {
            useDefaultProc = false;
            result = 0;
            double value = UndefReal;
            // Left empty (undefined), the system takes its default DN.
            if (IsBlankText(text) || (EvaluateNumberText(text, value) == TNumberEvaluation::neOk &&
                                      !IsUndefinedReal(value) && IsUndefinedInt(qint32(std::lround(value)))))
                return;
            result = field->CheckTextByType(text, strict, show);
            const TDatUFRadSystem *system = RecordSystem(record);
            if (result != 0 || !system)
                return;
            if (!IsUndefinedReal(value) && !system->CheckDn(qint32(std::lround(value)), show))
                result = ckInvalidValue;
        };
    }
    // The coverings are picked from their list; the field keeps storing the entry's id.
    for (TQXDBRecord *record : {R_DatSystem, R_DefDatSystem}) {
        const QString name = record == R_DatSystem ? QStringLiteral("PF_UFSystemFloorCovering")
                                                   : QStringLiteral("PF_DefUFSystemFloorCovering");
        if (auto *covering = qobject_cast<TQXIntegerField0 *>(record->FindFieldByName(name))) {
            covering->SetLookUp(LUp_FloorCovering);
            covering->SetValueMode(TValueMode::vmItemId);
            // An unknown kind reads as no text and gives no resistance: it is refused as a text not
            // in the list.
            covering->OnCheckText = [this, record](TCustomQXField *sender, bool show, bool, const QString &text,
                                                   quint8 &result, bool &useDefaultProc) {
                useDefaultProc = true;
                const auto *system = dynamic_cast<const TDatUFRadSystem *>(record->LinkedObject());
                if (!system || !IsBlankText(text))
                    return;
                const qint32 kind = system->GetD_FloorCovering();
                QString caption, resistance;
                if (IsUndefinedInt(kind) || FloorCoveringKind(kind, caption, resistance))
                    return;
                useDefaultProc = false;
                result = FailFieldCheck(*sender, ckNotInList, show, [this](TCheckResult &check) {
                    check.CatalogueName = LUp_FloorCovering->Caption();
                });
            };
        }
    }
    CreateSystemGroups();
    CreateCalcRecords();
    TD_Print = new TUFConstructionPrint(this);

    UpdateLayerFields(R_DatSystem);
    UpdateLayerFields(R_DefDatSystem);
    CurrentModule().Add(this);
    DataModuleCreate();
    EnsureStandard();
    if (FormsInstaller())
        FormsInstaller()(*this);
}

std::function<void(TDM_CatUFRadiators &)> &TDM_CatUFRadiators::FormsInstaller()
{
    static std::function<void(TDM_CatUFRadiators &)> installer;
    return installer;
}

TDM_CatUFRadiators::~TDM_CatUFRadiators()
{
    for (TQXDBRecord *record : {R_MatLayer, R_DatSystemDn, R_DefDatSystemDn, R_DatSystem, R_DefDatSystem,
                                R_DefDatAtomationSystem, R_CatItem()})
        record->LinkObjectSilently(nullptr);
    CurrentModule().Remove(this);
    UnregisterGlobalComponent(this);
}

TFileVerInfo &TDM_CatUFRadiators::GetFileVerInfo() const { return CatUFRadiatorsVerInfo(); }

bool TDM_CatUFRadiators::FindConstruction(const QString &symbol, TCatUFRadiatorItem *&item) const
{
    item = dynamic_cast<TCatUFRadiatorItem *>(FindBySymbol(symbol.trimmed()));
    return item;
}

TDatDefUFRadSystem *TDM_CatUFRadiators::DefaultSystem() const
{
    return FDefault ? static_cast<TDatDefUFRadSystem *>(FDefault->GetUFRadSystem()) : nullptr;
}

TQXDBRecord *TDM_CatUFRadiators::SystemRecord(const TDatUFRadSystem *system) const
{
    return system && system->IsDefaultSystem() ? R_DefDatSystem : R_DatSystem;
}

void TDM_CatUFRadiators::StoreCatItemValues(TObjectStream &stream, TCatUFRadiatorItem *item)
{
    WithRecordItem(*R_CatItem(), item, true, [&] {
        stream.WriteInteger(1);
        stream.WriteInteger(PF_CatSymbol->GetNameId());
        PF_CatSymbol->WriteValue(stream);
    });
}

void TDM_CatUFRadiators::StoreCatItemResultValues(TObjectStream &stream, TCatUFRadiatorItem *item)
{
    WithRecordItem(*R_CatItem(), item, true, [&] {
        stream.WriteInteger(1);
        stream.WriteInteger(PF_CatSymbol->GetNameId());
        PF_CatSymbol->WriteResultValue(stream);
    });
}

void TDM_CatUFRadiators::LoadCatItemValues(TObjectStream &stream, TCatUFRadiatorItem *item)
{
    const qint32 count = stream.ReadInteger();
    if (count < 0 || qint64(count) * KMinFieldValueBytes > stream.BytesLeft())
        throw EObjectStream(QStringLiteral("Construction: %1 field values").arg(count));
    WithRecordItem(*R_CatItem(), item, true, [&] {
        for (qint32 i = 0; i < count; ++i) {
            const qint32 id = stream.ReadInteger();
            if (id == PF_CatSymbol->GetNameId())
                PF_CatSymbol->ReadValue(stream);
            else
                SkipFieldValue(stream);
        }
    });
}

// ------------------------------------------------------------------ pick lists

void TDM_CatUFRadiators::CreateLookUps()
{
    LUp_Types = NewPartLookUp(this, "LUp_Types",
                              {{QStringLiteral("ZAM"), QStringLiteral("ZAM"), 255},
                               {QString::fromUtf8("Anderer Heizkörpertyp"), QStringLiteral("INNY"), UndefInt},
                               {QString::fromUtf8("Heizender/kühlender Fußboden"), QStringLiteral("SRFloor"), 150},
                               {QString::fromUtf8("Heizende/kühlende Wand"), QStringLiteral("SRWall"), 151},
                               {QString::fromUtf8("Heizende/kühlende Decke"), QStringLiteral("SRCeiling"), 152}});
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);
    LUp_Dn = NewPartLookUp(this, "LUp_Dn", {});
    LUp_T = NewPartLookUp(this, "LUp_T", {});
    LUp_Location = NewPartLookUp(this, "LUp_Location",
                                 {{QStringLiteral("Standard"), QString(), UndefInt},
                                  {QStringLiteral("Zwischen den Etagen"), QStringLiteral("MK"), 0},
                                  {QStringLiteral("Over the drive"), QStringLiteral("NP"), 1},
                                  {QStringLiteral("Auf Boden"), QStringLiteral("NG"), 2}});
    LUp_ENRadiatorType = NewPartLookUp(
        this, "LUp_ENRadiatorType",
        {{QStringLiteral("Typ A"), QStringLiteral("0"), 0, QStringLiteral("Typ A. Rohre befinden sich im Estrich.")},
         {QStringLiteral("Typ B"), QStringLiteral("1"), 1,
          QString::fromUtf8("Typ B. Rohre befinden sich in der Isolierschicht unter dem Estrich.")},
         {QStringLiteral("Typ C"), QStringLiteral("2"), 2,
          QString::fromUtf8("Typ C. Rohre befinden sich im Estrich unter der Trennschicht.")},
         {QStringLiteral("Typ D"), QStringLiteral("3"), 3,
          QString::fromUtf8("Typ D. System mit Oberflächenelementen.")},
         {QStringLiteral("Typ Ga"), QStringLiteral("6"), 6, QString::fromUtf8("Typ Ga. Holzfußböden")},
         {QStringLiteral("Typ Gb"), QStringLiteral("7"), 7, QString::fromUtf8("Typ Gb. Holzfußböden")}});
    LUp_CalcMethod = NewPartLookUp(this, "LUp_CalcMethod",
                                   {{QStringLiteral("Trapezmethode"), QStringLiteral("0"), 0},
                                    {QStringLiteral("EN 1264/15377"), QStringLiteral("1"), 1}});
    LUp_Apr = NewPartLookUp(this, "LUp_Apr", {});
    for (qint32 share = 5; share <= 100; share += 5)
        LUp_Apr->AddNewItem(QString::number(share), QString::number(share), share);
    LUp_dT = NewPartLookUp(this, "LUp_dT", {});
    for (qint32 cooling = 5; cooling <= 15; ++cooling)
        LUp_dT->AddNewItem(QString::number(cooling), QString::number(cooling), cooling);
    LUp_B = NewPartLookUp(this, "LUp_B", {});
    const QString unit = QStringLiteral(" m!+2!-·K/W");
    const auto covering = [&unit](const char *name, const char *resistance, qint32 id) {
        return TPartLookUpEntry{QString::fromUtf8(name) + QLatin1Char(' ') + QString::fromLatin1(resistance) + unit,
                                QString::fromLatin1(resistance), id, {}};
    };
    LUp_FloorCovering = NewPartLookUp(this, "LUp_FloorCovering",
                                      {{QStringLiteral("Standardwert"), QStringLiteral("-1e17"), UndefInt, {}},
                                       {QStringLiteral("Keine"), QStringLiteral("0"), 0, {}},
                                       covering("Noch nicht festgelegt", "0.1", 1),
                                       covering("Maximaler Widerstand", "0.15", 2),
                                       covering("Keramikfliesen", "0.012", 3),
                                       covering("Marmor mit Bindeschicht", "0.0114", 4),
                                       covering("Dünner Teppichboden", "0.07", 5),
                                       covering("Mittlerer Teppichboden", "0.1", 6),
                                       covering("Dicker Teppichboden", "0.15", 7),
                                       covering("Linoleum", "0.015", 8),
                                       covering("PVC-Belag", "0.018", 9),
                                       covering("PVC auf Filz", "0.086", 10),
                                       covering("PVC auf Kork", "0.071", 11),
                                       covering("Eichenmosaik", "0.038", 12),
                                       covering("Eichenparkett", "0.105", 13)});
}

void TDM_CatUFRadiators::CreateSystemGroups()
{
    const auto group = [this](const char *name, std::initializer_list<const char *> members) {
        auto *made = new TQXFieldsGroup(this);
        made->setObjectName(QString::fromLatin1(name));
        for (const char *member : members)
            if (TCustomQXField *field = R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystem") + QLatin1String(member)))
                made->AddMember(field);
        return made;
    };
    FG_SystemBasicData = group("FG_SystemBasicData", {"DisplaySymbol", "PipesDisplaySymbol", "Dn", "FloorCovering",
                                                      "FloorCoveringResistance"});
    // Left empty, the manufacturer's system, the pipe and the DN follow the default system.
    for (const char *name : {"DisplaySymbol", "PipesDisplaySymbol", "Dn"})
        if (TCustomQXField *field = R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystem") + QLatin1String(name)))
            field->SetRequired(false);
    FG_SystemVisible = group("FG_SystemVisible", {"ScreedDisplaySymbol", "BoardDisplaySymbol", "InsulationDisplaySymbol",
                                                  "DPCDisplaySymbol", "CeilingDisplaySymbol"});
}

void TDM_CatUFRadiators::UpdateLayerFields(TQXDBRecord *record)
{
    if (!record)
        return;
    const auto *system = dynamic_cast<const TDatUFRadSystem *>(record->LinkedObject());
    const bool shown = system && system->GetUFSystemItem();
    if (record == R_DatSystem && FG_SystemVisible)
        FG_SystemVisible->SetVisible(shown);
    const QString prefix = record == R_DefDatSystem ? QStringLiteral("PF_DefUFSystem") : QStringLiteral("PF_UFSystem");
    // The materials the system offers for each layer: a layer it offers none for is not asked for.
    // A construction's layer left empty follows the default system or is left out on purpose: only
    // the default system is asked for every layer its manufacturer's system offers materials for.
    const struct {
        const char *Layer;
        QStringList (TDatUFRadSystem::*List)() const;
    } layers[] = {{"Screed", &TDatUFRadSystem::ScreedList},
                  {"Board", &TDatUFRadSystem::SystemBoardList},
                  {"Insulation", &TDatUFRadSystem::InsulationList},
                  {"DPC", &TDatUFRadSystem::DPCList},
                  {"Ceiling", &TDatUFRadSystem::CeilingList}};
    for (const auto &entry : layers) {
        const QString base = prefix + QString::fromLatin1(entry.Layer);
        TCustomQXField *symbol = record->FindFieldByName(base + QStringLiteral("DisplaySymbol"));
        if (symbol && shown)
            symbol->SetRequired(record == R_DefDatSystem && !(system->*entry.List)().isEmpty());
        const bool element = symbol && !IsBlankText(symbol->GetAsString());
        const bool ceiling = qstrcmp(entry.Layer, "Ceiling") == 0;
        for (const char *value : {"D", "Lambda"}) {
            // Only the ceiling's conductivity is entered; the others follow from the material.
            if (!ceiling && qstrcmp(value, "Lambda") == 0)
                continue;
            if (TCustomQXField *field = record->FindFieldByName(base + QString::fromLatin1(value))) {
                field->SetVisible(shown);
                field->SetReadOnly(!element);
                // A value the designer cannot enter is not asked for.
                field->SetRequired(element);
            }
        }
        for (const char *value : {"Lambda", "R"})
            if (!(ceiling && qstrcmp(value, "Lambda") == 0))
                if (TCustomQXField *field = record->FindFieldByName(base + QString::fromLatin1(value)))
                    field->SetVisible(shown);
    }
}

void TDM_CatUFRadiators::UpdateCoveringResistanceField(TQXDBRecord *record)
{
    const QString prefix = record == R_DefDatSystem ? QStringLiteral("PF_DefUFSystem") : QStringLiteral("PF_UFSystem");
    TCustomQXField *covering = record->FindFieldByName(prefix + QStringLiteral("FloorCovering"));
    TCustomQXField *resistance = record->FindFieldByName(prefix + QStringLiteral("FloorCoveringResistance"));
    if (!covering || !resistance)
        return;
    const bool own = record->LinkedObject() && !covering->IsEmpty() && covering->GetAsInteger() == KOwnCovering;
    resistance->SetReadOnly(!own);
    // Only an own resistance is entered, so only then is one asked for.
    resistance->SetRequired(own);
}

void TDM_CatUFRadiators::ShowCoolingList(QObject *control, bool withChoose, const QString &caption,
                                         const std::function<void(const QString &)> &setText)
{
    LUp_B->Clear();
    if (withChoose)
        LUp_B->AddNewItem(QString::fromUtf8("Auswahl der Größe"), QString(), UndefInt);
    const TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
    const double from = settings ? settings->dTmin() : UndefReal;
    const double to = settings ? settings->dTmax() : UndefReal;
    if (!IsUndefinedReal(from) && !IsUndefinedReal(to)) {
        const QString hint = QString::fromUtf8("Vorgegebene Abkühlung des Wassers im Heizkörper") + QLatin1Char(' ') +
                             caption + QLatin1Char('.');
        for (qint32 k = qint32(std::ceil(from - 1e-9)); k <= qint32(std::floor(to + 1e-9)); ++k)
            LUp_B->AddNewItem(caption + QStringLiteral(" = ") + QString::number(double(k), 'f', 2) +
                                  QStringLiteral(" K"),
                              QString::number(k), k, hint);
    }
    if (!control)
        return;
    TSetTextEvent onSetText;
    if (setText)
        onSetText = [setText](QObject *, const QString &text, const QString &) { setText(text); };
    LUp_B->PullDown(control, TReturnStr::rsIdStr, onSetText, QString(), nullptr);
}

// ------------------------------------------------------------------ the predefined construction

bool TDM_CatUFRadiators::EnsureStandard()
{
    TCatUFRadiatorItem *found = nullptr;
    if (FindConstruction(StandardSymbol(), found))
        return false;
    auto *standard = new TCatUFRadiatorItem;
    standard->SetSymbol(StandardSymbol());
    standard->SetDescription(QString::fromUtf8("Der Standard-Aufbau der Fußbodenheizung"));
    standard->SetPredefinied(true);
    Cat()->AddItem(standard, false);
    return true;
}

void TDM_CatUFRadiators::LoadCatalogue(bool sorted)
{
    // Until the file is read the predefined construction stands alone in Cat; it must not keep
    // the file from loading.
    TCatUFRadiatorItem *standard = nullptr;
    if (Cat()->GetNotLoaded() && Cat()->GetCount() == 1 && FindConstruction(StandardSymbol(), standard) &&
        standard->GetPredefinied()) {
        if (R_CatItem()->LinkedObject() == standard)
            R_CatItem()->LinkObjectSilently(nullptr);
        Cat()->DeleteItem(standard);
    }
    {
        TShowMessagesScope quiet(false);
        TDM_CustomDatCat::LoadCatalogue(sorted);
    }
    EnsureStandard();
}

// ------------------------------------------------------------------ project part

void TDM_CatUFRadiators::StoreSelections(TObjectStream &stream)
{
    R_CalcParams()->StoreFieldValues(stream);
    TDM_CustomDatCat::StoreSelections(stream);
    DefaultSystem()->Store(stream);
    FDefaultControlSet->Store(stream);
    StoreCatProjectItems(*this, stream);
}

void TDM_CatUFRadiators::LoadSelections(TObjectStream &stream)
{
    R_CalcParams()->LoadFieldValues(stream);
    TDM_CustomDatCat::LoadSelections(stream);
    for (TQXDBRecord *record : {R_MatLayer, R_DatSystemDn, R_DefDatSystemDn, R_DatSystem, R_CatItem()})
        record->LinkObjectSilently(nullptr);
    DefaultSystem()->Load(stream);
    FDefaultControlSet->Load(stream);
    LoadCatProjectItems(*this, stream, TCatUFRadiatorItem::StaticClass());
    R_DefDatSystem->LinkObject(DefaultSystem());
    R_DefDatAtomationSystem->LinkObject(FDefaultControlSet.get());
    UpdateCoveringResistanceField(R_DefDatSystem);
    UpdateLayerFields(R_DefDatSystem);
    RebuildSpacingColumns(true);
    EnsureStandard();
}

void TDM_CatUFRadiators::ClearData(bool emptySelections)
{
    for (TQXDBRecord *record : {R_MatLayer, R_DatSystemDn, R_DefDatSystemDn, R_DatSystem, R_DefDatSystem, R_CatItem()})
        record->LinkObjectSilently(nullptr);
    TDM_CustomDatCat::ClearData(emptySelections);
    EnsureStandard();
    FDefault = TCatUFRadiatorItem::CreateDefault();
    FDefault->SetSymbol(QStringLiteral("DEFAULT"));
    FDefault->SetVisible(false);
    FDefaultControlSet->Clear();
    R_DefDatSystem->LinkObject(DefaultSystem());
    R_DefDatAtomationSystem->LinkObject(FDefaultControlSet.get());
    UpdateCoveringResistanceField(R_DefDatSystem);
    UpdateLayerFields(R_DefDatSystem);
}

void TDM_CatUFRadiators::DefaultDataChanged()
{
    if (!SettingsRecheckSuspended())
        if (TDM_CustomDat *document = ProjectDocument())
            document->CheckSettingsData();
    if (!PictureRefreshSuspended())
        emit ConstructionPictureChanged();
}

void TDM_CatUFRadiators::RecalculateFormulas()
{
    TCat *cat = Cat();
    for (qint32 i = 0; i < cat->GetCount(); ++i)
        if (auto *construction = dynamic_cast<TCatUFRadiatorItem *>(cat->GetCatItem(i)))
            construction->UpdateLinks();
}

// ------------------------------------------------------------------ stand-alone calculation

namespace {
TDataFloatField *NewReal(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                         const QString &units, double initial, double min, double max, int decimals)
{
    auto *field = NewPartField<TDataFloatField>(owner, record, name, caption);
    if (!units.isEmpty())
        field->SetUnits(units);
    field->SetNumFp(decimals);
    if (!IsUndefinedReal(min))
        field->SetMinValue(min);
    if (!IsUndefinedReal(max))
        field->SetMaxValue(max);
    field->SetFormulaEnabled(true);
    if (!IsUndefinedReal(initial))
        field->SetAsFloat(initial);
    return field;
}

TDataFloatField *NewResult(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                           const QString &units, int decimals)
{
    auto *field = NewPartField<TDataFloatField>(owner, record, name, caption);
    field->SetUnits(units);
    field->SetNumFp(decimals);
    field->SetReadOnly(true);
    field->SetRequired(false);
    field->SetStoreEnabled(false);
    return field;
}

void Put(TDataFloatField *field, double value)
{
    if (IsUndefinedReal(value))
        field->Clear();
    else
        field->SetAsFloat(value);
}

double Value(TDataFloatField *field) { return field->IsEmpty() ? UndefReal : field->GetAsFloat(); }
} // namespace

void TDM_CatUFRadiators::CreateCalcRecords()
{
    const QString degrees = QString::fromUtf8("°C");
    const QString m = QStringLiteral("m");
    const QString m2 = QString::fromUtf8("m²");
    const QString w = QStringLiteral("W");
    const QString wm2 = QString::fromUtf8("W/m²");
    const QString wm2k = QString::fromUtf8("W/m²K");

    R_CalcData = NewPartRecord(this, "R_CalcData");
    PF_RoomSymbol = NewPartField<TDataStringField>(this, R_CalcData, "PF_RoomSymbol", QStringLiteral("Raumsymbol"));
    PF_RoomDescription =
        NewPartField<TDataStringField>(this, R_CalcData, "PF_RoomDescription", QStringLiteral("Raumbeschreibung"));
    PF_Remarks = NewPartField<TDataStringField>(this, R_CalcData, "PF_Remarks", QStringLiteral("Bemerkungen"));
    PF_Location = NewPartField<TDataLookUpField>(this, R_CalcData, "PF_Location", QStringLiteral("Standort"));
    PF_Location->SetLookUp(LUp_Location);
    PF_Location->SetAsInteger(0);
    PF_Ts = NewReal(this, R_CalcData, "PF_Ts", QStringLiteral("Vorlauftemperatur T!-z"), degrees, 45, 25, 60, 1);
    PF_dT = NewReal(this, R_CalcData, "PF_dT", QStringLiteral("Wasserabkühlung !^d!~T"), QStringLiteral("K"), 10, 2,
                    20, 1);
    PF_TiTop = NewReal(this, R_CalcData, "PF_TiTop", QString::fromUtf8("Temp. über Heizkörper t!-ig"), degrees, 20,
                       -50, 50, 1);
    PF_Tibottom = NewReal(this, R_CalcData, "PF_Tibottom", QString::fromUtf8("Temp. unter Heizkörper t!-id"),
                          degrees, 20, -50, 50, 1);
    PF_Dn = NewPartField<TDataIntegerField>(this, R_CalcData, "PF_Dn", QStringLiteral("Nenndurchm. der Rohre dn"));
    PF_Dn->SetUnits(QStringLiteral("mm"));
    PF_Dn->SetMinValue(4);
    PF_Dn->SetMaxValue(1000);
    PF_T = NewReal(this, R_CalcData, "PF_T", QStringLiteral("Rohrabstand T"), m, 0.15, 0.02, 1.0, 3);
    PF_Qo = NewReal(this, R_CalcData, "PF_Qo", QStringLiteral("Heizleistung Q!-o"), w, 1000, 4, 9000, 0);
    PF_F = NewReal(this, R_CalcData, "PF_F", QString::fromUtf8("Fläche der Heizfläche F"), m2, UndefReal, 0.5, 100, 2);
    PF_L = NewReal(this, R_CalcData, "PF_L", QString::fromUtf8("Leitungslänge L"), m, UndefReal, 1, 1000, 1);
    PF_Lcon = NewReal(this, R_CalcData, "PF_Lcon", QString::fromUtf8("Anschlusslänge L!-p"), m, UndefReal, UndefReal,
                      100, 1);
    PF_BorderZone = NewPartField<TDataBooleanField>(this, R_CalcData, "PF_BorderZone", QStringLiteral("Randzone"));
    PF_BorderZone->SetAsBoolean(true);
    PF_Tp = NewReal(this, R_CalcData, "PF_Tp", QStringLiteral("Rohrabstand T!-p"), m, 0.1, 0.02, 1.0, 3);
    PF_Qop = NewReal(this, R_CalcData, "PF_Qop", QStringLiteral("Heizleistung Q!-op"), w, 200, 4, 9000, 0);
    PF_Fp = NewReal(this, R_CalcData, "PF_Fp", QString::fromUtf8("Fläche der Heizfläche F!-p"), m2, UndefReal, 0.5,
                    100, 2);
    PF_Lp = NewReal(this, R_CalcData, "PF_Lp", QString::fromUtf8("Leitungslänge L!-p"), m, UndefReal, 1, 1000, 1);
    FinishPartRecord(R_CalcData);

    R_CalcRes = NewPartRecord(this, "R_CalcRes");
    const auto resistance = [this](const char *name, const QString &caption, bool top) {
        auto *field = NewPartField<TCalculatedField>(this, R_CalcRes, name, caption);
        field->SetUnits(QStringLiteral("m!+2!=·K/W"));
        field->SetNumFp(4);
        field->OnCalculate = [this, top](TCustomQXField *, double &result) {
            const TCatUFRadiatorItem *construction = CurrentConstruction();
            result = !construction ? UndefReal : top ? construction->GetRTop() : construction->GetRBottom();
        };
        return field;
    };
    PF_RTop = resistance("PF_RTop", QStringLiteral("R"), true);
    PF_RBottom = resistance("PF_RBottom", QStringLiteral("R!-d!="), false);
    PF_Qtop = NewResult(this, R_CalcRes, "PF_Qtop", QStringLiteral("q"), wm2, 1);
    PF_Qtopg = NewResult(this, R_CalcRes, "PF_Qtopg", QStringLiteral("q!-g!="), wm2, 1);
    PF_Qbottom = NewResult(this, R_CalcRes, "PF_Qbottom", QStringLiteral("q!-U!="), wm2, 1);
    PF_Alfatop = NewResult(this, R_CalcRes, "PF_Alfatop", QStringLiteral("!^a!~"), wm2k, 2);
    PF_Alfabottom = NewResult(this, R_CalcRes, "PF_Alfabottom", QStringLiteral("!^a!~!-U!="), wm2k, 2);
    PF_Ttop = NewResult(this, R_CalcRes, "PF_Ttop", QStringLiteral("!^q!~!-F!="), degrees, 1);
    PF_Tbottom = NewResult(this, R_CalcRes, "PF_Tbottom", QStringLiteral("!^q!~!-U!="), degrees, 1);
    PF_Qtopb = NewResult(this, R_CalcRes, "PF_Qtopb", QStringLiteral("q"), wm2, 1);
    PF_Qtopgb = NewResult(this, R_CalcRes, "PF_Qtopgb", QStringLiteral("q!-g!="), wm2, 1);
    PF_Qbottomb = NewResult(this, R_CalcRes, "PF_Qbottomb", QStringLiteral("q!-U!="), wm2, 1);
    PF_Ttopb = NewResult(this, R_CalcRes, "PF_Ttopb", QStringLiteral("!^q!~!-F!="), degrees, 1);
    PF_Tbottomb = NewResult(this, R_CalcRes, "PF_Tbottomb", QStringLiteral("!^q!~!-U!="), degrees, 1);
    PF_Fc = NewResult(this, R_CalcRes, "PF_Fc", QString::fromUtf8("Gesamtfläche F!-c!="), m2, 2);
    PF_Lc = NewResult(this, R_CalcRes, "PF_Lc", QString::fromUtf8("Gesamtlänge L!-c!="), m, 1);
    PF_Qoc = NewResult(this, R_CalcRes, "PF_Qoc", QStringLiteral("Gesamtleistung Q!-oc!="), w, 0);
    PF_G = NewResult(this, R_CalcRes, "PF_G", QStringLiteral("Wasserstrom G"), QStringLiteral("kg/s"), 4);
    PF_dP = NewResult(this, R_CalcRes, "PF_dP", QStringLiteral("Strömungswiderstand !^D!~P!="), QStringLiteral("Pa"),
                      0);
    FinishPartRecord(R_CalcRes);

    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{
             PF_Location, PF_Ts, PF_dT, PF_TiTop, PF_Tibottom, PF_Dn, PF_T, PF_Qo, PF_F, PF_L, PF_Lcon, PF_Tp, PF_Qop,
             PF_Fp, PF_Lp})
        field->OnChange = [this](TCustomQXField *) { CalcConstruction(); };
    PF_BorderZone->OnChange = [this](TCustomQXField *) { BorderZoneChanged(); };
    CreateTabData();
}

void TDM_CatUFRadiators::CreateTabData()
{
    // Both row records show the same columns; a cell reads the row's object.
    struct TColumn {
        const char *Name;
        QString Caption;
        qint32 Length;
        std::function<QString(TStreamableObject *)> Text;
    };
    const auto number = [](double value, int decimals) {
        return IsUndefinedReal(value) ? QString() : QString::number(value, 'f', decimals);
    };
    const std::vector<TColumn> layerColumns{
        {"PF_TabSymbol", QStringLiteral("Schicht"), 14,
         [](TStreamableObject *o) { return static_cast<TDatBCMatLayer *>(o)->GetDisplaySymbol(); }},
        {"PF_TabDescription", QStringLiteral("Beschreibung"), 28,
         [](TStreamableObject *o) { return static_cast<TDatBCMatLayer *>(o)->GetModelDescription(); }},
        {"PF_TabD", QStringLiteral("d [mm]"), 7,
         [number](TStreamableObject *o) {
             const double d = static_cast<TDatBCMatLayer *>(o)->GetD();
             return number(IsUndefinedReal(d) ? d : d * 1000, 0);
         }},
        {"PF_TabR", QString::fromUtf8("R [m²K/W]"), 9,
         [number](TStreamableObject *o) { return number(static_cast<TDatBCMatLayer *>(o)->GetR(), 3); }}};
    const std::vector<TColumn> coveringColumns{
        {"PF_TabSymbol", QStringLiteral("Schicht"), 14, [](TStreamableObject *) { return QStringLiteral("Bodenbelag"); }},
        {"PF_TabDescription", QStringLiteral("Beschreibung"), 28,
         [](TStreamableObject *o) { return static_cast<TDatUFRadSystem *>(o)->GetFloorCoveringDescription(); }},
        {"PF_TabD", QStringLiteral("d [mm]"), 7,
         [number](TStreamableObject *o) { return number(static_cast<TDatUFRadSystem *>(o)->GetFloorCoveringD() * 1000, 0); }},
        {"PF_TabR", QString::fromUtf8("R [m²K/W]"), 9,
         [number](TStreamableObject *o) {
             return number(static_cast<TDatUFRadSystem *>(o)->GetFloorCoveringResistance(), 3);
         }}};
    const auto record = [this](const char *name, const std::vector<TColumn> &columns) {
        TQXDBRecord *r = NewPartRecord(this, name);
        for (const TColumn &column : columns) {
            auto *field = NewPartField<TEventStringField>(this, r, column.Name, column.Caption);
            field->SetTabCaption(column.Caption);
            field->SetTabDisplayLength(column.Length);
            field->SetReadOnly(true);
            field->OnGetText = [this, text = column.Text](TCustomQXField *, QString &t, bool, bool &) {
                t = FTabRowObject ? text(FTabRowObject) : QString();
            };
        }
        FinishPartRecord(r);
        return r;
    };
    R_TabDataMatLayer = record("R_TabDataMatLayer", layerColumns);
    R_TabDataFloorCovering = record("R_TabDataFloorCovering", coveringColumns);
    TD_TabDataObject = new TDBTabDataEx(this);
    TD_TabDataObject->setObjectName(QStringLiteral("TD_TabDataObject"));
    TD_TabDataObject->OnGetCount = [this](QObject *, qint32 &count) {
        count = TabConstruction ? TabConstruction->GetTabRowCount() : 0;
    };
    TD_TabDataObject->OnGetRowRecordAndObject = [this](QObject *, qint32 row, TCustomQXDBRecord *&rowRecord,
                                                       TStreamableObject *&object) {
        object = TabConstruction ? TabConstruction->GetTabRowObject(row) : nullptr;
        FTabRowObject = object;
        rowRecord = dynamic_cast<TDatBCMatLayer *>(object) ? R_TabDataMatLayer
                    : object                                ? R_TabDataFloorCovering
                                                            : nullptr;
    };
    TD_TabDataObject->SetQXDBRecord(R_TabDataMatLayer);
}

TCatUFRadiatorItem *TDM_CatUFRadiators::CurrentConstruction() const
{
    return dynamic_cast<TCatUFRadiatorItem *>(R_CatItem()->LinkedObject());
}

void TDM_CatUFRadiators::CreateLayerTables()
{
    R_MatLayer = NewPartRecord(this, "R_MatLayer");
    const auto text = [this](const char *name, const QString &caption, const char *value, const char *fallback,
                             qint32 length) {
        auto *field = NewPartField<TPropertyStringField>(this, R_MatLayer, name, caption);
        field->SetValuePropertyName(QLatin1String(value));
        if (fallback)
            field->SetDefaultValuePropertyName(QLatin1String(fallback));
        field->SetTabDisplayLength(length);
        field->SetStoreEnabled(false);
        return field;
    };
    const auto number = [this](const char *name, const QString &caption, const char *value, const QString &units,
                               int decimals) {
        auto *field = NewPartField<TPropertyFloatField>(this, R_MatLayer, name, caption);
        field->SetValuePropertyName(QLatin1String(value));
        field->SetUnits(units);
        field->SetNumFp(decimals);
        field->SetTabDisplayLength(9);
        field->SetStoreEnabled(false);
        return field;
    };
    TPropertyStringField *symbol = text("PF_MatLayerSymbol", QStringLiteral("Symbol"), "D_DisplaySymbol", "DisplaySymbol", 14);
    symbol->SetMaxLength(100);
    symbol->SetCharCase(TEditCharCase::ecUpperCase);
    symbol->OnCheckText = [](TCustomQXField *, bool showErrMsg, bool, const QString &entered, quint8 &result,
                             bool &useDefaultProc) {
        TDM_CatBCMat *materials = DM_CatBCMat();
        if (!materials)
            return;
        useDefaultProc = false;
        result = materials->CheckLayerSymbol(entered, false, showErrMsg) ? 0 : quint8(LastCheckResult().Kind());
    };
    TPropertyFloatField *d = number("PF_MatLayerD", QStringLiteral("d"), "D_D", QStringLiteral("m"), 4);
    d->SetFormulaPropertyName(QStringLiteral("D_ForD"));
    d->SetDefaultValuePropertyName(QStringLiteral("D"));
    d->SetMinValue(0);
    d->SetMaxValue(9.9999);
    TPropertyStringField *description =
        text("PF_MatLayerDescription", QStringLiteral("Materialbeschreibung"), "ModelDescription", nullptr, 28);
    description->SetCalculated(true);
    description->SetReadOnly(true);
    for (const auto &[name, caption, property, units, decimals] :
         {std::tuple{"PF_MatLayerLambda", QStringLiteral("!^l"), "Lambda", QStringLiteral("W/(m·K)"), 3},
          std::tuple{"PF_MatLayerRo", QStringLiteral("!^r"), "Ro", QStringLiteral("kg/m!+3!="), 0},
          std::tuple{"PF_MatLayerR", QStringLiteral("R"), "R", QStringLiteral("m!+2!=·K/W"), 3}}) {
        TPropertyFloatField *value = number(name, caption, property, units, decimals);
        value->SetCalculated(true);
        value->SetReadOnly(true);
    }
    TPropertyStringField *remarks = text("PF_MatLayerRemarks", QStringLiteral("Bemerkungen"), "D_Remarks", "Remarks", 30);
    remarks->SetMaxLength(512);
    for (TCustomQXField *field : {static_cast<TCustomQXField *>(symbol), static_cast<TCustomQXField *>(d),
                                  static_cast<TCustomQXField *>(remarks)})
        field->OnChange = [this](TCustomQXField *) { LayerChanged(); };
    FinishPartRecord(R_MatLayer);

    const auto table = [this](const char *name, bool top) {
        auto *layers = new TDBTabData(this);
        layers->setObjectName(QLatin1String(name));
        const auto list = [this, top]() -> TObjectCollection * {
            TCatUFRadiatorItem *construction = CurrentConstruction();
            return construction ? (top ? construction->GetMatLayersTop() : construction->GetMatLayersBottom()) : nullptr;
        };
        layers->OnGetCount = [list](QObject *, qint32 &count) {
            const TObjectCollection *layerList = list();
            count = layerList ? layerList->Count() : 0;
        };
        layers->OnGetRecordLinkedObject = [list](QObject *, qint32 row, TStreamableObject *&object) {
            TObjectCollection *layerList = list();
            object = layerList && row >= 0 && row < layerList->Count()
                         ? layerList->At(row)
                         : nullptr;
        };
        layers->SetQXDBRecord(R_MatLayer);
        return layers;
    };
    TD_MatLayersTop = table("TD_MatLayersTop", true);
    TD_MatLayersBottom = table("TD_MatLayersBottom", false);
}

void TDM_CatUFRadiators::LayerChanged()
{
    // No calculation here: its UpdateLinks rebuilds the layers and would free the one being edited.
    for (TDBTabData *layers : {TD_MatLayersTop, TD_MatLayersBottom})
        layers->InvalidateViews();
    if (!PictureRefreshSuspended())
        emit ConstructionPictureChanged();
}

void TDM_CatUFRadiators::LinkConstruction(TCatUFRadiatorItem *item)
{
    R_CatItem()->LinkObject(item);
    R_DatSystem->LinkObject(item ? item->GetUFRadSystem() : nullptr);
    R_MatLayer->LinkObjectSilently(nullptr);
    for (TDBTabData *layers : {TD_MatLayersTop, TD_MatLayersBottom})
        layers->ResetViews();
    UpdateCoveringResistanceField(R_DatSystem);
    UpdateLayerFields(R_DatSystem);
    RebuildSpacingColumns(false);
    // A DN still in its edit counts as entered.
    R_CalcData->PostControlEdits();
    if (TProjectPipe *pipe = item ? item->GetCatPipeItem() : nullptr; pipe && pipe->GetDnCount() > 0) {
        const qint32 dn = PF_Dn->IsEmpty() ? UndefInt : PF_Dn->GetAsInteger();
        if (IsUndefinedInt(dn) || pipe->IndexOfDn(dn) == 255) {
            const bool calculating = std::exchange(FCalculating, true);
            PF_Dn->SetAsInteger(pipe->GetDn(0));
            FCalculating = calculating;
        }
    }
    CalcConstruction();
}

void TDM_CatUFRadiators::BorderZoneChanged()
{
    const bool on = PF_BorderZone->GetAsBoolean();
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{
             PF_Tp, PF_Qop, PF_Fp, PF_Lp, PF_Qtopb, PF_Qtopgb, PF_Qbottomb, PF_Ttopb, PF_Tbottomb})
        field->SetVisible(on);
    CalcConstruction();
}

void TDM_CatUFRadiators::DefaultENTypeChanged(qint32 enType) { PF_Ts->SetMaxValue(UFTrialMaxSupply(enType)); }

void TDM_CatUFRadiators::CalcConstruction()
{
    if (FCalculating)
        return;
    FCalculating = true;
    struct TDone {
        bool &Flag;
        ~TDone() { Flag = false; }
    } done{FCalculating};

    R_CalcData->PostControlEdits();
    R_CalcData->RecalculateFormulas();
    TCatUFRadiatorItem *construction = CurrentConstruction();
    if (construction)
        construction->UpdateLinks();

    TUFTrialInput in;
    const qint32 location = PF_Location->GetAsInteger();
    in.Location = IsUndefinedInt(location) ? 0 : location;
    in.Ts = Value(PF_Ts);
    in.dT = Value(PF_dT);
    in.TiTop = Value(PF_TiTop);
    in.TiBottom = Value(PF_Tibottom);
    in.Dn = PF_Dn->IsEmpty() ? UndefInt : PF_Dn->GetAsInteger();
    in.Lcon = Value(PF_Lcon);
    in.BorderZone = PF_BorderZone->GetAsBoolean();
    in.Main = {Value(PF_T), Value(PF_Qo), Value(PF_F), Value(PF_L), MainDriving};
    in.Border = {Value(PF_Tp), Value(PF_Qop), Value(PF_Fp), Value(PF_Lp), BorderDriving};
    TUFTrialResult r;
    CalcUFConstructionTrial(construction, in, DatClimat(), r);

    PF_Tibottom->SetReadOnly(in.Location == 1 || in.Location == 2);
    if (in.Location == 1 || in.Location == 2)
        Put(PF_Tibottom, r.TiBottom);
    if (!construction || !construction->GetCatPipeItem()) {
        R_CalcRes->RefreshViews(-1, false);
        return;
    }
    Put(PF_Qtop, r.Main.Q);
    Put(PF_Qtopg, r.Main.Qg);
    Put(PF_Qbottom, r.Main.Qbottom);
    Put(PF_Alfatop, r.Main.Alfa);
    Put(PF_Alfabottom, r.Main.AlfaBottom);
    Put(PF_Ttop, r.Main.Ttop);
    Put(PF_Tbottom, r.Main.Tbottom);
    Put(PF_Qo, r.Main.Zone.Qo);
    Put(PF_F, r.Main.Zone.F);
    Put(PF_L, r.Main.Zone.L);
    if (in.BorderZone) {
        Put(PF_Qtopb, r.Border.Q);
        Put(PF_Qtopgb, r.Border.Qg);
        Put(PF_Qbottomb, r.Border.Qbottom);
        Put(PF_Ttopb, r.Border.Ttop);
        Put(PF_Tbottomb, r.Border.Tbottom);
        Put(PF_Qop, r.Border.Zone.Qo);
        Put(PF_Fp, r.Border.Zone.F);
        Put(PF_Lp, r.Border.Zone.L);
    }
    Put(PF_Fc, r.Fc);
    Put(PF_Lc, r.Lc);
    Put(PF_Qoc, r.Qoc);
    Put(PF_G, r.G);
    Put(PF_dP, r.dP);
    R_CalcData->RefreshViews(-1, false);
    R_CalcRes->RefreshViews(-1, false);
}

// ------------------------------------------------------------------ the systems' fields

namespace {
constexpr qint32 TextPipeNotOfSystem = 198990; // "Rohre !B%S!b arbeiten nicht mit dem System !B%S!b."

bool SameText(const QString &a, const QString &b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }
} // namespace

void TDM_CatUFRadiators::FillSystemPipes(TLookUp *lookUp, const TDatUFRadSystem *system)
{
    if (!lookUp)
        return;
    lookUp->Clear();
    if (!system)
        return;
    const QStringList &pipes = system->GetPipeList();
    for (qint32 i = 0; i < pipes.size(); ++i) {
        const TProjectPipe *pipe = FindProjectPipe(pipes[i]);
        lookUp->AddNewItem(pipes[i], pipes[i], i, pipe ? pipe->PipeDescription() : QString());
    }
}

bool TDM_CatUFRadiators::CheckPipeSymbol(TCustomQXField *field, TDatUFRadSystem *system, bool show, bool strict,
                                         const QString &text, quint8 &result)
{
    result = field->CheckTextByType(text, strict, show);
    if (result != 0 || !system || text.trimmed().isEmpty())
        return result == 0;
    const QStringList &pipes = system->GetPipeList();
    if (std::any_of(pipes.begin(), pipes.end(), [&](const QString &pipe) { return SameText(pipe, text); }))
        return true;
    TCheckResult &check = LastCheckResult();
    check.SetMessage(vkString, TextPipeNotOfSystem, {text.trimmed(), system->GetDisplaySymbol()});
    check.Failed = true;
    result = ckCustomMessage;
    if (show)
        ReportCheckResult();
    return false;
}

QString TDM_CatUFRadiators::DefaultSystemProducer() const
{
    TDatDefUFRadSystem *system = DefaultSystem();
    const TCatUFSystemItem *maker = system ? system->GetUFSystemItem() : nullptr;
    return maker ? maker->GetProducerDisplaySymbol().trimmed() : QString();
}

bool TDM_CatUFRadiators::CheckSystemProducer(TCustomQXField *field, const TCatItem *item, bool show, quint8 &result)
{
    const QString producer = DefaultSystemProducer();
    if (!item || producer.isEmpty() || item->GetProducerDisplaySymbol() == producer)
        return true;
    TDatDefUFRadSystem *system = DefaultSystem();
    const TCatUFSystemItem *maker = system ? system->GetUFSystemItem() : nullptr;
    TCheckResult &check = LastCheckResult();
    check.SetMessage(vkString, KMsgSystemProducer,
                     {item->GetDisplaySymbol(), item->GetProducerDisplaySymbol(),
                      maker ? maker->GetDisplaySymbol() : QString(), producer});
    check.Level = 8;
    check.Failed = true;
    result = ckCustomMessage;
    if (show)
        ReportCheckResult();
    Q_UNUSED(field);
    return false;
}

void TDM_CatUFRadiators::DefaultSystemSymbolChanged()
{
    TDatDefUFRadSystem *system = DefaultSystem();
    const QString producer = DefaultSystemProducer();
    if (!producer.isEmpty()) {
        if (TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon()) {
            const auto clearOther = [&](const TCatItem *item, TCustomQXField *field) {
                if (item && !SameText(item->GetProducerDisplaySymbol(), producer))
                    field->Clear();
            };
            clearOther(settings->GetDefManifold(), settings->PF_DefManifofdDisplaySymbol);
            clearOther(settings->GetDefManifoldCabinet(), settings->PF_DefManifofdBoxDisplaySymbol);
        }
        TDM_CatAutomationSystems *systems = DM_CatAutomationSystems();
        const TCatItem *automation = systems ? systems->FindSystem(FDefaultControlSet->GetDisplaySymbol()) : nullptr;
        if (automation && !SameText(automation->GetProducerDisplaySymbol(), producer)) {
            FDefaultControlSet->SetD_DisplaySymbol(QString());
            R_DefDatAtomationSystem->RefreshViews(-1, false);
        }
    }
    if (system)
        system->RebuildPipeList();
    UpdateLayerFields(R_DefDatSystem);
    R_DefDatSystem->RefreshViews(-1, false);
    RebuildSpacingColumns(true);
}

// ------------------------------------------------------------------ DN rows and spacing columns

namespace {
// A spacing column: room for its caption, the spacing with three decimals.
constexpr qint32 KSpacingColumnLength = 6;

TDatUFRadSystemDnItem *DnRowOf(TCustomQXField *field)
{
    return dynamic_cast<TDatUFRadSystemDnItem *>(field->GetLinkedObject());
}

void BindSpacingColumn(TEventBooleanField *column)
{
    column->OnGetValue = [column](TCustomQXField *, bool &value) {
        const TDatUFRadSystemDnItem *row = DnRowOf(column);
        const int index = column->property("Tag").toInt();
        const std::vector<bool> states = row ? row->GetTItemsState() : std::vector<bool>();
        value = row && row->GetEnabled() && index >= 0 && index < int(states.size()) && states[size_t(index)];
    };
    column->OnSetValue = [column](TCustomQXField *, bool value) {
        if (TDatUFRadSystemDnItem *row = DnRowOf(column))
            row->SetState(column->property("Tag").toInt(), value ? 1 : 0);
    };
}
} // namespace

void TDM_CatUFRadiators::CreateDnRecord(TQXDBRecord *&record, const char *name, const char *prefix)
{
    record = NewPartRecord(this, name);
    // Whether the DN is available: entered, or following the default row (shown as it follows).
    auto *enabled = NewPartField<TEventBooleanField>(this, record, (QByteArray(prefix) + "DnEnabled").constData(),
                                                     QStringLiteral("Verfügbar"));
    enabled->OnGetValue = [enabled](TCustomQXField *, bool &value) {
        const TDatUFRadSystemDnItem *row = DnRowOf(enabled);
        value = row && row->GetEnabled();
    };
    enabled->OnSetValue = [enabled](TCustomQXField *, bool value) {
        if (TDatUFRadSystemDnItem *row = DnRowOf(enabled))
            row->SetD_EnabledExt(value ? 1 : 0);
    };
    auto *dn = NewPartField<TPropertyStringField>(this, record, (QByteArray(prefix) + "DnStr").constData(),
                                                  QStringLiteral("DN"));
    dn->SetValuePropertyName(QStringLiteral("DnStr"));
    dn->SetReadOnly(true);
    auto *column = NewPartField<TEventBooleanField>(this, record, (QByteArray(prefix) + "T").constData(), QString());
    column->setProperty("Tag", 0);
    BindSpacingColumn(column);
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{enabled, dn, column})
        field->SetStoreEnabled(false);
    // Every column at least as wide as its caption.
    enabled->SetTabDisplayLength(9);
    dn->SetTabDisplayLength(7);
    column->SetTabDisplayLength(KSpacingColumnLength);
    FinishPartRecord(record);
}

TDatUFRadSystem *TDM_CatUFRadiators::DnTableSystem(bool defaultSystem) const
{
    if (defaultSystem)
        return DefaultSystem();
    TCatUFRadiatorItem *construction = CurrentConstruction();
    return construction ? construction->GetUFRadSystem() : nullptr;
}

TDBTabData *TDM_CatUFRadiators::CreateDnTable(TQXDBRecord *record, const char *name, bool defaultSystem)
{
    auto *table = new TDBTabData(this);
    table->setObjectName(QLatin1String(name));
    table->SetCaption(QStringLiteral("Verfügbare Durchmesser [mm] und Rohrleitungsabstände [m]"));
    table->OnGetCount = [this, defaultSystem](QObject *, qint32 &count) {
        const TDatUFRadSystem *system = DnTableSystem(defaultSystem);
        count = system ? system->GetDnItemCount() : 0;
    };
    table->OnGetRecordLinkedObject = [this, defaultSystem](QObject *, qint32 row, TStreamableObject *&object) {
        const TDatUFRadSystem *system = DnTableSystem(defaultSystem);
        object = system && row >= 0 && row < system->GetDnItemCount() ? system->GetDnItem(row) : nullptr;
    };
    table->SetQXDBRecord(record);
    // The columns have no units: no units line under the captions.
    table->SetShowUnits(false);
    return table;
}

void TDM_CatUFRadiators::RebuildSpacingColumns(bool defaultSystem)
{
    TQXDBRecord *record = defaultSystem ? R_DefDatSystemDn : R_DatSystemDn;
    const QString templateName = QString::fromLatin1(defaultSystem ? "PF_DefUFSystemT" : "PF_UFSystemT");
    auto *column = qobject_cast<TEventBooleanField *>(record->FindFieldByName(templateName));
    if (!column)
        return;
    // Everything behind the template goes.
    for (int i = record->GetFieldCount() - 1; i >= 0; --i) {
        TCustomQXField *field = record->GetField(i);
        if (field == column)
            break;
        delete field;
    }
    TDatUFRadSystem *system = defaultSystem ? DefaultSystem() : nullptr;
    if (!defaultSystem)
        if (TCatUFRadiatorItem *construction = CurrentConstruction())
            system = construction->GetUFRadSystem();
    const std::vector<double> spacings = system ? system->GetTItems() : std::vector<double>();
    column->SetCaption(spacings.empty() ? QString() : QString::number(spacings[0], 'f', 3));
    column->setProperty("Tag", 0);
    for (size_t i = 1; i < spacings.size(); ++i) {
        auto *copy = NewPartField<TEventBooleanField>(this, record, (templateName + QString::number(i)).toLatin1().constData(),
                                                      QString::number(spacings[i], 'f', 3));
        copy->setProperty("Tag", int(i));
        copy->SetStoreEnabled(false);
        copy->SetTabDisplayLength(KSpacingColumnLength);
        BindSpacingColumn(copy);
        copy->Loaded();
    }
    record->LinkObject(system && system->GetDnItemCount() > 0 ? system->GetDnItem(0) : nullptr);
    record->RefreshViews(-1, false);
    // The construction's DN field and the rows' label only while its system offers DN rows.
    if (!defaultSystem) {
        const bool rows = system && system->GetDnItemCount() > 0;
        for (const QString &name : {QStringLiteral("PF_UFSystemDn"), QStringLiteral("PFL_UFSystemDnItems")})
            if (TCustomQXField *field = R_DatSystem->FindFieldByName(name))
                field->SetVisible(rows);
    }
    if (TDBTabData *table = defaultSystem ? TD_DefDatSystemDn : TD_DatSystemDn)
        table->ResetViews();
}
