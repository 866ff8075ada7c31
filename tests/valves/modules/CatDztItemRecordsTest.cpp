/*
 * Checks TCatDztItemRecords, which offers one valve or fitting item at a time as records, fields
 * and tables. A test binds an item with BindItem, sets the mode and, for fields of a DN row, the
 * current row; reads and writes then go through the fields and tables to that item. Outside
 * KEditMode the fields are read-only and the tables take no rows, so tests that type or insert
 * switch the mode first. The records keep pointing at the bound item, so loops whose item ends
 * with the pass unbind it with BindItem(nullptr).
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "catalogue/lists/CatColors.h"
#include "catalogue/producers/CatProdItem.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/CatDocItems.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextMarkup.h"
#include "pipes/ConnectionDescriptors.h"
#include "platform/SystemColors.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/groups/RecordsGroups.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "valves/kinds/CatDZTdPContrItem.h"
#include "valves/kinds/CatDzt1PipeKvItem.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "valves/kinds/CatDztFMItem.h"
#include "valves/modules/CatDztItemRecords.h"
#include "valves/kinds/CatDztOrificeItem.h"
#include "valves/kinds/CatDztRKvItem.h"
#include "valves/kinds/CatDztRQItem.h"
#include "valves/kinds/CatDztSeriesItem.h"
#include "valves/kinds/CatDztTVCyrKvItem.h"
#include "valves/items/DztRows.h"
#include "valves/items/AddFittItem.h"
#include "valves/ValvesRegistration.h"

#include <functional>
#include <map>
#include <memory>

namespace {

// The rows a table of the records offers.
qint32 RowCount(TDBTabData *table)
{
    // OnGetCount answers through its reference argument, so the count starts at 0 and stays there
    // if the callback leaves it alone.
    qint32 count = 0;
    table->OnGetCount(table, count);
    return count;
}

// First connections of the three size series: a flange (nominal DN), a metric thread, copper.
constexpr qint32 KFlange = 110;
constexpr qint32 KMetricThread = 200;
constexpr qint32 KCopper = 300;

// Object names identify the records and keep their order, so a comparison of the lists also
// notices records that have changed places.
QStringList Names(const QList<TQXDBRecord *> &records)
{
    QStringList names;
    for (const TQXDBRecord *record : records)
        names.append(record->objectName());
    return names;
}

// The test framework builds a new fixture for every test, so no mode, bound item or current row
// carries over. Records is a member and outlives the items that a test body declares as locals.
class CatDztItemRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterValvesClasses(); }
    TCatDztItemRecords Records;
};

} // namespace

TEST_F(CatDztItemRecordsTest, EachValveClassGetsItsDnRecords)
{
    struct Case {
        // A factory instead of an item, so that each case is bound to a newly made object that is
        // deleted at the end of its pass.
        std::function<TCatDztOrFittItem0 *()> Make;
        const char *Records;
    } const cases[] = {
        {[] { return new TCatDztOrificeItem; }, "R_DnOrificeItem"},
        {[] { return new TCatDztFMItem; }, "R_DnItem0 R_DnFMItem R_DnItemQ R_DnItem"},
        {[] { return new TCatDztTVCyrKvItem; }, "R_DnItem0 R_DnRKvItem R_DnTVCyrItem R_DnItemQ R_DnItem"},
        {[] { return new TCatDztTVMixCWUKvItem; }, "R_DnItem0 R_DnKvItem R_DnItemQ R_DnItem"},
        {[] { return new TCatDztKvItem; }, "R_DnItem0 R_DnKvItem R_DnItemQ R_DnItem"},
        {[] { return new TCatDztManifoldItem; }, "R_DnItem0 R_DnKvItem R_DnManifoldItem R_DnItemQ R_DnItem"},
        {[] { return new TCatDztCompensatorItem; }, "R_DnItem0 R_DnKvItem R_DnCompensatorItem R_DnItemQ R_DnItem"},
        {[] { return new TCatDztRKvItem; }, "R_DnItem0 R_DnRKvItem R_DnItemQ R_DnItem"},
        {[] { return new TCatDztKvFQItem; }, "R_DnItem0 R_DnKvFQItem R_DnItemQ R_DnItem"},
        {[] { return new TCatDztPRegItem; }, "R_DnItem0 R_DnKvItem R_DnItemPreg R_DnItem"},
        {[] { return new TCatDztRQItem; }, "R_DnItem0 R_DnItemQ R_DnItem"},
    };
    for (const Case &c : cases) {
        std::unique_ptr<TCatDztOrFittItem0> item(c.Make());
        Records.BindItem(item.get());
        // The order counts as well as the set. A manifold, for example, gives R_DnItem0, then
        // R_DnKvItem and its own R_DnManifoldItem, then R_DnItemQ and R_DnItem. The regulator in
        // the TCatDztPRegItem case has R_DnItemPreg where the others have R_DnItemQ.
        EXPECT_EQ(Names(Records.DnRecordsFor(item.get())).join(QLatin1Char(' ')), QString::fromLatin1(c.Records));
        // The group behind the DN table must hold as many records as the list for the item; a
        // leftover from the item bound before would make it longer.
        EXPECT_EQ(Records.R_DnItemGroup->GetMemberCount(), Records.DnRecordsFor(item.get()).size());
        EXPECT_EQ(Records.R_CatItem->LinkedObject(), item.get());
        // The item is deleted when this pass ends, so it is unbound while it still exists.
        Records.BindItem(nullptr);
    }
}

TEST_F(CatDztItemRecordsTest, TheSizeSeriesOfTheFirstConnectionLimitsTheDnRows)
{
    struct Case {
        qint32 Connection;
        int Limit;
    } const cases[] = {{KFlange, 32}, {KMetricThread, 10}, {KCopper, -1}};
    for (const Case &c : cases) {
        TCatDztKvItem valve;
        valve.SetConn1Type(c.Connection);
        Records.BindItem(&valve);
        Records.SetMode(TCatDztItemRecords::KEditMode);
        EXPECT_EQ(Records.DnRowLimit(), c.Limit) << c.Connection;
        // A limit of -1 means no limit. In that case 40 rows are filled in, more than the largest
        // limit of 32, and one more must still be accepted.
        const int rows = c.Limit < 0 ? 40 : c.Limit;
        for (int i = 0; i < rows; ++i)
            ASSERT_TRUE(Records.InsertDnRow(i)) << c.Connection << " row " << i + 1;
        // For the metric thread rows 0 to 9 have gone in, and index 10 is refused with the count
        // staying at 10. For copper the 41st row is accepted.
        EXPECT_EQ(Records.InsertDnRow(rows), c.Limit < 0) << c.Connection;
        EXPECT_EQ(valve.GetDnCount(), c.Limit < 0 ? rows + 1 : rows);
        Records.BindItem(nullptr);
    }
}

TEST_F(CatDztItemRecordsTest, OutsideEditModeEverythingIsReadOnly)
{
    TCatDztKvItem valve;
    valve.SetConn1Type(KFlange);
    valve.InsertDnRow(0);
    TCatDztOrificeItem orifice;
    orifice.InsertRow(0);
    const QList<TQXDBRecord *> records = {Records.R_CatItem, Records.R_DnItem0, Records.R_DnKvItem, Records.R_DnItem,
                                          Records.R_DnOrificeItem};
    // What the item's class is, and the catalogue editor's state.
    const QStringList classFlags = {"PF_coGlobal",   "PF_coSeries",      "PF_coRegdP",      "PF_coRegQ",
                                    "PF_coFlowMeter", "PF_coRegKv",      "PF_coNeedMatInfo", "PF_coValveInRad",
                                    "PF_CatEditState", "PF_CatEditRemarks"};
    // Mode 1 is tried beside 0 because read-only must hold for each mode that is not KEditMode,
    // not just for the default one.
    for (const qint32 mode : {0, 1, TCatDztItemRecords::KEditMode}) {
        Records.SetMode(mode);
        const bool editing = mode == TCatDztItemRecords::KEditMode;
        for (const TQXDBRecord *record : records)
            for (int i = 0; i < record->GetFieldCount(); ++i) {
                TCustomQXField *field = record->GetField(i);
                // These fields stay read-only even while editing: they show derived data, class
                // flags or the editor's state, so typed text has nowhere to go.
                const bool alwaysReadOnly = field == Records.PF_Dn || field == Records.PF_ActivePresetsDn ||
                                            field == Records.Field("PF_NotUpdated") ||
                                            field == Records.Field("PF_DocItem") ||
                                            classFlags.contains(field->objectName());
                EXPECT_EQ(field->GetReadOnly(), !editing || alwaysReadOnly)
                    << mode << " " << field->objectName().toStdString();
            }
        Records.BindItem(&valve);
        // In the edit pass this adds a second row to the valve; in the two passes before it the
        // row count stays at 1.
        EXPECT_EQ(Records.InsertDnRow(1), editing) << mode;
        Records.BindItem(&orifice);
        EXPECT_EQ(Records.InsertDnRow(1), editing) << mode;
        // While editing, the orifice has just been given a second row, so deleting row 0 leaves it
        // with one again.
        EXPECT_EQ(Records.DeleteDnRow(0), editing) << mode;
        Records.BindItem(nullptr);
    }
    // Rows of other classes are never deleted here.
    Records.BindItem(&valve);
    // The mode is still KEditMode from the last pass of the loop, so the refusal comes from the
    // class of the item and not from the mode.
    EXPECT_FALSE(Records.DeleteDnRow(0));
}

TEST_F(CatDztItemRecordsTest, KvOfAFlowFunctionRowSkipsUndefinedCoefficients)
{
    TCatDztKvFQItem valve;
    valve.SetConn1Type(KFlange);
    auto *row = dynamic_cast<TDztKvFQDNItem *>(valve.InsertDnRow(0));
    ASSERT_NE(row, nullptr);
    // Kv is a polynomial of the flow. With only A0 and A2 set it is 1 + 0.5 * 2 * 2 = 3 at Qmin
    // and 1 + 0.5 * 4 * 4 = 9 at Qmax; coefficients that are not set add nothing.
    row->SetA0(1);
    row->SetA2(0.5);
    row->SetD_Qmin(2);
    Records.BindItem(&valve);
    EXPECT_DOUBLE_EQ(Records.PF_KvMin->GetAsFloat(), 3);
    // Qmax undefined: no Kv_max.
    EXPECT_TRUE(IsUndefinedReal(Records.PF_KvMax->GetAsFloat()));
    row->SetD_Qmax(4);
    EXPECT_DOUBLE_EQ(Records.PF_KvMax->GetAsFloat(), 9);
    // A0 is the exception to the skipping: without it the kv is undefined, even though A2 and Qmin
    // are still there.
    row->SetA0(UndefReal);
    EXPECT_TRUE(IsUndefinedReal(Records.PF_KvMin->GetAsFloat()));
}

TEST_F(CatDztItemRecordsTest, WhileEditingTheDnFollowsTheSizeSeries)
{
    TCatDztKvItem valve;
    valve.SetConn1Type(KMetricThread);
    valve.InsertDnRow(0);
    valve.InsertDnRow(1);
    Records.BindItem(&valve);
    Records.SetMode(TCatDztItemRecords::KEditMode);
    Records.SetCurrentDnRow(1);
    EXPECT_EQ(Records.PF_Dn->GetAsInteger(), GetMetricThreadSize(1));
    // The item is neither bound again nor is the row selected again: the DN field has to take the
    // new series from the item at the next read. Row 1 then means the second size of another
    // table.
    valve.SetConn1Type(KFlange);
    EXPECT_EQ(Records.PF_Dn->GetAsInteger(), GetNominalDn(1));
    valve.SetConn1Type(KCopper);
    // Copper has no size table to take the DN from, so the field answers undefined instead of
    // keeping the flange size.
    EXPECT_TRUE(IsUndefinedInt(Records.PF_Dn->GetAsInteger()));
}

TEST_F(CatDztItemRecordsTest, EveryTableColumnIsWideEnoughForItsCaption)
{
    // A column without a width was drawn a few pixels wide in the DN-row and preset tables.
    for (TQXDBRecord *record : Records.AllRecords()) {
        // These three records belong to whole items and not to the DN-row and preset tables, so
        // their fields need no column width.
        if (record == Records.R_CatItem || record == Records.R_SeriesCatItem || record == Records.R_Manifold2CatItem)
            continue;
        for (int i = 0; i < record->GetFieldCount(); ++i) {
            const TCustomQXField *field = record->GetField(i);
            // Captions can contain markup that takes no room on screen, so the width is measured
            // on the bare text. A caption of 5 characters still needs a width of 8, one of 13
            // characters needs 13.
            const QString caption = StripMarkup(field->GetCaption());
            EXPECT_GE(field->TabDisplayLength(), std::max<qint32>(8, qint32(caption.size())))
                << record->objectName().toStdString() << "." << field->objectName().toStdString();
        }
    }
    EXPECT_EQ(Records.PF_DnCatSymbol->TabDisplayLength(), 15) << "\"Bestellnummer\" and a little room";
}

TEST_F(CatDztItemRecordsTest, BuiltInValvesOfAManifoldAreItsAdditionalValveRows)
{
    TCatDztManifoldItem manifold;
    manifold.InsertBuiltInItem(0);
    manifold.InsertBuiltInItem(1);
    manifold.GetBuiltInItem(0)->SetSymbol(QStringLiteral("V1"));
    manifold.GetBuiltInItem(1)->SetSymbol(QStringLiteral("V2"));
    TCatDztKvItem plain;
    TDBTabData *table = Records.TD_AddDztCatItems;
    const auto rows = [table] { return RowCount(table); };
    // The table is shown for an item that keeps the list while its symbols can be edited; rows
    // come and go only then.
    struct Case {
        const char *Name;
        TCatDztOrFittItem0 *Item;
        qint32 Mode;
        bool Visible;
        int Rows;
        bool Inserts;
    } const cases[] = {
        {"manifold, viewing", &manifold, 0, false, 2, false},
        {"manifold, editing", &manifold, TCatDztItemRecords::KEditMode, true, 2, true},
        {"kv valve, editing", &plain, TCatDztItemRecords::KEditMode, false, 0, false},
        {"nothing", nullptr, TCatDztItemRecords::KEditMode, false, 0, false},
    };
    // The cases share one manifold, so each pass has to leave it with its two rows; the next one
    // counts on that.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Records.SetMode(c.Mode);
        Records.BindItem(c.Item);
        EXPECT_EQ(table->Visible(), c.Visible);
        ASSERT_EQ(rows(), c.Rows);
        // Row 1 lies between the two entries, so an accepted insertion moves V2 from row 1 to row
        // 2. A refused one must leave the count as it was.
        EXPECT_EQ(table->InsertRow(1), c.Inserts);
        EXPECT_EQ(rows(), c.Rows + (c.Inserts ? 1 : 0));
        if (c.Inserts) {
            // The new entry stands between the two.
            ASSERT_TRUE(table->LinkRowRecord(2));
            EXPECT_EQ(Records.AnyField("PF_ManifoldAddDztCatItemSymbol")->GetDisplayText().trimmed(),
                      QStringLiteral("V2"));
            // Takes the new entry out again and brings the manifold back to V1 and V2.
            EXPECT_TRUE(table->DeleteRow(1));
        } else if (c.Rows > 0) {
            // Viewing still lists both rows although the table is hidden, so there is a row to
            // delete and the refusal is due to the mode.
            EXPECT_FALSE(table->DeleteRow(0));
        }
        EXPECT_EQ(rows(), c.Rows);
    }
    // A symbol typed into a row lands in the manifold, upper case.
    Records.SetMode(TCatDztItemRecords::KEditMode);
    Records.BindItem(&manifold);
    // The symbol field works on the row its record is linked to, so the link to row 0 comes before
    // the text.
    ASSERT_TRUE(table->LinkRowRecord(0));
    Records.AnyField("PF_ManifoldAddDztCatItemSymbol")->SetText(QStringLiteral("v3"));
    EXPECT_EQ(manifold.GetBuiltInItem(0)->GetSymbol(), QStringLiteral("V3"));
    Records.BindItem(nullptr);
}

TEST_F(CatDztItemRecordsTest, DocumentationShowsTheFirstDocumentAndMarksSeveral)
{
    // The documents of an item come from its catalogue.
    TCat cat;
    // The map owns the document collections. The callback hands out plain pointers into it, and
    // these stay valid while the entry remains in the map.
    std::map<const TCatItem *, std::unique_ptr<TObjectCollection>> documents;
    cat.OnGetDocItems = [&documents](TCatItem *item, TObjectCollection *&docs) {
        const auto found = documents.find(item);
        // An item without an entry gets a null collection, not an empty one, and the field has to
        // cope with that.
        docs = found == documents.end() ? nullptr : found->second.get();
    };
    struct Case {
        QStringList Captions;
        const char *Shown;
        bool Marked;
    } const cases[] = {{{}, "", false},
                       {{QStringLiteral("Datenblatt")}, "Datenblatt", false},
                       {{QStringLiteral("Prospekt"), QStringLiteral("Einbau")}, "Prospekt", true}};
    TCustomQXField *field = Records.Field("PF_DocItem");
    ASSERT_NE(field, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Shown);
        auto *valve = new TCatDztKvItem;
        valve->SetSymbol(QStringLiteral("V%1").arg(c.Captions.size()));
        cat.AddItem(valve, false);
        // The case without captions gets no entry in the map, so it goes through the null answer
        // of the callback.
        if (!c.Captions.isEmpty()) {
            auto docs = std::make_unique<TObjectCollection>();
            for (const QString &caption : c.Captions) {
                auto *doc = new TDocItem;
                doc->SetCaption(caption);
                docs->Insert(doc);
            }
            documents[valve] = std::move(docs);
        }
        Records.BindItem(valve);
        EXPECT_EQ(field->GetDisplayText().trimmed(), QString::fromUtf8(c.Shown));
        QChar style;
        // The mark reaches the table as a cell style that the callback writes into its reference
        // argument. One document leaves it unmarked; two show the first caption with the mark.
        field->OnGetTabCellStyle(field, style);
        EXPECT_EQ(style == QChar(TCatDztItemRecords::KSeveralDocumentsCellStyle), c.Marked);
    }
    Records.BindItem(nullptr);
}

namespace {

// A field of the records by name.
TCustomQXField *F(const TCatDztItemRecords &records, const char *name)
{
    // Reports a missing field by its name. EXPECT is used because the ASSERT macros return without
    // a value and so cannot stand in a function that returns one.
    TCustomQXField *field = records.AnyField(name);
    EXPECT_NE(field, nullptr) << name;
    return field;
}

double Number(const QString &text) { return QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); }

} // namespace

TEST_F(CatDztItemRecordsTest, ZetaFieldsShowTheZetaOfTheirKvAndStoreTheKvOfATypedZeta)
{
    // A flanged valve of each kind with one row; zeta and kv at DN index 0.
    TCatDztKvItem kvValve;
    TCatDztFMItem meter;
    TCatDztTVCyrKvItem circulation;
    struct Case {
        const char *Name;
        TCatDztDnItemsItem *Item;
        const char *Zeta, *Kv;
    } const cases[] = {
        {"kv valve", &kvValve, "PF_DnDzeta", "PF_DnKv"},
        {"flow meter", &meter, "PF_DNMFDzata", "PF_DnMFKv"},
        {"disinfection", &circulation, "PF_DztDis", "PF_Kvdis"},
        {"least disinfection", &circulation, "PF_DztDismin", "PF_Kvdismin"},
    };
    Records.SetMode(TCatDztItemRecords::KEditMode);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        c.Item->SetConn1Type(KFlange);
        // The circulation valve appears in two cases, and its row from the first one is used again
        // in the second.
        if (c.Item->GetDnCount() == 0)
            c.Item->InsertDnRow(0);
        Records.BindItem(c.Item);
        TCustomQXField *zeta = F(Records, c.Zeta);
        TCustomQXField *kv = F(Records, c.Kv);
        // Nothing to convert without a kv.
        kv->SetAsFloat(UndefReal);
        EXPECT_TRUE(IsUndefinedReal(zeta->GetAsFloat()));
        kv->SetAsFloat(1.6);
        // The expected value comes from the item's own conversion at DN index 0, because zeta
        // depends on the size of the connection as well as on kv.
        EXPECT_NEAR(zeta->GetAsFloat(), c.Item->KvToZeta(0, 1.6), 1e-9);
        zeta->SetAsFloat(4);
        // Typing zeta 4 stores the matching kv and not the zeta itself; the next check reads it
        // back through the reverse conversion, hence the tolerance.
        EXPECT_NEAR(kv->GetAsFloat(), c.Item->ZetaToKv(0, 4), 1e-9);
        EXPECT_NEAR(zeta->GetAsFloat(), 4, 1e-9);
        Records.BindItem(nullptr);
    }
}

TEST_F(CatDztItemRecordsTest, TypedValuesOutsideTheirRangesAreRefused)
{
    TCatDztKvItem kvValve;
    kvValve.SetConn1Type(KFlange);
    kvValve.InsertDnRow(0);
    TCatDztCompensatorItem compensator;
    compensator.SetConn1Type(KFlange);
    compensator.InsertDnRow(0);
    TCatDztPRegItem regulator;
    regulator.SetConn1Type(KFlange);
    regulator.InsertDnRow(0);
    TCatDztTVCyrKvItem circulation;
    circulation.SetConn1Type(KFlange);
    circulation.InsertDnRow(0);
    // Refused and accepted texts are in the units and the notation the user types: \"0,01\" has a
    // decimal comma, and the pressures 20 and 100 for PF_Poutmin are in kPa.
    struct Case {
        TCatDztOrFittItem0 *Item;
        const char *Field, *Refused, *Accepted;
    } const cases[] = {
        {&kvValve, "PF_DnDzeta", "200000", "50"},        {&compensator, "PF_dLplus", "2000", "10"},
        {&regulator, "PF_Poutmin", "20", "100"},         {&circulation, "PF_Kvdismin", "3", "1"},
        {&circulation, "PF_DztDis", "0,01", "10"},       {&kvValve, "PF_Tmax", "450", "400"},
        {&kvValve, "PF_TRmin", "-60", "-50"},
    };
    Records.SetMode(TCatDztItemRecords::KEditMode);
    // Collects the messages raised by refused texts for as long as the test runs.
    TMessageCapture messages;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Field);
        Records.BindItem(c.Item);
        TCustomQXField *field = F(Records, c.Field);
        // CheckText answers 0 for text that it accepts and another value for text that it refuses.
        // It is called directly, so the refused number is checked without being stored through
        // SetText.
        EXPECT_NE(field->CheckText(QString::fromLatin1(c.Refused), true, false), 0);
        EXPECT_EQ(field->CheckText(QString::fromLatin1(c.Accepted), true, false), 0);
        Records.BindItem(nullptr);
    }
}

TEST_F(CatDztItemRecordsTest, DisplayScalesOfLengthsAndPressures)
{
    TCatDztCompensatorItem compensator;
    compensator.SetConn1Type(KFlange);
    auto *bellows = dynamic_cast<TDztCompensatorDNItem *>(compensator.InsertDnRow(0));
    ASSERT_NE(bellows, nullptr);
    // 0.012 m and 0.008 m are shown as 12 mm and 8 mm, so the movement in PF_dL is 20 mm.
    bellows->SetdLplus(0.012);
    bellows->SetdLminus(0.008);
    Records.BindItem(&compensator);
    // Stored in m, shown in mm; the movement is the sum of both.
    EXPECT_DOUBLE_EQ(Number(F(Records, "PF_dLplus")->GetDisplayText()), 12);
    EXPECT_DOUBLE_EQ(Number(F(Records, "PF_dL")->GetDisplayText()), 20);

    TCatDztPRegItem regulator;
    regulator.SetConn1Type(KFlange);
    auto *row = dynamic_cast<TDztPRegDNItem *>(regulator.InsertDnRow(0));
    ASSERT_NE(row, nullptr);
    row->SetPoutmax(300000);
    row->SetD_dPmax(25000);
    Records.BindItem(&regulator);
    // Stored in Pa, shown in kPa.
    EXPECT_DOUBLE_EQ(Number(F(Records, "PF_Poutmax")->GetDisplayText()), 300);
    EXPECT_DOUBLE_EQ(Number(F(Records, "PF_DndPmax")->GetDisplayText()), 25);
    Records.SetMode(TCatDztItemRecords::KEditMode);
    // The scale also works in the other direction: 150 typed in kPa must reach the row as 150000
    // Pa. Edit mode comes first because the field is read-only otherwise.
    F(Records, "PF_Poutmin")->SetText(QStringLiteral("150"));
    EXPECT_DOUBLE_EQ(row->GetPoutmin(), 150000);
    Records.BindItem(nullptr);
}

TEST_F(CatDztItemRecordsTest, RowKvRangeAndPresetZetaFollowTheListedRow)
{
    TCatDztRKvItem valve;
    valve.SetConn1Type(KFlange);
    // The kv is dn + 1 - 0.5 * i, so row 0 holds 1 and 0.5 and row 1 holds 2 and 1.5. The rows
    // share no value, and a result taken from the wrong one is noticed.
    for (int dn = 0; dn < 2; ++dn) {
        auto *row = dynamic_cast<TDztDNPresetItem0 *>(valve.InsertDnRow(dn));
        ASSERT_NE(row, nullptr);
        // The most open preset first.
        for (int i = 0; i < 2; ++i) {
            auto preset = std::make_unique<TKvPresetItem>();
            preset->SetSymbol(QString::number(i + 1));
            preset->SetKv(dn + 1.0 - 0.5 * i);
            row->SetPreset(i, std::move(preset));
        }
    }
    Records.BindItem(&valve);
    // The range fields answer for the current DN row, here row 1 with 1.5 to 2.
    Records.SetCurrentDnRow(1);
    EXPECT_DOUBLE_EQ(Records.PF_DnKvMin->GetAsFloat(), 1.5);
    EXPECT_DOUBLE_EQ(Records.PF_DnKvMax->GetAsFloat(), 2);
    // The smallest kv gives the largest zeta.
    EXPECT_NEAR(Records.PF_DnDzetaMax->GetAsFloat(), valve.KvToZeta(1, 1.5), 1e-9);
    EXPECT_NEAR(Records.PF_DnDzetaMin->GetAsFloat(), valve.KvToZeta(1, 2), 1e-9);

    auto *listed = dynamic_cast<TDztDNPresetItem0 *>(valve.GetDnItem(1));
    auto *other = dynamic_cast<TDztDNPresetItem0 *>(valve.GetDnItem(0));
    // This preset has kv 1.5. Its zeta needs the DN index too, and that comes from the current
    // row, because the record is linked to the preset alone.
    Records.R_Presets->LinkObject(listed->GetPreset(1));
    EXPECT_NEAR(Records.PF_PresetDzeta->GetAsFloat(), valve.KvToZeta(1, 1.5), 1e-9);
    // A preset of another row has no zeta here.
    Records.R_Presets->LinkObject(other->GetPreset(1));
    EXPECT_TRUE(IsUndefinedReal(Records.PF_PresetDzeta->GetAsFloat()));
    // A zeta typed for a preset of the listed row gives its kv.
    Records.SetMode(TCatDztItemRecords::KEditMode);
    Records.R_Presets->LinkObject(listed->GetPreset(0));
    // The zeta is converted with the size of the listed row and overwrites the kv of 2 in its
    // first preset.
    Records.PF_PresetDzeta->SetAsFloat(9);
    EXPECT_NEAR(listed->GetPreset(0)->GetKv(), valve.ZetaToKv(1, 9), 1e-9);
    Records.BindItem(nullptr);
}

TEST_F(CatDztItemRecordsTest, RowsAreColouredRemovedFirstThenNotRecommendedThenOnOrder)
{
    TCatDztKvItem valve;
    valve.SetConn1Type(KFlange);
    TDztDNItem0 *row = valve.InsertDnRow(0);
    Records.BindItem(&valve);
    // Taken before a flag is set, as the colour the fields must return to in the last case.
    const qint32 plain = Records.PF_DnKv->BackGroundColor();
    struct Case {
        bool Removed, NotRecommend, NeedOrder;
        QColor Colour;
    } const cases[] = {
        {true, true, true, CatColors().Removed},
        {false, true, true, CatColors().NotRecommended},
        {false, false, true, CatColors().NeedOrder},
        {false, false, false, QColor()},
    };
    // The flags are cleared one after the other from the top, so each case shows which of those
    // still set wins: with all three it is removed, then not recommended, then on order.
    for (const Case &c : cases) {
        row->SetRemoved(c.Removed);
        row->SetNotRecommend(c.NotRecommend);
        row->SetNeedOrder(c.NeedOrder);
        // Every DN column, the connection data included.
        for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{Records.PF_DnKv, Records.PF_Dn,
                                                                             F(Records, "PF_Dn1Data"),
                                                                             Records.PF_DnPrice}) {
            SCOPED_TRACE(field->objectName().toStdString());
            QChar style;
            // The background colour is set as a side effect of asking for the cell style, so this
            // call has to come before the colour is read. The fields are shared by all rows, and
            // the last case checks that the colour of an earlier one does not stay.
            field->OnGetTabCellStyle(field, style);
            if (c.Colour.isValid())
                EXPECT_EQ(field->BackGroundColor(), FromQColor(c.Colour));
            else
                EXPECT_EQ(field->BackGroundColor(), plain);
        }
    }
    Records.BindItem(nullptr);
}

TEST_F(CatDztItemRecordsTest, ConnectionDataShowTheEffectiveConnectionAndParseTypedOnes)
{
    TCatDztKvItem valve;
    valve.SetConn1Type(KFlange);
    valve.SetConn2Type(KFlange);
    // Three low bits, for the three DN indexes that get a row in the next loop.
    valve.SetDnSet(0b111);
    for (int dn = 0; dn < 3; ++dn)
        valve.InsertDnRow(dn);
    TDztDNItem0 *row = valve.GetDnItem(2);
    // The lower 16 bits of a descriptor hold the size. The item must have one at index 2,
    // otherwise there would be no complete connection for the row to inherit.
    ASSERT_NE(quint32(valve.GetConnDescriptor(1, 2)) & 0xFFFF, KNoConnSize);
    Records.BindItem(&valve);
    Records.SetCurrentDnRow(2);
    TCustomQXField *data = Records.PF_Dn1Data;
    // Without a descriptor of its own the row shows the item's, marked as inherited.
    EXPECT_EQ(data->GetDisplayText().trimmed(), FormatConnection(valve.GetConnDescriptor(1, 2), nullptr, false));
    QChar style;
    data->OnGetTabCellStyle(data, style);
    EXPECT_EQ(style, QChar(TCatDztItemRecords::KInheritedCellStyle));

    Records.SetMode(TCatDztItemRecords::KEditMode);
    // A metric thread on a flanged valve, so the row's own descriptor cannot be mistaken for the
    // inherited one.
    const qint32 own = MakeConnection(KMetricThread, quint16(GetMetricThreadSize(3)));
    const QString text = FormatConnection(own, nullptr, false);
    // Empty text would clear the descriptor instead of setting it, so the steps below make sense
    // only with a real text.
    ASSERT_FALSE(text.isEmpty());
    data->SetText(text);
    EXPECT_EQ(row->GetConn1Descriptor(), own) << qPrintable(text);
    // Reset first, because the callback may leave the argument untouched; the inherited mark from
    // the call above would then still be in it.
    style = QChar();
    data->OnGetTabCellStyle(data, style);
    EXPECT_TRUE(style.isNull());
    // Text that names no connection is refused with a message.
    TMessageCapture messages;
    EXPECT_NE(data->CheckText(QStringLiteral("XYZ 1"), true, true), 0);
    EXPECT_FALSE(messages.Requests.isEmpty());
    // The refused text must leave the descriptor entered before in place.
    EXPECT_EQ(row->GetConn1Descriptor(), own);
    // Clearing gives the item's connection back.
    data->SetText(QString());
    EXPECT_TRUE(IsUndefinedInt(row->GetConn1Descriptor()));
    Records.BindItem(nullptr);
}

TEST_F(CatDztItemRecordsTest, OptionsShownByClassAndTheXpChainFollowsTheOptionBefore)
{
    TCatDztKvItem plain;
    TCatDztRKvItem balancing;
    balancing.SetcoRegKv(true);
    TCatDztRQItem regulator;
    regulator.SetcoRegQ(true);
    TCatDztFMItem meter;
    struct Case {
        const char *Name;
        TCatDztOrFittItem0 *Item;
        bool RegXp, CheckQrange, SmoothQReg, SmoothKvReg;
    } const cases[] = {
        {"plain", &plain, false, true, false, false},
        {"kv regulation", &balancing, true, true, false, true},
        {"flow regulator", &regulator, false, false, true, false},
        {"flow meter", &meter, false, false, false, false},
    };
    Records.SetMode(TCatDztItemRecords::KEditMode);
    // One set of records serves all four items, so each binding also has to hide the options that
    // the item before had shown.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Records.BindItem(c.Item);
        EXPECT_EQ(Records.Field("PF_coRegXp")->GetVisible(), c.RegXp);
        EXPECT_EQ(Records.Field("PF_coCheckQrange")->GetVisible(), c.CheckQrange);
        EXPECT_EQ(Records.Field("PF_coSmoothQReg")->GetVisible(), c.SmoothQReg);
        EXPECT_EQ(Records.Field("PF_coSmoothKvReg")->GetVisible(), c.SmoothKvReg);
    }
    // Setting each option of the chain shows the next one; clearing one hides all after it.
    Records.BindItem(&balancing);
    const char *const chain[] = {"PF_coSmoothKvReg", "PF_coAddXp", "PF_coXpFKv", "PF_coXpFQ", "PF_coXpUnitProcdP",
                                 "PF_coSmoothdPReg"};
    // Each pass first checks that option i is hidden, then sets option i - 1 and expects i to
    // appear. The order matters, since an option further down the chain stays hidden until the one
    // before it is on.
    for (int i = 1; i < 6; ++i) {
        EXPECT_FALSE(Records.Field(chain[i])->GetVisible()) << chain[i];
        Records.Field(chain[i - 1])->SetAsBoolean(true);
        EXPECT_TRUE(Records.Field(chain[i])->GetVisible()) << chain[i];
    }
    // The options were set through the fields; this confirms that the value has reached the item
    // and not only the display.
    EXPECT_TRUE(balancing.GetcoXpUnitProcdP());
    Records.Field("PF_coAddXp")->SetAsBoolean(false);
    // Clearing the second option must hide the whole rest of the chain, not just its neighbour,
    // although the options after it were switched on in the loop above.
    for (int i = 2; i < 6; ++i)
        EXPECT_FALSE(Records.Field(chain[i])->GetVisible()) << chain[i];
    Records.BindItem(nullptr);
}

TEST_F(CatDztItemRecordsTest, ClassFlagsTellTheClassAndAreNeverEdited)
{
    TCatDztSeriesItem series;
    TCatDztFMItem meter;
    TCatDztRKvItem balancing;
    balancing.SetcoRegKv(true);
    struct Case {
        TCatDztOrFittItem0 *Item;
        const char *Set;
    } const cases[] = {{&series, "PF_coSeries"}, {&meter, "PF_coFlowMeter"}, {&balancing, "PF_coRegKv"}};
    Records.SetMode(TCatDztItemRecords::KEditMode);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Set);
        Records.BindItem(c.Item);
        // Each item is checked against all three flags, so a flag that stays on for a wrong class
        // is noticed as well as one that is missing.
        for (const char *flag : {"PF_coSeries", "PF_coFlowMeter", "PF_coRegKv"}) {
            // QByteArray compares the characters; a bare comparison of two const char pointers
            // would compare addresses.
            EXPECT_EQ(Records.Field(flag)->GetAsBoolean(), QByteArray(flag) == c.Set) << flag;
            EXPECT_TRUE(Records.Field(flag)->GetReadOnly()) << flag;
        }
    }
    // The editing state of the catalogue editor: none, hidden, writes ignored.
    Records.Field("PF_CatEditRemarks")->SetAsString(QStringLiteral("prüfen"));
    EXPECT_TRUE(Records.Field("PF_CatEditRemarks")->GetAsString().isEmpty());
    EXPECT_EQ(Records.Field("PF_CatEditState")->GetAsInteger(), 0);
    EXPECT_FALSE(Records.Field("PF_CatEditState")->GetVisible());
    Records.BindItem(nullptr);
}

TEST_F(CatDztItemRecordsTest, RowOnlyFieldsAndTheAdditionalDataFollowModeAndClass)
{
    TCatDztKvItem valve;
    TCatDztOrificeItem orifice;
    TCatDztTVCyrKvItem circulation;
    TCatDztTVMixCWUKvItem mixing;
    // RowOnly is expected when both conditions hold: edit mode and an item with DN rows of the
    // usual kind. The first case fails the mode, the last one the class.
    struct Case {
        TCatDztOrFittItem0 *Item;
        qint32 Mode;
        bool RowOnly;
    } const cases[] = {{&valve, 0, false},
                       {&valve, TCatDztItemRecords::KEditMode, true},
                       {&orifice, TCatDztItemRecords::KEditMode, false}};
    for (const Case &c : cases) {
        Records.SetMode(c.Mode);
        Records.BindItem(c.Item);
        for (const char *name : TCatDztItemRecords::RowOnlyFieldNames())
            EXPECT_EQ(F(Records, name)->GetVisible(), c.RowOnly) << name << " mode " << c.Mode;
        // PF_Visible depends on the mode alone, so unlike the row-only fields it is also shown for
        // the orifice.
        EXPECT_EQ(Records.Field("PF_Visible")->GetVisible(), c.Mode == TCatDztItemRecords::KEditMode);
        Records.BindItem(nullptr);
    }
    // The circulation valve's temperatures, the mixing valve's; neither ever a table column.
    Records.BindItem(&circulation);
    EXPECT_TRUE(F(Records, "PF_TTcyr")->GetVisible());
    EXPECT_FALSE(F(Records, "PF_Tmix")->GetVisible());
    EXPECT_TRUE(Records.Field("PF_Tdis")->GetVisible());
    // Binding the mixing valve directly after the circulation valve checks that the fields of the
    // one disappear when those of the other come.
    Records.BindItem(&mixing);
    EXPECT_FALSE(F(Records, "PF_TTcyr")->GetVisible());
    EXPECT_TRUE(F(Records, "PF_Tmix")->GetVisible());
    EXPECT_TRUE(Records.Field("PF_dPcwhwmax")->GetVisible());
    for (const char *name : {"PF_dPcwhwmax", "PF_Tdis", "PF_TdisStart", "PF_Xpo"})
        EXPECT_FALSE(Records.Field(name)->GetColumnVisible()) << name;
    Records.BindItem(nullptr);
}

TEST_F(CatDztItemRecordsTest, RowsOfTheTablesComeAndGoOnlyWhileEditing)
{
    TCatDztRKvItem balancing;
    balancing.SetConn1Type(KFlange);
    balancing.InsertDnRow(0);
    TCatDzt1PipeKvItem onePipe;
    onePipe.SetConn1Type(KFlange);
    onePipe.InsertDnRow(0);
    TCatDztRQTItem thermostatic;
    thermostatic.SetConn1Type(KFlange);
    thermostatic.InsertDnRow(0);
    TCatDztTVMixCWUKvItem mixing;
    TCatDztSeriesItem series;
    TCatDztKvItem fitted;
    const auto rows = RowCount;
    // TD_Presets serves three item classes, each with a record of its own, so binding has to
    // switch the record of the table along with the item.
    struct Case {
        const char *Name;
        TCatDztOrFittItem0 *Item;
        TDBTabData *Table;
        TQXDBRecord *Record;
    } const cases[] = {
        {"kv presets", &balancing, Records.TD_Presets, Records.R_Presets},
        {"one-pipe presets", &onePipe, Records.TD_Presets, Records.R_Presets1Pipe},
        {"thermostatic regulator presets", &thermostatic, Records.TD_Presets, Records.R_PresetsRQT},
        {"mixing temperatures", &mixing, Records.TD_TPresetItems, Records.R_TPresetItem},
        {"series members", &series, Records.TD_Series, Records.R_Series},
        {"additional fittings", &fitted, Records.TD_AddFittItems, Records.R_AddFittItem},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Viewing comes first, while the list is still empty: the insertion is refused and the
        // count stays 0. The edit pass then starts from the same empty list.
        for (const qint32 mode : {0, TCatDztItemRecords::KEditMode}) {
            const bool editing = mode == TCatDztItemRecords::KEditMode;
            Records.SetMode(mode);
            Records.BindItem(c.Item);
            EXPECT_EQ(c.Table->QXDBRecord(), c.Record);
            EXPECT_EQ(c.Table->InsertRow(0), editing);
            EXPECT_EQ(rows(c.Table), editing ? 1 : 0);
            if (editing) {
                // The new row is of the table's class and shows in its record.
                ASSERT_TRUE(c.Table->LinkRowRecord(0));
                EXPECT_NE(c.Record->LinkedObject(), nullptr);
                // Changes to viewing with one row in place, so the refused deletion is due to the
                // mode and not to an empty table.
                Records.SetMode(0);
                EXPECT_FALSE(c.Table->DeleteRow(0));
                Records.SetMode(mode);
                // The same call succeeds after the mode is set back and leaves the list empty.
                EXPECT_TRUE(c.Table->DeleteRow(0));
                EXPECT_EQ(rows(c.Table), 0);
            }
            Records.BindItem(nullptr);
        }
    }
}

TEST_F(CatDztItemRecordsTest, AdditionalFittingsBelongToTheItemAndOrificesHaveNone)
{
    TDBTabData *table = Records.TD_AddFittItems;
    Records.SetMode(TCatDztItemRecords::KEditMode);
    TCatDztKvItem valve;
    Records.BindItem(&valve);
    // An index past the end is accepted for insertion: row 5 of an empty list becomes its first
    // entry. The next call then inserts in front of it.
    ASSERT_TRUE(table->InsertRow(5));
    ASSERT_TRUE(table->InsertRow(0));
    ASSERT_EQ(valve.GetAddFittItems()->Count(), 2);
    for (int row = 0; row < 2; ++row) {
        const auto *added = dynamic_cast<const TAddFittItem *>(table->RowObject(row));
        ASSERT_NE(added, nullptr);
        // Both ways of inserting, at the end and at the front, must set the owner to the bound
        // valve.
        EXPECT_EQ(added->GetOwnerItem(), &valve);
    }
    // Deletion does not adjust the index as insertion does: with two rows, row 2 does not exist
    // and the call is refused.
    EXPECT_FALSE(table->DeleteRow(2));
    // An orifice lists no additional fittings and takes none.
    TCatDztOrificeItem orifice;
    Records.BindItem(&orifice);
    // Starts at -1 and not at 0, so the check passes only if the callback really writes a count
    // for the orifice.
    qint32 count = -1;
    table->OnGetCount(table, count);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(table->InsertRow(0));
    Records.BindItem(nullptr);
    // Edit mode is still on, but without a bound item there is no list to take the row.
    EXPECT_FALSE(table->InsertRow(0));
}

TEST_F(CatDztItemRecordsTest, TheDnTableShowsTheDnRecordsOfEachRow)
{
    TCatDztKvItem valve;
    valve.SetConn1Type(KFlange);
    for (int dn = 0; dn < 3; ++dn)
        dynamic_cast<TDztKvDNItem *>(valve.InsertDnRow(dn))->SetKv(dn + 1);
    Records.BindItem(&valve);
    TDBTabData *table = Records.TD_DnItems;
    EXPECT_EQ(table->QXDBRecord(), Records.R_DnItemGroup);
    EXPECT_EQ(table->GetRowCount(), 3);
    // Linking row 2 makes the DN fields answer for that row: kv is dn + 1 = 3, and the DN is the
    // item's first connection size at index 2.
    ASSERT_TRUE(table->LinkRowRecord(2));
    EXPECT_EQ(Records.PF_Dn->GetAsInteger(), valve.GetConn1SizeAny(2));
    EXPECT_DOUBLE_EQ(Records.PF_DnKv->GetAsFloat(), 3);
    // Orifices list their orifice rows.
    TCatDztOrificeItem orifice;
    orifice.InsertRow(0);
    orifice.InsertRow(1);
    Records.BindItem(&orifice);
    // The same table now counts the orifice rows. With 2 instead of 3 a count kept from the valve
    // would be noticed.
    EXPECT_EQ(table->GetRowCount(), 2);
    ASSERT_TRUE(table->LinkRowRecord(1));
    EXPECT_EQ(Records.R_DnOrificeItem->LinkedObject(), orifice.GetRow(1));
    Records.BindItem(nullptr);
}

TEST_F(CatDztItemRecordsTest, NotUpdatedItemsShowTheMarkerAndARedProducer)
{
    // The producers must exist before an item is bound, because the item holds only the producer's
    // symbol and the state \"not updated\" belongs to the producer's own entry.
    TDM_CatProducers producers;
    auto *firm = new TCatProdItem;
    firm->SetSymbol(QStringLiteral("ALT"));
    firm->SetNotUpdated(true);
    producers.Cat()->AddItem(firm, true);
    TCatDztKvItem stale;
    stale.SetProducer(QStringLiteral("ALT"));
    TCatDztKvItem current;
    // NEU is not in the producers catalogue; a producer that cannot be found counts as up to date.
    current.SetProducer(QStringLiteral("NEU"));
    TCustomQXField *marker = Records.Field("PF_NotUpdated");
    for (const auto &[item, notUpdated] : {std::pair{&stale, true}, std::pair{&current, false}}) {
        Records.BindItem(item);
        EXPECT_EQ(marker->GetVisible(), notUpdated);
        // 0x0000FF is red, since the lowest byte of these colour values holds the red part. For
        // the current item both fields must go back to their system colours after the stale one
        // has turned them red.
        EXPECT_EQ(marker->BackGroundColor(), notUpdated ? qint32(0x0000FF) : SysColorValue(15));
        EXPECT_EQ(Records.PF_Producer->BackGroundColor(), notUpdated ? qint32(0x0000FF) : SysColorValue(5));
    }
    // The member of a series likewise.
    TCatDztSeriesItem series;
    Records.BindItem(&series);
    // The member's record is linked directly here, without a row of the series table, so its
    // fields have to find the producer from the linked item and not from the bound series.
    Records.R_SeriesCatItem->LinkObject(&stale);
    EXPECT_TRUE(Records.AnyField("PF_SeriesNotUpdated")->GetVisible());
    EXPECT_EQ(Records.AnyField("PF_SeriesProducer")->BackGroundColor(), qint32(0x0000FF));
    Records.R_SeriesCatItem->LinkObject(&current);
    EXPECT_FALSE(Records.AnyField("PF_SeriesNotUpdated")->GetVisible());
    Records.BindItem(nullptr);
}
