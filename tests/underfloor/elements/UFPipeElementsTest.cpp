/*
 * Tests how the catalogue elements laid with an underfloor pipe pick a size row, turn it into a
 * material need and survive streaming and copying. Small builders fill elements in memory and pass
 * pipe data to ChooseSize or MakeResultItem. The latter sets the element's matched flag and, on
 * success, adds a result row to a group. Some kinds read an earlier row of that group, so the
 * order of calls matters there. Later tests merge groups, or write, read and copy one filled
 * element of each kind. Lengths are in metres and areas in square metres.
 */
#include "TestSupport.h"
#include "MessageCapture.h"
#include "UFElementShelf.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextFormat.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/elements/CatUFFixingElementItems.h"
#include "underfloor/elements/CatUFMeshElementItems.h"
#include "underfloor/elements/CatUFPipeElementItems.h"
#include "underfloor/elements/ElementMatSetResults.h"
#include "underfloor/systems/CatUFSystemItem.h"

#include <functional>

namespace {

// A null row becomes a null QString, which Qt compares equal to "", so the tables below can write
// "" for "nothing taken".
QString Taken(IElementSizeItem *row) { return row ? row->SizeCatSymbol() : QString(); }

// The defaults suit tests where only the diameter matters. Fields not named here, such as Area and
// Spacing, keep the defaults of the parameter type, and tests that need them set them afterwards.
TElementMatSetSelectionParams Pipe(double dnz, double length = 100, qint32 coils = 1)
{
    TElementMatSetSelectionParams params;
    params.PipeDnz = dnz;
    params.PipeLength = length;
    params.ActiveCoilCount = coils;
    return params;
}

struct TRange {
    // Latin-1 text that becomes the row's catalogue symbol, by which the tests recognise the
    // chosen row.
    const char *Order;
    double Min, Max;
};

// An element of a diameter kind with rows of the ranges (holder rows consume 2 per metre).
template <class Element, class Row> std::unique_ptr<Element> ByDnz(std::initializer_list<TRange> rows)
{
    auto element = std::make_unique<Element>();
    // The symbol is built from the type number, so a holder of type 7 is called E7.
    element->SetSymbol(QStringLiteral("E%1").arg(element->GetTyp()));
    for (const TRange &r : rows) {
        // InsertSize returns the common row type, and the static_cast is unchecked. Element and
        // Row therefore have to be given as a matching pair, as a wrong pair would still compile
        // and then write through the wrong type.
        auto *row = static_cast<Row *>(element->InsertSize(element->GetSizeCount()));
        row->SetCatSymbol(QString::fromLatin1(r.Order));
        row->SetD_DnzMin(r.Min);
        row->SetD_DnzMax(r.Max);
        row->SetD_UsageUnitsCount(2);
        // The condition is decided at compile time, so the call is not even instantiated for the
        // holder row and that type need not have SetD_L. The other row kinds get a length of 2 m.
        if constexpr (!std::is_same_v<Row, TUchwytSizeItem>)
            row->SetD_L(2);
    }
    return element;
}

// What each diameter kind takes of some rows for a pipe diameter.
QStringList ChoicesOf(std::initializer_list<TRange> rows, double dnz)
{
    // The answers come in the fixed order holder, profile, sleeve, rail, which the expected lists
    // must follow. Each element is a temporary that dies at the end of its statement, so Taken has
    // to return the symbol by value while the row still exists.
    QStringList taken;
    const TElementMatSetSelectionParams params = Pipe(dnz);
    taken << Taken(ByDnz<TCatUchwytItem, TUchwytSizeItem>(rows)->ChooseSize(params));
    taken << Taken(ByDnz<TCatProfilMetalowyItem, TProfilMetalowySizeItem>(rows)->ChooseSize(params));
    taken << Taken(ByDnz<TCatTulejaOchronnaItem, TTulejaOchronnaSizeItem>(rows)->ChooseSize(params));
    TMessageCapture boxes; // the rail rows have no spacings
    taken << Taken(ByDnz<TCatListwaItem, TListwaSizeItem>(rows)->ChooseSize(params));
    return taken;
}

// ------------------------------------------------------------------ choice by pipe diameter

TEST(UFPipeElementsTest, DiameterChoiceOfHolderProfileSleeveAndRail)
{
    // A later row replaces an earlier one by different rules. With 0.014 to 0.020 first and 0.016
    // to 0.020 second, the holder stays with A because the upper bounds are equal, while the other
    // kinds take B. Only a range inside on both sides, such as 0.016 to 0.018, moves the holder
    // too. At the upper bound an excess of 0.0000001 is still accepted by all but the profile, and
    // an excess of 0.000011 by none. Without a diameter, holder and profile take A, sleeve and
    // rail take B.
    const struct {
        const char *what;
        std::initializer_list<TRange> rows;
        double dnz;
        QStringList taken; // holder, profile, sleeve, rail
    } cases[] = {
        {"equal ranges", {{"A", 0.014, 0.020}, {"B", 0.014, 0.020}}, 0.017, {"A", "B", "B", "B"}},
        {"equal upper bound", {{"A", 0.014, 0.020}, {"B", 0.016, 0.020}}, 0.018, {"A", "B", "B", "B"}},
        {"strictly inside", {{"A", 0.014, 0.020}, {"B", 0.016, 0.018}}, 0.017, {"B", "B", "B", "B"}},
        {"wider later row", {{"A", 0.016, 0.018}, {"B", 0.014, 0.020}}, 0.017, {"A", "A", "A", "A"}},
        // The profile alone takes no tolerance.
        {"just beyond", {{"A", 0.016, 0.020}}, 0.0200001, {"A", "", "A", "A"}},
        {"beyond the tolerance", {{"A", 0.016, 0.020}}, 0.020011, {"", "", "", ""}},
        {"no diameter", {{"A", 0.014, 0.020}, {"B", 0.016, 0.020}}, UndefReal, {"A", "A", "B", "B"}},
        {"no rows", {}, UndefReal, {"", "", "", ""}},
    };
    for (const auto &c : cases) {
        // Names the case in a failure message, as the comparison itself sits in one line shared by
        // the whole table.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChoicesOf(c.rows, c.dnz), c.taken);
    }
}

// Covers both ways to end without a row: a profile that has no rows at all, and a holder and a
// sleeve whose range of 0.016 to 0.018 does not reach the pipe of 0.025.
TEST(UFPipeElementsTest, NoRowMeansNotMatchedAndNoResultRow)
{
    TElementMatSetSelectionParams params = Pipe(UndefReal);
    std::vector<std::unique_ptr<TCustomCatUFSystemElementSizesItem>> kinds;
    kinds.push_back(ByDnz<TCatProfilMetalowyItem, TProfilMetalowySizeItem>({}));
    kinds.push_back(ByDnz<TCatUchwytItem, TUchwytSizeItem>({{"A", 0.016, 0.018}}));
    kinds.push_back(ByDnz<TCatTulejaOchronnaItem, TTulejaOchronnaSizeItem>({{"A", 0.016, 0.018}}));
    params.PipeDnz = 0.025;
    for (auto &kind : kinds) {
        SCOPED_TRACE(kind->GetTyp());
        // The flag is set beforehand so that finding it false afterwards proves MakeResultItem
        // cleared it. The text "keep" works the same way: a failed choice must leave the list of
        // spacings as it was.
        kind->SetMatched(true);
        kind->AddSpacingText(QStringLiteral("keep"));
        TZRGSingleGroupResult group;
        EXPECT_EQ(kind->MakeResultItem(params, &group), nullptr);
        EXPECT_FALSE(kind->GetMatched());
        EXPECT_EQ(group.GetRowCount(), 0);
        EXPECT_EQ(kind->GetSpacingTexts(), QStringList{QStringLiteral("keep")});
    }
}

TEST(UFPipeElementsTest, UnitDefaultsGiveWayToEnteredUnits)
{
    TCatUchwytItem holder;
    TCatProfilMetalowyItem profile;
    TCatTulejaOchronnaItem sleeve;
    TCatListwaItem rail;
    TCatSpinkaDoListwyItem clip;
    TCatPrzewiazkaItem band;
    TCatOpaskaItem clamp;
    TCatSiatkaNetItem mesh;
    TCatBlachaItem sheet;
    const struct {
        TCustomCatElementMatItem *element;
        // The expected type number, then what the three unit getters return while nothing has been
        // entered. The defaults differ between kinds: the clip, band and clamp, for example, have
        // 35 as size unit where the others have 2.
        qint32 typ, item, usage, size;
    } cases[] = {
        {&holder, 7, 35, 2, 2},  {&profile, 10, 2, 20, 2}, {&sleeve, 16, 2, 10, 2},
        {&rail, 5, 2, 4, 2},     {&clip, 15, 35, 2, 35},   {&band, 8, 35, 3, 35},
        {&clamp, 13, 35, 2, 35}, {&mesh, 17, 10, 9, 2},    {&sheet, 20, 10, 9, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typ);
        EXPECT_EQ(c.element->GetTyp(), c.typ);
        EXPECT_EQ(c.element->GetItemUnit(), c.item);
        EXPECT_EQ(c.element->GetUsageUnit(), c.usage);
        EXPECT_EQ(c.element->GetUnitSize(), c.size);
        // The entered values 30, 5 and 6 occur nowhere among the defaults of their own column, so
        // a getter that went on returning its default would be noticed for every element.
        c.element->SetD_ItemUnit(30);
        c.element->SetD_UsageUnit(5);
        c.element->SetD_UnitSize(6);
        EXPECT_EQ(c.element->GetItemUnit(), 30);
        EXPECT_EQ(c.element->GetUsageUnit(), 5);
        EXPECT_EQ(c.element->GetUnitSize(), 6);
    }
}

// The need is the consumption per metre times the pipe length: 2.5 * 99.8 = 249.5, which becomes
// 250 whole holders. Packages of 100 make that 3 packages and 300 holders delivered.
TEST(UFPipeElementsTest, HolderCountsPerMetreAndRefusesARowWithoutConsumption)
{
    auto holder = ByDnz<TCatUchwytItem, TUchwytSizeItem>({{"H", 0.014, 0.020}});
    // Replaces the consumption of 2 that ByDnz entered.
    holder->GetSizeItem(0)->SetD_UsageUnitsCount(2.5);
    holder->GetSizeItem(0)->SetPiecesInPackage(100);
    TZRGSingleGroupResult group;
    ASSERT_TRUE(holder->MakeResultItem(Pipe(0.017, 99.8), &group));
    ASSERT_EQ(group.GetRowCount(), 1);
    EXPECT_EQ(group.GetRow(0)->CountRequired, 250);
    EXPECT_EQ(group.GetRow(0)->PackagesCalculated, 3);
    EXPECT_EQ(group.GetRow(0)->CountCalculated, 300);
    EXPECT_EQ(group.GetRow(0)->Typ, 7);

    TMessageCapture boxes;
    // An undefined consumption makes the holder refuse the row although the diameter fits. The
    // call returns null, clears the matched flag that the first call had set and adds nothing, so
    // the group still holds the one row from before.
    holder->GetSizeItem(0)->SetD_UsageUnitsCount(UndefReal);
    EXPECT_EQ(holder->MakeResultItem(Pipe(0.017, 99.8), &group), nullptr);
    EXPECT_FALSE(holder->GetMatched());
    EXPECT_EQ(group.GetRowCount(), 1);
    // The message is compared by the low 16 bits of its number: 199471 - 3 * 65536 = 2863.
    EXPECT_EQ(boxes.OnlyEntry(), 199471 & 0xFFFF);
}

// The need of a profile is the pipe length itself, 87.3 m. The consumption of 2 that ByDnz entered
// in the row does not take part in it.
TEST(UFPipeElementsTest, ProfileAlongThePipeIsPackedInWholePieces)
{
    auto profile = ByDnz<TCatProfilMetalowyItem, TProfilMetalowySizeItem>({{"P", 0.014, 0.020}});
    // With pieces as package unit, the 10 below means ten profiles of 1.2 m and not ten metres, so
    // the row's length is needed to get from metres to packages and back.
    profile->SetD_PackageUnit(UFUnit::Pieces);
    profile->GetSizeItem(0)->SetD_L(1.2);
    profile->GetSizeItem(0)->SetPiecesInPackage(10);
    profile->GetSizeItem(0)->SetPrice(2);
    TZRGSingleGroupResult group;
    ASSERT_TRUE(profile->MakeResultItem(Pipe(0.017, 87.3), &group));
    ASSERT_EQ(group.GetRowCount(), 1);
    const TElementMatSetResultItem &row = *group.GetRow(0);
    EXPECT_DOUBLE_EQ(row.CountRequired, 87.3);
    EXPECT_EQ(row.ItemUnit, UFUnit::M);
    // 73 pieces of 1.2 m in 8 packages of 10.
    EXPECT_EQ(row.PackagesCalculated, 8);
    // Delivered quantity goes back to the item unit: 8 packages * 10 pieces * 1.2 m = 96 m. The
    // price of 2 applies to a metre, so the total is 96 * 2 = 192 and follows what is delivered,
    // not the 87.3 m needed.
    EXPECT_DOUBLE_EQ(row.CountCalculated, 96);
    EXPECT_DOUBLE_EQ(row.TotalPrice, 192);
}

// The height is the entered D_H if there is one, else the row's D_DnzMax. The row is used without
// an element, so the fallback must not depend on one.
TEST(UFPipeElementsTest, ProfileHeightFallsBackToTheLargestDiameter)
{
    TProfilMetalowySizeItem row;
    row.SetD_DnzMax(0.02);
    EXPECT_EQ(row.GetH(), 0.02);
    row.SetD_H(0.025);
    EXPECT_EQ(row.GetH(), 0.025);
}

// Sleeves are asked once for every coil of the room: each coil orders its own pair.
TEST(UFPipeElementsTest, SleevesArePairsForEachCoil)
{
    auto sleeve = ByDnz<TCatTulejaOchronnaItem, TTulejaOchronnaSizeItem>({{"S", 0.014, 0.020}});
    sleeve->GetSizeItem(0)->SetPiecesInPackage(50);
    TZRGSingleGroupResult group;
    // The parameters name 3 coils in each of the three calls, yet each call orders only 2 sleeves.
    // Multiplying by the coil count inside the call too would give 6 a time and 18 after merging
    // instead of 6.
    for (int coil = 0; coil < 3; ++coil)
        ASSERT_TRUE(sleeve->MakeResultItem(Pipe(0.017, 80, 3), &group));
    ASSERT_EQ(group.GetRowCount(), 3);
    for (qint32 i = 0; i < 3; ++i) {
        EXPECT_EQ(group.GetRow(i)->CountRequired, 2);
        EXPECT_EQ(group.GetRow(i)->PackagesCalculated, 1);
    }
    // Merging changes the group in place: the three rows of the same sleeve become one with 3 * 2
    // = 6 pieces.
    MergeGroupRows(group);
    ASSERT_EQ(group.GetRowCount(), 1);
    EXPECT_EQ(group.GetRow(0)->CountRequired, 6);
}

TEST(UFPipeElementsTest, SizeTextsAndUniqueSymbols)
{
    // The decimal separator is shared by the whole program, so it is saved here and put back at
    // the end. The checks in this test are EXPECTs, which do not leave the function. An ASSERT
    // that failed would return early and leave the comma set for the tests that follow.
    const QChar saved = DecimalSeparator();
    SetDecimalSeparator(QLatin1Char(','));
    TCatProfilMetalowyItem profile;
    profile.SetSymbol(QStringLiteral("PM"));
    auto *p = static_cast<TProfilMetalowySizeItem *>(profile.InsertSize(0));
    p->SetD_L(1.2);
    p->SetD_W(0.1);
    // The thickness is the third number of the texts. In metres it needs four decimals (0,0010),
    // where length and width have two.
    p->SetD_D(0.001);
    p->SetD_DnzMin(0.016);
    p->SetD_DnzMax(0.02);
    TCatTulejaOchronnaItem sleeve;
    sleeve.SetSymbol(QStringLiteral("TS"));
    auto *s = static_cast<TTulejaOchronnaSizeItem *>(sleeve.InsertSize(0));
    s->SetD_L(0.3);
    s->SetD_DnzMin(0.016);
    s->SetD_DnzMax(0.02);
    TCatListwaItem rail;
    rail.SetSymbol(QStringLiteral("LW"));
    auto *r = static_cast<TListwaSizeItem *>(rail.InsertSize(0));
    r->SetD_L(2);
    r->SetD_DnzMin(0.016);
    r->SetD_DnzMax(0.02);
    TCatSiatkaNetItem mesh;
    mesh.SetSymbol(QStringLiteral("NT"));
    auto *m = static_cast<TSiatkaNetSizeItem *>(mesh.InsertSize(0));
    // The mesh spacing D_T is part of the size text but not of the unique symbol, which is made of
    // length and width alone (NT#2/1).
    m->SetD_L(2);
    m->SetD_W(1);
    m->SetD_T(0.15);
    TCatBlachaItem sheet;
    sheet.SetSymbol(QStringLiteral("BL"));
    auto *b = static_cast<TBlachaSizeItem *>(sheet.InsertSize(0));
    b->SetD_L(1);
    b->SetD_W(0.12);
    b->SetD_D(0.001);
    const struct {
        TCustomCatElementMatItem *element;
        TCustomElementMatItemSize *row;
        // The size text for each length unit, then the unique symbol. Sleeve and rail show the
        // upper diameter bound only, in opposite places: diameter first for the sleeve, length
        // first for the rail. Their unique symbols hold both bounds, since two rows may differ in
        // the lower one alone. Unique symbols stay in metres without trailing zeros, whatever the
        // size unit is.
        const char *m, *cm, *mm, *unique;
    } cases[] = {
        {&profile, p, "1,20×0,10×0,0010", "120,00×10,00×0,10", "1#200×100×1", "PM#1,2/0,1/0,001"},
        {&sleeve, s, "0,020×0,30", "2,00×30,00", "20×300", "TS#0,3/0,016/0,02"},
        {&rail, r, "2,00×0,020", "200,00×2,00", "2#000×20", "LW#2/0,016/0,02"},
        {&mesh, m, "2,00×1,00×0,15", "200,00×100,00×15,00", "2#000×1#000×150", "NT#2/1"},
        {&sheet, b, "1,00×0,12×0,0010", "100,00×12,00×0,10", "1#000×120×1,0", "BL#1/0,12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unique);
        const struct {
            // The size unit belongs to the element but shapes the text of its rows, so it is set
            // on the element and read through the row. An area unit such as M2 cannot express a
            // length, and the text is then empty.
            qint32 unit;
            const char *text;
        } units[] = {{UFUnit::M, c.m}, {UFUnit::Cm, c.cm}, {UFUnit::Mm, c.mm}, {UFUnit::M2, ""}};
        for (const auto &u : units) {
            c.element->SetD_UnitSize(u.unit);
            // '#' stands for the thousands separator.
            EXPECT_EQ(c.row->GetSize(), QString::fromUtf8(u.text).replace(QLatin1Char('#'), ThousandSeparator()))
                << u.unit;
        }
        // The element's unique symbol ends in '#'.
        EXPECT_EQ(c.row->GetUniqueSymbol(), QString::fromUtf8(c.unique));
        // An entered size text takes precedence over the one made from the dimensions. The
        // element's unit is still M2 from the loop above, for which the dimensions alone give no
        // text.
        c.row->SetD_Size(QStringLiteral("eigen"));
        EXPECT_EQ(c.row->GetSize(), QStringLiteral("eigen"));
    }
    // A missing dimension gives no text.
    profile.SetD_UnitSize(UFUnit::M);
    // Takes back the text entered in the loop, which would otherwise win and hide the effect of
    // the missing thickness.
    p->SetD_Size(QString());
    p->SetD_D(UndefReal);
    EXPECT_EQ(p->GetSize(), QString());
    SetDecimalSeparator(saved);
}

// ------------------------------------------------------------------ rail and rail clip

struct TRail {
    const char *Order;
    // Diameter range, then smallest spacing, largest spacing and step, then the length of one
    // rail. Only the length has a default, so cases that are not about packing can leave it out.
    double Min, Max, TMin, TMax, TStep, L = 2;
};

std::unique_ptr<TCatListwaItem> Rail(std::initializer_list<TRail> rows)
{
    auto rail = std::make_unique<TCatListwaItem>();
    // Other tests rely on this symbol: the warning about a bad step must contain it, and a system
    // slot finds the rail by it.
    rail->SetSymbol(QStringLiteral("LEISTE"));
    for (const TRail &r : rows) {
        auto *row = static_cast<TListwaSizeItem *>(rail->InsertSize(rail->GetSizeCount()));
        row->SetCatSymbol(QString::fromLatin1(r.Order));
        row->SetD_DnzMin(r.Min);
        row->SetD_DnzMax(r.Max);
        row->SetD_TMin(r.TMin);
        row->SetD_TMax(r.TMax);
        row->SetD_TStep(r.TStep);
        row->SetD_L(r.L);
    }
    return rail;
}

TEST(UFRailTest, ChosenRowListsItsSpacings)
{
    // Both ends of the spacing range are listed: 0.10 to 0.30 by 0.05 gives five texts, including
    // 0.300. Without a step the smallest spacing serves as the step, so 0.10 to 0.30 gives 0.100,
    // 0.200 and 0.300. Equal ends give a single text.
    const struct {
        TRail row;
        QStringList texts;
    } cases[] = {
        {{"STEP", 0.014, 0.020, 0.10, 0.30, 0.05}, {"0.100", "0.150", "0.200", "0.250", "0.300"}},
        {{"NOSTEP", 0.014, 0.020, 0.10, 0.30, UndefReal}, {"0.100", "0.200", "0.300"}},
        {{"ONE", 0.014, 0.020, 0.15, 0.15, 0.05}, {"0.150"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row.Order);
        TMessageCapture boxes;
        auto rail = Rail({c.row});
        // A stale entry, to show that a successful choice replaces the list instead of adding to
        // it.
        rail->AddSpacingText(QStringLiteral("old"));
        EXPECT_EQ(Taken(rail->ChooseSize(Pipe(0.017))), QString::fromLatin1(c.row.Order));
        EXPECT_EQ(rail->GetSpacingTexts(), c.texts);
        EXPECT_TRUE(boxes.Requests.isEmpty());
        // No row for the pipe: the list stays.
        EXPECT_EQ(rail->ChooseSize(Pipe(0.03)), nullptr);
        EXPECT_EQ(rail->GetSpacingTexts(), c.texts);
    }
}

// A step that is not positive would count on for ever.
TEST(UFRailTest, RowWithoutAPositiveStepListsNothingAndWarns)
{
    // Three ways to end up without a usable step. ZERO and UNDEF have no step and fall back to
    // their smallest spacing, which is 0 or itself undefined. NEG has a negative step of its own,
    // and the fallback does not replace it.
    for (const TRail &row : {TRail{"ZERO", 0.014, 0.020, 0, 0.30, UndefReal},
                             TRail{"UNDEF", 0.014, 0.020, UndefReal, 0.30, UndefReal},
                             TRail{"NEG", 0.014, 0.020, 0.10, 0.30, -0.05}}) {
        SCOPED_TRACE(row.Order);
        TMessageCapture boxes;
        auto rail = Rail({row});
        rail->AddSpacingText(QStringLiteral("old"));
        // The row is still chosen, because the diameter fits. A bad step only costs the list of
        // spacings, which is emptied even of its old entry, and raises one message.
        EXPECT_EQ(Taken(rail->ChooseSize(Pipe(0.017))), QString::fromLatin1(row.Order));
        EXPECT_TRUE(rail->GetSpacingTexts().isEmpty());
        ASSERT_EQ(boxes.Requests.size(), 1);
        // Only the last six decimal digits of the message number are compared.
        EXPECT_EQ(boxes.Requests[0].Number % 1000000, 199480);
        EXPECT_TRUE(boxes.Requests[0].Text.contains(QStringLiteral("LEISTE")));
    }
    // A tiny step stops at the bound.
    auto tiny = Rail({{"TINY", 0.014, 0.020, 1e-9, 1e9, 1e-9}});
    ASSERT_TRUE(tiny->ChooseSize(Pipe(0.017)));
    // Walking the whole range would take about 1e18 steps, so the loop needs a limit of its own
    // besides the upper spacing. The choice succeeds and leaves one text in the list.
    EXPECT_EQ(tiny->GetSpacingTexts().size(), 1);
}

// The need is metres of rail; the packages count the rails out of them.
TEST(UFRailTest, NeedIsMetresAndRailsArePackedWhole)
{
    const struct {
        const char *what;
        qint32 usageUnit;
        // All cases use 20 m2 and packages of ten 2 m rails. The default need is 14 m, or 0.7 m
        // per m2: 7 rails, 1 package, 20 m delivered. An entered consumption counts only with the
        // unit per area: 1.5 * 20 = 30 m, 15 rails, 2 packages, 40 m. With unit 9 the entered 1.5
        // is ignored and the default applies.
        double entered, need, packages, delivered;
    } cases[] = {
        {"default", UndefInt, UndefReal, 14, 1, 20},
        {"entered per m2", TCatListwaItem::KPerAreaUsage, 1.5, 30, 2, 40},
        {"entered in another unit", 9, 1.5, 14, 1, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TMessageCapture boxes;
        auto rail = Rail({{"R", 0.014, 0.020, 0.10, 0.30, 0.05, 2}});
        rail->SetD_PackageUnit(UFUnit::Pieces);
        rail->GetSizeItem(0)->SetPiecesInPackage(10);
        rail->SetD_UsageUnit(c.usageUnit);
        rail->SetD_UsageUnitsCount(c.entered);
        TElementMatSetSelectionParams params = Pipe(0.017);
        params.Area = 20;
        TZRGSingleGroupResult group;
        ASSERT_TRUE(rail->MakeResultItem(params, &group));
        ASSERT_EQ(group.GetRowCount(), 1);
        const TElementMatSetResultItem &row = *group.GetRow(0);
        EXPECT_DOUBLE_EQ(row.CountRequired, c.need);
        EXPECT_EQ(row.ItemUnit, UFUnit::M);
        EXPECT_EQ(row.PackagesCalculated, c.packages);
        EXPECT_DOUBLE_EQ(row.CountCalculated, c.delivered);
        // Delivered at least what is needed.
        EXPECT_GE(row.CountCalculated, row.CountRequired);
    }
}

// Builds by hand the kind of row a rail or mesh leaves in a group, so that the fixings can be
// tested without them. Link is a plain pointer the row does not own, so the linked size row has to
// outlive the group.
std::unique_ptr<TElementMatSetResultItem> RowOf(qint32 typ, double need, qint32 unit = UFUnit::M,
                                                IElementSizeItem *link = nullptr)
{
    auto row = std::make_unique<TElementMatSetResultItem>();
    row->Typ = typ;
    row->CountRequired = need;
    row->ItemUnit = unit;
    row->Link = link;
    return row;
}

TEST(UFRailClipTest, FollowsTheGroupsRailRow)
{
    TCatSpinkaDoListwyItem clip;
    // Four clips per metre of rail: a rail row of 7 m asks for 28 clips, which fit in one package
    // of 50 and cost 50 * 0.1 = 5.
    clip.SetD_UsageUnitsCount(4);
    clip.SetPiecesInPackage(50);
    clip.SetPrice(0.1);
    {
        TZRGSingleGroupResult group;
        group.AddRow(RowOf(TCatListwaItem::KTyp, 7));
        // The clip has no size rows and acts as its own row: it is both the returned item and the
        // Link of the result row it adds.
        EXPECT_EQ(clip.MakeResultItem(Pipe(0.017), &group), &clip);
        EXPECT_TRUE(clip.GetMatched());
        ASSERT_EQ(group.GetRowCount(), 2);
        const TElementMatSetResultItem &row = *group.GetRow(1);
        EXPECT_EQ(row.CountRequired, 28);
        EXPECT_EQ(row.Typ, 15);
        EXPECT_EQ(row.Link, &clip);
        EXPECT_EQ(row.PackagesCalculated, 1);
        EXPECT_EQ(row.CountCalculated, 50);
        EXPECT_DOUBLE_EQ(row.TotalPrice, 5);
    }
    {
        // A rail row needing nothing: a clip row without packages or prices.
        TZRGSingleGroupResult group;
        // The clip still counts as matched, because the rail row it follows exists. A need of 0
        // leaves packages, delivered count and prices undefined instead of 0.
        group.AddRow(RowOf(TCatListwaItem::KTyp, 0));
        clip.MakeResultItem(Pipe(0.017), &group);
        EXPECT_TRUE(clip.GetMatched());
        ASSERT_EQ(group.GetRowCount(), 2);
        const TElementMatSetResultItem &row = *group.GetRow(1);
        EXPECT_EQ(row.CountRequired, 0);
        EXPECT_TRUE(IsUndefinedReal(row.PackagesCalculated));
        EXPECT_TRUE(IsUndefinedReal(row.CountCalculated));
        EXPECT_TRUE(IsUndefinedReal(row.TotalPrice));
        EXPECT_TRUE(IsUndefinedReal(row.ItemPrice));
    }
    {
        TZRGSingleGroupResult group;
        // The same clip is used again and its flag is still true from the block before, so the
        // false below shows that a failed search clears it. A mesh row is not followed, even with
        // a need above 0.
        group.AddRow(RowOf(TCatSiatkaNetItem::KTyp, 7));
        clip.MakeResultItem(Pipe(0.017), &group);
        EXPECT_FALSE(clip.GetMatched());
        EXPECT_EQ(group.GetRowCount(), 1);
        // A missing group is accepted and treated like one without a rail row.
        clip.MakeResultItem(Pipe(0.017), nullptr);
        EXPECT_FALSE(clip.GetMatched());
    }
}

// Fixings asked before the row they follow are matched in the pass's second run.
TEST(UFRailClipTest, CoilPassMatchesFixingsBeforeTheirRowsInTheSecondRun)
{
    TMessageCapture boxes;
    TElementShelf shelf;
    auto clip = std::make_unique<TCatSpinkaDoListwyItem>();
    clip->SetSymbol(QStringLiteral("SPANGE"));
    clip->SetD_UsageUnitsCount(2);
    // The shelf takes over the element, so the plain pointer it hands back is the way to ask for
    // the matched flag after the calculation. The pointer must not be used beyond the life of the
    // shelf.
    TCatSpinkaDoListwyItem *spange = shelf.Add(std::move(clip));
    auto band = std::make_unique<TCatPrzewiazkaItem>();
    band->SetSymbol(QStringLiteral("BAND"));
    band->SetD_UsageUnitsCount(1);
    TCatPrzewiazkaItem *przewiazka = shelf.Add(std::move(band));
    shelf.Add(Rail({{"R", 0.014, 0.020, 0.10, 0.30, 0.05}}));
    auto mesh = std::make_unique<TCatSiatkaNetItem>();
    mesh->SetSymbol(QStringLiteral("NETZ"));
    auto *meshRow = static_cast<TSiatkaNetSizeItem *>(mesh->InsertSize(0));
    meshRow->SetD_L(2);
    meshRow->SetD_W(1);
    meshRow->SetD_T(0.15);
    shelf.Add(std::move(mesh));
    TCatUFSystemItem system;
    // The slots are asked in this order, and both fixings stand before the rows they follow: the
    // clip before the rail, the band before the mesh. In a first run neither finds its row.
    const char *symbols[] = {"SPANGE", "BAND", "LEISTE", "NETZ"};
    for (qint32 i = 0; i < 4; ++i)
        system.InsertSlot(i)->SetD_Symbol(QString::fromLatin1(symbols[i]));
    TElementMatSetSelectionParams params = Pipe(0.017);
    params.Area = 20;
    TZRGSingleGroupResult group;
    system.CalcElementQuantities(params, &group, 1);
    EXPECT_TRUE(spange->GetMatched());
    EXPECT_TRUE(przewiazka->GetMatched());
    EXPECT_TRUE(system.GetCompleted());
    // One row per slot: the second run adds the two fixings without adding rail and mesh a second
    // time.
    ASSERT_EQ(group.GetRowCount(), 4);
    const TElementMatSetResultItem *clipRow = group.FindRowByTyp(15);
    ASSERT_TRUE(clipRow);
    // The rail takes its default of 14 m for 20 m2, and 2 clips per metre make 28.
    EXPECT_EQ(clipRow->CountRequired, 28);
    const TElementMatSetResultItem *bandRow = group.FindRowByTyp(8);
    ASSERT_TRUE(bandRow);
    // 20 m2 of 2 m2 meshes: 10 meshes with 3 m of edge each.
    EXPECT_EQ(bandRow->CountRequired, 30);
}

// ------------------------------------------------------------------ NET band and clamp

TEST(UFNetFixingsTest, BandCountsMeshEdges)
{
    // Both mesh rows are declared before the loop because the result rows in each group only point
    // to them.
    TSiatkaNetSizeItem mesh;
    mesh.SetD_L(2);
    mesh.SetD_W(1);
    TSiatkaNetSizeItem flat; // a mesh row without sizes
    const struct {
        const char *what;
        double required;
        qint32 unit;
        TSiatkaNetSizeItem *link;
        // The edge of a mesh is taken as length plus width, here 3 m, and fractions are dropped
        // twice. Seven pieces give 7 * 3 * 1.5 = 31.5, so 31. An area of 13.9 m2 holds 6.95 meshes
        // of 2 m2, of which 6 count, giving 18. An undefined consumption or a mesh without area
        // gives 0, so the division by the mesh area must not be carried out for the latter.
        double consumption, need;
    } cases[] = {
        {"pieces", 7, UFUnit::Pieces, &mesh, 1.5, 31},
        {"area", 13.9, UFUnit::M2, &mesh, 1, 18},
        {"no consumption", 13.9, UFUnit::M2, &mesh, UndefReal, 0},
        {"mesh without area", 13.9, UFUnit::M2, &flat, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TCatPrzewiazkaItem band;
        band.SetD_UsageUnitsCount(c.consumption);
        band.SetPiecesInPackage(100);
        TZRGSingleGroupResult group;
        group.AddRow(RowOf(TCatSiatkaNetItem::KTyp, c.required, c.unit, c.link));
        EXPECT_EQ(band.MakeResultItem(Pipe(0.017), &group), &band);
        EXPECT_TRUE(band.GetMatched());
        ASSERT_EQ(group.GetRowCount(), 2);
        EXPECT_EQ(group.GetRow(1)->CountRequired, c.need);
        // This holds for the cases with a need of 0 too: the band then still gets one package of
        // 100, whereas the rail clip leaves its packages undefined.
        EXPECT_EQ(group.GetRow(1)->PackagesCalculated, 1);
        EXPECT_EQ(group.GetRow(1)->CountCalculated, 100);
    }
    TCatPrzewiazkaItem band;
    TZRGSingleGroupResult group;
    // A rail row is not followed by the band, so the flag stays false and the group keeps its one
    // row.
    group.AddRow(RowOf(TCatListwaItem::KTyp, 7));
    band.MakeResultItem(Pipe(0.017), &group);
    EXPECT_FALSE(band.GetMatched());
    EXPECT_EQ(group.GetRowCount(), 1);
}

TEST(UFNetFixingsTest, ClampCountsAlongThePipe)
{
    const struct {
        // The clamp follows the pipe and no other row, so it starts from an empty group. The
        // product goes up to a whole piece: 3 * 120.2 = 360.6 gives 361. An undefined consumption
        // gives a matched row with a need of 0, where the holder would refuse the row.
        double consumption, length, need;
    } cases[] = {{3, 120.2, 361}, {2.5, 99.8, 250}, {UndefReal, 50, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        TCatOpaskaItem clamp;
        clamp.SetD_UsageUnitsCount(c.consumption);
        clamp.SetPiecesInPackage(100);
        TZRGSingleGroupResult group;
        EXPECT_EQ(clamp.MakeResultItem(Pipe(0.017, c.length), &group), &clamp);
        EXPECT_TRUE(clamp.GetMatched());
        ASSERT_EQ(group.GetRowCount(), 1);
        EXPECT_EQ(group.GetRow(0)->CountRequired, c.need);
        EXPECT_EQ(group.GetRow(0)->Typ, 13);
        EXPECT_EQ(group.GetRow(0)->ItemUnit, UFUnit::Pieces);
    }
}

// Merged rows of the single-row kinds are packed again on the element.
TEST(UFNetFixingsTest, MergedRowsArePackedAgain)
{
    TCatOpaskaItem clamp;
    clamp.SetD_UsageUnitsCount(1);
    clamp.SetPiecesInPackage(100);
    TZRGSingleGroupResult group;
    clamp.MakeResultItem(Pipe(0.017, 80), &group);
    clamp.MakeResultItem(Pipe(0.017, 70), &group);
    // Both rows come from the same clamp and become one. The packages are worked out anew from the
    // sum: 80 + 70 = 150 clamps need 2 packages of 100.
    MergeGroupRows(group);
    ASSERT_EQ(group.GetRowCount(), 1);
    EXPECT_EQ(group.GetRow(0)->CountRequired, 150);
    EXPECT_EQ(group.GetRow(0)->PackagesCalculated, 2);
}

// ------------------------------------------------------------------ heat sheet and NET mesh

TEST(UFMeshElementsTest, HeatSheetTakesTheFirstRowAndPacksPieces)
{
    TCatBlachaItem sheet;
    EXPECT_EQ(sheet.GetFirstSizeItem(), nullptr);
    TZRGSingleGroupResult group;
    TElementMatSetSelectionParams params = Pipe(0.017);
    params.Area = 4.5;
    // Without size rows there is nothing to take, so the call returns null and must leave the
    // group empty for the checks that follow.
    EXPECT_EQ(sheet.MakeResultItem(params, &group), nullptr);
    EXPECT_EQ(group.GetRowCount(), 0);
    sheet.SetD_PackageUnit(UFUnit::Pieces);
    // The two rows differ in length so that the result shows which one was used: a package holds
    // 50 * 0.12 = 6 m2 of the first but 50 * 0.24 = 12 m2 of the second.
    for (double l : {1.0, 2.0}) {
        auto *row = static_cast<TBlachaSizeItem *>(sheet.InsertSize(sheet.GetSizeCount()));
        row->SetPiecesInPackage(50);
        row->SetPrice(2);
        row->SetD_L(l);
        row->SetD_W(0.12);
    }
    ASSERT_EQ(sheet.MakeResultItem(params, &group), sheet.GetFirstSizeItem());
    ASSERT_EQ(group.GetRowCount(), 1);
    const TElementMatSetResultItem &row = *group.GetRow(0);
    EXPECT_EQ(row.CountRequired, 4.5);
    // 38 pieces of 0.12 m2 in one package of 50.
    EXPECT_EQ(row.PackagesCalculated, 1);
    // The need of 4.5 m2 takes 4.5 / 0.12 = 37.5, so 38 sheets, and a package of 50 delivers 6 m2.
    // At a price of 2 per m2 that costs 12, while the total by need is 4.5 * 2 = 9.
    EXPECT_DOUBLE_EQ(row.CountCalculated, 6.0);
    EXPECT_DOUBLE_EQ(row.TotalPrice, 12.0);
    EXPECT_DOUBLE_EQ(row.TotalPriceByCountRequired, 9.0);
}

TEST(UFMeshElementsTest, MeshChoosesBySpacingAndPublishesIt)
{
    TCatSiatkaNetItem mesh;
    for (const auto &[order, spacing] : {std::pair{"T10", 0.10}, std::pair{"T15", 0.15}}) {
        auto *row = static_cast<TSiatkaNetSizeItem *>(mesh.InsertSize(mesh.GetSizeCount()));
        row->SetCatSymbol(QString::fromLatin1(order));
        row->SetD_L(2);
        row->SetD_W(1);
        row->SetD_T(spacing);
    }
    const struct {
        // A positive spacing has to match a row, and 0.1000001 is already too far from 0.10,
        // although the diameter choice of other kinds forgives such a difference. Zero or a
        // negative value means that no spacing is asked for, and the first row is taken.
        double spacing;
        const char *taken;
        QStringList texts;
    } cases[] = {
        {0.15, "T15", {"0.150"}},
        {0.20, "", {"keep"}},
        {0.1000001, "", {"keep"}},
        {0, "T10", {"0.100"}},
        {-1, "T10", {"0.100"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.spacing);
        // All cases share one mesh, so the list is put back to a known state first. A choice
        // replaces "keep" by the spacing of the chosen row; a failed choice leaves it in place.
        mesh.ClearSpacingTexts();
        mesh.AddSpacingText(QStringLiteral("keep"));
        TElementMatSetSelectionParams params = Pipe(0.017);
        params.Spacing = c.spacing;
        params.Area = 10;
        TZRGSingleGroupResult group;
        EXPECT_EQ(Taken(mesh.MakeResultItem(params, &group)), QString::fromLatin1(c.taken));
        // Looks at the first character of the expected symbol: an empty string starts with its
        // terminating zero and stands for no row.
        EXPECT_EQ(mesh.GetMatched(), *c.taken != 0);
        EXPECT_EQ(group.GetRowCount(), *c.taken ? 1 : 0);
        EXPECT_EQ(mesh.GetSpacingTexts(), c.texts);
    }
}

TEST(UFMeshElementsTest, MeshTotalIsNotRoundedAndHasNoTotalByNeed)
{
    TCatSiatkaNetItem mesh;
    mesh.SetD_PackageUnit(UFUnit::Pieces);
    auto *row = static_cast<TSiatkaNetSizeItem *>(mesh.InsertSize(0));
    row->SetPiecesInPackage(1);
    // One mesh covers 7 m2 and a package holds one mesh, so a need of 6.5 m2 delivers 7 m2.
    row->SetD_L(7);
    row->SetD_W(1);
    row->SetD_T(0.1);
    row->SetPrice(3.333);
    TElementMatSetSelectionParams params = Pipe(0.017);
    params.Area = 6.5;
    TZRGSingleGroupResult group;
    ASSERT_TRUE(mesh.MakeResultItem(params, &group));
    const TElementMatSetResultItem &result = *group.GetRow(0);
    EXPECT_DOUBLE_EQ(result.CountCalculated, 7);
    // Compared exactly on purpose: 7 * 3.333 = 23.331 must not be rounded to 23.33. The next check
    // makes sure that the chosen price really has a digit that rounding would remove.
    EXPECT_EQ(result.TotalPrice, 7 * 3.333);
    EXPECT_NE(result.TotalPrice, RoundToDecimals(2, 7 * 3.333));
    // The mesh leaves the total by need at 0, whereas the heat sheet fills it in.
    EXPECT_EQ(result.TotalPriceByCountRequired, 0);
    // A merged row is worked out the same way.
    MergeGroupRows(group);
    EXPECT_EQ(group.GetRow(0)->TotalPrice, 7 * 3.333);
    EXPECT_EQ(group.GetRow(0)->TotalPriceByCountRequired, 0);
}

// A mesh row returns its own description if one was entered, else that of its element. A rail row
// returns the description of its element even when it has one of its own.
TEST(UFMeshElementsTest, MeshRowDescriptionIsItsOwnFirst)
{
    TCatSiatkaNetItem mesh;
    mesh.SetDescription(QStringLiteral("Netz"));
    auto *row = static_cast<TSiatkaNetSizeItem *>(mesh.InsertSize(0));
    EXPECT_EQ(row->GetDescription(), QStringLiteral("Netz"));
    row->SetD_Description(QStringLiteral("eigen"));
    EXPECT_EQ(row->GetDescription(), QStringLiteral("eigen"));
    TCatListwaItem rail;
    rail.SetDescription(QStringLiteral("Leiste"));
    auto *railRow = static_cast<TListwaSizeItem *>(rail.InsertSize(0));
    railRow->SetD_Description(QStringLiteral("eigen"));
    EXPECT_EQ(railRow->GetDescription(), QStringLiteral("Leiste"));
}

// ------------------------------------------------------------------ streams and copies

// One element of each kind; the kinds with rows get two in reverse table order.
std::vector<std::unique_ptr<TCustomCatElementMatItem>> EveryKind()
{
    std::vector<std::unique_ptr<TCustomCatElementMatItem>> kinds;
    // Takes the element by its base type, so the fill functions get the common row type and cast
    // it back. Each cast is correct only because the element passed beside it creates rows of that
    // kind.
    auto twoRows = [&kinds](std::unique_ptr<TCustomCatElementMatWithSizesItem> element,
                            const std::function<void(TCustomElementMatItemSize &, int)> &fill) {
        for (int i = 0; i < 2; ++i) {
            TCustomElementMatItemSize *row = element->InsertSize(i);
            // The first row becomes R2 and the second R1. The fill functions receive the same
            // number as k and derive the lower diameter or the length from it, so sorting by the
            // table has to turn R2R1 into R1R2.
            row->SetCatSymbol(QStringLiteral("R%1").arg(2 - i));
            row->SetD_Description(QStringLiteral("Zeile %1").arg(i));
            fill(*row, 2 - i);
        }
        kinds.push_back(std::move(element));
    };
    twoRows(std::make_unique<TCatListwaItem>(), [](TCustomElementMatItemSize &r, int k) {
        auto &row = static_cast<TListwaSizeItem &>(r);
        row.SetD_DnzMin(0.01 * k);
        row.SetD_DnzMax(0.03);
        row.SetD_L(2);
        row.SetD_TMin(0.1);
        row.SetD_TMax(0.3);
        // R1 has no step and R2 has one, so an undefined and a defined value both pass through the
        // stream. The profile height below is split in the same way.
        row.SetD_TStep(k == 1 ? UndefReal : 0.05);
    });
    twoRows(std::make_unique<TCatUchwytItem>(), [](TCustomElementMatItemSize &r, int k) {
        auto &row = static_cast<TUchwytSizeItem &>(r);
        row.SetD_DnzMin(0.01 * k);
        row.SetD_DnzMax(0.03);
        row.SetD_UsageUnitsCount(2);
    });
    // The conductivity has to be set while the pointer still has the profile's own type, since
    // twoRows takes the element over as its base type. The heat sheet is handled in the same way.
    auto profile = std::make_unique<TCatProfilMetalowyItem>();
    profile->SetLambda(209);
    twoRows(std::move(profile), [](TCustomElementMatItemSize &r, int k) {
        auto &row = static_cast<TProfilMetalowySizeItem &>(r);
        row.SetD_DnzMin(0.01 * k);
        row.SetD_DnzMax(0.03);
        row.SetD_L(1.2);
        row.SetD_W(0.1);
        row.SetD_D(0.0005);
        row.SetD_H(k == 1 ? UndefReal : 0.018);
    });
    twoRows(std::make_unique<TCatTulejaOchronnaItem>(), [](TCustomElementMatItemSize &r, int k) {
        auto &row = static_cast<TTulejaOchronnaSizeItem &>(r);
        row.SetD_DnzMin(0.01 * k);
        row.SetD_DnzMax(0.03);
        row.SetD_L(0.3);
    });
    twoRows(std::make_unique<TCatSiatkaNetItem>(), [](TCustomElementMatItemSize &r, int k) {
        auto &row = static_cast<TSiatkaNetSizeItem &>(r);
        row.SetD_L(k);
        row.SetD_W(1);
        row.SetD_T(0.15);
    });
    auto sheet = std::make_unique<TCatBlachaItem>();
    sheet->SetLambda(237);
    twoRows(std::move(sheet), [](TCustomElementMatItemSize &r, int k) {
        auto &row = static_cast<TBlachaSizeItem &>(r);
        row.SetD_L(k);
        row.SetD_W(0.12);
        row.SetD_D(0.0005);
    });
    kinds.push_back(std::make_unique<TCatSpinkaDoListwyItem>());
    kinds.push_back(std::make_unique<TCatPrzewiazkaItem>());
    kinds.push_back(std::make_unique<TCatOpaskaItem>());
    // Fields common to all kinds are set last, in one place, so that the kinds without rows are
    // not written with defaults alone.
    for (auto &kind : kinds) {
        kind->SetSymbol(QStringLiteral("E%1").arg(kind->GetTyp()));
        kind->SetDescription(QStringLiteral("Element"));
        kind->SetD_CatSymbol(QStringLiteral("N-%1").arg(kind->GetTyp()));
        kind->SetD_UsageUnitsCount(1.5);
        kind->SetPrice(2.5);
    }
    return kinds;
}

// Joins the catalogue symbols of the rows in their present order, such as "R2R1". Kinds without
// rows give an empty text, so callers can compare any two elements.
QString RowOrder(const TCustomCatElementMatItem &element)
{
    QString order;
    if (auto *sized = dynamic_cast<const TCustomCatElementMatWithSizesItem *>(&element))
        for (qint32 i = 0; i < sized->GetSizeCount(); ++i)
            order += sized->GetSize(i)->GetCatSymbol();
    return order;
}

TEST(UFPipeElementStreamTest, EveryKindRoundTripsByteForByteAndCopiesSortOnce)
{
    RegisterMaterialClasses();
    // Maps each element type number to the class code its stored form begins with. The codes are
    // part of the stored format, so changing one makes existing data unreadable.
    const QHash<qint32, qint32> codes{{5, 578}, {7, 580}, {10, 583}, {16, 590}, {17, 591},
                                      {20, 635}, {15, 589}, {8, 581},  {13, 587}};
    auto kinds = EveryKind();
    // Stops at once if a kind is added to EveryKind or to the codes but not to both.
    ASSERT_EQ(qsizetype(kinds.size()), codes.size());
    for (auto &kind : kinds) {
        TCustomCatElementMatItem &element = *kind;
        SCOPED_TRACE(element.GetTyp());
        TObjectStream stream;
        stream.WriteObject(&element);
        const QByteArray written = stream.MemoryData();
        // The code is stored in two bytes, low byte first: 578 is 0x42 followed by 0x02. The casts
        // to quint8 keep a byte of 0x80 or more from becoming negative where char is signed.
        const qint32 code = qint32(quint8(written[0])) | (qint32(quint8(written[1])) << 8);
        EXPECT_EQ(code, codes.value(element.GetTyp()));
        // A new element of the type is of the same kind.
        std::unique_ptr<TCatItem> fresh(NewUFSystemElement(element.GetTyp()));
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->ItemMetaObject(), element.ItemMetaObject());
        // Writing leaves the position behind the object, so the stream has to be wound back before
        // reading.
        stream.SetPosition(0);
        auto read = stream.ReadObjectOf<TCustomCatElementMatItem>();
        ASSERT_TRUE(read);
        TObjectStream again;
        again.WriteObject(read.get());
        // Writing the element that was read must give the same bytes again, which shows that no
        // stored field is lost or altered on the way.
        EXPECT_EQ(again.MemoryData(), written);
        EXPECT_EQ(RowOrder(*read), RowOrder(element));
        std::unique_ptr<TCustomCatElementMatItem> copy(CopyOf(element));
        // The holder keeps the order entered; the other kinds sort their copies by the table.
        const bool sorted = dynamic_cast<TCustomCatElementMatWithSizesItem *>(&element) && element.GetTyp() != 7;
        // Reading keeps R2R1 as stored, while copying sorts to R1R2, except for the holder. Kinds
        // without rows compare two empty texts.
        EXPECT_EQ(RowOrder(*copy), sorted ? QStringLiteral("R1R2") : RowOrder(element));
        TObjectStream copied;
        copied.WriteObject(copy.get());
        // A copy keeps every field (rows take their element's usage unit as their own).
        EXPECT_EQ(copied.MemoryData().size(), written.size());
        for (TCustomCatElementMatItem *item : {read.get(), copy.get()}) {
            EXPECT_EQ(item->GetD_UsageUnitsCount(), 1.5);
            if (auto *profile = dynamic_cast<TCatProfilMetalowyItem *>(item)) {
                EXPECT_EQ(profile->GetLambda(), 209);
                // The first row is R2 in the element read but R1 in the sorted copy, so the
                // expected height is chosen by symbol and not by position.
                const bool heightOf = profile->GetSizeItem(0)->GetCatSymbol() == QStringLiteral("R2");
                EXPECT_EQ(profile->GetSizeItem(0)->GetD_H(), heightOf ? 0.018 : UndefReal);
            } else if (auto *sheet = dynamic_cast<TCatBlachaItem *>(item)) {
                EXPECT_EQ(sheet->GetLambda(), 237);
            } else if (auto *rail = dynamic_cast<TCatListwaItem *>(item)) {
                for (qint32 i = 0; i < 2; ++i) {
                    const TListwaSizeItem *row = rail->GetSizeItem(i);
                    const bool first = row->GetCatSymbol() == QStringLiteral("R1");
                    EXPECT_EQ(row->GetD_TStep(), first ? UndefReal : 0.05);
                    // R1 has no step of its own, so GetTStep returns its smallest spacing, 0.1,
                    // while GetD_TStep still reports the value as undefined.
                    EXPECT_EQ(row->GetTStep(), first ? 0.1 : 0.05);
                    // Rows must point to the element that now holds them; a copied row still
                    // pointing to its source would dangle once that is gone.
                    EXPECT_EQ(row->GetElement(), rail);
                }
            }
        }
    }
    TCatBlachaItem sheet;
    TCatProfilMetalowyItem profile;
    // Conductivity has no default: a new sheet or profile reports it as undefined until a value is
    // set.
    EXPECT_TRUE(IsUndefinedReal(sheet.GetLambda()));
    EXPECT_TRUE(IsUndefinedReal(profile.GetLambda()));
}

TEST(UFPipeElementStreamTest, CutStreamsAreRefused)
{
    auto kinds = EveryKind();
    for (auto &kind : kinds) {
        // The elements come filled, with two rows where the kind has rows, so a cut can fall
        // inside a row as well as in the element's own fields.
        SCOPED_TRACE(kind->GetTyp());
        ExpectCutStoresRefused(*kind, 5);
    }
}

TEST(UFPipeElementStreamTest, RowEmptinessCountsEveryOwnReal)
{
    // Functions that create rows, not finished rows, because each property is tried on a fresh
    // one. A row reused from the step before would already be filled and prove nothing.
    const std::vector<std::pair<const char *, std::function<std::unique_ptr<TCustomElementMatItemSize>()>>> rows{
        {"rail", [] { return std::make_unique<TListwaSizeItem>(); }},
        {"profile", [] { return std::make_unique<TProfilMetalowySizeItem>(); }},
        {"sleeve", [] { return std::make_unique<TTulejaOchronnaSizeItem>(); }},
        {"mesh", [] { return std::make_unique<TSiatkaNetSizeItem>(); }},
        {"holder", [] { return std::make_unique<TUchwytSizeItem>(); }},
    };
    for (const auto &[name, make] : rows) {
        auto blank = make();
        EXPECT_TRUE(blank->IsEmpty()) << name;
        const QMetaObject *meta = blank->ItemMetaObject();
        // Each own D_ real of the kind (its own class and the row bases below the common row),
        // set alone, makes the row filled.
        for (int p = TCustomUFElementSizeItem::staticMetaObject.propertyCount(); p < meta->propertyCount(); ++p) {
            // Qt numbers inherited properties first, so starting at the property count of the
            // common row leaves out everything declared there and visits what the derived classes
            // add. A new real property is covered without changing this test.
            const QMetaProperty property = meta->property(p);
            if (!property.isWritable() || property.metaType().id() != QMetaType::Double)
                continue;
            auto row = make();
            // Stops if the value cannot be written; otherwise a failed write would look like a
            // property that IsEmpty forgets to count.
            ASSERT_TRUE(row->WritePublished(QString::fromLatin1(property.name()), 0.5)) << name;
            EXPECT_FALSE(row->IsEmpty()) << name << " " << property.name();
        }
        // A description alone also makes a row count as filled. It belongs to the common row and
        // is no real number, so the loop above does not reach it.
        auto described = make();
        described->SetD_Description(QStringLiteral("x"));
        EXPECT_FALSE(described->IsEmpty()) << name;
    }
}

} // namespace
