#pragma once
// The fixings of rail and NET systems: the fixing rail (type 5, code 578) with rows by pipe
// diameter that publish their spacing range, and three kinds that are their own single row: the
// rail clip (15, 589), counted from the group's rail row, the band joining NET meshes (8, 581),
// counted from the group's mesh row, and the clamp fixing pipes to a NET mesh (13, 587), counted
// along the pipe. Need of the rail: metres of rail, Area × 0.7 (or × the entered count of an
// "m/m2" usage), packed by pieces of the row's L.
//
// Rail row stream after the base row: D_Description (string), D_L, D_DnzMax, D_DnzMin, D_TMax,
// D_TMin, D_TStep (8-byte reals, m). The single-row kinds write the element fields only.
#include "underfloor/elements/CatUFPipeElementItems.h"
#include "underfloor/elements/CatUFRoomElementItems.h"
#include "underfloor/UFElementSizeFields.h"

// ------------------------------------------------------------------ fixing rail (5)

class TListwaSizeItem
    : public TFieldTableItem<TListwaSizeItem, TUFSpacingRangeSizeItem<TCustomUFLengthDnzSizeItem>> {
    Q_GADGET
    Q_PROPERTY(double D_TMax READ GetD_TMax WRITE SetD_TMax)
    Q_PROPERTY(double D_TMin READ GetD_TMin WRITE SetD_TMin)
    Q_PROPERTY(double D_TStep READ GetD_TStep WRITE SetD_TStep)
    Q_PROPERTY(double TMax READ GetTMax)
    Q_PROPERTY(double TMin READ GetTMin)
    Q_PROPERTY(double TStep READ GetTStep)
    ZRG_LINES_ITEM()
public:
    TListwaSizeItem();
    ~TListwaSizeItem() override;
    // D_Size, else L×DnzMax in UnitSize.
    QString GetSize() const override;
    // Pieces of length L.
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;

private:
    friend TFieldTableItem<TListwaSizeItem, TUFSpacingRangeSizeItem<TCustomUFLengthDnzSizeItem>>;
    // The own fields in stream order after the length and the diameters.
    static const TStreamField<TListwaSizeItem> KFields[3];
};

class TCatListwaItem : public TUFRowsElementItem<TListwaSizeItem, TCustomCatUFDefaultsElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 5;
    // Usage unit "m/m2" and the metres of rail per square metre without an entered count.
    static constexpr qint32 KPerAreaUsage = 4;
    static constexpr double KMetresPerArea = 0.7;
    // The longest spacing list one row makes.
    static constexpr qint32 KMostSpacings = KMostUFRowSpacings;
    // Unit defaults: metres, metres per m2, metres.
    TCatListwaItem();
    ~TCatListwaItem() override;
    // The innermost range holding the diameter (0.00001 m tolerance), the later row on ties;
    // SpacingTexts then lists TMin to TMax in steps of TStep. A row without a positive step lists
    // nothing and gets warning 199480.
    TListwaSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
    // Metres of rail for an area.
    double MetresFor(double area) const;
};

// ------------------------------------------------------------------ the single-row kinds

// An element that is its own single row, packed by pieces.
class TCustomCatUFFixingElementItem : public TCustomCatUFSystemElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCustomCatUFFixingElementItem();
    ~TCustomCatUFFixingElementItem() override;
    // Defaults: pieces.
    qint32 GetItemUnit() const override;
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;

protected:
    // Own consumption; undefined counting as 0.
    double Consumption() const;
    // The element's row of a need, added to the group when there is one and the row is wanted.
    IElementSizeItem *AddOwnRow(double need, TElementMatSetSingleGroupResult *group, bool wanted);
};

class TCatSpinkaDoListwyItem : public TCustomCatUFFixingElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 15;
    TCatSpinkaDoListwyItem();
    ~TCatSpinkaDoListwyItem() override;
    // Default: pieces per metre.
    qint32 GetUsageUnit() const override;
    // Clips per metre times the need of the group's rail row, whole; matched only with a rail row.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
    // Pieces; a need of exactly 0 leaves the row without packages and prices.
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;
};

class TCatPrzewiazkaItem : public TCustomCatUFFixingElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 8;
    TCatPrzewiazkaItem();
    ~TCatPrzewiazkaItem() override;
    // Default: pieces per m2.
    qint32 GetUsageUnit() const override;
    // (W + L) of the group's mesh row's mesh times the meshes there times the consumption, whole;
    // matched only with a mesh row.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

class TCatOpaskaItem : public TCustomCatUFFixingElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 13;
    TCatOpaskaItem();
    ~TCatOpaskaItem() override;
    // Default: pieces per metre.
    qint32 GetUsageUnit() const override;
    // Clamps per metre times the pipe length, whole.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};
