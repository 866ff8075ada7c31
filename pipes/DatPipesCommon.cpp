/*
 * Builds the pipe settings of the project in one constructor: the look-up, three records with
 * their fields, and the group of fields that is checked as a whole. Loading, storing, clearing,
 * recalculating and checking then pass on to the pipe catalogue module, which is looked up anew on
 * each call and skipped when there is none. Living instances are kept in a shared list, and
 * DM_DatPipesCommon answers from that list.
 */
#include "pipes/DatPipesCommon.h"

#include "lib/numbers/UndefinedValues.h"
#include "pipes/CatPipesModule.h"
#include "project/document/DMDat.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/fields/StringFields.h"
#include "records/groups/FieldGroups.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"

#include <QPointer>
#include "lib/system/LiveInstances.h"

namespace {
// The list is a local static, so it is built on first use and does not depend on the order in
// which globals of other source files are initialised.
TLiveInstancesOf<TDM_DatPipesCommon> &CurrentModule()
{
    static TLiveInstancesOf<TDM_DatPipesCommon> module;
    return module;
}

// The value is what the field holds right after creation, the default is what applies once the
// record has been cleared. They may differ: PF_MultiPipeDistance starts with 15 and has 10 as its
// default, so the two arguments must not be swapped.
TDataIntegerField *NewInteger(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                              const QString &units, qint32 value, qint32 defaultValue, qint32 min, qint32 max)
{
    auto *field = NewPartField<TDataIntegerField>(owner, record, name, caption);
    if (!units.isEmpty())
        field->SetUnits(units);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    field->SetDefaultValue(defaultValue);
    field->SetAsInteger(value);
    return field;
}
} // namespace

TDM_DatPipesCommon *DM_DatPipesCommon() { return CurrentModule().Current(); }

TDM_DatPipesCommon::TDM_DatPipesCommon(QObject *owner) : TDM_CustomDatSettingsItem(owner)
{
    setObjectName(QStringLiteral("DM_DatPipesCommon"));
    // OnChangeCheckGlobalData: the root module checks the general data again.
    const auto recheck = [](TCustomQXField *) {
        if (TDM_Dat *root = DM_Dat())
            root->DataChanged();
    };
    // Has to be made before PF_MultiPipeDistDrawType, which is handed this pointer below. The
    // entries carry the numbers 0, 1 and 2; the default of 1 stands for the right side of the
    // drawing direction.
    LUp_MultiPipeDistDrawType = NewPartLookUp(this, "LUp_MultiPipeDistDrawType",
                                              {{QStringLiteral("Auf rechter Seite der Zeichnung"), {}, 0, {}},
                                               {QStringLiteral("auf rechter Seite der Zeichnungsrichtung"), {}, 1, {}},
                                               {QStringLiteral("auf linker Seite der Zeichnungsrichtung"), {}, 2, {}}});

    R_CalcData = NewPartRecord(this, "R_CalcData");
    PF_FittingList = NewPartField<TDataBooleanField>(
        this, R_CalcData, "PF_FittingList", QStringLiteral("Vollständige Zusammenstellung der Fittinge erstellen"));
    // The handler captures nothing and asks for the root module when it fires, so a change made
    // while there is no root module is simply ignored.
    PF_FittingList->OnChange = recheck;
    FinishPartRecord(R_CalcData);

    R_DefData = NewPartRecord(this, "R_DefData");
    PF_GravPressureProc = NewPartField<TDataFloatField>(
        this, R_DefData, "PF_GravPressureProc",
        QStringLiteral("Anteil des in den hydraulischen Berechnungen berücksichtigten hydrostatischen Drucks, [%!=]"));
    PF_GravPressureProc->SetUnits(QStringLiteral("%"));
    // The share is held in percent, not as a fraction: 75 means three quarters, and one step of
    // the editor moves it by 5.
    PF_GravPressureProc->SetMaxValue(100);
    PF_GravPressureProc->SetIncrement(5);
    PF_GravPressureProc->SetDefaultValue(75);
    PF_GravPressureProc->SetHint(
        QStringLiteral("Aufgrund der Unstetigkeit des hydrostatischen Drucks in der Saison wird empfohlen, in den "
                       "Planungsberechnungen 75 % seines Maximalwerts anzunehmen."));
    PF_GravPressureProc->OnChange = recheck;
    PF_OnePipeBypassWmax = NewPartField<TDataFloatField>(
        this, R_DefData, "PF_OnePipeBypassWmax",
        QStringLiteral("Maximale Geschwindigkeit in Bypass-Leitungen in Einrohrinstallationen, [m/s!=]"));
    PF_OnePipeBypassWmax->SetUnits(QStringLiteral("m/s"));
    PF_OnePipeBypassWmax->SetMaxValue(100);
    PF_OnePipeBypassWmax->SetIncrement(5);
    // After ClearData it has no value; it shows the value of creation as its default.
    PF_OnePipeBypassWmax->SetDefaultValue(2.0);
    PF_OnePipeBypassWmax->SetAsFloat(2.0);
    FinishPartRecord(R_DefData);

    R_DrawData = NewPartRecord(this, "R_DrawData");
    PF_MultiPipeDistance =
        NewInteger(this, R_DrawData, "PF_MultiPipeDistance", QStringLiteral("Abstand"), QStringLiteral("cm"), 15, 10, 5, 1000);
    // Both switches are needed to keep the distance out of the project file and out of the result
    // pass.
    PF_MultiPipeDistance->SetStoreEnabled(false);
    PF_MultiPipeDistance->SetStoreForResEnabled(false);
    // An empty handler: unlike the fitting list and the pressure share, a new distance does not
    // make the root module check the general data again.
    PF_MultiPipeDistance->OnChange = [](TCustomQXField *) {};
    PF_MultiPipeUseLinks = NewPartField<TDataBooleanField>(
        this, R_DrawData, "PF_MultiPipeUseLinks", QStringLiteral("Соединять ли трубы при помощи соединителей?"));
    PF_MultiPipeDistDrawType = NewPartField<TDataLookUpField>(
        this, R_DrawData, "PF_MultiPipeDistDrawType", QStringLiteral("Рисовать подачу в параллельных трубопроводах"));
    PF_MultiPipeDistDrawType->SetLookUp(LUp_MultiPipeDistDrawType);
    PF_MultiPipeDistDrawType->SetDefaultValue(1);
    PF_MultiPipeMinAngle = NewInteger(this, R_DrawData, "PF_MultiPipeMinAngle", QStringLiteral("Минимальный угол"),
                                      QStringLiteral("°"), 60, 60, 1, 180);
    PF_MultiPipeLinkLength = NewInteger(this, R_DrawData, "PF_MultiPipeLinkLength", QStringLiteral("Длина соединителя"),
                                        QStringLiteral("cm"), 15, 15, 1, 500);
    PF_MultiPipeLinkMaxDist =
        NewInteger(this, R_DrawData, "PF_MultiPipeLinkMaxDist",
                   QStringLiteral("Минимальное расстояние между соединителями"), QStringLiteral("cm"), 15, 15, 1, 100);
    // The default equals the lower limit of 50, so this size can only be raised from its default.
    PF_MultiPipeLinkCircleRadius =
        NewInteger(this, R_DrawData, "PF_MultiPipeLinkCircleRadius", QStringLiteral("Мин. размер соединителя"),
                   QStringLiteral("cm"), 50, 50, 50, 1000);
    FinishPartRecord(R_DrawData);
    AllowEmptySettings();

    // The group has to exist, and PF_GravPressureProc has to be created, before
    // JoinCataloguePipeFields runs, because it uses both without testing them.
    FG_Global = new TQXFieldsGroup(this);
    FG_Global->setObjectName(QStringLiteral("FG_Global"));
    JoinCataloguePipeFields();

    // DataModuleCreate: links on, the fitting list read-only (only a loaded project turns it on).
    PF_MultiPipeUseLinks->SetAsBoolean(true);
    PF_FittingList->SetReadOnly(true);
    // Registered as the last step, so DM_DatPipesCommon cannot hand out this object while its
    // field pointers are still null.
    CurrentModule().Add(this);
}

// Taken off the list before the base classes are destroyed, so that nobody is given a pointer to a
// module that is going away.
TDM_DatPipesCommon::~TDM_DatPipesCommon() { CurrentModule().Remove(this); }

// Runs once, from the constructor, so the catalogue module has to exist by then for its three
// fields to take part in the check. Fields that are null are left out; PF_GravPressureProc joins
// in either case.
void TDM_DatPipesCommon::JoinCataloguePipeFields()
{
    if (TDM_CatPipes *pipes = DM_CatPipes())
        for (QObject *field : std::initializer_list<TCustomQXField *>{pipes->PF_RMaxCH, pipes->PF_InsulationDisplaySymbol,
                                                               pipes->PF_DefState})
            if (field)
                FG_Global->AddMember(field);
    FG_Global->AddMember(PF_GravPressureProc);
}

bool TDM_DatPipesCommon::GetFittingList() const { return PF_FittingList->GetAsBoolean(); }

void TDM_DatPipesCommon::SetFittingList(bool value) { PF_FittingList->SetAsBoolean(value); }

// Must stay the mirror of StoreOwnPart, as the stream is read in the order it was written. Without
// a catalogue module neither of them touches the stream, so data stored with the module needs it
// again for loading.
void TDM_DatPipesCommon::LoadOwnPart(TObjectStream &stream)
{
    if (TDM_CatPipes *pipes = DM_CatPipes())
        pipes->LoadProjectPart(stream);
}

void TDM_DatPipesCommon::StoreOwnPart(TObjectStream &stream)
{
    if (TDM_CatPipes *pipes = DM_CatPipes())
        pipes->StoreProjectPart(stream);
}

void TDM_DatPipesCommon::StoreResultPart(TObjectStream &stream)
{
    TDM_CustomDatSettingsItem::StoreResultPart(stream);
    if (TDM_CatPipes *pipes = DM_CatPipes())
        pipes->StoreProjectPipeTypes(stream);
}

// The flag matters to the base alone; the fitting list and the project pipe types are reset
// whatever its value.
void TDM_DatPipesCommon::ClearData(quint8 flag)
{
    TDM_CustomDatSettingsItem::ClearData(flag);
    // Set after the base has cleared the records, so the switch ends up as false whatever the base
    // left in it.
    PF_FittingList->SetAsBoolean(false);
    if (TDM_CatPipes *pipes = DM_CatPipes())
        pipes->ClearProjectPipeTypes(true);
}

// The pipe types come second, so they are recalculated after the base has finished its own
// formulas.
void TDM_DatPipesCommon::RecalculateFormulas()
{
    TDM_CustomDatSettingsItem::RecalculateFormulas();
    if (TDM_CatPipes *pipes = DM_CatPipes())
        pipes->RecalculatePipeTypes();
}

// Starts with the check of TDM_CustomDatItem, not of the direct base, so a check added to
// TDM_CustomDatSettingsItem would not run from here.
qint32 TDM_DatPipesCommon::CheckData()
{
    bool passed = TDM_CustomDatItem::CheckData() != 0;
    // The group check stands left of the && so that it runs even when the base check has failed.
    // With the operands swapped, a failed base check would hide the findings on the fields.
    passed = FG_Global->CheckFieldData(KCheckHeading, KCheckPage, QStringLiteral("~~"), true, true) && passed;
    // The pipe types are checked only on sound general data; without a catalogue module the result
    // so far stands.
    if (passed)
        if (TDM_CatPipes *pipes = DM_CatPipes())
            passed = pipes->CheckProjectPipeTypes();
    return passed ? 1 : 0;
}
