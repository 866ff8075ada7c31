#pragma once
// The facet layers of catalogue items: symbol, description pair, producer, picture symbol and the
// two block symbols. Each layer adds its field to every stored form of its parent (current, 16-bit,
// result). A symbol read as "A1<TAB>A 1" keeps its display symbol and writes it back behind the TAB.
#include "catalogue/items/CatItem.h"

// The symbol.
class TSCatItem : public TCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TSCatItem();
    ~TSCatItem() override;
    // The stored symbol; the symbol extension when that is empty.
    QString GetSymbol() const override;
    // Trimmed; a changed symbol is stored and announced to the referring objects (code 2).
    void SetSymbol(const QString &value) override;
    QString GetStoredSymbol() const { return FSymbol; }
    // Not predefined and no stored symbol.
    bool IsEmpty() const override;

    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;

protected:
    // Stores the symbol as given (16-bit records keep it as read).
    void SetSymbolRaw(const QString &value);

private:
    QString FSymbol;
};

// The description pair.
class TSDCatItem : public TSCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TSDCatItem();
    ~TSDCatItem() override;
    QString GetD_Description() const override { return FDescription; }
    QString GetD_AddDescription() const override { return FAddDescription; }
    // The first line only, trimmed; stored when it differs.
    void SetDescription(const QString &value) override;
    // Trimmed; stored when it differs.
    void SetD_AddDescription(const QString &value) override;
    // The text up to the first line break, trimmed.
    static QString PrepareDescription(const QString &value);
    bool IsEmpty() const override;

    // The next symbol of a numbered series after DisplaySymbol; empty when there is none.
    virtual QString GetNextSymbol() const;
    // Sets Symbol to GetNextSymbol; false (nothing changed) when there is none.
    virtual bool AdvanceToNextSymbol();

    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;

protected:
    void SetDescriptionPair(const QString &pair);
    // Stores the description as read.
    void SetDescriptionRaw(const QString &value) { FDescription = value; }

private:
    QString FDescription, FAddDescription;
};

// The producer.
class TSDPCatItem : public TSDCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TSDPCatItem();
    ~TSDPCatItem() override;
    QString GetProducer() const override { return FProducer; }
    void SetProducer(const QString &value) override { FProducer = value.trimmed(); }
    bool IsEmpty() const override;

    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;

private:
    QString FProducer;
};

// The picture symbol.
class TSDPPicCatItem : public TSDPCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TSDPPicCatItem();
    ~TSDPPicCatItem() override;
    QString GetPictureSymbol() const override { return FPictureSymbol; }
    void SetPictureSymbol(const QString &value) override;
    bool IsEmpty() const override;

    void Load(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FPictureSymbol;
};

// The diagram and plan block symbols.
class TSDPBloCatItem : public TSDPCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TSDPBloCatItem();
    ~TSDPBloCatItem() override;
    QString GetBlockForDiagramSymbol() const override { return FDiagramBlock; }
    void SetBlockForDiagramSymbol(const QString &value) override;
    QString GetBlockForPlanSymbol() const override { return FPlanBlock; }
    void SetBlockForPlanSymbol(const QString &value) override;
    bool IsEmpty() const override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FDiagramBlock, FPlanBlock;
};

// The picture symbol after the block symbols.
class TSDPPicBloCatItem : public TSDPBloCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TSDPPicBloCatItem();
    ~TSDPPicBloCatItem() override;
    QString GetPictureSymbol() const override { return FPictureSymbol; }
    void SetPictureSymbol(const QString &value) override;
    bool IsEmpty() const override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FPictureSymbol;
};

// The end of the layer chain: an item that also names another catalogue item and has a price.
class TSDPPicBloCatSymbolCatItem : public TSDPPicBloCatItem {
    Q_GADGET
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(double ItemPrice READ GetItemPrice WRITE SetItemPrice)
    ZRG_LINES_ITEM()
public:
    TSDPPicBloCatSymbolCatItem();
    ~TSDPPicBloCatSymbolCatItem() override;
    QString GetCatSymbol() const override { return FCatSymbol; }
    void SetCatSymbol(const QString &value) override { FCatSymbol = value.trimmed(); }
    double GetItemPrice() const override { return FItemPrice; }
    void SetItemPrice(double value) override { FItemPrice = value; }
    bool IsEmpty() const override;
    // Every catalogue-number kind is captioned CatSymbol.
    void GetCatNumberCaption(qint32 kind, QString &caption) const override { caption = FCatSymbol; }
    // One row: the item itself.
    qint32 GetSubItemCount() const override { return 1; }
    TLinesItem *GetSubItem(qint32) const override { return const_cast<TSDPPicBloCatSymbolCatItem *>(this); }

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FCatSymbol;
    double FItemPrice;
};
