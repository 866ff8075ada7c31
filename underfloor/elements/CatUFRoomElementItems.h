#pragma once
// Elements sold by length whose size row is the first row: adhesive tape joining the system boards
// (type 6, code 579), edge strip (12, 585), expansion-joint profile (14, 588), insulating tape for
// the profile (21, 636) and PE foam roll (24, 641). The strip, the profiles and the foam roll are
// worked out per room from its area, perimeter and active coils; the tape follows the system board
// row (type 4) of the room group and is sold in rolls priced per package (rule R).
//
// Also the shared pieces of the kinds with own rows: a row forwarding units and description to
// its element, an element with fixed unit defaults, the result row of an element, and the rows of
// a length, of a pipe-diameter range and of both.
//
// Row streams after the base row: tape and foam roll D_Description (string), D_L (8-byte real, m);
// edge strip, profile and profile tape D_Description, D_H, D_L, D_D.
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/UFElementSizeFields.h"

#include <memory>

// A result row of an element for a need, without packages: Link the row (or the element), the
// element's type, caption, display symbol and item unit, the row's order number, Size empty.
std::unique_ptr<TElementMatSetResultItem> NewUFElementResultRow(const TCustomCatElementMatItem &element,
                                                                IElementSizeItem *link, double need);
// Rule R (rolls of a length priced per package). A length that is not positive gives one
// package, nothing delivered and warning 199472.
void CalcPackagesByRolls(IElementSizeItem *instance, TElementMatSetResultItem &row, double need, double length);
// The length and width of the board a board result row was made from; false when the row has no
// board row or the board no positive area (so that nothing is divided by it).
bool UFBoardSize(const TElementMatSetResultItem &boardRow, double &length, double &width);

// An element with size rows and the kind's unit defaults for undefined entries.
class TCustomCatUFDefaultsElementItem : public TCustomCatUFSystemElementSizesItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCustomCatUFDefaultsElementItem(qint32 typ, qint32 itemUnit, qint32 usageUnit, qint32 unitSize);
    ~TCustomCatUFDefaultsElementItem() override;
    qint32 GetItemUnit() const override;
    qint32 GetUsageUnit() const override;
    qint32 GetUnitSize() const override;

private:
    qint32 FItemUnit, FUsageUnit, FUnitSize;
};

// A row of a length L (roll or profile); packages by rule U of pieces of L.
class TCustomUFLengthSizeItem : public TUFTabledSizeItem<TCustomUFLengthSizeItem> {
    Q_GADGET
    Q_PROPERTY(double D_L READ GetD_L WRITE SetD_L)
    Q_PROPERTY(double L READ GetL)
    ZRG_LINES_ITEM()
public:
    TCustomUFLengthSizeItem();
    ~TCustomUFLengthSizeItem() override;
    double GetD_L() const { return FD_L; }
    void SetD_L(double value) { FD_L = value; }
    double GetL() const { return FD_L; }
    // L alone: "%.2n" in m and cm, "%.0n" in mm.
    QString GetSize() const override;
    // The element's unique symbol directly followed by L.
    QString GetUniqueSymbol() const override;
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;

private:
    friend TUFTabledSizeItem<TCustomUFLengthSizeItem>;
    // The own fields in stream order.
    static const TStreamField<TCustomUFLengthSizeItem> KFields[1];
    double FD_L;
};

// A row of a range of pipe outer diameters (stored DnzMin, DnzMax); size DnzMin×DnzMax ("%.3n×%.3n"
// in m, "%.2n×%.2n" in cm, "%.0n×%.0n" in mm), packages by pieces.
class TCustomUFDnzSizeItem
    : public TUFTabledSizeItem<TCustomUFDnzSizeItem, TUFDnzRangeSizeItem<TCustomUFElementSizeItem>> {
    Q_GADGET
    Q_PROPERTY(double D_DnzMin READ GetD_DnzMin WRITE SetD_DnzMin)
    Q_PROPERTY(double D_DnzMax READ GetD_DnzMax WRITE SetD_DnzMax)
    Q_PROPERTY(double DnzMin READ GetDnzMin)
    Q_PROPERTY(double DnzMax READ GetDnzMax)
    ZRG_LINES_ITEM()
public:
    TCustomUFDnzSizeItem();
    ~TCustomUFDnzSizeItem() override;
    // D_Size, else DnzMin×DnzMax in UnitSize.
    QString GetSize() const override;
    // The element's unique symbol, DnzMin, "/", DnzMax.
    QString GetUniqueSymbol() const override;
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;

private:
    friend TUFTabledSizeItem<TCustomUFDnzSizeItem, TUFDnzRangeSizeItem<TCustomUFElementSizeItem>>;
    // The own fields in stream order.
    static const TStreamField<TCustomUFDnzSizeItem> KFields[2];
};

// A row of a length L and a range of pipe outer diameters (stored L, DnzMax, DnzMin); size
// DnzMax×L ("%.3n×%.2n" in m, "%.2n×%.2n" in cm, "%.0n×%.0n" in mm), packages by pieces.
class TCustomUFLengthDnzSizeItem
    : public TFieldTableItem<TCustomUFLengthDnzSizeItem, TUFDnzRangeSizeItem<TCustomUFLengthSizeItem>> {
    Q_GADGET
    Q_PROPERTY(double D_DnzMax READ GetD_DnzMax WRITE SetD_DnzMax)
    Q_PROPERTY(double D_DnzMin READ GetD_DnzMin WRITE SetD_DnzMin)
    Q_PROPERTY(double DnzMax READ GetDnzMax)
    Q_PROPERTY(double DnzMin READ GetDnzMin)
    ZRG_LINES_ITEM()
public:
    TCustomUFLengthDnzSizeItem();
    ~TCustomUFLengthDnzSizeItem() override;
    // D_Size, else DnzMax×L in UnitSize.
    QString GetSize() const override;
    // The element's unique symbol, L, "/", DnzMin, "/", DnzMax.
    QString GetUniqueSymbol() const override;
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;

private:
    friend TFieldTableItem<TCustomUFLengthDnzSizeItem, TUFDnzRangeSizeItem<TCustomUFLengthSizeItem>>;
    // The own fields in stream order.
    static const TStreamField<TCustomUFLengthDnzSizeItem> KFields[2];
};

// A strip or profile row: height H, length L, thickness D (stored H, L, D).
class TCustomUFStripSizeItem : public TCustomUFLengthSizeItem {
    Q_GADGET
    Q_PROPERTY(double D_H READ GetD_H WRITE SetD_H)
    Q_PROPERTY(double D_D READ GetD_D WRITE SetD_D)
    Q_PROPERTY(double H READ GetH)
    Q_PROPERTY(double D READ GetD)
    ZRG_LINES_ITEM()
public:
    TCustomUFStripSizeItem();
    ~TCustomUFStripSizeItem() override;
    double GetD_H() const { return FD_H; }
    void SetD_H(double value) { FD_H = value; }
    double GetD_D() const { return FD_D; }
    void SetD_D(double value) { FD_D = value; }
    double GetH() const { return FD_H; }
    double GetD() const { return FD_D; }
    // H×L: "%.2n×%.2n" in m and cm, "%.0n×%.0n" in mm.
    QString GetSize() const override;
    // The element's unique symbol, L, "/", H.
    QString GetUniqueSymbol() const override;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FD_H, FD_D;
};

// ------------------------------------------------------------------ adhesive tape (6)

class TTasmaKlejacaSizeItem : public TCustomUFLengthSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TTasmaKlejacaSizeItem();
    ~TTasmaKlejacaSizeItem() override;
    // Rule R with rolls of L.
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;
};

class TCatTasmaKlejacaItem : public TUFRowsElementItem<TTasmaKlejacaSizeItem, TCustomCatUFDefaultsElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 6;
    TCatTasmaKlejacaItem();
    ~TCatTasmaKlejacaItem() override;
    TTasmaKlejacaSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // One board length and width of tape for every system board of the group, in metres; not
    // matched and no row without a system board row.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

// ------------------------------------------------------------------ edge strip (12)

class TTasmaBrzegowaSizeItem : public TCustomUFStripSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TTasmaBrzegowaSizeItem();
    ~TTasmaBrzegowaSizeItem() override;
};

class TCatTasmaBrzegowaItem : public TUFRowsElementItem<TTasmaBrzegowaSizeItem, TCustomCatUFDefaultsElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 12;
    TCatTasmaBrzegowaItem();
    ~TCatTasmaBrzegowaItem() override;
    TTasmaBrzegowaSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // Need: the room perimeter to 2 decimals.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

// ------------------------------------------------------------------ expansion-joint profile (14)

class TProfilDylatacyjnySizeItem : public TCustomUFStripSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TProfilDylatacyjnySizeItem();
    ~TProfilDylatacyjnySizeItem() override;
    // L×H.
    QString GetSize() const override;
};

class TCatProfilDylatacyjnyItem : public TUFRowsElementItem<TProfilDylatacyjnySizeItem, TCustomCatUFDefaultsElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 14;
    TCatProfilDylatacyjnyItem();
    ~TCatProfilDylatacyjnyItem() override;
    TProfilDylatacyjnySizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // Need: the side of the room once per joint between its active coils, at least once; metres.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

// ------------------------------------------------------------------ insulating tape for the profile (21)

class TTasmaIzolacyjnaDoProfiluSizeItem : public TCustomUFStripSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TTasmaIzolacyjnaDoProfiluSizeItem();
    ~TTasmaIzolacyjnaDoProfiluSizeItem() override;
};

class TCatTasmaIzolacyjnaDoProfiluItem : public TUFRowsElementItem<TTasmaIzolacyjnaDoProfiluSizeItem, TCustomCatUFDefaultsElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 21;
    TCatTasmaIzolacyjnaDoProfiluItem();
    ~TCatTasmaIzolacyjnaDoProfiluItem() override;
    TTasmaIzolacyjnaDoProfiluSizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // Need as the expansion profile's.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};

// ------------------------------------------------------------------ PE foam roll (24)

class TWalekPiankiPESizeItem : public TCustomUFLengthSizeItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TWalekPiankiPESizeItem();
    ~TWalekPiankiPESizeItem() override;
};

class TCatWalekPiankiPEItem : public TUFRowsElementItem<TWalekPiankiPESizeItem, TCustomCatUFDefaultsElementItem> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 24;
    TCatWalekPiankiPEItem();
    ~TCatWalekPiankiPEItem() override;
    TWalekPiankiPESizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // Need: the room perimeter.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;
};
