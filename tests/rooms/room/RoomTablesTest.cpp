/*
 * Checks the room tables of the radiator and coil modules against a list of entries handed out by
 * replaced project services. The fixture swaps three global hooks: one returns Current, the other
 * two count recalculations and calculations. A test chooses the room by setting Current and reads
 * the effects from Room and the counters; while Current is null the tables have no rows. The
 * destructor puts the saved services back, because the hooks capture the fixture.
 */
#include "TestSupport.h"

#include "lib/items/LinesItem.h"
#include "project/items/RoomEntriesTable.h"
#include "records/record/QXDBRecord.h"
#include "rooms/radiators/DatRadiators.h"
#include "underfloor/coils/DatUFRadiators.h"

#include <vector>

namespace {

// The entries of one room, as the rooms module keeps them.
class TFakeRoom : public TRoomEntryList {
public:
    int Count() const override { return int(Entries.size()); }
    // Entries owns the items, so the pointer is good until FreeEntry erases its row. The index is
    // not checked here.
    TStreamableObject *Entry(int row) const override { return Entries[size_t(row)].get(); }
    // The row must lie between 0 and Count(); for InsertRow(5) on a single row the table has to
    // bring it into that range first.
    void InsertNewEntry(int row) override { Entries.insert(Entries.begin() + row, std::make_unique<TLinesItem>()); }
    void FreeEntry(int row) override { Entries.erase(Entries.begin() + row); }
    std::vector<std::unique_ptr<TLinesItem>> Entries;
};

class RoomTablesTest : public ::testing::Test {
protected:
    RoomTablesTest() : Saved(ProjectItemServices())
    {
        // The entry kind is ignored, so radiators and coils share one list.
        ProjectItemServices().CurrentRoomEntries = [this](TRoomEntryKind) { return Current; };
        ProjectItemServices().RecalculateCurrentRoom = [this] { ++Recalculations; };
        ProjectItemServices().CalcCurrentRoom = [this] { ++Calculations; };
    }
    ~RoomTablesTest() override { ProjectItemServices() = Saved; }

    TProjectItemServices Saved;
    TFakeRoom Room;
    TRoomEntryList *Current = nullptr;
    int Recalculations = 0;
    int Calculations = 0;
};

TEST_F(RoomTablesTest, WithoutACurrentRoomTheTablesAreEmptyAndRefuseInserts)
{
    TDM_DatRadiators radiators;
    TDM_DatUFRadiators coils;
    for (TDBTabData *table : {static_cast<TDBTabData *>(radiators.TD_RadInRoom), static_cast<TDBTabData *>(coils.TD_RadInRoom)}) {
        EXPECT_EQ(table->GetRowCount(), 0);
        EXPECT_FALSE(table->InsertRow(0));
        EXPECT_FALSE(table->Changed());
        // The table windows ask with the flag set: the refusal must still come back.
        EXPECT_FALSE(table->DoInsRow(0));
        EXPECT_FALSE(table->DoDelRow(0));
    }
}

TEST_F(RoomTablesTest, DeletingACoilRecalculatesTheRoomDeletingARadiatorDoesNot)
{
    TDM_DatRadiators radiators;
    TDM_DatUFRadiators coils;
    Current = &Room;
    ASSERT_TRUE(radiators.TD_RadInRoom->InsertRow(0));
    ASSERT_TRUE(radiators.TD_RadInRoom->InsertRow(5)); // past the end: appended
    EXPECT_EQ(radiators.TD_RadInRoom->GetRowCount(), 2);
    EXPECT_EQ(radiators.TD_RadInRoom->RowObject(1), Room.Entries[1].get());

    EXPECT_TRUE(radiators.TD_RadInRoom->DeleteRow(0));
    EXPECT_EQ(Recalculations, 0);
    // Of the two rows inserted through the radiator table one is left, and the coil table deletes
    // it from the shared list.
    EXPECT_TRUE(coils.TD_RadInRoom->DeleteRow(0));
    EXPECT_EQ(Recalculations, 1);
    EXPECT_EQ(Room.Count(), 0);
    EXPECT_FALSE(coils.TD_RadInRoom->DeleteRow(0));

    radiators.CalcCurrentItem();
    coils.CalcCurrentItem();
    EXPECT_EQ(Calculations, 2);
}

TEST_F(RoomTablesTest, ClearingTheDrawnItemsResetsTheRoomTable)
{
    TDM_DatRadiators radiators;
    const int before = radiators.TD_RadInRoom->ResetCount();
    radiators.ClearData(1);
    EXPECT_GT(radiators.TD_RadInRoom->ResetCount(), before);
    EXPECT_EQ(radiators.DrawingNumber(), 0);
}

} // namespace
