/*
 * Turns a diameter row number into sizes, texts, volumes and masses on demand, and narrows the
 * rows that neighbouring items of a network can share. Entered rows are looked up in the item's
 * own pipe, result rows in the pipe that GetPipeType() points to. For a calculation InitCalcData()
 * clears the upward links, the tree is then linked from both sides, the mask walks follow those
 * links, and FreeCalcData() drops them. TDatDnInstItem adds the stored entry and result; a stored
 * result takes precedence over the entry and also makes the diameter count as decided in the
 * walks.
 */
#include "project/items/DatDnInstItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/items/ProjectItemServices.h"

ZRG_STREAM_CLASS_INHERITED(TCustomDatDnInstItem, TDatInstItem)
ZRG_STREAM_CLASS_INHERITED(TDatDnInstItem, TCustomDatDnInstItem)

namespace {
constexpr int KOptStopRunWalk = 35;

// Index 3 gives 8. Indices from 31 up, 255 included, give 0, which keeps the shift clear of the
// sign bit and lets an item without a row contribute an empty set.
qint32 BitOf(quint8 index) { return index < 31 ? qint32(1) << index : 0; }

// Asks whether both items use the same catalogue pipe instead of comparing their pipe type
// indices. The mask walks depend on it, because a row number of one item says something about
// another only when both count rows in the same table.
bool SamePipeTypes(const TCustomDatDnInstItem *a, const TCustomDatDnInstItem *b)
{
    return SameCatalogPipe(ProjectPipeTypeAt(a->GetPipeType()), ProjectPipeTypeAt(b->GetPipeType()));
}

// For a TDatDnInstItem any stored result counts as fixed, so an item already given a row by the
// calculation is decided until ResetResults().
bool DiameterDecided(const TCustomDatDnInstItem *item) { return item->IsDnEntered() || item->IsDnFixed(); }
} // namespace

// ------------------------------------------------------------------ TCustomDatDnInstItem

TCustomDatDnInstItem::TCustomDatDnInstItem() = default;

TCustomDatDnInstItem::~TCustomDatDnInstItem() = default;

// Gives null when the link was never set, when the item behind it is gone, or when that item is
// not of this class. Callers must therefore test each answer, even for a link they set themselves.
TCustomDatDnInstItem *TCustomDatDnInstItem::Resolve(const TLink &link)
{
    const auto alive = link.lock();
    return alive ? dynamic_cast<TCustomDatDnInstItem *>(*alive) : nullptr;
}

qint32 TCustomDatDnInstItem::GetD_PipeType() const { return ByteToInt(FD_PipeType); }

void TCustomDatDnInstItem::SetD_PipeType(qint32 value) { FD_PipeType = IntToByte(value); }

qint32 TCustomDatDnInstItem::GetOwnPipeTypeIndex() const { return FD_PipeType == KNoDn ? 0 : FD_PipeType; }

TProjectPipeType *TCustomDatDnInstItem::GetPipeTypeItem() const { return ProjectPipeTypeAt(GetPipeType()); }

// Follows the item's own pipe type, whereas GetResultPipe() follows GetPipeType(). The two part as
// soon as those indices differ, so an entered row must be read here and a result row there.
TProjectPipe *TCustomDatDnInstItem::GetOwnPipe() const
{
    TProjectPipeType *type = ProjectPipeTypeAt(GetOwnPipeTypeIndex());
    return type ? type->GetCatPipe() : nullptr;
}

TProjectPipe *TCustomDatDnInstItem::GetResultPipe() const
{
    TProjectPipeType *type = GetPipeTypeItem();
    return type ? type->GetCatPipe() : nullptr;
}

QString TCustomDatDnInstItem::GetPipeDisplaySymbol() const
{
    TProjectPipeType *type = GetPipeTypeItem();
    return type ? type->GetDisplaySymbol() : QString();
}

QString TCustomDatDnInstItem::GetPipeTypeText() const
{
    if (TProjectPipeType *type = GetPipeTypeItem())
        return type->GetDisplaySymbol();
    return GetPipeDisplaySymbol();
}

qint32 TCustomDatDnInstItem::GetD_DnPrim() const
{
    const quint8 index = GetD_DnIndexPrim();
    TProjectPipe *pipe = GetOwnPipe();
    return HasRow(pipe, index) ? pipe->GetDn(index) : UndefInt;
}

qint32 TCustomDatDnInstItem::GetDnPrim() const
{
    const quint8 index = GetDnIndexPrim();
    TProjectPipe *pipe = GetOwnPipe();
    // Without a row the entered number itself is the answer, which in TDatDnInstItem can be a size
    // the pipe does not list.
    return HasRow(pipe, index) ? pipe->GetDn(index) : GetD_DnPrim();
}

quint8 TCustomDatDnInstItem::GetDnGIndexPrim() const
{
    const quint8 index = GetDnIndexPrim();
    if (index == KNoDn)
        return KNoDn;
    TProjectPipe *pipe = GetOwnPipe();
    // CutIndex() runs first because the stored row may come from a longer table than this pipe
    // has. Without a pipe the row index itself is returned in place of the group.
    return pipe ? pipe->GetDngInd(pipe->CutIndex(index)) : index;
}

quint8 TCustomDatDnInstItem::GetC_DnGIndexPrim() const
{
    const quint8 index = GetC_DnIndexPrim();
    if (index == KNoDn)
        return KNoDn;
    TProjectPipe *pipe = GetResultPipe();
    return pipe ? pipe->GetDngInd(pipe->CutIndex(index)) : index;
}

qint32 TCustomDatDnInstItem::GetR_DnPrim() const
{
    const quint8 index = GetR_DnIndexPrim();
    TProjectPipe *pipe = GetResultPipe();
    return HasRow(pipe, index) ? pipe->GetDn(index) : UndefInt;
}

double TCustomDatDnInstItem::GetR_DoutPrim() const
{
    const quint8 index = GetR_DnIndexPrim();
    TProjectPipe *pipe = GetResultPipe();
    return HasRow(pipe, index) ? pipe->GetDout(index) : UndefReal;
}

QString TCustomDatDnInstItem::GetR_DnStrPrim() const
{
    const quint8 index = GetR_DnIndexPrim();
    TProjectPipe *pipe = GetResultPipe();
    if (HasRow(pipe, index))
        return pipe->GetDnText(index, true);
    const qint32 dn = GetR_DnPrim();
    return IsUndefinedInt(dn) ? QString() : QString::number(dn);
}

QString TCustomDatDnInstItem::GetR_DnCatSymbolPrim() const
{
    const quint8 index = GetR_DnIndexPrim();
    TProjectPipe *pipe = GetResultPipe();
    // HasRow() rules out only 255 and a missing pipe, so the row count is tested here too; an
    // index past the last row gives an empty text.
    return HasRow(pipe, index) && index < pipe->GetDnCount() ? pipe->GetRowCatSymbol(index) : QString();
}

double TCustomDatDnInstItem::GetR_DnV1mPrim() const
{
    const quint8 index = GetR_DnIndexPrim();
    TProjectPipe *pipe = GetResultPipe();
    return HasRow(pipe, index) ? pipe->WaterVolume(index, 1) : UndefReal;
}

double TCustomDatDnInstItem::GetR_DnM1mPrim() const
{
    const quint8 index = GetR_DnIndexPrim();
    TProjectPipe *pipe = GetResultPipe();
    return HasRow(pipe, index) ? pipe->PipeMass(index, 1) : UndefReal;
}

bool TCustomDatDnInstItem::IsDnEntered() const
{
    const qint32 dn = GetD_DnPrim();
    return !IsUndefinedInt(dn) && dn > 0;
}

void TCustomDatDnInstItem::ApplyEnteredDn()
{
    // Without an entry the present result stays untouched. Once a row other than 255 is stored,
    // IsDnFixed() of a TDatDnInstItem also answers true.
    if (IsDnEntered())
        SetR_DnIndexPrim(GetD_DnIndexPrim());
}

// ------------------------------------------------------------------ network

TCustomDatDnInstItem *TCustomDatDnInstItem::GetPredecessor() const { return Resolve(FPredecessor); }

// Sets this side of the link only. The predecessor learns of it through its own AddNextItem(), and
// the run walks need both, since they read the predecessor's successor count to recognise a
// branch.
void TCustomDatDnInstItem::SetPredecessor(TCustomDatDnInstItem *item)
{
    FPredecessor = item ? TLink(item->AliveToken()) : TLink();
}

TCustomDatDnInstItem *TCustomDatDnInstItem::GetUpstreamPartner() const { return Resolve(FUpstreamPartner); }

void TCustomDatDnInstItem::SetUpstreamPartner(TCustomDatDnInstItem *item)
{
    FUpstreamPartner = item ? TLink(item->AliveToken()) : TLink();
}

// Duplicates are not filtered: adding one successor twice makes the count 2, and the walks then
// treat this item as a branch. The list is created at the first successor, so end items carry
// none.
void TCustomDatDnInstItem::AddNextItem(TCustomDatDnInstItem *item)
{
    if (!item)
        return;
    if (!FNextItems)
        FNextItems = std::make_unique<std::vector<TLink>>();
    FNextItems->push_back(TLink(item->AliveToken()));
}

// Counts links, not living items, so the count can be 1 while GetNextItem(0) answers null.
int TCustomDatDnInstItem::GetNextItemCount() const { return FNextItems ? int(FNextItems->size()) : 0; }

TCustomDatDnInstItem *TCustomDatDnInstItem::GetNextItem(int index) const
{
    return index >= 0 && index < GetNextItemCount() ? Resolve((*FNextItems)[size_t(index)]) : nullptr;
}

TCustomDatDnInstItem *TCustomDatDnInstItem::GetRunStart()
{
    TCustomDatDnInstItem *item = this;
    // Each step goes upstream; a damaged tree cannot make the walk longer than its items.
    for (int steps = 0; steps < 1000000; ++steps) {
        TCustomDatDnInstItem *previous = item->GetPredecessor();
        // Stops below a branch, below an item that is no pipe run, and on coming back to the
        // starting item. If A feeds B and another item, and B alone feeds C, the call on C answers
        // B, because A has two successors.
        if (!previous || previous->GetNextItemCount() != 1 || !previous->IsPipeRun() || previous == this)
            break;
        item = previous;
    }
    return item;
}

// Intersects the accepted rows of the items from start upwards while they are unbranched and share
// this item's pipe. A decided item skips the walk and answers with its own bit, which leaves 0 if
// mask does not contain that row.
qint32 TCustomDatDnInstItem::GetRunDnMaskUp(qint32 mask, TCustomDatDnInstItem *start, bool &fixed)
{
    fixed = false;
    if (DiameterDecided(this)) {
        fixed = true;
        return mask & BitOf(GetC_DnIndexPrim());
    }
    qint32 b = mask;
    if (!GetOption(KOptStopRunWalk)) {
        TCustomDatDnInstItem *walked = start;
        for (int steps = 0; walked && steps < 1000000; ++steps) {
            if (!SamePipeTypes(walked, this) || walked->GetNextItemCount() != 1 || b < 1)
                break;
            const qint32 d = walked->GetAllowedDnMask() & b;
            // mask keeps the set from before this item, so an item that fits nothing does not
            // empty the answer. With mask 15, a first item accepting 6 gives b = 6; a second
            // accepting 8 gives b = 0 with mask = 6, the walk ends and 6 is returned.
            mask = b;
            b = d;
            // Tested after the item's own rows were taken in: the item carrying the option still
            // narrows the set, its predecessors no longer do.
            if (walked->GetOption(KOptStopRunWalk))
                break;
            walked = walked->GetPredecessor();
        }
    }
    if (!fixed && GetNextItemCount() == 1) {
        TCustomDatDnInstItem *next = GetNextItem(0);
        if (next && SamePipeTypes(next, this) && next->GetObjClass() == 97) {
            b &= BitOf(next->GetC_DnIndexPrim());
            fixed = true;
        }
    }
    return b != 0 ? b : mask;
}

// Mirrors the upward walk along the first successors, but also requires the object class of this
// item and ends at the first decided item. With mask 15, an undecided item accepting 14 and then
// one decided on row 2 that accepts 15, the answer is 14 & 4 = 4. Had row 0 been decided, the
// intersection would be empty and 14 returned, with fixed still true.
qint32 TCustomDatDnInstItem::GetRunDnMaskDown(qint32 mask, TCustomDatDnInstItem *first, bool &fixed)
{
    fixed = false;
    if (DiameterDecided(this)) {
        fixed = true;
        return mask & BitOf(GetC_DnIndexPrim());
    }
    qint32 b = mask;
    TCustomDatDnInstItem *s = first;
    for (int steps = 0; s && steps < 1000000; ++steps) {
        // A branch is recognised from below: if the predecessor has several successors, s already
        // lies on one of the arms and must not narrow the set.
        TCustomDatDnInstItem *previous = s->GetPredecessor();
        if (previous && previous->GetNextItemCount() != 1)
            break;
        if (s->GetObjClass() != GetObjClass() || !SamePipeTypes(s, this) || b < 1)
            break;
        const qint32 d = s->GetAllowedDnMask() & b;
        if (DiameterDecided(s)) {
            fixed = true;
            mask = b;
            b = d & BitOf(s->GetC_DnIndexPrim());
            break;
        }
        s = s->GetNextItem(0);
        mask = b;
        b = d;
    }
    return b != 0 ? b : mask;
}

// Without checkFlow, or when the entry checks no flow ranges, only the item's row counts and the
// valve's own index is not consulted. A valve without a catalogue entry gets 255.
quint8 TCustomDatDnInstItem::SelectDztDnIndexOnItem(const TProjectValveOnPipe &valve, bool checkFlow) const
{
    TProjectValveEntry *entry = valve.GetValveEntry();
    if (!entry)
        return KNoDn;
    // The item's row in the entry's own sizes when its first connection does not follow the pipe.
    auto entryIndexOfItem = [&]() -> qint32 {
        const quint8 index = GetC_DnIndexPrim();
        TProjectPipe *pipe = valve.GetValvePipe();
        // In these cases the row index passes through unchanged, 255 included. Otherwise the row
        // is translated by way of its size group, because the entry numbers its sizes differently
        // from the pipe.
        if (index == KNoDn || !entry->Conn1UsesNominalDn() || !pipe || pipe->GetDnCount() <= 0)
            return index;
        return entry->IndexOfSizeGroup(pipe->GetDngInd(pipe->CutIndex(index)));
    };
    qint32 answer;
    if (checkFlow && entry->ChecksFlowRanges()) {
        TCustomDatDnInstItem *run = valve.GetPipeRun();
        const double flow = run ? run->GetR_QvhPrim() : UndefReal;
        qint32 offered = valve.GetOwnDnIndex();
        // The valve's own index comes first. Without one, an entry that selects downwards starts
        // from 255, the others from the item's row.
        if (offered == KNoDn)
            offered = entry->SelectsDnDownwards() ? KNoDn : entryIndexOfItem();
        answer = entry->ChooseDnIndexForFlow(offered, flow);
    } else {
        answer = entry->DnIndexFor(entryIndexOfItem());
    }
    return IntToByte(answer);
}

// ------------------------------------------------------------------ streams and protocol

void TCustomDatDnInstItem::Store(TObjectStream &stream)
{
    // The order must match Load(). Of the temperatures only the formula texts are written here,
    // not the numbers FD_TsPrim and FD_dTPrim.
    TDatInstItem::Store(stream);
    stream.WriteByte(FD_PipeType);
    stream.WriteString(FD_ForTsPrim);
    stream.WriteString(FD_FordTPrim);
}

void TCustomDatDnInstItem::Load(TObjectStream &stream)
{
    TDatInstItem::Load(stream);
    FD_PipeType = stream.ReadByte();
    FD_ForTsPrim = stream.ReadString();
    FD_FordTPrim = stream.ReadString();
}

void TCustomDatDnInstItem::StoreAsResult(TObjectStream &stream)
{
    TDatInstItem::StoreAsResult(stream);
    stream.WriteByte(IntToByte(GetItemTyp()));
    stream.WriteDouble(FR_dPPrim);
    stream.WriteDouble(FResultB);
    stream.WriteDouble(FResultA);
    stream.WriteDouble(GetR_QvhPrim());
    stream.WriteByte(IntToByte(GetPipeType()));
    stream.WriteByte(GetR_DnIndexPrim());
    stream.WriteInteger(GetR_DnPrim());
    stream.WriteString(GetR_DnStrPrim());
}

void TCustomDatDnInstItem::LoadAsResult(TObjectStream &stream)
{
    TDatInstItem::LoadAsResult(stream);
    // Values that are not kept must still be read in the order and width StoreAsResult() wrote
    // them, or all later fields would shift.
    stream.ReadByte(); // item type
    FR_dPPrim = stream.ReadDouble();
    FResultB = stream.ReadDouble();
    FResultA = stream.ReadDouble();
    stream.ReadDouble(); // volume flow, worked out from the mass flow
    stream.ReadByte();   // pipe type
    // Goes past SetR_DnIndexPrim(), so the row is not cut to the own pipe. StoreAsResult() writes
    // the entered row when no result was set, so after loading such an item counts as fixed.
    RestoreR_DnIndexPrim(stream.ReadByte());
    stream.ReadInteger(); // the diameter and its text follow from the index
    stream.ReadString();
}

bool TCustomDatDnInstItem::IsEmpty() const
{
    return TDatInstItem::IsEmpty() && FD_PipeType == KNoDn && IsBlankText(FD_ForTsPrim) && IsBlankText(FD_FordTPrim);
}

void TCustomDatDnInstItem::ResetResults()
{
    TDatInstItem::ResetResults();
    FR_dPPrim = FResultA = FResultB = UndefReal;
}

void TCustomDatDnInstItem::InitCalcData()
{
    TDatInstItem::InitCalcData();
    FPredecessor.reset();
    FUpstreamPartner.reset();
}

void TCustomDatDnInstItem::FreeCalcData()
{
    TDatInstItem::FreeCalcData();
    FPredecessor.reset();
    FUpstreamPartner.reset();
    // InitCalcData() leaves this list alone. Without the release here, a further calculation would
    // append to the old successors and unbranched items would look like branches.
    FNextItems.reset();
}

void TCustomDatDnInstItem::CopyFieldsTo(TStreamableObject &target)
{
    TDatInstItem::CopyFieldsTo(target);
    // The cast is unchecked: target must be a TCustomDatDnInstItem or derived from it. The network
    // links are not copied, so the target keeps its own.
    auto &t = static_cast<TCustomDatDnInstItem &>(target);
    t.FD_PipeType = FD_PipeType;
    t.FR_dPPrim = FR_dPPrim;
    t.FD_TsPrim = FD_TsPrim;
    t.FD_ForTsPrim = FD_ForTsPrim;
    t.FD_dTPrim = FD_dTPrim;
    t.FD_FordTPrim = FD_FordTPrim;
}

// ------------------------------------------------------------------ TDatDnInstItem

TDatDnInstItem::TDatDnInstItem() = default;

TDatDnInstItem::~TDatDnInstItem() = default;

quint8 TDatDnInstItem::GetD_DnIndexPrim() const
{
    // 255 stands both for "not looked up yet" and for "no row", so a search that ends in 255 is
    // repeated at each call.
    if (FD_DnIndexCache == KNoDn) {
        TProjectPipe *pipe = GetOwnPipe();
        FD_DnIndexCache = pipe ? pipe->IndexOfDn(FD_DnPrim) : KNoDn;
    }
    return FD_DnIndexCache;
}

qint32 TDatDnInstItem::GetD_DnPrim() const
{
    // With a formula text the number is returned as entered, whether or not the pipe has such a
    // size; with a blank text it is read back from the pipe's row.
    return IsBlankText(FD_ForDNPrim) ? TCustomDatDnInstItem::GetD_DnPrim() : FD_DnPrim;
}

void TDatDnInstItem::SetD_DnPrim(qint32 value)
{
    FD_DnPrim = value;
    FD_DnIndexCache = KNoDn;
}

// Only the text changes here; the number behind it has to be set through SetD_DnPrim(). An equal
// text after trimming leaves the cached row in place.
void TDatDnInstItem::SetD_ForDNPrim(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed == FD_ForDNPrim)
        return;
    FD_ForDNPrim = trimmed;
    FD_DnIndexCache = KNoDn;
}

quint8 TDatDnInstItem::GetR_DnIndexPrim() const
{
    return FR_DnIndexPrim != KNoDn ? FR_DnIndexPrim : GetDnIndexPrim();
}

void TDatDnInstItem::SetR_DnIndexPrim(quint8 value)
{
    if (value == FR_DnIndexPrim)
        return;
    TProjectPipe *pipe = GetOwnPipe();
    // With no own pipe, or one without rows, the index is stored uncut. With 10 rows, 12 is stored
    // as 9.
    if (value != KNoDn && pipe && pipe->GetDnCount() > 0)
        value = quint8(pipe->CutIndex(value));
    FR_DnIndexPrim = value;
}

void TDatDnInstItem::Store(TObjectStream &stream)
{
    TCustomDatDnInstItem::Store(stream);
    stream.WriteString(FD_ForDNPrim);
}

void TDatDnInstItem::Load(TObjectStream &stream)
{
    TCustomDatDnInstItem::Load(stream);
    FD_ForDNPrim = stream.ReadString();
    // The number is not in the stream, so FD_DnPrim keeps its value until SetD_DnPrim() is called;
    // the row is looked up afresh.
    FD_DnIndexCache = KNoDn;
}

bool TDatDnInstItem::IsEmpty() const { return TCustomDatDnInstItem::IsEmpty() && IsBlankText(FD_ForDNPrim); }

void TDatDnInstItem::ResetResults()
{
    TCustomDatDnInstItem::ResetResults();
    // Makes GetR_DnIndexPrim() fall back to the entry and IsDnFixed() answer false. Otherwise the
    // mask walks would take the last calculation's row as decided.
    FR_DnIndexPrim = KNoDn;
}

void TDatDnInstItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomDatDnInstItem::CopyFieldsTo(target);
    auto &t = static_cast<TDatDnInstItem &>(target);
    t.FD_DnPrim = FD_DnPrim;
    t.FD_ForDNPrim = FD_ForDNPrim;
    // The cached row belongs to the number copied above and the pipe type copied by the base call,
    // so the three travel together.
    t.FD_DnIndexCache = FD_DnIndexCache;
    t.FR_DnIndexPrim = FR_DnIndexPrim;
}
