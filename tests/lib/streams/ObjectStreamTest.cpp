/*
 * Checks how TObjectStream turns values, texts and whole objects into bytes and back, in memory
 * and in files, plain and compressed. The usual pattern writes to a stream, compares its bytes
 * with a fixed layout, rewinds and reads the values in the same order; nothing in the data marks
 * their types, so a different order would misread them. Objects are stored as a code followed by
 * their fields, and reading needs the class registered under that code, which SetUp does for the
 * test classes. Failures arrive as EObjectStream, and the tests tell them apart by Cause().
 */
#include "StreamTestClasses.h"
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/streams/StreamRegistry.h"
#include "lib/text/NumberedTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A stored object code of 0 reads back as this class too, as ObjectCodesAndForms shows, so SetUp
// has to register it.
class TTestCode559 : public TStreamableObject {
    ZRG_STREAMABLE()
};
ZRG_STREAM_CLASS(TTestCode559, TStreamableObject, 559)

class TTestUnregistered : public TTestLeaf {
    ZRG_STREAMABLE()
};
// SetUp registers nothing under this code, which is what makes writing such an object fail.
ZRG_STREAM_CLASS(TTestUnregistered, TTestLeaf, 0x7FFF0001)

class ObjectStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStreamTestClasses();
        RegisterStreamClass<TTestCode559>();
    }
    // Returns the memory content from its first byte, whatever the position. After compressed
    // writing it is complete only once SetCompression(false) has ended the zlib data.
    static QByteArray Bytes(TObjectStream &s) { return s.MemoryData(); }
    static void Rewind(TObjectStream &s) { s.SetPosition(0); }
};

// ------------------------------------------------------------- primitives

TEST_F(ObjectStreamTest, PrimitivesWriteLittleEndianBytes)
{
    TObjectStream s;
    s.WriteByte(0xAB);
    s.WriteInt8(-2);
    s.WriteBoolean(true);
    s.WriteInt16(-2);
    s.WriteInteger(0x01020304);
    s.WriteCardinal(0xFFFFFFFE);
    s.WriteInt64(-3);
    s.WriteDouble(1.0);
    s.WriteZeroByte();
    EXPECT_EQ(ToHex(Bytes(s)), ToHex(Hex("AB FE 01 FE FF 04 03 02 01 FE FF FF FF FD FF FF FF FF FF FF FF"
                                          "00 00 00 00 00 00 F0 3F 00")));
    Rewind(s);
    EXPECT_EQ(s.ReadByte(), 0xAB);
    EXPECT_EQ(s.ReadInt8(), -2);
    EXPECT_TRUE(s.ReadBoolean());
    // The two bytes FE FF were written as the signed value -2; read as an unsigned word they give
    // 0xFFFE.
    EXPECT_EQ(s.ReadWord(), 0xFFFE);
    EXPECT_EQ(s.ReadInteger(), 0x01020304);
    EXPECT_EQ(s.ReadCardinal(), 0xFFFFFFFEu);
    EXPECT_EQ(s.ReadInt64(), -3);
    EXPECT_EQ(s.ReadDouble(), 1.0);
    EXPECT_EQ(s.ReadByte(), 0);
}

TEST_F(ObjectStreamTest, StringsInBothWidths)
{
    // A text is a 16-bit count followed by its characters. The count is in characters, not bytes:
    // "Abc" has count 3 in both widths but takes 8 bytes wide and 5 narrow. A null text and an
    // empty one are stored alike, as a count of 0.
    struct Case {
        bool wide;
        QString text;
        const char *bytes;
    } cases[] = {
        {true, QStringLiteral("Abc"), "03 00 41 00 62 00 63 00"},
        {false, QStringLiteral("Abc"), "03 00 41 62 63"},
        {true, QString(), "00 00"},
        {false, QString(), "00 00"},
        {false, QStringLiteral("Łódź"), "04 00 A3 F3 64 9F"}, // code page 1250
        {true, QStringLiteral("ß"), "01 00 DF 00"},
    };
    for (const Case &c : cases) {
        TObjectStream s;
        s.SetTextWidth(c.wide);
        s.WriteString(c.text);
        EXPECT_EQ(ToHex(Bytes(s)), ToHex(Hex(c.bytes))) << c.text.toStdString();
        Rewind(s);
        EXPECT_EQ(s.ReadString(), c.text);
        EXPECT_EQ(s.BytesLeft(), 0);
    }
}

TEST_F(ObjectStreamTest, PCharAndShortString)
{
    TObjectStream s;
    s.WritePChar(QString());
    s.WritePChar(QStringLiteral("x"));
    s.WriteByte(2);
    // A short string has a single length byte, written just above, and one byte per character. The
    // hex escape ends at B9 because z is not a hex digit; a following letter from a to f would be
    // taken into it.
    s.Write("\xB9z", 2); // code page 1250 "ąz"
    Rewind(s);
    EXPECT_TRUE(s.ReadPChar().isNull());
    EXPECT_EQ(s.ReadPChar(), QStringLiteral("x"));
    EXPECT_EQ(s.ReadShortString(), QStringLiteral("ąz"));
}

TEST_F(ObjectStreamTest, OverlongStringIsRefusedAndNothingWritten)
{
    TObjectStream s;
    // The count field has 16 bits, so 65535 characters is the longest text that fits and 65536
    // would wrap to 0. The length must be checked before the count is written, otherwise the
    // stream would keep half a record and GetSize() would not be 0.
    const QString big(65536, QLatin1Char('x'));
    try {
        s.WriteString(big);
        FAIL() << "no exception";
    } catch (const EObjectStream &e) {
        EXPECT_EQ(e.Cause(), osStringTooLong);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("65536")));
    }
    EXPECT_EQ(s.GetSize(), 0);
    s.WriteString(QString(65535, QLatin1Char('y')));
    Rewind(s);
    EXPECT_EQ(s.ReadString().size(), 65535);
}

TEST_F(ObjectStreamTest, Real48RoundTripsAndLayout)
{
    // Real48 has 40 significant bits against 53 in a double, so a round trip may lose the last
    // digits; the tolerance of 1e-11 is well above that loss. Some values are exact: 1e17 is 2^17
    // times 5^17, and 5^17 = 762939453125 is below 2^40.
    const double values[] = {0.0, 1.0, -1.0, 0.5, 3.25, -1e17, 1e17, 123456.789, 1e-30, -2.5e37, 6.02214076e23};
    for (double v : values) {
        TObjectStream s;
        s.WriteReal48(v);
        EXPECT_EQ(s.GetSize(), 6);
        Rewind(s);
        const double back = s.ReadReal48();
        if (v == -1e17 || v == 1.0 || v == 0.5 || v == 3.25 || v == 0.0 || v == -1.0)
            EXPECT_EQ(back, v) << v;
        else
            EXPECT_NEAR(back, v, std::fabs(v) * 1e-11) << v;
    }
    TObjectStream s;
    // The first byte is the exponent with a bias of 129: 0x81 gives 2^0 and 0x82 gives 2^1. The
    // leading 1 of the mantissa is not stored, so both mantissas are zero, and the sign is the top
    // bit of the last byte.
    s.WriteReal48(1.0);
    s.WriteReal48(-2.0);
    EXPECT_EQ(ToHex(Bytes(s)), ToHex(Hex("81 00 00 00 00 00 82 00 00 00 00 80")));
}

TEST_F(ObjectStreamTest, Real48OutOfRangeSaturatesOrUnderflows)
{
    TObjectStream s;
    // Real48 has no infinity and no NaN. Values that are too large become the largest finite
    // number with their sign, while values that are too small and NaN become 0.
    s.WriteReal48(1e300);
    s.WriteReal48(-std::numeric_limits<double>::infinity());
    s.WriteReal48(1e-300);
    s.WriteReal48(std::numeric_limits<double>::quiet_NaN());
    Rewind(s);
    const double big = s.ReadReal48();
    EXPECT_GT(big, 1.7e38);
    EXPECT_TRUE(std::isfinite(big));
    EXPECT_LT(s.ReadReal48(), -1.7e38);
    EXPECT_EQ(s.ReadReal48(), 0.0);
    EXPECT_EQ(s.ReadReal48(), 0.0);
}

TEST_F(ObjectStreamTest, CompactIntegers)
{
    // The value is stored in 16 bits, and 0x8000 stands for the undefined value. 40000 is 0x9C40
    // and keeps its bits, but reading takes them as signed: 40000 - 65536 = -25536. 65535 comes
    // back as -1 in the same way. 70000 and -70000 do not fit in 16 bits at all and are stored as
    // undefined.
    struct Case {
        qint32 value;
        const char *bytes;
        qint32 readBack;
    } cases[] = {
        {UndefInt, "00 80", UndefInt}, {40000, "40 9C", -25536}, {70000, "00 80", UndefInt},
        {-70000, "00 80", UndefInt},   {-1, "FF FF", -1},        {32767, "FF 7F", 32767},
        {-32767, "01 80", -32767},     {0, "00 00", 0},          {65535, "FF FF", -1},
    };
    for (const Case &c : cases) {
        TObjectStream s;
        s.WriteCompactInt(c.value);
        EXPECT_EQ(ToHex(Bytes(s)), ToHex(Hex(c.bytes))) << c.value;
        Rewind(s);
        EXPECT_EQ(s.ReadCompactInt(), c.readBack) << c.value;
    }
}

// ------------------------------------------------------------- truncated reads

TEST_F(ObjectStreamTest, ShortReadsRaiseTruncated)
{
    // The data break off at different points: within a number, within a count, and behind a count
    // that promises more than follows. 22 03 00 00 is the code 802 of TTestLeaf, so "object code"
    // stops inside the code and "object fields" two bytes into the first integer.
    struct Case {
        const char *name;
        QByteArray data;
        std::function<void(TObjectStream &)> read;
    } cases[] = {
        {"integer", Hex("01 02 03"), [](TObjectStream &s) { s.ReadInteger(); }},
        {"double", Hex("01 02 03 04"), [](TObjectStream &s) { s.ReadDouble(); }},
        {"real48", Hex("81 00"), [](TObjectStream &s) { s.ReadReal48(); }},
        {"string count", Hex("05"), [](TObjectStream &s) { s.ReadString(); }},
        {"string text", Hex("05 00 41 00"), [](TObjectStream &s) { s.ReadString(); }},
        {"short string", Hex("09 41"), [](TObjectStream &s) { s.ReadShortString(); }},
        {"object code", Hex("22 03"), [](TObjectStream &s) { delete s.ReadObject(); }},
        {"object fields", Hex("22 03 00 00 01 00"), [](TObjectStream &s) { delete s.ReadObject(); }},
    };
    // The same bytes in memory and in a file (whose reads go through its buffer).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("short.dat"));
    for (const Case &c : cases) {
        for (bool inFile : {false, true}) {
            std::unique_ptr<TByteStream> bytes;
            if (inFile) {
                QFile file(name);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(c.data);
                file.close();
                bytes = std::make_unique<TFileStream>(name, fmOpenRead);
            } else {
                bytes = std::make_unique<TMemoryStream>(c.data);
            }
            TObjectStream s(std::move(bytes), true);
            try {
                c.read(s);
                ADD_FAILURE() << c.name << (inFile ? " (file)" : "") << ": no exception";
            } catch (const EObjectStream &e) {
                EXPECT_EQ(e.Cause(), osTruncated) << c.name << (inFile ? " (file)" : "");
                EXPECT_FALSE(e.Message().isEmpty());
            }
        }
    }
}

// A file is read through a buffer of 64 KiB: values and texts that lie across its end, reads after
// a seek and reads after a write in the same file come back as written.
TEST_F(ObjectStreamTest, FileReadsAcrossTheBufferEnd)
{
    constexpr qint64 KBuffer = 64 * 1024;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("edge.dat"));
    const QString text = QStringLiteral("Heizkörper-Ventil");
    // Each shift puts another byte of the run below at the buffer's end.
    for (qint64 shift = 0; shift < 24; ++shift) {
        SCOPED_TRACE(shift);
        // The integer takes 4 bytes and the double 8, so the text starts at start + 12. With shift
        // 0 file position 65536 is the first byte of the text, with shift 10 it lies two bytes
        // into the integer, and with shift 12 it is the integer's first byte.
        const qint64 start = KBuffer - 12 + shift;
        {
            auto w = TObjectStream::CreateFileRaw(name, fmCreate, true, false);
            const QByteArray fill(qsizetype(start), '\x5A');
            w->Write(fill.constData(), fill.size());
            w->WriteInteger(-123456789);
            w->WriteDouble(2.5e-3);
            w->WriteString(text);
            w->WriteWord(0xBEEF);
            w->WriteString(QString());
            w->WriteInt64(Q_INT64_C(0x0102030405060708));
            w->Close();
        }
        auto r = TObjectStream::CreateFileRaw(name, fmOpenRead, true, false);
        r->SetPosition(start);
        EXPECT_EQ(r->ReadInteger(), -123456789);
        EXPECT_EQ(r->ReadDouble(), 2.5e-3);
        EXPECT_EQ(r->ReadString(), text);
        EXPECT_EQ(r->ReadWord(), 0xBEEF);
        EXPECT_TRUE(r->ReadString().isEmpty());
        EXPECT_EQ(r->ReadInt64(), Q_INT64_C(0x0102030405060708));
        EXPECT_EQ(r->GetPosition(), r->GetSize());
        EXPECT_THROW(r->ReadByte(), EObjectStream);
        // Back to the text, which the buffer may or may not still hold.
        r->SetPosition(start + 12);
        EXPECT_EQ(r->ReadString(), text);

        // Read, overwrite the integer in place, read on and read the new integer back.
        auto rw = TObjectStream::CreateFileRaw(name, fmOpenReadWrite, true, false);
        // The 4 bytes before start are filler, so reading them gives 0x5A5A5A5A and leaves the
        // position exactly on the integer. The write must land there, although the buffer may
        // already have read further ahead, and the double must then be read from directly behind
        // it.
        rw->SetPosition(start - 4);
        EXPECT_EQ(rw->ReadInteger(), 0x5A5A5A5A);
        rw->WriteInteger(42);
        EXPECT_EQ(rw->ReadDouble(), 2.5e-3);
        EXPECT_EQ(rw->ReadString(), text);
        rw->SetPosition(start);
        EXPECT_EQ(rw->ReadInteger(), 42);
        rw->Close();
    }
}

// ------------------------------------------------------------- objects

TEST_F(ObjectStreamTest, ObjectTreeRoundTripsByCode)
{
    TTestNode root;
    root.Number = 7;
    root.Text = QStringLiteral("Wurzel");
    auto *leaf = new TTestLeaf;
    leaf->Number = 1;
    leaf->Value = 2.5;
    leaf->Text = QStringLiteral("Blatt");
    auto *inner = new TTestNode;
    inner->Number = 3;
    inner->Children.push_back(new TTestLeaf);
    root.Children = {leaf, inner};

    for (bool wide : {true, false}) {
        TObjectStream s;
        s.SetTextWidth(wide);
        s.WriteObject(&root);
        Rewind(s);
        auto back = s.ReadObjectOf<TTestNode>();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Number, 7);
        EXPECT_EQ(back->Text, QStringLiteral("Wurzel"));
        ASSERT_EQ(back->Children.size(), 2u);
        auto *l = dynamic_cast<TTestLeaf *>(back->Children[0]);
        // The second cast makes sure that the child came back as a plain leaf and not as a node.
        ASSERT_TRUE(l && !dynamic_cast<TTestNode *>(l));
        EXPECT_EQ(l->Value, 2.5);
        EXPECT_EQ(l->Text, QStringLiteral("Blatt"));
        auto *n = dynamic_cast<TTestNode *>(back->Children[1]);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->Children.size(), 1u);
        EXPECT_EQ(s.BytesLeft(), 0);
    }
}

TEST_F(ObjectStreamTest, ObjectCodesAndForms)
{
    TTestLeaf leaf;
    leaf.Value = 1.0;
    {
        TObjectStream s;
        s.WriteObjectAsResult(&leaf);
        // The result form sets the top bit of the code: 802 is 0x322 and becomes 0x80000322,
        // stored lowest byte first. The drawing below has the code 805, or 0x325, and is written
        // without that bit.
        EXPECT_EQ(ToHex(Bytes(s).left(4)), QStringLiteral("22 03 00 80"));
    }
    {
        // Only classes with offset 0 read back in the result form.
        TTestDrawing drawing;
        drawing.Value = 4.5;
        TObjectStream s;
        s.WriteObjectAsResult(&drawing);
        EXPECT_EQ(ToHex(Bytes(s).left(4)), QStringLiteral("25 03 00 00"));
        Rewind(s);
        std::unique_ptr<TStreamableObject> back(s.ReadObjectAsResult());
        ASSERT_TRUE(dynamic_cast<TTestDrawing *>(back.get()));
        EXPECT_EQ(static_cast<TTestDrawing *>(back.get())->Value, 4.5);
    }
    {
        TObjectStream s;
        s.WriteObjectAsResult(&leaf);
        Rewind(s);
        // The message shows the code as stored, top bit included. The unsigned literal keeps it
        // positive when widened to 64 bits.
        EXPECT_EQ(MessageOf<EObjectStream>([&] { delete s.ReadObjectAsResult(); }),
                  LoadNumberedTextFmt(199608, {qint64(0x80000322u)}));
    }
    {
        // 16-bit form: the short code, compact integers and Real48.
        TTestWide wide;
        wide.Number = 40;
        wide.Value = 0.5;
        TObjectStream s;
        s.WriteObject16(&wide);
        // D2 04 is the two-byte code 1234, and 28 00 is the number 40 as a compact integer. In the
        // normal form both would take 4 bytes.
        EXPECT_EQ(ToHex(Bytes(s).left(4)), QStringLiteral("D2 04 28 00"));
        Rewind(s);
        std::unique_ptr<TStreamableObject> back(s.ReadObject16());
        auto *w = dynamic_cast<TTestWide *>(back.get());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Number, 40);
        EXPECT_EQ(w->Value, 0.5);
    }
    {
        TObjectStream s;
        s.WriteInteger(0);
        Rewind(s);
        std::unique_ptr<TStreamableObject> back(s.ReadObject());
        EXPECT_TRUE(dynamic_cast<TTestCode559 *>(back.get()));
    }
}

TEST_F(ObjectStreamTest, UnregisteredClassesRaise)
{
    TTestUnregistered object;
    TObjectStream s;
    try {
        s.WriteObject(&object);
        FAIL();
    } catch (const EObjectStream &e) {
        EXPECT_EQ(e.Cause(), osUnregisteredWrite);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("TTestUnregistered")));
    }
    // The class is looked up before anything is written, so the refused object leaves no bytes
    // behind.
    EXPECT_EQ(s.GetSize(), 0);

    // No class has this code. The reader has used up its 4 bytes when it raises, so the next read
    // gets the 802 behind it.
    s.WriteInteger(0x7FFF0002);
    s.WriteInteger(802);
    Rewind(s);
    try {
        delete s.ReadObject();
        FAIL();
    } catch (const EObjectStream &e) {
        EXPECT_EQ(e.Cause(), osUnregisteredRead);
        EXPECT_EQ(s.GetPosition(), 4); // the code was consumed
    }
    // The stream stays usable.
    EXPECT_EQ(s.ReadInteger(), 802);
}

TEST_F(ObjectStreamTest, InheritedCodeWritesTheParentsClass)
{
    TTestLeafChild child;
    // The child class is stored under the code of TTestLeaf, so the reader creates a TTestLeaf and
    // the child's own type is lost.
    child.Number = 5;
    TObjectStream s;
    s.WriteObject(&child);
    Rewind(s);
    std::unique_ptr<TStreamableObject> back(s.ReadObject());
    EXPECT_EQ(&back->ClassType(), &TTestLeaf::StaticClass());
}

TEST_F(ObjectStreamTest, TypedReadOfWrongClassRaisesAndFrees)
{
    TTestLeaf leaf;
    TObjectStream s;
    s.WriteObject(&leaf);
    Rewind(s);
    EXPECT_EQ(MessageOf<EObjectStream>([&] { s.ReadObjectOf<TTestNode>(); }).isEmpty(), false);
}

TEST_F(ObjectStreamTest, DeeplyNestedStoredObjectsRaiseInsteadOfOverflowing)
{
    // Each node claims one child: a chain far deeper than any file of the program holds.
    TObjectStream s;
    for (int i = 0; i < 100000; ++i) {
        // One level is the code 803 of TTestNode, number, value, empty text and a child count of
        // 1: 4 + 4 + 8 + 2 + 4 = 22 bytes. Reading a child happens inside reading its parent, so
        // without a depth limit 100000 levels could exhaust the call stack, which cannot be caught
        // as an exception.
        s.WriteCardinal(803);
        s.WriteInteger(0);
        s.WriteDouble(0);
        s.WriteString(QString());
        s.WriteInteger(1);
    }
    Rewind(s);
    try {
        delete s.ReadObject();
        FAIL();
    } catch (const EObjectStream &e) {
        EXPECT_EQ(e.Cause(), osTooDeep);
    }
}

// ------------------------------------------------------------- memory housekeeping

TEST_F(ObjectStreamTest, MemoryHousekeeping)
{
    TObjectStream s;
    s.WriteInteger(5);
    TMemoryStream target;
    // The position is at the end after the write, yet the whole content is saved; no rewind is
    // needed first.
    s.SaveToStream(target);
    EXPECT_EQ(ToHex(target.Data()), QStringLiteral("05 00 00 00"));
    s.ClearMemory();
    EXPECT_EQ(s.GetSize(), 0);

    TMemoryStream source(Hex("01 02 03"));
    s.CopyFrom(source, 3);
    EXPECT_EQ(ToHex(Bytes(s)), QStringLiteral("01 02 03"));
    TMemoryStream shortSource(Hex("01"));
    // A copy that finds fewer bytes than asked for raises instead of quietly copying the one byte
    // there is.
    EXPECT_THROW(s.CopyFrom(shortSource, 2), EObjectStream);

    TVersionRecord version{};
    version[0] = 7;
    TObjectStream withVersion(version);
    EXPECT_EQ(withVersion.VersionRecord()[0], 7);
    EXPECT_TRUE(withVersion.TextWidth());
    EXPECT_EQ(withVersion.ReadIndex(), 0);
}

// ------------------------------------------------------------- compression

TEST_F(ObjectStreamTest, CompressionRoundTripAndSwitching)
{
    TObjectStream s;
    s.WriteInteger(42); // stays plain
    s.SetCompression(true);
    s.SetCompression(true); // no change
    TTestNode root;
    for (int i = 0; i < 200; ++i) {
        auto *leaf = new TTestLeaf;
        leaf->Number = i;
        leaf->Text = QStringLiteral("Heizkörper %1").arg(i % 7);
        root.Children.push_back(leaf);
    }
    s.WriteObject(&root);
    // Bytes already handed to the compressor cannot be revisited, so seeking is refused while
    // compression is on.
    EXPECT_THROW(s.SetPosition(0), EObjectStream);
    s.SetCompression(false);
    s.SetCompression(false); // no change
    const QByteArray data = Bytes(s);
    EXPECT_LT(data.size(), 200 * 20); // compressed

    TObjectStream r(std::make_unique<TMemoryStream>(data), true);
    EXPECT_EQ(r.ReadInteger(), 42);
    // The reader must switch at the same point as the writer, behind the 4 plain bytes. Turned on
    // earlier, decompression would take the integer 42 for the start of the zlib data.
    r.SetDecompression(true);
    auto back = r.ReadObjectOf<TTestNode>();
    ASSERT_EQ(back->Children.size(), 200u);
    // The last leaf has i = 199, and 199 % 7 is 3.
    EXPECT_EQ(static_cast<TTestLeaf *>(back->Children[199])->Text, QStringLiteral("Heizkörper 3"));
}

// A reader that has every value it wants still checks, when it finishes, that the compressed data
// end with their end mark and checksum: a file cut in its last bytes is not taken as complete.
TEST_F(ObjectStreamTest, FinishingAReaderChecksTheEndOfTheCompressedData)
{
    TObjectStream s;
    s.SetCompression(true);
    for (int i = 0; i < 100; ++i)
        s.WriteInteger(i);
    s.SetCompression(false);
    s.WriteInteger(-7); // plain data behind the compressed block
    const QByteArray data = Bytes(s);
    // Dropping the 4 bytes of the integer -7 leaves exactly the zlib data, which end in a 4-byte
    // checksum. Cuts of 1 to 4 bytes therefore damage only the checksum, and a cut of 5 also
    // reaches the packed data, which is why the check below accepts a second cause for it.
    const QByteArray compressed = data.left(data.size() - 4);

    auto readAll = [](const QByteArray &bytes, bool plainAfter) {
        TObjectStream r(std::make_unique<TMemoryStream>(bytes), true);
        r.SetDecompression(true);
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(r.ReadInteger(), i);
        if (plainAfter) {
            // Turning decompression off must leave the source directly behind the zlib data, even
            // if more had been read ahead; otherwise -7 would not come back.
            r.SetDecompression(false);
            EXPECT_EQ(r.ReadInteger(), -7);
        }
        r.Close();
    };
    EXPECT_NO_THROW(readAll(data, true));
    EXPECT_NO_THROW(readAll(compressed, false));
    for (int cut = 1; cut <= 5; ++cut) {
        SCOPED_TRACE(cut);
        try {
            readAll(compressed.left(compressed.size() - cut), false);
            ADD_FAILURE() << "a cut end was taken as complete";
        } catch (const EObjectStream &e) {
            // Deeper cuts may take the last value's bytes too.
            EXPECT_TRUE(e.Cause() == osCorruptCompressed || (cut == 5 && e.Cause() == osTruncated)) << e.Cause();
        }
    }
    QByteArray wrongSum = compressed;
    wrongSum[wrongSum.size() - 1] = char(wrongSum[wrongSum.size() - 1] ^ 1);
    try {
        readAll(wrongSum, false);
        ADD_FAILURE() << "a wrong checksum was taken as complete";
    } catch (const EObjectStream &e) {
        EXPECT_EQ(e.Cause(), osCorruptCompressed);
    }
}

TEST_F(ObjectStreamTest, CorruptCompressedDataRaise)
{
    TObjectStream s;
    s.SetCompression(true);
    for (int i = 0; i < 1000; ++i)
        s.WriteInteger(i);
    s.SetCompression(false);
    QByteArray data = Bytes(s);
    // Depending on how the damaged bytes decode, the inflater sees invalid data or runs out of
    // input, so both causes are accepted.
    data[data.size() / 2] = char(data[data.size() / 2] ^ 0x55);
    data[3] = char(data[3] ^ 0x7F);
    TObjectStream r(std::make_unique<TMemoryStream>(data), true);
    r.SetDecompression(true);
    try {
        for (int i = 0; i < 1000; ++i)
            r.ReadInteger();
        FAIL() << "corruption not detected";
    } catch (const EObjectStream &e) {
        EXPECT_TRUE(e.Cause() == osCorruptCompressed || e.Cause() == osTruncated) << e.Cause();
    }
}

// A decompressing reader can go back to its mark and read the same bytes again, also across
// reads that took more than one piece of inflated data; without a mark it only goes forward.
TEST_F(ObjectStreamTest, DecompressingStreamsGoBackToTheirMark)
{
    TObjectStream s;
    s.SetCompression(true);
    for (int i = 0; i < 40000; ++i)
        s.WriteInteger(i);
    s.SetCompression(false);
    const QByteArray data = Bytes(s);

    TObjectStream r(std::make_unique<TMemoryStream>(data), true);
    r.SetDecompression(true);
    EXPECT_EQ(r.ReadInteger(), 0);
    EXPECT_THROW(r.SetPosition(0), EObjectStream) << "no mark: forward only";
    r.BeginRewindScope();
    r.SetRewindMark();
    // Positions of a decompressing stream count inflated bytes. The mark stands in front of the
    // value 1, so mark + 4 * 9 below skips nine integers and lands on 10.
    const qint64 mark = r.GetPosition();
    EXPECT_EQ(r.ReadInteger(), 1);
    r.BeginRewindScope(); // an inner scope leaves the outer mark in force
    r.SetRewindMark();
    for (int i = 2; i < 30000; ++i)
        ASSERT_EQ(r.ReadInteger(), i);
    r.EndRewindScope();
    r.SetPosition(mark + 4 * 9);
    EXPECT_EQ(r.ReadInteger(), 10);
    r.SetPosition(mark);
    // Ending the outer scope drops the mark but not the kept bytes that are still unread: the
    // position was just set back to the mark, so they have to be delivered before new data are
    // inflated.
    r.EndRewindScope();
    for (int i = 1; i < 40000; ++i)
        ASSERT_EQ(r.ReadInteger(), i) << "kept bytes first, then the data behind them";
    EXPECT_THROW(r.SetPosition(mark), EObjectStream) << "the mark is gone";
    EXPECT_NO_THROW(r.Close());
}

// Damage found while a mark is set: the bytes inflated before the damage are kept like any
// other, so a reader that catches the error and goes back to its mark reads them again, and
// reading on raises the damage again instead of a position error.
TEST_F(ObjectStreamTest, DamageFoundUnderAMarkKeepsTheBytesBeforeIt)
{
    QByteArray plain;
    // The largest product is 199999 * 7919 = 1583792081, which still fits in an int. The pattern
    // repeats every 251 bytes, so a wrong or shifted byte shows up in the comparison.
    for (int i = 0; i < 200000; ++i)
        plain.append(char((i * 7919) % 251));
    TMemoryStream packed;
    {
        TZCompressionStream z(&packed);
        ASSERT_EQ(z.Write(plain.constData(), plain.size()), plain.size());
        // Finish writes the end of the zlib data; without it, packed.Data() could lack its last
        // part.
        ASSERT_TRUE(z.Finish());
    }
    QByteArray data = packed.Data();
    data[data.size() * 3 / 5] = char(data[data.size() * 3 / 5] ^ 0x5A);

    TMemoryStream source(data);
    TZDecompressionStream r(&source);
    // Reads in pieces up to the damage; answers the bytes delivered before it.
    const auto readToDamage = [&](qint64 piece) {
        QByteArray got;
        QByteArray buffer(piece, 0);
        try {
            for (;;) {
                // A read may return fewer bytes than asked for, so only the n bytes delivered are
                // kept. A result of 0 means that the data ended without an error, which is a
                // failure here.
                const qint64 n = r.Read(buffer.data(), piece);
                if (n <= 0)
                    break;
                got.append(buffer.constData(), qsizetype(n));
            }
            ADD_FAILURE() << "damage not found";
        } catch (const EObjectStream &e) {
            EXPECT_EQ(e.Cause(), osCorruptCompressed) << "the damage, not a position error";
        }
        return got;
    };
    r.SetMark();
    const QByteArray first = readToDamage(plain.size());
    ASSERT_GT(first.size(), 1000);
    EXPECT_EQ(first.left(1000), plain.left(1000));
    // The mark was set before the first read, so position 0 is still reachable. The second pass
    // reads in pieces of 1000 instead of one large request, and must still deliver the same bytes
    // before the error.
    ASSERT_TRUE(r.Seek(0));
    EXPECT_EQ(readToDamage(1000), first) << "the kept bytes, then the damage again";
}

// A write the medium refuses names the system's reason and the bytes it was given.
TEST_F(ObjectStreamTest, FailedWritesNameTheSystemsReason)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        auto stream = TObjectStream::CreateFileRaw(QStringLiteral("/dev/full"), fmOpenWrite, true, false);
        if (compressed)
            stream->SetCompression(true);
        try {
            // These are only 400 bytes, which may stay buffered until Close, so Close belongs
            // inside the try block.
            for (int i = 0; i < 100; ++i)
                stream->WriteInteger(i);
            stream->Close();
            ADD_FAILURE() << "a full medium took the data";
        } catch (const EObjectStream &e) {
            EXPECT_EQ(e.Cause(), osWriteFailed);
            EXPECT_TRUE(e.Message().contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << e.Message().toStdString();
            // The leading space matters: without it, a correct count such as 400 would match as
            // well, since it ends in 0.
            EXPECT_FALSE(e.Message().contains(QStringLiteral(" 0 Byte übergeben"))) << e.Message().toStdString();
        }
    }
}

} // namespace
