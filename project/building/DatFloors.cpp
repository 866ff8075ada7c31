/*
 * Holds two modules: TDM_DatFloorsCommon with the defaults for storeys, and TDM_DatFloors, whose
 * catalogue record shows the storey linked to it at the moment. Both check typed heights in the
 * same two steps, first by the field's own rules, then the window sill against the room height. A
 * refusal clears FCanCalc in the common module and the checked mark of the current storey in the
 * other. The modules find each other through two global pointers, and the one created second
 * connects the storey type look-up, so either order of creation works.
 */
#include "project/building/DatFloors.h"

#include "lib/messages/CheckResult.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/text/TextHelpers.h"
#include "project/building/FloorItems.h"
#include "project/parts/DatCatPart.h"
#include "project/parts/PartFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/ComputedLookUps.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/FieldCatalogue.h"
#include "records/record/QXDBRecord.h"

#include <QPointer>

namespace {
// Both pointers become null when their module is destroyed. The constructors rely on this to see
// whether the other module exists.
QPointer<TDM_DatFloorsCommon> GFloorsCommon;
QPointer<TDM_DatFloors> GFloors;

constexpr double KHparTolerance = 0.01;
// The message whose text is its first text parameter.
constexpr qint32 KTextMessage = 12;

// Shared by the room height fields of both modules, so that their captions stay the same. The text
// is built at the first call.
const QString &RoomHeightCaption()
{
    static const QString caption = QStringLiteral("Standard-Raumhöhe");
    return caption;
}

// The number a checked text stands for; Fallback for an empty text or one that gives no number.
double TextValue(TCustomQXField &field, const QString &text, double fallback)
{
    if (IsEmptyNumericText(text))
        return fallback;
    // Starts as undefined, so that a conversion that reports success without setting a number
    // still leads to the fallback.
    double value = UndefReal;
    // When the field has a GetVarCat object, that object converts the text; otherwise the text
    // must be a plain number.
    const bool ok = field.GetVarCat() ? field.GetVarCat()->TextToNumber(text, value) : TryTextToReal(text, value);
    return ok && !IsUndefinedReal(value) ? value : fallback;
}

// Records the refusal of a window sill above the room height as the last check result (code 11)
// and shows it when messages are asked for.
quint8 RefuseWindowSill(double hpar, double roomHeight, bool showErrMsg)
{
    // The two numbers follow the order of the placeholders in the text: sill first, then room
    // height. The result is recorded even if nothing is shown, so a silent check leaves its reason
    // behind too.
    LastCheckResult().SetMessage(vkFloat, KTextMessage, {WindowSillAboveRoomHeightText(), hpar, roomHeight});
    if (showErrMsg)
        ReportCheckResult();
    return quint8(ckCustomMessage);
}

// Offers heights in steps of 0.1 between the limits: 2.0 and 5.0 give 2.0, 2.1 and so on up to
// 5.0.
TNumLookUp *NewHeightLookUp(QObject *owner, const char *name, double min, double max)
{
    auto *lookUp = new TNumLookUp(owner);
    lookUp->setObjectName(QString::fromLatin1(name));
    lookUp->SetMinValue(min);
    lookUp->SetMaxValue(max);
    lookUp->SetIncrement(0.1);
    lookUp->NumFp = 1;
    lookUp->SetCaptionMask(QStringLiteral("H = %S m"));
    return lookUp;
}

// A template because one module uses TDataFloatField and the other TPropertyFloatField. The limits
// set here are wider than the range of the look-up: room heights go up to 10.0 while the list ends
// at 5.0, sills up to 6.0 while the list ends at 1.2. Larger values can thus be typed though not
// picked.
template <class F> void SetHeightLimits(F *field, double defaultValue, double min, double max, TCustomLookUp *lookUp)
{
    field->SetDefaultValue(defaultValue);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    field->SetIncrement(0.1);
    field->SetNumFp(2);
    field->SetUnits(QStringLiteral("m"));
    field->SetLookUp(lookUp);
}
} // namespace

QString WindowSillAboveRoomHeightText()
{
    return QStringLiteral("Der Abstand vom Fußboden bis zum Fensterbrett (%0.2F m) darf nicht größer sein als die "
                          "Raumhöhe (%0.2F m).");
}

bool WindowSillAboveRoomHeight(double hpar, double roomHeight)
{
    // With either height undefined there is nothing to compare, and the sill is not objected to.
    if (IsUndefinedReal(hpar) || IsUndefinedReal(roomHeight))
        return false;
    return hpar > roomHeight + KHparTolerance;
}

// ------------------------------------------------------------------ TDM_DatFloorsCommon

TDM_DatFloorsCommon *DM_DatFloorsCommon() { return GFloorsCommon.data(); }

TDM_DatFloorsCommon::TDM_DatFloorsCommon(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatFloorsCommon"));
    LUp_ItemState = NewPartLookUp(this, "LUp_ItemState",
                                  {{QString(), {}, UndefInt},
                                   {QStringLiteral("Geplant"), QStringLiteral("P"), 0},
                                   {QStringLiteral("Vorhanden"), QStringLiteral("I"), 1}});
    LUp_Height = NewHeightLookUp(this, "LUp_Height", 2.0, 5.0);
    LUp_HPar = NewHeightLookUp(this, "LUp_HPar", 0.2, 1.2);
    LUp_StoreyTypes = NewPartLookUp(this, "LUp_StoreyTypes",
                                    {{QStringLiteral("Standard"), {}, UndefInt},
                                     {QStringLiteral("Parterre (einstöckiges Gebäude)"), QStringLiteral("STR10"), 0},
                                     {QStringLiteral("Parterre (mehrstöckiges Gebäude)"), QStringLiteral("STR01"), 1},
                                     {QStringLiteral("Mittlere Etage"), QStringLiteral("STR00"), 2},
                                     {QStringLiteral("Obere Etage (mehrstöckiges Gebäude)"), QStringLiteral("STR11"), 3}});
    // Leaves out "Standard", so the list offers only real storey types. An undefined type
    // therefore has no entry of its own in it.
    SLUp_StoreyTypes = NewPartSubLookUp(this, "SLUp_StoreyTypes", LUp_StoreyTypes, {0, 1, 2, 3});

    // R_CalcData and R_DrawData get no fields here but still take part in loading, storing,
    // clearing and recalculating.
    R_CalcData = NewPartRecord(this, "R_CalcData");
    FinishPartRecord(R_CalcData);
    R_DrawData = NewPartRecord(this, "R_DrawData");
    FinishPartRecord(R_DrawData);

    R_DefData = NewPartRecord(this, "R_DefData");
    PF_DefState = NewPartField<TEventLookUpField>(this, R_DefData, "PF_DefState", QStringLiteral("Zustand"));
    PF_DefState->SetLookUp(LUp_ItemState);
    PF_DefState->SetDefaultValue(0);
    // The state lives in FDefState, not in the field; this handler and the next are the field's
    // only access to it.
    PF_DefState->OnGetValue = [this](TCustomQXField *, qint32 &value) { value = FDefState; };
    PF_DefState->OnSetValue = [this](TCustomQXField *, qint32 value) { FDefState = value; };
    PF_DefState->OnChange = [this](TCustomQXField *field) { ChangeCheckGlobalData(field); };

    PF_DefRoomHeight = NewPartField<TDataFloatField>(this, R_DefData, "PF_DefRoomHeight", RoomHeightCaption());
    SetHeightLimits(PF_DefRoomHeight, TDatCustomFloor::KDefaultRoomHeight, 2.0, 10.0, LUp_Height);
    PF_DefRoomHeight->SetFormulaEnabled(true);
    PF_DefRoomHeight->OnChange = PF_DefState->OnChange;
    PF_DefRoomHeight->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                           quint8 &result, bool &useDefaultProc) {
        // The handler runs the type check itself and so switches off the default procedure. It
        // only ever clears FCanCalc; an accepted text does not set it again, that is left to
        // ChangeCheckGlobalData.
        useDefaultProc = false;
        result = field->CheckTextByType(text, strict, showErrMsg);
        if (result != 0)
            FCanCalc = false;
    };

    PF_DefHpar = NewPartField<TDataFloatField>(this, R_DefData, "PF_DefHpar",
                                               QStringLiteral("Standardabstand vom Boden zum Fensterbrett"));
    SetHeightLimits(PF_DefHpar, TDatCustomFloor::KDefaultHpar, 0.2, 6.0, LUp_HPar);
    PF_DefHpar->SetFormulaEnabled(true);
    PF_DefHpar->OnChange = PF_DefState->OnChange;
    PF_DefHpar->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                     quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = field->CheckTextByType(text, strict, showErrMsg);
        if (result == 0) {
            // The text being checked is not yet the field's value, so the number is taken from the
            // text. An empty text stands for the value now in force, DefHpar().
            const double hpar = TextValue(*field, text, DefHpar());
            const double roomHeight = DefRoomHeight();
            // The sill is blamed only if the room height's own text is valid; that check runs
            // non-strict and without a message. With a room height of 2.5, a sill of 2.8 passes
            // its own limits of 0.2 to 6.0 but is refused here.
            if (WindowSillAboveRoomHeight(hpar, roomHeight)
                && PF_DefRoomHeight->CheckTextByType(PF_DefRoomHeight->GetText(), false, false) == 0)
                result = RefuseWindowSill(hpar, roomHeight, showErrMsg);
        }
        if (result != 0)
            FCanCalc = false;
    };

    PF_DefStoreyTyp = NewPartField<TDataLookUpField>(this, R_DefData, "PF_DefStoreyTyp", QStringLiteral("Etagentyp"));
    PF_DefStoreyTyp->SetHint(QStringLiteral("Standard Etagentyp"));
    PF_DefStoreyTyp->SetLookUp(SLUp_StoreyTypes);
    PF_DefStoreyTyp->SetAsInteger(UndefInt);
    FinishPartRecord(R_DefData);

    // Registered before looking for the other module. If TDM_DatFloors was created earlier, its
    // constructor found no common module and left PF_StoreyTyp without a look-up, which is made up
    // for here.
    GFloorsCommon = this;
    if (TDM_DatFloors *floors = DM_DatFloors())
        floors->PF_StoreyTyp->SetLookUp(SLUp_StoreyTypes);
}

TDM_DatFloorsCommon::~TDM_DatFloorsCommon() = default;

double TDM_DatFloorsCommon::DefRoomHeight() const { return PF_DefRoomHeight->GetAsFloat(); }

double TDM_DatFloorsCommon::DefHpar() const { return PF_DefHpar->GetAsFloat(); }

qint32 TDM_DatFloorsCommon::DefStoreyTyp() const { return PF_DefStoreyTyp->GetAsInteger(); }

void TDM_DatFloorsCommon::ChangeCheckGlobalData(QObject *sender)
{
    // Raised before the call, so that a check which fails during it can still clear the flag. In
    // the other order that refusal would be lost.
    FCanCalc = true;
    OnChangeCheckGlobalData(sender);
}

void TDM_DatFloorsCommon::LoadPart(TObjectStream &stream)
{
    // The stream is read in sequence, so the order of the records must be the same as in
    // StorePart: calculation, defaults, drawing.
    R_CalcData->LoadFieldValues(stream);
    R_DefData->LoadFieldValues(stream);
    R_DrawData->LoadFieldValues(stream);
}

void TDM_DatFloorsCommon::StorePart(TObjectStream &stream)
{
    for (TQXDBRecord *record : {R_CalcData, R_DefData, R_DrawData}) {
        // Posts edits still open in the controls first; without this the stream would get the
        // values from before the edit.
        record->PostControlEdits();
        record->StoreFieldValues(stream);
    }
}

void TDM_DatFloorsCommon::StoreResultPart(TObjectStream &stream) { R_CalcData->StoreResultFieldValues(stream); }

void TDM_DatFloorsCommon::ClearData(quint8 flag)
{
    TDM_CustomDatItem::ClearData(flag);
    for (TQXDBRecord *record : {R_CalcData, R_DefData, R_DrawData})
        record->ClearFields(true, false);
}

void TDM_DatFloorsCommon::RecalculateFormulas()
{
    TDM_CustomDatItem::RecalculateFormulas();
    for (TQXDBRecord *record : {R_CalcData, R_DefData, R_DrawData})
        record->RecalculateFormulas();
}

// ------------------------------------------------------------------ TDM_DatFloors

TDM_DatFloors *DM_DatFloors() { return GFloors.data(); }

TDM_DatFloors::TDM_DatFloors(QObject *owner)
    : TDM_CustomDatCat(owner)
    , FDefaultFloor(std::make_unique<TGlobalFloor>())
{
    setObjectName(QStringLiteral("DM_DatFloors"));
    LUp_Types = NewPartLookUp(this, "LUp_Types", {{QStringLiteral("Etage"), {}, 0}});
    // These ranges repeat those of the common module, so the height fields work without that
    // module being there.
    LUp_Height = NewHeightLookUp(this, "LUp_Height", 2.0, 5.0);
    LUp_HPar = NewHeightLookUp(this, "LUp_HPar", 0.2, 1.2);

    // The record comes from the base class and is reopened for the fields below, until
    // FinishPartRecord(record).
    TQXDBRecord *record = R_CatItem();
    record->BeginLoading();
    // The storey's own symbol and description; a storey may stay without either.
    PF_Symbol = NewPartField<TPropertyStringField>(this, record, "PF_Symbol", QStringLiteral("Symbol"));
    // The "D_" property holds the storey's own symbol, the one without the prefix supplies what
    // applies when none is set. The storey type and the heights follow the same pattern.
    PF_Symbol->SetValuePropertyName(QStringLiteral("D_DisplaySymbol"));
    PF_Symbol->SetDefaultValuePropertyName(QStringLiteral("DisplaySymbol"));
    PF_Symbol->SetRequired(false);
    PF_Description = NewPartField<TPropertyStringField>(this, record, "PF_Description", QStringLiteral("Beschreibung"));
    PF_Description->SetValuePropertyName(QStringLiteral("Description"));
    PF_Description->SetRequired(false);
    PF_StoreyTyp = NewPartField<TPropertyLookUpField>(this, record, "PF_StoreyTyp", QStringLiteral("Etagentyp"));
    PF_StoreyTyp->SetValuePropertyName(QStringLiteral("D_StoreyTyp"));
    PF_StoreyTyp->SetDefaultValuePropertyName(QStringLiteral("StoreyTyp"));
    // An unset type is the standard type, not a missing value.
    PF_StoreyTyp->SetRequired(false);
    // Counterpart of the end of the common module's constructor: if that module does not exist
    // yet, it sets this look-up itself when it is created.
    if (TDM_DatFloorsCommon *common = DM_DatFloorsCommon())
        PF_StoreyTyp->SetLookUp(common->SLUp_StoreyTypes);

    // Besides value and default these fields name a third property for the formula, such as
    // "D_ForRoomHeight". The names are plain strings that must match the properties of the linked
    // storey; the compiler does not check them.
    const auto height = [this, record](const char *name, const QString &caption, const char *value,
                                       const char *defaultValue, const char *formula) {
        auto *field = NewPartField<TPropertyFloatField>(this, record, name, caption);
        field->SetValuePropertyName(QString::fromLatin1(value));
        field->SetDefaultValuePropertyName(QString::fromLatin1(defaultValue));
        field->SetFormulaPropertyName(QString::fromLatin1(formula));
        return field;
    };
    PF_DefRoomHeight = height("PF_DefRoomHeight", RoomHeightCaption(), "D_RoomHeight", "RoomHeight", "D_ForRoomHeight");
    SetHeightLimits(PF_DefRoomHeight, TDatCustomFloor::KDefaultRoomHeight, 2.0, 10.0, LUp_Height);
    PF_DefHpar = height("PF_DefHpar", QStringLiteral("Standardabstand vom Boden bis zum Fensterbrett"), "D_Hpar", "Hpar",
                        "D_ForHpar");
    SetHeightLimits(PF_DefHpar, TDatCustomFloor::KDefaultHpar, 0.2, 6.0, LUp_HPar);

    PF_DefRoomHeight->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                           quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = field->CheckTextByType(text, strict, showErrMsg);
        // Without a current storey the refusal is still returned, but there is nothing to mark.
        if (result != 0)
            if (TDatFloor *floor = GetCurrentFloor())
                floor->SetChecked(false);
    };
    PF_DefHpar->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                     quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        result = field->CheckTextByType(text, strict, showErrMsg);
        TDatFloor *floor = GetCurrentFloor();
        // The room height to compare with belongs to the current storey, so without one only the
        // type check counts. With a storey 3.0 high, a sill of 3.2 is refused although it lies
        // within its own limits.
        if (result == 0 && floor) {
            const double hpar = TextValue(*field, text, floor->GetHpar());
            const double roomHeight = floor->GetRoomHeight();
            if (WindowSillAboveRoomHeight(hpar, roomHeight)
                && PF_DefRoomHeight->CheckTextByType(PF_DefRoomHeight->GetText(), false, false) == 0)
                result = RefuseWindowSill(hpar, roomHeight, showErrMsg);
        }
        if (result != 0 && floor)
            floor->SetChecked(false);
    };

    CreateResultFields(this, record);
    FinishPartRecord(record);

    FPart = new TDatCatPart(this, this);
    // Registered only now because the common module's constructor uses PF_StoreyTyp of whatever
    // DM_DatFloors() returns, without testing it for null. DataModuleCreate() comes last, when
    // record, part and registration are ready.
    GFloors = this;
    DataModuleCreate();
}

TDM_DatFloors::~TDM_DatFloors()
{
    // Releases the linked storey before the members go, FDefaultFloor among them, so that the
    // record does not point to a destroyed object.
    R_CatItem()->LinkObjectSilently(nullptr);
}

TFileVerInfo &TDM_DatFloors::GetFileVerInfo() const
{
    // Storeys have no catalogue file of their own: they live in the project's rooms catalogue.
    static TFileVerInfo info(QStringList{});
    return info;
}

TDatFloor *TDM_DatFloors::GetCurrentFloor() const
{
    // Null when nothing is linked or the linked object is not a TDatFloor, which is why the check
    // handlers test the result before using it.
    return dynamic_cast<TDatFloor *>(R_CatItem()->LinkedObject());
}
