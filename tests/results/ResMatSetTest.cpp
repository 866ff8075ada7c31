/*
 * Checks the common behaviour of material sets: collecting, sorting, storing, column drawing and
 * printing. Small subclasses supply what the base leaves open: a catalogue source, a template name
 * and a collection step that runs a function chosen by the test. Most tests let the container
 * drive a collection in which fake items are offered by symbol, then compare rows written as short
 * texts. The printout fixture drives the set itself and works in a temporary reports folder.
 * Separate tests cover the renaming of record groups and the routing of radiators to a named set.
 */
#include "TestSupport.h"

#include "MatTestSet.h"
#include "MessageCapture.h"
#include "lib/messages/Exceptions.h"
#include "lib/streams/ObjectStream.h"
#include "records/fields/FloatFields.h"
#include "records/groups/RecordsGroups.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "results/InstallationMaterials.h"
#include "results/MatSetColumns.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"
#include "results/ReportTemplate.h"
#include "results/ResMatSet.h"
#include "rooms/radiators/DatRadiator.h"
#include "tables/DBTabData.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>

namespace {

// A set with the events of a simple set over a small product catalogue.
class TTestSet : public TDM_CustomResMatSet {
public:
    // The base class is built first, so its item collection already exists when the events are
    // attached to it.
    explicit TTestSet(TCustomCat &source) : TDM_CustomResMatSet(nullptr, QStringLiteral("DM_TestSet")), Events(*ResMatItems)
    {
        Cat_Mat->SetSourceCat(&source);
    }
    TCountingSet Events;
};

// A set with a printout template of its own name.
class TPrintingSet : public TTestSet {
public:
    using TTestSet::TTestSet;
    // The printout uses this name as its title in capitals, and again behind the prefix "FNDTXT_"
    // as its search text.
    QString GetParamsTreeName() override { return QStringLiteral("Rohre und Ventile"); }
    bool PreparePrintout(TReport *report, qint32 occurrenceType) override
    {
        // The name is given without folder or extension; the template is read from
        // "Rep_ResMatSetTest.json" in the current reports folder.
        return PreparePrintoutFrom(report, occurrenceType, QStringLiteral("Rep_ResMatSetTest"));
    }
};

// A container whose collection step runs a given function.
class TTestSets : public TDM_CustomResMatSets {
public:
    // May stay empty, in which case a collection runs without offering anything.
    std::function<void()> Step;

protected:
    void CollectStep() override
    {
        // Calling an empty std::function would throw, hence the test first.
        if (Step)
            Step();
    }
};

class ResMatSetTest : public ::testing::Test {
protected:
    ResMatSetTest()
    {
        // P1 and P2 share type 4 "Zylinder" and V1 alone has type 9 "Armatur", so a list of used
        // types must fold two products into one entry.
        Source.AddItem(NewProduct("P1", "Firma A", "Aa Rohr", 4, "Zylinder"), true);
        Source.AddItem(NewProduct("P2", "Firma B", "Ab Rohr", 4, "Zylinder"), true);
        Source.AddItem(NewProduct("V1", "Firma C", "Ventil", 9, "Armatur"), true);
        Sets.RegisterSet(&Set);
    }
    // Rows as text: symbol, counts.
    QStringList Rows(const TDM_CustomResMatSet &set) const
    {
        QStringList rows;
        for (qint32 i = 0; i < set.GetRowCount(); ++i) {
            const TMatItemWithSubitems *row = static_cast<TMatItemWithSubitems *>(set.GetRow(i));
            // The first count is of new elements, the second of existing ones. A count that
            // received nothing prints as the undefined integer -2147483647, not as 0.
            rows << QStringLiteral("%1 %2/%3").arg(row->GetDisplaySymbol()).arg(row->GetCountPro()).arg(row->GetCountExi());
        }
        return rows;
    }
    // The set gets plain pointers; the items stay owned by the fixture, so they can be offered
    // again in a second collection.
    void OfferAll()
    {
        for (auto &item : Items)
            Set.ResMatItems->AddInstItemBySymbol(item->Symbol, item.get());
    }

    TCustomCat Source;
    TTestSet Set{Source};
    TTestSets Sets;
    // Each entry is symbol, state and size, with state 0 for new and 1 for existing. The order is
    // mixed so that sorted rows cannot come from the order of offering.
    TFakeItems Items = MakeItems({{"V1", 0, "15"}, {"P2", 1, "20"}, {"P1", 1, "15"}, {"P2", 0, "20"}, {"P1", 0, "16"}});
};

} // namespace

TEST_F(ResMatSetTest, CollectingTwiceGivesTheSameRows)
{
    bool collectingSeen = false;
    Sets.Step = [&] {
        // Read inside the step, because the flag is already down again when the call returns.
        collectingSeen = Set.Collecting();
        OfferAll();
    };
    Sets.CollectAllMaterials();
    EXPECT_TRUE(collectingSeen);
    EXPECT_FALSE(Set.Collecting());
    const QStringList first = Rows(Set);
    // P1 and P2 each have one new and one existing item. V1 has a new one only, so its second
    // count stays undefined.
    EXPECT_EQ(first, (QStringList{"P1 1/1", "P2 1/1", "V1 1/-2147483647"}));
    // Taken after the first run, to show that the second adds no further catalogue entries.
    const qint32 entries = Set.Cat_Mat->GetCount();
    Sets.CollectAllMaterials();
    EXPECT_EQ(Rows(Set), first);
    EXPECT_EQ(Set.Cat_Mat->GetCount(), entries);
    // Five items give four sub-rows: the new and the existing P2 of size 20 share one, while P1
    // has sizes 15 and 16.
    EXPECT_EQ(Set.ResMatItems->AllSubItems().Count(), 4);
}

TEST_F(ResMatSetTest, TheFinishingStepRunsWhenTheCollectionRaises)
{
    // The items are offered before the throw, so the collection is broken off with rows already in
    // it.
    Sets.Step = [this] {
        OfferAll();
        throw Exception(QStringLiteral("Abbruch"));
    };
    // The exception must still reach the caller; the finishing step does not swallow it.
    EXPECT_THROW(Sets.CollectAllMaterials(), Exception);
    EXPECT_FALSE(Set.Collecting());
    EXPECT_TRUE(Set.TD_ResMatItems->GetCompareHistory());
    EXPECT_TRUE(Set.TD_ResMatSubItems->GetCompareHistory());
}

TEST_F(ResMatSetTest, ANegativeCompareKeyNeitherSortsNorRefreshes)
{
    Sets.Step = [this] { OfferAll(); };
    Sets.CollectAllMaterials();
    // Reads the flat collection of all sub-rows in its current order, so a re-sort would show up
    // as a changed list.
    const auto subSizes = [this] {
        QStringList sizes;
        TCustomSortedCollection &all = Set.ResMatItems->AllSubItems();
        for (qint32 i = 0; i < all.Count(); ++i)
            sizes << static_cast<TLinesItem *>(all.At(i))->GetSymbol() + "/" + static_cast<TLinesItem *>(all.At(i))->GetSize();
        return sizes;
    };
    const QStringList before = subSizes();
    // The number of resets stands for refreshes of the table: key -1 must leave it alone and key 1
    // must raise it by exactly one.
    const int resets = Set.TD_ResMatSubItems->ResetCount();
    Set.TD_ResMatSubItems->SetCompareKey(-1);
    EXPECT_EQ(Set.TD_ResMatSubItems->ResetCount(), resets);
    EXPECT_EQ(subSizes(), before);
    // A real key re-sorts and refreshes.
    Set.TD_ResMatSubItems->SetCompareKey(1);
    EXPECT_EQ(Set.TD_ResMatSubItems->ResetCount(), resets + 1);
    // Rows outside a collection sort by the user's key: 1 producer, 2 symbol.
    Set.TD_ResMatItems->SetCompareKey(1);
    EXPECT_EQ(Set.GetRow(0)->GetDisplayProducer(), "Firma A");
    EXPECT_EQ(Set.GetRow(2)->GetDisplayProducer(), "Firma C");
}

TEST_F(ResMatSetTest, LoadedResultsListEachUsedTypeOnceByCaption)
{
    // P1 (first row of its type by description) holds existing elements only; P2 new ones.
    TFakeItems items = MakeItems({{"P1", 1, "15"}, {"P2", 0, "20"}, {"V1", 0, "15"}, {"V1", 1, "15"}});
    Sets.Step = [&] {
        for (auto &item : items)
            Set.ResMatItems->AddInstItemBySymbol(item->Symbol, item.get());
    };
    Sets.CollectAllMaterials();
    TObjectStream stream;
    Set.StoreResultData(stream);
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    stream.SetPosition(0);
    // This set never collects anything; its rows come from the stream.
    TTestSet loaded(Source);
    loaded.LoadResultData(stream);
    ASSERT_EQ(Rows(loaded), (QStringList{"P1 -2147483647/1", "P2 1/-2147483647", "V1 1/1"}));
    const auto captions = [](const TLookUp *lookUp) {
        QStringList list;
        for (int i = 0; i < lookUp->GetCount(); ++i)
            list << lookUp->GetItem(i)->GetCaption();
        return list;
    };
    // The full list is ordered by caption. The list for new elements lacks "Zylinder" although P2
    // has a new element, because P1, the first row of that type, has none. The list for existing
    // elements has "Zylinder" first, as the rows do.
    EXPECT_EQ(captions(loaded.LUp_UsedItemsTypes), (QStringList{"Armatur", "Zylinder"}));
    EXPECT_EQ(captions(loaded.LUp_UsedProItemsTypes), QStringList{"Armatur"});
    EXPECT_EQ(captions(loaded.LUp_UsedExiItemsTypes), (QStringList{"Zylinder", "Armatur"}));
}

TEST_F(ResMatSetTest, ViewSettingsKeepBothCompareKeys)
{
    // The two keys differ, so loading them into the wrong tables would be noticed.
    Set.TD_ResMatItems->SetCompareKey(2);
    Set.TD_ResMatSubItems->SetCompareKey(1);
    TObjectStream stream;
    Set.StoreViewSettings(stream);
    stream.SetPosition(0);
    TTestSet other(Source);
    other.LoadViewSettings(stream);
    EXPECT_EQ(other.TD_ResMatItems->GetCompareKey(), 2);
    EXPECT_EQ(other.TD_ResMatSubItems->GetCompareKey(), 1);
}

TEST(ResMatSetGroupsTest, OnlyAModuleOfAnotherNameRenamesItsGroupMembers)
{
    // The module name is compared without regard to case, so the first two keep the member as
    // read. The third gets the module's own prefix and its record name in capitals.
    const struct {
        const char *Module;
        const char *Expected;
    } cases[] = {{"DM_CustomResMatSet", "DM_CustomResMatSet.R_ResMatHeader"},
                 {"dm_customresmatset", "DM_CustomResMatSet.R_ResMatHeader"},
                 {"DM_ResMatSetPipes", "DM_ResMatSetPipes.R_RESMATHEADER"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Module);
        QObject module;
        module.setObjectName(c.Module);
        // The module is the group's parent and deletes it at the end of each pass.
        auto *group = new TQXDBRecordsGroup(&module);
        group->ReadItems({QStringLiteral("DM_CustomResMatSet.R_ResMatHeader")});
        RenameResultGroups(&module, QStringLiteral("DM_CustomResMatSet"));
        EXPECT_EQ(group->PendingNames(), QStringList{c.Expected});
    }
}

TEST_F(ResMatSetTest, TotalsCellsAreRuledOffBelowTheirTopEdgeUnlessTheyDrawThemselves)
{
    // A totals cell drawing itself, there before the columns.
    auto *own = new TPropertyFloatField(&Set);
    own->setObjectName(QStringLiteral("PF_MTOwn"));
    bool ownDrawn = false;
    // Leaves the default flag untouched and draws nothing, so the cell must stay white.
    own->OnDraw = [&ownDrawn](TCustomQXField *, QPainter &, const QRect &, quint16, bool &) { ownDrawn = true; };
    own->SetRecord(Set.R_ResMatTotal);
    AddMatColumns(Set, {{"Count", "Anzahl", "Count", TMatColumnKind::Real, mcLine | mcTotal},
                        {"Price", "Preis", "Price", TMatColumnKind::Real, mcLine | mcTotal}});
    Set.TD_ResMatItems->FormatChanged(2);
    // The field made above and the two added columns make at least three.
    ASSERT_GT(Set.R_ResMatTotal->GetFieldCount(), 2);
    for (int i = 0; i < Set.R_ResMatTotal->GetFieldCount(); ++i) {
        TCustomQXField *field = Set.R_ResMatTotal->GetField(i);
        SCOPED_TRACE(field->objectName().toStdString());
        ASSERT_TRUE(bool(field->OnDraw));
        // The cell rectangle starts at y 2 inside a taller image, so a line placed from the
        // image's edge instead of the cell's would miss row 3.
        QImage cell(30, 8, QImage::Format_RGB32);
        cell.fill(Qt::white);
        // Starts as false, so a true value afterwards must come from the handler, which rules the
        // line and still asks for the default drawing.
        bool useDefault = false;
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter canvas(&cell);
            field->OnDraw(field, canvas, QRect(0, 2, 30, 6), 0, useDefault);
        }
        if (field == own) {
            EXPECT_TRUE(ownDrawn);
            EXPECT_EQ(cell.pixel(15, 3), QColor(Qt::white).rgb());
            continue;
        }
        EXPECT_TRUE(useDefault);
        // Both ends and the middle are black in row 3, so the line spans the full width; rows 2
        // and 4 are white, so it is one pixel thick.
        for (int x : {0, 15, 29})
            EXPECT_EQ(cell.pixel(x, 3), QColor(Qt::black).rgb()) << x;
        for (int y : {2, 4})
            EXPECT_EQ(cell.pixel(15, y), QColor(Qt::white).rgb()) << y;
    }
}

namespace {
class ResMatSetPrintoutTest : public ::testing::Test {
protected:
    // Saves the global folder, redirects it, and collects once, so every test starts with filled
    // rows. No template is written here, since one test needs it to be absent.
    ResMatSetPrintoutTest() : SavedFolder(ReportsFolder())
    {
        SetReportsFolder(Folder.path());
        Source.AddItem(NewProduct("P1", "Firma A", "Aa Rohr", 4, "Zylinder"), true);
        Source.AddItem(NewProduct("V1", "Firma C", "Ventil", 9, "Armatur"), true);
        Set.PrepareCollection();
        for (auto &item : Items)
            Set.ResMatItems->AddInstItemBySymbol(item->Symbol, item.get());
        Set.FinishCollection();
    }
    ~ResMatSetPrintoutTest() override { SetReportsFolder(SavedFolder); }
    void WriteTemplate(const QByteArray &text) const
    {
        QFile file(Folder.filePath("Rep_ResMatSetTest.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The sizes the size table shows, as "size count price".
    static QStringList Sizes(TReportMemTable &table)
    {
        // Reading moves the table's current record and leaves it on the last one. A null value
        // would also print as 0 here.
        QStringList sizes;
        for (int i = 0; i < table.RecordCount(); ++i) {
            table.SetRecNo(i);
            sizes << QStringLiteral("%1 %2 %3")
                         .arg(table.Value("PF_MSSizeStr").toString())
                         .arg(table.Value("PF_MSCount").toDouble())
                         .arg(table.Value("PF_MSPrice").toDouble());
        }
        return sizes;
    }

    QString SavedFolder;
    QTemporaryDir Folder;
    TCustomCat Source;
    TPrintingSet Set{Source};
    // The fourth value is the unit price. P1 of size 15 occurs once new and once existing, so its
    // count depends on the occurrence asked for.
    TFakeItems Items = MakeItems({{"P1", 0, "15", 2}, {"P1", 1, "15", 2}, {"P1", 0, "20", 3}, {"V1", 1, "10", 5}});
    TReport Report;
};
} // namespace

TEST_F(ResMatSetPrintoutTest, TheTablesHoldTheElementsTheirSizesAndTheTitle)
{
    WriteTemplate("{}");
    // Occurrence 0 counts new and existing elements together.
    ASSERT_TRUE(Set.PreparePrintout(&Report, 0));
    ASSERT_EQ(Report.DataSet("Elementy"), Set.mdElementy);
    ASSERT_EQ(Report.DataSet("Rozmiary"), Set.mdRozmiary);
    TReportMemTable &parameters = *Report.DataSet("Parametry");
    ASSERT_EQ(parameters.RecordCount(), 1);
    EXPECT_EQ(parameters.Value("TYTUL").toString(), "ROHRE UND VENTILE");
    EXPECT_EQ(parameters.Value("FIND_TEXT").toString(), "FNDTXT_ROHRE UND VENTILE");
    TReportMemTable &elements = *Set.mdElementy;
    ASSERT_EQ(elements.RecordCount(), 2);
    EXPECT_EQ(elements.Value("PF_MSymbol").toString(), "P1");
    EXPECT_EQ(elements.Value("PF_MProducer").toString(), "Firma A");
    EXPECT_EQ(elements.Value("OPIS").toString(), "Aa Rohr");
    // Size 15 counts 2 at a price of 2, which gives 4; size 20 counts 1 at 3.
    EXPECT_EQ(Sizes(*Set.mdRozmiary), (QStringList{"15 2 4", "20 1 3"})) << "only the first element's sizes";
    // Previewing: moving to the second element shows its sizes alone.
    elements.SetRecNo(1);
    EXPECT_EQ(elements.Value("PF_MSymbol").toString(), "V1");
    EXPECT_EQ(Set.CurrentElementID(), elements.Value("ID").toInt());
    EXPECT_EQ(Sizes(*Set.mdRozmiary), QStringList{"10 1 5"});
}

TEST_F(ResMatSetPrintoutTest, QuantitiesFollowTheOccurrenceAsked)
{
    WriteTemplate("{}");
    // Occurrence 1 counts existing elements, 2 new ones, and 3 matches none of these. Sizes
    // without a match keep their record with zero count and price, so the number of lines does not
    // change.
    const struct {
        qint32 Occurrence;
        QStringList Sizes;
    } cases[] = {{1, {"15 1 2", "20 0 0"}}, {2, {"15 1 2", "20 1 3"}}, {3, {"15 0 0", "20 0 0"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Occurrence);
        ASSERT_TRUE(Set.PreparePrintout(&Report, c.Occurrence));
        EXPECT_EQ(Sizes(*Set.mdRozmiary), c.Sizes);
    }
}

TEST_F(ResMatSetPrintoutTest, AMissingOrDamagedTemplateGivesNoPrintout)
{
    // The empty text stands for no file at all. It has to come first, because a template once
    // written stays in the folder for the next pass.
    for (const char *text : {"", "{ not json"}) {
        SCOPED_TRACE(text);
        if (*text)
            WriteTemplate(text);
        // A fresh capture per pass, so that each failure is seen to give exactly one message.
        TMessageCapture messages;
        EXPECT_FALSE(Set.PreparePrintout(&Report, 0));
        ASSERT_EQ(messages.Requests.size(), 1);
        EXPECT_EQ(messages.LastText(), "Brak wzorca wydruku!");
        EXPECT_EQ(Set.mdElementy->RecordCount(), 0);
    }
}

TEST(InstallationMaterialsTest, RadiatorsReachTheRadiatorsSetOnceOneIsNamed)
{
    ASSERT_EQ(RadiatorMaterials(), &ResultsRadiatorMaterials()) << "installed by the results registration";
    TCustomCat source;
    source.AddItem(NewProduct("GRZ-1", "Firma R", "Plattenheizkörper", 3), true);
    TTestSet set(source);
    TDM_CustomResMatSets sets;
    sets.RegisterSet(&set);
    TDatRadiator radiator;
    // The set is already registered with the container, but that alone does not route radiators to
    // it; the call adds no row until the set is named.
    RadiatorMaterials()->AddInstItemBySymbol("GRZ-1", radiator);
    EXPECT_EQ(set.GetRowCount(), 0) << "no radiators set named yet";
    sets.SetRadiatorsSet(&set);
    RadiatorMaterials()->AddInstItemBySymbol("GRZ-1", radiator);
    ASSERT_EQ(set.GetRowCount(), 1);
    // The radiator itself carries no description here; the text is that of the catalogue product
    // with this symbol.
    EXPECT_EQ(set.GetRow(0)->GetDescription(), "Plattenheizkörper");
}
