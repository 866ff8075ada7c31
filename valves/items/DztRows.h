#pragma once
// The rows of valve and fitting items: one row per DN (the data of that size) and, inside a DN
// row of a valve with presets, one row per preset. Rows are stored inside their owner's record
// without a registration code; each keeps a link to the catalogue item that owns it and asks the DN
// text of its valve through TDztRowOwner. Preset counts are checked against the bytes left (66
// bytes a preset, 18 in the 16-bit form). The rows read the valve catalogue's options from
// ValveCatalogueOptions(). The row readers have the fuzz target valve_rows.
#include "lib/items/LinesItem.h"
#include "lib/streams/FieldTable.h"

#include <array>
#include <memory>
#include <vector>

class TCatItem;
class TDztDNItem0;

// Bits of a row's flag word; loading keeps only these.
enum TDztRowFlag : quint16 {
    drfNeedOrder = 1u << 0,
    drfRemoved = 1u << 1,
    drfNotRecommend = 1u << 2,
};
constexpr quint16 KDztRowFlagMask = drfNeedOrder | drfRemoved | drfNotRecommend;

// What a DN row asks of the valve that owns it.
class TDztRowOwner {
public:
    virtual ~TDztRowOwner();
    // The DN text of one of its rows.
    virtual QString DnRowText(const TDztDNItem0 &row) const = 0;
};

// Symbol, order number, price block and flags.
class TDztDNOrPresetOrTcyrItem0 : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(QString Symbol READ GetSymbol WRITE SetSymbol)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(double ItemPrice READ GetItemPrice WRITE SetItemPrice)
    Q_PROPERTY(bool NeedOrder READ GetNeedOrder WRITE SetNeedOrder)
    Q_PROPERTY(bool Removed READ GetRemoved WRITE SetRemoved)
    Q_PROPERTY(bool NotRecommend READ GetNotRecommend WRITE SetNotRecommend)
    ZRG_LINES_ITEM()
public:
    // Price and everything else undefined, no flags.
    TDztDNOrPresetOrTcyrItem0();
    ~TDztDNOrPresetOrTcyrItem0() override;

    // The catalogue item whose collection holds the row (not owned).
    TCatItem *GetOwnerItem() const { return FOwnerItem; }
    void SetOwnerItem(TCatItem *owner) { FOwnerItem = owner; }

    QString GetSymbol() const override { return FSymbol; }
    // Trimmed; a "," becomes "." when the text then reads as a number ("2,5" is kept as "2.5",
    // "A,B" as it is).
    void SetSymbol(const QString &value) override;
    QString GetCatSymbol() const override { return FCatSymbol; }
    void SetCatSymbol(const QString &value) override { FCatSymbol = value.trimmed(); }
    double GetItemPrice() const override { return FItemPrice; }
    void SetItemPrice(double value) override { FItemPrice = value; }
    // The currency code, kept as a single-precision number.
    qint32 GetPriceCurrency() const override;
    void SetPriceCurrency(qint32 value) override;
    double GetPiecesInPackage() const override { return FPiecesInPackage; }
    void SetPiecesInPackage(double value) { FPiecesInPackage = value; }

    quint16 GetFlags() const { return FFlags; }
    void SetFlags(quint16 value) { FFlags = value & KDztRowFlagMask; }
    bool GetNeedOrder() const override { return FFlags & drfNeedOrder; }
    void SetNeedOrder(bool value) override { SetFlag(drfNeedOrder, value); }
    bool GetRemoved() const override { return FFlags & drfRemoved; }
    void SetRemoved(bool value) override { SetFlag(drfRemoved, value); }
    bool GetNotRecommend() const { return FFlags & drfNotRecommend; }
    void SetNotRecommend(bool value) { SetFlag(drfNotRecommend, value); }

    // Not excluded by the valve catalogue's options (on order, withdrawn, not recommended).
    virtual bool IsSelectable() const;
    virtual bool HasData() const { return !IsEmpty(); }
    bool IsEmpty() const override;
    // True when the Symbol is no number or at most the catalogue's largest proportional band.
    bool IsWithinXpTvcyrMax() const;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void SetFlag(quint16 bit, bool on) { FFlags = on ? quint16(FFlags | bit) : quint16(FFlags & ~bit); }

    TCatItem *FOwnerItem = nullptr;
    QString FSymbol, FCatSymbol;
    double FItemPrice;
    float FPriceCurrency;
    double FPiecesInPackage;
    quint16 FFlags = 0;
};

// Flow range (m3/h) and pressure-drop range (Pa).
class TDztDNOrPresetItem0 : public TDztDNOrPresetOrTcyrItem0 {
    Q_GADGET
    Q_PROPERTY(double D_dPmin READ GetD_dPmin WRITE SetD_dPmin)
    Q_PROPERTY(double D_dPmax READ GetD_dPmax WRITE SetD_dPmax)
    Q_PROPERTY(double D_Qmin READ GetD_Qmin WRITE SetD_Qmin)
    Q_PROPERTY(double D_Qmax READ GetD_Qmax WRITE SetD_Qmax)
    Q_PROPERTY(double Qmin READ GetQmin)
    Q_PROPERTY(double Qmax READ GetQmax)
    Q_PROPERTY(double C_Qmin READ GetC_Qmin)
    Q_PROPERTY(double C_Qmax READ GetC_Qmax)
    Q_PROPERTY(double dPmin READ GetdPmin)
    Q_PROPERTY(double dPmax READ GetdPmax)
    Q_PROPERTY(double NumSymbol READ GetNumSymbol)
    ZRG_LINES_ITEM()
public:
    TDztDNOrPresetItem0();

    double GetD_dPmin() const { return FD_dPmin; }
    void SetD_dPmin(double value) { FD_dPmin = value; }
    double GetD_dPmax() const { return FD_dPmax; }
    void SetD_dPmax(double value) { FD_dPmax = value; }
    double GetD_Qmin() const { return FD_Qmin; }
    void SetD_Qmin(double value) { FD_Qmin = value; }
    double GetD_Qmax() const { return FD_Qmax; }
    void SetD_Qmax(double value) { FD_Qmax = value; }
    // The current maximum flow: D_Qmax once the row is read; 0 (none) for a new row.
    double GetCurrentQmax() const { return FCurrentQmax; }
    void SetCurrentQmax(double value) { FCurrentQmax = value; }

    virtual double GetQmax() const { return FD_Qmax; }
    virtual double GetQmin() const { return FD_Qmin; }
    virtual double GetC_Qmin() const { return GetQmin(); }
    // The current maximum flow when above 0, else Qmax.
    virtual double GetC_Qmax() const;
    virtual double GetdPmax() const { return FD_dPmax; }
    virtual double GetdPmin() const { return FD_dPmin; }
    // The Symbol as a preset number (a number, a packed text label, undefined when blank).
    double GetNumSymbol() const;

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The own fields in stream order.
    static const TStreamField<TDztDNOrPresetItem0> KFields[];
    double FD_dPmin, FD_dPmax, FD_Qmin, FD_Qmax;
    double FCurrentQmax = 0;
};

// The kv of one preset.
class TKvPresetItem : public TDztDNOrPresetItem0 {
    Q_GADGET
    Q_PROPERTY(double Kv READ GetKv WRITE SetKv)
    ZRG_LINES_ITEM()
public:
    // Bytes of a preset in the current form with empty texts.
    static constexpr qint64 KMinStoredSize = 66;

    TKvPresetItem();
    double GetKv() const { return FKv; }
    void SetKv(double value) { FKv = value; }

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FKv;
};

// The connections of the two ends, pressures, weight and water capacity of one DN.
class TDztDNItem0 : public TDztDNOrPresetItem0 {
    Q_GADGET
    Q_PROPERTY(qint32 Conn1Descriptor READ GetConn1Descriptor WRITE SetConn1Descriptor)
    Q_PROPERTY(qint32 Conn2Descriptor READ GetConn2Descriptor WRITE SetConn2Descriptor)
    Q_PROPERTY(double Pmin READ GetPmin WRITE SetPmin)
    Q_PROPERTY(double Pmax READ GetPmax WRITE SetPmax)
    Q_PROPERTY(double Weight READ GetWeight WRITE SetWeight)
    Q_PROPERTY(double Capacity READ GetCapacity WRITE SetCapacity)
    Q_PROPERTY(double CapacityL READ GetCapacityL WRITE SetCapacityL)
    Q_PROPERTY(double Kv READ GetKv)
    Q_PROPERTY(double Kvmin READ GetKvmin)
    Q_PROPERTY(double Kvmax READ GetKvmax)
    ZRG_LINES_ITEM()
public:
    TDztDNItem0();

    qint32 GetConn1Descriptor() const { return FConn1; }
    void SetConn1Descriptor(qint32 value) { FConn1 = value; }
    qint32 GetConn2Descriptor() const { return FConn2; }
    void SetConn2Descriptor(qint32 value) { FConn2 = value; }
    double GetPmin() const { return FPmin; }
    void SetPmin(double value) { FPmin = value; }
    double GetPmax() const { return FPmax; }
    void SetPmax(double value) { FPmax = value; }
    double GetWeight() const { return FWeight; }
    void SetWeight(double value) { FWeight = value; }
    // m3; CapacityL in litres.
    double GetCapacity() const { return FCapacity; }
    void SetCapacity(double value) { FCapacity = value; }
    double GetCapacityL() const;
    void SetCapacityL(double value);

    // Undefined here; Kv is Kvmax.
    virtual double GetKvmax() const;
    virtual double GetKvmin() const;
    virtual double GetKv() const { return GetKvmax(); }
    // The DN text, as the owning valve gives it; the Symbol without such an owner.
    QString GetSize() const override;

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The own fields in stream order.
    static const TStreamField<TDztDNItem0> KFields[];
    qint32 FConn1, FConn2;
    double FPmin, FPmax, FWeight, FCapacity;
};

// One kv for the DN.
class TDztKvDNItem : public TDztDNItem0 {
    Q_GADGET
    Q_PROPERTY(double Kv READ GetKv WRITE SetKv)
    ZRG_LINES_ITEM()
public:
    TDztKvDNItem();
    double GetKv() const override { return FKv; }
    void SetKv(double value) { FKv = value; }
    double GetKvmax() const override { return FKv; }
    double GetKvmin() const override { return FKv; }
    bool HasData() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FKv;
};

// kv as a polynomial of the flow: A0 + A1 Q + ... + A6 Q^6.
class TDztKvFQDNItem : public TDztDNItem0 {
    Q_GADGET
    Q_PROPERTY(double A0 READ GetA0 WRITE SetA0)
    Q_PROPERTY(double A1 READ GetA1 WRITE SetA1)
    Q_PROPERTY(double A2 READ GetA2 WRITE SetA2)
    Q_PROPERTY(double A3 READ GetA3 WRITE SetA3)
    Q_PROPERTY(double A4 READ GetA4 WRITE SetA4)
    Q_PROPERTY(double A5 READ GetA5 WRITE SetA5)
    Q_PROPERTY(double A6 READ GetA6 WRITE SetA6)
    ZRG_LINES_ITEM()
public:
    static constexpr int KCoefficientCount = 7;
    TDztKvFQDNItem();
    double GetCoefficient(int i) const { return FA[size_t(i)]; }
    void SetCoefficient(int i, double value) { FA[size_t(i)] = value; }
#define ZRG_DZT_COEFFICIENT(n)                                                                                        \
    double GetA##n() const { return FA[n]; }                                                                          \
    void SetA##n(double value) { FA[n] = value; }
    ZRG_DZT_COEFFICIENT(0)
    ZRG_DZT_COEFFICIENT(1)
    ZRG_DZT_COEFFICIENT(2)
    ZRG_DZT_COEFFICIENT(3)
    ZRG_DZT_COEFFICIENT(4)
    ZRG_DZT_COEFFICIENT(5)
    ZRG_DZT_COEFFICIENT(6)
#undef ZRG_DZT_COEFFICIENT
    // The kv at a flow (m3/h), the flow limited to Qmax where that is defined; an undefined
    // coefficient adds nothing.
    double KvForFlow(double flow) const;

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::array<double, KCoefficientCount> FA;
};

// A DN row with presets: the first preset the most open, the last the most closed.
class TDztDNPresetItem0 : public TDztDNItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDztDNPresetItem0();
    ~TDztDNPresetItem0() override;

    int GetPresetCount() const { return int(FPresets.size()); }
    // None outside the list.
    TKvPresetItem *GetPreset(int index) const;
    // Replaces the preset at the index, or appends it at or beyond the end; the row owns it.
    void SetPreset(int index, std::unique_ptr<TKvPresetItem> preset);
    // Puts a preset in before the index (appended at or beyond the end); the row owns it.
    void InsertPreset(int index, std::unique_ptr<TKvPresetItem> preset);
    void DeletePreset(int index);
    // -1 when it is none of the row's presets.
    int IndexOfPreset(const TKvPresetItem *preset) const;

    bool IsEmpty() const override;
    void Compact() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    std::vector<std::unique_ptr<TKvPresetItem>> &Presets() { return FPresets; }

private:
    std::vector<std::unique_ptr<TKvPresetItem>> FPresets;
};

// The stored presets and their kv range.
class TDztDNPresetItem : public TDztDNPresetItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // Bytes of one preset in the 16-bit form.
    static constexpr qint32 KPresetSize16 = 18;

    TDztDNPresetItem();

    // The kv of the first selectable preset (else of preset 0); undefined without presets.
    double GetKvmax() const override;
    // The kv of the last selectable preset with a kv (else of preset 0); undefined without presets.
    double GetKvmin() const override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    // Price, order number (at most 20 characters), then the presets (label, kv, dPmax in kPa).
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
};
