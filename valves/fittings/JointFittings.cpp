/*
 * Works out which fittings join two ends of given connection type and size, and adds them to
 * fitting lists. A joint is a recursion: TJoint::Step picks a connector for the pair of types,
 * places it and calls itself for the ends of the placed fitting until each meets its neighbour
 * with nothing between. JoinPipes, JoinFittingEndToPipe, JoinFittingEnds and JoinThroughFitting
 * reduce pipes, fitting ends and tees to such joints. The step count lives in the pipe and
 * AddJointFittings resets it; failures are left in LastCheckResult.
 */
#include "valves/fittings/JointFittings.h"

#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatPipeItem.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/PipeSeams.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/fittings/DataFittItems.h"
#include "valves/items/CatDztOrFittItem0.h"

#include <memory>
#include <optional>
#include <utility>

namespace {

// The joint cannot be made (level 1).
constexpr qint32 KMsgNoJoint = 67685;
// Index of an absent size. Step takes it as nothing to join, not as an error.
constexpr quint8 KNo = 255;
// Step limit of one joint: connectors whose ends keep needing further connectors, or order numbers
// that refer in a circle, would otherwise never finish. The 101st step fails.
constexpr int KMaxSteps = 100;

// Connector items of the pipe, in their stored order.
enum TConnector : int {
    // The values are positions handed to GetConnItem, so inserting or moving a name makes the
    // rules fetch other connectors.
    ConnGwGw, ConnGwRedGw, ConnGzGz, ConnGzRedGz, ConnGwRedGz, ConnGzRedGw, ConnGwF, ConnGzF,
    ConnMwMw, ConnMwRedMw, ConnMzMz, ConnMzRedMz, ConnMwRedMz, ConnMzRedMw, ConnMwF, ConnMzF,
    ConnDzDz, ConnDzRedDz, ConnDwDw, ConnDwRedDw, ConnDzGw, ConnDzGz, ConnDzGwRoz, ConnDzGzRoz,
    ConnDzF, ConnDwRedDz, ConnDzRedDw, ConnDzMw, ConnDzMz, ConnDzMwRoz, ConnDzMzRoz
};

// Connection type codes.
constexpr qint32 tDZ = 0, tDW = 5, tP = 10, tS = 15, tAG = 100, tIG = 105, tGZE = 110, tGWE = 115, tF10 = 120,
                 tMA = 200, tMI = 205, tCuDZ = 220, tCuDW = 225;

// Step sorts each pair by type code and tests it in that direction, so the numeric order of the
// codes matters: pipe kinds lie below threads, threads below flanges, flanges below metric ends.
bool IsPipeKind(qint32 t) { return t == tDZ || t == tDW || t == tP || t == tS; }
bool IsMale(qint32 t) { return t == tAG || t == tGZE; }
bool IsFemale(qint32 t) { return t == tIG || t == tGWE; }
bool IsFlange(qint32 t) { return t == 120 || t == 125 || t == 130; }
bool IsThreadFlangeOrMetric(qint32 t) { return IsMale(t) || IsFemale(t) || IsFlange(t) || t == tMA || t == tMI; }

// The type decides how size is read: a row of the pipe's DN table for pipe sizes, a thread size
// for metric ends, otherwise a standard nominal index, which gives an empty text when it has no
// DN.
QString SizeText(const TCatPipeItem &pipe, qint32 type, quint8 size)
{
    switch (ConnKindOf(type)) {
    case TConnKind::ckPipeSize: return pipe.GetDnText(size, true);
    case TConnKind::ckMetric: return FormatMetricThread(size, true);
    default: break;
    }
    const qint32 dn = GetNominalDn(size);
    return IsUndefinedInt(dn) ? QString() : QString::number(dn);
}

QString EndText(const TCatPipeItem &pipe, qint32 type, quint8 size)
{
    return ConnTypeCaption(type) + QLatin1Char(' ') + SizeText(pipe, type, size);
}

// Answers false so that a rule can report and leave in one statement. Fittings listed by earlier
// steps stay in the list.
bool Fail(const QString &parameter)
{
    LastCheckResult().SetMessage(vkString, KMsgNoJoint, {parameter});
    return false;
}

// One request over one pipe: the list it fills and the state of its fittings.
class TJoint {
public:
    TJoint(TCatPipeItem &pipe, TFittItems &list, qint32 state)
        : Pipe(pipe)
        , List(list)
        , State(state)
    {
    }

    bool Step(qint32 typeA, qint32 typeB, quint8 sizeA, quint8 sizeB, TCatDztOrFittItem0 *preset, quint16 flags);

private:
    using TPlaced = std::unique_ptr<TDataFittItem>;

    TCatDztOrFittItem0 *Connector(int index) const
    {
        // Null when the slot holds no item of this class, so the result has to be checked before
        // use.
        return dynamic_cast<TCatDztOrFittItem0 *>(Pipe.GetConnItem(index));
    }
    // The fitting for a rule: the preset, else the connector for equal or different sizes.
    TCatDztOrFittItem0 *Choose(TCatDztOrFittItem0 *preset, int equal, int differ, bool same) const
    {
        return preset ? preset : Connector(same ? equal : differ);
    }
    // A placed fitting of the item, its end 1 from A and end 2 from B (reversed: the other way).
    TPlaced Place(TCatDztOrFittItem0 *item, qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB, bool reversed) const;
    // The item an order number "> symbol" of the placed fitting names; the fitting's own item when
    // it has none; none when the named item is found nowhere.
    TCatDztOrFittItem0 *Redirection(const TDataFittItem &placed, bool &redirected) const;
    // Places the item unless its order number names another one: then that item takes the step
    // (Done: its answer, a failure when it is found nowhere) and nothing is placed. No item is a
    // failure.
    TPlaced PlaceFollowing(TCatDztOrFittItem0 *item, qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB,
                           bool reversed, const QString &failure, std::optional<bool> &done);
    // Places the item, follows an order-number reference and joins the fitting's two ends.
    bool PlaceAndJoin(TCatDztOrFittItem0 *item, qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB, bool reversed,
                      bool endsFirst, const QString &failure);
    bool JoinEnds(TPlaced placed, qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB, bool reversed, bool endsFirst,
                  const QString &failure);
    bool EndStep(const TDataFittItem &placed, int end, qint32 type, quint8 size);
    // The list takes ownership and keeps even fittings it does not list, so a raw pointer taken
    // before this call stays usable after it.
    bool Add(TPlaced placed) { return List.AddFitting(&Pipe, placed.release(), FittFlags::Plain); }
    // A pipe kind against a thread or metric end: the first connector, replaced by the second
    // one when the test on the fitting's thread end says so (only without a preset).
    bool PipeToThread(qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB, TCatDztOrFittItem0 *preset,
                      quint16 flags, int first, int firstRoz, int second, int secondRoz, bool replaceWhenSmaller,
                      const QString &failure);
    bool DwRule(qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB, TCatDztOrFittItem0 *item,
                const QString &failure);
    bool PipeToFlange(qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB, TCatDztOrFittItem0 *preset,
                      const QString &failure);
    // For such a pipe the thread and flange rules replace the pipe end by a male thread tAG and
    // start a new step with it.
    bool JoinedByThread() const { return Pipe.GetPipesConn() == 0 || Pipe.GetPipesConn() == 7; }

    TCatPipeItem &Pipe;
    TFittItems &List;
    qint32 State;
};

// End 1 is set before end 2, and each is fitted to the ends already set, so exchanging the two
// calls could select another catalogue row. Reversing swaps local copies only; A and B keep their
// meaning for the caller.
TJoint::TPlaced TJoint::Place(TCatDztOrFittItem0 *item, qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB,
                              bool reversed) const
{
    auto placed = std::make_unique<TDataFittItem>(State, 1, item);
    if (reversed) {
        std::swap(typeA, typeB);
        std::swap(sizeA, sizeB);
    }
    placed->SetEndDnFromPipe(&Pipe, 1, sizeA, typeA);
    placed->SetEndDnFromPipe(&Pipe, 2, sizeB, typeB);
    return placed;
}

// Has two outcomes: either done is set and the caller must return it, or done stays empty and the
// returned fitting is not null.
TJoint::TPlaced TJoint::PlaceFollowing(TCatDztOrFittItem0 *item, qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB,
                                       bool reversed, const QString &failure, std::optional<bool> &done)
{
    if (!item) {
        done = Fail(failure);
        return nullptr;
    }
    TPlaced placed = Place(item, typeA, sizeA, typeB, sizeB, reversed);
    bool redirected = false;
    if (TCatDztOrFittItem0 *target = Redirection(*placed, redirected); redirected) {
        // The target becomes the preset of a new step with A and B in the caller's order. That
        // step is counted, so references in a circle end at KMaxSteps.
        done = target ? Step(typeA, typeB, sizeA, sizeB, target, JointFlags::Ordinary) : Fail(failure);
        return nullptr;
    }
    return placed;
}

// An order number "> K12" names the symbol K12. If that is the item's own symbol, the search goes
// everywhere; otherwise an item with an owner pipe is sought through the catalogue hook, and one
// without in this pipe. The redirected flag tells a missing target from an ordinary fitting.
TCatDztOrFittItem0 *TJoint::Redirection(const TDataFittItem &placed, bool &redirected) const
{
    TCatDztOrFittItem0 *item = placed.GetCatItem();
    const QString number = placed.GetR_CatSymbol();
    redirected = number.startsWith(QLatin1Char('>'));
    if (!redirected || !item)
        return item;
    const QString symbol = number.mid(1).trimmed();
    TCatItem *found = nullptr;
    if (symbol.compare(item->GetSymbol(), Qt::CaseInsensitive) == 0)
        found = Pipe.FindFittingEverywhere(symbol);
    else if (item->GetOwnerPipe())
        found = PipeCatalogueHooks().FindFitting ? PipeCatalogueHooks().FindFitting(symbol) : nullptr;
    else
        found = Pipe.FindFittingItem(symbol);
    return dynamic_cast<TCatDztOrFittItem0 *>(found);
}

// Joins the neighbour outside one end of the fitting to that end by a further step. The recursion
// stops where both fit directly: a tDZ neighbour of row 5 against a tDW end of row 5 lists nothing
// and answers true. An end without a DN index counts as done as well.
bool TJoint::EndStep(const TDataFittItem &placed, int end, qint32 type, quint8 size)
{
    const TCatDztOrFittItem0 *item = placed.GetCatItem();
    if (!item)
        return true;
    const quint8 own = end == 1 ? placed.GetDn1Index() : placed.GetDn2Index();
    return Step(type, item->GetConnType(end), size, own, nullptr, JointFlags::Ordinary);
}

bool TJoint::JoinEnds(TPlaced placed, qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB, bool reversed,
                      bool endsFirst, const QString &failure)
{
    // Numbers the neighbours by fitting end instead of by A and B, matching the way Place assigned
    // them.
    const qint32 type1 = reversed ? typeB : typeA, type2 = reversed ? typeA : typeB;
    const quint8 size1 = reversed ? sizeB : sizeA, size2 = reversed ? sizeA : sizeB;
    if (!placed->GetCatItem())
        return Fail(failure);
    bool ok = EndStep(*placed, 1, type1, size1);
    if (endsFirst) {
        // EndStep stands before "&& ok" so that end 2 is still joined, and its fittings listed,
        // when end 1 has failed.
        ok = EndStep(*placed, 2, type2, size2) && ok;
        return Add(std::move(placed)) && ok;
    }
    // Without endsFirst the list follows the joint from end to end: fittings at end 1, the fitting
    // itself, fittings at end 2. The pointer is kept because end 2 is joined after the list has
    // taken the fitting.
    TDataFittItem *kept = placed.get();
    ok = Add(std::move(placed)) && ok;
    return EndStep(*kept, 2, type2, size2) && ok;
}

bool TJoint::PlaceAndJoin(TCatDztOrFittItem0 *item, qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB,
                          bool reversed, bool endsFirst, const QString &failure)
{
    std::optional<bool> done;
    TPlaced placed = PlaceFollowing(item, typeA, sizeA, typeB, sizeB, reversed, failure, done);
    if (done)
        return *done;
    return JoinEnds(std::move(placed), typeA, sizeA, typeB, sizeB, reversed, endsFirst, failure);
}

// Rule for pairs of tDW, of female threads and of tMI ends. An exact fit is used at once;
// otherwise the fitting is placed again from end 2, so that end B fits and the remaining
// difference lies at end A, where JoinEnds bridges it.
bool TJoint::DwRule(qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB, TCatDztOrFittItem0 *item,
                    const QString &failure)
{
    std::optional<bool> done;
    TPlaced placed = PlaceFollowing(item, typeA, sizeA, typeB, sizeB, false, failure, done);
    if (done)
        return *done;
    const quint8 dn1 = placed->GetDn1Index(), dn2 = placed->GetDn2Index();
    if (dn1 != sizeA || dn2 != sizeB) {
        // A second try makes sense only when end 1 has not grown beyond A and end 2 is at least B.
        // For A = 6 and B = 3, ends 5 and 3 go on, while ends 7 and 3 fail.
        if ((dn1 != KNo && dn1 > sizeA) || dn2 == KNo || dn2 < sizeB)
            return Fail(failure);
        auto again = std::make_unique<TDataFittItem>(State, 1, item);
        again->SetEndDnFromPipe(&Pipe, 2, sizeB, typeB);
        // End 1 is still unset here, so the catalogue is asked for its first DN index offered with
        // this end 2. With A = 6 a result of 5 is accepted and the step from 6 to 5 is left to
        // JoinEnds; 7 would fail.
        const quint8 first = FindFittDn1ForDn2(again.get(), again->GetDn2Index());
        if (first == KNo || first > sizeA)
            return Fail(failure);
        again->SetDn1Index(first);
        placed = std::move(again);
    }
    return JoinEnds(std::move(placed), typeA, sizeA, typeB, sizeB, false, false, failure);
}

// Tries the first connector, looks at the thread size it really offers, and changes to the second
// connector if that size misses B on the wrong side. Both ends are joined before the fitting is
// listed.
bool TJoint::PipeToThread(qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB, TCatDztOrFittItem0 *preset,
                          quint16 flags, int first, int firstRoz, int second, int secondRoz, bool replaceWhenSmaller,
                          const QString &failure)
{
    auto pick = [&](int plain, int roz) {
        // The detachable variant is a wish: when the pipe has no such connector, the plain one is
        // used.
        TCatDztOrFittItem0 *withRoz = (flags & JointFlags::Detachable) ? Connector(roz) : nullptr;
        return withRoz ? withRoz : Connector(plain);
    };
    TCatDztOrFittItem0 *item = preset ? preset : pick(first, firstRoz);
    if (!item)
        return Fail(failure);
    if (!preset) {
        // The thread end of the first choice decides whether the other gender fits better.
        TPlaced probe = Place(item, typeA, sizeA, typeB, sizeB, false);
        const quint8 thread = probe->GetDn2Index();
        // Example for B = 4: with replaceWhenSmaller a thread end of 3 causes the change and 5
        // does not; without it 5 causes the change and 3 does not. If the second connector is
        // missing, the first one stays.
        const bool replace = thread != KNo && (replaceWhenSmaller ? thread < sizeB : sizeB < thread);
        if (replace)
            if (TCatDztOrFittItem0 *other = pick(second, secondRoz))
                item = other;
    }
    return PlaceAndJoin(item, typeA, sizeA, typeB, sizeB, false, true, failure);
}

// A connector may have its flange at either end, so the fitting is placed to suit its end 1. If a
// flange at end 1 does not come out at size B, another connector, ConnGwF, is placed at B and the
// pipe is joined to its end 2.
bool TJoint::PipeToFlange(qint32 typeA, quint8 sizeA, qint32 typeB, quint8 sizeB, TCatDztOrFittItem0 *preset,
                          const QString &failure)
{
    // Pipe sizes are rows of this pipe's DN table while threads use the standard nominal index, so
    // the size is converted along with the type.
    if (JoinedByThread())
        return Step(tAG, tF10, Pipe.RowToNominalIndex(sizeA), sizeB, preset, JointFlags::Ordinary);
    TCatDztOrFittItem0 *item = preset ? preset : Connector(ConnDzF);
    if (!item)
        return Fail(failure);
    // A flange end 1 is placed flange first: end 1 at size B, end 2 at size A.
    const bool flangeFirst = IsFlange(item->GetConnType(1));
    std::optional<bool> done;
    TPlaced placed = PlaceFollowing(item, typeA, sizeA, typeB, sizeB, flangeFirst, failure, done);
    if (done)
        return *done;
    if (!flangeFirst) {
        bool ok = EndStep(*placed, 1, typeA, sizeA);
        // The flange goes in as tF10 whatever typeB is, because the flange rule in Step needs tF10
        // as the lower of the two codes.
        ok = EndStep(*placed, 2, tF10, sizeB) && ok;
        return Add(std::move(placed)) && ok;
    }
    // Only an exact flange size is accepted. The fitting is listed first here, followed by what
    // its pipe end and then its flange end need.
    if (placed->GetDn1Index() == sizeB) {
        TDataFittItem *kept = placed.get();
        bool ok = Add(std::move(placed));
        ok = EndStep(*kept, 2, typeA, sizeA) && ok;
        return EndStep(*kept, 1, tF10, sizeB) && ok;
    }
    TCatDztOrFittItem0 *adapter = Connector(ConnGwF);
    if (!adapter)
        return Fail(failure);
    auto both = std::make_unique<TDataFittItem>(State, 1, adapter);
    // Both ends are sized from the flange, so the whole change of size falls to the step between
    // the pipe and end 2.
    both->SetEndDnFromPipe(&Pipe, 1, sizeB, typeB);
    both->SetEndDnFromPipe(&Pipe, 2, sizeB, typeB);
    TDataFittItem *kept = both.get();
    bool ok = Add(std::move(both));
    return EndStep(*kept, 2, typeA, sizeA) && ok;
}

// Chooses the rule for one pair of ends and is re-entered for each end of a fitting it places.
// After sorting, typeA is never above typeB, so a rule covers both orders of its pair. True means
// that nothing is missing, which includes joints that need no fitting.
bool TJoint::Step(qint32 typeA, qint32 typeB, quint8 sizeA, quint8 sizeB, TCatDztOrFittItem0 *preset, quint16 flags)
{
    // These cases answer before the step is counted and list nothing.
    if (IsUndefinedInt(typeA) || IsUndefinedInt(typeB) || sizeA == KNo || sizeB == KNo ||
        (flags & JointFlags::NothingHere))
        return true;
    auto order = [&] {
        // Types and sizes have to move together: tIG of size 4 against tDZ of row 6 becomes tDZ 6
        // against tIG 4.
        if (typeA > typeB) {
            std::swap(typeA, typeB);
            std::swap(sizeA, sizeB);
        }
    };
    order();
    // Copper ends become ordinary pipe ends in this pipe's rows. The new code can be lower than
    // typeA, as with tS (15) against tCuDW, now tDW (5), so the pair is sorted again.
    if (Pipe.GetTyp() == 3 && IsPipeKind(typeA) && (typeB == tCuDZ || typeB == tCuDW)) {
        sizeB = Pipe.CopperToRowIndex(sizeB);
        typeB = typeB == tCuDZ ? tDZ : tDW;
        order();
    }
    // For equal types the larger size becomes A, so reducers of such pairs are placed with the
    // larger size at end 1.
    if (typeA == typeB && sizeA < sizeB)
        std::swap(sizeA, sizeB);
    const QString failure = EndText(Pipe, typeA, sizeA) + QStringLiteral(" z  ") + EndText(Pipe, typeB, sizeB);
    // The count is kept in the pipe because the recursion also passes through new steps started by
    // redirections and fitting ends.
    const qint32 steps = Pipe.GetJointSteps() + 1;
    Pipe.SetJointSteps(steps);
    if (steps > KMaxSteps)
        return Fail(failure);
    // Sizes are compared as plain indexes. In the pairs where one end goes into the other, equal
    // sizes need no fitting.
    const bool same = sizeA == sizeB;

    if (typeA == tDZ && typeB == tDZ)
        return PlaceAndJoin(Choose(preset, ConnDzDz, ConnDzRedDz, same), typeA, sizeA, typeB, sizeB, false, false,
                            failure);
    if (typeA == tDW && typeB == tDW)
        return DwRule(typeA, sizeA, typeB, sizeB, Choose(preset, ConnDwDw, ConnDwRedDw, same), failure);
    if (typeA == tDZ && typeB == tDW) {
        if (same)
            return true;
        // The larger size goes to end 1 in both branches. For tDZ 3 against tDW 5 the placement is
        // reversed: end 1 takes tDW 5 and end 2 takes tDZ 3.
        return sizeA < sizeB ? PlaceAndJoin(preset ? preset : Connector(ConnDwRedDz), typeA, sizeA, typeB, sizeB, true,
                                            false, failure)
                             : PlaceAndJoin(preset ? preset : Connector(ConnDzRedDw), typeA, sizeA, typeB, sizeB, false,
                                            false, failure);
    }
    // An end of type tP or tS accepts a tDZ of its own row directly; with different rows it is
    // handled like a second tDZ.
    if (typeA == tDZ && (typeB == tP || typeB == tS))
        return same ? true : Step(tDZ, tDZ, sizeA, sizeB, preset, flags);
    if (IsPipeKind(typeA)) {
        if (IsMale(typeB)) {
            // End 1 of this connection element may name a preset or ask for a detachable
            // connector. Its flags replace the ones passed in.
            if (typeB == tGZE && !preset)
                if (TCatItem *euro = Pipe.FindConnItem(QStringLiteral("GZEURO/X")))
                    ConnElementEndFlags(&Pipe, euro, 1, flags, preset);
            if (JoinedByThread())
                return Step(tAG, tAG, Pipe.RowToNominalIndex(sizeA), sizeB, preset, JointFlags::Ordinary);
            return PipeToThread(typeA, sizeA, typeB, sizeB, preset, flags, ConnDzGz, ConnDzGzRoz, ConnDzGw, ConnDzGwRoz,
                                true, failure);
        }
        if (IsFemale(typeB)) {
            if (JoinedByThread())
                return Step(tAG, tIG, Pipe.RowToNominalIndex(sizeA), sizeB, preset, JointFlags::Ordinary);
            return PipeToThread(typeA, sizeA, typeB, sizeB, preset, flags, ConnDzGw, ConnDzGwRoz, ConnDzGz, ConnDzGzRoz,
                                false, failure);
        }
        if (typeB == tMA)
            return PipeToThread(typeA, sizeA, typeB, sizeB, preset, flags, ConnDzMz, ConnDzMzRoz, ConnDzMw, ConnDzMwRoz,
                                true, failure);
        if (typeB == tMI)
            return PipeToThread(typeA, sizeA, typeB, sizeB, preset, flags, ConnDzMw, ConnDzMwRoz, ConnDzMz, ConnDzMzRoz,
                                false, failure);
        if (IsFlange(typeB))
            return PipeToFlange(typeA, sizeA, typeB, sizeB, preset, failure);
        // Pairs with no rule end here, for example tDW against tP.
        return Fail(failure);
    }
    if (IsMale(typeA) && IsMale(typeB)) {
        TCatDztOrFittItem0 *item = Choose(preset, ConnGzGz, ConnGzRedGz, same);
        std::optional<bool> done;
        TPlaced placed = PlaceFollowing(item, typeA, sizeA, typeB, sizeB, false, failure, done);
        if (done)
            return *done;
        // End 1 must match A exactly. The test comes before JoinEnds, so a failure lists nothing
        // for this step.
        if (placed->GetDn1Index() != sizeA)
            return Fail(failure);
        return JoinEnds(std::move(placed), typeA, sizeA, typeB, sizeB, false, false, failure);
    }
    if (IsFemale(typeA) && IsFemale(typeB))
        return DwRule(typeA, sizeA, typeB, sizeB, Choose(preset, ConnGwGw, ConnGwRedGw, same), failure);
    if (IsMale(typeA) && IsFemale(typeB)) {
        if (same)
            return true;
        // The larger size goes to end 1 again, hence the reversed placement when the female end B
        // is larger.
        return sizeA < sizeB ? PlaceAndJoin(preset ? preset : Connector(ConnGwRedGz), typeA, sizeA, typeB, sizeB, true,
                                            false, failure)
                             : PlaceAndJoin(preset ? preset : Connector(ConnGzRedGw), typeA, sizeA, typeB, sizeB, false,
                                            false, failure);
    }
    // Reversed, because B is the flange and these connectors take it at end 1.
    if (IsFemale(typeA) && IsFlange(typeB))
        return PlaceAndJoin(preset ? preset : Connector(ConnGwF), typeA, sizeA, typeB, sizeB, true, false, failure);
    if (IsMale(typeA) && IsFlange(typeB))
        return PlaceAndJoin(preset ? preset : Connector(ConnGzF), typeA, sizeA, typeB, sizeB, true, false, failure);
    if (typeA == tF10 && IsFlange(typeB)) {
        if (same)
            return true;
        const TCatDztOrFittItem0 *adapter = Connector(ConnGzF);
        if (!adapter)
            return Fail(failure);
        // The thread type is read from the end of the connector that is not a flange.
        const qint32 thread = IsFlange(adapter->GetConnType(1)) ? adapter->GetConnType(2) : adapter->GetConnType(1);
        const qint32 opposite = IsMale(thread) ? tIG : tAG;
        // Two flanges of different size meet in a thread of size B. For flanges 8 and 6 and a male
        // connector thread, flange 8 is joined to a male thread 6 and flange 6 to a female thread
        // 6. The second step runs even if the first fails.
        bool ok = Step(typeA, thread, sizeA, sizeB, nullptr, JointFlags::Ordinary);
        return Step(typeB, opposite, sizeB, sizeB, nullptr, JointFlags::Ordinary) && ok;
    }
    if (typeA == tMI && typeB == tMI)
        return DwRule(typeA, sizeA, typeB, sizeB, Choose(preset, ConnMwMw, ConnMwRedMw, same), failure);
    if (typeA == tMA && typeB == tMI) {
        if (same)
            return true;
        return PlaceAndJoin(preset ? preset : Connector(sizeA < sizeB ? ConnMwRedMz : ConnMzRedMw), typeA, sizeA, typeB,
                            sizeB, false, false, failure);
    }
    if (typeA == tMI && IsFlange(typeB))
        return PlaceAndJoin(preset ? preset : Connector(ConnMwF), typeA, sizeA, typeB, sizeB, true, false, failure);
    if (typeA == tMA && IsFlange(typeB))
        return PlaceAndJoin(preset ? preset : Connector(ConnMzF), typeA, sizeA, typeB, sizeB, true, false, failure);
    return Fail(failure);
}

// The standard nominal index of a pipe-size end; the size itself for other kinds.
quint8 StandardSize(const TCatPipeItem &pipe, qint32 type, quint8 size)
{
    // Rows of two different pipes cannot be compared directly; their nominal indexes can.
    return IsPipeKind(type) ? pipe.RowToNominalIndex(size) : size;
}

} // namespace

// Entry for a new joint. The reset matters because the count stays in the pipe, and steps of
// earlier joints would use up the limit.
bool AddJointFittings(TCatPipeItem &pipe, qint32 typeA, qint32 typeB, quint8 sizeA, quint8 sizeB, TFittItems &list,
                      TCatDztOrFittItem0 *preset, quint16 flags, qint32 state)
{
    pipe.SetJointSteps(0);
    return SelectJointFittings(pipe, typeA, typeB, sizeA, sizeB, list, preset, flags, state);
}

// Leaves the step count as it is, so a call made within a running joint goes on counting towards
// the same limit.
bool SelectJointFittings(TCatPipeItem &pipe, qint32 typeA, qint32 typeB, quint8 sizeA, quint8 sizeB,
                         TFittItems &list, TCatDztOrFittItem0 *preset, quint16 flags, qint32 state)
{
    TJoint joint(pipe, list, state);
    return joint.Step(typeA, typeB, sizeA, sizeB, preset, flags);
}

// Brings both sizes into the DN table of one pipe and answers that pipe. Table a is tried first:
// if the DN of row 4 in b stands at row 6 in a, sizeB becomes 6 and a is returned. When neither
// table has the other's DN, the result is null and both sizes stay unchanged.
TCatPipeItem *MatchPipeDnIndexes(TCatPipeItem &a, TCatPipeItem &b, quint8 &sizeA, quint8 &sizeB)
{
    if (const quint8 row = a.IndexOfDn(b.GetDn(sizeB)); row != KNo) {
        sizeB = row;
        return &a;
    }
    if (const quint8 row = b.IndexOfDn(a.GetDn(sizeA)); row != KNo) {
        sizeA = row;
        return &b;
    }
    return nullptr;
}

// Joins two pipe ends, each pipe with its own list and preset. Within one family the joint is made
// in a single DN table; otherwise the ends meet in a thread or in the type that one of them
// already has. Pipes without connection data are passed over silently, and other failures show
// only in LastCheckResult.
void JoinPipes(TCatPipeItem *a, TCatPipeItem *b, qint32 typeA, qint32 typeB, quint8 sizeA, quint8 sizeB,
               TFittItems &listA, TFittItems &listB, TCatDztOrFittItem0 *presetA, TCatDztOrFittItem0 *presetB,
               qint32 state)
{
    if (!a || !b || !a->GetHasConnData() || !b->GetHasConnData() || sizeA == KNo || sizeB == KNo)
        return;
    if (IsSamePipeFamily(a, b)) {
        quint8 matchA = sizeA, matchB = sizeB;
        if (TCatPipeItem *pipe = MatchPipeDnIndexes(*a, *b, matchA, matchB)) {
            // Equal rows within a family need no fitting, whatever the types. Otherwise the list
            // and preset belong to the pipe whose table is used.
            if (matchA != matchB)
                AddJointFittings(*pipe, typeA, typeB, matchA, matchB, pipe == a ? listA : listB,
                                 pipe == a ? presetA : presetB, JointFlags::Ordinary, state);
            return;
        }
    }
    // Puts the larger end first. All paired arguments change places together, and because the test
    // is strict the swapped call cannot swap back.
    if (StandardSize(*a, typeA, sizeA) < StandardSize(*b, typeB, sizeB)) {
        JoinPipes(b, a, typeB, typeA, sizeB, sizeA, listB, listA, presetB, presetA, state);
        return;
    }
    if (IsPipeKind(typeA) && IsPipeKind(typeB)) {
        // A threaded transition sized to B: male on the larger pipe A, female on B.
        const quint8 standardB = b->RowToNominalIndex(sizeB);
        // The flag for one side depends on the type of the pipe on the other side, so the two
        // calls below can differ.
        auto flagsAgainst = [](const TCatPipeItem &other) {
            return other.GetTyp() == 1 || other.GetTyp() == 3 ? JointFlags::Detachable : JointFlags::Ordinary;
        };
        // Both threads get B's nominal index so that they fit each other: with A at 7 and B at 5
        // the thread is 5 and the reduction from 7 happens on A's side.
        AddJointFittings(*a, typeA, tAG, sizeA, standardB, listA, presetA, flagsAgainst(*b), state);
        AddJointFittings(*b, typeB, tIG, sizeB, standardB, listB, presetB, flagsAgainst(*a), state);
        return;
    }
    if (IsThreadFlangeOrMetric(typeB)) {
        AddJointFittings(*a, typeA, typeB, sizeA, sizeB, listA, presetA, JointFlags::Ordinary, state);
        return;
    }
    // Here A brings the fixed end, so pipe B supplies the connectors and its list receives them.
    if (IsThreadFlangeOrMetric(typeA)) {
        AddJointFittings(*b, typeA, typeB, sizeA, sizeB, listB, presetB, JointFlags::Ordinary, state);
        return;
    }
    Fail(a->GetSymbol() + QLatin1Char(' ') + EndText(*a, typeA, sizeA) + QStringLiteral(" z  ") + b->GetSymbol() +
         QLatin1Char(' ') + EndText(*b, typeB, sizeB));
}

// Translates the connection symbol of one end into what Step understands. Both outputs are reset
// first, so an unknown element leaves an ordinary joint without a preset.
void ConnElementEndFlags(TCatPipeItem *pipe, TCatItem *conn, int end, quint16 &flags, TCatDztOrFittItem0 *&fitting)
{
    fitting = nullptr;
    flags = JointFlags::Ordinary;
    const auto *element = dynamic_cast<const TCatConnItem *>(conn);
    if (!element)
        return;
    // An end outside 1 to 3 is read as end 1. Upper case makes the comparisons with the letters
    // below independent of how the symbol is written.
    const QString symbol = element->GetConnSymbolOf(end >= 1 && end <= 3 ? end : 1).trimmed().toUpper();
    if (symbol.isEmpty() || symbol == QLatin1String("S"))
        return;
    if (symbol == QLatin1String("R")) {
        flags = JointFlags::Detachable;
        return;
    }
    if (symbol == QLatin1String("X")) {
        flags = JointFlags::NothingHere;
        return;
    }
    // Any other text is the symbol of the fitting to use. If it is not found, the preset stays
    // null and Step chooses a connector itself.
    TCatItem *found = pipe ? pipe->FindFittingEverywhere(symbol)
                           : (PipeCatalogueHooks().FindFitting ? PipeCatalogueHooks().FindFitting(symbol) : nullptr);
    fitting = dynamic_cast<TCatDztOrFittItem0 *>(found);
}

// Joins a pipe, taken as a tDZ end of the given row, to one end of a catalogue item. What an item
// of another pipe family needs on its own side goes to itemList.
void JoinFittingEndToPipe(TCatPipeItem *pipe, TCatDztOrFittItem0 *item, int end, quint8 row, quint8 itemDn,
                          TFittItems &list, TFittItems &itemList, qint32 state, TCatItem *connElement)
{
    if (!pipe || !item)
        return;
    if (end < 1 || end > 3)
        end = 1;
    const qint32 type = item->GetConnType(end);
    TCatPipeItem *itemPipe = item->GetOwnerPipe();
    // A pipe end of another family has its own DN table, so the joint has to go through JoinPipes;
    // its row would mean another size in this pipe.
    if (itemPipe && itemPipe != pipe && !IsSamePipeFamily(itemPipe, pipe) && IsPipeKind(type)) {
        JoinPipes(pipe, itemPipe, tDZ, type, row, itemDn, list, itemList, nullptr, nullptr, state);
        return;
    }
    // An element given by the caller takes precedence over the item's preferred one.
    TCatItem *element = connElement ? connElement : item->FindPrefConnItem(pipe);
    quint16 flags = JointFlags::Ordinary;
    TCatDztOrFittItem0 *preset = nullptr;
    ConnElementEndFlags(pipe, element, end, flags, preset);
    AddJointFittings(*pipe, tDZ, type, row, itemDn, list, preset, flags, state);
}

// Places a tee or other fitting with three ends, then joins the ends selected by the bits of
// joinEnds (bit 0 for the first). The order of ends can change, and the caller sees it because the
// array is its own; placedTee records the exchange.
bool JoinThroughFitting(TCatDztOrFittItem0 *fitting, quint8 joinEnds, TTeeEnd ends[3], qint32 state, int mainEnd,
                        TPlacedTee *placedTee)
{
    if (placedTee)
        *placedTee = TPlacedTee();
    // The larger through end first: by row within one family, else by standard DN.
    if (ends[0].Pipe && ends[1].Pipe) {
        const bool same = IsSamePipeFamily(ends[0].Pipe, ends[1].Pipe);
        // Rows are comparable only within one family, otherwise nominal indexes are used. Equal
        // values leave the order alone.
        const int first = same ? ends[0].Row : ends[0].Pipe->RowToNominalIndex(ends[0].Row);
        const int second = same ? ends[1].Row : ends[1].Pipe->RowToNominalIndex(ends[1].Row);
        if (first < second) {
            std::swap(ends[0], ends[1]);
            if (mainEnd == 0 || mainEnd == 1)
                mainEnd = 1 - mainEnd;
            // Exchanges bits 0 and 1 and keeps the others, so each end keeps its request: 5 (ends
            // one and three) becomes 6 (ends two and three).
            joinEnds = quint8((joinEnds & ~3u) | ((joinEnds & 1u) << 1) | ((joinEnds & 2u) >> 1));
            if (placedTee)
                std::swap(placedTee->FittingEnd[0], placedTee->FittingEnd[1]);
        }
    }
    if (mainEnd < 0 || mainEnd > 2)
        mainEnd = 0;
    TCatPipeItem *main = ends[mainEnd].Pipe;
    // Names all three ends in the message. With one common pipe its symbol is written once before
    // the sizes, otherwise each size carries its own pipe symbol.
    auto failure = [&] {
        const bool onePipe = ends[0].Pipe == ends[1].Pipe && ends[1].Pipe == ends[2].Pipe;
        QStringList parts;
        for (int i = 0; i < 3; ++i) {
            const TTeeEnd &end = ends[i];
            const QString dn = end.Pipe ? end.Pipe->GetDnText(end.Row, false) : QString();
            parts << (onePipe || !end.Pipe ? dn : end.Pipe->GetSymbol() + QStringLiteral(" DN") + dn);
        }
        const QString text = onePipe && main ? main->GetSymbol() + QStringLiteral(" DN ") + parts.join(QLatin1Char('/'))
                                             : parts.join(QLatin1Char('/'));
        return Fail(text);
    };
    TFittItems *mainList = ends[mainEnd].List;
    if (!main || !mainList || !main->GetHasConnData())
        return failure();
    // Without a given fitting the main pipe's tee branch item is used. If that is missing too, the
    // loop is skipped and the failure reported.
    TCatDztOrFittItem0 *item = fitting ? fitting : dynamic_cast<TCatDztOrFittItem0 *>(main->GetTeeBranchItem());
    // Each turn places one candidate and either follows its order number or finishes. The bound
    // stops references in a circle, and a target that is not found ends the loop through the null
    // item.
    for (int redirections = 0; item && redirections <= KMaxSteps; ++redirections) {
        auto placed = std::make_unique<TDataFittItem>(state, 1, item);
        // Every candidate is sized again from the pipe rows, so nothing carries over from a
        // fitting that only pointed onwards.
        for (int i = 0; i < 3; ++i)
            placed->SetEndDnFromPipe(ends[i].Pipe, i + 1, ends[i].Row, tDZ);
        const QString number = placed->GetR_CatSymbol();
        if (number.startsWith(QLatin1Char('>'))) {
            const QString symbol = number.mid(1).trimmed();
            // An item without an owner pipe is sought everywhere from the main pipe, as is an item
            // that names its own symbol.
            TCatItem *found = symbol.compare(item->GetSymbol(), Qt::CaseInsensitive) == 0 || !item->GetOwnerPipe()
                                  ? main->FindFittingEverywhere(symbol)
                                  : (PipeCatalogueHooks().FindFitting ? PipeCatalogueHooks().FindFitting(symbol)
                                                                      : nullptr);
            item = dynamic_cast<TCatDztOrFittItem0 *>(found);
            continue;
        }
        TDataFittItem *kept = placed.get();
        // The answer covers the listing of this fitting only; trouble in joining its ends below is
        // left in LastCheckResult.
        bool ok = mainList->AddFitting(main, placed.release(), FittFlags::Plain);
        if (placedTee)
            placedTee->Fitting = kept;
        for (int i = 0; i < 3; ++i) {
            if (!(joinEnds & (1u << i)) || !ends[i].Pipe || !ends[i].List)
                continue;
            // Uses the DN index the fitting really got, which may differ from the pipe's row; the
            // joint then bridges the difference.
            const quint8 own = i == 0 ? kept->GetDn1Index() : i == 1 ? kept->GetDn2Index() : kept->GetDn3Index();
            TCatItem *element = kept->FindConnFitting(ends[i].Pipe, QString());
            // Fittings on the pipe side go to that end's list, those on the side of the tee to the
            // main list.
            JoinFittingEndToPipe(ends[i].Pipe, item, i + 1, ends[i].Row, own, *ends[i].List, *mainList, state, element);
        }
        return ok;
    }
    return failure();
}

// Joins two placed fittings directly by treating one of them as the pipe end where its type
// allows. Nothing is listed when an item or a connection type is missing.
void JoinFittingEnds(TCatPipeItem *pipe, const TDataFittItem &a, int endA, const TDataFittItem &b, int endB,
                     TFittItems &list, qint32 state)
{
    TCatDztOrFittItem0 *itemA = a.GetCatItem();
    TCatDztOrFittItem0 *itemB = b.GetCatItem();
    if (!pipe || !itemA || !itemB)
        return;
    const auto dnOf = [](const TDataFittItem &fitting, int end) {
        return end == 1 ? fitting.GetDn1Index() : end == 2 ? fitting.GetDn2Index() : fitting.GetDn3Index();
    };
    const qint32 typeA = itemA->GetConnType(endA), typeB = itemB->GetConnType(endB);
    if (IsUndefinedInt(typeA) || IsUndefinedInt(typeB))
        return;
    const quint8 dnA = dnOf(a, endA), dnB = dnOf(b, endB);
    // An item's DN index belongs to its own pipe's table; the given pipe stands in for items
    // without one.
    TCatPipeItem *pipeA = itemA->GetOwnerPipe() ? itemA->GetOwnerPipe() : pipe;
    TCatPipeItem *pipeB = itemB->GetOwnerPipe() ? itemB->GetOwnerPipe() : pipe;
    // JoinFittingEndToPipe always presents the pipe side as tDZ, so a tDW end within one family
    // goes through JoinPipes, which keeps both types.
    if (IsSamePipeFamily(pipeA, pipeB) && (typeA == tDW || typeB == tDW))
        JoinPipes(pipeA, pipeB, typeA, typeB, dnA, dnB, list, list, nullptr, nullptr, state);
    else if (IsPipeKind(typeA))
        JoinFittingEndToPipe(pipeA, itemB, endB, dnA, dnB, list, list, state);
    else if (IsPipeKind(typeB))
        JoinFittingEndToPipe(pipeB, itemA, endA, dnB, dnA, list, list, state);
    else
        AddJointFittings(*pipe, typeA, typeB, dnA, dnB, list, nullptr, JointFlags::Ordinary, state);
}
