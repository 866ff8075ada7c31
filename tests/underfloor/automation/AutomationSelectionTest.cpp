/*
 * Tests how rooms and element counts turn into an order list. A bar set packs the rooms' actuators
 * into bars by sections and then gives the bars size rows of the bar element. Other elements put
 * their own row into a group's result from the counts in the parameters, while packed bars are
 * added to it separately. A summary then adds up the groups. Rows refer to elements and size rows
 * by pointer, so those must outlive the results.
 */
#include "TestSupport.h"
#include "MessageCapture.h"

#include "lib/numbers/UndefinedValues.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/AutomationSelection.h"
#include "underfloor/automation/ConnectionBarMatSet.h"

namespace {

std::unique_ptr<TWielkoscListwy> BarSize(qint32 sections, qint32 perSection, qint32 most, const char *catSymbol = "",
                                         double price = 0)
{
    auto size = std::make_unique<TWielkoscListwy>();
    size->SetD_LiczbaSekcjiTermostatow(sections);
    size->SetD_LiczbaSilownikowSekcjiTermostatu(perSection);
    size->SetD_MaxLiczbaSilownikow(most);
    size->SetD_CatSymbol(QString::fromLatin1(catSymbol));
    size->SetPrice(price);
    return size;
}

// Makes one set per number and names the rooms R1, R2 and so on in order, which lets a test tell
// from a warning which room it's about.
std::vector<TThermostatServomotorsSet> Rooms(std::initializer_list<qint32> actuators)
{
    std::vector<TThermostatServomotorsSet> sets;
    int n = 0;
    for (qint32 count : actuators) {
        TThermostatServomotorsSet set;
        set.ActuatorCount = count;
        set.RoomSymbol = QStringLiteral("R%1").arg(++n);
        sets.push_back(set);
    }
    return sets;
}

// ------------------------------------------------------------------ packing

class ConnectionBarPackingTest : public ::testing::Test {
protected:
    ConnectionBarPackingTest()
    {
        Bar.SetSymbol(QStringLiteral("L1"));
        Small = Bar.AddSize(BarSize(2, 2, 4, "L-4"));
        Large = Bar.AddSize(BarSize(4, 2, 8, "L-8"));
    }
    // The bar owns its rows; Small and Large just point at them, for comparing by identity. It's
    // declared before Set, so it's destroyed after the set that refers to it.
    TListwaPolaczeniowa Bar;
    TWielkoscListwy *Small = nullptr;
    TWielkoscListwy *Large = nullptr;
    TMessageCapture Boxes;
    TConnectionBarMatSet Set;
};

TEST_F(ConnectionBarPackingTest, RoomsShareABarWhileItsSectionsLast)
{
    // 3, 2 and 4 actuators need 2, 1 and 2 sections of two.
    Set.Pack(&Bar, Rooms({3, 2, 4}));
    ASSERT_EQ(Set.GetBarCount(), 2);
    // The first bar takes 2 + 1 = 3 of the 4 sections, and the room of 4 needs 2 more, so it opens
    // a second bar. Used actuators count whole sections: 3 × 2 = 6, although the two rooms have 5.
    EXPECT_EQ(Set.GetBar(0)->UsedSections, 3);
    EXPECT_EQ(Set.GetBar(0)->UsedActuators, 6);
    EXPECT_EQ(Set.GetBar(1)->UsedSections, 2);
    EXPECT_EQ(Set.GetBar(1)->UsedActuators, 4);
    EXPECT_EQ(Set.GetBar(0)->Size, Large);
    EXPECT_EQ(Set.GetBar(1)->Size, Small) << "the first row that holds 2 sections and 4 actuators";
    EXPECT_TRUE(Boxes.Requests.isEmpty());
}

TEST_F(ConnectionBarPackingTest, SizeChoiceTakesTheFirstRowLargeEnough)
{
    TListwaPolaczeniowa bar;
    TWielkoscListwy *one = bar.AddSize(BarSize(1, 2, 2));
    bar.AddSize(BarSize(1, 4, 4));
    bar.AddSize(BarSize(4, 2, 8));
    TConnectionBarMatSet set;
    set.SetBarElement(&bar);
    ASSERT_TRUE(set.PlaceThermostat(Rooms({2})[0]));
    set.ChooseSizes();
    EXPECT_EQ(set.GetBar(0)->UsedSections, 1);
    EXPECT_EQ(set.GetBar(0)->UsedActuators, 2);
    EXPECT_EQ(set.GetBar(0)->Size, one);
}

TEST_F(ConnectionBarPackingTest, CapacityIsTheRowWithMostSectionsWhateverTheOrder)
{
    // Sorted by the number of actuators, "10" comes after "8"; the largest row decides anyway.
    TListwaPolaczeniowa bar;
    bar.AddSize(BarSize(5, 2, 10, "L-10"));
    bar.AddSize(BarSize(4, 2, 8, "L-8"));
    bar.AddSize(BarSize(3, 2, 12, "L-12"));
    EXPECT_EQ(bar.GetSizeRow(0)->GetCatSymbol(), QStringLiteral("L-8"));
    EXPECT_EQ(bar.GetSizeRow(2)->GetCatSymbol(), QStringLiteral("L-12"));
    EXPECT_EQ(bar.GetLargestSize()->GetCatSymbol(), QStringLiteral("L-10"));
    // 10 actuators at two per section need 5 sections. Only the row of 10 has them: the row of 8
    // has 4 and the last row has 3, so taking the last row as the capacity would refuse the room.
    Set.Pack(&bar, Rooms({10}));
    ASSERT_EQ(Set.GetBarCount(), 1);
    EXPECT_EQ(Set.GetBar(0)->Size->GetCatSymbol(), QStringLiteral("L-10"));
}

TEST_F(ConnectionBarPackingTest, RoomThatFitsNoBarOrdersNoneAndWarns)
{
    // A room isn't split over bars. 9 actuators need 5 sections and the largest row has 4, so R2
    // is left out with a warning, and packing goes on with the next room.
    Set.Pack(&Bar, Rooms({2, 9, 2}));
    ASSERT_EQ(Set.GetBarCount(), 1) << "the rooms of 2 share one bar; the room of 9 gets none";
    EXPECT_EQ(Set.GetBar(0)->UsedSections, 2);
    EXPECT_EQ(Boxes.OnlyEntry(), TConnectionBarMatSet::KMsgRoomFitsNoBar & 0xFFFF);
    EXPECT_TRUE(Boxes.LastText().contains(QStringLiteral("R2"))) << Boxes.LastText().toStdString();
}

TEST_F(ConnectionBarPackingTest, RowWithoutActuatorsPerSectionRefusesEverySet)
{
    // The sections a room needs come from dividing its actuators by this number, so zero or
    // undefined must be refused before a bar is opened.
    for (qint32 perSection : {0, UndefInt}) {
        SCOPED_TRACE(perSection);
        TListwaPolaczeniowa bar;
        bar.AddSize(BarSize(4, perSection, 8));
        TConnectionBarMatSet set;
        set.SetBarElement(&bar);
        EXPECT_FALSE(set.PlaceThermostat(Rooms({1})[0]));
        EXPECT_EQ(set.GetBarCount(), 0);
    }
}

TEST_F(ConnectionBarPackingTest, WithoutABarElementNothingIsPacked)
{
    Set.Pack(&Bar, Rooms({2}));
    ASSERT_EQ(Set.GetBarCount(), 1);
    // Packing starts from scratch: the bar from the call before is gone, and so is the bar
    // element.
    Set.Pack(nullptr, Rooms({2}));
    EXPECT_EQ(Set.GetBarCount(), 0);
    EXPECT_EQ(Set.GetBarElement(), nullptr);
}

// ------------------------------------------------------------------ selection

TEST(AutomationSelectionTest, ElementsCountByTheirKind)
{
    TASESelectionParams params;
    params.UnitCount = 1;
    params.ThermostatCount = 5;
    params.ActuatorCount = 9;
    TRozModulPompowy pump;
    TProgramator programmer;
    TTermostatPokojowy thermostat;
    TSilownik actuator;
    TListwaPolaczeniowa bar;
    TRozModulTermostatow thermostatModule;
    TRozModulSilownikow actuatorModule;
    const struct {
        const char *name;
        TCustomAutomationSystemElementItem *element;
        qint32 rows, count;
    } cases[] = {{"pump module", &pump, 1, 1},         {"programmer", &programmer, 1, 1},
                 {"room thermostat", &thermostat, 1, 5}, {"actuator", &actuator, 1, 9},
                 {"bar", &bar, 0, 0},                    {"thermostat module", &thermostatModule, 0, 0},
                 {"actuator module", &actuatorModule, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.element->SetSymbol(QStringLiteral("X"));
        c.element->SetDisplayProducer(QStringLiteral("P"));
        c.element->SetD_CatSymbol(QStringLiteral("B-1"));
        // An undefined price must reach the row as 0, not as the undefined marker.
        c.element->SetPrice(UndefReal);
        TASESingleGroupResult group;
        c.element->SelectForGroup(params, group);
        // Bars and the two modules add no row of their own here; bars get theirs from the packed
        // set.
        ASSERT_EQ(group.GetRowCount(), c.rows);
        if (!c.rows)
            continue;
        const TASESelectionResult *row = group.GetRow(0);
        EXPECT_EQ(row->Count, c.count);
        EXPECT_EQ(row->Element, c.element);
        EXPECT_EQ(row->Price, 0.0) << "an element without price";
        EXPECT_EQ(row->CatSymbol, QStringLiteral("B-1"));
        EXPECT_EQ(row->Producer, QStringLiteral("P"));
        EXPECT_EQ(group.FindRow(c.element), row);
    }
}

TEST(AutomationSelectionTest, UniversalElementCountsByItsUsageUnit)
{
    TASESelectionParams params;
    params.UnitCount = 1;
    params.RoomCount = 4;
    // The count is units times pieces per unit, rounded up, with an undefined number per unit
    // taken as 1. Four rooms give 4 × 1 = 4, or 4 × 2 = 8 with 2 entered; 0.5 of one piece becomes
    // 1. In the last row the entered unit 1 replaces the type's own.
    const struct {
        qint32 type, unit;
        double perUnit;
        qint32 count;
    } cases[] = {
        {1, UndefInt, UndefReal, 1}, // per manifold
        {2, UndefInt, UndefReal, 4}, // per room
        {2, UndefInt, 2, 8},
        {3, UndefInt, 0.5, 1}, // one piece, half used: still one to order
        {1, 1, 3, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 unit %2 per %3").arg(c.type).arg(c.unit).arg(c.perUnit).toStdString());
        TUniwersalnyItem element;
        element.SetUniwersalnyTyp(c.type);
        element.SetD_UsageUnit(c.unit);
        element.SetD_UsageUnitsCount(c.perUnit);
        element.SetPrice(12.5);
        TASESingleGroupResult group;
        element.SelectForGroup(params, group);
        ASSERT_EQ(group.GetRowCount(), 1);
        EXPECT_EQ(group.GetRow(0)->Count, c.count);
        EXPECT_EQ(group.GetRow(0)->Price, 12.5);
    }
}

TEST(AutomationSelectionTest, EachBarAddsOneToTheRowOfItsSize)
{
    TListwaPolaczeniowa bar;
    bar.SetDisplayProducer(QStringLiteral("P"));
    bar.SetDescription(QStringLiteral("Anschlussleiste"));
    TWielkoscListwy *small = bar.AddSize(BarSize(2, 2, 4, "L-4", 30));
    TWielkoscListwy *large = bar.AddSize(BarSize(4, 2, 8, "L-8", 50));
    TConnectionBarMatSet set;
    // The rooms need 2, 2, 2, 2 and 1 sections. With 4 to a bar that makes two full bars and one
    // with a single section, so the large size is counted twice and the small one once.
    set.Pack(&bar, Rooms({3, 3, 4, 3, 1}));
    TASESingleGroupResult group;
    group.AddConnectionBars(set);
    ASSERT_EQ(group.GetRowCount(), 2);
    const TASESelectionResult *largeRow = group.FindRow(large);
    const TASESelectionResult *smallRow = group.FindRow(small);
    ASSERT_TRUE(largeRow && smallRow);
    EXPECT_EQ(largeRow->Count, 2);
    EXPECT_EQ(smallRow->Count, 1);
    EXPECT_EQ(largeRow->Price, 50);
    EXPECT_EQ(largeRow->CatSymbol, QStringLiteral("L-8"));
    EXPECT_EQ(largeRow->Producer, QStringLiteral("P"));
    EXPECT_EQ(largeRow->Description, QStringLiteral("Anschlussleiste"));
}

TEST(AutomationSelectionTest, SummaryAddsTheCountsOfTheSameElement)
{
    TTermostatPokojowy thermostat;
    thermostat.SetPrice(20);
    TSilownik actuator;
    TASEAllGroupsResult all;
    TASESelectionParams first, second;
    first.ThermostatCount = 3;
    first.ActuatorCount = 5;
    second.ThermostatCount = 2;
    TASESingleGroupResult *a = all.AddGroup(QStringLiteral("G1"));
    thermostat.SelectForGroup(first, *a);
    actuator.SelectForGroup(first, *a);
    // The summary adds 3 + 2 = 5 thermostats; the actuator's 5 come from the first group alone.
    // The pointer to the first group is used again below, so adding a group must leave earlier
    // ones in place.
    thermostat.SelectForGroup(second, *all.AddGroup(QStringLiteral("G2")));
    all.CalcSummary();
    ASSERT_EQ(all.GetSummaryCount(), 2);
    EXPECT_EQ(all.FindSummaryRow(&thermostat)->Count, 5);
    EXPECT_EQ(all.FindSummaryRow(&thermostat)->Price, 20);
    EXPECT_EQ(all.FindSummaryRow(&actuator)->Count, 5);
    EXPECT_EQ(a->FindRow(&thermostat)->Count, 3) << "the group's row stays";
    // A second run must start from nothing; adding onto the old rows would give 10.
    all.CalcSummary();
    EXPECT_EQ(all.GetSummaryCount(), 2) << "a new summary replaces the old";
    EXPECT_EQ(all.FindSummaryRow(&thermostat)->Count, 5);
    EXPECT_TRUE(all.AddGroup(QStringLiteral("  "))->IsEmpty());
}

} // namespace
