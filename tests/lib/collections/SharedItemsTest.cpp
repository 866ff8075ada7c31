#include "TestSupport.h"

#include "lib/collections/SharedItems.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"

namespace {

TEST(SharedItemsTest, StreamForms)
{
    struct Case {
        QByteArray data;
        QString name;
        const char *bytes;
    } cases[] = {
        {QByteArray(), QString(), "00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {QByteArray("\x01\x02", 2), QStringLiteral("a"), "02 00 00 00 01 02 01 00 61 00 00 00 00 00 00 00 F0 3F"},
    };
    for (const Case &c : cases) {
        TSharedBufferWithNameTimeDate buffer;
        buffer.SetData(c.data.constData(), c.data.size());
        buffer.SetName(c.name);
        if (!c.data.isEmpty())
            buffer.SetTimeStamp(1.0);
        TObjectStream s;
        buffer.Store(s);
        EXPECT_EQ(ToHex(s.MemoryData()), ToHex(Hex(c.bytes)));
        s.SetPosition(0);
        TSharedBufferWithNameTimeDate back;
        back.Load(s);
        EXPECT_EQ(back.Data(), c.data);
        EXPECT_EQ(back.IsNil(), c.data.isEmpty());
        EXPECT_EQ(back.Name(), c.name);
        EXPECT_EQ(s.BytesLeft(), 0);
    }
    TSharedBuffer empty;
    TObjectStream s;
    empty.Store(s);
    EXPECT_EQ(ToHex(s.MemoryData()), QStringLiteral("00 00 00 00"));
}

TEST(SharedItemsTest, StoredSizesAreCheckedBeforeAllocating)
{
    // A size beyond the data raises instead of allocating or leaving the stream out of step.
    TObjectStream huge(std::make_unique<TMemoryStream>(Hex("FF FF FF 7F 01 02")), true);
    TSharedBuffer buffer;
    try {
        buffer.Load(huge);
        FAIL();
    } catch (const EObjectStream &e) {
        EXPECT_EQ(e.Cause(), osTruncated);
    }
    EXPECT_TRUE(buffer.IsNil());
    // A negative size reads as no data and nothing more.
    TObjectStream negative(std::make_unique<TMemoryStream>(Hex("FE FF FF FF 07 00 00 00")), true);
    buffer.Load(negative);
    EXPECT_TRUE(buffer.IsNil());
    EXPECT_EQ(negative.ReadInteger(), 7);
}

// Where the bytes left are unknown (compressed data), a lying size is read in bounded pieces and
// fails with the stream error once the data end, instead of allocating the whole size first.
TEST(SharedItemsTest, StoredSizesOfCompressedDataAreReadInPieces)
{
    const struct {
        const char *What;
        QByteArray Bytes;
        QByteArray Data; // empty: the load fails
    } cases[] = {
        {"size beyond the data", Hex("FF FF FF 7F") + QByteArray(3000, 'x'), {}},
        {"size matches", Hex("B8 0B 00 00") + QByteArray(3000, 'y'), QByteArray(3000, 'y')},
    };
    for (const auto &c : cases) {
        auto *bytes = new TUnknownLengthStream(c.Bytes);
        TObjectStream stream(std::unique_ptr<TByteStream>(bytes), true);
        TSharedBuffer buffer;
        if (c.Data.isEmpty()) {
            const QString message = MessageOf<EObjectStream>([&] { buffer.Load(stream); });
            EXPECT_TRUE(message.startsWith(QStringLiteral("Unerwartetes Ende der Daten"))) << c.What;
            EXPECT_TRUE(buffer.IsNil()) << c.What;
        } else {
            buffer.Load(stream);
            EXPECT_EQ(buffer.Data(), c.Data) << c.What;
        }
        EXPECT_LE(bytes->LargestRead, TObjectStream::KReadPiece) << c.What;
    }

    // The same through a real compression layer.
    TObjectStream writer;
    writer.SetCompression(true);
    writer.WriteInteger(0x7FFFFFFF);
    writer.Write(QByteArray(5000, 'z').constData(), 5000);
    writer.SetCompression(false);
    TObjectStream reader(std::make_unique<TMemoryStream>(writer.MemoryData()), true);
    reader.SetDecompression(true);
    TSharedBuffer buffer;
    try {
        buffer.Load(reader);
        FAIL() << "no exception";
    } catch (const EObjectStream &e) {
        EXPECT_EQ(e.Cause(), osTruncated);
    }
}

TEST(SharedItemsTest, HoldersAndCopies)
{
    TSharedBufferWithName buffer;
    buffer.SetData("xyz", 3);
    buffer.SetName(QStringLiteral("Plan.jpg"));
    EXPECT_TRUE(buffer.IsEmpty());
    buffer.AddRef();
    EXPECT_FALSE(buffer.IsEmpty());
    // Copy into a buffer held by others: its count starts again at 0.
    TSharedBufferWithName target;
    target.AddRef();
    target.AddRef();
    TStreamableObject *t = &target;
    buffer.GetCopy(t);
    EXPECT_EQ(target.RefCount(), 0);
    EXPECT_EQ(target.Data(), QByteArray("xyz"));
    EXPECT_EQ(target.Name(), QStringLiteral("Plan.jpg"));
    // The last holder's release clears the buffer; another release keeps the count at 0.
    buffer.Release();
    EXPECT_TRUE(buffer.IsNil());
    EXPECT_TRUE(buffer.Name().isEmpty());
    buffer.Release();
    EXPECT_EQ(buffer.RefCount(), 0);
}

} // namespace
