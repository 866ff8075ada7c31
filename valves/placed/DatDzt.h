#pragma once
// Valves and manifolds placed in the installation, on a pipe run.
//
// TDatDztCustom0 keeps what the sizing of regulating valves leaves on the item: the chosen preset
// (and the lower one with the fraction between them when interpolated), its text, the values of
// differential-pressure controllers (DpSetValue also holds a thermostatic valve's authority
// ratio), an extra pressure drop that is never negative, the resulting kv and the direct value.
// They are results: ResetResults clears them, StoreAsResult writes them. TDatDzt (912) is the
// placed valve; TDatDztManifoldCustom a manifold with its outlet count and, between InitCalcData
// and FreeCalcData, its outlets: each with the outlet pipe run, the valves placed on it and the
// heat receivers fed through it (found by walking the network tree below the run).
//
// Stored: the element part, then for manifolds int32 OutletCount. Result form: the element's,
// double DpExtra, string PresetText, double R_KvPrim, doubles DpSetValue, XpDeviation,
// PresetDpst, DpRange, DpExcess; a manifold then int32 OutletCount, byte ResultByte and its
// outlets (int32 count; each: int32 pipe reference, int32 count and valve references, int32 count
// and receiver references).
//
// The placed-valve data module (TDM_DatDzt) is never created: its item record, default items,
// label styles, list of undrawn valves and field checks are skipped, and default items are none.
#include "valves/placed/DatDztOnPipe.h"

#include <memory>
#include <vector>

class TDatReceiverCustom;
class TDatPipeCustom;
class TDatDzt;
class TDatDztManifoldCustom;
class TC_DztManifoldOutlet;
class TCustomLookUp;

class TDatDztCustom0 : public TDatDztOnPipeCommon {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatDztCustom0();
    ~TDatDztCustom0() override;

    // A guarded link to an installation item (empty for none).
    static std::weak_ptr<TCustomDatInstItem *> GuardOf(TCustomDatInstItem *item);
    // Types that refuse "KV=", "DP=" and "DZT=" (manifolds, combined radiator valves, radiator
    // distributors and connection valves).
    static bool RefusesDirectEntries(qint32 typ);
    // A direct entry typed for a type that refuses them is ignored.
    void SetD_DisplaySymbol(const QString &value) override;

    QString GetPresetText() const override { return FPresetText; }
    void SetPresetText(const QString &text) override { FPresetText = text.trimmed(); }
    // Never negative; an undefined value counts as none.
    double GetDpExtra() const override;
    void SetDpExtra(double value) override;
    TDztDNOrPresetItem0 *GetPresetRow2() const override { return FPresetRow2; }
    void SetPresetRow2(TDztDNOrPresetItem0 *row) override { FPresetRow2 = row; }
    TDztDNOrPresetItem0 *GetPresetRow() const override { return FPresetRow; }
    void SetPresetRow(TDztDNOrPresetItem0 *row) override { FPresetRow = row; }
    double GetPresetFraction() const override { return FPresetFraction; }
    void SetPresetFraction(double value) override { FPresetFraction = value; }
    // The set pressure difference of a controller (kPa) and the stored authority ratio of a
    // thermostatic valve share one place.
    double GetDpSetValue() const override { return FDpSetValue; }
    void SetDpSetValue(double value) override { FDpSetValue = value; }
    double GetAuthorityRatio() const override { return FDpSetValue; }
    void SetAuthorityRatio(double value) override { FDpSetValue = value; }
    double GetXpDeviation() const override { return FXpDeviation; }
    void SetXpDeviation(double value) override { FXpDeviation = value; }
    double GetXpDeviationB() const override { return FXpDeviation; }
    void SetXpDeviationB(double value) override { FXpDeviation = value; }
    double GetPresetDpst() const override { return FPresetDpst; }
    void SetPresetDpst(double value) override { FPresetDpst = value; }
    double GetDpRange() const override { return FDpRange; }
    void SetDpRange(double value) override { FDpRange = value; }
    double GetDpExcess() const override { return FDpExcess; }
    void SetDpExcess(double value) override { FDpExcess = value; }

    // The pressure drop at the run's flow through C_KvPrim; undefined when the kv is undefined or
    // not above 0.
    double CalcPressureDrop();
    // The interchangeable group of the extended type (none when in no group) and the acceptable
    // types (the group, else the fallback group; always with the own type).
    QList<qint32> GetInterchangeableTypes() const;
    QList<qint32> GetAcceptableTypes() const;
    // The DN index is settled when it was never set, then the pressure drop.
    bool CheckResults(bool &ok, TCheckCounts &counts) override;
    void ClearOption27() override;
    void ResetResults() override;
    void Load16(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FDpSetValue = UndefRealValue;
    double FXpDeviation = UndefRealValue;
    double FPresetDpst = UndefRealValue;
    double FDpRange = UndefRealValue;
    double FDpExcess = UndefRealValue;
    double FDpExtra = 0;
    TDztDNOrPresetItem0 *FPresetRow2 = nullptr;
    TDztDNOrPresetItem0 *FPresetRow = nullptr;
    double FPresetFraction = UndefRealValue;
    QString FPresetText;
};

class TDatDztCustom : public TDatDztCustom0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatDztCustom();
    ~TDatDztCustom() override;
};

class TDatDzt : public TDatDztCustom {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatDzt();
    ~TDatDzt() override;
    // The default item of the extended type in the placed-valve module: none, the module is absent.
    TDatProjectItem *GetDefaultItem() const;
};

// A heat receiver fed through an outlet.
class TC_ReceiverOnOutlet : public TLinesItem {
public:
    TC_ReceiverOnOutlet(TC_DztManifoldOutlet *outlet, TCustomDatInstItem *receiver);
    TC_DztManifoldOutlet *GetOutlet() const { return FOutlet; }
    TCustomDatInstItem *GetReceiver() const;
    // The linked object: the owner.
    TLinesItem *GetLinkedObject() const;
    void StoreAsResult(TObjectStream &stream) override;

private:
    TC_DztManifoldOutlet *FOutlet;
    std::weak_ptr<TCustomDatInstItem *> FReceiver;
};

// A valve placed on an outlet.
class TC_DztOnOutlet : public TLinesItem {
public:
    TC_DztOnOutlet(TC_DztManifoldOutlet *outlet, TDatDzt *valve);
    TC_DztManifoldOutlet *GetOutlet() const { return FOutlet; }
    TDatDzt *GetValve() const;
    // The linked object: the owner.
    TLinesItem *GetLinkedObject() const;
    void StoreAsResult(TObjectStream &stream) override;

private:
    TC_DztManifoldOutlet *FOutlet;
    std::weak_ptr<TCustomDatInstItem *> FValve;
};

// One outlet of a manifold: the outlet pipe run, its valves and the receivers it feeds.
class TC_DztManifoldOutlet : public TLinesItem {
public:
    // Keeps the run and collects the receivers below it.
    explicit TC_DztManifoldOutlet(TCustomDatDnInstItem *pipe);
    ~TC_DztManifoldOutlet() override;

    TDatDztManifoldCustom *GetManifold() const { return FManifold; }
    void SetManifold(TDatDztManifoldCustom *manifold) { FManifold = manifold; }
    TCustomDatDnInstItem *GetPipe() const;
    // The linked object: the owner.
    TLinesItem *GetLinkedObject() const;
    int ValveCount() const { return int(FValves.size()); }
    TC_DztOnOutlet *Valve(int index) const { return FValves.at(size_t(index)).get(); }
    int ReceiverCount() const { return int(FReceivers.size()); }
    TC_ReceiverOnOutlet *Receiver(int index) const { return FReceivers.at(size_t(index)).get(); }
    TC_DztOnOutlet *AddDztOnOutlet(TDatDzt *valve);
    TC_ReceiverOnOutlet *AddReceiverOnOutlet(TCustomDatInstItem *receiver);
    void StoreAsResult(TObjectStream &stream) override;

    // The drawing-object classes of heat receivers.
    static bool IsReceiverObjClass(qint32 objClass);

private:
    void CollectReceivers(TCustomDatDnInstItem *item, int depth);

    TDatDztManifoldCustom *FManifold = nullptr;
    std::weak_ptr<TCustomDatInstItem *> FPipe;
    std::vector<std::unique_ptr<TC_DztOnOutlet>> FValves;
    std::vector<std::unique_ptr<TC_ReceiverOnOutlet>> FReceivers;
};

class TDatDztManifoldCustom : public TDatDztCustom0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatDztManifoldCustom();
    ~TDatDztManifoldCustom() override;

    qint32 GetOutletCount() const { return FOutletCount; }
    void SetOutletCount(qint32 value) { FOutletCount = value; }
    quint8 GetResultByte() const { return FResultByte; }

    // A manifold has no kv of its own.
    double GetR_KvPrim() const override { return UndefRealValue; }
    void SetR_KvPrim(double) override {}
    // The supplying source of the pipe run; none without run.
    TCustomDatInstItem *GetSource() const override;
    // The entered DN, else the pipe's DN text at the stored (else the effective) index; then "x"
    // and the outlet count.
    QString GetDnText() const override;
    // Empty when the DN is entered.
    QString GetPipeSymbol() const override;
    // The default item of the base type in the placed-valve module: none, the module is absent.
    TDatProjectItem *GetDefaultItem() const;

    // ---- outlets: exist between InitCalcData and FreeCalcData
    bool HasOutlets() const { return FOutlets != nullptr; }
    int OutletRecordCount() const { return FOutlets ? int(FOutlets->size()) : 0; }
    TC_DztManifoldOutlet *Outlet(int index) const { return FOutlets->at(size_t(index)).get(); }
    // Appends an outlet (ignored while the outlets do not exist) and sets its manifold.
    void AddOutlet(std::unique_ptr<TC_DztManifoldOutlet> outlet);

    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    void ResetResults() override;
    void InitCalcData() override;
    void FreeCalcData() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FOutletCount = 3;
    quint8 FResultByte = 255;
    std::unique_ptr<std::vector<std::unique_ptr<TC_DztManifoldOutlet>>> FOutlets;
};
