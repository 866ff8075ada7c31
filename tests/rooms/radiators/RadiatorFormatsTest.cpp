/*
 * Checks that radiator items and whole radiator catalogues keep their values when stored and read
 * back, and that damaged bytes are refused or survived. Most tests build an item, turn it into
 * bytes in memory, sometimes patch those bytes, and read them into a fresh item to compare. Items
 * have two forms, Store with Load and Store16 with Load16, and the second needs the stream's text
 * width switched off on both sides. Catalogue tests go through a real file, or through a replaced
 * open hook that serves bytes from memory.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/MemoryFileStream.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "RadiatorTestItems.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "rooms/radiators/RadiatorRows.h"

#include <QFile>
#include <cstring>

namespace {

QByteArray StoredForm(TCatRadiatorItem &item)
{
    TObjectStream stream;
    item.Store(stream);
    return stream.MemoryData();
}

QByteArray StoredForm16(TCatRadiatorItem &item)
{
    // The text width must be set before Store16 writes, and Read16 makes the same setting,
    // otherwise writer and reader would disagree on the layout of texts.
    TObjectStream stream;
    stream.SetTextWidth(false);
    item.Store16(stream);
    return stream.MemoryData();
}

std::unique_ptr<TCatRadiatorItem> Read(const QByteArray &bytes)
{
    auto item = std::make_unique<TCatRadiatorItem>();
    auto stream = StreamOf(bytes);
    item->Load(*stream);
    // Bytes left over would mean that Load consumed less than Store wrote, which a comparison of
    // values alone could miss. The check is non-fatal, so the item is returned even then.
    EXPECT_EQ(stream->BytesLeft(), 0);
    return item;
}

std::unique_ptr<TCatRadiatorItem> Read16(const QByteArray &bytes)
{
    auto item = std::make_unique<TCatRadiatorItem>();
    auto stream = StreamOf(bytes);
    stream->SetTextWidth(false);
    item->Load16(*stream);
    EXPECT_EQ(stream->BytesLeft(), 0);
    return item;
}

// Gives the value's bytes as they lie in memory, so that a coefficient can be found and replaced
// inside a stored record.
QByteArray DoubleBytes(double v) { return QByteArray(reinterpret_cast<const char *>(&v), 8); }

QByteArray FileBytes(const QString &name)
{
    QFile file(name);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so compiles
    // only in void functions.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void SetSizes(TCatRadiatorItem &item, const std::vector<qint32> &nels)
{
    item.ClearSizeRows();
    for (qint32 nel : nels) {
        auto row = std::make_unique<TRadNItem>();
        row->SetNel(nel);
        // Inserting at the current count appends, so the rows keep the order of the list; the
        // range tests depend on that order.
        item.InsertSizeRow(item.SizeCount(), std::move(row));
    }
}

QList<qint32> Nels(const TCatRadiatorItem &item)
{
    QList<qint32> nels;
    for (qint32 i = 0; i < item.SizeCount(); ++i)
        nels.append(item.GetSizeNel(i));
    return nels;
}

class RadiatorFormatsTest : public TempDirTest {
protected:
    void SetUp() override { RegisterRadiatorTestClasses(); }
    // A catalogue file of the sectional and the panel radiator and the series of both, bound with
    // the type of its members as the catalogue keeps it.
    static bool WriteCatalogue(const QString &file)
    {
        TCat cat;
        // The tests address items by position: 0 is the sectional radiator, 1 the panel and 2 the
        // series. Sorting could move them.
        cat.SetSorted(false);
        cat.AddItem(SectionalRadiator().release(), false);
        cat.AddItem(PanelRadiator().release(), false);
        cat.AddItem(RadiatorSeries(QStringLiteral("REIHE"), {QStringLiteral("CZL600"), QStringLiteral("PLY22")}).release(),
                    true);
        return cat.StoreToFile(file, &RadiatorCatalogueVerInfo(), true);
    }
};

} // namespace

TEST_F(RadiatorFormatsTest, ACatalogueFileReadsBackAndRewritesTheSameBytes)
{
    const QString first = Path(QStringLiteral("Grzejniki.rad"));
    ASSERT_TRUE(WriteCatalogue(first));
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(first, &RadiatorCatalogueVerInfo(), false, false));
    ASSERT_EQ(cat.GetCount(), 3);
    auto *panel = dynamic_cast<TCatRadiatorItem *>(cat.GetCatItem(1));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetPrefL());
    EXPECT_EQ(panel->GetDztSymbol(), QStringLiteral("VK-EINSATZ"));
    EXPECT_EQ(panel->GetSizeRow(1)->GetD_CatSymbol(), QStringLiteral("P22-0900-0600"));
    EXPECT_EQ(panel->GetSizeRow(2)->GetPriceCurrency(), 3);
    EXPECT_TRUE(panel->GetSizeRow(2)->GetRemoved());
    // Each size row points to its radiator, and after loading that must be the newly read item.
    EXPECT_EQ(panel->GetSizeRow(2)->GetRadItem(), panel);
    EXPECT_EQ(panel->GetKvDnRow(1)->b0, 3.5);
    EXPECT_EQ(panel->GetConnRow(16)->Beta3, 1.05);
    EXPECT_NEAR(panel->GetNC(), 1.33, 1e-12);
    auto *series = dynamic_cast<TCatRadiatorsSeriesItem *>(cat.GetCatItem(2));
    ASSERT_NE(series, nullptr);
    // The owner is set before MemberItem is asked, since the series refers to its members by
    // symbol and needs a catalogue to find them in.
    series->SetOwnerCat(&cat);
    EXPECT_EQ(series->MemberItem(1), panel);
    EXPECT_EQ(series->GetTyp(), 1);

    const QString second = Path(QStringLiteral("Zweite.rad"));
    ASSERT_TRUE(cat.StoreToFile(second, &RadiatorCatalogueVerInfo(), true));
    EXPECT_EQ(ToHex(FileBytes(second)), ToHex(FileBytes(first)));
}

// The record holds the coefficients twice. Changing C1 from 6 to 7 in the first copy has no effect
// on the item read, while the same change in the second copy gives 7.
TEST_F(RadiatorFormatsTest, TheSecondCopyOfTheCoefficientsIsTheOneKept)
{
    auto item = SectionalRadiator(); // C1 6
    const QByteArray bytes = StoredForm(*item);
    const qsizetype firstCopy = bytes.indexOf(DoubleBytes(6.0));
    const qsizetype secondCopy = bytes.indexOf(DoubleBytes(6.0), firstCopy + 8);
    // The copies of C1 lie five doubles, 40 bytes, apart. This also guards the search: if some
    // other 6.0 had been found, the distance would hardly fit and the patches below would prove
    // nothing.
    ASSERT_EQ(secondCopy - firstCopy, 5 * 8);
    QByteArray changed = bytes;
    changed.replace(firstCopy, 8, DoubleBytes(7.0));
    EXPECT_EQ(Read(changed)->GetC1(), 6.0);
    changed = bytes;
    changed.replace(secondCopy, 8, DoubleBytes(7.0));
    EXPECT_EQ(Read(changed)->GetC1(), 7.0);
}

TEST_F(RadiatorFormatsTest, ReadingKeepsTheValveSymbolDropsSizesWithoutNumberAndPadsTheVariants)
{
    auto item = SectionalRadiator();
    // The tab ends the symbol, so only V1 is expected back.
    item->SetDztSymbol(QStringLiteral("V1\tX"));
    // The middle one of three sizes loses its number, so 4 and 10 remain and close up.
    item->GetSizeRow(1)->SetNel(UndefInt);
    item->SetD_SourceSideConn((105 << 16) | 2);
    const QByteArray bytes = StoredForm(*item);
    auto read = Read(bytes);
    EXPECT_EQ(read->GetDztSymbol(), QStringLiteral("V1"));
    EXPECT_EQ(Nels(*read), (QList<qint32>{4, 10}));
    EXPECT_TRUE(IsUndefinedInt(read->GetD_SourceSideConn()));
    EXPECT_EQ(read->ConnRowCount(), 31);
    // A record written with fewer variant rows gets them back.
    QByteArray fewer = bytes;
    const QByteArray countOf31 = QByteArray::fromHex("1f000000");
    const qsizetype at = fewer.indexOf(countOf31);
    ASSERT_GT(at, 0);
    // Replaces the count of 31 and its 31 rows of 16 bytes by a count of 1 and the first row
    // alone. The record gets 480 bytes shorter but stays consistent, so reading goes on correctly
    // after the rows.
    fewer.replace(at, 4 + 31 * 16, QByteArray::fromHex("01000000") + fewer.mid(at + 4, 16));
    EXPECT_EQ(Read(fewer)->ConnRowCount(), 31);
}

// A negative second row is a step between the first row and the third. From 5, -5, 30 come (30 -
// 5) / 5 + 1 = 6 rows, 5 to 30.
TEST_F(RadiatorFormatsTest, SixteenBitRangeRowsExpandWithinTheLimit)
{
    const struct {
        std::vector<qint32> Stored;
        QList<qint32> Read;
    } cases[] = {
        {{5, -5, 30}, {5, 10, 15, 20, 25, 30}},
        {{5, -5}, {5, -5}},        // not more than two rows: no range
        {{5, -5, 3}, {5}},         // a range that ends below its start keeps the first row
        {{5, -4, 15, 99}, {5, 9, 13}}, // round(2.5) + 1 = 3 rows (halves to even); the rows after go
        {{1, -1, 1000}, {}},       // exactly the limit
    };
    for (const auto &c : cases) {
        auto item = SectionalRadiator();
        SetSizes(*item, c.Stored);
        auto read = Read16(StoredForm16(*item));
        QList<qint32> expected = c.Read;
        // An empty expectation stands for the case at the limit, whose rows 1 to 1000 are
        // generated here instead of being listed.
        if (expected.isEmpty())
            for (qint32 n = 1; n <= 1000; ++n)
                expected.append(n);
        EXPECT_EQ(Nels(*read), expected);
    }
    // A damaged range that asks for more rows than a radiator can have, or has no start, makes
    // the item unreadable instead of filling memory.
    const std::vector<qint32> damagedRanges[] = {{1, -1, 30000}, {UndefInt, -5, 30}};
    for (const std::vector<qint32> &damaged : damagedRanges) {
        auto item = SectionalRadiator();
        SetSizes(*item, damaged);
        const QByteArray bytes = StoredForm16(*item);
        TCatRadiatorItem read;
        auto stream = StreamOf(bytes);
        stream->SetTextWidth(false);
        // The undamaged part of the record does not help: the whole Load16 has to fail, with the
        // stream's own error type.
        EXPECT_THROW(read.Load16(*stream), EObjectStream);
    }
}

// Values that differ between the forms are converted on reading: an MC of 1.3 comes back as 0.3, a
// b0 of -0.8 in row 2 as 0.8, and the values of variant 15 arrive in variant 6.
TEST_F(RadiatorFormatsTest, SixteenBitValuesAreConvertedBothWays)
{
    auto item = SectionalRadiator();
    item->SetMC(1.3); // the exponent n itself, as older files hold it
    for (int d = 0; d < 7; ++d) {
        auto row = std::make_unique<TRadKvDnItem>();
        row->b0 = d == 2 || d == 6 ? -0.8 : 1.5;
        row->b1 = 0.25;
        item->InsertKvDnRow(d, std::move(row));
    }
    item->GetConnRow(15)->Beta3 = 1.10; // FE, which the older form has not
    item->GetConnRow(15)->KvCor = 0.9;
    item->GetConnRow(3)->Beta3 = 1.2;
    auto read = Read16(StoredForm16(*item));
    EXPECT_NEAR(read->GetMC(), 0.3, 1e-9);
    EXPECT_NEAR(read->GetVelL(), 0.5, 1e-9);
    EXPECT_TRUE(read->GetKvPerItem());
    ASSERT_EQ(read->KvDnRowCount(), 6); // row 6 is discarded
    EXPECT_NEAR(read->GetKvDnRow(2)->b0, 0.8, 1e-9);
    EXPECT_NEAR(read->GetKvDnRow(1)->b0, 1.5, 1e-9);
    EXPECT_NEAR(read->GetConnRow(6)->Beta3, 1.10, 1e-12);
    EXPECT_NEAR(read->GetConnRow(6)->KvCor, 0.9, 1e-12);
    EXPECT_TRUE(read->HasConnVariant(6));
    // Variant 15 has no place in this form, so it must read as undefined and not keep a copy of
    // what moved to variant 6.
    EXPECT_TRUE(IsUndefinedReal(read->GetConnRow(15)->Beta3));
    EXPECT_TRUE(IsUndefinedReal(read->GetConnRow(7)->Beta3));
    // Written again, EF carries what FE gave: the same bytes as with EF set directly.
    auto direct = SectionalRadiator();
    direct->SetMC(1.3);
    for (int d = 0; d < 7; ++d) {
        auto row = std::make_unique<TRadKvDnItem>();
        row->b0 = d == 2 || d == 6 ? -0.8 : 1.5;
        row->b1 = 0.25;
        direct->InsertKvDnRow(d, std::move(row));
    }
    // Everything else is set as in the first item; only the variant differs, 6 here and 15 there,
    // so equal bytes show that the writer maps one to the other.
    direct->GetConnRow(6)->Beta3 = 1.10;
    direct->GetConnRow(6)->KvCor = 0.9;
    direct->GetConnRow(3)->Beta3 = 1.2;
    EXPECT_EQ(ToHex(StoredForm16(*item)), ToHex(StoredForm16(*direct)));
    // MC below 1 stays as it is.
    item->SetMC(0.3);
    EXPECT_NEAR(Read16(StoredForm16(*item))->GetMC(), 0.3, 1e-9);
}

TEST_F(RadiatorFormatsTest, CutOrLyingRecordsFailAsStreamErrors)
{
    auto item = PanelRadiator();
    const QByteArray bytes = StoredForm(*item);
    // Tries each proper prefix, starting with no bytes at all. The full length is left out because
    // it is a valid record.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        TCatRadiatorItem read;
        auto stream = StreamOf(bytes.left(cut));
        EXPECT_THROW(read.Load(*stream), EStreamError) << cut;
    }
    const QByteArray bytes16 = StoredForm16(*item);
    for (qsizetype cut = 0; cut < bytes16.size(); ++cut) {
        TCatRadiatorItem read;
        auto stream = StreamOf(bytes16.left(cut));
        stream->SetTextWidth(false);
        EXPECT_THROW(read.Load16(*stream), EStreamError) << cut;
    }
    // A size count far beyond the bytes is refused before anything is reserved.
    QByteArray lying = bytes;
    const QByteArray count3 = QByteArray::fromHex("03000000");
    // Three size rows of at least KMinStoredSize bytes follow the count, so it cannot start later
    // than this. Searching backwards from here passes over equal bytes near the end, such as a
    // value of 3 in the last row.
    const qsizetype countAt = lying.lastIndexOf(count3, lying.size() - 3 * TRadNItem::KMinStoredSize);
    ASSERT_GT(countAt, 0);
    // These bytes, lowest first, are 2147483647, the largest qint32. It is still positive, so a
    // test for negative counts alone would not stop it.
    lying.replace(countAt, 4, QByteArray::fromHex("ffffff7f"));
    TLargestAllocation largest;
    TCatRadiatorItem read;
    auto stream = StreamOf(lying);
    EXPECT_THROW(read.Load(*stream), EObjectStream);
    if (TLargestAllocation::Available()) {
        // The bound is 1 MiB, far below what rows for such a count would take. It is checked only
        // where allocations can be measured.
        EXPECT_LT(largest.Largest(), size_t(1) << 20);
    }
}

// Damaged catalogue files run from memory through the catalogue file hook.
TEST_F(RadiatorFormatsTest, CutOrChangedCataloguesNeverCrash)
{
    const QString name = Path(QStringLiteral("Grzejniki.rad"));
    ASSERT_TRUE(WriteCatalogue(name));
    const QByteArray whole = FileBytes(name);
    QByteArray bytes;
    // Puts the hook back on every way out, including a failed ASSERT. Otherwise later tests would
    // call a lambda whose captured bytes no longer exist.
    struct TRestore {
        decltype(CatalogueFileHooks().OpenStream) Saved = CatalogueFileHooks().OpenStream;
        ~TRestore() { CatalogueFileHooks().OpenStream = Saved; }
    } restore;
    // The bytes are captured by reference, so assigning to them is enough to change what the next
    // load sees.
    CatalogueFileHooks().OpenStream = [&bytes](const QString &fileName, TFileVerInfo *info) {
        return OpenBytesAsFile(bytes, fileName, info ? *info : RadiatorCatalogueVerInfo());
    };
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    // Loads the bytes and uses what was read; answers the items read and skipped.
    auto load = [&](qint32 &kept) {
        TCat cat;
        const bool loaded = cat.LoadFromFile(name, &RadiatorCatalogueVerInfo(), false, false);
        kept = cat.GetCount() + cat.GetItems().SkippedCount();
        // This runs even if loading reported failure, because items read up to then must be usable
        // too. The results are ignored; only surviving the calls matters.
        for (qint32 i = 0; i < cat.GetCount(); ++i)
            if (auto *item = dynamic_cast<TCatRadiatorItem0 *>(cat.GetCatItem(i))) {
                item->SetOwnerCat(&cat);
                qint32 row = 0;
                double Q = 0;
                quint8 status = 0;
                item->SelectSize(row, Q, 70, 20, 0.02, 900, 1, 1.0, 0.7, status);
                item->GetKv(1, 0, 0);
                if (auto *radiator = dynamic_cast<TCatRadiatorItem *>(item))
                    radiator->GetSizeOrderNumber(0);
            }
        return loaded;
    };
    qint32 kept = 0;
    bytes = whole;
    ASSERT_TRUE(load(kept));
    // The untouched file must give three items first, as the counts below are measured against
    // that.
    ASSERT_EQ(kept, 3);
    for (qsizetype n = 0; n < whole.size(); ++n) {
        bytes = whole.left(n);
        // A cut file may load or fail, but it must not yield more items than the whole one had.
        if (load(kept)) {
            EXPECT_LE(kept, 3) << n;
        }
    }
    // Counts the changed files that still load with three items, read and skipped taken together.
    int skipped = 0;
    for (qsizetype at = 0; at < whole.size(); ++at)
        for (char value : {char(0xFF), char(0x00)}) {
            bytes = whole;
            // Writing the value already there would leave the file intact, and its successful load
            // would be counted as one of a changed file.
            if (bytes[at] == value)
                continue;
            bytes[at] = value;
            if (load(kept) && kept == 3)
                ++skipped;
        }
    EXPECT_GT(skipped, 0);
}
