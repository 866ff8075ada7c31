#pragma once
// The elements of underfloor control (automation) sets: one class per element type (1 connection
// bar, 2 pump-module extension, 3 thermostat-module extension, 4 actuator, 5 room thermostat,
// 6 programmer, 7 universal element, 8 actuator-module extension) and the size rows of a
// connection bar (TWielkoscListwy).
//
// Element stream (after the TSDPPicBloCatItem part): D_SystemZasilania (int32), D_CatSymbol
// (string), D_ItemPrice (8-byte real), D_Size (string), D_UnitSize, D_UsageUnit (int32),
// D_UsageUnitsCount (8-byte real), the price block (Price, PriceCurrency, PiecesInPackage). Then by
// kind: the communication code (int32) of bars and room thermostats; the thermostat module's
// maxima of actuators and thermostats; the programmer's maximum of bars and a second price block
// that replaces the first; the universal type; the actuator module's maximum of actuators; a bar's
// int32 row count and its rows without class codes (empty rows dropped and the rows sorted after
// reading).
//
// Size row stream: sections, actuators per section, maximum actuators per thermostat, maximum
// actuators (int32 each), D_CatSymbol (string), D_ItemPrice (8-byte real), D_Size (string), the
// price block.
//
// A bar keeps its rows sorted by the number of MaxLiczbaSilownikow (an empty row first of equal
// ones); the packing reads the row with the most sections, not the last one.
#include "lib/items/DatObject.h"
#include "lib/streams/FieldTable.h"
#include "underfloor/elements/ElementMatItems.h"

#include <QStringList>
#include <memory>
#include <vector>

class TASESelectionParams;
class TASESingleGroupResult;
class TListwaPolaczeniowa;

// Element types of the automation element catalogue.
enum TAutomationElementType : qint32 {
    aetConnectionStrip = 1,
    aetPumpModule = 2,
    aetThermostatModule = 3,
    aetActuator = 4,
    aetRoomThermostat = 5,
    aetProgrammer = 6,
    aetUniversal = 7,
    aetActuatorModule = 8,
};
constexpr qint32 KAutomationElementTypeCount = 8;

// The caption of an element type ("Anschlussleiste" ...) and the caption of the new-element
// dialog ("Listwa połączeniowa" ...); empty for another type.
QString AutomationElementTypeCaption(qint32 type);
QString AutomationElementDialogCaption(qint32 type);

// Usage unit codes of the universal element.
namespace AutomationUsageUnit {
constexpr qint32 Piece = 1;         // "Stck."
constexpr qint32 PerManifold = 14;  // "Stck./Verteiler"
constexpr qint32 PerRoom = 16;      // "Stck,/Raum"
} // namespace AutomationUsageUnit

class TCustomAutomationSystemElementItem : public TCustomUFPricedElementItem {
    Q_GADGET
    Q_PROPERTY(double D_ItemPrice READ GetD_ItemPrice WRITE SetD_ItemPrice)
    Q_PROPERTY(double ItemPrice READ GetItemPrice)
    Q_PROPERTY(QString Size READ GetSize)
    Q_PROPERTY(qint32 D_SystemZasilania READ GetD_SystemZasilania WRITE SetD_SystemZasilania)
    Q_PROPERTY(qint32 SystemZasilania READ GetSystemZasilania)
    ZRG_LINES_ITEM()
public:
    TCustomAutomationSystemElementItem();
    ~TCustomAutomationSystemElementItem() override;

    // The element type of the class; 0 in the base.
    virtual qint32 ElementType() const { return 0; }

    double GetD_ItemPrice() const { return FD_ItemPrice; }
    void SetD_ItemPrice(double value) { FD_ItemPrice = value; }
    // D_Size; kinds build a text of their maxima when it is blank.
    QString GetSize() const override { return FD_Size; }
    qint32 GetD_SystemZasilania() const { return FD_SystemZasilania; }
    void SetD_SystemZasilania(qint32 value) { FD_SystemZasilania = value; }
    // 1 ("24 [V]") when undefined.
    qint32 GetSystemZasilania() const;
    // Always the caption of unit 35 ("Stck.").
    QString GetQuantityUnitText() const override;

    // The element is its one row (a bar: its size rows).
    qint32 GetSubItemCount() const override { return 1; }
    TLinesItem *GetSubItem(qint32 index) const override;

    // Adds the element's selection row to the group's rows; nothing in the base.
    virtual void SelectForGroup(const TASESelectionParams &params, TASESingleGroupResult &group);
    // Adds the display symbol.
    virtual void CollectMaterialSymbols(QStringList &list) const;

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    // The selection row of the element with a count, appended to the group.
    void AddSelectionRow(TASESingleGroupResult &group, qint32 count, double price) const;
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FD_ItemPrice;
    qint32 FD_SystemZasilania;
};

// An element kind with its own int32s of Kind::KFields after the base element (lib/streams/FieldTable.h).
template <class Kind>
using TAutomationTabledItem = TFieldTableItem<Kind, TCustomAutomationSystemElementItem>;

class TCustomSysKomTermAutomSysElementItem : public TAutomationTabledItem<TCustomSysKomTermAutomSysElementItem> {
    Q_GADGET
    Q_PROPERTY(qint32 D_SystemKomunikacjiTermostatycznej READ GetD_SystemKomunikacjiTermostatycznej WRITE SetD_SystemKomunikacjiTermostatycznej)
    Q_PROPERTY(qint32 SystemKomunikacjiTermostatycznej READ GetSystemKomunikacjiTermostatycznej)
    ZRG_LINES_ITEM()
public:
    TCustomSysKomTermAutomSysElementItem();
    ~TCustomSysKomTermAutomSysElementItem() override;

    qint32 GetD_SystemKomunikacjiTermostatycznej() const { return FD_Communication; }
    void SetD_SystemKomunikacjiTermostatycznej(qint32 value) { FD_Communication = value; }
    // 1 ("funkgesteuert") when undefined.
    qint32 GetSystemKomunikacjiTermostatycznej() const;

private:
    friend TAutomationTabledItem<TCustomSysKomTermAutomSysElementItem>;
    // The own fields in stream order.
    static const TStreamField<TCustomSysKomTermAutomSysElementItem> KFields[1];
    qint32 FD_Communication;
};

// One size of a connection bar.
class TWielkoscListwy : public TUFPriceBlockItem<TDatOrResObject> {
    Q_GADGET
    Q_PROPERTY(QString D_CatSymbol READ GetD_CatSymbol WRITE SetD_CatSymbol)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol)
    Q_PROPERTY(qint32 D_LiczbaSekcjiTermostatow READ GetD_LiczbaSekcjiTermostatow WRITE SetD_LiczbaSekcjiTermostatow)
    Q_PROPERTY(qint32 D_LiczbaSilownikowSekcjiTermostatu READ GetD_LiczbaSilownikowSekcjiTermostatu WRITE SetD_LiczbaSilownikowSekcjiTermostatu)
    Q_PROPERTY(qint32 D_MaxLiczbaSilownikow READ GetD_MaxLiczbaSilownikow WRITE SetD_MaxLiczbaSilownikow)
    Q_PROPERTY(qint32 D_MaxLiczbaSilownikowNaTermostat READ GetD_MaxLiczbaSilownikowNaTermostat WRITE SetD_MaxLiczbaSilownikowNaTermostat)
    Q_PROPERTY(qint32 LiczbaSekcjiTermostatow READ GetLiczbaSekcjiTermostatow)
    Q_PROPERTY(qint32 LiczbaSilownikowSekcjiTermostatu READ GetLiczbaSilownikowSekcjiTermostatu)
    Q_PROPERTY(qint32 MaxLiczbaSilownikow READ GetMaxLiczbaSilownikow)
    Q_PROPERTY(qint32 MaxLiczbaSilownikowNaTermostat READ GetMaxLiczbaSilownikowNaTermostat)
    Q_PROPERTY(double D_ItemPrice READ GetD_ItemPrice WRITE SetD_ItemPrice)
    Q_PROPERTY(QString ItemPriceStr READ GetItemPriceStr)
    Q_PROPERTY(QString D_Size READ GetD_Size WRITE SetD_Size)
    Q_PROPERTY(QString Size READ GetSize)
    Q_PROPERTY(double Price READ GetPrice WRITE SetPrice)
    Q_PROPERTY(qint32 PriceCurrency READ GetPriceCurrency WRITE SetPriceCurrency)
    Q_PROPERTY(double PiecesInPackage READ GetPiecesInPackage WRITE SetPiecesInPackage)
    ZRG_LINES_ITEM()
public:
    // Bytes of a stored row with an empty texts.
    static constexpr qint64 KMinStoredSize = 4 * 4 + 2 + 8 + 2 + 8 + 4 + 8;

    TWielkoscListwy();
    ~TWielkoscListwy() override;

    // The bar the row belongs to; none for a free row.
    TListwaPolaczeniowa *GetBar() const { return FBar; }
    void SetBar(TListwaPolaczeniowa *bar) { FBar = bar; }

    QString GetD_CatSymbol() const { return FD_CatSymbol; }
    void SetD_CatSymbol(const QString &value) { FD_CatSymbol = value.trimmed(); }
    QString GetCatSymbol() const override { return FD_CatSymbol; }
    qint32 GetD_LiczbaSekcjiTermostatow() const { return FSections; }
    void SetD_LiczbaSekcjiTermostatow(qint32 value) { FSections = value; }
    qint32 GetD_LiczbaSilownikowSekcjiTermostatu() const { return FPerSection; }
    void SetD_LiczbaSilownikowSekcjiTermostatu(qint32 value) { FPerSection = value; }
    qint32 GetD_MaxLiczbaSilownikow() const { return FMaxActuators; }
    void SetD_MaxLiczbaSilownikow(qint32 value) { FMaxActuators = value; }
    qint32 GetD_MaxLiczbaSilownikowNaTermostat() const { return FMaxPerThermostat; }
    void SetD_MaxLiczbaSilownikowNaTermostat(qint32 value) { FMaxPerThermostat = value; }
    qint32 GetLiczbaSekcjiTermostatow() const { return FSections; }
    qint32 GetLiczbaSilownikowSekcjiTermostatu() const { return FPerSection; }
    qint32 GetMaxLiczbaSilownikow() const { return FMaxActuators; }
    qint32 GetMaxLiczbaSilownikowNaTermostat() const { return FMaxPerThermostat; }
    double GetD_ItemPrice() const { return FD_ItemPrice; }
    void SetD_ItemPrice(double value) { FD_ItemPrice = value; }
    QString GetD_Size() const { return FD_Size; }
    void SetD_Size(const QString &value) { FD_Size = value; }
    // D_Size, else MaxLiczbaSilownikow "×" LiczbaSekcjiTermostatow.
    QString GetSize() const override;
    // The bar's type.
    qint32 GetTyp() const override;

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TListwaPolaczeniowa *FBar = nullptr;
    QString FD_CatSymbol, FD_Size;
    qint32 FSections, FPerSection, FMaxActuators, FMaxPerThermostat;
    double FD_ItemPrice;
};

// Row order of a bar: by the number MaxLiczbaSilownikow (undefined first); of equal ones an
// empty row first.
bool BarSizeLess(const TWielkoscListwy &a, const TWielkoscListwy &b);

class TListwaPolaczeniowa : public TCustomSysKomTermAutomSysElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TListwaPolaczeniowa();
    ~TListwaPolaczeniowa() override;
    qint32 ElementType() const override { return aetConnectionStrip; }

    qint32 GetSizeCount() const { return qint32(FSizes.size()); }
    TWielkoscListwy *GetSizeRow(qint32 index) const;
    // Appends a row (the bar takes it) and keeps the rows sorted; answers the row.
    TWielkoscListwy *AddSize(std::unique_ptr<TWielkoscListwy> size);
    // A new empty row appended at the end (sorted into place by SortSizes).
    TWielkoscListwy *AppendEmptySize();
    void DeleteSize(qint32 index);
    // Sorts the rows by BarSizeLess (stable).
    void SortSizes();
    // The row with the most sections, of equal ones the most actuators; none without rows.
    TWielkoscListwy *GetLargestSize() const;
    // The first row with at least the sections and actuators; none when none is large enough.
    TWielkoscListwy *FindSizeFor(qint32 sections, qint32 actuators) const;

    qint32 GetSubItemCount() const override { return GetSizeCount(); }
    TLinesItem *GetSubItem(qint32 index) const override { return GetSizeRow(index); }
    // Drops empty rows.
    void Compact() override;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::vector<std::unique_ptr<TWielkoscListwy>> FSizes;
};

class TRozModulPompowy : public TCustomAutomationSystemElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TRozModulPompowy();
    ~TRozModulPompowy() override;
    qint32 ElementType() const override { return aetPumpModule; }
    // UnitCount pieces.
    void SelectForGroup(const TASESelectionParams &params, TASESingleGroupResult &group) override;
};

class TRozModulTermostatow : public TAutomationTabledItem<TRozModulTermostatow> {
    Q_GADGET
    Q_PROPERTY(qint32 D_MaxLiczbaSilownikow READ GetD_MaxLiczbaSilownikow WRITE SetD_MaxLiczbaSilownikow)
    Q_PROPERTY(qint32 D_MaxLiczbaTermostatow READ GetD_MaxLiczbaTermostatow WRITE SetD_MaxLiczbaTermostatow)
    Q_PROPERTY(qint32 MaxLiczbaSilownikow READ GetMaxLiczbaSilownikow)
    Q_PROPERTY(qint32 MaxLiczbaTermostatow READ GetMaxLiczbaTermostatow)
    ZRG_LINES_ITEM()
public:
    TRozModulTermostatow();
    ~TRozModulTermostatow() override;
    qint32 ElementType() const override { return aetThermostatModule; }

    qint32 GetD_MaxLiczbaSilownikow() const { return FMaxActuators; }
    void SetD_MaxLiczbaSilownikow(qint32 value) { FMaxActuators = value; }
    qint32 GetD_MaxLiczbaTermostatow() const { return FMaxThermostats; }
    void SetD_MaxLiczbaTermostatow(qint32 value) { FMaxThermostats = value; }
    // 1 when undefined.
    qint32 GetMaxLiczbaSilownikow() const;
    qint32 GetMaxLiczbaTermostatow() const;
    // D_Size, else MaxLiczbaSilownikow "×" MaxLiczbaTermostatow.
    QString GetSize() const override;

private:
    friend TAutomationTabledItem<TRozModulTermostatow>;
    // The own fields in stream order.
    static const TStreamField<TRozModulTermostatow> KFields[2];
    qint32 FMaxActuators, FMaxThermostats;
};

class TSilownik : public TCustomAutomationSystemElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TSilownik();
    ~TSilownik() override;
    qint32 ElementType() const override { return aetActuator; }
    // ActuatorCount pieces.
    void SelectForGroup(const TASESelectionParams &params, TASESingleGroupResult &group) override;
};

class TTermostatPokojowy : public TCustomSysKomTermAutomSysElementItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TTermostatPokojowy();
    ~TTermostatPokojowy() override;
    qint32 ElementType() const override { return aetRoomThermostat; }
    // ThermostatCount pieces.
    void SelectForGroup(const TASESelectionParams &params, TASESingleGroupResult &group) override;
};

class TProgramator : public TCustomAutomationSystemElementItem {
    Q_GADGET
    Q_PROPERTY(qint32 D_MaxLiczbaListewPolacz READ GetD_MaxLiczbaListewPolacz WRITE SetD_MaxLiczbaListewPolacz)
    Q_PROPERTY(qint32 MaxLiczbaListewPolacz READ GetMaxLiczbaListewPolacz)
    ZRG_LINES_ITEM()
public:
    TProgramator();
    ~TProgramator() override;
    qint32 ElementType() const override { return aetProgrammer; }

    qint32 GetD_MaxLiczbaListewPolacz() const { return FMaxBars; }
    void SetD_MaxLiczbaListewPolacz(qint32 value) { FMaxBars = value; }
    // 1 when undefined.
    qint32 GetMaxLiczbaListewPolacz() const;
    // D_Size, else MaxLiczbaListewPolacz.
    QString GetSize() const override;
    // UnitCount pieces.
    void SelectForGroup(const TASESelectionParams &params, TASESingleGroupResult &group) override;

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FMaxBars;
};

class TUniwersalnyItem : public TAutomationTabledItem<TUniwersalnyItem> {
    Q_GADGET
    Q_PROPERTY(qint32 UniwersalnyTyp READ GetUniwersalnyTyp WRITE SetUniwersalnyTyp)
    ZRG_LINES_ITEM()
public:
    TUniwersalnyItem();
    ~TUniwersalnyItem() override;
    qint32 ElementType() const override { return aetUniversal; }

    qint32 GetUniwersalnyTyp() const { return FUniversalType; }
    void SetUniwersalnyTyp(qint32 value) { FUniversalType = value; }
    // D_UsageUnit, else 14 for universal type 1, 16 for type 2, 1 otherwise.
    qint32 GetUsageUnit() const override;
    // By the usage unit: 14 and 1 UnitCount, 16 RoomCount (others as 1), each times
    // UsageUnitsCount when defined and rounded up to whole pieces; the element's price.
    void SelectForGroup(const TASESelectionParams &params, TASESingleGroupResult &group) override;
    // The pieces the element counts for the parameters.
    qint32 CountFor(const TASESelectionParams &params) const;

private:
    friend TAutomationTabledItem<TUniwersalnyItem>;
    // The own fields in stream order.
    static const TStreamField<TUniwersalnyItem> KFields[1];
    qint32 FUniversalType = 1;
};

class TRozModulSilownikow : public TAutomationTabledItem<TRozModulSilownikow> {
    Q_GADGET
    Q_PROPERTY(qint32 D_MaxLiczbaSilownikow READ GetD_MaxLiczbaSilownikow WRITE SetD_MaxLiczbaSilownikow)
    Q_PROPERTY(qint32 MaxLiczbaSilownikow READ GetMaxLiczbaSilownikow)
    ZRG_LINES_ITEM()
public:
    TRozModulSilownikow();
    ~TRozModulSilownikow() override;
    qint32 ElementType() const override { return aetActuatorModule; }

    qint32 GetD_MaxLiczbaSilownikow() const { return FMaxActuators; }
    void SetD_MaxLiczbaSilownikow(qint32 value) { FMaxActuators = value; }
    // 1 when undefined.
    qint32 GetMaxLiczbaSilownikow() const;
    // D_Size, else MaxLiczbaSilownikow.
    QString GetSize() const override;

private:
    friend TAutomationTabledItem<TRozModulSilownikow>;
    // The own fields in stream order.
    static const TStreamField<TRozModulSilownikow> KFields[1];
    qint32 FMaxActuators;
};

// A new element of a type (1 to 8); none for another type.
TCustomAutomationSystemElementItem *NewAutomationElement(qint32 type);
