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
#include "project/DatDnInstItem.h"

#include <array>
#include <memory>

class TCatPipeItem;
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
