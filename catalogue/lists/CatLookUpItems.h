#pragma once
// Look-up entries that present catalogue items, whole catalogues and the default item of a type
// in pick lists. An item entry watches its item and forgets it when it is freed. The catalogue
// look-up (records layer, below the catalogues) asks its catalogue for these entries through
// TFieldCatalogue::NewLookUpEntry and NewDefaultTypeEntry; a catalogue without its own entries gets
// copies of the item texts. Default-type entries lead the list.
#include "records/lookups/LookUpItems.h"

#include <QPixmap>
#include <QPointer>

class TCatItem;
class TCustomCat;

// One catalogue item (not owned). The item is watched: when it is freed the entry forgets it.
class TCatItemLookUpItem : public TCustomLookUpItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatItemLookUpItem();
    TCatItemLookUpItem(TCatItem *item, TCustomLookUp *lookUp);
    ~TCatItemLookUpItem() override;

    TCatItem *CatItem() const { return FItem; }
    TCustomLookUp *LookUp() const { return FLookUp.data(); }
    // Re-points the entry (a look-up hands out all its items through one entry).
    void SetCatItem(TCatItem *item, TCustomLookUp *lookUp);

    // A user variable: "symbol = value"; any other item: its display symbol; empty without one.
    QString GetCaption() const override;
    // "¤@<catalogue id>.<symbol>¤!B<display symbol>!b", a line break and the description.
    QString GetHint() const override;
    // The symbol hash with CRC search, else the item's type (extended when the catalogue uses
    // extended types); undefined without an item.
    qint32 GetId() const override;
    // The type caption when the catalogue has an item-type look-up, else the display symbol.
    QString GetIdStr() const override;
    TLookUpPicture GetPicture() const override;
    // The item's information window; false without an item.
    bool ShowInWindow(QWidget *owner) override;

    void ObjectNotification(TStreamableObject *object, qint32 operation) override;

protected:
    QPixmap *DefaultGlyph() const override;

private:
    TCatItem *FItem = nullptr;
    QPointer<TCustomLookUp> FLookUp;
};

// An entry that stands for a whole catalogue.
class TCatLookUpItem : public TCustomLookUpItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatLookUpItem();
    explicit TCatLookUpItem(TCustomCat *cat);
    ~TCatLookUpItem() override;

    TCustomCat *Cat() const { return FCat.data(); }
    void SetCat(TCustomCat *cat) { FCat = cat; }

    QString GetCaption() const override;
    QString GetHint() const override;
    qint32 GetId() const override;
    qint16 GetImageIndex() const override;

protected:
    // The catalogue's image, else the owning look-up's image at the index.
    QPixmap *DefaultGlyph() const override;

private:
    QPointer<TCustomCat> FCat;
    mutable QPixmap FGlyph;
};

// The entry of the default item of a type: its caption and type id, and the catalogue item that
// the default item names (when there is one). Choosing it hands over an empty symbol and the type.
class TDefTypCatItemLookUpItem : public TCatItemLookUpItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDefTypCatItemLookUpItem();
    TDefTypCatItemLookUpItem(const QString &caption, qint32 typeId, TCatItem *item, TCustomLookUp *lookUp);
    ~TDefTypCatItemLookUpItem() override;

    // The catalogue whose item-type look-up gives the type's texts and glyphs.
    TCustomCat *TypeCat() const { return FTypeCat.data(); }
    void SetTypeCat(TCustomCat *cat) { FTypeCat = cat; }

    QString GetCaption() const override { return FCaption; }
    void SetCaptionText(const QString &text) override { FCaption = text; }
    QString GetHint() const override;
    qint32 GetId() const override { return FTypeId; }
    void SetIdValue(qint32 id) override { FTypeId = id; }
    TLookUpPicture GetPicture() const override;
    bool IsDefaultEntry() const override { return true; }

protected:
    QPixmap *DefaultGlyph() const override;

private:
    QString FCaption;
    qint32 FTypeId = qint32(0x80000001);
    QPointer<TCustomCat> FTypeCat;
};
