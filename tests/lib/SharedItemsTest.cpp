#include "TestSupport.h"

#include "lib/ObjectStream.h"
#include "lib/SharedItems.h"
#include "lib/StreamErrors.h"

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
