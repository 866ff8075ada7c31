#pragma once
// The common base of the stored valve catalogue items (valves, series, two-part manifolds): the
// symbol and producer kept upper-case, the description ending with a period, and the two option
// words. The built-in valves of a manifold are reached through GetBuiltInItems (none here).
//
// Stored after the base item part (type, flags, date, symbol, description pair, producer): the
// construction type byte, read only from files of the newest signature (read index 0 or more).
#include "catalogue/items/SeriesItems.h"
#include "valves/items/CatDztItem0.h"

// A symbol that stands for an item of the program-wide valve catalogue, found on first use and
// kept.
class TSymbolAndDztCatItem : public TSymbolAnd_CatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TSymbolAndDztCatItem();
    explicit TSymbolAndDztCatItem(const QString &symbol);
    ~TSymbolAndDztCatItem() override;
    // The kept item; else the item of the symbol in the valve catalogue (kept when found).
    TCatItem *GetItem() const;
};

class TCatDztItemCommon : public TCatDztItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatDztItemCommon();
    ~TCatDztItemCommon() override;

    // Trimmed and upper-cased.
    void SetSymbol(const QString &value) override;
    void SetProducer(const QString &value) override;
    // The first line, trimmed, then ending with "." (a final "," or ":" becomes ".").
    void SetDescription(const QString &value) override;

    quint32 GetOptions() const override { return FOptions; }
    void SetOptions(quint32 value) override { FOptions = value; }
    quint32 GetOptions2() const override { return FOptions2; }
    void SetOptions2(quint32 value) override { FOptions2 = value; }

    // ---- built-in valves (a manifold's); none here
    virtual TObjectCollection *GetBuiltInItems() const { return nullptr; }
    TSymbolAndDztCatItem *GetBuiltInItem(int index) const;
    int GetBuiltInCount() const;
    void DeleteBuiltInItem(int index);
    // A new empty entry at the index, appended beyond the end; nothing without a list.
    void InsertBuiltInItem(int index);

    // Then the built-in items compact.
    void Compact() override;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    quint32 FOptions = 0, FOptions2 = 0;
};
