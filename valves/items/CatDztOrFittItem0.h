#pragma once
// The common base of every valve, fitting, manifold and device catalogue item: its connection
// ends and the size series each end uses, two option words of published switches, limits, the DN
// set it exists in, the fittings delivered with it, and the sizing by the kv law
// (dp = (Q / kv)^2 x 100,000 Pa, Q in m3/h).
//
// The base keeps almost no data: nearly every accessor is virtual and answers an empty default
// (0, empty text, the undefined value); the valve and fitting classes override what they store.
// An item may lie in the program-wide valve or fitting catalogue or in a catalogue embedded in a
// catalogue pipe, its owner pipe; DN indexes of pipe-diameter ends then name the pipe's rows.
//
// The item answers the catalogue pipe (TPipeFittingItem) and the diameter selection of pipe runs
// (TProjectValveEntry).
#include "catalogue/items/CatItemLayers.h"
#include "lib/numbers/UndefinedValues.h"
#include "pipes/PipeSeams.h"
#include "project/items/ProjectItemServices.h"

class TCatPipeItem;
class TCustomDatDztItem;
class TDztDNItem0;
class TLookUp;
class TObjectCollection;
class TAddFittItem;

// Bits of option word 1.
namespace DztOpt {
constexpr quint32 CHSupply = 0x1, CHReturn = 0x2, CHSupplyOrReturn = 0x4, Reduction = 0x8, Extension = 0x10,
                  PSignal = 0x20, DNDown = 0x40, AddPTodPStS = 0x80, NeedMatInfo = 0x100, InsertInRes = 0x200,
                  RegXp = 0x400, RegKv = 0x800, RegdP = 0x1000, RegQ = 0x2000, PSignalHole = 0x4000,
                  Global = 0x8000, AddXp = 0x10000, XpFKv = 0x20000, XpFQ = 0x40000, SmoothdPReg = 0x80000,
                  SmoothKvReg = 0x100000, CheckQrange = 0x200000, ValveInRad = 0x400000, UsedInMatSet = 0x800000,
                  DztSet = 0x1000000, UserDztSet = 0x2000000, DNUp = 0x4000000, SmoothQReg = 0x8000000,
                  AddPTodPStR = 0x10000000, XpUnitProcdP = 0x20000000, DontPutToMatSet = 0x40000000,
                  Flowmeter = 0x80000000;
}
// Bits of option word 2.
namespace DztOpt2 {
constexpr quint32 WaterSupplyCW = 0x1, WaterSupplyHW = 0x2, WaterSupplyCyr = 0x4, FireProtection = 0x8,
                  GlicolEtyl = 0x20, GlicolProp = 0x40, OnCUPipeConn = 0x200, BuildInManifold = 0x400, IsPM = 0x800,
                  IncGalL = 0x8000000, ZeroGalL = 0x10000000;
}

// The size table an end's DN indexes select from.
enum class TDnTableKind : quint8 { PipeRows = 0, Nominal = 1, Metric = 2, Copper = 3 };

// A DN set: bit i for DN index i.
inline bool DnSetHas(quint32 set, int index) { return index >= 0 && index < 32 && (set >> index) & 1u; }
// From the index down to 0 the first member; when none and the index is above 30, 255; else from
// index + 1 up to 31 the first member; else 255.
quint8 NearestDnDownInSet(quint32 set, int index);
// At most 31: from the index up to 31 the first member; else (or when none) from index - 1 down to
// 0 the first member; else 255.
quint8 NearestDnUpInSet(quint32 set, int index);
// Loss coefficient of the straight passage of a tee or cross at a flow share r (the pipe's flow
// over the flow of the run it branches from).
double TeeStraightPassageZeta(double r);

class TCatDztOrFittItem0 : public TSDPCatItem, public TPipeFittingItem, public TProjectValveEntry {
    Q_GADGET
    Q_PROPERTY(qint32 D_ConstructionTyp READ GetD_ConstructionTyp WRITE SetD_ConstructionTyp)
    Q_PROPERTY(QString DefaultThermostaticHeadOrActuatorSymbol READ GetDefaultThermostaticHeadOrActuatorSymbol)
    Q_PROPERTY(QString DefaultThermostaticHeadOrActuatorDisplaySymbol READ
                   GetDefaultThermostaticHeadOrActuatorDisplaySymbol)
    Q_PROPERTY(QString PrefConnSymbol READ GetPrefConnSymbol WRITE SetPrefConnSymbol)
    Q_PROPERTY(quint8 ConnItemsCount READ GetConnItemsCount WRITE SetConnItemsCount)
    Q_PROPERTY(qint32 Conn1Type READ GetConn1Type WRITE SetConn1Type)
    Q_PROPERTY(qint32 Conn2Type READ GetConn2Type WRITE SetConn2Type)
    Q_PROPERTY(qint32 Conn3Type READ GetConn3Type WRITE SetConn3Type)
    Q_PROPERTY(qint32 Conn4Type READ GetConn4Type WRITE SetConn4Type)
    Q_PROPERTY(QString SRSymbol READ GetSRSymbol WRITE SetSRSymbol)
    Q_PROPERTY(QString MatSetSymbol READ GetMatSetSymbol WRITE SetMatSetSymbol)
    Q_PROPERTY(QString Material READ GetMaterial WRITE SetMaterial)
    Q_PROPERTY(qint32 TRmax READ GetTRmax WRITE SetTRmax)
    Q_PROPERTY(qint32 Tmax READ GetTmax WRITE SetTmax)
    Q_PROPERTY(qint32 TRmin READ GetTRmin WRITE SetTRmin)
    Q_PROPERTY(qint32 Tmin READ GetTmin WRITE SetTmin)
    Q_PROPERTY(double PRmax READ GetPRmax WRITE SetPRmax)
    Q_PROPERTY(double Pmax READ GetPmax WRITE SetPmax)
    Q_PROPERTY(bool coCHSupplyAndReturn READ GetcoCHSupplyAndReturn)
    Q_PROPERTY(bool coDNUpAndDown READ GetcoDNUpAndDown)
    Q_PROPERTY(bool coCHSupply READ GetcoCHSupply WRITE SetcoCHSupply)
    Q_PROPERTY(bool coCHReturn READ GetcoCHReturn WRITE SetcoCHReturn)
    Q_PROPERTY(bool coCHSupplyOrReturn READ GetcoCHSupplyOrReturn WRITE SetcoCHSupplyOrReturn)
    Q_PROPERTY(bool coReduction READ GetcoReduction WRITE SetcoReduction)
    Q_PROPERTY(bool coExtension READ GetcoExtension WRITE SetcoExtension)
    Q_PROPERTY(bool coPSignal READ GetcoPSignal WRITE SetcoPSignal)
    Q_PROPERTY(bool coDNDown READ GetcoDNDown WRITE SetcoDNDown)
    Q_PROPERTY(bool coAddPTodPStS READ GetcoAddPTodPStS WRITE SetcoAddPTodPStS)
    Q_PROPERTY(bool coNeedMatInfo READ GetcoNeedMatInfo WRITE SetcoNeedMatInfo)
    Q_PROPERTY(bool coInsertInRes READ GetcoInsertInRes WRITE SetcoInsertInRes)
    Q_PROPERTY(bool coRegXp READ GetcoRegXp WRITE SetcoRegXp)
    Q_PROPERTY(bool coRegKv READ GetcoRegKv WRITE SetcoRegKv)
    Q_PROPERTY(bool coRegdP READ GetcoRegdP WRITE SetcoRegdP)
    Q_PROPERTY(bool coRegQ READ GetcoRegQ WRITE SetcoRegQ)
    Q_PROPERTY(bool coPSignalHole READ GetcoPSignalHole WRITE SetcoPSignalHole)
    Q_PROPERTY(bool coGlobal READ GetcoGlobal WRITE SetcoGlobal)
    Q_PROPERTY(bool coAddXp READ GetcoAddXp WRITE SetcoAddXp)
    Q_PROPERTY(bool coXpFKv READ GetcoXpFKv WRITE SetcoXpFKv)
    Q_PROPERTY(bool coXpFQ READ GetcoXpFQ WRITE SetcoXpFQ)
    Q_PROPERTY(bool coSmoothdPReg READ GetcoSmoothdPReg WRITE SetcoSmoothdPReg)
    Q_PROPERTY(bool coSmoothKvReg READ GetcoSmoothKvReg WRITE SetcoSmoothKvReg)
    Q_PROPERTY(bool coCheckQrange READ GetcoCheckQrange WRITE SetcoCheckQrange)
    Q_PROPERTY(bool coValveInRad READ GetcoValveInRad WRITE SetcoValveInRad)
    Q_PROPERTY(bool coUsedInMatSet READ GetcoUsedInMatSet WRITE SetcoUsedInMatSet)
    Q_PROPERTY(bool coDztSet READ GetcoDztSet WRITE SetcoDztSet)
    Q_PROPERTY(bool coUserDztSet READ GetcoUserDztSet WRITE SetcoUserDztSet)
    Q_PROPERTY(bool coDNUp READ GetcoDNUp WRITE SetcoDNUp)
    Q_PROPERTY(bool coSmoothQReg READ GetcoSmoothQReg WRITE SetcoSmoothQReg)
    Q_PROPERTY(bool coAddPTodPStR READ GetcoAddPTodPStR WRITE SetcoAddPTodPStR)
    Q_PROPERTY(bool coXpUnitProcdP READ GetcoXpUnitProcdP WRITE SetcoXpUnitProcdP)
    Q_PROPERTY(bool coDontPutToMatSet READ GetcoDontPutToMatSet WRITE SetcoDontPutToMatSet)
    Q_PROPERTY(bool coFlowmeter READ GetcoFlowmeter WRITE SetcoFlowmeter)
    Q_PROPERTY(bool coWaterSupplyCW READ GetcoWaterSupplyCW WRITE SetcoWaterSupplyCW)
    Q_PROPERTY(bool coWaterSupplyHW READ GetcoWaterSupplyHW WRITE SetcoWaterSupplyHW)
    Q_PROPERTY(bool coWaterSupplyCyr READ GetcoWaterSupplyCyr WRITE SetcoWaterSupplyCyr)
    Q_PROPERTY(bool coFireProtection READ GetcoFireProtection WRITE SetcoFireProtection)
    Q_PROPERTY(bool coGlicolEtyl READ GetcoGlicolEtyl WRITE SetcoGlicolEtyl)
    Q_PROPERTY(bool coGlicolProp READ GetcoGlicolProp WRITE SetcoGlicolProp)
    Q_PROPERTY(bool coOnCUPipeConn READ GetcoOnCUPipeConn WRITE SetcoOnCUPipeConn)
    Q_PROPERTY(bool coBuildInManifold READ GetcoBuildInManifold WRITE SetcoBuildInManifold)
    Q_PROPERTY(bool coIsPM READ GetcoIsPM WRITE SetcoIsPM)
    Q_PROPERTY(bool coIncGalL READ GetcoIncGalL WRITE SetcoIncGalL)
    Q_PROPERTY(bool coZeroGalL READ GetcoZeroGalL WRITE SetcoZeroGalL)
    ZRG_LINES_ITEM()
public:
    TCatDztOrFittItem0();
    ~TCatDztOrFittItem0() override;

    static constexpr quint8 KNoDn = 255;

    // ---- owner pipe: the catalogue pipe whose embedded catalogue holds the item; none elsewhere
    TCatPipeItem *GetOwnerPipe() const;
    TCatItem *GetOwnerItem() const override;
    QString GetPipeSymbol() const override;
    // The owner pipe's full symbol, " > ", the item's symbol; the symbol without owner pipe.
    QString GetSymbolPath() const override;

    // ---- own fields
    qint32 GetD_ConstructionTyp() const { return FD_ConstructionTyp == KNoDn ? UndefInt : FD_ConstructionTyp; }
    void SetD_ConstructionTyp(qint32 value);
    // D_ConstructionTyp when defined; else 1 for the oblique bodies (TypExt 3, 4, 112, 113), else 0.
    qint32 GetConstructionTyp() const override;
    QString GetPictureSymbol() const override { return FPictureSymbol; }
    // Trimmed; stored when it differs.
    void SetPictureSymbol(const QString &value) override;

    // ---- connection ends (1-based)
    virtual quint8 GetConnItemsCount() const { return 0; }
    virtual void SetConnItemsCount(quint8) {}
    virtual qint32 GetConnType(int end) const { return 0; }
    virtual void SetConnType(int end, qint32 code) {}
    qint32 GetConn1Type() const { return GetConnType(1); }
    qint32 GetConn2Type() const { return GetConnType(2); }
    qint32 GetConn3Type() const { return GetConnType(3); }
    qint32 GetConn4Type() const { return GetConnType(4); }
    void SetConn1Type(qint32 code) { SetConnType(1, code); }
    void SetConn2Type(qint32 code) { SetConnType(2, code); }
    void SetConn3Type(qint32 code) { SetConnType(3, code); }
    void SetConn4Type(qint32 code) { SetConnType(4, code); }
    // The size table of an end; end 4 uses end 1's.
    TDnTableKind GetEndTableKind(int end) const;
    // The number of DN indexes of end 1: its table's length (the owner pipe's rows for kind 0).
    int GetConn1DnCount() const;
    // No owner pipe, or end 1 is not of a pipe-diameter kind.
    bool Conn1UsesNominalDn() const override;
    virtual bool IsValidEnd(int end) const { return end == 1; }

    // ---- option words
    virtual quint32 GetOptions() const { return 0; }
    virtual void SetOptions(quint32) {}
    virtual quint32 GetOptions2() const { return 0; }
    virtual void SetOptions2(quint32) {}
    bool HasOption(quint32 bit) const { return GetOptions() & bit; }
    bool HasOption2(quint32 bit) const { return GetOptions2() & bit; }
    void SetOptionBit(quint32 bit, bool on) { SetOptions(on ? GetOptions() | bit : GetOptions() & ~bit); }
    void SetOption2Bit(quint32 bit, bool on) { SetOptions2(on ? GetOptions2() | bit : GetOptions2() & ~bit); }
    bool GetcoCHSupplyAndReturn() const { return (GetOptions() & 3u) == 3u; }
    bool GetcoDNUpAndDown() const { return HasOption(DztOpt::DNDown) && HasOption(DztOpt::DNUp); }
    // Set and no owner pipe.
    bool GetcoGlobal() const;
    void SetcoGlobal(bool on) { SetOptionBit(DztOpt::Global, on); }
#define ZRG_DZT_OPTION(Name, Bit)                                                                                     \
    bool Getco##Name() const { return HasOption(DztOpt::Bit); }                                                      \
    void Setco##Name(bool on) { SetOptionBit(DztOpt::Bit, on); }
#define ZRG_DZT_OPTION2(Name, Bit)                                                                                    \
    bool Getco##Name() const { return HasOption2(DztOpt2::Bit); }                                                    \
    void Setco##Name(bool on) { SetOption2Bit(DztOpt2::Bit, on); }
    ZRG_DZT_OPTION(CHSupply, CHSupply)
    ZRG_DZT_OPTION(CHReturn, CHReturn)
    ZRG_DZT_OPTION(CHSupplyOrReturn, CHSupplyOrReturn)
    ZRG_DZT_OPTION(Reduction, Reduction)
    ZRG_DZT_OPTION(Extension, Extension)
    ZRG_DZT_OPTION(PSignal, PSignal)
    ZRG_DZT_OPTION(DNDown, DNDown)
    ZRG_DZT_OPTION(AddPTodPStS, AddPTodPStS)
    ZRG_DZT_OPTION(NeedMatInfo, NeedMatInfo)
    ZRG_DZT_OPTION(InsertInRes, InsertInRes)
    ZRG_DZT_OPTION(RegXp, RegXp)
    ZRG_DZT_OPTION(RegKv, RegKv)
    ZRG_DZT_OPTION(RegdP, RegdP)
    ZRG_DZT_OPTION(RegQ, RegQ)
    ZRG_DZT_OPTION(PSignalHole, PSignalHole)
    ZRG_DZT_OPTION(AddXp, AddXp)
    ZRG_DZT_OPTION(XpFKv, XpFKv)
    ZRG_DZT_OPTION(XpFQ, XpFQ)
    ZRG_DZT_OPTION(SmoothdPReg, SmoothdPReg)
    ZRG_DZT_OPTION(SmoothKvReg, SmoothKvReg)
    ZRG_DZT_OPTION(CheckQrange, CheckQrange)
    ZRG_DZT_OPTION(ValveInRad, ValveInRad)
    ZRG_DZT_OPTION(UsedInMatSet, UsedInMatSet)
    ZRG_DZT_OPTION(DztSet, DztSet)
    ZRG_DZT_OPTION(UserDztSet, UserDztSet)
    ZRG_DZT_OPTION(DNUp, DNUp)
    ZRG_DZT_OPTION(SmoothQReg, SmoothQReg)
    ZRG_DZT_OPTION(AddPTodPStR, AddPTodPStR)
    ZRG_DZT_OPTION(XpUnitProcdP, XpUnitProcdP)
    ZRG_DZT_OPTION(DontPutToMatSet, DontPutToMatSet)
    ZRG_DZT_OPTION(Flowmeter, Flowmeter)
    ZRG_DZT_OPTION2(WaterSupplyCW, WaterSupplyCW)
    ZRG_DZT_OPTION2(WaterSupplyHW, WaterSupplyHW)
    ZRG_DZT_OPTION2(WaterSupplyCyr, WaterSupplyCyr)
    ZRG_DZT_OPTION2(FireProtection, FireProtection)
    ZRG_DZT_OPTION2(GlicolEtyl, GlicolEtyl)
    ZRG_DZT_OPTION2(GlicolProp, GlicolProp)
    ZRG_DZT_OPTION2(OnCUPipeConn, OnCUPipeConn)
    ZRG_DZT_OPTION2(BuildInManifold, BuildInManifold)
    ZRG_DZT_OPTION2(IsPM, IsPM)
    ZRG_DZT_OPTION2(IncGalL, IncGalL)
    ZRG_DZT_OPTION2(ZeroGalL, ZeroGalL)
#undef ZRG_DZT_OPTION
#undef ZRG_DZT_OPTION2

    // ---- material, limits, related symbols (empty or undefined here)
    virtual QString GetMaterial() const { return {}; }
    virtual void SetMaterial(const QString &) {}
    virtual qint32 GetTRmax() const { return UndefInt; }
    virtual void SetTRmax(qint32) {}
    virtual qint32 GetTmax() const { return UndefInt; }
    virtual void SetTmax(qint32) {}
    virtual qint32 GetTRmin() const { return UndefInt; }
    virtual void SetTRmin(qint32) {}
    virtual qint32 GetTmin() const { return UndefInt; }
    virtual void SetTmin(qint32) {}
    virtual double GetPRmax() const { return UndefReal; }
    virtual void SetPRmax(double) {}
    virtual double GetPmax() const { return UndefReal; }
    virtual void SetPmax(double) {}
    virtual QString GetSRSymbol() const { return {}; }
    virtual void SetSRSymbol(const QString &) {}
    // The symbols of the symmetric elements; empty here.
    virtual QStringList GetSRSymbols() const { return {}; }
    virtual QString GetMatSetSymbol() const { return {}; }
    virtual void SetMatSetSymbol(const QString &) {}
    virtual TCatItem *GetSRItem() const { return nullptr; }
    TCatItem *GetMatSetItem() const override { return nullptr; }
    virtual QString GetPrefConnSymbol() const { return {}; }
    virtual void SetPrefConnSymbol(const QString &) {}
    virtual TCatItem *GetPrefConnDztCatItem() const { return nullptr; }
    virtual void SetPrefConnDztCatItem(TCatItem *) {}
    // The connection element of PrefConnSymbol: among the given pipe's (else the owner pipe's)
    // connection elements, else in the fittings module's; none for an empty symbol.
    TCatItem *FindPrefConnItem(TCatPipeItem *pipe) const;

    // ---- additional fittings (none here)
    virtual TObjectCollection *GetAddFittItems() const { return nullptr; }
    int GetAddFittCount() const;
    TAddFittItem *GetAddFittItem(int index) const;
    // Gives every additional fitting its back link to this item.
    virtual void LinkAddFittItems();
    // At the index (appended at or beyond the end), with its back link; nothing without a list
    // (the item is freed then).
    void InsertAddFittItem(int index, TAddFittItem *item);
    void DeleteAddFittItem(int index);
    // Symbol and display symbol of the first additional fitting whose item is a thermostatic head
    // or actuator (types 189, 190); empty when none.
    QString GetDefaultThermostaticHeadOrActuatorSymbol() const;
    QString GetDefaultThermostaticHeadOrActuatorDisplaySymbol() const;

    // ---- DN sets and sizes
    virtual int GetDnCount() const { return 0; }
    virtual quint32 GetDnSet() const { return 0; }
    // All DNs with coDNUpAndDown; with coDNUp the DN set widened down to index 0 (empty: all 32);
    // else the DN set.
    virtual quint32 GetAllowedDnSet() const;
    virtual quint8 DnRowToPipeDnIndex(quint8 dn) const { return dn; }
    virtual quint8 DnRowToPipeDnIndexEnd2(quint8 dn) const { return dn; }
    virtual double GetQmaxForDn(quint8) const { return UndefReal; }
    virtual double GetPminForDn(quint8) const { return UndefReal; }
    virtual double GetPmaxForDn(quint8) const { return GetPRmax(); }
    virtual double GetPRegValue1(quint8) const { return UndefReal; }
    virtual double GetPRegValue2(quint8) const { return UndefReal; }
    virtual QString GetConnSymbolForDn(quint8 dn1, quint8 dn2, quint8 dn3) const { return GetPrefConnSymbol(); }
    virtual quint32 GetConnDnSet(quint8 dn1, quint8 dn2) const { return 0; }
    virtual quint32 GetDnSetFor(quint8 dn1, quint8 dn2) const { return GetDnSet(); }
    virtual quint32 DnSetOf(quint8 dn, quint8 dn2 = KNoDn) const { return dn < 32 ? 1u << dn : 0u; }
    virtual quint32 GetDnSet3(quint8 dn3, quint8 dn1) const { return 0; }
    // The size of end 1 at a DN index; undefined for 255 or an index outside the DN set.
    virtual qint32 GetConn1Size(quint8 dn) const;
    virtual qint32 GetConn1SizeAny(quint8 dn) const;
    virtual qint32 GetConn2Size(quint8 dn) const;
    virtual qint32 GetConn3Size(quint8 dn) const;
    virtual qint32 GetSizeForDn(quint8 dn) const { return dn == KNoDn ? UndefInt : GetConn3Size(dn); }
    // The DN text of end 1 ("M" before metric sizes).
    virtual QString GetDnRangeText(quint8 dn) const;
    virtual QString GetCatSymbolForDn(quint8 dn1, quint8 dn2, quint8 dn3) const { return {}; }
    virtual double GetPriceForDn(quint8 dn1, quint8 dn2, quint8 dn3) const { return UndefReal; }
    virtual qint32 GetPriceCurrencyForDn(quint8 dn1, quint8 dn2, quint8 dn3) const { return UndefInt; }
    virtual double GetPiecesInPackageForDn(quint8 dn1, quint8 dn2, quint8 dn3) const { return 1.0; }
    quint8 NearestDnDown(quint8 dn) const override { return dn; }
    virtual quint8 ChooseDn(TCustomDatDztItem *item, quint8 dn, double q) const { return dn; }
    virtual quint8 NearestDnUp(quint8 dn) const { return dn; }
    virtual quint8 AdjustDn(quint8 dn) const { return dn; }
    virtual quint8 SmallestDnIndex(quint8 dn, quint8 flag) const { return KNoDn; }
    // The DN text of the placed item's stored DN index by end 1's table.
    virtual QString GetDatDnText(const TCustomDatDztItem *item, bool flag) const;
    // The undefined integer when the end has no type; else (type << 16) | the size at the DN
    // (0xFFFF for an undefined or negative size).
    virtual qint32 GetConnDescriptor(int end, quint8 dn) const;
    // The DN index of a size (255 when none) in an end's table.
    quint8 DnIndexOfSize(int end, qint32 size) const;
    quint8 DnIndexOfSizeText(int end, const QString &text) const;
    // The DN row at an index; none here (the DN-row valves have them).
    virtual TDztDNItem0 *GetDnRowAt(quint8 dn) const { return nullptr; }

    // ---- hydraulics
    virtual double GetKv(quint8 dn, double q = UndefReal) const { return UndefReal; }
    virtual double GetQmin(quint8 dn, qint32 selector) const { return UndefReal; }
    virtual double GetQmax(quint8 dn, const TCustomDatDztItem *item) const { return UndefReal; }
    virtual double GetKvmin(quint8) const { return UndefReal; }
    virtual double GetKvmax(quint8) const { return UndefReal; }
    virtual double GetMaxRatedFlow() const { return UndefReal; }
    // The pressure difference (Pa) a controller holds for the placed item; undefined here.
    virtual double GetControlledDp(const TCustomDatDztItem *item) const { return UndefReal; }
    // Conversions between kv (m3/h) and the loss coefficient at the inner diameter of a DN: the
    // owner pipe's own for pipe-row ends; else by the nominal (or copper) bore.
    double KvToZeta(quint8 dn, double kv) const;
    double ZetaToKv(quint8 dn, double zeta) const;
    double ZetaForDn(quint8 dn) const;
    // dp at a DN (the nearest DN down when the DN is not in the set) for a flow.
    virtual double PressureDropForFlow(quint8 dn, quint8 ignored, TCustomDatDztItem *item, double q) const;
    // dp in a position: 1e10 for a type-92 item in position 2 (closed); else PressureDropForFlow.
    virtual double PressureDropAt(quint8 dn, qint32 position, qint32 ignored, TCustomDatDztItem *item, quint8 second,
                                  double q) const;
    double PressureDropAt2(quint8 dn, qint32 position, TCustomDatDztItem *item, quint8 second, double q) const
    {
        return PressureDropAt(dn, position, 0, item, second, q);
    }
    // The pressure drop the item takes in a position when asked to take dp (the DN fixed or free):
    // PressureDropAt here; valves with presets and series answer what they can take.
    virtual double PressureDropToTake(quint8 dn, qint32 position, TCustomDatDztItem *item, bool dnFixed, double q,
                                      double dp) const
    {
        return PressureDropAt(dn, position, 0, item, 0, q);
    }
    // The pressure drop the item can add in a position: 0 when the placed item's partner
    // controller is part of a pump module (result flag 1).
    double ExtraPressureDrop(quint8 dn, qint32 position, TCustomDatDztItem *item, quint8 second, double q) const;
    // The placed item's R_KvPrim when defined, else CalcKvForDatItem.
    virtual double GetKvForDatItem(TCustomDatDztItem *item, double q = UndefReal) const;
    // The straight passage of tees and crosses on large-bore runs by their flow share; else the kv
    // at the placed item's effective DN.
    virtual double CalcKvForDatItem(TCustomDatDztItem *item, double q = UndefReal) const;
    // Sizes a placed item against the excess pressure difference (Pa) left in its circuit; see
    // the source. Mode 2 with a positive excess sizes types 60 and 61; the direction flag chooses
    // the DN search upwards from index 0.
    virtual TCatDztOrFittItem0 *SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                            bool direction);
    virtual bool IsSpecialKind() const { return false; }
    virtual double GetSpecialValue() const { return UndefReal; }
    // A differential-pressure controller: the excess (Pa) it leaves on the placed item, and the set
    // value it takes for a required pressure difference (Pa) at a flow; 0 here.
    virtual double GetDpContrValue1(TCustomDatDztItem *item) const { return 0; }
    virtual double GetDpContrValue2(TCustomDatDztItem *item, double dp, double q) { return 0; }
    virtual qint32 GetExtraCount() const { return 0; }
    virtual TCatDztOrFittItem0 *GetMember(int index) { return this; }
    virtual double GetWeightForDn(quint8) const { return UndefReal; }
    virtual double GetCapacityForDn(quint8) const { return UndefReal; }
    // The item for a side (1 supply, 2 return) and a result code; the item itself and false here.
    virtual TCatDztOrFittItem0 *GetSideVariant(int side, qint32 &code) { code = 0; return this; }
    virtual bool CheckDatItem(TCustomDatDztItem *item, bool report) { return true; }
    virtual bool CheckDatItem2(TCustomDatDztItem *item, bool report) { return true; }
    // Kinds the sizing and the partner link tell apart: the balancing valve with presets and the
    // differential-pressure controller.
    virtual bool IsPresetKvValve() const { return false; }
    virtual bool IsDpController() const { return false; }

    // ---- checks of an end's size (flags bit 0: report). A failure records message 67741 with
    // the size in the last check result unless a result is pending, and shows it when asked.
    virtual bool CheckConn1Dn(double size, quint8 flags, bool show) const;
    virtual bool CheckConn2Dn(double size, quint8 dn1, quint8 flags, bool show) const;
    virtual bool CheckConn3Dn(double size, quint8 dn1, quint8 flags, bool show) const;
    virtual bool CheckConn4Dn(double size, quint8 flags, bool show) const;
    // A blank text, or a valid size of the end's table; else message 67741 with the text.
    bool CheckSizeText(int end, const QString &text, bool show) const;

    // ---- look-ups of DNs for the catalogue editor
    // "Standard dn" and "Auswahl dn" rows when asked, then one row per DN of the set with a size.
    void FillDnLookUp(TLookUp &lookUp, bool withStandard, bool withChoose) const;
    // The sizes of end 2 (end 3) for a DN of end 1 (of end 3 and end 1); error box 67660 with the
    // symbol and nothing filled when that DN is 255.
    void FillDn2LookUp(TLookUp &lookUp, quint8 dn1, bool withChoose) const;
    void FillDn3LookUp(TLookUp &lookUp, quint8 dn1, quint8 dn3, bool withChoose) const;

    // ---- what the catalogue pipe asks
    double GetKvAtDn(quint8 dn) const override { return GetKv(dn); }
    bool IsFittingDnItem() const override { return false; }
    // ---- what the diameter selection of pipe runs asks
    bool ChecksFlowRanges() const override { return GetcoCheckQrange(); }
    bool SelectsDnDownwards() const override { return GetcoDNDown(); }
    qint32 ChooseDnIndexForFlow(qint32 index, double flowM3h) const override;
    qint32 DnIndexFor(qint32 index) const override;
    qint32 IndexOfSizeGroup(qint32 sizeGroupIndex) const override;

    // ---- catalogue item behaviour
    bool IsSelectable() const override;
    bool GetAddToMat() const override;
    void GetCatNumberCaption(qint32 kind, QString &caption) const override { caption.clear(); }
    qint32 GetLineCount() const override { return 0; }
    qint32 GetMaxSymbolLength() const override { return 20; }
    qint32 GetSubItemCount() const override { return GetDnCount(); }
    // Then coGlobal set exactly without owner pipe, coRegKv for valves with presets, and the
    // trailing ends without a type dropped.
    void Compact() override;
    // The extended type is kept only when it is 10009, 11007 or 11009.
    void Load(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

    // Records message 67741 for a size text unless a result is pending.
    bool FailEndCheck(const QString &sizeText, quint8 flags, bool show) const;

private:
    qint32 SizeOfKind(TDnTableKind kind, quint8 dn) const;
    quint8 IndexOfKind(TDnTableKind kind, qint32 size) const;
    bool CheckEnd(TDnTableKind kind, double size, quint32 set, quint8 flags, bool show) const;
    // The inner diameter (m) for the kv conversions of end 1.
    double BoreOfDn(quint8 dn) const;

    QString FPictureSymbol;
    quint8 FD_ConstructionTyp = KNoDn;
};
