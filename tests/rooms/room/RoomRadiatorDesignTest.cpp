/*
 * Runs the radiator design of one room through CalcItem and checks how the load is split, which
 * size is taken and when radiators stay undesigned. The fixture puts the panel settings in scope
 * before it builds the catalogue and the room. Each test then changes entries, calls CalcItem and
 * reads the results back from the two radiators. Entries have to be in place before the call, and
 * a loop keeps working on the same room, with whatever its earlier passes entered.
 */
#include "TestSupport.h"

#include "RadiatorTestItems.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/RadiatorSettingsSeam.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/RoomRadiatorDesign.h"
#include "rooms/room/RoomReceivers.h"

namespace {

constexpr double KSupply = 80;  // the supply temperature without radiator settings
constexpr double KCooling = 20; // the cooling without radiator settings

// A heating-system-4 room of 20 m2 with a load of 1500 W and two radiators of the panel model.
class RoomRadiatorDesignTest : public ::testing::Test {
protected:
    RoomRadiatorDesignTest() : Settings(&Panel)
    {
        Module.Cat()->AddItem(PanelRadiator().release(), false);
        Room.SetD_RoomType(1);
        Room.SetD_ForA(QStringLiteral("20"));
        Room.SetD_A(20);
        Room.SetD_HeatingSystem(4);
        Room.SetD_ForQHLc(QStringLiteral("1500"));
        Room.SetD_QHLc(1500);
        Room.SetCanCalc(true);
        Room.SetRadiatorDataOk(true);
        // The room already has radiator 0; inserting at index 1 adds the second one.
        Room.InsertRadiatorLink(1);
    }
    // The share is a percentage of the room's load: 30 of 1500 W is 450 W. QString::number keeps
    // six significant digits, so the text can be rounded while the number is exact.
    void EnterShare(qint32 index, double share)
    {
        Room.Radiator(index)->SetD_ForQpr(QString::number(share));
        Room.Radiator(index)->SetD_Qpr(share);
    }
    TDatRadItemZRG &Radiator(qint32 index) { return *Room.Radiator(index); }

    // Members are built in this order, so Panel exists before Settings takes its address and
    // outlives it on the way down.
    TPanelRadiatorSettings Panel; // Lmax 1 m
    TRadiatorSettingsScope Settings;
    TDM_CatRadiators Module;
    TDatRoomZRG Room;
};

} // namespace

TEST_F(RoomRadiatorDesignTest, TheConvectorLoadIsSharedByEnteredSharesThenBySize)
{
    struct Case {
        double Entered; // share of the first radiator, undefined: none
        double First;
        double Second;
    };
    // The undefined case has to come first, because no pass clears a share once entered. An
    // entered 30 leaves 70 for the other radiator: 450 W and 1050 W.
    for (const Case &c : {Case{UndefReal, 50, 50}, Case{30, 30, 70}}) {
        if (!IsUndefinedReal(c.Entered))
            EnterShare(0, c.Entered);
        Room.CalcItem();
        EXPECT_DOUBLE_EQ(Radiator(0).GetR_Qpr(), c.First) << c.Entered;
        EXPECT_DOUBLE_EQ(Radiator(1).GetR_Qpr(), c.Second) << c.Entered;
        EXPECT_DOUBLE_EQ(Radiator(0).GetR_Q(), 15 * c.First) << c.Entered;
        EXPECT_DOUBLE_EQ(Radiator(1).GetR_Q(), 15 * c.Second) << c.Entered;
        double delivered = 0;
        for (qint32 i = 0; i < 2; ++i) {
            const TDatRadItemZRG &radiator = Radiator(i);
            ASSERT_GT(radiator.GetR_Qr(), 0) << i;
            EXPECT_FALSE(IsUndefinedInt(radiator.GetR_Nind())) << i;
            EXPECT_LE(radiator.GetR_L(), 1.0 + 1e-9) << i;
            EXPECT_DOUBLE_EQ(radiator.GetR_MPrim(), radiator.GetR_Q() / (KCooling * 4186)) << i;
            // The drop follows from the delivered output, not from the load: a radiator giving
            // more than its share cools the water by more than 20 K.
            EXPECT_DOUBLE_EQ(radiator.GetR_dTPrim(), radiator.GetR_Qr() / (radiator.GetR_MPrim() * 4186)) << i;
            EXPECT_DOUBLE_EQ(radiator.GetR_TsPrim(), KSupply) << i;
            delivered += radiator.GetR_Qr();
        }
        EXPECT_DOUBLE_EQ(Room.GetR_Qrconv(), delivered) << c.Entered;
    }
}

TEST_F(RoomRadiatorDesignTest, ATinyShareIsSizedForOneWattAndKeepsItsLoad)
{
    EnterShare(0, 0.4 / 1500 * 100);
    Room.CalcItem();
    EXPECT_NEAR(Radiator(0).GetR_Q(), 0.4, 1e-12);
    // The flow is that of 1 W, 1 / (20 * 4186) or about 0.000012 kg/s, although the reported load
    // stays 0.4 W.
    EXPECT_DOUBLE_EQ(Radiator(0).GetR_MPrim(), 1.0 / (KCooling * 4186));
}

TEST_F(RoomRadiatorDesignTest, AGivenSizeIsNotSearchedAndBathroomsAreSizedWithTheirFactor)
{
    const auto *model = dynamic_cast<const TCatRadiatorItem *>(Module.Cat()->GetCatItem(0));
    ASSERT_NE(model, nullptr);
    qint32 row = UndefInt;
    ASSERT_TRUE(model->FindSize(row, 0.6));
    struct Case {
        qint32 RoomType;
        double Ti;
        double Factor;
    };
    for (const Case &c : {Case{1, 20, 1.0}, Case{2, 24, 1.2}}) {
        Room.SetD_RoomType(c.RoomType);
        // The 0.6 m size against a load one 0.4 m size would already cover.
        Radiator(0).SetD_ForNL(QStringLiteral("0.6"));
        Radiator(0).SetD_NL(0.6);
        EnterShare(0, 1);
        Room.CalcItem();
        const TDatRadItemZRG &radiator = Radiator(0);
        EXPECT_EQ(radiator.GetR_Nind(), row) << c.RoomType;
        EXPECT_DOUBLE_EQ(radiator.GetR_L(), model->GetLength(row)) << c.RoomType;
        EXPECT_EQ(radiator.GetR_CatSymbol(), model->GetSizeOrderNumber(row)) << c.RoomType;
        // The expected output uses the flow the radiator itself reports, so the case's room
        // temperature and factor are what is tested.
        EXPECT_DOUBLE_EQ(radiator.GetR_Qr(), model->CalcOutput(row, KSupply, c.Ti, radiator.GetR_MPrim(), c.Factor))
            << c.RoomType;
    }
}

// 10 W lies below the 20 W from which radiators are designed. The switch then reads -2, the
// program's own "off", and no output is set.
TEST_F(RoomRadiatorDesignTest, ASmallConvectorLoadSwitchesRadiatorsDesignedByDefaultOff)
{
    Room.SetD_ForQHLc(QStringLiteral("10"));
    Room.SetD_QHLc(10);
    Room.CalcItem();
    for (qint32 i = 0; i < 2; ++i) {
        EXPECT_EQ(Radiator(i).GetReceiverD_NeedSelectionExt(), -2) << i;
        EXPECT_TRUE(IsUndefinedReal(Radiator(i).GetR_Qr())) << i;
    }
}
