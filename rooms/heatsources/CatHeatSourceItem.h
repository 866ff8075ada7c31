/*
 * Holds the data of a heat source in two layers. The base class keeps a 16-bit flag word and reads
 * its bits through named getters; the item class adds the order number, the numeric values and the
 * connection bytes. Values not yet set carry UndefReal, UndefInt or KNone. Loading, storing and
 * copying run from the base class outwards, and Qt properties expose the values by name.
 */
#pragma once
// Heat-source catalogue items (catalogue file "Zrodla_Ciepla_CO.hsoCO"): boilers with and without
// water heating, water heaters, storage and flow-through exchangers, heat stores and other sources,
// each with output and flow ranges, pressure limits, water temperatures and the sizes, types and
// kv values of their cold-water, hot-water and circulation connections. A named series of such
// items is rooms/heatsources/CatHeatSourceSeriesItem.
#include "catalogue/items/CatItemLayers.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FieldTable.h"

class TFileVerInfo;

// The catalogue file's signatures: "TOVCDHSO1.61" written, "TOVCDHSO1.60" and "TOVCDHSO1.00" read.
TFileVerInfo &HeatSourceCatalogueVerInfo();

// Bits of the flag word Properties.
enum THeatSourceProperty : quint16 {
    // The word is stored in catalogue files as it is, so a bit keeps its position for good;
    // renumbering one would change the meaning of stored items.
    hspHasCyr = 1u << 0,
    hspQnminEditable = 1u << 1,
    hspQnmaxEditable = 1u << 2,
    hspPminEditable = 1u << 3,
    hspPmaxEditable = 1u << 4,
    hspKvhwEditable = 1u << 5,
    hspKvcyrEditable = 1u << 6,
    hspPcyrEditable = 1u << 7,
    hspDirFlowEditable = 1u << 8,
    hspDnCWEditable = 1u << 9,
    hspDnHWEditable = 1u << 10,
    hspDnCyrEditable = 1u << 11,
    // Bits 12, 13 and 15 have no name here, yet they survive loading, storing and copying because
    // the word is handled whole.
    hspDirFlow = 1u << 14,
};

// The common base of heat sources and their series: the flag word. Its order number is empty.
class TCatHeatSourceCOItem0 : public TSDPPicBloCatItem {
    // The single-bit properties apart from DirFlow have no WRITE, so through the property system
    // they change only by setting Properties as a whole.
    Q_GADGET
    Q_PROPERTY(qint32 Properties READ GetPropertiesValue WRITE SetPropertiesValue)
    Q_PROPERTY(bool HasCyr READ GetHasCyr)
    Q_PROPERTY(bool QnminEditable READ GetQnminEditable)
    Q_PROPERTY(bool QnmaxEditable READ GetQnmaxEditable)
    Q_PROPERTY(bool PminEditable READ GetPminEditable)
    Q_PROPERTY(bool PmaxEditable READ GetPmaxEditable)
    Q_PROPERTY(bool KvhwEditable READ GetKvhwEditable)
    Q_PROPERTY(bool KvcyrEditable READ GetKvcyrEditable)
    Q_PROPERTY(bool PcyrEditable READ GetPcyrEditable)
    Q_PROPERTY(bool DirFlowEditable READ GetDirFlowEditable)
    Q_PROPERTY(bool DnCWEditable READ GetDnCWEditable)
    Q_PROPERTY(bool DnHWEditable READ GetDnHWEditable)
    Q_PROPERTY(bool DnCyrEditable READ GetDnCyrEditable)
    Q_PROPERTY(bool DirFlow READ GetDirFlow WRITE SetDirFlow)
    ZRG_LINES_ITEM()
public:
    TCatHeatSourceCOItem0();
    ~TCatHeatSourceCOItem0() override;

    quint16 GetProperties() const { return FProperties; }
    // Replaces all bits at once, DirFlow included; to change one flag, start from GetProperties().
    void SetProperties(quint16 value) { FProperties = value; }
    qint32 GetPropertiesValue() const { return FProperties; }
    // Only the low 16 bits are kept: 65537 (0x10001) becomes 1, which is hspHasCyr alone.
    void SetPropertiesValue(qint32 value) { FProperties = quint16(value); }
    // With a mask of several bits the answer is true as soon as one of them is set.
    bool HasProperty(quint16 bit) const { return (FProperties & bit) != 0; }
    bool GetHasCyr() const { return HasProperty(hspHasCyr); }
    // The Editable flags are only reported here; the value setters of TCatHeatSourceCOItem store
    // without consulting them.
    bool GetQnminEditable() const { return HasProperty(hspQnminEditable); }
    bool GetQnmaxEditable() const { return HasProperty(hspQnmaxEditable); }
    bool GetPminEditable() const { return HasProperty(hspPminEditable); }
    bool GetPmaxEditable() const { return HasProperty(hspPmaxEditable); }
    bool GetKvhwEditable() const { return HasProperty(hspKvhwEditable); }
    bool GetKvcyrEditable() const { return HasProperty(hspKvcyrEditable); }
    bool GetPcyrEditable() const { return HasProperty(hspPcyrEditable); }
    bool GetDirFlowEditable() const { return HasProperty(hspDirFlowEditable); }
    bool GetDnCWEditable() const { return HasProperty(hspDnCWEditable); }
    bool GetDnHWEditable() const { return HasProperty(hspDnHWEditable); }
    bool GetDnCyrEditable() const { return HasProperty(hspDnCyrEditable); }
    bool GetDirFlow() const { return HasProperty(hspDirFlow); }
    // Touches bit 14 alone: a word of 0x0003 becomes 0x4003 when switched on and 0x0003 again when
    // switched off.
    void SetDirFlow(bool on) { FProperties = on ? quint16(FProperties | hspDirFlow) : quint16(FProperties & ~hspDirFlow); }

    // The base has no order number.
    QString GetCatSymbol() const override { return {}; }
    // A value given to the base is dropped without notice; TCatHeatSourceCOItem overrides both
    // accessors and keeps it.
    void SetCatSymbol(const QString &) override {}

protected:
    // Copies the flag word after the inherited fields; derived classes call this first and add
    // their own.
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // This class copies the word but does not stream it: TCatHeatSourceCOItem writes it after its
    // order number, and another derived class has to store it itself.
    quint16 FProperties = 0;
};

// One heat source.
class TCatHeatSourceCOItem : public TCatHeatSourceCOItem0 {
    // The connection values appear as qint32 although they are kept in bytes, so a reader meets
    // UndefInt for "no connection" and not 255.
    Q_GADGET
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(double Qnmin READ GetQnmin WRITE SetQnmin)
    Q_PROPERTY(double Qnmax READ GetQnmax WRITE SetQnmax)
    Q_PROPERTY(double Qmin READ GetQmin WRITE SetQmin)
    Q_PROPERTY(double Qmax READ GetQmax WRITE SetQmax)
    Q_PROPERTY(double Vhw READ GetVhw WRITE SetVhw)
    Q_PROPERTY(double Pmin READ GetPmin WRITE SetPmin)
    Q_PROPERTY(double Pmax READ GetPmax WRITE SetPmax)
    Q_PROPERTY(qint32 Thwmin READ GetThwmin WRITE SetThwmin)
    Q_PROPERTY(qint32 Thwmax READ GetThwmax WRITE SetThwmax)
    Q_PROPERTY(qint32 dThwmin READ GetdThwmin WRITE SetdThwmin)
    Q_PROPERTY(qint32 dThwmax READ GetdThwmax WRITE SetdThwmax)
    Q_PROPERTY(qint32 DnCWIndex READ GetDnCWIndex WRITE SetDnCWIndex)
    Q_PROPERTY(qint32 DnHWIndex READ GetDnHWIndex WRITE SetDnHWIndex)
    Q_PROPERTY(qint32 DnCyrIndex READ GetDnCyrIndex WRITE SetDnCyrIndex)
    Q_PROPERTY(qint32 ConnTypeCW READ GetConnTypeCW WRITE SetConnTypeCW)
    Q_PROPERTY(qint32 ConnTypeHW READ GetConnTypeHW WRITE SetConnTypeHW)
    Q_PROPERTY(qint32 ConnTypeCyr READ GetConnTypeCyr WRITE SetConnTypeCyr)
    Q_PROPERTY(double KvHW READ GetKvHW WRITE SetKvHW)
    Q_PROPERTY(double KvCyr READ GetKvCyr WRITE SetKvCyr)
    ZRG_LINES_ITEM()
public:
    // The stored byte of "no connection".
    static constexpr quint8 KNone = 255;

    TCatHeatSourceCOItem();
    ~TCatHeatSourceCOItem() override;

    QString GetCatSymbol() const override { return FCatSymbol; }
    // Surrounding blanks are cut off, so " A 12 " is kept as "A 12"; an order number of blanks
    // alone becomes empty.
    void SetCatSymbol(const QString &value) override { FCatSymbol = value.trimmed(); }

// Makes a plain getter and setter pair over the field of the same name with F in front. Nothing is
// checked, neither a range nor that a minimum lies below its maximum.
#define ZRG_HS_VALUE(Type, Name)                                                                                      \
    Type Get##Name() const { return F##Name; }                                                                        \
    void Set##Name(Type value) { F##Name = value; }
    // A new value needs its pair here, its field and property, and an entry in KFields; without
    // that entry it would be neither stored nor copied.
    ZRG_HS_VALUE(double, Qnmin)
    ZRG_HS_VALUE(double, Qnmax)
    ZRG_HS_VALUE(double, Qmin)
    ZRG_HS_VALUE(double, Qmax)
    ZRG_HS_VALUE(double, Vhw)
    ZRG_HS_VALUE(double, Pmin)
    ZRG_HS_VALUE(double, Pmax)
    ZRG_HS_VALUE(qint32, Thwmin)
    ZRG_HS_VALUE(qint32, Thwmax)
    ZRG_HS_VALUE(qint32, dThwmin)
    ZRG_HS_VALUE(qint32, dThwmax)
    ZRG_HS_VALUE(double, KvHW)
    ZRG_HS_VALUE(double, KvCyr)
#undef ZRG_HS_VALUE
    // The six connection bytes as integers: 255 reads as the undefined integer and back.
#define ZRG_HS_BYTE(Name)                                                                                             \
    qint32 Get##Name() const { return F##Name == KNone ? UndefInt : qint32(F##Name); }                              \
    void Set##Name(qint32 value) { F##Name = value < 0 || value >= KNone ? KNone : quint8(value); }
    ZRG_HS_BYTE(DnCWIndex)
    ZRG_HS_BYTE(DnHWIndex)
    ZRG_HS_BYTE(DnCyrIndex)
    ZRG_HS_BYTE(ConnTypeCW)
    ZRG_HS_BYTE(ConnTypeHW)
    ZRG_HS_BYTE(ConnTypeCyr)
#undef ZRG_HS_BYTE

    // The inherited match, then (search flag 8) the order number.
    bool MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const override;

    // Load and Store are counterparts and have to be changed together.
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    // The target must be a TCatHeatSourceCOItem, since the order number and the table's fields are
    // written straight into it.
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FCatSymbol;
    // Starting from UndefReal keeps a value that was never entered distinct from a real 0.
    double FQnmin = UndefReal, FQnmax = UndefReal, FQmin = UndefReal, FQmax = UndefReal, FVhw = UndefReal;
    double FPmin = UndefReal, FPmax = UndefReal, FKvHW = UndefReal, FKvCyr = UndefReal;
    qint32 FThwmin = UndefInt, FThwmax = UndefInt, FdThwmin = UndefInt, FdThwmax = UndefInt;
    // Indexes and types from 0 to 254 are kept as given. The setters turn a negative value, or one
    // from 255 up, into KNone, so 300 is stored as 255 and not cut down to 44, and the getter then
    // answers UndefInt.
    quint8 FDnCWIndex = KNone, FDnHWIndex = KNone, FDnCyrIndex = KNone;
    quint8 FConnTypeCW = KNone, FConnTypeHW = KNone, FConnTypeCyr = KNone;
    // The stored fields behind the order number and the property bits, in stream order.
    static const TStreamField<TCatHeatSourceCOItem> KFields[];
};
