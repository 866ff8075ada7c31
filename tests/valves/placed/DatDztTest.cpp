#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/PipesRegistration.h"
#include "project/items/DatDnInstItem.h"
#include "project/items/ProjectItemServices.h"
#include "valves/placed/DatDzt.h"
#include "valves/placed/DatDztModule.h"
#include "valves/runs/PipeRun.h"
#include "valves/placed/PlacedValveServices.h"
#include "valves/ValvesRegistration.h"

#include <QSet>

namespace {

// Takes the current position as the length, so the stream must stand at its end when this is
// called. The read brings it back there.
QByteArray Bytes(TObjectStream &stream)
{
    const qint64 end = stream.GetPosition();
    stream.SetPosition(0);
    return stream.ReadBytes(end);
}

// A network node with the reference number its drawing would give it.
class TNode : public TCustomDatDnInstItem {
public:
    explicit TNode(qint32 ref = -1) : Ref(ref) {}
    // The outlet records are stored with reference numbers, so a fixed one makes the expected
    // bytes predictable without a drawing.
    qint32 GetRefNumber() const override { return Ref; }
    qint32 Ref;
};

class TNumberedRun : public TDatPipe {
public:
    explicit TNumberedRun(qint32 ref) : Ref(ref) {}
    qint32 GetRefNumber() const override { return Ref; }
    qint32 Ref;
};

class TNumberedValve : public TDatDzt {
public:
    explicit TNumberedValve(qint32 ref) : Ref(ref) {}
    qint32 GetRefNumber() const override { return Ref; }
    qint32 Ref;
};

// The rooms as the walk sees them: the listed items are heat receivers.
class TReceivers : public TPlacedValveServices {
public:
    // No symbol leads to a catalogue item here, which keeps the walk over the network independent
    // of any catalogue.
    TCatItem *FindDztCatItem(const QString &) const override { return nullptr; }
    TCustomLookUp *SelectionLookUpOfType(qint32) const override { return nullptr; }
    // Compares addresses, so an item counts as a receiver by being listed, whatever its class.
    bool IsReceiver(const TDatProjectItem *item) const override { return Items.contains(item); }
    QSet<const TDatProjectItem *> Items;
};

// A valve whose pressure drops are given.
class TDropsValve : public TDatDzt {
public:
    // Both drops are virtual, so the authority calculation picks up these given numbers and needs
    // neither a run nor a kv.
    double GetR_dPPrim() const override { return Dp; }
    double GetR_dPoPrim() const override { return Dpo; }
    double Dp = UndefReal, Dpo = UndefReal;
};

class DatDztTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPipesClasses();
        RegisterValvesClasses();
    }
};

} // namespace

TEST_F(DatDztTest, ManifoldSizeIsTheDnTimesTheOutlets)
{
    TDatDztManifoldCustom manifold;
    // Three outlets is the count of a new manifold; the 16-bit form below falls back on it as
    // well.
    EXPECT_EQ(manifold.GetOutletCount(), 3);
    manifold.SetD_ForDNPrim(QStringLiteral("25"));
    manifold.SetOutletCount(6);
    EXPECT_EQ(manifold.GetDnText(), QStringLiteral("25x6"));
    EXPECT_TRUE(manifold.GetPipeSymbol().isEmpty());
    // A manifold has no kv: its pressure drop stays undefined whatever it is given.
    manifold.SetR_KvPrim(4);
    EXPECT_TRUE(IsUndefinedReal(manifold.GetR_KvPrim()));
    EXPECT_TRUE(IsUndefinedReal(manifold.CalcPressureDrop()));

    // The 16-bit form carries no outlet count.
    TDatDztManifoldCustom old;
    TObjectStream stream;
    for (int i = 0; i < 6; ++i)
        stream.WriteByte(quint8(i + 1));
    // A marker behind the six bytes: the 9 can be read back just when Load16 has consumed those
    // six and nothing more.
    stream.WriteInteger(9);
    stream.SetPosition(0);
    old.Load16(stream);
    EXPECT_EQ(old.GetOutletCount(), 3);
    EXPECT_EQ(stream.ReadInteger(), 9);
}

// The manifold part a result names: the whole manifold for a placed manifold, its outlets for an
// element on one, nothing for other elements; mixing valves are the types 56 to 59.
TEST_F(DatDztTest, ManifoldPartTextAndMixingValves)
{
    TDatDztManifoldCustom manifold;
    TDatDzt onManifold, alone;
    // The link to the manifold is what gives an ordinary valve the outlet text; the unlinked one
    // stays empty.
    onManifold.SetLinkedInstItem(&manifold);
    EXPECT_EQ(manifold.GetManifoldPartText(), QStringLiteral("Ganzer Verteiler"));
    EXPECT_EQ(onManifold.GetManifoldPartText(), QString::fromUtf8("Verteiler Ausgänge"));
    EXPECT_TRUE(alone.GetManifoldPartText().isEmpty());
    EXPECT_TRUE(alone.GetHeadOrActuatorSymbol().isEmpty()) << "no catalogue item";
    onManifold.SetLinkedInstItem(nullptr);
    // Checks both edges of the range: 56 and 59 are its ends, 55 and 60 their neighbours outside.
    for (const auto &[typ, notMixing] : {std::pair{55, true}, {56, false}, {59, false}, {60, true}}) {
        alone.SetTyp(typ);
        EXPECT_EQ(alone.IsNotMixingValve(), notMixing) << typ;
    }
}

TEST_F(DatDztTest, DirectEntriesAreRefusedByManifoldsAndCombinedValves)
{
    struct Case {
        qint32 typ;
        const char *text;
        bool stored;
    };
    // The type decides, not the text alone: 33, 17 and 181 refuse a value entry, in small letters
    // too, while 33 takes a plain symbol and the types 1 and 20 take the same kinds of entry.
    const Case cases[] = {
        {33, "KV=2", false}, {33, "dzt=3", false}, {17, "DP=300", false}, {181, "KV=1", false},
        {33, "ROZDZIEL", true}, {1, "KV=2", true},   {20, "DP=300", true},
    };
    for (const Case &c : cases) {
        TDatDzt valve;
        // The type is set first because the symbol is judged against it at the moment it is
        // entered.
        valve.SetTyp(c.typ);
        valve.SetD_DisplaySymbol(QString::fromLatin1(c.text));
        EXPECT_EQ(valve.GetD_DisplaySymbol() == QString::fromLatin1(c.text), c.stored) << c.typ << " " << c.text;
    }
}

TEST_F(DatDztTest, ExtraPressureDropIsNeverNegative)
{
    struct Case {
        double set, read;
    };
    // A negative or undefined setting reads back as 0, so the getter's answer can be added to
    // other drops without a test for undefined.
    for (const Case &c : {Case{-300, 0}, Case{UndefReal, 0}, Case{0, 0}, Case{250, 250}}) {
        TDatDzt valve;
        valve.SetDpExtra(c.set);
        EXPECT_EQ(valve.GetDpExtra(), c.read) << c.set;
    }
}

TEST_F(DatDztTest, SetPressureDifferenceAndAuthorityShareOnePlace)
{
    TDatDzt valve;
    // One stored number serves both meanings, so writing either replaces the other. A caller has
    // to know which of the two the valve holds.
    valve.SetDpSetValue(25);
    EXPECT_EQ(valve.GetAuthorityRatio(), 25);
    valve.SetAuthorityRatio(0.4);
    EXPECT_EQ(valve.GetDpSetValue(), 0.4);
    valve.SetPresetText(QStringLiteral("  2.5 "));
    EXPECT_EQ(valve.GetPresetText(), QStringLiteral("2.5"));

    // The reset clears the shared number, the preset text and the links to both preset rows, so
    // anything needed in a new calculation is set after it.
    valve.ResetResults();
    EXPECT_TRUE(IsUndefinedReal(valve.GetDpSetValue()));
    EXPECT_TRUE(valve.GetPresetText().isEmpty());
    EXPECT_EQ(valve.GetPresetRow(), nullptr);
    EXPECT_EQ(valve.GetPresetRow2(), nullptr);
    EXPECT_TRUE(IsUndefinedReal(valve.GetPresetFraction()));
}

TEST_F(DatDztTest, PressureDropFollowsTheKvOfTheValve)
{
    TDatPipe run;
    // The results of the run are set after this call; mass flow and temperatures together give the
    // volume flow used below.
    run.InitCalcData();
    run.SetR_MPrim(0.1);
    run.SetR_TsPrim(70);
    run.SetR_dTPrim(20);
    TDatDzt valve;
    valve.SetPipeRunItem(&run);
    struct Case {
        double kv;
        bool defined;
    };
    // A kv of -1 is tested because squaring hides the sign: it would otherwise give the drop of kv
    // 1. A kv of 0 would divide by zero.
    for (const Case &c : {Case{2, true}, Case{UndefReal, false}, Case{0, false}, Case{-1, false}}) {
        valve.SetR_KvPrim(c.kv);
        const double dp = valve.CalcPressureDrop();
        EXPECT_EQ(!IsUndefinedReal(dp), c.defined) << c.kv;
        if (c.defined) {
            const double q = run.GetR_QvhPrim();
            EXPECT_NEAR(dp, (q / c.kv) * (q / c.kv) * 100000.0, 1e-9);
        }
    }
    // The valve lets go of the run before the run's calculation data is freed.
    valve.SetPipeRunItem(nullptr);
    run.FreeCalcData();
}

TEST_F(DatDztTest, InterchangeableAndAcceptableTypes)
{
    TDatDzt valve;
    valve.SetTyp(5);
    EXPECT_TRUE(valve.GetInterchangeableTypes().contains(140));
    valve.SetTyp(33);
    EXPECT_EQ(valve.GetInterchangeableTypes(), QList<qint32>{33});
    valve.SetTyp(19);
    // An empty list of interchangeable types does not mean that nothing fits: type 19 still
    // accepts itself and 105.
    EXPECT_TRUE(valve.GetInterchangeableTypes().isEmpty());
    const QList<qint32> acceptable = valve.GetAcceptableTypes();
    EXPECT_TRUE(acceptable.contains(105));
    EXPECT_TRUE(acceptable.contains(19));
    valve.SetTyp(26);
    EXPECT_TRUE(valve.GetAcceptableTypes().contains(26));
}

TEST_F(DatDztTest, OutletsFindTheReceiversOfEachBranchInOrder)
{
    TNumberedRun outletRun(40);
    TNode branchA(41), branchB(42), deadEnd(43), radiator1(51), radiator2(52), below(53);
    // Gathers the run and the nodes so that all of them get their calculation data before they are
    // linked, and give it back at the end.
    std::vector<TCustomDatDnInstItem *> all{&outletRun, &branchA, &branchB, &deadEnd, &radiator1, &radiator2, &below};
    for (TCustomDatDnInstItem *item : all)
        item->InitCalcData();
    outletRun.AddNextItem(&branchA);
    outletRun.AddNextItem(&deadEnd);
    outletRun.AddNextItem(&branchB);
    branchA.AddNextItem(&radiator1);
    branchB.AddNextItem(&radiator2);
    // This node is listed as a receiver too but lies behind radiator2. It must not be found, since
    // the walk down a branch ends at its first receiver.
    radiator2.AddNextItem(&below);
    TReceivers rooms;
    rooms.Items = {&radiator1, &radiator2, &below};
    // Has to be in place before the outlet is created: the outlet looks for its receivers while
    // being constructed and asks these services about each item.
    TPlacedValveServicesScope scope(&rooms);

    TDatDztManifoldCustom manifold;
    manifold.SetOutletCount(6);
    auto outlet = std::make_unique<TC_DztManifoldOutlet>(&outletRun);
    // Three branches give two receivers. The dead end adds none and leaves no gap, and the order
    // follows the order in which the branches were added.
    ASSERT_EQ(outlet->ReceiverCount(), 2);
    EXPECT_EQ(outlet->Receiver(0)->GetReceiver(), &radiator1);
    EXPECT_EQ(outlet->Receiver(1)->GetReceiver(), &radiator2);
    EXPECT_EQ(outlet->Receiver(0)->GetLinkedObject(), outlet.get());
    TNumberedValve valve(61);
    outlet->AddDztOnOutlet(&valve);

    // Outlets exist only during a calculation.
    manifold.AddOutlet(std::make_unique<TC_DztManifoldOutlet>(&outletRun));
    EXPECT_EQ(manifold.OutletRecordCount(), 0);
    manifold.InitCalcData();
    // The manifold takes ownership with the move and leaves the unique_ptr empty, so the plain
    // pointer is kept for the checks. It may be used until FreeCalcData drops the outlets.
    TC_DztManifoldOutlet *kept = outlet.get();
    manifold.AddOutlet(std::move(outlet));
    ASSERT_EQ(manifold.OutletRecordCount(), 1);
    EXPECT_EQ(kept->GetManifold(), &manifold);
    EXPECT_EQ(kept->GetLinkedObject(), &manifold);

    // Comes before the extra drop and the preset text, as a reset clears results; the outlet
    // recorded above survives it and appears in the stream below.
    manifold.ResetResults();
    manifold.SetDpExtra(120);
    manifold.SetPresetText(QStringLiteral("3"));
    TObjectStream stream;
    manifold.StoreAsResult(stream);
    TObjectStream tail;
    tail.WriteDouble(120);
    tail.WriteString(QStringLiteral("3"));
    for (int i = 0; i < 6; ++i)
        tail.WriteDouble(UndefReal);
    // This 6 is the outlet count set on the manifold, while the 1 two lines on is the number of
    // outlet records. The two are independent: a manifold may have six outlets and a record for
    // one.
    tail.WriteInteger(6);
    tail.WriteByte(255);
    tail.WriteInteger(1);
    // The single record: run 40, then one valve with its number 61, then two receivers with 51 and
    // 52. Each list is preceded by its length.
    for (const qint32 v : {40, 1, 61, 2, 51, 52})
        tail.WriteInteger(v);
    const QByteArray written = Bytes(stream);
    const QByteArray expected = Bytes(tail);
    // Just the end is compared, so the fields in front of it are left to other tests.
    EXPECT_TRUE(written.endsWith(expected)) << ToHex(written).toStdString();

    manifold.FreeCalcData();
    EXPECT_FALSE(manifold.HasOutlets());
    for (TCustomDatDnInstItem *item : all)
        item->FreeCalcData();
}

TEST_F(DatDztTest, PlacedValvesAndManifoldsSaveAndReopenEqual)
{
    TDatDzt valve;
    valve.SetTyp(3);
    valve.SetD_DisplaySymbol(QStringLiteral("ZAWÓR A"));
    valve.SetD_ForDNPrim(QStringLiteral("20"));
    valve.SetCount(2);
    TObjectStream first;
    first.WriteObject(&valve);
    first.SetPosition(0);
    std::unique_ptr<TStreamableObject> read(first.ReadObject());
    // The object comes back through a base pointer, so the cast also proves that the stream
    // restored the right class.
    auto *copy = dynamic_cast<TDatDzt *>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetD_DisplaySymbol(), QStringLiteral("ZAWÓR A"));
    // The DN was entered as the text "20" and is read here as a number.
    EXPECT_EQ(copy->GetD_DnPrim(), 20);
    EXPECT_EQ(copy->GetCount(), 2);
    TObjectStream second;
    second.WriteObject(copy);
    // The first stream stands where ReadObject stopped, and Bytes takes its length from there. An
    // object read incompletely would therefore show up as a difference.
    EXPECT_EQ(ToHex(Bytes(second)), ToHex(Bytes(first)));

    TDatDztManifoldCustom manifold;
    // A flat manifold keeps its symbol (a pipe manifold is named by its type).
    manifold.SetTyp(31);
    manifold.SetD_DisplaySymbol(QStringLiteral("VERTEILER"));
    manifold.SetOutletCount(8);
    TObjectStream stored;
    manifold.Store(stored);
    // A marker again: reading 5 after Load shows that the manifold consumed exactly what it had
    // stored.
    stored.WriteInteger(5);
    stored.SetPosition(0);
    TDatDztManifoldCustom loaded;
    loaded.Load(stored);
    EXPECT_EQ(loaded.GetOutletCount(), 8);
    EXPECT_EQ(loaded.GetD_DisplaySymbol(), QStringLiteral("VERTEILER"));
    EXPECT_EQ(stored.ReadInteger(), 5);
    std::unique_ptr<TStreamableObject> clone(manifold.MakeCopy());
    EXPECT_EQ(static_cast<TDatDztManifoldCustom *>(clone.get())->GetOutletCount(), 8);
}

TEST_F(DatDztTest, ThePlacedValveModuleIsAbsent)
{
    // Without the module both classes must answer a request for a default item with null instead
    // of relying on it.
    EXPECT_EQ(DM_DatDzt(), nullptr);
    TDatDzt valve;
    valve.SetTyp(1);
    EXPECT_EQ(valve.GetDefaultItem(), nullptr);
    TDatDztManifoldCustom manifold;
    EXPECT_EQ(manifold.GetDefaultItem(), nullptr);
}

// The share of the predecessor's flow: 1 unless the predecessor branches; on a supply run the
// reciprocal; undefined where a flow is missing or zero.
TEST_F(DatDztTest, FlowShareOfARunBehindABranch)
{
    // The third pipe gets no flow; it is there to turn the predecessor into a branch.
    TDatPipe previous, run, other;
    for (TDatPipe *pipe : {&previous, &run, &other}) {
        pipe->InitCalcData();
        pipe->SetR_TsPrim(70);
        pipe->SetR_dTPrim(20);
    }
    previous.SetR_MPrim(0.3);
    run.SetR_MPrim(0.1);
    TDatDzt tee;
    EXPECT_DOUBLE_EQ(tee.GetFlowShare(), 1) << "no run";
    tee.SetPipeRunItem(&run);
    EXPECT_DOUBLE_EQ(tee.GetFlowShare(), 1) << "no predecessor";
    run.SetPredecessor(&previous);
    // The back link to the predecessor and the predecessor's list of successors are set
    // separately. The share stays 1 until that list holds more than one run.
    previous.AddNextItem(&run);
    EXPECT_DOUBLE_EQ(tee.GetFlowShare(), 1) << "one successor";
    previous.AddNextItem(&other);
    // Mass flows of 0.1 and 0.3 at equal temperatures give a share of 1/3; on a supply run the
    // same flows give 3.
    EXPECT_NEAR(tee.GetFlowShare(), 1.0 / 3, 1e-12);
    qint32 objClass = 'V';
    // The lambda holds objClass by reference, so assigning a new letter below changes the run's
    // class without installing the function again. The scoped value restores the previous function
    // when the test ends.
    TScopedValue<std::function<qint32(const TDatProjectGraphItem *)>> classes(
        ProjectItemServices().DrawnObjectClass,
        [&](const TDatProjectGraphItem *item) { return item == &run ? objClass : 0; });
    EXPECT_NEAR(tee.GetFlowShare(), 3, 1e-12) << "supply";
    objClass = 'W';
    EXPECT_NEAR(tee.GetFlowShare(), 1.0 / 3, 1e-12) << "return";
    previous.SetR_MPrim(0);
    EXPECT_TRUE(IsUndefinedReal(tee.GetFlowShare())) << "no flow before the branch";
    // Another supply class. There the share is the predecessor's flow divided by the run's, so a
    // run without flow would mean dividing by zero.
    objClass = 'Y';
    previous.SetR_MPrim(0.3);
    run.SetR_MPrim(0);
    EXPECT_TRUE(IsUndefinedReal(tee.GetFlowShare())) << "no flow in the supply run";
    // A run of a small bore (no catalogue pipe here) is no large bore.
    EXPECT_FALSE(tee.GetPipeFlag());
    tee.SetPipeRunItem(nullptr);
    EXPECT_FALSE(tee.GetPipeFlag());
    for (TDatPipe *pipe : {&previous, &run, &other})
        pipe->FreeCalcData();
}

// The authority ratio at the run's losses: dPo / ((1/a - 1) dP + dPo) where everything is given.
TEST_F(DatDztTest, AuthorityRatioAtTheRunsLosses)
{
    struct Case {
        double a, dp, dpo, expected;
    };
    const double none = UndefReal;
    // With a = 0.5 the result is 20000 / (1 · 10000 + 20000) = 2/3, with 0.25 it is 1000 / (3 ·
    // 3000 + 1000) = 0.1. Where a is 0 or negative, or a drop is missing, a comes back unchanged.
    // In the last case the divisor is 0 · 5000 + 0 = 0, and the answer is undefined.
    for (const Case &c : {Case{0.5, 10000, 20000, 2.0 / 3}, Case{0.25, 3000, 1000, 0.1}, Case{none, 1000, 1000, none},
                          Case{0, 1000, 1000, 0}, Case{-1, 1000, 1000, -1}, Case{0.5, none, 1000, 0.5},
                          Case{0.5, 1000, none, 0.5}, Case{1, 5000, 0, none}}) {
        TDropsValve valve;
        valve.SetAuthorityRatio(c.a);
        valve.Dp = c.dp;
        valve.Dpo = c.dpo;
        const double ratio = valve.CalcAuthorityRatio();
        if (IsUndefinedReal(c.expected))
            EXPECT_TRUE(IsUndefinedReal(ratio)) << c.a << ' ' << c.dp << ' ' << c.dpo;
        else
            EXPECT_NEAR(ratio, c.expected, 1e-12) << c.a << ' ' << c.dp << ' ' << c.dpo;
    }
    // An element that keeps no ratio answers undefined.
    TDatDztOnPipeCommon fitting;
    EXPECT_TRUE(IsUndefinedReal(fitting.GetAuthorityRatio()));
    // The setter can be called on this class, but the value is not kept, so the calculated ratio
    // is undefined as well.
    fitting.SetAuthorityRatio(0.5);
    EXPECT_TRUE(IsUndefinedReal(fitting.CalcAuthorityRatio()));
}
