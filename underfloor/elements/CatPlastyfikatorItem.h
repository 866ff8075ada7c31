#pragma once
// Screed plasticiser (element type 3, code 576): counted for the coils whose screed needs one, by
// the screed's volume or the coil's area, and sold in pieces (canisters, bags) of a mass M and a
// volume V. The size row decides its units itself: items in kg, usage in l/m2 and sizes in the
// item unit unless entered. Packages by rule M: pieces of the size M + V (the defined of the two).
//
// Row stream after the base row: description (string), D_M (8-byte real, kg), D_V (8-byte real,
// m3). The element has no fields of its own.
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/UFElementSizeFields.h"

class TPlastyfikatorSizeItem : public TUFTabledSizeItem<TPlastyfikatorSizeItem, TCustomElementMatItemSize> {
    Q_GADGET
    Q_PROPERTY(double D_M READ GetD_M WRITE SetD_M)
    Q_PROPERTY(double D_V READ GetD_V WRITE SetD_V)
    Q_PROPERTY(double M READ GetM)
    Q_PROPERTY(double V READ GetV)
    ZRG_LINES_ITEM()
public:
    TPlastyfikatorSizeItem();
    ~TPlastyfikatorSizeItem() override;
    double GetD_M() const { return FD_M; }
    void SetD_M(double value) { FD_M = value; }
    double GetD_V() const { return FD_V; }
    void SetD_V(double value) { FD_V = value; }
    double GetM() const { return FD_M; }
    double GetV() const { return FD_V; }
    // The size of one piece: M + V of the defined ones; undefined when neither is.
    double GetPieceSize() const;

    // The element's description.
    QString GetDescription() const override;
    // D_ItemUnit, else kg.
    qint32 GetItemUnit() const override;
    // D_UnitSize, else the row's item unit.
    qint32 GetUnitSize() const override;
    // The row's usage unit, else the element's, else l/m2.
    qint32 GetUsageUnit() const;
    qint32 SizeUsageUnit() const override { return GetUsageUnit(); }
    // D_Size, else M, else V; empty without.
    QString GetSize() const override;
    // The element's unique symbol, M, "/", V.
    QString GetUniqueSymbol() const override;
    // Rule M: pieces of the piece size when packed by pieces of another unit.
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;

private:
    friend TUFTabledSizeItem<TPlastyfikatorSizeItem, TCustomElementMatItemSize>;
    // The own fields in stream order.
    static const TStreamField<TPlastyfikatorSizeItem> KFields[2];
    double FD_M, FD_V;
};

class TCatPlastyfikatorItem : public TUFRowsElementItem<TPlastyfikatorSizeItem, TCustomCatUFSystemElementSizesItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 3;
    TCatPlastyfikatorItem();
    ~TCatPlastyfikatorItem() override;
    // The first row.
    TPlastyfikatorSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // Nothing at all (Matched untouched) when the screed needs no plasticiser. Need: the row's
    // usage count per m3 of screed (kg/m3, l/m3) or per m2 of area (kg/m2, l/m2), else 0; the
    // result row in the row's item unit.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};
