/*
 * Checks the selection of a single floor heating coil at a given supply temperature, from its
 * inputs to its spacings, temperature drop and results. A test fills a TUFCoilSelection through
 * Coil, changes the fields it is about and hands it with a construction to SelectUFCoil, which
 * writes the outcome back into the same object. The selections of a test share the optimiser held
 * by Floor, so state left there by an earlier coil matters. NearestSpacing is checked apart, on
 * the spacing table of the construction's system.
 */
#include "TestSupport.h"
#include "UFCoilTestFloor.h"

#include "lib/numbers/UndefinedValues.h"
#include "underfloor/coils/DMUFRadTsOpt.h"
#include "underfloor/coils/UFCoilSelection.h"
#include "underfloor/coils/UFRadTsOptymalizator.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/systems/DatUFRadSystemDnItem.h"

namespace {

constexpr double U = UndefReal;
bool Undef(double v) { return IsUndefinedReal(v); }

class UFCoilSelectionTest : public ::testing::Test {
protected:
    void SetUp() override { Construction = Floor.NewConstruction(); }
    // A 12 m² coil of 700 W at 45 °C in a 20 °C room, DN 16, everything else searched.
    static TUFCoilSelection Coil(double qReq = 700, double a = 12)
    {
        TUFCoilSelection c;
        c.Ts = 45;
        c.ThetaI = 20;
        c.ThetaU = 20;
        c.Qreq = qReq;
        c.Dn = 16;
        c.dPmax = 25000;
        c.A = a;
        c.Ap = 0;
        c.LConn = 4;
        return c;
    }

    // Declared before Construction and therefore destroyed after it.
    TUFCoilTestFloor Floor;
    std::unique_ptr<TCatUFRadiatorItem> Construction;
};

TEST_F(UFCoilSelectionTest, SearchedCoilMeetsItsOutputAndLeavesTheSupplyTemperature)
{
    TUFCoilSelection coil = Coil();
    coil.Ts = 42;
    SelectUFCoil(Construction.get(), false, coil);
    // The selection puts the coil's Ts into the shared optimiser, and the value is still there
    // after the call.
    EXPECT_DOUBLE_EQ(Floor.Optimiser->Optymalizator()->Ts, 42);
    EXPECT_EQ(coil.Code, 0);
    EXPECT_TRUE(coil.MainFlag);
    EXPECT_FALSE(Undef(coil.T));
    EXPECT_FALSE(Undef(coil.Sigma));
    EXPECT_TRUE(Undef(coil.Tp));
    EXPECT_EQ(coil.DnIndex, 0);
    EXPECT_NEAR(coil.Qr, 12 * coil.qr, 1e-9);
    EXPECT_LE(coil.qr, coil.qg);
    // Pipe length is area over spacing plus the connection: a spacing of 0.15 would give 12 / 0.15
    // + 4 = 84 m.
    EXPECT_NEAR(coil.L, 12 / coil.T + 4, 1e-9);
    EXPECT_GT(coil.M, 0);
    EXPECT_GT(coil.dP, 0);
    EXPECT_GT(coil.Tf, 20);
    EXPECT_LE(coil.Tf, 29 + 1e-9);
}

TEST_F(UFCoilSelectionTest, RequirementOfOneWattRunsNoSearch)
{
    TUFCoilSelection coil = Coil(1);
    coil.T = 0.15;
    coil.Sigma = 8;
    // An arbitrary code, which survives only if no search writes its own result over it.
    coil.Code = 77;
    coil.MainFlag = true;
    SelectUFCoil(Construction.get(), false, coil);
    EXPECT_EQ(coil.Code, 77);
    EXPECT_TRUE(coil.MainFlag);
    EXPECT_DOUBLE_EQ(coil.T, 0.15);
    EXPECT_DOUBLE_EQ(coil.Sigma, 8);
    // The results are those of the given spacing and drop.
    EXPECT_NEAR(coil.Qr, 12 * coil.qr, 1e-9);
    EXPECT_GT(coil.qr, 0);

    // With spacing and drop left open and no search to find them, there is nothing to calculate
    // results from.
    TUFCoilSelection open = Coil(1);
    SelectUFCoil(Construction.get(), false, open);
    EXPECT_TRUE(Undef(open.T));
    EXPECT_TRUE(Undef(open.Sigma));
    EXPECT_TRUE(Undef(open.Qr));
    EXPECT_TRUE(Undef(open.M));
}

TEST_F(UFCoilSelectionTest, CoilThatMayShrinkGivesUpAreaThatDeliversTooMuch)
{
    TUFCoilSelection coil = Coil(300);
    coil.Cover = 0;
    coil.Ap = 2;
    // With both spacings given, the surplus of a coil that needs only 300 / 12 = 25 W/m² cannot be
    // removed by laying the pipes wider.
    coil.T = 0.3;
    coil.Tp = 0.3;
    SelectUFCoil(Construction.get(), false, coil);
    EXPECT_LT(coil.A, 12);
    EXPECT_LE(coil.Ap, coil.A);
    EXPECT_NE(coil.Code, 2);
}

TEST_F(UFCoilSelectionTest, CoilThatIsAllPeripheralZoneHasNoMainSpacing)
{
    TUFCoilSelection coil = Coil(400, 6);
    // More than the whole coil: the zone is cut to the 6 m², which leaves 0 m² for the main zone
    // and so no spacing T.
    coil.Ap = 8;
    SelectUFCoil(Construction.get(), false, coil);
    EXPECT_DOUBLE_EQ(coil.Ap, 6);
    EXPECT_TRUE(Undef(coil.T));
    EXPECT_FALSE(Undef(coil.Tp));
    EXPECT_NEAR(coil.Qr, 6 * coil.qrp, 1e-9);
}

TEST_F(UFCoilSelectionTest, SupplyWithoutRoomForADropDeliversNothing)
{
    TUFCoilSelection coil = Coil();
    // 30 − 28 = 2 K is less than the 5 K that must remain between the end of the drop and the
    // room.
    coil.Ts = 30;
    coil.ThetaI = 28;
    SelectUFCoil(Construction.get(), false, coil);
    EXPECT_EQ(coil.Code, 255);
    for (double v : {coil.Sigma, coil.Qr, coil.M, coil.dP, coil.Tf, coil.Tfextr, coil.qr, coil.qg})
        EXPECT_TRUE(Undef(v)) << v;
}

TEST_F(UFCoilSelectionTest, EachCoilGetsTheSameResultInAnyOrder)
{
    auto second = Floor.NewConstruction(0.08);
    const TUFCoilSelection inputs[] = {Coil(700), Coil(450, 9)};
    TCatUFRadiatorItem *constructions[] = {Construction.get(), second.get()};
    // SelectUFCoil overwrites its argument, so each order works on its own copies of the inputs.
    TUFCoilSelection forward[2] = {inputs[0], inputs[1]};
    TUFCoilSelection backward[2] = {inputs[0], inputs[1]};
    for (int i : {0, 1})
        SelectUFCoil(constructions[i], false, forward[i]);
    for (int i : {1, 0})
        SelectUFCoil(constructions[i], false, backward[i]);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(forward[i].Code, backward[i].Code);
        EXPECT_DOUBLE_EQ(forward[i].T, backward[i].T);
        EXPECT_DOUBLE_EQ(forward[i].Sigma, backward[i].Sigma);
        EXPECT_DOUBLE_EQ(forward[i].Qr, backward[i].Qr);
        EXPECT_DOUBLE_EQ(forward[i].qg, backward[i].qg);
        EXPECT_DOUBLE_EQ(forward[i].dP, backward[i].dP);
    }
}

TEST_F(UFCoilSelectionTest, NearestOfferedSpacing)
{
    TDatUFRadSystem &system = *Construction->GetUFRadSystem();
    system.SetD_ForTmin(QStringLiteral("0.1"));
    system.SetD_ForTmax(QStringLiteral("0.15"));
    system.RebuildDnTable();
    struct TCase {
        qint32 Dn;
        double X, Nearest;
    };
    // The offered spacings are 0.1 and 0.15. 0.125 lies midway and goes to the smaller one, values
    // outside the range go to the nearer end, and an undefined value stays undefined. An undefined
    // DN, or 25, still gets an answer from the list.
    for (const TCase &c : {TCase{16, 0.125, 0.1}, TCase{16, 0.14, 0.15}, TCase{16, 0.5, 0.15}, TCase{16, 0.01, 0.1},
                           TCase{UndefInt, 0.125, 0.1}, TCase{25, 0.14, 0.15}, TCase{16, U, U}})
        EXPECT_DOUBLE_EQ(NearestSpacing(Construction.get(), c.Dn, c.X), c.Nearest) << c.Dn << " " << c.X;
    // A spacing switched off for the DN is not offered.
    system.FindDnItem(16)->SetState(1, 0);
    // Entry 1 is 0.15, so 0.14 falls back to 0.1 although 0.15 is nearer; the row of DN 20 keeps
    // both entries.
    EXPECT_DOUBLE_EQ(NearestSpacing(Construction.get(), 16, 0.14), 0.1);
    EXPECT_DOUBLE_EQ(NearestSpacing(Construction.get(), 20, 0.14), 0.15);
    system.FindDnItem(16)->SetState(0, 0);
    // With both entries off there is no spacing left to return.
    EXPECT_TRUE(Undef(NearestSpacing(Construction.get(), 16, 0.14)));
}

} // namespace
