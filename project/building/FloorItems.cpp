/*
 * Works out which room height, window-sill height and type hold for a storey, and stores, copies
 * and checks its entries. A request runs down a chain: the storey's own entry, the default storey,
 * the project part and, for heights, a constant when there is no project part. Streams carry the
 * formula texts but not the numbers, so after Load the numbers wait for UpdateLinks, which has the
 * storeys record evaluate them. CheckData raises the flag that CanCalc later reads.
 */
#include "project/building/FloorItems.h"

#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "project/building/DatFloors.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"

#include <QScopeGuard>

ZRG_STREAM_CLASS_INHERITED(TDatCustomFloor, TDatCustomBuildingPartWithChildItems)
ZRG_STREAM_CLASS_INHERITED(TGlobalFloor, TDatCustomFloor)
ZRG_STREAM_CLASS(TDatFloor, TDatCustomFloor, TDatFloor::KRegistrationCode)

namespace {
// "Etage !B<symbol>!b, Feld !B%S!b:": the prefix of a storey's field messages, the field's
// caption still to come. A "%" of the symbol stays a character.
QString StoreyMessagePrefix(const QString &symbol)
{
    QString escaped = symbol;
    // A symbol "5%S" would otherwise bring a second placeholder into the prefix; doubled to "5%%S"
    // it leaves the one %S for the caption.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QStringLiteral("Etage !B") + escaped + QStringLiteral("!b, Feld !B%S!b:");
}

// The message whose text is its first text parameter.
constexpr qint32 KTextMessage = 12;
// The page under which the storeys record reports its field checks.
constexpr qint32 KStoreyCheckNumber = 175;
} // namespace

// ------------------------------------------------------------------ TDatCustomFloor

TDatCustomFloor::TDatCustomFloor() = default;
TDatCustomFloor::~TDatCustomFloor() = default;

qint32 TDatCustomFloor::GetStoreyTyp() const
{
    if (FStoreyTyp != UndefByte)
        return FStoreyTyp;
    // The comparison with this ends the chain for a storey that names itself as default, which
    // would otherwise recurse without end.
    if (const TDatCustomFloor *floor = GetDefaultFloor(); floor && floor != this)
        return floor->GetStoreyTyp();
    const TDM_DatFloorsCommon *common = DM_DatFloorsCommon();
    return common ? common->DefStoreyTyp() : UndefInt;
}

double TDatCustomFloor::GetRoomHeight() const
{
    // The text decides, not the number: a blank text hides a number left in FRoomHeight, and a
    // text not yet evaluated yields whatever FRoomHeight holds, UndefReal in a new storey.
    if (!IsBlankText(FForRoomHeight))
        return FRoomHeight;
    if (const TDatCustomFloor *floor = GetDefaultFloor(); floor && floor != this)
        return floor->GetRoomHeight();
    const TDM_DatFloorsCommon *common = DM_DatFloorsCommon();
    return common ? common->DefRoomHeight() : KDefaultRoomHeight;
}

double TDatCustomFloor::GetHpar() const
{
    if (!IsBlankText(FForHpar))
        return FHpar;
    if (const TDatCustomFloor *floor = GetDefaultFloor(); floor && floor != this)
        return floor->GetHpar();
    const TDM_DatFloorsCommon *common = DM_DatFloorsCommon();
    return common ? common->DefHpar() : KDefaultHpar;
}

bool TDatCustomFloor::IsEmpty() const
{
    return TDatCustomBuildingPartWithChildItems::IsEmpty() && FStoreyTyp == UndefByte && IsBlankText(FForRoomHeight)
           && IsBlankText(FForHpar);
}

void TDatCustomFloor::Load(TObjectStream &stream)
{
    TDatCustomBuildingPartWithChildItems::Load(stream);
    // Same order as in Store; the raw byte is kept, so 255 (no own type) survives the round trip.
    FStoreyTyp = stream.ReadByte();
    FForRoomHeight = stream.ReadString();
    FForHpar = stream.ReadString();
}

void TDatCustomFloor::Store(TObjectStream &stream)
{
    TDatCustomBuildingPartWithChildItems::Store(stream);
    stream.WriteByte(FStoreyTyp);
    stream.WriteString(FForRoomHeight);
    stream.WriteString(FForHpar);
}

void TDatCustomFloor::CopyFieldsTo(TStreamableObject &target)
{
    TDatCustomBuildingPartWithChildItems::CopyFieldsTo(target);
    auto &t = static_cast<TDatCustomFloor &>(target);
    t.FStoreyTyp = FStoreyTyp;
    t.FForRoomHeight = FForRoomHeight;
    t.FForHpar = FForHpar;
    // The numbers go along with their texts, so the copy needs no new evaluation. FChecked is left
    // out: the target keeps its own check state.
    t.FRoomHeight = FRoomHeight;
    t.FHpar = FHpar;
}

// ------------------------------------------------------------------ TGlobalFloor

TGlobalFloor::TGlobalFloor() = default;
TGlobalFloor::~TGlobalFloor() = default;

// Passes over the default storey's own height text, so the project part alone decides.
double TGlobalFloor::GetRoomHeight() const
{
    const TDM_DatFloorsCommon *common = DM_DatFloorsCommon();
    return common ? common->DefRoomHeight() : KDefaultRoomHeight;
}

double TGlobalFloor::GetHpar() const
{
    const TDM_DatFloorsCommon *common = DM_DatFloorsCommon();
    return common ? common->DefHpar() : KDefaultHpar;
}

// ------------------------------------------------------------------ TDatFloor

TDatFloor::TDatFloor() { SetTyp(0); }
TDatFloor::~TDatFloor()
{
    // The plan's objects let go of their items while the storey is still whole.
    FPlan.reset();
}

// Assignment alone would store the new pointer first and delete the old plan afterwards. A null
// plan just frees the old one.
void TDatFloor::SetPlan(std::unique_ptr<QObject> plan)
{
    // The old plan goes before the new one takes its place.
    FPlan.reset();
    FPlan = std::move(plan);
}

TDatCustomFloor *TDatFloor::GetDefaultFloor() const
{
    const TDM_DatFloors *module = DM_DatFloors();
    return module ? module->DefaultFloor() : nullptr;
}

QString TDatFloor::GetDescription() const
{
    if (!IsBlankText(GetD_Description()))
        return TDatCustomFloor::GetDescription();
    QString caption;
    if (const TDM_DatFloors *module = DM_DatFloors())
        if (const TCustomLookUpItem *type = module->LUp_Types->FindItemById(GetTyp()))
            caption = type->GetCaption();
    // With the caption "Etage" and the symbol "EG" this gives "Etage EG"; without the module or a
    // matching type just "EG".
    return caption.isEmpty() ? GetDisplaySymbol() : caption + QLatin1Char(' ') + GetDisplaySymbol();
}

void TDatFloor::UpdateLinks()
{
    TDatCustomFloor::UpdateLinks();
    if (TDM_DatFloors *module = DM_DatFloors())
        module->R_CatItem()->RecalculateItemFormulas(this);
}

bool TDatFloor::CanCalc()
{
    if (!Checked())
        return false;
    const TDM_DatFloorsCommon *common = DM_DatFloorsCommon();
    return !common || common->GetCanCalc();
}

bool TDatFloor::CheckData(bool &ok, TCheckCounts &counts)
{
    // Raised before the checks, because a failing field check clears it; raising it afterwards
    // would wipe out that result.
    SetChecked(true);
    const bool inherited = TDatCustomFloor::CheckData(ok, counts);
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    writer->CurrentItemIdent = GetIdent();
    // Resets the ident on every way out, so that later messages are not put down to this storey.
    const auto restore = qScopeGuard([writer] { writer->CurrentItemIdent = -1; });
    bool fields = true;
    if (TDM_DatFloors *module = DM_DatFloors())
        fields = module->R_CatItem()->CheckItemData(this, KTextMessage, KStoreyCheckNumber,
                                                    StoreyMessagePrefix(GetDisplaySymbol()),
                                                    TFieldChecks(TFieldCheck::fcVisibleOnly)
                                                        | TFieldCheck::fcIncludeReadOnly);
    // Both checks have run by now, even if the first failed, so one pass reports the messages of
    // both.
    ok = inherited && fields;
    return ok;
}

bool TDatFloor::LocateError(TErrorItem *errorItem)
{
    // Without an error item there is nothing to go to, which counts as success.
    if (!errorItem)
        return true;
    TDM_DatFloors *module = DM_DatFloors();
    if (!module)
        return false;
    module->BeginUpdate();
    const auto end = qScopeGuard([module] { module->EndUpdate(); });
    return module->R_CatItem()->GoToErrorItem(errorItem);
}
