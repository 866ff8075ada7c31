/*
 * Gives valves and manifolds placed in the project their type rules, DN choice, result reset,
 * copying and streaming. A manifold holds outlets; on creation each outlet walks the pipe network
 * below it and records the receivers it meets, while valves are added to it separately. Links to
 * installation items are weak, so a record never owns or prolongs the life of a valve, receiver or
 * pipe. Outlets can be added only between InitCalcData and FreeCalcData. Writing results goes from
 * the manifold to its outlets and on to their records, and the order of the writes is the layout
 * of the stream.
 */
#include "valves/placed/DatDzt.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "valves/items/ValveTypes.h"
#include "valves/placed/DirectEntries.h"
#include "valves/placed/PlacedValveServices.h"
#include "valves/runs/PipeRun.h"

#include <algorithm>
#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TDatDztCustom0, TDatDztOnPipeCommon)
ZRG_STREAM_CLASS_INHERITED(TDatDztCustom, TDatDztCustom0)
ZRG_STREAM_CLASS(TDatDzt, TDatDztCustom, 912)
ZRG_STREAM_CLASS_INHERITED(TDatDztManifoldCustom, TDatDztCustom0)

namespace {

// The groups of interchangeable types, tested in this order.
const char *const KInterchangeableGroups[] = {
    "SLUp_DztRozdz2Boczny", "SLUp_DztRozdz2Dolny",    "SLUp_RozdzielaczeMieszk", "SLUp_RozdzielaczeRur",
    "SLUp_RozdzielaczePara", "SLUp_Odmul",            "SLUp_ZTMixCwu",           "SLUp_ZaworyRed",
    "SLUp_ZawGrzZesp",      "SLUp_ZaworGrzVK",        "SLUp_DystrGrzTermSide",   "SLUp_DystrGrzTermDown",
    "SLUp_ZawGrzZesp1",     "SLUp_ZaworGrzVK1",       "SLUp_DystrGrzTermSide1",  "SLUp_DystrGrzTermDown1",
    "SLUp_Wodomierze",      "SLUp_ZaworyOdc"};

// Receivers below an outlet are looked for this deep at most (a network tree is far shallower).
constexpr int KMaxWalkDepth = 100000;

// Makes a separate list, so GetAcceptableTypes can append to it without changing the family
// itself.
QList<qint32> CodesOf(const TValveTypeFamily &family)
{
    return QList<qint32>(family.Codes.begin(), family.Codes.end());
}

// The link watches a token that points to the item, not the item itself. An expired token and an
// item of another class both answer none, so callers need a single null test. The lock ends with
// this function: the returned pointer does not keep the item alive and should not be stored.
template <class T> T *Resolve(const std::weak_ptr<TCustomDatInstItem *> &link)
{
    const auto alive = link.lock();
    return alive ? dynamic_cast<T *>(*alive) : nullptr;
}

} // namespace

// ------------------------------------------------------------------ TDatDztCustom0

TDatDztCustom0::TDatDztCustom0() = default;

TDatDztCustom0::~TDatDztCustom0() = default;

std::weak_ptr<TCustomDatInstItem *> TDatDztCustom0::GuardOf(TCustomDatInstItem *item)
{
    // No item gives an empty link, which Resolve later answers with none.
    if (!item)
        return {};
    // The token is the base's own; its pointer to member reaches it on any installation item.
    const auto token = &TDatDztCustom0::AliveToken;
    return (item->*token)();
}

bool TDatDztCustom0::RefusesDirectEntries(qint32 typ)
{
    static constexpr qint32 KTypes[] = {17, 18, 31, 32, 33, 40, 41, 42, 43, 65, 66, 67, 68, 69,
                                        70, 85, 86, 87, 181, 182, 183, 185, 186, 187, 188, 195, 196};
    return std::find(std::begin(KTypes), std::end(KTypes), typ) != std::end(KTypes);
}

// For the listed types a text with a direct-entry prefix is dropped silently and the old symbol
// stays. With such a text, type 17 ignores it, while type 16 passes it to the base class. Trimming
// serves the test only; the base class receives the text as entered.
void TDatDztCustom0::SetD_DisplaySymbol(const QString &value)
{
    const qint32 typ = GetTyp();
    if (typ >= 0 && typ <= 255 && RefusesDirectEntries(typ) && EntryPrefixLength(value.trimmed()) > 0)
        return;
    TDatDztOnPipeCommon::SetD_DisplaySymbol(value);
}

// Reader and writer both turn undefined, negative and NaN values into 0, so callers can add the
// result without a test: -2.5 gives 0, 1.5 stays 1.5. The negated comparison is what catches NaN.
double TDatDztCustom0::GetDpExtra() const { return IsUndefinedReal(FDpExtra) || !(FDpExtra > 0) ? 0 : FDpExtra; }

void TDatDztCustom0::SetDpExtra(double value) { FDpExtra = IsUndefinedReal(value) || !(value > 0) ? 0 : value; }

double TDatDztCustom0::CalcPressureDrop()
{
    // C_KvPrim as it is: an undefined or non-positive kv leaves the pressure drop undefined.
    return GetR_dPPrim();
}

// The first group containing the extended type wins, so the table order decides when a type is in
// several. Names without a family are skipped. An empty list means no group, which
// GetAcceptableTypes uses as its signal to fall back.
QList<qint32> TDatDztCustom0::GetInterchangeableTypes() const
{
    const qint32 typExt = GetTypExt();
    for (const char *name : KInterchangeableGroups)
        if (const TValveTypeFamily *family = FindValveTypeFamily(QString::fromLatin1(name));
            family && family->Contains(typExt))
            return CodesOf(*family);
    return {};
}

QList<qint32> TDatDztCustom0::GetAcceptableTypes() const
{
    QList<qint32> types = GetInterchangeableTypes();
    if (types.isEmpty())
        if (const TValveTypeFamily *family = FindValveTypeFamily(QStringLiteral("SLUp_TypicalAcceptable")))
            types = CodesOf(*family);
    // The item's own type is added last when absent, so the list is never empty, even when no
    // family was found.
    const qint32 typExt = GetTypExt();
    if (!types.contains(typExt))
        types.append(typExt);
    return types;
}

bool TDatDztCustom0::CheckResults(bool &ok, TCheckCounts &counts)
{
    // Only a missing DN is asked from the pipe run; one already set is kept. This comes before the
    // pressure drop and the base class's checks, so they run with the chosen index.
    if (GetDnIndex() == KNoDn)
        if (auto *run = dynamic_cast<TCustomDatDnInstItem *>(GetPipe()))
            SetDnIndex(run->SelectDztDnIndexOnItem(*this, true));
    CalcPressureDrop();
    return TDatDztOnPipeCommon::CheckResults(ok, counts);
}

// Goes further than ResetResults does at this level: the DN index and the catalogue link are
// dropped too, so the catalogue item has to be looked up or chosen again.
void TDatDztCustom0::ClearOption27()
{
    TDatDztOnPipeCommon::ClearOption27();
    SetR_KvPrim(UndefReal);
    SetDnIndex(KNoDn);
    SetCatItem(nullptr);
}

void TDatDztCustom0::ResetResults()
{
    TDatDztOnPipeCommon::ResetResults();
    FDpSetValue = FXpDeviation = FPresetDpst = FDpRange = FDpExcess = UndefReal;
    // Cleared to 0, not to undefined as its neighbours are, because no extra loss is a valid value
    // to add.
    FDpExtra = 0;
    SetDirectValue(UndefReal);
    SetR_KvPrim(UndefReal);
    FPresetFraction = UndefReal;
    FPresetRow = FPresetRow2 = nullptr;
    FPresetText.clear();
}

void TDatDztCustom0::Load16(TObjectStream &stream)
{
    TDatDztOnPipeCommon::Load16(stream);
    // A Real48 the 16-bit format kept here; nothing reads it.
    char dropped[6];
    // The six bytes must still be consumed, or every later read from the stream would start too
    // early.
    stream.ReadBuffer(dropped, sizeof dropped);
}

// The extra loss is written through its getter, so it is never undefined or negative in the
// stream. The preset rows and the fraction are not written here. A reader must take the values in
// exactly this order.
void TDatDztCustom0::StoreAsResult(TObjectStream &stream)
{
    TDatDztOnPipeCommon::StoreAsResult(stream);
    stream.WriteDouble(GetDpExtra());
    stream.WriteString(FPresetText);
    stream.WriteDouble(GetR_KvPrim());
    for (const double v : {FDpSetValue, FXpDeviation, FPresetDpst, FDpRange, FDpExcess})
        stream.WriteDouble(v);
}

void TDatDztCustom0::CopyFieldsTo(TStreamableObject &target)
{
    TDatDztOnPipeCommon::CopyFieldsTo(target);
    // The cast is unchecked: the caller must pass a target of this class or one derived from it.
    auto &t = static_cast<TDatDztCustom0 &>(target);
    t.FPresetText = FPresetText;
    t.FDpSetValue = FDpSetValue;
    t.FXpDeviation = FXpDeviation;
    t.FPresetDpst = FPresetDpst;
    t.FDpRange = FDpRange;
    t.FDpExcess = FDpExcess;
    t.SetDirectValue(GetDirectValue());
    t.SetR_KvPrim(GetR_KvPrim());
}

// ------------------------------------------------------------------ TDatDztCustom, TDatDzt

TDatDztCustom::TDatDztCustom() = default;
TDatDztCustom::~TDatDztCustom() = default;

TDatDzt::TDatDzt() = default;
TDatDzt::~TDatDzt() = default;

TDatProjectItem *TDatDzt::GetDefaultItem() const { return nullptr; }

// ------------------------------------------------------------------ link records

TC_ReceiverOnOutlet::TC_ReceiverOnOutlet(TC_DztManifoldOutlet *outlet, TCustomDatInstItem *receiver)
    : FOutlet(outlet)
    , FReceiver(TDatDztCustom0::GuardOf(receiver))
{
}

TCustomDatInstItem *TC_ReceiverOnOutlet::GetReceiver() const { return Resolve<TCustomDatInstItem>(FReceiver); }

TLinesItem *TC_ReceiverOnOutlet::GetLinkedObject() const { return FOutlet; }

// Writes -1 when the receiver is gone, so a record always takes one integer and the counts written
// by the outlet stay right.
void TC_ReceiverOnOutlet::StoreAsResult(TObjectStream &stream)
{
    TCustomDatInstItem *receiver = GetReceiver();
    stream.WriteInteger(receiver ? receiver->GetRefNumber() : -1);
}

TC_DztOnOutlet::TC_DztOnOutlet(TC_DztManifoldOutlet *outlet, TDatDzt *valve)
    : FOutlet(outlet)
    , FValve(TDatDztCustom0::GuardOf(valve))
{
}

TDatDzt *TC_DztOnOutlet::GetValve() const { return Resolve<TDatDzt>(FValve); }

TLinesItem *TC_DztOnOutlet::GetLinkedObject() const { return FOutlet; }

void TC_DztOnOutlet::StoreAsResult(TObjectStream &stream)
{
    // Without the placed-valve module no valve is in its list of undrawn valves.
    TDatDzt *valve = GetValve();
    stream.WriteInteger(valve ? valve->GetRefNumber() : -1);
}

TC_DztManifoldOutlet::TC_DztManifoldOutlet(TCustomDatDnInstItem *pipe)
    : FPipe(TDatDztCustom0::GuardOf(pipe))
{
    // The records made here keep a pointer to this outlet, so it must not move afterwards; the
    // manifold therefore holds outlets by unique_ptr. Without a pipe the outlet starts with no
    // receivers.
    if (pipe)
        CollectReceivers(pipe, 0);
}

TC_DztManifoldOutlet::~TC_DztManifoldOutlet() = default;

TCustomDatDnInstItem *TC_DztManifoldOutlet::GetPipe() const { return Resolve<TCustomDatDnInstItem>(FPipe); }

TLinesItem *TC_DztManifoldOutlet::GetLinkedObject() const { return FManifold; }

// Classes outside this set, such as 98, can still count as receivers when the placed-valve
// services say so.
bool TC_DztManifoldOutlet::IsReceiverObjClass(qint32 objClass)
{
    switch (objClass) {
    case 93:
    case 94:
    case 95:
    case 96:
    case 97:
    case 102:
    case 108:
    case 112:
    case 119: return true;
    default: return false;
    }
}

// Walks depth first and adds receivers in the order of the next items. With a pipe leading to two
// runs that each end in a receiver, the receivers are found at depth 2 and give two records. The
// depth limit ends the recursion should the links form a loop.
void TC_DztManifoldOutlet::CollectReceivers(TCustomDatDnInstItem *item, int depth)
{
    if (!item || depth > KMaxWalkDepth)
        return;
    // A pipe run is never a receiver.
    const bool receiver = !item->IsPipeRun()
                          && (IsReceiverObjClass(item->GetObjClass())
                              || (PlacedValveServices() && PlacedValveServices()->IsReceiver(item)));
    // The walk stops at a receiver, so nothing behind it is counted for this outlet.
    if (receiver) {
        AddReceiverOnOutlet(item);
        return;
    }
    for (int i = 0; i < item->GetNextItemCount(); ++i)
        CollectReceivers(item->GetNextItem(i), depth + 1);
}

// The outlet owns the record, and the returned pointer stays valid as the list grows, since only
// the unique_ptrs move. Adding the same valve twice gives two records.
TC_DztOnOutlet *TC_DztManifoldOutlet::AddDztOnOutlet(TDatDzt *valve)
{
    FValves.push_back(std::make_unique<TC_DztOnOutlet>(this, valve));
    return FValves.back().get();
}

TC_ReceiverOnOutlet *TC_DztManifoldOutlet::AddReceiverOnOutlet(TCustomDatInstItem *receiver)
{
    FReceivers.push_back(std::make_unique<TC_ReceiverOnOutlet>(this, receiver));
    return FReceivers.back().get();
}

// Each count precedes its records so that a reader knows how many follow. One valve and two
// receivers give six integers: pipe, 1, valve, 2, receiver, receiver.
void TC_DztManifoldOutlet::StoreAsResult(TObjectStream &stream)
{
    TCustomDatDnInstItem *pipe = GetPipe();
    stream.WriteInteger(pipe ? pipe->GetRefNumber() : -1);
    stream.WriteInteger(qint32(FValves.size()));
    for (const auto &valve : FValves)
        valve->StoreAsResult(stream);
    stream.WriteInteger(qint32(FReceivers.size()));
    for (const auto &receiver : FReceivers)
        receiver->StoreAsResult(stream);
}

// ------------------------------------------------------------------ TDatDztManifoldCustom

TDatDztManifoldCustom::TDatDztManifoldCustom() = default;

TDatDztManifoldCustom::~TDatDztManifoldCustom() = default;

TCustomDatInstItem *TDatDztManifoldCustom::GetSource() const
{
    TCustomDatInstItem *pipe = GetPipe();
    return pipe ? pipe->GetSource() : nullptr;
}

// An entered DN wins, then the pipe's catalogue text, and the base class's text serves only
// without a pipe. An entered DN of 50 with three outlets reads "50x3"; on a pipe without a usable
// index only "x3" remains.
QString TDatDztManifoldCustom::GetDnText() const
{
    QString dn;
    if (HasDnEntered()) {
        dn = QString::number(GetD_DnPrim());
    } else if (TCustomDatInstItem *pipe = GetPipe()) {
        TProjectPipe *catPipe = pipe->GetCatPipe();
        const quint8 index = GetDnIndex() != KNoDn ? GetDnIndex() : GetDnIndexPrim();
        // The index is checked against this pipe's own DN rows, as it may be undefined or beyond
        // their end.
        if (catPipe && index != KNoDn && int(index) < catPipe->GetDnCount())
            dn = catPipe->GetDnText(index, false);
    } else {
        dn = TDatDztCustom0::GetDnText();
    }
    return dn + QLatin1Char('x') + QString::number(FOutletCount);
}

QString TDatDztManifoldCustom::GetPipeSymbol() const
{
    return HasDnEntered() ? QString() : TDatDztCustom0::GetPipeSymbol();
}

TDatProjectItem *TDatDztManifoldCustom::GetDefaultItem() const { return nullptr; }

void TDatDztManifoldCustom::AddOutlet(std::unique_ptr<TC_DztManifoldOutlet> outlet)
{
    // Outside the calculation there is no list, and the outlet passed in is destroyed on return.
    if (!FOutlets || !outlet)
        return;
    // Must precede the move, which leaves the local pointer empty.
    outlet->SetManifold(this);
    FOutlets->push_back(std::move(outlet));
}

void TDatDztManifoldCustom::Store(TObjectStream &stream)
{
    TDatDztCustom0::Store(stream);
    stream.WriteInteger(FOutletCount);
}

void TDatDztManifoldCustom::Load(TObjectStream &stream)
{
    TDatDztCustom0::Load(stream);
    FOutletCount = stream.ReadInteger();
}

// Reads no outlet count, so FOutletCount keeps the value it had.
void TDatDztManifoldCustom::Load16(TObjectStream &stream) { TDatDztCustom0::Load16(stream); }

void TDatDztManifoldCustom::StoreAsResult(TObjectStream &stream)
{
    // Fixes the effective DN index in the item before the base class writes its part; storing
    // results therefore changes the item.
    SetDnIndex(GetDnIndexPrim());
    TDatDztCustom0::StoreAsResult(stream);
    stream.WriteInteger(FOutletCount);
    stream.WriteByte(FResultByte);
    // The number of calculated outlets is separate from FOutletCount: a manifold set to 3 outlets
    // but without calculation data writes 3, the result byte, then 0.
    const qint32 count = FOutlets ? qint32(FOutlets->size()) : 0;
    stream.WriteInteger(count);
    for (qint32 i = 0; i < count; ++i)
        (*FOutlets)[size_t(i)]->StoreAsResult(stream);
}

void TDatDztManifoldCustom::ResetResults()
{
    TDatDztCustom0::ResetResults();
    FResultByte = 255;
}

void TDatDztManifoldCustom::InitCalcData()
{
    TDatDztCustom0::InitCalcData();
    // Starts with an empty list, destroying outlets of an earlier calculation; an existing list is
    // also what lets AddOutlet accept anything.
    FOutlets = std::make_unique<std::vector<std::unique_ptr<TC_DztManifoldOutlet>>>();
}

void TDatDztManifoldCustom::FreeCalcData()
{
    TDatDztCustom0::FreeCalcData();
    // Destroys the outlets with their records, so pointers obtained from them end here; the linked
    // valves and receivers live on.
    FOutlets.reset();
}

void TDatDztManifoldCustom::CopyFieldsTo(TStreamableObject &target)
{
    TDatDztCustom0::CopyFieldsTo(target);
    // Only the number of outlets is copied; the calculated outlets point back to this manifold and
    // stay with it.
    static_cast<TDatDztManifoldCustom &>(target).FOutletCount = FOutletCount;
}
