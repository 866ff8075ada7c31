/*
 * Checks the search that designs a floor heating coil, from its parts up to whole runs.
 * TUFRadSigmaSearch proposes temperature drops, EvaluateCandidate calculates the item for one of
 * them, CandidateScore rates it and TCriterionObject keeps the best; OptimiseCoil runs this for a
 * fixed area, and OptimiseCoilArea may also reduce the area. Inputs and results live in the same
 * TUFRadOptymalizatorItem, so a test sets the item first, runs a step and then reads the item
 * back. The later tests cover values the item derives itself, the construction data bound for a
 * search, and the walk down the offered spacings.
 */
#include "TestSupport.h"
#include "UFCoilTestFloor.h"

#include "lib/numbers/OutputStatus.h"
#include "lib/numbers/UndefinedValues.h"
#include "underfloor/coils/DMUFRadTsOpt.h"
#include "underfloor/coils/UFRadTsOptymalizator.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/UFConstructionCalc.h"
#include "underfloor/en1264/EN1264HeatFlux.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/systems/DatUFRadSystemDnItem.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr double U = UndefReal;
bool Undef(double v) { return IsUndefinedReal(v); }

class UFRadTsOptymalizatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCoefficients();
        Construction = Floor.NewConstruction();
        // The searches take the supply temperature as an argument, while the optimiser has a Ts of
        // its own; the fixture sets it to the 45 that most tests pass.
        Floor.Optimiser->Optymalizator()->Ts = 45;
        Prepare(Item);
    }
    // A 12 m² coil of 700 W in a 20 °C room on the ground, DN 16, without peripheral zone.
    void Prepare(TUFRadOptymalizatorItem &item)
    {
        // Clearing first lets the spacings and the drop start open, so a search has to find
        // whatever a test does not set afterwards.
        item.Clear();
        item.SetConstruction(Construction.get());
        item.SetTitop(20);
        item.SetTibottom(20);
        item.SetDn(16);
        item.SetA(12);
        item.SetAp(0);
        item.SetQreq(700);
        item.SetLConn(4);
        item.SetdPmax(25000);
        item.SetLocation(2);
    }

    // Members are destroyed in reverse order: Item, which was given a plain pointer to the
    // construction, goes first, then Construction, then Floor.
    TUFCoilTestFloor Floor;
    std::unique_ptr<TCatUFRadiatorItem> Construction;
    TUFRadOptymalizatorItem Item;
    TUFRadTsOptParams Params;
};

// ------------------------------------------------------------------ the σ bisection

TEST_F(UFRadTsOptymalizatorTest, SigmaSearchStartsAtBothEndsAndEndsWithin19Candidates)
{
    TUFRadSigmaSearch search(Item, Params, 45);
    EXPECT_DOUBLE_EQ(search.Lower(), 5);
    EXPECT_DOUBLE_EQ(search.Upper(), 15); // min(45 − 20 − 5, 15)
    EXPECT_DOUBLE_EQ(search.Next(), 5);
    ASSERT_TRUE(search.Record(5, false));
    EXPECT_DOUBLE_EQ(search.Next(), 15);
    ASSERT_TRUE(search.Record(15, true));
    EXPECT_DOUBLE_EQ(search.Next(), 10);

    // A drop closer to the room temperature than dTEndMin shortens the upper end.
    EXPECT_DOUBLE_EQ(TUFRadSigmaSearch(Item, Params, 32).Upper(), 7);
    // An empty interval takes the midpoint second.
    TUFRadSigmaSearch empty(Item, Params, 28);
    // The upper end is 28 − 20 − 5 = 3, below the lower end of 5, so the second candidate is the
    // midpoint (5 + 3) / 2 = 4.
    EXPECT_DOUBLE_EQ(empty.Next(), 5);
    empty.Record(5, false);
    EXPECT_DOUBLE_EQ(empty.Next(), 4);

    // Alternating outcomes never close the interval below 0.01 K by themselves before pass 19.
    Params.dTmax = 1e6;
    // The upper end is 1e6 here. After both ends, 17 halvings still leave about 1e6 / 2^17 = 7.6
    // K, far more than 0.01 K, so only the limit on passes can stop this search.
    TUFRadSigmaSearch wide(Item, Params, 1e7);
    int candidates = 0;
    bool within = false;
    for (bool more = true; more; within = !within) {
        // Counted before Record, because the candidate for which Record returns false has been
        // tried as well.
        ++candidates;
        more = wide.Record(wide.Next(), within);
    }
    EXPECT_EQ(candidates, 19);
}

// ------------------------------------------------------------------ score and criterion

TEST_F(UFRadTsOptymalizatorTest, ScoreWeighsShortfallSquaredAndExcessLinearly)
{
    TUFRadTemperatureRun run;
    TUFRadSearchResult flags;
    struct TCase {
        double Q;
        double Score;
    };
    for (const TCase &c : {TCase{700, 0}, TCase{710, 10}, TCase{690, 100}}) {
        // After the output, the arguments come as pairs of value and limit: main zone intensity,
        // peripheral zone intensity, length and pressure drop. An excess of 10 W costs 10, a
        // shortfall of 10 W costs 10² = 100.
        EXPECT_DOUBLE_EQ(CandidateScore(true, Item, run, c.Q, 60, 100, U, U, U, U, 0, 1.1e17, flags), c.Score)
            << c.Q;
        EXPECT_TRUE(flags.MainFlag);
    }
    // Without output: the worst score and the flags untouched.
    flags.MainFlag = false;
    // This score is just below the largest double, so a candidate with any ordinary score beats
    // it.
    EXPECT_EQ(CandidateScore(false, Item, run, U, 60, 100, U, U, 10, 100, 1, 2, flags), 1.79e308);
    EXPECT_FALSE(flags.MainFlag);
}

TEST_F(UFRadTsOptymalizatorTest, ExceedingALimitScoresAtLeastTwoTimes1e12)
{
    TUFRadTemperatureRun run;
    TUFRadSearchResult flags;
    // One unit above the limit of 100 already outweighs any realistic deviation of the output, so
    // a candidate that breaks a limit loses to one that keeps them.
    const double over = CandidateScore(true, Item, run, 700, 101, 100, U, U, U, U, 0, 1.1e17, flags);
    EXPECT_GE(over, 2e12);
    EXPECT_FALSE(flags.MainFlag);

    // Length and pressure count only without the mode flag; the peripheral spacing adds 100·Tp.
    Item.SetTp(0.1);
    // The output is met exactly, so what remains is 100 · 0.1 = 10 for the peripheral spacing,
    // which counts although Ap is 0.
    const double plain = CandidateScore(false, Item, run, 700, 60, 100, U, U, 90, 100, 1000, 2000, flags);
    EXPECT_NEAR(plain, 10, 1e-9);
    EXPECT_TRUE(run.LengthFlag && run.PressureFlag);
    const double longCoil = CandidateScore(false, Item, run, 700, 60, 100, U, U, 102, 100, 1000, 2000, flags);
    // The length is 2 over its limit, which costs 1e12 plus 2 · 1e12 on top of the 10 from the
    // spacing.
    EXPECT_NEAR(longCoil, 10 + 1e12 + 2e12, 1);
    EXPECT_FALSE(run.LengthFlag);
    EXPECT_TRUE(run.PressureFlag);
    // The mode flag also drops the spacing term: Tp is still 0.1, yet the score is 0.
    EXPECT_DOUBLE_EQ(CandidateScore(true, Item, run, 700, 60, 100, U, U, 102, 100, 3000, 2000, flags), 0);

    // The peripheral zone is judged only where there is one.
    Item.SetAp(3);
    // 130 is above the limit of 120, which clears the flag only while Ap is greater than 0; the
    // second call sets it again.
    CandidateScore(true, Item, run, 700, 60, 100, 130, 120, U, U, 0, 1.1e17, flags);
    EXPECT_FALSE(flags.PeripheralFlag);
    Item.SetAp(0);
    CandidateScore(true, Item, run, 700, 60, 100, 130, 120, U, U, 0, 1.1e17, flags);
    EXPECT_TRUE(flags.PeripheralFlag);
}

TEST_F(UFRadTsOptymalizatorTest, CriterionTiesWithin0Point1GoToTheSmallerSigma)
{
    struct TStep {
        double dT, Score;
        bool Better;
    };
    TCriterionObject criterion;
    // 49.95 is within 0.1 of 50 but has the larger σ, so it loses. 50.05 wins with σ 8 despite its
    // higher score and becomes the new reference. 49.96 is again within 0.1 of that and loses with
    // σ 9, while 49.85 is 0.2 better and wins whatever its σ.
    for (const TStep &s : {TStep{10, 50, true}, TStep{12, 49.95, false}, TStep{8, 50.05, true},
                           TStep{9, 49.96, false}, TStep{14, 49.85, true}, TStep{20, 1.79e308, false}}) {
        // Compare reads σ from the item, not from the result, so it must be set before the call.
        Item.SetdT(s.dT);
        // Winners carry code 0 and losers code 1, so the final code shows that a loser's result
        // was not stored.
        EXPECT_EQ(criterion.Compare(Item, {s.Better ? 0 : 1, s.Score, true, true}), s.Better) << s.dT;
    }
    EXPECT_DOUBLE_EQ(criterion.BestdT, 14);
    EXPECT_DOUBLE_EQ(criterion.Best, 49.85);
    EXPECT_EQ(criterion.Code, 0);
    // A candidate without output never beats the start.
    TCriterionObject fresh;
    EXPECT_FALSE(fresh.Compare(Item, {}));
    EXPECT_EQ(fresh.Code, 255);
}

// ------------------------------------------------------------------ candidates and searches

TEST_F(UFRadTsOptymalizatorTest, GivenSigmaAndSpacingsRunOneCandidate)
{
    Item.SetAp(2);
    Item.SetT(0.15);
    Item.SetTp(0.1);
    Item.SetdT(8);
    // The counter keeps running across searches, so only the difference between two readings says
    // anything.
    const quint64 before = UFConstructionCalculations();
    const TUFRadSearchResult r = OptimiseCoil(false, Item, Params, 45);
    EXPECT_EQ(UFConstructionCalculations() - before, 2u); // main and peripheral zone of one candidate
    EXPECT_DOUBLE_EQ(Item.GetdT(), 8);
    EXPECT_DOUBLE_EQ(Item.GetT(), 0.15);
    EXPECT_DOUBLE_EQ(Item.GetTp(), 0.1);
    const double qr = Item.GetQrIntensity();
    const double qrp = Item.GetQrpIntensity();
    EXPECT_GT(qrp, qr); // the denser peripheral zone gives more
    // The peripheral zone is part of A: of the 12 m², 2 m² count with qrp and the remaining 10 m²
    // with qr.
    EXPECT_NEAR(Item.GetQr(), 10 * qr + 2 * qrp, 1e-9);
    EXPECT_EQ(r.Code, HeatOutputStatus(Item.GetQr(), 700, 0.1, -0.01));
}

TEST_F(UFRadTsOptymalizatorTest, GivenSigmaAboveWhatTheSupplyLeavesIsCut)
{
    Item.SetT(0.15);
    Item.SetdT(8);
    const TUFRadSearchResult r = OptimiseCoil(false, Item, Params, 30);
    // The supply leaves 30 − 20 − 5 = 5 K, so the given 8 K is reduced to that.
    EXPECT_DOUBLE_EQ(Item.GetdT(), 5);
    EXPECT_EQ(r.Code, 255);
}

TEST_F(UFRadTsOptymalizatorTest, NoRoomForATemperatureDropDesignsNothing)
{
    // 28 °C room, 30 °C supply: 30 − 28 − 5 ≤ 0.
    Item.SetTitop(28);
    Floor.Optimiser->Optymalizator()->Ts = 30;
    // Covers both ways to a drop, searched and given; the given 3 K must not survive either, as
    // nothing positive is left to cut it to.
    for (const double given : {U, 3.0}) {
        SCOPED_TRACE(given);
        Item.SetT(0.15);
        Item.SetdT(given);
        const TUFRadSearchResult r = OptimiseCoil(false, Item, Params, 30);
        EXPECT_EQ(r.Code, 255);
        EXPECT_TRUE(Undef(Item.GetdT()));
        for (double v : {Item.GetQr(), Item.GetM(), Item.GetdP(), Item.GetTf(), Item.GetQrIntensity()})
            EXPECT_TRUE(Undef(v)) << v;
    }
}

TEST_F(UFRadTsOptymalizatorTest, CandidateWithoutConstructionHasNoOutput)
{
    Item.SetConstruction(nullptr);
    // Spacing and drop are given, so the absent construction is the only reason for having no
    // output.
    Item.SetT(0.15);
    Item.SetdT(8);
    Item.Cache().qr = 55; // left from an earlier candidate
    Item.Cache().qg = 90;
    TUFRadTemperatureRun run;
    // EvaluateCandidate has no argument for the supply temperature and gets it through the run, so
    // the caller must fill it in.
    run.Ts = 45;
    const TUFRadCandidate c = EvaluateCandidate(false, Item, Params, run);
    EXPECT_EQ(c.Result.Score, 1.79e308);
    EXPECT_EQ(c.Result.Code, 255);
    EXPECT_FALSE(c.Exceeds);
    // The old 55 and 90 must be gone, or they would pass for results of this candidate.
    EXPECT_TRUE(Undef(Item.Cache().qr));
    EXPECT_TRUE(Undef(Item.Cache().qg));
}

TEST_F(UFRadTsOptymalizatorTest, SearchMeetsTheOutputWithinTheLimits)
{
    const TUFRadSearchResult r = OptimiseCoil(false, Item, Params, 45);
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.MainFlag);
    EXPECT_FALSE(Undef(Item.GetT()));
    EXPECT_TRUE(Undef(Item.GetTp())); // no peripheral zone
    EXPECT_GE(Item.GetdT(), 5 - 1e-9);
    EXPECT_LE(Item.GetdT(), 15 + 1e-9);
    // Code 0 covers outputs from 1 % below to 10 % above the requirement, here 693 to 770 W.
    EXPECT_GE(Item.GetQr(), 700 * 0.99);
    EXPECT_LE(Item.GetQr(), 700 * 1.1);
    EXPECT_LE(Item.GetQrIntensity(), Item.GetQgIntensity());
    EXPECT_LE(Item.GetL(), Item.GetLmax());
    EXPECT_GT(Item.GetM(), 0);
    EXPECT_GT(Item.GetdP(), 0);
    EXPECT_LE(Item.GetdP(), 25000);
    EXPECT_EQ(Item.GetPowerSuccess(), 0);
    EXPECT_EQ(Item.GetQgFulfilled(), 0);
    EXPECT_EQ(Item.GetLmaxFulfilled(), 0);
}

TEST_F(UFRadTsOptymalizatorTest, PeripheralZoneGetsASpacingNoWiderThanTheMainZone)
{
    Item.SetAp(3);
    Item.SetQreq(900);
    const TUFRadSearchResult r = OptimiseCoil(false, Item, Params, 45);
    // 255 is the code the criterion starts with, so any other value means that a candidate with
    // output was accepted.
    EXPECT_NE(r.Code, 255);
    ASSERT_FALSE(Undef(Item.GetTp()));
    EXPECT_LE(Item.GetTp(), Item.GetT() + 1e-9);
    EXPECT_TRUE(r.PeripheralFlag);
}

TEST_F(UFRadTsOptymalizatorTest, FullAreaThatDeliversTooLittleEndsTheAreaSearchAtOnce)
{
    Item.SetQreq(5000);
    // A search writes its results into its item, so the comparison run needs an item of its own
    // with the same inputs.
    TUFRadOptymalizatorItem alone;
    Prepare(alone);
    alone.SetQreq(5000);
    quint64 before = UFConstructionCalculations();
    const TUFRadSearchResult one = OptimiseCoil(false, alone, Params, 45);
    const quint64 oneSearch = UFConstructionCalculations() - before;
    before = UFConstructionCalculations();
    const TUFRadSearchResult r = OptimiseCoilArea(false, Item, Params, 45, 10);
    // A smaller area would deliver even less than the full one, so the area search must cost
    // exactly as many calculations as one plain search.
    EXPECT_EQ(UFConstructionCalculations() - before, oneSearch);
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(one.Code, 1);
    EXPECT_DOUBLE_EQ(Item.GetA(), 12);
}

TEST_F(UFRadTsOptymalizatorTest, AreaSearchReducesAnAreaThatDeliversTooMuch)
{
    Item.SetQreq(300);
    Item.SetT(0.3);
    // Without tolerance for a surplus, anything above 300 W counts as too much, and with T fixed
    // at 0.3 the search has to give up area.
    Params.QreqUpTolerance = 0;
    const TUFRadSearchResult r = OptimiseCoilArea(false, Item, Params, 45, 10);
    EXPECT_LT(Item.GetA(), 12);
    EXPECT_GT(Item.GetA(), 0);
    EXPECT_NE(r.Code, 2);
    EXPECT_LE(Item.GetQr(), 300 * 1.0 + 1e-6);
}

// ------------------------------------------------------------------ item values

TEST_F(UFRadTsOptymalizatorTest, BendsOfMainZonePeripheralZoneAndConnection)
{
    struct TCase {
        double A, T, Ap, Tp, LConn;
        qint32 Bends;
    };
    // A zone counts as a square: 16 m² has a side of 4 m, and 2 · 4 / 0.2 = 40. Sides of 4.05 and
    // 4.15 m give 40.5 and 41.5, which end as 40 and 42. A connection of 5 mm or an undefined one
    // adds no bends, one of 3 m adds four.
    for (const TCase &c : {TCase{16, 0.2, 0, U, 0, 40}, TCase{16, 0.2, 4, 0.1, 10, 87},
                           TCase{16, 0.2, 0, U, 0.005, 40}, TCase{4.05 * 4.05, 0.2, 0, U, U, 40},
                           TCase{4.15 * 4.15, 0.2, 0, U, 3, 42 + 2 + 2}}) {
        SCOPED_TRACE(testing::Message() << c.A << " " << c.Ap << " " << c.LConn);
        Item.SetA(c.A);
        Item.SetT(c.T);
        Item.SetAp(c.Ap);
        Item.SetTp(c.Tp);
        Item.SetLConn(c.LConn);
        EXPECT_EQ(Item.BendCount(), c.Bends);
    }
}

TEST_F(UFRadTsOptymalizatorTest, LengthAreasAndStoredBytes)
{
    Item.SetA(12);
    Item.SetAp(15);
    // A peripheral zone larger than the coil is cut to its area, so the main zone is left with 0
    // and never becomes negative.
    EXPECT_DOUBLE_EQ(Item.GetAp(), 12);
    EXPECT_DOUBLE_EQ(Item.GetAbasic(), 0);
    Item.SetAp(2);
    Item.SetT(0.2);
    Item.SetTp(0.1);
    Item.SetLConn(4);
    // 50 m in the main zone, 20 m in the peripheral zone and 4 m of connection make 74 m.
    EXPECT_DOUBLE_EQ(Item.GetL(), 10 / 0.2 + 2 / 0.1 + 4);
    Item.SetT(U);
    Item.SetTp(U);
    // The connection alone does not count as a length when both spacings are open.
    EXPECT_TRUE(Undef(Item.GetL()));

    Item.SetLocation(300);
    // A value that does not fit into a byte becomes 0 and is not wrapped to 300 − 256 = 44.
    EXPECT_EQ(Item.GetLocation(), 0);
    Item.SetFloorCovering(255);
    // 255 is the stored form of undefined, so it cannot serve as a covering kind.
    EXPECT_TRUE(IsUndefinedInt(Item.GetFloorCovering()));
    Item.SetFloorCovering(3);
    EXPECT_EQ(Item.GetFloorCovering(), 3);
    // The DN index follows the DN until one is stored; an unknown DN takes the system's default.
    Item.SetDn(20);
    EXPECT_EQ(Item.GetDnIndex(), 1);
    Item.SetDn(25);
    EXPECT_EQ(Item.GetDnIndex(), 0);
}

// Zone values asked inside a search take the construction data the search prepared only while
// the item's construction, covering kind and DN row are the prepared ones; else they answer as
// outside a search.
TEST_F(UFRadTsOptymalizatorTest, ZoneValuesInsideASearchAnswerAsOutside)
{
    auto thicker = Floor.NewConstruction(0.09);
    struct TCase {
        const char *What;
        std::function<void(TUFRadOptymalizatorItem &)> Change;
        bool Differs; // the change itself gives other values
    };
    const TCase cases[] = {
        {"as prepared", [](TUFRadOptymalizatorItem &) {}, false},
        {"other covering kind", [](TUFRadOptymalizatorItem &i) { i.SetFloorCovering(3); }, true},
        {"other DN", [](TUFRadOptymalizatorItem &i) { i.SetDn(20); }, true},
        {"other construction", [&](TUFRadOptymalizatorItem &i) { i.SetConstruction(thicker.get()); }, true},
    };
    auto values = [](TUFRadOptymalizatorItem &item) {
        // Results kept from the previous round would otherwise answer for the changed item and
        // hide a difference.
        item.ClearResults();
        return std::vector<double>{item.GetQrIntensity(), item.GetQrBottomIntensity(), item.GetTf(), item.GetM()};
    };
    Item.SetT(0.15);
    Item.SetdT(8);
    const std::vector<double> prepared = values(Item);
    ASSERT_FALSE(Undef(prepared[0]));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        TUFRadOptymalizatorItem item;
        Prepare(item);
        item.SetT(0.15);
        item.SetdT(8);
        TUFRadBinding binding;
        // Must come before the change, so that the binding holds the data of the unchanged item
        // and no longer fits it in the later cases.
        binding.Bind(item);
        c.Change(item);
        const std::vector<double> outside = values(item);
        // Proves that the change has an effect; without it, wrongly used prepared data would give
        // equal values and go unnoticed.
        EXPECT_EQ(outside != prepared, c.Differs);
        item.SetSearchBinding(&binding);
        const std::vector<double> inside = values(item);
        // The binding is declared after the item and destroyed before it, so the item must let go
        // of the pointer first.
        item.SetSearchBinding(nullptr);
        EXPECT_EQ(inside, outside);
    }
}

TEST_F(UFRadTsOptymalizatorTest, NextLowerSpacingWalksTheOfferedSpacings)
{
    TDatUFRadSystem &system = *Construction->GetUFRadSystem();
    system.SetD_ForTmin(QStringLiteral("0.1"));
    system.SetD_ForTmax(QStringLiteral("0.2"));
    system.RebuildDnTable();
    struct TCase {
        qint32 Dn;
        double X, Next;
    };
    // The offered spacings are 0.1, 0.15 and 0.2. The lowest one returns itself, and 0.15005
    // counts as 0.15, so the step leads to 0.1 and not to 0.15.
    for (const TCase &c : {TCase{16, 0.15, 0.1}, TCase{16, 0.1, 0.1}, TCase{16, 0.2, 0.15}, TCase{16, 0.15005, 0.1},
                           TCase{UndefInt, 0.2, 0.15}, TCase{16, U, U}})
        EXPECT_DOUBLE_EQ(NextLowerSpacing(Construction.get(), c.Dn, c.X), c.Next) << c.Dn << " " << c.X;
    // A spacing switched off for the DN is passed over; a DN without row sees the whole list.
    system.FindDnItem(16)->SetState(1, 0);
    EXPECT_DOUBLE_EQ(NextLowerSpacing(Construction.get(), 16, 0.2), 0.1);
    EXPECT_DOUBLE_EQ(NextLowerSpacing(Construction.get(), 25, 0.2), 0.15);
    // Without a construction there is no list to walk, and the given spacing comes back unchanged.
    EXPECT_DOUBLE_EQ(NextLowerSpacing(nullptr, 16, 0.2), 0.2);
}

} // namespace
