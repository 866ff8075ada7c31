/*
 * Takes the heat source catalogue from single items to a loaded module: storing and copying items,
 * searching, choosing file names, reading signatures, resolving series and editing their rows. The
 * tests that load first write a catalogue file into the data folder and only then build the
 * module, which already knows its file names once constructed. LoadCatalogue reads the items and
 * links series rows to members by symbol. Message boxes raised on the way are collected by the
 * fixture, so a test can check their number, order and arguments.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "rooms/heatsources/CatHeatSourceItem.h"
#include "rooms/heatsources/CatHeatSourceSeriesItem.h"
#include "rooms/heatsources/CatHeatSourcesModule.h"
#include "MessageCapture.h"

#include <QDir>
#include <QFile>

namespace {

// Sets hspHasCyr but leaves the circulation diameter index and Kv unset, so that the round trip
// below also covers undefined values. The caller owns the item.
std::unique_ptr<TCatHeatSourceCOItem> Boiler(const QString &symbol, qint32 typ, const QString &producer = QStringLiteral("ALFA"))
{
    auto item = std::make_unique<TCatHeatSourceCOItem>();
    item->SetSymbol(symbol);
    item->SetTyp(typ);
    item->SetProducer(producer);
    item->SetDescription(QStringLiteral("Heizkessel ") + symbol);
    item->SetCatSymbol(QStringLiteral("ORD-") + symbol);
    item->SetProperties(hspHasCyr | hspKvhwEditable);
    item->SetQnmin(0.05);
    item->SetQnmax(0.5);
    item->SetQmin(10);
    item->SetQmax(24.5);
    item->SetVhw(120);
    item->SetPmin(0.05);
    item->SetPmax(1);
    item->SetThwmin(40);
    item->SetThwmax(65);
    item->SetdThwmin(10);
    item->SetdThwmax(45);
    item->SetDnCWIndex(3);
    item->SetDnHWIndex(3);
    item->SetConnTypeCW(105);
    item->SetKvHW(2.5);
    item->SetBlockForDiagramSymbol(QStringLiteral("KES"));
    return item;
}

std::unique_ptr<TCatHeatSourceCOSeriesItem> Series(const QString &symbol, std::initializer_list<QString> members)
{
    auto series = std::make_unique<TCatHeatSourceCOSeriesItem>();
    series->SetSymbol(symbol);
    // Type 0 leaves the type open, so that loading may fill it from a member; a test that wants a
    // fixed type sets it afterwards.
    series->SetTyp(0);
    for (const QString &member : members) {
        // The row is built with its series as parent and is then handed to it; -1 appends, which
        // keeps the order of the list.
        auto *row = new TSeriesItem(series.get());
        row->SetSymbol(member);
        series->PutRow(-1, row);
    }
    return series;
}

// Comparing stored bytes covers whatever the item writes, without naming its fields one by one.
QByteArray StoredBytes(TStreamableObject &item)
{
    TObjectStream stream;
    stream.WriteObject(&item);
    return stream.MemoryData();
}

// Also checks that reading stops exactly at the end of the data, so a field read too short or too
// long shows up. The result is null when the stream holds another class, which is why callers
// assert it first.
template <class T> std::unique_ptr<T> ReadBack(const QByteArray &bytes)
{
    auto stream = StreamOf(bytes);
    std::unique_ptr<TStreamableObject> read(stream->ReadObject());
    EXPECT_EQ(stream->GetPosition(), stream->GetSize());
    return std::unique_ptr<T>(dynamic_cast<T *>(read.release()));
}

class HeatSourceModuleTest : public CatalogueFoldersTest {
protected:
    // The catalogue takes over the items, so the passed vector is used up and a test that writes
    // twice must build new ones. The info decides which signature the file carries.
    void WriteCatalogue(const QString &name, TFileVerInfo &info, std::vector<std::unique_ptr<TCatItem>> items)
    {
        TCat cat;
        cat.SetSorted(false);
        for (auto &item : items)
            cat.AddItem(item.release(), false);
        ASSERT_TRUE(cat.StoreToFile(Path(QStringLiteral("data/") + name), &info, true));
    }
    // Creates an empty file, or empties an existing one. That is enough for choosing names, which
    // depends on which files exist and not on their content.
    void Touch(const QString &name)
    {
        QFile file(Path(QStringLiteral("data/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QList<qint64> Boxes;
    // Both lists grow together, so BoxArgs[i] holds the arguments of the message numbered
    // Boxes[i].
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &args) {
        Boxes.append(number);
        BoxArgs.append(args);
    }};
    QList<QVariantList> BoxArgs;
};

} // namespace

TEST(HeatSourceItemTest, AnItemAndASeriesReadAndWrittenAgainGiveTheSameBytes)
{
    auto boiler = Boiler(QStringLiteral("K24"), 45);
    const QByteArray bytes = StoredBytes(*boiler);
    auto read = ReadBack<TCatHeatSourceCOItem>(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetCatSymbol(), QStringLiteral("ORD-K24"));
    EXPECT_EQ(read->GetProperties(), quint16(hspHasCyr | hspKvhwEditable));
    EXPECT_TRUE(read->GetHasCyr());
    EXPECT_DOUBLE_EQ(read->GetQmax(), 24.5);
    EXPECT_EQ(read->GetdThwmax(), 45);
    EXPECT_EQ(read->GetDnCWIndex(), 3);
    // Undefined values must come back as undefined and not as 0, although the item says it has
    // circulation.
    EXPECT_TRUE(IsUndefinedInt(read->GetDnCyrIndex()));
    EXPECT_TRUE(IsUndefinedReal(read->GetKvCyr()));
    // Writing the read item again must repeat the first bytes, which also covers fields not looked
    // at above.
    EXPECT_EQ(StoredBytes(*read), bytes);

    auto series = Series(QStringLiteral("REIHE"), {QStringLiteral("K24"), QStringLiteral("K30")});
    const QByteArray seriesBytes = StoredBytes(*series);
    auto seriesRead = ReadBack<TCatHeatSourceCOSeriesItem>(seriesBytes);
    ASSERT_TRUE(seriesRead);
    ASSERT_EQ(seriesRead->RowCount(), 2);
    EXPECT_EQ(seriesRead->Row(1)->GetSymbol(), QStringLiteral("K30"));
    EXPECT_EQ(StoredBytes(*seriesRead), seriesBytes);
}

TEST(HeatSourceItemTest, ANewItemHasNoValuesAndCopiesKeepThemAll)
{
    TCatHeatSourceCOItem empty;
    EXPECT_TRUE(IsUndefinedReal(empty.GetQnmin()));
    EXPECT_TRUE(IsUndefinedInt(empty.GetThwmin()));
    for (qint32 v : {empty.GetDnCWIndex(), empty.GetDnHWIndex(), empty.GetDnCyrIndex(), empty.GetConnTypeCW(),
                     empty.GetConnTypeHW(), empty.GetConnTypeCyr()})
        EXPECT_TRUE(IsUndefinedInt(v));
    auto boiler = Boiler(QStringLiteral("K24"), 45);
    TStreamableObject *copy = nullptr;
    // GetCopy hands out a new object through its reference argument, and the unique_ptr takes it
    // over at once.
    boiler->GetCopy(copy);
    std::unique_ptr<TStreamableObject> owned(copy);
    auto *item = dynamic_cast<TCatHeatSourceCOItem *>(copy);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(StoredBytes(*item), StoredBytes(*boiler));
    // The base has no order number.
    TCatHeatSourceCOSeriesItem series;
    series.SetCatSymbol(QStringLiteral("X"));
    EXPECT_TRUE(series.GetCatSymbol().isEmpty());
}

TEST(HeatSourceItemTest, TheOrderNumberIsSearchedOnlyWithItsFlag)
{
    TCat cat;
    cat.AddItem(Boiler(QStringLiteral("K24"), 45).release(), false);
    // Called without flags, the search leaves the order number out. "ORD-K2" is part of "ORD-K24"
    // and occurs in no other text of this item, so only the call with the explicit flags finds it.
    EXPECT_FALSE(cat.HasMatch(QStringLiteral("ORD-K2"), 0));
    EXPECT_TRUE(cat.HasMatch(QStringLiteral("ORD-K2"), 0, (1ull << 0) | (1ull << 37) | 8));
    EXPECT_TRUE(cat.HasMatch(QStringLiteral("K24"), 0));
}

TEST_F(HeatSourceModuleTest, OnlyTheOldItemFileMakesAllThreeNamesOld)
{
    const QString folder = Path(QStringLiteral("data"));
    // Asked before this test creates a file, the function already answers the old names.
    EXPECT_EQ(TDM_CatHeatSourcesCO::CatalogueFileNames(folder),
              (QStringList{QStringLiteral("Zrodla_Ciepla.hso"), QStringLiteral("Zrodla_Ciepla.sbl"),
                           QStringLiteral("Zrodla_Ciepla_Obrazki.sbl")}));
    Touch(QStringLiteral("Zrodla_Ciepla.hso"));
    {
        TDM_CatHeatSourcesCO module;
        EXPECT_EQ(module.Cat()->GetFileName(), QStringLiteral("Zrodla_Ciepla.hso"));
        EXPECT_EQ(module.CatBlocks->GetFileName(), QStringLiteral("Zrodla_Ciepla.sbl"));
        EXPECT_EQ(module.CatPictures->GetFileName(), QStringLiteral("Zrodla_Ciepla_Obrazki.sbl"));
    }
    // The new item file now lies beside the old one and wins. It also switches the block and
    // picture names, although neither of those files was ever created.
    Touch(QStringLiteral("Zrodla_Ciepla_CO.hsoCO"));
    TDM_CatHeatSourcesCO module;
    EXPECT_EQ(module.Cat()->GetFileName(), QStringLiteral("Zrodla_Ciepla_CO.hsoCO"));
    EXPECT_EQ(module.IndCat()->GetFileName(), QStringLiteral("Zrodla_Ciepla_CO.hsoCO"));
    EXPECT_EQ(module.CatBlocks->GetFileName(), QStringLiteral("Zrodla_Ciepla_CO.sbl"));
    EXPECT_EQ(module.CatPictures->GetFileName(), QStringLiteral("Zrodla_Ciepla_CO_Obrazki.sbl"));
}

TEST_F(HeatSourceModuleTest, TheCatalogueReadsEachOfItsSignatures)
{
    // Each pass overwrites the same file under another signature and reads it with a new module.
    // The empty box list shows that older signatures load without a message.
    for (const char *signature : {"TOVCDHSO1.61", "TOVCDHSO1.60", "TOVCDHSO1.00"}) {
        SCOPED_TRACE(signature);
        TFileVerInfo info({QString::fromLatin1(signature)});
        std::vector<std::unique_ptr<TCatItem>> items;
        items.push_back(Boiler(QStringLiteral("K24"), 45));
        WriteCatalogue(QStringLiteral("Zrodla_Ciepla_CO.hsoCO"), info, std::move(items));
        TDM_CatHeatSourcesCO module;
        module.LoadCatalogue(true);
        auto *item = dynamic_cast<TCatHeatSourceCOItem *>(module.FindHeatSource(QStringLiteral("K24")));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetCatSymbol(), QStringLiteral("ORD-K24"));
        EXPECT_TRUE(Boxes.isEmpty());
    }
    // Index 0 of the module's own list is the highest of the three signatures read above.
    EXPECT_EQ(HeatSourceCatalogueVerInfo().Signature(0), QByteArray("TOVCDHSO1.61"));
}

TEST_F(HeatSourceModuleTest, ASeriesReportsEachMissingMemberOnceAndTakesTheFirstFoundType)
{
    std::vector<std::unique_ptr<TCatItem>> items;
    items.push_back(Boiler(QStringLiteral("K24"), 45, QStringLiteral("ALFA")));
    auto k30 = Boiler(QStringLiteral("K30"), 44, QStringLiteral("ALFA"));
    // Replaces the two flags set in Boiler, so K24 and K30 have none in common. The series' flags
    // can then show whether they were joined or taken from one member.
    k30->SetProperties(hspDirFlow);
    items.push_back(std::move(k30));
    items.push_back(Series(QStringLiteral("REIHE"),
                           {QStringLiteral("FEHLT1"), QStringLiteral("K24"), QStringLiteral("FEHLT2"), QStringLiteral("K30")}));
    auto typed = Series(QStringLiteral("TYPED"), {QStringLiteral("K24")});
    typed->SetTyp(50);
    items.push_back(std::move(typed));
    WriteCatalogue(QStringLiteral("Zrodla_Ciepla_CO.hsoCO"), HeatSourceCatalogueVerInfo(), std::move(items));
    TDM_CatHeatSourcesCO module;
    module.LoadCatalogue(false);
    auto *series = dynamic_cast<TCatHeatSourceCOSeriesItem *>(module.FindHeatSource(QStringLiteral("REIHE")));
    ASSERT_NE(series, nullptr);
    // One message for each missing member, in row order, with the series symbol first and the
    // member symbol second. K24 and K30 cause none.
    EXPECT_EQ(Boxes, (QList<qint64>{67699, 67699}));
    ASSERT_EQ(BoxArgs.size(), 2);
    EXPECT_EQ(BoxArgs[0], (QVariantList{QStringLiteral("REIHE"), QStringLiteral("FEHLT1")}));
    EXPECT_EQ(BoxArgs[1], (QVariantList{QStringLiteral("REIHE"), QStringLiteral("FEHLT2")}));
    // The rows stay, unresolved.
    ASSERT_EQ(series->RowCount(), 4);
    EXPECT_EQ(series->RowItem(0), nullptr);
    ASSERT_NE(series->RowItem(1), nullptr);
    // Row 0 is unresolved and skipped, so the type comes from K24 in row 1, which is 45, and not
    // from K30 with 44. The properties, in contrast, are the union over the found members: two
    // flags from K24 and hspDirFlow from K30.
    EXPECT_EQ(series->GetTyp(), 45);
    EXPECT_EQ(series->GetProducer(), QStringLiteral("ALFA"));
    EXPECT_EQ(series->GetProperties(), quint16(hspHasCyr | hspKvhwEditable | hspDirFlow));
    auto *typedRead = dynamic_cast<TCatHeatSourceCOSeriesItem *>(module.FindHeatSource(QStringLiteral("TYPED")));
    ASSERT_NE(typedRead, nullptr);
    // A type set on the series itself stays: 50, although its only member has 45.
    EXPECT_EQ(typedRead->GetTyp(), 50);
}

TEST_F(HeatSourceModuleTest, SeriesRowsChangeOnlyWhileTheCatalogueIsEdited)
{
    TDM_CatHeatSourcesCO module;
    auto *series = Series(QStringLiteral("REIHE"), {QStringLiteral("K24")}).release();
    module.Cat()->AddItem(series, false);
    // The row methods take no series; they work on the current one, so it has to be shown first.
    module.ShowItem(series);
    EXPECT_EQ(module.CurrentSeries(), series);
    // Outside cdmEditItems both calls refuse and leave the rows alone: after switching the mode,
    // one insertion brings the count from 1 to 2.
    EXPECT_FALSE(module.InsertSeriesRow(0));
    EXPECT_FALSE(module.DeleteSeriesRow(0));
    module.Cat()->SetDisplayMode(cdmEditItems);
    EXPECT_TRUE(module.InsertSeriesRow(0));
    EXPECT_EQ(series->RowCount(), 2);
    EXPECT_TRUE(module.DeleteSeriesRow(1));
    EXPECT_EQ(series->RowCount(), 1);
    // Edit mode alone is not enough: with one row left, index 5 is refused.
    EXPECT_FALSE(module.DeleteSeriesRow(5));
}
