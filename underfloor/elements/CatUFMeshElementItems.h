#pragma once
// Elements sold as flat pieces of a length and a width: the heat-distribution sheet (type 20,
// code 635), whose rows are board rows and which carries the sheet's thermal conductivity, and
// the NET mesh (17, 591), whose rows carry the mesh spacing T. Need: the coil's Area; packages by
// pieces of L × W. The sheet takes its first row; the mesh the first row of exactly the spacing
// (any spacing: the first row) and then lists that spacing as the element's only spacing text.
// The mesh's total price is not rounded.
//
// Streams: the sheet writes Lambda (8-byte real) before its board rows; mesh rows after the base
// row D_Description (string), D_L, D_W, D_T (8-byte reals, m).
#include "underfloor/elements/CatUFBoardElementItems.h"
#include "underfloor/elements/CatUFPipeElementItems.h"
#include "underfloor/elements/CatUFRoomElementItems.h"
#include "underfloor/UFElementSizeFields.h"

// ------------------------------------------------------------------ heat sheet (20)

class TBlachaSizeItem : public TCustomUFBoardSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TBlachaSizeItem();
    ~TBlachaSizeItem() override;
    // The element's unique symbol, L, "/" and W.
    QString GetUniqueSymbol() const override;
};

class TCatBlachaItem : public TUFRowsElementItem<TBlachaSizeItem, TUFLambdaElementItem<TCustomCatUFBoardElementItem>> {
    Q_GADGET
    Q_PROPERTY(double D_Lambda READ GetLambda WRITE SetLambda)
    Q_PROPERTY(double Lambda READ GetLambda WRITE SetLambda)
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 20;
    TCatBlachaItem();
    ~TCatBlachaItem() override;
    // The first row, whose thickness the heat-conducting device takes; none without rows.
    TBlachaSizeItem *GetFirstSizeItem() const;
    TBlachaSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

// ------------------------------------------------------------------ NET mesh (17)

class TSiatkaNetSizeItem : public TUFTabledSizeItem<TSiatkaNetSizeItem> {
    Q_GADGET
    Q_PROPERTY(double D_L READ GetD_L WRITE SetD_L)
    Q_PROPERTY(double D_W READ GetD_W WRITE SetD_W)
    Q_PROPERTY(double D_T READ GetD_T WRITE SetD_T)
    Q_PROPERTY(double L READ GetL)
    Q_PROPERTY(double W READ GetW)
    Q_PROPERTY(double T READ GetT)
    ZRG_LINES_ITEM()
public:
    TSiatkaNetSizeItem();
    ~TSiatkaNetSizeItem() override;
    double GetD_L() const { return FL; }
    void SetD_L(double value) { FL = value; }
    double GetD_W() const { return FW; }
    void SetD_W(double value) { FW = value; }
    double GetD_T() const { return FT; }
    void SetD_T(double value) { FT = value; }
    double GetL() const { return FL; }
    double GetW() const { return FW; }
    double GetT() const { return FT; }

    // The row's own description, else the element's.
    QString GetDescription() const override;
    // D_Size, else L×W×T in UnitSize.
    QString GetSize() const override;
    // The element's unique symbol, L, "/" and W.
    QString GetUniqueSymbol() const override;
    // Pieces of L × W; the total price unrounded, no total by the required count.
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;

private:
    friend TUFTabledSizeItem<TSiatkaNetSizeItem>;
    // The own fields in stream order.
    static const TStreamField<TSiatkaNetSizeItem> KFields[3];
    double FL, FW, FT;
};

class TCatSiatkaNetItem : public TUFRowsElementItem<TSiatkaNetSizeItem, TCustomCatUFDefaultsElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 17;
    // Unit defaults: m2, m2 per m2, metres.
    TCatSiatkaNetItem();
    ~TCatSiatkaNetItem() override;
    TSiatkaNetSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};
