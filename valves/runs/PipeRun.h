#pragma once
// Pipe runs: one section of the installation's network between two junctions, with its project
// pipe type, entered or automatic DN, length, insulation, branch and bend kinds and the valves and
// fittings on it (TDatDztItemsCollection, made by InitCalcData). The calculation sums the
// elements' kv with the loss at a change of section against the predecessor (GetC_KvPrim), works
// out the pressure drop (CalcPressureDrop) and chooses the smallest diameter that keeps the unit
// loss and the velocity within the pipe type's limits (SelectDn).
//
// Runs live in valves because they carry valve elements; they derive from TDatDnInstItem.
//
// What the calculation cannot work out it leaves undefined and reports with a numbered message on
// the run, never silently: an element without a usable kv (C_KvPrim undefined), a failed pressure
// drop (R_dPPrim undefined), a catalogue insulation whose efficiency is not computable (efficiency
// undefined), a run with neither an entered nor a drawn length.
//
// Project file (after the TDatDnInstItem part): insulation symbol, thickness text, length text
// (strings), branch kind, bend kind (bytes, 255 = none). Result form (after the TCustomDatDnInstItem
// result part): DN prefix, insulated (byte), insulation symbol, insulation Di, thickness, efficiency,
// an empty string, the reserved result, the element count, L, R, zeta. A one-pipe bypass run then
// writes six reference numbers (links 2, 6, 1, 4, 5, 3; -1 for a missing link).
#include "lib/numbers/UndefinedValues.h"
#include "project/items/DatDnInstItem.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TCatInsulItem;
class TCatPipeItem;
class TFittItems;
class TDatPipeType;
class TDatDztItemsCollection;
class TDatDztOnPipeCommon;

class TDatPipeCustom : public TDatDnInstItem {
    Q_GADGET
    Q_PROPERTY(qint32 PipeType READ GetPipeTypeIndex)
    Q_PROPERTY(qint32 TypExt READ GetTypExt WRITE SetTypExt)
    Q_PROPERTY(QString DNPrefix READ GetDNPrefix)
    Q_PROPERTY(double D_L READ GetD_L WRITE SetD_L)
    Q_PROPERTY(QString D_ForL READ GetD_ForL WRITE SetD_ForL)
    Q_PROPERTY(double L READ GetL)
    Q_PROPERTY(double H READ GetH)
    Q_PROPERTY(qint32 D_TypOdg READ GetD_TypOdg WRITE SetD_TypOdg)
    Q_PROPERTY(qint32 TypOdg READ GetD_TypOdg)
    Q_PROPERTY(qint32 D_TypKol READ GetD_TypKol WRITE SetD_TypKol)
    Q_PROPERTY(qint32 TypKol READ GetTypKol)
    Q_PROPERTY(qint32 C_TypAddKol READ GetC_TypAddKol WRITE SetC_TypAddKol)
    Q_PROPERTY(QString D_InsulationDisplaySymbol READ GetD_InsulationDisplaySymbol WRITE SetD_InsulationDisplaySymbol)
    Q_PROPERTY(QString InsulationDisplaySymbol READ GetInsulationDisplaySymbol)
    Q_PROPERTY(QString D_ForGInsmm READ GetD_ForGInsmm WRITE SetD_ForGInsmm)
    Q_PROPERTY(double D_GInsmm READ GetD_GInsmm WRITE SetD_GInsmm)
    Q_PROPERTY(double DIns MEMBER FDIns)
    ZRG_LINES_ITEM()
public:
    // Option bits of the run.
    static constexpr int KOptContraction = 30;
    static constexpr int KOptExpansion = 31;
    static constexpr int KOptManifold = 35;
    static constexpr int KOptFullyInsulated = 37;
    static constexpr int KOptCopperJoint = 24;
    static constexpr int KOptFittingsListed = 39;
    // kv of a run without local resistance, m3/h.
    static constexpr double KNoResistanceKv = 1000000;
    static constexpr quint8 KNone = 255;

    // Messages (high word: level).
    static constexpr qint32 KMsgUnknownSymbol = 460122;
    static constexpr qint32 KMsgNotOnReturn = 460123;
    static constexpr qint32 KMsgNotOnSupply = 460124;
    static constexpr qint32 KMsgDnNotAllowed = 460125;
    static constexpr qint32 KMsgNoDnChoice = 460182;
    static constexpr qint32 KMsgInsulationNotComputable = 460183;
    static constexpr qint32 KMsgPressureDropFailed = 460184;
    static constexpr qint32 KMsgElementWithoutKv = 460185;
    static constexpr qint32 KMsgNoLength = 460186;
    static constexpr qint32 KMsgJunctionFailed = 460188;
    // Bit of the flag word that keeps the fixed pipe types (16, 17) on the run.
    static constexpr qint32 KFlagKeepFixedPipeType = 0x80;

    TDatPipeCustom();
    // Valves still linked to the run lose that link.
    ~TDatPipeCustom() override;

    std::weak_ptr<TCustomDatInstItem *> Token() const { return AliveToken(); }

    // ---- entered values
    double GetD_L() const { return FD_L; }
    // Sets the text too.
    void SetD_L(double value);
    QString GetD_ForL() const { return FD_ForL; }
    // The text; a number sets D_L, anything else leaves it undefined.
    void SetD_ForL(const QString &value);
    // D_L when defined, else the drawn length; undefined when neither exists.
    double GetL() const;
    double GetH() const { return 0; }
    // The drawn length in metres (the drawing's length in cm / 100), undefined when not drawn.
    double GetDrawnLength() const;
    qint32 GetD_TypOdg() const { return ByteToInt(FD_TypOdg); }
    void SetD_TypOdg(qint32 value) { FD_TypOdg = value < 0 ? KNone : IntToByte(value); }
    qint32 GetD_TypKol() const { return ByteToInt(FD_TypKol); }
    void SetD_TypKol(qint32 value) { FD_TypKol = value < 0 ? KNone : IntToByte(value); }
    qint32 GetTypKol() const { return FD_TypKol == KNone ? 0 : FD_TypKol; }
    qint32 GetC_TypAddKol() const { return FC_TypAddKol == KNone ? 0 : FC_TypAddKol; }
    void SetC_TypAddKol(qint32 value) { FC_TypAddKol = value < 0 ? KNone : IntToByte(value); }
    QString GetD_InsulationDisplaySymbol() const { return FD_InsulationDisplaySymbol; }
    void SetD_InsulationDisplaySymbol(const QString &value);
    QString GetD_ForGInsmm() const { return FD_ForGInsmm; }
    void SetD_ForGInsmm(const QString &value);
    double GetD_GInsmm() const { return FD_GInsmm; }
    void SetD_GInsmm(double value) { FD_GInsmm = value; }

    // ---- pipe type
    qint32 GetPipeTypeIndex() const { return GetOwnPipeTypeIndex(); }
    TDatPipeType *GetDatPipeType() const;
    // The catalogue pipe of the result pipe type.
    TCatPipeItem *GetCalcCatPipe() const;
    QString GetDNPrefix() const;
    QString GetDisplaySymbol() const override;
    qint32 GetState() const override;
    bool IsPipeRun() const override { return true; }
    // The own remarks; when blank, those of the pipe type's row at the run's diameter (the result
    // row while the project is checked, else the entered DN's row).
    QString GetRemarks() const override;
    // Prices of the pipe type's row at the result diameter: its currency (undefined without row),
    // its pieces per package (else the stored value), the stored price when defined, else its price.
    qint32 GetR_PriceCurrency() const override;
    double GetR_PiecesInPackage() const override;
    // The catalogue pipe of the entered pipe type.
    TCatItem *GetLinkedCatItem() const override;
    // The fittings that catalogue pipe offers ("KOLANO CU", "KOLANO45", "KOLANO90", "ŁUK45",
    // "ŁUK90"); false without one.
    bool HasCopperElbow() const;
    bool HasElbow45() const;
    bool HasElbow90() const;
    bool HasBend45() const;
    bool HasBend90() const;
    double GetR_ItemPrice() const override;
    // Roughness and longest coil of the pipe type's row at the result DN; deposit at the
    // calculation DN.
    double GetResultDnK() const;
    double GetResultDnLOPMax() const;
    double GetCalcDnGK() const;
    bool IsVerticalRun() const;
    // The predecessor when it is a pipe run.
    TDatPipeCustom *GetPrevPipe() const;
    // Inner diameter of the calculation row is at least 0.1 m.
    bool IsLargeBore() const;

    // ---- insulation
    // The entered symbol, else the pipe type's (of the entered DN row when there is one).
    QString GetInsulationDisplaySymbol() const;
    bool IsInsulated() const;
    double GetInsulationEfficiency() const { return FResultEfficiency; }
    // The result insulation's display symbol, else the effective symbol.
    QString GetInsulationSymbol() const;
    // Inner diameter of the insulation (m, 3 decimals): the pipe's outer diameter for a run
    // insulated without row-based catalogue insulation; the row's inner diameter (else the pipe's
    // outer one) with one; undefined while no row is chosen or without result diameter.
    double GetInsulationDi() const;
    // Sum of the defined layer thicknesses of the chosen row; undefined without row.
    double GetInsulationThickness() const;
    // The insulation item CalcInsulation fixed; none when none.
    TCatInsulItem *GetResultInsulation() const;
    // Efficiency of the insulation; a catalogue insulation leaves it undefined with message 460183.
    void CalcInsulation();

    // ---- elements
    TDatDztItemsCollection *GetValves() const { return FValves.get(); }
    int GetValveCount() const;
    TDatDztOnPipeCommon *GetValve(int index) const;
    bool AddValve(TDatDztOnPipeCommon *element, int index = -1);
    // Makes an element for the symbol (trimmed, upper case) when Element is none; on failure the
    // element made here is freed and Element set to none.
    bool AddValveBySymbol(const QString &symbol, TDatDztOnPipeCommon *&element, int index = -1);
    bool TryAddValveBySymbol(const QString &symbol, int index = -1);
    bool AddImposedValve(TDatDztOnPipeCommon *element, int index = -1);
    bool AddCatalogueValve(TDatDztOnPipeCommon *element, int index = -1);

    // ---- calculation
    // Combined kv (m3/h) of the elements and of a change of section against the predecessor;
    // 1,000,000 without resistance; undefined (with message 460185) when an element's kv is
    // undefined or not positive.
    double GetC_KvPrim() const;
    // R_dPPrim from the friction and the local resistance; undefined (with message 460184) when
    // it cannot be computed.
    double CalcPressureDrop();
    qint32 GetAllowedDnMask() const override;
    void SelectDn();
    // Velocity, unit loss and zeta at the result row.
    void CalcResults();
    // Calls the action for each element that is no three- or four-way valve with actuator, whose
    // catalogue item is not for material sets and shares a bit with the mask (-1 takes all).
    void ForEachValve(quint32 mask, const std::function<void(TDatDztOnPipeCommon *)> &action) const;
    // The pressure-signal element for a target item along the run and its single successors
    // (type 39, else coPSignal, else by option) and the pressure drop up to it (Pa).
    TDatDztOnPipeCommon *FindRegulatingValve(const TCustomDatInstItem *target, double &dP) const;
    // The first element sharing a bit with the mask, and the pressure drop of the run's
    // resistances before it (Pa).
    TDatDztOnPipeCommon *FindValveByOption(quint32 mask, double &dP) const;
    // Counts the elements of the given types (thermostatic or actuated valves of a built-in
    // manifold skipped); beyond the limit each further one is reported with MessageId. Answers the
    // last element counted within the limit.
    TDatDztOnPipeCommon *CountValvesOfTypes(const QList<qint32> &types, qint32 &count, qint32 &lastRef, qint32 messageId,
                                            qint32 limit) const;
    // Fixed pipe types dropped (unless kept by the flag word), links updated, the entered DN taken.
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    // Velocity, unit loss and zeta at the result row; a run hidden by an owner passes.
    bool CheckResults(bool &ok, TCheckCounts &counts) override;
    // The run under its display symbol, its insulation, and with the full fitting list its
    // fittings.
    void CollectMaterials() override;
    // The listed fittings into the fittings materials of the run's pipe.
    void CollectMaterials2() override;
    // The fittings of the run's elements, of the joint to its successor or of the node where it
    // divides, and of its manifolds, into the run's fittings list.
    void BuildMaterialFittings();
    TFittItems *GetFittings() const { return FFittings.get(); }
    // The fittings and marks of the last material collection dropped, so that the next one lists
    // them anew.
    void ForgetMaterialFittings();
    double GetResultR() const { return FResultR; }
    double GetResultZeta() const { return FResultZeta; }
    double GetR_Mass() const override;
    double GetR_VPrim() const override;
    bool CountsInMaterials() const;
    bool IncludeInMaterials() const override;

    // ---- network scratch values
    double GetScratchReal(int index) const override;
    void SetScratchReal(int index, double value) override;
    qint32 GetScratchInt() const override { return FScratchInt; }
    void SetScratchInt(qint32 value) override { FScratchInt = value; }

    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    void ResetResults() override;
    void InitCalcData() override;
    void FreeCalcData() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // Writes a message on the run: its position key as %I, then the arguments.
    void Report(qint32 msgId, const QVariantList &args = {}) const;

private:
    void ClearValveLinks();
    // S of 1/kv^2 of the transition losses that GetC_KvPrim counted.
    double TransitionResistance() const;
    void ListElementFitting(TDatDztOnPipeCommon *element, TDatPipeCustom *next);
    void ListJunctionFittings();
    // The manifold bodies where the run divides into runs carrying house manifolds (sorted by
    // diameter): outlets joined run by run, a new body when one is full.
    void ListManifoldFittings(std::vector<TDatPipeCustom *> runs);

    double FD_L = UndefRealValue;
    QString FD_ForL;
    quint8 FD_TypOdg = KNone;
    quint8 FD_TypKol = KNone;
    quint8 FC_TypAddKol = KNone;
    QString FD_InsulationDisplaySymbol;
    QString FD_ForGInsmm;
    double FD_GInsmm = UndefRealValue;
    double FDIns = UndefRealValue;
    double FResultZeta = UndefRealValue;
    double FHeatLoss = UndefRealValue;
    double FResultR = UndefRealValue;
    qint32 FInsulationRow = UndefIntValue;
    double FResultEfficiency = UndefRealValue;
    qint32 FScratchInt = 0;
    std::array<double, KScratchRealCount> FScratch{};
    std::unique_ptr<TDatDztItemsCollection> FValves;
    qint32 FAllowedDnMask = 0;
    double FReservedResult = UndefRealValue;
    // The result insulation by display symbol (catalogue items are looked up, not kept).
    QString FResultInsulation;
    std::unique_ptr<TFittItems> FFittings;
};

// The pipe run of the project files (code 802).
class TDatPipe : public TDatPipeCustom {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatPipe();
    ~TDatPipe() override;
};

// The bypass run of a one-pipe installation (code 826): six links to installation items, written
// into the results file only.
class TDatOnePipeByPassPipe : public TDatPipe {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatOnePipeByPassPipe();
    ~TDatOnePipeByPassPipe() override;
    // Links 1 to 6.
    void SetLink(int number, TCustomDatInstItem *item);
    TCustomDatInstItem *GetLink(int number) const;
    void StoreAsResult(TObjectStream &stream) override;

private:
    std::array<std::weak_ptr<TCustomDatInstItem *>, 6> FLinks;
};
