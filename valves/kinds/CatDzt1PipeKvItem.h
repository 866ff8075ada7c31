#pragma once
// The one-pipe radiator valve (code 357; short code 330 in the 16-bit form): DN rows whose presets
// give the share of the flow through the radiator (Beta) and the kv of the bypass and radiator
// paths. Catalogue data only; no calculation reads them.
//
// Current form: the DN-row valve's, each row the DN row record, int32 preset count and the presets
// (the preset record, then Beta, Kvb, Kvr). 16-bit form: the base, the smooth-setting Boolean, the
// old DN array (item size 47, skipped), then per row price, order number and the preset array
// (item size 30: label, Beta, Kvb, Kvr, dPmax in kPa).
#include "valves/items/TypedPresets.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "lib/streams/FieldTable.h"

class T1PipePresetDztItem : public TDztDNOrPresetItem0 {
    Q_GADGET
    Q_PROPERTY(double Beta READ GetBeta WRITE SetBeta)
    Q_PROPERTY(double Kvb READ GetKvb WRITE SetKvb)
    Q_PROPERTY(double Kvr READ GetKvr WRITE SetKvr)
    ZRG_LINES_ITEM()
public:
    static constexpr qint64 KMinStoredSize = 82;
    static constexpr qint32 KSize16 = 30;

    T1PipePresetDztItem();
    double GetBeta() const { return FBeta; }
    void SetBeta(double value) { FBeta = value; }
    double GetKvb() const { return FKvb; }
    void SetKvb(double value) { FKvb = value; }
    double GetKvr() const { return FKvr; }
    void SetKvr(double value) { FKvr = value; }

    bool IsEmpty() const override;
    // Also needs Kvb.
    bool IsSelectable() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The own fields in stream order.
    static const TStreamField<T1PipePresetDztItem> KFields[];
    double FBeta, FKvb, FKvr;
};

class T1PipePresetDztDNItem : public TDztDNPresetItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    T1PipePresetDztDNItem();
    ~T1PipePresetDztDNItem() override;
    TTypedPresets<T1PipePresetDztItem> &OnePipePresets() { return FPresets; }
    const TTypedPresets<T1PipePresetDztItem> &OnePipePresets() const { return FPresets; }

    bool IsEmpty() const override;
    // Empty presets go.
    void Compact() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TTypedPresets<T1PipePresetDztItem> FPresets;
};

class TCatDzt1PipeKvItem : public TCatDztDnItemsItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // coRegKv.
    TCatDzt1PipeKvItem();
    ~TCatDzt1PipeKvItem() override;
    std::unique_ptr<TDztDNItem0> NewDnRow() const override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
};
