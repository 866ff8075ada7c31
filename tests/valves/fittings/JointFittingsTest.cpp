/*
 * Checks which connector fittings are picked to join pipe ends of given types and sizes, and which
 * list receives them. The main fixture keeps a small set of two-ended fittings in memory and
 * answers the pipe module's symbol lookup from it, so a pipe reaches them through its connector
 * symbols. A test builds a pipe, clears the global check result, asks for a joint and compares the
 * filled list with short strings of symbol and end sizes. The check result is shared state, so it
 * tells about one request only if it was cleared before it. A second fixture runs a fixed set of
 * joints before and after a catalogue is saved and read back.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/CheckResult.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "pipes/PipeSeams.h"
#include "records/values/ErrorsWriter.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/fittings/DataFittItems.h"
#include "valves/fittings/JointFittings.h"
#include "ValveTestItems.h"

namespace {

// Connection type codes.
constexpr qint32 DZ = 0, DW = 5, P = 10, AG = 100, IG = 105, F16 = 125;

// Indexes of the pipe's connector symbols.
constexpr int ConnGzGz = 2, ConnGzRedGz = 3, ConnDzDz = 16, ConnDzRedDz = 17, ConnDzGw = 20, ConnDzGz = 21;

// Pipes with rows DN 15, 20, 25, 32 (standard DN indexes 1 to 4) and connector fittings found
// through the fittings module hook.
class JointFittingsTest : public ::testing::Test {
protected:
    // The hooks are global to the program, so the present ones are copied here before one of them
    // is replaced, and the destructor puts them back.
    JointFittingsTest()
        : FSaved(PipeCatalogueHooks())
    {
        // The lambda captures this and hands out bare pointers into FFittings, so it must not stay
        // installed longer than the fixture lives. Letter case is ignored, the first fitting added
        // under a symbol wins, and an unknown symbol gives null.
        PipeCatalogueHooks().FindFitting = [this](const QString &symbol) -> TCatItem * {
            for (auto &fitting : FFittings)
                if (fitting->GetSymbol().compare(symbol, Qt::CaseInsensitive) == 0)
                    return fitting.get();
            return nullptr;
        };
        // Each pair holds the size indexes of end 1 and end 2 for one row of a fitting.
        std::vector<std::pair<int, int>> equal, smaller, adapters, threads, threadReducers;
        for (int i = 0; i < 4; ++i) {
            equal.emplace_back(i, i);
            // Reducer rows exist only with the larger size at end 1, for example 2/1 but not 1/2.
            // A reducer can therefore be found only if the selection puts the larger end first.
            for (int j = 0; j < i; ++j)
                smaller.emplace_back(i, j);
            // The two ends count differently: i is a row of the pipe, from 0, while n is a
            // standard DN index, from 1. DN 20 is row 1 at the pipe end and index 2 at the other,
            // so the pair (1, 2) joins equal diameters.
            for (int n = 1; n <= 4; ++n)
                adapters.emplace_back(i, n);
        }
        // Thread fittings have no pipe end, so both numbers are standard DN indexes and run past
        // the four sizes of the pipe, from 0 to 11.
        for (int i = 0; i < 12; ++i) {
            threads.emplace_back(i, i);
            for (int j = 0; j < i; ++j)
                threadReducers.emplace_back(i, j);
        }
        Fitting("MUFFE", DW, DW, equal);
        Fitting("RED", DW, DW, smaller);
        Fitting("UEB-IG", DW, IG, adapters);
        Fitting("UEB-AG", DW, AG, adapters);
        Fitting("NIPPEL", IG, IG, threads);
        Fitting("RED-IG", IG, IG, threadReducers);
    }
    // The body runs before the members are destroyed, so the lookup is gone by the time FFittings
    // frees its fittings.
    ~JointFittingsTest() override { PipeCatalogueHooks() = FSaved; }

    // Adds a fitting that the lookup can find at once. The returned reference stays valid when the
    // vector grows, because growth moves the owning pointers and not the fittings. The optional
    // number is the order number, which can redirect to another item.
    TCatFittDn2Item &Fitting(const char *symbol, qint32 type1, qint32 type2,
                             const std::vector<std::pair<int, int>> &rows, const QString &number = {})
    {
        FFittings.push_back(TwoEndFitting(symbol, type1, type2, rows, number));
        return *FFittings.back();
    }

    // Builds a pipe that knows its connectors only by symbol; the fittings stay in the fixture. In
    // the cases below pipesConn is 0 for a threaded pipe and 3 for a pressed one, which changes
    // the connector chosen for the same ends. A test passes its own couplingSymbol to replace the
    // equal coupling.
    std::unique_ptr<TCatPipeItem> Pipe(const char *family, qint32 pipesConn, const char *couplingSymbol = "MUFFE")
    {
        auto pipe = std::make_unique<TCatPipeItem>();
        pipe->SetSymbol(QString::fromLatin1(family));
        pipe->SetFamily(QString::fromLatin1(family));
        pipe->SetTyp(5);
        pipe->SetPipesConn(pipesConn);
        pipe->SetHasConnData(true);
        AddDnRows(*pipe, {15, 20, 25, 32});
        const std::pair<int, const char *> connectors[] = {{ConnDzDz, couplingSymbol}, {ConnDzRedDz, "RED"},
                                                           {ConnDzGz, "UEB-IG"},       {ConnDzGw, "UEB-AG"},
                                                           {ConnGzGz, "NIPPEL"},       {ConnGzRedGz, "RED-IG"}};
        for (const auto &[index, symbol] : connectors)
            pipe->SetConnSymbol(index, QString::fromLatin1(symbol));
        // This call links the symbols set above to their fittings, so it has to come after them. A
        // test that sets another symbol later must call it again.
        pipe->SetOwnerCat(nullptr);
        return pipe;
    }

    // Writes each fitting as its symbol and the stored sizes of ends 1 and 2, in list order.
    // UEB-IG 1/2 thus means pipe row 1 at the first end and standard DN index 2 at the second, and
    // a fitting turned round would not compare equal.
    static QStringList Listed(const TFittItems &list)
    {
        QStringList listed;
        for (int i = 0; i < list.Count(); ++i) {
            const TDataFittItem *fitting = list.Fitting(i);
            listed << QStringLiteral("%1 %2/%3")
                          .arg(fitting->GetCatItem()->GetSymbol())
                          .arg(fitting->GetStoredDnIndex(1))
                          .arg(fitting->GetStoredDnIndex(2));
        }
        return listed;
    }

    // FScope takes the address of FWriter, so the writer is declared first and destroyed after the
    // scope.
    TErrorsWriter FWriter;
    TErrorsWriterScope FScope{&FWriter};

private:
    TPipeCatalogueHooks FSaved;
    std::vector<std::unique_ptr<TCatFittDn2Item>> FFittings;
};

} // namespace

// A joint can succeed without adding anything: AG and IG of one size, or a P end and a DZ end of
// one size, fit each other directly. The return value must be true in those cases too, with an
// empty list.
TEST_F(JointFittingsTest, EndPairsChooseTheirConnector)
{
    struct TCase {
        const char *name;
        qint32 pipesConn, typeA, typeB;
        quint8 sizeA, sizeB;
        QStringList expected;
    };
    // The order of the two ends does not decide the result. The last case names the IG end first,
    // with sizes 2 and 1, yet gives UEB-AG 1/2 with the pipe row at end 1. In the same way sizes 1
    // and 2 of two DZ ends give RED 2/1.
    const TCase cases[] = {
        {"DZ-DZ equal", 3, DZ, DZ, 1, 1, {QStringLiteral("MUFFE 1/1")}},
        {"DZ-DZ sizes differ", 3, DZ, DZ, 1, 2, {QStringLiteral("RED 2/1")}},
        {"AG-IG one size", 3, IG, AG, 2, 2, {}},
        {"DZ-P one size", 3, P, DZ, 1, 1, {}},
        {"DZ-P two sizes", 3, DZ, P, 2, 1, {QStringLiteral("RED 2/1")}},
        // Row 1 (DN 20) is standard DN index 2: the nipple's size, not the row's.
        {"threaded pipe to AG", 0, DZ, AG, 1, 2, {QStringLiteral("NIPPEL 2/2")}},
        {"pressed pipe to AG", 3, DZ, AG, 1, 2, {QStringLiteral("UEB-IG 1/2")}},
        {"pressed pipe to IG", 3, IG, DZ, 2, 1, {QStringLiteral("UEB-AG 1/2")}},
    };
    for (const TCase &c : cases) {
        auto pipe = Pipe("PE", c.pipesConn);
        TFittItems list;
        ClearCheckResult();
        EXPECT_TRUE(AddJointFittings(*pipe, c.typeA, c.typeB, c.sizeA, c.sizeB, list, nullptr, JointFlags::Ordinary, 0))
            << c.name;
        EXPECT_EQ(Listed(list), c.expected) << c.name;
    }
}

// The flags of a step and the socket-to-spigot reducers, whose end 1 faces the larger end.
TEST_F(JointFittingsTest, FlagsAndOrientedReducers)
{
    constexpr int ConnDzGzRoz = 23, ConnDwRedDz = 25, ConnDzRedDw = 26;
    std::vector<std::pair<int, int>> adapters, smaller;
    for (int i = 0; i < 4; ++i) {
        for (int n = 1; n <= 4; ++n)
            adapters.emplace_back(i, n);
        for (int j = 0; j < i; ++j)
            smaller.emplace_back(i, j);
    }
    // The detachable adapter has the same ends and rows as UEB-IG, so only the flag and the pipe's
    // symbol can decide between them.
    Fitting("UEB-IG-LOES", DW, IG, adapters);
    // Spigot end towards a socket, socket end towards a spigot: the end steps add nothing.
    Fitting("RED-MUFFE", DZ, DW, smaller);
    // Both reducers have the larger size at end 1 and differ in which end is the socket. For a
    // spigot of size 2 and a socket of size 1, RED-SPITZ fits: its DW end takes the larger spigot
    // and its DZ end enters the smaller socket. RED-MUFFE serves the opposite pair.
    Fitting("RED-SPITZ", DW, DZ, smaller);
    struct TCase {
        const char *name;
        bool detachableItem;
        quint16 flags;
        qint32 typeA, typeB;
        quint8 sizeA, sizeB;
        QStringList expected;
    };
    // The third case has the detachable adapter on the pipe but does not ask for it, which shows
    // that its presence alone changes nothing. The second asks for it where the pipe has none and
    // gets the ordinary adapter without an error.
    const TCase cases[] = {
        {"detachable wanted and there", true, JointFlags::Detachable, DZ, AG, 1, 2,
         {QStringLiteral("UEB-IG-LOES 1/2")}},
        {"detachable wanted, not there", false, JointFlags::Detachable, DZ, AG, 1, 2, {QStringLiteral("UEB-IG 1/2")}},
        {"ordinary joint", true, JointFlags::Ordinary, DZ, AG, 1, 2, {QStringLiteral("UEB-IG 1/2")}},
        {"nothing at this end", true, JointFlags::NothingHere, DZ, DZ, 1, 2, {}},
        {"spigot smaller than socket", false, JointFlags::Ordinary, DW, DZ, 2, 1, {QStringLiteral("RED-MUFFE 2/1")}},
        {"spigot larger than socket", false, JointFlags::Ordinary, DZ, DW, 2, 1, {QStringLiteral("RED-SPITZ 2/1")}},
        {"spigot and socket of one size", false, JointFlags::Ordinary, DZ, DW, 2, 2, {}},
    };
    for (const TCase &c : cases) {
        auto pipe = Pipe("PE", 3);
        pipe->SetConnSymbol(ConnDwRedDz, QStringLiteral("RED-MUFFE"));
        pipe->SetConnSymbol(ConnDzRedDw, QStringLiteral("RED-SPITZ"));
        // Left unset in the other cases, so that the pipe has no detachable adapter to offer.
        if (c.detachableItem)
            pipe->SetConnSymbol(ConnDzGzRoz, QStringLiteral("UEB-IG-LOES"));
        pipe->SetOwnerCat(nullptr); // links the connector symbols
        TFittItems list;
        ClearCheckResult();
        EXPECT_TRUE(AddJointFittings(*pipe, c.typeA, c.typeB, c.sizeA, c.sizeB, list, nullptr, c.flags, 0)) << c.name;
        EXPECT_EQ(Listed(list), c.expected) << c.name;
        EXPECT_EQ(LastCheckResult().Kind(), 0) << c.name;
    }
}

// The order number of a flange adapter may name another item: the joint takes that one, from the
// pipe's own fittings; a name found nowhere fails.
TEST_F(JointFittingsTest, AFlangeAdapterFollowsItsOrderNumber)
{
    constexpr qint32 F10 = 120;
    constexpr int ConnDzF = 24;
    std::vector<std::pair<int, int>> adapters;
    for (int i = 0; i < 4; ++i)
        for (int n = 5; n <= 8; ++n)
            adapters.emplace_back(i, n);
    // The leading > makes the order number a reference to another symbol. FL-ADAPTER is not added
    // to the fixture, so the lookup hook cannot supply it.
    Fitting("FL-UMLEIT", DW, F10, adapters, QStringLiteral(">FL-ADAPTER"));
    auto pipe = Pipe("PE", 3);
    auto bare = Pipe("PE", 3);
    auto *own = new TCatFittDn2Item();
    own->SetSymbol(QStringLiteral("FL-ADAPTER"));
    own->SetConnItemsCount(2);
    own->SetConnType(1, DW);
    own->SetConnType(2, F10);
    // The rows are built by hand to give each size pair its own catalogue symbol, such as FLA-1-6.
    // The test can then tell that the size was carried over to the new item as well.
    for (const auto &[dn1, dn2] : adapters) {
        auto *row = new TFittDn2Item();
        row->SetDn1Index(dn1);
        row->SetDn2Index(dn2);
        row->SetCatSymbol(QStringLiteral("FLA-%1-%2").arg(dn1).arg(dn2));
        own->AddRow(row);
    }
    // Only this pipe gets the target of the redirect among its own fittings; bare has the same
    // connectors but lacks it.
    pipe->GetFittingCat()->AddItem(own, false);
    for (TCatPipeItem *p : {pipe.get(), bare.get()}) {
        p->SetConnSymbol(ConnDzF, QStringLiteral("FL-UMLEIT"));
        p->SetOwnerCat(nullptr);
    }

    TFittItems list;
    ClearCheckResult();
    EXPECT_TRUE(AddJointFittings(*pipe, DZ, F10, 1, 6, list, nullptr, JointFlags::Ordinary, 0));
    EXPECT_EQ(Listed(list), QStringList{QStringLiteral("FL-ADAPTER 1/6")});
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Fitting(0)->GetR_CatSymbol(), QStringLiteral("FLA-1-6"));
    EXPECT_EQ(LastCheckResult().Kind(), 0);

    TFittItems none;
    // The flange adapter itself is found for bare too. The request fails because the item it
    // points to is not, and nothing is left in the list.
    EXPECT_FALSE(AddJointFittings(*bare, DZ, F10, 1, 6, none, nullptr, JointFlags::Ordinary, 0));
    EXPECT_EQ(none.Count(), 0);
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("Nie mogę")))
        << qPrintable(LastCheckResult().Message);
}

// There is no connector for two F16 ends of different size, so the request must fail, add nothing
// and name both ends in its message.
TEST_F(JointFittingsTest, NoRuleFailsWithTheTwoEnds)
{
    auto pipe = Pipe("PE", 3);
    TFittItems list;
    ClearCheckResult();
    EXPECT_FALSE(AddJointFittings(*pipe, F16, F16, 8, 9, list, nullptr, JointFlags::Ordinary, 0));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(LastCheckResult().Level, 1);
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("Nie mogę wykonać połączenia")))
        << qPrintable(LastCheckResult().Message);
    // The message starts with the larger end although it was passed second: size index 9 is DN 100
    // and index 8 is DN 80.
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("F16 100 z  F16 80")))
        << qPrintable(LastCheckResult().Message);
}

// Following a redirect counts as a step, so a fitting that names itself would never end without a
// limit. The request is given up at step 101 and leaves the list empty.
TEST_F(JointFittingsTest, ARequestStopsAtTheHundredAndFirstStep)
{
    // A coupling whose order number sends the selection back to itself.
    Fitting("SCHLEIFE", DW, DW, {{1, 1}}, QStringLiteral(">SCHLEIFE"));
    auto pipe = Pipe("PE", 3, "SCHLEIFE");
    TFittItems list;
    ClearCheckResult();
    EXPECT_FALSE(AddJointFittings(*pipe, DZ, DZ, 1, 1, list, nullptr, JointFlags::Ordinary, 0));
    EXPECT_EQ(pipe->GetJointSteps(), 101);
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("Nie mogę")));
    EXPECT_EQ(list.Count(), 0);
    // A new request starts counting again.
    EXPECT_TRUE(AddJointFittings(*pipe, DZ, DZ, 2, 1, list, nullptr, JointFlags::Ordinary, 0));
    EXPECT_EQ(pipe->GetJointSteps(), 3);
}

// JoinPipes fills one list per pipe, so the test checks which list a fitting lands in as well as
// which one is chosen.
TEST_F(JointFittingsTest, JoiningTwoPipes)
{
    struct TCase {
        const char *name;
        const char *familyB;
        quint8 sizeSmall, sizeLarge;
        QStringList expectedLarge, expectedSmall;
    };
    // In the last case the smaller pipe has row 1, DN 20, which is standard index 2. Both threads
    // take that index: UEB-AG 1/2 on the smaller pipe and UEB-IG 2/2 on the larger one, whose own
    // end is row 2.
    const TCase cases[] = {
        {"one family, one DN", "PE", 1, 1, {}, {}},
        // The first pipe holds both DNs: its list gets the reducer.
        {"one family, two DNs", "PE", 1, 2, {}, {QStringLiteral("RED 2/1")}},
        // Threaded adapters sized to the smaller pipe: the larger one's meets an AG end.
        {"two families", "PB", 1, 2, {QStringLiteral("UEB-IG 2/2")}, {QStringLiteral("UEB-AG 1/2")}},
    };
    for (const TCase &c : cases) {
        auto large = Pipe("PE", 3);
        auto small = Pipe(c.familyB, 3);
        TFittItems largeList, smallList;
        ClearCheckResult();
        JoinPipes(small.get(), large.get(), DZ, DZ, c.sizeSmall, c.sizeLarge, smallList, largeList, nullptr, nullptr, 0);
        EXPECT_EQ(Listed(largeList), c.expectedLarge) << c.name;
        EXPECT_EQ(Listed(smallList), c.expectedSmall) << c.name;
        EXPECT_EQ(LastCheckResult().Kind(), 0) << c.name;
    }
}

namespace {

class JointFittingsFileTest : public TempDirTest {
protected:
    // The fittings of a fixed set of joints on the catalogue's two pipes.
    static QStringList TakeOff(TCat &cat)
    {
        auto *steel = dynamic_cast<TCatPipeItem *>(cat.FindBySymbol(QStringLiteral("FE"), true));
        auto *plastic = dynamic_cast<TCatPipeItem *>(cat.FindBySymbol(QStringLiteral("PE"), true));
        if (!steel || !plastic)
            return {QStringLiteral("pipes missing")};
        struct TRequest {
            TCatPipeItem *pipe;
            qint32 typeA, typeB;
            quint8 sizeA, sizeB;
        };
        const TRequest requests[] = {
            {steel, DZ, DZ, 1, 1},   {steel, DZ, DZ, 3, 1},   {steel, DZ, AG, 2, 3},    {steel, DZ, IG, 0, 2},
            {plastic, DZ, DZ, 2, 0}, {plastic, DZ, AG, 1, 2}, {plastic, DZ, IG, 3, 4},  {plastic, DW, DW, 2, 1},
            {plastic, AG, IG, 2, 4}, {plastic, IG, IG, 3, 1}, {plastic, DZ, 200, 1, 3}, {plastic, DZ, 205, 1, 3},
        };
        QStringList listed;
        for (const TRequest &r : requests) {
            TFittItems list;
            AddJointFittings(*r.pipe, r.typeA, r.typeB, r.sizeA, r.sizeB, list, nullptr, JointFlags::Ordinary, 0);
            for (int i = 0; i < list.Count(); ++i)
                listed << list.Fitting(i)->GetR_CatSymbol();
            // The separator marks the end of each request, so a fitting that moves from one joint
            // to the next changes the list.
            listed << QStringLiteral("|");
        }
        TFittItems steelList, plasticList;
        JoinPipes(steel, plastic, DZ, DZ, 3, 1, steelList, plasticList, nullptr, nullptr, 0);
        for (const TFittItems *list : {&steelList, &plasticList})
            for (int i = 0; i < list->Count(); ++i)
                listed << list->Fitting(i)->GetR_CatSymbol();
        return listed;
    }
};

} // namespace

TEST_F(JointFittingsFileTest, TheTakeOffIsTheSameAfterACatalogueFileRoundTrip)
{
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    TCat cat;
    cat.AddItem(PipeWithAllConnectors("FE", "STAHL", 1, 0).release(), true);
    cat.AddItem(PipeWithAllConnectors("PE", "PE-X", 5, 3).release(), true);
    for (int i = 0; i < cat.GetCount(); ++i)
        cat.GetCatItem(i)->SetOwnerCat(&cat);
    const QStringList before = TakeOff(cat);
    // The twelve requests give twelve separators, so more than 20 entries means that at least nine
    // fittings were found. Without this check two empty take-offs would count as equal.
    EXPECT_GT(before.size(), 20) << qPrintable(before.join(QLatin1Char(' ')));
    // A symbol with > would be a redirect that was not followed.
    EXPECT_FALSE(before.join(QString()).contains(QLatin1Char('>')));

    const QString name = Path(QStringLiteral("Rury.pipe"));
    ASSERT_TRUE(cat.StoreToFile(name, &PipeCatalogueVerInfo(), true));
    TCat read;
    ASSERT_TRUE(read.LoadFromFile(name, &PipeCatalogueVerInfo(), false, false));
    // The pipes read from the file need their owner set again, as above, before their connector
    // symbols lead to fittings.
    for (int i = 0; i < read.GetCount(); ++i)
        read.GetCatItem(i)->SetOwnerCat(&read);
    EXPECT_EQ(TakeOff(read), before);
}

TEST_F(JointFittingsTest, ATeeTakesTheLargerThroughEndFirstAndGoesToTheMainList)
{
    auto pipe = Pipe("PE", 3);
    TCatFittDn3Item tee;
    tee.SetSymbol(QStringLiteral("T"));
    tee.SetConnItemsCount(3);
    for (int end = 1; end <= 3; ++end)
        tee.SetConnType(end, DW);
    // All 64 combinations of the four sizes get a row named after its indexes. Both T-130 and
    // T-310 exist, so the symbol found shows which order of ends was chosen.
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            for (int c = 0; c < 4; ++c) {
                auto *row = new TFittDn3Item();
                row->SetDn1Index(a);
                row->SetDn2Index(b);
                row->SetDn3Index(c);
                row->SetCatSymbol(QStringLiteral("T-%1%2%3").arg(a).arg(b).arg(c));
                tee.AddRow(row);
            }
    TFittItems first, second, branch;
    TTeeEnd ends[3] = {{pipe.get(), 1, &first}, {pipe.get(), 3, &second}, {pipe.get(), 0, &branch}};
    ClearCheckResult();
    // The ends are given with sizes 1, 3 and 0. The larger through end moves to the front, which
    // gives T-310, while the tee still goes into the list that came with the first end.
    EXPECT_TRUE(JoinThroughFitting(&tee, 7, ends, 0, 0));
    ASSERT_EQ(first.Count(), 1); // the main end keeps its list after the ordering
    EXPECT_EQ(first.Fitting(0)->GetR_CatSymbol(), QStringLiteral("T-310"));
    EXPECT_EQ(second.Count() + branch.Count(), 0); // socket ends of the pipe's own sizes
    EXPECT_EQ(LastCheckResult().Kind(), 0);

    // Without a fitting and without the pipe's tee branch item.
    TTeeEnd again[3] = {{pipe.get(), 1, &first}, {pipe.get(), 2, &second}, {pipe.get(), 0, &branch}};
    EXPECT_FALSE(JoinThroughFitting(nullptr, 7, again, 0, 0));
    // Rows 1, 2 and 0 are DN 20, 25 and 15; the message names them in the order used for the tee,
    // larger through end first and branch last.
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("PE DN 25/20/15")))
        << qPrintable(LastCheckResult().Message);
}
