/*
 * Makes a series answer as one radiator, though it holds only rows that link to radiators or to
 * further series. Questions about connections, valves and dimensions of a row go to the first
 * radiator found down the chain of first members, while the smallest and largest dimensions are
 * taken over the radiators of all nested series. SetOwnerCat must have bound the rows to catalogue
 * items before these answers mean anything; it also refuses members that lead back to the series
 * and takes type, producer and flags from the others. SelectSize asks the members in turn and
 * returns the first full match or else the nearest candidate.
 */
#include "rooms/radiators/CatRadiatorsSeriesItem.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <limits>

ZRG_STREAM_CLASS(TCatRadiatorsSeriesItem, TCatRadiatorItem0, 305)

namespace {

Q_LOGGING_CATEGORY(lcRadiatorCatalogue, "zrg.catalogue")

bool Defined(double v) { return !IsUndefinedReal(v) && std::isfinite(v); }

// The series whose size choice is running, innermost last: a member leading back to one of them
// is not asked again.
std::vector<const TCatRadiatorsSeriesItem *> &ActiveSelections()
{
    // One list shared by all series objects, because a nested series must see which outer series
    // are already choosing. SelectSize adds itself on entry and takes itself off on every way out.
    static std::vector<const TCatRadiatorsSeriesItem *> active;
    return active;
}

// Radiator types whose series ignore the height limit.
bool IgnoresHeightLimit(qint32 typ)
{
    switch (typ) {
    case 6:
    case 15:
    case 16:
    case 17:
    case 18:
    case 21:
    case 22: return true;
    default: return false;
    }
}

} // namespace

TCatRadiatorsSeriesItem::TCatRadiatorsSeriesItem() = default;

TCatRadiatorsSeriesItem::~TCatRadiatorsSeriesItem() = default;

qint32 TCatRadiatorsSeriesItem::MemberCount() const { return FMembers.Count(); }

TSeriesItem *TCatRadiatorsSeriesItem::Member(qint32 index) const { return FMembers.Row(index); }

TCatRadiatorItem0 *TCatRadiatorsSeriesItem::MemberItem(qint32 index) const
{
    // Gives none for a row without a radiator or series, which the callers below test for.
    // FirstRadiator asks for index 0 even in an empty series, so an index past the end has to give
    // none too.
    return FMembers.LinkedAs<TCatRadiatorItem0>(index);
}

TLinesItem *TCatRadiatorsSeriesItem::GetSubItem(qint32 index) const { return Member(index); }

void TCatRadiatorsSeriesItem::PutMember(qint32 index, TSeriesItem *row) { FMembers.Insert(this, index, row); }

void TCatRadiatorsSeriesItem::DeleteMember(qint32 index) { FMembers.Delete(index); }

// Walks the nested series breadth first, with the list of seen series doubling as the queue, so a
// ring of series ends the walk instead of repeating it. The starting series is not compared at the
// outset: asking a series whether it reaches itself is true only when some member leads back to
// it.
bool TCatRadiatorsSeriesItem::Reaches(const TCatRadiatorItem0 *item) const
{
    std::vector<const TCatRadiatorsSeriesItem *> seen{this};
    // Indexed access is needed here, since push_back in the loop may move the vector's storage and
    // would invalidate iterators.
    for (size_t next = 0; next < seen.size(); ++next)
        for (qint32 i = 0; i < seen[next]->MemberCount(); ++i) {
            const TCatRadiatorItem0 *member = seen[next]->MemberItem(i);
            if (!member)
                continue;
            if (member == item)
                return true;
            if (const auto *series = dynamic_cast<const TCatRadiatorsSeriesItem *>(member))
                if (std::find(seen.begin(), seen.end(), series) == seen.end())
                    seen.push_back(series);
        }
    return false;
}

// Follows only the member at index 0 of each series: if A starts with series B and B starts with
// radiator R, the answer is R. When that first row has no item, or the chain returns to a series
// already visited, the result is none, even if later rows hold radiators.
TCatRadiatorItem *TCatRadiatorsSeriesItem::FirstRadiator() const
{
    std::vector<const TCatRadiatorsSeriesItem *> seen;
    const TCatRadiatorsSeriesItem *series = this;
    while (series) {
        if (std::find(seen.begin(), seen.end(), series) != seen.end())
            return nullptr;
        seen.push_back(series);
        TCatRadiatorItem0 *first = series->MemberItem(0);
        if (auto *radiator = dynamic_cast<TCatRadiatorItem *>(first))
            return radiator;
        series = dynamic_cast<const TCatRadiatorsSeriesItem *>(first);
    }
    return nullptr;
}

// Appends to the list without clearing it. Each nested series is expanded once, but a radiator
// that is a member of two series is listed twice, which does no harm to a minimum or maximum. The
// pointers stay owned elsewhere.
void TCatRadiatorsSeriesItem::CollectRadiators(std::vector<TCatRadiatorItem *> &radiators) const
{
    std::vector<const TCatRadiatorsSeriesItem *> seen{this};
    for (size_t next = 0; next < seen.size(); ++next)
        for (qint32 i = 0; i < seen[next]->MemberCount(); ++i) {
            TCatRadiatorItem0 *member = seen[next]->MemberItem(i);
            if (const auto *series = dynamic_cast<const TCatRadiatorsSeriesItem *>(member)) {
                if (std::find(seen.begin(), seen.end(), series) == seen.end())
                    seen.push_back(series);
            } else if (auto *radiator = dynamic_cast<TCatRadiatorItem *>(member)) {
                radiators.push_back(radiator);
            }
        }
}

// ---- answers of the first radiator

qint32 TCatRadiatorsSeriesItem::GetDefConn() const
{
    const TCatRadiatorItem *first = FirstRadiator();
    return first ? first->GetDefConn() : UndefInt;
}

bool TCatRadiatorsSeriesItem::GetMirrorDZT() const
{
    // An empty series answers with its own inherited value; once it has rows, the first radiator
    // decides, and false stands for rows that lead to no radiator.
    if (MemberCount() == 0)
        return TCatRadiatorItem0::GetMirrorDZT();
    const TCatRadiatorItem *first = FirstRadiator();
    return first && first->GetMirrorDZT();
}

qint32 TCatRadiatorsSeriesItem::GetConnVariants() const
{
    const TCatRadiatorItem *first = FirstRadiator();
    return first ? first->GetConnVariants() : 0;
}

QString TCatRadiatorsSeriesItem::GetDztSymbol() const
{
    const TCatRadiatorItem *first = FirstRadiator();
    return first ? first->GetDztSymbol() : QString();
}

quint32 TCatRadiatorsSeriesItem::GetKvDnRows() const
{
    const TCatRadiatorItem *first = FirstRadiator();
    return first ? first->GetKvDnRows() : 0;
}

// The row number is passed on unchanged, so it counts the size rows of the first radiator and not
// the members of the series. Without a radiator the result is undefined.
#define ZRG_FIRST_RADIATOR_ROW(Name)                                                                                  \
    double TCatRadiatorsSeriesItem::Name(qint32 row) const                                                            \
    {                                                                                                                 \
        const TCatRadiatorItem *first = FirstRadiator();                                                              \
        return first ? first->Name(row) : UndefReal;                                                                  \
    }
ZRG_FIRST_RADIATOR_ROW(GetLength)
ZRG_FIRST_RADIATOR_ROW(GetDepth)
ZRG_FIRST_RADIATOR_ROW(GetHeight)
ZRG_FIRST_RADIATOR_ROW(GetNetLength)
ZRG_FIRST_RADIATOR_ROW(GetConnectionSpacing)
#undef ZRG_FIRST_RADIATOR_ROW

double TCatRadiatorsSeriesItem::GetBeta3(qint32 variant) const
{
    // Falls back to 1.0, a neutral factor, where the other real values fall back to undefined.
    const TCatRadiatorItem *first = FirstRadiator();
    return first ? first->GetBeta3(variant) : 1.0;
}

bool TCatRadiatorsSeriesItem::HasConnVariant(qint32 variant) const
{
    const TCatRadiatorItem *first = FirstRadiator();
    return first && first->HasConnVariant(variant);
}

double TCatRadiatorsSeriesItem::GetKv(quint8 dnIndex, qint32 row, qint32 variant) const
{
    const TCatRadiatorItem *first = FirstRadiator();
    return first ? first->GetKv(dnIndex, row, variant) : UndefReal;
}

TCatItem *TCatRadiatorsSeriesItem::GetBuiltInValve() const
{
    const TCatRadiatorItem *first = FirstRadiator();
    return first ? first->GetBuiltInValve() : nullptr;
}

// ---- over all members

#define ZRG_OVER_RADIATORS(Name, Better)                                                                              \
    double TCatRadiatorsSeriesItem::Name() const                                                                      \
    {                                                                                                                 \
        std::vector<TCatRadiatorItem *> radiators;                                                                    \
        CollectRadiators(radiators);                                                                                  \
        double result = UndefReal;                                                                                    \
        for (const TCatRadiatorItem *radiator : radiators) {                                                          \
            const double v = radiator->Name();                                                                        \
            if (Defined(v) && (!Defined(result) || v Better result))                                                  \
                result = v;                                                                                           \
        }                                                                                                             \
        return result;                                                                                                \
    }
// Undefined and non-finite values are passed over, so one incomplete radiator does not spoil the
// result: maximum lengths of 2.0, undefined and 3.0 give 3.0. The result is undefined only when no
// radiator has a usable value.
ZRG_OVER_RADIATORS(GetMinLength, <)
ZRG_OVER_RADIATORS(GetMinHeight, <)
ZRG_OVER_RADIATORS(GetMinDepth, <)
ZRG_OVER_RADIATORS(GetMaxLength, >)
ZRG_OVER_RADIATORS(GetMaxHeight, >)
ZRG_OVER_RADIATORS(GetMaxDepth, >)
#undef ZRG_OVER_RADIATORS

// ---- size choice

TCatRadiatorItem *TCatRadiatorsSeriesItem::SelectSize(qint32 &row, double &Q, double Ts, double ti, double G,
                                                      double Qreq, double beta, double Lmax, double Hmax,
                                                      quint8 &status)
{
    // A series met again inside its own size choice returns none, which the outer call treats as a
    // member without an offer. This return comes before the push, so nothing is popped for it.
    auto &active = ActiveSelections();
    if (std::find(active.begin(), active.end(), this) != active.end())
        return nullptr;
    active.push_back(this);
    // The destructor removes the entry on every later return. Nested calls finish before the outer
    // one, so the last entry is the one added here.
    struct TPop {
        ~TPop() { ActiveSelections().pop_back(); }
    } pop;

    // The answer of one member with its distances from the demand: dQ is output minus Qreq, dL
    // length minus Lmax. An output of 960 for a demand of 1000 gives dQ = -40; a length of 1.2
    // with Lmax 1.0 gives dL = 0.2.
    struct TCandidate {
        TCatRadiatorItem *Item = nullptr;
        qint32 Row = UndefInt;
        double Q = UndefReal;
        quint8 Status = rssTooSmall;
        double dQ = 0;
        double dL = 0;
    };
    // Heights in whole millimetres; an undefined height counts as fitting.
    auto heightMM = [](const TCatRadiatorItem0 *member) {
        // Rounding to whole millimetres lets heights that differ only by floating-point noise
        // compare as equal. A nested series is judged by the height of its first radiator. The -1
        // for an undefined height lies below every limit from zero up, so such a member passes.
        const double h = member->GetHeight(UndefInt);
        return Defined(h) ? std::nearbyint(1000 * h) : -1.0;
    };
    const bool hasHmax = Defined(Hmax);
    const double hmaxMM = hasHmax ? std::nearbyint(1000 * Hmax) : 0;
    const qint32 count = MemberCount();
    qint32 start = 0;
    // Finds where the search begins: the earliest member of the height group that is last among
    // those within the limit. With heights 300, 600, 600, 900 and a limit of 600, index 3 is
    // skipped, index 2 sets the reference, index 1 has the same height and index 0 ends the loop,
    // so start is 1. The exempt types keep start at 0 and so also try the earlier, lower members.
    if (hasHmax && !IgnoresHeightLimit(GetTyp())) {
        bool haveReference = false;
        double reference = 0;
        for (qint32 i = count - 1; i >= 0; --i) {
            const TCatRadiatorItem0 *member = MemberItem(i);
            // Unlinked and too tall members are skipped without ending the group, so they may
            // stand between members of equal height.
            if (!member || heightMM(member) > hmaxMM)
                continue;
            const double h = heightMM(member);
            if (!haveReference) {
                haveReference = true;
                reference = h;
                start = i;
            } else if (h == reference) {
                start = i;
            } else {
                break;
            }
        }
    }

    TCandidate kept, tooLong, result;
    bool haveKept = false, haveTooLong = false, done = false;
    double tooLongDL = 2147483647.0;
    qint32 evaluated = 0;
    auto evaluate = [&](qint32 i) {
        TCatRadiatorItem0 *member = MemberItem(i);
        if (!member)
            return;
        TCandidate c;
        // The member writes into the candidate's own fields, so a rejected offer never reaches the
        // caller's row, Q and status.
        c.Item = member->SelectSize(c.Row, c.Q, Ts, ti, G, Qreq, beta, Lmax, Hmax, c.Status);
        if (!c.Item)
            return;
        ++evaluated;
        // The first member that meets the demand, or has none to meet, ends the search; member
        // order therefore decides between several that fit.
        if (c.Status == rssFound || c.Status == rssNoRequirement) {
            result = c;
            done = true;
            return;
        }
        // Infinities stand for unknown values so that they lose comparisons: an unknown output
        // counts as the largest shortfall, and an unknown length can neither win as the shorter
        // one nor enter the too-long choice below.
        c.dQ = Defined(c.Q) && Defined(Qreq) ? c.Q - Qreq : -std::numeric_limits<double>::infinity();
        const double length = c.Item->GetLength(c.Row);
        c.dL = !Defined(length) ? std::numeric_limits<double>::infinity() : Defined(Lmax) ? length - Lmax : length;
        // A shortfall replaces the kept candidate when it is smaller, or when it is under 5 % of
        // Qreq and the radiator is shorter. A surplus replaces any shortfall, a larger surplus or
        // a longer radiator. For Qreq 1000, an output of 960 replaces 900; 955 then replaces 960
        // only if shorter, its shortfall being 4.5 %; 1100 replaces either.
        const bool replace = !haveKept
                             || (c.dQ < 0
                                 && (c.dQ > kept.dQ || (Qreq != 0 && std::fabs(c.dQ) / Qreq < 0.05 && c.dL < kept.dL)))
                             || (c.dQ >= 0 && (c.dQ < kept.dQ || kept.dQ < 0 || (c.dQ > 0 && c.dL < kept.dL)));
        if (replace) {
            kept = c;
            haveKept = true;
        }
        // Kept apart from the best by output: among the too long offers this one exceeds the
        // length limit least, and the earlier one stays on a tie.
        if (c.Status == rssTooLong && c.dL < tooLongDL) {
            tooLong = c;
            haveTooLong = true;
            tooLongDL = c.dL;
        }
    };
    // The first pass asks only members within the height limit. Without a limit hmaxMM is 0 and
    // the pass is left out.
    if (hmaxMM > 0)
        for (qint32 i = start; i < count && !done; ++i)
            if (const TCatRadiatorItem0 *member = MemberItem(i); member && heightMM(member) <= hmaxMM)
                evaluate(i);
    // Runs when no member has offered anything so far, either because there was no height limit or
    // because none of the fitting members gave an item. Height is no longer tested, but members
    // before start stay excluded.
    if (evaluated == 0) {
        haveKept = haveTooLong = false;
        tooLongDL = 2147483647.0;
        for (qint32 i = start; i < count && !done; ++i)
            evaluate(i);
    }
    // With no offer at all the function returns none and leaves row, Q and status as the caller
    // set them.
    if (!done) {
        if (!haveKept)
            return nullptr;
        // If the best candidate by output is too long anyway, the one with the smallest excess
        // length is given instead.
        result = kept.Status == rssTooLong && haveTooLong ? tooLong : kept;
    }
    row = result.Row;
    Q = result.Q;
    status = result.Status;
    return result.Item;
}

// ---- catalogue

void TCatRadiatorsSeriesItem::SetOwnerCat(TCustomCat *cat)
{
    // The inherited call is made only while there is no owner, so a series keeps its first one. A
    // different catalogue given later is still handed to Bind, and the rows are bound again on
    // each call.
    if (!GetOwnerCat())
        TCatRadiatorItem0::SetOwnerCat(cat);
    TCustomCat *owner = GetOwnerCat();
    if (!owner)
        return;
    // The callback decides on each row's item: the item it returns is the accepted link, and none
    // refuses it. Items that are neither a radiator nor a series fail the cast and are refused as
    // well.
    FMembers.Bind(this, owner, cat ? cat : owner, [this](TSeriesItem &row, TCatItem *item) -> TCatItem * {
        auto *member = dynamic_cast<TCatRadiatorItem0 *>(item);
        if (member) {
            const auto *series = dynamic_cast<const TCatRadiatorsSeriesItem *>(member);
            // Both the direct case, the series as its own member, and a ring through nested series
            // are caught here. Reaches stops at visited series, so it ends even if other rings
            // exist below the member.
            if (member == this || (series && series->Reaches(this))) {
                qCWarning(lcRadiatorCatalogue).noquote()
                    << QStringLiteral("Catalogue data error: the member %1 of the radiator series %2 leads back to "
                                      "the series; the member is dropped.")
                           .arg(row.GetSymbol(), GetSymbol());
                member = nullptr;
            }
        }
        // Index entries are accepted as members but pass nothing on to the series.
        if (member && !member->GetOption(KOptIndexEntry)) {
            // The type comes from the first member that has one and then stays, whereas the
            // producer is overwritten by each member, so the last one counts. Flags are combined:
            // members with flags 1 and 4 give 5, and no bit is cleared here.
            if (GetTyp() == 0 || IsUndefinedInt(GetTyp()))
                SetTyp(member->GetTyp());
            SetProducer(member->GetProducer());
            SetRadFlags(GetRadFlags() | member->GetRadFlags());
            if (GetOption(KOptSeriesMember))
                member->SetOption(KOptSeriesMember, true);
        }
        return member;
    });
    // Has to follow Bind, since only then is it known which rows were refused or found no item.
    FMembers.DropUnlinked();
}

void TCatRadiatorsSeriesItem::Compact()
{
    TCatRadiatorItem0::Compact();
    Members().Compact();
    // Resetting the type lets SetOwnerCat take it afresh from the remaining members; a type left
    // in place would block that. Without an owning catalogue nothing is bound.
    SetTyp(0);
    TCustomCat *owner = GetOwnerCat();
    SetOwnerCat(owner);
    AfterAddToCat(owner);
}

void TCatRadiatorsSeriesItem::Load(TObjectStream &stream)
{
    // The inherited part comes before the member rows, in the same order as Store writes them; a
    // change to one needs the same change in the other.
    TCatRadiatorItem0::Load(stream);
    FMembers.Load(stream, this);
}

void TCatRadiatorsSeriesItem::Store(TObjectStream &stream)
{
    TCatRadiatorItem0::Store(stream);
    FMembers.Store(stream);
}

void TCatRadiatorsSeriesItem::Load16(TObjectStream &stream)
{
    TCatRadiatorItem0::Load16(stream);
    FMembers.Load16(stream, this);
    // Set after the inherited load, so a series read from this format is visible whatever that
    // load left behind.
    SetVisible(true);
}

void TCatRadiatorsSeriesItem::Store16(TObjectStream &stream)
{
    TCatRadiatorItem0::Store16(stream);
    FMembers.Store16(stream);
}

void TCatRadiatorsSeriesItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatRadiatorItem0::CopyFieldsTo(target);
    // The cast is unchecked: the target must be a series of this class. The rows are copied with
    // the target passed along as their new series.
    auto &t = static_cast<TCatRadiatorsSeriesItem &>(target);
    t.FMembers.CopyFrom(FMembers, &t);
}
