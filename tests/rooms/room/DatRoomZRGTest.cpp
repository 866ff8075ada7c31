/*
 * Checks the room record: what it answers when entries are missing, how it manages its radiators
 * and coils, and how it is streamed and copied. Typical tests set entries on a room and read the
 * effective value back, which comes from the entry itself, the project settings, the storey above
 * the room or a built-in default. A new room already holds one radiator and one coil, so tests
 * that count receivers or want empty lists start from there. The stream tests build the expected
 * or the earlier byte sequence by hand, field by field, and therefore fix the order in which a
 * room is written and read.
 */
#include "RadiatorTestItems.h"
#include "RoomsTestProject.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/StreamErrors.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/building/FloorItems.h"
#include "project/document/DMDat.h"
#include "project/document/ProjectPartPlaces.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/LookUpFields.h"
#include "rooms/radiators/RadiatorSettingsSeam.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/RoomReceivers.h"

#include <memory>

namespace {

// A room written and read back through an object stream.
std::unique_ptr<TDatRoomZRG> Reloaded(TDatRoomZRG &room)
{
    // Writing leaves the position behind the object, so it has to go back to 0 before the same
    // stream can be read.
    TObjectStream stream;
    stream.WriteObject(&room);
    stream.SetPosition(0);
    return stream.ReadObjectOf<TDatRoomZRG>();
}

// An entry is a typed text together with its number, and both have to be set. The text decides
// whether the entry counts: a blank text hides a number that is still stored, as the storey height
// test shows.
void EnterArea(TDatRoomZRG &room, double area)
{
    room.SetD_ForA(QString::number(area));
    room.SetD_A(area);
}

// The project's central-heating settings with a default heating system.
class RoomProjectTest : public ::testing::Test {
protected:
    // The rooms in these tests are created without being given Root, yet they answer from these
    // settings. The part therefore has to be in place before a test asks a room for its heating
    // system.
    RoomProjectTest()
    {
        Settings = new TDM_DatCOCommon(&Root);
        Root.SetPart(TProjectPartPlace::COCommon, Settings);
    }
    TDM_Dat Root;
    TDM_DatCOCommon *Settings = nullptr;
};

// A catalogue holding a storey with a room below it.
class RoomInStoreyTest : public ::testing::Test, protected TRoomInStorey {};

} // namespace

// The zone area depends on the room area and the number of external walls, is limited to the area
// available, and gives way to an entered zone.
TEST(DatRoomZRGTest, ThePeripheralZoneRunsAlongTheExternalWallsAndStaysWithinTheCoilArea)
{
    struct Case {
        double Area;
        qint32 Walls;
        double Expected;
    };
    // The 24 m2 results equal those of a 4 m by 6 m room with a strip 1 m wide and shared corners
    // counted once: 6, then 6 + 4 - 1 = 9, then 6 + 4 + 6 - 2 = 14, then 20 - 4 = 16. An unentered
    // wall count gives the same as four walls. For 2 m2 and three walls the same sum would be
    // about 2.6, so the area of 2 is the limit.
    const Case cases[] = {{24, 0, 0}, {24, 1, 6}, {24, 2, 9}, {24, 3, 14}, {24, 4, 16}, {24, UndefInt, 16}, {2, 3, 2}};
    for (const Case &c : cases) {
        TDatRoomZRG room;
        EnterArea(room, c.Area);
        room.SetD_ExternalWalls(c.Walls);
        EXPECT_NEAR(room.GetApUFRad(), c.Expected, 1e-9) << c.Area << " m2, walls " << c.Walls;
    }
    // No area, no zone; an entered zone wins.
    TDatRoomZRG room;
    EXPECT_TRUE(IsUndefinedReal(room.GetApUFRad()));
    EnterArea(room, 24);
    room.SetD_ForApUFRad(QStringLiteral("3"));
    room.SetD_ApUFRad(3);
    // The undefined middle argument is the zone width; the area and the two walls alone are not
    // enough for an answer.
    EXPECT_DOUBLE_EQ(room.GetApUFRad(), 3);
    // A zone width missing gives no zone.
    EXPECT_TRUE(IsUndefinedReal(TDatRoomZRG::ApUFRadFor(24, UndefReal, 2)));
}

// The order of the steps matters: nothing entered, then the room area alone, then an own coil area
// over it, and at last an own coil area of 0.
TEST(DatRoomZRGTest, TheCoilAreaFallsBackToTheRoomAreaWhenPositive)
{
    TDatRoomZRG room;
    EXPECT_TRUE(IsUndefinedReal(room.GetAUFRad()));
    EnterArea(room, 18);
    EXPECT_DOUBLE_EQ(room.GetAUFRad(), 18);
    room.SetD_ForAUFRad(QStringLiteral("12"));
    room.SetD_AUFRad(12);
    EXPECT_DOUBLE_EQ(room.GetAUFRad(), 12);
    room.SetD_ForAUFRad(QStringLiteral("0"));
    room.SetD_AUFRad(0);
    // An entered 0 is not replaced by the room area of 18 m2; the coil area becomes undefined.
    EXPECT_TRUE(IsUndefinedReal(room.GetAUFRad()));
}

// Project values 4 and 5 impose themselves on the room, while 3 leaves the room's entry in force.
// Without a room entry, project 1 leads to 4, project 2 to 5, and an undefined project value or 6
// to 3.
TEST_F(RoomProjectTest, AProjectOfOnlyConvectorsOrOnlyFloorHeatingOverridesTheRoom)
{
    struct Case {
        qint32 Project;
        qint32 Entered;
        qint32 ReadEntry;
        qint32 Effective;
    };
    const Case cases[] = {
        {4, 5, UndefInt, 4}, {5, 4, UndefInt, 5}, {3, 5, 5, 5}, {1, UndefInt, UndefInt, 4},
        {2, UndefInt, UndefInt, 5}, {UndefInt, UndefInt, UndefInt, 3}, {6, UndefInt, UndefInt, 3},
    };
    for (const Case &c : cases) {
        Settings->PF_HeatingSystem->SetAsInteger(c.Project);
        TDatRoomZRG room;
        room.SetD_HeatingSystem(c.Entered);
        // The getter of the entry itself already hides an overridden value: with project 4 and an
        // entered 5 it reads as undefined, not as 5.
        EXPECT_EQ(room.GetD_HeatingSystem(), c.ReadEntry) << "project " << c.Project;
        EXPECT_EQ(room.GetHeatingSystem(), c.Effective) << "project " << c.Project;
    }
}

// The actual system is derived from the receivers that take part in the design, not from the
// entered system, until the room is set to 5. The steps build on one another, so their order has
// to stay.
TEST_F(RoomProjectTest, TheActualHeatingSystemFollowsTheDesignedReceivers)
{
    Settings->PF_HeatingSystem->SetAsInteger(3);
    TDatRoomZRG room;
    room.SetD_HeatingSystem(3);
    // The new room has one radiator and one coil; adding one and freeing the other leaves two
    // radiators and no coil.
    room.InsertRadiatorLink(1);
    room.FreeCoilLink(0);
    ASSERT_EQ(room.RadiatorLinkCount(), 2);
    EXPECT_EQ(room.GetR_HeatingSystem(), 4);
    EXPECT_TRUE(room.HasActiveRadiators());
    EXPECT_FALSE(room.HasActiveCoils());
    for (qint32 i = 0; i < 2; ++i)
        room.Radiator(i)->SetD_NeedSelectionExt(0);
    // Both radiators are still in the room but switched off with 0, so they no longer count and
    // the result is 6, no active receiver.
    EXPECT_EQ(room.GetR_HeatingSystem(), 6);
    EXPECT_FALSE(room.HasActiveRadiators());

    // A coil alone gives floor heating; both kinds give 3; a system 5 room ignores its radiators.
    room.InsertCoilLink(0);
    EXPECT_EQ(room.GetR_HeatingSystem(), 5);
    room.Radiator(0)->SetD_NeedSelectionExt(1);
    EXPECT_EQ(room.GetR_HeatingSystem(), 3);
    // Radiator 0 is still switched on here; the entered 5 alone takes the result from 3 back to 5.
    room.SetD_HeatingSystem(5);
    EXPECT_EQ(room.GetR_HeatingSystem(), 5);
    EXPECT_FALSE(room.RadiatorsAllowed());
    EXPECT_TRUE(room.UnderfloorAllowed());
}

// The room's own height goes before that of the storey, and clearing the entry brings the storey
// height back.
TEST_F(RoomInStoreyTest, AnUnenteredHeightComesFromTheStorey)
{
    Storey->SetD_ForRoomHeight(QStringLiteral("3.0"));
    Storey->SetD_RoomHeight(3.0);
    EXPECT_EQ(Room->GetOwnerFloor(), Storey);
    EXPECT_DOUBLE_EQ(Room->GetHeight(), 3.0);
    Room->SetD_ForHeight(QStringLiteral("2.5"));
    Room->SetD_Height(2.5);
    EXPECT_DOUBLE_EQ(Room->GetHeight(), 2.5);
    // The number 2.5 is still stored; the blank text alone makes the room return to the storey's
    // 3.0.
    Room->SetD_ForHeight(QStringLiteral("  "));
    EXPECT_DOUBLE_EQ(Room->GetHeight(), 3.0);
    EnterArea(*Room, 10);
    // The volume uses the height in force at that moment: 10 m2 x 3.0 m = 30 m3.
    EXPECT_DOUBLE_EQ(Room->GetR_V(), 30.0);
}

// The search for the storey has to go up past a part that is not a storey, and values taken from
// the storey have to come along.
TEST_F(RoomInStoreyTest, AStoreyAboveARoomGroupIsTheRoomsStorey)
{
    // A building part of nesting level 1 stands for the room group.
    class TGroup : public TDatCustomBuildingPartWithChildItems {
    public:
        qint32 GetRank() const override { return 1; }
    };
    auto *group = new TGroup();
    group->SetTreeLevel(1);
    // Index 1 puts the group between the storey and the room. The room then moves to level 2, so
    // that the group at level 1 is its direct parent.
    Cat.InsertItemAt(1, group);
    Room->SetTreeLevel(2);
    Storey->SetD_ForHpar(QStringLiteral("1.1"));
    Storey->SetD_Hpar(1.1);
    EXPECT_EQ(Room->GetOwnerFloor(), Storey);
    EXPECT_DOUBLE_EQ(Room->GetHpar(), 1.1);
}

// The position is looked for in the coil's own entry, then in the room's default, then in the
// storey type, where 2 and 3 give 0 while 0 and 1 give 2.
TEST_F(RoomInStoreyTest, ACoilWithoutItsOwnPositionLiesWhereTheStoreyTypeSays)
{
    struct Case {
        qint32 StoreyType;
        qint32 Location;
    };
    for (const Case &c : {Case{2, 0}, Case{3, 0}, Case{1, 2}, Case{0, 2}}) {
        Storey->SetD_StoreyTyp(c.StoreyType);
        TDatUFRadItemZRG *coil = Room->Coil(0);
        ASSERT_NE(coil, nullptr);
        EXPECT_EQ(coil->GetLocation(), c.Location) << "storey type " << c.StoreyType;
        coil->SetD_Location(1);
        EXPECT_EQ(coil->GetLocation(), 1);
        // The same coil serves the next pass, where a remaining own entry would hide the storey
        // type.
        coil->SetD_Location(UndefInt);
    }
    // The room's own entry wins over the storey.
    Room->SetD_DefUFRadiatorLocation(1);
    // The last pass left storey type 0, which on its own would give 2; the 1 can come only from
    // the room's entry.
    EXPECT_EQ(Room->Coil(0)->GetLocation(), 1);
}

// Without an entered description the text is put together from the caption of the type, a space
// and the symbol: type 3 with 0.07 gives "Garage 0.07".
TEST(DatRoomZRGTest, TheDescriptionIsTheRoomTypeAndTheDisplaySymbolUnlessEntered)
{
    struct Case {
        const char *Symbol;
        qint32 Type;
        const char *Expected;
    };
    const Case cases[] = {{"0.07", 3, "Garage 0.07"}, {"0.07", 5, "Raum 0.07"}, {"1.02", 2, "Bad 1.02"}};
    for (const Case &c : cases) {
        TDatRoomZRG room;
        room.SetSymbol(QString::fromLatin1(c.Symbol));
        room.SetD_RoomType(c.Type);
        EXPECT_EQ(room.GetDescription(), QString::fromUtf8(c.Expected));
    }
    TDatRoomZRG room;
    room.SetSymbol(QStringLiteral("0.07"));
    room.SetD_RoomType(3);
    room.SetDescription(QStringLiteral("Werkstatt"));
    // The entered text replaces the whole composed description; the symbol is not added to it.
    EXPECT_EQ(room.GetDescription(), QStringLiteral("Werkstatt"));
    // No entered type: no caption of a type.
    TDatRoomZRG plain;
    plain.SetSymbol(QStringLiteral("0.08"));
    EXPECT_FALSE(plain.GetDescription().contains(QStringLiteral("Zimmer")));
    // The effective type still falls back to 1 and the temperature to 20, although the description
    // does not present that type as if it had been entered.
    EXPECT_EQ(plain.GetRoomType(), 1);
    EXPECT_DOUBLE_EQ(plain.GetTiH(), 20);
}

// Receivers are created with the room and know it from the start. Their selection value 2 is the
// default state, distinct from the 1 and 0 a designer sets.
TEST(DatRoomZRGTest, ANewRoomHoldsOneRadiatorAndOneCoilDesignedByDefault)
{
    TDatRoomZRG room;
    ASSERT_EQ(room.RadiatorLinkCount(), 1);
    ASSERT_EQ(room.CoilLinkCount(), 1);
    EXPECT_EQ(room.Radiator(0)->GetReceiverD_NeedSelectionExt(), 2);
    EXPECT_EQ(room.Coil(0)->GetReceiverD_NeedSelectionExt(), 2);
    EXPECT_EQ(room.Radiator(0)->GetRoom(), &room);
    EXPECT_EQ(room.Coil(0)->GetRoom(), &room);
    EXPECT_EQ(room.GetTyp(), 3);
    EXPECT_TRUE(room.GetD_SelectRad());
    EXPECT_TRUE(room.GetD_AutoModeForCalcUFRad());

    // Switching the selection back on adds a receiver only to a room without one.
    room.SetD_SelectRad(false);
    // The radiator is removed while the selection is off, so that switching it on again meets an
    // empty list and has to add one.
    room.FreeRadiatorLink(0);
    EXPECT_EQ(room.RadiatorLinkCount(), 0);
    room.SetD_SelectRad(true);
    EXPECT_EQ(room.RadiatorLinkCount(), 1);
    room.SetD_SelectRad(true);
    EXPECT_EQ(room.RadiatorLinkCount(), 1);
    // The argument is the wanted total, not the number to add: one coil becomes three.
    room.EnsureCoilLinks(3);
    EXPECT_EQ(room.CoilLinkCount(), 3);
    room.SetD_SelectUFRad(false);
    // With the coil selection off the request for five adds nothing, and the three existing coils
    // stay.
    room.EnsureCoilLinks(5);
    EXPECT_EQ(room.CoilLinkCount(), 3);
}

// Switching off turns the default 2 into -2 and leaves an entered 1 or 0 as it is. The sign keeps
// a default that was switched off apart from a 0 set by the designer.
TEST(DatRoomZRGTest, SwitchingOffTheSelectionKeepsTheDesignersOwnSwitches)
{
    TDatRoomZRG room;
    room.InsertRadiatorLink(1);
    room.InsertRadiatorLink(2);
    room.Radiator(1)->SetD_NeedSelectionExt(1);
    room.Radiator(2)->SetD_NeedSelectionExt(0);
    room.SwitchOffRadiatorSelection();
    EXPECT_EQ(room.Radiator(0)->GetReceiverD_NeedSelectionExt(), -2);
    EXPECT_EQ(room.Radiator(1)->GetReceiverD_NeedSelectionExt(), 1);
    EXPECT_EQ(room.Radiator(2)->GetReceiverD_NeedSelectionExt(), 0);
    room.SwitchOffCoilSelection();
    EXPECT_EQ(room.Coil(0)->GetReceiverD_NeedSelectionExt(), -2);
}

// A typed area text is enough to make a coil filled, while coil 0 with its selection entry cleared
// counts as empty. Both searches return the link and report its position through the index
// argument.
TEST(DatRoomZRGTest, EmptyCoilLinksAreFoundAndDropped)
{
    TDatRoomZRG room;
    room.InsertCoilLink(1);
    room.Coil(1)->SetD_ForA(QStringLiteral("5"));
    room.Coil(0)->SetD_NeedSelectionExt(UndefInt);
    qint32 index = -1;
    EXPECT_EQ(room.FirstEmptyCoilLink(index), room.GetCoilLink(0));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(room.FirstFilledCoilLink(index), room.GetCoilLink(1));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(room.HasCoilsWithOwnData(false));
    room.DeleteEmptyCoilLinks();
    ASSERT_EQ(room.CoilLinkCount(), 1);
    // The filled coil has moved from position 1 to 0, so positions found before the deletion no
    // longer hold.
    EXPECT_EQ(room.Coil(0)->GetD_ForA(), QStringLiteral("5"));
    room.FreeCoilLink(0);
    EXPECT_EQ(room.FirstFilledCoilLink(index), nullptr);
    // When nothing is found the index is set to undefined and does not keep the 1 of the earlier
    // search.
    EXPECT_EQ(index, UndefInt);
}

// The height limit is the parapet height of the room less 0.2 m, here 0.9 - 0.2 = 0.7, and the
// connection length is the room's default until the radiator has its own entry.
TEST(DatRoomZRGTest, RoomRadiatorsTakeTheirHeightLimitAndConnectionFromTheRoom)
{
    TDatRoomZRG room;
    room.SetD_ForHpar(QStringLiteral("0.9"));
    room.SetD_Hpar(0.9);
    room.SetD_ForDefRadiatorLConnPipe(QStringLiteral("4"));
    room.SetD_DefRadiatorLConnPipe(4);
    TDatRadItemZRG *radiator = room.Radiator(0);
    EXPECT_NEAR(radiator->GetHmax(), 0.7, 1e-12);
    EXPECT_DOUBLE_EQ(radiator->GetDefLConnPipe(), 4);
    EXPECT_DOUBLE_EQ(radiator->GetLConnPipe(), 4);
    // An own entry wins.
    radiator->SetD_ForHmax(QStringLiteral("0.5"));
    radiator->SetD_Hmax(0.5);
    EXPECT_DOUBLE_EQ(radiator->GetHmax(), 0.5);
    // Without a room the radiator's own rules apply.
    TDatRadItemZRG alone;
    EXPECT_TRUE(IsUndefinedReal(alone.GetDefLConnPipe()));
    EXPECT_EQ(alone.GetRoom(), nullptr);
}

TEST(DatRoomZRGTest, ARoomRadiatorHasAThermostaticValveByItsCatalogueType)
{
    TPanelRadiatorSettings settings(1, QString()); // no default model
    // The settings are declared before the scope that refers to them, so they are destroyed after
    // it.
    TRadiatorSettingsScope scope(&settings);
    TDatRoomZRG room;
    TDatRadItemZRG *radiator = room.Radiator(0);
    for (qint32 type : {3, 5, 19, 20, 21, 23, 24}) {
        radiator->SetTyp(type);
        EXPECT_EQ(radiator->GetHasTV(), 1) << "type " << type;
    }
    radiator->SetTyp(2);
    EXPECT_EQ(radiator->GetHasTV(), 0);
    radiator->SetTyp(3);
    radiator->SetD_HasTV(0);
    // Type 3 alone would give 1; the entered 0 goes before the catalogue type.
    EXPECT_EQ(radiator->GetHasTV(), 0);
}

// Entered supply temperatures and cooling are stored but not used for receivers in a room: 55
// gives way to 80 for the radiator and 45 for the coil, and 7 K gives way to 20 K.
TEST(DatRoomZRGTest, RoomReceiversTakeTheirSupplyTemperatureFromTheSettingsWhateverWasEntered)
{
    TDatRoomZRG room;
    TDatRadItemZRG *radiator = room.Radiator(0);
    TDatUFRadItemZRG *coil = room.Coil(0);
    // The casts give both pointers the common base type, without which the braced list has no
    // single element type.
    for (TDatReceiverCustom *receiver : {static_cast<TDatReceiverCustom *>(radiator), static_cast<TDatReceiverCustom *>(coil)}) {
        receiver->SetD_ForTsPrim(QStringLiteral("55"));
        receiver->SetD_TsPrim(55);
    }
    radiator->SetD_FordTPrim(QStringLiteral("7"));
    radiator->SetD_dTPrim(7);
    EXPECT_DOUBLE_EQ(radiator->GetTsPrim(), 80);
    EXPECT_DOUBLE_EQ(radiator->GetdTPrim(), 20);
    EXPECT_DOUBLE_EQ(coil->GetTsPrim(), 45);
    radiator->SetD_NeedSelectionExt(0);
    coil->SetD_NeedSelectionExt(0);
    // A receiver switched off with 0 has no supply temperature at all, not even that of the
    // settings.
    EXPECT_TRUE(IsUndefinedReal(radiator->GetTsPrim()));
    EXPECT_TRUE(IsUndefinedReal(coil->GetTsPrim()));
}

// Each entry gets a value that can be told apart from its neighbours where possible, so that
// swapped fields show up in the byte comparison. A change of the order in Store has to be matched
// in Load and here.
TEST(DatRoomZRGTest, TheStreamFollowsTheRoomFormatItemByItem)
{
    TDatRoomZRG room;
    room.FreeRadiatorLink(0);
    room.FreeCoilLink(0);
    room.SetSymbol(QStringLiteral("R1"));
    room.SetD_SelectRad(false);
    room.SetD_SelectUFRad(false);
    room.SetD_DefUFRadiatorDisplaySymbol(QStringLiteral("K"));
    room.SetD_DefUFRadiatorLocation(1);
    room.SetD_RoomType(2);
    room.SetD_HeatingSystem(5);
    room.SetD_ForA(QStringLiteral("a"));
    room.SetD_ForAUFRad(QStringLiteral("b"));
    room.SetD_ForApUFRad(QStringLiteral("c"));
    room.SetD_ForDefRadiatorLConnPipe(QStringLiteral("d"));
    room.SetD_ForDefUFRadiatorLConnPipe(QStringLiteral("e"));
    room.SetD_DefUFRadiatorEnablePeripheralArea(7);
    room.SetD_DefUFRadiatorACoverAll(8);
    room.SetD_HasUFSystemThermostatExt(1);
    room.SetD_HasUFSystemServomotorExt(0);
    room.SetD_AutoModeForCalcUFRad(false);
    room.SetD_ForHeight(QStringLiteral("f"));
    room.SetD_ForHpar(QStringLiteral("g"));
    room.SetD_StoreyTyp(3);
    room.SetD_ExternalWalls(2);
    room.SetD_ForQHLc(QStringLiteral("h"));
    // The split entries exclude one another: the last one typed stays.
    room.SetD_ForQFloorProc(QStringLiteral("i"));
    room.SetD_ForQconvProc(QStringLiteral("j"));
    room.SetD_ForQpFloor(QStringLiteral("k"));
    room.SetD_ForQpConv(QStringLiteral("l"));

    TObjectStream written;
    room.Store(written);

    TObjectStream expected;
    // The qualified call runs the base class's Store alone, so the bytes written by hand after it
    // cover just the part the room adds.
    room.TDatCustomBuildingPart::Store(expected);
    expected.WriteByte(0x10); // version 1, SelectRad false
    expected.WriteBoolean(false);
    expected.WriteString(QStringLiteral("K"));
    // In this order: the default coil position 1, the room type 2 and the heating system 5.
    for (quint8 byte : {1, 2, 5})
        expected.WriteByte(byte);
    for (const char *text : {"a", "b", "c", "d", "e"})
        expected.WriteString(QString::fromLatin1(text));
    expected.WriteInteger(7);
    expected.WriteInteger(8);
    // The thermostat comes first and the actuator second; the earlier format has just the first of
    // the two.
    expected.WriteInt8(1);
    expected.WriteInt8(0);
    expected.WriteBoolean(false);
    expected.WriteString(QStringLiteral("f"));
    expected.WriteString(QStringLiteral("g"));
    expected.WriteByte(3);
    expected.WriteByte(2);
    // The three split entries that were cleared still take their places as empty strings; leaving
    // them out would shift what follows.
    for (const char *text : {"h", "", "", "", "l"})
        expected.WriteString(QString::fromLatin1(text));
    for (const TObjectCollection *links : {&room.RadiatorLinks(), &room.CoilLinks()}) {
        expected.WriteInteger(0);
        // The capacity is asked of the list itself, because freeing its links need not have
        // reduced it.
        expected.WriteInteger(links->Capacity());
        expected.WriteInteger(10);
    }
    EXPECT_EQ(ToHex(written.MemoryData()), ToHex(expected.MemoryData()));

    // Everything reads back.
    written.SetPosition(0);
    TDatRoomZRG read;
    read.Load(written);
    EXPECT_FALSE(read.GetD_SelectRad());
    EXPECT_FALSE(read.GetD_SelectUFRad());
    EXPECT_EQ(read.GetD_HasUFSystemServomotorExt(), 0);
    EXPECT_EQ(read.GetD_HasUFSystemThermostatExt(), 1);
    EXPECT_EQ(read.GetD_ExternalWalls(), 2);
    EXPECT_EQ(read.GetD_ForQpConv(), QStringLiteral("l"));
    EXPECT_EQ(read.GetD_DefUFRadiatorACoverAll(), 8);
    // A new room starts with one radiator and one coil, so the zeros show that loading replaces
    // them instead of adding to them.
    EXPECT_EQ(read.RadiatorLinkCount(), 0);
    EXPECT_EQ(read.CoilLinkCount(), 0);
}

// Earlier streams have no version in their first byte and are one field shorter, and both
// selection flags come back as true whatever was stored.
TEST(DatRoomZRGTest, RoomsOfTheEarlierFormatReadAsBefore)
{
    // The earlier form: selection flags as plain Booleans, no actuator entry.
    struct Case {
        bool SelectRad;
        bool SelectUFRad;
    };
    for (const Case &c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        TDatRoomZRG source;
        TObjectStream stream;
        source.TDatCustomBuildingPart::Store(stream);
        stream.WriteBoolean(c.SelectRad);
        stream.WriteBoolean(c.SelectUFRad);
        stream.WriteString(QString());
        for (quint8 byte : {255, 4, 3})
            stream.WriteByte(byte);
        for (int i = 0; i < 5; ++i)
            stream.WriteString(QString());
        stream.WriteInteger(UndefInt);
        stream.WriteInteger(UndefInt);
        stream.WriteInt8(0);
        stream.WriteBoolean(true);
        stream.WriteString(QStringLiteral("2.6"));
        stream.WriteString(QString());
        // 255 stands for a storey type that was not entered; the next byte is the one external
        // wall checked below.
        stream.WriteByte(255);
        stream.WriteByte(1);
        for (int i = 0; i < 5; ++i)
            stream.WriteString(QString());
        for (int collection = 0; collection < 2; ++collection) {
            stream.WriteInteger(0);
            stream.WriteInteger(0);
            stream.WriteInteger(10);
        }
        const qint64 end = stream.GetPosition();
        stream.SetPosition(0);
        TDatRoomZRG read;
        read.Load(stream);
        // Loading has to stop exactly at the end of the room, or whatever follows it in a stream
        // would be read from the wrong place.
        EXPECT_EQ(stream.GetPosition(), end);
        EXPECT_TRUE(read.GetD_SelectRad());
        EXPECT_TRUE(read.GetD_SelectUFRad());
        // The earlier format holds no actuator entry, so it reads as -128, not entered, and not as
        // the 0 stored for the thermostat.
        EXPECT_EQ(read.GetD_HasUFSystemServomotorExt(), -128);
        EXPECT_EQ(read.GetD_HasUFSystemThermostatExt(), 0);
        EXPECT_EQ(read.GetD_RoomType(), 4);
        EXPECT_EQ(read.GetD_ForHeight(), QStringLiteral("2.6"));
        EXPECT_EQ(read.GetD_ExternalWalls(), 1);
    }
}

// In contrast to the earlier format, a false flag has to come back as false. An actuator choice of
// -128 stays "not entered" and remains distinct from 0.
TEST(DatRoomZRGTest, SwitchedOffSelectionsAndTheActuatorChoiceSurviveReopening)
{
    struct Case {
        bool SelectRad;
        bool SelectUFRad;
        qint32 Servomotor;
    };
    for (const Case &c : {Case{false, false, 0}, Case{false, true, 1}, Case{true, false, -128}}) {
        TDatRoomZRG room;
        room.SetD_SelectRad(c.SelectRad);
        room.SetD_SelectUFRad(c.SelectUFRad);
        room.SetD_HasUFSystemServomotorExt(c.Servomotor);
        room.SetD_HasUFSystemThermostatExt(0);
        const auto read = Reloaded(room);
        EXPECT_EQ(read->GetD_SelectRad(), c.SelectRad);
        EXPECT_EQ(read->GetD_SelectUFRad(), c.SelectUFRad);
        EXPECT_EQ(read->GetD_HasUFSystemServomotorExt(), c.Servomotor);
    }
}

TEST(DatRoomZRGTest, AStreamOfANewerRoomFormatIsRefused)
{
    TDatRoomZRG room;
    TObjectStream stream;
    room.TDatCustomBuildingPart::Store(stream);
    // The upper four bits hold version 2, one above the version 1 a room writes as 0x10. Loading
    // has to stop at this byte, since the layout behind it is unknown.
    stream.WriteByte(0x21);
    stream.SetPosition(0);
    TDatRoomZRG read;
    EXPECT_THROW(read.Load(stream), EObjectStream);
}

// Different lengths mark the two radiators so that a change of order would be seen, and each
// receiver has to refer to the reloaded room, not to the one that was written.
TEST(DatRoomZRGTest, ARoomReloadsWithItsReceiversInTheirOrder)
{
    TDatRoomZRG room;
    room.InsertRadiatorLink(1);
    room.Radiator(0)->SetD_ForNL(QStringLiteral("600"));
    room.Radiator(1)->SetD_ForNL(QStringLiteral("1200"));
    room.Radiator(1)->SetD_HasTV(-1);
    room.Coil(0)->SetD_ForA(QStringLiteral("9"));
    const auto read = Reloaded(room);
    ASSERT_EQ(read->RadiatorLinkCount(), 2);
    ASSERT_EQ(read->CoilLinkCount(), 1);
    EXPECT_EQ(read->Radiator(0)->GetD_ForNL(), QStringLiteral("600"));
    EXPECT_EQ(read->Radiator(1)->GetD_ForNL(), QStringLiteral("1200"));
    EXPECT_EQ(read->Coil(0)->GetD_ForA(), QStringLiteral("9"));
    for (qint32 i = 0; i < 2; ++i)
        EXPECT_EQ(read->Radiator(i)->GetRoom(), read.get());
    EXPECT_EQ(read->Coil(0)->GetRoom(), read.get());
    // A stored "no entry" of the older form (-1) reads as not entered.
    EXPECT_EQ(read->Radiator(1)->GetD_HasTV(), -128);
}

// The copy has receivers of its own, and these point back to the copy; otherwise they would take
// their limits and defaults from the original room.
TEST(DatRoomZRGTest, ACopyKeepsItsEntriesAndReceiversWhichReportTheCopy)
{
    auto room = std::make_unique<TDatRoomZRG>();
    EnterArea(*room, 20);
    room->SetD_ForApUFRad(QStringLiteral("4"));
    room->SetD_ApUFRad(4);
    room->InsertRadiatorLink(1);
    room->Radiator(1)->SetD_ForNL(QStringLiteral("800"));
    std::unique_ptr<TDatRoomZRG> copy(CopyOf(*room));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetD_ForApUFRad(), QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(copy->GetApUFRad(), 4);
    ASSERT_EQ(copy->RadiatorLinkCount(), 2);
    ASSERT_EQ(copy->CoilLinkCount(), 1);
    EXPECT_NE(copy->Radiator(1), room->Radiator(1));
    for (qint32 i = 0; i < 2; ++i)
        EXPECT_EQ(copy->Radiator(i)->GetRoom(), copy.get());
    EXPECT_EQ(copy->Coil(0)->GetRoom(), copy.get());

    // The original is destroyed before the last checks, so they hold only if the copy does not
    // depend on its receivers. Comparisons with the original have to come before this line.
    room.reset();
    EXPECT_EQ(copy->Radiator(1)->GetD_ForNL(), QStringLiteral("800"));
    EXPECT_EQ(copy->Radiator(1)->GetRoomDisplaySymbol(), copy->GetDisplaySymbol());
}

// A new link already holds a receiver. One of another class is ignored and the present one stays,
// while one of the right class takes its place.
TEST(DatRoomZRGTest, ALinkReplacesItsReceiverOnlyWithOneOfItsClass)
{
    TDatRad_InRoom link;
    TDatRadItemZRG *first = link.Receiver();
    ASSERT_NE(first, nullptr);
    TDatUFRadItemZRG coil;
    // The coil is a local object that ends with the test, so a link that kept it would be left
    // with a dangling pointer.
    link.SetLinkedObject(&coil);
    EXPECT_EQ(link.Receiver(), first);
    auto *other = new TDatRadItemZRG();
    link.SetLinkedObject(other);
    EXPECT_EQ(link.Receiver(), other);
    EXPECT_EQ(link.GetLinkedObject(), other);
    // Each full code is 67108864 plus the short code: 67108864 + 607 = 67109471 and 67108864 + 834
    // = 67109698.
    EXPECT_EQ(TDatRad_InRoom::StaticClass().Code, 67109471u);
    EXPECT_EQ(TDatUFRad_InRoom::StaticClass().Code, 67109698u);
    EXPECT_EQ(TDatRad_InRoom::StaticClass().ShortCode, 607);
    EXPECT_EQ(TDatUFRad_InRoom::StaticClass().ShortCode, 834);
}

// While the thermostat is at its default 2, an entered actuator value of 0 has no effect and the
// answer is 2. Once the thermostat is set to 0, the room's own actuator entry decides.
TEST(DatRoomZRGTest, TheActuatorsFollowTheThermostat)
{
    TDatRoomZRG room;
    EXPECT_EQ(room.GetHasUFSystemThermostatExt(), 2);
    room.SetD_HasUFSystemServomotorExt(0);
    EXPECT_EQ(room.GetHasUFSystemServomotorExt(), 2) << "a thermostat by default takes actuators";
    room.SetD_HasUFSystemThermostatExt(0);
    EXPECT_EQ(room.GetHasUFSystemServomotorExt(), 0);
    EXPECT_EQ(room.GetR_UFServomotorsNo(), 0);
    room.SetD_HasUFSystemServomotorExt(1);
    room.InsertCoilLink(1);
    // With the actuators entered as 1, each of the two coils counts one, although the room has no
    // thermostat.
    EXPECT_EQ(room.GetR_UFServomotorsNo(), 2);
    EXPECT_EQ(room.GetR_UFThermostatsNo(), 0);
}
