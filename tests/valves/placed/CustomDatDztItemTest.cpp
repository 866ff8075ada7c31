/*
 * Exercises placed valves against fake catalogue services: how an item finds and drops its
 * catalogue item, what it reports through that link, its pressure drops, its stored bytes, its
 * sizing and the diameter chosen for a pipe run. The fixture installs one catalogue valve under
 * the symbol "V1" with kvs at the DN indexes 1 to 3, and a placed item carrying that symbol. Tests
 * change the catalogue valve or the placed item in between and read the answers again, so what is
 * looked up afresh and what is kept until a reset matters throughout. UndefReal stands for a
 * missing number.
 */
#include "TestSupport.h"
#include "ValveTestItems.h"

#include "lib/streams/ObjectStream.h"
#include "project/items/DatDnInstItem.h"
#include "project/items/ProjectItemServices.h"
#include "valves/items/DztRows.h"

#include <cmath>

namespace {

// Writing leaves the stream's position behind the last byte, so it goes back to 0 before the
// remaining bytes are read; without that BytesLeft would count nothing. The flag picks between the
// plain form and the result form.
QByteArray Stored(TStreamableObject &object, bool asResult)
{
    TObjectStream stream;
    asResult ? object.StoreAsResult(stream) : object.Store(stream);
    stream.SetPosition(0);
    return stream.ReadBytes(stream.BytesLeft());
}

// A valve catalogue with one valve "V1" installed for the test.
class PlacedValve : public ::testing::Test {
protected:
    PlacedValve()
        : Scope(&Services)
    {
        // The keys are DN indexes, not diameters. The sizing tests below start at index 3 with kv
        // 4 and rely on the kv growing with the index.
        Valve.Kv = {{1, 1.0}, {2, 2.0}, {3, 4.0}};
        Valve.CatSymbols = {{2, QStringLiteral("ORD-20")}};
        Services.Items.insert(QStringLiteral("V1"), &Valve);
        Placed.SetD_DisplaySymbol(QStringLiteral("V1"));
    }

    // Declaration order matters here: Services is built before Scope takes its address, and Placed
    // is destroyed before the scope gives the previous services back. The bits 1 to 3 of the mask
    // match the keys of the kv table.
    TTestValveItem Valve{QStringLiteral("V1"), (1u << 1) | (1u << 2) | (1u << 3)};
    TFakeValveServices Services;
    TPlacedValveServicesScope Scope;
    TTestPlacedValve Placed;
};

} // namespace

TEST(PlacedValveServicesScope, RestoresThePreviousServicesOnEveryExit)
{
    TFakeValveServices outer, inner;
    // The valve layer's registration may have installed the modules' services.
    TPlacedValveServices *const installed = PlacedValveServices();
    {
        const TPlacedValveServicesScope a(&outer);
        try {
            const TPlacedValveServicesScope b(&inner);
            EXPECT_EQ(PlacedValveServices(), &inner);
            // Unwinding destroys b before the handler runs, so the outer services must be back as
            // soon as the catch block ends.
            throw 1;
        } catch (int) {
        }
        EXPECT_EQ(PlacedValveServices(), &outer);
    }
    EXPECT_EQ(PlacedValveServices(), installed);
}

// ---------------------------------------------------------------------------- catalogue link

TEST_F(PlacedValve, FindsAndKeepsTheCatalogueItemUntilResultsAreReset)
{
    EXPECT_EQ(Placed.GetCount(), 1);
    EXPECT_EQ(Placed.GetCatItem(), &Valve);
    // The count after the first lookup is the reference: a second lookup that adds nothing to the
    // list proves that the link was kept rather than found again.
    const int searches = Services.Searched.size();
    EXPECT_EQ(Placed.GetCatItem(), &Valve);
    EXPECT_EQ(Services.Searched.size(), searches); // kept

    TTestValveItem other(QStringLiteral("V2"), 1u << 2);
    Services.Items.insert(QStringLiteral("V2"), &other);
    Placed.SetD_DisplaySymbol(QStringLiteral("V2"));
    // The reset drops the kept link; the next lookup then goes by the new symbol and ends at V2.
    Placed.ResetResults();
    EXPECT_EQ(Placed.GetCatItem(), &other);
}

TEST_F(PlacedValve, EmptySymbolSearchesNothingAndAsksTheFallbackEachTime)
{
    TTestValveItem fallback; // found by the item's own rule, without a symbol of its own
    TTestPlacedValve blank;
    blank.Fallback = &fallback;
    // Emptied so that a search made before this point cannot be mistaken for one caused by the
    // blank symbol.
    Services.Searched.clear();
    EXPECT_EQ(blank.GetCatItem(), &fallback);
    EXPECT_TRUE(Services.Searched.isEmpty());
    // Just a rise is demanded below, as the number of times one lookup asks the fallback is not
    // fixed by this test.
    const int calls = blank.FallbackCalls;
    EXPECT_EQ(blank.GetCatItem(), &fallback);
    EXPECT_GT(blank.FallbackCalls, calls); // not kept
}

TEST_F(PlacedValve, LinkIsDroppedWhenTheCatalogueItemGoes)
{
    auto *gone = new TTestValveItem(QStringLiteral("G"));
    Services.Items.insert(QStringLiteral("G"), gone);
    TTestPlacedValve placed;
    placed.SetD_DisplaySymbol(QStringLiteral("G"));
    ASSERT_EQ(placed.GetCatItem(), gone);
    // The entry leaves the services before the object is deleted. A null answer then has a single
    // meaning: the placed item let go of its own kept pointer and the new search found nothing.
    Services.Items.remove(QStringLiteral("G"));
    delete gone;
    EXPECT_EQ(placed.GetCatItem(), nullptr);
}

TEST_F(PlacedValve, DisplaySymbolOfDirectEntriesAndPressureSignals)
{
    // The valve stays registered under "V1" while its own symbol changes, which tells the two
    // sources apart: an ordinary item shows the catalogue's text, the types 106 and 39 show the
    // symbol they were given.
    Valve.SetD_DisplaySymbol(QStringLiteral("V1-KAT"));
    EXPECT_EQ(Placed.GetR_DisplaySymbol(), QStringLiteral("V1-KAT"));
    for (qint32 typ : {106, 39}) {
        TTestPlacedValve own;
        own.SetD_DisplaySymbol(QStringLiteral("V1"));
        own.SetTyp(typ);
        EXPECT_EQ(own.GetR_DisplaySymbol(), QStringLiteral("V1")) << typ;
    }
}

TEST_F(PlacedValve, CatalogueSymbolAndPriceAtTheItemsDn)
{
    Placed.SetR_CatSymbol(QStringLiteral("STORED"));
    EXPECT_EQ(Placed.GetR_CatSymbol(), QStringLiteral("STORED"));
    Placed.SetR_CatSymbol(QString());
    EXPECT_EQ(Placed.GetR_CatSymbol(), QString()); // DN index 255: the stored text
    // With a DN index the symbol comes from the catalogue table, where index 2 has an entry, and
    // no longer from the stored text.
    Placed.Dn = 2;
    EXPECT_EQ(Placed.GetR_CatSymbol(), QStringLiteral("ORD-20"));

    // Price and fault are switched without a ResetResults in between, so the price has to be asked
    // for at each call. A failing price reads as undefined and the exception does not reach the
    // caller.
    Valve.Price = 12.5;
    EXPECT_EQ(Placed.GetR_ItemPrice(), 12.5);
    Valve.PriceThrows = true;
    EXPECT_EQ(Placed.GetR_ItemPrice(), UndefReal);
}

TEST_F(PlacedValve, LinkPartnerFromAValveLinksBothWaysWithoutFlags)
{
    TTestPlacedValve other;
    Placed.LinkPartner(&other);
    EXPECT_EQ(Placed.GetPartner(), &other);
    EXPECT_EQ(other.GetPartner(), &Placed);
    EXPECT_EQ(other.GetResultFlags(), 0u);
    EXPECT_EQ(Placed.GetResultFlags(), 0u);

    // The partner's flags describe this side's catalogue item. They are worked out while linking,
    // so after the change to the valve the two are linked a second time before the flags are read.
    Valve.DpController = true;
    Valve.Options2 = DztOpt2::IsPM;
    Placed.LinkPartner(&other);
    EXPECT_EQ(other.GetResultFlags(), TCustomDatDztItem::KFlagHasDpController | TCustomDatDztItem::KFlagPartnerIsPM);
    EXPECT_EQ(Valve.ExtraPressureDrop(2, 0, &other, 0, 1.0), 0.0);

    Placed.ResetResults();
    EXPECT_EQ(Placed.GetPartner(), nullptr);
}

TEST_F(PlacedValve, MaterialsAndPositionsWithoutElement)
{
    EXPECT_TRUE(Placed.IncludeInMaterials());
    Valve.Options = DztOpt::ValveInRad;
    EXPECT_FALSE(Placed.IncludeInMaterials());
    // This item has no symbol leading to the fixture's valve, so the option set above cannot be
    // the reason for leaving it out; type 39 alone is.
    TTestPlacedValve signal;
    signal.SetTyp(39);
    EXPECT_FALSE(signal.IncludeInMaterials());

    TTestPlacedValve manifold;
    manifold.SetTyp(32);
    manifold.SetNoElement(true);
    // Type 32 ignores the request and keeps the flag clear, while type 39 below accepts it.
    EXPECT_FALSE(manifold.GetFlags() & TCustomDatInstItem::KFlagNoElement);
    signal.SetNoElement(true);
    EXPECT_TRUE(signal.GetFlags() & TCustomDatInstItem::KFlagNoElement);

    manifold.SetTyp(60);
    EXPECT_FALSE(manifold.IsFittingKind());
    TTestPlacedValve elbow;
    elbow.SetTyp(21);
    EXPECT_TRUE(elbow.IsFittingKind());
}

// ---------------------------------------------------------------------------- pressure drop on a pipe run

TEST_F(PlacedValve, PressureDropOnAPipeRunFollowsTheKvLaw)
{
    TTestPipeRun run;
    Placed.Pipe = &run;
    Placed.Kv = 2.0;
    const double q = run.GetR_QvhPrim();
    // An undefined flow would make the expected values below meaningless, so the test stops here
    // in that case.
    ASSERT_FALSE(IsUndefinedReal(q));
    // Kv is the flow in m³/h that loses 1 bar, hence dp = (q / kv)² · 100000 Pa; with kv 2 the
    // square of the flow is divided by 4.
    EXPECT_NEAR(Placed.GetR_dPPrim(), q * q / 4.0 * 100000.0, 1e-9);
    EXPECT_NEAR(Placed.GetR_dPoPrim(), q * q / 4.0 * 100000.0, 1e-9);
}

// An undefined or zero kv on a pipe run gives an undefined R_dPoPrim, never about 0 Pa shown as a
// result (nor an infinite one).
TEST_F(PlacedValve, PressureDropOfAnUndefinedKvoIsUndefined)
{
    TTestPipeRun run;
    Placed.Pipe = &run;
    Placed.SetD_DisplaySymbol(QStringLiteral("NONE")); // no catalogue kv either
    // The negative value matters because the formula squares it: -2 would give the same believable
    // drop as 2 unless the sign is tested first.
    for (double kv : {UndefReal, 0.0, -2.0}) {
        Placed.Kv = kv;
        EXPECT_EQ(Placed.GetR_dPoPrim(), UndefReal) << kv;
        EXPECT_EQ(Placed.GetR_dPPrim(), UndefReal) << kv;
    }
}

// ---------------------------------------------------------------------------- streams

TEST_F(PlacedValve, StoresCountAndReopensWithEveryValueEqual)
{
    TTestPipeRun run;
    Placed.SetCount(7);
    Placed.SetTyp(60);
    Placed.SetD_State(1);
    Placed.SetD_Remarks(QStringLiteral("Strang A"));
    Placed.SetD_NeedSelectionExt(1);
    Placed.SetLinkedInstItem(&run);
    const QByteArray bytes = Stored(Placed, false);
    TTestPlacedValve read;
    auto stream = StreamOf(bytes);
    read.Load(*stream);
    // Nothing may be left over: a shorter read would shift whatever follows the item in a larger
    // stream.
    EXPECT_EQ(stream->BytesLeft(), 0);
    EXPECT_EQ(read.GetCount(), 7);
    EXPECT_EQ(read.GetTyp(), 60);
    EXPECT_EQ(read.GetD_DisplaySymbol(), QStringLiteral("V1"));
    // Storing the reopened item again compares every stored field at once, including those without
    // an expectation of their own above.
    EXPECT_EQ(Stored(read, false), bytes);
    // The count closes the plain form as a 32-bit integer with its low byte first, so 7 reads 07
    // 00 00 00.
    EXPECT_EQ(bytes.right(4), QByteArray::fromHex("07000000"));

    Placed.Pipe = &run;
    Placed.Kv = 2.0;
    const QByteArray result = Stored(Placed, true);
    double dp;
    // The result form adds the pressure drop as 8 bytes behind the count, which moves the count to
    // the 4 bytes starting 12 before the end. The copy avoids reading a double from an unaligned
    // address.
    memcpy(&dp, result.constData() + result.size() - 8, 8);
    EXPECT_EQ(dp, Placed.GetR_dPPrim());
    EXPECT_EQ(result.mid(result.size() - 12, 4), QByteArray::fromHex("07000000"));
}

// ---------------------------------------------------------------------------- sizing

TEST_F(PlacedValve, FlowLimiterGetsItsSettingInLitresPerMinute)
{
    Placed.SetTyp(92);
    Placed.Kv = 1.0;
    double excess = 500;
    // The flow 0.75 m³/h is 750 l/h, or 12.5 l/min. At kv 1 it loses 56250 Pa; with the 500 Pa of
    // excess the limiter has to take 56750 Pa, which lowers its kv to about 0.9956. The excess is
    // passed by reference and comes back as 0, fully used up.
    Valve.SizeDatItem(&Placed, excess, 0.75, 1, false);
    EXPECT_EQ(Placed.GetPresetText(), QStringLiteral("12.5 l/min"));
    EXPECT_EQ(excess, 0);
    const double dp0 = 0.75 * 0.75 * 100000.0;
    EXPECT_NEAR(Placed.Kv, 0.75 / std::sqrt((dp0 + 500) / 100000.0), 1e-12);
}

TEST_F(PlacedValve, ZeroFlowSizesAsOneLitrePerThousandCubicMetres)
{
    Placed.SetTyp(92);
    Placed.Kv = 1.0;
    // A flow of 0 is replaced by 0.001 m³/h, which loses 0.1 Pa at kv 1. The excess is chosen to
    // bring the total to exactly 100000 Pa, where the kv equals the flow, so 0.001 is expected.
    const double dp0 = 0.001 * 0.001 * 100000.0;
    double excess = 100000.0 - dp0;
    Valve.SizeDatItem(&Placed, excess, 0.0, 2, false);
    EXPECT_NEAR(Placed.Kv, 0.001, 1e-12);
}

// kv_req = 2 (Q 1, kv at DN 3 is 4, excess 18750 Pa); the search downwards keeps DN 2 while its kv
// is at least 0.99 kv_req and puts DN 1 (kv 1) back.
TEST_F(PlacedValve, ControlValveFlagsAnOversizedCatalogueKv)
{
    struct TCase {
        double kvAtDn2;
        bool flagged;
    };
    // The limit for keeping DN 2 is 0.99 · 2 = 1.98. The first kv, about 1.9802, lies just above
    // it and is no oversize; 2.4 is 20 % over the required kv and sets the flag. In both cases the
    // item's own Kv becomes the required 2, while the catalogue's kv is kept apart.
    const TCase cases[] = {{2.0 / 1.01, false}, {2.4, true}};
    for (const TCase &c : cases) {
        Valve.Kv = {{1, 1.0}, {2, c.kvAtDn2}, {3, 4.0}};
        // A new item for each case, since sizing changes the DN, the kv and the flags.
        TTestPlacedValve placed;
        placed.SetD_DisplaySymbol(QStringLiteral("V1"));
        placed.SetTyp(60);
        placed.Dn = 3;
        double excess = 18750;
        Valve.SizeDatItem(&placed, excess, 1.0, 2, false);
        EXPECT_EQ(placed.Dn, 2) << c.kvAtDn2;
        EXPECT_NEAR(placed.GetCatalogueKv(), c.kvAtDn2, 1e-12);
        EXPECT_EQ(bool(placed.GetResultFlags() & TCustomDatDztItem::KFlagKvOversized), c.flagged) << c.kvAtDn2;
        EXPECT_NEAR(placed.Kv, 2.0, 1e-12);
        EXPECT_EQ(excess, 0);
    }
}

TEST_F(PlacedValve, ControlValveSearchesUpwardsWithTheDirectionFlag)
{
    // The required kv is 2 again, so the limit is 1.98 and both DN 1 and DN 2 lie under it.
    // Expecting DN 1 shows that the search starts at the small end; going down from DN 3 it would
    // meet DN 2 first.
    Valve.Kv = {{1, 1.0}, {2, 1.9}, {3, 4.0}};
    Placed.SetTyp(61);
    Placed.Dn = 3;
    double excess = 18750;
    Valve.SizeDatItem(&Placed, excess, 1.0, 2, true);
    EXPECT_EQ(Placed.Dn, 1); // the first DN whose kv is at most 0.99 kv_req
}

TEST_F(PlacedValve, OtherModesOrNoExcessLeaveTheControlValveUntouched)
{
    struct TCase {
        qint32 mode;
        double excess;
    };
    for (const TCase &c : {TCase{1, 18750}, TCase{2, 0}}) {
        TTestPlacedValve placed;
        placed.SetD_DisplaySymbol(QStringLiteral("V1"));
        placed.SetTyp(60);
        placed.Dn = 3;
        // Set beforehand so that a call which merely cleared the flags would be noticed too.
        placed.SetResultFlags(TCustomDatDztItem::KFlagKvOversized);
        double excess = c.excess;
        Valve.SizeDatItem(&placed, excess, 1.0, c.mode, false);
        EXPECT_EQ(placed.Dn, 3);
        EXPECT_EQ(placed.Kv, UndefReal);
        EXPECT_EQ(placed.GetResultFlags(), TCustomDatDztItem::KFlagKvOversized);
        EXPECT_EQ(placed.GetCatalogueKv(), UndefReal);
        EXPECT_EQ(excess, c.excess);
    }
}

TEST_F(PlacedValve, KvOfThePlacedItemPrefersItsResult)
{
    Placed.Dn = 2;
    EXPECT_EQ(Valve.GetKvForDatItem(&Placed), 2.0);
    // A kv on the item wins over the table in GetKvForDatItem, whereas CalcKvForDatItem still goes
    // to the table at DN 2.
    Placed.Kv = 3.5;
    EXPECT_EQ(Valve.GetKvForDatItem(&Placed), 3.5);
    EXPECT_EQ(Valve.CalcKvForDatItem(&Placed), 2.0);
}

// ---------------------------------------------------------------------------- receiver and drawings

TEST_F(PlacedValve, ReceiverKvoThroughTheDrawingOwner)
{
    TTestPlacedValve receiver;
    receiver.Kv = 0.8;
    // The drawing layer's answer for the test, put back on every exit.
    struct TOwnerScope {
        // The previous function is copied when the scope object is created, before the replacement
        // below. In the other order the lambda, which refers to the local receiver, would stay
        // installed after the test.
        decltype(TProjectItemServices::DrawnOwnerItem) Saved = ProjectItemServices().DrawnOwnerItem;
        ~TOwnerScope() { ProjectItemServices().DrawnOwnerItem = Saved; }
    } scope;
    ProjectItemServices().DrawnOwnerItem = [&](const TDatProjectGraphItem *) -> TDatProjectItem * { return &receiver; };
    // Having a drawing owner is not enough: the kv stays undefined until the services name that
    // owner as the receiver.
    EXPECT_EQ(Placed.GetReceiverKvo(), UndefReal);
    Services.Receiver = &receiver;
    EXPECT_EQ(Placed.GetReceiverKvo(), 0.8);
    EXPECT_FALSE(Placed.IsDrawnOnSpecialSymbol()); // the owner is not drawn with class 93
}

// ---------------------------------------------------------------------------- setting values

TEST_F(PlacedValve, SettingValuesInterpolateBetweenPresetsAndFallBackOnTheDnRow)
{
    TKvPresetItem lower, upper;
    lower.SetD_dPmax(10000);
    upper.SetD_dPmax(30000);
    TDztKvDNItem dnRow;
    dnRow.SetD_dPmax(50000);
    Valve.DnRows.insert(2, &dnRow);
    Valve.Qmax.insert(2, 0.9);
    Placed.Dn = 2;
    EXPECT_EQ(Placed.GetPresetDpmax(), 50000.0); // no preset row: the DN row's
    Placed.Row = &upper;
    EXPECT_EQ(Placed.GetPresetDpmax(), 30000.0);
    Placed.Row2 = &lower;
    struct TCase {
        double fraction, dpmax;
    };
    // Row2 is the end at fraction 0 and Row the end at 1: 0.25 gives 10000 + 0.25 · 20000 = 15000
    // Pa. Without a fraction Row answers alone, and as this case comes last, the kPa check after
    // the loop reads 30.
    for (const TCase &c : {TCase{0, 10000}, TCase{1, 30000}, TCase{0.25, 15000}, TCase{UndefReal, 30000}}) {
        Placed.Fraction = c.fraction;
        EXPECT_DOUBLE_EQ(Placed.GetPresetDpmax(), c.dpmax) << c.fraction;
    }
    EXPECT_DOUBLE_EQ(Placed.GetPresetDpmaxkPa(), 30.0);
    Placed.Fraction = 0.5;
    // One undefined end spoils the interpolation, so the value falls back to the DN row instead of
    // using the end that is known.
    lower.SetD_dPmax(UndefReal);
    EXPECT_EQ(Placed.GetPresetDpmax(), 50000.0); // undefined on a row: the DN row's
    EXPECT_EQ(Placed.GetPresetQmax(), 0.9);      // the catalogue item's at the DN
}

// ---------------------------------------------------------------------------- pipe run's diameter selection

namespace {
class TTestDnRun : public TCustomDatDnInstItem {
public:
    quint8 GetR_DnIndexPrim() const override { return 5; }
};

class TTestChoosingValve : public TTestValveItem {
public:
    using TTestValveItem::TTestValveItem;
    // The answer reveals the DN the search started from: 15 means the run's 5, 12 the valve's own
    // 2, and 1 means that no DN (255) was passed in.
    quint8 ChooseDn(TCustomDatDztItem *, quint8 dn, double q) const override
    {
        LastFlow = q;
        return dn == 255 ? 1 : quint8(dn + 10);
    }
    mutable double LastFlow = 0;
};
} // namespace

TEST_F(PlacedValve, PipeRunSelectsTheDnThroughThePlacedValve)
{
    TTestChoosingValve choosing(QStringLiteral("C"), 0xFF);
    Services.Items.insert(QStringLiteral("C"), &choosing);
    TTestDnRun run;
    TTestPlacedValve placed;
    placed.SetD_DisplaySymbol(QStringLiteral("C"));
    placed.Pipe = &run;
    EXPECT_EQ(placed.GetPipeRun(), &run);
    EXPECT_EQ(placed.GetValveEntry(), &choosing);
    EXPECT_EQ(run.SelectDztDnIndexOnItem(placed, true), 5); // no flow check: the run's DN
    choosing.Options = DztOpt::CheckQrange;
    EXPECT_EQ(run.SelectDztDnIndexOnItem(placed, true), 15);
    // Added to the flow check, not put in its place. Downwards the search starts from the placed
    // valve's DN instead of the run's, so 255 leads to 1 here, and DN 2 leads to 12 below.
    choosing.Options |= DztOpt::DNDown;
    EXPECT_EQ(run.SelectDztDnIndexOnItem(placed, true), 1); // chooses downwards from none
    placed.Dn = 2;
    EXPECT_EQ(run.SelectDztDnIndexOnItem(placed, true), 12);
}
