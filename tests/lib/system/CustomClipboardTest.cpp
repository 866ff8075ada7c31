/*
 * Checks the program's clipboard from both sides: the bytes it writes, and what it makes of blocks
 * arriving through the system clipboard. An arriving block is first announced, which gives a data
 * type, and its contents are read when GetData asks for them. The fixture registers the stream
 * classes and two data types and puts recognisable numbers into the version record. The clipboard
 * object is the program's own and outlives a test, so it is emptied after each one.
 */
#include "MessageCapture.h"
#include "StreamTestClasses.h"
#include "TestSupport.h"

#include "lib/streams/FileVerInfo.h"
#include "lib/streams/StreamErrors.h"
#include "lib/system/CustomClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>

namespace {

constexpr qint32 KRooms = 72001;
constexpr qint32 KValves = 72002;

// Copies the four bytes instead of casting the pointer, because an offset such as 50 is not a
// multiple of 4. The value is read in the machine's byte order, and offset + 4 must lie within the
// block, which is not checked here.
qint32 Int32At(const QByteArray &block, int offset)
{
    qint32 value = 0;
    std::memcpy(&value, block.constData() + offset, 4);
    return value;
}

// Puts a block on the system clipboard as another running copy of the program would.
void PlaceForeignBlock(const QByteArray &block)
{
    // setMimeData takes ownership of the object, so it is not deleted here.
    auto *mime = new QMimeData;
    mime->setData(TCustomClipboard::MimeType(), block);
    QGuiApplication::clipboard()->setMimeData(mime);
}

class CustomClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStreamTestClasses();
        FileHeaderValues().VersionRecord[0] = 2;
        FileHeaderValues().VersionRecord[12] = 77;
        Clipboard.RegisterFormat(KRooms, QStringLiteral("Räume"), QStringLiteral("Räume des Projekts"));
        // The hint stays empty so that a later test can see the caption used in its place.
        Clipboard.RegisterFormat(KValves, QStringLiteral("Ventile"), QString());
    }
    void TearDown() override
    {
        Clipboard.Clear();
        QGuiApplication::clipboard()->clear();
    }

    static TTestLeaf *Leaf(qint32 number, const QString &text)
    {
        auto *leaf = new TTestLeaf;
        leaf->Number = number;
        leaf->Text = text;
        return leaf;
    }

    // Members are initialised before SetUp runs, so this is given the version record as it was
    // before entries 0 and 12 are changed.
    TScopedValue<TVersionRecord> Version{FileHeaderValues().VersionRecord};
    // The program's own: the one that answers the system clipboard's announcements.
    TCustomClipboard &Clipboard = ProgramClipboard();
};

TEST_F(CustomClipboardTest, BlockLayoutOfBothKinds)
{
    TCollectionClipboardData items(KRooms);
    items.Add(Leaf(5, QStringLiteral("Küche")));
    const QByteArray block = items.Block();
    // The header takes 50 bytes: four integers at 0 to 12, the kind at 16, the data type at 20,
    // and from 24 thirteen version numbers of 2 bytes each, 24 + 26 = 50. The contents follow
    // without a gap.
    ASSERT_GE(block.size(), 50);
    for (int offset : {0, 4, 8, 12})
        EXPECT_EQ(Int32At(block, offset), 1) << offset;
    EXPECT_EQ(Int32At(block, 16), 1);
    EXPECT_EQ(Int32At(block, 20), KRooms);
    quint16 version[13];
    std::memcpy(version, block.constData() + 24, 26);
    EXPECT_EQ(version[0], 2);
    EXPECT_EQ(version[12], 77);
    EXPECT_EQ(block.mid(50), TCustomClipboard::CollectionBytes(items.Items())) << "the collection as it stores itself";
    EXPECT_EQ(Int32At(block, 50), 1) << "count first";

    TStreamClipboardData stream(KValves);
    stream.Stream().WriteString(QStringLiteral("DN 15"));
    stream.Stream().WriteInteger(0);
    const QByteArray streamBlock = stream.Block();
    // Kind 2 marks a stream, where the collection above has kind 1; the rest of the header has the
    // same layout.
    EXPECT_EQ(Int32At(streamBlock, 16), 2);
    EXPECT_EQ(Int32At(streamBlock, 20), KValves);
    EXPECT_EQ(streamBlock.mid(50), stream.Stream().MemoryData()) << "exactly the stream's bytes, no padding";
}

TEST_F(CustomClipboardTest, ForeignBlocksSurviveAnnouncementAndRead)
{
    TCollectionClipboardData items(KRooms);
    items.Add(Leaf(1, QStringLiteral("Bad")));
    items.Add(Leaf(2, QStringLiteral("Flur")));
    TStreamClipboardData stream(KValves);
    stream.Stream().WriteString(QStringLiteral("Thermostatventil"));
    stream.Stream().WriteInteger(0); // zero bytes at the end belong to the data

    PlaceForeignBlock(items.Block());
    ASSERT_EQ(Clipboard.CurrentDataType(), KRooms) << "announced without reading";
    auto *read = dynamic_cast<TCollectionClipboardData *>(Clipboard.GetData());
    ASSERT_NE(read, nullptr);
    // GetData has read the contents on demand by now, so the flag is down.
    EXPECT_FALSE(read->NotRead);
    ASSERT_EQ(read->Items().Count(), 2);
    EXPECT_EQ(static_cast<TTestLeaf *>(read->Items().At(0))->Text, "Bad");
    EXPECT_EQ(static_cast<TTestLeaf *>(read->Items().At(1))->Number, 2);
    EXPECT_EQ(Clipboard.GetData(), read) << "read once";

    PlaceForeignBlock(stream.Block());
    auto *readStream = dynamic_cast<TStreamClipboardData *>(Clipboard.GetData());
    ASSERT_NE(readStream, nullptr);
    EXPECT_EQ(readStream->DataType(), KValves);
    EXPECT_EQ(readStream->Stream().MemoryData(), stream.Stream().MemoryData());
    EXPECT_EQ(readStream->Stream().VersionRecord()[12], 77) << "read in the writer's version";
    EXPECT_EQ(readStream->Stream().ReadString(), "Thermostatventil");
    EXPECT_EQ(readStream->Stream().ReadInteger(), 0);
}

TEST_F(CustomClipboardTest, OwnCopyStaysTheSameObjectAndIsWrittenOnce)
{
    int changes = 0;
    QObject watch;
    // watch is the context of the connection, so its destruction ends it. It is declared after
    // changes and therefore destroyed first, and the lambda cannot reach a counter that is gone.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &watch, [&] { ++changes; });
    auto *data = new TCollectionClipboardData(KRooms);
    data->Add(Leaf(3, QStringLiteral("Diele")));
    Clipboard.SetData(data);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Clipboard.GetData(), data) << "its own announcement does not replace the object";
    Clipboard.SetData(data);
    // This wraps the object the clipboard already holds in another owner. SetData has to recognise
    // it by its address and keep it alive, since data is still used below.
    Clipboard.SetData(std::unique_ptr<TCustomClipboardData>(Clipboard.GetData()));
    EXPECT_EQ(changes, 1) << "the same object again is not written again";
    EXPECT_EQ(Clipboard.GetData(), data);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->data(TCustomClipboard::MimeType()), data->Block());
    // The caption goes along as plain text, so a program that does not know the block's format can
    // still paste something.
    EXPECT_EQ(mime->text(), "Räume");
}

TEST_F(CustomClipboardTest, BadBlocksLeaveTheClipboardEmpty)
{
    TCollectionClipboardData items(KRooms);
    items.Add(Leaf(1, QStringLiteral("Bad")));
    const QByteArray good = items.Block();
    QByteArray kind3 = good;
    // On a little-endian machine byte 16 is the low byte of the kind, so this turns kind 1 into 3
    // and leaves the rest of the block intact.
    kind3[16] = 3;
    QByteArray lyingCount = good;
    // The item count is the first field of the contents, at offset 50. 0x7FFFFFF claims 134217727
    // items, far more than the bytes that follow can hold.
    const qint32 huge = 0x7FFFFFF;
    std::memcpy(lyingCount.data() + 50, &huge, 4);
    QByteArray streamAsItems = good; // announced as a stream, read as such: every byte is content
    streamAsItems[16] = 2;

    // Announced and Readable differ where the header is whole but the contents are damaged: such a
    // block shows a data type until GetData tries to read it. Message is set for the unknown kind
    // alone; damaged contents are dropped silently.
    struct Case {
        const char *Name;
        QByteArray Block;
        bool Announced; // a data object exists after the announcement
        bool Readable;
        bool Message;
    } cases[] = {
        {"shorter than the header", good.left(49), false, false, false},
        {"header only, no contents", good.left(50), true, false, false},
        {"cut inside an item", good.left(good.size() - 3), true, false, false},
        {"count beyond the bytes", lyingCount, true, false, false},
        {"kind 3", kind3, false, false, true},
        {"kind 2", streamAsItems, true, true, false},
    };
    for (const Case &c : cases) {
        // Every round starts with data in place, so an empty clipboard afterwards is the effect of
        // the bad block and not left over from the round before.
        Clipboard.SetData(std::make_unique<TCollectionClipboardData>(KValves));
        // Created before the block is placed, so that a message raised during the announcement is
        // captured too.
        TMessageCapture capture;
        PlaceForeignBlock(c.Block);
        // Has to be asked before GetData, because a failed read there resets the type to 0, as the
        // repeated check shows.
        EXPECT_EQ(Clipboard.CurrentDataType() != 0, c.Announced) << c.Name;
        EXPECT_EQ(Clipboard.GetData() != nullptr, c.Readable) << c.Name;
        EXPECT_EQ(Clipboard.CurrentDataType() != 0, c.Readable) << c.Name << ": damaged data are no content";
        ASSERT_EQ(capture.Requests.size(), c.Message ? 1 : 0) << c.Name;
        if (c.Message)
            EXPECT_EQ(capture.LastText(), "Unknown clipborad data format.");
    }
}

TEST_F(CustomClipboardTest, DataTypesAndTheirCheck)
{
    EXPECT_EQ(Clipboard.FormatCaption(KRooms), "Räume");
    EXPECT_EQ(Clipboard.FormatHint(KRooms), "Räume des Projekts");
    EXPECT_EQ(Clipboard.FormatHint(KValves), "Ventile") << "blank hint: the caption";
    EXPECT_EQ(MessageOf<EObjectStream>([&] { Clipboard.FormatCaption(9); }), "Not register clipbord data type 9");
    EXPECT_EQ(MessageOf<EObjectStream>([] { TStreamClipboardData(0).GetCaption(); }), "No data type assigned");

    TMessageCapture capture;
    EXPECT_FALSE(Clipboard.CheckDataType(KRooms, true));
    EXPECT_TRUE(capture.Requests.isEmpty()) << "no program data: no message, nothing raised";
    Clipboard.SetData(std::make_unique<TStreamClipboardData>(KValves));
    EXPECT_TRUE(Clipboard.CheckDataType(KValves, true));
    EXPECT_FALSE(Clipboard.CheckDataType(KRooms, false));
    EXPECT_TRUE(capture.Requests.isEmpty());
    // The same failing check as before with the second argument true, which is what brings up the
    // message.
    EXPECT_FALSE(Clipboard.CheckDataType(KRooms, true));
    ASSERT_EQ(capture.OnlyEntry(), 3526);
    EXPECT_TRUE(capture.LastText().contains("Ventile")) << capture.LastText().toStdString();
    EXPECT_TRUE(capture.LastText().contains("Räume"));
    EXPECT_LT(capture.LastText().indexOf("Ventile"), capture.LastText().indexOf("Räume")) << "the clipboard's first";
}

} // namespace
