/*
 * Checks the estimate of a room's heat load and how a room divides its load between floor and
 * convectors. The first tests call EstimateRoomHeatLoad with plain inputs and compare the result
 * and its terms with worked figures, then go through the U-value tables. The fixture tests set up
 * a real room, whose entries and whose project, climate and storey settings supply those inputs.
 * An entered load replaces the estimate, and the split then follows an entered share or load, else
 * the heating system and the floor load cap. The last tests cover streaming the entries and
 * summing rooms into their storey.
 */
#include "RoomsTestProject.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/items/DatObject.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/building/DatBuilding.h"
#include "project/climate/DatClimat.h"
#include "project/building/FloorItems.h"
#include "project/document/DMDat.h"
#include "project/document/ProjectPartPlaces.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/LookUpFields.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/RoomHeatLoad.h"

#include <functional>
#include <memory>

namespace {

// The conditions of the worked examples: heat protection 2, window condition 3, θe −20 °C,
// location 2, wind 1.
TRoomHeatLoadInputs ExampleRoom(qint32 roomType, double ti, double area, double height, qint32 walls, qint32 storey,
                                double glazing)
{
    // Code 2 has a row in the table, so the pointer can be dereferenced; codes outside the table
    // give null.
    const THeatProtectionUValues &u = *HeatProtectionUValues(2);
    TRoomHeatLoadInputs in;
    in.Location = 2;
    in.Wind = 1;
    in.RoomType = roomType;
    in.ExternalWalls = walls;
    in.StoreyType = storey;
    in.Te = -20;
    in.Ti = ti;
    in.UWall = u.Usz;
    in.UInWall = u.Usw;
    in.URoof = u.Ustd;
    in.UGround = u.Upg;
    in.UWin = WindowUValue(3);
    in.UInDoor = u.Udw;
    in.UCeil = u.Ustr;
    in.UGarageDoor = u.Udg;
    // The inputs carry the storey height and not the room height: 3.0 m for a room of 2.7 m.
    in.StoreyHeight = height + 0.3;
    in.Area = area;
    in.Glazing = glazing;
    in.Eta = u.EatRequp;
    return in;
}

// Room type 1 at 20 °C with 15 m2, 2.7 m height and 20 % glazing; against −20 °C outside this
// makes a difference of 40 K, which the figures below build on.
TRoomHeatLoadInputs OrdinaryRoom(qint32 walls, qint32 storey) { return ExampleRoom(1, 20, 15, 2.7, walls, storey, 20); }

} // namespace

TEST(RoomHeatLoadTest, TheEstimateAddsWallsWindowsFloorRoofAndVentilation)
{
    const double x = UndefReal; // not checked
    struct Case {
        const char *Name;
        TRoomHeatLoadInputs In;
        double Result, Qw, Qv;
        qint32 K;
        double F, Door;
    };
    // The garage shows the surcharge at work: (1.13 × 834.54 + 154.80) × 0.9793 × 1.15 = 1236.4 W.
    // The inner room has no transmission at all, so 186.30 × 0.9793 × 1.15 = 209.8 W remains.
    const Case cases[] = {
        {"ordinary room, one wall, middle storey", OrdinaryRoom(1, 2), 706.2, 440.79, 186.30, 1, 0, 0},
        {"corner room on the top storey", OrdinaryRoom(2, 3), 1360.6, x, 186.30, 3, 0.05, 0},
        {"inner room, middle storey", OrdinaryRoom(0, 2), 209.8, 0, 186.30, 0, 0, 0},
        {"bathroom, inner, middle storey", ExampleRoom(2, 24, 6, 2.7, 0, 2, 20), 494.0, 342.07, 96.55, 0, 0, 0},
        {"garage, one wall, one-storey building", ExampleRoom(3, 12, 18, 2.5, 1, 0, 10), 1236.4, 834.54, 154.80, 2,
         0.13, 5.0},
    };
    for (const Case &c : cases) {
        TRoomHeatLoadTerms terms;
        // The tolerances follow the rounding of the worked figures: one decimal for the result,
        // two for the terms.
        EXPECT_NEAR(EstimateRoomHeatLoad(c.In, &terms), c.Result, 0.05) << c.Name;
        if (!IsUndefinedReal(c.Qw)) {
            EXPECT_NEAR(terms.Qw, c.Qw, 0.005) << c.Name;
        }
        EXPECT_NEAR(terms.Qv, c.Qv, 0.005) << c.Name;
        EXPECT_EQ(terms.K, c.K) << c.Name;
        EXPECT_NEAR(terms.F, c.F, 1e-12) << c.Name;
        EXPECT_NEAR(terms.DoorArea, c.Door, 1e-12) << c.Name;
    }
    TRoomHeatLoadTerms terms;
    EstimateRoomHeatLoad(OrdinaryRoom(1, 2), &terms);
    // The floor is taken as a rectangle with sides 1.5 to 1: the short side is √(15 / 1.5) =
    // 3.1623 m and the long one 15 / 3.1623 = 4.7434 m.
    EXPECT_NEAR(terms.B, 3.1623, 5e-5);
    EXPECT_NEAR(terms.L, 4.7434, 5e-5);
    // The garage's wall (L × H = 12.99 m2) is larger than the door it gets.
    EstimateRoomHeatLoad(ExampleRoom(3, 12, 18, 2.5, 1, 0, 10), &terms);
    EXPECT_NEAR(terms.L * 2.5, 12.99, 0.005);
}

// Storey type 0 has both ground and roof, 1 only the ground, 2 neither and 3 only the roof. No
// external walls are given, so wall and window terms stay out of the comparison.
TEST(RoomHeatLoadTest, EachStoreyTypeAndRoomKindCountsItsOwnFloorCeilingAndRoof)
{
    // Differences against the middle storey isolate the floor, ceiling and roof terms; F is the
    // outer floor of an inner room (L + 0.15) × (b + 0.15).
    const double b = std::sqrt(10.0);
    // (4.7434 + 0.15) × (3.1623 + 0.15) = 16.21 m2, the area shared by the floor, ceiling and roof
    // terms.
    const double outerFloor = (15 / b + 0.15) * (b + 0.15);
    struct Case {
        qint32 RoomType;
        double Ti;
        qint32 Storey;
        double Added; // Qw minus the middle storey's Qw
        double F;
    };
    // The U-value of the roof times the 40 K between 20 °C inside and −20 °C outside, about 194.5
    // W.
    const double roof = 0.30 * 40 * outerFloor;
    // The factor 12 is 20 − 8: the ground term counts against 8 °C and not against the outside
    // temperature. At 24 °C the factor becomes 16.
    const double ground20 = 0.60 * 12 * outerFloor;
    const double ground24 = 0.60 * 16 * outerFloor;
    // A ceiling counts only towards a cooler neighbour: 24 − 20 = 4 K for the bathroom, nothing
    // for a room at 20 °C. One bathroom ceiling is thus about 97 W.
    const double ceiling24 = 1.5 * 4 * outerFloor;
    // The bathroom rows take off both ceilings of the middle storey and put back those that
    // remain: none in type 0, one in types 1 and 3. Its roof term uses 24 + 20 = 44 K.
    const Case cases[] = {
        {1, 20, 0, ground20 + roof, 0.1},
        {1, 20, 1, ground20, 0.1},
        {1, 20, 3, roof, 0},
        // The bathroom's middle storey already counts both ceilings.
        {2, 24, 0, ground24 + 0.30 * 44 * outerFloor - 2 * ceiling24, 0.1},
        {2, 24, 1, ground24 + ceiling24 - 2 * ceiling24, 0.1},
        {2, 24, 3, ceiling24 + 0.30 * 44 * outerFloor - 2 * ceiling24, 0},
    };
    for (const Case &c : cases) {
        TRoomHeatLoadTerms middle, terms;
        // The reference has the same room type and temperature as the case, so whatever does not
        // depend on the storey cancels out in the difference.
        EstimateRoomHeatLoad(ExampleRoom(c.RoomType, c.Ti, 15, 2.7, 0, 2, 20), &middle);
        EstimateRoomHeatLoad(ExampleRoom(c.RoomType, c.Ti, 15, 2.7, 0, c.Storey, 20), &terms);
        EXPECT_NEAR(terms.Qw - middle.Qw, c.Added, 1e-9) << "type " << c.RoomType << ", storey " << c.Storey;
        EXPECT_NEAR(terms.F, c.F, 1e-12) << "type " << c.RoomType << ", storey " << c.Storey;
    }
}

// The glazed area cannot be read from the terms, so it is worked out from the change in the
// transmission loss when only the window's U-value changes. The wall keeps its net area meanwhile
// and cancels out.
TEST(RoomHeatLoadTest, WindowsFollowTheExternalWallsAndTheRoomKind)
{
    // Raising the window U-value by 1 raises Qw by Δ × Aw.
    const double b = std::sqrt(10.0);
    const double l = 15 / b;
    const double h = 2.7;
    struct Case {
        qint32 RoomType;
        double Ti;
        qint32 Walls;
        double Aw;
    };
    // An ordinary room has windows in all its external walls. A garage with one wall has none, and
    // a bathroom gets no more glass from a second wall, only from the third.
    const Case cases[] = {
        {1, 20, 1, 0.2 * l * h},       {1, 20, 2, 0.2 * (l + b) * h}, {1, 20, 3, 0.2 * (l + 2 * b) * h},
        {3, 12, 1, 0},                 {3, 12, 2, 0.2 * b * h},       {3, 12, 3, 0.2 * (l + b) * h},
        {2, 24, 0, 0},                 {2, 24, 1, 0.2 * l * h},       {2, 24, 2, 0.2 * l * h},
        {2, 24, 3, 0.2 * (l + b) * h},
    };
    for (const Case &c : cases) {
        TRoomHeatLoadInputs in = ExampleRoom(c.RoomType, c.Ti, 15, h, c.Walls, 2, 20);
        TRoomHeatLoadTerms before, after;
        EstimateRoomHeatLoad(in, &before);
        in.UWin += 1;
        EstimateRoomHeatLoad(in, &after);
        // The outside temperature is −20 °C, so Ti + 20 is the temperature difference. One
        // ordinary wall gives 40 × 0.2 × 4.7434 × 2.7 = 102.5 W.
        EXPECT_NEAR(after.Qw - before.Qw, (c.Ti + 20) * c.Aw, 1e-9) << "type " << c.RoomType << ", walls " << c.Walls;
    }
}

TEST(RoomHeatLoadTest, LocationWindAndHeatRecoveryScaleTheEstimate)
{
    // OrdinaryRoom has location 2 and wind 1, so dividing by 0.9793 brings the estimate to
    // location 1 and wind 1, where both factors are 1: 706.2 / 0.9793 = 721.1 W.
    const double base = EstimateRoomHeatLoad(OrdinaryRoom(1, 2)) / 0.9793;
    struct Case {
        qint32 Location, Wind;
        double Factor;
    };
    // The two factors multiply: location 0 with wind 0 gives 721.1 × 1.0207 × 1.0207 = 751.3 W.
    const Case cases[] = {{0, 1, 1.0207}, {1, 1, 1.0}, {2, 1, 0.9793}, {1, 0, 1.0207}, {1, 2, 0.9793},
                          {0, 0, 1.0207 * 1.0207}};
    for (const Case &c : cases) {
        TRoomHeatLoadInputs in = OrdinaryRoom(1, 2);
        in.Location = c.Location;
        in.Wind = c.Wind;
        EXPECT_NEAR(EstimateRoomHeatLoad(in), base * c.Factor, 1e-9) << c.Location << "/" << c.Wind;
    }

    // Heat protection 6 recovers 70 % of the exhaust air: an inner room's ventilation turns
    // negative and counts as 0.
    TRoomHeatLoadInputs inner = OrdinaryRoom(0, 2);
    inner.Eta = HeatProtectionUValues(6)->EatRequp;
    EXPECT_DOUBLE_EQ(EstimateRoomHeatLoad(inner), 0);

    // A garage's ventilation has no lower bound: with a small Δ the estimate falls below the
    // wall term.
    TRoomHeatLoadInputs garage = ExampleRoom(3, 12, 18, 2.5, 1, 2, 10);
    // Leaves 12 − 10 = 2 K between inside and outside.
    garage.Te = 10;
    TRoomHeatLoadTerms terms;
    const double q = EstimateRoomHeatLoad(garage, &terms);
    EXPECT_LT(terms.Qv, 0);
    // The right side is the estimate with ventilation counted as 0. If the garage had the inner
    // room's lower bound, both sides would be equal and this would fail.
    EXPECT_LT(q, (1 + terms.F) * terms.Qw * 0.9793 * 1.15);
}

// Each change spoils one value of a room that otherwise gives a defined estimate, so the undefined
// result can only come from that value.
TEST(RoomHeatLoadTest, UndefinedInputsAndRoomsOutsideTheModelGiveUndefined)
{
    // A value is required even where the room has no use for it: OrdinaryRoom is no garage, yet an
    // undefined garage door U-value makes its estimate undefined. Wall counts above 3 and storey
    // types outside 0 to 3 are refused as well.
    const std::function<void(TRoomHeatLoadInputs &)> changes[] = {
        [](TRoomHeatLoadInputs &in) { in.Area = 0; },
        [](TRoomHeatLoadInputs &in) { in.Area = -3; },
        [](TRoomHeatLoadInputs &in) { in.StoreyType = UndefInt; },
        [](TRoomHeatLoadInputs &in) { in.Location = UndefInt; },
        [](TRoomHeatLoadInputs &in) { in.Wind = UndefInt; },
        [](TRoomHeatLoadInputs &in) { in.RoomType = UndefInt; },
        [](TRoomHeatLoadInputs &in) { in.ExternalWalls = UndefInt; },
        [](TRoomHeatLoadInputs &in) { in.Te = UndefReal; },
        [](TRoomHeatLoadInputs &in) { in.Ti = UndefReal; },
        [](TRoomHeatLoadInputs &in) { in.UGarageDoor = UndefReal; },
        [](TRoomHeatLoadInputs &in) { in.UWin = UndefReal; },
        [](TRoomHeatLoadInputs &in) { in.StoreyHeight = UndefReal; },
        [](TRoomHeatLoadInputs &in) { in.Glazing = UndefReal; },
        [](TRoomHeatLoadInputs &in) { in.ExternalWalls = 4; },
        [](TRoomHeatLoadInputs &in) { in.StoreyType = 4; },
        [](TRoomHeatLoadInputs &in) { in.StoreyType = -1; },
    };
    // The changes have no names, so the position in the list identifies a failing one.
    int index = 0;
    for (const auto &change : changes) {
        TRoomHeatLoadInputs in = OrdinaryRoom(1, 2);
        change(in);
        EXPECT_TRUE(IsUndefinedReal(EstimateRoomHeatLoad(in))) << "change " << index;
        ++index;
    }
    EXPECT_TRUE(IsUndefinedReal(EstimateRoomHeatLoad(TRoomHeatLoadInputs())));
}

// Heat protection codes run from 0 to 12 and window conditions from 0 to 5. Outside these ranges
// the first lookup returns null and the second an undefined number, so callers have to test for
// different things.
TEST(RoomHeatLoadTest, UValueTablesByHeatProtectionAndWindowCondition)
{
    struct Case {
        qint32 Code;
        THeatProtectionUValues Values;
    };
    const Case cases[] = {
        {0, {0.86, 0.52, 1.00, 1.5, 2.0, 3.0, 2.6, 0}},  {2, {0.55, 0.30, 0.60, 1.5, 2.0, 3.0, 2.6, 0}},
        {5, {0.20, 0.20, 0.30, 1.5, 2.0, 3.0, 1.5, 0}},  {6, {0.20, 0.20, 0.30, 1.5, 2.0, 3.0, 1.5, 0.7}},
        {8, {0.25, 0.20, 0.30, 1.5, 2.0, 3.0, 1.7, 0.7}}, {12, {0.20, 0.15, 0.30, 1.5, 2.0, 3.0, 1.3, 0.7}},
    };
    for (const Case &c : cases) {
        const THeatProtectionUValues *row = HeatProtectionUValues(c.Code);
        ASSERT_NE(row, nullptr) << c.Code;
        // Both arrays must list the members in the same order, as the comparison and the column in
        // the failure message go by position.
        const double got[] = {row->Usz, row->Ustd, row->Upg, row->Ustr, row->Usw, row->Udw, row->Udg, row->EatRequp};
        const double want[] = {c.Values.Usz, c.Values.Ustd, c.Values.Upg, c.Values.Ustr,
                               c.Values.Usw, c.Values.Udw,  c.Values.Udg, c.Values.EatRequp};
        for (size_t i = 0; i < std::size(got); ++i)
            EXPECT_DOUBLE_EQ(got[i], want[i]) << "code " << c.Code << ", column " << i;
    }
    for (qint32 code : {-1, 13, UndefInt})
        EXPECT_EQ(HeatProtectionUValues(code), nullptr) << code;
    // The position is the window condition; codes 0 and 1 share the value 5.0.
    const double windows[] = {5.0, 5.0, 2.6, 1.7, 1.1, 0.9};
    for (qint32 code = 0; code < 6; ++code)
        EXPECT_DOUBLE_EQ(WindowUValue(code), windows[code]) << code;
    for (qint32 code : {-1, 6, UndefInt})
        EXPECT_TRUE(IsUndefinedReal(WindowUValue(code))) << code;
}

namespace {

// A room of the worked example in the project's climate (zone III, −20 °C, wind 1).
class RoomHeatLoadSplitTest : public ::testing::Test {
protected:
    RoomHeatLoadSplitTest()
    {
        // The common settings are created under the project root and registered as its part,
        // because the room is not handed them directly.
        Settings = new TDM_DatCOCommon(&Root);
        Root.SetPart(TProjectPartPlace::COCommon, Settings);
        Room.SetD_RoomType(1);
        Room.SetD_ForA(QStringLiteral("15"));
        Room.SetD_A(15);
        Room.SetD_ForHeight(QStringLiteral("2.7"));
        Room.SetD_Height(2.7);
        Room.SetD_ExternalWalls(1);
        Room.SetD_StoreyTyp(2);
        // This is a code and not a percentage: it has to lead to the same 20 % as in OrdinaryRoom,
        // or the room's estimate would miss 706.2 W.
        Room.SetD_Glazing(2);
        Room.SetD_HeatProtection(2);
        Room.SetD_WindowConditions(3);
        // Without this the room has no estimate and its split reads undefined.
        Room.SetCanCalc(true);
    }
    // Sets text and number, as an entry does; a blank text later is enough to take the load away
    // again.
    void EnterLoad(double load)
    {
        Room.SetD_ForQHLc(QString::number(load));
        Room.SetD_QHLc(load);
    }

public:
    // A split entry as the field writes it: the text, then its value.
    using TSetter = void (TDatRoomZRG::*)(const QString &);
    using TValueSetter = void (TDatRoomZRG::*)(double);
    void Enter(TSetter text, TValueSetter value, double number)
    {
        (Room.*text)(QString::number(number));
        (Room.*value)(number);
    }

    // The order matters for destruction: the room goes first, then the climate, and the root last.
    TDM_Dat Root;
    TDM_DatCOCommon *Settings = nullptr;
    TDM_DatClimat Climate;
    TDatRoomZRG Room;
};

} // namespace

TEST_F(RoomHeatLoadSplitTest, TheRoomsUValuesFollowItsHeatProtectionAndWindowCondition)
{
    EXPECT_DOUBLE_EQ(Room.GetUsz(), 0.55);
    EXPECT_DOUBLE_EQ(Room.GetUstd(), 0.30);
    EXPECT_DOUBLE_EQ(Room.GetUpg(), 0.60);
    EXPECT_DOUBLE_EQ(Room.GetUstr(), 1.5);
    EXPECT_DOUBLE_EQ(Room.GetUsw(), 2.0);
    EXPECT_DOUBLE_EQ(Room.GetUdw(), 3.0);
    EXPECT_DOUBLE_EQ(Room.GetUdg(), 2.6);
    EXPECT_DOUBLE_EQ(Room.GetEatRequp(), 0);
    EXPECT_DOUBLE_EQ(Room.GetUok(), 1.7);
    // The published properties read the same.
    EXPECT_DOUBLE_EQ(Room.ReadPublished(QStringLiteral("Usz")).toDouble(), 0.55);
    EXPECT_DOUBLE_EQ(Room.ReadPublished(QStringLiteral("Uok")).toDouble(), 1.7);

    Room.SetD_WindowConditions(4);
    EXPECT_DOUBLE_EQ(Room.GetUok(), 1.1);
    // Both codes lie one past the end of their tables, so the U-values become undefined and the
    // estimate with them.
    Room.SetD_HeatProtection(13);
    Room.SetD_WindowConditions(6);
    EXPECT_TRUE(IsUndefinedReal(Room.GetUsz()));
    EXPECT_TRUE(IsUndefinedReal(Room.GetEatRequp()));
    EXPECT_TRUE(IsUndefinedReal(Room.GetUok()));
    EXPECT_TRUE(IsUndefinedReal(Room.GetR_QHLc()));

    // Unset, the room takes its storey's code, else 3.
    TRoomInStorey tree;
    TDatFloor *storey = tree.Storey;
    TDatRoomZRG *room = tree.Room;
    // 0.30 belongs to code 3, the value used while neither room nor storey has a code.
    EXPECT_DOUBLE_EQ(room->GetUsz(), 0.30);
    EXPECT_DOUBLE_EQ(room->GetUok(), 1.7);
    storey->SetD_HeatProtection(6);
    EXPECT_DOUBLE_EQ(room->GetEatRequp(), 0.7);
}

// The plain estimate of 706.2 W for the same room serves as reference, so a deviation here comes
// from how the room gathers its inputs.
TEST_F(RoomHeatLoadSplitTest, TheHeatLoadIsTheEnteredOneElseTheEstimate)
{
    EXPECT_NEAR(Room.GetR_QHLc(), 706.2, 0.05);
    // Reading the load also stores it, so this check has to follow the read above.
    EXPECT_NEAR(Room.GetStored(TDatRoomZRG::svQHLc), 706.2, 0.05);
    // The building's location and the climate's wind reach the estimate.
    {
        // Until now there was no building, and the estimate used location 2. The building exists
        // only in this block; the wind check after it counts on location 2 again. Location 0 gives
        // 706.2 / 0.9793 × 1.0207 = 736.1 W.
        TDM_DatBuilding building;
        building.PF_BuildingLocation->SetAsInteger(0);
        EXPECT_NEAR(Room.GetR_QHLc(), 706.2 / 0.9793 * 1.0207, 0.05);
    }
    Climate.PF_WindCond->SetAsInteger(2);
    EXPECT_NEAR(Room.GetR_QHLc(), 706.2 * 0.9793, 0.05);
    // Back to the wind of the worked examples, which the comparison with OrdinaryRoom below needs.
    Climate.PF_WindCond->SetAsInteger(1);

    // The storey height is the room height + 0.3 m.
    Room.SetD_ForHeight(QString());
    Room.SetD_Height(UndefReal);
    TRoomInStorey tree;
    TDatRoomZRG *room = tree.Room;
    room->SetD_ForA(QStringLiteral("15"));
    room->SetD_A(15);
    room->SetD_ExternalWalls(1);
    room->SetD_StoreyTyp(2);
    room->SetD_HeatProtection(2);
    room->SetCanCalc(true);
    // Room type, glazing and window condition are not entered for the room in the tree, so this
    // equality also checks that their defaults match those of OrdinaryRoom.
    TRoomHeatLoadInputs in = OrdinaryRoom(1, 2);
    in.StoreyHeight = room->GetHeight() + 0.3;
    EXPECT_NEAR(room->GetR_QHLc(), EstimateRoomHeatLoad(in), 1e-9);

    // An entered load wins, whatever the room's state.
    EnterLoad(1234);
    EXPECT_DOUBLE_EQ(Room.GetR_QHLc(), 1234);
    // An entered load needs no calculable room; only the estimate does.
    Room.SetCanCalc(false);
    EXPECT_DOUBLE_EQ(Room.GetR_QHLc(), 1234);
}

TEST_F(RoomHeatLoadSplitTest, ARoomThatCannotBeCalculatedHasNoLoadAndLosesItsResults)
{
    // Stands in for the results of an earlier calculation; the amounts are arbitrary and only have
    // to be recognisable.
    Room.SetFloorLoadCap(1500);
    Room.SetStored(TDatRoomZRG::svQrFloor, 900);
    Room.SetStored(TDatRoomZRG::svQHLc, 700);
    Room.SetCanCalc(false);
    EXPECT_TRUE(IsUndefinedReal(Room.GetR_QFloorProc()));
    EXPECT_TRUE(IsUndefinedReal(Room.GetR_QconvProc()));
    EXPECT_TRUE(IsUndefinedReal(Room.GetR_QpFloor()));
    EXPECT_TRUE(IsUndefinedReal(Room.GetR_Qpconv()));
    EXPECT_DOUBLE_EQ(Room.GetStored(TDatRoomZRG::svQrFloor), 900) << "the split reads leave the results";
    // This read is the one that discards the results, so it has to come after the check that the
    // split reads left them alone.
    EXPECT_TRUE(IsUndefinedReal(Room.GetR_QHLc()));
    EXPECT_TRUE(IsUndefinedReal(Room.GetFloorLoadCap()));
    EXPECT_TRUE(IsUndefinedReal(Room.GetStored(TDatRoomZRG::svQrFloor)));
    EXPECT_TRUE(IsUndefinedReal(Room.GetStored(TDatRoomZRG::svQHLc)));

    // No heating: the split is undefined too.
    Room.SetCanCalc(true);
    // The room is calculable and has a load here, so only the heating system can make the split
    // undefined.
    Room.SetD_HeatingSystem(6);
    EnterLoad(2000);
    EXPECT_TRUE(IsUndefinedReal(Room.GetR_QFloorProc()));
    EXPECT_TRUE(IsUndefinedReal(Room.GetR_Qpconv()));
}

// Every case divides 2000 W, so 1 % is 20 W. Shares and loads are read separately because they do
// not always mirror each other, as the cases of systems 3, 4 and 5 show.
TEST_F(RoomHeatLoadSplitTest, TheLoadIsSharedByTheEntriesOrTheHeatingSystem)
{
    struct Case {
        const char *Name;
        qint32 System;
        // Empty when the case has no split entry, so that the heating system decides.
        std::function<void(RoomHeatLoadSplitTest &)> Entry;
        double Cap, FloorProc, ConvProc, QpFloor, Qpconv;
    };
    const double u = UndefReal;
    // With a cap of 1500 W system 3 sends 1500 / 2000 = 75 % to the floor. Without a cap the floor
    // share is 0 while the floor load is undefined, and the convectors carry everything. An
    // entered floor load of 2500 W is limited to the room's 2000 W, which leaves 0 for the
    // convectors.
    const Case cases[] = {
        {"system 3, floor cap", 3, nullptr, 1500, 75, 25, 1500, 500},
        {"system 3, nothing yet", 3, nullptr, u, 0, 100, u, 2000},
        {"system 1, 30 % convectors", 1,
         [](RoomHeatLoadSplitTest &t) {
             t.Enter(&TDatRoomZRG::SetD_ForQconvProc, &TDatRoomZRG::SetD_QconvProc, 30);
         },
         u, 70, 30, 1400, 600},
        {"system 2, 2500 W floor", 2,
         [](RoomHeatLoadSplitTest &t) { t.Enter(&TDatRoomZRG::SetD_ForQpFloor, &TDatRoomZRG::SetD_QpFloor, 2500); }, u,
         100, 0, 2000, 0},
        {"system 3, 40 % floor", 3,
         [](RoomHeatLoadSplitTest &t) {
             t.Enter(&TDatRoomZRG::SetD_ForQFloorProc, &TDatRoomZRG::SetD_QFloorProc, 40);
         },
         u, 40, 60, 800, 1200},
        {"system 3, 500 W convectors", 3,
         [](RoomHeatLoadSplitTest &t) { t.Enter(&TDatRoomZRG::SetD_ForQpConv, &TDatRoomZRG::SetD_QpConv, 500); }, u,
         75, 25, 1500, 500},
        // The convector load follows the floor share whatever the system.
        {"system 5, 500 W floor", 5,
         [](RoomHeatLoadSplitTest &t) { t.Enter(&TDatRoomZRG::SetD_ForQpFloor, &TDatRoomZRG::SetD_QpFloor, 500); }, u,
         25, 0, 500, 1500},
        {"system 5 alone", 5, nullptr, u, 100, 0, 2000, 0},
        {"system 4 alone", 4, nullptr, u, 0, 100, u, 2000},
        {"system 4, 500 W convectors", 4,
         [](RoomHeatLoadSplitTest &t) { t.Enter(&TDatRoomZRG::SetD_ForQpConv, &TDatRoomZRG::SetD_QpConv, 500); }, u,
         0, 25, 1500, 500},
    };
    // An undefined expectation is compared as a state and not by distance, since the marker is no
    // quantity to measure from.
    const auto expectValue = [](double got, double want, const char *what, const char *name) {
        if (IsUndefinedReal(want))
            EXPECT_TRUE(IsUndefinedReal(got)) << name << ": " << what << " " << got;
        else
            EXPECT_NEAR(got, want, 1e-9) << name << ": " << what;
    };
    for (const Case &c : cases) {
        // One room serves all cases. Results, texts and values of the previous case must all go,
        // because an entry left over would take precedence over the heating system of the next
        // case.
        Room.ResetResults();
        for (auto setter : {&TDatRoomZRG::SetD_ForQFloorProc, &TDatRoomZRG::SetD_ForQconvProc,
                            &TDatRoomZRG::SetD_ForQpFloor, &TDatRoomZRG::SetD_ForQpConv})
            (Room.*setter)(QString());
        for (auto setter : {&TDatRoomZRG::SetD_QFloorProc, &TDatRoomZRG::SetD_QconvProc, &TDatRoomZRG::SetD_QpFloor,
                            &TDatRoomZRG::SetD_QpConv})
            (Room.*setter)(UndefReal);
        Room.SetD_HeatingSystem(c.System);
        EnterLoad(2000);
        if (c.Entry)
            c.Entry(*this);
        // Set in every case, also to undefined, so that the 1500 W of the first case does not
        // carry over.
        Room.SetFloorLoadCap(c.Cap);
        expectValue(Room.GetR_QFloorProc(), c.FloorProc, "floor share", c.Name);
        expectValue(Room.GetR_QconvProc(), c.ConvProc, "convector share", c.Name);
        expectValue(Room.GetR_QpFloor(), c.QpFloor, "floor load", c.Name);
        expectValue(Room.GetR_Qpconv(), c.Qpconv, "convector load", c.Name);
    }

    // Without a load the shares of entered loads are undefined.
    Room.SetD_HeatingSystem(3);
    // Only the texts of load and area are blanked. That must be enough to leave the room without
    // an entered load and without an estimate, and 500 W then has nothing to be a share of.
    Room.SetD_ForQHLc(QString());
    Room.SetD_ForA(QString());
    Enter(&TDatRoomZRG::SetD_ForQpFloor, &TDatRoomZRG::SetD_QpFloor, 500);
    EXPECT_TRUE(IsUndefinedReal(Room.GetR_QFloorProc()));
    EXPECT_TRUE(IsUndefinedReal(Room.GetR_QconvProc()));
}

// Goes through all 12 ordered pairs of different entries, so a setter that forgets just one of the
// others is found.
TEST_F(RoomHeatLoadSplitTest, EachSplitEntryClearsTheOtherThree)
{
    using TEntry = std::pair<TSetter, TValueSetter>;
    const TEntry entries[] = {{&TDatRoomZRG::SetD_ForQFloorProc, &TDatRoomZRG::SetD_QFloorProc},
                              {&TDatRoomZRG::SetD_ForQconvProc, &TDatRoomZRG::SetD_QconvProc},
                              {&TDatRoomZRG::SetD_ForQpFloor, &TDatRoomZRG::SetD_QpFloor},
                              {&TDatRoomZRG::SetD_ForQpConv, &TDatRoomZRG::SetD_QpConv}};
    // Reads the texts in the order of the entries array; the index i below relies on that order
    // here, in the values and in the value setters.
    const auto texts = [this]() {
        return QStringList{Room.GetD_ForQFloorProc(), Room.GetD_ForQconvProc(), Room.GetD_ForQpFloor(),
                           Room.GetD_ForQpConv()};
    };
    const auto values = [this]() {
        return QList<double>{Room.GetD_QFloorProc(), Room.GetD_QconvProc(), Room.GetD_QpFloor(), Room.GetD_QpConv()};
    };
    const TValueSetter values4[] = {&TDatRoomZRG::SetD_QFloorProc, &TDatRoomZRG::SetD_QconvProc,
                                    &TDatRoomZRG::SetD_QpFloor, &TDatRoomZRG::SetD_QpConv};
    for (size_t kept = 0; kept < std::size(entries); ++kept)
        for (size_t other = 0; other < std::size(entries); ++other) {
            if (other == kept)
                continue;
            // One other entry typed, the values of all others set behind the setters' back.
            Enter(entries[other].first, entries[other].second, 10);
            // Gives every other entry a value without a text: with entry 0 kept, entries 1 to 3
            // hold 11, 12 and 13. A setter that cleared only entries with a text would leave these
            // numbers behind.
            for (size_t i = 0; i < std::size(entries); ++i)
                if (i != kept)
                    (Room.*values4[i])(double(10 + i));
            Enter(entries[kept].first, entries[kept].second, 50);
            for (size_t i = 0; i < std::size(entries); ++i) {
                if (i == kept) {
                    EXPECT_EQ(texts()[i], QStringLiteral("50")) << kept;
                    EXPECT_DOUBLE_EQ(values()[i], 50) << kept;
                } else {
                    EXPECT_TRUE(texts()[i].isEmpty()) << kept << " clears " << i;
                    EXPECT_TRUE(IsUndefinedReal(values()[i])) << kept << " clears " << i;
                }
            }
            // The kept entry still counts as a split; it is then blanked so that the next pair
            // starts without it.
            EXPECT_TRUE(Room.HasSplitEntry());
            (Room.*entries[kept].first)(QString());
            (Room.*entries[kept].second)(UndefReal);
        }

    // A blank text clears nothing else.
    Enter(&TDatRoomZRG::SetD_ForQpConv, &TDatRoomZRG::SetD_QpConv, 500);
    Room.SetD_ForQFloorProc(QStringLiteral("  "));
    EXPECT_EQ(Room.GetD_ForQpConv(), QStringLiteral("500"));
    EXPECT_DOUBLE_EQ(Room.GetD_QpConv(), 500);
    // Entering a floor percentage after a convector load clears the load.
    Room.SetD_ForQFloorProc(QStringLiteral("40"));
    EXPECT_TRUE(Room.GetD_ForQpConv().isEmpty());
    EXPECT_TRUE(IsUndefinedReal(Room.GetD_QpConv()));
    // The text and the value of the last entry are both taken back, and with the other three
    // already cleared no split entry remains.
    Room.SetD_ForQFloorProc(QString());
    Room.SetD_QFloorProc(UndefReal);
    EXPECT_FALSE(Room.HasSplitEntry());
}

// Writes the room with one entry filled and reads it back; two entries swapped between writing and
// reading would show up in the wrong place. The setters also clear each other, so each round holds
// a single text although the room is reused.
TEST_F(RoomHeatLoadSplitTest, EachSplitEntryReopensInItsOwnPlace)
{
    const TSetter setters[] = {&TDatRoomZRG::SetD_ForQFloorProc, &TDatRoomZRG::SetD_ForQconvProc,
                               &TDatRoomZRG::SetD_ForQpFloor, &TDatRoomZRG::SetD_ForQpConv};
    for (size_t i = 0; i < std::size(setters); ++i) {
        (Room.*setters[i])(QStringLiteral("7"));
        TObjectStream stream;
        stream.WriteObject(&Room);
        // Reading continues from the current position, so the stream has to go back to its start
        // after writing.
        stream.SetPosition(0);
        const std::unique_ptr<TDatRoomZRG> read = stream.ReadObjectOf<TDatRoomZRG>();
        ASSERT_TRUE(read);
        const QStringList texts{read->GetD_ForQFloorProc(), read->GetD_ForQconvProc(), read->GetD_ForQpFloor(),
                                read->GetD_ForQpConv()};
        for (size_t j = 0; j < std::size(setters); ++j)
            EXPECT_EQ(texts[j], i == j ? QStringLiteral("7") : QString()) << i << " " << j;
    }
}

TEST_F(RoomHeatLoadSplitTest, ASplitValueWithoutItsTextEndsItsReading)
{
    // A share kept without its text (older data, a direct write) sends the floor share, the
    // floor load and the convector load through one another; each reading ends.
    EnterLoad(2000);
    Room.SetD_HeatingSystem(3);
    Room.SetD_QFloorProc(40);
    const double floor = Room.GetR_QFloorProc();
    const double conv = Room.GetR_QconvProc();
    ASSERT_FALSE(IsUndefinedReal(floor));
    ASSERT_FALSE(IsUndefinedReal(conv));
    // No particular share is fixed for this state, only that both are defined and make up the
    // whole load.
    EXPECT_NEAR(floor + conv, 100, 1e-9);
    // Takes back the first value, so that the convector share is now the only one without a text.
    Room.SetD_QFloorProc(UndefReal);
    Room.SetD_QconvProc(30);
    EXPECT_FALSE(IsUndefinedReal(Room.GetR_Qpconv()));
    EXPECT_FALSE(IsUndefinedReal(Room.GetR_QpFloor()));
}

TEST_F(RoomHeatLoadSplitTest, StoreysSumTheResolvedLoadsOfTheirRooms)
{
    TCat cat;
    // Unsorted, the catalogue keeps the order of adding. The rooms at tree level 1 have to follow
    // their storey to belong to it, and sorting by symbol could put 1.01 before E1.
    cat.SetSorted(false);
    auto *storey = new TDatFloor();
    storey->SetSymbol(QStringLiteral("E1"));
    cat.AddItem(storey, true);
    // Builds the room of the worked example, so each one added has an estimate of 706.2 W unless a
    // load is entered.
    const auto addRoom = [&cat](const QString &symbol) {
        auto *room = new TDatRoomZRG();
        room->SetSymbol(symbol);
        room->SetTreeLevel(1);
        room->SetD_ForA(QStringLiteral("15"));
        room->SetD_A(15);
        room->SetD_ForHeight(QStringLiteral("2.7"));
        room->SetD_Height(2.7);
        room->SetD_ExternalWalls(1);
        room->SetD_StoreyTyp(2);
        room->SetD_Glazing(2);
        room->SetD_HeatProtection(2);
        room->SetD_WindowConditions(3);
        room->SetCanCalc(true);
        cat.AddItem(room, true);
        return room;
    };
    TDatRoomZRG *entered = addRoom(QStringLiteral("1.01"));
    // The data for an estimate stay in place, so the storey must take the entered 800 W instead of
    // this room's 706.2 W, not on top of it.
    entered->SetD_ForQHLc(QStringLiteral("800"));
    entered->SetD_QHLc(800);
    addRoom(QStringLiteral("1.02"));
    RaiseCalculationStamp();
    // One entered and one estimated load: 800 + 706.2 = 1506.2 W. A sum over entered loads alone
    // would stop at 800 W.
    EXPECT_NEAR(storey->GetR_QHLc(), 800 + 706.2, 0.05);
}
