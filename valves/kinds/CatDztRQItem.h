#pragma once
// Flow regulators: TCatDztRQItem (code 313) with rows of presets, each a nominal flow (D_Qmax) and
// the kv of the open regulator at it; TCatDztRQTItem (code 407) adds the temperature data of a
// thermostatic element to each preset. The regulator takes the preset for a design flow (with
// coSmoothQReg interpolated between two), and on sizing takes up the excess pressure up to the
// row's dPmax.
//
// A row whose first preset has a negative Qmax describes an evenly spaced series by its first two
// presets (flows |Qmax|, the second kv the flow step, the first kv giving the common pressure
// drop); reading expands it. A series with a second flow not above the first, a step not above 0
// or more than 1000 presets stays as read and is reported (264373) to the current errors writer.
//
// Current form: rows are the DN row record, int32 NInserts, byte NeedAllInserts, int32 preset count
// and the presets (the preset record, then Kv, and for the thermostatic kind Tmin, TNastmin, Tmax,
// TNastmax). 16-bit form: base, smooth Boolean, old DN array (item size 47, skipped), then per row
// the preset array (item size 18, or 42 thermostatic: label, Qmax, kv and the temperatures), one
// real holding the price or -NInserts, and the order number.
#include "valves/items/TypedPresets.h"
#include "valves/kinds/CatDztDnItemsItem.h"

class TRQPresetItem : public TDztDNOrPresetItem0 {
    Q_GADGET
    Q_PROPERTY(double Kv READ GetKv WRITE SetKv)
    Q_PROPERTY(quint8 PresetUnit READ GetPresetUnit)
    ZRG_LINES_ITEM()
public:
    static constexpr qint64 KMinStoredSize = 66;
    // Units of the label's number.
    enum : quint8 { puNone = 0, puLitresPerHour = 1, puCubicMetresPerHour = 2, puLitresPerSecond = 3,
                    puLitresPerMinute = 4, puPercent = 5 };

    TRQPresetItem();
    double GetKv() const { return FKv; }
    void SetKv(double value) { FKv = value; }
    quint8 GetPresetUnit() const { return FPresetUnit; }
    void SetPresetUnit(quint8 value) { FPresetUnit = value; }
    // Empty for none.
    QString PresetUnitText() const;

    bool IsEmpty() const override;
    bool IsSelectable() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    // Temperatures of the thermostatic kind; nothing here.
    virtual void LoadTemperatures16(TObjectStream &) {}
    virtual void StoreTemperatures16(TObjectStream &) const {}

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FKv;
    quint8 FPresetUnit = puNone;
};

class TRQTPresetItem : public TRQPresetItem {
    Q_GADGET
    Q_PROPERTY(double Tmin READ GetTmin WRITE SetTmin)
    Q_PROPERTY(double TNastmin READ GetTNastmin WRITE SetTNastmin)
    Q_PROPERTY(double Tmax READ GetTmax WRITE SetTmax)
    Q_PROPERTY(double TNastmax READ GetTNastmax WRITE SetTNastmax)
    ZRG_LINES_ITEM()
public:
    static constexpr qint64 KMinStoredSize = 98;
    TRQTPresetItem();
    double GetTmin() const { return FT[0]; }
    void SetTmin(double value) { FT[0] = value; }
    double GetTNastmin() const { return FT[1]; }
    void SetTNastmin(double value) { FT[1] = value; }
    double GetTmax() const { return FT[2]; }
    void SetTmax(double value) { FT[2] = value; }
    double GetTNastmax() const { return FT[3]; }
    void SetTNastmax(double value) { FT[3] = value; }

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void LoadTemperatures16(TObjectStream &stream) override;
    void StoreTemperatures16(TObjectStream &stream) const override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::array<double, 4> FT;
};

class TRQDnItem : public TDztDNPresetItem0 {
    Q_GADGET
    Q_PROPERTY(qint32 NInserts READ GetNInserts WRITE SetNInserts)
    Q_PROPERTY(bool NeedAllInserts READ GetNeedAllInserts WRITE SetNeedAllInserts)
    ZRG_LINES_ITEM()
public:
    // Most presets a compact series may expand to.
    static constexpr int KMaxSeriesPresets = 1000;

    TRQDnItem();
    ~TRQDnItem() override;
    // A new preset of the row's class.
    virtual std::unique_ptr<TRQPresetItem> NewPreset() const;
    // Bytes of a preset in the 16-bit form.
    virtual qint32 PresetSize16() const { return 18; }

    TTypedPresets<TRQPresetItem> &RQPresets() { return FPresets; }
    const TTypedPresets<TRQPresetItem> &RQPresets() const { return FPresets; }
    qint32 GetNInserts() const { return FNInserts; }
    void SetNInserts(qint32 value) { FNInserts = value; }
    bool GetNeedAllInserts() const { return FNeedAllInserts; }
    void SetNeedAllInserts(bool value) { FNeedAllInserts = value; }

    // Own values, else from the presets (see the unit comment of the source).
    double GetQmax() const override;
    double GetQmin() const override;
    double GetdPmax() const override;

    // Expands a compact series and works out every preset's unit; false (presets as read) for a
    // series that cannot be expanded.
    bool NormalizePresets();

    bool IsEmpty() const override;
    void Compact() override;
    // Then NormalizePresets, and Qmin and Qmax become stored values.
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void AfterLoad();

    TTypedPresets<TRQPresetItem> FPresets;
    qint32 FNInserts = UndefInt;
    bool FNeedAllInserts = false;
};

class TRQTDnItem : public TRQDnItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    std::unique_ptr<TRQPresetItem> NewPreset() const override;
    qint32 PresetSize16() const override { return 42; }
};

class TCatDztRQItem : public TCatDztDnItemsItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // coCheckQrange and coRegQ on, coRegdP off.
    TCatDztRQItem();
    ~TCatDztRQItem() override;
    std::unique_ptr<TDztDNItem0> NewDnRow() const override;
    TRQDnItem *GetRQRow(quint8 dn) const;

    // The preset for the flow and its kv; written into the placed item when one is given.
    double RegulatorKv(quint8 dn, TCustomDatDztItem *item, double q) const;
    double GetKv(quint8 dn, double q = UndefReal) const override { return RegulatorKv(dn, nullptr, q); }
    // With a position: at least the row's dPmax (Pa; 400,000 Pa when undefined).
    double PressureDropAt(quint8 dn, qint32 position, qint32 ignored, TCustomDatDztItem *item, quint8 second,
                          double q) const override;
    // Chooses the DN and preset, then closes further to take the excess up to the regulator's limit.
    TCatDztOrFittItem0 *SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                    bool direction) override;

    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
};

class TCatDztRQTItem : public TCatDztRQItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatDztRQTItem();
    ~TCatDztRQTItem() override;
    std::unique_ptr<TDztDNItem0> NewDnRow() const override;
};
