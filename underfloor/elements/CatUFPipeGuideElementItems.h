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

class TPeszelSizeItem : public TCustomUFLengthDnzSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TPeszelSizeItem();
    ~TPeszelSizeItem() override;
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

class TProwadnicaRurySizeItem : public TCustomUFDnzSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TProwadnicaRurySizeItem();
    ~TProwadnicaRurySizeItem() override;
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
