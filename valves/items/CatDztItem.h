#pragma once
// The stored valve catalogue item: material, temperature and pressure limits, the symmetric
// element(s) (SRSymbol, ";"-separated), the element that stands for the valve in the bill of
// materials, the preferred connection element, the connection ends and the DN set; its stream
// forms, and the check of a placed valve after each calculation. Every stored valve kind derives
// from it.
//
// Current form, after the common valve part: PictureSymbol, BlockForDiagramSymbol,
// BlockForPlanSymbol, SRSymbol, MatSetSymbol (strings), option words 1 and 2, DN set (int32), the
// end count (byte, 255: no ends) and one type byte per end, PrefConnSymbol, Material (strings),
// TRmax, Tmax, TRmin, Tmin (int32), PRmax, Pmax (double).
//
// 16-bit form (old catalogue files), after the base item's: a null-terminated string (written
// empty, so that the program reads back what it wrote), SRSymbol, MatSetSymbol, option word 1, DN
// set, the old connection kinds of ends 1 and 2, D_NConn16 and the copper-pipe switch byte, then
// PrefConnSymbol16. Option bit 6 of the old form means a DN that may be smaller and larger.
#include "valves/items/CatDztItemCommon.h"
#include "valves/items/ConnEnds.h"

class TCatDztItem : public TCatDztItemCommon {
    Q_GADGET
    Q_PROPERTY(qint32 NConn16 READ GetNConn16)
    Q_PROPERTY(qint32 D_NConn16 READ GetD_NConn16 WRITE SetD_NConn16)
    Q_PROPERTY(QString PrefConnSymbol16 READ GetPrefConnSymbol16)
    ZRG_LINES_ITEM()
public:
    // Temperatures and pressures undefined, no ends.
    TCatDztItem();
    ~TCatDztItem() override;

    // ---- connection ends
    quint8 GetConnItemsCount() const override { return FEnds.Count(); }
    // Keeps the ends that fit and fills new ones with 255; 0, or 255 while ends exist, leaves none.
    void SetConnItemsCount(quint8 count) override;
    // The undefined integer beyond the ends or for 255.
    qint32 GetConnType(int end) const override;
    // Grows the ends to the given one; undefined or a code outside 0..255 stores 255.
    void SetConnType(int end, qint32 code) override;
    bool IsValidEnd(int end) const override { return end >= 1 && end <= FEnds.Count() && FEnds.Count() != 255; }
    qint32 GetD_NConn16() const { return FD_NConn16 == 255 ? UndefInt : FD_NConn16; }
    void SetD_NConn16(qint32 value) { FD_NConn16 = value >= 0 && value < 255 ? quint8(value) : 255; }
    // D_NConn16 when defined; else 1 for the single-connection types, else 2.
    qint32 GetNConn16() const;

    // ---- symbols and links
    QString GetSRSymbol() const override { return FSRSymbol; }
    // Stored as given; the list of symbols is rebuilt.
    void SetSRSymbol(const QString &value) override;
    // The parts of SRSymbol split at ";", trimmed, blank ones dropped.
    QStringList GetSRSymbols() const override { return FSRSymbols; }
    QString GetMatSetSymbol() const override { return FMatSetSymbol; }
    void SetMatSetSymbol(const QString &value) override { FMatSetSymbol = value.trimmed(); }
    TCatItem *GetSRItem() const override { return FSRItem; }
    TCatItem *GetMatSetItem() const override { return FMatSetItem; }
    QString GetPrefConnSymbol() const override { return FPrefConnSymbol; }
    // Trimmed and upper-cased; the cached item is dropped.
    void SetPrefConnSymbol(const QString &value) override;
    QString GetPrefConnSymbol16() const { return FPrefConnSymbol16; }
    // The cached connection element of PrefConnSymbol (looked up on first use).
    TCatItem *GetPrefConnDztCatItem() const override;
    void SetPrefConnDztCatItem(TCatItem *item) override;
    // The preferred connection element's, else 0.
    quint32 GetConnDnSet(quint8 dn1, quint8 dn2) const override;

    // ---- material and limits
    QString GetMaterial() const override { return FMaterial; }
    void SetMaterial(const QString &value) override { FMaterial = value.trimmed(); }
    qint32 GetTRmax() const override { return FTRmax; }
    void SetTRmax(qint32 v) override { FTRmax = v; }
    qint32 GetTmax() const override { return FTmax; }
    void SetTmax(qint32 v) override { FTmax = v; }
    qint32 GetTRmin() const override { return FTRmin; }
    void SetTRmin(qint32 v) override { FTRmin = v; }
    qint32 GetTmin() const override { return FTmin; }
    void SetTmin(qint32 v) override { FTmin = v; }
    double GetPRmax() const override { return FPRmax; }
    void SetPRmax(double v) override { FPRmax = v; }
    double GetPmax() const override { return FPmax; }
    void SetPmax(double v) override { FPmax = v; }

    // ---- DNs
    quint32 GetDnSet() const override { return FDnSet; }
    void SetDnSet(quint32 set) { FDnSet = set; }
    quint8 NearestDnDown(quint8 dn) const override { return NearestDnDownInSet(GetDnSet(), dn); }
    quint8 NearestDnUp(quint8 dn) const override { return NearestDnUpInSet(GetDnSet(), dn); }
    // The lowest DN of the set for regulating valves that may go down; else the index itself.
    quint8 SmallestDnIndex(quint8 dn, quint8 flag) const override;

    // ---- placed valves
    // Side 1 supply, 2 return: code 1 or 2 when the item fits neither that side nor both; a series
    // that fits both answers its first member made for that side alone.
    TCatDztOrFittItem0 *GetSideVariant(int side, qint32 &code) override;
    // Adds the findings about a placed valve to the current diagnostics: flow outside the row's
    // range, a pressure drop loud enough to be heard, a differential-pressure controller whose
    // branch losses exceed its range, a required kv below the smallest preset, a pressure-signal
    // valve without its controller. Always true.
    bool CheckDatItem(TCustomDatDztItem *item, bool report) override;
    // The noise limit in kPa for a placed valve: the row's maximum pressure drop, else 70 kPa;
    // radiator valves take the catalogue's setting instead.
    double NoiseLimitKPa(const TCustomDatDztItem *item) const;

    // ---- catalogue
    // Looks up the SR item under the first SR symbol (none for a symbol starting with ">"); an
    // index entry of an editable catalogue is read in full and added to it.
    void SetOwnerCat(TCustomCat *cat) override;
    // The water uses follow the owner pipe; the material-set item is looked up.
    void AfterAddToCat(TCustomCat *cat) override;
    qint32 GetLineCount() const override { return GetcoInsertInRes() ? 1 : 0; }
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void SetLink(TCatItem *&field, TCatItem *item) const;
    void RebuildSRSymbols();

    QString FSRSymbol, FMatSetSymbol, FMaterial, FPrefConnSymbol, FPrefConnSymbol16;
    QStringList FSRSymbols;
    mutable TCatItem *FSRItem = nullptr;
    mutable TCatItem *FMatSetItem = nullptr;
    mutable TCatItem *FPrefConnItem = nullptr;
    qint32 FTRmax, FTmax, FTRmin, FTmin;
    double FPRmax, FPmax;
    quint32 FDnSet = 0;
    TConnEnds FEnds;
    quint8 FD_NConn16 = 255;
};
