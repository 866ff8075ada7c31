/*
 * Checks how building parts derive shares and deficits from their stored values, take settings
 * from their parents, sum their children and go through streams, and how the building module puts
 * a record over them. Test rooms feed fixed numbers into the calculation, and the tree fixture
 * hangs them under storeys and a group, so the expected sums can be worked out by hand. Results
 * are kept until the calculation stamp is raised: a test changes its inputs, raises the stamp, and
 * the next read calculates. The project building is global state, which the tests of inherited
 * settings set themselves and leave at null.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/items/DatObject.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/building/BuildingParts.h"
#include "project/building/CustomDatBuilding.h"
#include "project/building/DatBuilding.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"

#include <cmath>

namespace {

using TValue = TDatCustomSimpleBuildingPart::TStoredValue;

// A room whose calculation puts the values it was given into its results.
class TTestRoom : public TDatCustomBuildingPart {
public:
    // The member initialiser has already filled Given when this body runs, so the load replaces
    // one undefined slot. A room made without a load stays undefined throughout.
    explicit TTestRoom(double load = UndefReal) { Given[TDatCustomSimpleBuildingPart::svQHLc] = load; }
    qint32 GetRank() const override { return 2; }
    void CalcItem() override
    {
        // The base calculation goes first, so that the given values are what the part holds in the
        // end. Undefined slots are written too, which lets a test take a value back by setting it
        // to UndefReal and raising the stamp.
        TDatCustomBuildingPart::CalcItem();
        ++Calculations;
        for (int i = 0; i < svCount; ++i)
            SetStored(TValue(i), Given[i]);
    }
    // The list has to grow with svCount: array elements without an initialiser become 0, which the
    // sums would take as a defined value.
    double Given[svCount] = {UndefReal, UndefReal, UndefReal, UndefReal, UndefReal, UndefReal,
                             UndefReal, UndefReal, UndefReal, UndefReal, UndefReal, UndefReal};
    // Counts the runs of CalcItem, so a test can tell a kept result from a new calculation.
    int Calculations = 0;
};

// The rank belongs to the kind of part (storey 0, group 1, room 2) and is separate from the tree
// level given to AddPart: R3 has rank 2 but stands at level 1.
class TTestGroup : public TDatCustomBuildingPartWithChildItems {
public:
    qint32 GetRank() const override { return 1; }
};

class TTestStorey : public TDatCustomBuildingPartWithChildItems {
public:
    qint32 GetRank() const override { return 0; }
};

// Level and symbol are set before the part enters the catalogue. The pointer comes back in its own
// type, so the fixture can still reach Given and Calculations, while removal goes through the
// catalogue.
template <class T> T *AddPart(TCustomCat &cat, T *part, quint16 level, const QString &symbol)
{
    part->SetTreeLevel(level);
    part->SetSymbol(symbol);
    cat.AddItem(part, true);
    return part;
}

// A building over a rooms catalogue: storey E0 with group V1 (rooms R1, R2) and room R3 straight
// under the storey, and a second storey E1 with no children.
class BuildingTreeTest : public ::testing::Test {
protected:
    BuildingTreeTest()
    {
        // The tree is a flat list: a part belongs to the nearest earlier part with a lower level.
        // The order of insertion therefore carries the structure, and sorting could move rooms
        // under another parent.
        Rooms.SetSorted(false);
        Storey = AddPart(Rooms, new TTestStorey, 0, QStringLiteral("E0"));
        Group = AddPart(Rooms, new TTestGroup, 1, QStringLiteral("V1"));
        Room1 = AddPart(Rooms, new TTestRoom(1000), 2, QStringLiteral("R1"));
        Room2 = AddPart(Rooms, new TTestRoom(500), 2, QStringLiteral("R2"));
        // Level 1 closes the group: R3 follows R2 in the list, but its nearest earlier part with a
        // lower level is E0.
        Room3 = AddPart(Rooms, new TTestRoom(250), 1, QStringLiteral("R3"));
        Empty = AddPart(Rooms, new TTestStorey, 0, QStringLiteral("E1"));
        Building.SetRoomsCat(&Rooms);
    }
    // Calculates nothing itself. It makes the kept results out of date, and the first read of a
    // part afterwards does the work.
    void Recalculate()
    {
        RaiseCalculationStamp();
    }

    // Rooms is declared before Building, so the building, which holds the catalogue's address, is
    // destroyed first.
    TCat Rooms;
    TDatBuilding Building;
    TTestStorey *Storey, *Empty;
    TTestGroup *Group;
    TTestRoom *Room1, *Room2, *Room3;
};

} // namespace

// ------------------------------------------------------------------ ratings and derived values

TEST(BuildingParts, RatesAHeatOutputDeficit)
{
    // The rating depends on both the percentage and the amount. 100 against 130 is a surplus of 30
    // % but only 30 in amount and rates 0, while 1000 against 1300 has the same 30 % with an
    // amount of 300 and rates 2. A deficit is judged more strictly: 100 against 70 already rates
    // 1.
    const struct {
        double Planned, Actual;
        quint8 Rating;
    } cases[] = {{1000, 900, 1}, {1000, 1040, 0}, {200, 300, 2}, {100, 130, 0}, {1000, 940, 1}, {1000, 979, 0}, {100, 70, 1}, {1000, 1300, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Planned);
        SCOPED_TRACE(c.Actual);
        const double deficit = c.Planned - c.Actual;
        EXPECT_EQ(RateHeatOutputDeficit(100 * deficit / c.Planned, deficit), c.Rating);
    }
    // One undefined argument is enough for 255, the value for no rating.
    EXPECT_EQ(RateHeatOutputDeficit(UndefReal, 100), 255);
    EXPECT_EQ(RateHeatOutputDeficit(10, UndefReal), 255);
}

// Takes one room through three calculations, raising the stamp before each, because a change in
// Given alone does not make the part dirty.
TEST(BuildingParts, SharesAndDeficitsFollowFromTheSums)
{
    RaiseCalculationStamp();
    TTestRoom room(1000);
    room.Given[TDatCustomSimpleBuildingPart::svQpconv] = 1200;
    room.Given[TDatCustomSimpleBuildingPart::svQrconv] = 900;
    room.Given[TDatCustomSimpleBuildingPart::svA] = 20;
    // 1200 of a load of 1000 would be 120 %.
    EXPECT_EQ(room.GetR_QconvProc(), 100) << "the share is capped at 100";
    EXPECT_EQ(room.Calculations, 1) << "the read of a dirty part calculated it";
    // Planned 1200 less delivered 900 leaves 300, which is 25 % of 1200 and therefore rates 1.
    EXPECT_EQ(room.GetR_Qdefconv(), 300);
    EXPECT_EQ(room.GetR_QdefConvPr(), 25);
    EXPECT_EQ(room.GetR_QrConv_OK(), 1);
    // The load of 1000 over the area of 20 gives 50. The volume was not given, so its counterpart
    // on the next line stays undefined.
    EXPECT_EQ(room.GetR_QA(), 50);
    EXPECT_TRUE(IsUndefinedReal(room.GetR_QV()));
    // Here the delivered 900 is set against the load of 1000, not against the planned 1200: 100 is
    // lacking, which is 10 %, and 90 % is covered.
    EXPECT_EQ(room.GetR_Qalldef(), 100);
    EXPECT_EQ(room.GetR_QallDefPr(), 10);
    EXPECT_EQ(room.GetR_QallPokrPr(), 90);
    EXPECT_TRUE(IsUndefinedReal(room.GetR_QFloorProc()));
    EXPECT_EQ(room.GetR_QRadProc(), 100) << "an undefined floor share is skipped";
    EXPECT_EQ(room.GetR_QrFloor_OK(), 255);
    // All the reads above were served by the single calculation that the first one started.
    EXPECT_EQ(room.Calculations, 1);

    RaiseCalculationStamp();
    // 600 of 1000 would give a derived share of 60, so the 40 below can only be the stored share.
    room.Given[TDatCustomSimpleBuildingPart::svQpconv] = 600;
    room.Given[TDatCustomSimpleBuildingPart::svQconvProc] = 40;
    EXPECT_EQ(room.GetR_QconvProc(), 40) << "a share the part set itself wins";

    RaiseCalculationStamp();
    // With nothing planned the percentage of the deficit has no divisor and stays undefined, and
    // so does the rating. The share is divided by the load, which is still 1000, and is a proper
    // 0.
    room.Given[TDatCustomSimpleBuildingPart::svQpconv] = 0;
    room.Given[TDatCustomSimpleBuildingPart::svQconvProc] = UndefReal;
    EXPECT_TRUE(IsUndefinedReal(room.GetR_QdefConvPr()));
    EXPECT_EQ(room.GetR_QrConv_OK(), 255);
    EXPECT_EQ(room.GetR_QconvProc(), 0);
}

// ------------------------------------------------------------------ settings from the parents

TEST(BuildingParts, SettingsComeFromTheParentsAndTheDefaults)
{
    // Declared first, so the building outlives the storey and the room that look up to it.
    TDatBuilding building;
    SetProjectBuilding(&building);
    TTestStorey storey;
    TTestRoom room;
    room.SetCatItem(&storey); // the storey links to no part: its parent is the building

    // The room and the storey have no value of their own, so the request climbs from room to
    // storey to building. With the building cleared as well it ends at the default 3, and a value
    // set on the storey stops it there.
    building.SetD_WindowConditions(4);
    EXPECT_EQ(room.GetWindowConditions(), 4);
    building.SetD_WindowConditions(UndefInt);
    EXPECT_EQ(room.GetWindowConditions(), 3);
    storey.SetD_WindowConditions(1);
    EXPECT_EQ(room.GetWindowConditions(), 1);

    // The percentage follows from the glazing kind, wherever that kind was found: 0 gives 0, 1
    // gives 30 and the default 2 gives 20. A kind without an entry, such as 7, gives an undefined
    // percentage.
    EXPECT_EQ(room.GetGlazing(), 2);
    EXPECT_EQ(room.GetGlazingProc(), 20);
    room.SetD_Glazing(0);
    EXPECT_EQ(room.GetGlazingProc(), 0);
    storey.SetD_Glazing(1);
    EXPECT_EQ(room.GetGlazingProc(), 0) << "the own value wins";
    room.SetD_Glazing(UndefInt);
    EXPECT_EQ(room.GetGlazingProc(), 30);
    room.SetD_Glazing(7);
    EXPECT_TRUE(IsUndefinedReal(room.GetGlazingProc()));

    EXPECT_EQ(room.GetHeatProtection(), 3);
    // The own setting has the range of a byte in which 255 means not set, so 256, -1 and 255 all
    // read back as UndefInt.
    room.SetD_HeatProtection(256);
    EXPECT_EQ(room.GetD_HeatProtection(), UndefInt);
    room.SetD_HeatProtection(-1);
    EXPECT_EQ(room.GetD_HeatProtection(), UndefInt);
    room.SetD_HeatProtection(255);
    EXPECT_EQ(room.GetD_HeatProtection(), UndefInt);
    // 0 is a real choice and must not be taken for not set: it wins over the default 3.
    room.SetD_HeatProtection(0);
    EXPECT_EQ(room.GetD_HeatProtection(), 0);
    EXPECT_EQ(room.GetHeatProtection(), 0);

    EXPECT_EQ(building.GetParentPart(), nullptr);
    EXPECT_EQ(storey.GetParentPart(), &building);
    EXPECT_EQ(room.GetParentPart(), &storey);
    room.SetCatItem(nullptr);
    // The building is a local variable, so the global pointer must be cleared before the test
    // ends.
    SetProjectBuilding(nullptr);
}

TEST(BuildingParts, AParentChainThatComesBackEndsWithTheDefault)
{
    // Without a project building there is nothing above the two storeys but each other.
    SetProjectBuilding(nullptr);
    TTestStorey a, b;
    a.SetCatItem(&b);
    b.SetCatItem(&a);
    // a asks b and b asks a again; the recursion lock notices the second visit and the default 3
    // is returned.
    EXPECT_EQ(a.GetWindowConditions(), 3);
    EXPECT_EQ(b.GetHeatProtection(), 3);
    // A value inside the ring is still found: a has none, asks b and gets 1 before the ring
    // closes.
    b.SetD_Glazing(1);
    EXPECT_EQ(a.GetGlazing(), 1);
    // The lock has to be released after each request, or the next one would take the storey for
    // already visited.
    EXPECT_FALSE(a.IsRecursionLocked());
    EXPECT_FALSE(b.IsRecursionLocked());
    // Both links are undone while both storeys exist, since neither order of destruction suits a
    // ring.
    a.SetCatItem(nullptr);
    b.SetCatItem(nullptr);
}

// ------------------------------------------------------------------ sums

TEST_F(BuildingTreeTest, TheBuildingSumsItsWholeTree)
{
    Recalculate();
    // E0 sums the group's 1000 + 500 and the 250 of R3. E1 has no children and stays undefined
    // rather than 0, and the building skips it.
    EXPECT_EQ(Building.GetR_QHLc(), 1750);
    EXPECT_EQ(Storey->GetR_QHLc(), 1750);
    EXPECT_EQ(Group->GetR_QHLc(), 1500);
    EXPECT_TRUE(IsUndefinedReal(Empty->GetR_QHLc()));
    EXPECT_EQ(Room1->Calculations, 1);
    EXPECT_EQ(Building.ChildCount(), 0) << "the children are not kept after the calculation";

    QList<TLinesItem *> children;
    // Gives the direct children alone: the group and the rooms belong to E0 and do not appear.
    Building.CollectChildren(true, children);
    EXPECT_EQ(children, QList<TLinesItem *>({Storey, Empty}));
}

// A sum is undefined when none of its children has a value. One defined value is enough: R1 gives
// 300, R2 nothing, and the group shows 300.
TEST_F(BuildingTreeTest, UndefinedChildValuesLeaveTheSumUndefined)
{
    Room1->Given[TDatCustomSimpleBuildingPart::svQpFloor] = 300;
    Recalculate();
    EXPECT_TRUE(IsUndefinedReal(Building.GetR_Qpconv()));
    EXPECT_TRUE(IsUndefinedReal(Group->GetR_A()));
    EXPECT_EQ(Group->GetR_QpFloor(), 300);
    EXPECT_EQ(Building.GetR_QpFloor(), 300);
    // The comparison is exact, so the expected value is written as a product divided by the load,
    // about 17.14.
    EXPECT_EQ(Building.GetR_QFloorProc(), 300 * 100.0 / 1750);
}

TEST_F(BuildingTreeTest, APartReadAloneFindsItsOwnChildren)
{
    Room2->Given[TDatCustomSimpleBuildingPart::svV] = 40;
    Recalculate();
    // The group is read before anything above it, so it has to find R1 and R2 without the building
    // having handed them out.
    EXPECT_EQ(Group->GetR_QHLc(), 1500);
    EXPECT_EQ(Group->GetR_V(), 40);
    EXPECT_EQ(Storey->GetR_QHLc(), 1750);
    EXPECT_EQ(Room1->Calculations, 1);
    // R1 was calculated for the group, and neither the storey nor the building calculates it
    // again.
    EXPECT_EQ(Building.GetR_QHLc(), 1750) << "clean parts are summed as they are";
    EXPECT_EQ(Room1->Calculations, 1);
}

TEST_F(BuildingTreeTest, AFreedPartIsNotReachedByTheNextCalculation)
{
    Recalculate();
    // This read makes the tree meet R2 once, so that a link kept from it would show up after the
    // deletion.
    EXPECT_EQ(Building.GetR_QHLc(), 1750);
    // Room2 must not be used after this line. The new sum is 1750 - 500.
    Rooms.DeleteItem(Room2);
    Recalculate();
    EXPECT_EQ(Building.GetR_QHLc(), 1250);
}

// ------------------------------------------------------------------ stream and copy

TEST(BuildingParts, TheProjectStreamFollowsTheCatalogueRecord)
{
    TTestGroup part;
    part.SetSymbol(QStringLiteral("V 12"));
    part.SetDescription(QStringLiteral("Verteiler Ost"));
    part.SetTreeLevel(1);
    part.SetRemarks(QStringLiteral("über der Küche"));
    part.SetD_HeatProtection(2);
    part.SetD_Glazing(UndefInt);
    part.SetD_WindowConditions(4);
    TObjectStream stream;
    part.Store(stream);
    const QByteArray bytes = stream.MemoryData();

    // The expected bytes are put together by hand to pin the layout: the catalogue record, the
    // level as 16 bits, the remarks, then heat protection, glazing and window conditions as one
    // byte each. The unset glazing goes out as 255.
    TSDCatItem record;
    record.SetSymbol(QStringLiteral("V 12"));
    record.SetDescription(QStringLiteral("Verteiler Ost"));
    TObjectStream expected;
    record.Store(expected);
    expected.WriteInt16(1);
    expected.WriteString(QStringLiteral("über der Küche"));
    expected.WriteByte(2);
    expected.WriteByte(255);
    expected.WriteByte(4);
    EXPECT_EQ(bytes, expected.MemoryData());

    TTestGroup loaded;
    auto reader = StreamOf(bytes);
    loaded.Load(*reader);
    // The whole stream must be used up, as anything left over would be read as the start of the
    // next object.
    EXPECT_EQ(reader->GetPosition(), bytes.size());
    EXPECT_EQ(loaded.GetTreeLevel(), 1);
    EXPECT_EQ(loaded.GetRemarks(), QStringLiteral("über der Küche"));
    EXPECT_EQ(loaded.GetD_WindowConditions(), 4);
    TObjectStream again;
    loaded.Store(again);
    EXPECT_EQ(again.MemoryData(), bytes);

    TTestGroup copy;
    // GetCopy fills the object that the pointer already refers to.
    TStreamableObject *target = &copy;
    loaded.GetCopy(target);
    EXPECT_EQ(copy.GetTreeLevel(), 1);
    EXPECT_EQ(copy.GetRemarks(), QStringLiteral("über der Küche"));
    EXPECT_EQ(copy.GetD_HeatProtection(), 2);
    EXPECT_EQ(copy.GetD_Glazing(), UndefInt);
    EXPECT_FALSE(copy.IsEmpty());
    copy.Clear();
    EXPECT_TRUE(copy.GetRemarks().isEmpty());
    EXPECT_EQ(copy.GetD_HeatProtection(), UndefInt);
}

// ------------------------------------------------------------------ building module

TEST(BuildingModule, TheBuildingTypeGivesThe2008Class)
{
    TDM_CustomDatBuilding module;
    // The class field has no value of its own here, so it shows the class derived from the type: 8
    // gives 2, 14 gives 1. Type 254 has no entry in the list and gives no class.
    const struct {
        qint32 Type, Class;
    } cases[] = {{8, 2}, {4, 0}, {254, UndefInt}, {2, 1}, {18, 0}, {14, 1}, {0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Type);
        module.PF_DefBuildingType->SetAsInteger(c.Type);
        EXPECT_EQ(module.PF_DefBuildingWTType->GetAsInteger(), c.Class);
    }
    EXPECT_TRUE(IsUndefinedInt(module.WTTypeOfBuildingType(UndefInt)));
    EXPECT_FALSE(module.SLUp_BuildingType->HasId(254));
    EXPECT_FALSE(module.SLUp_BuildingType->HasId(UndefInt));
    EXPECT_EQ(module.SLUp_BuildingType->Count(), 19);
}

TEST(BuildingModule, AChosenClassOverridesTheDerivedOne)
{
    TDM_CustomDatBuilding module;
    module.PF_DefBuildingType->SetAsInteger(8);
    // 0 is a choice like any other and hides the derived 2. Only Clear brings the derived class
    // back.
    module.PF_DefBuildingWTType->SetAsInteger(0);
    EXPECT_EQ(module.PF_DefBuildingWTType->GetAsInteger(), 0);
    module.PF_DefBuildingWTType->Clear();
    EXPECT_EQ(module.PF_DefBuildingWTType->GetAsInteger(), 2);
    EXPECT_TRUE(IsUndefinedInt(module.PF_DefBuildingWT2014Type->GetAsInteger()));

    TObjectStream stream;
    // Type 8 derives class 2, so storing 1 shows after loading whether the choice itself was kept.
    module.PF_DefBuildingWTType->SetAsInteger(1);
    module.StorePart(stream);
    module.ClearData(1);
    EXPECT_EQ(module.PF_DefBuildingType->GetAsInteger(), 0);
    EXPECT_EQ(module.PF_DefBuildingWTType->GetAsInteger(), 0);
    stream.SetPosition(0);
    module.LoadPart(stream);
    EXPECT_EQ(module.PF_DefBuildingType->GetAsInteger(), 8);
    EXPECT_EQ(module.PF_DefBuildingWTType->GetAsInteger(), 1);
}

TEST(BuildingModule, TheBuildingsSettingsGoThroughItsRecord)
{
    TDM_DatBuilding module;
    TDatBuilding *building = module.Building();
    // Constructing the module is enough to make it and its building the project's current ones.
    EXPECT_EQ(ProjectBuilding(), building);
    EXPECT_EQ(DM_DatBuilding(), &module);
    module.ClearData(1);
    // ClearData writes starting values into the building. They differ from the fallback of an
    // unset part, which is 3 for both heat protection and window conditions.
    EXPECT_EQ(building->GetD_HeatProtection(), 2);
    EXPECT_EQ(building->GetD_Glazing(), 2);
    EXPECT_EQ(building->GetD_WindowConditions(), 1);
    EXPECT_EQ(module.PF_BuildingLocation->GetAsInteger(), 2);

    module.PF_DefWindowConditions->SetAsInteger(4);
    module.PF_City->SetAsString(QStringLiteral("Wrocław"));
    EXPECT_EQ(building->GetD_WindowConditions(), 4);
    TObjectStream stream;
    module.StorePart(stream);
    // The length is kept to show below that loading stops exactly where storing did.
    const qint64 size = stream.GetPosition();
    TObjectStream record;
    module.R_Data->StoreFieldValues(record);
    EXPECT_EQ(stream.MemoryData(), record.MemoryData()) << "the building goes as its record's values only";
    module.ClearData(1);
    EXPECT_EQ(building->GetD_WindowConditions(), 1);
    stream.SetPosition(0);
    module.LoadPart(stream);
    EXPECT_EQ(stream.GetPosition(), size);
    EXPECT_EQ(building->GetD_WindowConditions(), 4);
    EXPECT_EQ(module.PF_City->GetAsString(), QStringLiteral("Wrocław"));

    TCat rooms;
    rooms.SetSorted(false);
    // At level 0 the room hangs straight under the building, with no storey between.
    AddPart(rooms, new TTestRoom(800), 0, QStringLiteral("R1"));
    module.SetRoomsCat(&rooms);
    RaiseCalculationStamp();
    // Reading the result field sets off the building's calculation, as a direct read of the part
    // would.
    EXPECT_EQ(module.PF_R_QHLc->GetAsFloat(), 800);
    EXPECT_TRUE(IsUndefinedReal(module.PF_R_Qpconv->GetAsFloat()));
}
