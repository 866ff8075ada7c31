/*
 * Checks how a view format streams the ID and VALUE rows of the table bound to it. Sections
 * supplies a table with three rows, StoreOf returns the stored bytes, and Values reads the flags
 * back. Streams for loading are put together from the base node of an unbound format and rows
 * written in hex. A table has to be bound before its rows take part in storing, loading, clearing
 * or copying.
 */
#include "TestSupport.h"

#include "MessageCapture.h"
#include "lib/messages/Exceptions.h"
#include "lib/streams/ByteStreams.h"
#include "lib/streams/ObjectStream.h"
#include "results/ItemViewFormat.h"
#include "results/ReportMemTable.h"

namespace {

// The sections table: IDs 10, 20, 30 with VALUE true, false, true.
std::unique_ptr<TReportMemTable> Sections()
{
    // The caller owns the table and the format is given a plain pointer, so the tests create the
    // table first and it outlives the format.
    auto table = std::make_unique<TReportMemTable>(QStringLiteral("Parametry"));
    table->AddField(QStringLiteral("ID"), TMemFieldType::Int32);
    table->AddField(QStringLiteral("VALUE"), TMemFieldType::Boolean);
    for (int id : {10, 20, 30}) {
        table->Append();
        table->SetValue(QStringLiteral("ID"), id);
        table->SetValue(QStringLiteral("VALUE"), id != 20);
        table->Post();
    }
    return table;
}

QList<bool> Values(TReportMemTable &table)
{
    QList<bool> values;
    // Rows are addressed by number, so the helper does not need to move the table's current
    // record.
    for (int row = 0; row < table.RecordCount(); ++row)
        values << table.ValueAt(row, table.FieldIndex(QStringLiteral("VALUE"))).toBool();
    return values;
}

QByteArray StoreOf(TItemViewFormat &format)
{
    TObjectStream stream;
    format.Store(stream);
    return stream.MemoryData();
}

} // namespace

TEST(ItemViewFormat, StoresTheBaseNodeThenCountAndIdValuePairs)
{
    auto table = Sections();
    TItemViewFormat format;
    format.BindParamsTable(table.get());
    // Moved to a middle row, so that the position check below would notice a loop that ends
    // elsewhere.
    table->SetRecNo(1);
    const QByteArray bytes = StoreOf(format);
    // An unbound format stores the base node and no rows.
    TItemViewFormat plain;
    // An unbound format ends with a count of zero in four bytes; cutting these off leaves just the
    // base node.
    const QByteArray base = StoreOf(plain).chopped(4);
    EXPECT_EQ(StoreOf(plain).right(4), Hex("00000000"));
    EXPECT_EQ(bytes.left(base.size()), base);
    // Numbers are little-endian: a count of 3, then five bytes per row, four for the ID and one
    // for the flag, 19 bytes in all. 0A, 14 and 1E are the IDs 10, 20 and 30.
    EXPECT_EQ(bytes.mid(base.size()), Hex("03000000 0A000000 01 14000000 00 1E000000 01"));
    EXPECT_EQ(table->RecNo(), 1) << "the table's position is kept";
    EXPECT_EQ(TItemViewFormat::GetRegistrationCode(), 160u);
}

TEST(ItemViewFormat, LoadChangesOnlyRowsThatExist)
{
    auto table = Sections();
    TItemViewFormat format;
    format.BindParamsTable(table.get());
    TItemViewFormat plain;
    // IDs 20 -> true, 99 (no row) -> false, 30 -> false.
    const QByteArray bytes = StoreOf(plain).chopped(4) +
                             Hex("03000000 14000000 01 63000000 00 1E000000 00");
    table->SetRecNo(2);
    TObjectStream stream(std::make_unique<TMemoryStream>(bytes), true);
    format.Load(stream);
    // ID 10 is not in the stream and keeps its true, 20 and 30 change, and the unknown 99 adds no
    // row.
    EXPECT_EQ(Values(*table), (QList<bool>{true, true, false}));
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(table->RecNo(), 2);

    // A count beyond the bytes left is refused before anything is read.
    const QByteArray bad = StoreOf(plain).chopped(4) + Hex("FFFFFF7F 14000000 01");
    TObjectStream badStream(std::make_unique<TMemoryStream>(bad), true);
    EXPECT_THROW(format.Load(badStream), EStreamError);
}

TEST(ItemViewFormat, BindingATableWithoutValueShowsTheMessageAndStaysUnbound)
{
    TReportMemTable table;
    table.AddField(QStringLiteral("ID"), TMemFieldType::Int32);
    TItemViewFormat format;
    TMessageCapture capture;
    format.BindParamsTable(&table);
    EXPECT_EQ(format.ParamsTable(), nullptr);
    EXPECT_EQ(capture.LastText(), QStringLiteral("Nieprawidłowa struktura tabeli parametrów - nie znaleziono pola VALUE"));
}

TEST(ItemViewFormat, ClearSetsEveryValueTrueAndCopyCopiesTheTable)
{
    auto table = Sections();
    TItemViewFormat format;
    format.BindParamsTable(table.get());
    table->SetRecNo(1);
    format.Clear();
    // Only the row with ID 20 was false before.
    EXPECT_EQ(Values(*table), (QList<bool>{true, true, true}));
    EXPECT_EQ(table->RecNo(), 1);

    auto source = Sections();
    TItemViewFormat from;
    from.BindParamsTable(source.get());
    TReportMemTable targetTable;
    // The target starts without an ID field, so finding one afterwards shows that the copy takes
    // over the table's structure along with its rows.
    targetTable.AddField(QStringLiteral("VALUE"), TMemFieldType::Boolean);
    TItemViewFormat to;
    to.BindParamsTable(&targetTable);
    TStreamableObject *target = &to;
    from.GetCopy(target);
    EXPECT_EQ(targetTable.RecordCount(), 3);
    EXPECT_EQ(Values(targetTable), (QList<bool>{true, false, true}));
    EXPECT_TRUE(targetTable.HasField(QStringLiteral("ID")));
}
