#include "underfloor/UFElementSizeFields.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

#include <gtest/gtest.h>

namespace {

// A row whose own fields mix widths: a real, an int32 and a real, listed in that order.
struct TMixedRow {
    double A = UndefReal;
    qint32 B = UndefInt;
    double C = UndefReal;
};

constexpr TStreamField<TMixedRow> KMixedFields[] = {&TMixedRow::A, &TMixedRow::B, &TMixedRow::C};

} // namespace

TEST(UFElementSizeFieldsTest, TableReadsWritesAndCopiesInItsOrderWithEachFieldsWidth)
{
    const TMixedRow row{0.5, 7, 2.25};
    TObjectStream stream;
    StoreFieldTable(stream, row, KMixedFields);
    TObjectStream expected;
    expected.WriteDouble(0.5);
    expected.WriteInteger(7);
    expected.WriteDouble(2.25);
    EXPECT_EQ(stream.MemoryData(), expected.MemoryData());

    stream.SetPosition(0);
    TMixedRow read;
    LoadFieldTable(stream, read, KMixedFields);
    EXPECT_EQ(stream.BytesLeft(), 0);
    TMixedRow copy;
    CopyFieldTable(row, copy, KMixedFields);
    for (const TMixedRow *other : {&read, &copy}) {
        EXPECT_EQ(other->A, 0.5);
        EXPECT_EQ(other->B, 7);
        EXPECT_EQ(other->C, 2.25);
    }
}

TEST(UFElementSizeFieldsTest, RowIsUndefinedOnlyWhenEveryFieldOfTheTableIs)
{
    struct TCase {
        const char *Name;
        TMixedRow Row;
        bool Undefined;
    };
    const TCase cases[] = {
        {"nothing entered", {}, true},
        {"the first real", {0.1, UndefInt, UndefReal}, false},
        {"the int32 alone", {UndefReal, 3, UndefReal}, false},
        {"a zero int32 is entered", {UndefReal, 0, UndefReal}, false},
        {"the last real", {UndefReal, UndefInt, 0.0}, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FieldTableUndefined(c.Row, KMixedFields), c.Undefined);
    }
}

TEST(UFElementSizeFieldsTest, RowTextsOfAFreeRow)
{
    TCustomElementMatItemSize row;
    row.SetD_UnitSize(UFUnit::Cm);
    // Without an element the unique symbol is the values alone (general format), joined by "/".
    EXPECT_EQ(UFRowUniqueSymbol(row, {0.5, 1, 0.025}), QStringLiteral("0,5/1/0,025"));
    EXPECT_EQ(UFRowUniqueSymbol(row, {2}), QStringLiteral("2"));
    // The dimensions in centimetres; an undefined one leaves the size empty.
    EXPECT_EQ(UFRowSizeText(row, {0.5, 1}, "%.2n×%.2n", "%.0n×%.0n", "%.0n×%.0n"), QString::fromUtf8("50×100"));
    EXPECT_TRUE(UFRowSizeText(row, {0.5, UndefReal}, "%.2n", "%.0n×%.0n", "%.0n").isEmpty());
    // An entered size wins over the dimensions.
    row.SetD_Size(QStringLiteral("50/100"));
    EXPECT_EQ(UFRowSizeText(row, {0.5, 1}, "%.2n×%.2n", "%.0n×%.0n", "%.0n×%.0n"), QStringLiteral("50/100"));
}
