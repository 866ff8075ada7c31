/*
 * Implements the nodes of the building tree and their calculation. Reading a result goes through
 * Sum, which first calculates a dirty part; a part with children then calculates its dirty
 * children and adds up their values. The building's own calculation first walks the rooms
 * catalogue once and leaves each part its child list, marked with the number of that walk.
 * Settings travel the other way, from a part up through GetParentPart to the building. The
 * registered building, the active walk number and the innermost parent scope are shared state
 * outside the objects.
 */
#include "project/building/BuildingParts.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/building/DatFloors.h"
#include "project/building/FloorItems.h"

#include <algorithm>
#include <vector>

ZRG_STREAM_CLASS_INHERITED(TDatCustomSimpleBuildingPart, TSDCatItem)
ZRG_STREAM_CLASS_INHERITED(TDatCustomBuildingPart, TDatCustomSimpleBuildingPart)
ZRG_STREAM_CLASS_INHERITED(TDatCustomBuildingPartWithChildItems, TDatCustomBuildingPart)
ZRG_STREAM_CLASS_INHERITED(TDatBuilding, TDatCustomBuildingPartWithChildItems)

namespace {
// Not owned. It is the last parent that GetParentPart falls back to, and the building's destructor
// clears it.
TDatBuilding *GBuilding = nullptr;

// The walk of the building's calculation that prepared child lists (0: none runs).
quint64 GActiveWalk = 0;
// Raised before use, so the first walk is number 1 and 0 stays free for "none". A new number for
// each walk keeps a list left over from an earlier walk from being taken as current.
quint64 GWalkCounter = 0;

bool IsDefined(double value) { return !IsUndefinedReal(value); }

// a - b; undefined when either is.
double Difference(double a, double b) { return IsDefined(a) && IsDefined(b) ? a - b : UndefReal; }

// 100 × part / whole; undefined when either is undefined or the whole is 0.
double Percent(double part, double whole)
{
    if (!IsDefined(part) || !IsDefined(whole) || whole == 0)
        return UndefReal;
    return 100 * part / whole;
}

// part / whole; undefined when either is undefined or the whole is 0.
double Quotient(double part, double whole)
{
    if (!IsDefined(part) || !IsDefined(whole) || whole == 0)
        return UndefReal;
    return part / whole;
}

// Null both for a missing item and for an item whose linked object is not a building part; callers
// skip such items.
TDatCustomSimpleBuildingPart *PartOf(TCatItem *item)
{
    if (!item)
        return nullptr;
    return dynamic_cast<TDatCustomSimpleBuildingPart *>(item->GetLinkedObject());
}
} // namespace

quint8 RateHeatOutputDeficit(double percent, double deficit)
{
    if (!IsDefined(percent) || !IsDefined(deficit))
        return 255;
    // Both limits must be passed, so small parts and small shares raise no rating. With 400 W
    // planned, a deficit of 30 W is 7.5 % and gives 1; with 1000 W planned the same 30 W is 3 %
    // and gives 0. An excess of 100 W on 400 W is -25 % and gives 2.
    if (deficit > 20 && percent > 5)
        return 1;
    if (deficit < -50 && percent < -20)
        return 2;
    return 0;
}

TDatBuilding *ProjectBuilding() { return GBuilding; }

void SetProjectBuilding(TDatBuilding *building) { GBuilding = building; }

// ------------------------------------------------------------------ TDatCustomSimpleBuildingPart

TDatCustomSimpleBuildingPart::TDatCustomSimpleBuildingPart()
{
    // The array has no initialiser in the class, so it is filled before anything else here can
    // read it.
    std::fill(std::begin(FValues), std::end(FValues), UndefReal);
    TDatCustomSimpleBuildingPart::Clear();
}

TDatCustomSimpleBuildingPart::~TDatCustomSimpleBuildingPart() = default;

double TDatCustomSimpleBuildingPart::Sum(TStoredValue which) const
{
    // The getters are const, yet a read may calculate the part and, through it, its dirty
    // children; hence the cast. Do not assume that reading a value is cheap or leaves the results
    // as they were.
    const_cast<TDatCustomSimpleBuildingPart *>(this)->CalcIfDirty();
    return FValues[which];
}

double TDatCustomSimpleBuildingPart::Share(TStoredValue share, double planned) const
{
    // A defined stored share wins and is returned as it is, without the cap of 100 below.
    const double own = Sum(share);
    if (IsDefined(own))
        return own;
    const double load = GetR_QHLc();
    // With a load of 2000 W and 500 W planned the share is 25; with 600 W planned on a load of 500
    // W the quotient 120 is cut to 100. A load of 0 or less gives no share.
    if (IsDefined(load) && load > 0 && IsDefined(planned))
        return qMin(planned * 100 / load, 100.0);
    return UndefReal;
}

double TDatCustomSimpleBuildingPart::GetR_QconvProc() const { return Share(svQconvProc, GetR_Qpconv()); }
double TDatCustomSimpleBuildingPart::GetR_QFloorProc() const { return Share(svQFloorProc, GetR_QpFloor()); }
double TDatCustomSimpleBuildingPart::GetR_QHEAddQProc() const { return Share(svQHEAddQProc, GetR_QpHEAddQ()); }
double TDatCustomSimpleBuildingPart::GetR_QRadProc() const { return SumReal(GetR_QconvProc(), GetR_QFloorProc()); }
double TDatCustomSimpleBuildingPart::GetR_Qprad() const { return SumReal(GetR_Qpconv(), GetR_QpFloor()); }
double TDatCustomSimpleBuildingPart::GetR_Qrrad() const { return SumReal(GetR_Qrconv(), GetR_QrFloor()); }
double TDatCustomSimpleBuildingPart::GetR_Qdefconv() const { return Difference(GetR_Qpconv(), GetR_Qrconv()); }
double TDatCustomSimpleBuildingPart::GetR_QdefFloor() const { return Difference(GetR_QpFloor(), GetR_QrFloor()); }
double TDatCustomSimpleBuildingPart::GetR_QdefHEAddQ() const
{
    return Difference(GetR_QpHEAddQ(), GetR_QrHEAddQ());
}
double TDatCustomSimpleBuildingPart::GetR_Qdefrad() const { return Difference(GetR_Qprad(), GetR_Qrrad()); }
// Measured against the planned output: 1000 W planned and 900 W actual give 10.
double TDatCustomSimpleBuildingPart::GetR_QdefConvPr() const { return Percent(GetR_Qdefconv(), GetR_Qpconv()); }
double TDatCustomSimpleBuildingPart::GetR_QdefFloorPr() const { return Percent(GetR_QdefFloor(), GetR_QpFloor()); }
double TDatCustomSimpleBuildingPart::GetR_QrallHE() const
{
    return SumReal3(GetR_Qrconv(), GetR_QrFloor(), GetR_QrHEAddQ());
}
// Unlike the deficits per kind of heating, this one compares the actual output of all kinds with
// the heat load, not with the planned output.
double TDatCustomSimpleBuildingPart::GetR_Qalldef() const { return Difference(GetR_QHLc(), GetR_QrallHE()); }
double TDatCustomSimpleBuildingPart::GetR_QallDefPr() const { return Percent(GetR_Qalldef(), GetR_QHLc()); }
double TDatCustomSimpleBuildingPart::GetR_QallPokrPr() const
{
    // The share of the load that is covered. A load of 1000 W with 900 W of output has a deficit
    // of 10 % and gives 90; 1100 W of output gives -10 % and so 110.
    const double deficit = GetR_QallDefPr();
    return IsDefined(deficit) ? 100 - deficit : UndefReal;
}
double TDatCustomSimpleBuildingPart::GetR_QA() const { return Quotient(GetR_QHLc(), GetR_A()); }
double TDatCustomSimpleBuildingPart::GetR_QV() const { return Quotient(GetR_QHLc(), GetR_V()); }
qint32 TDatCustomSimpleBuildingPart::GetR_QrConv_OK() const
{
    // The percentage goes first and the watts second; both are doubles, so a swap would compile
    // and rate wrongly.
    return RateHeatOutputDeficit(GetR_QdefConvPr(), GetR_Qdefconv());
}
qint32 TDatCustomSimpleBuildingPart::GetR_QrFloor_OK() const
{
    return RateHeatOutputDeficit(GetR_QdefFloorPr(), GetR_QdefFloor());
}
qint32 TDatCustomSimpleBuildingPart::GetR_QrallHE_OK() const
{
    return RateHeatOutputDeficit(GetR_QallDefPr(), GetR_Qalldef());
}

namespace {
// The innermost scope of the current thread; a scope made on one thread is not seen by another.
thread_local TTreeParentsScope *CurrentTreeParents = nullptr;
}

TTreeParentsScope::TTreeParentsScope(const TCustomCat *cat) : FCat(cat), FPrevious(CurrentTreeParents)
{
    // The parent of a part is the nearest part before it on a lower level: a stack of the levels
    // still open answers every part in one pass.
    std::vector<std::pair<quint16, TCatItem *>> open;
    // A null catalogue gives an empty map, but the scope is still linked in and unlinked like the
    // others.
    const qint32 count = cat ? cat->GetCount() : 0;
    FParents.reserve(size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        TCatItem *item = cat->GetCatItem(i);
        if (!item)
            continue;
        const quint16 level = item->GetTreeLevel();
        // Items on the same or a deeper level can no longer be a parent of what follows. For
        // levels 0, 1, 2, 1 the last item closes the 2 and the first 1, which leaves the 0 as its
        // parent.
        while (!open.empty() && open.back().first >= level)
            open.pop_back();
        FParents.emplace(item, open.empty() ? nullptr : open.back().second);
        open.emplace_back(level, item);
    }
    CurrentTreeParents = this;
}

TTreeParentsScope::~TTreeParentsScope()
{
    // Puts back the scope that was current before, so nested scopes must end in reverse order of
    // their start, as local variables do.
    CurrentTreeParents = FPrevious;
}

// True means that the walk knew the item, not that it has a parent: a top-level item answers true
// with a null parent. The innermost scope for the catalogue decides alone; when it lacks the item,
// outer scopes are not asked and the caller searches for itself.
bool TTreeParentsScope::Find(const TCustomCat *cat, const TCatItem *item, TCatItem *&parent)
{
    for (const TTreeParentsScope *scope = CurrentTreeParents; scope; scope = scope->FPrevious) {
        if (scope->FCat != cat)
            continue;
        const auto found = scope->FParents.find(item);
        if (found == scope->FParents.end())
            return false;
        parent = found->second;
        return true;
    }
    return false;
}

TCatItem *TDatCustomSimpleBuildingPart::GetTreeParentItem() const
{
    const TCustomCat *cat = GetOwnerCat();
    if (!cat)
        return nullptr;
    if (TCatItem *parent = nullptr; TTreeParentsScope::Find(cat, this, parent))
        return parent;
    // Whole-project passes ask every part for its parent: the last position is tried first.
    qint32 own = FTreePosition >= 0 && FTreePosition < cat->GetCount() && cat->GetCatItem(FTreePosition) == this
                     ? FTreePosition
                     : -1;
    // Runs only when the remembered position is out of range or now holds another item. A failed
    // search leaves -1 in FTreePosition, so the next call searches again.
    for (qint32 i = cat->GetCount() - 1; own < 0 && i >= 0; --i)
        if (cat->GetCatItem(i) == this)
            own = i;
    FTreePosition = own;
    if (own < 0)
        return nullptr;
    const quint16 level = GetTreeLevel();
    // Walks back past siblings and their subtrees to the first item on a lower level, the same
    // rule as in TTreeParentsScope, so both ways agree.
    for (qint32 i = own - 1; i >= 0; --i)
        if (TCatItem *item = cat->GetCatItem(i); item && item->GetTreeLevel() < level)
            return item;
    return nullptr;
}

void TDatCustomSimpleBuildingPart::ResetResults()
{
    TSDCatItem::ResetResults();
    // Shares are reset along with the sums, so a share that is not stored again is derived from
    // the planned output by Share.
    std::fill(std::begin(FValues), std::end(FValues), UndefReal);
}

void TDatCustomSimpleBuildingPart::Clear()
{
    TSDCatItem::Clear();
    FRemarks.clear();
}

bool TDatCustomSimpleBuildingPart::IsEmpty() const { return TSDCatItem::IsEmpty() && IsBlankText(FRemarks); }

void TDatCustomSimpleBuildingPart::Load(TObjectStream &stream)
{
    // The read order must match Store field by field. The calculated values are not among the
    // fields added here.
    TSDCatItem::Load(stream);
    FTreeLevel = stream.ReadInt16();
    FRemarks = stream.ReadString();
}

void TDatCustomSimpleBuildingPart::Store(TObjectStream &stream)
{
    TSDCatItem::Store(stream);
    stream.WriteInt16(FTreeLevel);
    stream.WriteString(FRemarks);
}

void TDatCustomSimpleBuildingPart::CopyFieldsTo(TStreamableObject &target)
{
    TSDCatItem::CopyFieldsTo(target);
    // The cast is unchecked: the target must be of this class or derived from it.
    auto &t = static_cast<TDatCustomSimpleBuildingPart &>(target);
    t.FTreeLevel = FTreeLevel;
    t.FRemarks = FRemarks;
}

// ------------------------------------------------------------------ TDatCustomBuildingPart

TDatCustomBuildingPart::TDatCustomBuildingPart() = default;
TDatCustomBuildingPart::~TDatCustomBuildingPart() = default;

qint32 TDatCustomBuildingPart::ByteSetting(quint8 value) { return ByteToInt(value); }

void TDatCustomBuildingPart::SetD_HeatProtection(qint32 value) { FHeatProtection = IntToByte(value); }
void TDatCustomBuildingPart::SetD_Glazing(qint32 value) { FGlazing = IntToByte(value); }
void TDatCustomBuildingPart::SetD_WindowConditions(qint32 value) { FWindowConditions = IntToByte(value); }

TDatCustomBuildingPart *TDatCustomBuildingPart::GetFloor() const
{
    const TDM_DatFloors *floors = DM_DatFloors();
    return floors ? floors->DefaultFloor() : nullptr;
}

TDatCustomBuildingPart *TDatCustomBuildingPart::GetParentPart() const
{
    // The building overrides this method to return null, which is what ends the walk up the tree;
    // other parts without a linked parent part go on to the project's building.
    if (auto *parent = dynamic_cast<TDatCustomBuildingPart *>(GetCatItem()))
        return parent;
    return ProjectBuilding();
}

qint32 TDatCustomBuildingPart::Inherited(quint8 TDatCustomBuildingPart::*member, qint32 fallback) const
{
    // Each part of the walk is locked while it is passed: a chain that comes back to a part
    // stops there.
    std::vector<std::unique_ptr<TRecursionGuard>> guards;
    // The first part with a setting answers. A room that is unset below a storey set to 1 gives 1;
    // when the building is unset too, its null parent ends the loop and the fallback is returned.
    for (const TDatCustomBuildingPart *part = this; part; part = part->GetParentPart()) {
        if (part->*member != UndefByte)
            return part->*member;
        // The guards stay in the vector until the method returns, so the parts already passed
        // remain locked during the whole walk. They are held by pointer, so growth of the vector
        // does not move them.
        guards.push_back(std::make_unique<TRecursionGuard>(const_cast<TDatCustomBuildingPart &>(*part)));
        // Not entered means that the part is locked already: the chain has come back to it, and
        // going on would not end.
        if (!guards.back()->Entered())
            break;
    }
    return fallback;
}

qint32 TDatCustomBuildingPart::GetHeatProtection() const
{
    return Inherited(&TDatCustomBuildingPart::FHeatProtection, KDefaultHeatProtection);
}

qint32 TDatCustomBuildingPart::GetGlazing() const
{
    return Inherited(&TDatCustomBuildingPart::FGlazing, KDefaultGlazing);
}

qint32 TDatCustomBuildingPart::GetWindowConditions() const
{
    return Inherited(&TDatCustomBuildingPart::FWindowConditions, KDefaultWindowConditions);
}

double TDatCustomBuildingPart::GetGlazingProc() const
{
    // Takes the inherited glazing, so a tree with nothing set uses the default 2 and gives 20.
    switch (GetGlazing()) {
    case 0: return 0;
    case 1: return 30;
    case 2: return 20;
    case 3: return 10;
    default: return UndefReal;
    }
}

void TDatCustomBuildingPart::Clear()
{
    TDatCustomSimpleBuildingPart::Clear();
    FHeatProtection = FGlazing = FWindowConditions = UndefByte;
}

bool TDatCustomBuildingPart::IsEmpty() const
{
    // One setting is enough to make the part count as filled, even without texts or remarks.
    return TDatCustomSimpleBuildingPart::IsEmpty() && FHeatProtection == UndefByte && FGlazing == UndefByte
           && FWindowConditions == UndefByte;
}

void TDatCustomBuildingPart::Load(TObjectStream &stream)
{
    TDatCustomSimpleBuildingPart::Load(stream);
    // The three bytes follow the base record in the order in which Store writes them; 255 stands
    // for an unset one and is kept as such.
    FHeatProtection = stream.ReadByte();
    FGlazing = stream.ReadByte();
    FWindowConditions = stream.ReadByte();
}

void TDatCustomBuildingPart::Store(TObjectStream &stream)
{
    TDatCustomSimpleBuildingPart::Store(stream);
    stream.WriteByte(FHeatProtection);
    stream.WriteByte(FGlazing);
    stream.WriteByte(FWindowConditions);
}

void TDatCustomBuildingPart::CopyFieldsTo(TStreamableObject &target)
{
    TDatCustomSimpleBuildingPart::CopyFieldsTo(target);
    auto &t = static_cast<TDatCustomBuildingPart &>(target);
    t.FHeatProtection = FHeatProtection;
    t.FGlazing = FGlazing;
    t.FWindowConditions = FWindowConditions;
}

// ------------------------------------------------------------------ TDatCustomBuildingPartWithChildItems

TDatCustomBuildingPartWithChildItems::TDatCustomBuildingPartWithChildItems() = default;

// The children belong to the rooms catalogue; only the list goes.
TDatCustomBuildingPartWithChildItems::~TDatCustomBuildingPartWithChildItems() = default;

void TDatCustomBuildingPartWithChildItems::CollectChildParts(QList<TDatCustomSimpleBuildingPart *> &children)
{
    children.clear();
    TCustomCat *cat = GetOwnerCat();
    // This position is counted along the chain, as are the count and the items read below; do not
    // mix it with the GetCount and GetCatItem positions used in the other walks.
    const qint32 index = cat ? cat->IndexOfChain(this) : -1;
    if (index < 0)
        return;
    const qint32 level = GetTreeLevel();
    const qint32 count = cat->GetChainCount();
    for (qint32 i = index + 1; i < count; ++i) {
        TCatItem *item = cat->GetItem(i);
        // The first item that is not deeper ends the subtree. For a part on level 1 followed by
        // levels 2, 3, 2, 1 the two items on level 2 are looked at, the 3 is passed over as a
        // grandchild and the 1 stops the loop.
        if (!item || item->GetTreeLevel() <= level)
            break;
        if (item->GetTreeLevel() == level + 1 && item->GetRank() > GetRank())
            if (TDatCustomSimpleBuildingPart *part = PartOf(item))
                children.append(part);
    }
}

// Needs GActiveWalk to be set beforehand, since its number marks the lists filled here. The result
// is the same choice of children as in the CollectChildParts methods, reached with a stack of open
// ancestors instead of a scan per part.
void TDatCustomBuildingPartWithChildItems::PrepareChildLists(TCustomCat &cat, TDatCustomBuildingPartWithChildItems *top)
{
    struct TOpen {
        qint32 Level;
        qint32 Rank;
        TDatCustomBuildingPartWithChildItems *Part;
    };
    std::vector<TOpen> open;
    const quint64 walk = GActiveWalk;
    const auto prepare = [walk](TDatCustomBuildingPartWithChildItems *part) {
        // Empties a list only once per walk; a part met a second time keeps the children it has
        // gathered so far.
        if (part->FPreparedWalk != walk) {
            part->FChildren.clear();
            part->FPreparedWalk = walk;
        }
    };
    prepare(top);
    const qint32 count = cat.GetCount();
    for (qint32 i = 0; i < count; ++i) {
        TCatItem *item = cat.GetCatItem(i);
        if (!item)
            continue;
        const qint32 level = item->GetTreeLevel();
        const qint32 rank = item->GetRank();
        while (!open.empty() && open.back().Level >= level)
            open.pop_back();
        TDatCustomSimpleBuildingPart *part = PartOf(item);
        TDatCustomBuildingPartWithChildItems *parent = nullptr;
        // Top-level items go to the building without a look at their rank. Below that the parent
        // must be exactly one level up and of a smaller rank: an item on level 2 directly after
        // one on level 0 gets no parent and is in no sum.
        if (level == 0)
            parent = top;
        else if (!open.empty() && open.back().Level == level - 1 && rank > open.back().Rank)
            parent = open.back().Part;
        if (parent && part && part != parent)
            parent->FChildren.append(part);
        auto *withChildren = dynamic_cast<TDatCustomBuildingPartWithChildItems *>(part);
        // Done when the part is met, before the items that follow it can be appended to its list.
        if (withChildren && withChildren != top)
            prepare(withChildren);
        // Items that cannot have children are pushed too, with a null part. Otherwise the items
        // below them would be measured against a wrong ancestor.
        open.push_back({level, rank, withChildren});
    }
}

void TDatCustomBuildingPartWithChildItems::CalcItem()
{
    // The base calculation comes first, because it resets the results; run later, it would wipe
    // the sums.
    TDatCustomBuildingPart::CalcItem();
    // A list counts only while the walk that made it is still active; in other cases the part
    // looks for its children itself.
    const bool prepared = GActiveWalk != 0 && FPreparedWalk == GActiveWalk;
    if (!prepared)
        CollectChildParts(FChildren);
    // A prepared list serves one calculation. It is emptied at the end, so a second calculation in
    // the same walk has to collect the children again instead of summing nothing.
    FPreparedWalk = 0;
    // Paired by index with the values array below: both need the same order and length, and a new
    // sum needs an entry in each.
    static constexpr TStoredValue KSummed[] = {svQHLc, svQpconv, svQrconv, svQpFloor, svQrFloor,
                                               svQrHEAddQ, svQpHEAddQ, svA, svV};
    for (qsizetype i = FChildren.size() - 1; i >= 0; --i) {
        TDatCustomSimpleBuildingPart *child = FChildren[i];
        // A part listed as its own child would otherwise add its own unfinished sums to itself.
        if (child == this)
            continue;
        if (child->IsDirty())
            child->CalcItem();
        // Read through the getters, not from FValues, so that a child class that overrides one
        // contributes its own value. Loads of 500 W and 300 W beside an undefined one add up to
        // 800 W.
        const double values[] = {child->GetR_QHLc(),    child->GetR_Qpconv(),   child->GetR_Qrconv(),
                                 child->GetR_QpFloor(), child->GetR_QrFloor(),  child->GetR_QrHEAddQ(),
                                 child->GetR_QpHEAddQ(), child->GetR_A(),       child->GetR_V()};
        for (size_t k = 0; k < std::size(KSummed); ++k)
            AddReal(FValues[KSummed[k]], values[k]);
    }
    // The references are not kept beyond the calculation: the catalogue may free its items.
    FChildren.clear();
}

// ------------------------------------------------------------------ TDatBuilding

TDatBuilding::TDatBuilding() = default;
TDatBuilding::~TDatBuilding()
{
    // Only the registered building clears the pointer; deleting another one leaves the
    // registration alone.
    if (GBuilding == this)
        GBuilding = nullptr;
}

void TDatBuilding::SetRoomsCat(TCustomCat *cat) { FRoomsCat = cat; }

TCustomCat *TDatBuilding::RoomsCat() const { return FRoomsCat.data(); }

void TDatBuilding::CollectChildren(bool clear, QList<TLinesItem *> &list)
{
    // With clear false the found items are appended to what the caller already has; with clear
    // true the list is emptied even when there is no catalogue.
    if (clear)
        list.clear();
    TCustomCat *cat = FRoomsCat;
    if (!cat)
        return;
    for (qint32 i = 0; i < cat->GetCount(); ++i)
        if (TCatItem *item = cat->GetCatItem(i); item && item->GetTreeLevel() == 0)
            if (auto *linked = dynamic_cast<TLinesItem *>(item->GetLinkedObject()))
                list.append(linked);
}

void TDatBuilding::CollectChildParts(QList<TDatCustomSimpleBuildingPart *> &children)
{
    children.clear();
    // The building takes its children from the rooms catalogue set on it, not from an owner
    // catalogue, and accepts each top-level part whatever its rank.
    TCustomCat *cat = FRoomsCat;
    if (!cat)
        return;
    for (qint32 i = 0; i < cat->GetCount(); ++i)
        if (TCatItem *item = cat->GetCatItem(i); item && item->GetTreeLevel() == 0)
            if (TDatCustomSimpleBuildingPart *part = PartOf(item))
                children.append(part);
}

void TDatBuilding::CalcItem()
{
    TCustomCat *cat = FRoomsCat;
    // Without a catalogue there is nothing to walk. Inside a running walk a second one must not
    // start: it would replace the active number and set it to 0 at its end, and the parts still
    // waiting would no longer recognise their lists.
    if (!cat || GActiveWalk != 0) {
        TDatCustomBuildingPartWithChildItems::CalcItem();
        return;
    }
    // One walk over the catalogue finds the children of every part of the tree, so that the
    // whole tree is calculated in time linear in its size.
    GActiveWalk = ++GWalkCounter;
    // Resets the number on each way out, exceptions included. If it stayed set, later calculations
    // of the building would take the branch above and skip the walk.
    struct TWalkEnd {
        ~TWalkEnd() { GActiveWalk = 0; }
    } walkEnd;
    // Must run after the number is set and before the calculation that uses the lists.
    PrepareChildLists(*cat, this);
    TDatCustomBuildingPartWithChildItems::CalcItem();
}
