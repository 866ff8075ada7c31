/*
 * Checks that the records and tables of the radiator catalogue module show the selected catalogue
 * item and write back to it. The fixture tests first call Show, which sets the display mode and
 * the selection, and then read fields: Cell links a table row before it looks up a field, while
 * Field takes whatever row the record is linked to, so the order of these calls matters. The
 * fixture is built anew for each test, with one module and three items. Two tests do without it
 * and make their own modules, for settings and look-ups. Calculation options and settings are kept
 * beyond the life of a module, which is why the tests that change them store values again at the
 * end.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "catalogue/lists/CatColors.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/producers/CatProdItem.h"
#include "catalogue/producers/CatProducersModule.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "lib/system/DrawingHelpers.h"
#include "RadiatorTestItems.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "rooms/radiators/RadiatorRows.h"
#include "tables/DBTabData.h"

#include <vector>

namespace {

// The module's catalogue with a sectional radiator, a panel radiator and a series of both.
class CatRadiatorRecordsTest : public ::testing::Test {
protected:
    // The classes are registered before an item is built. release() makes the builders give up
    // ownership, so the raw pointers are aliases of items that the module's catalogue holds from
    // then on.
    void SetUp() override
    {
        RegisterRadiatorTestClasses();
        Sectional = SectionalRadiator().release();
        Panel = PanelRadiator().release();
        Series = RadiatorSeries(QStringLiteral("REIHE"), {QStringLiteral("CZL600"), QStringLiteral("PLY22")}).release();
        Module.Cat()->AddItem(Sectional, false);
        Module.Cat()->AddItem(Panel, false);
        Module.Cat()->AddItem(Series, false);
        Series->SetOwnerCat(Module.Cat());
    }
    // The mode is set on the catalogue and in the item window before the selection moves, so
    // CatItemSelChange already runs under the new mode. Tests call it again with the same item to
    // go from viewing to editing.
    void Show(TCatItem *item, TCatDisplayMode mode)
    {
        Module.Cat()->SetDisplayMode(mode);
        Module.PrepareItemWindow(mode);
        Module.CatItemSelChange(item);
    }
    // ASSERT macros need a void function, so an absent field is reported by its name and null is
    // handed back. The caller has to pass a name that the record holds.
    TCustomQXField *Field(TQXDBRecord *record, const char *name) const
    {
        TCustomQXField *field = record->FindFieldByName(QString::fromLatin1(name));
        EXPECT_NE(field, nullptr) << name;
        return field;
    }
    TCustomQXField *Item(const char *name) const { return Field(Module.R_CatItem(), name); }
    // The field of a table's row record with the row linked.
    TCustomQXField *Cell(TDBTabData *table, TQXDBRecord *record, qint32 row, const char *name) const
    {
        // One record serves all rows of its table, so the row must be linked before the field is
        // read. The link stays: later Field calls on the same record read this row until another
        // one is linked.
        table->LinkRowRecord(row);
        return Field(record, name);
    }
    qint32 Rows(TDBTabData *table) const { return table->GetRowCount(); }

    TDM_CatRadiators Module;
    // These three are not deleted by the fixture, because SetUp handed them to the module's
    // catalogue.
    TCatRadiatorItem *Sectional = nullptr;
    TCatRadiatorItem *Panel = nullptr;
    TCatRadiatorsSeriesItem *Series = nullptr;
};

} // namespace

// Each case writes through the field and then reads twice: from the item, to see that the write
// arrived, and from the field, to see that reading undoes the conversion made in writing.
TEST_F(CatRadiatorRecordsTest, ItemFieldsReadAndWriteTheCurrentRadiator)
{
    Show(Sectional, cdmEditItems);
    struct Case {
        const char *Field;
        double Value;
        // Takes the item's stored value back to the field's unit, so that it can be compared with
        // Value. A plain function pointer is enough since the lambdas capture nothing.
        double (*Read)(const TCatRadiatorItem &);
    };
    // Two fields do not show the stored value itself. PF_NC is one more than GetMC, so writing
    // 1.25 must store 0.25; PF_VelL is a thousand times GetVel, so writing 0.7 must store 0.0007.
    const Case cases[] = {
        {"PF_C1", 7.5, [](const TCatRadiatorItem &i) { return i.GetC1(); }},
        {"PF_C2", 1.1, [](const TCatRadiatorItem &i) { return i.GetC2(); }},
        {"PF_NC", 1.25, [](const TCatRadiatorItem &i) { return i.GetMC() + 1; }},
        {"PF_A0", 0.05, [](const TCatRadiatorItem &i) { return i.GetA0(); }},
        {"PF_Hel", 0.002, [](const TCatRadiatorItem &i) { return i.GetHel(); }},
        {"PF_Lel", 0.12, [](const TCatRadiatorItem &i) { return i.GetLel(); }},
        {"PF_Fel", 0.3, [](const TCatRadiatorItem &i) { return i.GetFel(); }},
        {"PF_VelL", 0.7, [](const TCatRadiatorItem &i) { return i.GetVel() * 1000; }},
        {"PF_Mel", 1.5, [](const TCatRadiatorItem &i) { return i.GetMel(); }},
    };
    for (const Case &c : cases) {
        TCustomQXField *field = Item(c.Field);
        ASSERT_TRUE(field);
        field->SetAsFloat(c.Value);
        EXPECT_NEAR(c.Read(*Sectional), c.Value, 1e-9) << c.Field;
        EXPECT_NEAR(field->GetAsFloat(), c.Value, 1e-9) << c.Field;
    }
    // Text and boolean fields do not fit the table of doubles above and are checked one by one.
    Item("PF_DztSymbol")->SetAsString(QStringLiteral("VK-EINSATZ"));
    EXPECT_EQ(Sectional->GetDztSymbol(), QStringLiteral("VK-EINSATZ"));
    Item("PF_KvPerItem")->SetAsBoolean(true);
    EXPECT_TRUE(Sectional->GetKvPerItem());
    Item("PF_MirrorDZT")->SetAsBoolean(true);
    EXPECT_TRUE(Sectional->GetMirrorDZT());
    EXPECT_EQ(Item("PF_Symbol")->GetAsString(), QStringLiteral("CZL600"));
    // The other radiator's values are shown after the selection moves.
    Module.CatItemSelChange(Panel);
    // The sectional radiator was given 7.5 above, so a 9 shows that the record has moved on to the
    // panel.
    EXPECT_NEAR(Item("PF_C1")->GetAsFloat(), 9, 1e-9);
    // Both radiators carry this symbol by now, so it is the C1 check that tells them apart.
    EXPECT_EQ(Item("PF_DztSymbol")->GetAsString(), QStringLiteral("VK-EINSATZ"));
}

// The same fields are looked at first in viewing and then in editing, so a field whose state did
// not follow the mode would fail in one of the halves.
TEST_F(CatRadiatorRecordsTest, RecordsAreReadOnlyOutsideEditingAndSomeFieldsAlways)
{
    Show(Sectional, cdmViewItems);
    for (const char *name : {"PF_Symbol", "PF_C1", "PF_DztSymbol", "PF_NeedOrder", "PF_Sizes"})
        EXPECT_TRUE(Item(name)->GetReadOnly()) << name;
    // The row records follow the mode as well, not just the item record.
    EXPECT_TRUE(Cell(Module.TD_RadNItems, Module.R_RadNItem, 0, "PF_Nel")->GetReadOnly());
    EXPECT_FALSE(Item("PF_PrefL")->GetVisible());
    EXPECT_FALSE(Item("PF_Visible")->GetVisible());
    EXPECT_FALSE(Item("PF_CatSymbolTemplate")->GetVisible());

    Show(Sectional, cdmEditItems);
    for (const char *name : {"PF_Symbol", "PF_C1", "PF_DztSymbol", "PF_NeedOrder"})
        EXPECT_FALSE(Item(name)->GetReadOnly()) << name;
    EXPECT_FALSE(Cell(Module.TD_RadNItems, Module.R_RadNItem, 0, "PF_Nel")->GetReadOnly());
    EXPECT_TRUE(Item("PF_PrefL")->GetVisible());
    EXPECT_TRUE(Item("PF_Visible")->GetVisible());
    // These stay read-only even while editing, because they are not entered here: the mark follows
    // from the producer, and the diameter and the pair's name follow from the position of the row.
    EXPECT_TRUE(Item("PF_NotUpdated")->GetReadOnly());
    EXPECT_TRUE(Cell(Module.TD_RadKvDnItems, Module.R_RadKvDnItem, 0, "PF_dn")->GetReadOnly());
    EXPECT_TRUE(Cell(Module.TD_RadConnItemsNew, Module.R_RadConnItemNew, 0, "PF_ConnL")->GetReadOnly());
    // The size list is edited in the size table while that option is set.
    EXPECT_TRUE(Item("PF_Sizes")->GetReadOnly());
    // Clearing the option frees the field at once, without a new selection or a change of mode.
    Field(Module.R_CatRadOptions, "PF_OptSizesInTable")->SetAsBoolean(false);
    EXPECT_FALSE(Item("PF_Sizes")->GetReadOnly());
    // The text replaces the three sizes the radiator had. The separator at the end adds no empty
    // size, so "3;5;" gives two, and the size table shows the new count without another selection.
    Item("PF_Sizes")->SetAsString(QStringLiteral("3;5;"));
    EXPECT_EQ(Sectional->SizeCount(), 2);
    EXPECT_EQ(Rows(Module.TD_RadNItems), 2);
    // Leaves the option set, as the read-only check above found it.
    Field(Module.R_CatRadOptions, "PF_OptSizesInTable")->SetAsBoolean(true);
}

// Goes through the size table in one run: calculated columns, undefined and corrected inputs, the
// columns shown for each kind of radiator, row colours, and last a series. Some steps change the
// items, so the later ones rely on the order.
TEST_F(CatRadiatorRecordsTest, TheSizeTableFollowsTheCurrentItemWithItsCalculatedColumns)
{
    // Taken before an item is selected, so it is the field's own colour, which a row without a
    // mark has to show further down.
    const qint32 plainColour = Field(Module.R_RadNItem, "PF_Nel")->BackGroundColor();
    Show(Sectional, cdmViewItems);
    ASSERT_EQ(Rows(Module.TD_RadNItems), 3);
    // Sizes of 4, 6 and 10 elements, 0.1 m, 1.2 kg and 0.5 l per element.
    struct Case {
        qint32 Row;
        double L, M, V;
    };
    // Length, mass and volume grow with the element count: row 1 has 6 elements, hence 6 x 0.1 =
    // 0.6 m, 6 x 1.2 = 7.2 kg and 6 x 0.5 = 3.0 l. Height and depth are the same for each size, so
    // they are not in the case.
    for (const Case &c : {Case{0, 0.4, 4.8, 2.0}, Case{1, 0.6, 7.2, 3.0}, Case{2, 1.0, 12.0, 5.0}}) {
        EXPECT_NEAR(Cell(Module.TD_RadNItems, Module.R_RadNItem, c.Row, "PF_NL")->GetAsFloat(), c.L, 1e-9);
        EXPECT_NEAR(Field(Module.R_RadNItem, "PF_NH")->GetAsFloat(), 0.6, 1e-9);
        EXPECT_NEAR(Field(Module.R_RadNItem, "PF_NG")->GetAsFloat(), 0.06, 1e-9);
        EXPECT_NEAR(Field(Module.R_RadNItem, "PF_NM")->GetAsFloat(), c.M, 1e-9);
        EXPECT_NEAR(Field(Module.R_RadNItem, "PF_NV")->GetAsFloat(), c.V, 1e-9);
        // Compared with the module's own calculation instead of a fixed number: this proves that
        // the column and SizeOutput agree, not that the output itself is right.
        EXPECT_NEAR(Field(Module.R_RadNItem, "PF_NQ")->GetAsFloat(), Module.SizeOutput(*Sectional, c.Row), 1e-9);
        EXPECT_GT(Field(Module.R_RadNItem, "PF_NFlow")->GetAsFloat(), 0);
    }
    // The order number is the entered one, else the one the template produces.
    EXPECT_EQ(Cell(Module.TD_RadNItems, Module.R_RadNItem, 0, "PF_NCatSymbol")->GetAsString(),
              Sectional->GetSizeOrderNumber(0));
    EXPECT_EQ(Field(Module.R_RadNItem, "PF_NCatSymbol")->GetText(), Sectional->GetSizeOrderNumber(0));
    // Without this the two comparisons above would also hold for two empty strings.
    EXPECT_FALSE(Sectional->GetSizeOrderNumber(0).isEmpty());
    // A missing input leaves its column empty.
    Sectional->SetMel(UndefReal);
    // With the mass of one element undefined there is nothing to multiply. The result has to be
    // undefined too, and not zero.
    EXPECT_TRUE(IsUndefinedReal(Cell(Module.TD_RadNItems, Module.R_RadNItem, 0, "PF_NM")->GetAsFloat()));
    // Qcor 1.1 gives 1.1 times the output of the same size.
    const double plain = Cell(Module.TD_RadNItems, Module.R_RadNItem, 1, "PF_NQ")->GetAsFloat();
    // The uncorrected output is read before the factor is set; afterwards Cell links the row again
    // and the column has to give the new product.
    Sectional->GetSizeRow(1)->SetQcor(1.1);
    EXPECT_NEAR(Cell(Module.TD_RadNItems, Module.R_RadNItem, 1, "PF_NQ")->GetAsFloat(), 1.1 * plain, 1e-6);

    // Outside editing: element counts for a radiator by elements, lengths for one by length.
    EXPECT_TRUE(Field(Module.R_RadNItem, "PF_Nel")->GetVisible());
    // Visibility is read from the record's field, so no row has to be linked for these checks.
    EXPECT_FALSE(Field(Module.R_RadNItem, "PF_NL")->GetVisible());
    EXPECT_FALSE(Field(Module.R_RadNItem, "PF_NSymbol")->GetVisible());
    Module.CatItemSelChange(Panel);
    EXPECT_FALSE(Field(Module.R_RadNItem, "PF_Nel")->GetVisible());
    EXPECT_TRUE(Field(Module.R_RadNItem, "PF_NL")->GetVisible());
    EXPECT_EQ(Cell(Module.TD_RadNItems, Module.R_RadNItem, 1, "PF_NSymbol")->GetAsString(), QStringLiteral("600"));
    // A removed size takes the catalogue's colour, before on order; others keep their own.
    Panel->GetSizeRow(2)->SetNeedOrder(true);
    // Row 2 now has both marks and row 1 just the order mark, so the two expected colours show
    // which mark wins.
    Panel->GetSizeRow(1)->SetNeedOrder(true);
    struct Colour {
        qint32 Row;
        QColor Expected;
    };
    // An invalid QColor stands for "no mark": row 0 is then compared with the plain colour taken
    // at the start.
    for (const Colour &c : {Colour{2, CatColors().Removed}, Colour{1, CatColors().NeedOrder}, Colour{0, QColor()}}) {
        TCustomQXField *nel = Cell(Module.TD_RadNItems, Module.R_RadNItem, c.Row, "PF_Nel");
        EXPECT_EQ(nel->BackGroundColor(),
                  c.Expected.isValid() ? qint32(QColorToColorValue(c.Expected)) : plainColour)
            << c.Row;
    }
    // Editing shows the columns of both kinds together, including PF_Nel, which was hidden for
    // this same panel while viewing.
    Show(Panel, cdmEditItems);
    for (const char *name : {"PF_Nel", "PF_NL", "PF_NSymbol", "PF_NDztInSeriesIndex", "PF_Qcor"})
        EXPECT_TRUE(Field(Module.R_RadNItem, name)->GetVisible()) << name;

    // A series has no sizes of its own.
    Module.CatItemSelChange(Series);
    // The panel was selected just before, so counts of zero also show that its rows do not linger
    // in the tables.
    EXPECT_EQ(Rows(Module.TD_RadNItems), 0);
    EXPECT_EQ(Rows(Module.TD_RadKvDnItems), 0);
    EXPECT_EQ(Rows(Module.TD_RadConnItemsNew), 0);
}

// Runs the same steps on two tables: refused and without effect while viewing, then one row in and
// out again while editing, so that each table ends with the count it began with.
TEST_F(CatRadiatorRecordsTest, RowsAreInsertedAndDeletedOnlyWhileEditing)
{
    struct Case {
        const char *Name;
        TDBTabData *Table;
        // Counts on the item instead of the table, so the test sees whether the row operation
        // reached the radiator.
        qint32 (*Count)(const TCatRadiatorItem &);
    };
    const Case cases[] = {
        {"sizes", Module.TD_RadNItems, [](const TCatRadiatorItem &i) { return i.SizeCount(); }},
        {"flow characteristic", Module.TD_RadKvDnItems, [](const TCatRadiatorItem &i) { return i.KvDnRowCount(); }},
    };
    for (const Case &c : cases) {
        Show(Panel, cdmViewItems);
        const qint32 before = c.Count(*Panel);
        EXPECT_FALSE(c.Table->InsertRow(0)) << c.Name;
        EXPECT_FALSE(c.Table->DeleteRow(0)) << c.Name;
        EXPECT_EQ(c.Count(*Panel), before) << c.Name;
        Show(Panel, cdmEditItems);
        EXPECT_TRUE(c.Table->InsertRow(0)) << c.Name;
        EXPECT_EQ(c.Count(*Panel), before + 1) << c.Name;
        EXPECT_TRUE(c.Table->DeleteRow(0)) << c.Name;
        EXPECT_EQ(c.Count(*Panel), before) << c.Name;
        // Row numbers start at 0, so the count itself is one past the last row. With three sizes,
        // rows 0 to 2 can be deleted and 3 is refused.
        EXPECT_FALSE(c.Table->DeleteRow(before)) << c.Name;
    }
    // The flow characteristic has room for 32 diameters.
    while (Panel->KvDnRowCount() < TDM_CatRadiators::KMaxKvDnRows)
        ASSERT_TRUE(Module.TD_RadKvDnItems->InsertRow(Panel->KvDnRowCount()));
    // The loop above appends at the end until the table is full, 30 rows on top of the panel's
    // two. Row 0 exists, so this refusal comes from the limit and not from the position.
    EXPECT_FALSE(Module.TD_RadKvDnItems->InsertRow(0));
    EXPECT_EQ(Panel->KvDnRowCount(), TDM_CatRadiators::KMaxKvDnRows);
}

// Reads the diameters, writes two coefficients of the second row and then follows them to the
// item's row, to its mask and to the text that lists the values.
TEST_F(CatRadiatorRecordsTest, FlowCharacteristicRowsShowTheirDiameterAndWriteTheirCoefficients)
{
    Show(Panel, cdmEditItems);
    ASSERT_EQ(Rows(Module.TD_RadKvDnItems), 2);
    EXPECT_EQ(Cell(Module.TD_RadKvDnItems, Module.R_RadKvDnItem, 0, "PF_dn")->GetAsInteger(), 10);
    EXPECT_EQ(Cell(Module.TD_RadKvDnItems, Module.R_RadKvDnItem, 1, "PF_dn")->GetAsInteger(), 15);
    Cell(Module.TD_RadKvDnItems, Module.R_RadKvDnItem, 1, "PF_B0")->SetAsFloat(4.25);
    // Goes to row 1 as well, which the Cell call before it left linked.
    Field(Module.R_RadKvDnItem, "PF_B1")->SetAsFloat(-0.5);
    EXPECT_DOUBLE_EQ(Panel->GetKvDnRow(1)->b0, 4.25);
    EXPECT_DOUBLE_EQ(Panel->GetKvDnRow(1)->b1, -0.5);
    // Bit n of the mask stands for row n. Row 1 has both b0 and b1 by now, so bit 1 is set.
    EXPECT_NE(Panel->GetKvDnMask() & 0b10, 0);
    // Index 19 still has a diameter and index 20 has none, although the table takes more rows than
    // that.
    EXPECT_EQ(TDM_CatRadiators::KvDnDiameter(19), 600);
    EXPECT_TRUE(IsUndefinedInt(TDM_CatRadiators::KvDnDiameter(20)));
    // The list text of b0 follows the table.
    EXPECT_EQ(Item("PF_b0")->GetAsString(), TDM_CatRadiators::GetKvDnValuesText(*Panel, 0));
    // Piece 1 of the list belongs to row 1, and 4.25 is written with five decimals. The decimal
    // sign may be a comma or a point, so it is made a point before comparing. value(1) gives an
    // empty string for a list that is too short, which then fails the comparison.
    EXPECT_EQ(Item("PF_b0")->GetAsString().split(QLatin1Char(';')).value(1).replace(QLatin1Char(','), QLatin1Char('.')),
              QStringLiteral("4.25000"));
}

// The pair table shows a variant and its mirror image in one row, the other table has a row for
// each variant. Both work on the item's same connection rows, so what is written through one has
// to appear in the other.
TEST_F(CatRadiatorRecordsTest, TheConnectionPairTableShowsMirrorPairsAndWritesBothVariants)
{
    const qint32 plainColour = Field(Module.R_RadConnItem, "PF_Conn")->BackGroundColor();
    Show(Sectional, cdmEditItems);
    ASSERT_EQ(Rows(Module.TD_RadConnItemsNew), TDM_CatRadiators::KConnPairCount);
    struct Case {
        qint32 Row;
        const char *Left, *Right;
    };
    for (const Case &c : {Case{0, "AB", "CD"}, Case{2, "BA", "DC"}, Case{6, "FH", "HF"}, Case{14, "IJ", "JI"}}) {
        EXPECT_EQ(Cell(Module.TD_RadConnItemsNew, Module.R_RadConnItemNew, c.Row, "PF_ConnL")->GetAsString(),
                  QLatin1String(c.Left));
        EXPECT_EQ(Field(Module.R_RadConnItemNew, "PF_ConnR")->GetAsString(), QLatin1String(c.Right));
    }
    // Row 1 pairs AD (1) with CB (19).
    Cell(Module.TD_RadConnItemsNew, Module.R_RadConnItemNew, 1, "PF_KvCorR")->SetAsFloat(0.8);
    // The right-hand column was written to variant 19; this left-hand one, in the same linked row,
    // goes to variant 1.
    Field(Module.R_RadConnItemNew, "PF_Beta3L")->SetAsFloat(1.2);
    EXPECT_DOUBLE_EQ(Sectional->GetConnRow(19)->KvCor, 0.8);
    EXPECT_DOUBLE_EQ(Sectional->GetConnRow(1)->Beta3, 1.2);
    // Just one side of each value was set, so the other side must still be undefined: a write to
    // one column must not spill over to the mirrored variant.
    EXPECT_TRUE(IsUndefinedReal(Sectional->GetConnRow(1)->KvCor));
    EXPECT_TRUE(IsUndefinedReal(Field(Module.R_RadConnItemNew, "PF_Beta3R")->GetAsFloat()));
    // The single-variant table counts the variants and names them.
    EXPECT_EQ(Rows(Module.TD_RadConnItems), KConnVariantCount);
    // Here the row number is the variant number, so row 19 is CB and shows the 0.8 written through
    // the pair table.
    EXPECT_EQ(Cell(Module.TD_RadConnItems, Module.R_RadConnItem, 19, "PF_Conn")->GetAsString(), QStringLiteral("CB"));
    EXPECT_DOUBLE_EQ(Field(Module.R_RadConnItem, "PF_KvCor")->GetAsFloat(), 0.8);
    // Variants beyond the 16-bit files are drawn on silver.
    EXPECT_EQ(Field(Module.R_RadConnItem, "PF_Conn")->BackGroundColor(), qint32(QColorToColorValue(QColor(192, 192, 192))));
    // Sixteen bits hold variants 0 to 15, so 14 keeps the plain colour where 19 is silver.
    TCustomQXField *first = Cell(Module.TD_RadConnItems, Module.R_RadConnItem, 14, "PF_Conn");
    EXPECT_EQ(first->BackGroundColor(), plainColour);
}

// Changes supply, return and element count through the option record, and checks the callback, the
// output field and the values that another module reads afterwards.
TEST_F(CatRadiatorRecordsTest, ChangingACalculationOptionRefreshesTheOutputAndIsKept)
{
    Show(Sectional, cdmViewItems);
    int refreshed = 0;
    // Each write to an option field has to fire this once, so the count goes 1, 2, 3 through the
    // test.
    Module.OnCalcOptionsChanged = [&] { ++refreshed; };
    const double at75 = Item("PF_Qo")->GetAsFloat();
    EXPECT_NEAR(at75, Module.ItemOutput(*Sectional), 1e-9);
    // The later comparison with this value would mean nothing if it were undefined.
    ASSERT_FALSE(IsUndefinedReal(at75));
    Field(Module.R_CatRadOptions, "PF_OptSupply")->SetAsFloat(90);
    EXPECT_EQ(refreshed, 1);
    EXPECT_DOUBLE_EQ(Module.OptionSupply, 90);
    // A hotter supply gives more output. The field shows it without the radiator being selected
    // again.
    EXPECT_GT(Item("PF_Qo")->GetAsFloat(), at75);
    // A return not 0.5 K below the supply leaves the output empty.
    Field(Module.R_CatRadOptions, "PF_OptReturn")->SetAsFloat(90);
    // Supply and return are both 90 now, a difference of 0 K. The callback still fires, though the
    // output becomes undefined.
    EXPECT_EQ(refreshed, 2);
    EXPECT_TRUE(IsUndefinedReal(Item("PF_Qo")->GetAsFloat()));
    Field(Module.R_CatRadOptions, "PF_OptNel")->SetAsInteger(12);
    EXPECT_EQ(Module.OptionNel, 12);
    EXPECT_EQ(refreshed, 3);
    {
        // A module made later reads the kept options.
        TDM_CatRadiators later;
        // This module was given no options, so the values can come just from the store, to which
        // the field writes above must have saved them.
        EXPECT_DOUBLE_EQ(later.OptionSupply, 90);
        EXPECT_DOUBLE_EQ(later.OptionReturn, 90);
        EXPECT_EQ(later.OptionNel, 12);
    }
    // Assigning the members goes past the fields, so nothing is saved until StoreCalcOptions is
    // called. Without it, modules made afterwards would start with a supply and return of 90 and
    // so with an empty output.
    Module.OptionSupply = 75;
    Module.OptionReturn = 65;
    Module.OptionNel = 10;
    Module.StoreCalcOptions();
}

// Covers the table of members, the record that shows one member in full, and the inserting and
// deleting of members in both modes.
TEST_F(CatRadiatorRecordsTest, TheSeriesTableListsTheMembersAndShowsTheChosenOne)
{
    Show(Series, cdmViewItems);
    ASSERT_EQ(Rows(Module.TD_Series), 2);
    EXPECT_EQ(Cell(Module.TD_Series, Module.R_Series, 1, "PF_SeriesSymbol")->GetAsString(), QStringLiteral("PLY22"));
    // The first member is shown after the selection.
    EXPECT_EQ(Module.R_SeriesCatItem->LinkedObject(), static_cast<TStreamableObject *>(Sectional));
    // Entering a row moves the member record to that row's radiator; the selected item remains the
    // series.
    Module.EnterSeriesRow(1);
    EXPECT_EQ(Field(Module.R_SeriesCatItem, "PF_SSymbol")->GetAsString(), QStringLiteral("PLY22"));
    EXPECT_TRUE(Field(Module.R_SeriesCatItem, "PF_SSymbol")->GetReadOnly());
    EXPECT_FALSE(Module.TD_Series->InsertRow(0));
    EXPECT_FALSE(Module.TD_Series->DeleteRow(0));
    Show(Series, cdmEditItems);
    // Row 2 is one past the two members, so this appends. The deletion then takes out the new row
    // and leaves the two original members.
    EXPECT_TRUE(Module.TD_Series->InsertRow(2));
    EXPECT_EQ(Series->MemberCount(), 3);
    EXPECT_TRUE(Module.TD_Series->DeleteRow(2));
    EXPECT_EQ(Series->MemberCount(), 2);
    // No row is linked after the deletion; a link that was kept would refer to a row that is gone.
    EXPECT_EQ(Module.R_Series->LinkedObject(), nullptr);
}

// Selects a radiator, then another one, then none, and checks the callback, the current item and
// the links of the records.
TEST_F(CatRadiatorRecordsTest, TheSelectionFiresTheItemCallbackAndNoneUnlinksTheRecords)
{
    Show(Sectional, cdmViewItems);
    // Neither record shows the mark for a radiator that is still updated.
    EXPECT_FALSE(Item("PF_NotUpdated")->GetVisible());
    EXPECT_FALSE(Field(Module.R_SeriesCatItem, "PF_SNotUpdated")->GetVisible());
    int changed = 0;
    Module.OnItemChanged = [&](TCatItem *item) {
        ++changed;
        EXPECT_EQ(item, Panel);
    };
    Module.CatItemSelChange(Panel);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Module.CurrentRadiatorItem(), Panel);
    // The callback expects the panel, so it is taken off before nothing is selected.
    Module.OnItemChanged = nullptr;
    Module.CatItemSelChange(nullptr);
    EXPECT_EQ(Module.R_CatItem()->LinkedObject(), nullptr);
    EXPECT_EQ(Rows(Module.TD_RadNItems), 0);
}

// The settings are read when a module is made, so each step writes them first and makes a module
// afterwards; the fixture, which has its module already, is of no use here.
TEST(CatRadiatorsModuleSettingsTest, TheBuiltInValveCataloguesTakeTheirSettings)
{
    struct Case {
        const char *Section;
        // A getter instead of a pointer, because each case makes new modules and has to ask them
        // in turn.
        TCustomCat *(*Cat)(const TDM_CatRadiators &);
    };
    // The return type is spelled out so that the lambda fits the pointer type of Cat even where
    // the member is of a derived class.
    const Case cases[] = {{"CatDzt\\DM_CatRadiators", [](const TDM_CatRadiators &m) -> TCustomCat * { return m.CatDzt; }},
                          {"IndCatDzt\\DM_CatRadiators",
                           [](const TDM_CatRadiators &m) -> TCustomCat * { return m.IndCatDzt; }}};
    for (const Case &c : cases) {
        const QString section = QString::fromLatin1(c.Section);
        WriteSettingBool(false, section, QStringLiteral("ViewEx"), skUserVersion);
        WriteSettingStr(QStringLiteral("/katalog/ventile"), section, QStringLiteral("InitialDir"), skUserVersion);
        {
            // This module is gone before the settings are written again, so nothing it does while
            // it is destroyed can come after them.
            TDM_CatRadiators module;
            EXPECT_FALSE(c.Cat(module)->GetViewExSetting()) << c.Section;
            EXPECT_EQ(c.Cat(module)->GetInitialDir(), QStringLiteral("/katalog/ventile")) << c.Section;
        }
        // Sets the flag the other way round, to show that true is read as well as false, and
        // leaves these values in the store for later tests.
        WriteSettingBool(true, section, QStringLiteral("ViewEx"), skUserVersion);
        WriteSettingStr(UserCatalogueFolder(), section, QStringLiteral("InitialDir"), skUserVersion);
        TDM_CatRadiators module;
        EXPECT_TRUE(c.Cat(module)->GetViewExSetting()) << c.Section;
    }
}

// Just the producer is flagged as no longer updated. The panel names that producer, and its mark,
// colour and hint have to follow from this.
TEST_F(CatRadiatorRecordsTest, AnItemWhoseProducerIsNoLongerUpdatedIsMarked)
{
    // Declared first, so the producers stay there for the checks down to the end of the test.
    TDM_CatProducers producers;
    auto *firm = new TCatProdItem;
    firm->SetSymbol(QStringLiteral("ALT"));
    firm->SetNotUpdated(true);
    producers.Cat()->AddItem(firm, true);
    Panel->SetProducer(QStringLiteral("ALT"));
    ASSERT_TRUE(Panel->GetNotUpdated());
    // Read before Show selects the marked panel, so this is the normal colour to return to at the
    // end.
    const qint32 plainColour = Item("PF_Producer")->BackGroundColor();

    Show(Panel, cdmViewItems);
    EXPECT_TRUE(Item("PF_NotUpdated")->GetVisible());
    EXPECT_EQ(Item("PF_Producer")->BackGroundColor(), QXColors::clRed);
    EXPECT_FALSE(Item("PF_NotUpdated")->Hint().isEmpty());
    // The series member shows the same mark.
    Module.CatItemSelChange(Series);
    Module.EnterSeriesRow(1);
    // Row 1 of the series is PLY22, the marked panel, so the mark has to reach the member record
    // too.
    EXPECT_TRUE(Field(Module.R_SeriesCatItem, "PF_SNotUpdated")->GetVisible());
    EXPECT_EQ(Field(Module.R_SeriesCatItem, "PF_SProducer")->BackGroundColor(), QXColors::clRed);
    // An updated item takes the normal colours back.
    Module.CatItemSelChange(Sectional);
    EXPECT_FALSE(Item("PF_NotUpdated")->GetVisible());
    EXPECT_EQ(Item("PF_Producer")->BackGroundColor(), plainColour);
    EXPECT_FALSE(Field(Module.R_SeriesCatItem, "PF_SNotUpdated")->GetVisible());
}

// Builds a series that contains another one, then asks from inside the inner and the outer one
// which symbols may be members.
TEST_F(CatRadiatorRecordsTest, SeriesMembersMustBeRadiatorsOfTheCatalogueThatMakeNoCycle)
{
    auto *outer = RadiatorSeries(QStringLiteral("AUSSEN"), {QStringLiteral("REIHE")}).release();
    Module.Cat()->AddItem(outer, false);
    outer->SetOwnerCat(Module.Cat());
    Show(Series, cdmEditItems);
    struct Case {
        const char *Symbol;
        bool Known;
    };
    // While REIHE is selected it may not contain itself, nor AUSSEN, since AUSSEN contains REIHE
    // and the two would go round in a circle. XYZ is not in the catalogue. " ply22" shows that a
    // leading blank and lower case are accepted.
    for (const Case &c : {Case{" ply22", true}, Case{"CZL600", true}, Case{"REIHE", false}, Case{"AUSSEN", false},
                          Case{"XYZ", false}})
        EXPECT_EQ(Module.IsKnownSeriesMember(QString::fromLatin1(c.Symbol)), c.Known) << c.Symbol;
    // The member field refuses an unknown symbol with the catalogue's not-found result.
    ASSERT_EQ(Rows(Module.TD_Series), 2);
    TCustomQXField *member = Cell(Module.TD_Series, Module.R_Series, 0, "PF_SeriesSymbol");
    // CheckText returns 0 for an accepted text and something else for a refused one; the details
    // are then in LastCheckResult, until a further check replaces them.
    EXPECT_NE(member->CheckText(QStringLiteral("XYZ"), true, false), 0);
    EXPECT_TRUE(LastCheckResult().Failed);
    EXPECT_EQ(LastCheckResult().ValueText, QStringLiteral("XYZ"));
    EXPECT_EQ(member->CheckText(QStringLiteral("PLY22"), true, false), 0);
    // The outer series may take the inner one.
    Module.CatItemSelChange(outer);
    // REIHE was refused a moment ago. The answer depends on the selected item, which is AUSSEN
    // now, and in this direction there is no circle.
    EXPECT_TRUE(Module.IsKnownSeriesMember(QStringLiteral("REIHE")));
}

// Checks which ids the sub look-ups hold, and which look-ups are tied to them.
TEST(CatRadiatorsModuleLookUpsTest, SubLookUpsHoldTheirIds)
{
    TDM_CatRadiators module;
    struct Case {
        const char *Name;
        TSubLookUp *Sub;
        // Both sides are needed: a sub look-up that let each id through would pass the In list
        // alone. UndefInt in Out shows that the undefined entry is not held.
        std::vector<qint32> In, Out;
    };
    const Case cases[] = {{"PlytoweVK", module.SLUp_PlytoweVK, {3, 19}, {2, 5}},
                          {"Czlonowe", module.SLUp_Czlonowe, {1, 23, 24}, {0, 2}},
                          {"RuryOzebrH", module.SLUp_RuryOzebrH, {7, 10}, {11}},
                          {"Scienne", module.SLUp_Scienne, {22}, {6}},
                          {"TVCheck", module.SLUp_TVCheck, {0, 1}, {UndefInt}},
                          {"Beta2", module.LUp_Beta2, {0, 1, 2}, {UndefInt}},
                          {"BottomRight", module.SLUp_ConnDZTSetBottomRight, {24, 27, 29}, {9}},
                          {"VKLeft", module.SLUp_ConnDZTSetVKLeft, {6, 8, 15}, {7}}};
    for (const Case &c : cases) {
        ASSERT_NE(c.Sub, nullptr) << c.Name;
        for (qint32 id : c.In)
            EXPECT_TRUE(c.Sub->HasId(id)) << c.Name << " " << id;
        for (qint32 id : c.Out)
            EXPECT_FALSE(c.Sub->HasId(id)) << c.Name << " " << id;
    }
    // Each kind's catalogue look-up lists the radiators of its own types.
    EXPECT_EQ(module.CatLUp_Lazienkowe->GetSubLookUp(), module.SLUp_Lazienkowe);
    EXPECT_EQ(module.CatLUp_RuryH->GetSubLookUp(), module.SLUp_RuryH);
    // findChild works by object name, so this also proves that the look-up is a child of the
    // module and carries its name.
    EXPECT_EQ(module.findChild<TCatLookUp *>(QStringLiteral("CatLUp_Konwektorowe")), module.CatLUp_Konwektorowe);
    // No sub look-up belongs to this one, so no set of types narrows it.
    EXPECT_EQ(module.LUp_All->GetSubLookUp(), nullptr);
}
