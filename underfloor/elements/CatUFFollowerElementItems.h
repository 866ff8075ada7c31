#pragma once
// Elements whose quantity follows another element's row of the same room group, worked out per
// coil: the fixing pin for PE foil (type 18, code 592), counted from the foil row (type 11) and
// unmatched until there is one, and the universal element (type 23, code 638, no size rows),
// counted by its universal type and usage unit from the PROFIL board row (type 9) or the area.
//
// Streams: the foil pin's rows after the base row D_Description (string), D_L, D_Dnz (8-byte
// reals, m); the universal element after the element fields UniwersalnyTyp (int32).
#include "underfloor/elements/CatUFRoomElementItems.h"
#include "underfloor/UFElementSizeFields.h"

class TKolekFoliaSizeItem : public TUFTabledSizeItem<TKolekFoliaSizeItem> {
    Q_GADGET
    Q_PROPERTY(double D_L READ GetD_L WRITE SetD_L)
    Q_PROPERTY(double D_Dnz READ GetD_Dnz WRITE SetD_Dnz)
    Q_PROPERTY(double L READ GetL)
    Q_PROPERTY(double Dnz READ GetDnz)
    ZRG_LINES_ITEM()
public:
    TKolekFoliaSizeItem();
    ~TKolekFoliaSizeItem() override;
    double GetD_L() const { return FD_L; }
    void SetD_L(double value) { FD_L = value; }
    double GetD_Dnz() const { return FD_Dnz; }
    void SetD_Dnz(double value) { FD_Dnz = value; }
    double GetL() const { return FD_L; }
    double GetDnz() const { return FD_Dnz; }
    // Dnz alone: "%.3n" in m, "%.2n" in cm, "%.0n" in mm.
    QString GetSize() const override;
    // The element's unique symbol, L, "/", Dnz.
    QString GetUniqueSymbol() const override;
    // Nothing for a need of 0 (the row keeps the values of a new row); else by pieces.
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;

private:
    friend TUFTabledSizeItem<TKolekFoliaSizeItem>;
    // The own fields in stream order.
    static const TStreamField<TKolekFoliaSizeItem> KFields[2];
    double FD_L, FD_Dnz;
};

class TCatKolekFoliaItem : public TUFRowsElementItem<TKolekFoliaSizeItem, TCustomCatUFDefaultsElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 18;
    TCatKolekFoliaItem();
    ~TCatKolekFoliaItem() override;
    // The first row.
    TKolekFoliaSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // Need: the whole part of the foil row's quantity times the row's usage count; matched and
    // added only once the group holds a foil row.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

class TCatUniwersalnyItem : public TCustomCatUFSystemElementItem {
    Q_GADGET
    Q_PROPERTY(qint32 UniwersalnyTyp READ GetUniwersalnyTyp WRITE SetUniwersalnyTyp)
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 23;
    // Board connector at an expansion joint; connector of boards.
    static constexpr qint32 KJointConnector = 1;
    static constexpr qint32 KBoardConnector = 2;
    TCatUniwersalnyItem();
    ~TCatUniwersalnyItem() override;
    qint32 GetUniwersalnyTyp() const { return FUniwersalnyTyp; }
    void SetUniwersalnyTyp(qint32 value) { FUniwersalnyTyp = value; }
    // Pieces, pieces per metre unless entered.
    qint32 GetItemUnit() const override;
    qint32 GetUsageUnit() const override;
    // Always matched. Need: per m2 of boards' edges for a board connector (usage Stck./m2), per
    // metre of expansion joints for a joint connector (Stck./lfd. m. Dilatation), else 0.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
    // By pieces of the element.
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FUniwersalnyTyp = KJointConnector;
};
