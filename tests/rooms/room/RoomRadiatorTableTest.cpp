#include "TestSupport.h"

#include "RadiatorTestItems.h"
#include "RoomsTestProject.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/building/FloorItems.h"
#include "project/document/DMDat.h"
#include "project/document/ProjectPartPlaces.h"
#include "project/items/RoomEntriesTable.h"
#include "records/fields/QXFieldCore.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/DatRadiators.h"
#include "rooms/radiators/RadiatorMaterialsSeam.h"
#include "rooms/radiators/RadiatorSettingsSeam.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"

#include <QMap>

namespace {

constexpr double KCooling = 20; // the cooling without radiator settings
constexpr double KWaterHeat = 4186;

// Counts the radiators handed to the bill of materials, by symbol.
class TCountingRadiatorMaterials : public TRadiatorMaterials {
public:
    void AddInstItemBySymbol(const QString &symbol, TDatRadiatorCustom &) override { ++Counts[symbol]; }
    QMap<QString, int> Counts;
};

// Panel radiators PLY22 at most 1 m long by default and the radiator catalogue: made before the
// project's parts, which take them up.
struct TPanelRadiatorsFirst {
    TPanelRadiatorSettings Panel;
    TRadiatorSettingsScope Settings{&Panel};
    TDM_CatRadiators Catalogue;
};

// Storey E0 > group G1 > rooms R1 (1800 W) and R2 (750 W), radiators only.
class RoomRadiatorTableTest : public ::testing::Test, protected TPanelRadiatorsFirst, protected TRoomsTestProject {
protected:
    RoomRadiatorTableTest()
    {
        Catalogue.Cat()->AddItem(PanelRadiator().release(), false);
        Add<TDatFloor>(QStringLiteral("E0"), 0);
        Add<TDatRoomGroup>(QStringLiteral("G1"), 1);
        Living = AddRoom(QStringLiteral("R1"), 1800);
        Bath = AddRoom(QStringLiteral("R2"), 750);
    }
    TDatRoomZRG *AddRoom(const QString &symbol, double load)
    {
        auto *room = Add<TDatRoomZRG>(symbol, 2);
        room->SetD_RoomType(1);
        room->SetD_ForA(QStringLiteral("20"));
        room->SetD_A(20);
        room->SetD_HeatingSystem(4);
        room->SetD_ForQHLc(QString::number(load));
        room->SetD_QHLc(load);
        room->SetCanCalc(true);
        room->SetRadiatorDataOk(true);
        return room;
    }
    // The room shown on the room page, its radiator table filled with rows as a window higher
    // than the table fills itself.
    void ShowWithRows(TDatRoomZRG *room, qint32 rows)
    {
        Rooms->SetCurrentItem(room);
        TRoomEntriesTable *table = DM_DatRadiators()->TD_RadInRoom;
        while (table->GetRowCount() < rows)
            ASSERT_TRUE(table->InsertRow(table->GetRowCount()));
    }
    static qint32 Designed(const TDatRoomZRG &room)
    {
        qint32 count = 0;
        for (qint32 i = 0; i < room.RadiatorLinkCount(); ++i)
            count += room.Radiator(i)->GetNeedSelection() ? 1 : 0;
        return count;
    }

    TDatRoomZRG *Living = nullptr;
    TDatRoomZRG *Bath = nullptr;
};

} // namespace

TEST_F(RoomRadiatorTableTest, RowsTheTableAddsAreDesignedOnlyOnceTheyHoldARadiator)
{
    struct Case {
        qint32 Rows;         // rows of the room table on the page
        bool TypeSecond;     // the designer names a radiator in the second row
        qint32 Designed;     // radiators designed in R1
        double FirstLoad;    // W, R1's first radiator: its share of 1800 W
    };
    // Two radiators of the same model and the same Lmax share the load half and half.
    for (const Case &c : {Case{1, false, 1, 1800}, Case{9, false, 1, 1800}, Case{9, true, 2, 900}}) {
        SCOPED_TRACE(testing::Message() << c.Rows << " rows, second typed " << c.TypeSecond);
        ShowWithRows(Living, c.Rows);
        ShowWithRows(Bath, c.Rows);
        ASSERT_EQ(Living->RadiatorLinkCount(), c.Rows);
        for (qint32 i = 1; i < c.Rows; ++i)
            EXPECT_FALSE(Living->Radiator(i)->GetNeedSelection()) << i;
        if (c.TypeSecond)
            Living->Radiator(1)->SetD_DisplaySymbol(QStringLiteral("PLY22"));
        Living->CalcItem();
        Bath->CalcItem();
        EXPECT_EQ(Designed(*Living), c.Designed);
        EXPECT_EQ(Designed(*Bath), 1);
        const TDatRadItemZRG &first = *Living->Radiator(0);
        EXPECT_DOUBLE_EQ(first.GetR_Q(), c.FirstLoad);
        EXPECT_DOUBLE_EQ(first.GetR_MPrim(), c.FirstLoad / (KCooling * KWaterHeat));
        EXPECT_DOUBLE_EQ(Bath->Radiator(0)->GetR_Q(), 750);
        for (qint32 i = c.Designed; i < c.Rows; ++i)
            EXPECT_TRUE(IsUndefinedReal(Living->Radiator(i)->GetR_Q())) << i;

        // The bill of materials gets one radiator per designed radiator, not one per row.
        TCountingRadiatorMaterials bill;
        {
            TRadiatorMaterialsScope scope(&bill);
            Living->CollectMaterials();
            Bath->CollectMaterials();
        }
        int total = 0;
        for (int count : bill.Counts)
            total += count;
        EXPECT_EQ(total, c.Designed + 1);
    }
}

TEST_F(RoomRadiatorTableTest, ARadiatorSwitchedOffByASmallLoadComesBackWithTheLoadUnlessTheDesignerChose)
{
    struct Case {
        qint32 Entered;  // the designer's switch of the first radiator, undefined: none
        double Load;     // W, R1's first radiator once the load is back
    };
    // 1800 W back: the program's own choice follows the load, the designer's "no" stays.
    for (const Case &c : {Case{UndefInt, 1800}, Case{1, 1800}, Case{0, UndefReal}}) {
        SCOPED_TRACE(c.Entered);
        TDatRadItemZRG &first = *Living->Radiator(0);
        if (!IsUndefinedInt(c.Entered))
            first.SetD_NeedSelectionExt(c.Entered);
        // Below the 20 W the radiators are designed from.
        Living->SetD_ForQHLc(QStringLiteral("10"));
        Living->SetD_QHLc(10);
        Living->CalcItem();
        if (IsUndefinedInt(c.Entered)) {
            EXPECT_EQ(first.GetReceiverD_NeedSelectionExt(), -2);
            EXPECT_FALSE(first.GetNeedSelection());
        }
        Living->SetD_ForQHLc(QStringLiteral("1800"));
        Living->SetD_QHLc(1800);
        Living->CalcItem();
        EXPECT_EQ(first.GetNeedSelection(), !IsUndefinedReal(c.Load));
        if (IsUndefinedReal(c.Load))
            EXPECT_TRUE(IsUndefinedReal(first.GetR_Q()));
        else
            EXPECT_DOUBLE_EQ(first.GetR_Q(), c.Load);
    }
}

TEST_F(RoomRadiatorTableTest, TheRadiatorTableShowsTheEntriesAndResultsOfEachRadiatorInColumns)
{
    ShowWithRows(Living, 1);
    Living->CalcItem();
    TDM_DatRadiators *radiators = DM_DatRadiators();
    TRoomEntriesTable *table = radiators->TD_RadInRoom;
    table->ResetViews();
    QStringList columns;
    QStringList cells;
    for (qint32 c = 0; c < 64; ++c)
        if (TCustomQXField *field = table->CellField(0, c)) {
            columns << field->objectName();
            QString text;
            table->GetCellEditText(0, c, text);
            cells << text.trimmed();
        }
    EXPECT_EQ(columns, (QStringList{"PF_NeedSelection_EXT", "PF_DTyp", "PF_DSymbol", "PF_DNL", "PF_DQpr", "PF_DBeta2",
                                    "PF_DBeta4", "PF_DLconnPipe", "PF_DLmax", "PF_DConn", "PF_DHasTV", "PF_DTs", "PF_DdT",
                                    "PF_RDisplaySymbol", "PF_RNit", "PF_RL", "PF_RH", "PF_RG", "PF_RCatSymbol", "PF_RQp",
                                    "PF_RQr", "PF_RQdef", "PF_RTs", "PF_RdT", "PF_RM", "PF_DRemarks"}));
    // The row shows the chosen model, its order number and its share of the room's load.
    const auto at = [&](const char *name) { return cells.value(columns.indexOf(QString::fromLatin1(name))); };
    EXPECT_FALSE(at("PF_RCatSymbol").isEmpty());
    EXPECT_EQ(at("PF_RDisplaySymbol"), QStringLiteral("PLY22"));
    EXPECT_EQ(at("PF_RQp"), QStringLiteral("1800"));
    // Every column is wide enough for its caption.
    QString header;
    table->GetHeaderText(0, header);
    for (const char *caption : {"Symbol", "n/L", "Anschl.", "T.V.", "Bestellnummer", "Bemerkungen"})
        EXPECT_TRUE(header.contains(QString::fromLatin1(caption))) << caption << " in '" << header.toStdString() << "'";
}
