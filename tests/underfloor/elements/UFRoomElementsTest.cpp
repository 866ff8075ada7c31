/*
 * Checks how room-level underfloor heating materials turn room figures into a required amount, and
 * that amount into whole packages and a price. Tests of the need build an element with AddRow or
 * Canister, pass MakeResultItem the room's parameters and a group, and read the row it appended.
 * Tests of the packing skip that step and call CalcPackages on a size row with a need of their
 * own. The adhesive tape depends on order: its need comes from a system board row, which must be
 * in the group before the tape is asked. Some tests set the matched flag beforehand, so that what
 * the call does to it can be seen.
 */
#include "TestSupport.h"
#include "MessageCapture.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFormat.h"
#include "underfloor/elements/CatPlastyfikatorItem.h"
#include "underfloor/elements/CatUFBoardElementItems.h"
#include "underfloor/elements/CatUFRoomElementItems.h"
#include "underfloor/elements/ElementMatSetResults.h"

namespace {

// A group holding one system board row of boards of L × W.
struct TBoardGroup {
    // Board has to stay declared before Group. Members are destroyed in reverse order, so the
    // group's row, whose Link points at a size inside Board, is gone before that size is.
    TCatIzolacjaItem Board;
    TZRGSingleGroupResult Group;
    TBoardGroup(qint32 itemUnit, double count, double length = 1.2, double width = 0.8)
    {
        auto *size = static_cast<TIzolacjaSizeItem *>(Board.InsertSize(0));
        size->SetD_L(length);
        size->SetD_W(width);
        // The tape's need is derived from this row: Typ marks it as a system board, ItemUnit says
        // whether CountRequired means boards or square metres, and Link leads to the size with the
        // board's length and width.
        auto row = std::make_unique<TElementMatSetResultItem>();
        row->Typ = TCatIzolacjaItem::KTyp;
        row->Link = size;
        row->ItemUnit = itemUnit;
        row->CountRequired = count;
        Group.AddRow(std::move(row));
    }
};

// Appends by inserting at the current row count, so rows keep the order of the calls, which
// matters where the first row is the one taken. The cast is unchecked: Row must be the row class
// that the element creates, or a base of it.
template <class Row> Row *AddRow(TCustomCatElementMatWithSizesItem &element, double length, const char *order = "R")
{
    auto *row = static_cast<Row *>(element.InsertSize(element.GetSizeCount()));
    row->SetD_L(length);
    row->SetCatSymbol(QString::fromLatin1(order));
    return row;
}

// Treats the room as a square, so one area fixes both other figures: 16 m2 gives a side of 4 m and
// a perimeter of 16 m. Tests that need another perimeter overwrite RoomPerimeter afterwards.
TElementMatSetSelectionParams Room(double area, qint32 coils = 0)
{
    TElementMatSetSelectionParams params;
    params.Area = area;
    params.RoomPerimeter = 4 * std::sqrt(area);
    params.ActiveCoilCount = coils;
    return params;
}

// ------------------------------------------------------------------ adhesive tape

TEST(UFAdhesiveTapeTest, NeedFollowsTheSystemBoardsOfTheGroup)
{
    // The need is the number of boards times length plus width. 12 boards of 1.2 × 0.8 give 12 ×
    // 2.0 = 24 m, and 12.9 pieces still count as 12 boards. With square metres the board count is
    // derived first: 9.6 / (1.0 × 0.6) = 16 boards, times 1.6 m = 25.6 m.
    const struct {
        qint32 itemUnit;
        double count, length, width, need;
    } cases[] = {
        {UFUnit::Pieces, 12, 1.2, 0.8, 24},
        {UFUnit::Pieces, 12.9, 1.2, 0.8, 24},
        // 10.3 m2 are 10.73 boards: 11.
        {UFUnit::M2, 10.3, 1.2, 0.8, 22},
        {UFUnit::M2, 9.6, 1.0, 0.6, 25.6},
        // A board without an area cannot be counted: nothing, not a division by 0.
        {UFUnit::M2, 10.3, 1.2, UndefReal, 0},
        {UFUnit::M2, 10.3, 0, 0.8, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.itemUnit << " " << c.count << " " << c.width);
        TMessageCapture boxes;
        TBoardGroup boards(c.itemUnit, c.count, c.length, c.width);
        TCatTasmaKlejacaItem tape;
        // The element is switched to pieces on purpose: the result row must come out in metres all
        // the same.
        tape.SetD_ItemUnit(UFUnit::Pieces);
        TTasmaKlejacaSizeItem *roll = AddRow<TTasmaKlejacaSizeItem>(tape, 50, "T50");
        EXPECT_EQ(tape.MakeResultItem(Room(10), &boards.Group), roll);
        EXPECT_TRUE(tape.GetMatched());
        ASSERT_EQ(boards.Group.GetRowCount(), 2);
        // Row 0 is the board row that TBoardGroup put in, so the tape's own row is the second one.
        const TElementMatSetResultItem &row = *boards.Group.GetRow(1);
        EXPECT_DOUBLE_EQ(row.CountRequired, c.need);
        // Tape is always counted in metres.
        EXPECT_EQ(row.ItemUnit, UFUnit::M);
        EXPECT_EQ(row.Typ, 6);
        EXPECT_EQ(row.TypCaption, QStringLiteral("Klebeband"));
        EXPECT_EQ(row.CatNumber, QStringLiteral("T50"));
        EXPECT_EQ(row.Link, roll);
    }
}

TEST(UFAdhesiveTapeTest, WithoutABoardRowOrARowNothingIsAdded)
{
    TCatTasmaKlejacaItem tape;
    TZRGSingleGroupResult group;
    // No rows: not matched.
    tape.SetMatched(true);
    EXPECT_EQ(tape.MakeResultItem(Room(10), &group), nullptr);
    EXPECT_FALSE(tape.GetMatched());
    AddRow<TTasmaKlejacaSizeItem>(tape, 50);
    // A row but no system board in the group, or no group at all.
    for (TZRGSingleGroupResult *g : {&group, static_cast<TZRGSingleGroupResult *>(nullptr)}) {
        // The flag is raised again in each round, otherwise the false left by the first group
        // would hide a null group that leaves it untouched.
        tape.SetMatched(true);
        tape.MakeResultItem(Room(10), g);
        EXPECT_FALSE(tape.GetMatched());
    }
    EXPECT_EQ(group.GetRowCount(), 0);
    // Another kind's row is no system board.
    auto foil = std::make_unique<TElementMatSetResultItem>();
    // The foil row carries a usable count of 20, so it is the row's type alone that keeps the tape
    // from being counted.
    foil->Typ = 11;
    foil->CountRequired = 20;
    group.AddRow(std::move(foil));
    tape.MakeResultItem(Room(10), &group);
    EXPECT_FALSE(tape.GetMatched());
    EXPECT_EQ(group.GetRowCount(), 1);
}

// Rule R: rolls of L, the price one of a package.
TEST(UFAdhesiveTapeTest, RollsArePricedPerPackage)
{
    // With equal units a package holds pieces × length metres: a need of 130 m with 2 × 50 m a
    // package takes 2 packages, delivers 200 m and costs 2 × 3.5 = 7. By pieces, 120 / 25 = 4.8
    // becomes 5 rolls, and 5 rolls at 4 a package take 2 packages, 200 m. An undefined piece count
    // works as one roll a package, so 51 m need 2 packages of 50 m. A need that fills the package
    // exactly, such as 50 m or 100 m, must not open another one.
    const struct {
        qint32 packageUnit;
        double pieces, length, price, need, packages, delivered, total;
    } cases[] = {
        // Units equal: a package holds n rolls.
        {UFUnit::M, 1, 50, 3.5, 22, 1, 50, 3.5},
        {UFUnit::M, 1, 50, 3.5, 50, 1, 50, 3.5},
        {UFUnit::M, 2, 50, 3.5, 130, 2, 200, 7},
        {UFUnit::M, UndefReal, 50, 3.5, 51, 2, 100, 7},
        // By pieces: whole rolls first.
        {UFUnit::Pieces, 4, 25, 2, 120, 2, 200, 4},
        {UFUnit::Pieces, 4, 25, 2, 100, 1, 100, 2},
        // Neither: one package, nothing delivered, still priced.
        {UFUnit::Kg, 4, 25, 2, 120, 1, 0, 2},
        {UFUnit::M, 1, 50, UndefReal, 22, 1, 50, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.packageUnit << " " << c.need);
        TCatTasmaKlejacaItem tape;
        // The item unit is left at the kind's default, metres, so M is the "units equal" case,
        // Pieces goes by whole rolls and Kg fits neither.
        tape.SetD_PackageUnit(c.packageUnit);
        TTasmaKlejacaSizeItem *roll = AddRow<TTasmaKlejacaSizeItem>(tape, c.length);
        roll->SetPiecesInPackage(c.pieces);
        roll->SetPrice(c.price);
        TElementMatSetResultItem row;
        // The row is both the object called and the instance whose price, units and pack size are
        // read.
        roll->CalcPackages(roll, row, c.need);
        EXPECT_EQ(row.PackagesCalculated, c.packages);
        EXPECT_DOUBLE_EQ(row.CountCalculated, c.delivered);
        // An undefined price is turned into 0 in the result row, so that the totals stay ordinary
        // numbers.
        EXPECT_EQ(row.ItemPrice, IsUndefinedReal(c.price) ? 0 : c.price);
        EXPECT_DOUBLE_EQ(row.TotalPrice, c.total);
        // Because the price is that of a package, the total by required count equals the full
        // total here; it does not shrink to the share of the package that is really used.
        EXPECT_DOUBLE_EQ(row.TotalPriceByCountRequired, c.total);
    }
}

TEST(UFAdhesiveTapeTest, RollsWithoutALengthGiveOnePackageAndAWarning)
{
    // Both packing paths work with the roll length, so each is tried with zero, a negative and an
    // undefined length. The single package is still priced at 3, while the delivered count stays
    // 0.
    for (qint32 packageUnit : {UFUnit::M, UFUnit::Pieces})
        for (double length : {0.0, -5.0, UndefReal}) {
            SCOPED_TRACE(testing::Message() << packageUnit << " " << length);
            // A new capture for every round keeps the count of one message per calculation exact.
            TMessageCapture boxes;
            TCatTasmaKlejacaItem tape;
            tape.SetSymbol(QStringLiteral("BAND"));
            tape.SetD_PackageUnit(packageUnit);
            TTasmaKlejacaSizeItem *roll = AddRow<TTasmaKlejacaSizeItem>(tape, length);
            roll->SetPrice(3);
            TElementMatSetResultItem row;
            roll->CalcPackages(roll, row, 22);
            EXPECT_EQ(row.PackagesCalculated, 1);
            EXPECT_EQ(row.CountCalculated, 0);
            EXPECT_EQ(row.TotalPrice, 3);
            ASSERT_EQ(boxes.Requests.size(), 1);
            // Only the last six digits of the message number are compared; whatever stands above
            // them is left open.
            EXPECT_EQ(boxes.Requests[0].Number % 1000000, 199472);
            EXPECT_TRUE(boxes.Requests[0].Text.contains(QStringLiteral("BAND")));
        }
}

// ------------------------------------------------------------------ room kinds

TEST(UFRoomStripsTest, EdgeStripAndFoamRollFollowThePerimeter)
{
    TCatTasmaBrzegowaItem strip;
    TCatWalekPiankiPEItem foam;
    TZRGSingleGroupResult group;
    // Without size rows there is nothing to link a result to, so the call returns null and leaves
    // the element unmatched.
    EXPECT_EQ(strip.MakeResultItem(Room(16), &group), nullptr);
    EXPECT_FALSE(strip.GetMatched());
    // Both strip rows could serve the room; the expected S25 shows that the first row is taken,
    // not the one with the longest roll.
    AddRow<TTasmaBrzegowaSizeItem>(strip, 25, "S25");
    AddRow<TTasmaBrzegowaSizeItem>(strip, 50, "S50");
    AddRow<TWalekPiankiPESizeItem>(foam, 10, "F10");
    TElementMatSetSelectionParams params = Room(16);
    ASSERT_TRUE(strip.MakeResultItem(params, &group));
    // Only the perimeter is changed while the area stays 16, so the foam's 12.3456 can come from
    // RoomPerimeter alone.
    params.RoomPerimeter = 12.3456;
    ASSERT_TRUE(foam.MakeResultItem(params, &group));
    ASSERT_EQ(group.GetRowCount(), 2);
    EXPECT_EQ(group.GetRow(0)->CountRequired, 16);
    EXPECT_EQ(group.GetRow(0)->CatNumber, QStringLiteral("S25"));
    EXPECT_EQ(group.GetRow(0)->ItemUnit, UFUnit::M);
    // The foam roll's need is not rounded.
    EXPECT_EQ(group.GetRow(1)->CountRequired, 12.3456);
    EXPECT_TRUE(strip.GetMatched() && foam.GetMatched());
}

TEST(UFRoomStripsTest, JointKindsCountTheRoomSideOncePerJoint)
{
    // The need is the room side times the number of joints, which is one less than the coils but
    // at least one. 25 m2 with 3 coils give 5 × 2 = 10 m, and with one coil or none still 5 m. The
    // side is rounded to two decimals in the last case: the root of 10 m2 is 3.1623, expected as
    // 3.16.
    const struct {
        double area;
        qint32 coils;
        double need;
    } cases[] = {{25, 3, 10}, {25, 1, 5}, {25, 0, 5}, {16, 3, 8}, {16, 1, 4}, {10, 2, 3.16}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.area << " " << c.coils);
        TCatProfilDylatacyjnyItem profile;
        TCatTasmaIzolacyjnaDoProfiluItem tape;
        // The profile is counted in metres whatever its item unit.
        profile.SetD_ItemUnit(UFUnit::Pieces);
        AddRow<TProfilDylatacyjnySizeItem>(profile, 2);
        AddRow<TTasmaIzolacyjnaDoProfiluSizeItem>(tape, 25);
        TZRGSingleGroupResult group;
        ASSERT_TRUE(profile.MakeResultItem(Room(c.area, c.coils), &group));
        ASSERT_TRUE(tape.MakeResultItem(Room(c.area, c.coils), &group));
        // Both kinds write into the same group in call order, so row 0 is the profile and row 1
        // its insulating tape; the two must agree on the need.
        ASSERT_EQ(group.GetRowCount(), 2);
        EXPECT_DOUBLE_EQ(group.GetRow(0)->CountRequired, c.need);
        EXPECT_EQ(group.GetRow(0)->ItemUnit, UFUnit::M);
        EXPECT_DOUBLE_EQ(group.GetRow(1)->CountRequired, c.need);
        EXPECT_EQ(group.GetRow(1)->Typ, 21);
    }
}

// Rule U with pieces of the roll length.
TEST(UFRoomStripsTest, RollsSoldByPiecesArePackedWhole)
{
    // Whole rolls come first, then whole packages. 101 m / 25 m = 4.04 makes 5 rolls, which need 2
    // packages of 4 and deliver 200 m. An undefined or zero piece count works as one roll a
    // package. 21.6 / 2.4 has to stay at 9 rolls: rounding up a quotient that ends a hair above 9
    // would sell a tenth.
    const struct {
        double length, pieces, need, packages, delivered;
    } cases[] = {
        {25, 4, 60, 1, 100},
        {25, 4, 101, 2, 200},
        {25, UndefReal, 8, 1, 25},
        {25, 0, 8, 1, 25},
        {2.4, 1, 21.6, 9, 21.6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pieces << " " << c.need);
        TCatTasmaBrzegowaItem strip;
        strip.SetD_PackageUnit(UFUnit::Pieces);
        TTasmaBrzegowaSizeItem *roll = AddRow<TTasmaBrzegowaSizeItem>(strip, c.length);
        roll->SetPiecesInPackage(c.pieces);
        TElementMatSetResultItem row;
        roll->CalcPackages(roll, row, c.need);
        EXPECT_EQ(row.PackagesCalculated, c.packages);
        EXPECT_DOUBLE_EQ(row.CountCalculated, c.delivered);
    }
}

TEST(UFRoomStripsTest, UnitDefaultsOfTheKinds)
{
    // Besides the type number, each kind brings its own default for the usage unit, while item
    // unit and size unit are metres throughout. The defaults only fill in for unset values, so the
    // units set inside the loop must win over them.
    const struct {
        std::unique_ptr<TCustomCatElementMatItem> element;
        qint32 typ, item, usage;
    } cases[] = {
        {std::make_unique<TCatTasmaKlejacaItem>(), 6, UFUnit::M, 4},
        {std::make_unique<TCatTasmaBrzegowaItem>(), 12, UFUnit::M, 10},
        {std::make_unique<TCatProfilDylatacyjnyItem>(), 14, UFUnit::M, 2},
        {std::make_unique<TCatTasmaIzolacyjnaDoProfiluItem>(), 21, UFUnit::M, 10},
        {std::make_unique<TCatWalekPiankiPEItem>(), 24, UFUnit::M, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typ);
        EXPECT_EQ(c.element->GetTyp(), c.typ);
        EXPECT_EQ(c.element->GetItemUnit(), c.item);
        EXPECT_EQ(c.element->GetUsageUnit(), c.usage);
        EXPECT_EQ(c.element->GetUnitSize(), UFUnit::M);
        c.element->SetD_UsageUnit(13);
        c.element->SetD_UnitSize(UFUnit::Mm);
        EXPECT_EQ(c.element->GetUsageUnit(), 13);
        EXPECT_EQ(c.element->GetUnitSize(), UFUnit::Mm);
    }
}

TEST(UFRoomStripsTest, SizeTextsAndUniqueSymbols)
{
    // The decimal separator is shared by the whole program. It is fixed to a point for the literal
    // texts below and put back at the end, since later tests would otherwise format with it.
    const QChar saved = DecimalSeparator();
    SetDecimalSeparator(QLatin1Char('.'));
    TCatTasmaKlejacaItem tape;
    TCatTasmaBrzegowaItem strip;
    TCatProfilDylatacyjnyItem profile;
    tape.SetSymbol(QStringLiteral("T"));
    strip.SetSymbol(QStringLiteral("S"));
    profile.SetSymbol(QStringLiteral("P"));
    AddRow<TTasmaKlejacaSizeItem>(tape, 0.5);
    for (auto *element : {static_cast<TCustomCatElementMatWithSizesItem *>(&strip),
                          static_cast<TCustomCatElementMatWithSizesItem *>(&profile)}) {
        // Strip and profile rows are handled through their common base, because only the length
        // and the height H are set.
        auto *row = AddRow<TCustomUFStripSizeItem>(*element, 0.5);
        row->SetD_H(0.15);
    }
    // The strip shows height × length and the profile length × height, although both rows hold the
    // same values. 0.15 m becomes 15.00 in centimetres and 150 in millimetres: metres and
    // centimetres get two decimals, millimetres none. A unit that is no length, such as square
    // metres, gives an empty text.
    const struct {
        qint32 unit;
        const char *tape, *strip, *profile;
    } cases[] = {
        {UFUnit::M, "0.50", "0.15×0.50", "0.50×0.15"},
        {UFUnit::Cm, "50.00", "15.00×50.00", "50.00×15.00"},
        {UFUnit::Mm, "500", "150×500", "500×150"},
        {UFUnit::M2, "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        for (TCustomCatElementMatItem *e : {static_cast<TCustomCatElementMatItem *>(&tape),
                                            static_cast<TCustomCatElementMatItem *>(&strip),
                                            static_cast<TCustomCatElementMatItem *>(&profile)})
            e->SetD_UnitSize(c.unit);
        EXPECT_EQ(tape.GetSize(0)->GetSize(), QString::fromUtf8(c.tape));
        EXPECT_EQ(strip.GetSize(0)->GetSize(), QString::fromUtf8(c.strip));
        EXPECT_EQ(profile.GetSize(0)->GetSize(), QString::fromUtf8(c.profile));
    }
    // An undefined dimension shows nothing; an entered size wins.
    static_cast<TCustomUFStripSizeItem *>(strip.GetSize(0))->SetD_H(UndefReal);
    strip.SetD_UnitSize(UFUnit::M);
    EXPECT_EQ(strip.GetSize(0)->GetSize(), QString());
    strip.GetSize(0)->SetD_Size(QStringLiteral("breit"));
    EXPECT_EQ(strip.GetSize(0)->GetSize(), QStringLiteral("breit"));

    // The key is built from the plain value, "0.5", and not from the formatted "0.50", so it does
    // not change with the size unit.
    EXPECT_EQ(tape.GetSize(0)->GetUniqueSymbol(), tape.GetUniqueSymbol() + QStringLiteral("0.5"));
    EXPECT_EQ(profile.GetSize(0)->GetUniqueSymbol(), profile.GetUniqueSymbol() + QStringLiteral("0.5/0.15"));
    // The row's description and units are its element's.
    strip.SetDescription(QStringLiteral("Randband"));
    strip.GetSize(0)->SetD_Description(QStringLiteral("eigene"));
    // The value set on the row itself is ignored when it is read through GetItemUnit: the strip's
    // metres still come back.
    strip.GetSize(0)->SetD_ItemUnit(UFUnit::Kg);
    EXPECT_EQ(strip.GetSize(0)->GetDescription(), QStringLiteral("Randband"));
    EXPECT_EQ(strip.GetSize(0)->GetItemUnit(), UFUnit::M);
    SetDecimalSeparator(saved);
}

// ------------------------------------------------------------------ plasticiser

TPlastyfikatorSizeItem *Canister(TCatPlastyfikatorItem &element, qint32 usageUnit, double perUnit)
{
    // The canister starts with a mass of 10 and a volume of 0, so its size is 10 unless a test
    // changes either. The usage unit may be undefined, which makes the row fall back on its
    // element.
    auto *row = static_cast<TPlastyfikatorSizeItem *>(element.InsertSize(element.GetSizeCount()));
    row->SetD_UsageUnit(usageUnit);
    row->SetD_UsageUnitsCount(perUnit);
    row->SetD_M(10);
    row->SetD_V(0);
    return row;
}

TEST(UFPlasticiserTest, NothingAtAllWhenTheScreedNeedsNone)
{
    TCatPlastyfikatorItem plasticiser;
    Canister(plasticiser, 5, 1.5);
    TElementMatSetSelectionParams params;
    params.ScreedVolume = 3.2;
    TZRGSingleGroupResult group;
    // Without a need for plasticiser the call returns before it touches anything, so the flag must
    // come back as it was set, whether true or false.
    for (bool matched : {true, false}) {
        plasticiser.SetMatched(matched);
        EXPECT_EQ(plasticiser.MakeResultItem(params, &group), nullptr);
        EXPECT_EQ(plasticiser.GetMatched(), matched);
    }
    EXPECT_EQ(group.GetRowCount(), 0);
    params.NeedPlastyfikator = true;
    TCatPlastyfikatorItem empty;
    // Once plasticiser is needed, an element without rows behaves differently from the case above:
    // it clears the flag.
    empty.SetMatched(true);
    EXPECT_EQ(empty.MakeResultItem(params, &group), nullptr);
    EXPECT_FALSE(empty.GetMatched());
}

TEST(UFPlasticiserTest, NeedByVolumeOrAreaOfTheRowsUsageUnit)
{
    // Usage units 5 and 7 multiply by the screed volume, 3.2 × 1.5 = 4.8, while 6 and 8 multiply
    // by the area, 64 × 0.2 = 12.8. Any other unit tried here, or an undefined amount per unit,
    // gives 0, yet the row is still added and the element counts as matched.
    const struct {
        qint32 usageUnit;
        double perUnit, need;
    } cases[] = {
        {5, 1.5, 4.8}, {7, 1.5, 4.8}, {6, 0.2, 12.8}, {8, 0.2, 12.8}, {1, 2, 0}, {8, UndefReal, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.usageUnit);
        TCatPlastyfikatorItem plasticiser;
        Canister(plasticiser, c.usageUnit, c.perUnit);
        TElementMatSetSelectionParams params;
        params.NeedPlastyfikator = true;
        params.ScreedVolume = 3.2;
        params.Area = 64;
        TZRGSingleGroupResult group;
        ASSERT_TRUE(plasticiser.MakeResultItem(params, &group));
        EXPECT_TRUE(plasticiser.GetMatched());
        ASSERT_EQ(group.GetRowCount(), 1);
        EXPECT_DOUBLE_EQ(group.GetRow(0)->CountRequired, c.need);
        EXPECT_EQ(group.GetRow(0)->Typ, 3);
    }
}

TEST(UFPlasticiserTest, TheRowDecidesItsUnits)
{
    TCatPlastyfikatorItem plasticiser;
    TPlastyfikatorSizeItem *row = Canister(plasticiser, UndefInt, 0.2);
    // The element's cubic metres must not reach the row: its item, size and package units all
    // answer kg as long as the row has none of its own.
    plasticiser.SetD_ItemUnit(UFUnit::M3);
    EXPECT_EQ(row->GetItemUnit(), UFUnit::Kg);
    EXPECT_EQ(row->GetUnitSize(), UFUnit::Kg);
    EXPECT_EQ(row->GetPackageUnit(), UFUnit::Kg);
    EXPECT_EQ(row->GetUsageUnit(), 8);
    // The usage unit is looked up in steps: the row's own value, then the element's, then 8. The
    // three expectations peel these off from the last to the first.
    plasticiser.SetD_UsageUnit(6);
    EXPECT_EQ(row->GetUsageUnit(), 6);
    row->SetD_UsageUnit(5);
    EXPECT_EQ(row->SizeUsageUnit(), 5);
    // The size unit follows the row's item unit until it is given a value itself.
    row->SetD_ItemUnit(UFUnit::Pieces);
    EXPECT_EQ(row->GetUnitSize(), UFUnit::Pieces);
    row->SetD_UnitSize(UFUnit::M);
    EXPECT_EQ(row->GetUnitSize(), UFUnit::M);

    // The result row is in the row's item unit, kg without one.
    row->SetD_ItemUnit(UndefInt);
    TElementMatSetSelectionParams params;
    params.NeedPlastyfikator = true;
    params.ScreedVolume = 2;
    TZRGSingleGroupResult group;
    ASSERT_TRUE(plasticiser.MakeResultItem(params, &group));
    EXPECT_EQ(group.GetRow(0)->ItemUnit, UFUnit::Kg);
}

// Rule M: pieces of M + V when packed by pieces.
TEST(UFPlasticiserTest, CanistersOfTheirMassOrVolume)
{
    // Mass and volume are added up, an undefined one counting as 0. 25 / 10 = 2.5 makes 3
    // canisters with 30 delivered, and 0.012 / 0.005 = 2.4 makes 3 with 0.015. When the sum is 0
    // there is nothing to divide by, hence the fixed single package.
    const struct {
        double m, v, need, packages, delivered;
        bool warned;
    } cases[] = {
        {10, 0, 4.8, 1, 10, false},
        {10, 0, 25, 3, 30, false},
        // Only one of the two given: that one counts.
        {10, UndefReal, 25, 3, 30, false},
        {UndefReal, 0.005, 0.012, 3, 0.015, false},
        // No size: one package, nothing delivered, a warning instead of an endless count.
        {0, 0, 4.8, 1, 0, true},
        {UndefReal, UndefReal, 4.8, 1, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.m << " " << c.v);
        TMessageCapture boxes;
        TCatPlastyfikatorItem plasticiser;
        TPlastyfikatorSizeItem *row = Canister(plasticiser, 5, 1.5);
        row->SetD_M(c.m);
        row->SetD_V(c.v);
        // Item and package unit have to differ for the canister's size to enter the count at all.
        row->SetD_ItemUnit(UFUnit::Kg);
        row->SetD_PackageUnit(UFUnit::Pieces);
        row->SetPiecesInPackage(1);
        TElementMatSetResultItem result;
        row->CalcPackages(row, result, c.need);
        EXPECT_EQ(result.PackagesCalculated, c.packages);
        EXPECT_NEAR(result.CountCalculated, c.delivered, 1e-12);
        EXPECT_EQ(boxes.Requests.size(), c.warned ? 1 : 0);
    }
    // Packed in its own unit: by pieces per package.
    TCatPlastyfikatorItem plasticiser;
    TPlastyfikatorSizeItem *row = Canister(plasticiser, 5, 1.5);
    // Both units are kg here by default, so the mass of 10 plays no part: 12 / 5 = 2.4 makes 3
    // packages, which deliver 15.
    row->SetPiecesInPackage(5);
    TElementMatSetResultItem result;
    row->CalcPackages(row, result, 12);
    EXPECT_EQ(result.PackagesCalculated, 3);
    EXPECT_EQ(result.CountCalculated, 15);
}

TEST(UFPlasticiserTest, SizeTextUniqueSymbolAndEmptiness)
{
    TCatPlastyfikatorItem plasticiser;
    plasticiser.SetSymbol(QStringLiteral("V"));
    plasticiser.SetDescription(QStringLiteral("Verflüssiger"));
    TPlastyfikatorSizeItem *row = Canister(plasticiser, 5, 1.5);
    // The text is blank only when mass and volume are both undefined; a single defined 0 still
    // shows as 0, and an entered text replaces the numbers.
    EXPECT_EQ(row->GetSize(), FloatToGeneral(10));
    row->SetD_M(UndefReal);
    EXPECT_EQ(row->GetSize(), FloatToGeneral(0));
    row->SetD_V(UndefReal);
    EXPECT_EQ(row->GetSize(), QString());
    row->SetD_Size(QStringLiteral("10 l"));
    EXPECT_EQ(row->GetSize(), QStringLiteral("10 l"));
    row->SetD_M(25);
    row->SetD_V(0.02);
    // The key joins mass and volume and takes no notice of the entered size "10 l", which is still
    // set at this point.
    EXPECT_EQ(row->GetUniqueSymbol(), plasticiser.GetUniqueSymbol() + FloatToGeneral(25) + QLatin1Char('/') +
                                          FloatToGeneral(0.02));
    row->SetD_Description(QStringLiteral("eigene"));
    EXPECT_EQ(row->GetDescription(), plasticiser.GetDescription());

    TPlastyfikatorSizeItem blank;
    EXPECT_TRUE(blank.IsEmpty());
    blank.SetD_V(0.01);
    EXPECT_FALSE(blank.IsEmpty());
}

} // namespace
