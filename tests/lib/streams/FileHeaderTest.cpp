/*
 * Checks the header of object stream files: its exact bytes, the read index chosen by signature,
 * and the errors for cut, foreign and newer files. Tests write a small file through
 * TObjectStream::CreateFile, or put raw bytes on disk, and open it with a TFileVerInfo whose
 * signatures are compared with the file's. The header texts and version come from the program-wide
 * FileHeaderValues(), so the fixture saves that object before a test and puts it back afterwards.
 * A writer must be closed or destroyed before the file's bytes are checked.
 */
#include "StreamTestClasses.h"
#include "TestSupport.h"

#include "lib/streams/MemoryFileStream.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/CodePage.h"
#include "lib/text/NumberedTexts.h"

#include <QFile>

namespace {

// Files written with the header identifiers that the program sets at start-up.
class FileHeaderTest : public TempDirTest {
protected:
    void SetUp() override
    {
        RegisterStreamTestClasses();
        // The copy must be taken before the first assignment, because values refers to the shared
        // object itself. The texts are 15 characters long, such as 8 for "ZRG_2_00" and 7 spaces;
        // with a closing zero byte each fills 16 bytes of the header.
        FSaved = FileHeaderValues();
        TFileHeaderValues &values = FileHeaderValues();
        values.HeaderVersion = 3;
        values.TextA = QStringLiteral("ZRG_2_00       ");
        values.TextB = QStringLiteral("GERMAN         ");
        values.TextC = QStringLiteral("GERMAN         ");
        values.TextD = QStringLiteral("TOV 2.0        ");
        values.TextE = QStringLiteral(">=2000         ");
    }
    void TearDown() override { FileHeaderValues() = FSaved; }

    QByteArray ReadAll(const QString &name)
    {
        QFile f(name);
        // ASSERT_TRUE would not compile here: a fatal gtest assertion returns without a value and
        // so needs a void function.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    void WriteAll(const QString &name, const QByteArray &data)
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Slot 0 is the signature written by default, slot 1 the older one. Indexes count down from 0,
    // so slot 1 is index -1.
    TFileVerInfo Err{{QStringLiteral("ZRG--ERR2.00"), QStringLiteral("ZRG--ERR1.00")}};

private:
    TFileHeaderValues FSaved;
};

TEST_F(FileHeaderTest, Version3HeaderIs112BytesAsLaidOut)
{
    const QString name = Path(QStringLiteral("a.zre"));
    {
        auto s = TObjectStream::CreateFile(68757, name, &Err, fmCreate);
        s->WriteInteger(0x11223344);
        s->Close();
    }
    const QByteArray data = ReadAll(name);
    ASSERT_EQ(data.size(), 116);
    // Marker and signature take 12 bytes each, then come the 8 bytes of the next line and five
    // texts of 16 bytes: 12 + 12 + 8 + 80 = 112. The integer behind them makes 116.
    QByteArray expected = "QXFILEVERINF" "ZRG--ERR2.00";
    // The header version is a little-endian word at offset 24. Offset 30 holds the compression
    // flag and offset 31 the text width flag, here 0 and 1.
    expected += Hex("03 00 50 00 00 00 00 01");
    for (const char *t : {"ZRG_2_00       ", "GERMAN         ", "GERMAN         ", "TOV 2.0        ", ">=2000         "})
        expected += QByteArray(t) + '\0';
    EXPECT_EQ(ToHex(data.left(112)), ToHex(expected));
    EXPECT_EQ(ToHex(data.mid(112)), QStringLiteral("44 33 22 11"));
}

TEST_F(FileHeaderTest, ReadIndexFollowsTheSignatureFound)
{
    const QString name = Path(QStringLiteral("a.zre"));
    TTestLeaf leaf;
    leaf.Text = QStringLiteral("Żółw");
    {
        auto s = TObjectStream::CreateFile(0, name, &Err, fmCreate);
        s->WriteObject(&leaf);
        s->Close();
    }
    {
        auto s = TObjectStream::CreateFile(0, name, &Err, fmOpenRead);
        EXPECT_EQ(s->ReadIndex(), 0);
        EXPECT_TRUE(s->TextWidth());
        auto back = s->ReadObjectOf<TTestLeaf>();
        EXPECT_EQ(back->Text, QStringLiteral("Żółw"));
    }
    // This descriptor has the file's signature one slot further down, in slot 1, so the same file
    // now gives -1. The open call also stores the index in the descriptor.
    TFileVerInfo newer({QStringLiteral("ZRG--ERR3.00"), QStringLiteral("ZRG--ERR2.00"), QStringLiteral("ZRG--ERR1.00")});
    auto s = TObjectStream::CreateFile(0, name, &newer, fmOpenRead);
    EXPECT_EQ(s->ReadIndex(), -1);
    EXPECT_EQ(newer.GetReadIndex(), -1);
}

TEST_F(FileHeaderTest, OlderFileWithoutMarker)
{
    const QString name = Path(QStringLiteral("old.zre"));
    // Here the signature comes first and the data follow at offset 12: a count of 3, then one byte
    // per character. No width flag exists, so the text is read as single bytes.
    QByteArray data = "ZRG--ERR1.00";
    data += Hex("03 00") + ToAnsi(u"Ąbc");
    WriteAll(name, data);
    auto s = TObjectStream::CreateFile(0, name, &Err, fmOpenRead);
    EXPECT_EQ(s->ReadIndex(), -1);
    EXPECT_FALSE(s->TextWidth());
    EXPECT_EQ(s->ReadString(), QStringLiteral("Ąbc"));
}

// A file shorter than any marker or signature is a cut file: the stream error of missing data, of
// the one family (EStreamError) that loaders catch, not the version error of a foreign file.
TEST_F(FileHeaderTest, FilesShorterThanTheirMarkerAreCut)
{
    const QString name = Path(QStringLiteral("cut.zre"));
    // Marker and signature are both 12 bytes long, so 11 is the greatest length that still counts
    // as cut.
    for (int length : {0, 1, 11}) {
        SCOPED_TRACE(length);
        WriteAll(name, QByteArray("QXFILEVERINF").left(length));
        try {
            TObjectStream::CreateFile(0, name, &Err, fmOpenRead);
            ADD_FAILURE() << "no exception";
        } catch (const EObjectStream &e) {
            EXPECT_EQ(e.Cause(), osTruncated);
        }
    }
}

TEST_F(FileHeaderTest, WrongFilesRaiseVersionErrors)
{
    const QString unknown = Path(QStringLiteral("unknown.dat"));
    WriteAll(unknown, QByteArray("SOMETHINGELS") + Hex("00 00 00 00"));
    // Without a version to name, the message says so instead of naming a blank version.
    const QString foreign = MessageOf<EFVersionError>([&] { TObjectStream::CreateFile(0, unknown, &Err, fmOpenRead); });
    EXPECT_EQ(foreign, LoadNumberedTextFmt(519921, {unknown}));
    EXPECT_FALSE(foreign.contains(QStringLiteral("Version"))) << foreign.toStdString();

    // A file of another type with a non-blank edition text names that edition.
    const QString other = Path(QStringLiteral("other.pipe"));
    TFileVerInfo pipes({QStringLiteral("TOVCDPIP1.64")});
    TObjectStream::CreateFile(0, other, &pipes, fmCreate)->Close();
    // The message joins TextD and TextA without their trailing spaces: "TOV 2.0" and "ZRG_2_00".
    EXPECT_EQ(MessageOf<EFVersionError>([&] { TObjectStream::CreateFile(0, other, &Err, fmOpenRead); }),
              LoadNumberedTextFmt(199621, {other, QStringLiteral("TOV 2.0 ZRG_2_00")}));
    EXPECT_FALSE(TObjectStream::IsFileOfFormat(other, &Err));
    EXPECT_TRUE(TObjectStream::IsFileOfFormat(other, &pipes));
    EXPECT_FALSE(TObjectStream::IsFileOfFormat(Path(QStringLiteral("missing")), &Err));
}

TEST_F(FileHeaderTest, BlankEditionTextOpensAnyType)
{
    const QString name = Path(QStringLiteral("blank.dat"));
    {
        TScopedValue header(FileHeaderValues());
        // The blank text keeps the length of 15. The file's signature stands in no slot of Err,
        // yet the open succeeds and reports index 0 instead of raising a version error.
        FileHeaderValues().TextD = QString(15, QLatin1Char(' '));
        TFileVerInfo pipes({QStringLiteral("TOVCDPIP1.64")});
        TObjectStream::CreateFile(0, name, &pipes, fmCreate)->Close();
    }
    EXPECT_TRUE(TObjectStream::IsFileOfFormat(name, &Err));
    auto s = TObjectStream::CreateFile(0, name, &Err, fmOpenRead);
    EXPECT_EQ(s->ReadIndex(), 0);
}

TEST_F(FileHeaderTest, SpacesSignatureMatchesPaddedSlot)
{
    const QString name = Path(QStringLiteral("spaces.dat"));
    // Err fills slots 0 and 1, and its unused slots hold 12 spaces. Slot 2 is the first that
    // equals these 12 bytes, hence -2.
    WriteAll(name, QByteArray(12, ' '));
    auto s = TObjectStream::CreateFile(0, name, &Err, fmOpenRead);
    EXPECT_EQ(s->ReadIndex(), -2);
}

TEST_F(FileHeaderTest, NewerVersionRecordRaisesSubVersionError)
{
    const QString name = Path(QStringLiteral("v5.zre"));
    TScopedValue header(FileHeaderValues());
    FileHeaderValues().HeaderVersion = 5;
    // Header version 5 adds a 26-byte record behind the 112 bytes, so with the integer the file
    // has 142. A single nonzero byte in the record is enough for the open to be refused.
    FileHeaderValues().VersionRecord[12] = 1;
    {
        auto s = TObjectStream::CreateFile(0, name, &Err, fmCreate);
        s->WriteInteger(9);
        s->Close();
    }
    // The file on disk keeps its 1, while the program's record is zero again. The second file
    // below is therefore written with an all-zero record, still under version 5.
    FileHeaderValues().VersionRecord = {};
    EXPECT_EQ(ReadAll(name).size(), 112 + 26 + 4);
    EXPECT_EQ(MessageOf<EFSubVersionError>([&] { TObjectStream::CreateFile(0, name, &Err, fmOpenRead); }),
              LoadNumberedTextFmt(199622, {name}));
    // A version-5 file with an all-zero record opens, and its data follow the record.
    {
        auto s = TObjectStream::CreateFile(0, name, &Err, fmCreate);
        s->WriteInteger(9);
        s->Close();
    }
    auto s = TObjectStream::CreateFile(0, name, &Err, fmOpenRead);
    EXPECT_EQ(s->ReadInteger(), 9);
}

TEST_F(FileHeaderTest, OlderHeaderVersionsOmitFlags)
{
    // Version 1 has neither flag byte, version 2 adds the compression flag and version 3 the text
    // width flag, which gives 110, 111 and 112 bytes. Without the width flag a file reads as
    // single-byte text.
    struct Case {
        quint16 version;
        int size;
        bool wideAfterRead;
    } cases[] = {{1, 110, false}, {2, 111, false}, {3, 112, true}, {4, 112, true}};
    for (const Case &c : cases) {
        const QString name = Path(QStringLiteral("v%1.dat").arg(c.version));
        {
            TScopedValue headerVersion(FileHeaderValues().HeaderVersion, c.version);
            TObjectStream::CreateFile(0, name, &Err, fmCreate)->Close();
        }
        EXPECT_EQ(ReadAll(name).size(), c.size) << c.version;
        auto s = TObjectStream::CreateFile(0, name, &Err, fmOpenRead);
        EXPECT_EQ(s->TextWidth(), c.wideAfterRead) << c.version;
        EXPECT_EQ(s->GetPosition(), c.size);
    }
}

TEST_F(FileHeaderTest, CompressedFilesRoundTrip)
{
    const QString name = Path(QStringLiteral("c.zre"));
    TTestNode root;
    for (int i = 0; i < 500; ++i) {
        auto *leaf = new TTestLeaf;
        leaf->Number = i;
        leaf->Text = QStringLiteral("Fußbodenheizung");
        root.Children.push_back(leaf);
    }
    // The flag is passed by reference: on creation it says what to write, and on opening it
    // receives what the header says, as found shows below.
    bool compressed = true;
    {
        auto s = TObjectStream::CreateFileEx(0, name, &Err, fmCreate, compressed, true, false);
        s->WriteObject(&root);
        // Destroyed without Close: the compression layer still completes the zlib stream.
    }
    const QByteArray data = ReadAll(name);
    EXPECT_EQ(data[30], 1);
    // Uncompressed, a leaf needs at least 33 bytes: code 4, number 4, value 8, count 2 and 15
    // characters. The 500 leaves would exceed 16000 bytes, so a size under 10000 shows that they
    // were packed.
    EXPECT_LT(data.size(), 500 * 20);
    bool found = false;
    auto s = TObjectStream::CreateFileEx(0, name, &Err, fmOpenRead, found, false, false);
    EXPECT_TRUE(found);
    EXPECT_TRUE(s->Decompressing());
    auto back = s->ReadObjectOf<TTestNode>();
    EXPECT_EQ(back->Children.size(), 500u);
}

TEST_F(FileHeaderTest, ModesWithoutHeaderHandling)
{
    const QString name = Path(QStringLiteral("raw.zre"));
    TObjectStream::CreateFile(0, name, &Err, fmCreate)->Close();
    // With a share flag added to the mode, the header is left unread and the position stays at 0,
    // so the first 12 bytes are the marker. A null descriptor has the same effect.
    auto shared = TObjectStream::CreateFile(0, name, &Err, fmOpenRead | fmShareDenyWrite);
    char first[12];
    shared->ReadBuffer(first, 12);
    EXPECT_EQ(QByteArray(first, 12), QByteArray("QXFILEVERINF"));
    auto raw = TObjectStream::CreateFileRaw(name, fmOpenRead, false, true);
    EXPECT_EQ(raw->GetPosition(), 0);
    EXPECT_TRUE(raw->ResultForm());
    auto noInfo = TObjectStream::CreateFile(0, name, nullptr, fmOpenRead);
    EXPECT_EQ(noInfo->GetPosition(), 0);
}

TEST_F(FileHeaderTest, MissingFilesAndWriteFailuresRaise)
{
    EXPECT_THROW(TObjectStream::CreateFile(0, Path(QStringLiteral("none/x.zre")), &Err, fmCreate), EFCreateError);
    EXPECT_THROW(TObjectStream::CreateFile(0, Path(QStringLiteral("none.zre")), &Err, fmOpenRead), EFOpenError);
    EXPECT_THROW(TObjectStream::CreateFile(0, Dir.path(), &Err, fmOpenRead), EFOpenError);
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        // A full disk: the failure shows at the latest when the file is closed.
        auto s = TObjectStream::CreateFileRaw(QStringLiteral("/dev/full"), fmOpenWrite, true, false);
        try {
            for (int i = 0; i < 100000; ++i)
                s->WriteInteger(i);
            s->Close();
            FAIL() << "write failure not reported";
        } catch (const EObjectStream &e) {
            EXPECT_EQ(e.Cause(), osWriteFailed);
        }
    }
}

TEST_F(FileHeaderTest, DescriptorSlotsAndIndexes)
{
    // Short texts are filled up with spaces to 12 bytes and long ones cut, so "LONGER-THAN-12"
    // loses its last two characters. This constructor gives five slots, CreateWith7 seven; an
    // index past the last slot gives an empty array.
    TFileVerInfo two({QStringLiteral("ABC"), QStringLiteral("LONGER-THAN-12")});
    EXPECT_EQ(two.Signature(0), QByteArray("ABC         "));
    EXPECT_EQ(two.Signature(1), QByteArray("LONGER-THAN-"));
    EXPECT_EQ(two.Signature(4), QByteArray(12, ' '));
    EXPECT_TRUE(two.Signature(5).isEmpty());
    TFileVerInfo seven = TFileVerInfo::CreateWith7({QStringLiteral("A")});
    EXPECT_EQ(seven.Signature(6), QByteArray(12, ' '));
    EXPECT_TRUE(seven.Signature(7).isEmpty());
    two.SetWriteIndex(-1);
    EXPECT_EQ(two.GetWriteIndex(), -1);
    // A positive index comes back negated. As a signed integer 0x80000001 is -2147483647, which
    // comes back as -255.
    two.SetReadIndex(2);
    EXPECT_EQ(two.GetReadIndex(), -2);
    two.SetReadIndex(qint32(0x80000001));
    EXPECT_EQ(two.GetReadIndex(), -255);

    // Writing an older format: the write index picks the signature.
    const QString name = Path(QStringLiteral("older.zre"));
    Err.SetWriteIndex(-1);
    TObjectStream::CreateFile(0, name, &Err, fmCreate)->Close();
    Err.SetWriteIndex(0);
    EXPECT_EQ(ReadAll(name).mid(12, 12), QByteArray("ZRG--ERR1.00"));
}

} // namespace

// Bytes held in memory read as the file they came from: the same header checks, the same data,
// compressed or not; the name given only goes into the messages.
TEST_F(FileHeaderTest, BytesInMemoryReadAsTheirFile)
{
    const QString name = Path(QStringLiteral("a.zre"));
    TTestLeaf leaf;
    leaf.Text = QStringLiteral("Żółw");
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        {
            // CreateFileEx can change the flag passed to it, so it gets a copy, and compressed
            // stays usable for the comparison below.
            bool z = compressed;
            auto s = TObjectStream::CreateFileEx(0, name, &Err, fmCreate, z, true, false);
            s->WriteObject(&leaf);
            s->Close();
        }
        const QByteArray bytes = ReadAll(name);
        auto s = OpenBytesAsFile(bytes, QStringLiteral("Ablage"), Err);
        EXPECT_EQ(s->Decompressing(), compressed);
        EXPECT_EQ(s->ReadObjectOf<TTestLeaf>()->Text, QStringLiteral("Żółw"));
        EXPECT_NO_THROW(s->Close());
        // Cut in the header, or of another format.
        EXPECT_THROW(OpenBytesAsFile(bytes.left(30), QStringLiteral("Ablage"), Err), EObjectStream);
        TFileVerInfo pipes({QStringLiteral("TOVCDPIP1.64")});
        EXPECT_EQ(MessageOf<EFVersionError>([&] { OpenBytesAsFile(bytes, QStringLiteral("Ablage"), pipes); }),
                  LoadNumberedTextFmt(199621, {QStringLiteral("Ablage"), QStringLiteral("TOV 2.0 ZRG_2_00")}));
    }
}
