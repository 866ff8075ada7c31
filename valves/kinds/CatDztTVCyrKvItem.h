#pragma once
// Thermostatic valves of hot-water installations, DN-row valves with a list of temperature
// settings:
//   TCatDztTVCyrKvItem (code 352): circulation valve; rows with presets and the kv of the
//   disinfection bypass, the circulation temperatures it can be set to and its disinfection
//   temperatures. Its kv range is that of the presets (with coRegXp only the presets within the
//   catalogue's largest proportional band, while one is selectable).
//   TCatDztTVMixCWUKvItem (code 370): mixing valve; a kv valve with the mixed-water temperatures
//   and the largest cold/hot inlet pressure difference.
//
// Current form: the parent's, then (circulation) Xpo, TdisStart, Tdis or (mixing) dPcwhwmax, the
// int32 temperature row count and each row (the row record, then the temperature). The 16-bit
// forms are the parents'.
#include "valves/items/TypedPresets.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "lib/streams/FieldTable.h"

// A temperature row: the row record and one temperature (8-byte real).
class TDztTemperatureRowItem0 : public TDztDNOrPresetOrTcyrItem0 {
public:
    static constexpr qint64 KMinStoredSize = 34;
    TDztTemperatureRowItem0();
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    double FTemperature;
};

class TTcyrItem : public TDztTemperatureRowItem0 {
    Q_GADGET
    Q_PROPERTY(double Tcyr READ GetTcyr WRITE SetTcyr)
    ZRG_LINES_ITEM()
public:
    double GetTcyr() const { return FTemperature; }
    void SetTcyr(double value) { FTemperature = value; }
};

class TTmixItem : public TDztTemperatureRowItem0 {
    Q_GADGET
    Q_PROPERTY(double Tmix READ GetTmix WRITE SetTmix)
    ZRG_LINES_ITEM()
public:
    double GetTmix() const { return FTemperature; }
    void SetTmix(double value) { FTemperature = value; }
};

class TTVCyrDztDNItem : public TDztDNPresetItem {
    Q_GADGET
    Q_PROPERTY(double Kvdismin READ GetKvdismin WRITE SetKvdismin)
    Q_PROPERTY(double Kvdis READ GetKvdis WRITE SetKvdis)
    ZRG_LINES_ITEM()
public:
    TTVCyrDztDNItem();
    double GetKvdismin() const { return FKvdismin; }
    void SetKvdismin(double value) { FKvdismin = value; }
    double GetKvdis() const { return FKvdis; }
    void SetKvdis(double value) { FKvdis = value; }
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The own fields in stream order.
    static const TStreamField<TTVCyrDztDNItem> KFields[];
    double FKvdismin, FKvdis;
};

class TCatDztTVCyrKvItem : public TCatDztDnItemsItem {
    Q_GADGET
    Q_PROPERTY(double Xpo READ GetXpo WRITE SetXpo)
    Q_PROPERTY(double TdisStart READ GetTdisStart WRITE SetTdisStart)
    Q_PROPERTY(double Tdis READ GetTdis WRITE SetTdis)
    Q_PROPERTY(double Tcyrmin READ GetTcyrmin)
    Q_PROPERTY(double Tcyrmax READ GetTcyrmax)
    ZRG_LINES_ITEM()
public:
    // coRegKv, type 117.
    TCatDztTVCyrKvItem();
    ~TCatDztTVCyrKvItem() override;
    std::unique_ptr<TDztDNItem0> NewDnRow() const override;

    double GetXpo() const { return FXpo; }
    void SetXpo(double value) { FXpo = value; }
    double GetTdisStart() const { return FTdisStart; }
    void SetTdisStart(double value) { FTdisStart = value; }
    double GetTdis() const { return FTdis; }
    void SetTdis(double value) { FTdis = value; }
    // Of the first and the last temperature row; undefined without rows.
    double GetTcyrmin() const;
    double GetTcyrmax() const;
    TTypedPresets<TTcyrItem> &TemperatureRows() { return FTemps; }
    int GetTempCount() const { return FTemps.Count(); }
    TTcyrItem *GetTemp(int index) const { return FTemps.At(index); }
    // Appended at or beyond the end.
    TTcyrItem *InsertTemp(int index);
    void DeleteTemp(int index) { FTemps.Delete(index); }

    // The kv of the first (last) preset of the row that is selectable and, with coRegXp, within the
    // largest proportional band; else of the first (last) selectable one; undefined when none is.
    double GetKvmax(quint8 dn) const override;
    double GetKvmin(quint8 dn) const override;
    double GetKv(quint8 dn, double q = UndefReal) const override { return GetKvmax(dn); }
    double PressureDropForFlow(quint8 dn, quint8 ignored, TCustomDatDztItem *item, double q) const override;
    // With the smallest DN of the position and the kv of GetKvmin.
    double PressureDropAt(quint8 dn, qint32 position, qint32 ignored, TCustomDatDztItem *item, quint8 second,
                          double q) const override;

    void Compact() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double PresetKv(quint8 dn, bool fromLast) const;

    // The own fields in stream order (the temperature rows follow them).
    static const TStreamField<TCatDztTVCyrKvItem> KFields[];
    TTypedPresets<TTcyrItem> FTemps;
    double FXpo, FTdisStart, FTdis;
};

class TCatDztTVMixCWUKvItem : public TCatDztKvItem {
    Q_GADGET
    Q_PROPERTY(double dPcwhwmax READ GetdPcwhwmax WRITE SetdPcwhwmax)
    Q_PROPERTY(double TMixmin READ GetTMixmin)
    Q_PROPERTY(double TMixmax READ GetTMixmax)
    ZRG_LINES_ITEM()
public:
    // coCheckQrange, type 78.
    TCatDztTVMixCWUKvItem();
    ~TCatDztTVMixCWUKvItem() override;
    // Pa.
    double GetdPcwhwmax() const { return FdPcwhwmax; }
    void SetdPcwhwmax(double value) { FdPcwhwmax = value; }
    double GetTMixmin() const;
    double GetTMixmax() const;
    TTypedPresets<TTmixItem> &TemperatureRows() { return FTemps; }
    int GetTempCount() const { return FTemps.Count(); }
    TTmixItem *GetTemp(int index) const { return FTemps.At(index); }
    TTmixItem *InsertTemp(int index);
    void DeleteTemp(int index) { FTemps.Delete(index); }

    void Compact() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TTypedPresets<TTmixItem> FTemps;
    double FdPcwhwmax;
};
