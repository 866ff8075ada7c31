#pragma once
// Project data items: every element of a project that stands for a catalogue product. The
// designer enters a symbol; the item links itself to the catalogue item of that symbol. Each
// descriptive value exists as D_ (entered, stored), R_ (resolved for results) and plain (the
// effective value). Effective and R_ values come from the linked catalogue item, which each concrete
// class keeps through GetLinkedCatItem/SetLinkedCatItem (usually the guarded link of
// TDatOrResObject::SetCatItem).
//
// Project stream: the symbol text ("catalogue symbol<TAB>entered symbol" when the linked catalogue
// item's symbol differs from the entered one), then Typ, State and Remarks. Result form: resolved
// symbol, price, currency, pieces per package, item price, Typ, State, Remarks, catalogue symbol.
#include "catalogue/items/CatItem.h"
#include "lib/items/DatObject.h"

class TCustomCat;
class TCustomQXDBRecord;
class TProjectDrawnObject;

// The hint of a project or result item: the type's hint as head, the symbol (with the place of the
// drawing object when there is one), producer and description; behind a catalogue link prefix
// when the item has a catalogue.
QString ProjectItemHintText(const QString &head, const QString &symbol, const QString &producer,
                            const QString &description, const TCustomCat *cat, const TProjectDrawnObject *object);
// The record text of an item through a record linked to it for the time of the call: the shown
// fields (Flag below 0), all fields (0), the fields carrying flag 1 to 7, none above 7. Empty
// without a record.
QString ProjectItemRecordText(TCustomQXDBRecord *record, TStreamableObject *item, qint32 flag);

class TDatCustomProjectItem : public TDatObject {
    Q_GADGET
    Q_PROPERTY(QString D_DisplaySymbol READ GetD_DisplaySymbol WRITE SetD_DisplaySymbol)
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol)
    Q_PROPERTY(QString Symbol READ GetSymbol WRITE SetSymbol)
    Q_PROPERTY(QString D_CatSymbol READ GetD_CatSymbol WRITE SetD_CatSymbol)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol)
    Q_PROPERTY(QString R_CatSymbol READ GetR_CatSymbol WRITE SetR_CatSymbol)
    Q_PROPERTY(QString D_Size READ GetD_Size WRITE SetD_Size)
    Q_PROPERTY(QString Size READ GetSize)
    Q_PROPERTY(QString R_Size READ GetR_Size WRITE SetR_Size)
    Q_PROPERTY(QString D_ProducerDisplaySymbol READ GetD_ProducerDisplaySymbol WRITE SetD_ProducerDisplaySymbol)
    Q_PROPERTY(QString ProducerSymbol READ GetProducerSymbol)
    Q_PROPERTY(QString ProducerDisplaySymbol READ GetProducerDisplaySymbol)
    Q_PROPERTY(QString R_ProducerDisplaySymbol READ GetR_ProducerDisplaySymbol WRITE SetR_ProducerDisplaySymbol)
    Q_PROPERTY(QString D_Description READ GetD_Description WRITE SetD_Description)
    Q_PROPERTY(QString Description READ GetDescription)
    Q_PROPERTY(QString R_Description READ GetR_Description WRITE SetR_Description)
    Q_PROPERTY(QString R_DisplaySymbol READ GetR_DisplaySymbol)
    Q_PROPERTY(qint32 Typ READ GetTyp)
    Q_PROPERTY(double R_ItemPrice READ GetR_ItemPrice)
    Q_PROPERTY(double R_Price READ GetR_Price)
    Q_PROPERTY(double R_PiecesInPackage READ GetR_PiecesInPackage)
    Q_PROPERTY(qint32 R_PriceCurrency READ GetR_PriceCurrency)
    ZRG_LINES_ITEM()
public:
    TDatCustomProjectItem();
    ~TDatCustomProjectItem() override;

    // ---- symbol: stored trimmed; a new symbol marks the item dirty and links it again
    QString GetD_DisplaySymbol() const override { return FD_DisplaySymbol; }
    void SetD_DisplaySymbol(const QString &value) override;
    QString GetSymbol() const override { return FD_DisplaySymbol; }
    void SetSymbol(const QString &value) override { SetD_DisplaySymbol(value); }
    // The symbol of the item that supplies result symbols, else the own; guarded against recursion.
    QString GetR_DisplaySymbol() const override;
    QString GetR_Symbol() const;

    // ---- the catalogue link (each concrete class keeps its own typed link)
    virtual TCustomCat *GetLabelStyles() const { return nullptr; }
    virtual bool UsesProjectDefaults() const { return true; }
    virtual TCustomCat *GetCatOfItem() const;
    virtual TCatItem *GetLinkedCatItem() const { return nullptr; }
    virtual void SetLinkedCatItem(TCatItem *item) {}
    virtual TLinesItem *GetSymbolSourceItem() const { return GetLinkedCatItem(); }
    virtual TCustomQXDBRecord *GetTextRecord() const { return nullptr; }
    virtual TCustomCat *GetLabelStylesForLabel(qint32 position) const { return GetLabelStyles(); }
    virtual TCustomQXDBRecord *GetColumnRecord(qint32 kind) const { return nullptr; }

    // ---- texts: D_ entered (none in this base), plain effective, R_ for results
    virtual void SetD_ProducerDisplaySymbol(const QString &) {}
    virtual void SetD_CatSymbol(const QString &) {}
    virtual void SetD_Description(const QString &) {}
    virtual void SetD_Size(const QString &) {}
    virtual QString GetD_ProducerDisplaySymbol() const { return {}; }
    virtual QString GetProducerDisplaySymbol() const;
    QString GetProducerSymbol() const;
    virtual QString GetD_CatSymbol() const { return {}; }
    QString GetCatSymbol() const override { return GetD_CatSymbol(); }
    virtual QString GetD_Description() const { return {}; }
    virtual QString GetDescription() const;
    virtual QString GetD_Size() const { return {}; }
    QString GetSize() const override { return GetD_Size(); }
    virtual QString GetR_CatSymbol() const { return GetCatSymbol(); }
    virtual double GetR_Price() const { return FR_Price; }
    virtual qint32 GetR_PriceCurrency() const { return FR_PriceCurrency; }
    virtual double GetR_PiecesInPackage() const { return FR_PiecesInPackage; }
    virtual double GetR_ItemPrice() const { return FR_ItemPrice; }
    virtual QString GetR_Description() const { return GetDescription(); }
    virtual QString GetR_ProducerDisplaySymbol() const { return GetProducerDisplaySymbol(); }
    virtual QString GetR_Size() const { return GetSize(); }
    virtual void SetR_Size(const QString &) {}
    virtual void SetR_CatSymbol(const QString &) {}
    virtual void SetR_Description(const QString &) {}
    virtual void SetR_ProducerDisplaySymbol(const QString &) {}

    // ---- effective reads through the linked catalogue item
    qint32 GetTyp() const override;
    QString GetTypText() const override;
    bool GetVisible() const override;
    QString GetPlainCaption() const override { return GetDisplaySymbol(); }
    QString GetPlainHintLine() const override { return GetDescription(); }
    QPixmap *GetGlyph() const override;
    TLinesItem *GetPictureItem() const override;
    bool HasProducer() const override;
    void ShowInfo(QWidget *owner) override;
    void CheckProducer(QWidget *form) override;
    QString BuildItemHint(qint32 kind) const override { return BuildDrawnItemHint(nullptr, kind); }
    // The hint; for a drawing object with its place on the drawing and its layer.
    virtual QString BuildDrawnItemHint(const TProjectDrawnObject *object, qint32 kind) const;
    // The record text built through GetTextRecord: the shown fields; with a flag all fields (0) or
    // those that carry flag 1 to 7 (none above 7).
    QString GetRecordText() const override;
    QString GetRecordTextOfKind(qint32 flag) const override;
    qint32 GetColumnOfProperty(const QString &name, qint32 kind) const override;

    // ---- streams and the item protocol
    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    bool IsEmpty() const override;
    void Clear() override;
    void ResetResults() override;

    // Keeps the item in the reference list of a catalogue item (nothing for none).
    void AddCatItemRef(TCatItem *item);
    void RemoveCatItemRef(TCatItem *item);

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // The entered symbol from a stored symbol text: everything after the first TAB.
    static QString SymbolFromStoredText(const QString &text);

    QString FD_DisplaySymbol;
    qint32 FR_PriceCurrency = UndefIntValue;
    double FR_PiecesInPackage = 1.0;
    double FR_ItemPrice = UndefRealValue;
    double FR_Price = UndefRealValue;

public:
    static constexpr qint32 UndefIntValue = qint32(0x80000001);
    static constexpr double UndefRealValue = -1e17;
};

class TDatProjectItem : public TDatCustomProjectItem {
    Q_GADGET
    Q_PROPERTY(qint32 State READ GetState WRITE SetState)
    Q_PROPERTY(qint32 D_State READ GetD_State WRITE SetD_State)
    Q_PROPERTY(QString Remarks READ GetRemarks)
    ZRG_LINES_ITEM()
public:
    TDatProjectItem();
    ~TDatProjectItem() override;

    // The stored state byte, 255 read as the undefined integer; State ignores writes.
    qint32 GetState() const override;
    void SetState(qint32) override {}
    qint32 GetD_State() const { return GetState(); }
    // Any value outside 0..255 stores 255.
    void SetD_State(qint32 value);
    // Remarks never keep the character of code 1 (the separator of drawn items' texts).
    QString GetD_Remarks() const override { return FRemarks; }
    void SetD_Remarks(const QString &value) override;
    QString GetRemarks() const override { return GetD_Remarks(); }
    // The type is copied once from the catalogue item, then kept.
    qint32 GetTyp() const override;
    void SetTyp(qint32 value) override;
    QString GetR_CatSymbol() const override;
    void SetR_CatSymbol(const QString &value) override { FR_CatSymbol = value; }
    quint8 GetStateByte() const { return FState; }

    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    bool IsEmpty() const override;
    void Clear() override;
    void ResetResults() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // The Remarks text as stored; drawn items append their own text behind code 1.
    virtual QString StoredRemarksText() const { return FRemarks; }
    virtual void SetStoredRemarksText(const QString &text) { SetD_Remarks(text); }

private:
    quint8 FState = 255;
    QString FRemarks;
    mutable qint32 FTyp = UndefIntValue;
    QString FR_CatSymbol;
};
