/*
 * Checks how catalogues are written to and read from files and streams, down to single bytes. The
 * helpers build files in several forms (plain, compressed, 8-bit, 16-bit), and the tests load,
 * patch, cut or rewrite them. They rest on one layout: a header, three numbers starting with the
 * count, then records that each begin with their absolute end position. That position lets a
 * reader step over a record it cannot read, and such a record is kept and written back. The
 * fixture collects message boxes, so a test can tell a silent result from a reported one.
 */
#include "CatRecordItems.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/IndCatItem.h"
#include "lib/streams/ByteStreams.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "MessageCapture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <memory>

namespace {

TFileVerInfo &TestCatInfo()
{
    static TFileVerInfo info({QStringLiteral("ZRGTESTCAT10")});
    return info;
}

// Returns a bare heap object: callers pass it to AddItem or Insert, or hold it in a unique_ptr.
// Type 2 is the value FileLayout reads back as the type word.
TTestProductItem *Product(const QString &symbol, const QString &description = {})
{
    auto *item = new TTestProductItem;
    item->SetTyp(2);
    item->SetSymbol(symbol);
    item->SetDescription(description);
    item->SetProducer("Werk");
    return item;
}

QStringList SymbolsOf(const TCustomCat &cat)
{
    QStringList symbols;
    for (qint32 i = 0; i < cat.GetCount(); ++i)
        symbols << cat.GetCatItem(i)->GetSymbol();
    return symbols;
}

// A file that cannot be opened gives the same empty result as an empty file, so callers that need
// the file must check its content.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the calling test. The file is closed when the
// function returns, so the bytes are written out before the test loads them.
void WriteAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

class CatCollectionTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // Loading creates items from the class code in each record, so the test classes must be
        // known before any test reads a file.
        RegisterCatRecordItems();
    }

    // A catalogue file of the given symbols.
    QString StoreCatalogue(const QString &name, const QStringList &symbols)
    {
        const QString path = Path(name);
        TCat cat;
        for (const QString &s : symbols)
            cat.AddItem(Product(s, "Beschreibung von " + s), true);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a path.
        EXPECT_TRUE(cat.StoreToFile(path, &TestCatInfo(), true));
        return path;
    }
    // The position behind the file header.
    static qint64 HeaderSize(const QString &path)
    {
        // Opening with the descriptor consumes the header, so the position right after it is where
        // the count begins.
        auto stream = TObjectStream::CreateFile(0, path, &TestCatInfo(), fmOpenRead);
        return stream->GetPosition();
    }

    QList<QPair<qint64, QVariantList>> Boxes;
    // Declared after Boxes and so destroyed before it: the handler never outlives the list it
    // appends to.
    TBoxCapture FBoxCapture{[this](qint64 number, const QVariantList &args) {
        Boxes.append({number, args});
    }};
};

} // namespace

TEST_F(CatCollectionTest, FileLayout)
{
    const QString path = StoreCatalogue("rohre.pipe", {"B", "A"});
    auto stream = TObjectStream::CreateFile(0, path, &TestCatInfo(), fmOpenRead);
    EXPECT_EQ(stream->ReadInteger(), 2) << "Count";
    EXPECT_GE(stream->ReadInteger(), 2) << "Capacity";
    EXPECT_EQ(stream->ReadInteger(), 10);
    QStringList symbols;
    for (int i = 0; i < 2; ++i) {
        const qint64 start = stream->GetPosition();
        // The end is an absolute position in the file, not a length. It counts its own four bytes,
        // so even an empty record would end at start + 4.
        const qint64 end = stream->ReadInteger();
        EXPECT_GT(end, start + 4);
        EXPECT_EQ(quint32(stream->ReadInteger()), KTestProductItemCode);
        EXPECT_EQ(stream->ReadWord(), 2) << "type word";
        EXPECT_EQ(stream->ReadCardinal(), quint32(cfVisible));
        stream->ReadDouble();
        symbols << stream->ReadString();
        // The description and producer are left unread; jumping to the end reaches the next record
        // whatever fields remain.
        stream->SetPosition(end);
    }
    EXPECT_EQ(symbols, QStringList({"A", "B"})) << "collection order";
    EXPECT_EQ(stream->GetPosition(), stream->GetSize());
}

TEST_F(CatCollectionTest, EmptyCatalogueKeepsItsStoredCapacity)
{
    const QString path = StoreCatalogue("leer.cat", {});
    TCatCollection items;
    ASSERT_TRUE(items.LoadFromFile(path, nullptr, true, true, &TestCatInfo()));
    EXPECT_EQ(items.Count(), 0);
    TCatCollection blank;
    // A name of blanks counts as a successful load of nothing: no box appears and the capacity is
    // 20.
    EXPECT_TRUE(blank.LoadFromFile("  ", nullptr, true, true, &TestCatInfo()));
    EXPECT_EQ(blank.Capacity(), 20);
    EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(CatCollectionTest, SkippedRecordsAreReportedAndWrittenBack)
{
    const QString path = StoreCatalogue("mix.cat", {"A", "C"});
    // A record of a class this program does not know, between the two.
    QByteArray data = ReadAll(path);
    const qint64 header = HeaderSize(path);
    TObjectStream patch(std::make_unique<TMemoryStream>(data), true);
    patch.SetPosition(header);
    const qint32 count = patch.ReadInteger();
    ASSERT_EQ(count, 2);
    // Twelve bytes skip the three leading numbers. The first record's end, read next, is also the
    // place where the second record begins and where the new one goes in.
    patch.SetPosition(header + 12);
    const qint32 firstEnd = patch.ReadInteger();
    const QByteArray unknown = QByteArray::fromHex("3f420f00") + QByteArray("FREMDER-DATENSATZ");
    QByteArray record;
    // The end covers the four bytes of the end field and the 21 bytes of content (4 of class code,
    // 17 of text), so the inserted record takes 25 bytes in all.
    const qint32 end = firstEnd + 4 + unknown.size();
    record.append(reinterpret_cast<const char *>(&end), 4);
    record.append(unknown);
    // Shift the second record's end position by the inserted bytes.
    QByteArray rest = data.mid(firstEnd);
    qint32 secondEnd;
    memcpy(&secondEnd, rest.constData(), 4);
    // End positions are absolute, so the record pushed back by 25 bytes must name an end 25
    // higher; otherwise the reader would land inside it.
    secondEnd += record.size();
    memcpy(rest.data(), &secondEnd, 4);
    data = data.left(firstEnd) + record + rest;
    const qint32 three = 3;
    memcpy(data.data() + header, &three, 4);
    WriteAll(path, data);

    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(path, &TestCatInfo(), true, true));
    EXPECT_EQ(SymbolsOf(cat), QStringList({"A", "C"}));
    EXPECT_EQ(cat.GetItems().SkippedCount(), 1);
    // A skipped record does not make the load fail and raises no box; the catalogue tells of it
    // through SkippedCount.
    EXPECT_TRUE(Boxes.isEmpty());

    ASSERT_TRUE(cat.StoreToFile(path, &TestCatInfo(), true));
    EXPECT_TRUE(ReadAll(path).contains(unknown)) << "the record's bytes are kept";
    TCat again;
    ASSERT_TRUE(again.LoadFromFile(path, &TestCatInfo(), true, true));
    EXPECT_EQ(SymbolsOf(again), QStringList({"A", "C"}));
    EXPECT_EQ(again.GetItems().SkippedCount(), 1);
}

namespace {

// The record of a class this program does not know.
const QByteArray &UnknownRecord()
{
    static const QByteArray bytes = QByteArray::fromHex("3f420f00") + QByteArray("FREMDER-DATENSATZ");
    return bytes;
}

// A catalogue file of A, a record of an unknown class and C, written in the given form.
void WriteMixedFile(const QString &path, bool compressed, bool unicode, bool withUnknown = true)
{
    auto s = TObjectStream::CreateFileEx(0, path, &TestCatInfo(), fmCreate, compressed, unicode, false);
    const qint32 count = withUnknown ? 3 : 2;
    s->WriteInteger(count);
    s->WriteInteger(count);
    s->WriteInteger(10);
    auto record = [&](const QByteArray &bytes) {
        // The size is known here, so the end can be computed ahead of the bytes: a record at
        // position 100 with 21 bytes of content gets the end 125. No seeking back is needed,
        // unlike in WriteSixteenBitFile.
        s->WriteInteger(qint32(s->GetPosition() + 4 + bytes.size()));
        s->Write(bytes.constData(), bytes.size());
    };
    auto item = [&](const QString &symbol) {
        TObjectStream buffer;
        // The object's bytes are copied raw into the file, so the buffer must use the file's text
        // width or the strings would not be readable there.
        buffer.SetTextWidth(unicode);
        std::unique_ptr<TTestProductItem> product(Product(symbol, "Text " + symbol));
        buffer.WriteObject(product.get());
        record(buffer.MemoryData());
    };
    item("A");
    if (withUnknown)
        record(UnknownRecord());
    item("C");
    s->Close();
}

// The records of a catalogue file (the objects' bytes, each found through its end position) and its
// stored capacity.
QByteArrayList RecordsOf(const QString &path)
{
    bool compressed = false;
    // The same arguments open all the forms WriteMixedFile makes; compressed files yield their
    // records in plain form, which is why they can be compared byte by byte.
    auto s = TObjectStream::CreateFileEx(0, path, &TestCatInfo(), fmOpenRead, compressed, true, false);
    const qint32 count = s->ReadInteger();
    // Entry 0 is the capacity, so the records start at 1: A, the unknown record at 2, then C,
    // which gives the four entries the test expects.
    QByteArrayList records{QByteArray::number(s->ReadInteger())};
    s->ReadInteger();
    for (qint32 i = 0; i < count; ++i) {
        const qint64 start = s->GetPosition();
        // start is taken before the end field is read, so end - start - 4 is the content alone:
        // 125 - 100 - 4 = 21 bytes.
        records.append(s->ReadBytes(s->ReadInteger() - start - 4));
    }
    s->Close();
    return records;
}

} // namespace

// A record that cannot be read keeps its bytes and its place, whether its file was compressed or
// 8-bit, and also when the catalogue is stored with the other text width asked for.
TEST_F(CatCollectionTest, SkippedRecordsKeepTheirBytesAndTheirPlace)
{
    struct Case {
        const char *name;
        bool compressed, unicode;
    };
    for (const Case &c : {Case{"plain", false, true}, Case{"compressed", true, true}, Case{"8-bit", false, false},
                          Case{"compressed 8-bit", true, false}}) {
        SCOPED_TRACE(c.name);
        const QString path = Path("gemischt.cat");
        WriteMixedFile(path, c.compressed, c.unicode);
        const QByteArrayList original = RecordsOf(path);
        ASSERT_EQ(original.size(), 4);
        ASSERT_EQ(original[2], UnknownRecord());
        TCat cat;
        ASSERT_TRUE(cat.LoadFromFile(path, &TestCatInfo(), true, true));
        EXPECT_EQ(SymbolsOf(cat), QStringList({"A", "C"}));
        EXPECT_EQ(cat.GetItems().SkippedCount(), 1);
        // The kept bytes fit only the text width they were written in, so the file keeps that
        // width even when the other is asked for. Comparing all the records also proves that A and
        // C were not rewritten in another width.
        for (bool unicode : {true, false}) {
            const QString stored = Path("gespeichert.cat");
            ASSERT_TRUE(cat.StoreToFile(stored, &TestCatInfo(), unicode));
            EXPECT_EQ(RecordsOf(stored), original) << "stored with unicode " << unicode;
            TCat again;
            ASSERT_TRUE(again.LoadFromFile(stored, &TestCatInfo(), true, true));
            EXPECT_EQ(SymbolsOf(again), QStringList({"A", "C"}));
            EXPECT_EQ(again.GetItems().SkippedCount(), 1);
        }
        // A stream of the other text width cannot take the kept record: nothing is written.
        TObjectStream other;
        other.SetTextWidth(!c.unicode);
        EXPECT_THROW(cat.StoreToStream(other), EObjectStream);
        EXPECT_EQ(other.GetSize(), 0);
    }
    EXPECT_TRUE(Boxes.isEmpty());
}

// Closing the decompressing stream checks the end of the data, also when the stream is kept open.
TEST_F(CatCollectionTest, CompressedFileCutAtItsEndFailsAlsoWithTheStreamKeptOpen)
{
    const QString source = Path("ganz.cat");
    WriteMixedFile(source, true, true, false);
    const QByteArray data = ReadAll(source);
    for (bool keepOpen : {false, true}) {
        TCatCollection whole;
        whole.SetKeepStreamOpen(keepOpen);
        EXPECT_TRUE(whole.LoadFromFile(source, nullptr, true, false, &TestCatInfo())) << keepOpen;
        EXPECT_EQ(whole.Count(), 2);
        // Only the last one to four bytes go missing, so the damage lies at the very end of the
        // compressed data. A failed load must still leave the collection empty.
        for (int cut = 1; cut <= 4; ++cut) {
            const QString path = Path("abgeschnitten.cat");
            WriteAll(path, data.left(data.size() - cut));
            TCatCollection items;
            items.SetKeepStreamOpen(keepOpen);
            EXPECT_FALSE(items.LoadFromFile(path, nullptr, true, false, &TestCatInfo())) << keepOpen << " cut " << cut;
            EXPECT_EQ(items.Count(), 0);
        }
    }
}

// Stored counts belong to the loaders' error family, and where the length of the data is unknown
// they are not trusted with memory.
TEST_F(CatCollectionTest, StoredCountsAreCheckedBeforeAnythingIsAllocated)
{
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        for (qint32 count : {-1, 10000000}) {
            TObjectStream s;
            s.SetCompression(compressed);
            s.WriteInteger(count);
            s.WriteInteger(count);
            s.WriteInteger(10);
            // Compression is switched off to finish the compressed part before its bytes are taken
            // from memory.
            s.SetCompression(false);
            TObjectStream in(std::make_unique<TMemoryStream>(s.MemoryData()), true);
            in.SetDecompression(compressed);
            TCatCollection items;
            EXPECT_THROW(items.LoadFromStream(in), EStreamError) << count;
            // Ten million items are announced with none behind them. The load has to fail without
            // reserving room for them, so the capacity may not have grown past 1024.
            EXPECT_LE(items.Capacity(), 1024) << count;
        }
    }
}

TEST_F(CatCollectionTest, DamagedFilesNeverCrashOrHang)
{
    const QString source = StoreCatalogue("quelle.cat", {"A1", "B2", "C3"});
    const QByteArray data = ReadAll(source);
    const qint64 header = HeaderSize(source);
    const QString path = Path("kaputt.cat");
    auto check = [&](const QByteArray &bytes, const char *what, int at) {
        WriteAll(path, bytes);
        TCat cat;
        const bool ok = cat.LoadFromFile(path, &TestCatInfo(), true, false);
        if (ok)
            EXPECT_LE(cat.GetCount() + cat.GetItems().SkippedCount(), 3) << what << " " << at;
        else
            EXPECT_EQ(cat.GetCount(), 0) << what << " " << at << ": a failed read keeps nothing";
    };
    // Starts at zero bytes, so the header is cut at every place as well. Here either outcome is
    // accepted as long as the counts agree with it.
    for (int cut = 0; cut < data.size(); ++cut)
        check(data.left(cut), "cut at", cut);
    // A truncated file fails every time once the header is whole.
    for (int cut = int(header); cut < data.size(); ++cut) {
        WriteAll(path, data.left(cut));
        TCat cat;
        EXPECT_FALSE(cat.LoadFromFile(path, &TestCatInfo(), true, false)) << cut;
        EXPECT_TRUE(cat.GetLoadFailed());
    }
    // The fixed seed gives the same damage on every run, so a round number in a failure message
    // can be reproduced.
    QRandomGenerator random(4711);
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = data;
        for (int n = 0; n < 3; ++n) {
            // Changes fall behind the header only, so the file is still recognised and the damage
            // reaches the counts and records. A new byte may happen to equal the old one.
            const int at = int(header) + random.bounded(int(data.size() - header));
            bytes[at] = char(random.bounded(256));
        }
        check(bytes, "changed round", round);
    }
}

TEST_F(CatCollectionTest, FailedLoadIsNeverStored)
{
    const QString path = StoreCatalogue("fest.cat", {"A", "B"});
    QByteArray data = ReadAll(path);
    WriteAll(path, data.left(data.size() - 3));
    const QByteArray damaged = ReadAll(path);
    TCat cat;
    EXPECT_FALSE(cat.LoadFromFile(path, &TestCatInfo(), true, true));
    ASSERT_EQ(Boxes.size(), 1);
    // Only the low 16 bits of the number are compared; whatever stands above them is masked off.
    EXPECT_EQ(Boxes[0].first & 0xFFFF, 3217);
    // The catalogue is empty after the failed load, so storing it would replace a damaged file,
    // which still holds data, with nothing.
    EXPECT_FALSE(cat.StoreToFile(path, &TestCatInfo(), true));
    EXPECT_EQ(ReadAll(path), damaged) << "the file is left as it was";
}

TEST_F(CatCollectionTest, CompressingStreamsGetRealEndPositions)
{
    TCatCollection items;
    items.Insert(Product("A"));
    items.Insert(Product("B"));
    TObjectStream out;
    // The plain number puts the compressed part at offset 4, so its end positions are tested away
    // from the start of the stream.
    out.WriteInteger(7);
    out.SetCompression(true);
    items.Store(out);
    out.SetCompression(false);
    const QByteArray data = out.MemoryData();

    TObjectStream in(std::make_unique<TMemoryStream>(data), true);
    EXPECT_EQ(in.ReadInteger(), 7);
    in.SetDecompression(true);
    TCatCollection read;
    read.LoadFromStream(in);
    ASSERT_EQ(read.Count(), 2);
    // B can be reached only if the end position of A's record is right, since the reader goes by
    // it.
    EXPECT_EQ(read.ItemAs<TCatItem>(1)->GetSymbol(), "B");
    EXPECT_EQ(read.SkippedCount(), 0);
}

TEST_F(CatCollectionTest, EndPositionsOutsideTheRecordAreRefused)
{
    struct Case {
        const char *name;
        qint32 end; // relative to the record's start; 0x7FFFFFFF: far beyond
    };
    for (const Case &c : {Case{"at its own start", 0}, Case{"inside its end field", 4}, Case{"beyond the data", 0x7FFFFFFF}}) {
        TObjectStream s;
        s.WriteInteger(1);
        s.WriteInteger(1);
        s.WriteInteger(10);
        const qint64 start = s.GetPosition();
        // Three numbers of four bytes put the record at 12, so the ends tried are 12, 16 and
        // 0x7FFFFFFF. The last is written as it is, because adding the start would overflow 32
        // bits.
        s.WriteInteger(c.end == 0x7FFFFFFF ? c.end : qint32(start + c.end));
        std::unique_ptr<TTestProductItem> item(Product("A"));
        s.WriteObject(item.get());
        s.SetPosition(0);
        TCatCollection read;
        // A try block instead of EXPECT_THROW, because the cause carried by the exception is
        // checked too.
        try {
            read.LoadFromStream(s);
            ADD_FAILURE() << c.name;
        } catch (const EObjectStream &e) {
            EXPECT_EQ(e.Cause(), osBadPosition) << c.name;
        }
    }
}

namespace {
// A 16-bit catalogue file of ERST, a record of an unknown short code and DRITT.
void WriteSixteenBitFile(const QString &path, TFileVerInfo &info)
{
    bool compressed = false;
    auto s = TObjectStream::CreateFileEx(0, path, &info, fmCreate, compressed, false, false);
    // This form stores its three leading numbers as 16-bit words, while the record ends stay 32
    // bits wide.
    s->WriteWord(3);
    s->WriteWord(3);
    s->WriteWord(10);
    auto record = [&](qint16 code, const QString &symbol) {
        const qint64 start = s->GetPosition();
        // The end is not known yet, so a zero holds its place; after the strings the stream goes
        // back, fills it in and returns to the end for the next record.
        s->WriteInteger(0);
        s->WriteInt16(code);
        s->WriteWord(4);
        s->WriteString(symbol);
        s->WriteString("Text");
        s->WriteString("Werk");
        const qint64 end = s->GetPosition();
        s->SetPosition(start);
        s->WriteInteger(qint32(end));
        s->SetPosition(end);
    };
    record(qint16(KTestProducerItemCode), "ERST");
    // Only the code is unknown; the fields have the same shape as in the other two records, which
    // is why the index reader can still read the symbol FALSCH.
    record(12345, "FALSCH");
    record(qint16(KTestProducerItemCode), "DRITT");
    s->Close();
}
} // namespace

TEST_F(CatCollectionTest, SixteenBitFilesSkipFailedRecords)
{
    TFileVerInfo info({QStringLiteral("ZRGTEST16B10")}, false);
    const QString path = Path("alt.cat");
    WriteSixteenBitFile(path, info);
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile16(path, &info, false, true));
    EXPECT_EQ(SymbolsOf(cat), QStringList({"ERST", "DRITT"}));
    // The index reader keeps the leading fields of every record, whatever its class.
    TIndCat index;
    ASSERT_TRUE(index.GetItems().LoadIndexFromFile16(path, nullptr, false, false, &info));
    EXPECT_EQ(index.GetItems().Count(), 3);
}


// A descriptor that carries the older format's descriptor lets the load choose the 16-bit reader
// by the file's signature; the 16-bit form is written back through streams with its kept record.
TEST_F(CatCollectionTest, OlderFormatFilesAreChosenByTheirSignature)
{
    TFileVerInfo info16({QStringLiteral("ZRGTEST16B10")}, false);
    TFileVerInfo current({QStringLiteral("ZRGTESTCAT10")});
    const QString path = Path("alt16.cat");
    WriteSixteenBitFile(path, info16);

    TCat without;
    EXPECT_FALSE(without.LoadFromFile(path, &current, false, false)) << "no older-format descriptor";
    // From here on the same descriptor accepts both signatures, and GetLoaded16 tells which reader
    // was used.
    current.SetOlderFormat(&info16);
    TCat cat;
    ASSERT_TRUE(cat.LoadFromFile(path, &current, false, true));
    EXPECT_TRUE(cat.GetLoaded16());
    EXPECT_EQ(SymbolsOf(cat), QStringList({"ERST", "DRITT"}));
    EXPECT_EQ(cat.GetItems().SkippedCount(), 1);
    TCat newer;
    ASSERT_TRUE(newer.LoadFromFile(StoreCatalogue("neu.cat", {"N"}), &current, true, true));
    EXPECT_FALSE(newer.GetLoaded16()) << "a file of the current format";
    EXPECT_EQ(SymbolsOf(newer), QStringList{"N"});

    // The current form cannot take the kept 16-bit record: the file is not written.
    EXPECT_FALSE(cat.StoreToFile(Path("neu16.cat"), &current, false));
    ASSERT_EQ(Boxes.size(), 1);
    // The number is compared in full here: 68754 is 0x10000 + 3218.
    EXPECT_EQ(Boxes[0].first, 68754);
    EXPECT_FALSE(QFile::exists(Path("neu16.cat")));

    // The 16-bit form through a stream keeps it in its place.
    const QString again = Path("wieder16.cat");
    {
        bool compressed = false;
        auto s = TObjectStream::CreateFileEx(0, again, &info16, fmCreate, compressed, false, false);
        cat.StoreToStream16(*s);
        s->Close();
    }
    TCat reread;
    ASSERT_TRUE(reread.LoadFromFile(again, &current, false, true));
    EXPECT_EQ(SymbolsOf(reread), QStringList({"ERST", "DRITT"}));
    EXPECT_EQ(reread.GetItems().SkippedCount(), 1);
    TIndCat index;
    ASSERT_TRUE(index.GetItems().LoadIndexFromFile16(again, nullptr, false, false, &info16));
    ASSERT_EQ(index.GetItems().Count(), 3);
    EXPECT_EQ(index.GetItems().ItemAs<TCatItem>(1)->GetSymbol(), "FALSCH") << "in its place";

    // Streams of the 16-bit form read back what they were given; a record that fails fails them.
    TCat plain;
    // Sorting would turn Z, Y into Y, Z and hide whether the stream keeps the order it was given.
    plain.SetSorted(false);
    plain.AddItem(Product("Z"), true);
    plain.AddItem(Product("Y"), true);
    TObjectStream stream;
    // The 16-bit form holds 8-bit text, so the stream is set to that width before anything is
    // stored.
    stream.SetTextWidth(false);
    plain.StoreToStream16(stream);
    stream.SetPosition(0);
    TCat back;
    back.SetSorted(false);
    back.LoadFromStream16(stream);
    EXPECT_TRUE(back.GetLoaded16());
    EXPECT_EQ(SymbolsOf(back), QStringList({"Z", "Y"}));
}

// The search over an index tells no match for an entry whose full item cannot be read any more.
TEST_F(CatCollectionTest, SearchOverAnIndexSkipsUnreadableFullItems)
{
    const QString path = StoreCatalogue("index.cat", {"ROHR", "VENTIL"});
    TIndCat index;
    ASSERT_TRUE(index.LoadFromFile(path, &TestCatInfo(), true, true));
    ASSERT_EQ(index.GetCount(), 2);
    EXPECT_TRUE(index.HasMatch("VENTIL", 0));
    const QByteArray data = ReadAll(path);
    // Keeps the three numbers (12 bytes) and two bytes of the first record's end position, so no
    // full item can be read, while the index in memory still has both entries.
    WriteAll(path, data.left(HeaderSize(path) + 14));
    // Starts as true, so that the false checked below can only come from the call.
    bool found = true;
    EXPECT_NO_THROW(found = index.HasMatch("VENTIL", 0));
    EXPECT_FALSE(found);
    EXPECT_NO_THROW(index.MarkMatches("VENTIL", 0));
    EXPECT_FALSE(index.GetCatItem(1)->GetOption(TCustomCat::KOptFound));
}

TEST_F(CatCollectionTest, WritingKeepsABackupAndNoTemporaryFile)
{
    const QString path = StoreCatalogue("x.pipe", {"ALT"});
    StoreCatalogue("x.pipe", {"NEU"});
    TCat current, backup;
    ASSERT_TRUE(current.LoadFromFile(path, &TestCatInfo(), true, true));
    // The backup's extension is a tilde and the first three letters of the old one: x.pipe becomes
    // x.~pip.
    ASSERT_TRUE(backup.LoadFromFile(Path("x.~pip"), &TestCatInfo(), true, true));
    EXPECT_EQ(SymbolsOf(current), QStringList{"NEU"});
    EXPECT_EQ(SymbolsOf(backup), QStringList{"ALT"});
    // QDir matches name filters without regard to case by default, so a leftover .tmp would be
    // found as well.
    EXPECT_TRUE(QDir(Dir.path()).entryList({"*.TMP"}, QDir::Files).isEmpty());
}

namespace {
QString Latin1Decoder(const char *data, qsizetype size) { return QString::fromLatin1(data, size); }
} // namespace

TEST_F(CatCollectionTest, EightBitFilesAreDecodedByTheirOwnStream)
{
    const QString path = Path("acht.cat");
    {
        TCat cat;
        // In code page 1250 the letter ą is the byte B9, which Latin-1 reads as U+00B9. The two
        // loads below therefore give different symbols from the same file.
        cat.AddItem(Product(QStringLiteral("Rura ą")), true);
        ASSERT_TRUE(cat.StoreToFile(path, &TestCatInfo(), false));
    }
    TCat plain;
    ASSERT_TRUE(plain.LoadFromFile(path, &TestCatInfo(), true, true));
    EXPECT_EQ(plain.GetCatItem(0)->GetSymbol(), QStringLiteral("Rura ą")) << "code page 1250 by default";

    // Minus one stands for not asked; the check at the end proves that the load called the hook.
    qint32 askedLanguage = -1;
    TCat other;
    {
        // The hooks are reached through a global function, so the replaced decoder is confined to
        // this block and to the one load in it.
        TScopedValue hooks(CatalogueFileHooks());
        CatalogueFileHooks().DecoderOfLanguage = [&](qint32 language) -> QString (*)(const char *, qsizetype) {
            askedLanguage = language;
            return &Latin1Decoder;
        };
        ASSERT_TRUE(other.LoadFromFile(path, &TestCatInfo(), true, true));
    }
    EXPECT_EQ(other.GetCatItem(0)->GetSymbol(), QStringLiteral("Rura \u00B9")) << "the language's code page";
    EXPECT_NE(askedLanguage, -1);
    TObjectStream fresh;
    EXPECT_EQ(fresh.AnsiDecoder(), nullptr) << "no switch outlives the stream";
}
