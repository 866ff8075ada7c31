#pragma once
// Replacement records: an entry of a product catalogue saying that the product of an old symbol
// was replaced by the product of a new one, and a rule of the replacement table.
#include "catalogue/items/CatItemLayers.h"

// A rule of the replacement table: a text to find and the text to put in its place.
class TReplacerItem : public TSDCatItem {
    Q_GADGET
    Q_PROPERTY(QString NewSymbol READ GetNewSymbol WRITE SetNewSymbol)
    Q_PROPERTY(bool WholeWords READ GetWholeWords WRITE SetWholeWords)
    ZRG_LINES_ITEM()
public:
    TReplacerItem();
    ~TReplacerItem() override;
    // Stored as given: no trimming, no notification.
    void SetSymbol(const QString &value) override { SetSymbolRaw(value); }
    QString GetNewSymbol() const { return FNewSymbol; }
    void SetNewSymbol(const QString &value) { FNewSymbol = value; }
    bool GetWholeWords() const { return GetFlags() & cfWholeWords; }
    void SetWholeWords(bool value) { SetFlag(cfWholeWords, value); }
    // The display text when set, else Symbol (the text is not stored).
    QString GetDisplaySymbol() const override;
    void SetDisplayText(const QString &value)
    {
        FDisplayText = value;
        KeysChanged();
    }
    bool IsEmpty() const override;

    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FDisplayText;
    QString FNewSymbol;
};

// A replacement entry of a product catalogue: type 255, its symbol begins with "~", its producer
// text holds the new symbol. Lists never show it; finds follow it to the replacing product.
class TCatReplaceItem : public TSDPCatItem {
    Q_GADGET
    Q_PROPERTY(QString NewSymbol READ GetNewSymbol)
    Q_PROPERTY(qint32 ReplaceType READ GetReplaceType WRITE SetReplaceType)
    ZRG_LINES_ITEM()
public:
    TCatReplaceItem();
    ~TCatReplaceItem() override;
    // A non-blank symbol without "~" gets one in front.
    void SetSymbol(const QString &value) override;
    QString GetNewSymbol() const { return GetProducer(); }
    qint32 GetReplaceType() const { return FReplaceType; }
    void SetReplaceType(qint32 value) { FReplaceType = value; }
    bool GetPredefinied() const override { return true; }
    QColor GetBackgroundColor() const override;
    QString GetPlainHintLine() const override { return {}; }
    bool IsEmpty() const override;
    // The error box naming the old and the new symbol.
    void ShowInfo(QWidget *owner) override;

    // The producer layer's record (its producer string is the new symbol), then ReplaceType.
    void Load(TObjectStream &stream) override;
    // Type word, old symbol, description, display symbol, ReplaceType (int16).
    void Load16(TObjectStream &stream) override;
    // Exactly what the loaders read.
    void Store(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FReplaceType;
};
