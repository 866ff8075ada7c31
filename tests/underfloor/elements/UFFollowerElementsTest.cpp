/*
 * Checks how follower elements of an underfloor system choose a size row, work out the need and
 * write result rows, and how ten element kinds survive streams and copies. Small helpers build
 * elements, coil parameters and group rows; the tests pass these to ChooseSize or MakeResultItem
 * and read the group and the matched flag back. Order matters for the foil pin and the universal
 * element, whose need can depend on a row already in the group. The stream tests share EveryKind,
 * whose rows are entered in reverse so that a sorted copy differs from the entered order. Tests
 * that compare decimal texts set the global separator first and put the old one back.
 */
#include "TestSupport.h"
#include "MessageCapture.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextFormat.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/elements/CatPlastyfikatorItem.h"
#include "underfloor/elements/CatUFBoardElementItems.h"
#include "underfloor/elements/CatUFFollowerElementItems.h"
#include "underfloor/elements/CatUFPipeGuideElementItems.h"
#include "underfloor/elements/CatUFRoomElementItems.h"
#include "underfloor/elements/ElementMatSetResults.h"
#include "underfloor/systems/CatUFSystemItem.h"

#include <QFile>

namespace {

// One diameter range for ByDiameter: the catalogue symbol that identifies the row in the
// expectations, and its limits in metres. UndefReal as a limit stands for an open end.
struct TRange {
    const char *Order;
    double DnzMin, DnzMax;
};

// Builds an element with one size row per range. Row must be the size class that Element itself
// creates, because the cast of the inserted row is unchecked.
template <class Element, class Row> std::unique_ptr<Element> ByDiameter(std::initializer_list<TRange> ranges)
{
    auto element = std::make_unique<Element>();
    element->SetSymbol(QStringLiteral("E"));
    for (const TRange &r : ranges) {
        // Inserting at the current count appends, so rows keep the order of the list. The tests
        // rely on this when they read GetSizeItem(0) or expect the last of two equal ranges.
        auto *row = static_cast<Row *>(element->InsertSize(element->GetSizeCount()));
        row->SetCatSymbol(QString::fromLatin1(r.Order));
        row->SetD_DnzMin(r.DnzMin);
        row->SetD_DnzMax(r.DnzMax);
    }
    return element;
}

// Parameters of one request: pipe diameter in metres, active coils and area in m2. Fields not set
// here keep their defaults.
TElementMatSetSelectionParams Coil(double dnz, qint32 coils = 1, double area = 25)
{
    TElementMatSetSelectionParams params;
    params.PipeDnz = dnz;
    params.ActiveCoilCount = coils;
    params.Area = area;
    return params;
}

// Turns no choice into an empty text, so one comparison covers both outcomes: a null QString
// equals the empty string expected for an unmatched diameter.
QString Taken(IElementSizeItem *row) { return row ? row->SizeCatSymbol() : QString(); }

// A result row of another kind in a group.
TElementMatSetResultItem *AddKindRow(TElementMatSetSingleGroupResult &group, qint32 typ, qint32 itemUnit, double count,
                                     IElementSizeItem *link = nullptr)
{
    // The row is filled before the group takes it. After the move the local pointer is null, so
    // the address returned is read from the end of the group, which goes on owning the row.
    auto row = std::make_unique<TElementMatSetResultItem>();
    row->Typ = typ;
    row->ItemUnit = itemUnit;
    row->CountRequired = count;
    row->Link = link;
    group.AddRow(std::move(row));
    return group.Rows.back().get();
}

// ------------------------------------------------------------------ conduit and pipe guide

TEST(UFPipeGuideTest, NarrowestFittingRangeWinsWithoutTolerance)
{
    // Both limits belong to the range: 0.016 still takes NARROW and 0.014 takes WIDE. At 0.017
    // both fit and the 2 mm range beats the 6 mm one. At 0.019 only WIDE is left, and 0.0200001
    // already fits nothing.
    const struct {
        double dnz;
        const char *taken;
    } cases[] = {
        {0.017, "NARROW"}, {0.016, "NARROW"}, {0.019, "WIDE"}, {0.014, "WIDE"}, {0.025, ""}, {0.0200001, ""},
    };
    // OPEN starts at 0.010 and has no upper limit, yet it is never taken, not even for 0.025. A
    // row with an undefined limit is thus no catch-all.
    auto conduit = ByDiameter<TCatPeszelItem, TPeszelSizeItem>(
        {{"WIDE", 0.014, 0.020}, {"NARROW", 0.016, 0.018}, {"OPEN", 0.010, UndefReal}});
    auto guide = ByDiameter<TCatProwadnicaRuryItem, TProwadnicaRurySizeItem>(
        {{"WIDE", 0.014, 0.020}, {"NARROW", 0.016, 0.018}, {"OPEN", 0.010, UndefReal}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dnz);
        EXPECT_EQ(Taken(conduit->ChooseSize(Coil(c.dnz))), QString::fromLatin1(c.taken));
        EXPECT_EQ(Taken(guide->ChooseSize(Coil(c.dnz))), QString::fromLatin1(c.taken));
        // A fresh group for each case, so the row count is that of this one request.
        TZRGSingleGroupResult group;
        conduit->MakeResultItem(Coil(c.dnz), &group);
        // The same conduit serves all cases in turn, so this also checks that an earlier match is
        // cleared: after 0.014 matched, 0.025 must set the flag back to false. A non-empty
        // expected symbol means a match.
        EXPECT_EQ(conduit->GetMatched(), *c.taken != 0);
        EXPECT_EQ(group.GetRowCount(), *c.taken ? 1 : 0);
    }
    // Of equal ranges the last.
    auto twins = ByDiameter<TCatPeszelItem, TPeszelSizeItem>({{"FIRST", 0.014, 0.020}, {"LAST", 0.014, 0.020}});
    // On a tie in width the later row replaces the earlier one, so the order of entry decides.
    EXPECT_EQ(Taken(twins->ChooseSize(Coil(0.017))), QStringLiteral("LAST"));
}

TEST(UFPipeGuideTest, ConduitIsTwoPerCoilWhateverTheCoilsOfTheRoom)
{
    // The parameters say three coils on every call, but each call adds a row of 2. Multiplying by
    // the coil count inside the element as well would give 18 instead of 6.
    auto conduit = ByDiameter<TCatPeszelItem, TPeszelSizeItem>({{"P", 0.014, 0.020}});
    conduit->GetSizeItem(0)->SetPiecesInPackage(50);
    TZRGSingleGroupResult group;
    // The coil pass asks once for each of three coils.
    for (int coil = 0; coil < 3; ++coil)
        ASSERT_TRUE(conduit->MakeResultItem(Coil(0.017, 3), &group));
    ASSERT_EQ(group.GetRowCount(), 3);
    for (const auto &row : group.Rows) {
        EXPECT_EQ(row->CountRequired, 2);
        EXPECT_EQ(row->ItemUnit, UFUnit::M);
        EXPECT_TRUE(row->Size.isEmpty());
    }
    // Merging adds up the three needs, 2 + 2 + 2 = 6, and the packages follow from the sum: one
    // package of 50 covers it, so the calculated count is 50 and not 150.
    MergeGroupRows(group);
    ASSERT_EQ(group.GetRowCount(), 1);
    EXPECT_EQ(group.GetRow(0)->CountRequired, 6);
    EXPECT_EQ(group.GetRow(0)->PackagesCalculated, 1);
    EXPECT_EQ(group.GetRow(0)->CountCalculated, 50);
}

TEST(UFPipeGuideTest, GuideListsSixSpacingsWhenChosenAndCountsItsUsage)
{
    const QChar saved = DecimalSeparator();
    // A comma here tells two kinds of text apart: the spacing texts below keep their point, while
    // the size text of the result row follows the separator.
    SetDecimalSeparator(QLatin1Char(','));
    auto guide = ByDiameter<TCatProwadnicaRuryItem, TProwadnicaRurySizeItem>({{"G", 0.014, 0.020}});
    TProwadnicaRurySizeItem *row = guide->GetSizeItem(0);
    row->SetD_UsageUnitsCount(2);
    row->SetPiecesInPackage(10);
    // A marker entry. It must survive the request that finds no size and be gone after the one
    // that does, which shows that the list is replaced on a match and not extended.
    guide->AddSpacingText(QStringLiteral("0.999"));
    TZRGSingleGroupResult group;
    // No row fits 0.025, so the result is null, and the spacing list and the group are left as
    // they were.
    EXPECT_EQ(guide->MakeResultItem(Coil(0.025), &group), nullptr);
    EXPECT_EQ(guide->GetSpacingTexts(), QStringList{QStringLiteral("0.999")});
    EXPECT_FALSE(guide->GetMatched());
    ASSERT_EQ(guide->MakeResultItem(Coil(0.017), &group), row);
    EXPECT_EQ(guide->GetSpacingTexts(),
              (QStringList{QStringLiteral("0.050"), QStringLiteral("0.100"), QStringLiteral("0.150"),
                           QStringLiteral("0.200"), QStringLiteral("0.250"), QStringLiteral("0.300")}));
    ASSERT_EQ(group.GetRowCount(), 1);
    const TElementMatSetResultItem &result = *group.GetRow(0);
    // The need is the row's usage count of 2 for the single coil. One package of 10 covers it, so
    // 10 pieces are calculated.
    EXPECT_EQ(result.CountRequired, 2);
    EXPECT_EQ(result.PackagesCalculated, 1);
    EXPECT_EQ(result.CountCalculated, 10);
    EXPECT_EQ(result.ItemUnit, UFUnit::Pieces);
    // The guide's row shows its size.
    EXPECT_EQ(result.Size, QString::fromUtf8("0,014×0,020"));
    SetDecimalSeparator(saved);
}

TEST(UFPipeGuideTest, SizeTextsUniqueSymbolsAndEmptiness)
{
    const QChar saved = DecimalSeparator();
    SetDecimalSeparator(QLatin1Char('.'));
    auto conduit = ByDiameter<TCatPeszelItem, TPeszelSizeItem>({{"P", 0.016, 0.020}});
    auto guide = ByDiameter<TCatProwadnicaRuryItem, TProwadnicaRurySizeItem>({{"G", 0.014, 0.020}});
    conduit->GetSizeItem(0)->SetD_L(0.5);
    // The conduit text is the upper diameter and the length, so its lower limit of 0.016 does not
    // show; the guide text is both diameters. Decimals depend on the unit: 0.020 m becomes 2.00 cm
    // and 20 mm. A unit that is no length gives an empty text.
    const struct {
        qint32 unit;
        const char *conduit, *guide;
    } cases[] = {
        {UFUnit::M, "0.020×0.50", "0.014×0.020"},
        {UFUnit::Cm, "2.00×50.00", "1.40×2.00"},
        {UFUnit::Mm, "20×500", "14×20"},
        {UFUnit::Kg, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        // The unit is set on the element, and its rows read it from there when they build their
        // text.
        conduit->SetD_UnitSize(c.unit);
        guide->SetD_UnitSize(c.unit);
        EXPECT_EQ(conduit->GetSizeItem(0)->GetSize(), QString::fromUtf8(c.conduit));
        EXPECT_EQ(guide->GetSizeItem(0)->GetSize(), QString::fromUtf8(c.guide));
    }
    // The element's symbol comes first, then length, lower and upper diameter for the conduit. The
    // numbers stay in metres without trailing zeros, although the loop left the size unit at
    // kilograms.
    EXPECT_EQ(conduit->GetSizeItem(0)->GetUniqueSymbol(), conduit->GetUniqueSymbol() + QStringLiteral("0.5/0.016/0.02"));
    EXPECT_EQ(guide->GetSizeItem(0)->GetUniqueSymbol(), guide->GetUniqueSymbol() + QStringLiteral("0.014/0.02"));
    // The conduit needs its length for a size text.
    conduit->SetD_UnitSize(UFUnit::M);
    conduit->GetSizeItem(0)->SetD_L(UndefReal);
    EXPECT_EQ(conduit->GetSizeItem(0)->GetSize(), QString());
    SetDecimalSeparator(saved);

    // These rows belong to no element. One field with a value is enough to make a row count as
    // filled.
    TPeszelSizeItem conduitRow;
    TProwadnicaRurySizeItem guideRow;
    EXPECT_TRUE(conduitRow.IsEmpty());
    EXPECT_TRUE(guideRow.IsEmpty());
    conduitRow.SetD_L(1);
    guideRow.SetD_DnzMin(0.014);
    EXPECT_FALSE(conduitRow.IsEmpty());
    EXPECT_FALSE(guideRow.IsEmpty());
}

// ------------------------------------------------------------------ foil pin

TEST(UFFoilPinTest, CountFollowsTheFoilRowOfTheGroup)
{
    // The need is foil area times pins per m2, with the fraction dropped: 12.5 × 4 = 50, 7.9 × 1
    // gives 7, and 12.5 × 0.05 = 0.625 gives 0. An undefined usage count also gives 0.
    const struct {
        double foil, perUnit, need;
        bool packed;
    } cases[] = {{12.5, 4, 50, true}, {12.5, 0.05, 0, false}, {12.5, UndefReal, 0, false}, {7.9, 1, 7, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.perUnit);
        TCatKolekFoliaItem pin;
        auto *row = static_cast<TKolekFoliaSizeItem *>(pin.InsertSize(0));
        row->SetD_UsageUnitsCount(c.perUnit);
        row->SetPiecesInPackage(100);
        TZRGSingleGroupResult group;
        // The foil row has to be in the group before the pin is asked, since its count is the area
        // the pin works from. The pin's own row then follows at index 1.
        AddKindRow(group, 11, UFUnit::M2, c.foil);
        EXPECT_EQ(pin.MakeResultItem(Coil(0.017), &group), row);
        EXPECT_TRUE(pin.GetMatched());
        ASSERT_EQ(group.GetRowCount(), 2);
        const TElementMatSetResultItem &result = *group.GetRow(1);
        EXPECT_EQ(result.CountRequired, c.need);
        EXPECT_EQ(result.ItemUnit, UFUnit::Pieces);
        // A need of 0 leaves the packages of a new row.
        EXPECT_EQ(result.PackagesCalculated, c.packed ? 1 : UndefReal);
        // A need of 50 or 7 is covered by one package of 100. With a need of 0 the fields stay
        // undefined, which is different from a calculated 0.
        EXPECT_EQ(result.CountCalculated, c.packed ? 100 : UndefReal);
        EXPECT_EQ(result.TotalPrice, c.packed ? 0 : UndefReal);
    }
}

TEST(UFFoilPinTest, UnmatchedUntilTheFoilRowExists)
{
    TCatKolekFoliaItem pin;
    TZRGSingleGroupResult group;
    // Without size rows never matched.
    pin.MakeResultItem(Coil(0.017), &group);
    // Here the foil is missing as well; the second request adds it and still fails, so the missing
    // size row alone prevents a match.
    EXPECT_FALSE(pin.GetMatched());
    AddKindRow(group, 11, UFUnit::M2, 10);
    pin.MakeResultItem(Coil(0.017), &group);
    EXPECT_FALSE(pin.GetMatched());
    EXPECT_EQ(group.GetRowCount(), 1);

    TZRGSingleGroupResult later;
    static_cast<TKolekFoliaSizeItem *>(pin.InsertSize(0))->SetD_UsageUnitsCount(3);
    pin.MakeResultItem(Coil(0.017), &later);
    // Now there is a size row but no foil in this group. The pin reports no match and adds
    // nothing, so a later request starts from a group without a stale pin row.
    EXPECT_FALSE(pin.GetMatched());
    EXPECT_EQ(later.GetRowCount(), 0);
    // Asked again once the foil was worked out.
    AddKindRow(later, 11, UFUnit::M2, 10);
    pin.MakeResultItem(Coil(0.017), &later);
    EXPECT_TRUE(pin.GetMatched());
    ASSERT_EQ(later.GetRowCount(), 2);
    // The second request finds 10 m2 of foil and needs 10 × 3 = 30 pins.
    EXPECT_EQ(later.GetRow(1)->CountRequired, 30);
}

TEST(UFFoilPinTest, DefaultsSizeTextAndEmptiness)
{
    const QChar saved = DecimalSeparator();
    SetDecimalSeparator(QLatin1Char('.'));
    TCatKolekFoliaItem pin;
    EXPECT_EQ(pin.GetTyp(), 18);
    EXPECT_EQ(pin.GetItemUnit(), UFUnit::Pieces);
    EXPECT_EQ(pin.GetUsageUnit(), 3);
    EXPECT_EQ(pin.GetUnitSize(), UFUnit::M);
    auto *row = static_cast<TKolekFoliaSizeItem *>(pin.InsertSize(0));
    row->SetD_L(0.06);
    // Length alone gives no size text. The text is built from the pipe diameter, and the length
    // appears only in the unique symbol.
    EXPECT_EQ(row->GetSize(), QString());
    row->SetD_Dnz(0.017);
    const struct {
        qint32 unit;
        const char *text;
    } cases[] = {{UFUnit::M, "0.017"}, {UFUnit::Cm, "1.70"}, {UFUnit::Mm, "17"}, {UFUnit::M2, ""}};
    for (const auto &c : cases) {
        pin.SetD_UnitSize(c.unit);
        EXPECT_EQ(row->GetSize(), QString::fromLatin1(c.text)) << c.unit;
    }
    EXPECT_EQ(row->GetUniqueSymbol(), pin.GetUniqueSymbol() + QStringLiteral("0.06/0.017"));
    SetDecimalSeparator(saved);
    TKolekFoliaSizeItem blank;
    EXPECT_TRUE(blank.IsEmpty());
    blank.SetD_Dnz(0.017);
    EXPECT_FALSE(blank.IsEmpty());
}

// ------------------------------------------------------------------ universal element

TEST(UFUniversalElementTest, NeedByUniversalTypeAndUsageUnit)
{
    TCatIzolacjaProfilItem profil;
    // The board supplies the dimensions for turning m2 into boards: 1.2 × 0.8 = 0.96 m2. It is
    // linked to the result row below, from which the universal element reaches it.
    auto *board = static_cast<TIzolacjaProfilSizeItem *>(profil.InsertSize(0));
    board->SetD_L(1.2);
    board->SetD_W(0.8);
    // Connectors are boards × 2 edges × usage count. Counted in pieces, 6.7 boards count as 6, so
    // 6 × 2 × 4 = 48. Counted in m2, 0.5 / 0.96 is raised to one board and gives 8, while 1.44 /
    // 0.96 = 1.5 stays as it is and gives 3. For joints at 2 per metre, three coils need 20, so 10
    // m of joint, and no coils still need 10.
    const struct {
        qint32 typ, usageUnit;
        double perUnit;
        qint32 boardUnit; // 0: no PROFIL row in the group
        double boards, area;
        qint32 coils;
        double need;
    } cases[] = {
        // Board connectors: two edges per 0.96 m2 without PROFIL boards.
        {2, 3, 4, 0, 0, 10, 0, 80},
        {2, 3, 4, UFUnit::Pieces, 6, 10, 0, 48},
        {2, 3, 4, UFUnit::Pieces, 6.7, 10, 0, 48},
        // Part of a board is a board; more stays unrounded.
        {2, 3, 4, UFUnit::M2, 0.5, 10, 0, 8},
        {2, 3, 1, UFUnit::M2, 1.44, 10, 0, 3},
        {2, 3, UndefReal, 0, 0, 10, 0, 0},
        // Joint connectors: per metre of joint.
        {1, 13, 2, 0, 0, 25, 3, 20},
        {1, 13, 2, 0, 0, 25, 0, 10},
        // Any other combination.
        {1, 3, 4, 0, 0, 10, 3, 0},
        {2, 13, 4, 0, 0, 10, 3, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.typ << " " << c.usageUnit << " " << c.boards);
        TCatUniwersalnyItem universal;
        universal.SetUniwersalnyTyp(c.typ);
        universal.SetD_UsageUnit(c.usageUnit);
        universal.SetD_UsageUnitsCount(c.perUnit);
        universal.SetD_CatSymbol(QStringLiteral("U-1"));
        universal.SetPiecesInPackage(100);
        TZRGSingleGroupResult group;
        if (c.boardUnit)
            AddKindRow(group, 9, c.boardUnit, c.boards, board);
        // The universal element is its own size row: it returns itself, and the link of the result
        // row points to it as well.
        EXPECT_EQ(universal.MakeResultItem(Coil(0.017, c.coils, c.area), &group), &universal);
        EXPECT_TRUE(universal.GetMatched());
        // The new row is the last one, whether or not a board row came before it.
        const TElementMatSetResultItem &row = *group.Rows.back();
        EXPECT_DOUBLE_EQ(row.CountRequired, c.need);
        EXPECT_EQ(row.Link, &universal);
        EXPECT_EQ(row.CatNumber, QStringLiteral("U-1"));
        // Unlike the foil pin, a need of 0 still gives one full package here; the cases with a
        // need of 0 expect the same 1 and 100.
        EXPECT_EQ(row.PackagesCalculated, 1);
        EXPECT_EQ(row.CountCalculated, 100);
    }
}

TEST(UFUniversalElementTest, DefaultsAndWithoutAGroup)
{
    TCatUniwersalnyItem universal;
    EXPECT_EQ(universal.GetUniwersalnyTyp(), 1);
    EXPECT_EQ(universal.GetTyp(), 23);
    EXPECT_EQ(universal.GetItemUnit(), UFUnit::Pieces);
    EXPECT_EQ(universal.GetUsageUnit(), 2);
    EXPECT_EQ(universal.GetSizeCount(), 1);
    EXPECT_EQ(universal.ReadPublished(QStringLiteral("UniwersalnyTyp")).toInt(), 1);
    // Without a group there is nowhere to put a row, but the element still returns itself and
    // counts as matched.
    EXPECT_EQ(universal.MakeResultItem(Coil(0.017), nullptr), &universal);
    EXPECT_TRUE(universal.GetMatched());
}

// ------------------------------------------------------------------ streams

// One element of each kind with two rows in reverse table order.
std::vector<std::unique_ptr<TCustomCatElementMatItem>> EveryKind()
{
    // The order of insertion is part of the contract: the round-trip test compares its type and
    // code lists with this vector by index.
    std::vector<std::unique_ptr<TCustomCatElementMatItem>> kinds;
    auto plasticiser = std::make_unique<TCatPlastyfikatorItem>();
    // The larger size goes in first and is named B2, the smaller one B1. Sorting by size must
    // therefore swap them, which makes a sorted copy easy to recognise.
    for (double m : {25.0, 10.0}) {
        auto *row = static_cast<TPlastyfikatorSizeItem *>(plasticiser->InsertSize(plasticiser->GetSizeCount()));
        row->SetD_M(m);
        row->SetD_V(m / 1000);
        row->SetD_ItemUnit(UFUnit::Kg);
        row->SetD_UsageUnit(5);
        row->SetCatSymbol(QStringLiteral("B%1").arg(m > 20 ? 2 : 1));
    }
    kinds.push_back(std::move(plasticiser));
    // The second argument only carries the row type into the generic lambda. It is a null pointer
    // that is never dereferenced.
    const auto lengths = [&kinds](auto element, auto *rowType) {
        using Row = std::remove_pointer_t<decltype(rowType)>;
        for (double l : {50.0, 25.0}) {
            auto *row = static_cast<Row *>(element->InsertSize(element->GetSizeCount()));
            row->SetD_L(l);
            row->SetD_Description(QStringLiteral("Rolle"));
            row->SetCatSymbol(QStringLiteral("B%1").arg(l > 30 ? 2 : 1));
            // Only strip rows have these two setters, so the branch must be dropped at compile
            // time; a plain if would not compile for the other row classes.
            if constexpr (std::is_base_of_v<TCustomUFStripSizeItem, Row>) {
                row->SetD_H(0.15);
                row->SetD_D(0.008);
            }
        }
        kinds.push_back(std::move(element));
    };
    lengths(std::make_unique<TCatTasmaKlejacaItem>(), static_cast<TTasmaKlejacaSizeItem *>(nullptr));
    lengths(std::make_unique<TCatTasmaBrzegowaItem>(), static_cast<TTasmaBrzegowaSizeItem *>(nullptr));
    lengths(std::make_unique<TCatProfilDylatacyjnyItem>(), static_cast<TProfilDylatacyjnySizeItem *>(nullptr));
    lengths(std::make_unique<TCatTasmaIzolacyjnaDoProfiluItem>(),
            static_cast<TTasmaIzolacyjnaDoProfiluSizeItem *>(nullptr));
    lengths(std::make_unique<TCatWalekPiankiPEItem>(), static_cast<TWalekPiankiPESizeItem *>(nullptr));
    auto pin = std::make_unique<TCatKolekFoliaItem>();
    for (double l : {0.08, 0.06}) {
        auto *row = static_cast<TKolekFoliaSizeItem *>(pin->InsertSize(pin->GetSizeCount()));
        row->SetD_L(l);
        row->SetD_Dnz(0.017);
        row->SetCatSymbol(QStringLiteral("B%1").arg(l > 0.07 ? 2 : 1));
    }
    kinds.push_back(std::move(pin));
    // The narrower range is entered first as B2, so the conduit and the guide are also in reverse
    // of the order a copy gives them.
    auto conduit = ByDiameter<TCatPeszelItem, TPeszelSizeItem>({{"B2", 0.016, 0.018}, {"B1", 0.014, 0.020}});
    conduit->GetSizeItem(0)->SetD_L(0.5);
    kinds.push_back(std::move(conduit));
    kinds.push_back(ByDiameter<TCatProwadnicaRuryItem, TProwadnicaRurySizeItem>({{"B2", 0.016, 0.018}, {"B1", 0.014, 0.020}}));
    auto universal = std::make_unique<TCatUniwersalnyItem>();
    universal->SetUniwersalnyTyp(2);
    universal->SetD_UsageUnit(3);
    kinds.push_back(std::move(universal));
    for (auto &kind : kinds) {
        // Symbols come from the type number, for example E18 for the pin, so the elements differ
        // from one another in the catalogue. This replaces the E set by ByDiameter.
        kind->SetSymbol(QStringLiteral("E%1").arg(kind->GetTyp()));
        kind->SetDescription(QStringLiteral("Element"));
        kind->SetPrice(2.5);
    }
    return kinds;
}

class UFFollowerStreamTest : public TempDirTest {
protected:
    // Runs before each test of the fixture, because reading an object back needs its class to be
    // registered.
    void SetUp() override { RegisterMaterialClasses(); }
};

TEST_F(UFFollowerStreamTest, EveryKindRoundTripsByteForByteAndCopiesSortOnce)
{
    // Both lists run parallel to EveryKind. A new kind has to be added at the same position in all
    // three.
    const QList<qint32> types{3, 6, 12, 14, 21, 24, 18, 22, 25, 23};
    const QList<qint32> codes{576, 579, 585, 588, 636, 641, 592, 637, 642, 638};
    auto kinds = EveryKind();
    ASSERT_EQ(qsizetype(kinds.size()), types.size());
    for (size_t k = 0; k < kinds.size(); ++k) {
        TCustomCatElementMatItem &element = *kinds[k];
        SCOPED_TRACE(element.GetTyp());
        EXPECT_EQ(element.GetTyp(), types[qsizetype(k)]);
        // Each kind is made for its type.
        std::unique_ptr<TCatItem> made(NewUFSystemElement(element.GetTyp()));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetTyp(), element.GetTyp());
        TObjectStream stream;
        stream.WriteObject(&element);
        const QByteArray written = stream.MemoryData();
        // The stream opens with the class code, low byte first: 576 is stored as 0x40, 0x02 and
        // read back as 64 + 2 × 256.
        const qint32 code = qint32(quint8(written[0])) | (qint32(quint8(written[1])) << 8);
        EXPECT_EQ(code, codes[qsizetype(k)]);
        // Writing leaves the position at the end, so it has to go back to the start before the
        // object can be read.
        stream.SetPosition(0);
        auto read = stream.ReadObjectOf<TCustomCatElementMatItem>();
        ASSERT_TRUE(read);
        TObjectStream again;
        again.WriteObject(read.get());
        EXPECT_EQ(again.MemoryData(), written);
        std::unique_ptr<TCustomCatElementMatItem> copy(CopyOf(element));
        TObjectStream copied;
        copied.WriteObject(copy.get());
        // Only the lengths are compared, since a copy with sorted rows holds the same data in
        // another order.
        EXPECT_EQ(copied.MemoryData().size(), written.size());
        // The cast gives null for a kind without size rows. That is the universal element, for
        // which the copy must match byte for byte and the order checks below do not apply.
        auto *sized = dynamic_cast<TCustomCatElementMatWithSizesItem *>(read.get());
        if (!sized) {
            // The universal element keeps its own field.
            EXPECT_EQ(written, copied.MemoryData());
            EXPECT_EQ(static_cast<TCatUniwersalnyItem &>(*read).GetUniwersalnyTyp(), 2);
            continue;
        }
        // The file keeps the entered order; a copy sorts once by the kind's table.
        auto *sizedCopy = static_cast<TCustomCatElementMatWithSizesItem *>(copy.get());
        ASSERT_EQ(sized->GetSizeCount(), 2);
        ASSERT_EQ(sizedCopy->GetSizeCount(), 2);
        EXPECT_EQ(sized->GetSize(0)->GetCatSymbol(), QStringLiteral("B2"));
        EXPECT_EQ(sizedCopy->GetSize(0)->GetCatSymbol(), QStringLiteral("B1"));
        // The copied rows must point to the copy. A pointer left on the source element would
        // dangle once that element is deleted.
        EXPECT_EQ(sizedCopy->GetSize(0)->GetElement(), sizedCopy);
        EXPECT_EQ(sized->GetSize(1)->GetUniqueSymbol(), static_cast<TCustomCatElementMatWithSizesItem &>(element)
                                                            .GetSize(1)
                                                            ->GetUniqueSymbol());
    }
}

TEST_F(UFFollowerStreamTest, CatalogueFileRoundTripsByteForByte)
{
    const QString name = QStringLiteral("Elementy systemow ogrzewania podlogowego.ufse");
    {
        TCat cat;
        // Sorting is off on both sides, so the items keep the order of EveryKind and the second
        // file can equal the first byte for byte.
        cat.SetSorted(false);
        for (auto &kind : EveryKind())
            cat.AddItem(kind.release(), false);
        ASSERT_TRUE(cat.StoreToFile(Path(name), &UFSystemElementsVerInfo(), true));
    }
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    // Set up before loading so that it catches message boxes raised from here on; the last line
    // expects none.
    TMessageCapture boxes;
    // A new catalogue, filled only from the file, so the ten items counted below were really read
    // back.
    TCat cat;
    cat.SetSorted(false);
    ASSERT_TRUE(cat.LoadFromFile(Path(name), &UFSystemElementsVerInfo(), false, false));
    ASSERT_EQ(cat.GetCount(), 10);
    ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("again")), &UFSystemElementsVerInfo(), true));
    QFile again(Path(QStringLiteral("again")));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), first);
    EXPECT_TRUE(boxes.Requests.isEmpty());
}

TEST_F(UFFollowerStreamTest, CutStreamsAreRefused)
{
    // Each kind is checked separately, as each writes its own fields and so has its own places
    // where a stream can end too early.
    for (auto &kind : EveryKind()) {
        SCOPED_TRACE(kind->GetTyp());
        ExpectCutStoresRefused(*kind, 5);
    }
}

} // namespace
