#pragma once
// A manifold cabinet, the element of type 19 ("Verteilerschrank", code 593) of the underfloor
// system elements: one per manifold, its row chosen by the manifold's heating circuits. Items in
// pieces, usage in pieces, sizes always in millimetres; the cabinet type (1 to 3, 2 unless entered)
// is informative. Packages by pieces.
//
// Element stream after the element fields: D_TypSzafki (int32), then the rows. Row stream after the
// base row: D_Description (string), D_W, D_H, D_L (8-byte reals, m), D_LiczbaObwGrzUklMiesz,
// D_LiczbaObwGrzBezUklMiesz, D_LiczbaObwOgrzGrzejnik (int32).
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/UFElementSizeFields.h"

class TSzafkaDoRozdzielaczySizeItem : public TUFTabledSizeItem<TSzafkaDoRozdzielaczySizeItem> {
    Q_GADGET
    Q_PROPERTY(double D_H READ GetD_H WRITE SetD_H)
    Q_PROPERTY(double D_L READ GetD_L WRITE SetD_L)
    Q_PROPERTY(double D_W READ GetD_W WRITE SetD_W)
    Q_PROPERTY(double H READ GetD_H)
    Q_PROPERTY(double L READ GetD_L)
    Q_PROPERTY(double W READ GetD_W)
    Q_PROPERTY(qint32 D_LiczbaObwGrzBezUklMiesz READ GetD_LiczbaObwGrzBezUklMiesz WRITE SetD_LiczbaObwGrzBezUklMiesz)
    Q_PROPERTY(qint32 D_LiczbaObwGrzUklMiesz READ GetD_LiczbaObwGrzUklMiesz WRITE SetD_LiczbaObwGrzUklMiesz)
    Q_PROPERTY(qint32 D_LiczbaObwOgrzGrzejnik READ GetD_LiczbaObwOgrzGrzejnik WRITE SetD_LiczbaObwOgrzGrzejnik)
    Q_PROPERTY(qint32 LiczbaObwGrzBezUklMiesz READ GetD_LiczbaObwGrzBezUklMiesz)
    Q_PROPERTY(qint32 LiczbaObwGrzUklMiesz READ GetD_LiczbaObwGrzUklMiesz)
    Q_PROPERTY(qint32 LiczbaObwOgrzGrzejnik READ GetD_LiczbaObwOgrzGrzejnik)
    ZRG_LINES_ITEM()
public:
    TSzafkaDoRozdzielaczySizeItem();
    ~TSzafkaDoRozdzielaczySizeItem() override;

    double GetD_H() const { return FH; }
    void SetD_H(double value) { FH = value; }
    double GetD_L() const { return FL; }
    void SetD_L(double value) { FL = value; }
    double GetD_W() const { return FW; }
    void SetD_W(double value) { FW = value; }
    qint32 GetD_LiczbaObwGrzBezUklMiesz() const { return FWithout; }
    void SetD_LiczbaObwGrzBezUklMiesz(qint32 value) { FWithout = value; }
    qint32 GetD_LiczbaObwGrzUklMiesz() const { return FWith; }
    void SetD_LiczbaObwGrzUklMiesz(qint32 value) { FWith = value; }
    qint32 GetD_LiczbaObwOgrzGrzejnik() const { return FRadiator; }
    void SetD_LiczbaObwOgrzGrzejnik(qint32 value) { FRadiator = value; }

    // D_Size, else H×W×L in UnitSize; empty when one is undefined.
    QString GetSize() const override;
    // The element's unique symbol, W, "/", H, "/", L.
    QString GetUniqueSymbol() const override;
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;

    // The radiator circuits do not count.
    bool IsEmpty() const override;

private:
    friend TUFTabledSizeItem<TSzafkaDoRozdzielaczySizeItem>;
    // The own fields in stream order.
    static const TStreamField<TSzafkaDoRozdzielaczySizeItem> KFields[6];
    double FH, FL, FW;
    qint32 FWithout, FWith, FRadiator;
};

class TCatSzafkaDoRozdzielaczyItem : public TUFRowsElementItem<TSzafkaDoRozdzielaczySizeItem, TCustomCatUFSystemElementSizesItem> {
    Q_GADGET
    Q_PROPERTY(qint32 D_TypSzafki READ GetD_TypSzafki WRITE SetD_TypSzafki)
    Q_PROPERTY(qint32 TypSzafki READ GetTypSzafki)
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 19;

    TCatSzafkaDoRozdzielaczyItem();
    ~TCatSzafkaDoRozdzielaczyItem() override;

    qint32 GetD_TypSzafki() const { return FD_TypSzafki; }
    void SetD_TypSzafki(qint32 value) { FD_TypSzafki = value; }
    // D_TypSzafki, else 2 ("Unterputz").
    qint32 GetTypSzafki() const;

    // Pieces unless entered; sizes always in millimetres.
    qint32 GetItemUnit() const override;
    qint32 GetUsageUnit() const override;
    qint32 GetUnitSize() const override;

    // The smallest row that takes the manifold's circuits (without mixing set when only that count
    // is given, with when only that one is); of equal rows the first. None when both or neither
    // count is given or no row is large enough.
    TSzafkaDoRozdzielaczySizeItem *ChooseSize(const TElementMatSetSelectionParams &params);
    // One cabinet; warning 199474 when the manifold has more circuits than any row takes.
    IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                     TElementMatSetSingleGroupResult *group) override;

protected:
    void LoadOwnFields(TObjectStream &stream) override;
    void StoreOwnFields(TObjectStream &stream) override;
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FD_TypSzafki;
};
