/*
 * Tests how TCatDztItemRecords connects one valve item at a time to records, fields and tables. A
 * test binds an item and, where it matters, sets a mode; it then reads fields or inserts and
 * deletes rows through the records and often checks the effect on the item itself. The bound item
 * and the mode are state that lasts from call to call, and they can be set in either order. A
 * change made directly on the bound item has to show in the fields without binding again.
 */
#include "TestSupport.h"

#include "catalogue/CustomCat.h"
#include "catalogue/CatDocItems.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextMarkup.h"
#include "pipes/ConnectionDescriptors.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/groups/RecordsGroups.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "valves/CatDZTdPContrItem.h"
#include "valves/CatDztDnItemsItem.h"
#include "valves/CatDztFMItem.h"
#include "valves/CatDztItemRecords.h"
#include "valves/CatDztOrificeItem.h"
#include "valves/CatDztRKvItem.h"
#include "valves/CatDztRQItem.h"
#include "valves/CatDztTVCyrKvItem.h"
#include "valves/DztRows.h"
#include "valves/ValvesRegistration.h"

#include <functional>
#include <map>
#include <memory>

namespace {

// First connections of the three size series: a flange (nominal DN), a metric thread, copper.
constexpr qint32 KFlange = 110;
constexpr qint32 KMetricThread = 200;
constexpr qint32 KCopper = 300;

// Keeps the order of the list, so a comparison of the joined names also fails when the right
// records come in the wrong order.
QStringList Names(const QList<TQXDBRecord *> &records)
{
    QStringList names;
    for (const TQXDBRecord *record : records)
        names.append(record->objectName());
    return names;
}

class CatDztItemRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterValvesClasses(); }
    TCatDztItemRecords Records;
};

} // namespace

TEST_F(CatDztItemRecordsTest, EachValveClassGetsItsDnRecords)
{
    struct Case {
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
        EXPECT_EQ(Names(Records.DnRecordsFor(item.get())).join(QLatin1Char(' ')), QString::fromLatin1(c.Records));
        // One Records object serves all the cases, so a record left in the group from the previous
        // class would make the count too large here.
        EXPECT_EQ(Records.R_DnItemGroup->GetMemberCount(), Records.DnRecordsFor(item.get()).size());
        EXPECT_EQ(Records.R_CatItem->LinkedObject(), item.get());
        // Unbinds while the item still exists; the unique_ptr deletes it at the end of the pass,
        // and Records lives on into the next one.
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
        // A series without a limit is tried with 40 rows, more than the largest limit of 32. For
        // the metric thread ten inserts succeed, the eleventh is refused and the count stays at
        // 10; for copper the 41st insert succeeds as well and the count is 41.
        const int rows = c.Limit < 0 ? 40 : c.Limit;
        for (int i = 0; i < rows; ++i)
            ASSERT_TRUE(Records.InsertDnRow(i)) << c.Connection << " row " << i + 1;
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
    for (const qint32 mode : {0, 1, TCatDztItemRecords::KEditMode}) {
        Records.SetMode(mode);
        const bool editing = mode == TCatDztItemRecords::KEditMode;
        for (const TQXDBRecord *record : records)
            for (int i = 0; i < record->GetFieldCount(); ++i) {
                TCustomQXField *field = record->GetField(i);
                // These four stay read-only even in edit mode; for the other fields of the listed
                // records the mode alone decides.
                const bool alwaysReadOnly = field == Records.PF_Dn || field == Records.PF_ActivePresetsDn ||
                                            field == Records.Field("PF_NotUpdated") ||
                                            field == Records.Field("PF_DocItem");
                EXPECT_EQ(field->GetReadOnly(), !editing || alwaysReadOnly)
                    << mode << " " << field->objectName().toStdString();
            }
        Records.BindItem(&valve);
        EXPECT_EQ(Records.InsertDnRow(1), editing) << mode;
        Records.BindItem(&orifice);
        EXPECT_EQ(Records.InsertDnRow(1), editing) << mode;
        EXPECT_EQ(Records.DeleteDnRow(0), editing) << mode;
        Records.BindItem(nullptr);
    }
    // Rows of other classes are never deleted here.
    Records.BindItem(&valve);
    // The loop ended in edit mode, so the refusal comes from the class of the item and not from
    // the mode.
    EXPECT_FALSE(Records.DeleteDnRow(0));
}

TEST_F(CatDztItemRecordsTest, KvOfAFlowFunctionRowSkipsUndefinedCoefficients)
{
    TCatDztKvFQItem valve;
    valve.SetConn1Type(KFlange);
    auto *row = dynamic_cast<TDztKvFQDNItem *>(valve.InsertDnRow(0));
    ASSERT_NE(row, nullptr);
    row->SetA0(1);
    row->SetA2(0.5);
    row->SetD_Qmin(2);
    Records.BindItem(&valve);
    // A0 + A2 · Qmin² = 1 + 0.5 · 2² = 3: a coefficient left unset adds nothing instead of making
    // the result undefined.
    EXPECT_DOUBLE_EQ(Records.PF_KvMin->GetAsFloat(), 3);
    // Qmax undefined: no Kv_max.
    EXPECT_TRUE(IsUndefinedReal(Records.PF_KvMax->GetAsFloat()));
    // Set on the row after binding and read through the field without binding again: 1 + 0.5 · 4²
    // = 9.
    row->SetD_Qmax(4);
    EXPECT_DOUBLE_EQ(Records.PF_KvMax->GetAsFloat(), 9);
    // A0 is the exception: without it the result is undefined, although A2 and Qmin would still
    // give 2.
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
    // Row index 1 is also the index into the size series, so the expected DN is the second size of
    // the series that the first connection selects.
    Records.SetCurrentDnRow(1);
    EXPECT_EQ(Records.PF_Dn->GetAsInteger(), GetMetricThreadSize(1));
    // Changed on the bound valve with no new binding; the field must give the size for the
    // connection type the valve has now.
    valve.SetConn1Type(KFlange);
    EXPECT_EQ(Records.PF_Dn->GetAsInteger(), GetNominalDn(1));
    valve.SetConn1Type(KCopper);
    EXPECT_TRUE(IsUndefinedInt(Records.PF_Dn->GetAsInteger()));
}

TEST_F(CatDztItemRecordsTest, EveryTableColumnIsWideEnoughForItsCaption)
{
    // A column without a width was drawn a few pixels wide in the DN-row and preset tables.
    for (TQXDBRecord *record : Records.AllRecords()) {
        if (record == Records.R_CatItem || record == Records.R_SeriesCatItem || record == Records.R_Manifold2CatItem)
            continue;
        for (int i = 0; i < record->GetFieldCount(); ++i) {
            const TCustomQXField *field = record->GetField(i);
            const QString caption = StripMarkup(field->GetCaption());
            // The markup is stripped before counting, so it does not widen the column. A caption
            // of 3 characters still needs a width of 8, one of 13 needs 13.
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
    // Asks the table's own count handler, so the tests see the number of rows the table reports
    // and not what the manifold holds.
    const auto rows = [table] {
        qint32 count = 0;
        table->OnGetCount(table, count);
        return count;
    };
    // The table is shown for an item that keeps the list while its symbols can be edited; rows
    // come and go only then.
    struct Case {
        const char *Name;
        TCatDztOrFittItem0 *Item;
        qint32 Mode;
        // Visibility and row count are separate: in viewing mode the table is hidden yet still
        // reports the two rows.
        bool Visible;
        int Rows;
        bool Inserts;
    } const cases[] = {
        {"manifold, viewing", &manifold, 0, false, 2, false},
        {"manifold, editing", &manifold, TCatDztItemRecords::KEditMode, true, 2, true},
        {"kv valve, editing", &plain, TCatDztItemRecords::KEditMode, false, 0, false},
        {"nothing", nullptr, TCatDztItemRecords::KEditMode, false, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Records.SetMode(c.Mode);
        Records.BindItem(c.Item);
        EXPECT_EQ(table->Visible(), c.Visible);
        ASSERT_EQ(rows(), c.Rows);
        // Index 1 lies between V1 and V2, so a successful insert moves V2 from row 1 to row 2.
        EXPECT_EQ(table->InsertRow(1), c.Inserts);
        EXPECT_EQ(rows(), c.Rows + (c.Inserts ? 1 : 0));
        if (c.Inserts) {
            // The new entry stands between the two.
            ASSERT_TRUE(table->LinkRowRecord(2));
            EXPECT_EQ(Records.AnyField("PF_ManifoldAddDztCatItemSymbol")->GetDisplayText().trimmed(),
                      QStringLiteral("V2"));
            // Takes the new entry out again, so that the manifold is back to V1 and V2 for the
            // count below and for the steps after the loop.
            EXPECT_TRUE(table->DeleteRow(1));
        } else if (c.Rows > 0) {
            EXPECT_FALSE(table->DeleteRow(0));
        }
        EXPECT_EQ(rows(), c.Rows);
    }
    // A symbol typed into a row lands in the manifold, upper case.
    Records.SetMode(TCatDztItemRecords::KEditMode);
    // The last case bound nothing, so the manifold has to be bound again before one of its rows
    // can be linked.
    Records.BindItem(&manifold);
    ASSERT_TRUE(table->LinkRowRecord(0));
    // The linked row decides which valve is written: row 0 held V1 and now holds V3.
    Records.AnyField("PF_ManifoldAddDztCatItemSymbol")->SetText(QStringLiteral("v3"));
    EXPECT_EQ(manifold.GetBuiltInItem(0)->GetSymbol(), QStringLiteral("V3"));
    Records.BindItem(nullptr);
}

TEST_F(CatDztItemRecordsTest, DocumentationShowsTheFirstDocumentAndMarksSeveral)
{
    // The documents of an item come from its catalogue.
    TCat cat;
    // Owns the collections, while the handler lends out plain pointers. A valve without an entry
    // yields nullptr, so the first case covers a missing collection and not an empty one.
    std::map<const TCatItem *, std::unique_ptr<TObjectCollection>> documents;
    cat.OnGetDocItems = [&documents](TCatItem *item, TObjectCollection *&docs) {
        const auto found = documents.find(item);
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
        // The symbol is made from the number of documents, giving V0, V1 and V2, so the three
        // valves in the catalogue differ.
        valve->SetSymbol(QStringLiteral("V%1").arg(c.Captions.size()));
        cat.AddItem(valve, false);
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
        field->OnGetTabCellStyle(field, style);
        EXPECT_EQ(style == QChar(TCatDztItemRecords::KSeveralDocumentsCellStyle), c.Marked);
    }
    // The catalogue and the documents are locals and go away before the fixture's Records, so the
    // last valve is unbound first.
    Records.BindItem(nullptr);
}
