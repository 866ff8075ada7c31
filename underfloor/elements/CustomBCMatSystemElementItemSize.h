#pragma once
// The size row of board-like system elements (insulation and system boards, foil, sheets, screed,
// extra and damp-proof insulation): the element size row with a building material of the partition
// materials catalogues and a thickness, so that a chosen board can stand as a layer. The material
// link is made when the row is recalculated and cleared by copying and by CreateSizeMaterial; a
// row marked dirty relinks on the next GetMaterial. The link holds the symbol, not the item, so a
// material catalogue read again leaves nothing dangling.
//
// Row stream after the base row: BCMatSymbol (string), D_D (8-byte real, m). D_DefaultElement and
// the material link are not stored.
#include "underfloor/elements/ElementMatItems.h"

class TCatBCMatItem;
class TDatBCMatLayer;

class TCustomBCMatSystemElementItemSize : public TCustomElementMatItemSize {
    Q_GADGET
    Q_PROPERTY(QString BCMatSymbol READ GetBCMatSymbol WRITE SetBCMatSymbol)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(QString D_CatSymbol READ GetD_CatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(double D READ GetD)
    Q_PROPERTY(double D_D READ GetD_D WRITE SetD_D)
    Q_PROPERTY(bool DefaultElement READ GetDefaultElement)
    Q_PROPERTY(bool D_DefaultElement READ GetD_DefaultElement WRITE SetD_DefaultElement)
    ZRG_LINES_ITEM()
public:
    TCustomBCMatSystemElementItemSize();
    ~TCustomBCMatSystemElementItemSize() override;

    QString GetBCMatSymbol() const override { return FBCMatSymbol; }
    // A new symbol marks the row dirty; a material of fixed thickness clears D_D.
    void SetBCMatSymbol(const QString &value);
    // The row's own order number, else the material's.
    QString GetCatSymbol() const override;
    // Empty when the material carries an order number; else the row's own.
    QString GetD_CatSymbol() const;
    // D_D, else the thickness of a material that has one.
    double GetD() const;
    // Undefined over a material of fixed thickness.
    double GetD_D() const;
    void SetD_D(double value) { FD_D = value; }
    bool GetDefaultElement() const { return FD_DefaultElement; }
    bool GetD_DefaultElement() const { return FD_DefaultElement; }
    void SetD_DefaultElement(bool value) { FD_DefaultElement = value; }

    // The material, relinked first when the row is dirty; none when none is found.
    TCatBCMatItem *GetMaterial();
    // Gives the row a material of its own named after the element and the thickness, made from
    // the row's base material in the materials catalogue when no material of that name exists.
    void CreateSizeMaterial();
    // Builds no layer: none.
    TDatBCMatLayer *MakeMaterialLayer(TCatBCMatItem *material, const QString &catSymbol, double d);

    bool IsDirty() const override;
    void SetDirty(bool value) override;
    void UpdateLinks() override;
    // Links the material of BCMatSymbol (by symbol, else by display symbol); true when found.
    bool LinkCatalogueItem() override;

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The linked material without relinking; none while unlinked.
    TCatBCMatItem *LinkedMaterial() const;

    QString FBCMatSymbol;
    bool FLinked = false;
    bool FD_DefaultElement = false;
    double FD_D;
    // Marked dirty since the last link, whatever the calculation stamp.
    bool FStale = false;
};
