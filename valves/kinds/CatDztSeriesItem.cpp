/*
 * Answers for a valve series and for a manifold built from separate parts by passing questions on
 * to other catalogue items named by symbol. A series keeps an ordered list of rows; SetOwnerCat
 * looks up their symbols in the catalogue and links the rows to the items found, so it has to run
 * before the size, hydraulic and sizing methods can find a member. With coCheckQrange those
 * hydraulic methods choose the member by flow, otherwise by DN, and selectable members go before
 * the rest. The two-part manifold takes its sizes and supported uses from its top part, with the
 * bottom part standing in for sizes.
 */
#include "valves/kinds/CatDztSeriesItem.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"
#include "records/values/ErrorsWriter.h"
#include "valves/items/ValveTypes.h"
#include "valves/placed/CustomDatDztItem.h"

#include <cstdlib>

ZRG_STREAM_CLASS_SHORT(TCatDztSeriesItem, TCatDztItemCommon, 300, 300)
ZRG_STREAM_CLASS(TCatDztManifold2Item, TCatDztItemCommon, 657)

namespace {
// A member of a valve series that names no valve of the catalogue (level 3).
constexpr qint32 KMsgUnknownMember = (3 << 16) | 2081;
} // namespace

// ------------------------------------------------------------------ TCatDztSeriesItem

TCatDztSeriesItem::TCatDztSeriesItem() = default;

TCatDztSeriesItem::~TCatDztSeriesItem() = default;

qint32 TCatDztSeriesItem::GetSubItemCount() const { return FMembers->Count(); }

TLinesItem *TCatDztSeriesItem::GetSubItem(qint32 index) const { return GetMemberRow(index); }

// The row holds the symbol as entered and exists even when the catalogue has no such valve.
// MemberItem gives the linked item instead and can be null for such a row, so the loops below test
// it.
TSeriesItem *TCatDztSeriesItem::GetMemberRow(int index) const { return FMembers.Row(index); }

TCatDztOrFittItem0 *TCatDztSeriesItem::MemberItem(int index) const { return FMembers.Item(index); }

TCatDztOrFittItem0 *TCatDztSeriesItem::GetMember(int index) { return MemberItem(index); }

void TCatDztSeriesItem::InsertMember(int index, TSeriesItem *member) { FMembers.Insert(this, index, member); }

void TCatDztSeriesItem::DeleteMember(int index) { FMembers.Delete(index); }

void TCatDztSeriesItem::AdoptMembers() { FMembers.Adopt(this); }

// A row without a linked item counts as not selectable, so callers may use the item without a null
// test once this has returned true.
bool TCatDztSeriesItem::MemberSelectable(int index) const
{
    const TCatDztOrFittItem0 *item = MemberItem(index);
    return item && item->IsSelectable();
}

// ------------------------------------------------------------------ member look-ups

int TCatDztSeriesItem::FirstMemberIndexForDn(quint8 dn) const
{
    // Looks first for a selectable member that allows the DN. Members that are not selectable get
    // their turn only when the series has no selectable member at all.
    const int count = FMembers->Count();
    bool anySelectable = false;
    for (int i = 0; i < count; ++i)
        if (MemberSelectable(i)) {
            anySelectable = true;
            if (DnSetHas(MemberItem(i)->GetAllowedDnSet(), dn))
                return i;
        }
    // There are selectable members but none allows the DN: index 0 is the answer, even if member 0
    // is itself not selectable.
    if (anySelectable)
        return 0;
    for (int i = 0; i < count; ++i)
        if (const TCatDztOrFittItem0 *item = MemberItem(i); item && DnSetHas(item->GetAllowedDnSet(), dn))
            return i;
    return 0;
}

// Mirror of FirstMemberIndexForDn, searching from the end and falling back to the last index. For
// an empty series that is -1, where the other method gives 0.
int TCatDztSeriesItem::LastMemberIndexForDn(quint8 dn) const
{
    const int count = FMembers->Count();
    bool anySelectable = false;
    for (int i = count - 1; i >= 0; --i)
        if (MemberSelectable(i)) {
            anySelectable = true;
            if (DnSetHas(MemberItem(i)->GetAllowedDnSet(), dn))
                return i;
        }
    if (anySelectable)
        return count - 1;
    for (int i = count - 1; i >= 0; --i)
        if (const TCatDztOrFittItem0 *item = MemberItem(i); item && DnSetHas(item->GetAllowedDnSet(), dn))
            return i;
    return count - 1;
}

// Tries ever weaker matches and stops at the first hit: selectable with the exact DN, selectable
// with a near DN, any member with the exact DN, any with a near DN, any with a near DN regardless
// of direction, then the first linked member. dnOut receives the DN at which the chosen member
// should be used, which can differ from dn.
TCatDztOrFittItem0 *TCatDztSeriesItem::GetMemberForDn(quint8 dn, quint8 &dnOut) const
{
    const int count = FMembers->Count();
    // The closest nearest-down DN among the members, in the allowed directions.
    auto closest = [&](bool selectableOnly, bool anyDirection) -> TCatDztOrFittItem0 * {
        TCatDztOrFittItem0 *best = nullptr;
        int bestDistance = 0;
        quint8 bestDn = KNoDn;
        for (int i = 0; i < count; ++i) {
            TCatDztOrFittItem0 *item = MemberItem(i);
            if (!item || (selectableOnly && !item->IsSelectable()))
                continue;
            const quint8 c = item->NearestDnDown(dn);
            if (c == KNoDn)
                continue;
            // NearestDnDown may still answer with a larger DN, so both directions are checked. For
            // dn 5 and members answering 4 and 7, the distances are 1 and 2 and 4 wins; with
            // coDNDown off and coDNUp on, 4 is skipped and 7 is taken.
            if (!anyDirection && ((c > dn && !GetcoDNUp()) || (c < dn && !GetcoDNDown())))
                continue;
            const int distance = std::abs(int(c) - int(dn));
            // The strict comparison keeps the earlier member when two are equally far away, so the
            // order of the rows matters.
            if (!best || distance < bestDistance) {
                best = item;
                bestDistance = distance;
                bestDn = c;
                if (distance == 0)
                    break;
            }
        }
        if (best)
            dnOut = bestDn;
        return best;
    };
    for (int i = 0; i < count; ++i)
        if (TCatDztOrFittItem0 *item = MemberItem(i); item && item->IsSelectable() && DnSetHas(item->GetDnSet(), dn)) {
            dnOut = dn;
            return item;
        }
    if (TCatDztOrFittItem0 *item = closest(true, false))
        return item;
    // A member that is not selectable loses to a selectable one with a merely near DN, even though
    // its own DN fits exactly.
    for (int i = 0; i < count; ++i)
        if (TCatDztOrFittItem0 *item = MemberItem(i); item && DnSetHas(item->GetDnSet(), dn)) {
            dnOut = dn;
            return item;
        }
    if (TCatDztOrFittItem0 *item = closest(false, false))
        return item;
    // Last search by distance: the coDNUp and coDNDown limits are dropped so that a member is
    // still found.
    if (TCatDztOrFittItem0 *item = closest(false, true))
        return item;
    // Reached when no linked member has a nearest DN, so dnOut becomes KNoDn here although a
    // member is returned.
    for (int i = 0; i < count; ++i)
        if (TCatDztOrFittItem0 *item = MemberItem(i)) {
            dnOut = item->NearestDnDown(dn);
            return item;
        }
    dnOut = KNoDn;
    return nullptr;
}

TCatDztOrFittItem0 *TCatDztSeriesItem::GetMemberForDn(quint8 dn) const
{
    quint8 ignored = KNoDn;
    return GetMemberForDn(dn, ignored);
}

// Takes the first candidate whose rated flow reaches q, in row order and not by best fit, so the
// rows should run from small to large flows. With ratings 1, 2 and 3, a flow of 1.5 gives the
// second member; a flow of 5 gives the third, the last candidate seen. An undefined q also ends at
// the last candidate.
TCatDztOrFittItem0 *TCatDztSeriesItem::FindMemberForFlow(quint8 &dn, double q) const
{
    const int count = FMembers->Count();
    bool anySelectable = false;
    for (int i = 0; i < count && !anySelectable; ++i)
        anySelectable = MemberSelectable(i);
    TCatDztOrFittItem0 *answer = nullptr;
    for (int i = 0; i < count; ++i) {
        TCatDztOrFittItem0 *item = MemberItem(i);
        // Members that are not selectable are candidates only when the series has no selectable
        // one.
        if (!item || (anySelectable && !item->IsSelectable()))
            continue;
        answer = item;
        const double rated = item->GetMaxRatedFlow();
        if (!IsUndefinedReal(rated) && !IsUndefinedReal(q) && rated >= q)
            break;
    }
    // The chosen member picks the DN, and the caller's dn is overwritten. Without a candidate dn
    // stays as it was.
    if (answer)
        dn = answer->ChooseDn(nullptr, dn, q);
    return answer;
}

// ------------------------------------------------------------------ sizes

namespace {
// The union of a member value over the selectable members; over all when that is empty.
template <class F> quint32 UnionOverMembers(const TCatDztSeriesItem &series, F value)
{
    // Both unions are built in one pass. If the selectable members give 0x06 and all together
    // 0x0E, the answer is 0x06; if the selectable ones give 0, it is 0x0E.
    quint32 selectable = 0, all = 0;
    for (int i = 0; i < series.GetSubItemCount(); ++i)
        if (const TCatDztOrFittItem0 *item = series.MemberItem(i)) {
            const quint32 v = value(*item);
            all |= v;
            if (item->IsSelectable())
                selectable |= v;
        }
    return selectable ? selectable : all;
}
} // namespace

quint32 TCatDztSeriesItem::GetDnSet() const
{
    return UnionOverMembers(*this, [](const TCatDztOrFittItem0 &m) { return m.GetDnSet(); });
}

quint32 TCatDztSeriesItem::GetAllowedDnSet() const
{
    const quint32 set = UnionOverMembers(*this, [](const TCatDztOrFittItem0 &m) { return m.GetAllowedDnSet(); });
    // An empty allowed set would leave no DN to choose from, so the full DN set stands in for it.
    return set ? set : GetDnSet();
}

quint32 TCatDztSeriesItem::GetDnSetFor(quint8 dn1, quint8 dn2) const
{
    return UnionOverMembers(*this, [dn1, dn2](const TCatDztOrFittItem0 &m) { return m.GetDnSetFor(dn1, dn2); });
}

qint32 TCatDztSeriesItem::GetConn1Size(quint8 dn) const
{
    // GetMemberForDn also answers with a neighbouring DN, so the DN is first checked against the
    // set of the series. Without this a DN the series lacks would be passed on to some nearby
    // member.
    if (!DnSetHas(GetDnSet(), dn))
        return UndefInt;
    const TCatDztOrFittItem0 *member = GetMemberForDn(dn);
    return member ? member->GetConn1Size(dn) : UndefInt;
}

qint32 TCatDztSeriesItem::GetConn1SizeAny(quint8 dn) const
{
    if (!DnSetHas(GetDnSetFor(KNoDn, KNoDn), dn))
        return UndefInt;
    const TCatDztOrFittItem0 *member = GetMemberForDn(dn);
    return member ? member->GetConn1SizeAny(dn) : UndefInt;
}

qint32 TCatDztSeriesItem::GetConn2Size(quint8 dn) const
{
    const TCatDztOrFittItem0 *member = GetMemberForDn(dn);
    return member ? member->GetConn2Size(dn) : UndefInt;
}

// One member accepting the size is enough. Members are asked with show off and the lowest flag
// cleared; the caller's own flags and show go to FailEndCheck, once, after all linked members have
// refused. The other two connection checks work the same way.
bool TCatDztSeriesItem::CheckConn1Dn(double size, quint8 flags, bool show) const
{
    for (int i = 0; i < FMembers->Count(); ++i)
        if (const TCatDztOrFittItem0 *item = MemberItem(i); item && item->CheckConn1Dn(size, flags & ~1, false))
            return true;
    return FailEndCheck(QString::number(size), flags, show);
}

bool TCatDztSeriesItem::CheckConn2Dn(double size, quint8 dn1, quint8 flags, bool show) const
{
    for (int i = 0; i < FMembers->Count(); ++i)
        if (const TCatDztOrFittItem0 *item = MemberItem(i); item && item->CheckConn2Dn(size, dn1, flags & ~1, false))
            return true;
    return FailEndCheck(QString::number(size), flags, show);
}

bool TCatDztSeriesItem::CheckConn3Dn(double size, quint8 dn1, quint8 flags, bool show) const
{
    for (int i = 0; i < FMembers->Count(); ++i)
        if (const TCatDztOrFittItem0 *item = MemberItem(i); item && item->CheckConn3Dn(size, dn1, flags & ~1, false))
            return true;
    return FailEndCheck(QString::number(size), flags, show);
}

// ------------------------------------------------------------------ hydraulics

double TCatDztSeriesItem::GetKv(quint8 dn, double q) const
{
    if (GetcoCheckQrange()) {
        // FindMemberForFlow overwrites the DN it is given, and the member must then be asked at
        // that new DN, not at the caller's.
        quint8 chosen = dn;
        const TCatDztOrFittItem0 *member = FindMemberForFlow(chosen, q);
        return member ? member->GetKv(chosen, q) : UndefReal;
    }
    const TCatDztOrFittItem0 *member = GetMemberForDn(dn);
    // The member may lack the exact DN, so it is asked at its own nearest one.
    return member ? member->GetKv(member->NearestDnDown(dn), q) : UndefReal;
}

double TCatDztSeriesItem::PressureDropForFlow(quint8 dn, quint8 ignored, TCustomDatDztItem *item, double q) const
{
    if (GetcoCheckQrange()) {
        quint8 chosen = dn;
        const TCatDztOrFittItem0 *member = FindMemberForFlow(chosen, q);
        return member ? member->PressureDropForFlow(chosen, ignored, item, q) : UndefReal;
    }
    // Without the flow check the first member for the DN answers here, while PressureDropAt uses
    // the last one. SizeDatItem relies on this value as the reference drop from which it measures
    // the other members.
    const TCatDztOrFittItem0 *member = MemberItem(FirstMemberIndexForDn(dn));
    return member ? member->PressureDropForFlow(member->NearestDnDown(dn), ignored, item, q) : UndefReal;
}

double TCatDztSeriesItem::PressureDropAt(quint8 dn, qint32 position, qint32 ignored, TCustomDatDztItem *item,
                                         quint8 second, double q) const
{
    if (GetcoCheckQrange()) {
        quint8 chosen = dn;
        const TCatDztOrFittItem0 *member = FindMemberForFlow(chosen, q);
        return member ? member->PressureDropAt(chosen, position, ignored, item, second, q) : UndefReal;
    }
    // Takes the last member for the DN, the opposite end of the series from PressureDropForFlow.
    const TCatDztOrFittItem0 *member = MemberItem(LastMemberIndexForDn(dn));
    return member ? member->PressureDropAt(member->NearestDnDown(dn), position, ignored, item, second, q) : UndefReal;
}

// Goes through the members in row order until one can take dp. With dp 10000 and answers 4000,
// 12000 and 20000 the result is 12000; with dp 30000 it is 20000, the last answer. The result is 0
// when no member has the DN, and the last answer when dp is undefined.
double TCatDztSeriesItem::PressureDropToTake(quint8 dn, qint32 position, TCustomDatDztItem *item, bool dnFixed,
                                             double q, double dp) const
{
    double answer = 0;
    for (int i = 0; i < FMembers->Count(); ++i) {
        const TCatDztOrFittItem0 *member = MemberItem(i);
        // A fixed DN must be in the member's full set; a free one must be in its allowed set.
        if (!member || !DnSetHas(dnFixed ? member->GetDnSet() : member->GetAllowedDnSet(), dn))
            continue;
        dn = member->NearestDnDown(dn);
        answer = member->PressureDropToTake(dn, position, item, dnFixed, q, dp);
        if (!IsUndefinedReal(answer) && !IsUndefinedReal(dp) && answer >= dp)
            break;
    }
    return answer;
}

// Picks the member, places it with its DN in the item, then lets that member size itself, so the
// final catalogue item is the one the member returns. excess is both input and output: on return
// it holds what is left to be taken up.
TCatDztOrFittItem0 *TCatDztSeriesItem::SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                                   bool direction)
{
    if (!item || FMembers->Count() == 0)
        return this;
    // The item's extra drop is added back so that the members are compared against the whole
    // excess. It is taken off again after the new member and DN are set, because GetDpExtra is
    // then read for the new state.
    if (!IsUndefinedReal(excess))
        excess += item->GetDpExtra();
    quint8 dn = item->GetDnIndexPrim();
    // Must be worked out before the member is replaced. It is the baseline: a member uses up only
    // the drop it has beyond this one.
    const double dpRef = PressureDropForFlow(dn, 0, item, q);
    TCatDztOrFittItem0 *member = nullptr;
    if (GetcoCheckQrange()) {
        member = FindMemberForFlow(dn, q);
    } else {
        auto qualifies = [&](const TCatDztOrFittItem0 *m, bool selectableOnly) {
            // With an entered DN the member must have exactly that DN; otherwise its allowed set
            // is accepted too.
            return m && (!selectableOnly || m->IsSelectable()) &&
                   (DnSetHas(m->GetDnSet(), dn) || (!item->IsDnEntered() && DnSetHas(m->GetAllowedDnSet(), dn)));
        };
        // The second pass admits members that are not selectable and runs only if the first chose
        // none.
        for (bool selectableOnly : {true, false}) {
            TCatDztOrFittItem0 *lastVisited = nullptr;
            // Runs from the last member to the first and takes the first whose additional drop
            // fits. With excess 5000, reference 2000 and drops of 2000, 4000 and 9000, the third
            // needs 7000 more and is passed over; the second needs 2000, is chosen and leaves
            // 3000.
            for (int i = FMembers->Count() - 1; i >= 0 && !member; --i) {
                TCatDztOrFittItem0 *m = MemberItem(i);
                if (!qualifies(m, selectableOnly))
                    continue;
                lastVisited = m;
                const double dpm = m->PressureDropForFlow(m->NearestDnDown(dn), 0, item, q) - dpRef;
                // An undefined drop or excess fails this test, so the choice then falls to the
                // fallbacks below.
                if (!IsUndefinedReal(dpm) && !IsUndefinedReal(excess) && dpm <= excess) {
                    member = m;
                    excess -= dpm;
                }
            }
            // Without a member that takes up the excess, the first qualifying one stays chosen.
            if (!member && lastVisited && lastVisited == MemberItem(0))
                member = lastVisited;
            if (member)
                break;
        }
        // No member qualified by drop, so the DN alone decides and may change to one that the
        // member has.
        if (!member) {
            quint8 chosen = dn;
            member = GetMemberForDn(dn, chosen);
            dn = chosen;
        }
    }
    if (!member)
        return this;
    item->SetCatItem(member);
    item->SetDnIndex(member->NearestDnDown(dn));
    if (!IsUndefinedReal(excess))
        excess -= item->GetDpExtra();
    // The member may return another catalogue item than itself, so the result is stored again and
    // read back for the caller.
    item->SetCatItem(member->SizeDatItem(item, excess, q, mode, direction));
    return item->GetCatItem();
}

// ------------------------------------------------------------------ catalogue

void TCatDztSeriesItem::SetOwnerCat(TCustomCat *cat)
{
    // An owner once set is kept. A different cat passed later serves as the second catalogue for
    // the symbol look-up, and the rows are linked anew on each call.
    if (!GetOwnerCat())
        TCatDztItemCommon::SetOwnerCat(cat);
    TCustomCat *owner = GetOwnerCat();
    if (!owner)
        return;
    TCustomCat *other = cat ? cat : owner;
    for (int i = 0; i < FMembers->Count(); ++i) {
        TSeriesItem *row = GetMemberRow(i);
        if (!row)
            continue;
        row->SetSeries(this);
        TCatItem *found = ResolveSeriesMember(owner, other, row->GetSymbol());
        auto *item = dynamic_cast<TCatDztOrFittItem0 *>(found);
        // A series as a member could lead back to this one: it counts as not found.
        if (item && item->GetIsSeries())
            item = nullptr;
        // A null link is stored as well, so a row does not keep an item from an earlier look-up.
        row->SetCatItemLink(item);
        if (!item) {
            GetCurrentErrorsWriter()->AddErrorFmt(KMsgUnknownMember, {GetSymbol(), row->GetSymbol()});
            continue;
        }
        // Such an entry stays linked but gives the series neither its type nor its options.
        if (item->GetOption(KOptIndexEntry))
            continue;
        if (GetTyp() == 0 || IsUndefinedInt(GetTyp()))
            SetTyp(item->GetTyp());
        // Options are merged, so the series has an option as soon as one member has it. Nothing is
        // cleared here: an option that a former member brought in remains.
        SetOptions(GetOptions() | item->GetOptions());
        SetOptions2(GetOptions2() | item->GetOptions2());
        if (GetOption(KOptSeriesMember))
            item->SetOption(KOptSeriesMember, true);
    }
}

// The first linked member sets the type even if the series already had one, unlike SetOwnerCat,
// which fills in only a missing type.
void TCatDztSeriesItem::AfterAddToCat(TCustomCat *cat)
{
    TCatDztItemCommon::AfterAddToCat(cat);
    for (int i = 0; i < FMembers->Count(); ++i)
        if (const TCatDztOrFittItem0 *item = MemberItem(i)) {
            SetTyp(item->GetTyp());
            break;
        }
}

void TCatDztSeriesItem::Compact()
{
    TCatDztItemCommon::Compact();
    FMembers->Compact();
    // The type is cleared so that it is derived afresh from the remaining members. The links must
    // be renewed before AfterAddToCat, which reads the type through them.
    SetTyp(0);
    TCustomCat *owner = GetOwnerCat();
    SetOwnerCat(owner);
    AfterAddToCat(owner);
}

void TCatDztSeriesItem::Load(TObjectStream &stream)
{
    TCatDztItemCommon::Load(stream);
    SetPictureSymbol(stream.ReadString());
    // Loading replaces the rows, so those already present are freed first. The rows read are tied
    // to this series afterwards by AdoptMembers.
    FMembers->FreeAll();
    FMembers->Load(stream);
    AdoptMembers();
    const qint32 typ = GetTyp();
    // These types are always chosen by flow, whatever the stored options say.
    if (typ == 9 || typ == 10 || typ == 11)
        SetcoCheckQrange(true);
}

void TCatDztSeriesItem::Store(TObjectStream &stream)
{
    TCatDztItemCommon::Store(stream);
    stream.WriteString(GetPictureSymbol());
    FMembers->Store(stream);
}

// At this level the 16-bit form holds just the rows: no picture symbol is read, and the type does
// not switch on coCheckQrange.
void TCatDztSeriesItem::Load16(TObjectStream &stream)
{
    TCatDztItemCommon::Load16(stream);
    FMembers->FreeAll();
    FMembers->Load16(stream);
    AdoptMembers();
}

void TCatDztSeriesItem::Store16(TObjectStream &stream)
{
    const qint32 typ = GetTyp();
    // The mapped type is in place only while writing. The guard object restores the real type on
    // leaving the method, also when a write throws.
    SetTyp(MapTypeTo16(typ));
    struct TRestore {
        TCatDztSeriesItem &Item;
        qint32 Typ;
        ~TRestore() { Item.SetTyp(Typ); }
    } restore{*this, typ};
    TCatDztItemCommon::Store16(stream);
    FMembers->Store16(stream);
}

void TCatDztSeriesItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatDztItemCommon::CopyFieldsTo(target);
    auto &copy = static_cast<TCatDztSeriesItem &>(target);
    // The copy is passed along as the series its rows belong to, so that they do not refer back to
    // the source.
    copy.FMembers.CopyFrom(FMembers, &copy);
}

// ------------------------------------------------------------------ TCatDztManifold2Item

TCatDztManifold2Item::TCatDztManifold2Item()
    : FTop(std::make_unique<TSymbolAndDztCatItem>())
    , FBottom(std::make_unique<TSymbolAndDztCatItem>())
    , FPump(std::make_unique<TSymbolAndDztCatItem>())
    , FD_TopBoottomDist(UndefReal)
{
}

TCatDztManifold2Item::~TCatDztManifold2Item() = default;

namespace {
// The link is dropped before the symbol changes, so the part cannot go on pointing at the item of
// its former symbol. A value of " ab-1 " is kept as "AB-1".
void SetPartSymbol(TSymbolAndDztCatItem &part, const QString &value)
{
    part.SetCatItemLink(nullptr);
    part.SetSymbol(value.trimmed().toUpper());
}

// The part before a TAB.
QString BeforeTab(const QString &text)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}
} // namespace

QString TCatDztManifold2Item::GetTopManifoldSymbol() const { return FTop->GetSymbol(); }
void TCatDztManifold2Item::SetTopManifoldSymbol(const QString &value) { SetPartSymbol(*FTop, value); }
QString TCatDztManifold2Item::GetBottomManifoldSymbol() const { return FBottom->GetSymbol(); }
void TCatDztManifold2Item::SetBottomManifoldSymbol(const QString &value) { SetPartSymbol(*FBottom, value); }
QString TCatDztManifold2Item::GetPumpModuleSymbol() const { return FPump->GetSymbol(); }
void TCatDztManifold2Item::SetPumpModuleSymbol(const QString &value) { SetPartSymbol(*FPump, value); }

double TCatDztManifold2Item::GetTopBoottomDist() const
{
    // The default applies to readers of the property only. Store and CopyFieldsTo use the field
    // itself, so an undefined distance stays undefined.
    return IsUndefinedReal(FD_TopBoottomDist) ? 0.3 : FD_TopBoottomDist;
}

TCatDztOrFittItem0 *TCatDztManifold2Item::GetTopManifold() const
{
    // Null both when no item is linked and when the item is of another kind, so callers need a
    // single test.
    return dynamic_cast<TCatDztOrFittItem0 *>(FTop->GetItem());
}

TCatDztOrFittItem0 *TCatDztManifold2Item::GetBottomManifold() const
{
    return dynamic_cast<TCatDztOrFittItem0 *>(FBottom->GetItem());
}

TCatDztOrFittItem0 *TCatDztManifold2Item::GetPumpModule() const
{
    return dynamic_cast<TCatDztOrFittItem0 *>(FPump->GetItem());
}

QString TCatDztManifold2Item::GetTopManifoldDisplaySymbol() const
{
    const TCatDztOrFittItem0 *item = GetTopManifold();
    // An unresolved part still shows its entered symbol instead of nothing.
    return item ? item->GetDisplaySymbol() : GetTopManifoldSymbol();
}

QString TCatDztManifold2Item::GetBottomManifoldDisplaySymbol() const
{
    const TCatDztOrFittItem0 *item = GetBottomManifold();
    return item ? item->GetDisplaySymbol() : GetBottomManifoldSymbol();
}

// The top part alone decides, and without one the answer is false. The test against this keeps a
// manifold that names itself as its top part from calling itself without end. The next three
// methods follow the same rule.
bool TCatDztManifold2Item::GetSupportsHeating() const
{
    const TCatDztOrFittItem0 *top = GetTopManifold();
    return top && top != this && top->GetSupportsHeating();
}

bool TCatDztManifold2Item::GetSupportsCooling() const
{
    const TCatDztOrFittItem0 *top = GetTopManifold();
    return top && top != this && top->GetSupportsCooling();
}

bool TCatDztManifold2Item::GetSupportsWaterSupply() const
{
    const TCatDztOrFittItem0 *top = GetTopManifold();
    return top && top != this && top->GetSupportsWaterSupply();
}

bool TCatDztManifold2Item::GetSupportsFireProtection() const
{
    const TCatDztOrFittItem0 *top = GetTopManifold();
    return top && top != this && top->GetSupportsFireProtection();
}

// The top part answers if it is usable, then the bottom one. Bit 31 is cleared, so 0x80000006
// becomes 0x00000006; with no usable part all 31 lower bits are set and the set restricts nothing.
quint32 TCatDztManifold2Item::GetDnSet() const
{
    // A part naming a two-part manifold is not asked: it could lead back here.
    if (const TCatDztOrFittItem0 *top = GetTopManifold(); top && !dynamic_cast<const TCatDztManifold2Item *>(top))
        return top->GetDnSet() & 0x7FFFFFFF;
    if (const TCatDztOrFittItem0 *bottom = GetBottomManifold();
        bottom && !dynamic_cast<const TCatDztManifold2Item *>(bottom))
        return bottom->GetDnSet() & 0x7FFFFFFF;
    return 0x7FFFFFFF;
}

qint32 TCatDztManifold2Item::GetConn1Size(quint8 dn) const
{
    if (const TCatDztOrFittItem0 *top = GetTopManifold(); top && !dynamic_cast<const TCatDztManifold2Item *>(top))
        return top->GetConn1Size(dn);
    if (const TCatDztOrFittItem0 *bottom = GetBottomManifold();
        bottom && !dynamic_cast<const TCatDztManifold2Item *>(bottom))
        return bottom->GetConn1Size(dn);
    // Without a usable part the size is 0, not UndefInt as for a series.
    return 0;
}

// Reads the fields in the order in which Store writes them, so a change in one needs the same
// change in the other.
void TCatDztManifold2Item::Load(TObjectStream &stream)
{
    TCatDztItemCommon::Load(stream);
    SetPictureSymbol(stream.ReadString());
    SetBlockForDiagramSymbol(stream.ReadString());
    SetBlockForPlanSymbol(stream.ReadString());
    SetOptions(stream.ReadCardinal());
    SetOptions2(stream.ReadCardinal());
    // Text after a TAB is discarded, so "AB", a TAB and a name leave the symbol "AB".
    SetPartSymbol(*FTop, BeforeTab(stream.ReadString()));
    SetPartSymbol(*FBottom, BeforeTab(stream.ReadString()));
    // When the symbol is not read, the part is still set to empty, so a reused object does not
    // keep its earlier pump module.
    SetPartSymbol(*FPump, stream.ReadIndex() >= -1 ? stream.ReadString() : QString());
    FD_TopBoottomDist = stream.ReadDouble();
}

void TCatDztManifold2Item::Store(TObjectStream &stream)
{
    TCatDztItemCommon::Store(stream);
    stream.WriteString(GetPictureSymbol());
    stream.WriteString(GetBlockForDiagramSymbol());
    stream.WriteString(GetBlockForPlanSymbol());
    stream.WriteCardinal(GetOptions());
    stream.WriteCardinal(GetOptions2());
    stream.WriteString(GetTopManifoldSymbol());
    stream.WriteString(GetBottomManifoldSymbol());
    stream.WriteString(GetPumpModuleSymbol());
    stream.WriteDouble(FD_TopBoottomDist);
}

void TCatDztManifold2Item::CopyFieldsTo(TStreamableObject &target)
{
    TCatDztItemCommon::CopyFieldsTo(target);
    auto &copy = static_cast<TCatDztManifold2Item &>(target);
    // Only symbols are copied. SetPartSymbol leaves the links of the copy empty, so it does not
    // take over the items linked in the source.
    SetPartSymbol(*copy.FTop, GetTopManifoldSymbol());
    SetPartSymbol(*copy.FBottom, GetBottomManifoldSymbol());
    SetPartSymbol(*copy.FPump, GetPumpModuleSymbol());
    copy.FD_TopBoottomDist = FD_TopBoottomDist;
}
