#pragma once
// Elements at the manifold chosen by the pipe's outer diameter, worked out per coil: flexible
// protective conduit (type 22, code 637), two per coil (supply and return), and pipe guide to the
// manifold (type 25, code 642), the row's usage count per coil. A row fits when DnzMin <= Dnz <=
// DnzMax; of fitting rows the narrowest range wins, of equal ranges the last. Packages by pieces.
//
// Row streams after the base row: conduit D_Description (string), D_L, D_DnzMax, D_DnzMin (8-byte
// reals, m); pipe guide D_Description, D_DnzMin, D_DnzMax.
#include "underfloor/elements/CatUFRoomElementItems.h"
#include "underfloor/UFElementSizeFields.h"

class TPeszelSizeItem : public TCustomUFLengthSizeItem {
    Q_GADGET
    Q_PROPERTY(double D_DnzMin READ GetD_DnzMin WRITE SetD_DnzMin)
    Q_PROPERTY(double D_DnzMax READ GetD_DnzMax WRITE SetD_DnzMax)
    Q_PROPERTY(double DnzMin READ GetDnzMin)
    Q_PROPERTY(double DnzMax READ GetDnzMax)
    ZRG_LINES_ITEM()
public:
    TPeszelSizeItem();
    ~TPeszelSizeItem() override;
    double GetD_DnzMin() const { return FDnzMin; }
    void SetD_DnzMin(double value) { FDnzMin = value; }
    double GetD_DnzMax() const { return FDnzMax; }
    void SetD_DnzMax(double value) { FDnzMax = value; }
    double GetDnzMin() const { return FDnzMin; }
    double GetDnzMax() const { return FDnzMax; }
    // DnzMax×L.
    QString GetSize() const override;
    // The element's unique symbol, L, "/", DnzMin, "/", DnzMax.
    QString GetUniqueSymbol() const override;
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The own fields in stream order.
    static const TStreamField<TPeszelSizeItem> KFields[];
    double FDnzMax, FDnzMin;
};

class TCatPeszelItem : public TUFRowsElementItem<TPeszelSizeItem, TCustomCatUFDefaultsElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 22;
    // Supply and return of one coil.
    static constexpr double KPerCoil = 2;
    TCatPeszelItem();
    ~TCatPeszelItem() override;
    TPeszelSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

class TProwadnicaRurySizeItem : public TUFTabledSizeItem<TProwadnicaRurySizeItem> {
    Q_GADGET
    Q_PROPERTY(double D_DnzMin READ GetD_DnzMin WRITE SetD_DnzMin)
    Q_PROPERTY(double D_DnzMax READ GetD_DnzMax WRITE SetD_DnzMax)
    Q_PROPERTY(double DnzMin READ GetDnzMin)
    Q_PROPERTY(double DnzMax READ GetDnzMax)
    ZRG_LINES_ITEM()
public:
    TProwadnicaRurySizeItem();
    ~TProwadnicaRurySizeItem() override;
    double GetD_DnzMin() const { return FDnzMin; }
    void SetD_DnzMin(double value) { FDnzMin = value; }
    double GetD_DnzMax() const { return FDnzMax; }
    void SetD_DnzMax(double value) { FDnzMax = value; }
    double GetDnzMin() const { return FDnzMin; }
    double GetDnzMax() const { return FDnzMax; }
    // DnzMin×DnzMax.
    QString GetSize() const override;
    // The element's unique symbol, DnzMin, "/", DnzMax.
    QString GetUniqueSymbol() const override;
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;

private:
    friend TUFTabledSizeItem<TProwadnicaRurySizeItem>;
    // The own fields in stream order.
    static const TStreamField<TProwadnicaRurySizeItem> KFields[2];
    double FDnzMin, FDnzMax;
};

class TCatProwadnicaRuryItem : public TUFRowsElementItem<TProwadnicaRurySizeItem, TCustomCatUFDefaultsElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 25;
    TCatProwadnicaRuryItem();
    ~TCatProwadnicaRuryItem() override;
    // The row of the diameter; once one is chosen the element allows the spacings 0.050 to 0.300.
    TProwadnicaRurySizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // Need: the row's usage count; the result row shows the row's size.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};
