/*
 * These tests choose catalogue rows for underfloor system elements and check the amounts and
 * packages that result. Helpers build an element with its rows, Params() and
 * TElementMatSetSelectionParams describe what is needed, ChooseSize() picks a row, and
 * MakeResultItem() also appends the bill row to a group. Each kind has its own rule for picking:
 * spacing, thickness, pipe diameter, volume or circuit count. The last section streams and copies
 * one element of every kind built by EveryKind(), whose order the expected type and class code
 * lists follow. The decimal separator is shared state, which the tests that change it restore at
 * their end.
 */
#include "TestSupport.h"
#include "MessageCapture.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextFormat.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/elements/CatUFBoardElementItems.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/elements/ElementMatSetResults.h"

namespace {

// A board row: order number, thickness, length, width.
struct TBoard {
    const char *Order;
    double D;
    // The default piece is 1.2 × 0.8 = 0.96 m², the figure behind the package counts in the tests
    // below.
    double L = 1.2;
    double W = 0.8;
};

// Rows are appended, so the order of calls is the order of entry, which several choices depend on.
// Row must be the class that the element's InsertSize creates, because static_cast does not check
// it. The returned row stays with the element.
template <class Row> Row *AddBoard(TCustomCatElementMatWithSizesItem &element, const TBoard &board)
{
    auto *row = static_cast<Row *>(element.InsertSize(element.GetSizeCount()));
    row->SetCatSymbol(QString::fromLatin1(board.Order));
    row->SetD_D(board.D);
    row->SetD_L(board.L);
    row->SetD_W(board.W);
    return row;
}

// A null QString equals an empty one, so "no row taken" can be written as "" in the case tables.
QString Taken(IElementSizeItem *row) { return row ? row->SizeCatSymbol() : QString(); }

struct TVpk {
    const char *Order;
    double DnzMin, DnzMax, T, D;
};

// Builds a board whose rows carry a diameter range, a pipe spacing and a thickness, in the order
// given.
std::unique_ptr<TCatPlytaVPKItem> VpkBoard(std::initializer_list<TVpk> rows)
{
    auto board = std::make_unique<TCatPlytaVPKItem>();
    board->SetSymbol(QStringLiteral("VPK"));
    for (const TVpk &r : rows) {
        auto *row = AddBoard<TPlytaVPKSizeItem>(*board, {r.Order, r.D});
        row->SetD_DnzMin(r.DnzMin);
        row->SetD_DnzMax(r.DnzMax);
        row->SetD_T(r.T);
    }
    return board;
}

// The default pipe of 17 mm lies inside the usual ranges of 14 to 20 mm and 16 to 18 mm. A spacing
// or thickness of 0 stands for "not known".
TElementMatSetSelectionParams Params(double spacing, double thickness, double dnz = 0.017)
{
    TElementMatSetSelectionParams params;
    params.Spacing = spacing;
    params.SystemBoardThickness = thickness;
    params.PipeDnz = dnz;
    return params;
}

// ------------------------------------------------------------------ VPK system board

TEST(UFVpkBoardTest, SpacingChoosesTheRowWithinAMillimetre)
{
    auto board = VpkBoard({{"T10", 0.014, 0.020, 0.10, 0.03}, {"T15", 0.014, 0.020, 0.15, 0.03},
                           {"T20", 0.014, 0.020, 0.20, 0.03}});
    // 0.1505 is half a millimetre from T15 and 0.2009 is 0.9 mm from T20, so both match. 0.17 is
    // 20 mm from the nearest row and finds nothing.
    const struct {
        double spacing;
        const char *taken;
    } cases[] = {{0.15, "T15"}, {0.1505, "T15"}, {0.17, ""}, {0.2009, "T20"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.spacing);
        // A marker text that no row could produce shows whether the choice rebuilt the list.
        board->AddSpacingText(QStringLiteral("9.999"));
        // A new group for each case, so its row count tells whether this call added a row.
        TZRGSingleGroupResult group;
        EXPECT_EQ(Taken(board->MakeResultItem(Params(c.spacing, 0), &group)), QString::fromLatin1(c.taken));
        // The first character of an empty string is 0, so this is true just when a row is
        // expected. The same test is used in other case tables below.
        EXPECT_EQ(board->GetMatched(), *c.taken != 0);
        EXPECT_EQ(group.GetRowCount(), *c.taken ? 1 : 0);
        // A chosen spacing leaves the list alone.
        EXPECT_TRUE(board->GetSpacingTexts().contains(QStringLiteral("9.999")));
    }
}

TEST(UFVpkBoardTest, WithoutSpacingTheFirstRowIsTakenAndAllSpacingsListed)
{
    // With a comma set, the expected "0.100" shows that the spacing list is written with a point
    // whatever the separator is.
    const QChar saved = DecimalSeparator();
    SetDecimalSeparator(QLatin1Char(','));
    // The rows are out of order, T10B repeats the spacing of T10, and OTHER-DNZ starts at 25 mm
    // and so cannot take the 17 mm pipe. The list comes out sorted, without the repeat and without
    // 0.250, while the row taken is the first one entered.
    auto board = VpkBoard({{"T20", 0.014, 0.020, 0.20, 0.03}, {"T10", 0.014, 0.020, 0.10, 0.03},
                           {"T15", 0.014, 0.020, 0.15, 0.03}, {"OTHER-DNZ", 0.025, 0.032, 0.25, 0.03},
                           {"T10B", 0.014, 0.020, 0.10, 0.03}});
    board->AddSpacingText(QStringLiteral("9.999"));
    EXPECT_EQ(Taken(board->ChooseSize(Params(0, 0))), QStringLiteral("T20"));
    EXPECT_EQ(board->GetSpacingTexts(),
              (QStringList{QStringLiteral("0.100"), QStringLiteral("0.150"), QStringLiteral("0.200")}));
    EXPECT_EQ(Taken(board->ChooseSize(Params(UndefReal, 0))), QStringLiteral("T20"));
    SetDecimalSeparator(saved);
}

TEST(UFVpkBoardTest, ThicknessIsNearWithASpacingAndExactWithout)
{
    // The row is 30.5 mm thick. With a spacing given, the 30 mm asked for is near enough, but 32
    // mm is 1.5 mm away and is not.
    auto board = VpkBoard({{"NEAR", 0.014, 0.020, 0.15, 0.0305}});
    EXPECT_EQ(Taken(board->ChooseSize(Params(0.15, 0.03))), QStringLiteral("NEAR"));
    // Without a spacing the thickness has to be equal, so no row is left and the spacing list ends
    // up empty.
    EXPECT_EQ(board->ChooseSize(Params(0, 0.03)), nullptr);
    EXPECT_TRUE(board->GetSpacingTexts().isEmpty());
    EXPECT_EQ(board->ChooseSize(Params(0.15, 0.032)), nullptr);
    // A later, strictly narrower diameter range wins.
    auto nested = VpkBoard({{"WIDE", 0.014, 0.020, 0.15, 0.03}, {"NARROW", 0.016, 0.018, 0.15, 0.03},
                            {"SAME-MIN", 0.016, 0.0175, 0.15, 0.03}});
    // NARROW lies inside WIDE at both ends and replaces it. SAME-MIN shares its lower bound of 16
    // mm with NARROW, so it is not strictly inside and does not replace it.
    EXPECT_EQ(Taken(nested->ChooseSize(Params(0.15, 0.03))), QStringLiteral("NARROW"));
}

// ------------------------------------------------------------------ system board, foil

TEST(UFSystemBoardTest, ThicknessChoosesExactlyAndNeedIsRounded)
{
    TCatIzolacjaItem board;
    board.SetSymbol(QStringLiteral("SP"));
    for (const TBoard &b : {TBoard{"D20", 0.02}, TBoard{"D30A", 0.03}, TBoard{"D30B", 0.03}})
        AddBoard<TIzolacjaSizeItem>(board, b);
    // Of two equally thick rows the first is taken, and 25 mm matches neither 20 nor 30 mm. A
    // thickness that is 0 or undefined takes the first row of all.
    const struct {
        double thickness;
        const char *taken;
    } cases[] = {{0.03, "D30A"}, {0.025, ""}, {0, "D20"}, {UndefReal, "D20"}};
    for (const auto &c : cases)
        EXPECT_EQ(Taken(board.ChooseSize(Params(0, c.thickness))), QString::fromLatin1(c.taken)) << c.thickness;

    TElementMatSetSelectionParams params = Params(0, 0.03);
    params.Area = 12.3456;
    TZRGSingleGroupResult group;
    ASSERT_TRUE(board.MakeResultItem(params, &group));
    ASSERT_EQ(group.GetRowCount(), 1);
    const TElementMatSetResultItem &row = *group.GetRow(0);
    // The area of 12.3456 m² is rounded to two decimals.
    EXPECT_EQ(row.CountRequired, 12.35);
    EXPECT_EQ(row.ItemUnit, UFUnit::M2);
    EXPECT_EQ(row.Typ, 4);
    EXPECT_EQ(row.TypCaption, QStringLiteral("Systemplatte"));
    EXPECT_EQ(row.CatNumber, QStringLiteral("D30A"));
    EXPECT_TRUE(row.Size.isEmpty());
}

// The pieces of a package: the price block's when it has them, else the catalogue's own entry of
// the row, else the element's; without any a package holds one piece. The bill shows the same
// number the packages were counted with.
TEST(UFSystemBoardTest, PackagesTakeTheEnteredPiecesWhenThePriceBlockHasNone)
{
    // 50 m² in boards of 0.96 m² is 52.08 boards. Packages of 8 give 6.51, so 7; packages of 10
    // give 5.2, so 6; packages of 4 give 13.02, so 14; single boards give 53. A 0 counts as no
    // entry, in the price block and in the row alike.
    const struct {
        double Priced, Row, Element;
        double Pieces;
        double Packages;
    } cases[] = {
        {8, UndefReal, UndefReal, 8, 7},
        {0, 8, UndefReal, 8, 7},
        {0, UndefReal, 8, 8, 7},
        {10, 8, 4, 10, 6},
        {0, 0, 4, 4, 14},
        {0, UndefReal, UndefReal, UndefReal, 53},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Priced << " " << c.Row << " " << c.Element);
        TCatIzolacjaItem board;
        board.SetD_PackageUnit(UFUnit::Pieces);
        board.SetD_PiecesInPackage(c.Element);
        TIzolacjaSizeItem *size = AddBoard<TIzolacjaSizeItem>(board, {"B", 0.03});
        // SetPiecesInPackage fills the price block, SetD_PiecesInPackage the catalogue's own entry
        // of the row. The two must stay apart for the order of precedence to work.
        size->SetPiecesInPackage(c.Priced);
        size->SetD_PiecesInPackage(c.Row);
        if (IsUndefinedReal(c.Pieces))
            EXPECT_TRUE(IsUndefinedReal(size->SizePiecesInPackage()));
        else
            EXPECT_EQ(size->SizePiecesInPackage(), c.Pieces);
        // Falling back to another source must not write the number found into the price block.
        EXPECT_EQ(size->GetPiecesInPackage(), c.Priced) << "the price block itself stays";
        TElementMatSetSelectionParams params = Params(0, 0.03);
        params.Area = 50;
        TZRGSingleGroupResult group;
        ASSERT_TRUE(board.MakeResultItem(params, &group));
        EXPECT_EQ(group.GetRow(0)->PackagesCalculated, c.Packages);
    }
}

TEST(UFSystemBoardTest, BoardsSoldByPiecesArePackedWhole)
{
    TCatIzolacjaItem board;
    board.SetD_PackageUnit(UFUnit::Pieces);
    TIzolacjaSizeItem *size = AddBoard<TIzolacjaSizeItem>(board, {"B", 0.03});
    size->SetPiecesInPackage(8);
    TElementMatSetSelectionParams params = Params(0, 0.03);
    params.Area = 50;
    TZRGSingleGroupResult group;
    ASSERT_TRUE(board.MakeResultItem(params, &group));
    EXPECT_EQ(group.GetRow(0)->PackagesCalculated, 7);
    // Seven packages of 8 boards of 0.96 m² deliver 53.76 m², more than the 50 m² needed.
    EXPECT_NEAR(group.GetRow(0)->CountCalculated, 53.76, 1e-9);

    // The foil takes its first row and the unrounded area.
    TCatFoliaItem foil;
    // A foil without rows adds nothing to the group. That is why its first real row appears at
    // index 1 below, after the board's.
    EXPECT_EQ(foil.MakeResultItem(params, &group), nullptr);
    EXPECT_FALSE(foil.GetMatched());
    AddBoard<TFoliaSizeItem>(foil, {"F1", 0.0002});
    AddBoard<TFoliaSizeItem>(foil, {"F2", 0.0001});
    params.Area = 12.3456;
    EXPECT_EQ(Taken(foil.MakeResultItem(params, &group)), QStringLiteral("F1"));
    // The same area gives 12.35 for a system board; the foil keeps all its decimals.
    EXPECT_EQ(group.GetRow(1)->CountRequired, 12.3456);
}

// Rule U over a board row's L × W with the element's units.
TEST(UFSystemBoardTest, PackagesFollowTheElementsUnits)
{
    // For 10.3 m² with 10 to a package: counted in pieces, a package covers 9.6 m², so two deliver
    // 19.2; counted in m², two deliver 20. Kilograms cannot be worked out from an area, which
    // gives one package and a delivered amount of 0.
    const struct {
        qint32 packageUnit;
        double price, packages, delivered, itemPrice;
    } cases[] = {
        {UFUnit::Pieces, 2, 2, 19.2, 2},
        {UFUnit::M2, 2, 2, 20, 2},
        {UFUnit::Kg, 2, 1, 0, 2},
        {UFUnit::Pieces, 0, 2, 19.2, 0},
        {UFUnit::Pieces, UndefReal, 2, 19.2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.packageUnit << " " << c.price);
        TCatIzolacjaDodatkowaItem insulation;
        insulation.SetD_ItemUnit(UFUnit::M2);
        insulation.SetD_PackageUnit(c.packageUnit);
        auto *size = AddBoard<TIzolacjaDodatkowaSizeItem>(insulation, {"I", 0.03});
        size->SetPiecesInPackage(10);
        size->SetPrice(c.price);
        TElementMatSetSelectionParams params;
        params.InsulationThickness = 0.03;
        params.Area = 10.3;
        TZRGSingleGroupResult group;
        ASSERT_TRUE(insulation.MakeResultItem(params, &group));
        const TElementMatSetResultItem &row = *group.GetRow(0);
        EXPECT_EQ(row.PackagesCalculated, c.packages);
        EXPECT_NEAR(row.CountCalculated, c.delivered, 1e-9);
        EXPECT_EQ(row.ItemPrice, c.itemPrice);
        // An undefined price becomes 0 before the totals are formed, so no undefined number
        // reaches them.
        if (c.itemPrice == 0) {
            EXPECT_EQ(row.TotalPrice, 0);
            EXPECT_EQ(row.TotalPriceByCountRequired, 0);
        }
    }
}

TEST(UFSystemBoardTest, SizeTextAndUniqueSymbol)
{
    const QChar saved = DecimalSeparator();
    // Size texts and unique symbols are written with the current separator, so it is fixed here
    // and restored at the end.
    SetDecimalSeparator(QLatin1Char(','));
    TCatIzolacjaItem board;
    board.SetSymbol(QStringLiteral("SP"));
    auto *row = AddBoard<TIzolacjaSizeItem>(board, {"B", 0.035, 1.2, 0.8});
    // One undefined measure empties the whole size text, whatever the unit.
    auto *half = AddBoard<TIzolacjaSizeItem>(board, {"H", UndefReal, 1.2, 0.8});
    // An undefined unit writes metres. Thickness gets more decimals than length and width, and
    // 1200 mm is written with a thousands point. M² is no unit of length and gives no text.
    const struct {
        qint32 unit;
        const char *text;
    } cases[] = {{UndefInt, "1,20×0,80×0,0350"}, {UFUnit::Cm, "120,00×80,00×3,50"}, {UFUnit::Mm, "1.200×800×35,0"},
                 {UFUnit::M2, ""}};
    for (const auto &c : cases) {
        board.SetD_UnitSize(c.unit);
        EXPECT_EQ(row->GetSize(), QString::fromUtf8(c.text)) << c.unit;
        EXPECT_EQ(half->GetSize(), QString()) << c.unit;
    }
    // This board's symbol adds length and thickness, the foil's adds length and width.
    EXPECT_EQ(row->GetUniqueSymbol(), board.GetUniqueSymbol() + QStringLiteral("1,2/0,035"));
    TCatFoliaItem foil;
    auto *sheet = AddBoard<TFoliaSizeItem>(foil, {"F", 0.0002, 25, 2});
    EXPECT_EQ(sheet->GetUniqueSymbol(), foil.GetUniqueSymbol() + QStringLiteral("25/2"));
    // A size text entered by hand takes precedence over the one made from the measures.
    row->SetD_Size(QStringLiteral("eigen"));
    EXPECT_EQ(row->GetSize(), QStringLiteral("eigen"));
    SetDecimalSeparator(saved);
}

// ------------------------------------------------------------------ PROFIL system board

struct TProfil {
    const char *Order;
    // TMin to TMax is the range of spacings the row allows. An undefined TStep makes the row step
    // by its TMin.
    double DnzMin, DnzMax, TMin, TMax, TStep, D;
};

// Like VpkBoard(), but each row covers a range of spacings instead of a single one.
std::unique_ptr<TCatIzolacjaProfilItem> ProfilBoard(std::initializer_list<TProfil> rows)
{
    auto board = std::make_unique<TCatIzolacjaProfilItem>();
    board->SetSymbol(QStringLiteral("PROFIL"));
    for (const TProfil &r : rows) {
        auto *row = AddBoard<TIzolacjaProfilSizeItem>(*board, {r.Order, r.D});
        row->SetD_DnzMin(r.DnzMin);
        row->SetD_DnzMax(r.DnzMax);
        row->SetD_TMin(r.TMin);
        row->SetD_TMax(r.TMax);
        row->SetD_TStep(r.TStep);
    }
    return board;
}

TEST(UFProfilBoardTest, ChoiceAndSpacingList)
{
    auto board = ProfilBoard({{"WIDE", 0.014, 0.020, 0.05, 0.25, UndefReal, 0.03},
                              {"INNER", 0.016, 0.018, 0.10, 0.20, 0.05, 0.03},
                              {"THIN", 0.016, 0.018, 0.10, 0.20, 0.05, 0.02}});
    // At 0.15 both 30 mm rows fit and INNER, with the narrower diameter range, wins. 0.24 is
    // beyond INNER's 0.20 and leaves WIDE, although it is no multiple of the 0.05 step. With
    // nothing given, THIN replaces INNER because its diameter bounds are equal and it comes later;
    // the VPK board would not allow that.
    const struct {
        double spacing, thickness;
        const char *taken;
        QStringList texts;
    } cases[] = {
        {0.15, 0.03, "INNER", {"0.100", "0.150", "0.200"}},
        {0.24, 0.03, "WIDE", {"0.050", "0.100", "0.150", "0.200", "0.250"}},
        // No thickness known: a row with one is no candidate.
        {0.15, 0, "", {"keep"}},
        // Without a spacing the diameter alone decides; equal bounds count as inside.
        {0, 0, "THIN", {"0.100", "0.150", "0.200"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.spacing << " " << c.thickness);
        // The list is reset to one marker. A choice that finds a row replaces it, and one that
        // finds none leaves it standing.
        board->ClearSpacingTexts();
        board->AddSpacingText(QStringLiteral("keep"));
        EXPECT_EQ(Taken(board->ChooseSize(Params(c.spacing, c.thickness))), QString::fromLatin1(c.taken));
        EXPECT_EQ(board->GetSpacingTexts(), c.texts);
    }
}

// A step that is not positive would count on for ever.
TEST(UFProfilBoardTest, RowWithoutAPositiveStepListsNothingAndWarns)
{
    // ZERO and UNDEF have no step of their own and fall back on TMin, which is 0 or undefined. NEG
    // has a step that would lead away from its upper bound.
    for (const TProfil &row : {TProfil{"ZERO", 0.014, 0.020, 0, 0.25, UndefReal, 0.03},
                               TProfil{"UNDEF", 0.014, 0.020, UndefReal, 0.25, UndefReal, 0.03},
                               TProfil{"NEG", 0.014, 0.020, 0.05, 0.25, -0.05, 0.03}}) {
        SCOPED_TRACE(row.Order);
        // A new capture for each row, so exactly one message has to come from this choice.
        TMessageCapture boxes;
        auto board = ProfilBoard({row});
        board->AddSpacingText(QStringLiteral("old"));
        // The row is still taken; only its list of spacings stays empty.
        EXPECT_EQ(Taken(board->ChooseSize(Params(0, 0))), QString::fromLatin1(row.Order));
        EXPECT_TRUE(board->GetSpacingTexts().isEmpty());
        ASSERT_EQ(boxes.Requests.size(), 1);
        // Only the last six digits of the message number are compared.
        EXPECT_EQ(boxes.Requests[0].Number % 1000000, 199475);
        EXPECT_TRUE(boxes.Requests[0].Text.contains(QStringLiteral("PROFIL")));
    }
    // A tiny step stops at the bound.
    auto tiny = ProfilBoard({{"TINY", 0.014, 0.020, 1e-9, 1e9, 1e-9, 0.03}});
    ASSERT_TRUE(tiny->ChooseSize(Params(0, 0)));
    EXPECT_LE(tiny->GetSpacingTexts().size(), TCatIzolacjaProfilItem::KMostSpacings);
    EXPECT_FALSE(tiny->GetSpacingTexts().isEmpty());
}

// ------------------------------------------------------------------ screed, insulations, smooth board

TEST(UFLayerElementsTest, ScreedByVolumeOrByThickness)
{
    TCatJastrychItem screed;
    AddBoard<TJastrychSizeItem>(screed, {"S45", 0.045});
    AddBoard<TJastrychSizeItem>(screed, {"S65", 0.065});
    TElementMatSetSelectionParams params;
    params.Area = 20.004;
    params.ScreedVolume = 1.2345;
    // By volume the first row is taken whatever the thickness, and 1.2345 is rounded to 1.23.
    // Otherwise the thickness has to be equal and the need is the area, 20.004 rounded to 20.0. A
    // thickness of 0 then takes no row.
    const struct {
        qint32 usage;
        double thickness;
        const char *taken;
        double need;
    } cases[] = {
        {TCatJastrychItem::KVolumeUsage, 0.065, "S45", 1.23},
        {TCatJastrychItem::KVolumeUsage, 0, "S45", 1.23},
        {UndefInt, 0.065, "S65", 20.0},
        {UndefInt, 0.05, "", 0},
        {UndefInt, 0, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.usage << " " << c.thickness);
        // The screed is shared by all cases, so its usage unit is set anew each time.
        screed.SetD_UsageUnit(c.usage);
        params.ScreedThickness = c.thickness;
        TZRGSingleGroupResult group;
        EXPECT_EQ(Taken(screed.MakeResultItem(params, &group)), QString::fromLatin1(c.taken));
        EXPECT_EQ(screed.GetMatched(), *c.taken != 0);
        if (*c.taken)
            EXPECT_EQ(group.GetRow(0)->CountRequired, c.need);
        else
            EXPECT_EQ(group.GetRowCount(), 0);
    }
    // A row without thickness counts as 0.
    AddBoard<TJastrychSizeItem>(screed, {"NONE", UndefReal});
    // The last case left the usage unit undefined, so the thickness decides. A required thickness
    // of 0 takes no row, not even one that itself counts as 0.
    params.ScreedThickness = 0;
    EXPECT_EQ(screed.ChooseSize(params), nullptr);
}

TEST(UFLayerElementsTest, InsulationsTakeTheFirstAndTheSmoothBoardTheLastOfTheThickness)
{
    const std::initializer_list<TBoard> rows{{"D20", 0.02}, {"D30A", 0.03}, {"D30B", 0.03}};
    TCatIzolacjaDodatkowaItem extra;
    TCatIzolacjaPrzeciwwilgotnosciowaItem damp;
    TCatPlytaVPKGladkaItem smooth;
    for (const TBoard &b : rows) {
        AddBoard<TIzolacjaDodatkowaSizeItem>(extra, b);
        AddBoard<TIzolacjaPrzeciwwilgotnosciowaSizeItem>(damp, b);
        AddBoard<TPlytaVPKGladkaSizeItem>(smooth, b);
    }
    // Each kind reads its own thickness: the additional insulation, the damp insulation and the
    // smooth board use three different fields.
    TElementMatSetSelectionParams params;
    params.InsulationThickness = 0.03;
    params.DampInsulationThickness = 0.02;
    params.SystemBoardThickness = 0.03;
    EXPECT_EQ(Taken(extra.ChooseSize(params)), QStringLiteral("D30A"));
    EXPECT_EQ(Taken(damp.ChooseSize(params)), QStringLiteral("D20"));
    EXPECT_EQ(Taken(smooth.ChooseSize(params)), QStringLiteral("D30B"));
    params.SystemBoardThickness = 0.02;
    EXPECT_EQ(Taken(smooth.ChooseSize(params)), QStringLiteral("D20"));
    // With no thickness known every row of the smooth board fits, and again the last one is taken.
    params.SystemBoardThickness = 0;
    EXPECT_EQ(Taken(smooth.ChooseSize(params)), QStringLiteral("D30B"));
    params.SystemBoardThickness = 0.04;
    params.InsulationThickness = 0.04;
    EXPECT_EQ(smooth.ChooseSize(params), nullptr);
    EXPECT_EQ(extra.ChooseSize(params), nullptr);
}

TEST(UFLayerElementsTest, SmoothBoardNeedComesFromTheUsageRowOfTheCoilCount)
{
    TCatPlytaVPKGladkaItem smooth;
    smooth.SetD_PackageUnit(UFUnit::Pieces);
    auto *size = AddBoard<TPlytaVPKGladkaSizeItem>(smooth, {"G", 0.03});
    size->SetPiecesInPackage(5);
    // The row for 5 coils exists but has no usage number, which is a different case from a coil
    // count without a row.
    for (const auto &[coils, usage] : {std::pair{2, 3.5}, std::pair{4, 6.0}, std::pair{5, UndefReal}}) {
        TPlytaVPKGladkaUsageParamsItem *row = smooth.AddUsageParams();
        row->SetD_NumberOfCircuits(coils);
        row->SetD_UsageNumber(usage);
    }
    // A package covers 5 · 0.96 = 4.8 m². A need of 6.0 takes two packages and delivers 9.6, a
    // need of 3.5 takes one. Without a row (3 coils) or without a number (5 coils) the need is 0,
    // yet one package is still counted.
    const struct {
        qint32 coils;
        double need, packages, delivered;
    } cases[] = {{4, 6.0, 2, 9.6}, {2, 3.5, 1, 4.8}, {3, 0, 1, 4.8}, {5, 0, 1, 4.8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.coils);
        TElementMatSetSelectionParams params;
        params.SmoothBoardCoilCount = c.coils;
        TZRGSingleGroupResult group;
        ASSERT_TRUE(smooth.MakeResultItem(params, &group));
        EXPECT_EQ(group.GetRow(0)->CountRequired, c.need);
        EXPECT_EQ(group.GetRow(0)->PackagesCalculated, c.packages);
        EXPECT_NEAR(group.GetRow(0)->CountCalculated, c.delivered, 1e-9);
    }
    EXPECT_EQ(smooth.GetUsageUnit(), 21);
    EXPECT_EQ(smooth.GetItemUnit(), UFUnit::M2);
    EXPECT_EQ(smooth.GetUnitSize(), UFUnit::M);
}

// ------------------------------------------------------------------ cabinet

std::unique_ptr<TCatSzafkaDoRozdzielaczyItem> Cabinet(std::initializer_list<std::pair<qint32, qint32>> rows)
{
    // The pairs give the circuits without and with a mixing set. The order number repeats both, so
    // C6/5 names the row for 6 without or 5 with.
    auto cabinet = std::make_unique<TCatSzafkaDoRozdzielaczyItem>();
    cabinet->SetSymbol(QStringLiteral("SCHRANK"));
    for (const auto &[without, with] : rows) {
        auto *row = static_cast<TSzafkaDoRozdzielaczySizeItem *>(cabinet->InsertSize(cabinet->GetSizeCount()));
        row->SetD_LiczbaObwGrzBezUklMiesz(without);
        row->SetD_LiczbaObwGrzUklMiesz(with);
        row->SetCatSymbol(QStringLiteral("C%1/%2").arg(without).arg(with));
    }
    return cabinet;
}

// The cabinet must take the manifold: the smallest row large enough.
TEST(UFCabinetTest, SmallestRowThatTakesTheCircuits)
{
    // Five circuits without mixing need the row for 6, and exactly 8 still fit the last row. Six
    // with mixing skip the 5 and take C8/7. The reversed table gives the same row, so the order of
    // entry does not matter. A count too large for every row warns; both counts at once, or
    // neither, take no row and stay silent.
    const struct {
        std::initializer_list<std::pair<qint32, qint32>> rows;
        double without, with;
        const char *taken;
        bool warned;
    } cases[] = {
        {{{4, 3}, {6, 5}, {8, 7}}, 5, 0, "C6/5", false},
        {{{4, 3}, {6, 5}, {8, 7}}, 2, 0, "C4/3", false},
        {{{4, 3}, {6, 5}, {8, 7}}, 8, 0, "C8/7", false},
        {{{4, 3}, {6, 5}, {8, 7}}, 10, 0, "", true},
        {{{8, 7}, {6, 5}, {4, 3}}, 5, 0, "C6/5", false},
        {{{4, 3}, {6, 5}, {8, 7}}, 0, 5, "C6/5", false},
        {{{4, 3}, {6, 5}, {8, 7}}, 0, 6, "C8/7", false},
        {{{4, 3}, {6, 5}, {8, 7}}, 0, 8, "", true},
        {{{4, 3}, {6, 5}, {8, 7}}, 5, 5, "", false},
        {{{4, 3}, {6, 5}, {8, 7}}, 0, 0, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.without << " " << c.with << " " << c.taken);
        TMessageCapture boxes;
        auto cabinet = Cabinet(c.rows);
        TElementMatSetSelectionParams params;
        params.CircuitsWithoutMixing = c.without;
        params.CircuitsWithMixing = c.with;
        TZRGSingleGroupResult group;
        IElementSizeItem *row = cabinet->MakeResultItem(params, &group);
        EXPECT_EQ(Taken(row), QString::fromLatin1(c.taken));
        EXPECT_EQ(cabinet->GetMatched(), row != nullptr);
        // An ASSERT, because the lines below read the first request.
        ASSERT_EQ(boxes.Requests.size(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(boxes.Requests[0].Number % 1000000, 199474);
            EXPECT_TRUE(boxes.Requests[0].Text.contains(QStringLiteral("SCHRANK")));
            // In the cases that warn, one of the two counts is 0, so the sum is the count the
            // message has to name.
            EXPECT_TRUE(boxes.Requests[0].Text.contains(QString::number(qint32(c.without + c.with))));
        }
        if (row) {
            ASSERT_EQ(group.GetRowCount(), 1);
            // The need is one cabinet, whatever the number of circuits.
            EXPECT_EQ(group.GetRow(0)->CountRequired, 1);
            EXPECT_EQ(group.GetRow(0)->PackagesCalculated, 1);
            EXPECT_EQ(group.GetRow(0)->ItemUnit, UFUnit::Pieces);
        }
    }
}

TEST(UFCabinetTest, RowWithoutTheCountIsNoCandidate)
{
    // Each row lacks one of its two counts. Five circuits without mixing pass over the first row,
    // which has no such count, and two with mixing can use only that first row.
    auto cabinet = Cabinet({{UndefInt, 3}, {6, UndefInt}});
    TElementMatSetSelectionParams params;
    params.CircuitsWithoutMixing = 5;
    EXPECT_EQ(cabinet->ChooseSize(params), cabinet->GetSize(1));
    params.CircuitsWithoutMixing = 0;
    params.CircuitsWithMixing = 2;
    EXPECT_EQ(cabinet->ChooseSize(params), cabinet->GetSize(0));
}

TEST(UFCabinetTest, TypeUnitsAndSizeText)
{
    auto cabinet = Cabinet({{4, 3}});
    // A new cabinet has type 2 until another is set.
    EXPECT_EQ(cabinet->GetTypSzafki(), 2);
    cabinet->SetD_TypSzafki(3);
    EXPECT_EQ(cabinet->GetTypSzafki(), 3);
    cabinet->SetD_UnitSize(UFUnit::M);
    // The size unit of a cabinet is fixed at millimetres, and setting another has no effect.
    EXPECT_EQ(cabinet->GetUnitSize(), UFUnit::Mm);
    EXPECT_EQ(cabinet->GetUsageUnit(), 1);
    TSzafkaDoRozdzielaczySizeItem *row = cabinet->GetSizeItem(0);
    row->SetD_L(0.11);
    row->SetD_W(0.58);
    // The height is still missing, and without it no size text is made.
    EXPECT_EQ(row->GetSize(), QString());
    row->SetD_H(0.705);
    // The text runs H × W × L, while the unique symbol below runs W, H, L.
    EXPECT_EQ(row->GetSize(), QString::fromUtf8("705×580×110"));
    EXPECT_EQ(row->GetUniqueSymbol(), cabinet->GetUniqueSymbol() + FloatToGeneral(0.58) + QLatin1Char('/') +
                                          FloatToGeneral(0.705) + QLatin1Char('/') + FloatToGeneral(0.11));
    cabinet->SetDescription(QStringLiteral("Schrank"));
    row->SetD_Description(QStringLiteral("eigene"));
    // The description comes from the element, even when the row has one of its own.
    EXPECT_EQ(row->GetDescription(), QStringLiteral("Schrank"));

    TSzafkaDoRozdzielaczySizeItem blank;
    EXPECT_TRUE(blank.IsEmpty());
    blank.SetD_LiczbaObwOgrzGrzejnik(4);
    // The radiator circuit count alone does not make a row filled, whereas the count with a mixing
    // set does.
    EXPECT_TRUE(blank.IsEmpty());
    blank.SetD_LiczbaObwGrzUklMiesz(4);
    EXPECT_FALSE(blank.IsEmpty());
}

// ------------------------------------------------------------------ streams and copies

// One element of each kind with two rows in reverse table order.
std::vector<std::unique_ptr<TCustomCatUFSystemElementSizesItem>> EveryKind()
{
    // The order of the push_back calls has to match the type and class code lists in the round
    // trip test. In every kind the first row's order number ends in 2 and the second's in 1, so
    // the sorting of a copy can be read from the last character.
    std::vector<std::unique_ptr<TCustomCatUFSystemElementSizesItem>> kinds;
    auto vpk = VpkBoard({{"V2", 0.016, 0.018, 0.15, 0.04}, {"V1", 0.014, 0.020, 0.10, 0.03}});
    kinds.push_back(std::move(vpk));
    kinds.push_back(ProfilBoard({{"P2", 0.016, 0.018, 0.1, 0.2, 0.05, 0.04}, {"P1", 0.014, 0.02, 0.05, 0.25, UndefReal, 0.03}}));
    // The second argument only carries the row type. It is a null pointer that is not used as an
    // object.
    auto addTwo = [&kinds](auto element, auto *rowType) {
        using Row = std::remove_pointer_t<decltype(rowType)>;
        // B2 is larger than B1 in thickness, length and width, so B1 sorts first by any of them.
        AddBoard<Row>(*element, {"B2", 0.04, 1.2, 0.8});
        AddBoard<Row>(*element, {"B1", 0.03, 1.0, 0.6});
        kinds.push_back(std::move(element));
    };
    addTwo(std::make_unique<TCatIzolacjaItem>(), static_cast<TIzolacjaSizeItem *>(nullptr));
    addTwo(std::make_unique<TCatFoliaItem>(), static_cast<TFoliaSizeItem *>(nullptr));
    auto screed = std::make_unique<TCatJastrychItem>();
    // A new screed has this off, so finding it on after reading or copying shows that the value
    // was carried over.
    screed->SetNeedPlastyfikator(true);
    addTwo(std::move(screed), static_cast<TJastrychSizeItem *>(nullptr));
    addTwo(std::make_unique<TCatIzolacjaDodatkowaItem>(), static_cast<TIzolacjaDodatkowaSizeItem *>(nullptr));
    addTwo(std::make_unique<TCatIzolacjaPrzeciwwilgotnosciowaItem>(),
           static_cast<TIzolacjaPrzeciwwilgotnosciowaSizeItem *>(nullptr));
    auto smooth = std::make_unique<TCatPlytaVPKGladkaItem>();
    // Entered as 4 before 2, so that sorting the usage rows by mistake would be noticed.
    for (const auto &[coils, usage] : {std::pair{4, 6.0}, std::pair{2, 3.5}}) {
        TPlytaVPKGladkaUsageParamsItem *row = smooth->AddUsageParams();
        row->SetSymbol(QStringLiteral("U%1").arg(coils));
        row->SetD_NumberOfCircuits(coils);
        row->SetD_UsageNumber(usage);
    }
    // The smooth board sorts by width.
    AddBoard<TPlytaVPKGladkaSizeItem>(*smooth, {"B2", 0.03, 1.2, 0.8});
    // Both rows are equally thick and long, which leaves the width to decide.
    AddBoard<TPlytaVPKGladkaSizeItem>(*smooth, {"B1", 0.03, 1.2, 0.6});
    kinds.push_back(std::move(smooth));
    auto cabinet = Cabinet({{8, 7}, {4, 3}});
    cabinet->SetD_TypSzafki(1);
    // The row with the larger circuit counts is also the taller one, and the order numbers from
    // Cabinet() are replaced because the sorting check needs them to end in 2 and 1.
    cabinet->GetSizeItem(0)->SetD_H(0.8);
    cabinet->GetSizeItem(1)->SetD_H(0.7);
    cabinet->GetSizeItem(0)->SetCatSymbol(QStringLiteral("B2"));
    cabinet->GetSizeItem(1)->SetCatSymbol(QStringLiteral("B1"));
    kinds.push_back(std::move(cabinet));
    for (auto &kind : kinds) {
        kind->SetSymbol(QStringLiteral("E%1").arg(kind->GetTyp()));
        kind->SetDescription(QStringLiteral("Element"));
    }
    return kinds;
}

TEST(UFBoardElementStreamTest, EveryKindRoundTripsByteForByteAndCopiesSortOnce)
{
    RegisterMaterialClasses();
    // Both lists run parallel to the elements of EveryKind().
    const QList<qint32> types{2, 9, 4, 11, 26, 27, 28, 29, 19};
    const QList<qint32> codes{575, 582, 577, 584, 644, 645, 646, 649, 593};
    auto kinds = EveryKind();
    ASSERT_EQ(qsizetype(kinds.size()), types.size());
    for (size_t k = 0; k < kinds.size(); ++k) {
        TCustomCatUFSystemElementSizesItem &element = *kinds[k];
        SCOPED_TRACE(element.GetTyp());
        EXPECT_EQ(element.GetTyp(), types[qsizetype(k)]);
        TObjectStream stream;
        stream.WriteObject(&element);
        const QByteArray written = stream.MemoryData();
        // The class code is read low byte first; 575, for instance, is stored as 3F 02.
        const qint32 code = qint32(quint8(written[0])) | (qint32(quint8(written[1])) << 8);
        EXPECT_EQ(code, codes[qsizetype(k)]);
        stream.SetPosition(0);
        auto read = stream.ReadObjectOf<TCustomCatUFSystemElementSizesItem>();
        ASSERT_TRUE(read);
        TObjectStream again;
        again.WriteObject(read.get());
        // Writing what was read has to give the same bytes, so no field may be lost, added or
        // normalised on the way.
        EXPECT_EQ(again.MemoryData(), written);
        // The file keeps the entered order; a copy sorts once by the kind's table.
        ASSERT_EQ(read->GetSizeCount(), 2);
        EXPECT_TRUE(read->GetSize(0)->GetCatSymbol().endsWith(QLatin1Char('2')));
        // Rows point back to their element, and after reading that must be the new element, not
        // the one that was written.
        EXPECT_EQ(read->GetSize(0)->GetElement(), read.get());
        std::unique_ptr<TCustomCatUFSystemElementSizesItem> copy(CopyOf(element));
        ASSERT_EQ(copy->GetSizeCount(), 2);
        EXPECT_TRUE(copy->GetSize(0)->GetCatSymbol().endsWith(QLatin1Char('1')));
        EXPECT_EQ(copy->GetSize(0)->GetElement(), copy.get());
        TObjectStream copied;
        copied.WriteObject(copy.get());
        // The copy's rows stand in another order, so only the length can be compared, not the
        // bytes.
        EXPECT_EQ(copied.MemoryData().size(), written.size());
    }
}

TEST(UFBoardElementStreamTest, OwnFieldsAndUsageRowsComeBack)
{
    RegisterMaterialClasses();
    auto kinds = EveryKind();
    for (auto &kind : kinds) {
        TObjectStream stream;
        stream.WriteObject(kind.get());
        stream.SetPosition(0);
        auto read = stream.ReadObjectOf<TCustomCatUFSystemElementSizesItem>();
        ASSERT_TRUE(read);
        std::unique_ptr<TCustomCatUFSystemElementSizesItem> copy(CopyOf(*kind));
        // The same checks run on the element read from the stream and on the copy, as the two are
        // made by different code.
        for (TCustomCatUFSystemElementSizesItem *item : {read.get(), copy.get()}) {
            if (auto *screed = dynamic_cast<TCatJastrychItem *>(item)) {
                EXPECT_TRUE(screed->GetNeedPlastyfikator());
                // Off here although a new screed has it on, as the last lines of this test show.
                EXPECT_FALSE(screed->GetIsAnhydrite());
            } else if (auto *cabinet = dynamic_cast<TCatSzafkaDoRozdzielaczyItem *>(item)) {
                EXPECT_EQ(cabinet->GetTypSzafki(), 1);
            } else if (auto *smooth = dynamic_cast<TCatPlytaVPKGladkaItem *>(item)) {
                // Usage rows keep their order, in copies too.
                ASSERT_EQ(smooth->GetUsageParamsCount(), 2);
                EXPECT_EQ(smooth->GetUsageParamsItem(0)->GetNumberOfCircuits(), 4);
                EXPECT_EQ(smooth->GetUsageParamsItem(1)->GetUsageNumber(), 3.5);
                EXPECT_EQ(smooth->GetUsageParamsItem(0)->GetSymbol(), QStringLiteral("U4"));
                EXPECT_EQ(smooth->GetUsageParamsItem(1)->GetOwnerElement(), smooth);
            } else if (auto *profil = dynamic_cast<TCatIzolacjaProfilItem *>(item)) {
                // The copy is sorted and the element read is not, so rows are told apart by order
                // number and not by index.
                for (qint32 i = 0; i < 2; ++i) {
                    const TIzolacjaProfilSizeItem *row = profil->GetSizeItem(i);
                    const bool second = row->GetCatSymbol() == QStringLiteral("P2");
                    // GetD_TStep returns the entered value, so P1 has to come back undefined and
                    // not as the TMin that GetTStep falls back on.
                    EXPECT_EQ(row->GetD_TStep(), second ? 0.05 : UndefReal);
                    EXPECT_EQ(row->GetTMax(), second ? 0.2 : 0.25);
                }
            }
        }
    }
    TCatJastrychItem fresh;
    EXPECT_FALSE(fresh.GetNeedPlastyfikator());
    EXPECT_TRUE(fresh.GetIsAnhydrite());
}

TEST(UFBoardElementStreamTest, CutStreamsAndImpossibleCountsAreRefused)
{
    auto kinds = EveryKind();
    for (auto &kind : kinds) {
        SCOPED_TRACE(kind->GetTyp());
        ExpectCutStoresRefused(*kind, 7);
    }
    // A usage row count beyond the bytes left.
    TCatPlytaVPKGladkaItem smooth;
    TObjectStream stream;
    smooth.Store(stream);
    QByteArray bytes = stream.MemoryData();
    // Without usage rows the stored data ends with their count of 0. Those four bytes are replaced
    // by 0x7FFFFFFF, the largest count a qint32 can hold, with no bytes following.
    bytes.chop(4);
    bytes.append(QByteArray::fromHex("ffffff7f"));
    auto in = StreamOf(bytes);
    TCatPlytaVPKGladkaItem read;
    EXPECT_THROW(read.Load(*in), EStreamError);
}

// Keys of any size sort, and an undefined one counts as 0.
TEST(UFBoardElementStreamTest, CopySortsHugeAndUndefinedKeys)
{
    // 1e300 is far beyond any integer type, so the keys have to be compared as floating point
    // numbers. NONE counts as 0 and therefore comes before the 0.02 of SMALL.
    TCatIzolacjaDodatkowaItem insulation;
    for (const TBoard &b : {TBoard{"HUGE", 1e300}, TBoard{"NONE", UndefReal}, TBoard{"SMALL", 0.02}})
        AddBoard<TIzolacjaDodatkowaSizeItem>(insulation, b);
    std::unique_ptr<TCatIzolacjaDodatkowaItem> copy(CopyOf(insulation));
    QStringList order;
    for (qint32 i = 0; i < copy->GetSizeCount(); ++i)
        order.append(copy->GetSize(i)->GetCatSymbol());
    EXPECT_EQ(order, (QStringList{QStringLiteral("NONE"), QStringLiteral("SMALL"), QStringLiteral("HUGE")}));
    auto cabinet = Cabinet({{8, 7}, {UndefInt, 3}});
    std::unique_ptr<TCatSzafkaDoRozdzielaczyItem> cabinetCopy(CopyOf(*cabinet));
    // Only the number of rows is checked: a row without its circuit count must not be dropped by
    // the sorting.
    EXPECT_EQ(cabinetCopy->GetSizeCount(), 2);
}

TEST(UFBoardElementStreamTest, RowEmptiness)
{
    TPlytaVPKGladkaUsageParamsItem usage;
    usage.SetD_NumberOfCircuits(3);
    // A coil count without a usage number says nothing about the need, so the row still counts as
    // empty.
    EXPECT_TRUE(usage.IsEmpty());
    usage.SetD_UsageNumber(2.5);
    EXPECT_FALSE(usage.IsEmpty());

    TJastrychSizeItem board;
    EXPECT_TRUE(board.IsEmpty());
    board.SetD_W(0.6);
    EXPECT_FALSE(board.IsEmpty());
    // The VPK row asks its diameters, not its length.
    TPlytaVPKSizeItem vpk;
    vpk.SetD_L(1.2);
    vpk.SetD_T(0.15);
    // Length and spacing are both set, yet the row counts as empty until a diameter is given.
    EXPECT_TRUE(vpk.IsEmpty());
    vpk.SetD_DnzMax(0.02);
    EXPECT_FALSE(vpk.IsEmpty());
    TIzolacjaProfilSizeItem profil;
    EXPECT_TRUE(profil.IsEmpty());
    profil.SetD_TStep(0.05);
    EXPECT_FALSE(profil.IsEmpty());
    EXPECT_EQ(profil.GetTStep(), 0.05);
    profil.SetD_TStep(UndefReal);
    profil.SetD_TMin(0.07);
    // With no step of its own the row steps by its smallest spacing, here 0.07.
    EXPECT_EQ(profil.GetTStep(), 0.07);
}

} // namespace
