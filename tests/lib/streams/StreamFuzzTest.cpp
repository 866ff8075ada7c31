/*
 * Feeds cut, altered and random data to the stream readers and checks that a failure shows up as
 * an EStreamError and as no other exception. Valid data is first written by the streams
 * themselves, then damaged and read again in the order in which it was written. Three kinds of
 * input are covered: files with and without compression, containers in a plain memory stream, and
 * clipboard blocks. Cuts must fail, while altered bytes may still read well, so for those only the
 * type of the exception counts. The generators have fixed seeds, so a reported round can be
 * repeated.
 */
#include "CollectionTestItems.h"
#include "StreamTestClasses.h"
#include "TestSupport.h"

#include "lib/collections/IntSets.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/collections/SharedItems.h"
#include "lib/collections/SortedCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/system/CustomClipboard.h"

#include <QFile>
#include <cstring>
#include <random>

namespace {

// Reads a whole file as the program would; any failure must be one of the program's exceptions.
void ReadFileOrRaise(const QString &name, TFileVerInfo &info)
{
    auto s = TObjectStream::CreateFile(0, name, &info, fmOpenRead);
    // ReadObject hands the object over to the caller, and nothing here needs it, so it is deleted
    // at once.
    for (int i = 0; i < 3; ++i)
        delete s->ReadObject();
    s->ReadString();
    s->ReadReal48();
    // Closing explicitly is part of the check, because an exception raised here still reaches the
    // caller.
    s->Close();
}

class StreamFuzzTest : public TempDirTest {
protected:
    // Objects in a stream are created through their registration, so both sets of classes must be
    // known before anything is read or written. This runs before every test of the fixture.
    void SetUp() override
    {
        RegisterStreamTestClasses();
        RegisterTestItems();
    }

    // Returns the bytes and also leaves them on disk as valid.dat, which ValidFilesReadBack opens
    // by name.
    QByteArray MakeValidFile(bool compressed)
    {
        const QString name = Path(QStringLiteral("valid.dat"));
        {
            // The inner scope ends the stream before the file is opened again for reading.
            auto s = TObjectStream::CreateFileEx(0, name, &Info, fmCreate, compressed, true, false);
            for (int k = 0; k < 3; ++k) {
                TTestNode node;
                node.Number = k;
                node.Text = QStringLiteral("Raum %1").arg(k);
                for (int i = 0; i < 4; ++i) {
                    auto *leaf = new TTestLeaf;
                    leaf->Value = i * 1.25;
                    leaf->Text = QStringLiteral("Heizkörper");
                    node.Children.push_back(leaf);
                }
                s->WriteObject(&node);
            }
            s->WriteString(QStringLiteral("Ende"));
            s->WriteReal48(-1e17);
            s->Close();
        }
        QFile f(name);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // Reading without an exception is as acceptable as an EStreamError, since a changed byte may
    // only alter a letter or a number. Any other exception is recorded with its round, and the run
    // goes on.
    void Feed(const QByteArray &data, const char *what, int round)
    {
        const QString name = Path(QStringLiteral("fuzz.dat"));
        {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(data);
        }
        try {
            ReadFileOrRaise(name, Info);
        } catch (const EStreamError &) {
            // a failure of the family that loaders catch is the expected outcome
        } catch (const std::exception &e) {
            ADD_FAILURE() << what << " round " << round << ": foreign exception " << e.what();
        }
    }

    // Shared by writing and reading, so that both sides agree on the version. Its first text is
    // repeated in the prefix that MutatedAndRandomFilesNeverCrash puts in front of random data.
    TFileVerInfo Info{{QStringLiteral("FUZZ----2.00"), QStringLiteral("FUZZ----1.00")}};
};

// The counterpart to the cut tests: if valid files failed as well, every EXPECT_THROW there would
// pass without proving anything.
TEST_F(StreamFuzzTest, ValidFilesReadBack)
{
    for (bool compressed : {false, true}) {
        MakeValidFile(compressed);
        EXPECT_NO_THROW(ReadFileOrRaise(Path(QStringLiteral("valid.dat")), Info)) << compressed;
    }
}

TEST_F(StreamFuzzTest, TruncatedFilesFailCleanly)
{
    for (bool compressed : {false, true}) {
        const QByteArray valid = MakeValidFile(compressed);
        // Every cut is found, also one inside the end of the compressed data or their checksum.
        const int end = int(valid.size());
        // Both ends are cut byte by byte and the middle in steps of 7 to save time. With 1000
        // bytes the lengths are 0 to 140, then 147, 154 and so on up to 994, then 995 to 999. The
        // full length is left out because it must not fail.
        for (int length = 0; length < end; length += (length < 140 || length > end - 12 ? 1 : 7)) {
            const QString name = Path(QStringLiteral("cut.dat"));
            {
                QFile f(name);
                f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                f.write(valid.left(length));
            }
            EXPECT_THROW(ReadFileOrRaise(name, Info), EStreamError) << "length " << length << " compressed " << compressed;
        }
    }
}

TEST_F(StreamFuzzTest, MutatedAndRandomFilesNeverCrash)
{
    std::mt19937 random(20261214);
    for (bool compressed : {false, true}) {
        const QByteArray valid = MakeValidFile(compressed);
        for (int round = 0; round < 400; ++round) {
            QByteArray data = valid;
            // One to six changes. They may hit the same place twice or write the value already
            // there, so a failure cannot be demanded.
            const int flips = 1 + int(random() % 6);
            for (int i = 0; i < flips; ++i) {
                // Past the header most of the time, so that the readers of the data are reached.
                const int from = (random() % 4 == 0) ? 0 : 112;
                // Needs a file longer than 112 bytes. With 500 bytes and from = 112 the position
                // lies between 112 and 499.
                const int pos = from + int(random() % quint32(data.size() - from));
                data[pos] = char(random());
            }
            Feed(data, "mutated", round);
        }
    }
    for (int round = 0; round < 200; ++round) {
        QByteArray data(int(random() % 300), '\0');
        for (auto &c : data)
            c = char(random());
        // Even rounds get a 24-byte beginning with a matching version text, so the random bytes
        // reach the code behind it; odd rounds are random from the first byte.
        if (round % 2 == 0)
            data.prepend(QByteArray("QXFILEVERINF" "FUZZ----2.00"));
        Feed(data, "random", round);
    }
}

// A compressed file of the foundation's containers: a shared buffer, an integer set with many
// blocks, a collection and a sorted collection of items.
void WriteContainers(TObjectStream &s)
{
    // ReadContainers must follow the same order. The stream is left open here, because one caller
    // still takes its bytes from memory afterwards.
    TSharedBufferWithNameTimeDate buffer;
    const QByteArray data(700, 'b');
    buffer.SetData(data.constData(), data.size());
    buffer.SetName(QStringLiteral("Grundriss"));
    buffer.Store(s);
    TIntSet set;
    // Values far apart and of both signs spread the set over many blocks, and UndefInt adds a
    // special one.
    for (qint32 v : {3, 300, -5, 70000, -900000, 123456789, UndefInt})
        set.Include(v);
    set.WriteData(s);
    TObjectCollection items;
    FillWithTags(items, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    items.Store(s);
    TCustomSortedBySymbolCollection sorted;
    FillWithTags(sorted, {QStringLiteral("Zulauf"), QStringLiteral("Ablauf"), QStringLiteral("Mischer")});
    sorted.Store(s);
}

// Loads into fresh containers, so partly read contents are released with them when an exception
// passes through. Unlike WriteContainers, it closes the stream itself, which makes failures on
// closing part of the result.
void ReadContainers(TObjectStream &s)
{
    TSharedBufferWithNameTimeDate buffer;
    buffer.Load(s);
    TIntSet set;
    set.ReadData(s);
    TObjectCollection items;
    items.Load(s);
    TCustomSortedBySymbolCollection sorted;
    sorted.Load(s);
    s.Close();
}

// The containers of the foundation, compressed: cut and mutated files fail with the stream
// family only, and every cut, also one in the last bytes, is found.
TEST_F(StreamFuzzTest, CompressedContainersFailCleanly)
{
    const QString name = Path(QStringLiteral("containers.dat"));
    {
        bool compressed = true;
        auto s = TObjectStream::CreateFileEx(0, name, &Info, fmCreate, compressed, true, false);
        WriteContainers(*s);
        s->Close();
    }
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray valid = f.readAll();
    f.close();
    // Goes through a real file, because the version check and the decompression belong to opening
    // one.
    auto readFile = [&](const QByteArray &data) {
        const QString fuzz = Path(QStringLiteral("fuzz.dat"));
        {
            QFile out(fuzz);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(data);
        }
        auto s = TObjectStream::CreateFile(0, fuzz, &Info, fmOpenRead);
        ReadContainers(*s);
    };
    // Shows first that the undamaged file is readable, without which the failures of the cuts
    // would mean nothing.
    EXPECT_NO_THROW(readFile(valid));
    for (int length = 0; length < valid.size(); length += (length < 140 || length > valid.size() - 12 ? 1 : 5))
        EXPECT_THROW(readFile(valid.left(length)), EStreamError) << "length " << length;

    std::mt19937 random(17);
    for (int round = 0; round < 600; ++round) {
        QByteArray data = valid;
        const int flips = 1 + int(random() % 4);
        for (int i = 0; i < flips; ++i) {
            // Leaves the first 112 bytes alone in every round, so that all changes go to the
            // container data.
            const int pos = 112 + int(random() % quint32(data.size() - 112));
            data[pos] = char(random());
        }
        try {
            readFile(data);
        } catch (const EStreamError &) {
        } catch (const std::exception &e) {
            ADD_FAILURE() << "round " << round << ": foreign exception " << e.what();
        }
    }
}

// Uncompressed stored sizes that lie (shared buffers, integer sets, collections) raise the stream
// error before anything of that size is allocated, at any place of the data.
TEST_F(StreamFuzzTest, LyingSizesInPlainDataFailCleanly)
{
    // Plain data in memory has no compression in front of it, so a changed count reaches the
    // containers directly.
    TObjectStream writer;
    WriteContainers(writer);
    const QByteArray valid = writer.MemoryData();
    std::mt19937 random(4);
    for (int round = 0; round < 400; ++round) {
        QByteArray data = valid;
        // A 32-bit value somewhere becomes large or negative.
        const int pos = int(random() % quint32(data.size() - 4));
        // Odd rounds give 0x7FFFFFF0 to 0x7FFFFFFE, close to the largest qint32, where adding to a
        // size would overflow. Even rounds give 0 down to -999999.
        const qint32 value = round % 2 ? qint32(0x7FFFFFF0 + int(random() % 15)) : -qint32(random() % 1000000);
        // The position need not be aligned for a 32-bit value, so it is copied bytewise. The
        // highest position is size - 5, which keeps the four bytes inside the data.
        std::memcpy(data.data() + pos, &value, 4);
        TObjectStream s(std::make_unique<TMemoryStream>(data), true);
        try {
            ReadContainers(s);
        } catch (const EStreamError &) {
        } catch (const std::exception &e) {
            ADD_FAILURE() << "round " << round << ": foreign exception " << e.what();
        }
    }
}

// The program's clipboard block, which any process may have put on the system clipboard: every
// cut, random changes and lying counts fail with the stream family or read, never anything else;
// a collection block cut anywhere fails, and a failed read leaves the data empty.
TEST_F(StreamFuzzTest, ClipboardBlocksFailCleanly)
{
    TCollectionClipboardData items(71900);
    FillWithTags(items.Items(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // An item with a child of its own makes the block contain nested objects beside the plain
    // tags.
    auto *node = new TTestNode;
    node->Children.push_back(new TTestLeaf);
    items.Add(node);
    TStreamClipboardData stream(71901);
    items.Items().Store(stream.Stream());
    // The order belongs to the loop below, which takes blocks[kind - 1]: first the collection's
    // block, then the stream's.
    const QByteArray blocks[] = {items.Block(), stream.Block()};

    // Returns true only when the data was read completely. A collection is complete after
    // ReadBlock; a stream block is merely taken over there, so its contents must also be loaded as
    // a collection before it counts.
    auto read = [](const QByteArray &block, qint32 kind, const char *what, int round) {
        std::unique_ptr<TCustomClipboardData> data;
        if (kind == TCollectionClipboardData::KKind)
            data = std::make_unique<TCollectionClipboardData>(71900);
        else
            data = std::make_unique<TStreamClipboardData>(71901);
        try {
            data->ReadBlock(block);
        } catch (const EStreamError &) {
            // The casts find out which kind was read. After a failure the holder must be empty, so
            // nobody can paste a half-read collection or stream.
            if (auto *c = dynamic_cast<TCollectionClipboardData *>(data.get()))
                EXPECT_EQ(c->Items().Count(), 0) << what << " " << round;
            if (auto *s = dynamic_cast<TStreamClipboardData *>(data.get()))
                EXPECT_EQ(s->Stream().GetSize(), 0) << what << " " << round;
            return false;
        } catch (const std::exception &e) {
            ADD_FAILURE() << what << " round " << round << ": foreign exception " << e.what();
            return false;
        }
        auto *s = dynamic_cast<TStreamClipboardData *>(data.get());
        if (!s)
            return true;
        // This is the paste step. A cut or a false count inside the stream may come to light only
        // here, and it has to stay within the stream family as well.
        try {
            TObjectCollection pasted;
            pasted.Load(s->Stream());
            return true;
        } catch (const EStreamError &) {
        } catch (const std::exception &e) {
            ADD_FAILURE() << what << " round " << round << ": foreign exception when pasting " << e.what();
        }
        return false;
    };

    for (qint32 kind : {1, 2}) {
        const QByteArray &valid = blocks[kind - 1];
        EXPECT_TRUE(read(valid, kind, "valid", 0));
        // Every length is tried without skipping. For the stream kind, false may come from
        // ReadBlock or from the paste.
        for (int length = 0; length < valid.size(); ++length)
            EXPECT_FALSE(read(valid.left(length), kind, "cut", length)) << "kind " << kind << " length " << length;
        // Each kind has its own sequence, with seed 86 or 87, and the rounds with lying counts
        // continue it.
        std::mt19937 random(85 + kind);
        for (int round = 0; round < 300; ++round) {
            QByteArray data = valid;
            const int flips = 1 + int(random() % 4);
            for (int i = 0; i < flips; ++i)
                data[int(random() % quint32(data.size()))] = char(random());
            // The result is ignored on purpose: changed bytes may still form a readable block, and
            // foreign exceptions are recorded inside the lambda.
            read(data, kind, "mutated", round);
        }
        for (int round = 0; round < 200; ++round) {
            QByteArray data = valid;
            // Starts at byte 50 and ends at size - 5 at most, so the four bytes fit. The block
            // must be longer than 54 bytes for the modulus to be valid.
            const int pos = 50 + int(random() % quint32(data.size() - 54));
            const qint32 value = round % 2 ? qint32(0x7FFFFFF0 + int(random() % 15)) : -qint32(random() % 1000000);
            std::memcpy(data.data() + pos, &value, 4);
            read(data, kind, "lying count", round);
        }
    }
}

} // namespace
