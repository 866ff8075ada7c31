/*
 * Checks the radiator catalogue item through small fixture models with known sizes: outputs, the
 * choice of a size, geometry, water and mass, order numbers, flow characteristics, connections and
 * copying. SelectSize answers through its reference arguments, which the Select helper gathers in
 * one value. Many tests probe the edges, where an index may be undefined, out of range or without
 * any size behind it, and the answer differs by method: a clamped row, a base value, an undefined
 * value or an empty text. Tests that fill connection or flow rows directly call RecomputeMasks
 * before asking for results that depend on them.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "RadiatorTestItems.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/RadiatorRows.h"

#include <cmath>

namespace {

// The starting values are none of the expected answers, so an output that SelectSize leaves
// unwritten fails the comparison.
struct TChoice {
    TCatRadiatorItem *Item = nullptr;
    qint32 Row = -7;
    double Q = -7;
    quint8 Status = 99;
};

// Fixes the room temperature and flow to the fixture's, so that the outputs given to
// RadiatorWithOutputs are the ones the choice sees. An undefined length limit means no limit.
TChoice Select(TCatRadiatorItem0 &item, double Qreq, double Lmax = UndefReal, double Ts = KFixtureTs,
               double Hmax = UndefReal)
{
    TChoice c;
    c.Item = item.SelectSize(c.Row, c.Q, Ts, KFixtureTi, KFixtureG, Qreq, 1, Lmax, Hmax, c.Status);
    return c;
}

} // namespace

// The size choice tests below rest on this: under fixture conditions a model gives the outputs it
// was built with.
TEST(CatRadiatorItemTest, TheFixtureSizesGiveTheirOutputs)
{
    auto item = RadiatorWithOutputs({940, 975, 1100});
    const double expected[] = {940, 975, 1100};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(item->CalcOutput(i, KFixtureTs, KFixtureTi, KFixtureG, 1), expected[i], 1e-6);
}

// The first size with Q >= 0.97 Qreq and Q >= Qreq - 20 is taken.
TEST(CatRadiatorItemTest, TheSizeChoiceTakesTheFirstSizeWithinBothMargins)
{
    // The stricter margin decides. At 1000 W, 3 % would allow 970 but 20 W only 980, so 975 fails
    // and 985 passes. At 100 W the percentage is stricter: 97, not 80. If no size passes, the last
    // one is returned as too small; without a requirement it is the first.
    const struct {
        double Qreq;
        std::vector<double> Outputs;
        qint32 Row;
        double Q;
        quint8 Status;
    } cases[] = {
        {1000, {940, 975, 1100}, 2, 1100, rssFound}, // 975 W is within 3 % but 25 W short
        {1000, {940, 985, 1100}, 1, 985, rssFound},
        {100, {96, 97, 120}, 1, 97, rssFound}, // 3 W short of 100 W is within 3 %
        {100, {96}, 0, 96, rssTooSmall},       // a single size too small: status 3 with it
        {1000, {940, 975}, 1, 975, rssTooSmall},
        {0, {940, 975}, 0, 940, rssNoRequirement},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Qreq);
        auto item = RadiatorWithOutputs(c.Outputs);
        const TChoice choice = Select(*item, c.Qreq);
        EXPECT_EQ(choice.Item, item.get());
        EXPECT_EQ(choice.Row, c.Row);
        EXPECT_EQ(choice.Q, c.Q);
        EXPECT_EQ(choice.Status, c.Status);
    }
}

TEST(CatRadiatorItemTest, TheLengthLimitMarksALongerChoiceAndZeroMeansNoLimit)
{
    auto item = RadiatorWithOutputs({500, 1000, 1500}); // 0.5, 1.0 and 1.5 m long
    // The limit never leads to another size, it only changes the status. For 900 W the choice is
    // the 1.0 m size: a limit of 0.8 marks it too long, a limit of 1.0 does not. Too long outranks
    // "no requirement" (0.5 m against 0.4), while too small outranks too long (2000 W takes the
    // 1.5 m size against 1.2).
    const struct {
        double Qreq, Lmax;
        qint32 Row;
        quint8 Status;
    } cases[] = {{900, 0.8, 1, rssTooLong},       {900, 1.0, 1, rssFound},      {900, 0, 1, rssFound},
                 {900, UndefReal, 1, rssFound},   {0, 0.4, 0, rssTooLong},      {0, 0.6, 0, rssNoRequirement},
                 {2000, 1.2, 2, rssTooSmall}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Qreq << " " << c.Lmax);
        const TChoice choice = Select(*item, c.Qreq, c.Lmax);
        EXPECT_EQ(choice.Row, c.Row);
        EXPECT_EQ(choice.Status, c.Status);
    }
}

TEST(CatRadiatorItemTest, SupplyNotAboveRoomGivesStatusOneWithTheFirstSize)
{
    auto item = RadiatorWithOutputs({500, 1000});
    // The supply equals the room temperature, so no size can heat. The first size is returned
    // although 700 W would normally need the second, with an output of 0.01 rather than 0.
    const TChoice choice = Select(*item, 700, UndefReal, KFixtureTi);
    EXPECT_EQ(choice.Status, rssSupplyNotAboveRoom);
    EXPECT_EQ(choice.Row, 0);
    EXPECT_EQ(choice.Q, 0.01);
}

// Without size rows the choice and the geometry answer undefined values instead of failing.
TEST(CatRadiatorItemTest, AModelWithoutSizesHasNoSizeToChoose)
{
    TCatRadiatorItem item;
    item.SetH(0.6);
    item.SetG0(0.1);
    item.SetC1(6);
    item.SetC2(1);
    item.SetMC(0.3);
    const TChoice choice = Select(item, 1000);
    EXPECT_EQ(choice.Item, &item);
    EXPECT_EQ(choice.Status, rssTooSmall);
    EXPECT_TRUE(IsUndefinedInt(choice.Row));
    EXPECT_TRUE(IsUndefinedReal(choice.Q));
    // The undefined row from the choice may be passed straight on to the geometry methods.
    EXPECT_TRUE(IsUndefinedReal(item.GetLength(choice.Row)));
    EXPECT_TRUE(IsUndefinedReal(item.GetLength(0)));
    EXPECT_TRUE(IsUndefinedReal(item.CalcOutput(0, 70, 20, 0.05, 1)));
    // Height belongs to the model, so it is still known without sizes; length needs a row and
    // stays undefined.
    EXPECT_EQ(item.GetHeight(UndefInt), 0.6);
    EXPECT_EQ(item.GetHeight(3), 0.6);
    // True for a model with no size at all, so it must not be read as a promise that row 0 exists.
    EXPECT_TRUE(item.HasOneSize());
    EXPECT_FALSE(item.HasSize(4));
    qint32 row = 0;
    EXPECT_FALSE(item.FindSize(row, 4));
    // A failed search also overwrites the row, here the 0 it started with.
    EXPECT_TRUE(IsUndefinedInt(row));
    double V = 0, M = 0, X = 0;
    item.GetWaterAndMass(0, 1, V, M, X);
    EXPECT_TRUE(IsUndefinedReal(V));
    EXPECT_TRUE(IsUndefinedReal(M));
}

TEST(CatRadiatorItemTest, RowIndexesAreClampedAndTheUndefinedIndexGivesTheBaseValues)
{
    auto item = SectionalRadiator(); // 4, 6 and 10 elements of 0.1 m
    item->SetHel(0.01);
    // Below the range the first row is used, 4 x 0.1 = 0.4 m, above it the last, 10 x 0.1 = 1.0 m.
    EXPECT_DOUBLE_EQ(item->GetLength(-3), 0.4);
    EXPECT_DOUBLE_EQ(item->GetLength(9), 1.0);
    // Each element adds Hel to the height: 0.6 + 6 x 0.01 = 0.66. The undefined index leaves this
    // part out.
    EXPECT_DOUBLE_EQ(item->GetHeight(1), 0.66);
    EXPECT_DOUBLE_EQ(item->GetHeight(UndefInt), 0.6);
    EXPECT_DOUBLE_EQ(item->GetDepth(UndefInt), 0.06);
    EXPECT_DOUBLE_EQ(item->GetConnectionSpacing(0), 0.54);
    EXPECT_DOUBLE_EQ(item->GetNetLength(0), 0.3);
    EXPECT_TRUE(IsUndefinedInt(item->GetSizeNel(UndefInt)));
    // 1.4 m limited to the sizes' lengths.
    const struct {
        // The shortest size has 4 elements and the longest 10. With Lel 0.1 the range ends at 1.0,
        // which cuts 1.4 down; with 0.2 it is 0.8 to 2.0 and 1.4 stays; with 0.5 it begins at 2.0,
        // which lifts 1.4 up.
        double Lel, Expected;
    } cases[] = {{0.1, 1.0}, {0.2, 1.4}, {0.5, 2.0}};
    for (const auto &c : cases) {
        item->SetLel(c.Lel);
        EXPECT_DOUBLE_EQ(item->GetLength(UndefInt), c.Expected) << c.Lel;
    }
}

TEST(CatRadiatorItemTest, WaterAndMassScaleWithTheCountAndNegativeResultsAreUndefined)
{
    auto item = SectionalRadiator(); // 0.5 l and 1.2 kg per element
    double V = 0, M = 0, X = 0;
    item->GetWaterAndMass(1, 2, V, M, X);
    EXPECT_NEAR(V, 2 * 6 * 0.0005, 1e-12);
    EXPECT_NEAR(M, 2 * 6 * 1.2, 1e-12);
    EXPECT_TRUE(IsUndefinedReal(X));
    // The first size weighs 4 x 1.2 = 4.8 kg from its elements; with -10 added the result is
    // negative and is answered as undefined.
    item->SetM0(-10);
    item->GetWaterAndMass(0, 1, V, M, X);
    EXPECT_TRUE(IsUndefinedReal(M));
}

TEST(CatRadiatorItemTest, OrderNumbersComeFromTheTemplate)
{
    auto item = SectionalRadiator(); // 0.6 m high, 0.06 m deep, first size 4 elements (0.4 m)
    // A dimension code takes seven characters: "%", letter, width, separator, decimals and a
    // two-character unit. "%L6,2cm" turns 0.4 m into 40 cm, padded with zeros to six characters
    // including the comma. The width is only a minimum, as "%L4.3_m" gives the five characters
    // 0.400. Letter and unit work in either case.
    const struct {
        const char *Template;
        const char *Expected;
    } cases[] = {
        {"C11/%H3.0mm/%L3.0mm/%G3.0mm", "C11/600/400/060"},
        {"T1/%N2", "T1/04"},
        {"T1/%N", "T1/N"},               // no digit: only the "%" goes
        {"X%N2ab", "XN2ab"},             // "%N2" and up to three more: not a code
        {"X%N2abcdY", "XY"},             // four more: a dimension code of an unknown letter
        {"%%abcd", "abcd"},              // "%%" needs five more characters: each "%" goes
        {"%%abcde", "%abcde"},
        {"A%%abcdef", "A%abcdef"},
        {"%L6,2cm", "040,00"},           // width 6, 2 decimals, "," as separator
        {"%L6#2cm", "04000"},            // "#" drops the separator
        {"%L4.3_m", "0.400"},
        {"%h3.0MM-%q", "600-q"},
    };
    for (const auto &c : cases) {
        item->SetCatSymbolTemplate(QString::fromLatin1(c.Template));
        EXPECT_EQ(item->GetSizeOrderNumber(0), QString::fromLatin1(c.Expected)) << c.Template;
    }
    // A number of the row's own replaces the template for that row and loses its outer blanks; row
    // 0 still follows the template.
    item->GetSizeRow(1)->SetD_CatSymbol(QStringLiteral(" EIGENE-NR "));
    EXPECT_EQ(item->GetSizeOrderNumber(1), QStringLiteral("EIGENE-NR"));
    EXPECT_EQ(item->GetSizeRow(1)->GetCatSymbol(), QStringLiteral("EIGENE-NR"));
    QString caption;
    item->GetCatNumberCaption(0, caption);
    EXPECT_EQ(caption, item->GetSizeOrderNumber(0));
    // Unlike the lengths, order numbers are not clamped: an index past the last row gives an empty
    // text.
    EXPECT_EQ(item->GetSizeOrderNumber(7), QString());
}

TEST(CatRadiatorItemTest, KvFollowsTheFlowCharacteristicOfTheDiameter)
{
    auto item = SectionalRadiator();
    for (int v : {0, 3})
        item->GetConnRow(v)->KvCor = v == 0 ? 0.8 : UndefReal;
    // Without flow-characteristic rows: 5 times the variant's correction (1 when it has none).
    EXPECT_DOUBLE_EQ(item->GetKv(1, 0, 0), 4.0);
    EXPECT_DOUBLE_EQ(item->GetKv(1, 0, 3), 5.0);
    // Rows 0 and 2 have no b0 and so do not count as present. The mask has one bit per usable row:
    // bits 1 and 3, 0b1010.
    for (double b0 : {UndefReal, 2.0, UndefReal, 3.0}) {
        auto row = std::make_unique<TRadKvDnItem>();
        row->b0 = b0;
        row->b1 = 0.5;
        item->InsertKvDnRow(item->KvDnRowCount(), std::move(row));
    }
    item->RecomputeMasks();
    EXPECT_EQ(item->GetKvDnMask(), 0b1010);
    const double L = 0.4; // first size
    // The search goes down from the wanted diameter and turns upwards only when nothing lies
    // below: 2 finds row 1, 0 finds row 1, and 9 ends at row 3. The undefined 255 does not search
    // like 9. Kv is b0 x L^b1, so 2.0 x 0.4^0.5 is about 1.265; variant 3 has no correction.
    const struct {
        quint8 Dn;
        double b0;
    } cases[] = {{1, 2.0}, {3, 3.0}, {2, 2.0} /* nearest lower */, {0, 2.0} /* none lower: upwards */,
                 {255, 2.0} /* undefined diameter: row 1 */, {9, 3.0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(item->GetKv(c.Dn, 0, 3), c.b0 * std::sqrt(L)) << int(c.Dn);
    item->SetKvPerItem(true);
    // Counted per element, Kv grows with the number of elements and not with the length: 3.0 x 6
    // elements of row 1 x 0.8 for variant 0 = 14.4.
    EXPECT_DOUBLE_EQ(item->GetKv(3, 1, 0), 3.0 * 6 * 0.8);
}

TEST(CatRadiatorItemTest, TheDefaultConnectionIsTheMostPreferredVariantTheModelHas)
{
    TCatRadiatorItem item;
    EXPECT_TRUE(IsUndefinedInt(item.GetDefConn()));
    // A Beta3 value is what makes a variant exist. Both variants are present and 8 is preferred to
    // 0, so the order of preference is not the order of the indexes.
    item.GetConnRow(0)->Beta3 = 1.0;  // AB
    item.GetConnRow(8)->Beta3 = 1.05; // IJ
    item.RecomputeMasks();
    EXPECT_EQ(item.GetDefConn(), 8);
    EXPECT_TRUE(item.HasConnVariant(0));
    EXPECT_FALSE(item.HasConnVariant(7));
    EXPECT_DOUBLE_EQ(item.GetBeta3(8), 1.05);
    // A variant the model lacks answers the neutral factor 1.0.
    EXPECT_DOUBLE_EQ(item.GetBeta3(7), 1.0);
    EXPECT_EQ(item.ConnRowCount(), 31);
}

TEST(CatRadiatorItemTest, TheSupplySideConnectionFallsBackToTheRadiatorType)
{
    TCatRadiatorItem item;
    const struct {
        qint32 Typ, ConnType;
    } cases[] = {{3, 110}, {24, 110}, {7, 100}, {18, 100}, {2, 105}, {UndefInt, 105}};
    for (const auto &c : cases) {
        item.SetTyp(c.Typ);
        EXPECT_EQ(item.GetSourceSideConnType(), c.ConnType) << c.Typ;
        // 0xFFFF says that no diameter is known; the type alone cannot supply one.
        EXPECT_EQ(item.GetSourceSideDn(), 0xFFFF);
        EXPECT_EQ(item.GetSourceSideConn2Type(), c.ConnType);
    }
    // One number packs both parts: the connection type in the upper 16 bits, the diameter index in
    // the lower. Set for the first connection, it also answers for the second. The diameter 3
    // proves it, since 105 is the fallback for an undefined type as well.
    item.SetD_SourceSideConn((105 << 16) | 3);
    EXPECT_EQ(item.GetSourceSideConn2Type(), 105);
    EXPECT_EQ(item.GetSourceSideDn2(), 3);
    // Without the pipe catalogue's parser a text does not parse.
    item.SetD_SourceSideConnText(QStringLiteral("IG 1/2"));
    // A text that does not parse replaces the earlier packed value with undefined instead of
    // leaving it in place.
    EXPECT_TRUE(IsUndefinedInt(item.GetD_SourceSideConn()));
    EXPECT_TRUE(IsUndefinedInt(item.GetSourceSideDnIndex()));
}

TEST(CatRadiatorItemTest, SizesAreFoundByLengthOrByElements)
{
    auto sectional = SectionalRadiator();
    auto panel = PanelRadiator();
    qint32 row = -1;
    EXPECT_TRUE(sectional->HasSize(6));
    EXPECT_FALSE(sectional->HasSize(5));
    EXPECT_TRUE(sectional->FindSize(row, 10));
    EXPECT_EQ(row, 2);
    // Panel sizes are compared in metres with some tolerance, so 0.605 still matches a size, while
    // 600 is not taken as millimetres. Sectional sizes are compared by element count, where 5 does
    // not match 4 or 6.
    EXPECT_TRUE(panel->HasSize(0.605));
    EXPECT_FALSE(panel->HasSize(600));
    EXPECT_TRUE(panel->FindSize(row, 1.0));
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(sectional->HasOneSize());
    EXPECT_EQ(sectional->GetSizeText(0), QStringLiteral("4 szt."));
    // Removing comma and point makes the check independent of the decimal separator in use.
    EXPECT_EQ(panel->GetSizeRow(0)->GetSizeText().remove(QLatin1Char(',')).remove(QLatin1Char('.')),
              QStringLiteral("0400 [m]"));
}

TEST(CatRadiatorItemTest, ACopyHasItsOwnRowsLinkedToIt)
{
    auto item = PanelRadiator();
    std::unique_ptr<TCatRadiatorItem> copy(static_cast<TCatRadiatorItem *>(item->MakeCopy()));
    ASSERT_EQ(copy->SizeCount(), 3);
    EXPECT_NE(copy->GetSizeRow(0), item->GetSizeRow(0));
    // Each size row points back to its radiator. In the copy this link must lead to the copy, or
    // it would dangle once the original is gone.
    EXPECT_EQ(copy->GetSizeRow(0)->GetRadItem(), copy.get());
    EXPECT_EQ(copy->KvDnRowCount(), 2);
    EXPECT_EQ(copy->GetConnRow(16)->Beta3, 1.05);
    // Destroys the original first, so the order number below has to come from the copy's own rows
    // and template.
    item.reset();
    EXPECT_EQ(copy->GetSizeOrderNumber(0), QStringLiteral("P22/900/0400"));
}
