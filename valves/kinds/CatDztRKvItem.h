#pragma once
// Two DN-row valves whose kv is not one number per DN:
//   TCatDztKvFQItem (code 330): kv as a polynomial of the flow per DN; it has no 16-bit form.
//   TCatDztRKvItem (code 312): a balancing valve with presets, each DN row holding the kv of every
//   preset from the most open (first) to the most throttled (last). It answers the kv of the open
//   valve, the DN and kv that make it take the project's minimum balancing pressure drop, and the
//   preset that absorbs an excess pressure difference (written into the placed valve: setting
//   text, preset rows and fraction, kv, order number, catalogue kv and flag 4).
//
// The open preset of a row is its first selectable preset (else preset 0), the closed preset its
// last selectable one (else the last).
//
// 16-bit form of the balancing valve, after the DN-row valve's: the smooth-setting switch (byte),
// an old DN array (header with item size 47; per DN a price, the 21-byte order number and 20
// blanks; skipped when read), then each row's 16-bit record.
#include "valves/kinds/CatDztDnItemsItem.h"

class TCatDztKvFQItem : public TCatDztDnItemsItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatDztKvFQItem();
    ~TCatDztKvFQItem() override;
    std::unique_ptr<TDztDNItem0> NewDnRow() const override;
    // The row's kv at the flow.
    double GetKv(quint8 dn, double q = UndefReal) const override;
};

class TCatDztRKvItem : public TCatDztDnItemsItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // coRegKv set.
    TCatDztRKvItem();
    ~TCatDztRKvItem() override;
    std::unique_ptr<TDztDNItem0> NewDnRow() const override;
    TDztDNPresetItem *GetPresetRow(quint8 dn) const;

    bool IsPresetKvValve() const override { return true; }
    double GetKvmin(quint8 dn) const override;
    double GetKvmax(quint8 dn) const override;
    // The kv of the open valve.
    double GetKv(quint8 dn, double q = UndefReal) const override { return GetKvmax(dn); }
    // With the open preset; undefined without presets.
    double PressureDropForFlow(quint8 dn, quint8 ignored, TCustomDatDztItem *item, double q) const override;
    // With the closed preset of the smallest DN the valve may take in the position.
    double PressureDropAt(quint8 dn, qint32 position, qint32 ignored, TCustomDatDztItem *item, quint8 second,
                          double q) const override;
    // The closed-valve drop when dp reaches it; else the larger of the open-valve drop and dp.
    double PressureDropToTake(quint8 dn, qint32 position, TCustomDatDztItem *item, bool dnFixed, double q,
                              double dp) const override;
    // The open valve's kv; balancing types throttled so that they take at least the project's
    // minimum pressure drop (the added drop goes to the placed valve's DpExtra).
    double CalcKvForDatItem(TCustomDatDztItem *item, double q = UndefReal) const override;
    // Chooses the preset that takes up the excess (see the source); the excess left is answered.
    TCatDztOrFittItem0 *SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                    bool direction) override;
    // The preset of a row for a required kv, written into the placed valve.
    void ChoosePreset(TCustomDatDztItem *item, const TDztDNPresetItem &row, bool direction, double kvReq) const;

    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
};

// The preset of a row of kv presets for a required kv, written into the placed valve, by the
// options of the valve (smooth setting, proportional band, kv reduction of its type).
void ChooseKvPreset(const TCatDztOrFittItem0 &valve, TCustomDatDztItem *item, const TDztDNPresetItem0 &row,
                    bool direction, double kvReq);
