/*
 * Calculates small test houses and checks what reaches the group results, their summaries, the
 * bill tables and the material sets. The fixture puts a cabinet, an edge strip and two noting
 * elements into the house's element catalogue, gives the floor system slots for them and registers
 * the sets. A test then builds groups and rooms, names cabinets or manifolds where it needs them,
 * and calculates. Results are read back through the sets and the printing module, which the
 * calculation fills. Elements and settings must be in place before the calculation, since the
 * choices are made during it.
 */
#include "TestSupport.h"

#include "MessageCapture.h"
#include "ProjectTestHouse.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/Exceptions.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/PrnMaterials.h"
#include "results/ReportMemTable.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetProducers.h"
#include "results/ResMatSetRadiators.h"
#include "results/ResMatSetUFRadiators.h"
#include "results/ResMatSets.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/radiators/RadiatorMaterialsSeam.h"
#include "rooms/radiators/SettingsCatalogueSeam.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "tables/DBTabData.h"
#include "underfloor/automation/AutomationSelection.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/elements/CatUFRoomElementItems.h"
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/elements/ElementMatSetResults.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/UFSystemElementItem.h"

#include <QHash>


namespace {

// An element that notes what it was asked for and adds no row.
class TNotingElement : public TCustomCatElementMatItem {
public:
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *) override
    {
        // Each request leaves one entry in both lists, so their sizes count the passes and their
        // values show what was passed in.
        Areas.push_back(params.Area);
        BoardCoils.push_back(params.SmoothBoardCoilCount);
        // The element reports a match although it returns no size item, so a request is noted
        // without a row appearing in the result.
        SetMatched(true);
        return nullptr;
    }
    std::vector<double> Areas;
    std::vector<qint32> BoardCoils;
};

// Valves of the settings: "MIX" is an underfloor manifold with mixing set (type 187).
class TManifoldValves : public TSettingsCatalogues {
public:
    TManifoldValves() { Mixing.SetTyp(187); }
    TCatItem *FindPipe(const QString &) override { return nullptr; }
    // Symbols other than "MIX" find nothing, so a group without that manifold is treated as having
    // no mixing set.
    TCatItem *FindValve(const QString &symbol) override { return symbol == QStringLiteral("MIX") ? &Mixing : nullptr; }
    TCatItem *FindManifoldCabinet(const QString &) override { return nullptr; }
    bool HasVisibleManifoldCabinet(const QString &) override { return false; }
    TCatItem Mixing;
};

// A radiator set adapter that raises on its n-th radiator.
class TFailingRadiators : public TRadiatorMaterials {
public:
    explicit TFailingRadiators(int failAt) : FailAt(failAt) {}
    void AddInstItemBySymbol(const QString &, TDatRadiatorCustom &) override
    {
        // The count is raised before the comparison: failAt 1 raises on the first radiator, failAt
        // 3 lets two pass and raises on the third.
        if (++Calls == FailAt)
            throw Exception(QStringLiteral("Abbruch"));
    }
    int FailAt;
    int Calls = 0;
};

class MaterialsCollectionTest : public ::testing::Test {
protected:
    MaterialsCollectionTest()
    {
        // The cabinet gets no slot in the floor system; groups refer to it by its symbol
        // "SCHRANK", and a test that expects a cabinet has to set that name.
        auto cabinet = std::make_unique<TCatSzafkaDoRozdzielaczyItem>();
        cabinet->SetSymbol(QStringLiteral("SCHRANK"));
        // Each pair gives the circuits a size holds without and with a mixing set. The order
        // number repeats them: 4 and 3 give "C4/3", 8 and 7 give "C8/7". Four circuits therefore
        // fit the first size without mixing but need the second one with it.
        for (const auto &[without, with] : {std::pair{4, 3}, std::pair{8, 7}}) {
            auto *row = static_cast<TSzafkaDoRozdzielaczySizeItem *>(cabinet->InsertSize(cabinet->GetSizeCount()));
            row->SetD_LiczbaObwGrzBezUklMiesz(without);
            row->SetD_LiczbaObwGrzUklMiesz(with);
            row->SetCatSymbol(QStringLiteral("C%1/%2").arg(without).arg(with));
        }
        AddElement(std::move(cabinet));
        auto strip = std::make_unique<TCatTasmaBrzegowaItem>();
        strip->SetSymbol(QStringLiteral("RAND"));
        auto *roll = static_cast<TTasmaBrzegowaSizeItem *>(strip->InsertSize(0));
        roll->SetD_L(25);
        roll->SetCatSymbol(QStringLiteral("R25"));
        AddElement(std::move(strip));
        auto coilElement = std::make_unique<TNotingElement>();
        coilElement->SetSymbol(QStringLiteral("KLIPS"));
        CoilElement = AddElement(std::move(coilElement));
        auto board = std::make_unique<TNotingElement>();
        board->SetSymbol(QStringLiteral("GLATT"));
        Board = AddElement(std::move(board));
        // A slot names its element by symbol only, so these texts must match the symbols given
        // above. The type set on the slot goes with the element it names.
        for (const auto &[typ, symbol] : {std::pair{12, "RAND"}, std::pair{1, "KLIPS"}, std::pair{29, "GLATT"}}) {
            TUFSystemElementItem *slot = House.Floor.System->InsertSlot(House.Floor.System->GetSlotCount());
            slot->SetD_Symbol(QString::fromLatin1(symbol));
            slot->SetTyp(typ);
        }
        // The argument order is the order in which Sets() later returns them, and the sets must be
        // known before they are registered.
        Sets.SetSets(&Producers, &Valves, &Fittings, &Radiators, &Pipes, &UF);
        Sets.RegisterSets();
    }
    // An element of the house's elements catalogue.
    template <class T> T *AddElement(std::unique_ptr<T> item)
    {
        // The unique_ptr gives up the item here, so the returned pointer is only for looking at it
        // and must not be deleted by a test.
        T *raw = item.release();
        DM_CatUFSystemElements()->Cat()->AddItem(raw, false);
        return raw;
    }
    // The room catalogue holds other items besides groups; the cast filters them out and keeps
    // catalogue order, which lets tests pair groups[0] with group result 0.
    QList<TDatRoomGroup *> Groups() const
    {
        QList<TDatRoomGroup *> groups;
        for (qint32 i = 0; i < House.Rooms->Cat()->GetCount(); ++i)
            if (auto *group = dynamic_cast<TDatRoomGroup *>(House.Rooms->Cat()->GetCatItem(i)))
                groups << group;
        return groups;
    }
    // The order numbers of a group result's rows.
    static QStringList Orders(const TElementMatSetSingleGroupResult &group)
    {
        QStringList orders;
        for (qint32 i = 0; i < group.GetRowCount(); ++i)
            orders << group.GetRow(i)->CatNumber;
        return orders;
    }
    // Sums the planned pieces only, so existing ones do not show up in it. The cast is unchecked:
    // use it just for sets whose rows are TMatItemWithSubitems.
    static qint32 PlannedCount(const TDM_CustomResMatSet &set)
    {
        qint32 count = 0;
        for (qint32 i = 0; i < set.GetRowCount(); ++i)
            count += static_cast<TMatItemWithSubitems *>(set.GetRow(i))->GetCountPro();
        return count;
    }
    // Lists each group id once, in order of first appearance. It reads the records the table
    // currently shows, so the answer depends on the filter in force.
    static QList<qint32> GroupIds(const TReportMemTable *table)
    {
        QList<qint32> ids;
        const int column = table->FieldIndex(QStringLiteral("ID_GRUPA_POMIESZCZEN"));
        for (int row = 0; row < table->RecordCount(); ++row)
            if (!ids.contains(table->ValueAt(row, column).toInt()))
                ids << table->ValueAt(row, column).toInt();
        return ids;
    }

    // Members are built in this order and destroyed in reverse. The message capture is thus there
    // before the house and the sets and outlasts them, and Sets, which holds pointers to the six
    // sets above it, goes first.
    TMessageCapture Boxes;
    // Both noting elements belong to the catalogue; these pointers are for reading their notes.
    TNotingElement *CoilElement = nullptr;
    TNotingElement *Board = nullptr;
    TProjectTestHouse House;
    TDM_PrnMaterials Prn;
    TDM_ResMatSetProducers Producers;
    TDM_ResMatSetDzt Valves;
    TDM_ResMatSetFittings Fittings;
    TDM_ResMatSetRadiators Radiators;
    TDM_ResMatSetPipes Pipes;
    TDM_ResMatSetUFRadiators UF;
    TDM_ResMatSets Sets;
};

} // namespace

TEST_F(MaterialsCollectionTest, SetsAreRegisteredOnceInTheirOrder)
{
    // The constructor has already registered the sets, so this second call would double the list
    // if registering simply appended.
    Sets.RegisterSets();
    const QList<TDM_CustomResItem *> expected{&Producers, &Valves, &Fittings, &Radiators, &Pipes, &UF};
    EXPECT_EQ(Sets.Sets(), expected);
    EXPECT_EQ(Sets.RadiatorsSet(), &Radiators);
    EXPECT_EQ(ResMatSets(), &Sets);
}

// The test house: every group worked out (cabinet, room and coil elements, control elements), the
// summaries, the bill tables with building and group rows, and the sets hold the whole project.
TEST_F(MaterialsCollectionTest, WholeProjectFillsGroupResultsBillTablesAndSets)
{
    // These numbers give four groups, G1.1 to G2.2, with four coils each, so 16 coils in all; the
    // counts expected below follow from that.
    House.Build(2, 2, 4);
    for (TDatRoomGroup *group : Groups()) {
        group->SetD_UFManifofdBoxDisplaySymbol(QStringLiteral("SCHRANK"));
        // As after opening the project: the control sets find their elements.
        group->UpdateLinks();
    }
    ASSERT_EQ(House.Calculate(), QStringList());

    ASSERT_EQ(UF.AllGroupsResult->GetGroupCount(), 4);
    QStringList symbols;
    for (qint32 g = 0; g < 4; ++g) {
        const TZRGSingleGroupResult &group = *UF.AllGroupsResult->GetGroupResult(g);
        symbols << group.Symbol;
        // Four circuits without a mixing set just fill the smallest cabinet size.
        EXPECT_TRUE(Orders(group).contains(QStringLiteral("C4/3"))) << Orders(group).join(',').toStdString();
        EXPECT_TRUE(Orders(group).contains(QStringLiteral("R25"))) << Orders(group).join(',').toStdString();
    }
    EXPECT_EQ(symbols, QStringList({"G1.1", "G1.2", "G2.1", "G2.2"}));
    const TElementMatSetResultItem *cabinets = nullptr;
    for (qint32 i = 0; i < UF.AllGroupsResult->GetSummaryCount(); ++i)
        if (UF.AllGroupsResult->GetSummaryRow(i)->CatNumber == QStringLiteral("C4/3"))
            cabinets = UF.AllGroupsResult->GetSummaryRow(i);
    ASSERT_NE(cabinets, nullptr);
    // The summary adds up equal order numbers over the groups: one C4/3 in each of four groups
    // makes 4.
    EXPECT_EQ(cabinets->CountRequired, 4);
    EXPECT_EQ(CoilElement->Areas.size(), 16u) << "one coil pass per coil";

    const TASEAllGroupsResult &control = *UF.AutomationResult();
    ASSERT_EQ(control.GetGroupCount(), 4);
    for (qint32 g = 0; g < 4; ++g)
        EXPECT_GT(control.GetGroupResult(g)->GetRowCount(), 0) << g;
    EXPECT_GT(control.GetSummaryCount(), 0);

    // One record for the building and one for each of the four groups.
    EXPECT_EQ(Prn.mdGrupaPomieszczen->RecordCount(), 5);
    // The tables end filtered on the building row: every group's rows are there beneath.
    Prn.SetTablesUnfiltered();
    // Id 0 is the building row and 1 to 4 are the groups; with the filter back on, only the
    // building's records remain visible.
    EXPECT_EQ(GroupIds(Prn.mdGrzejniki_Elementy), QList<qint32>({0, 1, 2, 3, 4}));
    Prn.SetTablesFiltered();
    EXPECT_EQ(GroupIds(Prn.mdGrzejniki_Elementy), QList<qint32>({0}));
    EXPECT_FALSE(Prn.TablesControlsDisabled());

    EXPECT_EQ(PlannedCount(UF), 16) << "the coils of every group, not of the last one";
    EXPECT_EQ(PlannedCount(Radiators), 16);
    for (TDM_CustomResMatSet *set : {static_cast<TDM_CustomResMatSet *>(&UF), static_cast<TDM_CustomResMatSet *>(&Radiators),
                                     static_cast<TDM_CustomResMatSet *>(&Pipes)})
        EXPECT_FALSE(set->Collecting());

    // The room-group table links its chosen row to the group-result table.
    ASSERT_EQ(UF.TD_DatZRGGroupResult->GetRowCount(), 4);
    // Row 2 is the third group, G2.1; linking it must switch both the current result and the rows
    // of the dependent table.
    UF.TD_DatZRGGroupResult->LinkRowRecord(2);
    EXPECT_EQ(UF.CurrentGroupResult(), UF.AllGroupsResult->GetGroupResult(2));
    EXPECT_EQ(UF.TD_DatZRGResult->GetRowCount(), UF.AllGroupsResult->GetGroupResult(2)->GetRowCount());
}

// A coil without area gets no coil pass but still counts for its system's smooth board.
TEST_F(MaterialsCollectionTest, CoilWithoutAreaCountsOnlyForTheSmoothBoard)
{
    House.Build(1, 1, 3);
    ASSERT_EQ(House.Calculate(), QStringList());
    // One request carries all three coils of the group, rather than one request per coil.
    EXPECT_EQ(Board->BoardCoils, std::vector<qint32>{3});
    QList<TDatRoomZRG *> rooms = Groups().front()->GetRooms();
    // Zero and undefined are both tested as a missing area, which leaves one of the three coils
    // with an area.
    rooms[0]->Coil(0)->SetR_A(0);
    rooms[1]->Coil(0)->SetR_A(UndefReal);
    // The calculation above has already left notes, so they are cleared to count only the passes
    // of the refill that follows.
    CoilElement->Areas.clear();
    Board->BoardCoils.clear();
    UF.FillMaterialsTables(false);
    EXPECT_EQ(CoilElement->Areas.size(), 1u);
    EXPECT_EQ(Board->BoardCoils, std::vector<qint32>{3});
}

// Cabinets: a group with a mixing manifold counts its circuits as mixing, the next group without
// one chooses from its own count only.
TEST_F(MaterialsCollectionTest, CabinetOfEachGroupFromItsOwnCircuits)
{
    TManifoldValves valves;
    // Declared after the valves, the scope ends before they are destroyed, so the installed
    // settings never point to a dead object.
    const TSettingsCataloguesScope scope(&valves);
    House.Build(1, 2, 4);
    const QList<TDatRoomGroup *> groups = Groups();
    for (TDatRoomGroup *group : groups)
        group->SetD_UFManifofdBoxDisplaySymbol(QStringLiteral("SCHRANK"));
    groups[0]->SetD_UFManifofdDisplaySymbol(QStringLiteral("MIX"));
    // Checks the setup first: unless the manifold is recognised as mixing, the two groups would
    // not differ and the cabinet checks would prove nothing.
    ASSERT_TRUE(groups[0]->UFManifoldHasPumpModule());
    House.Calculate();
    ASSERT_EQ(UF.AllGroupsResult->GetGroupCount(), 2);
    // Both groups have four circuits. With mixing the first size holds only 3, so group 0 needs
    // C8/7; group 1 fits C4/3, and would get C8/7 too if the mixing count carried over.
    EXPECT_TRUE(Orders(*UF.AllGroupsResult->GetGroupResult(0)).contains(QStringLiteral("C8/7")));
    EXPECT_TRUE(Orders(*UF.AllGroupsResult->GetGroupResult(1)).contains(QStringLiteral("C4/3")));
}

TEST_F(MaterialsCollectionTest, ProjectWithoutRoomGroupsLeavesOnlyTheBuildingRow)
{
    // Nothing is built beforehand, so the calculation meets a house without groups.
    House.Calculate();
    EXPECT_EQ(UF.AllGroupsResult->GetGroupCount(), 0);
    EXPECT_EQ(UF.AllGroupsResult->GetSummaryCount(), 0);
    EXPECT_EQ(UF.AutomationResult()->GetGroupCount(), 0);
    const QList<TReportMemTable *> tables = Prn.Tables();
    ASSERT_EQ(tables.front(), Prn.mdGrupaPomieszczen);
    EXPECT_EQ(Prn.mdGrupaPomieszczen->RecordCount(), 1);
    EXPECT_EQ(Prn.mdGrupaPomieszczen->Value(QStringLiteral("GRUPA_NAZWA")).toString(), "GEBÄUDE");
    // The first table holds the building row; the tables after it must be empty, and the object
    // name tells which one is not.
    for (TReportMemTable *table : tables.mid(1))
        EXPECT_EQ(table->RecordCount(), 0) << table->objectName().toStdString();
    for (TDM_CustomResMatSet *set : {static_cast<TDM_CustomResMatSet *>(&UF), static_cast<TDM_CustomResMatSet *>(&Radiators)})
        EXPECT_EQ(set->GetRowCount(), 0);
}

// A failure while the groups are worked out: every set is finished, the tables' controls work
// again, and the failure reaches the calculation.
TEST_F(MaterialsCollectionTest, FailureInsideTheCollectionStillFinishesEverySet)
{
    House.Build(1, 1, 2);
    // Failing at 1 stops before a radiator has been accepted, failing at 3 stops with the
    // collection under way. The second pass calculates the same house again, so it also shows that
    // the first failure did not block a new run.
    for (int failAt : {1, 3}) {
        SCOPED_TRACE(failAt);
        // A fresh adapter per pass starts counting at zero, and its scope ends with the pass,
        // before the next adapter is installed.
        TFailingRadiators failing(failAt);
        const TRadiatorMaterialsScope scope(&failing);
        EXPECT_THROW(House.Calculate(), Exception);
        // A set still collecting here would mean that the exception had skipped its finishing
        // step.
        for (TDM_CustomResMatSet *set : {static_cast<TDM_CustomResMatSet *>(&UF), static_cast<TDM_CustomResMatSet *>(&Radiators),
                                         static_cast<TDM_CustomResMatSet *>(&Valves)})
            EXPECT_FALSE(set->Collecting());
        EXPECT_FALSE(Prn.TablesControlsDisabled());
    }
}
