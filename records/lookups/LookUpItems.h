#pragma once
// The entries of look-ups, the entry list with its sort modes, and the stored form of a look-up's
// entries inside a window or data module ("Items").
#include "lib/collections/SortedCollection.h"
#include "lib/items/LinesItem.h"
#include "records/lookups/LookUp.h"

#include <QByteArray>
#include <memory>

// Bits of an entry's flag word.
namespace LookUpItemFlags {
constexpr quint16 Enabled = 1;
constexpr quint16 Predefinied = 2;
constexpr quint16 Bit2 = 4;
constexpr quint16 Visible = 8;
constexpr quint16 NewEntry = Enabled | Bit2 | Visible;
} // namespace LookUpItemFlags

class TCustomLookUpItem : public TLinesItem {
    Q_GADGET
    ZRG_LINES_ITEM()
    Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ GetHint WRITE SetHint)
    Q_PROPERTY(qint32 Id READ GetId WRITE SetId)
    Q_PROPERTY(QString IdStr READ GetIdStr WRITE SetIdStr)
    Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)
public:
    TCustomLookUpItem();
    // An entry that still has an owner leaves its list first.
    ~TCustomLookUpItem() override;

    TCustomLookUp *Owner() const { return FOwner; }
    quint16 Flags() const { return FFlags; }
    // The catalogue drawing item that pictures the entry (filled by the owner's picture hook).
    TLinesItem *CachedPicture() const { return FCachedPicture; }
    void SetCachedPicture(TLinesItem *picture) { FCachedPicture = picture; }
    void *ItemObject() const { return FItemObject; }
    void SetItemObject(void *object) { FItemObject = object; }

    // ---- virtual store and read operations
    virtual void SetGlyphBitmap(const QPixmap *) {}
    virtual void SetCaptionText(const QString &) {}
    virtual void SetHintText(const QString &) {}
    virtual void SetIdValue(qint32) {}
    virtual void SetIdStrValue(const QString &) { FCachedPicture = nullptr; }
    virtual void SetFlagBit2(bool value);
    virtual void SetImageIndexValue(qint32) {}
    qint16 GetImageIndex() const override { return -1; }
    virtual qint32 GetId() const { return qint32(0x80000001); }
    virtual QString GetIdStr() const { return {}; }
    QPixmap *GetGlyph() const override;
    virtual TLookUpPicture GetPicture() const;
    virtual qint64 GetGlyphId() const;
    virtual qint64 GetPictureId() const;
    virtual bool IsDefaultEntry() const { return false; }
    virtual bool ShowInWindow(QWidget *) { return false; }

    bool GetVisible() const override { return FFlags & LookUpItemFlags::Visible; }
    bool GetPredefinied() const override { return FFlags & LookUpItemFlags::Predefinied; }
    void SetPredefinied(bool value) override;
    QString GetCaption() const override { return {}; }
    QString GetHint() const override { return {}; }

    // ---- setters that notify the owner on a change
    void SetCaption(const QString &text) override;
    void SetHint(const QString &text) override;
    void SetId(qint32 id);
    void SetIdStr(const QString &text);
    void SetGlyph(const QPixmap *bitmap);
    void SetImageIndex(qint32 index);
    void SetEnabled(bool value);
    void SetVisible(bool value) override;
    void SetEnabledFlag(bool value);
    bool GetEnabled() const { return FFlags & LookUpItemFlags::Enabled; }
    void Changed();
    // A free text the owner of the look-up keeps with the entry (never stored, never shown).
    QString KeyText() const { return FKeyText; }
    void SetKeyText(const QString &text) { FKeyText = text; }

protected:
    // The glyph without the owner's hook; none in the base.
    virtual QPixmap *DefaultGlyph() const { return nullptr; }
    virtual qint64 DefaultGlyphId() const { return -1; }

private:
    friend class TLookUpItems;
    TCustomLookUp *FOwner = nullptr;
    TLinesItem *FCachedPicture = nullptr;
    void *FItemObject = nullptr;
    QString FKeyText;
    quint16 FFlags = LookUpItemFlags::NewEntry;
};

class TLookUpItem : public TCustomLookUpItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TLookUpItem();
    ~TLookUpItem() override;

    void SetGlyphBitmap(const QPixmap *bitmap) override;
    void SetCaptionText(const QString &text) override { FCaption = text; }
    void SetHintText(const QString &text) override;
    void SetIdValue(qint32 id) override { FId = id; }
    void SetIdStrValue(const QString &text) override;
    void SetImageIndexValue(qint32 index) override;
    qint16 GetImageIndex() const override { return qint16(FImageIndex); }
    qint32 ImageIndexValue() const { return FImageIndex; }
    qint32 GetId() const override { return FId; }
    QString GetIdStr() const override { return FIdStr; }
    QString GetCaption() const override { return FCaption; }
    QString GetHint() const override { return FHint.isEmpty() ? FCaption : FHint; }
    // The hint kept apart from the caption (empty when it equals the caption).
    QString OwnHint() const { return FHint; }

    // The own glyph: kept as its bitmap file and decoded when it is first drawn.
    bool HasOwnGlyph() const { return !FGlyphData.isEmpty(); }
    const QByteArray &GlyphData() const { return FGlyphData; }
    // Takes a bitmap file as the own glyph (dormant until drawn); false when it is no bitmap.
    bool SetGlyphData(const QByteArray &bitmapFile);

    // Stored values of the entry list, taken as they are.
    void StoreRaw(const QString &caption, const QString &ownHint, const QString &idStr, qint32 id, qint32 imageIndex);

protected:
    QPixmap *DefaultGlyph() const override;
    qint64 DefaultGlyphId() const override;

private:
    QString FCaption;
    QString FHint;
    QString FIdStr;
    qint32 FId = qint32(0x80000001);
    qint32 FImageIndex = -1;
    QByteArray FGlyphData;
    mutable std::unique_ptr<QPixmap> FGlyph;
};

// An entry whose glyph and picture keys are set by its creator.
class TLookUpItemId64 : public TLookUpItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    qint64 GlyphKey = -1;
    qint64 PictureKey = -1;
    qint64 GetGlyphId() const override { return GlyphKey; }
    qint64 GetPictureId() const override { return PictureKey; }
};

// Parts of identifiers and captions separated by "|".
QString GetLookUpItemIdStrPart(const TCustomLookUpItem *item, int n);
QString GetLookUpItemCaptionPart(const TCustomLookUpItem *item, int n);
double GetLookUpItemIdStrFloat(const TCustomLookUpItem *item, int n);
qint32 GetLookUpItemIdStrInt(const TCustomLookUpItem *item, int n);
void CutIdStrAtBar(TCustomLookUpItem *item);

// Value kinds of the stored entry list.
namespace LookUpValueKind {
constexpr quint8 Null = 0x00;
constexpr quint8 List = 0x01;
constexpr quint8 Int8 = 0x02;
constexpr quint8 Int16 = 0x03;
constexpr quint8 Int32 = 0x04;
constexpr quint8 String = 0x06;
constexpr quint8 False = 0x08;
constexpr quint8 True = 0x09;
constexpr quint8 Binary = 0x0A;
constexpr quint8 LString = 0x0C;
constexpr quint8 WString = 0x12;
constexpr quint8 Utf8String = 0x14;
} // namespace LookUpValueKind

// The entry list of a look-up; owns its entries.
class TLookUpItems {
public:
    explicit TLookUpItems(TCustomLookUp *owner);
    ~TLookUpItems();
    TLookUpItems(const TLookUpItems &) = delete;
    TLookUpItems &operator=(const TLookUpItems &) = delete;

    TCustomLookUp *Owner() const { return FOwner; }
    int Count() const { return FList.Count(); }
    // Raises the collection's range error outside the list.
    TCustomLookUpItem *Item(int index) const;
    void Add(TCustomLookUpItem *item);
    void InsertAt(int index, TCustomLookUpItem *item);
    void Delete(int index);
    void Remove(TCustomLookUpItem *item);
    void Clear();
    int IndexOf(const TCustomLookUpItem *item) const { return FList.IndexOf(item); }

    TLookUpSortMethod SortMethod() const { return FSortMethod; }
    void SetSortMethod(TLookUpSortMethod mode);

    // Binary search in the sorted list for an entry equal to key: the leftmost one, or -1.
    int SearchSorted(const TCustomLookUpItem *key) const;
    // The same with lowered IdStrs compared (the list must be sorted by IdStr).
    int SearchLoweredIdStr(const TCustomLookUpItem *key) const;

    // The stored form: a list of seven values per entry (eight with a glyph). An inherited
    // instance writes and reads just the empty list.
    void WriteData(TObjectStream &stream, bool inherited = false) const;
    void ReadData(TObjectStream &stream, bool inherited = false);

    // Compares two entries by the mode's key (-1, 0, 1).
    static int CompareBy(TLookUpSortMethod mode, const TCustomLookUpItem *a, const TCustomLookUpItem *b);

private:
    void NotifyOwner();

    TCustomLookUp *FOwner;
    TLookUpSortMethod FSortMethod = TLookUpSortMethod::lsNoSort;
    mutable TCompareEventSortedCollection FList;
};

// Locale comparisons of the look-ups: case counting (-1, 0, 1) and equality ignoring case.
int LookUpCompareText(const QString &a, const QString &b);
bool LookUpSameTextIgnoreCase(const QString &a, const QString &b);
// ASCII letters lowered.
QString LookUpLowerAscii(const QString &text);
// The program-wide search key entry.
TLookUpItem &LookUpSearchKey();
