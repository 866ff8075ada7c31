#pragma once
// The optimiser data module (DM_UFRadTsOpt): the program-wide supply-temperature optimiser with its
// list of coils, the floor-temperature variant (0 "Gemäß Norm", 1 θi + 9 K) passed to
// CalcTFloorMax and CalcTFloorPMax, and the test construction used by items without a
// construction of their own. Its group run optimises every listed coil for the common supply
// temperature and counts how many meet their output and limits.
//
// Records: R_UFRadTsOptymalizatorItem (the stored fields of a coil row: Qreq, Location,
// FloorCovering, A, LConn, Titop, Tibottom, dT, ACoverAll, Ab, AbCoverAll, B, Bb, dPmax; the
// fields Ab, B and Bb name the peripheral area Ap and the spacings T and Tp of the item) and
// R_UFRadGroupTestCalcResults (the four counts of the last group run; a count above 0 colours its
// field). The row record also shows the item's results and limits read-only (not stored). An
// item's stream is the empty streamable part followed by the stored field values of the row
// record. R_Testdata names the test construction, R_UFRadTsOptymalizator the common supply
// temperature (a change starts the group run), R_CalcParams the optimiser's parameters.
// The windows of the module are not built here.
#include <QObject>
#include <QPointer>
#include <memory>

class TCatUFRadiatorItem;
class TCustomQXField;
class TDataStringField;
class TEventBooleanField;
class TEventFloatField;
class TEventLookUpField;
class TLookUp;
class TDataIntegerField;
class TObjectStream;
class TQXDBRecord;
class TStreamableObject;
class TUFRadOptymalizatorItem;
class TUFRadTsOptymalizator;

class TDM_UFRadTsOpt : public QObject {
    Q_OBJECT
public:
    // The background of a count of coils that fail.
    static constexpr qint32 KFailColor = 8421631;

    explicit TDM_UFRadTsOpt(QObject *owner = nullptr);
    ~TDM_UFRadTsOpt() override;

    TUFRadTsOptymalizator *Optymalizator() const { return FOptymalizator.get(); }
    qint32 TfmaxCalcVariant() const { return FTfmaxCalcVariant; }
    // PF_TfmaxCalcvariant: 0 or 1.
    void SetTfmaxCalcVariant(qint32 value) { FTfmaxCalcVariant = value; }
    // Not owned: a construction of the construction catalogue (or one the caller keeps alive).
    TCatUFRadiatorItem *TestConstruction() const { return FTestConstruction; }
    void SetTestConstruction(TCatUFRadiatorItem *construction) { FTestConstruction = construction; }
    // PF_TestCatUFRadItemDisplaySymbolChange: the construction of the catalogue with that symbol,
    // none when there is none.
    void TestConstructionDisplaySymbolChange(const QString &symbol);

    // ---- the coil table TD_UFRadTsOptymalizator
    qint32 TD_UFRadTsOptymalizatorGetCount() const;
    TStreamableObject *TD_UFRadTsOptymalizatorGetRecordLinkedObject(qint32 row) const;
    // Refused (IsOk false) when the list holds 100 coils.
    void TD_UFRadTsOptymalizatorInsRow(qint32 row, bool &isOk);
    void TD_UFRadTsOptymalizatorDelRow(qint32 row);

    // PF_TsChange: a new common supply temperature starts the group run.
    void SetTs(double ts);
    void RunGroupOptimisation();

    // An item's field values through the row record.
    void StoreItemValues(TObjectStream &stream, TUFRadOptymalizatorItem *item);
    void LoadItemValues(TObjectStream &stream, TUFRadOptymalizatorItem *item);

    TQXDBRecord *R_UFRadTsOptymalizatorItem = nullptr;
    TQXDBRecord *R_UFRadGroupTestCalcResults = nullptr;
    TDataIntegerField *PF_UFRadFulfillingPower = nullptr;
    TDataIntegerField *PF_UFRadOverheating = nullptr;
    TDataIntegerField *PF_UFRadNotFulfillingPower = nullptr;
    TDataIntegerField *PF_UFRadOverQG = nullptr;

    TQXDBRecord *R_Testdata = nullptr;
    // A construction's display symbol: the test construction becomes that construction.
    TDataStringField *PF_TestCatUFRadItemDisplaySymbol = nullptr;
    TQXDBRecord *R_UFRadTsOptymalizator = nullptr;
    TEventFloatField *PF_Ts = nullptr;
    TQXDBRecord *R_CalcParams = nullptr;
    TLookUp *LUp_TfmaxCalcVariant = nullptr;
    TLookUp *LUp_Algorithm = nullptr;
    TEventLookUpField *PF_TfmaxCalcvariant = nullptr;
    TEventBooleanField *PF_ChangeTanddTWhenUpdatingAfterTsChange = nullptr;
    TEventBooleanField *PF_ConsiderQreqWhenFindingTsmax = nullptr;
    TEventBooleanField *PF_DontFindTsmaxAndTsminForEachRadiator = nullptr;
    TEventLookUpField *PF_Algorithm = nullptr;
    TEventFloatField *PF_dTdes = nullptr;
    // Fields of a search for the supply-temperature range; no object is bound to it.
    TQXDBRecord *R_UFRadGroupOptimizationResults = nullptr;

    void PF_TfmaxCalcvariantGetValue(TCustomQXField *sender, qint32 &value);
    void PF_TfmaxCalcvariantSetValue(TCustomQXField *sender, qint32 value);
    void PF_AlgorithmGetValue(TCustomQXField *sender, qint32 &value);
    void PF_AlgorithmSetValue(TCustomQXField *sender, qint32 value);

private:
    void MakeParamRecords();
    std::unique_ptr<TUFRadTsOptymalizator> FOptymalizator;
    qint32 FTfmaxCalcVariant = 0;
    TCatUFRadiatorItem *FTestConstruction = nullptr;
};

// The module made last; none when there is none.
TDM_UFRadTsOpt *DM_UFRadTsOpt();
