/*
 * Fills the report tables of a bill of materials and checks their rows field by field. The tests
 * first let the module write the room groups, then hand it results built in code, and read the
 * tables back by field name. The rows form a chain: an element row carries the ID of its building
 * or group row, and a size row carries the ID of its element row. Warnings raised while filling
 * are collected in the fixture and counted. The later tests work on a ready-made bill, to check
 * how the chain filters as cursors move, and on a report, to check the published names.
 */
#include "TestSupport.h"

#include "BillFixture.h"
#include "MessageCapture.h"
#include "ProjectTestHouse.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFunctions.h"
#include "results/PrnMaterials.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"
#include "rooms/room/DatRoomsZRG.h"
#include "underfloor/automation/AutomationSelection.h"
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/elements/ElementMatSetResults.h"

namespace {

// Reads the field from the rows the table currently shows, so a filtered table gives a shorter
// list. Each value becomes text: a boolean compares as "true" or "false", and a null cell as "".
QStringList Column(const TReportMemTable *table, const char *field)
{
    QStringList values;
    const int column = table->FieldIndex(QString::fromLatin1(field));
    for (int row = 0; row < table->RecordCount(); ++row)
        values << table->ValueAt(row, column).toString();
    return values;
}

// Keeps the QVariant, so a test can tell a null cell from an empty text, which Column cannot.
QVariant Cell(const TReportMemTable *table, int row, const char *field)
{
    return table->ValueAt(row, table->FieldIndex(QString::fromLatin1(field)));
}

// An underfloor element of a type.
class TTypedElement : public TCustomCatUFSystemElementItem {
public:
    // The producer is the same for each element; the PRODUCENT_NAZWA check reads it back through
    // the row's link.
    TTypedElement(const char *symbol, qint32 typ)
    {
        SetSymbol(QString::fromLatin1(symbol));
        SetTyp(typ);
        SetProducer(QStringLiteral("Firma U"));
    }
};

// Builds a result row with the required and the calculated count equal. The totals are count * 2
// and not count times the item price, so 12 pieces give 24.
std::unique_ptr<TElementMatSetResultItem> ResultRow(TTypedElement &element, const char *catNumber, double count)
{
    auto row = std::make_unique<TElementMatSetResultItem>();
    // The row keeps the plain address of the caller's element, so the element has to outlive the
    // row. The test therefore declares its elements before the result that holds the rows.
    row->Link = &element;
    row->ElementSymbol = element.GetSymbol();
    row->CatNumber = QString::fromLatin1(catNumber);
    row->CountRequired = count;
    row->CountCalculated = count;
    row->PackagesCalculated = 1;
    // As a double, 2.005 lies slightly below the decimal value, so naive rounding to two places
    // would give 2.00. The size row has to show 2.01.
    row->ItemPrice = 2.005;
    row->TotalPrice = count * 2;
    row->TotalPriceByCountRequired = count * 2;
    return row;
}

class PrnMaterialsTest : public ::testing::Test {
protected:
    // The house with its room-group list, as the whole-project calculation leaves it.
    static void BuildHouse(TProjectTestHouse &house, int storeys, int groupsPerStorey, int roomsPerGroup)
    {
        // The rooms have to exist before the group list is built from them. One storey with two
        // groups gives the groups G1.1 and G1.2.
        house.Build(storeys, groupsPerStorey, roomsPerGroup);
        DM_DatRoomsZRG()->BuildRoomGroupList();
    }

    // Declared before the module, so it is constructed first and destroyed last, and captures
    // messages during the module's whole life.
    TMessageCapture Boxes;
    TDM_PrnMaterials Prn;
};

} // namespace

TEST_F(PrnMaterialsTest, BuildingRowStandsAloneWithoutRoomGroups)
{
    // No house is built here, so there are no room groups to list; the building's own row with ID
    // 0 is still written.
    Prn.FillRoomGroups();
    const TReportMemTable *groups = Prn.mdGrupaPomieszczen;
    ASSERT_EQ(groups->RecordCount(), 1);
    EXPECT_EQ(Cell(groups, 0, "ID").toString(), "0");
    EXPECT_EQ(Cell(groups, 0, "GRUPA_NAZWA").toString(), QString::fromUtf8("GEBÄUDE"));
    EXPECT_EQ(Cell(groups, 0, "GRUPA_FIND_TEXT").toString(), "FIND_TEXT0");
    EXPECT_TRUE(Cell(groups, 0, "WIDOCZNY").toBool());
    const TReportMemTable *tree = Prn.mdParamsTree;
    ASSERT_EQ(tree->RecordCount(), 1);
    // The building is the root of the options tree, so its parent is null and not 0, which would
    // be its own ID.
    EXPECT_TRUE(Cell(tree, 0, "ID_PARENT").isNull());
    EXPECT_TRUE(Cell(tree, 0, "VALUE").toBool());
    EXPECT_EQ(Cell(tree, 0, "FIND_TEXT").toString(), "FIND_TEXT0");
}

TEST_F(PrnMaterialsTest, RoomGroupsFollowTheBuildingRow)
{
    TProjectTestHouse house;
    BuildHouse(house, 1, 2, 1);
    Prn.FillRoomGroups();
    // IDs count up from the building's 0 in the order of the groups, and each search text is
    // FIND_TEXT followed by the row's ID.
    EXPECT_EQ(Column(Prn.mdGrupaPomieszczen, "ID"), QStringList({"0", "1", "2"}));
    EXPECT_EQ(Column(Prn.mdGrupaPomieszczen, "GRUPA_FIND_TEXT"), QStringList({"FIND_TEXT0", "FIND_TEXT1", "FIND_TEXT2"}));
    // Skips the building's name, which the test without groups already checks.
    EXPECT_EQ(Column(Prn.mdGrupaPomieszczen, "GRUPA_NAZWA").mid(1), QStringList({"G1.1", "G1.2"}));
    // At first the building alone is selected; the groups start unchecked.
    EXPECT_EQ(Column(Prn.mdParamsTree, "VALUE"), QStringList({"true", "false", "false"}));
    // The building's null parent reads as "" here, and both groups hang under ID 0.
    EXPECT_EQ(Column(Prn.mdParamsTree, "ID_PARENT"), QStringList({"", "0", "0"}));
    EXPECT_EQ(Column(Prn.mdParamsTree, "PARAM_ID"), QStringList({"0", "1", "2"}));
}

// Building rows in type order, type 30 nowhere; every result row its own size row even where
// order numbers repeat or are empty; a group result without room-group row is reported and the
// groups after it are still written.
TEST_F(PrnMaterialsTest, UnderfloorRowsInTypeOrderEachResultRowItsOwnSizeRow)
{
    TProjectTestHouse house;
    BuildHouse(house, 1, 2, 1);
    Prn.FillRoomGroups();
    // Two elements share type 2, so the test also shows what happens inside one type: STREIFEN
    // stays before BAND, as in the input, although the alphabet would swap them.
    TTypedElement rail("SCHIENE", 5), strip("STREIFEN", 2), tape("BAND", 2), other("ANDERS", 30);
    TZRGAllGroupsResult result;
    result.SummaryRows.push_back(ResultRow(rail, "KS-1", 12));
    result.SummaryRows.push_back(ResultRow(strip, "", 50));
    // An empty entry has to be passed over without using up an ID: BAND, which follows it, still
    // gets ID 2.
    result.SummaryRows.push_back(nullptr);
    result.SummaryRows.push_back(ResultRow(tape, "", 8));
    result.SummaryRows.push_back(ResultRow(other, "X-30", 1));
    // Repeats the first row's element and order number. It joins the existing SCHIENE row, but its
    // count of 3 is not added to the 12.
    result.SummaryRows.push_back(ResultRow(rail, "KS-1", 3));
    // Groups are matched by their symbol: G1.1 has ID 1 and G1.2 has ID 2, while FEHLT matches no
    // row. It stands in the middle to show that G1.2 is still handled after it.
    result.AddGroup(QStringLiteral("G1.1"))->AddRow(ResultRow(rail, "KS-1", 7));
    result.AddGroup(QStringLiteral("FEHLT"))->AddRow(ResultRow(rail, "KS-1", 1));
    result.AddGroup(QStringLiteral("G1.2"))->AddRow(ResultRow(strip, "", 20));

    Prn.FillUnderfloorElementTables(result);

    const TReportMemTable *elements = Prn.mdElementyUF_Elementy;
    // Type 2 comes first with STREIFEN and BAND, then type 5 with a single SCHIENE for both of its
    // rows. After these three building rows come SCHIENE for G1.1 and STREIFEN for G1.2, each with
    // a new ID.
    EXPECT_EQ(Column(elements, "SYMBOL"), QStringList({"STREIFEN", "BAND", "SCHIENE", "SCHIENE", "STREIFEN"}));
    EXPECT_EQ(Column(elements, "ID"), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(elements, "ID_GRUPA_POMIESZCZEN"), QStringList({"0", "0", "0", "1", "2"}));
    EXPECT_EQ(Cell(elements, 0, "PRODUCENT_NAZWA").toString(), "Firma U");
    const TReportMemTable *sizes = Prn.mdElementyUF_RozmiaryElementow;
    // Element 3 appears twice because the two SCHIENE rows, with counts 12 and 3, keep separate
    // size rows under the one element.
    EXPECT_EQ(Column(sizes, "ID_ELEMENTYUF_ELEMENTY"), QStringList({"1", "2", "3", "3", "4", "5"}));
    EXPECT_EQ(Column(sizes, "COUNT_REQUIRED"), QStringList({"50", "8", "12", "3", "7", "20"}));
    EXPECT_EQ(Column(sizes, "TYP_URZADZENIA"), QStringList({"2", "2", "5", "5", "", ""})) << "building rows only";
    EXPECT_FALSE(Column(sizes, "NR_KATALOGOWY").contains("X-30"));
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "PACKAGE_PRICE").toDouble(), 2.01) << "rounded to 2 decimals, half up";
    // ResultRow sets no currency, and the size row then shows PLN.
    EXPECT_EQ(Cell(sizes, 0, "WALUTA").toString(), "PLN");

    ASSERT_EQ(Boxes.Requests.size(), 1);
    // Compares the low 16 bits, which identify the message, whatever the upper bits carry.
    EXPECT_EQ(Boxes.Requests[0].Number & 0xFFFF, KMissingGroupWarning & 0xFFFF);
    EXPECT_TRUE(Boxes.Requests[0].Text.contains("FEHLT"));
}

TEST_F(PrnMaterialsTest, ControlElementPackagesPricesAndCurrency)
{
    TProjectTestHouse house;
    BuildHouse(house, 1, 1, 1);
    Prn.FillRoomGroups();
    const bool hadHook = HasCurrencyTextHook();
    // Knows code 1 only. For another code it returns an empty text, and the table then has to fall
    // back to PLN, as the case with code 99 expects.
    SetCurrencyTextHook([](int code) { return code == 1 ? QStringLiteral("EUR") : QString(); });
    const auto restore = qScopeGuard([hadHook] {
        if (!hadHook)
            SetCurrencyTextHook({});
    });
    // The first three fields are the input of a row, the rest what its size row has to hold.
    struct TCase {
        qint32 Count;
        double PerPackage;
        qint32 Currency;
        double Packages, Delivered, PerPackageWritten;
        const char *Waluta;
    };
    // Packages are rounded up: 7 pieces at 5 per package need 2 packages and deliver 10, while 7
    // at 7 fit exactly into 1. A package size of zero, below zero or undefined counts as 1, so 3
    // pieces give 3 packages. A count of 0 needs no package, but keeps its package size of 5.
    const TCase cases[] = {
        {7, 5, 1, 2, 10, 5, "EUR"},
        {7, 7, 99, 1, 7, 7, "PLN"},
        {3, 0, 1, 3, 3, 1, "EUR"},
        {2, -4, 1, 2, 2, 1, "EUR"},
        {4, UndefReal, 1, 4, 4, 1, "EUR"},
        {0, 5, 1, 0, 0, 5, "EUR"},
    };
    TASEAllGroupsResult result;
    for (const TCase &c : cases) {
        auto row = std::make_unique<TASESelectionResult>();
        row->DisplaySymbol = QStringLiteral("RT");
        // The size of the list before the push numbers the rows from RT-0 to RT-5. The display
        // symbol is the same for all, yet each row gets its own element row.
        row->CatSymbol = QStringLiteral("RT-%1").arg(result.SummaryRows.size());
        row->Count = c.Count;
        row->PiecesInPackage = c.PerPackage;
        row->Price = 3.5;
        row->PriceCurrency = c.Currency;
        result.SummaryRows.push_back(std::move(row));
    }
    // A copy of the first case, placed in a group. Its package size of 5 is valid, so it adds a
    // table row but no warning.
    auto groupRow = std::make_unique<TASESelectionResult>(*result.SummaryRows[0]);
    result.AddGroup(QStringLiteral("G1.1"))->Rows.push_back(std::move(groupRow));

    Prn.FillAutomationTables(result);

    const TReportMemTable *sizes = Prn.mdAutomatyka_RozmiaryElementow;
    ASSERT_EQ(sizes->RecordCount(), int(std::size(cases)) + 1);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const TCase &c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(Cell(sizes, i, "ID_AUTOMATYKA_ELEMENTY").toInt(), i + 1);
        EXPECT_DOUBLE_EQ(Cell(sizes, i, "ILOSC_OPAKOWAN").toDouble(), c.Packages);
        EXPECT_DOUBLE_EQ(Cell(sizes, i, "ILOSC_NA_PODST_OPK").toDouble(), c.Delivered);
        EXPECT_DOUBLE_EQ(Cell(sizes, i, "ILOSC_W_OPAKOWANIU").toDouble(), c.PerPackageWritten);
        // Both totals follow the required count and not the delivered one: the first case costs 7
        // * 3.5 = 24.5, although 10 pieces are delivered.
        EXPECT_DOUBLE_EQ(Cell(sizes, i, "CENA_RAZEM").toDouble(), c.Count * 3.5);
        EXPECT_DOUBLE_EQ(Cell(sizes, i, "TOTAL_CENA_POJEDYNCZNE_SZT").toDouble(), c.Count * 3.5);
        EXPECT_EQ(Cell(sizes, i, "WALUTA").toString(), QString::fromLatin1(c.Waluta));
    }
    // The group's row comes after the six building rows, so its element has ID 7 and points to
    // group 1.
    EXPECT_EQ(Column(Prn.mdAutomatyka_Elementy, "ID_GRUPA_POMIESZCZEN").last(), "1");
    EXPECT_EQ(Column(Prn.mdAutomatyka_Elementy, "ID").last(), QString::number(std::size(cases) + 1));
    ASSERT_EQ(Boxes.Requests.size(), 3) << "one warning per row without positive package";
    for (const TMessageBoxRequest &request : Boxes.Requests)
        EXPECT_EQ(request.Number & 0xFFFF, KAutomationPackageWarning & 0xFFFF);
}

TEST_F(PrnMaterialsTest, SelectionFiltersRoomGroupsAndEveryLevelFollowsItsParent)
{
    FillFixtureBill(Prn, true);
    // From here on, a detail table shows just the rows that belong to the current row of its
    // parent table.
    Prn.SetTablesFiltered();
    TReportMemTable *groups = Prn.mdGrupaPomieszczen;
    EXPECT_EQ(Column(groups, "ID"), QStringList({"0", "1", "2"})) << "no selection: every group";

    Prn.SelectedGroups = {QStringLiteral("0"), QStringLiteral("2")};
    // The filter has to be evaluated again after the selection has changed, which is why each
    // change is followed by a refresh.
    groups->Refresh();
    EXPECT_EQ(Column(groups, "ID"), QStringList({"0", "2"}));
    // Back to an empty selection, so that the loop below can reach group 1 as well.
    Prn.SelectedGroups.clear();
    groups->Refresh();

    struct TCase {
        const char *Group;
        QStringList UFSizes;
        QString PipeQuantity;
        QStringList Valves;
    };
    // The building's pipe length is the sum of its groups: 90.375 + 30.125 = 120.5. Group 2 has no
    // valves, so its list has to be empty and must not keep the rows of the group visited before.
    const TCase cases[] = {
        {"0", {"KS-1", "KS-2"}, "120.5", {"V15-1"}},
        {"1", {"KS-1", "KS-2"}, "90.375", {"V15-1"}},
        {"2", {"KS-1", "KS-2"}, "30.125", {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Group);
        // Moving this cursor is what changes the detail tables. If the row were not found, the
        // checks below would read another group's details, so the test stops here.
        ASSERT_TRUE(groups->Locate(QStringLiteral("ID"), {QString::fromLatin1(c.Group)}));
        EXPECT_EQ(Column(Prn.mdElementyUF_Elementy, "SYMBOL"), QStringList({"Klemmschiene", "Randstreifen"}));
        EXPECT_EQ(Column(Prn.mdElementyUF_Elementy, "ID_GRUPA_POMIESZCZEN"),
                  QStringList(2, QString::fromLatin1(c.Group)));
        // Both sizes belong to Klemmschiene, the element on which the cursor stands after the
        // group has changed.
        EXPECT_EQ(Column(Prn.mdElementyUF_RozmiaryElementow, "NR_KATALOGOWY"), c.UFSizes) << "sorted by order number";
        EXPECT_EQ(Column(Prn.mdRury_RozmiaryElementow, "ILOSC_OBLICZONA"), QStringList{c.PipeQuantity});
        EXPECT_EQ(Column(Prn.mdArmatura_RozmiaryElementow, "NR_KATALOGOWY"), c.Valves);
    }
    // The second underfloor element of the group shows its own size.
    Prn.mdElementyUF_Elementy->Next();
    // The group cursor still stands on group 2 from the last pass of the loop, so 12.5 is that
    // group's size of Randstreifen.
    EXPECT_EQ(Column(Prn.mdElementyUF_RozmiaryElementow, "COUNT_REQUIRED"), QStringList{"12.5"});
    // Fittings of two pipe rows: each pipe row its own element.
    ASSERT_TRUE(groups->Locate(QStringLiteral("ID"), {QStringLiteral("0")}));
    // The fittings have one level more than the other tables: pipe row, then element, then size.
    EXPECT_EQ(Column(Prn.mdKsztaltki_Rury, "RURA_NAZWA"), QStringList({"Anbindung", "Verteiler"}));
    EXPECT_EQ(Column(Prn.mdKsztaltki_Elementy, "SYMBOL"), QStringList{"Bogen"});
    // One step in the pipe table has to carry through both levels below it, down to the size T-16.
    Prn.mdKsztaltki_Rury->Next();
    EXPECT_EQ(Column(Prn.mdKsztaltki_Elementy, "SYMBOL"), QStringList{QString::fromUtf8("T-Stück")});
    EXPECT_EQ(Column(Prn.mdKsztaltki_RozmiaryElementow, "NR_KATALOGOWY"), QStringList{"T-16"});
}

// The templates find every table under its name without "md".
TEST_F(PrnMaterialsTest, TablesArePublishedUnderTheirDataSetNames)
{
    TReport report;
    Prn.PublishDataSets(report);
    // Each published name with "md" in front has to be the object name of a child table of the
    // module. Pointers are compared, so the report has to hold the module's own table and not a
    // copy.
    for (const char *name : {"GrupaPomieszczen", "Parametry", "Rury_Elementy", "Rury_RozmiaryElementow",
                             "Ksztaltki_Rury", "Ksztaltki_Elementy", "Ksztaltki_RozmiaryElementow",
                             "Grzejniki_Elementy", "Grzejniki_RozmiaryElementow", "Armatura_Rury",
                             "Armatura_Elementy", "Armatura_RozmiaryElementow", "Automatyka_Elementy",
                             "Automatyka_RozmiaryElementow", "ElementyUF_Elementy", "ElementyUF_RozmiaryElementow"})
        EXPECT_EQ(report.DataSet(QString::fromLatin1(name)), Prn.findChild<TReportMemTable *>(QStringLiteral("md") + name))
            << name;
    EXPECT_EQ(report.DataSet(QStringLiteral("ParamsTree")), nullptr) << "the options tree is the window's";
}
