#pragma once
// Heat receivers placed in rooms (radiators, underfloor coils): installation items of the pipe
// network with what every receiver shares. TDatReceiverCustom keeps the share of the room load it
// covers, the required and delivered output written by the room calculation, the supply
// temperature and cooling (falling back to the heat-source defaults of ReceiverSettings()), the
// spreading factor of one-pipe installations, the thermostatic-valve flag, the pipe connection
// variant and the design switch. TDatAllReceiversCustom adds the output rating, the water volume
// and mass and the maximum-dimension value. Both are abstract.
//
// Entered numbers come as a value (D_X) and the text the designer typed (D_ForX); only the texts
// are stored, the record fields evaluate them into the values.
//
// Project stream, after the diameter item's part: int32 D_ConnectionSystem, int8 D_HasTV (-1 read
// as -128), string D_ForQpr, string D_ForBeta1Pipe, int8 D_NeedSelectionExt. Result form, after
// the diameter item's: int32 ConnectionSystem, boolean HasTV > 0, doubles R_Authority, R_Merr,
// dTPrim, R_Beta1Pipe, R_BetaGr, R_Qpr, R_Qr, five zeros and the undefined real, two nil object
// references; the all-receivers class appends double R_Q, int32 R_PowerSuccess, the undefined
// real and int32 Task.
#include "project/items/DatDnInstItem.h"

// The pipe runs next to a receiver in the network tree.
class IReceiverPipes {
public:
    virtual ~IReceiverPipes();
    // The first successor when it is a pipe run, else none.
    virtual TCustomDatDnInstItem *GetNextPipe() const = 0;
    // The predecessor when it is a pipe run, else none.
    virtual TCustomDatDnInstItem *GetPrevPipe() const = 0;
};

class TDatReceiverCustom : public TDatDnInstItem, public IReceiverPipes {
    Q_GADGET
    Q_PROPERTY(QString ThermostaticHeadOrActuatorDisplaySymbol READ GetThermostaticHeadOrActuatorDisplaySymbol)
    Q_PROPERTY(QString R_ThermostaticHeadOrActuatorDisplaySymbol READ GetR_ThermostaticHeadOrActuatorDisplaySymbol)
    Q_PROPERTY(qint32 Task READ GetTask)
    Q_PROPERTY(qint32 R_NeedSelectionExt READ GetR_NeedSelectionExt WRITE SetR_NeedSelectionExt)
    Q_PROPERTY(qint32 D_NeedSelectionExt READ GetReceiverD_NeedSelectionExt WRITE SetD_NeedSelectionExt)
    Q_PROPERTY(qint32 D_ConnectionSystem READ GetD_ConnectionSystem WRITE SetD_ConnectionSystem)
    Q_PROPERTY(qint32 ConnectionSystem READ GetConnectionSystem)
    Q_PROPERTY(qint8 D_HasTV READ GetD_HasTV WRITE SetD_HasTV)
    Q_PROPERTY(qint8 HasTV READ GetHasTV)
    Q_PROPERTY(double D_Qpr READ GetD_Qpr WRITE SetD_Qpr)
    Q_PROPERTY(QString D_ForQpr READ GetD_ForQpr WRITE SetD_ForQpr)
    Q_PROPERTY(double Qpr READ GetQpr)
    Q_PROPERTY(double R_Q READ GetR_Q WRITE SetR_Q)
    Q_PROPERTY(double R_Qr READ GetR_Qr WRITE SetR_Qr)
    Q_PROPERTY(double R_QrToRoom READ GetR_QrToRoom)
    Q_PROPERTY(double R_Authority READ GetR_Authority)
    Q_PROPERTY(double R_Merr READ GetR_Merr)
    Q_PROPERTY(double D_Beta1Pipe READ GetD_Beta1Pipe WRITE SetD_Beta1Pipe)
    Q_PROPERTY(QString D_ForBeta1Pipe READ GetD_ForBeta1Pipe WRITE SetD_ForBeta1Pipe)
    Q_PROPERTY(double Beta1Pipe READ GetBeta1Pipe)
    Q_PROPERTY(double R_Qpr READ GetR_Qpr WRITE SetR_Qpr)
    Q_PROPERTY(double R_Beta1Pipe READ GetR_Beta1Pipe)
    Q_PROPERTY(double R_BetaGr READ GetR_BetaGr)
    Q_PROPERTY(double TsPrim READ GetTsPrim)
    Q_PROPERTY(double dTPrim READ GetdTPrim)
    Q_PROPERTY(double R_dTPrim READ GetR_dTPrim WRITE SetR_dTPrim)
    ZRG_LINES_ITEM()
public:
    TDatReceiverCustom();
    ~TDatReceiverCustom() override;

    QString GetThermostaticHeadOrActuatorDisplaySymbol() const { return {}; }
    QString GetR_ThermostaticHeadOrActuatorDisplaySymbol() const { return {}; }
    virtual qint32 GetTask() const { return 2; }
    // The valve item of the receiver; no receiver supplies one.
    virtual TCustomDatInstItem *GetValveItem() const { return nullptr; }

    // ---- design switch: entered (-128 not entered), result (-128 undefined), effective
    qint32 GetR_NeedSelectionExt() const;
    void SetR_NeedSelectionExt(qint32 value);
    qint32 GetReceiverD_NeedSelectionExt() const;
    // Stores the value as a signed byte (undefined and out of range: not entered), then sets the
    // design bit of the flag word.
    void SetD_NeedSelectionExt(qint32 value) override;
    // Entered, else the result when it holds a decision (the -2 a new receiver starts with is
    // none), else -2 for an empty receiver and 2 for one with entries.
    qint32 GetNeedSelectionExt() const override;

    // ---- entries
    qint32 GetD_ConnectionSystem() const { return FD_ConnectionSystem; }
    virtual void SetD_ConnectionSystem(qint32 value) { FD_ConnectionSystem = value; }
    virtual qint32 GetConnectionSystem() const;
    qint8 GetD_HasTV() const { return FD_HasTV; }
    void SetD_HasTV(qint8 value) { FD_HasTV = value; }
    virtual qint8 GetHasTV() const { return FD_HasTV; }
    double GetD_Qpr() const { return FD_Qpr; }
    void SetD_Qpr(double value) { FD_Qpr = value; }
    QString GetD_ForQpr() const { return FD_ForQpr; }
    void SetD_ForQpr(const QString &value) { FD_ForQpr = value; }
    double GetQpr() const;
    double GetD_Beta1Pipe() const { return FD_Beta1Pipe; }
    void SetD_Beta1Pipe(double value) { FD_Beta1Pipe = value; }
    QString GetD_ForBeta1Pipe() const { return FD_ForBeta1Pipe; }
    void SetD_ForBeta1Pipe(const QString &value) { FD_ForBeta1Pipe = value; }
    virtual double GetBeta1Pipe() const;

    // ---- results
    double GetR_Q() const { return FR_Q; }
    void SetR_Q(double value) { FR_Q = value; }
    virtual double GetR_Qr() const { return FR_Qr; }
    void SetR_Qr(double value) { FR_Qr = value; }
    virtual double GetR_QrToRoom() const { return GetR_Qr(); }
    virtual double GetR_Authority() const { return UndefRealValue; }
    virtual double GetR_Merr() const { return UndefRealValue; }
    double GetR_Qpr() const { return FR_Qpr; }
    void SetR_Qpr(double value) { FR_Qpr = value; }
    double GetR_Beta1Pipe() const { return FR_Beta1Pipe; }
    double GetR_BetaGr() const { return FR_BetaGr; }
    // Shortfall R_Q - R_QrToRoom (W) and its share of R_Q in % (R_Q of at least 1 W).
    double GetR_dQ() const;
    double GetR_dQPercent() const;

    // ---- temperatures: entered, else the heat-source defaults
    double GetTsPrim() const override;
    double GetdTPrim() const override;
    double GetR_dTPrim() const override;

    // ---- pipe type: of the pipe run before the receiver, else after it, else the own
    qint32 GetPipeType() const override;
    TCustomDatDnInstItem *GetNextPipe() const override;
    TCustomDatDnInstItem *GetPrevPipe() const override;

    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    bool IsEmpty() const override;
    void ResetResults() override;
    void CollectMaterials() override {}

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint8 FR_NeedSelectionExt = -2;
    qint8 FD_NeedSelectionExt = -128;
    qint32 FD_ConnectionSystem = UndefIntValue;
    qint8 FD_HasTV = -128;
    double FD_Qpr = UndefRealValue;
    QString FD_ForQpr;
    double FD_Beta1Pipe = UndefRealValue;
    QString FD_ForBeta1Pipe;
    double FR_Q = UndefRealValue;
    double FR_Qr = UndefRealValue;
    double FR_Qpr = UndefRealValue;
    double FR_Beta1Pipe = UndefRealValue;
    double FR_BetaGr = UndefRealValue;
};

class TDatAllReceiversCustom : public TDatReceiverCustom {
    Q_GADGET
    Q_PROPERTY(qint32 R_PowerSuccess READ GetR_PowerSuccess)
    Q_PROPERTY(double LHGmax READ GetLHGmax)
    ZRG_LINES_ITEM()
public:
    TDatAllReceiversCustom();
    ~TDatAllReceiversCustom() override;

    // 255 without a shortfall; 1 (too low) above 20 W and 5 %; 2 (too high) below -50 W and
    // -20 %; else 0.
    qint32 GetR_PowerSuccess() const;
    virtual double GetLHGmax() const { return 1.0; }
    double GetR_VPrim() const override { return FR_VPrim; }
    double GetR_Mass() const override { return FR_Mass; }
    void SetR_VPrim(double value) { FR_VPrim = value; }
    void SetR_Mass(double value) { FR_Mass = value; }

    bool CheckResults(bool &ok, TCheckCounts &counts) override;
    void StoreAsResult(TObjectStream &stream) override;
    void ResetResults() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FR_VPrim = UndefRealValue;
    double FR_Mass = UndefRealValue;
};
