#pragma once
// The orifice plate (type 105, code 310): a disc with a bore, chosen from the item's rows (smallest
// bore first) so that it takes up the pressure left over in its circuit. It lies in a catalogue
// pipe's embedded catalogue; the inner diameter D comes from the owner pipe's diameter row.
//
// With Q in m3/h, dp in Pa and the bore d in m:
//   d = 0.137709 D^0.194 Q^0.404 dp^-0.202   and its exact inverse
//   dp = (d / (0.137709 D^0.194 Q^0.404))^(-1/0.202),
// so the bore chosen for a pressure drop gives that pressure drop back.
//
// Current form after the valve item's: int32 row count, each row (the preset record, then Dins as a
// double). 16-bit form: an array (item size 6) of bores in mm as 6-byte reals.
#include "valves/items/CatDztItem.h"
#include "valves/items/DztRows.h"
#include "valves/items/TypedPresets.h"

class TOrificeItem : public TDztDNOrPresetItem0 {
    Q_GADGET
    Q_PROPERTY(double Dins READ GetDins WRITE SetDins)
    Q_PROPERTY(double Dinsmm READ GetDinsmm WRITE SetDinsmm)
    ZRG_LINES_ITEM()
public:
    static constexpr qint64 KMinStoredSize = 66;
    TOrificeItem();
    // m.
    double GetDins() const { return FDins; }
    void SetDins(double value) { FDins = value; }
    double GetDinsmm() const { return ScaledIfDefined(FDins, 1000.0); }
    void SetDinsmm(double value) { FDins = ScaledIfDefined(value, 0.001); }
    bool IsEmpty() const override;
    bool IsSelectable() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FDins;
};

// The bore for a pressure drop and the pressure drop of a bore; undefined for input out of range.
double OrificeBore(double innerDiameter, double q, double dp);
double OrificePressureDrop(double innerDiameter, double q, double bore);

class TCatDztOrificeItem : public TCatDztItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // Type 105 with its supply/return, DN and material options.
    TCatDztOrificeItem();
    ~TCatDztOrificeItem() override;

    TTypedPresets<TOrificeItem> &Rows() { return FRows; }
    TOrificeItem *GetRow(int index) const { return FRows.At(index); }
    TOrificeItem *InsertRow(int index);
    void DeleteRow(int index) { FRows.Delete(index); }
    // The owner pipe's inner diameter (m) at the DN index; undefined without owner pipe.
    virtual double GetPipeInnerDiameter(quint8 dn) const;

    int GetDnCount() const override { return FRows.Count(); }
    qint32 GetSubItemCount() const override { return FRows.Count(); }
    TLinesItem *GetSubItem(qint32 index) const override { return FRows.At(index); }
    // Every DN.
    quint32 GetDnSet() const override { return 0x7FFFFFFF; }
    QString GetCatSymbolForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;
    double GetPriceForDn(quint8 dn1, quint8 dn2, quint8 dn3) const override;

    // No additional pressure drop; kv 1,000,000.
    double CalcKvForDatItem(TCustomDatDztItem *item, double q = UndefReal) const override;
    double PressureDropForFlow(quint8, quint8, TCustomDatDztItem *, double) const override { return 0; }
    // The drop of the first selectable bore (else row 0) at the DN's inner diameter.
    double PressureDropAt(quint8 dn, qint32 position, qint32 ignored, TCustomDatDztItem *item, quint8 second,
                          double q) const override;
    // From the largest bore down, the first drop that reaches dp; else the drop of row 0; undefined
    // without rows.
    double PressureDropToTake(quint8 dn, qint32 position, TCustomDatDztItem *item, bool dnFixed, double q,
                              double dp) const override;
    // Chooses the bore for the excess; the excess left is answered (see the source).
    TCatDztOrFittItem0 *SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                    bool direction) override;
    // Then message 395317 when no bore was chosen.
    bool CheckDatItem(TCustomDatDztItem *item, bool report) override;

    // Then coCHSupplyOrReturn, coNeedMatInfo, type 105; empty rows go.
    void Compact() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TTypedPresets<TOrificeItem> FRows;
};
