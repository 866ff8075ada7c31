/*
 * Tests the base of valve and fitting items: options and DN sets, size tables of the ends, storing
 * and copying, kv and zeta, additional fittings, end checks and DN searches. Many results depend
 * on where an item lives, so the same kind of test item is used alone and inside a pipe's embedded
 * catalogue, where the pipe's rows supply the sizes. A DN set is a bit mask in which bit n stands
 * for DN index n. The end checks leave their outcome in a shared check result, which therefore has
 * to be cleared between tests.
 */
#include "MessageCapture.h"
#include "TestSupport.h"
#include "ValveTestItems.h"

#include "lib/messages/CheckResult.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/ConnectionDescriptors.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "valves/items/AddFittItem.h"

#include <cmath>

namespace {

QByteArray Stored(TStreamableObject &object)
{
    TObjectStream stream;
    object.Store(stream);
    // Storing leaves the position at the end, so it is set back before the remaining bytes are
    // taken.
    stream.SetPosition(0);
    return stream.ReadBytes(stream.BytesLeft());
}

// A pipe with four rows (DN 10, 15, 20, 25) whose embedded valve catalogue holds an item.
struct TPipeWithValve {
    TPipeWithValve()
        : Pipe(std::make_unique<TCatPipeItem>())
    {
        Pipe->SetSymbol(QStringLiteral("PE-X"));
        const qint32 dns[] = {10, 15, 20, 25};
        for (qint32 dn : dns) {
            auto row = std::make_unique<TPipeDnItem>();
            row->SetDnom(dn);
            // Diameters are in metres: DN 10 gets an inner diameter of 0.010 and an outer one of
            // 0.014.
            row->SetDout(dn / 1000.0 + 0.004);
            row->SetDins(dn / 1000.0);
            // The current count serves as index, so each row is appended.
            Pipe->SetDnItem(Pipe->GetDnCount(), std::move(row));
        }
        // The mask 0xF has bits 0 to 3 set, one for each of the four rows.
        Valve = new TTestValveItem(QStringLiteral("V-PIPE"), 0xF);
        Pipe->GetValveCat()->AddItem(Valve, false);
    }
    std::unique_ptr<TCatPipeItem> Pipe;
    TTestValveItem *Valve;
};

} // namespace

// ---------------------------------------------------------------------------- options and DN sets

TEST(CatDztOrFittItem0, AllowedDnSetFollowsDnUpAndDown)
{
    struct TCase {
        quint32 options, dnSet, allowed;
        bool upAndDown;
    };
    // Up with bits 5 and 7 fills in everything below the lowest bit but not the gap at 6, which
    // gives 0xBF; with an empty set it allows all. Down alone leaves the set as it is. Both
    // together allow indices 0 to 30, whatever the set holds.
    const TCase cases[] = {
        {DztOpt::DNUp, (1u << 5) | (1u << 7), 0x000000BF, false},
        {DztOpt::DNUp, 0, 0xFFFFFFFF, false},
        {DztOpt::DNDown, (1u << 5) | (1u << 7), 0xA0, false},
        {DztOpt::DNDown | DztOpt::DNUp, 0x4, 0x7FFFFFFF, true},
        {0, 0x30, 0x30, false},
    };
    for (const TCase &c : cases) {
        TTestValveItem item(QStringLiteral("V"), c.dnSet);
        item.Options = c.options;
        EXPECT_EQ(item.GetAllowedDnSet(), c.allowed) << std::hex << c.options << " " << c.dnSet;
        EXPECT_EQ(item.GetcoDNUpAndDown(), c.upAndDown);
    }
}

TEST(CatDztOrFittItem0, PublishedSwitchesReadAndWriteTheirBits)
{
    TTestValveItem item;
    EXPECT_TRUE(item.WritePublished("coRegKv", true));
    EXPECT_TRUE(item.WritePublished("coIsPM", true));
    // Comparing the whole words shows that each switch sets its own bit and no other, and that
    // coIsPM lives in the second word.
    EXPECT_EQ(item.Options, DztOpt::RegKv);
    EXPECT_EQ(item.Options2, DztOpt2::IsPM);
    // The combined switch is read here with both the supply and the return bit set.
    item.Options = DztOpt::CHSupply | DztOpt::CHReturn | DztOpt::Flowmeter;
    EXPECT_TRUE(item.ReadPublished("coCHSupplyAndReturn").toBool());
    EXPECT_TRUE(item.ReadPublished("coFlowmeter").toBool());
    EXPECT_FALSE(item.ReadPublished("coRegKv").toBool());
}

TEST(CatDztOrFittItem0, GlobalReadsFalseInAPipeCatalogueAndCompactRewritesIt)
{
    TTestValveItem free(QStringLiteral("V"));
    free.Compact();
    EXPECT_TRUE(free.GetcoGlobal());
    EXPECT_TRUE(free.Options & DztOpt::Global);

    TPipeWithValve embedded;
    // The bit is set, yet the getter answers false because the item belongs to a pipe. The bit
    // itself stays until Compact removes it.
    embedded.Valve->Options = DztOpt::Global;
    EXPECT_FALSE(embedded.Valve->GetcoGlobal());
    EXPECT_EQ(embedded.Valve->GetOwnerPipe(), embedded.Pipe.get());
    embedded.Valve->Compact();
    EXPECT_FALSE(embedded.Valve->Options & DztOpt::Global);
}

TEST(CatDztOrFittItem0, CompactDropsTrailingEndsWithoutType)
{
    TTestValveItem item;
    // Three ends are counted but just the first has a type, so Compact cuts the count to 1.
    item.ConnCount = 3;
    item.Conn = {10, UndefInt, UndefInt, UndefInt};
    item.Compact();
    EXPECT_EQ(item.ConnCount, 1);

    item.PresetKv = true;
    item.Compact();
    EXPECT_TRUE(item.GetcoRegKv());
}

TEST(CatDztOrFittItem0, PressEndUsesNominalSizesAloneAndThePipesRowsInItsCatalogue)
{
    TTestValveItem alone(QStringLiteral("V"), 0xFFFFFFFF);
    // With type 10 the sizes depend on the owner: an item on its own uses the nominal table with
    // 32 entries, while one in a pipe's catalogue uses the pipe's rows.
    alone.Conn[0] = 10;
    EXPECT_TRUE(alone.Conn1UsesNominalDn());
    EXPECT_EQ(alone.GetEndTableKind(1), TDnTableKind::Nominal);
    EXPECT_EQ(alone.GetConn1DnCount(), 32);
    EXPECT_EQ(alone.GetConn1Size(2), GetNominalDn(2));

    TPipeWithValve embedded;
    embedded.Valve->Conn[0] = 10;
    EXPECT_FALSE(embedded.Valve->Conn1UsesNominalDn());
    EXPECT_EQ(embedded.Valve->GetConn1DnCount(), 4);
    // Index 2 is the third row of 10, 15, 20, 25. The search in the other direction finds 25 at
    // index 3.
    EXPECT_EQ(embedded.Valve->GetConn1Size(2), 20);
    EXPECT_EQ(embedded.Valve->GetConn1Size(4), UndefInt); // not in the DN set
    EXPECT_EQ(embedded.Valve->DnIndexOfSize(1, 25), 3);
    EXPECT_EQ(embedded.Valve->GetSymbolPath(), QStringLiteral("PE-X > V-PIPE"));
    EXPECT_EQ(embedded.Valve->GetPipeSymbol(), QStringLiteral("PE-X"));
}

TEST(CatDztOrFittItem0, SizeTablesByConnectionType)
{
    struct TCase {
        qint32 code;
        TDnTableKind kind;
        int count;
    };
    // The type of the end selects the table and so the number of sizes: 10 metric, 18 copper and
    // 32 nominal. An end without a type falls back to the nominal table.
    const TCase cases[] = {{200, TDnTableKind::Metric, 10}, {205, TDnTableKind::Metric, 10},
                           {220, TDnTableKind::Copper, 18}, {225, TDnTableKind::Copper, 18},
                           {105, TDnTableKind::Nominal, 32}, {UndefInt, TDnTableKind::Nominal, 32}};
    for (const TCase &c : cases) {
        TTestValveItem item(QStringLiteral("V"), 0xFF);
        item.Conn[0] = c.code;
        EXPECT_EQ(item.GetEndTableKind(1), c.kind) << c.code;
        EXPECT_EQ(item.GetConn1DnCount(), c.count) << c.code;
    }
    TTestValveItem metric(QStringLiteral("V"), 0xFF);
    metric.Conn[0] = 200;
    EXPECT_EQ(metric.GetDnRangeText(1), QStringLiteral("M%1").arg(GetMetricThreadSize(1)));
    EXPECT_EQ(metric.GetConnDescriptor(1, 1), MakeConnection(200, quint16(GetMetricThreadSize(1))));
    // The mask 0xFF ends at index 7, so index 9 yields a connection that keeps its type but has no
    // size. End 2 below has no type and yields no connection at all.
    EXPECT_EQ(metric.GetConnDescriptor(1, 9), MakeConnection(200, KNoConnSize)); // outside the set
    EXPECT_EQ(metric.GetConnDescriptor(2, 1), UndefInt);
}

// ---------------------------------------------------------------------------- loading and copies

TEST(CatDztOrFittItem0, LoadingKeepsOnlyTheKnownExtendedTypes)
{
    struct TCase {
        qint32 stored, loaded;
    };
    // Three of the stored values come back unchanged; 10010 is not among the known ones and is
    // loaded as undefined.
    const TCase cases[] = {{10009, 10009}, {11007, 11007}, {11009, 11009}, {10010, UndefInt}};
    for (const TCase &c : cases) {
        TCatDztOrFittItem0 item;
        item.SetSymbol(QStringLiteral("V"));
        item.SetTyp(9);
        item.SetD_TypExt(c.stored);
        const QByteArray bytes = Stored(item);
        TCatDztOrFittItem0 read;
        // Set beforehand to show that Load clears the construction type and does not leave the old
        // value standing.
        read.SetD_ConstructionTyp(2);
        auto stream = StreamOf(bytes);
        read.Load(*stream);
        EXPECT_EQ(read.GetD_TypExt(), c.loaded) << c.stored;
        EXPECT_EQ(read.GetD_ConstructionTyp(), UndefInt);
        EXPECT_EQ(stream->BytesLeft(), 0);
    }
}

TEST(CatDztOrFittItem0, CopyKeepsPictureSymbolAndConstructionType)
{
    TCatDztOrFittItem0 item;
    item.SetSymbol(QStringLiteral("V"));
    item.SetPictureSymbol(QStringLiteral("  BILD  "));
    // 300 is out of range and is kept as undefined. The construction type then follows from the
    // extended type, 112 giving 1, until an explicit 4 takes precedence.
    item.SetD_ConstructionTyp(300);
    EXPECT_EQ(item.GetD_ConstructionTyp(), UndefInt);
    item.SetD_TypExt(112);
    EXPECT_EQ(item.GetConstructionTyp(), 1);
    item.SetD_ConstructionTyp(4);
    std::unique_ptr<TStreamableObject> copy(item.MakeCopy());
    auto *c = dynamic_cast<TCatDztOrFittItem0 *>(copy.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetPictureSymbol(), QStringLiteral("BILD"));
    EXPECT_EQ(c->GetConstructionTyp(), 4);
}

// ---------------------------------------------------------------------------- kv and zeta

TEST(CatDztOrFittItem0, KvAndZetaConvertAtTheNominalBore)
{
    TTestValveItem item(QStringLiteral("V"), 0xFF);
    // Kv 1e6 and zeta 0 stand for each other, so neither direction has to divide by zero. A kv of
    // 0 has no zeta and gives an undefined value.
    EXPECT_EQ(item.KvToZeta(3, 1e6), 0);
    EXPECT_EQ(item.ZetaToKv(3, 0), 1e6);
    EXPECT_EQ(item.KvToZeta(3, 0), UndefReal);
    EXPECT_EQ(item.KvToZeta(3, UndefReal), UndefReal);
    EXPECT_EQ(item.ZetaToKv(3, UndefReal), UndefReal);
    const double d = GetNominalDnInnerDiameter(3);
    // Zeta is the constant times the fourth power of the bore, divided by the square of the kv;
    // 2.0 squared is the 4.0 here.
    EXPECT_NEAR(item.KvToZeta(3, 2.0), 1598875913.0 * std::pow(d, 4) / 4.0, 1e-9);
    EXPECT_NEAR(item.ZetaToKv(3, item.KvToZeta(3, 2.0)), 2.0, 1e-6);
}

// ---------------------------------------------------------------------------- additional fittings

TEST(AddFittItem, StreamsSymbolCountAndDnIndex)
{
    TAddFittItem fitting(QStringLiteral("KOPF\tlinked"));
    fitting.SetN(2);
    fitting.SetDnIndex(4);
    const QByteArray bytes = Stored(fitting);
    TAddFittItem read;
    auto stream = StreamOf(bytes);
    read.Load(*stream);
    EXPECT_EQ(stream->BytesLeft(), 0);
    EXPECT_EQ(read.GetStoredN(), 2);
    EXPECT_EQ(read.GetDnIndex(), 4);
    // The record ends with one byte for the count and one for the DN index, 2 and 4.
    EXPECT_EQ(bytes.right(2), QByteArray::fromHex("0204"));

    TAddFittItem blank;
    EXPECT_TRUE(blank.IsEmpty());
    EXPECT_EQ(blank.GetN(), 255);
    EXPECT_EQ(blank.GetDnIndex(), UndefInt);
    // 256 does not fit into the stored byte, so 255, the mark for undefined, is kept.
    blank.SetDnIndex(256);
    EXPECT_EQ(blank.GetStoredDnIndex(), 255);
    blank.SetSymbol(QStringLiteral("KOPF"));
    EXPECT_FALSE(blank.IsEmpty());
    EXPECT_EQ(blank.GetN(), 1); // undefined count with a symbol
}

TEST(AddFittItem, OwnerListLinksBackAndFindsTheHead)
{
    TTestValveItem head(QStringLiteral("KOPF"));
    head.SetTyp(189);
    TTestValveItem other(QStringLiteral("RING"));
    TPipeWithValve embedded;
    embedded.Pipe->GetFittingCat()->AddItem(new TTestValveItem(QStringLiteral("RING")), false);
    auto *pipeHead = new TTestValveItem(QStringLiteral("KOPF"));
    pipeHead->SetTyp(190);
    // The pipe's catalogue gets its own KOPF and RING, because a fitting of an embedded valve is
    // linked to the items of that pipe.
    embedded.Pipe->GetFittingCat()->AddItem(pipeHead, false);

    TTestValveItem &valve = *embedded.Valve;
    valve.AddFitts = std::make_unique<TObjectCollection>(2, &TAddFittItem::StaticClass());
    // An index beyond the end is accepted for the empty list. Inserting KOPF at 0 afterwards puts
    // it in front, so the order is KOPF, RING.
    valve.InsertAddFittItem(5, new TAddFittItem(QStringLiteral("RING")));
    valve.InsertAddFittItem(0, new TAddFittItem(QStringLiteral("KOPF")));
    ASSERT_EQ(valve.GetAddFittCount(), 2);
    EXPECT_EQ(valve.GetAddFittItem(0)->GetSymbol(), QStringLiteral("KOPF"));
    EXPECT_EQ(valve.GetAddFittItem(0)->GetCatItem(), &valve);
    EXPECT_EQ(valve.GetDefaultThermostaticHeadOrActuatorSymbol(), QStringLiteral("KOPF"));
    EXPECT_EQ(valve.GetAddFittItem(0)->GetLinkedItem(), pipeHead);
    // RING is left, but its item is no head, so no default symbol is found any more.
    valve.DeleteAddFittItem(0);
    EXPECT_EQ(valve.GetDefaultThermostaticHeadOrActuatorSymbol(), QString());

    TTestValveItem withoutList;
    auto *loose = new TAddFittItem(QStringLiteral("X"));
    withoutList.InsertAddFittItem(0, loose); // freed: no list to take it
    EXPECT_EQ(withoutList.GetAddFittCount(), 0);
}

// ---------------------------------------------------------------------------- end checks

class CatDztEndChecks : public ::testing::Test {
protected:
    // The check result is shared by the whole process, and a pending one blocks new results, so it
    // is cleared before and after each test.
    void SetUp() override { ClearCheckResult(); }
    void TearDown() override { ClearCheckResult(); }
    TBoxCapture Boxes;
};

TEST_F(CatDztEndChecks, SizeOutsideTheSetFailsWith67741)
{
    TTestValveItem item(QStringLiteral("V"), (1u << 3) | (1u << 4)); // DN 25 and 32
    EXPECT_TRUE(item.CheckConn1Dn(GetNominalDn(3), 1, false));
    EXPECT_EQ(LastCheckResult().Kind(), 0);
    // Bits 3 and 4 allow DN 25 and 32. 40.4 matches neither, and the result's message names the
    // size and its kind; no box appears because showing was not asked for.
    EXPECT_FALSE(item.CheckConn1Dn(40.4, 1, false));
    EXPECT_EQ(LastCheckResult().Kind(), ckCustomMessage);
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("40.4"))) << LastCheckResult().Message.toStdString();
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("Nenndurchmesser")));
    EXPECT_TRUE(Boxes.Numbers.isEmpty());
}

TEST_F(CatDztEndChecks, PendingResultIsKeptAndReportFlagIsNeeded)
{
    TTestValveItem item(QStringLiteral("V"), 1u << 3);
    // With 0 as the second argument the check still fails, but it leaves no result behind.
    EXPECT_FALSE(item.CheckConn1Dn(40, 0, false));
    EXPECT_EQ(LastCheckResult().Kind(), 0);

    LastCheckResult().SetMessage(vkString, 67741, {QStringLiteral("first")});
    // A result is already pending, so this failure neither replaces it nor opens a box, although
    // showing is asked for.
    EXPECT_FALSE(item.CheckConn1Dn(40, 1, true));
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("first")));
    EXPECT_TRUE(Boxes.Numbers.isEmpty());
}

TEST_F(CatDztEndChecks, ShownWhenAskedAndSizeTextsChecked)
{
    TTestValveItem item(QStringLiteral("V"), 1u << 3);
    // Here nothing is pending, so the same failure opens the box, with the size as its argument.
    EXPECT_FALSE(item.CheckConn4Dn(40, 1, true));
    ASSERT_EQ(Boxes.Numbers, QList<qint64>{67741});
    EXPECT_EQ(Boxes.Args.first(), QVariantList{QStringLiteral("40")});

    ClearCheckResult();
    // Blank text counts as no entry and passes.
    EXPECT_TRUE(item.CheckSizeText(1, QStringLiteral("  "), false));
    EXPECT_TRUE(item.CheckSizeText(1, QString::number(GetNominalDn(5)), false));
    EXPECT_FALSE(item.CheckSizeText(1, QStringLiteral("17"), false));
    EXPECT_TRUE(LastCheckResult().Message.contains(QStringLiteral("17")));
    item.Conn[0] = 220;
    EXPECT_TRUE(item.CheckSizeText(1, QStringLiteral("17"), false)); // copper: any text
}

// ---------------------------------------------------------------------------- DN search and pressure drop

TEST(CatDztOrFittItem0, NearestDnSearches)
{
    // 255 means that the set is empty and nothing can be found.
    EXPECT_EQ(NearestDnDownInSet(0, 31), 255);
    EXPECT_EQ(NearestDnDownInSet(0, 5), 255);
    // From 7 the next index downwards in the set of 2 and 9 is 2. If nothing lies below, as with 9
    // alone, the search turns round and gives the index above.
    EXPECT_EQ(NearestDnDownInSet((1u << 2) | (1u << 9), 7), 2);
    EXPECT_EQ(NearestDnDownInSet(1u << 9, 7), 9);
    EXPECT_EQ(NearestDnDownInSet(1u << 9, 31), 9);
    // The mirror case: from 3 upwards comes 9, and with just 2 in the set the search falls back to
    // 2.
    EXPECT_EQ(NearestDnUpInSet((1u << 2) | (1u << 9), 3), 9);
    EXPECT_EQ(NearestDnUpInSet(1u << 2, 3), 2);
    // Above 31 the search runs downwards from index - 1: 39 and below.
    EXPECT_EQ(NearestDnUpInSet((1u << 31) | (1u << 4), 40), 31);
    EXPECT_EQ(NearestDnUpInSet(0, 40), 255);
}

TEST(CatDztOrFittItem0, PressureDropUsesTheNearestDnOfTheSet)
{
    TTestValveItem item(QStringLiteral("V"), (1u << 2) | (1u << 6));
    // The kv of 100 at index 4 must not be used, since 4 is not in the set. The drop is the square
    // of flow over kv, times 100000 Pa: (2/4) squared gives 25000 and (2/1) squared gives 400000.
    item.Kv = {{2, 1.0}, {6, 4.0}, {4, 100.0}};
    EXPECT_DOUBLE_EQ(item.PressureDropForFlow(6, 0, nullptr, 2.0), 25000.0);
    EXPECT_DOUBLE_EQ(item.PressureDropForFlow(4, 0, nullptr, 2.0), 400000.0); // DN 4 -> 2
    EXPECT_DOUBLE_EQ(item.PressureDropForFlow(1, 0, nullptr, 2.0), 400000.0); // none smaller -> 2
    EXPECT_DOUBLE_EQ(item.PressureDropForFlow(9, 0, nullptr, 2.0), 25000.0);
    item.Kv.clear();
    EXPECT_EQ(item.PressureDropForFlow(6, 0, nullptr, 2.0), UndefReal);
}

TEST(CatDztOrFittItem0, TeeZetaBranches)
{
    EXPECT_DOUBLE_EQ(TeeStraightPassageZeta(0.5), 1.3);
    EXPECT_DOUBLE_EQ(TeeStraightPassageZeta(0.8), 6.3 - 11.3 * 0.8 + 5.0 * 0.64);
    EXPECT_DOUBLE_EQ(TeeStraightPassageZeta(3.0), 0.5);
    // The polynomial used for 0.8 would give about -0.08 at 1.1, so this guards against a negative
    // zeta.
    EXPECT_GE(TeeStraightPassageZeta(1.1), 0.0);
}

TEST(CatDztOrFittItem0, SelectionOptionsAndMaterials)
{
    TTestValveItem item(QStringLiteral("V"));
    item.SetNeedOrder(true);
    EXPECT_TRUE(item.IsSelectable());
    TValveCatalogueOptions options;
    options.NoSelNeedOrder = true;
    {
        // The option counts while this object lives; after the block the item is selectable again.
        const TValveCatalogueOptionsScope scope(options);
        EXPECT_FALSE(item.IsSelectable());
    }
    EXPECT_TRUE(item.IsSelectable());
    EXPECT_TRUE(item.GetAddToMat());
    item.SetTyp(36);
    EXPECT_FALSE(item.GetAddToMat());
    // Back to a type that is put into the material list, so that the next refusal comes from the
    // option alone.
    item.SetTyp(1);
    item.Options = DztOpt::DontPutToMatSet;
    EXPECT_FALSE(item.GetAddToMat());
}

TEST(CatDztOrFittItem0, AnswersThePipeRunsDiameterSelection)
{
    TTestValveItem item(QStringLiteral("V"), 0xFF);
    item.Options = DztOpt::CheckQrange | DztOpt::DNDown;
    // The calls go through the interface that the pipe run uses and not through the item's own
    // type.
    const TProjectValveEntry &entry = item;
    EXPECT_TRUE(entry.ChecksFlowRanges());
    EXPECT_TRUE(entry.SelectsDnDownwards());
    EXPECT_TRUE(entry.Conn1UsesNominalDn());
    EXPECT_EQ(entry.IndexOfSizeGroup(4), 4);
    item.Conn[0] = 200;
    // With a metric end the size group is translated into the metric table, where before it was
    // used as the index itself.
    EXPECT_EQ(entry.IndexOfSizeGroup(4), NominalToMetricIndex(4));
    EXPECT_EQ(entry.DnIndexFor(6), 6);

    const TPipeFittingItem &fitting = item;
    item.Kv = {{3, 2.5}};
    EXPECT_EQ(fitting.GetKvAtDn(3), 2.5);
    // The set ends at index 7, so the nearest one below 9 is 7.
    EXPECT_EQ(fitting.NearestDnDown(9), 7);
}

TEST(CatDztOrFittItem0, DnLookUpsListTheSetAndRefuseAMissingFirstDn)
{
    TBoxCapture boxes;
    TTestValveItem item(QStringLiteral("V"), (1u << 1) | (1u << 3));
    TLookUp lookUp;
    item.FillDnLookUp(lookUp, true, true);
    // Two sizes make four entries with both flags set; the first size, DN index 1, stands at item
    // 2.
    ASSERT_EQ(lookUp.Count(), 4);
    EXPECT_EQ(lookUp.GetItem(2)->GetIdStr(), QString::number(GetNominalDn(1)));
    // 255 stands for a missing first DN: a box names the item, and the list keeps its four earlier
    // entries.
    item.FillDn2LookUp(lookUp, 255, false);
    EXPECT_EQ(boxes.Numbers, QList<qint64>{67660});
    EXPECT_EQ(boxes.Args.first(), QVariantList{QStringLiteral("V")});
    EXPECT_EQ(lookUp.Count(), 4); // nothing filled
    item.FillDn2LookUp(lookUp, 3, false);
    // The four old entries are gone, so a successful fill replaces the list and does not add to
    // it.
    ASSERT_EQ(lookUp.Count(), 1);
}
