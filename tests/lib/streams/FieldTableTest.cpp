/*
 * Checks the field table functions with a row type whose static table lists its members by
 * pointer. The same table drives storing, loading, copying and the test for an unentered row, so
 * one row type with a field of each kind used here covers them together.
 */
#include "lib/streams/FieldTable.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

struct TRow {
    QString Symbol;
    double Price = UndefReal;
    qint32 Count = UndefInt;
    quint8 Index = 0;
    quint16 Flags = 0;
    static const TStreamField<TRow> KFields[];
};

// The order of this table, not that of the declarations, fixes the order in the stream.
const TStreamField<TRow> TRow::KFields[] = {&TRow::Symbol, &TRow::Price, &TRow::Count, &TRow::Index, &TRow::Flags};

TEST(FieldTableTest, EveryKindIsWrittenInTableOrderWithItsOwnWidthAndReadBack)
{
    TRow row;
    row.Symbol = QStringLiteral("Ab");
    row.Price = 2.5;
    row.Count = -3;
    row.Index = 7;
    // 0x0102 is 258 and needs both bytes, so a field written with a byte's width would be noticed.
    row.Flags = 0x0102;
    TObjectStream stream;
    StoreFieldTable(stream, row, TRow::KFields);

    TObjectStream expected;
    expected.WriteString(row.Symbol);
    expected.WriteDouble(2.5);
    expected.WriteInteger(-3);
    expected.WriteByte(7);
    expected.WriteWord(0x0102);
    // Writing leaves the position at the end; both streams are rewound so that the comparison
    // reads them from the start.
    stream.SetPosition(0);
    expected.SetPosition(0);
    ASSERT_EQ(stream.GetSize(), expected.GetSize());
    EXPECT_EQ(stream.ReadBytes(stream.GetSize()), expected.ReadBytes(expected.GetSize()));

    stream.SetPosition(0);
    TRow read;
    LoadFieldTable(stream, read, TRow::KFields);
    // Loading must use up exactly the bytes that storing wrote.
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    EXPECT_EQ(read.Symbol, "Ab");
    EXPECT_EQ(read.Price, 2.5);
    EXPECT_EQ(read.Count, -3);
    EXPECT_EQ(read.Index, 7);
    EXPECT_EQ(read.Flags, 0x0102);

    TRow copy;
    CopyFieldTable(row, copy, TRow::KFields);
    EXPECT_EQ(copy.Symbol, "Ab");
    EXPECT_EQ(copy.Count, -3);
    EXPECT_EQ(copy.Index, 7);
    EXPECT_EQ(copy.Flags, 0x0102);
}

TEST(FieldTableTest, ARowIsUnenteredOnlyWhileEveryFieldIsUndefinedBlankOrZero)
{
    EXPECT_TRUE(FieldTableUndefined(TRow(), TRow::KFields));
    // Each entry changes one field of a fresh row. Zero counts as entered for Price and Count,
    // which start undefined, whereas Index and Flags start at zero and need a 1.
    const std::function<void(TRow &)> entries[] = {
        [](TRow &r) { r.Symbol = QStringLiteral(" x "); }, [](TRow &r) { r.Price = 0; },
        [](TRow &r) { r.Count = 0; },                       [](TRow &r) { r.Index = 1; },
        [](TRow &r) { r.Flags = 1; }};
    for (size_t i = 0; i < std::size(entries); ++i) {
        TRow row;
        entries[i](row);
        EXPECT_FALSE(FieldTableUndefined(row, TRow::KFields)) << i;
    }
    TRow blank;
    blank.Symbol = QStringLiteral("  ");
    EXPECT_TRUE(FieldTableUndefined(blank, TRow::KFields)) << "a text of blanks is not entered";
}

} // namespace
