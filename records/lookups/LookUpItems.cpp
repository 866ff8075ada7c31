/*
 * Holds the entries of a look-up list, sorts and searches them, and writes them to and reads them
 * from a compact tagged form. A setter of an entry compares, stores and then reports to the owning
 * look-up, while glyphs and pictures are first asked of that look-up's hooks. TLookUpItems owns
 * the entries and gives each one its owner pointer, which it clears again before an entry is
 * freed. WriteData and ReadData have to agree on the order of values, since the form carries no
 * field names.
 */
#include "records/lookups/LookUpItems.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/system/SystemHelpers.h"
#include "lib/text/CodePage.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextCollator.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

ZRG_STREAM_CLASS_INHERITED(TCustomLookUpItem, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TLookUpItem, TCustomLookUpItem)
ZRG_STREAM_CLASS_INHERITED(TLookUpItemId64, TLookUpItem)

// ------------------------------------------------------------------------------------- comparisons

int LookUpCompareText(const QString &a, const QString &b)
{
    // Case counts here, so this comparison can tell apart texts that LookUpSameTextIgnoreCase
    // takes as equal.
    return CollateTexts(a, b, Qt::CaseSensitive);
}

bool LookUpSameTextIgnoreCase(const QString &a, const QString &b)
{
    return CollateTexts(a, b, Qt::CaseInsensitive) == 0;
}

// Just A to Z change, by the distance of 32 between "A" (65) and "a" (97); other letters stay, so
// "ÄB" becomes "Äb".
QString LookUpLowerAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return result;
}

// All callers share this one entry. Fill in the field to search by right before the search, and do
// not keep the reference for later values.
TLookUpItem &LookUpSearchKey()
{
    static TLookUpItem key;
    return key;
}

// -------------------------------------------------------------------------------- TCustomLookUpItem

TCustomLookUpItem::TCustomLookUpItem() = default;

// An entry deleted directly takes itself out of its look-up. When TLookUpItems frees entries it
// clears FOwner first, so this call back is skipped.
TCustomLookUpItem::~TCustomLookUpItem()
{
    if (FOwner)
        FOwner->RemoveItem(this);
    FOwner = nullptr;
}

void TCustomLookUpItem::SetFlagBit2(bool value) { SetWordFlags(FFlags, LookUpItemFlags::Bit2, value); }

void TCustomLookUpItem::SetPredefinied(bool value) { SetWordFlags(FFlags, LookUpItemFlags::Predefinied, value); }

// Sets the flag without telling the owner. ReadData uses it while loading; SetEnabled adds the
// comparison and the notice.
void TCustomLookUpItem::SetEnabledFlag(bool value) { SetWordFlags(FFlags, LookUpItemFlags::Enabled, value); }

void TCustomLookUpItem::Changed()
{
    if (FOwner)
        FOwner->Changed();
}

// An unchanged text returns early, so the owner gets no needless Changed. The setters below follow
// the same pattern.
void TCustomLookUpItem::SetCaption(const QString &text)
{
    if (text == GetCaption())
        return;
    SetCaptionText(text);
    Changed();
}

void TCustomLookUpItem::SetHint(const QString &text)
{
    if (text == GetHint())
        return;
    SetHintText(text);
    Changed();
}

void TCustomLookUpItem::SetId(qint32 id)
{
    if (id == GetId())
        return;
    SetIdValue(id);
    Changed();
}

void TCustomLookUpItem::SetIdStr(const QString &text)
{
    if (text == GetIdStr())
        return;
    SetIdStrValue(text);
    Changed();
}

void TCustomLookUpItem::SetGlyph(const QPixmap *bitmap)
{
    // Pointers are compared, not pixels: another pixmap with the same picture counts as a change.
    if (bitmap == GetGlyph())
        return;
    SetGlyphBitmap(bitmap);
    Changed();
}

void TCustomLookUpItem::SetImageIndex(qint32 index)
{
    if (index == GetImageIndex())
        return;
    SetImageIndexValue(index);
    Changed();
}

void TCustomLookUpItem::SetEnabled(bool value)
{
    if (value == GetEnabled())
        return;
    SetEnabledFlag(value);
    Changed();
}

void TCustomLookUpItem::SetVisible(bool value)
{
    if (value == GetVisible())
        return;
    SetWordFlags(FFlags, LookUpItemFlags::Visible, value);
    Changed();
}

QPixmap *TCustomLookUpItem::GetGlyph() const
{
    auto *self = const_cast<TCustomLookUpItem *>(this);
    QPixmap *glyph = nullptr;
    // A hook that returns false has given the final answer, even if the glyph is null. True means
    // that the entry's own glyph is used.
    if (FOwner && !FOwner->GlyphHook(self, glyph))
        return glyph;
    return DefaultGlyph();
}

// Asks in the same order as GetGlyph, hook first and then the entry itself. The key -1 stands for
// no glyph.
qint64 TCustomLookUpItem::GetGlyphId() const
{
    auto *self = const_cast<TCustomLookUpItem *>(this);
    qint64 key = -1;
    if (FOwner && !FOwner->GlyphKeyHook(self, key))
        return key;
    return DefaultGlyphId();
}

// At most one of the two results is set: a picture from the hook, else the cached picture, else
// the plain glyph.
TLookUpPicture TCustomLookUpItem::GetPicture() const
{
    auto *self = const_cast<TCustomLookUpItem *>(this);
    TLinesItem *picture = nullptr;
    if (FOwner && !FOwner->PictureHook(self, picture))
        return {picture, nullptr};
    if (FCachedPicture)
        return {FCachedPicture, nullptr};
    return {nullptr, GetGlyph()};
}

qint64 TCustomLookUpItem::GetPictureId() const
{
    auto *self = const_cast<TCustomLookUpItem *>(this);
    qint64 key = -1;
    if (FOwner && !FOwner->PictureKeyHook(self, key))
        return key;
    // The low 32 bits of the address are widened without sign, so the key is not negative and
    // cannot be mistaken for -1.
    if (FCachedPicture)
        return qint64(quint32(quintptr(FCachedPicture)));
    return GetGlyphId();
}

// -------------------------------------------------------------------------------------- TLookUpItem

TLookUpItem::TLookUpItem() = default;
TLookUpItem::~TLookUpItem() = default;

void TLookUpItem::SetHintText(const QString &text)
{
    // A hint equal to the caption is kept as an empty one, so the same text is not held twice.
    if (text == FCaption)
        FHint.clear();
    else
        FHint = text;
}

void TLookUpItem::SetIdStrValue(const QString &text)
{
    FIdStr = text;
    TCustomLookUpItem::SetIdStrValue(text);
}

void TLookUpItem::SetImageIndexValue(qint32 index)
{
    FImageIndex = index;
    // DefaultGlyph prefers an own bitmap to the image index, so the old bitmap has to go or the
    // new index would never show.
    FGlyphData.clear();
    FGlyph.reset();
}

// The picture is copied as BMP bytes, so the caller keeps its pixmap. A null bitmap drops the own
// glyph and leaves the image index, which then counts again.
void TLookUpItem::SetGlyphBitmap(const QPixmap *bitmap)
{
    FGlyphData.clear();
    FGlyph.reset();
    if (!bitmap)
        return;
    QBuffer buffer(&FGlyphData);
    buffer.open(QIODevice::WriteOnly);
    bitmap->toImage().save(&buffer, "BMP");
    FImageIndex = -1;
}

bool TLookUpItem::SetGlyphData(const QByteArray &bitmapFile)
{
    FGlyph.reset();
    QImage image;
    // The bytes are decoded once as a test before they are kept. On failure the entry has no own
    // glyph, and ReadData turns the false result into an exception.
    if (!image.loadFromData(bitmapFile, "BMP")) {
        FGlyphData.clear();
        return false;
    }
    FGlyphData = bitmapFile;
    return true;
}

// Fills the fields directly: no owner is told, the hint is not compared with the caption, and an
// own bitmap stays as it is.
void TLookUpItem::StoreRaw(const QString &caption, const QString &ownHint, const QString &idStr, qint32 id,
                           qint32 imageIndex)
{
    FCaption = caption;
    FHint = ownHint;
    FIdStr = idStr;
    FId = id;
    FImageIndex = imageIndex;
}

QPixmap *TLookUpItem::DefaultGlyph() const
{
    if (!FGlyphData.isEmpty()) {
        // The pixmap is built on first use and kept until the glyph or the image index is set
        // again. It belongs to the entry, so callers must not delete it.
        if (!FGlyph) {
            QImage image;
            image.loadFromData(FGlyphData, "BMP");
            FGlyph = std::make_unique<QPixmap>(QPixmap::fromImage(image));
        }
        return FGlyph.get();
    }
    TImageList *images = Owner() ? Owner()->GetImages() : nullptr;
    const QImage *image = images ? ImageListBitmap(images, FImageIndex) : nullptr;
    if (FImageIndex < 0 || !image)
        return nullptr;
    // One pixmap serves all entries that take their glyph from an image list. The next such call
    // overwrites it, so copy the picture before asking another entry.
    static QPixmap shared;
    shared = QPixmap::fromImage(*image);
    return &shared;
}

qint64 TLookUpItem::DefaultGlyphId() const
{
    // An own bitmap gets a key tied to this entry, while entries with the same image of the same
    // list share a key. An index outside the list gives -1.
    if (!FGlyphData.isEmpty())
        return qint64(quint32(quintptr(&FGlyphData)));
    TImageList *images = Owner() ? Owner()->GetImages() : nullptr;
    if (FImageIndex < 0 || !images || FImageIndex >= images->Count())
        return -1;
    return qint64(MakeGlyphKey(images, FImageIndex));
}

// ---------------------------------------------------------------------------- identifier parts

QString GetLookUpItemIdStrPart(const TCustomLookUpItem *item, int n)
{
    // Parts count from 0: for "a|b|c", n = 1 cuts off "a|" and returns "b". A part past the end,
    // or a null item, gives an empty text.
    QString rest = item ? item->GetIdStr() : QString();
    for (int i = 0; i < n; ++i) {
        const qsizetype bar = rest.indexOf(u'|');
        rest = bar < 0 ? QString() : rest.mid(bar + 1);
    }
    const qsizetype bar = rest.indexOf(u'|');
    return bar < 0 ? rest : rest.left(bar);
}

QString GetLookUpItemCaptionPart(const TCustomLookUpItem *item, int n)
{
    return item ? BarField(item->GetCaption(), n) : QString();
}

double GetLookUpItemIdStrFloat(const TCustomLookUpItem *item, int n)
{
    // The outcome of the conversion is not tested, so the value starts as undefined in case the
    // conversion leaves it untouched.
    double value = UndefReal;
    TryTextToRealEx(GetLookUpItemIdStrPart(item, n), false, value);
    return value;
}

qint32 GetLookUpItemIdStrInt(const TCustomLookUpItem *item, int n)
{
    qint32 value = UndefInt;
    TryTextToIntEx(GetLookUpItemIdStrPart(item, n), false, value);
    return value;
}

// "12|34" becomes "12", and the owner is told through SetIdStr. An identifier without a bar stays
// untouched. The item must not be null.
void CutIdStrAtBar(TCustomLookUpItem *item)
{
    const QString idStr = item->GetIdStr();
    const qsizetype bar = idStr.indexOf(u'|');
    if (bar >= 0)
        item->SetIdStr(idStr.left(bar));
}

// ------------------------------------------------------------------------------------- TLookUpItems

namespace {

const TCustomLookUpItem *AsEntry(const void *key)
{
    // The pointer goes back to the base class first and then down to the entry; a direct cast from
    // void would skip any address adjustment between the two.
    return static_cast<const TCustomLookUpItem *>(static_cast<const TStreamableObject *>(key));
}

// Compares instead of subtracting, because a difference such as 2147483647 - (-1) overflows 32
// bits.
int CompareInts(qint32 a, qint32 b) { return a < b ? -1 : a > b ? 1 : 0; }

} // namespace

int TLookUpItems::CompareBy(TLookUpSortMethod mode, const TCustomLookUpItem *a, const TCustomLookUpItem *b)
{
    switch (mode) {
    case TLookUpSortMethod::lsSortById: return CompareInts(a->GetId(), b->GetId());
    case TLookUpSortMethod::lsSortByIdStr: return LookUpCompareText(a->GetIdStr(), b->GetIdStr());
    case TLookUpSortMethod::lsSortByCaption: return LookUpCompareText(a->GetCaption(), b->GetCaption());
    case TLookUpSortMethod::lsSortByHint: return LookUpCompareText(a->GetHint(), b->GetHint());
    case TLookUpSortMethod::lsNoSort: break;
    }
    return 0;
}

TLookUpItems::TLookUpItems(TCustomLookUp *owner)
    : FOwner(owner)
{
    // A new list keeps the order of insertion and accepts entries with equal keys; SetSortMethod
    // changes the order but not the rule on duplicates.
    FList.SetSorted(false);
    FList.SetDuplicates(true);
}

TLookUpItems::~TLookUpItems()
{
    // The owner pointers go first; otherwise each entry's destructor would call the look-up back
    // while the list is being emptied.
    for (int i = 0; i < FList.Count(); ++i)
        static_cast<TCustomLookUpItem *>(FList.At(i))->FOwner = nullptr;
    FList.FreeAll();
}

void TLookUpItems::NotifyOwner()
{
    // While the owner is updating, the notice is dropped and not queued here.
    if (FOwner && !FOwner->IsUpdating())
        FOwner->Changed();
}

TCustomLookUpItem *TLookUpItems::Item(int index) const { return static_cast<TCustomLookUpItem *>(FList.At(index)); }

void TLookUpItems::Add(TCustomLookUpItem *item)
{
    // From here on the list owns the entry. Its owner pointer is set before the notice, so the
    // look-up finds it already linked.
    FList.Insert(item);
    item->FOwner = FOwner;
    NotifyOwner();
}

void TLookUpItems::InsertAt(int index, TCustomLookUpItem *item)
{
    // A negative index inserts at the front.
    FList.InsertAt(qMax(0, index), item);
    item->FOwner = FOwner;
    NotifyOwner();
}

void TLookUpItems::Delete(int index)
{
    TCustomLookUpItem *item = Item(index);
    // The look-up hears of the removal while the entry is still alive and in the list, so it can
    // let go of it. Only after that is the entry freed.
    if (FOwner)
        FOwner->ItemRemoved(item);
    item->FOwner = nullptr;
    FList.FreeAt(index);
    NotifyOwner();
}

void TLookUpItems::Remove(TCustomLookUpItem *item)
{
    if (!item)
        return;
    if (FOwner)
        FOwner->ItemRemoved(item);
    item->FOwner = nullptr;
    FList.Delete(item);
    NotifyOwner();
}

void TLookUpItems::Clear()
{
    // One call with nullptr stands for all entries, in place of a call for each.
    if (FOwner)
        FOwner->ItemRemoved(nullptr);
    for (int i = 0; i < FList.Count(); ++i)
        Item(i)->FOwner = nullptr;
    FList.FreeAll();
    NotifyOwner();
}

void TLookUpItems::SetSortMethod(TLookUpSortMethod mode)
{
    if (mode == FSortMethod)
        return;
    FSortMethod = mode;
    if (mode == TLookUpSortMethod::lsNoSort)
        FList.OnCompareItems = nullptr;
    else
        FList.OnCompareItems = [mode](const void *a, const void *b) { return CompareBy(mode, AsEntry(a), AsEntry(b)); };
    // Sorting goes off and on again after the new comparison is in place, so a list sorted by the
    // old key is switched on afresh under the new one. With lsNoSort it stays off.
    FList.SetSorted(false);
    if (mode != TLookUpSortMethod::lsNoSort)
        FList.SetSorted(true);
}

// The key is compared by the present sort method, so it needs just the field of that method filled
// in. The result is -1 when nothing matches.
int TLookUpItems::SearchSorted(const TCustomLookUpItem *key) const
{
    qint32 index = -1;
    return FList.Search(key, index) ? index : -1;
}

int TLookUpItems::SearchLoweredIdStr(const TCustomLookUpItem *key) const
{
    // The comparison is swapped for this one search, so that "AB" and "ab" match; the entries are
    // not sorted anew. It must be put back on an exception too, or the list would go on comparing
    // by lowered identifiers.
    const auto saved = FList.OnCompareItems;
    FList.OnCompareItems = [](const void *a, const void *b) {
        return LookUpCompareText(LookUpLowerAscii(AsEntry(a)->GetIdStr()), LookUpLowerAscii(AsEntry(b)->GetIdStr()));
    };
    int result = -1;
    try {
        result = SearchSorted(key);
    } catch (...) {
        FList.OnCompareItems = saved;
        throw;
    }
    FList.OnCompareItems = saved;
    return result;
}

// ------------------------------------------------------------------------------- the stored form

namespace {

using namespace LookUpValueKind;

void WriteIntValue(TObjectStream &s, qint32 v)
{
    // The narrowest form that holds the value is chosen: 127 takes one byte after the kind, 128
    // takes two and 40000 takes four.
    if (v >= -128 && v <= 127) {
        s.WriteByte(Int8);
        s.WriteInt8(qint8(v));
    } else if (v >= -32768 && v <= 32767) {
        s.WriteByte(Int16);
        s.WriteInt16(qint16(v));
    } else {
        s.WriteByte(Int32);
        s.WriteInteger(v);
    }
}

void WriteStringValue(TObjectStream &s, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // UTF-8 is used only when it is shorter than two bytes per character. "né" takes 3 bytes
    // against 4 and goes out as UTF-8; "é" takes 2 against 2 and goes out as WString, as does an
    // empty text.
    if (!text.isEmpty() && utf8.size() < 2 * text.size()) {
        // Equal bytes in both encodings let the reader decode them with FromAnsi. Up to 255 bytes
        // the length fits into one byte.
        if (ToAnsi(text) == utf8) {
            if (utf8.size() < 256) {
                s.WriteByte(String);
                s.WriteByte(quint8(utf8.size()));
            } else {
                s.WriteByte(LString);
                s.WriteInteger(qint32(utf8.size()));
            }
        } else {
            s.WriteByte(Utf8String);
            s.WriteInteger(qint32(utf8.size()));
        }
        s.Write(utf8.constData(), utf8.size());
        return;
    }
    s.WriteByte(WString);
    // This length counts UTF-16 units, not bytes as in the other string kinds; the reader doubles
    // it.
    s.WriteInteger(qint32(text.size()));
    for (QChar c : text)
        s.WriteWord(c.unicode());
}

void WriteBoolValue(TObjectStream &s, bool v) { s.WriteByte(v ? True : False); }

// Reads the values of the stored form; every length is checked against the bytes left.
class TValueReader {
public:
    explicit TValueReader(TObjectStream &stream)
        : S(stream)
    {
    }

    quint8 Kind()
    {
        if (FPending >= 0) {
            const quint8 kind = quint8(FPending);
            FPending = -1;
            return kind;
        }
        return S.ReadByte();
    }
    // The kind just read is read again by the next value (no seeking back: compressed data
    // cannot move backwards).
    void Unread(quint8 kind) { FPending = kind; }

    [[noreturn]] void BadKind(quint8 kind)
    {
        // The kind byte has already been read, so its place is one before the position. That also
        // holds after Unread, which does not move the stream.
        throw EObjectStream(
            LoadNumberedTextFmt(KLookUpItemsValueKindText, {qint64(kind), S.GetPosition() - 1}));
    }

    void Require(qint64 bytes)
    {
        const qint64 left = S.BytesLeft();
        // A negative number of bytes left switches the upper check off. Otherwise a length of 1000
        // with 10 bytes left fails here, before anything is read.
        if (bytes < 0 || (left >= 0 && bytes > left))
            throw EObjectStream(osTruncated, {S.GetPosition(), bytes, qMax<qint64>(left, 0)});
    }

    qint32 Length()
    {
        const qint32 n = S.ReadInteger();
        // The error names the start of the length field, four bytes back.
        if (n < 0)
            throw EObjectStream(osTruncated, {S.GetPosition() - 4, qint64(n), S.BytesLeft()});
        return n;
    }

    QByteArray Bytes(qint64 n)
    {
        Require(n);
        return S.ReadBytes(n);
    }

    QString String()
    {
        const quint8 kind = Kind();
        switch (kind) {
        case LookUpValueKind::String: return FromAnsi(Bytes(S.ReadByte()));
        case LString: return FromAnsi(Bytes(Length()));
        case Utf8String: return QString::fromUtf8(Bytes(Length()));
        case WString: {
            // The length is widened before it is doubled: 1073741824 units make 2147483648 bytes,
            // one more than 32 signed bits hold.
            const QByteArray units = Bytes(2 * qint64(Length()));
            QString text(units.size() / 2, Qt::Uninitialized);
            for (qsizetype i = 0; i < text.size(); ++i)
                text[i] = QChar(qFromLittleEndian<quint16>(units.constData() + 2 * i));
            return text;
        }
        default: BadKind(kind);
        }
    }

    // Any of the three widths is accepted, whether or not it is the narrowest for the value.
    qint32 Integer()
    {
        const quint8 kind = Kind();
        switch (kind) {
        case Int8: return S.ReadInt8();
        case Int16: return S.ReadInt16();
        case Int32: return S.ReadInteger();
        default: BadKind(kind);
        }
    }

    bool Boolean()
    {
        const quint8 kind = Kind();
        if (kind == True)
            return true;
        if (kind == False)
            return false;
        BadKind(kind);
    }

    void Expect(quint8 expected)
    {
        const quint8 kind = Kind();
        if (kind != expected)
            BadKind(kind);
    }

    // The reader only refers to the stream, which has to outlive it.
    TObjectStream &S;
    // An int, so that -1 can mean "nothing pending" beside all 256 possible kinds.
    int FPending = -1;
};

} // namespace

// No count is written: entries follow one another until a Null kind. An inherited list is written
// as List and Null alone, and ReadData then leaves the entries it has unchanged.
void TLookUpItems::WriteData(TObjectStream &stream, bool inherited) const
{
    stream.WriteByte(List);
    if (!inherited)
        for (int i = 0; i < Count(); ++i) {
            const TCustomLookUpItem *entry = Item(i);
            // An entry of another class has no own hint or bitmap to store, so it gets an empty
            // hint and a False.
            const auto *item = dynamic_cast<const TLookUpItem *>(entry);
            WriteStringValue(stream, entry->GetCaption());
            WriteStringValue(stream, item ? item->OwnHint() : QString());
            WriteStringValue(stream, entry->GetIdStr());
            WriteIntValue(stream, entry->GetId());
            WriteBoolValue(stream, entry->GetEnabled());
            WriteIntValue(stream, item ? item->ImageIndexValue() : entry->GetImageIndex());
            const bool hasGlyph = item && item->HasOwnGlyph();
            WriteBoolValue(stream, hasGlyph);
            if (hasGlyph) {
                const QByteArray &bitmap = item->GlyphData();
                stream.WriteByte(Binary);
                // Two lengths are written: the block including its inner length field, then the
                // bitmap. A bitmap of 100 bytes gives 104, 100 and the bytes.
                stream.WriteInteger(qint32(bitmap.size() + 4));
                stream.WriteInteger(qint32(bitmap.size()));
                stream.Write(bitmap.constData(), bitmap.size());
            }
        }
    stream.WriteByte(Null);
}

// Entries are added to those already in the list; nothing is cleared first. After an exception the
// entries read so far remain.
void TLookUpItems::ReadData(TObjectStream &stream, bool inherited)
{
    TValueReader r(stream);
    r.Expect(List);
    if (inherited) {
        r.Expect(Null);
        return;
    }
    for (;;) {
        const quint8 kind = r.Kind();
        if (kind == Null)
            break;
        // This byte is already the kind of the next caption, so it is handed back for String to
        // read.
        r.Unread(kind);
        auto *item = new TLookUpItem();
        // The entry is added before its values are read, so the list owns it and frees it later if
        // a read throws.
        Add(item);
        // Each value is read into its own variable because C++ does not fix the order in which
        // call arguments are evaluated, and the stream order matters.
        const QString caption = r.String();
        const QString hint = r.String();
        const QString idStr = r.String();
        const qint32 id = r.Integer();
        const bool enabled = r.Boolean();
        const qint32 imageIndex = r.Integer();
        item->StoreRaw(caption, hint, idStr, id, imageIndex);
        item->SetEnabledFlag(enabled);
        if (r.Boolean()) {
            r.Kind(); // the binary's kind, as written
            const QByteArray block = r.Bytes(r.Length());
            // A block too short for the inner length counts as -1 and fails the check below. A
            // block of 104 bytes allows an inner length of up to 100.
            const qint32 length = block.size() >= 4 ? qFromLittleEndian<qint32>(block.constData()) : -1;
            if (length < 0 || length > block.size() - 4)
                throw EObjectStream(osTruncated, {stream.GetPosition() - block.size(), qint64(length),
                                                  qint64(block.size() - 4)});
            if (!item->SetGlyphData(block.mid(4, length)))
                throw EObjectStream(LoadNumberedTextFmt(KLookUpItemsBadGlyphText, {stream.GetPosition() - block.size()}));
        }
    }
}
