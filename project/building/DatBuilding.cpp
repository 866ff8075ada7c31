/*
 * Adds to the building part a TDatBuilding, which the module owns, and ties the records to it. The
 * constructor reopens R_Data from the base class, adds the location and the three inherited
 * settings, builds the result record R_Res and links both records to the building at the end. The
 * settings reach the building through property names given as strings. The destructor undoes the
 * links before the building is destroyed.
 */
#include "project/building/DatBuilding.h"

#include "lib/numbers/UndefinedValues.h"
#include "project/building/BuildingParts.h"
#include "project/parts/PartFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"

namespace {
// The U values (W/m2K) of one heat-protection class: outer walls, roofs, floors on the ground,
// ceilings between storeys, inner walls, inner wooden doors, garage doors.
QString HeatProtectionHint(std::initializer_list<double> u)
{
    // Values are matched to these names by position, so the order here and in each call must
    // agree. A list may hold at most seven values; an eighth would read beyond the array.
    static const char *const parts[] = {"Außenwände",          "Dächer",    "Böden auf Erdreich",
                                        "Geschossdecken",      "Innenwände", "Innentüren aus Holz",
                                        "Garagentore"};
    QStringList texts;
    int i = 0;
    // {0.86, 0.52, ...} becomes "Außenwände: U = 0.86, Dächer: U = 0.52, ...". QString::number
    // writes a decimal point whatever the locale.
    for (double value : u)
        texts.append(QString::fromUtf8(parts[i++]) + QStringLiteral(": U = ") + QString::number(value, 'f', 2));
    return texts.join(QStringLiteral(", "));
}

QString UHint(double u) { return QStringLiteral("U = ") + QString::number(u, 'f', 2); }
} // namespace

TDM_DatBuilding::TDM_DatBuilding(QObject *owner)
    : TDM_CustomDatBuilding(owner)
    , FBuilding(std::make_unique<TDatBuilding>())
{
    SetProjectBuilding(FBuilding.get());
    // The base constructor has already finished R_Data, so it is put back into loading before more
    // fields are added. The FinishPartRecord(R_Data) further down closes this again.
    R_Data->BeginLoading();
    PF_City->SetHint(QStringLiteral("Name des Ortes, in dem sich das Objekt befindet (maximal 50 Zeichen)."));
    PF_City->OnChange = [this](TCustomQXField *field) { OnChangeCheckGlobalData(field); };
    PF_Address->OnChange = PF_City->OnChange;

    LUp_BuildingLocation = NewPartLookUp(this, "LUp_BuildingLocation",
                                         {{QStringLiteral("In offenem Gelände auf Anhöhe usw."), {}, 0},
                                          {QStringLiteral("In Gelände mit Baumbewuchs oder ländliches Gebiet"), {}, 1},
                                          {QStringLiteral("In eng bebautem Gelände"), {}, 2}});
    // The ids run against the share of glazing: 1 is the largest share, 3 the smallest.
    // LUp_Glazing uses the same ids and adds 0 for no windows, a choice that is not offered as a
    // default for the whole building.
    LUp_DefGlazing = NewPartLookUp(this, "LUp_DefGlazing",
                                   {{QStringLiteral("Standard"), {}, UndefInt},
                                    {QStringLiteral("Über 20%"), {}, 1},
                                    {QStringLiteral("Von 10% bis 20%"), {}, 2},
                                    {QStringLiteral("Unter 10%"), {}, 3}});
    LUp_Glazing = NewPartLookUp(this, "LUp_Glazing",
                                {{QStringLiteral("Standard"), {}, UndefInt,
                                  QStringLiteral("Standardwert übernehmen (wenn festgelegt)")},
                                 {QStringLiteral("Über 20 %"), {}, 1},
                                 {QStringLiteral("Von 10 % bis 20 %"), {}, 2},
                                 {QStringLiteral("Unter 10 %"), {}, 3},
                                 {QStringLiteral("Keine Fenster"), {}, 0}});
    // The ids rise from the worst windows (1) to the best (4). The U value appears only in the
    // hint text; what a field stores is the id.
    LUp_DefWindowConditions = NewPartLookUp(
        this, "LUp_DefWindowConditions",
        {{QStringLiteral("Standard"), {}, UndefInt},
         {QStringLiteral("Alt, defekt, undicht"), {}, 1, UHint(5.00)},
         {QStringLiteral("Traditionell, in gutem Zustand, zusätzlich abgedichtet"), {}, 2, UHint(2.60)},
         {QStringLiteral("Modern, dicht, Wärmeschutzverglasung"), {}, 3, UHint(1.70)},
         {QStringLiteral("Modern, energiesparend"), {}, 4, UHint(1.10)}});
    LUp_WindowConditions = NewPartLookUp(
        this, "LUp_WindowConditions",
        {{QStringLiteral("Standard"), {}, UndefInt},
         {QStringLiteral("Alt, defekt, undicht"), {}, 1, UHint(5.00)},
         {QStringLiteral("Traditionell, in gutem Zustand, zusätzlich abgedichtet"), {}, 2, UHint(2.60)},
         {QStringLiteral("Modern, dicht, Wärmeschutzverglasung"), {}, 3, UHint(1.60)},
         {QStringLiteral("Modern, energiesparend"), {}, 4, UHint(1.10)},
         {QStringLiteral("Keine Fenster"), {}, 0}});
    // Protection rises with the id. Ceilings, inner walls and inner doors have the same values in
    // all seven classes; outer walls, roofs, floors and garage doors make the difference. Classes
    // 5 and 6 share all U values and are told apart by heat recovery alone.
    LUp_HeatProtection = NewPartLookUp(
        this, "LUp_HeatProtection",
        {{QStringLiteral("Schwach"), {}, 0, HeatProtectionHint({0.86, 0.52, 1.00, 1.50, 2.00, 3.00, 2.60})},
         {QStringLiteral("Unterdurchschnittlich"), {}, 1,
          HeatProtectionHint({0.75, 0.45, 0.80, 1.50, 2.00, 3.00, 2.60})},
         {QStringLiteral("Durchschnittlich"), {}, 2, HeatProtectionHint({0.55, 0.30, 0.60, 1.50, 2.00, 3.00, 2.60})},
         {QStringLiteral("Gut"), {}, 3, HeatProtectionHint({0.30, 0.30, 0.45, 1.50, 2.00, 3.00, 2.60})},
         {QStringLiteral("Sehr gut"), {}, 4, HeatProtectionHint({0.30, 0.25, 0.45, 1.50, 2.00, 3.00, 2.60})},
         {QStringLiteral("Energieeffizientes Gebäude ohne Wärmerückgewinnung"), {}, 5,
          HeatProtectionHint({0.20, 0.20, 0.30, 1.50, 2.00, 3.00, 1.50})},
         {QStringLiteral("Energieeffizientes Gebäude mit Wärmerückgewinnung (70%)"), {}, 6,
          HeatProtectionHint({0.20, 0.20, 0.30, 1.50, 2.00, 3.00, 1.50})}});

    PF_BuildingLocation = NewPartField<TDataLookUpField>(this, R_Data, "PF_BuildingLocation", QString());
    PF_BuildingLocation->SetLookUp(LUp_BuildingLocation);
    // 2 is "In eng bebautem Gelände", used as default and as starting value.
    PF_BuildingLocation->SetDefaultValue(2);
    PF_BuildingLocation->SetSetDefaultValueAfterClear(true);
    PF_BuildingLocation->SetAsInteger(2);
    // Makes a field that works on two properties of the linked building: one for its own value,
    // one for the default. PF_DefGlazing, for example, uses "D_Glazing" and "Glazing". The
    // compiler does not check these names, so renaming a property of the building means changing
    // the strings here. No starting value is set, as the building is not linked yet.
    const auto setting = [this](const char *name, const char *value, const char *defaultValue, TLookUp *lookUp,
                                qint32 fieldDefault) {
        auto *field = NewPartField<TPropertyLookUpField>(this, R_Data, name, QString());
        field->SetValuePropertyName(QString::fromLatin1(value));
        field->SetDefaultValuePropertyName(QString::fromLatin1(defaultValue));
        field->SetLookUp(lookUp);
        field->SetDefaultValue(fieldDefault);
        field->SetSetDefaultValueAfterClear(true);
        field->OnChange = [this](TCustomQXField *f) { OnChangeCheckGlobalData(f); };
        return field;
    };
    // The defaults are ids of the look-up passed along: heat protection 2 is "Durchschnittlich",
    // glazing 2 is 10% to 20%, window condition 1 is "Alt, defekt, undicht".
    PF_DefHeatProtection = setting("PF_DefHeatProtection", "D_HeatProtection", "HeatProtection", LUp_HeatProtection, 2);
    PF_DefGlazing = setting("PF_DefGlazing", "D_Glazing", "Glazing", LUp_DefGlazing, 2);
    PF_DefGlazing->SetUnits(QStringLiteral("%"));
    PF_DefWindowConditions =
        setting("PF_DefWindowConditions", "D_WindowConditions", "WindowConditions", LUp_DefWindowConditions, 1);
    PF_BuildingLocation->OnChange = PF_DefHeatProtection->OnChange;
    FinishPartRecord(R_Data);

    R_Res = NewPartRecord(this, "R_Res");
    CreateResultFields(this, R_Res);
    FinishPartRecord(R_Res);

    // Linked only after both records are finished, so that all property fields are in place when
    // the building arrives.
    R_Data->LinkObject(FBuilding.get());
    R_Res->LinkObject(FBuilding.get());
}

TDM_DatBuilding::~TDM_DatBuilding()
{
    // FBuilding is destroyed right after this body, before the base class parts. Both records must
    // let go of it first, or they would keep a dangling pointer.
    R_Data->LinkObjectSilently(nullptr);
    R_Res->LinkObjectSilently(nullptr);
    // Withdrawn only while it is still this module's building, so that one registered later by
    // another module stays in place.
    if (ProjectBuilding() == FBuilding.get())
        SetProjectBuilding(nullptr);
}

void TDM_DatBuilding::SetRoomsCat(TCustomCat *cat) { FBuilding->SetRoomsCat(cat); }
