#pragma once
// Differential-pressure controllers: items with DN rows, each row holding the controller's kv range
// (Kvmin, KvOpt, Kvmax), ten characteristic coefficients and the presets, one per set value dPst
// (kPa, ascending) with its flow range and proportional-deviation data.
//   TCatDZTdPContrItem (code 314): rows TdPContrDnItem.
//   TCatDztdPContrRKvItem (code 315): combined with a balancing valve; rows TdPContrRKvDNItem also
//   hold the kv presets of the valve.
//
// Five flags, worked out from the symbol and producer whenever the item is read (never stored),
// choose where the characteristic comes from: a setting formula, the built-in lines
// (DpContrCurves), a pressure polynomial of the row, or the built-in flow-curve families.
//
// A row keeps its stored Kvmin; Kvmin answers it floored at 2 % of Kvmax (except for the symbols
// whose rows keep their Kvmin), so editing and saving a catalogue writes back what was read.
//
// The sizing (ChooseDpContrDn, GetKvForDatItem, GetDpContrValue2, SizeDatItem) leaves the DN,
// preset, set value (DpSetValue, PresetDpst), range, excess, deviation and kv on the placed valve.
//
// Current form: the DN-row valve's; a row is the DN row record, 13 doubles (Kvmin, KvOpt, Kvmax,
// A0..A9), int32 preset count and the presets (the DN row record, then dPst and A0..A4); a combined
// row adds int32 kv-preset count and the kv presets.
//
// 16-bit form: the valve item's, its description marked with a leading "^" while written (rows with
// 21-byte order numbers; 15 bytes without the mark). The plain controller then writes the compact
// integer 10000 + row count and per row the row record (93 bytes), a compact preset count and the
// presets (54 bytes: label, dPst, Qmin, Qmax, A0..A4). A smaller number is the oldest layout: one
// preset array common to all rows (18 bytes: label, dPst, Qmax), then the rows without presets.
// The combined controller always writes that oldest layout, then an old DN array (47 bytes, skipped
// when read) and per row a kv preset row (price, order number, kv presets).
#include "valves/items/TypedPresets.h"
#include "valves/kinds/CatDztDnItemsItem.h"

#include <array>

class TdPContrPresetItem : public TDztDNItem0 {
    Q_GADGET
    Q_PROPERTY(double dPst READ GetdPst WRITE SetdPst)
    Q_PROPERTY(double A0 READ GetA0 WRITE SetA0)
    Q_PROPERTY(double A1 READ GetA1 WRITE SetA1)
    Q_PROPERTY(double A2 READ GetA2 WRITE SetA2)
    Q_PROPERTY(double A3 READ GetA3 WRITE SetA3)
    Q_PROPERTY(double A4 READ GetA4 WRITE SetA4)
    Q_PROPERTY(quint8 PresetUnit READ GetPresetUnit)
    ZRG_LINES_ITEM()
public:
    static constexpr qint64 KMinStoredSize = 146;
    static constexpr qint32 KSize16 = 54;
    TdPContrPresetItem();

    // kPa.
    double GetdPst() const { return FdPst; }
    void SetdPst(double value) { FdPst = value; }
    double GetA(int i) const { return FA[size_t(i)]; }
    void SetA(int i, double value) { FA[size_t(i)] = value; }
    const std::array<double, 5> &Coefficients() const { return FA; }
    double GetA0() const { return FA[0]; }
    void SetA0(double v) { FA[0] = v; }
    double GetA1() const { return FA[1]; }
    void SetA1(double v) { FA[1] = v; }
    double GetA2() const { return FA[2]; }
    void SetA2(double v) { FA[2] = v; }
    double GetA3() const { return FA[3]; }
    void SetA3(double v) { FA[3] = v; }
    double GetA4() const { return FA[4]; }
    void SetA4(double v) { FA[4] = v; }
    // How the label's number relates to dPst: 6 Pa, 7 kPa, 8 MPa, 9 bar, 0 none.
    quint8 GetPresetUnit() const { return FPresetUnit; }
    void UpdatePresetUnit();

    bool IsEmpty() const override;
    bool IsSelectable() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FdPst;
    std::array<double, 5> FA;
    quint8 FPresetUnit = 0;
};

class TdPContrDnItem : public TDztDNPresetItem0 {
    Q_GADGET
    Q_PROPERTY(double Kvmin READ GetKvmin WRITE SetKvmin)
    Q_PROPERTY(double KvOpt READ GetKvOpt WRITE SetKvOpt)
    Q_PROPERTY(double Kvmax READ GetKvmax WRITE SetKvmax)
    ZRG_LINES_ITEM()
public:
    static constexpr int KCoefficientCount = 10;
    static constexpr qint32 KSize16 = 93;
    TdPContrDnItem();
    ~TdPContrDnItem() override;

    // The stored Kvmin; Kvmin with the floor of 2 % of Kvmax (not for the symbols that keep it).
    double GetStoredKvmin() const { return FKvmin; }
    double GetKvmin() const override;
    void SetKvmin(double value) { FKvmin = value; }
    // Negative: a controller with a constant pressure drop of -KvOpt kPa.
    double GetKvOpt() const { return FKvOpt; }
    void SetKvOpt(double value) { FKvOpt = value; }
    double GetKvmax() const override { return FKvmax; }
    void SetKvmax(double value) { FKvmax = value; }
    double GetA(int i) const { return FA[size_t(i)]; }
    void SetA(int i, double value) { FA[size_t(i)] = value; }
    const std::array<double, KCoefficientCount> &Coefficients() const { return FA; }
    // D_dPmax, 400,000 Pa when undefined.
    double GetdPmax() const override;

    TTypedPresets<TdPContrPresetItem> &DpPresets() { return FDpPresets; }
    const TTypedPresets<TdPContrPresetItem> &DpPresets() const { return FDpPresets; }
    double LastPresetDpst() const;
    // The controller's kv at the flow (see the source).
    double KvAtFlow(double q) const;

    bool IsEmpty() const override;
    bool HasData() const override;
    void Compact() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    // Kvmin, Kvmax, KvOpt, Qmin, Qmax, dPmax (kPa), price, order number, A0..A4 (and the presets,
    // written by the item).
    void LoadRow16(TObjectStream &stream, int orderNumberBytes = 21);
    void StoreRow16(TObjectStream &stream) const;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FKvmin, FKvOpt, FKvmax;
    std::array<double, KCoefficientCount> FA;
    TTypedPresets<TdPContrPresetItem> FDpPresets;
};

class TdPContrRKvDNItem : public TdPContrDnItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TdPContrRKvDNItem();
    // The kv presets (GetPreset) are those of the balancing valve. Own values, else Qmax of the
    // first and Qmin of the last kv preset.
    double GetQmax() const override;
    double GetQmin() const override;
    // The degree-9 polynomial at the flow kept within C_Qmin..C_Qmax, in Pa.
    double AvailablePressure(double q) const;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
};

class TCustomCatDZTdPContrItem : public TCatDztDnItemsItem {
    Q_GADGET
    Q_PROPERTY(bool UsesSettingFormula READ GetUsesSettingFormula)
    Q_PROPERTY(bool UsesLineCurves READ GetUsesLineCurves)
    Q_PROPERTY(bool UsesPresetPolynomial READ GetUsesPresetPolynomial)
    ZRG_LINES_ITEM()
public:
    // coRegQ off, coRegdP on.
    TCustomCatDZTdPContrItem();
    ~TCustomCatDZTdPContrItem() override;

    // ---- flags of the symbol and producer
    void UpdateFlags();
    bool GetUsesSettingFormula() const { return FUsesSettingFormula; }
    bool GetUsesLineCurves() const { return FUsesLineCurves; }
    bool GetUsesPresetPolynomial() const { return FUsesPresetPolynomial; }
    bool GetUsesCurveFamily1() const { return FCurveFamily == 1; }
    bool GetUsesCurveFamily2() const { return FCurveFamily == 2; }
    // 1 or 2; 0 for none.
    int CurveFamily() const { return FCurveFamily; }
    // The symbols whose rows keep their Kvmin.
    static bool KeepsKvmin(const QString &symbol);
    // coIsPM from the rows.
    void UpdateIsPM();

    TdPContrDnItem *GetDpRow(quint8 dn) const;
    bool IsDpController() const override { return true; }

    // ---- characteristics
    double GetQminFor(quint8 dn, const TCustomDatDztItem *item) const;
    double GetQmin(quint8 dn, qint32 selector) const override { return GetQminFor(dn, nullptr); }
    double GetQmax(quint8 dn, const TCustomDatDztItem *item) const override;
    double PressureDropForFlow(quint8 dn, quint8 end, TCustomDatDztItem *item, double q) const override;
    // The largest pressure drop the controller can take at the flow (first-end flag: position).
    double PressureDropAt(quint8 dn, qint32 position, qint32 ignored, TCustomDatDztItem *item, quint8 second,
                          double q) const override;
    // PressureDropAt when dp reaches it; else the larger of dp and PressureDropForFlow.
    double PressureDropToTake(quint8 dn, qint32 position, TCustomDatDztItem *item, bool dnFixed, double q,
                              double dp) const override;
    double GetControlledDp(const TCustomDatDztItem *item) const override;
    double GetDpContrValue1(TCustomDatDztItem *item) const override;
    // Pa.
    double PresetXp(quint8 dn, const TdPContrPresetItem &preset, const TCustomDatDztItem *item, double kv,
                    double q) const;
    double PresetXpIfAdded(quint8 dn, const TdPContrPresetItem &preset, const TCustomDatDztItem *item, double kv,
                           double q) const;

    // ---- sizing
    quint8 ChooseDpContrDn(quint8 dn, const TCustomDatDztItem *item, double q) const;
    double GetKvForDatItem(TCustomDatDztItem *item, double q = UndefReal) const override;
    double GetDpContrValue2(TCustomDatDztItem *item, double dp, double q) override;
    TCatDztOrFittItem0 *SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                    bool direction) override;

    // Then the flags, the options and coIsPM.
    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    // The 16-bit rows after the valve item's part; newLayout: the order numbers have 21 bytes.
    virtual void LoadRows16(TObjectStream &stream, bool newLayout) = 0;
    virtual void StoreRows16(TObjectStream &stream) = 0;
    // The oldest layout: the common presets and the rows without presets.
    void LoadOldestRows16(TObjectStream &stream, bool newLayout);
    void StoreOldestRows16(TObjectStream &stream);
    void CopyFieldsTo(TStreamableObject &target) override;
    // The combined controller with coIsPM: kv of the open controller and the first kv preset.
    virtual double CombinedKv(const TdPContrDnItem &row, double kv) const { return kv; }
    // The combined controller's plan for GetDpContrValue2 with coIsPM: set value and available
    // pressure (kPa) for the required d (kPa) at the flow; false for the plain controller.
    virtual bool PmCombinedTrial(TCustomDatDztItem *, double, double, double &, double &) { return false; }
    // The effective DN index of the placed item.
    static quint8 DnOf(const TCustomDatDztItem *item);
    // Whether DN index i is one the item exists in.
    bool HasDn(int i) const;

private:
    struct TSizing;
    void StepSetting(TSizing &s);
    void SmoothSetting(TSizing &s);
    int CountPresets(TSizing &s, double &xpA, double &dXp, double &u, double &d);
    void Bisect(TSizing &s, double kvLo, double kvHi, double xpA, double u);

    bool FUsesSettingFormula = false;
    bool FUsesLineCurves = false;
    bool FUsesPresetPolynomial = false;
    int FCurveFamily = 0;
};

class TCatDZTdPContrItem : public TCustomCatDZTdPContrItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatDZTdPContrItem();
    ~TCatDZTdPContrItem() override;
    std::unique_ptr<TDztDNItem0> NewDnRow() const override;

protected:
    void LoadRows16(TObjectStream &stream, bool newLayout) override;
    void StoreRows16(TObjectStream &stream) override;
};

class TCatDztdPContrRKvItem : public TCustomCatDZTdPContrItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatDztdPContrRKvItem();
    ~TCatDztdPContrRKvItem() override;
    std::unique_ptr<TDztDNItem0> NewDnRow() const override;
    TdPContrRKvDNItem *GetRKvRow(quint8 dn) const;

    // The first DN index whose available pressure less the open drop reaches s (kPa); else the
    // largest.
    quint8 PmCombinedDn(TCustomDatDztItem *item, double s, double q) const;
    void PmCombinedSize(TCustomDatDztItem *item, quint8 dn, double &p, double s, double q) const;
    TCatDztOrFittItem0 *SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                    bool direction) override;
    // Then, with coIsPM, no added deviation and the smooth setting.
    void Load(TObjectStream &stream) override;

protected:
    double CombinedKv(const TdPContrDnItem &row, double kv) const override;
    void LoadRows16(TObjectStream &stream, bool newLayout) override;
    void StoreRows16(TObjectStream &stream) override;
    bool PmCombinedTrial(TCustomDatDztItem *item, double d, double q, double &s, double &a) override;
};
