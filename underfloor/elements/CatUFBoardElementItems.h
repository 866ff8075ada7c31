#pragma once
// Elements that cover the floor area with boards or sheets: the board size row and element bases
// and the kinds chosen by the board thickness and the pipe spacing: VPK system board (type 2,
// code 575), system board (4, 577), PROFIL system board (9, 582) and the insulation foil under dry
// screed (11, 584). Units default to m2 items, m2/m2 usage and sizes in metres. Need: the coil's
// Area (the system board's rounded to 2 decimals); packages by pieces of L × W.
//
// Board row stream after the building-material row: D_Description (string), D_L, D_W (8-byte
// reals, m). The VPK row writes D_Description, D_DnzMin, D_DnzMax, D_L, D_W, D_T; the PROFIL row
// D_Description, D_DnzMin, D_DnzMax, D_L, D_W, D_TMin, D_TMax, D_TStep.
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/elements/CustomBCMatSystemElementItemSize.h"
#include "underfloor/UFElementSizeFields.h"

// The board size row: a building-material row with the length and width of one piece. Units,
// description and producer are its element's.
class TCustomUFBoardSizeItem
    : public TUFTabledSizeItem<TCustomUFBoardSizeItem, TUFElementOwnedSizeItem<TCustomBCMatSystemElementItemSize>> {
    Q_GADGET
    Q_PROPERTY(double D_L READ GetD_L WRITE SetD_L)
    Q_PROPERTY(double D_W READ GetD_W WRITE SetD_W)
    Q_PROPERTY(double L READ GetL)
    Q_PROPERTY(double W READ GetW)
    ZRG_LINES_ITEM()
public:
    TCustomUFBoardSizeItem();
    ~TCustomUFBoardSizeItem() override;

    double GetD_L() const { return FD_L; }
    void SetD_L(double value) { FD_L = value; }
    double GetD_W() const { return FD_W; }
    void SetD_W(double value) { FD_W = value; }
    double GetL() const { return FD_L; }
    double GetW() const { return FD_W; }

    // D_Size, else L×W×D in UnitSize (m, cm, mm); empty when one is undefined.
    QString GetSize() const override;
    // The element's unique symbol, L, "/" and D.
    QString GetUniqueSymbol() const override;
    // Rule U with pieces of L × W.
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;

private:
    friend TUFTabledSizeItem<TCustomUFBoardSizeItem, TUFElementOwnedSizeItem<TCustomBCMatSystemElementItemSize>>;
    // The own fields in stream order.
    static const TStreamField<TCustomUFBoardSizeItem> KFields[2];
    double FD_L, FD_W;
};

// An element of board rows: m2 items, m2/m2 usage, sizes in metres unless entered.
class TCustomCatUFBoardElementItem : public TCustomCatUFSystemElementSizesItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCustomCatUFBoardElementItem();
    ~TCustomCatUFBoardElementItem() override;
    qint32 GetItemUnit() const override;
    qint32 GetUsageUnit() const override;
    qint32 GetUnitSize() const override;
    TCustomUFBoardSizeItem *GetBoardItem(qint32 index) const;
};

// A board row with a range of pipe outer diameters written before the board's length and width:
// D_Description, D_DnzMin, D_DnzMax, D_L, D_W after the building-material row. Empty with the
// building-material row, a blank description and both diameters undefined.
class TCustomUFDnzBoardSizeItem : public TUFDnzRangeSizeItem<TCustomUFBoardSizeItem> {
    Q_GADGET
    Q_PROPERTY(double D_DnzMin READ GetD_DnzMin WRITE SetD_DnzMin)
    Q_PROPERTY(double D_DnzMax READ GetD_DnzMax WRITE SetD_DnzMax)
    Q_PROPERTY(double DnzMin READ GetDnzMin)
    Q_PROPERTY(double DnzMax READ GetDnzMax)
    ZRG_LINES_ITEM()
public:
    TCustomUFDnzBoardSizeItem();
    ~TCustomUFDnzBoardSizeItem() override;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

// ------------------------------------------------------------------ VPK system board (2)

class TPlytaVPKSizeItem : public TFieldTableItem<TPlytaVPKSizeItem, TCustomUFDnzBoardSizeItem> {
    Q_GADGET
    Q_PROPERTY(double D_T READ GetD_T WRITE SetD_T)
    Q_PROPERTY(double T READ GetT)
    ZRG_LINES_ITEM()
public:
    TPlytaVPKSizeItem();
    ~TPlytaVPKSizeItem() override;
    double GetD_T() const { return FT; }
    void SetD_T(double value) { FT = value; }
    double GetT() const { return FT; }

    // Base row, description and both diameters; the spacing does not count.
    bool IsEmpty() const override { return TCustomUFDnzBoardSizeItem::IsEmpty(); }

private:
    friend TFieldTableItem<TPlytaVPKSizeItem, TCustomUFDnzBoardSizeItem>;
    // The own fields in stream order after the board's.
    static const TStreamField<TPlytaVPKSizeItem> KFields[1];
    double FT;
};

class TCatPlytaVPKItem : public TUFRowsElementItem<TPlytaVPKSizeItem, TCustomCatUFBoardElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 2;
    TCatPlytaVPKItem();
    ~TCatPlytaVPKItem() override;
    // With a spacing: the row of that spacing (0.001 m) and, given one, of the board thickness
    // (0.001 m), the narrowest diameter range winning. Without: the first row of the diameter (and
    // exactly of the thickness), SpacingTexts listing the spacings of all such rows.
    TPlytaVPKSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

// ------------------------------------------------------------------ system board (4)

class TIzolacjaSizeItem : public TCustomUFBoardSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TIzolacjaSizeItem();
    ~TIzolacjaSizeItem() override;
};

class TCatIzolacjaItem : public TUFRowsElementItem<TIzolacjaSizeItem, TCustomCatUFBoardElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 4;
    TCatIzolacjaItem();
    ~TCatIzolacjaItem() override;
    // The first row of exactly the board thickness; the first row when none is given.
    TIzolacjaSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

// ------------------------------------------------------------------ PROFIL system board (9)

class TIzolacjaProfilSizeItem
    : public TFieldTableItem<TIzolacjaProfilSizeItem, TUFSpacingRangeSizeItem<TCustomUFDnzBoardSizeItem>> {
    Q_GADGET
    Q_PROPERTY(double D_TMin READ GetD_TMin WRITE SetD_TMin)
    Q_PROPERTY(double D_TMax READ GetD_TMax WRITE SetD_TMax)
    Q_PROPERTY(double D_TStep READ GetD_TStep WRITE SetD_TStep)
    Q_PROPERTY(double TMin READ GetTMin)
    Q_PROPERTY(double TMax READ GetTMax)
    Q_PROPERTY(double TStep READ GetTStep)
    ZRG_LINES_ITEM()
public:
    TIzolacjaProfilSizeItem();
    ~TIzolacjaProfilSizeItem() override;

private:
    friend TFieldTableItem<TIzolacjaProfilSizeItem, TUFSpacingRangeSizeItem<TCustomUFDnzBoardSizeItem>>;
    // The own fields in stream order after the board's.
    static const TStreamField<TIzolacjaProfilSizeItem> KFields[3];
};

class TCatIzolacjaProfilItem : public TUFRowsElementItem<TIzolacjaProfilSizeItem, TCustomCatUFBoardElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 9;
    // The longest spacing list one row makes.
    static constexpr qint32 KMostSpacings = KMostUFRowSpacings;
    TCatIzolacjaProfilItem();
    ~TCatIzolacjaProfilItem() override;
    // The row of the diameter, the spacing and the board thickness (0.001 m), the innermost winning;
    // SpacingTexts then lists TMin to TMax in steps of TStep. A row without a positive step lists
    // nothing and gets warning 199475.
    TIzolacjaProfilSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

// ------------------------------------------------------------------ foil under dry screed (11)

class TFoliaSizeItem : public TCustomUFBoardSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TFoliaSizeItem();
    ~TFoliaSizeItem() override;
    // The element's unique symbol, L, "/" and W.
    QString GetUniqueSymbol() const override;
};

class TCatFoliaItem : public TUFRowsElementItem<TFoliaSizeItem, TCustomCatUFBoardElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 11;
    TCatFoliaItem();
    ~TCatFoliaItem() override;
    // The first row.
    TFoliaSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};
