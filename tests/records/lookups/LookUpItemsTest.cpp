/*
 * Checks the entries of a look-up and the byte form in which an entry list is stored. Most
 * stored-form tests fill a TLookUp, write its list into a memory stream and compare the bytes as
 * hex text; reading them into a fresh look-up and writing that again has to give the same bytes.
 * Other tests feed hand-made bytes to the reader: unusual but valid kinds, false lengths and
 * damaged lists, which must end in an EObjectStream. Compressed data gets its own tests, because
 * there the reader can neither go back nor know how much is left.
 */
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "records/lookups/LookUpItems.h"

#include <QImage>
#include <QPixmap>

namespace {

// Writes only the entry list, not the look-up around it. With inherited set, the entries are left
// out and just the start and end bytes remain.
QByteArray ItemsData(const TLookUp &lookUp, bool inherited = false)
{
    TObjectStream stream;
    lookUp.Items()->WriteData(stream, inherited);
    return stream.MemoryData();
}

// The bytes of one caption value as the entry list writes it.
QString CaptionBytes(const QString &caption)
{
    // Cutting by fixed lengths works because the other values of this entry are known: no hint, no
    // IdStr, an undefined id and no image. For "Rohr" the list has 27 bytes; less the first byte
    // and the 20 behind the caption, 6 are left.
    TLookUp lookUp;
    lookUp.AddNewItem(caption, {}, UndefInt);
    const QByteArray data = ItemsData(lookUp);
    // 01, the caption, then an empty hint and IdStr (5 bytes each), Id (5), Enabled, ImageIndex (2), glyph, 00.
    return ToHex(data.mid(1, data.size() - 1 - 10 - 5 - 1 - 2 - 1 - 1));
}

// One pixel differs from the rest, so an image that comes back shifted, mirrored sideways or in
// wrong colours is noticed and not just one of the wrong size.
QPixmap TestGlyph()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    image.setPixelColor(1, 1, QColor(10, 200, 30));
    return QPixmap::fromImage(image);
}

} // namespace

TEST(LookUpItem, HintGlyphAndFlags)
{
    TLookUpItem item;
    // 13 is 8 + 4 + 1: a new entry has three flags set. The end of the test clears these three and
    // sets the predefined flag, which alone is worth 2.
    EXPECT_EQ(item.Flags(), 13);
    item.SetCaption("Rohr");
    item.SetHint("Rohr");
    // A hint equal to the caption is not kept. GetHint then falls back to the caption and follows
    // it when it changes, as the next lines show with "Leitung".
    EXPECT_EQ(item.OwnHint(), "");
    item.SetCaption("Leitung");
    EXPECT_EQ(item.GetHint(), "Leitung");
    item.SetHint("Kupfer");
    item.SetCaption("Kupfer");
    EXPECT_EQ(item.OwnHint(), "Kupfer"); // kept: it differed when it was set

    // Own glyph and image index exclude each other: setting the glyph puts the index back to -1,
    // and setting an index drops the glyph.
    item.SetImageIndex(4);
    const QPixmap glyph = TestGlyph();
    item.SetGlyph(&glyph);
    EXPECT_TRUE(item.HasOwnGlyph());
    EXPECT_EQ(item.GetImageIndex(), -1);
    ASSERT_NE(item.GetGlyph(), nullptr);
    EXPECT_EQ(item.GetGlyph()->toImage().pixelColor(1, 1), QColor(10, 200, 30));
    item.SetImageIndex(2);
    EXPECT_FALSE(item.HasOwnGlyph());
    EXPECT_EQ(item.GetGlyph(), nullptr); // no owner, so no image list

    item.SetEnabled(false);
    item.SetVisible(false);
    item.SetFlagBit2(false);
    item.SetPredefinied(true);
    EXPECT_EQ(item.Flags(), 2);
}

TEST(LookUpItem, IdStrParts)
{
    struct Case {
        QString idStr;
        int n;
        QString part;
    };
    // Parts count from 0. A number past the last part gives an empty string and no error, and a
    // string without a bar is its own part 0.
    const Case cases[] = {
        {"a|b|c", 0, "a"}, {"a|b|c", 1, "b"}, {"a|b|c", 2, "c"}, {"a|b|c", 3, ""}, {"", 0, ""}, {"", 2, ""}, {"ab", 0, "ab"},
    };
    for (const Case &c : cases) {
        TLookUpItem item;
        item.SetIdStr(c.idStr);
        EXPECT_EQ(GetLookUpItemIdStrPart(&item, c.n), c.part) << c.idStr.toStdString() << " " << c.n;
    }
    TLookUpItem item;
    // The decimal sign in the stored text is a comma, so "2,5" reads as 2.5. A part that is no
    // number gives UndefInt and not 0, which could be a real value.
    item.SetIdStr("12|2,5|x");
    EXPECT_EQ(GetLookUpItemIdStrInt(&item, 0), 12);
    EXPECT_DOUBLE_EQ(GetLookUpItemIdStrFloat(&item, 1), 2.5);
    EXPECT_EQ(GetLookUpItemIdStrInt(&item, 2), UndefInt);
    CutIdStrAtBar(&item);
    EXPECT_EQ(item.GetIdStr(), "12");
}

TEST(LookUpItemsStoredForm, StringKinds)
{
    struct Case {
        QString caption;
        QString bytes;
    };
    // In these cases UTF-8 is used where it is shorter: "Bären" takes 6 bytes against 10 in
    // UTF-16. At a tie, as with "Тест" at 8 bytes each, and where UTF-16 is shorter, as with the
    // euro sign at 2 against 3, UTF-16 is written. The UTF-8 count is in bytes, the UTF-16 count
    // in characters.
    const Case cases[] = {
        {"Rohr", "06 04 52 6F 68 72"},
        {"Bären", "14 06 00 00 00 42 C3 A4 72 65 6E"},
        {QString::fromUtf8("Тест"), "12 04 00 00 00 22 04 35 04 41 04 42 04"},
        {"", "12 00 00 00 00"},
        {"€", "12 01 00 00 00 AC 20"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CaptionBytes(c.caption), c.bytes) << c.caption.toStdString();

    // 300 characters do not fit a one-byte length, which ends at 255, so the long form with a
    // four-byte count is used: 300 is 012C in hex, stored with the low byte first.
    const QString longText(300, u'x');
    EXPECT_TRUE(CaptionBytes(longText).startsWith("0C 2C 01 00 00 78"));
}

TEST(LookUpItemsStoredForm, EntryValuesAndExactRoundTrip)
{
    // The numbers are chosen to need different widths. An index of 5 fits into one byte, 200 and
    // -200 need two because a signed byte ends at 127 and -128, and 70000 and the undefined id
    // need four.
    TLookUp lookUp;
    lookUp.AddNewItem("Rohr", {}, UndefInt);
    TLookUpItem *second = lookUp.AddNewItem("Ab", "K|1", 200, "Hinweis");
    second->SetEnabled(false);
    second->SetImageIndex(-200);
    lookUp.AddNewItem("C", "c", 70000)->SetImageIndex(5);
    const QByteArray data = ItemsData(lookUp);
    EXPECT_EQ(ToHex(data),
              "01 "
              "06 04 52 6F 68 72 12 00 00 00 00 12 00 00 00 00 04 01 00 00 80 09 02 FF 08 "
              "06 02 41 62 06 07 48 69 6E 77 65 69 73 06 03 4B 7C 31 03 C8 00 08 03 38 FF 08 "
              "06 01 43 12 00 00 00 00 06 01 63 04 70 11 01 00 09 02 05 08 "
              "00");

    TLookUp read;
    read.Items()->ReadData(*StreamOf(data));
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_EQ(read.GetItem(1)->GetHint(), "Hinweis");
    EXPECT_FALSE(read.GetItem(1)->GetEnabled());
    EXPECT_EQ(read.GetItem(0)->GetId(), UndefInt);
    EXPECT_EQ(read.GetItem(2)->GetId(), 70000);
    // Writing the list again has to give the same bytes, so loading and saving an unchanged list
    // leaves the data unchanged.
    EXPECT_EQ(ItemsData(read), data);

    // Other string kinds and integer widths are read as well; the hint is taken as stored.
    const QByteArray other = Hex("01 0C 01 00 00 00 41 14 02 00 00 00 C3 A4 12 01 00 00 00 42 00 "
                                 "04 05 00 00 00 08 03 01 00 08 00");
    TLookUp fromOther;
    // The reader must take wider forms than the writer would choose: here the id 5 comes in four
    // bytes and the image index 1 in two.
    fromOther.Items()->ReadData(*StreamOf(other));
    ASSERT_EQ(fromOther.GetCount(), 1);
    const auto *item = static_cast<TLookUpItem *>(fromOther.GetItem(0));
    EXPECT_EQ(item->GetCaption(), "A");
    EXPECT_EQ(item->OwnHint(), "ä");
    EXPECT_EQ(item->GetIdStr(), "B");
    EXPECT_EQ(item->GetId(), 5);
    EXPECT_EQ(item->GetImageIndex(), 1);

    // The look-up has three entries, yet none is written in inherited form. Reading that form back
    // gives an empty list without an error.
    EXPECT_EQ(ToHex(ItemsData(lookUp, true)), "01 00");
    TLookUp inherited;
    inherited.Items()->ReadData(*StreamOf(Hex("01 00")), true);
    EXPECT_EQ(inherited.GetCount(), 0);
}

TEST(LookUpItemsStoredForm, GlyphRoundTrip)
{
    TLookUp lookUp;
    const QPixmap glyph = TestGlyph();
    lookUp.AddNewItem("G", {}, 1)->SetGlyph(&glyph);
    const QByteArray data = ItemsData(lookUp);
    const QByteArray glyphFile = static_cast<TLookUpItem *>(lookUp.GetItem(0))->GlyphData();
    ASSERT_TRUE(glyphFile.startsWith("BM"));
    const qint32 length = qint32(glyphFile.size());
    // ... ImageIndex -1, the flag, then kind 0A with L + 4, L and the bitmap file.
    const auto int32 = [](qint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    // The outer length also covers the four bytes of the inner one, hence L + 4: a bitmap file of
    // 100 bytes would be stored with 104 and then 100.
    const QByteArray tail = Hex("02 FF 09 0A") + int32(length + 4) + int32(length) + glyphFile + Hex("00");
    EXPECT_TRUE(data.endsWith(tail));

    TLookUp read;
    read.Items()->ReadData(*StreamOf(data));
    ASSERT_EQ(read.GetCount(), 1);
    const QImage image = read.GetItem(0)->GetGlyph()->toImage();
    EXPECT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(10, 200, 30));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 255));
    EXPECT_EQ(read.GetItem(0)->GetImageIndex(), -1);
    EXPECT_EQ(ItemsData(read), data);
}

// In compressed data the bytes left are unknown: stored lengths are read in bounded pieces, so
// that a lying length fails with the stream error instead of allocating it all first.
TEST(LookUpItemsStoredForm, LengthsOfCompressedDataAreReadInPieces)
{
    // A valid entry up to its image index, so that the reader gets as far as the glyph block
    // before it meets the false length.
    const QString entry = "01 06 01 41 12 00 00 00 00 12 00 00 00 00 02 01 09 02 FF ";
    // The lengths claim up to 2147483647 bytes while only a few follow. The UTF-16 count is half
    // as large, so that doubling it still stays within 32 bits.
    const char *cases[] = {
        "01 0C FF FF FF 7F 41 41 41",                // 8-bit long string
        "01 12 FF FF FF 3F 41 00",                   // UTF-16 string: twice the count in bytes
        "01 14 FF FF FF 7F 41 41",                   // UTF-8 string
    };
    QStringList all;
    for (const char *c : cases)
        all << QString::fromLatin1(c);
    all << entry + "09 0A FF FF FF 7F 04 00 00 00"; // glyph block
    for (const QString &bytes : all) {
        // The object stream owns the source; the plain pointer is kept only to ask for LargestRead
        // and is valid as long as stream lives, which is to the end of this round.
        auto *source = new TUnknownLengthStream(Hex(bytes.toLatin1().constData()));
        TObjectStream stream(std::unique_ptr<TByteStream>(source), true);
        TLookUp lookUp;
        const QString message = MessageOf<EObjectStream>([&] { lookUp.Items()->ReadData(stream); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Unerwartetes Ende der Daten"))) << bytes.toStdString();
        EXPECT_LE(source->LargestRead, TObjectStream::KReadPiece) << bytes.toStdString();
    }
}

// Compressed data cannot be read backwards: the list is read back through a decompressing
// stream as it was written, with the entry after it still in place.
TEST(LookUpItemsStoredForm, ListsReadBackFromCompressedData)
{
    TLookUp lookUp;
    const QPixmap glyph = TestGlyph();
    lookUp.AddNewItem("Erste", "Hinweis", 7);
    lookUp.AddNewItem(QStringLiteral("Zweite \u20ac"), {}, 300000)->SetGlyph(&glyph);
    lookUp.AddNewItem("Dritte", {}, -2);
    TObjectStream writer;
    writer.SetCompression(true);
    lookUp.Items()->WriteData(writer);
    // A number directly behind the list shows whether the reader stopped at the right place: one
    // byte too many or too few and 4711 would not come back.
    writer.WriteInteger(4711);
    // Ends the compressed stretch before the bytes are taken. The reading side mirrors this:
    // decompression is on for the list and the number and is switched off after both.
    writer.SetCompression(false);

    TObjectStream reader(std::make_unique<TMemoryStream>(writer.MemoryData()), true);
    reader.SetDecompression(true);
    TLookUp read;
    read.Items()->ReadData(reader);
    EXPECT_EQ(reader.ReadInteger(), 4711);
    reader.SetDecompression(false);
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_EQ(ItemsData(read), ItemsData(lookUp));
}

TEST(LookUpItemsStoredForm, DamagedListsRaiseStreamErrors)
{
    const QString entry = "01 06 01 41 12 00 00 00 00 12 00 00 00 00 02 01 09 02 FF ";
    struct Case {
        QString bytes;
        QString messageStart;
    };
    // Only the start of a message is compared, since the rest may vary with the case. Where a
    // position is given, it is the offset of the kind byte counted from 0. In the case with L
    // beyond the binary, the block of 8 bytes leaves 4 after the length, but L asks for 9.
    const Case cases[] = {
        {"01 07 01 41", "Unerwartete Wertart 7 an Position 1"},
        {"01 06 01 41 12 00 00 00 00 12 00 00 00 00 06 01 41", "Unerwartete Wertart 6"}, // Id must be an integer
        {"01 12 FF FF FF 7F", "Unerwartetes Ende der Daten"},                               // count beyond the data
        {"01 14 FF FF FF FF", "Unerwartetes Ende der Daten"},                               // negative count
        {entry + "09 0A 10 00 00 00", "Unerwartetes Ende der Daten"},                       // binary beyond the data
        {entry + "09 0A 08 00 00 00 09 00 00 00 42 4D 00 00", "Unerwartetes Ende der Daten"}, // L beyond the binary
        {entry + "09 0A 08 00 00 00 04 00 00 00 42 4D 00 00 00", "Das Bild des Eintrags"},    // no bitmap
        {entry, "Unerwartetes Ende der Daten"},                                             // cut short
        {"00", "Unerwartete Wertart 0 an Position 0"},
    };
    for (const Case &c : cases) {
        // A new look-up for each case, so that entries read before one failure cannot influence
        // the next.
        TLookUp lookUp;
        auto stream = StreamOf(Hex(c.bytes.toLatin1().constData()));
        const QString message = MessageOf<EObjectStream>([&] { lookUp.Items()->ReadData(*stream); });
        EXPECT_TRUE(message.startsWith(c.messageStart)) << c.bytes.toStdString() << ": " << message.toStdString();
    }
}
