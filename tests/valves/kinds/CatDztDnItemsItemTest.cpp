/*
 * Checks how valve catalogue items choose, filter, verify and store their DN rows, and how
 * balancing valves pick a preset for a flow. Two helpers build valves from plain numbers: one
 * rates its rows by flow, the other fills them with kv presets. Sizing tests pass a placed valve
 * that carries DN, kv, text and extra pressure drop in and out. Options, services and the error
 * writer are put in force by scope objects, so they have to be declared before the calls that
 * depend on them. Pressure drops follow (flow / kv)^2 in bar and are given in Pa.
 */
#include "TestSupport.h"
#include "DeviceTestSupport.h"
#include "ValveTestItems.h"

#include "lib/streams/ObjectStream.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "records/values/ErrorsWriter.h"
#include "valves/items/AddFittItem.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "valves/kinds/CatDztRKvItem.h"

namespace {

// Rows 1..n rated for the given flows (row 0 empty).
std::unique_ptr<TCatDztKvItem> RatedValve(std::initializer_list<double> qmax)
{
    auto item = std::make_unique<TCatDztKvItem>();
    item->SetSymbol(QStringLiteral("V"));
    item->SetTyp(1);
    item->InsertDnRow(0);
    for (double q : qmax) {
        auto *row = static_cast<TDztKvDNItem *>(item->InsertDnRow(item->GetDnCount()));
        row->SetKv(q);
        row->SetD_Qmax(q);
        row->SetCurrentQmax(q);
        // The count already includes the new row, so row 1 is called N2.
        row->SetCatSymbol(QStringLiteral("N%1").arg(item->GetDnCount()));
    }
    item->Compact();
    return item;
}

// A balancing valve whose rows hold presets (kv from the most open to the most closed).
std::unique_ptr<TCatDztRKvItem> PresetValve(qint32 typ, const std::vector<std::vector<double>> &rows)
{
    // Presets are named after row and kv, for example 1-2 for kv 2 in row 1, so a setting text
    // tells which row it came from. Rows may be empty.
    auto item = std::make_unique<TCatDztRKvItem>();
    item->SetSymbol(QStringLiteral("R"));
    item->SetTyp(typ);
    for (const std::vector<double> &kvs : rows) {
        auto *row = static_cast<TDztDNPresetItem *>(item->InsertDnRow(item->GetDnCount()));
        const int dn = item->GetDnCount() - 1;
        for (double kv : kvs) {
            auto preset = std::make_unique<TKvPresetItem>();
            preset->SetSymbol(QStringLiteral("%1-%2").arg(dn).arg(kv));
            preset->SetKv(kv);
            // The current count is the next free index, so this appends and keeps the order given.
            row->SetPreset(row->GetPresetCount(), std::move(preset));
        }
    }
    item->Compact();
    return item;
}

} // namespace

// ---------------------------------------------------------------------------- DN rows

TEST(CatDztDnItems, DnChoiceForAFlow)
{
    auto item = RatedValve({0.5, 1.2, 2.5, 4.0});
    // Bits 1 to 4 stand for the four rated rows. Bit 0 is clear because row 0 is empty.
    ASSERT_EQ(item->GetDnSet(), 0x1Eu);
    // Rows 1 to 4 carry 0.5, 1.2, 2.5 and 4.0. In the first case row 2 carries 1.2, less than the
    // 1.5 needed, so row 3 is taken.
    struct TCase {
        bool asPipe;
        qint32 maxIndex;
        quint8 pipeDn;
        double q;
        quint8 dn;
    } cases[] = {
        {true, 3, 2, 1.5, 3},   // the pipe's DN carries too little, a larger one enough
        {true, 3, 2, 5.0, 2},   // no DN carries it: the pipe's
        {false, 3, 2, 5.0, 4},  // no DN carries it: the last row
        {true, 3, 2, 1.0, 2},   // the pipe's DN carries it
        {false, 3, 4, 1.0, 2},  // the smallest that carries it
        {true, 1, 4, 1.0, 2},   // the pipe's DN lies above the limit of the setting
        {true, 3, 255, 3.0, 4}, // no pipe DN
    };
    for (const TCase &c : cases) {
        TValveCatalogueOptions options;
        options.SelectDZTDnAsPipe = c.asPipe;
        options.SelectDZTDnAsPipeDnMaxIndex = c.maxIndex;
        TValveCatalogueOptionsScope scope(options);
        EXPECT_EQ(item->ChooseDn(nullptr, c.pipeDn, c.q), c.dn) << c.asPipe << " " << int(c.pipeDn) << " " << c.q;
    }
}

TEST(CatDztDnItems, RowsThatCannotBeSelectedLeaveTheDnSet)
{
    auto item = RatedValve({1, 2, 3});
    TValveCatalogueOptions options;
    options.NoSelNeedOrder = true;
    TValveCatalogueOptionsScope scope(options);
    item->GetDnItem(2)->SetNeedOrder(true);
    // Bits 1 and 3 remain, since row 2 has to be ordered.
    EXPECT_EQ(item->GetDnSet(), 0xAu);
    for (int i = 1; i <= 3; ++i)
        item->GetDnItem(i)->SetNeedOrder(true);
    // If the filter would leave no row at all, it is dropped and all three rows stay in the set,
    // so a choice remains possible.
    EXPECT_EQ(item->GetDnSet(), 0xEu);
}

TEST(CatDztDnItems, ManifoldRowsAndBuiltInValves)
{
    // An empty row has no limits. Once it has an order number, the defaults 2 and 64 apply, and an
    // entered Nmax overrides its default.
    TDztManifoldDNItem row;
    EXPECT_TRUE(IsUndefinedInt(row.GetNmin()));
    EXPECT_TRUE(IsUndefinedInt(row.GetNmax()));
    row.SetCatSymbol(QStringLiteral("VT-4"));
    EXPECT_EQ(row.GetNmin(), 2);
    EXPECT_EQ(row.GetNmax(), 64);
    row.SetD_Nmax(12);
    EXPECT_EQ(row.GetNmax(), 12);

    auto valve = RatedValve({1});
    valve->SetSymbol(QStringLiteral("K1"));
    TFakeValveServices services;
    // The services get a plain pointer, while the valve stays with its unique_ptr. It is declared
    // earlier and so outlives the scope.
    services.Items.insert(QStringLiteral("K1"), valve.get());
    TPlacedValveServicesScope scope(&services);
    TCatDztManifoldItem manifold;
    manifold.SetSymbol(QStringLiteral("M"));
    manifold.InsertBuiltInItem(0);
    manifold.GetBuiltInItem(0)->SetSymbol(QStringLiteral("K1"));
    // The index 5 lies past the end, and the item lands at index 1.
    manifold.InsertBuiltInItem(5);
    manifold.GetBuiltInItem(1)->SetSymbol(QStringLiteral("UNBEKANNT"));
    EXPECT_FALSE(valve->GetcoBuildInManifold());
    // Compact looks up the built-in symbols and marks the valve it finds. The unknown symbol marks
    // nothing but stays in the list, so the count is still 2.
    manifold.Compact();
    EXPECT_TRUE(valve->GetcoBuildInManifold());
    EXPECT_EQ(manifold.GetBuiltInCount(), 2);
}

TEST(CatDztDnItems, SRSymbolSuffixCarriesAdditionalFittings)
{
    // The blank and ">" begin the suffix, "|" separates the fittings, and "*2 " in front of a name
    // is its number, which is 1 when left out. A text without the suffix, even one with a
    // semicolon, stays whole.
    struct TCase {
        const char *text;
        const char *symbol;
        QList<QPair<QString, qint32>> fittings;
    } cases[] = {
        {" >F1|*2 F2", "", {{"F1", 1}, {"F2", 2}}},
        {"SR >F1|*2 F2", "SR", {{"F1", 1}, {"F2", 2}}},
        {"SR >*12 F3", "SR", {{"F3", 12}}},
        {"SR1;SR2", "SR1;SR2", {}},
    };
    for (const TCase &c : cases) {
        const TSRSymbolSuffix split = SplitSRSymbolSuffix(QString::fromLatin1(c.text));
        EXPECT_EQ(split.Symbol, QString::fromLatin1(c.symbol)) << c.text;
        EXPECT_EQ(split.Fittings, c.fittings) << c.text;
    }
    // Reading converts the suffix; the 16-bit form writes it again.
    auto item = RatedValve({1});
    item->SetSRSymbol(QStringLiteral("SR >F1|*2 F2"));
    TObjectStream stream;
    item->Store(stream);
    stream.SetPosition(0);
    TCatDztKvItem read;
    read.Load(stream);
    EXPECT_EQ(read.GetSRSymbol(), QStringLiteral("SR"));
    ASSERT_EQ(read.GetAddFittCount(), 2);
    EXPECT_EQ(read.GetAddFittItem(1)->GetSymbol(), QStringLiteral("F2"));
    EXPECT_EQ(read.GetAddFittItem(1)->GetN(), 2);
    // The fittings must belong to the item that was read, not to the one that was stored.
    EXPECT_EQ(read.GetAddFittItem(1)->GetOwnerItem(), &read);
    TObjectStream old;
    // Set before the first write and kept for reading, so both directions use the same text width.
    old.SetTextWidth(false);
    read.Store16(old);
    // The suffix is put together for the stream alone. Storing must leave the item's own symbol as
    // it was.
    EXPECT_EQ(read.GetSRSymbol(), QStringLiteral("SR"));
    old.SetPosition(0);
    TCatDztKvItem read16;
    read16.Load16(old);
    // Load16 leaves the suffix in the symbol. Splitting it is shown above for Load.
    EXPECT_EQ(read16.GetSRSymbol(), QStringLiteral("SR >F1|*2 F2"));
}

// ---------------------------------------------------------------------------- balancing valves

TEST(CatDztRKv, OpenKvWithTheMinimumBalancingPressureDrop)
{
    // At flow 0.5 the open kv 4 takes 1,562.5 Pa. For a minimum of 3,000 Pa, kv 3 with 2,778 Pa is
    // too little and kv 2 with 6,250 Pa is enough, so DpExtra becomes 6,250 - 1,562.5 = 4,687.5
    // Pa. A minimum of 0 and the type 117 switch this off and leave DpExtra untouched.
    struct TCase {
        qint32 typ;
        double minDp;
        double kv;
        double dpExtra; // 123: untouched
    } cases[] = {
        {1, 3000, 2, 4687.5},
        {1, 0, 4, 123},
        {117, 3000, 4, 123},
        {1, 1000, 4, 0}, // the open valve already takes more than the minimum
    };
    for (const TCase &c : cases) {
        TValveCatalogueOptions options;
        options.MindpOnBalancingV = c.minDp;
        TValveCatalogueOptionsScope scope(options);
        auto valve = PresetValve(c.typ, {{4, 3, 2, 1, 0.5}});
        TTestPlacedValve placed;
        placed.Dn = 0;
        placed.DpExtra = 123;
        EXPECT_DOUBLE_EQ(valve->CalcKvForDatItem(&placed, 0.5), c.kv) << c.typ << " " << c.minDp;
        EXPECT_DOUBLE_EQ(placed.DpExtra, c.dpExtra) << c.typ << " " << c.minDp;
    }
}

TEST(CatDztRKv, PressureDropToTakeLiesBetweenOpenAndClosed)
{
    auto valve = PresetValve(1, {{4, 1}});
    // Flow 1 through kv 4 takes 1 / 16 bar = 6,250 Pa, and through kv 1 it takes 1 bar.
    const double open = valve->PressureDropForFlow(0, 0, nullptr, 1.0);
    const double closed = valve->PressureDropAt(0, 0, 0, nullptr, 0, 1.0);
    EXPECT_DOUBLE_EQ(open, 6250);
    EXPECT_DOUBLE_EQ(closed, 100000);
    // 0 and 5,000 lie below the open valve's drop and 200,000 above that of the closed one, so
    // both ends of the limits are met.
    for (double dp : {0.0, 5000.0, 50000.0, 200000.0}) {
        const double taken = valve->PressureDropToTake(0, 0, nullptr, true, 1.0, dp);
        EXPECT_GE(taken, open) << dp;
        EXPECT_LE(taken, closed) << dp;
    }
}

TEST(CatDztRKv, FlowPresetValveShowsTheFlowInLitresPerMinute)
{
    auto valve = PresetValve(92, {{4, 2, 1}});
    TTestPlacedValve placed;
    placed.Dn = 0;
    // The placed valve must not bring its kv from the catalogue, so that sizing works out the
    // setting.
    placed.KvFromCatalogue = false;
    double excess = 20000;
    valve->SizeDatItem(&placed, excess, 0.5, 0, false);
    // 0.5 m3/h are 8.33 l/min, which the text gives as 8.5.
    EXPECT_TRUE(placed.GetPresetText().endsWith(QStringLiteral(" 8.5 l/min"))) << qPrintable(placed.GetPresetText());
    // The excess is passed in and out: the valve has taken up the whole 20,000 Pa.
    EXPECT_EQ(excess, 0);
}

TEST(CatDztRKv, SmallerDnTakesItsOwnPresets)
{
    // Row 2 cannot throttle to the need (closed kv 4); row 1 closes to 2, still at least the need.
    auto valve = PresetValve(1, {{}, {3, 2}, {8, 4}});
    // Both directions are allowed, so going down to row 1 is the valve's own choice.
    valve->SetcoDNDown(true);
    valve->SetcoDNUp(true);
    TTestPlacedValve placed;
    placed.Dn = 2;
    placed.KvFromCatalogue = false;
    const double q = 1.0;
    // dp open at row 2 = 1562.5 Pa; with this excess the required kv is 1.6.
    double excess = 39062.5 - 1562.5;
    valve->SizeDatItem(&placed, excess, q, 0, false);
    EXPECT_EQ(placed.Dn, 1);
    EXPECT_EQ(placed.GetPresetText(), QStringLiteral("1-2"));
    EXPECT_DOUBLE_EQ(placed.Kv, 2);
}

TEST(CatDztRKv, SixteenBitFormKeepsTheRowsAndShortensLongOrderNumbers)
{
    // The old DN array and the rows of the 16-bit form both carry the order number in 20
    // characters: a longer one loses its blanks, "-", "/" and "\" and is cut; a short one stays.
    auto valve = PresetValve(1, {{4, 1}, {2}});
    // Without the separators 24 characters are left, of which the first 20 are kept: AB, ten
    // digits and eight more.
    valve->GetDnItem(0)->SetCatSymbol(QStringLiteral("AB-12 / 34\\56-78 90 123456789012"));
    valve->GetDnItem(1)->SetCatSymbol(QStringLiteral("N-1"));
    const QByteArray old = StoredObject(*valve, true);
    auto read = ReadStoredObject(old, true);
    const auto *back = dynamic_cast<const TCatDztRKvItem *>(read.get());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetDnCount(), 2);
    EXPECT_EQ(back->GetDnItem(0)->GetCatSymbol(), QStringLiteral("AB123456789012345678"));
    EXPECT_EQ(back->GetDnItem(1)->GetCatSymbol(), QStringLiteral("N-1"));
    // An order number that is already shortened fits, so a second write changes nothing.
    EXPECT_EQ(RewrittenObject(old, true), old);
}

TEST(CatDztDnItems, OrderNumbersAreSearchedWhenAsked)
{
    auto item = RatedValve({1, 2});
    item->GetDnItem(2)->SetCatSymbol(QStringLiteral("ABC-4711"));
    // Search option 0 leaves order numbers out and 8 includes them. A part of the number is enough
    // for a match.
    EXPECT_FALSE(item->MatchesSearchText(QStringLiteral("4711"), 0));
    EXPECT_TRUE(item->MatchesSearchText(QStringLiteral("4711"), 8));
    EXPECT_FALSE(item->MatchesSearchText(QStringLiteral("0815"), 8));
}

TEST(CatDztDnItems, PipeValveWithoutKvIsReportedOnce)
{
    TCatPipeItem pipe;
    pipe.SetSymbol(QStringLiteral("PE"));
    for (qint32 dn : {10, 15, 20}) {
        auto row = std::make_unique<TPipeDnItem>();
        row->SetDnom(dn);
        row->SetDins(dn / 1000.0);
        row->SetDout(dn / 1000.0 + 0.004);
        pipe.SetDnItem(pipe.GetDnCount(), std::move(row));
    }
    auto *valve = new TCatDztKvItem();
    valve->SetSymbol(QStringLiteral("KH"));
    // Rows 0 to 2 get kv 1, 2 and 3, and row 3 gets none. The pipe has just three rows, so row 3
    // has no counterpart.
    for (int i = 0; i < 4; ++i)
        static_cast<TDztKvDNItem *>(valve->InsertDnRow(i))->SetKv(i == 3 ? UndefReal : 1.0 + i);
    pipe.GetValveCat()->AddItem(valve, false);
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    EXPECT_TRUE(valve->VerifyCatItem()); // row 3 lies beyond the pipe's rows
    static_cast<TDztKvDNItem *>(valve->GetDnItem(0))->SetKv(UndefReal);
    static_cast<TDztKvDNItem *>(valve->GetDnItem(1))->SetKv(UndefReal);
    EXPECT_FALSE(valve->VerifyCatItem());
    // Two rows now lack a kv, but they share one message. The count also shows that the first
    // check reported nothing.
    ASSERT_EQ(writer.Count(), 1);
    EXPECT_EQ(writer.Item(0)->GetLevel(), 8);
    const QString text = writer.Item(0)->GetText();
    EXPECT_TRUE(text.contains(QStringLiteral("PE")) && text.contains(QStringLiteral("KH"))) << qPrintable(text);
}
