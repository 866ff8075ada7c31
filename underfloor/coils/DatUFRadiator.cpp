/*
 * Holds one floor heating coil: what was typed for it, what a calculation found for it, and the
 * values in effect that combine the two with defaults. Getters take the coil's own entry first and
 * fall back on the linked construction, its system or the common settings; a missing source gives
 * an undefined value instead of an error. The construction is searched by display symbol on first
 * need, and FLinked remembers that the search was made, so whatever changes the symbol must clear
 * that flag. Loading reads the typed texts and evaluates them again. The result checks compare the
 * stored results with their limits and write messages, so they belong after a calculation.
 */
#include "underfloor/coils/DatUFRadiator.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "project/climate/DatClimat.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/FloatFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "underfloor/coils/DatUFRadiators.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/coils/UFCoilMaterialsSeam.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <cmath>
#include <stdexcept>

ZRG_STREAM_CLASS_INHERITED(TDatUFRadiatorCustom, TDatAllReceiversCustom)
ZRG_STREAM_CLASS(TDatUFRadiator, TDatUFRadiatorCustom, 818)

namespace {
// Text number from which CheckData lets the record check build its messages; CheckTypeData uses
// the next constant in the same way.
constexpr qint32 KTextCheckPrefix = 460556;
constexpr qint32 KTextTypeCheckPrefix = 460560;

// Result check messages.
constexpr qint32 KMsgCoveringTooHigh = 395039;
constexpr qint32 KMsgRTopTooHigh = 460574;
constexpr qint32 KMsgRBottomTooLow = 460573;
constexpr qint32 KMsgAnhydriteCover = 395049;
constexpr qint32 KMsgCementCover = 395048;
constexpr qint32 KMsgNoOutput = 395050;
constexpr qint32 KMsgNoLimitMain = 395051;
constexpr qint32 KMsgNoLimitPeripheral = 395052;
constexpr qint32 KMsgTooLong = 460576;
constexpr qint32 KMsgPressureDrop = 460577;
constexpr qint32 KMsgVelocity = 460571;
constexpr qint32 KMsgFluxMain = 460582;
// The supply and cooling messages report the same exceeded floor temperature; RunResultChecks
// picks one of them by the cooling typed for the coil.
constexpr qint32 KMsgFloorMainSupply = 460578;
constexpr qint32 KMsgFloorMainCooling = 460579;
constexpr qint32 KMsgFluxPeripheral = 460583;
constexpr qint32 KMsgFloorPeripheralSupply = 460580;
constexpr qint32 KMsgFloorPeripheralCooling = 460581;

bool Def(double v) { return !IsUndefinedReal(v); }
// An undefined operand counts as 0, so two undefined values give 0 and not undefined. Callers test
// the operand that must be present before they call it.
double Plus(double a, double b) { return (Def(a) ? a : 0) + (Def(b) ? b : 0); }

// May be null, so callers test it and fall back on an undefined value or an empty text.
TDM_DatUFRadiatorsCommon *Settings() { return DM_DatUFRadiatorsCommon(); }

// Undoes the construction's pipe diameter of a check on every way out.
class TPipeDeScope {
public:
    // Only remembers the construction, which may be null; the diameter itself is set later by
    // CheckResults.
    explicit TPipeDeScope(TCatUFRadiatorItem *construction) : FConstruction(construction) {}
    ~TPipeDeScope()
    {
        if (FConstruction)
            FConstruction->SetD_PipeDe(UndefReal);
    }
    // A copy would reset the diameter when it is destroyed, while the check that set it is still
    // running.
    TPipeDeScope(const TPipeDeScope &) = delete;
    TPipeDeScope &operator=(const TPipeDeScope &) = delete;

private:
    // Not owned; it has to outlive the scope.
    TCatUFRadiatorItem *FConstruction;
};

// The minimum resistances below the pipes for a location (and the outdoor temperature when the
// outdoor air lies below).
void BottomRequirements(qint32 location, double te, double &first, double &second)
{
    // A location outside 0 to 2, an undefined one included, leaves both limits undefined, and the
    // caller then skips the comparison.
    first = second = UndefReal;
    switch (location) {
    case 0:
        first = second = 0.75;
        break;
    case 1:
        // An unknown outdoor temperature is treated like the coldest case. With te = -3 the first
        // limit is 1.5, with te = 0 it is 1.25, and the second stays 2.0 in both cases.
        first = !Def(te) || te < -5 ? 2.0 : te < 0 ? 1.5 : 1.25;
        second = 2.0;
        break;
    case 2:
        first = second = 1.25;
        break;
    default:
        break;
    }
}
} // namespace

// ------------------------------------------------------------------ TDatUFRadiatorCustom

TDatUFRadiatorCustom::TDatUFRadiatorCustom() = default;

TDatUFRadiatorCustom::~TDatUFRadiatorCustom() = default;

// Keeps a typed text and its number together. Blank text makes the number undefined; a text that
// cannot be evaluated is kept as typed while the number stays as it was.
void TDatUFRadiatorCustom::SetEntry(QString &text, double &value, const QString &newText)
{
    if (text == newText)
        return;
    text = newText;
    if (IsBlankText(newText)) {
        value = UndefReal;
        return;
    }
    double number = UndefReal;
    if (EvaluateNumberText(newText, number) == TNumberEvaluation::neOk)
        value = number;
}

// Derives the numbers again from their texts, which is needed after loading because the stream
// holds only the texts of these six entries. Here a text that cannot be evaluated gives an
// undefined number.
void TDatUFRadiatorCustom::EvaluateEntries()
{
    struct TEntry {
        QString *Text;
        double *Value;
    };
    for (const TEntry &e : {TEntry{&FD_ForApr, &FD_Apr}, TEntry{&FD_ForA, &FD_A}, TEntry{&FD_ForAp, &FD_Ap},
                            TEntry{&FD_ForT, &FD_T}, TEntry{&FD_ForTp, &FD_Tp},
                            TEntry{&FD_ForLConnPipe, &FD_LConnPipe}}) {
        // Starts undefined for each entry, and is set back after a failed evaluation, so no number
        // is carried over from another entry or from a partly read text.
        double number = UndefReal;
        if (IsBlankText(*e.Text) || EvaluateNumberText(*e.Text, number) != TNumberEvaluation::neOk)
            number = UndefReal;
        *e.Value = number;
    }
}

void TDatUFRadiatorCustom::SetD_Location(qint32 value)
{
    // The choice is kept in one byte, so an undefined value or one outside 0 to 255 becomes "not
    // entered" and is not cut down to some other valid choice.
    FD_Location = IsUndefinedInt(value) || value < 0 || value > 255 ? KNotEntered : quint8(value);
}

void TDatUFRadiatorCustom::SetD_ACoverAll(qint32 value)
{
    FD_ACoverAll = IsUndefinedInt(value) || value < 0 || value > 255 ? KNotEntered : quint8(value);
}

// Keeps the chosen covering and the two resistances consistent. The own covering drops the list
// value and leaves the typed one; another covering drops the typed value and takes the list value;
// an undefined id drops both, so the construction's default applies again.
void TDatUFRadiatorCustom::ChooseFloorCovering(qint32 id, double entryResistance)
{
    FD_FloorCovering = id;
    if (id == KOwnCovering) {
        FFromLUp_FloorCoveringResistance = UndefReal;
        return;
    }
    // GetFloorCoveringResistance prefers the typed value, so one left here would hide the
    // resistance of the covering just chosen.
    FD_FloorCoveringResistance = UndefReal;
    FFromLUp_FloorCoveringResistance = IsUndefinedInt(id) ? UndefReal : entryResistance;
}

// Typing a resistance selects the own covering by itself. Clearing it removes only the number and
// leaves the chosen covering as it is.
void TDatUFRadiatorCustom::TypeFloorCoveringResistance(double value)
{
    FD_FloorCoveringResistance = value;
    if (Def(value)) {
        FD_FloorCovering = KOwnCovering;
        FFromLUp_FloorCoveringResistance = UndefReal;
    }
}

// ---- values in effect

double TDatUFRadiatorCustom::GetApr() const
{
    if (!GetShowData())
        return UndefReal;
    // A calculated share takes precedence over the typed one, the reverse of GetA, where the entry
    // comes first.
    return Def(FR_Apr) ? FR_Apr : FD_Apr;
}

double TDatUFRadiatorCustom::GetA() const
{
    if (!GetShowData())
        return UndefReal;
    // The typed area wins; the automatic one fills in when no number was entered.
    return Def(FD_A) ? FD_A : FAuto_A;
}

double TDatUFRadiatorCustom::GetAuto_A() const { return GetShowData() ? FAuto_A : UndefReal; }

double TDatUFRadiatorCustom::GetAp() const
{
    if (!GetNeedSelection())
        return UndefReal;
    return Def(FD_Ap) ? FD_Ap : FAuto_Ap;
}

double TDatUFRadiatorCustom::GetAuto_Ap() const { return GetShowData() ? FAuto_Ap : UndefReal; }

// Limits the automatic peripheral area to the range from 0 to the area in effect: with an area of
// 12, a value of 15 becomes 12 and -1 becomes 0. The area has to be set first, because with an
// undefined area only the lower bound applies.
void TDatUFRadiatorCustom::SetAuto_Ap(double value)
{
    if (!Def(value)) {
        FAuto_Ap = UndefReal;
        return;
    }
    const double a = GetA();
    if (value < 0)
        value = 0;
    else if (Def(a) && value > a)
        value = a;
    FAuto_Ap = value;
}

void TDatUFRadiatorCustom::SetR_Apr(double value)
{
    // Undefined is sorted out before the clamp, so "no result" cannot turn into one of the bounds.
    FR_Apr = !Def(value) ? UndefReal : std::clamp(value, 0.0, 100.0);
}

// Without an entry, the peripheral spacing is the smallest one the construction allows for the DN
// in effect. It is undefined while either the construction or the DN is missing.
double TDatUFRadiatorCustom::GetTp() const
{
    if (Def(FD_Tp))
        return FD_Tp;
    const TCatUFRadiatorItem *construction = GetConstructionItem();
    const qint32 dn = GetDnPrim();
    return construction && !IsUndefinedInt(dn) ? construction->GetMinSpacing(dn) : UndefReal;
}

double TDatUFRadiatorCustom::GetLConnPipe() const
{
    if (!GetNeedSelection())
        return UndefReal;
    // The text decides, not the number: once something is typed the default no longer applies,
    // even if the text gave no number.
    return IsBlankText(FD_ForLConnPipe) ? GetDefLConnPipe() : FD_LConnPipe;
}

// IntBelowRange answers for a coil that needs no selection, while UndefInt means that neither an
// entry nor a construction gives a location. Callers that compare the result must allow for both.
qint32 TDatUFRadiatorCustom::GetLocation() const
{
    if (!GetNeedSelection())
        return IntBelowRange;
    if (FD_Location != KNotEntered)
        return FD_Location;
    const TCatUFRadiatorItem *construction = GetConstructionItem();
    return construction ? construction->GetDefLocation() : UndefInt;
}

qint32 TDatUFRadiatorCustom::GetACoverAll() const
{
    if (!GetNeedSelection())
        return IntBelowRange;
    // The entry byte is tested against the "not entered" mark, so a typed 0 counts as a choice and
    // keeps the common default out.
    return FD_ACoverAll != KNotEntered ? FD_ACoverAll : GetRoomDefACoverAll();
}

qint32 TDatUFRadiatorCustom::GetFloorCovering() const
{
    if (!IsUndefinedInt(FD_FloorCovering))
        return FD_FloorCovering;
    const TDatUFRadSystem *system = GetUFRadSystem();
    // Without a system the result is -1 and not the undefined integer.
    return system ? system->GetFloorCovering() : -1;
}

// Order of precedence: typed value, value taken from the list, default of the construction. The
// default applies only while no covering is chosen, so an own covering without a number gives
// undefined, which GetRTop counts as 0.
double TDatUFRadiatorCustom::GetFloorCoveringResistance() const
{
    if (Def(FD_FloorCoveringResistance))
        return FD_FloorCoveringResistance;
    if (Def(FFromLUp_FloorCoveringResistance))
        return FFromLUp_FloorCoveringResistance;
    if (IsUndefinedInt(FD_FloorCovering))
        if (const TCatUFRadiatorItem *construction = GetConstructionItem())
            return construction->GetDefFloorCoveringResistance();
    return UndefReal;
}

qint32 TDatUFRadiatorCustom::GetState() const
{
    if (!GetNeedSelection())
        return IntBelowRange;
    // A state byte of 255 means the coil has no state of its own and follows the common default.
    if (GetStateByte() != 255)
        return GetStateByte();
    const TDM_DatUFRadiatorsCommon *settings = Settings();
    return settings ? settings->GetDefState() : UndefInt;
}

QString TDatUFRadiatorCustom::GetDisplaySymbol() const
{
    // The common default symbol replaces a blank entry only for a coil that needs a selection;
    // otherwise the base answers.
    if (!IsBlankText(FD_DisplaySymbol) || !GetNeedSelection())
        return TDatAllReceiversCustom::GetDisplaySymbol();
    return GetRoomDefDisplaySymbol();
}

double TDatUFRadiatorCustom::GetdTPrim() const
{
    if (!GetShowData())
        return UndefReal;
    if (!IsBlankText(GetD_FordTPrim()))
        return GetD_dTPrim();
    const TDM_DatUFRadiatorsCommon *settings = Settings();
    return settings ? settings->DefCooling() : UndefReal;
}

// The common limit from the settings comes first here; the coil's own value is used only when that
// limit is undefined.
double TDatUFRadiatorCustom::GetdPmaxPrim() const
{
    if (!GetNeedSelection())
        return UndefReal;
    const TDM_DatUFRadiatorsCommon *settings = Settings();
    const double limit = settings ? settings->dPmax() : UndefReal;
    return Def(limit) ? limit : TDatAllReceiversCustom::GetdPmaxPrim();
}

// An empty DN entry takes the default DN of the system. GetDnIndexPrim makes the same choice under
// the same condition; change both together, or the DN and its row would come from different
// sources.
qint32 TDatUFRadiatorCustom::GetDnPrim() const
{
    if (!GetShowData())
        return UndefInt;
    if (IsBlankText(GetD_ForDNPrim()))
        if (const TDatUFRadSystem *system = GetUFRadSystem())
            return system->GetDefDn();
    return TDatAllReceiversCustom::GetDnPrim();
}

quint8 TDatUFRadiatorCustom::GetDnIndexPrim() const
{
    if (!GetShowData())
        return KNoDn;
    if (IsBlankText(GetD_ForDNPrim()))
        if (const TDatUFRadSystem *system = GetUFRadSystem())
            return IntToByte(system->GetDefDnIndex());
    return TDatAllReceiversCustom::GetDnIndexPrim();
}

// ---- room values

double TDatUFRadiatorCustom::GetDefLConnPipe() const
{
    const TDM_DatUFRadiatorsCommon *settings = Settings();
    return settings ? settings->DefLconnPipe() : UndefReal;
}

QString TDatUFRadiatorCustom::GetRoomDefDisplaySymbol() const
{
    const TDM_DatUFRadiatorsCommon *settings = Settings();
    return settings ? settings->DefDisplaySymbol() : QString();
}

qint32 TDatUFRadiatorCustom::GetRoomDefACoverAll() const
{
    const TDM_DatUFRadiatorsCommon *settings = Settings();
    return settings ? settings->DefACoverAll() : UndefInt;
}

// Undefined here, and with an undefined room temperature RunResultChecks leaves out both floor
// temperature comparisons.
double TDatUFRadiatorCustom::GetTiTop() const { return UndefReal; }

// ---- construction

TCatUFRadiatorItem *TDatUFRadiatorCustom::GetConstructionItem() const
{
    // Links on first need, which is why a const getter has to cast its constness away. FLinked
    // keeps a search that found nothing from being repeated on each call.
    if (!GetCatItem() && !FLinked)
        const_cast<TDatUFRadiatorCustom *>(this)->LinkCatalogueItem();
    // A linked item of another kind gives null, like no link at all.
    return dynamic_cast<TCatUFRadiatorItem *>(GetCatItem());
}

// The system is reached through the construction, so a coil without a construction has no system,
// and everything taken from the system falls back as well.
TDatUFRadSystem *TDatUFRadiatorCustom::GetUFRadSystem() const
{
    const TCatUFRadiatorItem *construction = GetConstructionItem();
    return construction ? construction->GetUFRadSystem() : nullptr;
}

TCatUFSystemItem *TDatUFRadiatorCustom::GetUFSystemCatItem() const
{
    const TDatUFRadSystem *system = GetUFRadSystem();
    return system ? system->GetUFSystemItem() : nullptr;
}

QString TDatUFRadiatorCustom::GetCoilPipeDisplaySymbol() const
{
    const TDatUFRadSystem *system = GetUFRadSystem();
    return system ? system->GetPipesDisplaySymbol() : QString();
}

TProjectPipe *TDatUFRadiatorCustom::CoilCatPipeItem() const
{
    const TCatUFRadiatorItem *construction = GetConstructionItem();
    return construction ? construction->GetCatPipeItem() : nullptr;
}

namespace {
// The row of the project pipe type that holds the coil's pipe, at the coil's DN.
bool CoilPipeTypeRow(const TDatUFRadiatorCustom &coil, TProjectPipeType::TRowData &data)
{
    // Symbols are compared without regard to case and surrounding blanks, on both sides.
    const QString pipe = coil.GetCoilPipeDisplaySymbol().trimmed().toUpper();
    const quint8 row = coil.GetR_DnIndexPrim();
    // Without a pipe symbol or a calculated DN row there is nothing to look up. The blank test
    // also prevents a match with a pipe type whose symbol is blank.
    if (pipe.isEmpty() || row == TDatDnInstItem::KNoDn)
        return false;
    // Empty places among the 18 types are skipped. The first type with the same symbol ends the
    // search, even when it has no data for the row.
    for (qint32 i = 0; i <= 17; ++i)
        if (TProjectPipeType *type = ProjectPipeTypeAt(i);
            type && type->GetDisplaySymbol().trimmed().toUpper() == pipe)
            return type->GetRowData(row, data);
    return false;
}

// Needs both factors: 2.5 per metre and 80 m give 200, while an unknown price or length gives
// undefined instead of 0.
double TimesCoilLength(const TDatUFRadiatorCustom &coil, double perMetre)
{
    const double length = coil.GetR_LCoilPipe();
    return Def(perMetre) && Def(length) ? perMetre * length : UndefReal;
}
} // namespace

double TDatUFRadiatorCustom::GetR_PipeItemPrice() const
{
    TProjectPipeType::TRowData data;
    // The row data is read only after a successful lookup, since a failed one need not have filled
    // it.
    return CoilPipeTypeRow(*this, data) ? data.ItemPrice : UndefReal;
}

qint32 TDatUFRadiatorCustom::GetR_PipePriceCurrency() const
{
    TProjectPipeType::TRowData data;
    return CoilPipeTypeRow(*this, data) ? data.PriceCurrency : UndefInt;
}

double TDatUFRadiatorCustom::GetR_PipePiecesInPackage() const
{
    TProjectPipeType::TRowData data;
    return CoilPipeTypeRow(*this, data) ? data.PiecesInPackage : UndefReal;
}

double TDatUFRadiatorCustom::GetR_PipeLOPMax() const
{
    TProjectPipeType::TRowData data;
    return CoilPipeTypeRow(*this, data) ? data.LOPMax : UndefReal;
}

double TDatUFRadiatorCustom::GetR_PipePrice() const { return TimesCoilLength(*this, GetR_PipeItemPrice()); }

double TDatUFRadiatorCustom::GetR_PipeMass() const
{
    const TProjectPipe *pipe = CoilCatPipeItem();
    const quint8 row = GetR_DnIndexPrim();
    const double length = GetR_LCoilPipe();
    // The row is checked against the number of DNs of this pipe, because it was stored with the
    // results and the linked pipe may have changed since then.
    if (!pipe || row == KNoDn || row >= pipe->GetDnCount() || !Def(length))
        return UndefReal;
    return pipe->PipeMass(row, length);
}

double TDatUFRadiatorCustom::GetR_PipeVPrim() const
{
    const TProjectPipe *pipe = CoilCatPipeItem();
    const quint8 row = GetR_DnIndexPrim();
    const double length = GetR_LCoilPipe();
    if (!pipe || row == KNoDn || row >= pipe->GetDnCount() || !Def(length))
        return UndefReal;
    return pipe->WaterVolume(row, length);
}

double TDatUFRadiatorCustom::GetRTopWithoutFloorCovering() const
{
    const TCatUFRadiatorItem *construction = GetConstructionItem();
    return construction ? construction->GetRTopWithoutFloorCovering() : UndefReal;
}

// The layers above the pipes must be known, while a missing covering counts as 0: 0.05 with a
// covering of 0.1 gives 0.15, without one 0.05.
double TDatUFRadiatorCustom::GetRTop() const
{
    const double top = GetRTopWithoutFloorCovering();
    return Def(top) ? Plus(top, GetFloorCoveringResistance()) : UndefReal;
}

double TDatUFRadiatorCustom::GetRBottom() const
{
    const TCatUFRadiatorItem *construction = GetConstructionItem();
    return construction ? construction->GetRBottom() : UndefReal;
}

double TDatUFRadiatorCustom::GetScreedCover() const
{
    const TCatUFRadiatorItem *construction = GetConstructionItem();
    return construction ? construction->GetSu() : UndefReal;
}

bool TDatUFRadiatorCustom::GetScreedIsAnhydrite() const
{
    const TCatUFRadiatorItem *construction = GetConstructionItem();
    return construction && construction->GetScreedIsAnhydrite();
}

qint32 TDatUFRadiatorCustom::GetENRadiatorType() const
{
    const TDatUFRadSystem *system = GetUFRadSystem();
    return system ? system->GetENRadiatorType() : UndefInt;
}

// The longest permitted pipe depends on the DN row of the result, so it is of use only after a DN
// has been chosen.
double TDatUFRadiatorCustom::GetLPipeMax() const
{
    if (!GetShowData())
        return UndefReal;
    const TDatUFRadSystem *system = GetUFRadSystem();
    return system ? system->GetLPipeMaxForDnRow(GetR_DnIndexPrim()) : UndefReal;
}

// ---- results

double TDatUFRadiatorCustom::GetR_LPipeTot() const
{
    // Without a coil length there is no total; an undefined connection length just counts as 0.
    return Def(FR_LCoilPipe) ? Plus(FR_LCoilPipe, GetR_LConnPipe()) : UndefReal;
}

// Area really covered, worked back from pipe length times spacing. The peripheral pipe is part of
// the whole length: 100 m with 30 m of it peripheral, at spacings 0.2 and 0.1, give 70 * 0.2 + 30
// * 0.1 = 17. Without a peripheral part it is 100 * 0.2 = 20.
double TDatUFRadiatorCustom::GetR_Areal() const
{
    if (!Def(FR_LCoilPipe) || !Def(FR_T))
        return UndefReal;
    if (!Def(FR_LpCoilPipe))
        return FR_LCoilPipe * FR_T;
    if (!Def(FR_Tp))
        return UndefReal;
    return (FR_LCoilPipe - FR_LpCoilPipe) * FR_T + FR_LpCoilPipe * FR_Tp;
}

double TDatUFRadiatorCustom::GetR_Apreal() const
{
    // No peripheral pipe means an area of 0, whereas a pipe length without its spacing leaves the
    // area unknown.
    if (!Def(FR_LpCoilPipe))
        return 0;
    return Def(FR_Tp) ? FR_LpCoilPipe * FR_Tp : UndefReal;
}

double TDatUFRadiatorCustom::GetR_QrTop() const
{
    const double qr = GetR_Qr();
    if (!Def(qr))
        return UndefReal;
    // The output upwards is the total less the part lost downwards; with no figure for that part
    // the whole output counts as upward.
    return Def(FR_QrBottom) ? qr - FR_QrBottom : qr;
}

// A bend count from the results wins. Otherwise it is estimated as for a square of the same area,
// with two bends per spacing along its side: area 16 and spacing 0.2 give 2 * 4 / 0.2 = 40.
qint32 TDatUFRadiatorCustom::BendCount() const
{
    if (!IsUndefinedInt(FR_BendNo))
        return FR_BendNo;
    if (!Def(FR_A) || !Def(FR_T) || FR_A <= 0)
        return 0;
    // Mean spacing weighted by area. With area 16, of which 4 peripheral, and spacings 0.2 and 0.1
    // it is (0.2 * 12 + 4 * 0.1) / 16 = 0.175, which gives 46 bends.
    const double tm = Def(FR_Ap) && FR_Ap > 0 ? (FR_T * (FR_A - FR_Ap) + FR_Ap * FR_Tp) / FR_A : FR_T;
    // Written as a negation so that NaN is caught too, before the division and the conversion to
    // an integer.
    if (!(tm > 0))
        return 0;
    return qint32(std::nearbyint(2 * std::sqrt(FR_A) / tm));
}

// Computes velocity and pressure drop from the flow, mean temperature, DN row and pipe lengths
// already held by the coil, so these have to be set before the call. It also stores both values,
// replacing the earlier ones even when the new ones are undefined.
double TDatUFRadiatorCustom::CalcCoilPressureDrop()
{
    const double tm = GetR_TmPrim();
    const double rho = ProjectWaterDensity(tm);
    const qint32 bends = BendCount();
    TProjectPipe *pipe = CoilCatPipeItem();
    const quint8 row = GetC_DnIndexPrim();
    const double flow = GetR_QvsPrim();
    double w = UndefReal;
    double friction = UndefReal;
    if (pipe && row != KNoDn) {
        w = pipe->FlowVelocity(row, flow, 0);
        friction = pipe->CalcPressureDrop(row, flow, tm, GetR_LPipeTot(), 1000000, pipe->GetK(), 0);
    }
    SetR_WPrim(w);
    double dp = UndefReal;
    // Each bend adds a loss coefficient of 0.3 to the pipe friction. At w = 0.5, 40 bends and a
    // density of 1000 the bends give 0.5 * 12 * 0.5 / 2 * 1000 = 1500. If velocity, density or
    // friction is missing, no partial sum is given.
    if (Def(w) && Def(rho) && Def(friction))
        dp = w * (bends * 0.3) * w / 2 * rho + friction;
    SetR_dPPrim(dp);
    return dp;
}

// ---- the item protocol

bool TDatUFRadiatorCustom::HasOwnData() const
{
    for (const QString *text : {&FD_DisplaySymbol})
        if (!IsBlankText(*text))
            return true;
    // The texts are tested and not their numbers, so an entry that could not be evaluated still
    // counts as data of the coil.
    const QString texts[] = {GetD_ForQpr(), FD_ForApr, FD_ForA, FD_ForAp, FD_ForT, FD_ForTp, FD_ForLConnPipe,
                             GetD_ForDNPrim(), GetD_FordTPrim()};
    for (const QString &text : texts)
        if (!IsBlankText(text))
            return true;
    return FD_Location != KNotEntered || FD_ACoverAll != KNotEntered || GetStateByte() != 255;
}

// Searches the construction by the coil's own symbol, then by the common default if no symbol was
// typed and a selection is needed. The type follows the construction found. The result is that of
// the base and does not tell whether a construction was found.
bool TDatUFRadiatorCustom::LinkCatalogueItem()
{
    const bool inherited = TDatAllReceiversCustom::LinkCatalogueItem();
    // Set before the search and whatever its outcome, so that getters called from here on do not
    // start another search.
    FLinked = true;
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    TCatUFRadiatorItem *found = nullptr;
    if (module) {
        // Calls the base version on purpose: the coil's own GetDisplaySymbol would already put the
        // default in place of a blank entry.
        module->FindConstruction(TDatAllReceiversCustom::GetDisplaySymbol(), found);
        if (!found && IsBlankText(FD_DisplaySymbol) && GetNeedSelection())
            module->FindConstruction(GetRoomDefDisplaySymbol(), found);
    }
    // Also called with null, so that a construction which no longer matches the symbol does not
    // stay linked.
    SetCatItem(found);
    if (found) {
        SetTyp(found->GetTyp());
        // Takes over the spelling of the catalogue when it differs from the typed one. A blank
        // entry stays blank, so the coil goes on following the default.
        if (!IsBlankText(FD_DisplaySymbol) && found->GetDisplaySymbol() != FD_DisplaySymbol)
            FD_DisplaySymbol = found->GetDisplaySymbol();
    } else {
        SetTyp(UndefInt);
    }
    return inherited;
}

TCatItem *TDatUFRadiatorCustom::GetLinkedCatItem() const { return GetConstructionItem(); }

void TDatUFRadiatorCustom::SetLinkedCatItem(TCatItem *item)
{
    auto *construction = dynamic_cast<TCatUFRadiatorItem *>(item);
    // An item of another kind is refused and the present link stays; null is accepted and removes
    // the link.
    if (item && !construction)
        return;
    // With the flag cleared, the next UpdateLinks searches by symbol again, so a construction set
    // here lasts beyond that only if the symbol leads to it.
    if (construction != GetCatItem())
        FLinked = false;
    SetCatItem(construction);
}

TCustomCat *TDatUFRadiatorCustom::GetCatOfItem() const
{
    // Prefers the catalogue that owns the linked construction; the module's catalogue stands in
    // when there is no construction or it has no owner.
    if (TCatItem *linked = GetConstructionItem())
        if (TCustomCat *cat = linked->GetOwnerCat())
            return cat;
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    return module ? module->Cat() : nullptr;
}

void TDatUFRadiatorCustom::SetD_DisplaySymbol(const QString &value)
{
    if (value == FD_DisplaySymbol)
        return;
    // The present construction belongs to the old symbol; clearing the flag makes UpdateLinks
    // search again.
    FLinked = false;
    TDatAllReceiversCustom::SetD_DisplaySymbol(value);
}

void TDatUFRadiatorCustom::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    TDatAllReceiversCustom::ObjectNotification(object, operation);
    // Drops the pointer when the linked construction itself is reported, so the coil does not go
    // on using it. FLinked is not changed here.
    if (object && object == GetCatItem() && (operation == 1 || operation == 2))
        SetCatItem(nullptr);
}

void TDatUFRadiatorCustom::UpdateLinks()
{
    // Formulas come first, so that linking works with their recalculated values.
    if (TCustomQXDBRecord *record = GetTextRecord())
        static_cast<TQXDBRecord *>(record)->RecalculateItemFormulas(this);
    TDatAllReceiversCustom::UpdateLinks();
    if (!FLinked)
        LinkCatalogueItem();
}

// The record check is called before its result is joined with ok, so its messages are written even
// if the base check has already failed. Without a data module only the base check counts.
bool TDatUFRadiatorCustom::CheckData(bool &ok, TCheckCounts &counts)
{
    UpdateLinks();
    TDatAllReceiversCustom::CheckData(ok, counts);
    if (TDM_CustomDatUFRadiators *module = DM_DatUFRadiators()) {
        TSymbolRec rec;
        GetRiserAndItemNo(rec);
        const TSymbolParam key{0, rec.Riser, rec.Number};
        // The header names the coil by its position key, then its room; the column caption follows.
        ok = module->R_Data_Room->CheckInstItemData(this, KTextCheckPrefix, 0, key, {GetRoomDisplaySymbol()}) && ok;
    }
    return ok;
}

bool TDatUFRadiatorCustom::CheckTypeData()
{
    UpdateLinks();
    TDM_CustomDatUFRadiators *module = DM_DatUFRadiators();
    // Without a data module there is nothing to check against, and the answer is true.
    return !module || module->R_DefItemsTyp->CheckItemData(this, KTextTypeCheckPrefix, 0, QStringLiteral("~~"));
}

// A construction can serve several coils with different pipes, so the outer diameter for this
// coil's DN is lent to it during the checks. The scope object is created before the diameter is
// set and takes it back on return or exception.
bool TDatUFRadiatorCustom::CheckResults(bool &ok, TCheckCounts &counts)
{
    TCatUFRadiatorItem *construction = dynamic_cast<TCatUFRadiatorItem *>(GetCatItem());
    TPipeDeScope restore(construction);
    if (construction)
        if (TProjectPipe *pipe = construction->GetCatPipeItem())
            construction->SetD_PipeDe(pipe->GetDout(pipe->IndexOfDn(GetDnPrim())));
    const bool result = TDatAllReceiversCustom::CheckResults(ok, counts);
    // These checks only write messages; the return value remains that of the base. They must run
    // while the diameter is still set.
    RunResultChecks();
    return result;
}

// Compares the stored results with their limits, skipping a comparison whose values are undefined.
// A current errors writer must exist, as it is used without a test.
void TDatUFRadiatorCustom::RunResultChecks()
{
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    const QString room = GetRoomDisplaySymbol();
    const TCatUFRadiatorItem *construction = dynamic_cast<TCatUFRadiatorItem *>(GetCatItem());
    const QString symbol = construction ? construction->GetDisplaySymbol() : QString();
    const qint32 ref = GetRefNumber();
    // Messages about the coil as a whole carry its reference number; those made by the next helper
    // carry 0 there and the key of the result field instead.
    auto item = [&](qint32 msg, const QVariantList &args) {
        writer->AddErrorFmt(TErrorItem::KNoErrNo, ref, -1, 0, msg, args);
    };
    auto field = [&](qint32 msg, const QVariantList &args, TCustomQXField *f) {
        qint32 key = 0;
        // Without a data module there is no field, and the message goes out with key 0.
        if (f)
            key = f->GetFieldKey();
        writer->AddErrorFmt(TErrorItem::KNoErrNo, 0, -1, key, msg, args);
    };
    TDM_CustomDatUFRadiators *module = DM_DatUFRadiators();
#define ZRG_COIL_FIELD(Name) (module ? static_cast<TCustomQXField *>(module->Name) : nullptr)
    const double covering = GetFloorCoveringResistance();
    const double rTop = GetRTop();
    const double rBottom = GetRBottom();
    // The limits tested lie slightly above those shown: a covering of 0.155 passes although the
    // message names 0.15. The next check does the same with 0.26 and 0.25.
    if (Def(covering) && covering > 0.16)
        item(KMsgCoveringTooHigh, {room, covering, symbol, 0.15});
    if (Def(rTop) && rTop > 0.26)
        item(KMsgRTopTooHigh, {room, rTop, symbol, 0.25});

    double first, second;
    BottomRequirements(GetLocation(), GetDesignOutdoorTemperature(), first, second);
    if (Def(rBottom)) {
        // One percent below the limit is tolerated, so 0.75 is reported only under 0.7425. At most
        // one message results: at location 1 and te = -3, a resistance of 1.6 passes the first
        // limit (1.485) and is reported against the second, 2.0.
        if (Def(first) && first * 0.99 > rBottom)
            item(KMsgRBottomTooLow, {room, rBottom, symbol, first});
        else if (Def(second) && second * 0.99 > rBottom)
            item(KMsgRBottomTooLow, {room, rBottom, symbol, second});
    }

    const qint32 type = GetENRadiatorType();
    const double cover = GetScreedCover();
    // The screed cover matters only for types 0 and 2. One millimetre is tolerated, so anhydrite
    // is reported below 0.039 with 0.04 as the required value, and other screeds below 0.044 with
    // 0.045.
    if ((type == 0 || type == 2) && Def(cover)) {
        if (GetScreedIsAnhydrite()) {
            if (cover < 0.039)
                item(KMsgAnhydriteCover, {room, cover, 0.04});
        } else if (cover < 0.044) {
            item(KMsgCementCover, {room, cover, 0.045});
        }
    }

    if (!Def(GetR_Qr()))
        field(KMsgNoOutput, {room, symbol}, ZRG_COIL_FIELD(PF_RQr));
    // An output without a limit cannot be judged by the comparison further down, which would skip
    // it silently, so the missing limit gets its own message.
    if (Def(FR_QrTopIntensity) && !Def(FR_QgTopIntensity))
        field(KMsgNoLimitMain, {room, symbol}, ZRG_COIL_FIELD(PF_RQgIntensity));
    if (Def(FR_QrpTopIntensity) && !Def(FR_QgpTopIntensity))
        field(KMsgNoLimitPeripheral, {room, symbol}, ZRG_COIL_FIELD(PF_RQgpIntensity));
    const double lMax = GetLPipeMax();
    const double lTot = GetR_LPipeTot();
    // A limit of 0 counts as no limit. The message gives the excess and not the length: 112 m
    // against 100 m reports 12.
    if (Def(lMax) && lMax > 0 && Def(lTot) && lMax < lTot)
        field(KMsgTooLong, {room, lTot - lMax}, ZRG_COIL_FIELD(PF_LPipetot));
    const double dpMax = GetdPmaxPrim();
    const double dp = GetR_dPPrim();
    if (Def(dpMax) && Def(dp) && dpMax < dp)
        field(KMsgPressureDrop, {room, dp, dpMax}, ZRG_COIL_FIELD(PF_RdP));
    const TDM_DatUFRadiatorsCommon *settings = Settings();
    const double wMax = settings ? settings->Wmax() : UndefReal;
    const double w = GetR_WPrim();
    if (Def(wMax) && Def(w) && wMax < w) {
        TSymbolRec rec;
        GetRiserAndItemNo(rec);
        // Unlike the other messages, this one is also given the coil's type, riser and number as
        // its position.
        writer->AddErrorAtFmt(TErrorItem::KNoErrNo, ref, -1, 0, KMsgVelocity, TSymbolParam{GetTyp(), rec.Riser, rec.Number},
                              {room, w, wMax});
    }
    // A margin of 0.1 keeps rounding from raising messages: with a limit of 100, a flux of 100.05
    // passes and 100.2 is reported. The floor temperatures and the peripheral zone use the same
    // margin.
    if (Def(FR_QgTopIntensity) && Def(FR_QrTopIntensity) && FR_QgTopIntensity + 0.1 < FR_QrTopIntensity)
        field(KMsgFluxMain, {room, FR_QrTopIntensity, FR_QgTopIntensity},
              ZRG_COIL_FIELD(PF_RQrIntensity));

    const double ti = GetTiTop();
    const qint32 variant = GetTFloorMaxVariant();
    // Only cooling typed for this coil counts. An entry of 8 selects the cooling message; 15 or
    // more, or no entry, selects the supply message.
    const bool raiseCooling = Def(GetD_dTPrim()) && GetD_dTPrim() < 15;
    const double maxMain = Def(ti) ? CalcTFloorMax(ti, variant) : UndefReal;
    if (Def(maxMain) && Def(FR_TfloorExtr) && maxMain + 0.1 < FR_TfloorExtr)
        field(raiseCooling ? KMsgFloorMainCooling : KMsgFloorMainSupply, {room, FR_TfloorExtr, maxMain},
              ZRG_COIL_FIELD(PF_RTfloorExtr));
    if (Def(FR_QgpTopIntensity) && Def(FR_QrpTopIntensity) && FR_QgpTopIntensity + 0.1 < FR_QrpTopIntensity)
        field(KMsgFluxPeripheral, {room, FR_QrpTopIntensity, FR_QgpTopIntensity},
              ZRG_COIL_FIELD(PF_RQrpIntensity));
    const double maxPeripheral = Def(ti) ? CalcTFloorPMax(ti, variant) : UndefReal;
    if (Def(maxPeripheral) && Def(FR_TfloorExtr_p) && maxPeripheral + 0.1 < FR_TfloorExtr_p)
        field(raiseCooling ? KMsgFloorPeripheralCooling : KMsgFloorPeripheralSupply,
              {room, FR_TfloorExtr_p, maxPeripheral}, ZRG_COIL_FIELD(PF_RTfloorExtr_p));
}

double TDatUFRadiatorCustom::GetDesignOutdoorTemperature() const
{
    const TDatClimat *climate = DatClimat();
    // Undefined without climate data, which BottomRequirements treats like the coldest case.
    return climate ? climate->GetTeH() : UndefReal;
}

TDM_CustomDatItem *TDatUFRadiatorCustom::GetDataModule() const { return DM_DatUFRadiators(); }

TCustomQXDBRecord *TDatUFRadiatorCustom::GetTextRecord() const
{
    TDM_CustomDatUFRadiators *module = DM_DatUFRadiators();
    return module ? module->R_Item : nullptr;
}

// Starts with a marked line that names the item by catalogue id and symbol, with id 0 if there is
// no catalogue, followed by the labelled symbol and description. Both parameters are ignored.
QString TDatUFRadiatorCustom::BuildDrawnItemHint(const TProjectDrawnObject *, qint32) const
{
    const QString type = GetTypText();
    const QString symbol = GetDisplaySymbol();
    const TCustomCat *cat = GetCatOfItem();
    return QStringLiteral("¤@P") + QString::number(cat ? cat->GetId() : 0) + QLatin1Char('.') + symbol +
           QStringLiteral("¤") + type + QLatin1Char('\n') + LoadNumberedText(3461) + QStringLiteral(": \"") +
           symbol + QStringLiteral("\"\n\n") + LoadNumberedText(3462) + QStringLiteral(": \"") + GetDescription() +
           QLatin1Char('"');
}

// ---- streams

void TDatUFRadiatorCustom::Store(TObjectStream &stream)
{
    // The base part comes first, and Load reads the fields in exactly this order; a change here
    // needs the same change there. The numbers of the typed texts are left out because Load
    // evaluates them again.
    TDatAllReceiversCustom::Store(stream);
    stream.WriteByte(FD_Location);
    stream.WriteString(FD_ForApr);
    stream.WriteString(FD_ForA);
    stream.WriteString(FD_ForAp);
    stream.WriteByte(FD_ACoverAll);
    stream.WriteString(FD_ForT);
    stream.WriteString(FD_ForTp);
    stream.WriteString(FD_ForLConnPipe);
    stream.WriteInteger(FD_FloorCovering);
    stream.WriteDouble(FD_FloorCoveringResistance);
    stream.WriteDouble(FFromLUp_FloorCoveringResistance);
    stream.WriteString(FD_RoomUnderDisplaySymbol);
}

void TDatUFRadiatorCustom::Load(TObjectStream &stream)
{
    // The stored symbol is the first text of the item; the base keeps only its display part, so
    // the text is read again from the item's start (kept by a compressed stream for the time).
    struct TRewind {
        TObjectStream &Stream;
        explicit TRewind(TObjectStream &stream) : Stream(stream)
        {
            // The mark is set before anything of the item is read, as the jump back goes to its
            // start. The destructor ends the scope even if reading throws.
            Stream.BeginRewindScope();
            Stream.SetRewindMark();
        }
        ~TRewind() { Stream.EndRewindScope(); }
    } rewind(stream);
    const qint64 start = stream.GetPosition();
    TDatAllReceiversCustom::Load(stream);
    FD_Location = stream.ReadByte();
    FD_ForApr = stream.ReadString();
    FD_ForA = stream.ReadString();
    FD_ForAp = stream.ReadString();
    FD_ACoverAll = stream.ReadByte();
    FD_ForT = stream.ReadString();
    FD_ForTp = stream.ReadString();
    FD_ForLConnPipe = stream.ReadString();
    FD_FloorCovering = stream.ReadInteger();
    FD_FloorCoveringResistance = stream.ReadDouble();
    FFromLUp_FloorCoveringResistance = stream.ReadDouble();
    FD_RoomUnderDisplaySymbol = stream.ReadString();
    // Remembered so that after the second reading of the symbol the stream stands behind this item
    // again, where the next one begins.
    const qint64 end = stream.GetPosition();
    stream.SetPosition(start);
    const QString stored = stream.ReadString();
    stream.SetPosition(end);
    // The stored symbol may consist of a key, a tab and the display part. The key is used to find
    // the construction, whose present symbol is then taken; if it is not found, the display part
    // is kept. Without a tab, the symbol read by the base stays.
    const qsizetype tab = stored.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        TCatUFRadiatorItem *found = nullptr;
        if (TDM_CatUFRadiators *module = DM_CatUFRadiators())
            module->FindConstruction(stored.left(tab), found);
        FD_DisplaySymbol = found ? found->GetDisplaySymbol() : stored.mid(tab + 1);
    }
    // Must follow the reading of the texts, since the numbers are derived from them.
    EvaluateEntries();
    FAuto_Ap = UndefReal;
    // The symbol may have changed with loading, so the next UpdateLinks has to search again.
    FLinked = false;
}

// Writes a fixed sequence without field names, so the order of the calls and of the values in the
// lists is the format itself. Besides results it records some values in effect, such as the floor
// covering and the longest permitted pipe, as they are at this moment.
void TDatUFRadiatorCustom::StoreAsResult(TObjectStream &stream)
{
    TDatAllReceiversCustom::StoreAsResult(stream);
    stream.WriteByte(IntToByte(GetR_Location()));
    stream.WriteDouble(FR_QrBottom);
    stream.WriteInteger(GetR_NeedSelectionExt());
    for (double value : {FR_Apr, FR_A, FR_Ap, FR_LCoilPipe, FR_LpCoilPipe, GetR_LConnPipe(), GetLPipeMax(),
                         FR_QrTopIntensity, FR_QrBottomIntensity, FR_QgTopIntensity})
        stream.WriteDouble(value);
    stream.WriteInteger(FR_QgTopFulfilled);
    for (double value : {FR_QrpTopIntensity, FR_QrpBottomIntensity, FR_QgpTopIntensity})
        stream.WriteDouble(value);
    for (qint32 value : {FR_QgpTopFulfilled, FR_LPipeMaxFulfilled, FR_dPmaxFulfilled})
        stream.WriteInteger(value);
    stream.WriteDouble(FR_T);
    stream.WriteDouble(FR_Tp);
    stream.WriteInteger(GetFloorCovering());
    stream.WriteDouble(GetFloorCoveringResistance());
    for (double value : {FR_TfloorExtr, FR_Tfloor, FR_TfloorExtr_p, FR_Tfloor_p, FR_TfloorBottom, FR_TfloorBottom_p,
                         FR_AlfaTop, FR_AlfapTop, FR_AlfaBottom, FR_AlfapBottom})
        stream.WriteDouble(value);
}

// Looks at entries only, and at texts instead of their numbers; results do not make a coil
// non-empty.
bool TDatUFRadiatorCustom::IsEmpty() const
{
    if (!TDatAllReceiversCustom::IsEmpty())
        return false;
    for (const QString *text : {&FD_ForApr, &FD_ForA, &FD_ForAp, &FD_ForT, &FD_ForTp, &FD_ForLConnPipe,
                                &FD_RoomUnderDisplaySymbol})
        if (!IsBlankText(*text))
            return false;
    return FD_Location == KNotEntered && IsUndefinedInt(FD_FloorCovering) && !Def(FD_FloorCoveringResistance) &&
           FD_ACoverAll == KNotEntered;
}

// Also clears the automatic areas, so these have to be set again after a reset and before the
// getters that fall back on them are used.
void TDatUFRadiatorCustom::ResetResults()
{
    TDatAllReceiversCustom::ResetResults();
    FR_Location = KNotEntered;
    FR_BendNo = UndefInt;
    for (double *value : {&FR_LCoilPipeMax, &FR_QrBottom, &FR_Apr, &FR_A, &FR_Ap, &FAuto_A, &FAuto_Ap, &FR_LCoilPipe,
                          &FR_LpCoilPipe, &FR_QrTopIntensity, &FR_QrBottomIntensity, &FR_QgTopIntensity,
                          &FR_QrpTopIntensity, &FR_QrpBottomIntensity, &FR_QgpTopIntensity, &FR_T, &FR_Tp, &FR_Tfloor,
                          &FR_TfloorExtr, &FR_Tfloor_p, &FR_TfloorExtr_p, &FR_TfloorBottom, &FR_TfloorBottom_p,
                          &FR_AlfaTop, &FR_AlfapTop, &FR_AlfaBottom, &FR_AlfapBottom})
        *value = UndefReal;
    // Ratings have a "not rated" value of their own, which keeps a limit that was not examined
    // apart from one that was met or missed.
    for (qint32 *rating : {&FR_QgTopFulfilled, &FR_QgpTopFulfilled, &FR_TfloorExtrFulfilled, &FR_TfloorExtr_pFulfilled,
                           &FR_LPipeMaxFulfilled, &FR_dPmaxFulfilled})
        *rating = KNotRated;
}

void TDatUFRadiatorCustom::CopyFieldsTo(TStreamableObject &target)
{
    TDatAllReceiversCustom::CopyFieldsTo(target);
    // The cast is unchecked: the target must be a TDatUFRadiatorCustom. Fields are copied by hand,
    // so a new field has to be added here or copies will lack it.
    auto &t = static_cast<TDatUFRadiatorCustom &>(target);
    t.FD_Location = FD_Location;
    t.FD_ACoverAll = FD_ACoverAll;
    // Number and text are copied as a pair, so the copy needs no new evaluation.
    t.FD_Apr = FD_Apr;
    t.FD_ForApr = FD_ForApr;
    t.FD_A = FD_A;
    t.FD_ForA = FD_ForA;
    t.FAuto_A = FAuto_A;
    t.FD_Ap = FD_Ap;
    t.FD_ForAp = FD_ForAp;
    t.FAuto_Ap = FAuto_Ap;
    t.FD_T = FD_T;
    t.FD_ForT = FD_ForT;
    t.FD_Tp = FD_Tp;
    t.FD_ForTp = FD_ForTp;
    t.FD_LConnPipe = FD_LConnPipe;
    t.FD_ForLConnPipe = FD_ForLConnPipe;
    t.FD_FloorCovering = FD_FloorCovering;
    t.FD_FloorCoveringResistance = FD_FloorCoveringResistance;
    t.FFromLUp_FloorCoveringResistance = FFromLUp_FloorCoveringResistance;
    t.FD_RoomUnderDisplaySymbol = FD_RoomUnderDisplaySymbol;
    t.FR_Location = FR_Location;
    t.FR_BendNo = FR_BendNo;
    t.FR_LCoilPipeMax = FR_LCoilPipeMax;
    t.FR_Apr = FR_Apr;
    t.FR_A = FR_A;
    t.FR_Ap = FR_Ap;
    t.FR_QrBottom = FR_QrBottom;
    t.FR_T = FR_T;
    t.FR_Tp = FR_Tp;
    t.FR_LCoilPipe = FR_LCoilPipe;
    t.FR_LpCoilPipe = FR_LpCoilPipe;
    t.FR_QrTopIntensity = FR_QrTopIntensity;
    t.FR_QrBottomIntensity = FR_QrBottomIntensity;
    t.FR_QgTopIntensity = FR_QgTopIntensity;
    t.FR_QrpTopIntensity = FR_QrpTopIntensity;
    t.FR_QrpBottomIntensity = FR_QrpBottomIntensity;
    t.FR_QgpTopIntensity = FR_QgpTopIntensity;
    t.FR_Tfloor = FR_Tfloor;
    t.FR_TfloorExtr = FR_TfloorExtr;
    t.FR_Tfloor_p = FR_Tfloor_p;
    t.FR_TfloorExtr_p = FR_TfloorExtr_p;
    t.FR_TfloorBottom = FR_TfloorBottom;
    t.FR_TfloorBottom_p = FR_TfloorBottom_p;
    t.FR_AlfaTop = FR_AlfaTop;
    t.FR_AlfapTop = FR_AlfapTop;
    t.FR_AlfaBottom = FR_AlfaBottom;
    t.FR_AlfapBottom = FR_AlfapBottom;
    t.FR_QgTopFulfilled = FR_QgTopFulfilled;
    t.FR_QgpTopFulfilled = FR_QgpTopFulfilled;
    t.FR_TfloorExtrFulfilled = FR_TfloorExtrFulfilled;
    t.FR_TfloorExtr_pFulfilled = FR_TfloorExtr_pFulfilled;
    t.FR_LPipeMaxFulfilled = FR_LPipeMaxFulfilled;
    t.FR_dPmaxFulfilled = FR_dPmaxFulfilled;
    // The copy points to the same construction, not to a duplicate. The flag goes with it, so a
    // search already made is not repeated for the copy.
    t.SetCatItem(GetCatItem());
    t.FLinked = FLinked;
}

// ------------------------------------------------------------------ TDatUFRadiator

TDatUFRadiator::TDatUFRadiator() = default;

TDatUFRadiator::~TDatUFRadiator() = default;

void TDatUFRadiator::CollectMaterials()
{
    TDatUFRadiatorCustom::CollectMaterials();
    // Without a calculated area the coil adds nothing of its own to the material list; the base
    // part has been collected by then.
    if (!Def(GetR_A()))
        return;
    if (TUFCoilMaterials *materials = UFCoilMaterials())
        materials->AddInstItemBySymbol(GetR_DisplaySymbol(), *this);
}
