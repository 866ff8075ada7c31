/*
 * Checks how a layer is written to a stream and read back, in the current record form and in an
 * older one. Stored turns a TLayer into bytes, and Read loads bytes into a fresh TLayer, which is
 * then compared with the first or stored again for a byte comparison. OldLayerRecord builds the
 * older form by hand for LoadOld. Where a test needs the offset of the object collection, it
 * stores a second layer with the same name but without objects and takes the size of that record.
 */
#include "graph/document/Layer.h"
#include "graph/objects/LayerIds.h"
#include "graph/shapes/PointObject.h"
#include "lib/streams/StreamErrors.h"
#include "TestSupport.h"

namespace {

QByteArray Stored(TLayer &layer, qint32 readIndex = 0)
{
    TObjectStream stream;
    // The read index matters for writing too: with -1 Store puts out the older layer ids, for
    // example 12 as 10.
    stream.SetReadIndex(readIndex);
    layer.Store(stream);
    return stream.MemoryData();
}

// An exception from Load passes through to the caller, which the test of damaged records relies
// on. Leftover bytes are a non-fatal failure, so the layer is still returned.
std::unique_ptr<TLayer> Read(const QByteArray &bytes, qint32 readIndex = 0)
{
    auto stream = StreamOf(bytes);
    stream->SetReadIndex(readIndex);
    auto layer = std::make_unique<TLayer>();
    layer->Load(*stream);
    EXPECT_EQ(stream->BytesLeft(), 0);
    return layer;
}

// An older layer record with the given name, Visible and Frozen bytes and font style code.
QByteArray OldLayerRecord(const QByteArray &name, bool visible, bool frozen, quint8 styleCode)
{
    TObjectStream s;
    // The length takes a single byte, so a name must stay within 255 bytes to be read back whole.
    s.WriteByte(quint8(name.size()));
    s.Write(name.constData(), name.size());
    s.WriteInt16(3);                      // Number
    // The field has a fixed width: a length byte, the text from index 1, then zeros. The 5 has to
    // match the length of the font name.
    QByteArray font(32, '\0');            // FontName in 32 bytes
    font[0] = 5;
    font.replace(1, 5, "Arial");
    s.Write(font.constData(), font.size());
    s.WriteInt16(12);                     // FontSize
    s.WriteByte(styleCode);
    s.WriteBoolean(visible);
    s.WriteBoolean(true);                 // Printable
    s.WriteBoolean(frozen);
    s.WriteBoolean(false);                // CanRemove
    s.WriteWord(0x0003);                  // EditOptions
    s.WriteInteger(0x0000FF);             // PenColor
    s.WriteInteger(0x00FF00);             // BrushColor
    s.WriteInt16(2);                      // PenWidth
    s.WriteByte(1);                       // PenStyle
    s.WriteByte(2);                       // BrushStyle
    s.WriteBoolean(false);                // StoreGraphObjects
    s.WriteBoolean(true);                 // NeedStoreForRes
    return s.MemoryData();
}

TEST(LayerRecordTest, UserLayerWithoutObjectsWritesFortyEightBytes)
{
    TLayer layer;
    layer.SetName(QStringLiteral("A"));
    layer.SetStoreGraphObjects(false);
    ASSERT_EQ(layer.GetFlags(), 0x004D);
    const QByteArray bytes = Stored(layer);
    // Numbers lie low byte first: the record opens with the Id 0xFFFFFC18, which is -1000, and
    // ends with the flags. Text is a 16-bit length and two bytes per character, so one more
    // character in the name adds two bytes to the 48.
    EXPECT_EQ(ToHex(bytes), ToHex(Hex("18 FC FF FF 01 00 41 00 FF FF FF FF 05 00 41 00 72 00 69 00 61 00 6C 00 "
                                      "0A 00 00 00 00 01 FF 1F 00 00 00 00 FF FF FF 00 01 00 00 00 00 00 4D 00")));
    const auto read = Read(bytes);
    EXPECT_EQ(read->GetName(), QStringLiteral("A"));
    EXPECT_EQ(read->GetFlags(), 0x004D);
    EXPECT_EQ(read->GetNumber(), -1);
    EXPECT_EQ(read->Count(), 0);
    EXPECT_FALSE(read->ObjectList().IsSorted());
    EXPECT_TRUE(read->ObjectList().GetDuplicates());
    // Storing the read layer again also covers the fields that have no check of their own here.
    EXPECT_EQ(Stored(*read), bytes);
}

TEST(LayerRecordTest, ObjectsFollowAsASortedCollectionInTheirOrder)
{
    TLayer layer;
    layer.SetName(QStringLiteral("Rohre"));
    for (qint32 id : {7, 3, 5}) {
        auto *point = new TPointObject(id, -id);
        point->SetId(id);
        layer.AddObject(point);
    }
    const QByteArray bytes = Stored(layer);
    TLayer bare;
    // The part before the collection grows with the name, so both layers need the same one. Five
    // characters instead of one give 48 + 4 * 2 = 56 bytes, and the full record is 56 + 12 + 63 +
    // 2 = 133.
    bare.SetName(QStringLiteral("Rohre"));
    bare.SetStoreGraphObjects(false);
    const qsizetype head = Stored(bare).size();
    // Count 3, capacity 50, delta 10, three points of 4 + 17 bytes, Duplicates on, sorted.
    ASSERT_EQ(bytes.size(), head + 12 + 3 * 21 + 2);
    EXPECT_EQ(ToHex(bytes.mid(head, 12)), ToHex(Hex("03 00 00 00 32 00 00 00 0A 00 00 00")));
    EXPECT_EQ(ToHex(bytes.right(2)), QStringLiteral("01 00"));

    const auto read = Read(bytes);
    ASSERT_EQ(read->Count(), 3);
    for (qint32 i = 0; i < 3; ++i) {
        EXPECT_EQ(read->At(i)->GetId(), layer.At(i)->GetId());
        // The link must lead to the layer just read, not to the one that was stored.
        EXPECT_EQ(read->At(i)->GetLayer(), read.get());
    }
    EXPECT_EQ(Stored(*read), bytes);
    // A new object still goes to the end.
    auto *added = new TPointObject(1, 1);
    // The sorted byte is 0, so the ids stay in the order 7, 3, 5 and a fourth object gets index 3.
    read->AddObject(added);
    EXPECT_EQ(read->At(3), added);
}

TEST(LayerRecordTest, ObjectsBeyondHalfTheDrawingLimitArePulledBack)
{
    TLayer layer;
    const qint32 xs[] = {17500, 16400, -16000, -17001};
    for (qint32 x : xs)
        layer.AddObject(new TPointObject(x, 0));
    const auto read = Read(Stored(layer));
    // The sign is kept, and the result depends on how far the value lies beyond 16000: 400 too
    // much lands on 16000, while 1001 or 1500 too much lands on 15000.
    const qint32 expected[] = {15000, 16000, -16000, -15000};
    for (qint32 i = 0; i < 4; ++i)
        EXPECT_EQ(read->At(i)->GetX(), expected[i]) << xs[i];
}

TEST(LayerRecordTest, OlderSignaturesMapPredefinedIds)
{
    struct TCase {
        qint32 Id;
        qint32 ReadAs; // stored Id read from an older-signature stream
        qint32 WrittenAs; // Id written into an older-signature stream
    };
    // The two directions are no inverse of each other. Id 14 is written as 10, and a stored 10 is
    // read as 12; Id 10 itself is written as 20.
    const TCase cases[] = {{10, 12, 20}, {14, 14, 10},  {12, 12, 10},   {7, 7, 7},   {0, 0, 0},
                           {5, 2, 5},    {71, 128, 71}, {116, 116, 60}, {-3, -3, -3}};
    for (const TCase &c : cases) {
        TLayer layer(c.Id);
        layer.SetStoreGraphObjects(false);
        if (c.Id < 0)
            layer.SetName(QStringLiteral("U"));
        const QByteArray plain = Stored(layer);
        EXPECT_EQ(Read(plain)->GetId(), c.Id) << "a current stream keeps " << c.Id;
        // Here the conversion happens on reading alone. The next pair converts on writing alone,
        // and reading at index 0 then shows the id as it lies in the stream.
        EXPECT_EQ(Read(plain, -1)->GetId(), c.ReadAs) << c.Id;
        const QByteArray older = Stored(layer, -1);
        EXPECT_EQ(Read(older)->GetId(), c.WrittenAs) << c.Id;
    }
    // Several new ids can share one old id: 328 and 116 both become 60, but 60 leads back to 328
    // only.
    EXPECT_EQ(NewLayerIdFromOld(60), 328);
    EXPECT_EQ(OldLayerIdFromNew(328), 60);
    EXPECT_EQ(OldLayerIdFromNew(116), 60);
    EXPECT_EQ(NewLayerIdFromOld(95), 212);
    EXPECT_EQ(OldLayerIdFromNew(214), 95);
}

TEST(LayerRecordTest, OlderRecordStartsFromTheFlagsOfANewLayer)
{
    struct TCase {
        bool Visible, Frozen;
        quint8 StyleCode;
        quint16 Flags;
        qint32 Style;
    };
    // Printable and NeedStoreForRes are set in every case; CanRemove is already in 0x004D.
    const TCase cases[] = {{false, true, 2, 0x004D | 0x0002 | 0x0010, 1},
                           {true, false, 6, 0x004D | 0x0010, 5},
                           {false, false, 9, 0x004D | 0x0010, 0}};
    for (const TCase &c : cases) {
        TLayer layer;
        // The temporary stream lives until the end of this statement, so the checks below work on
        // what the layer has kept.
        layer.LoadOld(*StreamOf(OldLayerRecord("Alt", c.Visible, c.Frozen, c.StyleCode)));
        EXPECT_EQ(layer.GetFlags(), c.Flags) << int(c.StyleCode);
        EXPECT_TRUE(layer.GetVisible());
        EXPECT_EQ(layer.GetFrozen(), c.Frozen);
        EXPECT_EQ(layer.GetFontStyle(), c.Style) << int(c.StyleCode);
        EXPECT_EQ(layer.GetFontCharSet(), 1);
        EXPECT_EQ(layer.GetId(), -1000);
        EXPECT_EQ(layer.GetName(), QStringLiteral("Alt"));
        EXPECT_EQ(layer.GetFontName(), QStringLiteral("Arial"));
        EXPECT_EQ(layer.GetFontSize(), 12);
        EXPECT_EQ(layer.GetPenWidth(), 2);
        EXPECT_EQ(layer.GetBrushColor(), 0x00FF00);
        EXPECT_EQ(layer.Count(), 0);
    }
}

TEST(LayerRecordTest, OlderRecordCarriesItsObjectsInTheOlderCollection)
{
    QByteArray bytes = OldLayerRecord("Alt", true, false, 0);
    // Two single-byte booleans end the record, so the last but one is StoreGraphObjects. Without
    // it set, the collection appended below would not belong to the record.
    bytes[bytes.size() - 2] = 1; // StoreGraphObjects
    TObjectStream s;
    s.WriteInt16(1);  // count, capacity, delta as compact integers
    s.WriteInt16(50);
    s.WriteInt16(10);
    // The class code takes two bytes here and four in the current form. No bytes for duplicates
    // and sorting follow the items, and the check for zero bytes left depends on that.
    s.WriteInt16(qint16(TPointObject::KCode));
    s.WriteInteger(4); // the older point record
    s.WriteInt16(-1);
    s.WriteByte(255);
    s.WriteInteger(7);
    s.WriteInteger(-8);
    s.WriteWord(0);
    s.WriteBoolean(true);
    s.WriteBoolean(false);
    bytes += s.MemoryData();
    TLayer layer;
    const auto stream = StreamOf(bytes);
    layer.LoadOld(*stream);
    EXPECT_EQ(stream->BytesLeft(), 0);
    EXPECT_TRUE(layer.GetStoreGraphObjects());
    ASSERT_EQ(layer.Count(), 1);
    EXPECT_EQ(layer.At(0)->GetId(), 4);
    EXPECT_EQ(layer.At(0)->GetY(), -8);
    EXPECT_EQ(layer.At(0)->GetLayer(), &layer);
    EXPECT_EQ(layer.At(0)->GetStoredGroupId(), -1);
}

TEST(LayerRecordTest, DamagedCollectionsRaiseTheStreamError)
{
    TLayer layer;
    layer.SetName(QStringLiteral("A"));
    layer.AddObject(new TPointObject(1, 2));
    QByteArray bytes = Stored(layer);
    TLayer bare;
    bare.SetName(QStringLiteral("A"));
    bare.SetStoreGraphObjects(false);
    const qsizetype head = Stored(bare).size();
    // A count far beyond the bytes left, and a count of -1.
    for (const char *count : {"FF FF FF 7F", "FF FF FF FF"}) {
        // Only the four count bytes change, to 2147483647 and to -1. The rest stays valid, so the
        // error has to come from the count.
        QByteArray damaged = bytes;
        damaged.replace(head, 4, Hex(count));
        EXPECT_THROW(Read(damaged), EStreamError) << count;
    }
    // An item that is no drawing object.
    QByteArray foreign = bytes;
    // Count, capacity and delta fill 12 bytes, so the class code of the first item starts at head
    // + 12. The new code is 150.
    foreign.replace(head + 12, 4, Hex("96 00 00 00"));
    EXPECT_THROW(Read(foreign), EStreamError);
    // Every cut of the record.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(Read(bytes.left(n)), EStreamError) << n;
}

} // namespace
