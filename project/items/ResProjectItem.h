#pragma once
// Result items: the read-only counterparts of project data items, holding what a data item wrote
// in its result form (symbol, price, currency, pieces per package, item price, type, state,
// remarks, catalogue symbol), so that drawings and printouts show an element without the
// project's data modules.
#include "lib/items/DatObject.h"

class TCustomCat;
class TCustomQXDBRecord;
class TProjectDrawnObject;

class TResCustomProjectItem : public TResObject {
    Q_GADGET
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol)
    Q_PROPERTY(double ItemPrice READ GetR_Price)
    Q_PROPERTY(QString Description READ GetDescription)
    Q_PROPERTY(QString ProducerDisplaySymbol READ GetProducerDisplaySymbol)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol)
    Q_PROPERTY(QString Size READ GetSize)
    ZRG_LINES_ITEM()
public:
    TResCustomProjectItem();
    ~TResCustomProjectItem() override;

    QString GetDisplaySymbol() const override { return FDisplaySymbol; }
    QString GetSymbol() const override { return FDisplaySymbol; }
    double GetR_Price() const { return FPrice; }
    qint32 GetR_PriceCurrency() const { return FPriceCurrency; }
    double GetR_PiecesInPackage() const { return FPiecesInPackage; }
    double GetR_ItemPrice() const { return FItemPrice; }

    virtual TCustomCat *GetCatOfItem() const;
    virtual TLinesItem *GetProducerItem() const { return nullptr; }
    virtual TCatItem *GetLinkedItemOfResult() const { return nullptr; }
    virtual QString GetProducerDisplaySymbol() const;
    virtual QString GetDescription() const;
    QString GetCatSymbol() const override { return {}; }
    QString GetSize() const override { return {}; }
    QString GetPlainCaption() const override { return GetDisplaySymbol(); }
    QString GetPlainHintLine() const override { return GetDescription(); }
    QString GetTypText() const override;
    QPixmap *GetGlyph() const override;
    TLinesItem *GetPictureItem() const override;
    bool HasProducer() const override;
    QString BuildItemHint(qint32 kind) const override { return BuildDrawnItemHint(nullptr, kind); }
    // The hint; for a drawing object with its place on the drawing and its layer.
    virtual QString BuildDrawnItemHint(const TProjectDrawnObject *object, qint32 kind) const;
    // Linking clears the dirty flag.
    bool LinkCatalogueItem() override;

    void Load(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    bool IsEmpty() const override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    void ReadFields(TObjectStream &stream);
    void StoreDisplaySymbolText(const QString &text) { FDisplaySymbol = text; }

private:
    QString FDisplaySymbol;
    double FPrice = -1e17;
    qint32 FPriceCurrency = qint32(0x80000001);
    double FPiecesInPackage = 1.0;
    double FItemPrice = -1e17;
};

class TResProjectItem : public TResCustomProjectItem {
    Q_GADGET
    Q_PROPERTY(qint32 State READ GetState WRITE SetState)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol)
    Q_PROPERTY(QString Remarks READ GetRemarks)
    ZRG_LINES_ITEM()
public:
    TResProjectItem();
    ~TResProjectItem() override;

    qint32 GetState() const override;
    void SetState(qint32) override {}
    qint32 GetTyp() const override { return FTyp; }
    qint32 GetTypExt() const override { return FTyp; }
    QString GetCatSymbol() const override { return FCatSymbol; }
    QString GetRemarks() const override { return FRemarks; }
    virtual TCustomQXDBRecord *GetTextRecord() const { return nullptr; }
    // The record text: the shown fields; with a flag all fields (0) or those carrying flag 1 to 7.
    QString GetRecordText() const override;
    QString GetRecordTextOfKind(qint32 flag) const override;

    void Load(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    bool IsEmpty() const override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    void StoreRemarksText(const QString &text) { FRemarks = text; }

private:
    void ReadOwnFields(TObjectStream &stream);
    qint32 FTyp = qint32(0x80000001);
    quint8 FState = 255;
    QString FRemarks;
    QString FCatSymbol;
};
