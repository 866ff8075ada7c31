#pragma once
// Test doubles of the valve tests: a valve catalogue item that stores what the base only declares
// (ends, options, DN set, kv per DN, additional fittings), a placed valve that keeps its DN, kv and
// setting, a pipe run with a flow, and fakes of the valve services.
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/items/DatInstItem.h"
#include "valves/items/CatDztOrFittItem0.h"
#include "valves/placed/CustomDatDztItem.h"
#include "valves/placed/PlacedValveServices.h"
#include "valves/placed/CustomDatDztItem.h"

#include <QMap>
#include <array>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class TCatPipeItem;
class TCatFittDn2Item;

class TTestValveItem : public TCatDztOrFittItem0 {
public:
    TTestValveItem();
    explicit TTestValveItem(const QString &symbol, quint32 dnSet = 0);
    ~TTestValveItem() override;

    quint8 GetConnItemsCount() const override { return ConnCount; }
    void SetConnItemsCount(quint8 value) override { ConnCount = value; }
    qint32 GetConnType(int end) const override { return end >= 1 && end <= 4 ? Conn[end - 1] : 0; }
    void SetConnType(int end, qint32 code) override
    {
        if (end >= 1 && end <= 4)
            Conn[end - 1] = code;
    }
    quint32 GetOptions() const override { return Options; }
    void SetOptions(quint32 value) override { Options = value; }
    quint32 GetOptions2() const override { return Options2; }
    void SetOptions2(quint32 value) override { Options2 = value; }
    quint32 GetDnSet() const override { return DnSet; }
    double GetKv(quint8 dn, double) const override { return Kv.value(dn, UndefReal); }
    // The valve overrides of the DN search.
    quint8 NearestDnDown(quint8 dn) const override { return NearestDnDownInSet(DnSet, dn); }
    quint8 NearestDnUp(quint8 dn) const override { return NearestDnUpInSet(DnSet, dn); }
    QString GetCatSymbolForDn(quint8 dn1, quint8, quint8) const override { return CatSymbols.value(dn1); }
    double GetPriceForDn(quint8 dn1, quint8, quint8) const override;
    TObjectCollection *GetAddFittItems() const override { return AddFitts.get(); }
    bool IsPresetKvValve() const override { return PresetKv; }
    bool IsDpController() const override { return DpController; }
    TDztDNItem0 *GetDnRowAt(quint8 dn) const override { return DnRows.value(dn); }
    double GetQmax(quint8 dn, const TCustomDatDztItem *) const override { return Qmax.value(dn, UndefReal); }

    quint8 ConnCount = 1;
    std::array<qint32, 4> Conn{0, UndefInt, UndefInt, UndefInt};
    quint32 Options = 0, Options2 = 0, DnSet = 0;
    QMap<quint8, double> Kv;
    QMap<quint8, QString> CatSymbols;
    QMap<quint8, TDztDNItem0 *> DnRows;
    QMap<quint8, double> Qmax;
    double Price = UndefReal;
    bool PriceThrows = false;
    std::unique_ptr<TObjectCollection> AddFitts;
    bool PresetKv = false, DpController = false;
};

// A placed valve that keeps its DN index, result kv and setting text; its current kv is the result
// kv when set, else the catalogue item's kv at its DN.
class TTestPlacedValve : public TCustomDatDztItem {
public:
    TTestPlacedValve();
    ~TTestPlacedValve() override;

    quint8 GetDnIndex() const override { return Dn; }
    void SetDnIndex(quint8 value) override { Dn = value; }
    double GetR_KvPrim() const override;
    void SetR_KvPrim(double value) override { Kv = value; }
    QString GetPresetText() const override { return Preset; }
    void SetPresetText(const QString &text) override { Preset = text; }
    TCatDztOrFittItem0 *FindCatItemFallback() const override
    {
        ++FallbackCalls;
        return Fallback;
    }
    TCustomDatInstItem *GetPipe() const override { return Pipe; }
    bool IsDnFixed() const override { return Fixed; }
    TDztDNOrPresetItem0 *GetPresetRow() const override { return Row; }
    TDztDNOrPresetItem0 *GetPresetRow2() const override { return Row2; }
    double GetPresetFraction() const override { return Fraction; }
    void SetPresetRow(TDztDNOrPresetItem0 *row) override { Row = row; }
    void SetPresetRow2(TDztDNOrPresetItem0 *row) override { Row2 = row; }
    void SetPresetFraction(double value) override { Fraction = value; }
    double GetDpExtra() const override { return DpExtra; }
    void SetDpExtra(double value) override { DpExtra = value; }
    quint8 GetResultDnIndex() const override { return ResultDn; }
    void SetResultDnIndex(quint8 value) override { ResultDn = value; }
    double GetDirectValue() const override { return Direct; }
    void SetDirectValue(double value) override { Direct = value; }
    // The own flow when MassFlow is set (at 70/50 degrees C), else the base's.
    double GetR_MPrim() const override { return IsUndefinedReal(MassFlow) ? TCustomDatDztItem::GetR_MPrim() : MassFlow; }
    double GetR_TsPrim() const override { return IsUndefinedReal(MassFlow) ? TCustomDatDztItem::GetR_TsPrim() : 70; }
    double GetR_dTPrim() const override { return IsUndefinedReal(MassFlow) ? TCustomDatDztItem::GetR_dTPrim() : 20; }
    // The pressure drop the check reads (Pa); the valve's own rule while undefined.
    double GetR_dPPrim() const override { return IsUndefinedReal(DpPa) ? TCustomDatDztItem::GetR_dPPrim() : DpPa; }
    double GetDpContrBranchLosses() const override { return BranchLosses; }
    double GetDpContrMaxDp() const override { return MaxStabilised; }

    TDztDNOrPresetItem0 *Row = nullptr, *Row2 = nullptr;
    double Fraction = UndefReal;
    quint8 Dn = 255;
    quint8 ResultDn = 255;
    double Kv = UndefReal;
    // Without a result kv the current kv is the catalogue's at the DN (off: undefined).
    bool KvFromCatalogue = true;
    double DpExtra = 0;
    double Direct = UndefReal;
    double MassFlow = UndefReal;
    double DpPa = UndefReal;
    double BranchLosses = UndefReal, MaxStabilised = UndefReal;
    QString Preset;
    TCatDztOrFittItem0 *Fallback = nullptr;
    TCustomDatInstItem *Pipe = nullptr;
    bool Fixed = false;
    mutable int FallbackCalls = 0;
};

// A pipe run with a fixed mass flow.
class TTestPipeRun : public TCustomDatInstItem {
public:
    double GetR_MPrim() const override { return MassFlow; }
    double GetR_TsPrim() const override { return 70; }
    double GetR_dTPrim() const override { return 20; }
    double MassFlow = 0.1;
};

// The valve catalogue and the rooms as a test sets them up.
class TFakeValveServices : public TPlacedValveServices {
public:
    TCatItem *FindDztCatItem(const QString &symbol) const override;
    TCustomLookUp *SelectionLookUpOfType(qint32 typExt) const override { return LookUps.value(typExt); }
    bool IsReceiver(const TDatProjectItem *item) const override { return item && item == Receiver; }

    QMap<QString, TCatItem *> Items;
    QMap<qint32, TCustomLookUp *> LookUps;
    const TDatProjectItem *Receiver = nullptr;
    mutable QStringList Searched;
};

// A catalogue pipe with rows DN 15 to 32 whose 31 connector symbols all name fittings of its
// embedded fitting catalogue. A connector "Conn<X>[Red]<Y>[Roz]" gets end 1 of the kind that
// closes X and end 2 of the kind that closes Y, and rows for every pair of sizes.
std::unique_ptr<TCatPipeItem> PipeWithAllConnectors(const char *symbol, const char *family, qint32 typ,
                                                    qint32 pipesConn);
// Rows of the given DNs with standard DN indexes 1, 2, ..., DN mm inside and 4 mm more outside.
void AddDnRows(TCatPipeItem &pipe, std::initializer_list<qint32> dns);
// A two-end fitting with rows (dn1, dn2) numbered "<symbol>-<dn1>-<dn2>" unless a number is given.
std::unique_ptr<TCatFittDn2Item> TwoEndFitting(const char *symbol, qint32 type1, qint32 type2,
                                               const std::vector<std::pair<int, int>> &rows, const QString &number = {});
