/*
 * Checks that pipe records survive storing and loading, in the catalogue file form and in the
 * sixteen-bit form, and that damaged bytes are refused or kept unread. FullPipe builds the sample,
 * WrittenFile stores it through a catalogue, and the tests compare the bytes or patch them at
 * known places. The fixture for damaged files swaps the global stream hook, so its loads read from
 * a member buffer while the sample is still written to disk first.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/MemoryFileStream.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "PipeTestItems.h"
#include "records/values/ErrorsWriter.h"

#include <QDir>
#include <QFile>
#include <cstring>

namespace {

// An ASSERT macro needs a function that returns void, so a failed open is only recorded here and
// the caller goes on with empty bytes.
QByteArray FileBytes(const QString &name)
{
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Copies with memcpy because fields in the stream are not aligned: a double may start at byte 25.
// The offset plus the size of T must lie within the bytes, so check the length first.
template <class T> T At(const QByteArray &bytes, qsizetype offset)
{
    T v;
    std::memcpy(&v, bytes.constData() + offset, sizeof v);
    return v;
}

// A pipe as a catalogue holds it: rows with texts, connector symbols, legacy texts and items in
// each embedded catalogue.
std::unique_ptr<TCatPipeItem> FullPipe()
{
    RegisterPipeTestClasses();
    auto pipe = MakePipe(3, {{15, 0.015, 0.013}, {18, 0.018, 0.016}});
    pipe->SetDescription(QStringLiteral("Kupferrohr halbhart"));
    pipe->SetProducer(QStringLiteral("Hersteller"));
    pipe->SetFamily(QStringLiteral("CU"));
    pipe->SetMaterial(QStringLiteral("Kupfer"));
    pipe->SetTRmax(110);
    pipe->SetPRmax(1.0);
    pipe->SetC1H(10.5);
    pipe->SetPipesConn(6);
    pipe->SetppCHInst(true);
    pipe->SetG_DN_DW(true);
    // This pattern is easy to find in the written bytes. AHugeRowCountIsRefusedBeforeAllocating
    // searches for it to reach the row count that follows, so the two must change together.
    pipe->SetAvailabilityMask(0x5A5A5A5A);
    TPipeDnItem &row = *pipe->GetDnItem(0);
    row.SetSymbol(QStringLiteral("15x1"));
    row.SetCatSymbol(QStringLiteral("CU-15-1"));
    row.SetDngInd(1);
    row.SetItemPrice(4.25);
    row.SetPriceCurrency(2);
    row.SetPiecesInPackage(25);
    row.SetLBarMax(5);
    row.SetD_RmaxCyr(450);
    row.SetDefUF(true);
    // Letters outside Latin-1 show whether the text encoding survives the round trip.
    pipe->GetDnItem(1)->SetCatSymbol(QString::fromUtf8("CU-18-Łódź"));
    pipe->SetConnSymbol(0, QStringLiteral("MUFA"));
    pipe->SetConnSymbol(30, QStringLiteral("ŚRUBUNEK"));
    pipe->SetLegacyText(0, QStringLiteral("alt"));
    pipe->SetLegacyText(79, QStringLiteral("ende"));
    auto add = [](TCustomCat *cat, const QString &symbol, double kv) {
        auto *item = new TFakeFittingItem(symbol);
        item->FKv.insert(0, kv);
        cat->AddItem(item, false);
    };
    // ReducerKv is later expected to return this 3.5; the neighbouring item has 4.5, so picking
    // the wrong one shows.
    add(pipe->GetValveCat(), QStringLiteral("REDUKCJA"), 3.5);
    add(pipe->GetValveCat(), QStringLiteral("ROZSZERZENIE"), 4.5);
    add(pipe->GetFittingCat(), QStringLiteral("MUFA"), 8);
    add(pipe->GetConnCat(), QStringLiteral("ANSCHLUSS"), 9);
    add(pipe->GetSetCat(), QStringLiteral("GARNITUR"), 10);
    return pipe;
}

class PipeCatalogueFileTest : public TempDirTest {
protected:
    void SetUp() override { RegisterPipeTestClasses(); }
    // The catalogue file of a pipe, written by the catalogue.
    QByteArray WrittenFile(std::unique_ptr<TCatPipeItem> pipe, const QString &name)
    {
        TCat cat;
        // release() ends the unique_ptr's hold, so from here on the catalogue has the pipe.
        cat.AddItem(pipe.release(), false);
        EXPECT_TRUE(cat.StoreToFile(name, &PipeCatalogueVerInfo(), true));
        return FileBytes(name);
    }
};

TEST_F(PipeCatalogueFileTest, ARealFileReadsBackAndRewritesTheSameBytes)
{
    const QByteArray first = WrittenFile(FullPipe(), Path(QStringLiteral("Rury.pipe")));
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(Path(QStringLiteral("Rury.pipe")), &PipeCatalogueVerInfo(), false, false));
    ASSERT_EQ(cat.GetCount(), 1);
    auto *pipe = dynamic_cast<TCatPipeItem *>(cat.GetCatItem(0));
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->GetDnCount(), 2);
    EXPECT_EQ(pipe->GetDnItem(0)->GetCatSymbol(), QStringLiteral("CU-15-1"));
    EXPECT_EQ(pipe->GetDnItem(0)->GetPiecesInPackage(), 25);
    EXPECT_EQ(pipe->GetDnItem(1)->GetCatSymbol(), QString::fromUtf8("CU-18-Łódź"));
    // Loaded rows must point to the pipe that read them, not to the one that was stored.
    EXPECT_EQ(pipe->GetDnItem(1)->GetOwner(), pipe);
    EXPECT_EQ(pipe->GetConnSymbol(30), QStringLiteral("ŚRUBUNEK"));
    EXPECT_EQ(pipe->GetLegacyTexts()[79], QStringLiteral("ende"));
    EXPECT_EQ(pipe->GetMaterial(), QStringLiteral("Kupfer"));
    EXPECT_EQ(pipe->GetSetCat()->GetCount(), 1);
    EXPECT_EQ(pipe->GetConnCat()->GetCount(), 1);
    EXPECT_EQ(pipe->GetValveCat()->GetCaption(),
              QStringLiteral("Mit Rohren in Verbindung stehender Armaturenkatalog"));
    pipe->SetOwnerCat(&cat);
    EXPECT_EQ(pipe->ReducerKv(1), 3.5);

    const QString second = Path(QStringLiteral("b/Rury.pipe"));
    // The second copy keeps the file name and differs only in its folder, which must exist before
    // the store.
    QDir().mkpath(Path(QStringLiteral("b")));
    ASSERT_TRUE(cat.StoreToFile(second, &PipeCatalogueVerInfo(), true));
    EXPECT_EQ(ToHex(FileBytes(second)), ToHex(first));
}

// Items of classes not registered yet (the valve and fitting classes) keep their bytes.
TEST_F(PipeCatalogueFileTest, EmbeddedItemsOfUnknownClassesAreKeptAndWrittenBack)
{
    QByteArray bytes = WrittenFile(FullPipe(), Path(QStringLiteral("Rury.pipe")));
    // The first item written is the one of the sets catalogue.
    const qsizetype at = bytes.indexOf(Hex("85 FD 00 00"));
    ASSERT_GT(at, 0);
    // One changed byte turns the class number into one that is not registered. The length stays
    // the same, so everything else in the file keeps its place.
    bytes.replace(at, 4, Hex("86 FD 00 00"));
    QFile file(Path(QStringLiteral("Rury.pipe")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes to disk before the catalogue opens the same file.
    file.close();

    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(Path(QStringLiteral("Rury.pipe")), &PipeCatalogueVerInfo(), false, false));
    ASSERT_EQ(cat.GetCount(), 1);
    auto *pipe = dynamic_cast<TCatPipeItem *>(cat.GetCatItem(0));
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->GetSetCat()->GetCount(), 0);
    // An item of an unknown class is missing from GetCount and is counted here instead. The valve
    // catalogue still reads both its items, so the reader found the end of the unknown one.
    EXPECT_EQ(pipe->GetSetCat()->GetItems().SkippedCount(), 1);
    EXPECT_EQ(pipe->GetValveCat()->GetCount(), 2);
    const QString second = Path(QStringLiteral("b/Rury.pipe"));
    QDir().mkpath(Path(QStringLiteral("b")));
    ASSERT_TRUE(cat.StoreToFile(second, &PipeCatalogueVerInfo(), true));
    EXPECT_EQ(ToHex(FileBytes(second)), ToHex(bytes));
}

TEST_F(PipeCatalogueFileTest, ARowWithEmptyTextsTakes143BytesWithThePriceBlockAfterTheFlags)
{
    TPipeDnItem row;
    row.SetItemPrice(12.5);
    row.SetPriceCurrency(3);
    row.SetPiecesInPackage(10);
    row.SetFlags(0x0105);
    TObjectStream stream;
    row.Store(stream);
    QByteArray bytes = stream.MemoryData();
    // The fixed offsets below depend on this size; the last field starts at 135 and takes 8 bytes,
    // ending exactly at 143.
    ASSERT_EQ(bytes.size(), 143);
    // The price is stored twice, here and again at 123 after the flags.
    EXPECT_EQ(At<double>(bytes, 25), 12.5);
    EXPECT_EQ(At<quint16>(bytes, 121), 0x0105);
    // The price block follows the two flag bytes: 121 + 2 = 123 for the price, + 8 = 131 for the
    // currency, + 4 = 135 for the pieces, which are stored as a double.
    EXPECT_EQ(At<double>(bytes, 123), 12.5);
    EXPECT_EQ(At<qint32>(bytes, 131), 3);
    EXPECT_EQ(At<double>(bytes, 135), 10.0);
    // The price of the price block is the one kept.
    const double other = 99;
    // Only the first copy becomes 99, so reading 12.5 back proves that the later copy wins.
    bytes.replace(25, 8, reinterpret_cast<const char *>(&other), 8);
    TPipeDnItem read;
    read.Load(*StreamOf(bytes));
    EXPECT_EQ(read.GetItemPrice(), 12.5);
    EXPECT_TRUE(read.GetDefUF());
    EXPECT_TRUE(read.GetNotRecommend());
}

TEST_F(PipeCatalogueFileTest, TheSixteenBitFormReadsBackTheSameRows)
{
    auto pipe = FullPipe();
    pipe->SetPipesConn(4);
    // This is 24 characters long. Without the blanks, dash, slash and backslash 19 remain, so the
    // limit of 20 does not shorten it further.
    pipe->GetDnItem(1)->SetCatSymbol(QStringLiteral("CU 18-1/2 HALBHART\\ROLLE"));
    // The pipe without rows used for comparison gets no embedded items either, so they cannot add
    // to the size difference measured below.
    for (TPipeEmbeddedCat *cat : {pipe->GetValveCat(), pipe->GetFittingCat(), pipe->GetConnCat(), pipe->GetSetCat()})
        cat->Clear(false);
    auto store = [](TCatPipeItem &p) {
        TObjectStream stream;
        stream.SetTextWidth(false);
        p.Store16(stream);
        return stream.MemoryData();
    };
    const QByteArray bytes = store(*pipe);
    // Three little-endian 16-bit numbers: 2 and 2 for the two rows, then the item size, 0x37 = 55
    // bytes.
    EXPECT_GE(bytes.indexOf(Hex("02 00 02 00 37 00")), 0);
    auto rowless = MakePipe(3, {});
    rowless->SetDescription(pipe->GetDescription());
    rowless->SetProducer(pipe->GetProducer());
    rowless->SetFamily(pipe->GetFamily());
    rowless->SetLegacyText(0, QStringLiteral("alt"));
    rowless->SetLegacyText(79, QStringLiteral("ende"));
    // Both pipes carry the same description, producer, family and legacy texts, so the difference
    // is the rows alone: 2 * 55 = 110 bytes.
    EXPECT_EQ(bytes.size() - store(*rowless).size(), 2 * 55);

    auto stream = StreamOf(bytes);
    // The reader must use the same text width as the writer, and it must be set before Load16
    // starts.
    stream->SetTextWidth(false);
    TCatPipeItem read;
    read.Load16(*stream);
    // Bytes left over would mean that Load16 and Store16 disagree about the length of some field.
    EXPECT_EQ(stream->BytesLeft(), 0);
    EXPECT_EQ(read.GetSymbol(), pipe->GetSymbol());
    EXPECT_EQ(read.GetPipesConn(), 4);
    EXPECT_TRUE(read.GetG_DN_DW());
    EXPECT_EQ(read.GetFamily(), QStringLiteral("CU"));
    EXPECT_EQ(read.GetLegacyTexts()[79], QStringLiteral("ende"));
    ASSERT_EQ(read.GetDnCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TPipeDnItem &a = *pipe->GetDnItem(i);
        const TPipeDnItem &b = *read.GetDnItem(i);
        EXPECT_EQ(b.GetDnom(), a.GetDnom());
        EXPECT_EQ(b.GetDngInd(), a.GetDngInd());
        EXPECT_NEAR(b.GetDout(), a.GetDout(), 1e-12);
        EXPECT_NEAR(b.GetDins(), a.GetDins(), 1e-12);
        EXPECT_NEAR(b.GetWmaxCH(), a.GetWmaxCH(), 1e-12);
        // Compares only whether a price is defined, not its amount.
        EXPECT_EQ(b.GetItemPrice() == UndefReal, a.GetItemPrice() == UndefReal);
    }
    EXPECT_EQ(read.GetDnItem(0)->GetCatSymbol(), QStringLiteral("CU-15-1"));
    // Longer order numbers lose blanks, dashes and slashes, then are cut to 20 characters.
    EXPECT_EQ(read.GetDnItem(1)->GetCatSymbol(), QStringLiteral("CU1812HALBHARTROLLE"));
    // FullPipe does not set this field; the expected 0.016 is the bore of row 1.
    EXPECT_NEAR(read.GetDnItem(1)->GetD_WminCH(), 0.016, 1e-12);
}

// Reads of damaged files run from memory through the catalogue file hook.
class PipeDamagedFileTest : public PipeCatalogueFileTest {
protected:
    void SetUp() override
    {
        PipeCatalogueFileTest::SetUp();
        // The hook is global, so the previous one is kept for TearDown to put back.
        FSaved = CatalogueFileHooks().OpenStream;
        // The lambda reads Bytes at the moment of opening, so a test can change the buffer between
        // loads without setting the hook again.
        CatalogueFileHooks().OpenStream = [this](const QString &name, TFileVerInfo *info) {
            return OpenBytesAsFile(Bytes, name, info ? *info : PipeCatalogueVerInfo());
        };
    }
    // The hook captures this, so it has to be gone before the fixture is destroyed.
    void TearDown() override { CatalogueFileHooks().OpenStream = FSaved; }
    // Loads Bytes: true when it loaded; Kept receives the pipes read and the records skipped.
    bool Load(qint32 &kept)
    {
        TCat cat;
        const bool loaded = cat.LoadFromFile(QStringLiteral("Rury.pipe"), &PipeCatalogueVerInfo(), false, false);
        kept = cat.GetCount() + cat.GetItems().SkippedCount();
        for (qint32 i = 0; i < cat.GetCount(); ++i)
            if (auto *pipe = dynamic_cast<TCatPipeItem *>(cat.GetCatItem(i))) {
                // Pipes that did load are also put to use, so that damaged values reach the
                // calculation and the text building. The results are ignored.
                pipe->SetOwnerCat(&cat);
                pipe->UnitPressureLoss(0, 1e-4, 60, pipe->GetK(), 0);
                pipe->GetDnText(1, true);
            }
        return loaded;
    }
    QByteArray Bytes;

private:
    std::function<std::unique_ptr<TObjectStream>(const QString &, TFileVerInfo *)> FSaved;
};

TEST_F(PipeDamagedFileTest, CutOrChangedFilesNeverCrash)
{
    TErrorsWriter writer;
    // Declared after the writer, so it is destroyed first and never outlives the object it points
    // to.
    TErrorsWriterScope scope(&writer);
    const QByteArray whole = WrittenFile(FullPipe(), Path(QStringLiteral("Rury.pipe")));
    qint32 kept = 0;
    Bytes = whole;
    // Without this baseline the loops below could pass simply because nothing loads.
    ASSERT_TRUE(Load(kept));
    ASSERT_EQ(kept, 1);
    // Covers every length from the empty file to one byte short of the whole.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        Bytes = whole.left(n);
        // A cut file is refused whole or its record is kept for writing back.
        if (Load(kept))
            EXPECT_LE(kept, 1) << n;
    }
    int skipped = 0;
    for (qsizetype at = 0; at < whole.size(); ++at) {
        for (char value : {char(0xFF), char(0x00)}) {
            Bytes = whole;
            // The byte already has this value, so the file would be undamaged.
            if (Bytes[at] == value)
                continue;
            Bytes[at] = value;
            // Load must come first in the condition because it sets kept. The count covers loads
            // that end with one record, whether read as a pipe or skipped.
            if (Load(kept) && kept == 1)
                ++skipped;
        }
    }
    EXPECT_GT(skipped, 0);
}

TEST_F(PipeDamagedFileTest, AHugeRowCountIsRefusedBeforeAllocating)
{
    const QByteArray whole = WrittenFile(FullPipe(), Path(QStringLiteral("Rury.pipe")));
    const qsizetype at = whole.indexOf(Hex("5A 5A 5A 5A 02 00 00 00"));
    ASSERT_GT(at, 0);
    // Two huge counts, a negative one, and 3, just one more than the rows present. At 143 bytes
    // for a row with empty texts, 0x10000000 rows would take about 38 GB.
    for (qint32 count : {0x10000000, 0x7FFFFFFF, -1, 3}) {
        SCOPED_TRACE(count);
        Bytes = whole;
        Bytes.replace(at + 4, 4, reinterpret_cast<const char *>(&count), 4);
        // Created before the load so that it covers the load's allocations, which must each stay
        // below 1 MiB.
        TLargestAllocation largest;
        TCat cat;
        // The file as a whole still loads; only the record with the bad count is set aside as
        // skipped.
        ASSERT_TRUE(cat.LoadFromFile(QStringLiteral("Rury.pipe"), &PipeCatalogueVerInfo(), false, false));
        EXPECT_EQ(cat.GetCount(), 0);
        EXPECT_EQ(cat.GetItems().SkippedCount(), 1);
        if (TLargestAllocation::Available())
            EXPECT_LT(largest.Largest(), size_t(1) << 20);
    }
}

TEST_F(PipeDamagedFileTest, SixteenBitRowCountsAreCheckedAgainstTheRowSize)
{
    auto pipe = MakePipe(2, {{16, 0.016, 0.012}, {20, 0.020, 0.016}});
    TObjectStream stream;
    stream.SetTextWidth(false);
    pipe->Store16(stream);
    QByteArray bytes = stream.MemoryData();
    const qsizetype at = bytes.indexOf(Hex("02 00 02 00 37 00"));
    ASSERT_GT(at, 0);
    // A header that claims an item size of 0 still cannot make room for rows that are not there.
    bytes.replace(at, 6, Hex("FF 7F FF 7F 00 00"));
    auto in = StreamOf(bytes);
    in->SetTextWidth(false);
    TCatPipeItem read;
    // Load16 is called on the pipe directly, with no catalogue around it to skip the record, so
    // the exception reaches the caller.
    EXPECT_THROW(read.Load16(*in), EObjectStream);
}

} // namespace
