#pragma once
// Elements chosen by the outer diameter of the coil's pipe: the holder that fixes pipes to a mesh
// (type 7, code 580), the metal heat-distribution profile (10, 583) and the protective sleeve
// (16, 590). The holder chooses like tacker clips and keeps its rows in the order entered; the
// profile (without tolerance) and the sleeve take the innermost range, the later row on ties.
// Need: holder the row's own count per metre times the pipe length, whole; profile the pipe length
// in metres (packages by pieces of L); sleeve 2 per coil (supply and return).
//
// Row streams after the base row: holder D_Description (string), D_DnzMin, D_DnzMax; profile
// D_Description, D_L, D_DnzMax, D_DnzMin, D_W, D_D, D_H; sleeve D_Description, D_L, D_DnzMax,
// D_DnzMin (8-byte reals, m). The profile writes Lambda (8-byte real) before its rows.
#include "lib/numbers/UndefinedValues.h"
#include "underfloor/elements/CatKlipsDoTakeraItem.h"
#include "underfloor/elements/CatUFRoomElementItems.h"
#include "underfloor/UFElementSizeFields.h"

// The row of a pipe diameter among rows with a diameter range: a row takes the diameter within
// its range (widened by the tolerance; any row when the diameter is undefined); of the rows that
// take it the first, replaced by every later one whose range lies within it, equal bounds allowed.
template <class Row>
Row *ChooseInnermostByDnz(const TCustomCatElementMatWithSizesItem &element, double dnz, double tolerance)
{
    Row *taken = nullptr;
    for (qint32 i = 0; i < element.GetSizeCount(); ++i) {
        auto *row = static_cast<Row *>(element.GetSize(i));
        if (!IsUndefinedReal(dnz) && !IsRealInRangeTol(dnz, row->GetDnzMin(), row->GetDnzMax(), tolerance))
            continue;
        if (!taken || (row->GetDnzMin() >= taken->GetDnzMin() && row->GetDnzMax() <= taken->GetDnzMax()))
            taken = row;
    }
    return taken;
}

// ------------------------------------------------------------------ holder (7)

class TUchwytSizeItem : public TKlipsDoTakeraSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TUchwytSizeItem();
    ~TUchwytSizeItem() override;
};

class TCatUchwytItem : public TUFRowsElementItem<TUchwytSizeItem, TCustomCatUFDefaultsElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 7;
    // Unit defaults: pieces, pieces per metre, metres.
    TCatUchwytItem();
    ~TCatUchwytItem() override;
    // As tacker clips (a strictly narrower later range replaces), SpacingTexts untouched.
    TUchwytSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // A row without its own consumption makes no row and warning 199471.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;

protected:
    // Rows keep the order entered, in copies too.
    bool HasSizeOrder() const override { return false; }
};

// ------------------------------------------------------------------ metal profile (10)

class TProfilMetalowySizeItem : public TFieldTableItem<TProfilMetalowySizeItem, TCustomUFLengthDnzSizeItem> {
    Q_GADGET
    Q_PROPERTY(double D_W READ GetD_W WRITE SetD_W)
    Q_PROPERTY(double D_D READ GetD_D WRITE SetD_D)
    Q_PROPERTY(double D_H READ GetD_H WRITE SetD_H)
    Q_PROPERTY(double W READ GetW)
    Q_PROPERTY(double D READ GetD)
    Q_PROPERTY(double H READ GetH)
    ZRG_LINES_ITEM()
public:
    TProfilMetalowySizeItem();
    ~TProfilMetalowySizeItem() override;
    double GetD_W() const { return FW; }
    void SetD_W(double value) { FW = value; }
    double GetD_D() const { return FD; }
    void SetD_D(double value) { FD = value; }
    double GetD_H() const { return FH; }
    void SetD_H(double value) { FH = value; }
    double GetW() const { return FW; }
    double GetD() const { return FD; }
    // D_H, else DnzMax.
    double GetH() const;

    // D_Size, else L×W×D in UnitSize.
    QString GetSize() const override;
    // The element's unique symbol, L, "/", W, "/", D.
    QString GetUniqueSymbol() const override;
    // Pieces of length L.
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;

private:
    friend TFieldTableItem<TProfilMetalowySizeItem, TCustomUFLengthDnzSizeItem>;
    // The own fields in stream order after the length and the diameters.
    static const TStreamField<TProfilMetalowySizeItem> KFields[3];
    double FW, FD, FH;
};

class TCatProfilMetalowyItem
    : public TUFRowsElementItem<TProfilMetalowySizeItem, TUFLambdaElementItem<TCustomCatUFDefaultsElementItem>> {
    Q_GADGET
    Q_PROPERTY(double D_Lambda READ GetLambda WRITE SetLambda)
    Q_PROPERTY(double Lambda READ GetLambda WRITE SetLambda)
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 10;
    // Unit defaults: metres, metres per metre of pipe, metres.
    TCatProfilMetalowyItem();
    ~TCatProfilMetalowyItem() override;
    // Without a diameter the first row; else the innermost range holding it exactly.
    TProfilMetalowySizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

// ------------------------------------------------------------------ protective sleeve (16)

class TTulejaOchronnaSizeItem : public TCustomUFLengthDnzSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TTulejaOchronnaSizeItem();
    ~TTulejaOchronnaSizeItem() override;
};

class TCatTulejaOchronnaItem : public TUFRowsElementItem<TTulejaOchronnaSizeItem, TCustomCatUFDefaultsElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 16;
    // Sleeves on each coil: one on the supply, one on the return.
    static constexpr double KPerCoil = 2;
    // Unit defaults: metres, metres per metre, metres.
    TCatTulejaOchronnaItem();
    ~TCatTulejaOchronnaItem() override;
    // The innermost range holding the diameter (0.00001 m tolerance).
    TTulejaOchronnaSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // Worked out once per coil: the coil's two sleeves.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};
