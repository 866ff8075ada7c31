/*
 * Tests valve items in three respects: how their fields normalise and limit what is set, what
 * survives the 16-bit stored form, and which messages the check of a placed valve adds. The stored
 * form is tested by writing an item and reading it into a new one. The check tests build a valve
 * and a placed valve that refers to it, set limits or flags, and compare the message ids collected
 * by an errors writer, which is active while its scope object lives.
 */
#include "DeviceTestSupport.h"
#include "TestSupport.h"
#include "ValveTestItems.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "records/values/ErrorsWriter.h"
#include "valves/items/CatDztItem0.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "valves/placed/CustomDatDztItem.h"

#include <cmath>

namespace {


// A kv valve of one DN row (DN index 2) whose row may carry flow and pressure-drop limits.
struct TCheckFixture {
    // Rows 0 to 2 are inserted to reach DN index 2, but just that row gets values before Compact.
    // Placed then points to Valve inside the same object, so a fixture must not be copied or
    // moved.
    explicit TCheckFixture(qint32 typ)
    {
        Valve.SetSymbol(QStringLiteral("V1"));
        Valve.SetTyp(typ);
        for (int i = 0; i <= 2; ++i)
            Valve.InsertDnRow(i);
        auto *row = static_cast<TDztKvDNItem *>(Valve.GetDnItem(2));
        row->SetKv(1.0);
        row->SetCatSymbol(QStringLiteral("N2"));
        Valve.Compact();
        Placed.Fallback = &Valve;
        Placed.Dn = 2;
        Placed.MassFlow = 0.1;
    }
    TDztKvDNItem &Row() { return *static_cast<TDztKvDNItem *>(Valve.GetDnItem(2)); }
    // The message ids the check adds.
    QList<qint32> Check()
    {
        TErrorsWriter writer;
        // Sends the messages of this check to the local writer. As the writer is new on each call,
        // ids from an earlier check cannot mix in.
        TErrorsWriterScope scope(&writer);
        Valve.CheckDatItem(&Placed, true);
        QList<qint32> ids;
        for (int i = 0; i < writer.Count(); ++i)
            ids << writer.Item(i)->MsgId();
        return ids;
    }
    TCatDztKvItem Valve;
    TTestPlacedValve Placed;
};

} // namespace

// ---------------------------------------------------------------------------- item fields

TEST(CatDztItem, ConnectionEndsGrowAndShrink)
{
    TCatDztItem item;
    item.SetConnType(1, 10);
    item.SetConnType(2, 105);
    // Ends count from 1. Growing to 3 keeps the first two types and adds an end without one; end 4
    // lies beyond the count and reads as undefined too.
    item.SetConnItemsCount(3);
    EXPECT_EQ(item.GetConnItemsCount(), 3);
    EXPECT_EQ(item.GetConnType(1), 10);
    EXPECT_EQ(item.GetConnType(2), 105);
    EXPECT_EQ(item.GetConnType(3), UndefInt);
    EXPECT_EQ(item.GetConnType(4), UndefInt);
    item.SetConnType(2, 300); // outside a byte: undefined
    EXPECT_EQ(item.GetConnType(2), UndefInt);
    item.SetConnItemsCount(1);
    EXPECT_EQ(item.GetConnType(1), 10);
    EXPECT_EQ(item.GetConnType(2), UndefInt);
    // A count of 255 leaves no ends at all, so even end 1 loses its type.
    item.SetConnItemsCount(255);
    EXPECT_EQ(item.GetConnType(1), UndefInt);
}

TEST(CatDztItem, SymbolsAreNormalised)
{
    TCatDztItem item;
    // The text is split at the semicolons and the blank part between them is dropped.
    item.SetSRSymbol(QStringLiteral("A; ;B"));
    EXPECT_EQ(item.GetSRSymbols(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    item.SetPrefConnSymbol(QStringLiteral(" ab12 "));
    EXPECT_EQ(item.GetPrefConnSymbol(), QStringLiteral("AB12"));
    item.SetSymbol(QStringLiteral(" zv-1 "));
    EXPECT_EQ(item.GetSymbol(), QStringLiteral("ZV-1"));
    item.SetProducer(QStringLiteral(" abc "));
    EXPECT_EQ(item.GetProducer(), QStringLiteral("ABC"));
    // Just the first line is kept, and its closing colon becomes a full stop.
    item.SetDescription(QStringLiteral("Ventil:\nzweite Zeile"));
    EXPECT_EQ(item.GetDescription(), QStringLiteral("Ventil."));
}

TEST(CatDztItem, SRItemIsLookedUpUnderTheFirstSymbol)
{
    struct TCase {
        const char *srSymbol;
        const char *linked; // null: none
    } cases[] = {{"A; ;B", "A"}, {">X", nullptr}, {"", nullptr}, {"B", "B"}};
    for (const TCase &c : cases) {
        TCat cat;
        // An item called >X is in the catalogue on purpose: the lookup must give none for that
        // symbol even though a match exists.
        for (const char *symbol : {"A", "B", "X", ">X"}) {
            auto *other = new TCatDztKvItem();
            other->SetSymbol(QString::fromLatin1(symbol));
            cat.AddItem(other, false);
        }
        auto *item = new TCatDztKvItem();
        item->SetSymbol(QStringLiteral("V"));
        item->SetSRSymbol(QString::fromLatin1(c.srSymbol));
        cat.AddItem(item, true);
        if (c.linked) {
            ASSERT_NE(item->GetSRItem(), nullptr) << c.srSymbol;
            EXPECT_EQ(item->GetSRItem()->GetSymbol(), QString::fromLatin1(c.linked));
        } else {
            EXPECT_EQ(item->GetSRItem(), nullptr) << c.srSymbol;
        }
    }
}

TEST(CatDztItem, DirectPressureDropEntryGivesKv)
{
    TCatDztSetKvItem dp(121);
    EXPECT_EQ(dp.GetSymbol(), QStringLiteral("dP=?"));
    TTestPlacedValve placed;
    // A pressure drop of zero would mean dividing by zero, so the kv is the fixed value 1e6, even
    // with an undefined flow.
    placed.Direct = 0;
    EXPECT_EQ(dp.CalcKvForDatItem(&placed, UndefReal), 1e6);
    placed.Direct = 10000; // 0.1 bar
    // Kv is the flow divided by the root of the drop in bar: 1.0 / sqrt(0.1), about 3.16.
    EXPECT_NEAR(dp.CalcKvForDatItem(&placed, 1.0), 1.0 / std::sqrt(0.1), 1e-12);
    TCatDztSetKvItem kv(106);
    placed.Direct = 2.5;
    // With type 106 the entry is the kv itself and the flow does not change it. Type 5 below is
    // neither kind of entry and gives an undefined value.
    EXPECT_EQ(kv.CalcKvForDatItem(&placed, 1.0), 2.5);
    EXPECT_EQ(kv.GetSymbol(), QStringLiteral("KV=?"));
    EXPECT_TRUE(IsUndefinedReal(TCatDztSetKvItem(5).CalcKvForDatItem(&placed, 1.0)));
}

// ---------------------------------------------------------------------------- 16-bit form

TEST(CatDztItem, SixteenBitDnOptions)
{
    // The 16-bit form keeps DNUp alone and both bits together, but DNDown alone is lost and reads
    // back as 0.
    struct TCase {
        quint32 options, readBack;
    } cases[] = {
        {DztOpt::DNDown | DztOpt::DNUp, DztOpt::DNDown | DztOpt::DNUp},
        {DztOpt::DNDown, 0},
        {DztOpt::DNUp, DztOpt::DNUp},
    };
    for (const TCase &c : cases) {
        TCatDztKvItem item;
        item.SetSymbol(QStringLiteral("K"));
        item.SetTyp(1);
        item.SetOptions(c.options);
        auto read = Read16<TCatDztKvItem>(Stored16(item));
        EXPECT_EQ(read->GetOptions() & (DztOpt::DNDown | DztOpt::DNUp), c.readBack) << std::hex << c.options;
        EXPECT_EQ(read->GetcoDNUpAndDown(), c.readBack == (DztOpt::DNDown | DztOpt::DNUp));
    }
}

TEST(CatDztItem, SixteenBitRecordWrittenByTheProgramReadsBack)
{
    // The text the old reader discards is written (empty), so what follows stays in place.
    TCatDztKvItem item;
    item.SetSymbol(QStringLiteral("K1"));
    item.SetDescription(QStringLiteral("Kugelhahn"));
    item.SetProducer(QStringLiteral("P"));
    item.SetTyp(1);
    item.SetSRSymbol(QStringLiteral("SR1"));
    item.SetMatSetSymbol(QStringLiteral("MS"));
    item.SetConnType(1, 100);
    item.SetConnType(2, 105);
    item.SetcoOnCUPipeConn(true);
    auto *row = static_cast<TDztKvDNItem *>(item.InsertDnRow(0));
    row->SetKv(2.5);
    row->SetCatSymbol(QStringLiteral("123-45"));
    item.Compact();
    const QByteArray bytes = Stored16(item);
    auto read = Read16<TCatDztKvItem>(bytes);
    EXPECT_EQ(read->GetSymbol(), QStringLiteral("K1"));
    EXPECT_EQ(read->GetSRSymbol(), QStringLiteral("SR1"));
    EXPECT_EQ(read->GetMatSetSymbol(), QStringLiteral("MS"));
    EXPECT_EQ(read->GetConnType(1), 100);
    EXPECT_EQ(read->GetConnType(2), 105);
    EXPECT_TRUE(read->GetcoOnCUPipeConn());
    ASSERT_EQ(read->GetDnCount(), 1);
    EXPECT_EQ(read->GetKv(0), 2.5);
    EXPECT_EQ(read->GetDnItem(0)->GetCatSymbol(), QStringLiteral("123-45"));
    // Writing the read item again must give the same bytes, which also covers stored values that
    // the getters above do not ask for.
    EXPECT_EQ(Stored16(*read), bytes);
}

// ---------------------------------------------------------------------------- check of a placed valve

TEST(CatDztItem, NoiseLimitOfRadiatorAndOtherValves)
{
    // The limit of 35 kPa holds while the scope lives. It decides for type 15 even if the row
    // allows just 20000 Pa. Type 5 goes by its row, so 20.1 kPa warns at 20000 Pa, and without a
    // row limit the border lies between 69.9 and 70.1 kPa.
    TValveCatalogueOptions options;
    options.dPmaxRadValveNoiseErr = 35;
    TValveCatalogueOptionsScope scope(options);
    struct TCase {
        qint32 typ;
        double rowMaxPa; // undefined: none
        double dpKPa;
        bool warns;
    } cases[] = {
        {15, 20000, 34.9, false}, {15, 20000, 35.1, true}, {15, UndefReal, 35.1, true},
        {5, UndefReal, 69.9, false}, {5, UndefReal, 70.1, true}, {5, 20000, 20.1, true},
    };
    for (const TCase &c : cases) {
        TCheckFixture f(c.typ);
        f.Row().SetD_dPmax(c.rowMaxPa);
        // The cases are in kPa and the placed valve takes Pa: 35.1 becomes 35100.
        f.Placed.DpPa = c.dpKPa * 1000;
        EXPECT_EQ(f.Check().contains(395303), c.warns) << c.typ << " " << c.dpKPa;
    }
}

TEST(CatDztItem, FlowLimitsWarnOnlyBeyondOnePercent)
{
    // Used to learn the flow. The fixtures in the loop are built the same way, so they have the
    // same flow.
    TCheckFixture probe(1);
    const double flow = probe.Placed.GetR_QvhPrim();
    ASSERT_FALSE(IsUndefinedReal(flow));
    // Limits at which the flow is exactly 0.99 x Qmin and 1.01 x Qmax in double arithmetic.
    double qmin = flow / 0.99;
    // The division may round so that 0.99 x Qmin lies just above the flow. Stepping down by one
    // representable number at a time ends at a limit that the flow just meets.
    while (flow < 0.99 * qmin)
        qmin = std::nextafter(qmin, 0.0);
    double qmax = flow / 1.01;
    // The same for the upper limit, stepping upwards until 1.01 x Qmax is no longer below the
    // flow.
    while (flow > 1.01 * qmax)
        qmax = std::nextafter(qmax, 1e9);
    // A flow exactly on the border gives no message. Moving the limit by 0.1 percent, Qmin up or
    // Qmax down, gives 198703 or 198702.
    struct TCase {
        double qmin, qmax;
        QList<qint32> ids;
    } cases[] = {
        {qmin, UndefReal, {}},
        {qmin * 1.001, UndefReal, {198703}},
        {UndefReal, qmax, {}},
        {UndefReal, qmax * 0.999, {198702}},
    };
    for (const TCase &c : cases) {
        TCheckFixture f(1);
        f.Row().SetD_Qmin(c.qmin);
        f.Row().SetD_Qmax(c.qmax);
        f.Row().SetCurrentQmax(c.qmax);
        EXPECT_EQ(f.Check(), c.ids) << c.qmin << " " << c.qmax;
    }
}

TEST(CatDztItem, KvBelowSmallestPresetIsReportedByItsReduction)
{
    struct TCase {
        double kv;
        qint32 id;
    } cases[] = {{0.9, 264252}, {0.95, 264252}, {0.85, 329790}};
    for (const TCase &c : cases) {
        TCheckFixture f(1);
        // Measured against the catalogue kv of 1.0, reductions of 5 and 10 percent give 264252 and
        // one of 15 percent gives 329790.
        f.Placed.Kv = c.kv;
        f.Placed.SetCatalogueKv(1.0);
        f.Placed.SetResultFlag(TCustomDatDztItem::KFlagKvOversized, true);
        f.Placed.DpPa = 1000;
        EXPECT_EQ(f.Check(), QList<qint32>{c.id}) << c.kv;
    }
    // Without the oversized flag nothing is reported, although this kv is only half the catalogue
    // value.
    TCheckFixture without(1);
    without.Placed.Kv = 0.5;
    without.Placed.SetCatalogueKv(1.0);
    without.Placed.DpPa = 1000;
    EXPECT_TRUE(without.Check().isEmpty());
}

TEST(CatDztItem, PressureSignalValveWithoutControllerNamesItInBold)
{
    TCheckFixture f(1);
    f.Valve.SetcoPSignalHole(true);
    f.Placed.DpPa = 1000;
    // The writer is held here and not taken from Check, because the test needs the message count
    // after each of two checks.
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    f.Valve.CheckDatItem(&f.Placed, true);
    ASSERT_EQ(writer.Count(), 1);
    EXPECT_EQ(writer.Item(0)->MsgId(), 198696);
    const QString text = LoadNumberedText(198696);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Die Armatur !B%S!b im Abschnitt !B%I!b ")));
    // With a controller as partner nothing is reported.
    writer.Clear();
    f.Placed.SetResultFlag(TCustomDatDztItem::KFlagHasDpController, true);
    f.Valve.CheckDatItem(&f.Placed, true);
    EXPECT_EQ(writer.Count(), 0);
}
