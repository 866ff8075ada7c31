/*
 * Works out the effective values of heat receivers from entries, calculated results and defaults,
 * and streams them. The getters try these sources in an order of preference, and several give the
 * undefined real while GetShowData() is false. Stream fields are known by position alone, so Store
 * and Load must handle the same fields in the same order after the base class part. The second
 * class rates delivered against required output from the shortfall computed by the first.
 */
#include "project/items/DatReceiver.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/items/ReceiverSettingsSeam.h"

ZRG_STREAM_CLASS_INHERITED(TDatReceiverCustom, TDatDnInstItem)
ZRG_STREAM_CLASS_INHERITED(TDatAllReceiversCustom, TDatReceiverCustom)

namespace {
// Lies outside the -127 to 127 that ToShortInt lets through, so it cannot be mistaken for a real
// entry: 2 stays 2, while 200 becomes -128.
constexpr qint8 KNotEntered = -128;

// A 32-bit value as a signed byte; undefined and values out of range become "not entered".
qint8 ToShortInt(qint32 value) { return value >= -127 && value <= 127 ? qint8(value) : KNotEntered; }
qint32 FromShortInt(qint8 value) { return value == KNotEntered ? UndefInt : qint32(value); }
} // namespace

IReceiverPipes::~IReceiverPipes() = default;

// ------------------------------------------------------------------ TDatReceiverCustom

TDatReceiverCustom::TDatReceiverCustom() = default;

TDatReceiverCustom::~TDatReceiverCustom() = default;

qint32 TDatReceiverCustom::GetR_NeedSelectionExt() const { return FromShortInt(FR_NeedSelectionExt); }

void TDatReceiverCustom::SetR_NeedSelectionExt(qint32 value) { FR_NeedSelectionExt = ToShortInt(value); }

qint32 TDatReceiverCustom::GetReceiverD_NeedSelectionExt() const { return FromShortInt(FD_NeedSelectionExt); }

void TDatReceiverCustom::SetD_NeedSelectionExt(qint32 value)
{
    FD_NeedSelectionExt = ToShortInt(value);
    TDatDnInstItem::SetD_NeedSelectionExt(value);
}

qint32 TDatReceiverCustom::GetNeedSelectionExt() const
{
    if (FD_NeedSelectionExt != KNotEntered)
        return FD_NeedSelectionExt;
    // Here -2 counts as no decision, so a new receiver (-2) and one after ResetResults (-128) both
    // go on to the fallback below.
    if (FR_NeedSelectionExt != KNotEntered && FR_NeedSelectionExt != -2)
        return FR_NeedSelectionExt;
    return IsEmpty() ? -2 : 2;
}

qint32 TDatReceiverCustom::GetConnectionSystem() const
{
    return IsUndefinedInt(FD_ConnectionSystem) ? 0 : FD_ConnectionSystem;
}

double TDatReceiverCustom::GetQpr() const
{
    if (!GetShowData())
        return UndefReal;
    // A calculated value wins over the entered one, the reverse of GetNeedSelectionExt, where the
    // entry comes first.
    if (!IsUndefinedReal(FR_Qpr))
        return FR_Qpr;
    return IsUndefinedReal(FD_Qpr) ? 100.0 : FD_Qpr;
}

double TDatReceiverCustom::GetBeta1Pipe() const
{
    if (!GetShowData())
        return UndefReal;
    return IsUndefinedReal(FD_Beta1Pipe) ? ReceiverDefaultBeta1Pipe() : FD_Beta1Pipe;
}

double TDatReceiverCustom::GetR_dQ() const
{
    const double q = GetR_Q();
    const double qr = GetR_QrToRoom();
    if (IsUndefinedReal(q) || IsUndefinedReal(qr))
        return UndefReal;
    // Positive when the room gets less than required: 1000 required and 900 delivered give 100; a
    // surplus gives a negative value.
    return q - qr;
}

double TDatReceiverCustom::GetR_dQPercent() const
{
    const double dq = GetR_dQ();
    const double q = GetR_Q();
    // The negated comparison turns away NaN as well, and the lower bound of 1 keeps the division
    // below from dividing by zero.
    if (IsUndefinedReal(dq) || !(q >= 1))
        return UndefReal;
    return dq / q * 100;
}

double TDatReceiverCustom::GetTsPrim() const
{
    if (!GetShowData())
        return UndefReal;
    // The entered text decides here, not the number: a blank text gives the default even when
    // D_TsPrim holds a value. GetdTPrim tests the number instead.
    return IsBlankText(GetD_ForTsPrim()) ? ReceiverDefaultSupplyTemperature() : GetD_TsPrim();
}

double TDatReceiverCustom::GetdTPrim() const
{
    if (!GetShowData())
        return UndefReal;
    return IsUndefinedReal(GetD_dTPrim()) ? ReceiverDefaultCooling() : GetD_dTPrim();
}

double TDatReceiverCustom::GetR_dTPrim() const
{
    if (!GetNeedSelection())
        return UndefReal;
    // The stored result when the room calculation wrote one, else the design cooling.
    return TDatDnInstItem::GetR_dTPrim();
}

TCustomDatDnInstItem *TDatReceiverCustom::GetNextPipe() const
{
    TCustomDatDnInstItem *next = GetNextItemCount() > 0 ? GetNextItem(0) : nullptr;
    return next && next->IsPipeRun() ? next : nullptr;
}

TCustomDatDnInstItem *TDatReceiverCustom::GetPrevPipe() const
{
    TCustomDatDnInstItem *previous = GetPredecessor();
    return previous && previous->IsPipeRun() ? previous : nullptr;
}

// Asks the neighbours before the receiver's own index, the predecessor first; a neighbour that is
// no pipe run counts as missing.
qint32 TDatReceiverCustom::GetPipeType() const
{
    if (const TCustomDatDnInstItem *previous = GetPrevPipe())
        return previous->GetPipeType();
    if (const TCustomDatDnInstItem *next = GetNextPipe())
        return next->GetPipeType();
    return GetOwnPipeTypeIndex();
}

void TDatReceiverCustom::Store(TObjectStream &stream)
{
    TDatDnInstItem::Store(stream);
    stream.WriteInteger(FD_ConnectionSystem);
    stream.WriteByte(quint8(FD_HasTV));
    stream.WriteString(FD_ForQpr);
    stream.WriteString(FD_ForBeta1Pipe);
    stream.WriteByte(quint8(FD_NeedSelectionExt));
}

void TDatReceiverCustom::Load(TObjectStream &stream)
{
    TDatDnInstItem::Load(stream);
    FD_ConnectionSystem = stream.ReadInteger();
    FD_HasTV = qint8(stream.ReadByte());
    // A stored byte of 255 reads back as -1 and is taken as not entered, so IsEmpty and a later
    // Store see -128.
    if (FD_HasTV == -1)
        FD_HasTV = KNotEntered;
    FD_ForQpr = stream.ReadString();
    FD_ForBeta1Pipe = stream.ReadString();
    FD_NeedSelectionExt = qint8(stream.ReadByte());
}

void TDatReceiverCustom::StoreAsResult(TObjectStream &stream)
{
    TDatDnInstItem::StoreAsResult(stream);
    stream.WriteInteger(GetConnectionSystem());
    stream.WriteBoolean(GetHasTV() > 0);
    stream.WriteDouble(GetR_Authority());
    stream.WriteDouble(GetR_Merr());
    stream.WriteDouble(GetdTPrim());
    stream.WriteDouble(FR_Beta1Pipe);
    stream.WriteDouble(FR_BetaGr);
    stream.WriteDouble(FR_Qpr);
    stream.WriteDouble(GetR_Qr());
    // These constant fields hold their places in the result form; dropping one would shift what
    // follows for a reader going by position.
    for (int i = 0; i < 5; ++i)
        stream.WriteDouble(0);
    stream.WriteDouble(UndefReal);
    stream.WriteObjectRef(nullptr);
    stream.WriteObjectRef(nullptr);
}

bool TDatReceiverCustom::IsEmpty() const
{
    // GetNeedSelectionExt relies on this: one typed text turns its fallback from -2 to 2.
    return TDatDnInstItem::IsEmpty() && IsBlankText(FD_ForQpr) && IsBlankText(GetD_ForTsPrim()) &&
           IsBlankText(FD_ForBeta1Pipe) && FD_HasTV == KNotEntered;
}

void TDatReceiverCustom::ResetResults()
{
    TDatDnInstItem::ResetResults();
    FR_NeedSelectionExt = KNotEntered;
    FR_Beta1Pipe = FR_BetaGr = FR_Qpr = FR_Qr = UndefReal;
}

void TDatReceiverCustom::CopyFieldsTo(TStreamableObject &target)
{
    TDatDnInstItem::CopyFieldsTo(target);
    auto &t = static_cast<TDatReceiverCustom &>(target);
    t.FR_NeedSelectionExt = FR_NeedSelectionExt;
    t.FD_NeedSelectionExt = FD_NeedSelectionExt;
    t.FD_HasTV = FD_HasTV;
    t.FD_ConnectionSystem = FD_ConnectionSystem;
    t.FR_Qpr = FR_Qpr;
    t.FR_Beta1Pipe = FR_Beta1Pipe;
    t.FD_Qpr = FD_Qpr;
    t.FD_ForQpr = FD_ForQpr;
    t.FD_Beta1Pipe = FD_Beta1Pipe;
    t.FD_ForBeta1Pipe = FD_ForBeta1Pipe;
    t.FR_BetaGr = FR_BetaGr;
    t.FR_Qr = FR_Qr;
    t.FR_Q = FR_Q;
}

// ------------------------------------------------------------------ TDatAllReceiversCustom

TDatAllReceiversCustom::TDatAllReceiversCustom() = default;

TDatAllReceiversCustom::~TDatAllReceiversCustom() = default;

qint32 TDatAllReceiversCustom::GetR_PowerSuccess() const
{
    const double dq = GetR_dQ();
    const double p = GetR_dQPercent();
    // A requirement below 1 W also ends here, since its percentage is undefined.
    if (IsUndefinedReal(dq) || IsUndefinedReal(p))
        return 255;
    // Watts and percent must both pass their limits: 1000 required and 900 delivered is 100 W and
    // 10 %, giving 1; 100 against 85 is 15 %, but only 15 W, giving 0.
    if (dq > 20 && p > 5)
        return 1;
    // The surplus limits are wider: 1000 against 1100 still gives 0, while 1000 against 1300 is
    // -300 W and -30 %, giving 2.
    if (dq < -50 && p < -20)
        return 2;
    return 0;
}

bool TDatAllReceiversCustom::CheckResults(bool &ok, TCheckCounts &counts)
{
    ok = true;
    counts = TCheckCounts{};
    return false;
}

void TDatAllReceiversCustom::StoreAsResult(TObjectStream &stream)
{
    TDatReceiverCustom::StoreAsResult(stream);
    stream.WriteDouble(GetR_Q());
    stream.WriteInteger(GetR_PowerSuccess());
    stream.WriteDouble(UndefReal);
    stream.WriteInteger(GetTask());
}

void TDatAllReceiversCustom::ResetResults()
{
    TDatReceiverCustom::ResetResults();
    // The base class reset leaves the required output alone, so it is cleared here.
    SetR_Q(UndefReal);
    SetR_CatSymbol(QString());
    FR_VPrim = FR_Mass = UndefReal;
}

void TDatAllReceiversCustom::CopyFieldsTo(TStreamableObject &target)
{
    TDatReceiverCustom::CopyFieldsTo(target);
    auto &t = static_cast<TDatAllReceiversCustom &>(target);
    t.FR_VPrim = FR_VPrim;
    t.FR_Mass = FR_Mass;
}
