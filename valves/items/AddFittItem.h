#pragma once
// The additional fittings of a valve or fitting item: the parts delivered or ordered with it
// (thermostatic head, actuator, connection parts), each a symbol bound to a fitting, a count and
// a DN index. Stored inside the record of the item that owns the list: the symbol (the linked
// fitting's when linked), the count byte and the DN index byte (255: undefined).
#include "catalogue/items/SeriesItems.h"

class TCatDztOrFittItem0;

// A symbol bound to a valve or fitting catalogue item.
class TSymbolAndDztOrFittCatItem : public TSymbolAnd_CatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TSymbolAndDztOrFittCatItem();
    ~TSymbolAndDztOrFittCatItem() override;
};

// ... with a count and a link back to the item that owns the list.
class TSymbolAndDztOrFittCatItemAndN : public TSymbolAndDztOrFittCatItem {
    Q_GADGET
    Q_PROPERTY(qint32 N READ GetN WRITE SetN)
    ZRG_LINES_ITEM()
public:
    TSymbolAndDztOrFittCatItemAndN();
    ~TSymbolAndDztOrFittCatItemAndN() override;

    // 1 while the stored count is undefined and the symbol is set; else the stored count (255
    // undefined).
    qint32 GetN() const;
    // Values outside 0..254 store 255.
    void SetN(qint32 value);
    quint8 GetStoredN() const { return FN; }

    // The item that owns the list (not owned; its list goes with it).
    TCatDztOrFittItem0 *GetOwnerItem() const { return FOwner; }
    void SetOwnerItem(TCatDztOrFittItem0 *owner) { FOwner = owner; }
    // The owner item.
    TCatItem *GetCatItem() const override;

    // The fitting of the symbol, found on first use and kept: in the fittings embedded in the
    // owner's pipe when it has one, else in the fittings module.
    TCatItem *GetLinkedItem();

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

    quint8 FN = 255;

private:
    TCatDztOrFittItem0 *FOwner = nullptr;
};

// An additional fitting with its DN index.
class TAddFittItem : public TSymbolAndDztOrFittCatItemAndN {
    Q_GADGET
    Q_PROPERTY(qint32 DnIndex READ GetDnIndex WRITE SetDnIndex)
    ZRG_LINES_ITEM()
public:
    TAddFittItem();
    explicit TAddFittItem(const QString &symbol);
    ~TAddFittItem() override;

    // 255 reads as the undefined integer; the undefined integer or a value outside 0..255 stores 255.
    qint32 GetDnIndex() const;
    void SetDnIndex(qint32 value);
    quint8 GetStoredDnIndex() const { return FDnIndex; }

    // A blank symbol with both bytes undefined.
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    quint8 FDnIndex = 255;
};
