#pragma once
// Material rows and sub-rows: what a material set makes of the installation items that stand for
// one product. Every counter keeps new elements of the design (...Pro) apart from elements of an
// existing installation (...Exi); sums skip undefined addends and stay undefined when every
// addend is.
//
// Stored forms (each object behind its registration code, in the results part of a set):
//   row base        string key (Symbol, or DisplaySymbol when blank, + "|" + the source's pipe
//                   symbol when it has one), string DisplaySourceSymbol, double PricePro, PriceExi
//   with sub-rows   + the sub-row collection
//   TMatItemWithSubitems  + int32 CountPro, CountExi;   TMatVMItemWithSubitems + VPro VExi MPro MExi
//   TMatItemNoSubitems    row base + string CatSymbol, int32 CountPro, CountExi
//   sub-row base    int32 currency, double pieces in package, double unit price, string Remarks,
//                   string CatSymbol
//   TMatSubItem     + int32 CountPro, CountExi;  TMatSizeSubItem + string Size;
//   TMatAreaOrLengthSubItem + double Dimension, int32 DimensionType
//   TMatDnVMSubItem TMatSubItem + string DnStr, int32 DN, double VPro VExi MPro MExi
//   TMatLGHDnVMSubItem + double L G H
// Reading turns stored zero prices and counts into undefined.
#include "lib/collections/SortedCollection.h"
#include "lib/items/LinesItem.h"
#include "lib/numbers/UndefinedValues.h"

class TCatItem;
class TMatCat;
class TMatItems;
class TCustomMatSubItem;

// The sub-row collection of a row: sorted through its owner list's sub-row comparison.
using TMatSubItemsCollection = TCompareEventSortedCollection;

class TCustomMatItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(qint32 OccurrenceInProjectType READ GetOccurrenceInProjectType WRITE SetOccurrenceInProjectType)
    Q_PROPERTY(bool ShowSourceHeader READ GetShowSourceHeader WRITE SetShowSourceHeader)
    Q_PROPERTY(quint8 GroupHeaderLinesCount READ GetGroupHeaderLinesCount WRITE SetGroupHeaderLinesCount)
    Q_PROPERTY(double PricePro READ GetPricePro)
    Q_PROPERTY(double PriceExi READ GetPriceExi)
    Q_PROPERTY(double Price READ GetPrice)
    Q_PROPERTY(QString DisplaySourceSymbol READ GetDisplaySourceSymbol)
    Q_PROPERTY(qint32 Typ READ GetTyp)
    Q_PROPERTY(qint32 TypExt READ GetTypExt)
    Q_PROPERTY(QString Symbol READ GetSymbol)
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol)
    Q_PROPERTY(QString DisplayProducer READ GetDisplayProducer)
    Q_PROPERTY(QString Description READ GetDescription)
    Q_PROPERTY(QString DisplayPipeSymbol READ GetDisplayPipeSymbol)
    Q_PROPERTY(QString MatItemsHeaderItemDisplaySymbol READ GetMatItemsHeaderItemDisplaySymbol)
    ZRG_LINES_ITEM()
public:
    TCustomMatItem();
    ~TCustomMatItem() override;

    // The material catalogue item of the row (watched: it drops out when it goes).
    TCatItem *GetCatItem() const override { return FCatItem; }
    void SetCatItemRef(TCatItem *item);

    qint32 GetOccurrenceInProjectType() const { return FOccurrenceInProjectType; }
    void SetOccurrenceInProjectType(qint32 value) { FOccurrenceInProjectType = value; }
    bool GetShowSourceHeader() const { return FShowSourceHeader; }
    void SetShowSourceHeader(bool value) { FShowSourceHeader = value; }
    quint8 GetGroupHeaderLinesCount() const { return FGroupHeaderLinesCount; }
    void SetGroupHeaderLinesCount(quint8 value) { FGroupHeaderLinesCount = value; }
    double GetPricePro() const { return FPricePro; }
    double GetPriceExi() const { return FPriceExi; }
    double GetPrice() const;
    // The price of one installation item joins the new or existing sum.
    void AddPricePro(double price) { AddReal(FPricePro, price); }
    void AddPriceExi(double price) { AddReal(FPriceExi, price); }
    QString GetDisplaySourceSymbol() const { return FDisplaySourceSymbol; }
    void SetDisplaySourceSymbol(const QString &value) { FDisplaySourceSymbol = value; }

    // From the source item; without one the undefined integer, the fallback symbol or empty.
    qint32 GetTyp() const override;
    qint32 GetTypExt() const override;
    QString GetSymbol() const override;
    QString GetDisplaySymbol() const override;
    QString GetDisplayProducer() const;
    QString GetDescription() const;
    QString GetProducer() const;
    QPixmap *GetGlyph() const override;
    QString GetTypText() const override;
    QString GetMatItemsHeaderItemDisplaySymbol() const { return GetDisplayPipeSymbol(); }
    // The fallback symbol: what was given or read while no catalogue item answers.
    QString HeldSymbol() const { return FHeldSymbol; }
    void SetHeldSymbol(const QString &value) { FHeldSymbol = value; }
    QString HeldPipeSymbol() const { return FHeldPipeSymbol; }

    virtual bool HasExi() const { return false; }
    virtual bool HasPro() const { return false; }
    virtual QString GetPipeSymbol() const { return {}; }
    virtual QString GetDisplayPipeSymbol() const { return GetPipeSymbol(); }
    virtual void AddToSubItems(TMatItems &matItems, TLinesItem *instItem);
    // Binds a loaded row to the material catalogue item of its held symbol and pipe symbol.
    virtual void ResolveAfterLoad(TMatCat *matCat, TCustomSortedCollection *subItemsList);
    // The material catalogue item's resolved source item, else the catalogue item itself.
    virtual TCatItem *GetSourceItem() const;

    void ObjectNotification(TStreamableObject *object, qint32 operation) override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

private:
    TCatItem *FCatItem = nullptr; // not owned; watched
    QString FHeldPipeSymbol;
    qint32 FOccurrenceInProjectType = 1;
    bool FShowSourceHeader = false;
    quint8 FGroupHeaderLinesCount = 0;
    double FPricePro = UndefReal;
    double FPriceExi = UndefReal;
    QString FHeldSymbol;
    QString FDisplaySourceSymbol;
};

class TCustomMatItemWithSubitems : public TCustomMatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCustomMatItemWithSubitems();
    ~TCustomMatItemWithSubitems() override;

    TMatSubItemsCollection &SubItems() { return *FSubItems; }
    const TMatSubItemsCollection &SubItems() const { return *FSubItems; }
    bool HasExi() const override;
    bool HasPro() const override;
    qint32 GetLineCount() const override;
    void UpdateLineCount() override;
    void AddToSubItems(TMatItems &matItems, TLinesItem *instItem) override;
    void ResolveAfterLoad(TMatCat *matCat, TCustomSortedCollection *subItemsList) override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    mutable qint32 FLineCount = 0;

private:
    TMatSubItemsCollection *FSubItems; // owned
};

class TMatItemWithSubitems : public TCustomMatItemWithSubitems {
    Q_GADGET
    Q_PROPERTY(qint32 CountPro READ GetCountPro WRITE SetCountPro)
    Q_PROPERTY(qint32 CountExi READ GetCountExi WRITE SetCountExi)
    Q_PROPERTY(qint32 Count READ GetCount)
    ZRG_LINES_ITEM()
public:
    TMatItemWithSubitems();
    qint32 GetCountPro() const { return FCountPro; }
    void SetCountPro(qint32 value) { FCountPro = value; }
    qint32 GetCountExi() const { return FCountExi; }
    void SetCountExi(qint32 value) { FCountExi = value; }
    qint32 GetCount() const;
    // One more new (state 0) or existing element.
    void IncCount(bool existing);
    qint32 GetDescriptionLineCount() const { return FDescriptionLineCount; }
    void SetDescriptionLineCount(qint32 value) { FDescriptionLineCount = value; }
    bool HasExi() const override;
    bool HasPro() const override;
    qint32 GetLineCount() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

private:
    qint32 FCountPro = UndefInt;
    qint32 FCountExi = UndefInt;
    qint32 FDescriptionLineCount = 0;
};

class TMatVMItemWithSubitems : public TMatItemWithSubitems {
    Q_GADGET
    Q_PROPERTY(double VExi MEMBER FVExi)
    Q_PROPERTY(double VPro MEMBER FVPro)
    Q_PROPERTY(double MExi MEMBER FMExi)
    Q_PROPERTY(double MPro MEMBER FMPro)
    Q_PROPERTY(double V READ GetV)
    Q_PROPERTY(double M READ GetM)
    ZRG_LINES_ITEM()
public:
    TMatVMItemWithSubitems();
    double GetV() const { return SumReal(FVPro, FVExi); }
    double GetM() const { return SumReal(FMPro, FMExi); }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    double FVExi = UndefReal, FVPro = UndefReal, FMExi = UndefReal, FMPro = UndefReal;
};

class TMatItemNoSubitems : public TCustomMatItem {
    Q_GADGET
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(qint32 CountPro READ GetCountPro WRITE SetCountPro)
    Q_PROPERTY(qint32 CountExi READ GetCountExi WRITE SetCountExi)
    Q_PROPERTY(qint32 Count READ GetCount)
    ZRG_LINES_ITEM()
public:
    TMatItemNoSubitems();
    QString GetCatSymbol() const override { return FCatSymbol; }
    void SetCatSymbol(const QString &value) override { FCatSymbol = value; }
    qint32 GetCountPro() const { return FCountPro; }
    void SetCountPro(qint32 value) { FCountPro = value; }
    qint32 GetCountExi() const { return FCountExi; }
    void SetCountExi(qint32 value) { FCountExi = value; }
    qint32 GetCount() const;
    void IncCount(bool existing);
    QString GetUniqueSymbol() const override;
    quint32 UniqueCRC32() const;
    bool HasExi() const override { return FCountExi != UndefInt && FCountExi > 0; }
    bool HasPro() const override { return FCountPro != UndefInt && FCountPro > 0; }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

private:
    mutable quint32 FUniqueCRC = 0;
    QString FCatSymbol;
    qint32 FCountPro = UndefInt;
    qint32 FCountExi = UndefInt;
};

// The quantity a printout reads by occurrence: 0 both kinds, 1 existing, 2 new; anything else,
// and an undefined value, gives 0.
double ByOccurrence(qint32 occurrence, double both, double existing, double added);

// ------------------------------------------------------------------ sub-rows

class TCustomMatSubItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(QString Remarks READ GetRemarks WRITE SetRemarks)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(QString DisplaySourceSymbol READ GetDisplaySourceSymbol)
    Q_PROPERTY(QString DisplayPipeSymbol READ GetDisplayPipeSymbol)
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol)
    Q_PROPERTY(QString Description READ GetDescription)
    Q_PROPERTY(QString DisplayProducer READ GetDisplayProducer)
    Q_PROPERTY(qint32 Typ READ GetTyp)
    Q_PROPERTY(qint32 TypExt READ GetTypExt)
    Q_PROPERTY(QString Symbol READ GetSymbol)
    Q_PROPERTY(QString UniqueSymbol READ GetUniqueSymbol)
    Q_PROPERTY(double PricePro READ GetPricePro)
    Q_PROPERTY(double PriceExi READ GetPriceExi)
    Q_PROPERTY(double Price READ GetPrice)
    ZRG_LINES_ITEM()
public:
    TCustomMatSubItem();
    ~TCustomMatSubItem() override;

    TCustomMatItem *Owner() const { return FOwner; }
    void SetOwner(TCustomMatItem *owner) { FOwner = owner; }
    double GetItemPrice() const override { return FUnitPrice; }
    void SetItemPrice(double value) override { FUnitPrice = value; }
    qint32 GetPriceCurrency() const override { return FCurrency; }
    void SetPriceCurrency(qint32 value) override { FCurrency = value; }
    double GetPiecesInPackage() const override { return FPiecesInPackage; }
    void SetPiecesInPackage(double value) { FPiecesInPackage = value; }
    QString GetRemarks() const override { return FRemarks; }
    void SetRemarks(const QString &value) { FRemarks = value; }
    QString GetCatSymbol() const override { return FCatSymbol; }
    void SetCatSymbol(const QString &value) override { FCatSymbol = value; }

    // The owner row's texts and types (empty or undefined without an owner).
    QString GetDisplaySourceSymbol() const;
    QString GetDisplayPipeSymbol() const;
    QString GetDisplaySymbol() const override;
    QString GetDescription() const;
    QString GetDisplayProducer() const;
    qint32 GetTyp() const override;
    qint32 GetTypExt() const override;
    QString GetSymbol() const override;
    QPixmap *GetGlyph() const override;
    QString GetTypText() const override;
    QString GetUniqueSymbol() const override;
    quint32 UniqueCRC32() const;

    virtual double GetPricePro() const { return UndefReal; }
    virtual double GetPriceExi() const { return UndefReal; }
    double GetPrice() const { return SumReal(GetPricePro(), GetPriceExi()); }
    virtual bool HasExi() const { return false; }
    virtual bool HasPro() const { return false; }

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

private:
    mutable quint32 FUniqueCRC = 0;
    TCustomMatItem *FOwner = nullptr; // the row that owns the sub-row's collection
    double FUnitPrice = UndefReal;
    qint32 FCurrency = UndefInt;
    double FPiecesInPackage = UndefReal;
    QString FRemarks;
    QString FCatSymbol;
};

class TMatSubItem : public TCustomMatSubItem {
    Q_GADGET
    Q_PROPERTY(qint32 OccurrenceInProjectType READ GetOccurrenceInProjectType WRITE SetOccurrenceInProjectType)
    Q_PROPERTY(qint32 CountPro READ GetCountPro WRITE SetCountPro)
    Q_PROPERTY(qint32 CountExi READ GetCountExi WRITE SetCountExi)
    Q_PROPERTY(qint32 Count READ GetCount)
    ZRG_LINES_ITEM()
public:
    TMatSubItem();
    qint32 GetOccurrenceInProjectType() const { return FOccurrenceInProjectType; }
    void SetOccurrenceInProjectType(qint32 value) { FOccurrenceInProjectType = value; }
    qint32 GetCountPro() const { return FCountPro; }
    void SetCountPro(qint32 value) { FCountPro = value; }
    qint32 GetCountExi() const { return FCountExi; }
    void SetCountExi(qint32 value) { FCountExi = value; }
    void IncCount(bool existing);
    // The sum of both counts; 0 reads as undefined.
    qint32 GetCount() const;
    double GetPricePro() const override;
    double GetPriceExi() const override;
    bool HasExi() const override { return FCountExi != UndefInt && FCountExi > 0; }
    bool HasPro() const override { return FCountPro != UndefInt && FCountPro > 0; }

    // The quantities the printouts read: 0 both kinds, 1 existing, 2 new; anything else gives 0.
    double CountByOccurrence() const;
    double PriceByOccurrence() const;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

private:
    qint32 FOccurrenceInProjectType = 1;
    qint32 FCountPro = UndefInt;
    qint32 FCountExi = UndefInt;
};

class TMatSizeSubItem : public TMatSubItem {
    Q_GADGET
    Q_PROPERTY(QString Size READ GetSize WRITE SetSize)
    ZRG_LINES_ITEM()
public:
    TMatSizeSubItem();
    QString GetSize() const override { return FSize; }
    void SetSize(const QString &value) { FSize = value; }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

private:
    QString FSize;
};

class TMatAreaOrLengthSubItem : public TMatSizeSubItem {
    Q_GADGET
    Q_PROPERTY(double Dimension MEMBER FDimension)
    Q_PROPERTY(double DimensionPro MEMBER FDimensionPro)
    Q_PROPERTY(double DimensionExi MEMBER FDimensionExi)
    Q_PROPERTY(qint32 DimensionType MEMBER FDimensionType)
    ZRG_LINES_ITEM()
public:
    TMatAreaOrLengthSubItem();
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    double FDimension = UndefReal, FDimensionPro = UndefReal, FDimensionExi = UndefReal;
    qint32 FDimensionType = UndefInt;
};

class TMatDnVMSubItem : public TMatSubItem {
    Q_GADGET
    Q_PROPERTY(double MExi MEMBER FMExi)
    Q_PROPERTY(double VPro MEMBER FVPro)
    Q_PROPERTY(double MPro MEMBER FMPro)
    Q_PROPERTY(double VExi MEMBER FVExi)
    Q_PROPERTY(QString DnStr MEMBER FDnStr)
    Q_PROPERTY(qint32 DN MEMBER FDN)
    Q_PROPERTY(double V READ GetV)
    Q_PROPERTY(double M READ GetM)
    ZRG_LINES_ITEM()
public:
    TMatDnVMSubItem();
    double GetV() const { return SumReal(FVPro, FVExi); }
    double GetM() const { return SumReal(FMPro, FMExi); }
    // Volume and mass by occurrence, as the counts.
    double VByOccurrence() const;
    double MByOccurrence() const;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    double FMExi = UndefReal, FVPro = UndefReal, FMPro = UndefReal, FVExi = UndefReal;
    QString FDnStr;
    qint32 FDN = UndefInt;
};

class TMatLGHDnVMSubItem : public TMatDnVMSubItem {
    Q_GADGET
    Q_PROPERTY(double L MEMBER FL)
    Q_PROPERTY(double G MEMBER FG)
    Q_PROPERTY(double H MEMBER FH)
    ZRG_LINES_ITEM()
public:
    TMatLGHDnVMSubItem();
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    double FL = UndefReal, FG = UndefReal, FH = UndefReal;
};

// Registration codes of the row and sub-row classes (the bases answer their parent's).
enum : quint32 {
    KCodeMatItemWithSubitems = 339,
    KCodeMatVMItemWithSubitems = 340,
    KCodeMatItemNoSubitems = 341,
    KCodeMatSubItem = 342,
    KCodeMatSizeSubItem = 347,
    KCodeMatAreaOrLengthSubItem = 348,
    KCodeMatDnVMSubItem = 402,
    KCodeMatLGHDnVMSubItem = 403,
};
