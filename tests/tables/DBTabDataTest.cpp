/*
 * Drives a TDBTabData whose rows live in a plain vector and are reached through four events:
 * count, row object, insert and delete. Before the events are assigned the table has no rows.
 * Insert and delete report success through their done flag; the table's return value and its
 * Changed state follow that flag, so a refused or out-of-range delete leaves both false.
 */
#include "TestSupport.h"

#include "lib/items/LinesItem.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"

#include <vector>

namespace {

// A table over a plain list whose owner allows inserting anywhere and deleting all but row 0.
TEST(DBTabDataTest, RowsComeFromTheOwnersEvents)
{
    std::vector<std::unique_ptr<TLinesItem>> rows;
    rows.push_back(std::make_unique<TLinesItem>());
    TDBTabData table;
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.RowObject(0), nullptr);
    table.OnGetCount = [&rows](QObject *, qint32 &count) { count = qint32(rows.size()); };
    table.OnGetRecordLinkedObject = [&rows](QObject *, qint32 row, TStreamableObject *&object) {
        object = rows[size_t(row)].get();
    };
    table.OnInsRow = [&rows](QObject *, qint32 row, bool &done) {
        rows.insert(rows.begin() + qBound(0, row, int(rows.size())), std::make_unique<TLinesItem>());
        done = true;
    };
    table.OnDelRow = [&rows](QObject *, qint32 row, bool &done) {
        // Returning without setting done is the refusal: DeleteRow(0) then gives false and the row
        // stays.
        if (row == 0)
            return;
        rows.erase(rows.begin() + row);
        done = true;
    };

    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.RowObject(0), rows[0].get());
    EXPECT_EQ(table.RowObject(1), nullptr); // outside the rows the event is not asked
    EXPECT_TRUE(table.InsertRow(1));
    EXPECT_TRUE(table.Changed());
    EXPECT_EQ(table.GetRowCount(), 2);
    table.SetChanged(false);
    EXPECT_FALSE(table.DeleteRow(0));
    EXPECT_FALSE(table.DeleteRow(7));
    EXPECT_FALSE(table.Changed());
    EXPECT_TRUE(table.DeleteRow(1));
    EXPECT_EQ(table.GetRowCount(), 1);
}

} // namespace
