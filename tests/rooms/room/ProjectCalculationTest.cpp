/*
 * Tests the calculation run over the building tree, the list of room groups derived from it, and a
 * complete generated house. The tests add items in tree order as pairs of symbol and level, call
 * the rooms module and then read back the groups, the tree or the stored bytes. Observers sit in
 * shared global places: a list of calculated symbols, the progress hooks and the results hooks,
 * and a test that replaces hooks puts the earlier ones back afterwards. The last test compares the
 * room results before and after the project is saved, cleared and loaded again.
 */
#include "ProjectTestHouse.h"
#include "RoomsTestProject.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "project/ProjectHooks.h"
#include "project/building/FloorItems.h"
#include "project/document/DMDat.h"
#include "project/document/ProjectPartPlaces.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/ProjectResultsSeam.h"
#include "rooms/room/RoomReceivers.h"

#include <QScopeGuard>

#include <stdexcept>

namespace {

// Shared by all noting items, because CalcItem has no other way to reach the running test. The
// fixture's constructor empties it, so symbols from one test don't show up in the next.
QStringList GCalculated;

// Building items that note their calculation.
template <class T> class TNoting : public T {
public:
    void CalcItem() override
    {
        // The symbol is noted before the base calculation runs, so the list shows the order in
        // which items were started.
        GCalculated << T::GetDisplaySymbol();
        T::CalcItem();
    }
};

class TFailingRoom : public TDatRoomZRG {
public:
    void CalcItem() override { throw std::runtime_error("calculation failed"); }
};

// The progress display as the hooks see it; the previous hooks come back at the end.
class TProgressLog {
public:
    // The copy is taken in the initialiser list, before the body overwrites the hooks. The lambdas
    // hold this object's address, so the hooks must not outlive it; the destructor puts the saved
    // set back while the members still exist.
    TProgressLog() : FSaved(ProjectHooks())
    {
        ProjectHooks().ProgressStart = [this](qint64 text) {
            Texts << text;
            ++Running;
        };
        ProjectHooks().ProgressEnd = [this] { --Running; };
        ProjectHooks().ProgressPosition = [this](qint32 percent) { Positions << percent; };
    }
    ~TProgressLog() { ProjectHooks() = FSaved; }
    QList<qint64> Texts;
    QList<qint32> Positions;
    // Goes up on each start and down on each end, so 0 after a run means that the two calls were
    // balanced.
    int Running = 0;

private:
    TProjectHooks FSaved;
};

// Every project part of the layers; the building tree is built by each test.
class ProjectCalculationTest : public TempDirTest, protected TRoomsTestProject {
protected:
    ProjectCalculationTest() { GCalculated.clear(); }

    // Gives one entry per group in list order, with the rooms after a colon: group G1 with rooms
    // R1 and R2 becomes "G1:R1,R2".
    QStringList GroupList() const
    {
        QStringList list;
        for (const TDatRoomGroup *group : Rooms->RoomGroupList()) {
            QStringList rooms;
            for (const TDatRoomZRG *room : group->GetRooms())
                rooms << room->GetDisplaySymbol();
            list << group->GetDisplaySymbol() + QLatin1Char(':') + rooms.join(QLatin1Char(','));
        }
        return list;
    }
    QByteArray Stored() const
    {
        TObjectStream stream;
        Rooms->StorePart(stream);
        return stream.MemoryData();
    }
};

} // namespace

TEST(ProjectProgressTest, PositionsRoundToTheNearestPercentWithTiesToEven)
{
    // Of 40 items each one is worth 2.5 percent, so every odd count is a tie: 1 gives 2.5 and goes
    // down to 2, 3 gives 7.5 and goes up to 8, 5 gives 12.5 and goes down to 12.
    QList<qint32> positions;
    for (qint32 done = 1; done <= 6; ++done)
        positions << TDM_DatRoomsZRG::ProgressPercent(done, 40);
    EXPECT_EQ(positions, (QList<qint32>{2, 5, 8, 10, 12, 15}));
    // Thirds check plain rounding, eighths and two-hundredths check the ties: 3/8 is 37.5 and
    // becomes 38, 1/200 is 0.5 and becomes 0, 3/200 is 1.5 and becomes 2. A count of 0 must give 0
    // instead of dividing by it.
    const struct {
        qint32 Done, Count, Percent;
    } cases[] = {{40, 40, 100}, {1, 3, 33}, {2, 3, 67}, {1, 8, 12}, {3, 8, 38}, {0, 0, 0}, {1, 200, 0}, {3, 200, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(TDM_DatRoomsZRG::ProgressPercent(c.Done, c.Count), c.Percent) << c.Done << "/" << c.Count;
}

TEST_F(ProjectCalculationTest, ItemsAreCalculatedOnceFromTheLastToTheFirstWithProgress)
{
    Add<TNoting<TDatFloor>>(QStringLiteral("E0"), 0);
    Add<TNoting<TDatRoomGroup>>(QStringLiteral("G1"), 1);
    Add<TNoting<TDatRoomZRG>>(QStringLiteral("R1"), 2);
    Add<TNoting<TDatRoomZRG>>(QStringLiteral("R2"), 2);
    Add<TNoting<TDatRoomZRG>>(QStringLiteral("R3"), 1);
    // Plain rooms bring the total to 40, which makes the expected percentages those of the
    // rounding test. They don't note themselves, so they advance the progress without appearing in
    // GCalculated.
    for (int i = 0; i < 35; ++i)
        Add<TDatRoomZRG>(QStringLiteral("X%1").arg(i), 0);
    ASSERT_EQ(Rooms->Cat()->GetCount(), 40);
    TProgressLog log;
    Rooms->CalcAllBuildingItems();
    // Rooms before their group, groups before their storey.
    EXPECT_EQ(GCalculated, (QStringList{"R3", "R2", "R1", "G1", "E0"}));
    EXPECT_EQ(log.Texts, QList<qint64>{TDM_DatRoomsZRG::KMsgCalculating});
    ASSERT_EQ(log.Positions.size(), 40);
    EXPECT_EQ(log.Positions.mid(0, 6), (QList<qint32>{2, 5, 8, 10, 12, 15}));
    EXPECT_EQ(log.Positions.last(), 100);
    EXPECT_EQ(log.Running, 0);
}

TEST_F(ProjectCalculationTest, AFailingItemStopsTheRunAndTheProgressDisplayEnds)
{
    // The run goes backwards: R3 is finished and reports 1 of 3 as 33 percent, R2 throws, and R1
    // is never reached. The display must still be ended while the exception passes through.
    Add<TNoting<TDatRoomZRG>>(QStringLiteral("R1"), 0);
    Add<TFailingRoom>(QStringLiteral("R2"), 0);
    Add<TNoting<TDatRoomZRG>>(QStringLiteral("R3"), 0);
    TProgressLog log;
    EXPECT_THROW(Rooms->CalcAllBuildingItems(), std::runtime_error);
    EXPECT_EQ(GCalculated, QStringList{"R3"});
    EXPECT_EQ(log.Running, 0);
    EXPECT_EQ(log.Positions, QList<qint32>{33});
}

TEST_F(ProjectCalculationTest, RoomsOutsideEveryGroupGetAGroupOfTheirStoreyAndTheListRepeats)
{
    auto *storey = Add<TDatFloor>(QStringLiteral("E0"), 0);
    Add<TDatRoomGroup>(QStringLiteral("G1"), 1);
    Add<TDatRoomZRG>(QStringLiteral("R1"), 2);
    Add<TDatRoomZRG>(QStringLiteral("R2"), 2);
    auto *loose = Add<TDatRoomZRG>(QStringLiteral("R3"), 1);
    // Taken before any group list exists, as the reference for the size comparison at the end.
    const QByteArray before = Stored();

    Rooms->BuildRoomGroupList();
    // R3 stands directly under the storey, so it gets a group named after the storey in angle
    // brackets. That group is inserted right behind E0, and R3 moves in front of G1 and down from
    // level 1 to level 2.
    const QStringList list{"<E0>:R3", "G1:R1,R2"};
    EXPECT_EQ(GroupList(), list);
    const QStringList tree{"E0/0", "<E0>/1", "R3/2", "G1/1", "R1/2", "R2/2"};
    EXPECT_EQ(SymbolsAndLevels(), tree);
    TDatRoomGroup *generated = Rooms->RoomGroupList().first();
    EXPECT_TRUE(generated->IsGenerated());
    EXPECT_EQ(generated->GetD_Description(),
              LoadNumberedTextFmt(TDM_DatRoomsZRG::KTextStoreyGroupDescription, {QStringLiteral("E0")}));
    EXPECT_TRUE(generated->GetD_Description().contains(QStringLiteral("!BE0!b")));
    EXPECT_EQ(loose->GetRoomGroup(), generated);
    EXPECT_EQ(loose->GetOwnerFloor(), storey);
    EXPECT_EQ(generated->GetOwnerFloor(), storey);

    // A second run makes the same list; the generated groups never reach the project file.
    Rooms->BuildRoomGroupList();
    EXPECT_EQ(GroupList(), list);
    EXPECT_EQ(SymbolsAndLevels(), tree);
    // Stored while the generated group is in the tree; the next check makes sure that storing
    // leaves the tree as it was.
    const QByteArray withGroups = Stored();
    EXPECT_EQ(SymbolsAndLevels(), tree);
    Rooms->ClearRoomGroupList();
    EXPECT_TRUE(Rooms->RoomGroupList().isEmpty());
    // Clearing removes the generated group and lifts R3 back to level 1, but R3 keeps its new
    // place before G1. The stored data can therefore be compared with the first state by size
    // only, while it must equal the data stored with the groups byte for byte.
    EXPECT_EQ(SymbolsAndLevels(), (QStringList{"E0/0", "R3/1", "G1/1", "R1/2", "R2/2"}));
    EXPECT_EQ(loose->GetOwnerFloor(), storey);
    EXPECT_EQ(loose->GetRoomGroup(), nullptr);
    EXPECT_EQ(withGroups, Stored());
    EXPECT_EQ(withGroups.size(), before.size());
}

TEST_F(ProjectCalculationTest, RoomsUnderTheBuildingMakeTheBuildingGroupFirst)
{
    Add<TDatFloor>(QStringLiteral("E0"), 0);
    Add<TDatRoomGroup>(QStringLiteral("G1"), 1);
    Add<TDatRoomZRG>(QStringLiteral("R1"), 2);
    // R0 and R9 are entered last at level 0, so they belong to no storey. Their common group must
    // still come first in the list and in the tree, ahead of E0.
    Add<TDatRoomZRG>(QStringLiteral("R0"), 0);
    Add<TDatRoomZRG>(QStringLiteral("R9"), 0);
    Rooms->BuildRoomGroupList();
    const QString building = LoadNumberedText(TDM_DatRoomsZRG::KTextBuildingGroup);
    EXPECT_EQ(building, QString::fromUtf8("Gebäude - nicht gruppierte Räume"));
    EXPECT_EQ(GroupList(), (QStringList{building + ":R0,R9", "G1:R1"}));
    EXPECT_EQ(SymbolsAndLevels(), (QStringList{building + "/0", "R0/1", "R9/1", "E0/0", "G1/1", "R1/2"}));
    EXPECT_EQ(Rooms->RoomGroupList().first()->GetD_Description(),
              LoadNumberedText(TDM_DatRoomsZRG::KTextBuildingGroupDescription));
    // Clearing the module's data takes the generated group with it.
    Rooms->ClearItems();
    EXPECT_TRUE(Rooms->RoomGroupList().isEmpty());
    EXPECT_EQ(Rooms->Cat()->GetCount(), 0);
}

TEST_F(ProjectCalculationTest, TheProjectCalculationClearsTheResultsBeforeTheListAndCollectsAfterIt)
{
    Add<TDatFloor>(QStringLiteral("E0"), 0);
    Add<TDatRoomZRG>(QStringLiteral("R1"), 1);
    // Each step records how many groups existed when its hook ran: 0 shows that clearing came
    // before the list was built, 1 that collecting found the storey's generated group.
    QStringList steps;
    const TProjectResults saved = ProjectResults();
    ProjectResults().Clear = [&] { steps << QStringLiteral("clear:%1").arg(Rooms->RoomGroupList().size()); };
    ProjectResults().Collect = [&] { steps << QStringLiteral("collect:%1").arg(Rooms->RoomGroupList().size()); };
    Rooms->CalculateProject();
    ProjectResults() = saved;
    EXPECT_EQ(steps, (QStringList{"clear:0", "collect:1"}));
}

// Two storeys of two room groups of four rooms, each room with a panel radiator and a floor coil.
class ProjectTestHouseTest : public TempDirTest {
protected:
    TProjectTestHouse House;
};

TEST_F(ProjectTestHouseTest, SixteenRoomsAreDesignedAndCalculateAlikeAfterSavingAndReopening)
{
    House.Build(2, 2, 4);
    ASSERT_EQ(House.RoomCount(), 16);
    QStringList collected;
    const TProjectResults saved = ProjectResults();
    ProjectResults().Collect = [&] {
        for (const TDatRoomGroup *group : House.Rooms->RoomGroupList())
            collected << group->GetDisplaySymbol() + QLatin1Char(':') + QString::number(group->GetRooms().size());
    };
    // The guard is needed because a failing ASSERT leaves the test early, and the hook refers to
    // the local list. It is declared after that list and the saved hooks, so it runs before they
    // are destroyed.
    const auto restore = qScopeGuard([&] { ProjectResults() = saved; });

    const QStringList diagnostics = House.Calculate();
    // Everything a designer must enter is there: the checks report nothing.
    EXPECT_EQ(diagnostics, QStringList());
    EXPECT_EQ(collected, (QStringList{"G1.1:4", "G1.2:4", "G2.1:4", "G2.2:4"}));
    const QStringList first = House.RoomResults();
    ASSERT_EQ(first.size(), 16);
    for (qint32 i = 0; i < House.Rooms->Cat()->GetCount(); ++i) {
        const auto *room = dynamic_cast<const TDatRoomZRG *>(House.Rooms->Cat()->GetCatItem(i));
        // The catalogue also holds the storeys and groups, which the cast turns into null.
        if (!room)
            continue;
        SCOPED_TRACE(room->GetDisplaySymbol().toStdString());
        ASSERT_EQ(room->RadiatorLinkCount(), 1);
        ASSERT_GE(room->CoilLinkCount(), 1);
        EXPECT_GT(room->Radiator(0)->GetR_Qr(), 0);
        EXPECT_FALSE(IsUndefinedInt(room->Radiator(0)->GetR_Nind()));
        EXPECT_GT(room->Coil(0)->GetR_Qr(), 0);
        EXPECT_GT(room->Coil(0)->GetR_T(), 0);
        // Radiator and floor output together must meet the room's heat load within a quarter of
        // it; for 1000 that means 750 to 1250.
        EXPECT_NEAR(room->GetR_Qrconv() + room->GetStored(TDatRoomZRG::svQrFloor), room->GetD_QHLc(),
                    0.25 * room->GetD_QHLc());
    }

    const QString file = Path(QStringLiteral("Haus.zrg"));
    House.Root.SetFileName(file);
    ASSERT_TRUE(House.Root.SaveDocument());
    House.Root.ClearDocument();
    ASSERT_EQ(House.RoomCount(), 0);
    House.Root.SetFileName(file);
    ASSERT_TRUE(House.Root.LoadDocument(false));
    ASSERT_EQ(House.RoomCount(), 16);
    // The hook appends, so without emptying the list the second run would be counted on top of the
    // first four groups.
    collected.clear();
    EXPECT_EQ(House.Calculate(), QStringList());
    EXPECT_EQ(collected.size(), 4);
    EXPECT_EQ(House.RoomResults(), first);
}
