/*
 * Checks the records that show and edit fittings, approach sets, series, connection elements and
 * pipes, by reading real items back through fields and table callbacks. Most tests go one way:
 * BindItem picks the item and its tables, LinkRowRecord puts a table row under the fields, then
 * fields are read with GetDisplayText or written with SetText. Inserting and deleting rows needs
 * KEditMode, while mode 0 refuses it. Tests on a fitting's own rows also link the item to the
 * module's R_CatItem and unlink it at the end. The fixture is built anew for each TEST_F, so tests
 * may change its set.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/modules/CatDlg.h"
#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "pipes/CatPipeItem.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/PipesRegistration.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/lookups/LookUpListOpener.h"
#include "records/record/FieldCatalogue.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "valves/ValvesRegistration.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/kinds/CatDztTVCyrKvItem.h"
#include "valves/modules/CatDztItemRecords.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittItemRecords.h"
#include "valves/modules/CatFittModule.h"

#include <QDir>

#include <tuple>

namespace {

// A fitting with one nominal diameter per row.
TCatFittDn1Item *Fitting(const QString &symbol, std::initializer_list<qint32> dns)
{
    // The item is returned without an owner; SetUp hands it straight to the catalogue.
    auto *item = new TCatFittDn1Item;
    item->SetSymbol(symbol);
    // While an end has no type, a row's DN shows as its bare index, so the type is needed for the
    // rows to read as sizes.
    item->SetConnType(1, 105);
    for (const qint32 dn : dns) {
        auto *row = new TFittDn1Item;
        // Rows store the position in the nominal size table, not the DN: 15 is kept as index 1.
        row->SetDn1Index(IndexOfNominalDn(dn));
        item->AddRow(row);
    }
    // The set of DNs a fitting offers follows its rows only once packed, so this comes after the
    // last AddRow.
    item->Compact();
    return item;
}

// Builds a set component for a row or for the common list. The default 255 is the value a cleared
// DN field stores, so a component made without a DN has none chosen.
TSetItem *Component(const char *symbol, qint32 dn1 = 255)
{
    auto *component = new TSetItem(QString::fromUtf8(symbol));
    component->SetDn1Index(dn1);
    return component;
}

// Holds both modules, a small fitting catalogue (MUFFE with DN 15 and 25, ROSETTE with DN 15) and
// one approach set. Tests rely on these sizes, for example when DN 20 must be refused for MUFFE.
class CatFittItemRecordsTest : public CatalogueFoldersTest {
protected:
    void SetUp() override
    {
        // Registration comes before the modules are built. It runs again for each test in the same
        // process, so both calls must stand being repeated.
        RegisterPipesClasses();
        RegisterValvesClasses();
        Valves = std::make_unique<TDM_CatDzt>();
        Module = std::make_unique<TDM_CatFitt>();
        Module->Cat()->SetSorted(false);
        Module->Cat()->AddItem(Fitting(QStringLiteral("MUFFE"), {15, 25}), false);
        Module->Cat()->AddItem(Fitting(QStringLiteral("ROSETTE"), {15}), false);
        Records = TCatFittItemRecords::Of(Module.get());

        // An approach set: one common component, a 90° row with two components and a single row.
        Set.SetSymbol(QStringLiteral("WASCHTISCH"));
        // Index -1 appends, so components and rows keep the order in which they are inserted here.
        // The last argument is the set or row that holds the component.
        Set.CommonComponents().Insert(-1, Component("ROSETTE"), &Set);
        auto *angled = new TApproachSetDnItem;
        angled->SetTyp(90);
        // Only the first connection gets data. The second stays unset, which lets a test check
        // that its field shows empty.
        angled->SetDn1Data(MakeConnection(105, IndexOfNominalDn(15)));
        angled->Components().Insert(-1, Component("MUFFE", IndexOfNominalDn(25)), angled);
        angled->Components().Insert(-1, Component("ROSETTE"), angled);
        Set.InsertRow(-1, angled);
        // This row gets a type but no connection, so its summary text is expected to be the type
        // alone.
        auto *single = new TApproachSetDnItem;
        single->SetTyp(0);
        single->Components().Insert(-1, Component("MUFFE"), single);
        Set.InsertRow(-1, single);
    }
    void TearDown() override
    {
        // Records was obtained from Module, so it is unbound while Module still exists.
        Records->BindItem(nullptr);
        Module.reset();
        Valves.reset();
    }
    static int Rows(TDBTabData *table)
    {
        // Asks the table's own count callback, which answers through the reference. The start
        // value 0 stands if the callback leaves it alone.
        qint32 count = 0;
        table->OnGetCount(table, count);
        return count;
    }
    TCustomQXField *Field(const char *name) const { return Records->AnyField(name); }

    std::unique_ptr<TDM_CatDzt> Valves;
    std::unique_ptr<TDM_CatFitt> Module;
    // Borrowed from Module in SetUp and not deleted here; not to be used after Module is reset.
    TCatFittItemRecords *Records = nullptr;
    // A fixture member, so it outlives the binding: TearDown unbinds before the members are
    // destroyed.
    TCatWaterSupplyRecApproachSetItem Set;
};

} // namespace

TEST_F(CatFittItemRecordsTest, ApproachSetRowsListTheirComponentsAndBlock)
{
    // Binding alone chooses row 0, so the component table is filled without a call to
    // SetCurrentSetRow.
    Records->BindItem(&Set);
    EXPECT_EQ(Rows(Records->TD_Set), 2);
    EXPECT_EQ(Rows(Records->TD_CommonSetItem), 1);
    // The first row is chosen: its two components, its type and connection, its block.
    ASSERT_EQ(Records->CurrentSetRowIndex(), 0);
    EXPECT_EQ(Rows(Records->TD_SetItem), 2);
    // The summary joins the type and the first connection with a space. Row 1 below has no
    // connection and must give "0" with no trailing space.
    EXPECT_EQ(Records->ActiveSetTypeAndDnText(), QStringLiteral("90 ") + FormatConnection(Set.GetRow(0)->GetDn1Data(), nullptr, false));
    // The chosen set row decides what TD_SetItem lists, while the PF_ fields read the row linked
    // here. The test therefore does both steps when it moves to row 1.
    ASSERT_TRUE(Records->TD_Set->LinkRowRecord(0));
    // The block name ends in the row's type: type 90 gives BATCONN_90 and type 0 gives BATCONN_0.
    EXPECT_EQ(Field("PF_TypeBlockSymbol")->GetDisplayText().trimmed(), QStringLiteral("BATCONN_90"));
    EXPECT_EQ(Field("PF_SetDn1Data")->GetDisplayText().trimmed(),
              FormatConnection(Set.GetRow(0)->GetDn1Data(), nullptr, false));
    EXPECT_TRUE(Field("PF_SetDn2Data")->GetDisplayText().trimmed().isEmpty());

    // The second row: one component, the single approach's block.
    Records->SetCurrentSetRow(1);
    EXPECT_EQ(Rows(Records->TD_SetItem), 1);
    ASSERT_TRUE(Records->TD_Set->LinkRowRecord(1));
    EXPECT_EQ(Field("PF_TypeBlockSymbol")->GetDisplayText().trimmed(), QStringLiteral("BATCONN_0"));
    EXPECT_EQ(Records->ActiveSetTypeAndDnText(), QStringLiteral("0"));

    // Another item forgets the chosen row.
    Records->BindItem(nullptr);
    // -1 means that no row is chosen; the component table and the summary text must then be empty
    // too, instead of keeping those of the last item.
    EXPECT_EQ(Records->CurrentSetRowIndex(), -1);
    EXPECT_EQ(Rows(Records->TD_SetItem), 0);
    EXPECT_TRUE(Records->ActiveSetTypeAndDnText().isEmpty());
}

TEST_F(CatFittItemRecordsTest, ComponentDiametersShowAndTakeTheirFittingsSizes)
{
    Records->SetMode(TCatFittItemRecords::KEditMode);
    Records->BindItem(&Set);
    // Row 0 of this table is the first component of the chosen set row, MUFFE with DN 25.
    ASSERT_TRUE(Records->TD_SetItem->LinkRowRecord(0));
    TCustomQXField *dn = Field("PF_SetItemDn1");
    // The stored index stands for the fitting's DN.
    EXPECT_EQ(dn->GetDisplayText().trimmed(), QStringLiteral("25"));
    // An empty Message means that no text is compared, because the entry is expected to pass.
    struct Case {
        const char *Text;
        bool Fails;
        const char *Message;
    } const cases[] = {
        {"15", false, ""},
        {"", false, ""},
        {"20", true, "Für die Armatur !BMUFFE!b wurde der unkorrekte Nenndurchmesser eingegeben dn = 20 [mm]."},
    };
    // MUFFE has rows for DN 15 and 25, so 15 passes and 20 fails. Empty text passes as well, since
    // a component may go without a DN.
    for (const Case &c : cases) {
        // CheckText returns 0 for acceptable text and something else for a failure; the message is
        // then read from LastCheckResult.
        EXPECT_EQ(dn->CheckText(QString::fromLatin1(c.Text), true, false) != 0, c.Fails) << c.Text;
        if (*c.Message)
            EXPECT_EQ(LastCheckResult().Message, QString::fromUtf8(c.Message)) << c.Text;
    }
    // A typed DN is stored as the fitting's row index.
    dn->SetText(QStringLiteral("15"));
    // Read from the component itself, so the checks below see the stored index and not the text
    // the field makes of it.
    const TSetItem *component = Set.GetRow(0)->Components().At(0);
    EXPECT_EQ(component->GetDn1Index(), IndexOfNominalDn(15));
    // Clearing the text stores the marker 255, not index 0, which is a real table position.
    dn->SetText(QString());
    EXPECT_EQ(component->GetDn1Index(), 255);

    // A component without a symbol fails any DN with the missing-symbol message.
    ASSERT_TRUE(Records->TD_SetItem->LinkRowRecord(1));
    // The symbol is cleared after the row is linked, so the check must read the component's
    // present state. ROSETTE offers DN 15, so the failure comes from the missing symbol and not
    // from the size.
    Set.GetRow(0)->Components().At(1)->SetSymbol(QString());
    EXPECT_NE(Field("PF_SetItemDn1")->CheckText(QStringLiteral("15"), true, false), 0);
    EXPECT_EQ(LastCheckResult().Message, QStringLiteral("Das Katalogsymbol der Armatur wurde nicht eingegeben."));
}

TEST_F(CatFittItemRecordsTest, RowsAreInsertedAndDeletedOnlyWhileEditing)
{
    // The series gets a member and the fitting set a row before the loop. TD_FittSetItem lists the
    // components of a chosen row, so without a row there would be nothing to insert into.
    TCatFittSeriesItem series;
    series.InsertMember(-1, new TSeriesItem(&series));
    TCatFittSetDn2Item fittingSet;
    fittingSet.AddRow(fittingSet.NewRow());
    struct Case {
        const char *Name;
        TCatItem *Item;
        // A function, so the table is fetched only after the case's item has been bound.
        std::function<TDBTabData *()> Table;
    };
    const Case cases[] = {
        {"set rows", &Set, [this] { return Records->TD_Set; }},
        {"set components", &Set, [this] { return Records->TD_SetItem; }},
        {"common components", &Set, [this] { return Records->TD_CommonSetItem; }},
        {"series members", &series, [this] { return Records->TD_Series; }},
        {"fitting set components", &fittingSet, [this] { return Records->TD_FittSetItem; }},
        {"fitting set rows", &fittingSet, [this] { return Records->TD_Dn2Items; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Both steps are done for each item: the module's record gets the item, then the fitting
        // records bind it.
        Module->R_CatItem()->LinkObject(c.Item);
        Records->BindItem(c.Item);
        TDBTabData *table = c.Table();
        // The start counts differ: the new fitting set row has no components, so its table starts
        // at 0.
        const int before = Rows(table);
        Records->SetMode(0);
        EXPECT_FALSE(table->InsertRow(0));
        // In an empty table a refused delete would say nothing about the mode, so it is tried only
        // when there is a row.
        if (before > 0)
            EXPECT_FALSE(table->DeleteRow(0));
        EXPECT_EQ(Rows(table), before);
        Records->SetMode(TCatFittItemRecords::KEditMode);
        EXPECT_TRUE(table->InsertRow(0));
        EXPECT_EQ(Rows(table), before + 1);
        // Taking the new row out again restores the count. The first three cases share Set and the
        // last two share fittingSet, so each case leaves its item as long as it found it.
        EXPECT_TRUE(table->DeleteRow(0));
        EXPECT_EQ(Rows(table), before);
    }
    // fittingSet is local, so the record must let go of it before the test returns.
    Module->R_CatItem()->LinkObject(nullptr);
}

TEST_F(CatFittItemRecordsTest, FittingSetListsTheComponentsOfTheChosenRow)
{
    TCatFittSetDn2Item fittingSet;
    for (int i = 0; i < 2; ++i) {
        // NewRow makes the row type that fits the item but returns it as the base type, hence the
        // cast to reach the second DN and the components.
        auto *row = static_cast<TFittSetDn2Item *>(fittingSet.NewRow());
        // DN 15 has index 1, so the rows get the indexes 1 and 2, which are DN 15 and DN 20.
        row->SetDn1Index(IndexOfNominalDn(15) + i);
        row->SetDn2Index(IndexOfNominalDn(15));
        // Row 0 gets one component and row 1 gets two, so the counts tell which row is chosen.
        for (int k = 0; k <= i; ++k)
            row->Components().Insert(-1, Component("MUFFE"), row);
        fittingSet.AddRow(row);
    }
    Module->R_CatItem()->LinkObject(&fittingSet);
    Records->BindItem(&fittingSet);
    EXPECT_EQ(Records->CurrentFittSetRowIndex(), 0);
    EXPECT_EQ(Rows(Records->TD_FittSetItem), 1);
    // For a fitting set the same text is the chosen row's size, not a type and a connection as for
    // an approach set.
    EXPECT_EQ(Records->ActiveSetTypeAndDnText(), fittingSet.GetRow(0)->GetSize());
    Records->SetCurrentFittSetRow(1);
    EXPECT_EQ(Rows(Records->TD_FittSetItem), 2);
    EXPECT_EQ(Records->ActiveSetTypeAndDnText(), fittingSet.GetRow(1)->GetSize());
    // The rows show the sizes of both ends, not their indexes.
    ASSERT_TRUE(Records->DnTableOf(Records->BoundItem())->LinkRowRecord(1));
    EXPECT_EQ(Field("PF_Dn1")->GetDisplayText().trimmed(), QStringLiteral("2")) << "no end type: the index";
    // With a type on both ends the same index 2 is looked up in the size table and shows as 20.
    fittingSet.SetConnType(1, 110);
    fittingSet.SetConnType(2, 110);
    // The DN set follows the rows once packed.
    fittingSet.Compact();
    ASSERT_TRUE(Records->DnTableOf(Records->BoundItem())->LinkRowRecord(1));
    EXPECT_EQ(Field("PF_Dn1")->GetDisplayText().trimmed(), QStringLiteral("20"));
    EXPECT_EQ(Field("PF_Dn2")->GetDisplayText().trimmed(), QStringLiteral("15"));
    EXPECT_TRUE(Field("PF_Dn2")->GetVisible());
    // Which DN columns show depends on the class of the bound item: two ends give PF_Dn1 and
    // PF_Dn2, but no third DN and no outlet count.
    EXPECT_FALSE(Field("PF_Dn3")->GetVisible());
    EXPECT_FALSE(Field("PF_N")->GetVisible());
    // A set is bought by its components: its status, order number and price are not shown.
    for (const char *name : {"PF_Visible", "PF_NeedOrder", "PF_Removed", "PF_DnCatSymbol", "PF_DnPrice"})
        EXPECT_FALSE(Field(name)->GetVisible()) << name;
    // A plain fitting has no components.
    TCatFittDn2Item plain;
    plain.AddRow(plain.NewRow());
    Module->R_CatItem()->LinkObject(&plain);
    Records->BindItem(&plain);
    // The fitting set had row 1 chosen; binding an item of another kind must reset that to -1.
    EXPECT_EQ(Records->CurrentFittSetRowIndex(), -1);
    EXPECT_EQ(Rows(Records->TD_FittSetItem), 0);
    // The same five fields come back here, so hiding them follows the bound item and is not a
    // lasting change to the fields.
    for (const char *name : {"PF_Visible", "PF_NeedOrder", "PF_Removed", "PF_DnCatSymbol", "PF_DnPrice"})
        EXPECT_TRUE(Field(name)->GetVisible()) << name;
    Module->R_CatItem()->LinkObject(nullptr);
}

TEST_F(CatFittItemRecordsTest, SeriesMemberAndConnectionElementFields)
{
    TCatFittSeriesItem series;
    series.SetOwnerCat(Module->Cat());
    auto *member = new TSeriesItem(&series);
    series.InsertMember(-1, member);
    member->SetSymbol(QStringLiteral("MUFFE"));
    Records->SetMode(TCatFittItemRecords::KEditMode);
    Records->BindItem(&series);
    EXPECT_EQ(Rows(Records->TD_Series), 1);
    ASSERT_EQ(Records->CurrentSeriesRowIndex(), 0);
    EXPECT_EQ(Field("PF_SeriesSymbol")->GetDisplayText().trimmed(), QStringLiteral("MUFFE"));
    // The member is shown, never edited here, even while editing.
    EXPECT_TRUE(Field("PF_SeriesSymbol")->GetReadOnly());

    TCatConnItem conn;
    Records->BindItem(&conn);
    // Binding picks the record by the item's class: a connection element goes to R_CatConnItem.
    EXPECT_EQ(Records->R_CatConnItem->LinkedObject(), &conn);
    // Symbols are trimmed and put in upper case when stored, so " muffe " becomes "MUFFE".
    Field("PF_ConnSymbol2")->SetText(QStringLiteral(" muffe "));
    EXPECT_EQ(conn.GetConnSymbol2(), QStringLiteral("MUFFE"));
    // Changing the mode takes effect on an item that is already bound. Unlike the series symbol,
    // the connection symbols are read-only because of the mode.
    Records->SetMode(0);
    EXPECT_TRUE(Field("PF_ConnSymbol1")->GetReadOnly());
}

TEST_F(CatFittItemRecordsTest, PricesCarryTheCatalogueCurrency)
{
    // The currency is set before the second module is built, because the fixture's own module was
    // already made in SetUp under the earlier value. TScopedValue puts that value back at the end.
    TScopedValue currency(CatalogueCurrencyText(), QStringLiteral("EUR"));
    TDM_CatFitt other;
    TCatFittItemRecords *records = TCatFittItemRecords::Of(&other);
    for (const char *price : {"PF_Price", "PF_DnPrice"})
        EXPECT_EQ(records->AnyField(price)->Units(), QStringLiteral("EUR")) << price;
}

TEST_F(CatFittItemRecordsTest, EndTypesOfferThePipeJoints)
{
    // The ends of fittings and valves pick from the sixteen joint types, not from the (empty) item
    // types of the connection catalogue.
    const qint32 expected = qint32(ConnTypes().size());
    // The cast gives null both for a missing field and for one without a list, and the loop below
    // asserts against it before use.
    auto *fittingEnd = dynamic_cast<TPropertyLookUpField *>(Records->Field("PF_Conn1Type"));
    auto *valveEnd = dynamic_cast<TPropertyLookUpField *>(Valves->ItemRecords->Field("PF_Conn4Type"));
    for (TPropertyLookUpField *field : {fittingEnd, valveEnd}) {
        ASSERT_NE(field, nullptr);
        ASSERT_NE(field->LookUp(), nullptr);
        EXPECT_EQ(field->LookUp()->Count(), expected);
    }
    TCatFittDn1Item elbow;
    // One set type is enough to check that the field shows the caption and not the number 105.
    elbow.SetConnType(1, 105);
    Module->R_CatItem()->LinkObject(&elbow);
    EXPECT_EQ(Records->Field("PF_Conn1Type")->GetDisplayText().trimmed(), ConnTypeCaption(105));
    // The old edition's "no count" shows empty, a count as it is.
    EXPECT_TRUE(Records->Field("PF_NConn16")->GetDisplayText().trimmed().isEmpty());
    // The item is changed directly while linked, so the next read must fetch the value from it
    // again.
    elbow.SetD_NConn16(3);
    EXPECT_EQ(Records->Field("PF_NConn16")->GetDisplayText().trimmed(), QStringLiteral("3"));
    Module->R_CatItem()->LinkObject(nullptr);
}

// Runs without the fixture and its modules: the valve records are built on their own, so the
// classes have to be registered here. One item per kind shows which extra fields appear.
TEST(CatDztItemRecordsAdditionalTest, AdditionalDataFollowTheClassAndPressuresShowInMPa)
{
    RegisterPipesClasses();
    RegisterValvesClasses();
    TCatDztItemRecords records;
    TCatDztTVCyrKvItem circulation;
    circulation.SetXpo(4);
    TCatDztTVMixCWUKvItem mixing;
    // 100000 Pa is 0.1 MPa, and the 1000000 Pa below is 1 MPa; both are checked in the shown unit
    // further down.
    mixing.SetdPcwhwmax(100000);
    mixing.SetPRmax(1000000);
    TCatDztKvItem plain;
    struct Case {
        const char *Name;
        TCatDztOrFittItem0 *Item;
        bool Circulation, Mixing;
    } const cases[] = {{"circulation", &circulation, true, false},
                       {"mixing", &mixing, false, true},
                       {"kv valve", &plain, false, false}};
    for (const Case &c : cases) {
        records.BindItem(c.Item);
        // These three fields belong to the circulation valve alone. The loop binds each item in
        // turn, so it also checks that they are hidden again afterwards.
        for (const char *name : {"PF_TdisStart", "PF_Tdis", "PF_Xpo"})
            EXPECT_EQ(records.Field(name)->GetVisible(), c.Circulation) << c.Name << " " << name;
        EXPECT_EQ(records.Field("PF_dPcwhwmax")->GetVisible(), c.Mixing) << c.Name;
    }
    // The shown number may use a decimal comma, so it is turned into a point before parsing: "0,1"
    // becomes 0.1. Text that is no number would give 0, which none of the expected values is.
    const auto shown = [](TCustomQXField *field) {
        return field->GetAsString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };
    records.BindItem(&circulation);
    EXPECT_DOUBLE_EQ(shown(records.Field("PF_Xpo")), 4.0);
    records.BindItem(&mixing);
    // Stored in Pa, shown in MPa.
    EXPECT_DOUBLE_EQ(shown(records.Field("PF_dPcwhwmax")), 0.1);
    EXPECT_DOUBLE_EQ(shown(records.PF_PRmax), 1.0);
    // No item keeps additional catalogue valves.
    qint32 count = -1;
    records.TD_AddDztCatItems->OnGetCount(records.TD_AddDztCatItems, count);
    EXPECT_EQ(count, 0);
    // Edit mode is on, so the refused insert comes from the table itself and not from the mode.
    records.SetMode(TCatDztItemRecords::KEditMode);
    EXPECT_FALSE(records.TD_AddDztCatItems->InsertRow(0));
    // The items were declared after records and so are destroyed before it; unbinding keeps
    // records from holding on to one of them.
    records.BindItem(nullptr);
}

// A row without a type uses no connection, type 0 uses the first two, and types 90 and 180 use all
// three. The test first asks for the rule itself, then checks that the table cells follow it.
TEST_F(CatFittItemRecordsTest, SetRowConnectionsAreGreyedWhereTheApproachUsesNone)
{
    struct Case {
        qint32 Typ;
        bool Greyed[3];
    } const cases[] = {{UndefInt, {true, true, true}},
                       {0, {false, false, true}},
                       {90, {false, false, false}},
                       {180, {false, false, false}}};
    // This row is in no set: SetDnGreyed judges the row it is given, not the chosen one.
    TApproachSetDnItem row;
    Records->BindItem(&Set);
    for (const Case &c : cases) {
        row.SetTyp(c.Typ);
        // Connections count from 1 and the array from 0, hence the index connection - 1.
        for (int connection = 1; connection <= 3; ++connection)
            EXPECT_EQ(Records->SetDnGreyed(row, connection), c.Greyed[connection - 1])
                << "type " << c.Typ << " connection " << connection;
    }
    // The table cell takes the greyed style.
    Set.GetRow(1)->SetTyp(0);
    ASSERT_TRUE(Records->TD_Set->LinkRowRecord(1));
    // A default QChar stands for no special style; the callback changes it only for a greyed cell.
    QChar style;
    Field("PF_SetDn3Data")->OnGetTabCellStyle(Field("PF_SetDn3Data"), style);
    EXPECT_EQ(style, QChar(TCatFittItemRecords::KGreyedCellStyle));
    // Reset, because the callback leaves the value alone for a normal cell and the greyed style of
    // the call before would remain.
    style = QChar();
    Field("PF_SetDn2Data")->OnGetTabCellStyle(Field("PF_SetDn2Data"), style);
    EXPECT_EQ(style, QChar());
}

TEST_F(CatFittItemRecordsTest, ManifoldBodyRowsShowTheirOutlets)
{
    TCatFittManifoldItem body;
    auto *row = static_cast<TFittManifoldItem *>(body.NewRow());
    row->SetDn1Index(IndexOfNominalDn(25));
    row->SetDn2Index(IndexOfNominalDn(15));
    // The outlet count stands where a three-diameter fitting has its third DN, so PF_N shows here
    // and PF_Dn3 does not.
    row->SetN(4);
    body.AddRow(row);
    Module->R_CatItem()->LinkObject(&body);
    Records->BindItem(&body);
    for (const char *name : {"PF_Dn1", "PF_Dn2", "PF_N"})
        EXPECT_TRUE(Field(name)->GetVisible()) << name;
    EXPECT_FALSE(Field("PF_Dn3")->GetVisible());
    ASSERT_TRUE(Records->DnTableOf(Records->BoundItem())->LinkRowRecord(0));
    EXPECT_EQ(Field("PF_N")->GetAsInteger(), 4);
    Records->BindItem(nullptr);
    Module->R_CatItem()->LinkObject(nullptr);
}

// An order number starting with ">" names an element, so the number cell is greyed. A plain number
// greys the element cell instead, and an empty one leaves both open.
TEST_F(CatFittItemRecordsTest, OrderNumberNamingAnElementGreysTheNumberCell)
{
    TCatFittDn1Item elbow;
    struct Case {
        const char *Number;
        bool NumberGreyed, ElementGreyed;
    } const cases[] = {{"", false, false}, {">MUFFE", true, false}, {"B90-15", false, true}};
    // Rows are added in the order of the cases. The table of a one-diameter fitting keeps that
    // order, so table row i belongs to cases[i] below.
    for (const Case &c : cases) {
        auto *row = elbow.NewRow();
        row->SetCatSymbol(QString::fromUtf8(c.Number));
        elbow.AddRow(row);
    }
    Module->R_CatItem()->LinkObject(&elbow);
    Records->BindItem(&elbow);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Records->DnTableOf(Records->BoundItem())->LinkRowRecord(i));
        const Case &c = cases[i];
        QChar number, element;
        Field("PF_DnCatSymbol")->OnGetTabCellStyle(Field("PF_DnCatSymbol"), number);
        Field("PF_DnUseItemSymbol")->OnGetTabCellStyle(Field("PF_DnUseItemSymbol"), element);
        EXPECT_EQ(number == QChar(TCatFittItemRecords::KGreyedCellStyle), c.NumberGreyed) << c.Number;
        EXPECT_EQ(element == QChar(TCatFittItemRecords::KGreyedCellStyle), c.ElementGreyed) << c.Number;
    }
    Records->BindItem(nullptr);
    Module->R_CatItem()->LinkObject(nullptr);
}

TEST_F(CatFittItemRecordsTest, FittingSymbolsPickFromTheFittingsSelection)
{
    // What each window run saw: the extended window or the list, and the information button.
    struct Seen {
        bool Extended = false;
        bool InfoButton = false;
        int Runs = 0;
    } seen;
    const auto runner = [&seen](bool extended) {
        return [&seen, extended](TCatDlg &dlg, const QString &) {
            seen.Extended = extended;
            // Read during the run, because the option is back in place by the time PullDown
            // returns.
            seen.InfoButton = dlg.HasOption(voInfoItemBtn);
            ++seen.Runs;
            return TCatWindowRun{KCatOk, QStringLiteral("MUFFE")};
        };
    };
    // Both window runners are replaced, so no real window opens whichever way a field picks. The
    // old ones return at the end of the test.
    TScopedValue extended(CatWindowRunners().Extended, decltype(TCatWindowRunners::Extended)(runner(true)));
    TScopedValue simple(CatWindowRunners().Simple, decltype(TCatWindowRunners::Simple)(runner(false)));
    TCatDlg *dlg = Module->CatDlg();
    // The button and the extended window are both switched on first; otherwise a field that turns
    // them off for its own run could not be told from one that does not.
    dlg->SetOptions(dlg->GetOptions() | CatOption(voInfoItemBtn));
    Module->Cat()->SetSelectEx(true);
    Records->SetMode(TCatFittItemRecords::KEditMode);
    // Components, additional fittings and the element a row uses pick in the plain list without the
    // information button; the connectors of a connection element in the catalogue's own window.
    struct Case {
        const char *Field;
        // True where the run is expected in the extended window with the information button, false
        // where it is expected in the list without it.
        bool Plain;
    } const cases[] = {{"PF_SetItemSymbol", false},    {"PF_CommonSetItemSymbol", false},
                       {"PF_FittSetItemSymbol", false}, {"PF_AddFittItemSymbol", false},
                       {"PF_DnUseItemSymbol", false},   {"PF_ConnSymbol1", true},
                       {"PF_ConnSymbol4", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Field);
        // Cleared for each case, so that Runs == 1 counts this field's window alone.
        seen = {};
        QString chosen;
        TCustomQXField *field = Field(c.Field);
        ASSERT_TRUE(field->PullDown(nullptr, QString(), 0, 0, 0, 0, [&chosen](const QString &text) { chosen = text; },
                                    nullptr));
        EXPECT_EQ(seen.Runs, 1);
        EXPECT_EQ(chosen, QStringLiteral("MUFFE"));
        EXPECT_EQ(seen.Extended, c.Plain);
        EXPECT_EQ(seen.InfoButton, c.Plain);
        // Both are set back.
        EXPECT_TRUE(Module->Cat()->GetSelectEx());
        EXPECT_TRUE(dlg->HasOption(voInfoItemBtn));
        // Help opens the same selection.
        seen = {};
        chosen.clear();
        field->ShowHelp(nullptr, QString(), [&chosen](const QString &text) { chosen = text; }, nullptr);
        EXPECT_EQ(seen.Runs, 1);
        EXPECT_EQ(chosen, QStringLiteral("MUFFE"));
    }
    // Outside editing nothing is chosen.
    Records->SetMode(0);
    seen = {};
    QString chosen;
    Field("PF_SetItemSymbol")->PullDown(nullptr, QStringLiteral("MUFFE"), 0, 0, 0, 0,
                                        [&chosen](const QString &text) { chosen = text; }, nullptr);
    EXPECT_TRUE(chosen.isEmpty());
    // Fields that name fittings, connection elements and pictures know their catalogues.
    EXPECT_EQ(Field("PF_SeriesItemSymbol")->Cat(), Module->Cat());
    EXPECT_EQ(Field("PF_SetPrefConnSymbol")->Cat(), Module->CatConn());
    EXPECT_EQ(Valves->ItemRecords->Field("PF_MatSetSymbol")->Cat(), Module->Cat());
    EXPECT_EQ(Valves->ItemRecords->Field("PF_PrefConnSymbol")->Cat(), Module->CatConn());
    EXPECT_EQ(Valves->ItemRecords->Field("PF_PictureSymbol")->Cat(), Valves->CatPictures());
    EXPECT_EQ(Valves->ItemRecords->AnyField("PF_SeriesItemSymbol")->Cat(), Valves->Cat());
    EXPECT_EQ(Valves->ItemRecords->AnyField("PF_ManifoldAddDztCatItemSymbol")->Cat(), Valves->Cat());
}

TEST_F(CatFittItemRecordsTest, DiameterPullDownsListTheSizesTheFittingOffers)
{
    // A tee: DN 15 x 15, 15 x 20 and 25 x 20.
    auto *tee = new TCatFittDn2Item;
    tee->SetSymbol(QStringLiteral("T-STUECK"));
    tee->SetConnType(1, 105);
    tee->SetConnType(2, 105);
    for (const auto &[dn1, dn2] : {std::pair{15, 15}, std::pair{15, 20}, std::pair{25, 20}}) {
        auto *row = static_cast<TFittDn2Item *>(tee->NewRow());
        row->SetDn1Index(IndexOfNominalDn(dn1));
        row->SetDn2Index(IndexOfNominalDn(dn2));
        tee->AddRow(row);
    }
    tee->Compact();
    // The choices are looked up by symbol, so the fitting must be in the catalogue. The pointer is
    // still used below to bind the fitting itself.
    Module->Cat()->AddItem(tee, false);
    struct Case {
        const char *Symbol;
        int Connection;
        // The DN of the first end that narrows the choice; 255 means that none is chosen and all
        // rows count.
        qint32 Dn1;
        QStringList Expected;
    } const cases[] = {
        {"T-STUECK", 1, 255, {QStringLiteral("15"), QStringLiteral("25")}},
        {"T-STUECK", 2, 255, {QStringLiteral("15"), QStringLiteral("20")}},
        {"T-STUECK", 2, 15, {QStringLiteral("15"), QStringLiteral("20")}},
        {"T-STUECK", 2, 25, {QStringLiteral("20")}},
        {"T-STUECK", 3, 255, {}},
        {"UNBEKANNT", 1, 255, {}},
    };
    // With DN 25 at the first end only the row 25 x 20 fits, which leaves 20. With 255 the second
    // end gives 15, 20 and 20, listed once each. 255 is passed on as it is, since it is a marker
    // and not a DN to look up.
    for (const Case &c : cases)
        EXPECT_EQ(Records->ComponentDnChoices(QString::fromUtf8(c.Symbol), c.Connection,
                                              c.Dn1 == 255 ? quint8(255) : IndexOfNominalDn(c.Dn1), 255),
                  c.Expected)
            << c.Symbol << " " << c.Connection << " " << c.Dn1;

    // The pull-down of a component's second DN opens that list for the component's first DN; the
    // chosen text becomes the index of the fitting's size.
    TLookUpListRequest opened;
    int opens = 0;
    // Instead of opening a list, this keeps a copy of the request, so the test can look at the
    // offered entries and later play the user's choice.
    TScopedValue opener(LookUpListOpener(), TLookUpListOpener([&](const TLookUpListRequest &request) {
                            opened = request;
                            ++opens;
                        }));
    // The row already has two components, so this one lands at index 2, the table row linked
    // below.
    auto *component = Component("T-STUECK", IndexOfNominalDn(25));
    Set.GetRow(0)->Components().Insert(-1, component, Set.GetRow(0));
    Records->SetMode(TCatFittItemRecords::KEditMode);
    Records->BindItem(&Set);
    ASSERT_TRUE(Records->TD_SetItem->LinkRowRecord(2));
    TCustomQXField *dn2 = Field("PF_SetItemDn2");
    // PullDown only opens the list; nothing is stored until OnSetText of the kept request is
    // called.
    ASSERT_TRUE(dn2->PullDown(nullptr, QString(), 0, 0, 0, 0, [dn2](const QString &text) { dn2->SetText(text); },
                              nullptr));
    ASSERT_EQ(opens, 1);
    ASSERT_NE(opened.LookUp, nullptr);
    // The first DN is 25, so the list must hold the single size 20 and not both sizes of the
    // second end.
    ASSERT_EQ(opened.LookUp->Count(), 1);
    EXPECT_EQ(opened.LookUp->GetItem(0)->GetCaption(), QStringLiteral("20"));
    opened.OnSetText(nullptr, QStringLiteral("20"), QString());
    EXPECT_EQ(component->GetDn2Index(), IndexOfNominalDn(20));
    // The smaller end shows its size, though no row has it as first DN.
    EXPECT_EQ(dn2->GetDisplayText().trimmed(), QStringLiteral("20"));

    // A fitting's own row offers every size of the end's table: 32 nominal sizes, 10 metric threads.
    Module->R_CatItem()->LinkObject(tee);
    Records->BindItem(tee);
    ASSERT_TRUE(Records->DnTableOf(Records->BoundItem())->LinkRowRecord(0));
    // The fitting's own row defines its sizes, so the list is not limited to those it already has.
    Field("PF_Dn1")->PullDown(nullptr, QString(), 0, 0, 0, 0, [](const QString &) {}, nullptr);
    ASSERT_EQ(opens, 2);
    EXPECT_EQ(opened.LookUp->Count(), KNominalDnCount);
    // Changing the end type switches the table behind the choices without binding again: type 200
    // lists metric threads instead of nominal sizes.
    tee->SetConnType(2, 200);
    EXPECT_EQ(Records->FittingDnChoices(2).size(), KMetricThreadCount);
    EXPECT_EQ(Records->FittingDnChoices(2).first(), QString::number(GetMetricThreadSize(0)));

    // Outside editing no list opens.
    Records->SetMode(0);
    Field("PF_Dn1")->PullDown(nullptr, QString(), 0, 0, 0, 0, [](const QString &) {}, nullptr);
    EXPECT_EQ(opens, 2);
    Records->BindItem(nullptr);
    Module->R_CatItem()->LinkObject(nullptr);
}

TEST_F(CatFittItemRecordsTest, CountOfAnEntryWithoutSymbolShowsEmpty)
{
    // A new component holds no count (255); one with a symbol counts once.
    Set.CommonComponents().Insert(-1, new TSetItem(), &Set);
    Records->BindItem(&Set);
    struct Case {
        int Row;
        const char *Shown;
    } const cases[] = {{0, "1"}, {1, ""}};
    for (const Case &c : cases) {
        ASSERT_TRUE(Records->TD_CommonSetItem->LinkRowRecord(c.Row));
        EXPECT_EQ(Field("PF_CommonSetItemN")->GetDisplayText().trimmed(), QString::fromLatin1(c.Shown)) << c.Row;
    }
    Records->BindItem(nullptr);
}

// A one-diameter fitting takes at most 32 rows; the other DN fittings have no such limit.
TEST_F(CatFittItemRecordsTest, OneDiameterFittingTakesAtMost32Rows)
{
    TCatFittDn1Item elbow;
    TCatFittDn2Item reducer;
    // AddRow fills both fittings exactly to the limit, so the single InsertRow below is the one
    // that would pass it.
    for (int i = 0; i < TDM_CatFitt::KMaxDn1Rows; ++i) {
        elbow.AddRow(elbow.NewRow());
        reducer.AddRow(reducer.NewRow());
    }
    Records->SetMode(TCatFittItemRecords::KEditMode);
    // The casts give both tuples the same item type, which the list needs. The last value tells
    // whether the insert is expected to succeed.
    for (const auto &[item, table, added] : {std::tuple{static_cast<TCatFittDnItem0 *>(&elbow), Records->TD_Dn1Items, false},
                                             std::tuple{static_cast<TCatFittDnItem0 *>(&reducer), Records->TD_Dn2Items, true}}) {
        Module->R_CatItem()->LinkObject(item);
        Records->BindItem(item);
        EXPECT_EQ(Records->DnTableOf(item), table);
        EXPECT_EQ(table->InsertRow(0), added);
        // A refused insert must leave the 32 rows as they were; an accepted one makes 33.
        EXPECT_EQ(item->GetDnCount(), TDM_CatFitt::KMaxDn1Rows + (added ? 1 : 0));
    }
    Records->SetMode(0);
    Module->R_CatItem()->LinkObject(nullptr);
}

// Rows of two- and three-diameter fittings show sorted by their first and second DN index, then by
// a manifold row's outlets or the third DN index; the table keeps the fitting's own row order.
TEST_F(CatFittItemRecordsTest, RowsOfSeveralDiametersShowSorted)
{
    // The field third is the outlet count for a manifold and the third DN index for a
    // three-diameter fitting.
    struct Row {
        quint8 dn1, dn2, third;
    };
    const auto fill = [](TCatFittDnItem0 &item, const std::vector<Row> &rows, bool manifold) {
        for (const Row &r : rows) {
            // The item makes its own row type, and the casts below rely on that type fitting the
            // manifold flag.
            TFittDn1Item *row = item.NewRow();
            row->SetDn1Index(r.dn1);
            static_cast<TFittDn2Item *>(row)->SetDn2Index(r.dn2);
            if (manifold)
                static_cast<TFittManifoldItem *>(row)->SetN(r.third);
            else if (auto *three = dynamic_cast<TFittDn3Item *>(row))
                three->SetDn3Index(r.third);
            item.AddRow(row);
        }
    };
    TCatFittManifoldItem body;
    fill(body, {{3, 1, 6}, {3, 1, 2}, {2, 4, 9}, {3, 0, 4}}, true);
    TCatFittDn3Item tee;
    fill(tee, {{2, 2, 5}, {1, 9, 0}, {2, 2, 1}}, false);
    // Row 2 comes first with DN1 index 2. The others share 3: row 3 has DN2 index 0, then rows 1
    // and 0 share 1 and are split by their outlets, 2 before 6.
    EXPECT_EQ(TCatFittItemRecords::Dn2RowOrder(body), (QList<int>{2, 3, 1, 0}));
    // Row 1 leads with DN1 index 1 although its DN2 index is the largest; rows 2 and 0 tie on both
    // and are split by the third DN index, 1 before 5.
    EXPECT_EQ(TCatFittItemRecords::Dn2RowOrder(tee), (QList<int>{1, 2, 0}));

    Module->R_CatItem()->LinkObject(&body);
    Records->BindItem(&body);
    ASSERT_TRUE(Records->TD_Dn2Items->LinkRowRecord(0));
    // Table row 0 must lead to fitting row 2, the first in sorted order.
    EXPECT_EQ(Records->R_FittDnItem->LinkedObject(), body.GetRow(2));
    EXPECT_EQ(Records->FittingRowOfTableRow(Records->TD_Dn2Items, 3), 0);
    // The one-diameter table is not sorted, so row 3 stays 3, while past the end of the sorted
    // table the answer is -1.
    EXPECT_EQ(Records->FittingRowOfTableRow(Records->TD_Dn1Items, 3), 3);
    EXPECT_EQ(Records->FittingRowOfTableRow(Records->TD_Dn2Items, 4), -1);
    // Deleting the first shown row removes that row of the fitting.
    Records->SetMode(TCatFittItemRecords::KEditMode);
    // Kept to check afterwards that the delete removed another row and left this one in place.
    TFittDn1Item *kept = body.GetRow(0);
    ASSERT_TRUE(Records->TD_Dn2Items->DeleteRow(0));
    ASSERT_EQ(body.GetDnCount(), 3);
    EXPECT_EQ(body.GetRow(0), kept);
    // The shown row 0 was the only one with DN1 index 2, so none may be left. Deleting the
    // fitting's own row 0 instead would leave it there.
    for (int i = 0; i < body.GetDnCount(); ++i)
        EXPECT_NE(body.GetRow(i)->GetDn1Index(), 2);
    Records->SetMode(0);
    Records->BindItem(nullptr);
    Module->R_CatItem()->LinkObject(nullptr);
}

// The order number and price of a fitting are its own record's.
TEST_F(CatFittItemRecordsTest, OrderNumberAndPriceOfTheFitting)
{
    TCatFittDn0Item cap;
    cap.SetCatSymbol(QStringLiteral("K-100"));
    Records->BindItem(&cap);
    // A fitting without DN rows has its own record, and the module's R_CatItem must not have a
    // PF_CatSymbol field as well.
    EXPECT_EQ(Records->R_CatFittDn0Item->LinkedObject(), &cap);
    EXPECT_EQ(Field("PF_CatSymbol")->GetDisplayText().trimmed(), QStringLiteral("K-100"));
    EXPECT_EQ(Module->R_CatItem()->FindFieldByName(QStringLiteral("PF_CatSymbol")), nullptr);
    Records->SetMode(0);
    EXPECT_TRUE(Field("PF_Price")->GetReadOnly());
    Records->SetMode(TCatFittItemRecords::KEditMode);
    // Goes through the field, then reads the item, to show that the price reaches the bound
    // fitting.
    Field("PF_Price")->SetAsFloat(12.5);
    EXPECT_DOUBLE_EQ(cap.GetItemPrice(), 12.5);
    Records->SetMode(0);
    Records->BindItem(nullptr);
    // Unbinding must clear this record too, as cap is local and about to be destroyed.
    EXPECT_EQ(Records->R_CatFittDn0Item->LinkedObject(), nullptr);
}

// The joint symbols of a pipe: 31 fields named after the pipe's joints; the inch and metric joints
// pick from the fittings catalogue.
TEST_F(CatFittItemRecordsTest, JointSymbolsOfAPipe)
{
    TQXDBRecord *record = Records->R_ConnSystem;
    ASSERT_EQ(record->GetFieldCount(), TCatPipeItem::KConnectorCount);
    TCatPipeItem pipe;
    pipe.SetConnSymbol(0, QStringLiteral("MUFFE"));
    // The pipe is linked straight to the record, without BindItem or a mode, and its fields still
    // read and write it.
    record->LinkObject(&pipe);
    TCustomQXField *inch = record->FindFieldByName(QStringLiteral("PF_SymbolConnGwGw"));
    TCustomQXField *pressed = record->FindFieldByName(QStringLiteral("PF_SymbolConnDzDz"));
    ASSERT_TRUE(inch && pressed);
    EXPECT_EQ(inch->GetCaption(), QStringLiteral("Zollverbindung Ig1 = Ig2"));
    EXPECT_EQ(inch->GetDisplayText().trimmed(), QStringLiteral("MUFFE"));
    // Stored trimmed and in upper case at index 16, the joint behind PF_SymbolConnDzDz; index 0
    // belongs to PF_SymbolConnGwGw.
    pressed->SetText(QStringLiteral(" pr-15 "));
    EXPECT_EQ(pipe.GetConnSymbol(16), QStringLiteral("PR-15"));
    TFieldCatalogue *fittings = Module->Cat();
    EXPECT_EQ(inch->Cat(), fittings);
    EXPECT_EQ(record->FindFieldByName(QStringLiteral("PF_SymbolConnMzRedMw"))->Cat(), fittings);
    // A pressed joint has no catalogue to pick from, so its symbol is typed.
    EXPECT_EQ(pressed->Cat(), nullptr);
    EXPECT_TRUE(inch->OnHelp);
    // Without a pipe the fields must show empty text and not the last symbol.
    record->LinkObject(nullptr);
    EXPECT_TRUE(inch->GetDisplayText().trimmed().isEmpty());
}
