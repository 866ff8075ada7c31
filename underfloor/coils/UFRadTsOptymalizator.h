#pragma once
// The supply-temperature optimiser of underfloor coils. For one coil and a given supply
// temperature it finds the pipe spacing of the occupied (main) zone T, of the peripheral zone Tp
// and the water temperature drop dT (and, in the area search, the part of the floor area the coil
// covers) so that the coil delivers its required output without exceeding the EN 1264 limit heat
// flux, its longest coil and its permitted pressure drop.
//
// The searches nest: area bisection (OptimiseCoilArea) > main spacing scan
// (OptimiseCoilMainSpacing) > peripheral spacing scan (OptimiseCoilSpacing) > σ bisection
// (OptimiseCoilTemperature) > one candidate (EvaluateCandidate, one construction calculation per
// zone, scored by CandidateScore). Candidates of a scan are compared by a TCriterionObject: a
// lower score wins, scores within 0.1 are a tie won by the smaller σ.
//
// The σ search resets only the zone coefficients of the EN 1264 state and runs the construction
// calculation with its cache; the construction's own coefficients are reset once per coil by the
// caller (SelectUFCoil).
//
// A design needs a positive temperature drop: when the supply temperature leaves no room for one
// (Ts − θi − dTEndMin ≤ 0) the coil gets code 255, dT undefined and no output.
//
// The item reads three context values from the optimiser data module (DMUFRadTsOpt): the common
// supply temperature Ts, the floor-temperature variant and the test construction used when the
// item has none. Without that module the item computes nothing.
#include "lib/items/LinesItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "underfloor/constructions/UFConstructionCalc.h"

#include <functional>
#include <memory>

class TObjectCollection;
class TProjectPipe;
struct TUFRadBinding;

// Parameters of one search.
struct TUFRadTsOptParams {
    double dTmin = 5;              // lower end of the σ search, K
    double dTmax = 15;             // upper end of the σ search, K
    double dTdes = 10;             // design drop shown by the data module, K
    double dTEndMin = 5;           // the return stays at least this far above the room, K
    double dPmax = 1e9;            // shown by the data module; the searches use the item's own
    double TfmaxTolerance = 0.05;  // kept, not read
    double QgTolerance = 0;        // tolerance of QgFulfilled
    double QreqUpTolerance = 0.1;  // relative excess still counted as met
    double QreqDownTolerance = -0.01; // relative shortfall still counted as met
    bool ConsiderQreqWhenFindingTsmax = true;          // kept, not read
    bool ChangeTanddTWhenUpdatingAfterTsChange = true; // the group run optimises only when set
    bool DontFindTsmaxAndTsminForEachRadiator = true;  // kept, not read
    qint32 Algorithm = 0;          // 0..3, shown only
};

// The outcome of a search: status code (0 met, 1 too little, 2 too much, 255 no value), score and
// the limit flags of the two zones (true: the heat flux stays within its limit).
struct TUFRadSearchResult {
    qint32 Code = 255;
    double Score = 1.79e308;
    bool MainFlag = false;
    bool PeripheralFlag = false;
};

// One coil as the optimiser sees it (registration code 820), with its cached results. A cached
// value is undefined until computed; its property computes a missing one on reading.
class TUFRadOptymalizatorItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(qint32 CanDivide READ GetCanDivide WRITE SetCanDivide)
    Q_PROPERTY(double Titop READ GetTitop WRITE SetTitop)
    Q_PROPERTY(double Tibottom READ GetTibottom WRITE SetTibottom)
    Q_PROPERTY(double dT READ GetdT WRITE SetdT)
    Q_PROPERTY(double Qreq READ GetQreq WRITE SetQreq)
    Q_PROPERTY(double QreqPeripheral READ GetQreqPeripheral WRITE SetQreqPeripheral)
    Q_PROPERTY(double A READ GetA WRITE SetA)
    Q_PROPERTY(double Ap READ GetAp WRITE SetAp)
    Q_PROPERTY(double Abasic READ GetAbasic)
    Q_PROPERTY(double T READ GetT WRITE SetT)
    Q_PROPERTY(double Tp READ GetTp WRITE SetTp)
    Q_PROPERTY(double LConn READ GetLConn WRITE SetLConn)
    Q_PROPERTY(double L READ GetL)
    Q_PROPERTY(double Lmax READ GetLmax)
    Q_PROPERTY(double dP READ GetdP)
    Q_PROPERTY(double M READ GetM)
    Q_PROPERTY(double Qr READ GetQr)
    Q_PROPERTY(double QrBottom READ GetQrBottom)
    Q_PROPERTY(double Tf READ GetTf)
    Q_PROPERTY(double Tfp READ GetTfp)
    Q_PROPERTY(double Tfextr READ GetTfextr)
    Q_PROPERTY(double Tfpextr READ GetTfpextr)
    Q_PROPERTY(double Tfmax READ GetTfmax)
    Q_PROPERTY(double Tfpmax READ GetTfpmax)
    Q_PROPERTY(double QreqIntensity READ GetQreqIntensity)
    Q_PROPERTY(double QrIntensity READ GetQrIntensity)
    Q_PROPERTY(double QrpIntensity READ GetQrpIntensity)
    Q_PROPERTY(double QrBottomIntensity READ GetQrBottomIntensity)
    Q_PROPERTY(double QrpBottomIntensity READ GetQrpBottomIntensity)
    Q_PROPERTY(double QgIntensity READ GetQgIntensity)
    Q_PROPERTY(double QgpIntensity READ GetQgpIntensity)
    Q_PROPERTY(double FloorCoveringResistance READ GetFloorCoveringResistance WRITE SetFloorCoveringResistance)
    Q_PROPERTY(qint32 Location READ GetLocation WRITE SetLocation)
    Q_PROPERTY(qint32 FloorCovering READ GetFloorCovering WRITE SetFloorCovering)
    Q_PROPERTY(bool ACoverAll READ GetACoverAll WRITE SetACoverAll)
    Q_PROPERTY(bool AbCoverAll READ GetAbCoverAll WRITE SetAbCoverAll)
    Q_PROPERTY(qint32 Dn READ GetDn WRITE SetDn)
    Q_PROPERTY(qint32 DnIndex READ GetDnIndex)
    Q_PROPERTY(double dPmax READ GetdPmax WRITE SetdPmax)
    Q_PROPERTY(qint32 PowerSuccess READ GetPowerSuccess)
    Q_PROPERTY(qint32 QgFulfilled READ GetQgFulfilled)
    Q_PROPERTY(qint32 LmaxFulfilled READ GetLmaxFulfilled)
    Q_PROPERTY(double Tmin READ GetTmin)
    Q_PROPERTY(double Tmax READ GetTmax)
    Q_PROPERTY(double Tstep READ GetTstep)
    Q_PROPERTY(double TsmaxSys READ GetTsmaxSys)
    Q_PROPERTY(qint32 DnMin READ GetDnMin)
    Q_PROPERTY(qint32 DnMax READ GetDnMax)
    Q_PROPERTY(qint32 SurfaceType READ GetSurfaceType)
    ZRG_LINES_ITEM()
public:
    TUFRadOptymalizatorItem();
    ~TUFRadOptymalizatorItem() override;

    // Fields back to the defaults of a new row, the DN index undefined, the results cleared.
    void Clear() override;
    // Every cached result undefined.
    void ClearResults();

    // ---- entered data
    qint32 GetCanDivide() const { return FCanDivide; }
    void SetCanDivide(qint32 v) { FCanDivide = v; }
    double GetTitop() const { return FTitop; }
    void SetTitop(double v) { FTitop = v; }
    double GetTibottom() const { return FTibottom; }
    void SetTibottom(double v) { FTibottom = v; }
    double GetdT() const { return FdT; }
    void SetdT(double v) { FdT = v; }
    double GetQreq() const { return FQreq; }
    void SetQreq(double v) { FQreq = v; }
    double GetQreqPeripheral() const { return FQreqPeripheral; }
    void SetQreqPeripheral(double v) { FQreqPeripheral = v; }
    double GetA() const { return FA; }
    void SetA(double v) { FA = v; }
    // The stored peripheral area, at most A.
    double GetAp() const;
    void SetAp(double v) { FAp = v; }
    // A − Ap (undefined terms skipped), 0 when negative.
    double GetAbasic() const;
    double GetT() const { return FT; }
    void SetT(double v) { FT = v; }
    double GetTp() const { return FTp; }
    void SetTp(double v) { FTp = v; }
    double GetLConn() const { return FLConn; }
    void SetLConn(double v) { FLConn = v; }
    double GetFloorCoveringResistance() const { return FFloorCoveringResistance; }
    void SetFloorCoveringResistance(double v) { FFloorCoveringResistance = v; }
    // 0 for undefined; a value outside 0..255 is stored as undefined.
    qint32 GetLocation() const { return FLocation == 255 ? 0 : FLocation; }
    void SetLocation(qint32 v);
    // The undefined integer for undefined.
    qint32 GetFloorCovering() const { return FFloorCovering == 255 ? UndefInt : FFloorCovering; }
    void SetFloorCovering(qint32 v);
    bool GetACoverAll() const { return FACoverAll; }
    void SetACoverAll(bool v) { FACoverAll = v; }
    bool GetAbCoverAll() const { return FAbCoverAll; }
    void SetAbCoverAll(bool v) { FAbCoverAll = v; }
    qint32 GetDn() const { return FDn; }
    // A different DN makes the DN index undefined.
    void SetDn(qint32 v);
    double GetdPmax() const { return FdPmax; }
    void SetdPmax(double v) { FdPmax = v; }
    // Not owned: the caller keeps it alive while the item uses it.
    TCatUFRadiatorItem *GetConstruction() const { return FConstruction; }
    void SetConstruction(TCatUFRadiatorItem *c) { FConstruction = c; }
    // The item's construction, else the data module's test construction.
    TCatUFRadiatorItem *UsedConstruction() const;

    // ---- derived values
    double GetTfmax() const;
    double GetTfpmax() const;
    // The row of Dn among the pipe's rows (else of the system's default DN) while none is stored.
    qint32 GetDnIndex() const;
    double GetLmax() const;
    double GetL() const;
    double GetQreqIntensity() const;
    // Bends of the coil for the pressure drop: main zone, peripheral zone and connection.
    qint32 BendCount() const;

    // ---- results (computed when missing)
    double GetQrIntensity();
    double GetQrBottomIntensity();
    double GetQrpIntensity();
    double GetQrpBottomIntensity();
    double GetQgIntensity();
    double GetQgpIntensity();
    double GetTf();
    double GetTfextr();
    double GetTfp();
    double GetTfpextr();
    double GetQr();
    double GetQrBottom();
    double GetM();
    double GetdP();
    // dP with the pipe and DN row given (as a search has them at hand).
    double GetdPWith(TProjectPipe *pipe, qint32 dnIndex);

    // ---- status against the module's parameters
    qint32 GetPowerSuccess();
    qint32 GetQgFulfilled();
    qint32 GetLmaxFulfilled();
    double GetTmin() const;
    double GetTmax() const;
    double GetTstep() const;
    double GetTsmaxSys() const;
    qint32 GetDnMin() const;
    qint32 GetDnMax() const;
    qint32 GetSurfaceType() const;

    // ---- the searches write these directly
    struct TCache {
        double dP = UndefReal, M = UndefReal, Qr = UndefReal, QrBottom = UndefReal;
        double Tf = UndefReal, Tfp = UndefReal, Tfextr = UndefReal, Tfpextr = UndefReal;
        double qr = UndefReal, qrp = UndefReal, qd = UndefReal, qdp = UndefReal;
        double qg = UndefReal, qgp = UndefReal;
    };
    TCache &Cache() { return FCache; }
    // The binding of the search running on the item; none outside a search.
    const TUFRadBinding *SearchBinding() const { return FSearchBinding; }
    void SetSearchBinding(const TUFRadBinding *binding) { FSearchBinding = binding; }

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The construction calculation of a zone without cache, as the properties make it; false when
    // it cannot be made (no construction or module, no positive drop, the return not above θi).
    bool ZoneCall(double spacing, double thetaFMax, TUFConstructionResult &r) const;
    void FillMainZone();
    void FillPeripheralZone();
    void FillPeripheralSurface();
    bool HasPeripheralZone() const;
    // A basic zone of positive area.
    bool HasMainZone() const;
    // A cached value, filled by the zone's fill when it is missing and the zone exists.
    double Cached(const double &value, bool (TUFRadOptymalizatorItem::*exists)() const,
                  void (TUFRadOptymalizatorItem::*fill)());
    double ContextTs() const;
    TProjectPipe *Pipe() const;
    // Every field but the construction (Clear keeps it).
    static void CopyValues(const TUFRadOptymalizatorItem &from, TUFRadOptymalizatorItem &to);

    qint32 FCanDivide = 0;
    double FTitop = 20;
    double FTibottom = 20;
    double FdT = UndefReal;
    double FQreq = UndefReal;
    double FQreqPeripheral = UndefReal;
    double FA = UndefReal;
    double FAp = UndefReal;
    double FT = UndefReal;
    double FTp = UndefReal;
    double FLConn = UndefReal;
    TCache FCache;
    double FFloorCoveringResistance = UndefReal;
    quint8 FLocation = 255;
    quint8 FFloorCovering = 255;
    TCatUFRadiatorItem *FConstruction = nullptr;
    bool FACoverAll = true;
    bool FAbCoverAll = true;
    qint32 FDn = UndefInt;
    quint8 FDnIndex = 255;
    double FdPmax = UndefReal;
    const TUFRadBinding *FSearchBinding = nullptr;
};

// Keeps the best candidate of one spacing or area search.
class TCriterionObject {
public:
    qint32 Code = 255;
    bool MainFlag = false;
    bool PeripheralFlag = false;
    double Best = 1.79e308;
    double BestdT = 1e17;

    // Better when the score is lower by more than 0.1, or within 0.1 with a smaller dT of the item;
    // a better candidate becomes the best.
    bool Compare(const TUFRadOptymalizatorItem &item, const TUFRadSearchResult &candidate);
    TUFRadSearchResult Result() const { return {Code, Best, MainFlag, PeripheralFlag}; }
};

// What the candidates of a search take from the item and its construction once: the DN row, the
// longest coil, the floor temperature limits, the pipe and the prepared construction data. A
// search binds it at its start; the outermost search of a coil lends its binding to the nested
// ones through the item (nothing of it changes while a coil is searched).
struct TUFRadBinding {
    bool Bound = false;
    qint32 DnIndex = 255;
    double Lmax = UndefReal;
    double Tfmax = UndefReal;
    double Tfpmax = UndefReal;
    TProjectPipe *Pipe = nullptr;
    TUFConstructionPrepared Prepared;
    void Bind(const TUFRadOptymalizatorItem &item);
};

// The state of one σ search that its candidates share.
struct TUFRadTemperatureRun {
    double Ts = UndefReal;
    bool LengthFlag = true;
    bool PressureFlag = true;
    TUFRadBinding Binding;
};

// The σ bisection of one σ search: the first candidate at the lower end (dTmin), the second at
// the upper end (the smaller of dTmax and Ts − θi − dTEndMin, or the midpoint when that is not
// above the lower end), then midpoints. A candidate within every limit and not above Qreq moves
// the upper end to it, any other the lower end. At most 19 candidates; the search ends once the
// ends are closer than 0.01 K.
class TUFRadSigmaSearch {
public:
    TUFRadSigmaSearch(const TUFRadOptymalizatorItem &item, const TUFRadTsOptParams &params, double ts);
    double Lower() const { return FLower; }
    double Upper() const { return FUpper; }
    // The σ of the next candidate.
    double Next();
    // Records the outcome of the candidate at σ; false when the search ends.
    bool Record(double sigma, bool within);

private:
    double FLower;
    double FUpper;
    int FPass = 0;
};

// One candidate's outcome: the search result and whether its output exceeds Qreq.
struct TUFRadCandidate {
    TUFRadSearchResult Result;
    bool Exceeds = false;
};

// mode set: the score ignores coil length, pressure drop and peripheral spacing.
TUFRadCandidate EvaluateCandidate(bool mode, TUFRadOptymalizatorItem &item, const TUFRadTsOptParams &params,
                                  TUFRadTemperatureRun &run);
// The score of an output Q with the zone fluxes and limits; sets the result's limit flags and the
// run's length and pressure flags. 1.79e308 (flags untouched) for an undefined Q.
double CandidateScore(bool mode, const TUFRadOptymalizatorItem &item, TUFRadTemperatureRun &run, double q,
                      double qMain, double qGMain, double qPeripheral, double qGPeripheral, double l, double lMax,
                      double dP, double dPMax, TUFRadSearchResult &result);
TUFRadSearchResult OptimiseCoilTemperature(bool mode, TUFRadOptymalizatorItem &item, const TUFRadTsOptParams &params,
                                           double ts);
TUFRadSearchResult OptimiseCoilSpacing(bool mode, TUFRadOptymalizatorItem &item, const TUFRadTsOptParams &params,
                                       double ts);
TUFRadSearchResult OptimiseCoilMainSpacing(bool mode, TUFRadOptymalizatorItem &item,
                                           const TUFRadTsOptParams &params, double ts);
TUFRadSearchResult OptimiseCoil(bool mode, TUFRadOptymalizatorItem &item, const TUFRadTsOptParams &params,
                                double ts);
// sigmaDes: the drop of the passes after the first; undefined takes the design cooling of the
// underfloor settings (DM_DatUFRadiatorsCommon), without those the params' dTdes. Without any
// candidate with output the coil keeps its entry values.
TUFRadSearchResult OptimiseCoilArea(bool mode, TUFRadOptymalizatorItem &item, const TUFRadTsOptParams &params,
                                    double ts, double sigmaDes = UndefReal);

// The next spacing below x that the construction's system offers for Dn (any spacing of the list
// when Dn has no row); x itself when there is none or x is undefined.
double NextLowerSpacing(const TCatUFRadiatorItem *construction, qint32 dn, double x);

// The supply-temperature range of a search.
struct TCustomUFRadOptimizationResults {
    double Tsmax = UndefReal, TsmaxQreq = UndefReal, Tsmin = UndefReal;
};

// Counts of the last group run.
struct TUFRadGroupOptimizationResults : TCustomUFRadOptimizationResults {
    qint32 UFRadFulfillingPower = UndefInt;
    qint32 UFRadOverheating = UndefInt;
    qint32 UFRadNotFulfillingPower = UndefInt;
    qint32 UFRadOverQG = UndefInt;
    double CalcTime = UndefReal;
    void ResetData() { *this = TUFRadGroupOptimizationResults(); }
};

// The program-wide optimiser: the common supply temperature, the list of items (at most 100,
// owned), the parameters and the counts of the last group run.
class TUFRadTsOptymalizator {
public:
    static constexpr int KMaxItems = 100;

    TUFRadTsOptymalizator();
    ~TUFRadTsOptymalizator();
    TUFRadTsOptymalizator(const TUFRadTsOptymalizator &) = delete;
    TUFRadTsOptymalizator &operator=(const TUFRadTsOptymalizator &) = delete;

    double Ts = UndefReal;
    qint32 OptimizationVariantCount = 0;
    qint32 OptimizationProgress = 0;
    bool BreakCalculations = false;
    std::function<void(TUFRadTsOptymalizator *sender, qint32 progress)> OnOptimizationProgress;

    TUFRadTsOptParams &Params() { return FParams; }
    TUFRadGroupOptimizationResults &Results() { return FResults; }
    TObjectCollection *Items() const { return FItems.get(); }
    qint32 Count() const;
    TUFRadOptymalizatorItem *Item(qint32 index) const;
    // A new cleared item at a row; none when the list is full.
    TUFRadOptymalizatorItem *InsertItem(qint32 row);
    void DeleteItem(qint32 row);
    void Clear();

    double GetdTmin() const { return FParams.dTmin; }
    double GetdTmax() const { return FParams.dTmax; }
    double GetdPmax() const { return FParams.dPmax; }

private:
    TUFRadTsOptParams FParams;
    TUFRadGroupOptimizationResults FResults;
    std::unique_ptr<TObjectCollection> FItems;
};
