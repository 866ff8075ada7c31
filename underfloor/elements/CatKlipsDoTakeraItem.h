#pragma once
// Tacker clips (element type 1, registration code 574): clips per metre of pipe for the pipe
// outer diameters of each size row. The size choice takes the first row whose diameter range
// holds the pipe (0.00001 m tolerance; any row when the diameter is undefined), replaced only by a
// later row lying strictly inside it; the chosen element then allows the spacings 0.050 to 0.300.
// Need: the row's own clips per metre times the pipe length, rounded to a whole number; packages
// by pieces. A row without its own consumption makes no row and warning 199471.
//
// Row stream after the base row: D_Description (string), D_DnzMin, D_DnzMax (8-byte reals, m).
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/elements/CatUFRoomElementItems.h"
#include "underfloor/UFElementSizeFields.h"

class TCatKlipsDoTakeraItem;

class TKlipsDoTakeraSizeItem : public TCustomUFDnzSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TKlipsDoTakeraSizeItem();
    ~TKlipsDoTakeraSizeItem() override;
    TCatKlipsDoTakeraItem *GetKlipsElement() const;
};

// The row of a pipe diameter as tacker clips choose it (rows of tacker-clip kind): the first row
// whose range holds the diameter (0.00001 m tolerance; any row when the diameter is undefined),
// replaced only by a later row lying strictly inside it. None when none fits.
TKlipsDoTakeraSizeItem *ChooseClipRow(const TCustomCatElementMatWithSizesItem &element, double dnz);

class TCatKlipsDoTakeraItem : public TUFRowsElementItem<TKlipsDoTakeraSizeItem, TCustomCatUFDefaultsElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 1;

    // Unit defaults: pieces, clips per metre, metres.
    TCatKlipsDoTakeraItem();
    ~TCatKlipsDoTakeraItem() override;

    // The row for the parameters' pipe diameter; none when none fits (SpacingTexts unchanged).
    TKlipsDoTakeraSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;

protected:
    bool HasSizeOrder() const override { return true; }
    // By DnzMin, undefined counting as 0; of equal keys an empty row first.
    bool SizeLess(const TCustomElementMatItemSize &a, const TCustomElementMatItemSize &b) const override;
};
