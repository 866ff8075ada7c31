/*
 * Checks project items from entry to result: symbols and their catalogue link, stored and result
 * forms, temperatures and flows, links between items, and pipe diameters. The fixture publishes a
 * catalogue with one product through a global pointer, and items find the product by the symbol
 * entered. Calculated values depend on replaceable services such as the water density and the pipe
 * type lookup, which tests set before asking for a value and which must not outlive what their
 * lambdas refer to. The diameter tests add a fake pipe and fake valves whose fixed answers show
 * which row was offered.
 */
#include "MessageCapture.h"
#include "ProjectTestItems.h"
#include "TestSupport.h"

#include "lib/streams/ObjectStream.h"
#include "project/items/ResProjectItem.h"

namespace {

// Holds the catalogue that items look up through TestCatalogue(). The constructor fills it with
// one product: catalogue symbol S1, display symbol X, type 7.
class ProjectItemTest : public ::testing::Test {
protected:
    ProjectItemTest()
    {
        // As in an opened project: the program-wide stamp is above a new item's.
        SetCalculationStamp(1);
        Cat = std::make_unique<TCustomCat>();
        TestCatalogue() = Cat.get();
        auto *product = new TFakeCatItem(QStringLiteral("S1"), QStringLiteral("X"), 7);
        product->FDescription = QStringLiteral("Flachheizkörper");
        product->FProducer = QStringLiteral("HERST");
        Cat->AddItem(product, true);
        Product = product;
    }
    ~ProjectItemTest() override
    {
        // The destructor body runs before the members are destroyed, so the global pointer is
        // cleared while the catalogue still exists. The density service is cleared as well, since
        // a test may have set a lambda that refers to its own locals.
        TestCatalogue() = nullptr;
        ProjectItemServices().WaterDensity = nullptr;
        SetCalculationStamp(0);
    }

    // The string an item writes first into the project stream.
    static QString StoredSymbolText(TStreamableObject &item)
    {
        TObjectStream stream;
        item.Store(stream);
        stream.SetPosition(0);
        return stream.ReadString();
    }
    // Stores the item and loads a fresh one from the same bytes. The integer written behind the
    // record is a marker: if Load consumes too few or too many bytes, the value read afterwards no
    // longer matches.
    template <class T> static std::unique_ptr<T> RoundTrip(T &item)
    {
        TObjectStream stream;
        item.Store(stream);
        stream.WriteInteger(0x5EA1);
        stream.SetPosition(0);
        auto copy = std::make_unique<T>();
        copy->Load(stream);
        EXPECT_EQ(stream.ReadInteger(), 0x5EA1);
        return copy;
    }

    std::unique_ptr<TCustomCat> Cat;
    // Plain pointer to the product also held by Cat; it must not be used once a test has deleted
    // the product there.
    TFakeCatItem *Product = nullptr;
    TServicesScope Services;
};

// ------------------------------------------------------------------ project data items

TEST_F(ProjectItemTest, TheSymbolTextNamesTheCatalogueSymbolWhenItDiffers)
{
    TTestProjectItem item;
    item.SetD_DisplaySymbol(QStringLiteral("  X "));
    EXPECT_EQ(item.GetD_DisplaySymbol(), QStringLiteral("X"));
    ASSERT_EQ(item.GetLinkedCatItem(), Product);
    // A dirty item drops its link first and writes the entered symbol alone.
    EXPECT_TRUE(item.IsDirty());
    EXPECT_EQ(StoredSymbolText(item), QStringLiteral("X"));

    // CalcItem clears the dirty state, after which the link is kept on storing. The text then
    // becomes the catalogue symbol, a TAB and the display symbol: S1, TAB, X.
    item.CalcItem();
    ASSERT_FALSE(item.IsDirty());
    EXPECT_EQ(StoredSymbolText(item), QStringLiteral("S1\tX"));
    EXPECT_EQ(RoundTrip(item)->GetD_DisplaySymbol(), QStringLiteral("X"));

    // Reading keeps everything after the first TAB.
    TObjectStream stream;
    // A record written by hand in the order Store uses: symbol text, type, state, remarks. The
    // part before the first TAB is taken as the catalogue symbol, so a, TAB, b, TAB, c leaves b,
    // TAB, c as the display symbol.
    stream.WriteString(QStringLiteral("a\tb\tc"));
    stream.WriteInteger(1);
    stream.WriteByte(2);
    stream.WriteString(QString());
    stream.SetPosition(0);
    TTestProjectItem loaded;
    loaded.Load(stream);
    EXPECT_EQ(loaded.GetD_DisplaySymbol(), QStringLiteral("b\tc"));
    EXPECT_TRUE(loaded.IsDirty());
}

TEST_F(ProjectItemTest, EnteringTheSameSymbolAgainChangesNothing)
{
    TTestProjectItem item;
    item.SetD_DisplaySymbol(QStringLiteral("X"));
    item.CalcItem();
    // Blanks around the entry are dropped before the comparison, so this equals X and the
    // calculated item stays clean.
    item.SetD_DisplaySymbol(QStringLiteral(" X  "));
    EXPECT_FALSE(item.IsDirty());
}

TEST_F(ProjectItemTest, StateBytesAndNewItems)
{
    TTestProjectItem item;
    EXPECT_EQ(item.GetD_State(), UndefInt);
    EXPECT_EQ(item.GetTyp(), UndefInt);
    EXPECT_EQ(item.GetR_PiecesInPackage(), 1.0);
    struct Case {
        qint32 value;
        quint8 stored;
    };
    // The state is kept in one byte with 255 meaning undefined. Values that do not fit, such as -5
    // and 256, become 255 and read back as UndefInt; 255 itself therefore cannot be told from
    // undefined.
    for (const Case &c : {Case{-5, 255}, Case{256, 255}, Case{UndefInt, 255}, Case{0, 0}, Case{7, 7}, Case{255, 255}}) {
        SCOPED_TRACE(c.value);
        item.SetD_State(c.value);
        EXPECT_EQ(item.GetStateByte(), c.stored);
        EXPECT_EQ(item.GetD_State(), c.stored == 255 ? UndefInt : c.stored);
    }
    item.SetState(3); // State itself takes no writes
    EXPECT_EQ(item.GetState(), UndefInt);
}

TEST_F(ProjectItemTest, EffectiveValuesComeFromTheLinkedProduct)
{
    TTestProjectItem item;
    EXPECT_EQ(item.GetDescription(), QString());
    EXPECT_TRUE(item.GetVisible());
    // No CalcItem is needed for the values below: entering the symbol is enough for the getters to
    // reach the product.
    item.SetD_DisplaySymbol(QStringLiteral("X"));
    EXPECT_EQ(item.GetDescription(), QStringLiteral("Flachheizkörper"));
    EXPECT_EQ(item.GetProducerDisplaySymbol(), QStringLiteral("HERST"));
    EXPECT_EQ(item.GetR_DisplaySymbol(), QStringLiteral("X"));
    EXPECT_EQ(item.GetCatOfItem(), Cat.get());
    // The type is copied once and kept.
    EXPECT_EQ(item.GetTyp(), 7);
    Product->FTyp = 9;
    EXPECT_EQ(item.GetTyp(), 7);
    EXPECT_EQ(item.ReadPublished(QStringLiteral("Description")).toString(), QStringLiteral("Flachheizkörper"));
    // The product goes: the item falls back to its own values.
    Cat->DeleteItem(Product);
    EXPECT_EQ(item.GetLinkedCatItem(), nullptr);
    EXPECT_EQ(item.GetDescription(), QString());
}

TEST_F(ProjectItemTest, RemarksLoseTheSeparatorAndDrawnItemsKeepTheirIdentifierBehindIt)
{
    TTestInstItem item;
    // Code 1 separates remarks and identifier in the stored text, so it is removed on entry; left
    // in, "nach" could be read back as an identifier. In the literal the escape ends at n, which
    // is no hex digit; a text starting with a to f would be swallowed by it.
    item.SetD_Remarks(QStringLiteral("vor\x01nach"));
    EXPECT_EQ(item.GetD_Remarks(), QStringLiteral("vornach"));
    item.SetMoveScaleIdStr(QStringLiteral("M7"));
    auto copy = RoundTrip(item);
    EXPECT_EQ(copy->GetD_Remarks(), QStringLiteral("vornach"));
    EXPECT_EQ(copy->GetMoveScaleIdStr(), QStringLiteral("M7"));
}

TEST_F(ProjectItemTest, AnItemWithOnlyTypeAndStateIsEmpty)
{
    // Type and state do not count as content, whereas a single remark does.
    TTestProjectItem item;
    item.SetTyp(4);
    item.SetD_State(1);
    EXPECT_TRUE(item.IsEmpty());
    item.SetD_Remarks(QStringLiteral("x"));
    EXPECT_FALSE(item.IsEmpty());
}

// ------------------------------------------------------------------ result items

TEST_F(ProjectItemTest, AResultItemReadsAllNineValuesOfTheResultForm)
{
    TTestProjectItem item;
    item.SetD_DisplaySymbol(QStringLiteral("X"));
    item.SetD_State(2);
    item.SetD_Remarks(QStringLiteral("Bemerkung"));
    item.SetR_CatSymbol(QStringLiteral("KAT"));
    TObjectStream stream;
    item.StoreAsResult(stream);
    // Marker behind the result record, read back below to show that LoadAsResult consumes exactly
    // what StoreAsResult wrote.
    stream.WriteInteger(0x5EA1);
    stream.SetPosition(0);

    TResProjectItem result;
    result.LoadAsResult(stream);
    EXPECT_EQ(stream.ReadInteger(), 0x5EA1);
    EXPECT_EQ(result.GetDisplaySymbol(), QStringLiteral("X"));
    EXPECT_EQ(result.GetR_PiecesInPackage(), 1.0);
    EXPECT_EQ(result.GetR_PriceCurrency(), UndefInt);
    // The type was not set on the item; 7 comes from the product linked through X.
    EXPECT_EQ(result.GetTyp(), 7);
    EXPECT_EQ(result.GetState(), 2);
    EXPECT_EQ(result.GetRemarks(), QStringLiteral("Bemerkung"));
    EXPECT_EQ(result.GetCatSymbol(), QStringLiteral("KAT"));
    EXPECT_FALSE(result.IsEmpty());

    TResProjectItem fresh;
    EXPECT_EQ(fresh.GetState(), UndefInt);
    EXPECT_EQ(fresh.GetTyp(), UndefInt);
    EXPECT_TRUE(fresh.IsEmpty());
    EXPECT_TRUE(fresh.IsDirty());
    EXPECT_EQ(fresh.GetDescription(), QString());
    EXPECT_FALSE(fresh.BuildItemHint(0).startsWith(QStringLiteral("¤@")));
}

// ------------------------------------------------------------------ installation items

TEST_F(ProjectItemTest, MeanAndReturnTemperatures)
{
    TTestInstItem item, owner;
    item.SetR_TsPrim(70);
    item.SetR_dTPrim(20);
    // The mean is the supply temperature less half the drop, 70 - 20 / 2 = 60, and the return is
    // 70 - 20 = 50. An undefined drop counts as none, so both then equal the supply.
    EXPECT_EQ(item.GetR_TmPrim(), 60);
    EXPECT_EQ(item.GetR_TrPrim(), 50);
    item.SetR_dTPrim(UndefReal);
    EXPECT_EQ(item.GetR_TmPrim(), 70);
    EXPECT_EQ(item.GetR_TrPrim(), 70);

    TTestInstItem part;
    owner.SetR_TsPrim(60);
    owner.SetR_dTPrim(10);
    // The part has no temperatures of its own and takes the mean from its owner, 60 - 10 / 2 = 55.
    // The return temperature is not taken over and stays undefined.
    part.SetLinkedInstItem(&owner);
    EXPECT_EQ(part.GetR_TmPrim(), 55);
    EXPECT_EQ(part.GetR_TrPrim(), UndefReal);
}

TEST_F(ProjectItemTest, VolumeFlowsUseTheDensityAtTheMeanTemperature)
{
    TTestInstItem item;
    // Without a mass flow there is no volume flow.
    EXPECT_EQ(item.GetR_QvhPrim(), UndefReal);
    item.SetR_MPrim(0.1);
    item.SetR_TsPrim(70);
    item.SetR_dTPrim(20);
    // The density is asked at the mean temperature, 60 °C.
    double askedAt = UndefReal;
    // The lambda refers to a local variable of this test, so it has to be replaced or cleared
    // before the test's data is gone; a later line replaces it.
    ProjectItemServices().WaterDensity = [&askedAt](double t) { askedAt = t; return 982.904; };
    // Mass flow per second times 3600 gives the hourly value: 360 / 982.904 is about 0.366. The
    // factor 60000 further down converts to litres per minute, about 6.10.
    EXPECT_NEAR(item.GetR_QvhPrim(), 0.1 * 3600 / 982.904, 1e-9);
    EXPECT_EQ(askedAt, 60);
    EXPECT_NEAR(item.GetR_QlvminPrim(), 0.1 * 60000 / 982.904, 1e-9);
    ProjectItemServices().WaterDensity = [](double) { return 977.8; };
    EXPECT_NEAR(item.GetR_QvhPrim(), 0.368, 5e-4);
    EXPECT_NEAR(item.GetR_QvsPrim(), 0.1 / 977.8, 1e-12);
    // Without a temperature there is no density, so no volume flow either.
    item.SetR_TsPrim(UndefReal);
    ProjectItemServices().WaterDensity = [](double t) { return IsUndefinedReal(t) ? UndefReal : 1000.0; };
    EXPECT_EQ(item.GetR_QvhPrim(), UndefReal);
}

TEST_F(ProjectItemTest, ARunawayPressureDropStaysUndefined)
{
    TTestDnItem item;
    // An unset drop has to be recognised before the division by 1000, or a scaled UndefReal would
    // look like a real value.
    EXPECT_EQ(item.GetR_dPkPaPrim(), UndefReal);
    item.SetR_dPPrim(2500);
    EXPECT_EQ(item.GetR_dPkPaPrim(), 2.5);
}

TEST_F(ProjectItemTest, RiserAndItemNumberTexts)
{
    TTestInstItem item;
    EXPECT_EQ(item.GetRiserStr(), QString());
    EXPECT_EQ(item.GetItemNoStr(), QString());
    EXPECT_EQ(item.GetRiser_ItemNoStr(), QStringLiteral("/"));
    item.SetRiser(1);
    item.SetItemNo(36);
    // Item numbers are shown in base 36 with the digits 0 to 9 and A to Z, so 36 becomes 10 and Z
    // stands for 35.
    EXPECT_EQ(item.GetRiser_ItemNoStr(), QStringLiteral("1/10"));
    item.SetItemNoStr(QStringLiteral("Z"));
    EXPECT_EQ(item.GetItemNo(), 35);
    // Text that is no number is ignored and the previous value stays, here 35; the same holds for
    // the riser below.
    item.SetItemNoStr(QStringLiteral("#?"));
    EXPECT_EQ(item.GetItemNo(), 35);
    item.SetRiserStr(QStringLiteral("-"));
    EXPECT_EQ(item.GetRiser(), 1);
    auto copy = RoundTrip(item);
    EXPECT_EQ(copy->GetRiser_ItemNoStr(), QStringLiteral("1/Z"));
}

TEST_F(ProjectItemTest, TheSelectionFlagFollowsTheFirstSymbolAndMinusTwoResetsResults)
{
    TTestInstItem item;
    EXPECT_FALSE(item.GetNeedSelection());
    item.SetD_DisplaySymbol(QStringLiteral("X"));
    EXPECT_TRUE(item.GetNeedSelection());
    // Clears the flag by hand. The next symbol is not the first one any more, so it does not set
    // the flag again.
    item.SetD_NeedSelectionExt(0);
    item.SetD_DisplaySymbol(QStringLiteral("Y"));
    EXPECT_FALSE(item.GetNeedSelection());

    item.SetD_NeedSelectionExt(1);
    item.SetR_MPrim(0.2);
    // -2 clears the results and the flag, but acts only while the flag is set. The second call
    // finds it cleared, so 0.3 survives.
    item.SetD_NeedSelectionExt(-2);
    EXPECT_FALSE(item.GetNeedSelection());
    EXPECT_EQ(item.GetR_MPrim(), UndefReal);
    item.SetR_MPrim(0.3);
    item.SetD_NeedSelectionExt(-2);
    EXPECT_EQ(item.GetR_MPrim(), 0.3);
}

TEST_F(ProjectItemTest, RoomSymbolsAndAuto)
{
    TTestInstItem item;
    // The word for automatic is trimmed, recognised and stored as no symbol.
    item.SetD_RoomDisplaySymbol(QStringLiteral(" auto. "));
    EXPECT_EQ(item.GetD_RoomDisplaySymbol(), QString());
    item.SetD_RoomDisplaySymbol(QStringLiteral(" 1.07 "));
    // With no calculated room symbol set, the result getter returns the entered one.
    EXPECT_EQ(item.GetR_RoomDisplaySymbol(), QStringLiteral("1.07"));
    EXPECT_EQ(item.GetRoomDisplaySymbol(), QStringLiteral("1.07"));
}

TEST_F(ProjectItemTest, LinksToAnItemThatIsGoneReadAsNone)
{
    TTestInstItem item;
    {
        // The inner scope destroys the owner while item still links to it in two ways. Until then
        // the missing mass flow is taken from the owner, 0.5; afterwards it is undefined again.
        TTestInstItem owner;
        owner.SetR_MPrim(0.5);
        item.SetLinkedInstItem(&owner);
        item.SetSource(&owner);
        EXPECT_EQ(item.GetR_MPrim(), 0.5);
    }
    EXPECT_EQ(item.GetLinkedInstItem(), nullptr);
    EXPECT_EQ(item.GetSource(), nullptr);
    EXPECT_EQ(item.GetR_MPrim(), UndefReal);

    // Two items linked to each other answer instead of recursing.
    TTestInstItem a, b;
    // Both lack values of their own, so a lookup through the link comes back to its start and has
    // to end there with undefined.
    a.SetLinkedInstItem(&b);
    b.SetLinkedInstItem(&a);
    EXPECT_EQ(a.GetR_TmPrim(), UndefReal);
    EXPECT_EQ(a.GetR_MPrim(), UndefReal);
}

TEST_F(ProjectItemTest, InstallationItemsKeepTheirValuesThroughBothForms)
{
    TTestInstItem item;
    item.SetD_DisplaySymbol(QStringLiteral("X"));
    item.SetRiser(3);
    item.SetItemNo(12);
    item.SetD_RoomDisplaySymbol(QStringLiteral("R1"));
    item.SetNoDirectGraphItem(true);
    auto copy = RoundTrip(item);
    EXPECT_EQ(copy->GetD_DisplaySymbol(), QStringLiteral("X"));
    // The flags are compared as a whole, which covers the NoDirectGraphItem setting as well.
    EXPECT_EQ(copy->GetFlags(), item.GetFlags());
    EXPECT_EQ(copy->GetRiser(), 3);
    EXPECT_EQ(copy->GetItemNo(), 12);
    EXPECT_EQ(copy->GetD_RoomDisplaySymbol(), QStringLiteral("R1"));

    item.SetR_MPrim(0.25);
    item.SetR_TsPrim(55);
    TObjectStream stream;
    item.StoreAsResult(stream);
    stream.WriteInteger(0x5EA1);
    stream.SetPosition(0);
    TTestInstItem result;
    result.LoadAsResult(stream);
    EXPECT_EQ(stream.ReadInteger(), 0x5EA1);
    EXPECT_EQ(result.GetR_MPrim(), 0.25);
    EXPECT_EQ(result.GetR_TsPrim(), 55);
    EXPECT_EQ(result.GetItemNo(), 12);
}

// ------------------------------------------------------------------ diameters

class DnItemTest : public ProjectItemTest {
protected:
    // Type keeps to the pipe it is given, so Pipe is declared first; members are initialised in
    // the order of their declaration and destroyed in reverse.
    DnItemTest() : Pipe(10), Type(&Pipe, QStringLiteral("STAHL"))
    {
        // Index 0 is the one pipe type that exists here. The lambda captures the fixture, so it is
        // valid as long as the fixture lives.
        ProjectItemServices().ProjectPipeType = [this](qint32 index) -> TProjectPipeType * {
            return index == 0 ? &Type : nullptr;
        };
    }
    TFakePipe Pipe;
    TFakePipeType Type;
};

TEST_F(DnItemTest, ResultIndicesAreCutToThePipesRows)
{
    TTestDnItem item;
    EXPECT_EQ(item.GetD_PipeType(), UndefInt);
    // With no pipe type entered, the effective one is index 0.
    EXPECT_EQ(item.GetPipeType(), 0);
    EXPECT_EQ(item.GetPipeDisplaySymbol(), QStringLiteral("STAHL"));
    // The pipe has ten rows, so 12 is cut to the last row, 9, with diameter 55. 255 means no
    // diameter and is exempt from the cut, as the end of the test shows.
    item.SetR_DnIndexPrim(12);
    EXPECT_EQ(item.GetR_DnIndexPrim(), 9);
    EXPECT_EQ(item.GetR_DnPrim(), 55);
    EXPECT_NEAR(item.GetR_DoutPrim(), 0.059, 1e-12);
    EXPECT_EQ(item.GetR_DnCatSymbolPrim(), QStringLiteral("R-55"));
    EXPECT_TRUE(item.IsDnFixed());
    item.SetR_DnIndexPrim(255);
    EXPECT_EQ(item.GetR_DnIndexPrim(), 255);
    EXPECT_EQ(item.GetR_DnPrim(), UndefInt);
    EXPECT_EQ(item.GetR_DnStrPrim(), QString());
    EXPECT_EQ(item.GetR_DnV1mPrim(), UndefReal);
}

TEST_F(DnItemTest, EnteredDiametersFindTheirRow)
{
    TTestDnItem item;
    // No row has diameter 37, so the entry gives index 255 and does not count as entered. Diameter
    // 25 is found in row 3.
    item.SetD_DnPrim(37);
    EXPECT_EQ(item.GetD_DnIndexPrim(), 255);
    EXPECT_EQ(item.GetD_DnPrim(), UndefInt);
    EXPECT_FALSE(item.IsDnEntered());

    item.SetD_ForDNPrim(QStringLiteral(" 25 "));
    item.SetD_DnPrim(25);
    EXPECT_EQ(item.GetD_DnIndexPrim(), 3);
    EXPECT_EQ(item.GetDnPrim(), 25);
    EXPECT_EQ(item.GetDnGIndexPrim(), 1);
    EXPECT_TRUE(item.IsDnEntered());
    // Copies the entered row into the result row, which the entry alone does not set.
    item.ApplyEnteredDn();
    EXPECT_EQ(item.GetR_DnIndexPrim(), 3);
    EXPECT_EQ(item.GetR_DnStrPrim(), QStringLiteral("25x2"));

    // Only the entry text is stored; the loaded item works the row out again.
    auto copy = RoundTrip(item);
    EXPECT_EQ(copy->GetD_ForDNPrim(), QStringLiteral("25"));
    EXPECT_EQ(copy->GetR_DnIndexPrim(), 255);
}

TEST_F(DnItemTest, WithoutPipeTypesNothingIsLookedUp)
{
    ProjectItemServices().ProjectPipeType = nullptr;
    TTestDnItem item;
    // Without a pipe there is no row count to cut to, so 12 stays as it is, and the mask allows 31
    // rows.
    item.SetR_DnIndexPrim(12);
    EXPECT_EQ(item.GetR_DnIndexPrim(), 12);
    EXPECT_EQ(item.GetR_DnPrim(), UndefInt);
    EXPECT_EQ(item.GetPipeDisplaySymbol(), QString());
    EXPECT_EQ(item.GetAllowedDnMask(), 0x7FFFFFFF);
}

TEST_F(DnItemTest, RunsOfPipeRunsNarrowTheAllowedDiameters)
{
    TTestDnItem a, b, c;
    // Without a tree the run is the item itself and the mask is the one given.
    bool fixed = true;
    EXPECT_EQ(a.GetRunStart(), &a);
    EXPECT_EQ(a.GetRunDnMaskUp(0xFF, nullptr, fixed), 0xFF);
    EXPECT_FALSE(fixed);

    // a -> b -> c with the diameter of c entered: downstream from a the run takes c's row.
    a.AddNextItem(&b);
    b.SetPredecessor(&a);
    b.AddNextItem(&c);
    c.SetPredecessor(&b);
    c.SetD_ForDNPrim(QStringLiteral("20"));
    c.SetD_DnPrim(20);
    // Bit n of the mask stands for row n. Diameter 20 is row 2, so 0xFF shrinks to 1 << 2 = 0x04,
    // and fixed reports that an entered diameter decided it.
    EXPECT_EQ(a.GetRunDnMaskDown(0xFF, &b, fixed), 0x04);
    EXPECT_TRUE(fixed);
    EXPECT_EQ(c.GetRunDnMaskUp(0xFF, &b, fixed), 0x04);
    EXPECT_TRUE(fixed);
    a.FreeCalcData();
    EXPECT_EQ(a.GetNextItemCount(), 0);
}

// A valve entry that records what it was offered.
class TFakeValveEntry : public TProjectValveEntry {
public:
    bool ChecksFlowRanges() const override { return ChecksFlow; }
    bool SelectsDnDownwards() const override { return Downwards; }
    bool Conn1UsesNominalDn() const override { return Nominal; }
    qint32 ChooseDnIndexForFlow(qint32 index, double flow) const override
    {
        Offered = index;
        Flow = flow;
        return 4;
    }
    qint32 DnIndexFor(qint32 index) const override
    {
        Offered = index;
        return index;
    }
    qint32 IndexOfSizeGroup(qint32 group) const override { return 100 + group; }
    bool ChecksFlow = true, Downwards = false, Nominal = false;
    mutable qint32 Offered = -1;
    mutable double Flow = 0;
};

class TFakeValve : public TProjectValveOnPipe {
public:
    TCustomDatDnInstItem *GetPipeRun() const override { return Run; }
    quint8 GetOwnDnIndex() const override { return Own; }
    TProjectPipe *GetValvePipe() const override { return Pipe; }
    TProjectValveEntry *GetValveEntry() const override { return Entry; }
    TCustomDatDnInstItem *Run = nullptr;
    // 255 means that the valve has no diameter of its own.
    quint8 Own = 255;
    TProjectPipe *Pipe = nullptr;
    TProjectValveEntry *Entry = nullptr;
};

TEST_F(DnItemTest, ValvesOnTheItemChooseTheirDiameter)
{
    TTestDnItem run;
    run.SetR_DnIndexPrim(6);
    run.SetR_MPrim(0.1);
    run.SetR_TsPrim(70);
    TFakeValveEntry entry;
    TFakeValve valve;
    valve.Run = &run;
    valve.Pipe = &Pipe;
    valve.Entry = &entry;

    // By flow: the run's row is offered, or nothing when the entry selects downwards.
    EXPECT_EQ(run.SelectDztDnIndexOnItem(valve, true), 4);
    EXPECT_EQ(entry.Offered, 6);
    EXPECT_NEAR(entry.Flow, run.GetR_QvhPrim(), 1e-12);
    entry.Downwards = true;
    run.SelectDztDnIndexOnItem(valve, true);
    EXPECT_EQ(entry.Offered, 255);
    // Downwards is still set, yet the valve's own row 2 is offered in place of 255.
    valve.Own = 2;
    run.SelectDztDnIndexOnItem(valve, true);
    EXPECT_EQ(entry.Offered, 2);

    // Without the flow check the entry answers for the run's row, in its own sizes when its
    // first connection does not follow the pipe.
    EXPECT_EQ(run.SelectDztDnIndexOnItem(valve, false), 6);
    entry.Nominal = true;
    // 103 is 100 + 3: the run's row 6 belongs to size group 3, and the entry was asked by group
    // instead of by row.
    EXPECT_EQ(run.SelectDztDnIndexOnItem(valve, false), 103);
    // An answer outside a byte is no diameter.
    valve.Entry = nullptr;
    EXPECT_EQ(run.SelectDztDnIndexOnItem(valve, false), 255);
}

} // namespace
