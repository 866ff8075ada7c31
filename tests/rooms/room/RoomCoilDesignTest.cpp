/*
 * Runs the coil design of a room and checks what it leaves behind: the room's coils, the floor
 * load cap and the stored floor output. The fixture joins a test floor with one construction, a
 * climate and a room that names that construction by its symbol. A test enters a load, runs the
 * design directly or through the room's CalcItem, and often compares with a capacity measured
 * beforehand. The failure switch on the floor's pipe makes a selection raise, which shows what
 * stays in the room when a run breaks off.
 */
#include "TestSupport.h"
#include "UFCoilTestFloor.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/climate/DatClimat.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/RoomCoilDesign.h"
#include "rooms/room/RoomReceivers.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "records/fields/FloatFields.h"

#include <stdexcept>

namespace {

// A living room of 20 m2 (heating system 3) whose coils take construction "FB1" of the test floor.
class RoomCoilDesignTest : public ::testing::Test {
protected:
    RoomCoilDesignTest()
    {
        // This symbol and the room's default construction symbol below must be equal, since the
        // room refers to the construction by name alone.
        auto item = Floor.NewConstruction();
        item->SetSymbol(QStringLiteral("FB1"));
        DM_CatUFRadiators()->Cat()->AddItem(item.release(), false);

        Room.SetD_RoomType(1);
        Room.SetD_ForA(QStringLiteral("20"));
        Room.SetD_A(20);
        Room.SetD_ForHeight(QStringLiteral("2.7"));
        Room.SetD_Height(2.7);
        Room.SetD_ExternalWalls(0);
        Room.SetD_StoreyTyp(2);
        Room.SetD_HeatingSystem(3);
        Room.SetD_DefUFRadiatorDisplaySymbol(QStringLiteral("FB1"));
        Room.SetD_AutoModeForCalcUFRad(false);
        Room.SetCanCalc(true);
        Room.SetCoilDataOk(true);
    }
    // Text and number are entered together; the text marks the load as entered, the number is what
    // is calculated with.
    void EnterLoad(double load)
    {
        Room.SetD_ForQHLc(QString::number(load));
        Room.SetD_QHLc(load);
    }
    // Collects the link pointers themselves, so comparing two lists also notices a link that was
    // removed and replaced by an equal one.
    QList<TDatUFRad_InRoom *> Links() const
    {
        QList<TDatUFRad_InRoom *> links;
        for (qint32 i = 0; i < Room.CoilLinkCount(); ++i)
            links << Room.GetCoilLink(i);
        return links;
    }

    // Members are destroyed in reverse order, so the room goes before the climate and the floor it
    // was calculated with.
    TUFCoilTestFloor Floor;
    TDM_DatClimat Climate;
    TDatRoomZRG Room;
};

} // namespace

TEST_F(RoomCoilDesignTest, MeasuringTheFloorCapacityLeavesTheRoomExactlyItsOwnCoils)
{
    const QList<TDatUFRad_InRoom *> before = Links();
    ASSERT_EQ(before.size(), 1);
    TRoomCoilDesign design(Room);
    const double capacity = design.MeasureFloorCapacity(1000);
    EXPECT_GT(capacity, 0);
    // Measuring costs a single selection, and the coil used for it must be gone again by the next
    // check.
    EXPECT_EQ(design.SelectionCount(), 1);
    EXPECT_EQ(Links(), before);

    // A selection that raises passes through, and the temporary coil goes all the same.
    Floor.Pipe->Fail = true;
    EXPECT_THROW(design.MeasureFloorCapacity(3000), std::runtime_error);
    EXPECT_EQ(Links(), before);
    Floor.Pipe->Fail = false;
}

TEST_F(RoomCoilDesignTest, ASystemThreeRoomSendsWhatOneWholeAreaCoilDeliversToTheFloor)
{
    // Measured with a load far above what the floor can give, so the result is the floor's limit
    // and not the load.
    const double capacity = TRoomCoilDesign(Room).MeasureFloorCapacity(20000);
    ASSERT_GT(capacity, 100);
    struct Case {
        double Load;
        double Floor; // expected floor load
    };
    // With a capacity of 1400 W, for example, a load of 2900 W puts 1400 W on the floor and 1500 W
    // on the convectors, while 700 W stays on the floor entirely.
    const Case cases[] = {{capacity + 1500, capacity}, {capacity / 2, capacity / 2}};
    for (const Case &c : cases) {
        EnterLoad(c.Load);
        // Both cases share one room, so the cap and outputs of the first must not reach the
        // second.
        Room.ResetResults();
        TRoomCoilDesign design(Room);
        design.CalcCoils();
        EXPECT_NEAR(Room.GetFloorLoadCap(), c.Floor, 1e-6 * c.Load) << c.Load;
        EXPECT_NEAR(Room.GetR_QpFloor(), c.Floor, 1e-6 * c.Load) << c.Load;
        EXPECT_NEAR(Room.GetR_Qpconv(), c.Load - c.Floor, 1e-6 * c.Load) << c.Load;
        EXPECT_EQ(Room.CoilLinkCount(), 1) << c.Load;
        // The room's coil was designed for the floor load and adds its output.
        EXPECT_GT(Room.GetStored(TDatRoomZRG::svQrFloor), 0) << c.Load;
        EXPECT_DOUBLE_EQ(Room.GetStored(TDatRoomZRG::svQrFloor), Room.Coil(0)->GetR_Qr()) << c.Load;
    }

    // A split entry leaves the cap undefined: the entry decides.
    Room.SetD_ForQconvProc(QStringLiteral("40"));
    // 40 % to the convectors leaves 60 % of 1000 W, that is 600 W, for the floor.
    Room.SetD_QconvProc(40);
    EnterLoad(1000);
    TRoomCoilDesign(Room).CalcCoils();
    EXPECT_TRUE(IsUndefinedReal(Room.GetFloorLoadCap()));
    EXPECT_NEAR(Room.GetR_QpFloor(), 600, 1e-9);
}

TEST_F(RoomCoilDesignTest, AutomaticModeGivesOneCoilForALoadOneCoilCovers)
{
    Room.SetD_AutoModeForCalcUFRad(true);
    // System 5 without a split entry gives the whole load to the floor, so the coil has to cover
    // 600 W; the bound below allows 0.1 % and 1 W less, that is 598.4 W.
    Room.SetD_HeatingSystem(5);
    EnterLoad(600);
    TRoomCoilDesign design(Room);
    design.Run();
    ASSERT_EQ(Room.CoilLinkCount(), 1);
    EXPECT_GE(Room.Coil(0)->GetR_Qr(), 600 * 0.999 - 1);
    EXPECT_LE(design.SelectionCount(), 102);
    EXPECT_DOUBLE_EQ(Room.GetStored(TDatRoomZRG::svQrFloor), Room.Coil(0)->GetR_Qr());
}

TEST_F(RoomCoilDesignTest, ACoilWithoutConstructionGetsNoResultsAndAddsNothing)
{
    // No catalogue item was added under this symbol, so there is nothing to select from. The coil
    // stays in the room with undefined results, yet the room's sum is a defined 0.
    Room.SetD_DefUFRadiatorDisplaySymbol(QStringLiteral("NONE"));
    Room.SetD_HeatingSystem(5);
    EnterLoad(800);
    TRoomCoilDesign design(Room);
    design.Run();
    EXPECT_EQ(design.SelectionCount(), 0);
    ASSERT_EQ(Room.CoilLinkCount(), 1);
    EXPECT_TRUE(IsUndefinedReal(Room.Coil(0)->GetR_Qr()));
    EXPECT_TRUE(IsUndefinedReal(Room.Coil(0)->GetR_A()));
    EXPECT_DOUBLE_EQ(Room.GetStored(TDatRoomZRG::svQrFloor), 0);
}

TEST_F(RoomCoilDesignTest, AutomaticModeAddsIdenticalCoilsUntilThePressureDropFits)
{
    TDM_DatUFRadiatorsCommon settings;
    // A low limit on a large floor, so that one coil cannot keep the pressure drop and the design
    // has to divide the area.
    settings.PF_dPmax->SetAsFloat(1000);
    Room.SetD_AutoModeForCalcUFRad(true);
    Room.SetD_HeatingSystem(5);
    Room.SetD_ForA(QStringLiteral("60"));
    Room.SetD_A(60);
    EnterLoad(3000);
    // A second coil with a remark of its own.
    Room.InsertCoilLink(1)->Receiver()->SetD_Remarks(QStringLiteral("Bad"));
    TRoomCoilDesign design(Room);
    design.Run();
    const qint32 n = Room.CoilLinkCount();
    ASSERT_GT(n, 1);
    ASSERT_LE(n, TRoomCoilDesign::KMaxCoils);
    EXPECT_LE(design.SelectionCount(), 102);
    const TDatUFRadItemZRG &first = *Room.Coil(0);
    // The search ends either with a drop that fits, which reads 0 here, or at the highest number
    // of coils, where the drop may still be too large.
    EXPECT_TRUE(n == TRoomCoilDesign::KMaxCoils || first.GetR_dPmaxFulfilled() == 0);
    EXPECT_GT(first.GetR_Qr(), 0);
    QStringList remarks;
    for (qint32 i = 0; i < n; ++i) {
        const TDatUFRadItemZRG &coil = *Room.Coil(i);
        EXPECT_DOUBLE_EQ(coil.GetR_Qr(), first.GetR_Qr()) << i;
        EXPECT_DOUBLE_EQ(coil.GetR_A(), first.GetR_A()) << i;
        // The coils share the floor evenly: with 4 coils each has 25 %.
        EXPECT_DOUBLE_EQ(coil.GetR_Qpr(), 100.0 / n) << i;
        EXPECT_EQ(coil.Room(), &Room) << i;
        remarks << coil.GetD_Remarks();
    }
    // The remark is neither lost with its coil nor copied to the coils added beside it.
    EXPECT_EQ(remarks.count(QStringLiteral("Bad")), 1);
    EXPECT_NEAR(Room.GetStored(TDatRoomZRG::svQrFloor), n * first.GetR_Qr(), 1e-6);
}

TEST_F(RoomCoilDesignTest, TwoRoomsCalculatedInARowEachGetTheirOwnFloorCapacity)
{
    // 8 m2 against the fixture's 20 m2, with the same construction and system, so the two
    // capacities must differ clearly.
    TDatRoomZRG small;
    small.SetD_RoomType(1);
    small.SetD_ForA(QStringLiteral("8"));
    small.SetD_A(8);
    small.SetD_ExternalWalls(0);
    small.SetD_StoreyTyp(2);
    small.SetD_HeatingSystem(3);
    small.SetD_DefUFRadiatorDisplaySymbol(QStringLiteral("FB1"));
    small.SetD_AutoModeForCalcUFRad(false);
    small.SetCanCalc(true);
    small.SetCoilDataOk(true);
    small.SetD_ForQHLc(QStringLiteral("20000"));
    small.SetD_QHLc(20000);
    EnterLoad(20000);

    const double ownLarge = TRoomCoilDesign(Room).MeasureFloorCapacity(20000);
    const double ownSmall = TRoomCoilDesign(small).MeasureFloorCapacity(20000);
    ASSERT_GT(ownLarge, ownSmall * 1.5);
    // The rooms are calculated directly after one another; a capacity kept from the first would
    // show up as the cap of the second. The load of 20000 W exceeds both capacities, so each cap
    // equals its own measurement.
    Room.CalcItem();
    small.CalcItem();
    EXPECT_NEAR(Room.GetFloorLoadCap(), ownLarge, 1e-6 * ownLarge);
    EXPECT_NEAR(small.GetFloorLoadCap(), ownSmall, 1e-6 * ownSmall);
    // Both rooms keep exactly their own coil.
    EXPECT_EQ(Room.CoilLinkCount(), 1);
    EXPECT_EQ(small.CoilLinkCount(), 1);
}

TEST_F(RoomCoilDesignTest, ACalculationWhoseSelectionRaisesLeavesTheRoomItsOwnCoils)
{
    EnterLoad(1500);
    const QList<TDatUFRad_InRoom *> before = Links();
    Floor.Pipe->Fail = true;
    EXPECT_THROW(Room.CalcItem(), std::runtime_error);
    Floor.Pipe->Fail = false;
    EXPECT_EQ(Links(), before);
    // The same room must calculate normally after the failure, without being reset or set up
    // again.
    Room.CalcItem();
    EXPECT_EQ(Links(), before);
    EXPECT_GT(Room.Coil(0)->GetR_Qr(), 0);
}
