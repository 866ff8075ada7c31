#pragma once
// Installation items with a nominal diameter (heat receivers, pipe runs): bound to one of the
// project's pipe types, with the entered, chosen and resulting diameter as an index into that
// pipe type's diameter rows (255: none), the entered supply temperature and cooling as formula
// texts, and their place in the network tree (predecessor, upstream partner, successors; guarded
// references that exist only during a calculation).
#include "project/items/DatInstItem.h"
#include "project/items/ProjectItemServices.h"

#include <vector>

class TCustomDatDnInstItem : public TDatInstItem {
    Q_GADGET
    Q_PROPERTY(qint32 ItemTyp READ GetItemTyp)
    Q_PROPERTY(double D_TsPrim READ GetD_TsPrim WRITE SetD_TsPrim)
    Q_PROPERTY(QString D_ForTsPrim READ GetD_ForTsPrim WRITE SetD_ForTsPrim)
    Q_PROPERTY(double D_dTPrim READ GetD_dTPrim WRITE SetD_dTPrim)
    Q_PROPERTY(QString D_FordTPrim READ GetD_FordTPrim WRITE SetD_FordTPrim)
    Q_PROPERTY(double dPmaxPrim READ GetdPmaxPrim)
    Q_PROPERTY(quint8 D_DnIndexPrim READ GetD_DnIndexPrim)
    Q_PROPERTY(qint32 D_DnPrim READ GetD_DnPrim WRITE SetD_DnPrim)
    Q_PROPERTY(quint8 DnIndexPrim READ GetDnIndexPrim)
    Q_PROPERTY(qint32 DnPrim READ GetDnPrim)
    Q_PROPERTY(quint8 DnGIndexPrim READ GetDnGIndexPrim)
    Q_PROPERTY(QString PipeDisplaySymbol READ GetPipeDisplaySymbol)
    Q_PROPERTY(qint32 D_PipeType READ GetD_PipeType WRITE SetD_PipeType)
    Q_PROPERTY(qint32 R_PipeType READ GetPipeType)
    Q_PROPERTY(quint8 C_DnIndexPrim READ GetC_DnIndexPrim)
    Q_PROPERTY(quint8 R_DnIndexPrim READ GetR_DnIndexPrim WRITE SetR_DnIndexPrim)
    Q_PROPERTY(quint8 C_DnGIndexPrim READ GetC_DnGIndexPrim)
    Q_PROPERTY(qint32 R_DnPrim READ GetR_DnPrim)
    Q_PROPERTY(double R_DoutPrim READ GetR_DoutPrim)
    Q_PROPERTY(QString R_DnStrPrim READ GetR_DnStrPrim)
    Q_PROPERTY(QString R_DnCatSymbolPrim READ GetR_DnCatSymbolPrim)
    Q_PROPERTY(double R_DnV1mPrim READ GetR_DnV1mPrim)
    Q_PROPERTY(double R_DnM1mPrim READ GetR_DnM1mPrim)
    ZRG_LINES_ITEM()
public:
    static constexpr quint8 KNoDn = 255;

    TCustomDatDnInstItem();
    ~TCustomDatDnInstItem() override;

    // ---- entered temperatures and their formula texts
    double GetD_TsPrim() const { return FD_TsPrim; }
    void SetD_TsPrim(double value) { FD_TsPrim = value; }
    QString GetD_ForTsPrim() const { return FD_ForTsPrim; }
    void SetD_ForTsPrim(const QString &value) { FD_ForTsPrim = value; }
    double GetD_dTPrim() const { return FD_dTPrim; }
    void SetD_dTPrim(double value) { FD_dTPrim = value; }
    QString GetD_FordTPrim() const { return FD_FordTPrim; }
    void SetD_FordTPrim(const QString &value) { FD_FordTPrim = value; }

    // ---- pipe type: the own index is D_PipeType, the first pipe type when none was chosen
    qint32 GetD_PipeType() const;
    void SetD_PipeType(qint32 value);
    qint32 GetOwnPipeTypeIndex() const override;
    QString GetPipeDisplaySymbol() const;
    QString GetPipeTypeText() const override;
    TProjectPipe *GetCatPipe() const override { return GetResultPipe(); }
    virtual TProjectPipeType *GetPipeTypeItem() const;
    virtual TProjectPipe *GetOwnPipe() const;
    virtual TProjectPipe *GetResultPipe() const;

    // ---- diameters as row indices (255: none)
    virtual qint32 GetItemTyp() const { return UndefIntValue; }
    virtual double GetdPmaxPrim() const { return 1.1e17; }
    virtual quint8 GetD_DnIndexPrim() const { return KNoDn; }
    virtual qint32 GetD_DnPrim() const;
    virtual void SetD_DnPrim(qint32) {}
    quint8 GetDnIndexPrim() const { return GetD_DnIndexPrim(); }
    qint32 GetDnPrim() const;
    quint8 GetDnGIndexPrim() const;
    virtual quint8 GetR_DnIndexPrim() const { return KNoDn; }
    virtual void SetR_DnIndexPrim(quint8) {}
    quint8 GetC_DnIndexPrim() const { return GetR_DnIndexPrim(); }
    quint8 GetC_DnGIndexPrim() const;
    qint32 GetR_DnPrim() const;
    double GetR_DoutPrim() const;
    QString GetR_DnStrPrim() const;
    QString GetR_DnCatSymbolPrim() const;
    double GetR_DnV1mPrim() const;
    double GetR_DnM1mPrim() const;
    bool IsDnEntered() const override;
    // The diameter indices the item accepts, bit i for index i.
    virtual qint32 GetAllowedDnMask() const { return 0x7FFFFFFF; }
    // An entered diameter becomes the result.
    void ApplyEnteredDn();
    double GetR_dPPrim() const override { return FR_dPPrim; }
    void SetR_dPPrim(double value) override { FR_dPPrim = value; }
    double GetResultA() const { return FResultA; }
    double GetResultB() const { return FResultB; }
    void SetResultA(double value) { FResultA = value; }
    void SetResultB(double value) { FResultB = value; }
    // Pipe runs answer true.
    virtual bool IsPipeRun() const { return false; }

    // ---- network tree (calculation data)
    TCustomDatDnInstItem *GetPredecessor() const;
    void SetPredecessor(TCustomDatDnInstItem *item);
    TCustomDatDnInstItem *GetUpstreamPartner() const;
    void SetUpstreamPartner(TCustomDatDnInstItem *item);
    void AddNextItem(TCustomDatDnInstItem *item);
    int GetNextItemCount() const;
    TCustomDatDnInstItem *GetNextItem(int index) const;
    // The first item of the unbranched run of pipe runs that ends here.
    TCustomDatDnInstItem *GetRunStart();
    // The diameter indices allowed along the run upstream (from Start) and downstream (from the
    // first successor First); Fixed tells whether an entered or fixed diameter decided.
    qint32 GetRunDnMaskUp(qint32 mask, TCustomDatDnInstItem *start, bool &fixed);
    qint32 GetRunDnMaskDown(qint32 mask, TCustomDatDnInstItem *first, bool &fixed);
    // The diameter index of a valve or fitting placed on the item; with CheckFlow the valve's
    // entry chooses by the flow of the pipe run it sits on.
    quint8 SelectDztDnIndexOnItem(const TProjectValveOnPipe &valve, bool checkFlow) const;

    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    bool IsEmpty() const override;
    void ResetResults() override;
    void InitCalcData() override;
    void FreeCalcData() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    virtual void RestoreR_DnIndexPrim(quint8) {}
    // Row Index of Pipe as the reads above answer it; none for 255 or no pipe.
    static bool HasRow(const TProjectPipe *pipe, quint8 index) { return pipe && index != KNoDn; }

private:
    using TLink = std::weak_ptr<TCustomDatInstItem *>;
    static TCustomDatDnInstItem *Resolve(const TLink &link);
    TLink FPredecessor;
    TLink FUpstreamPartner;
    std::unique_ptr<std::vector<TLink>> FNextItems;
    quint8 FD_PipeType = KNoDn;
    double FR_dPPrim = UndefRealValue;
    double FD_TsPrim = UndefRealValue;
    QString FD_ForTsPrim;
    double FD_dTPrim = UndefRealValue;
    QString FD_FordTPrim;
    double FResultA = UndefRealValue;
    double FResultB = UndefRealValue;
};

class TDatDnInstItem : public TCustomDatDnInstItem {
    Q_GADGET
    Q_PROPERTY(QString D_ForDNPrim READ GetD_ForDNPrim WRITE SetD_ForDNPrim)
    ZRG_LINES_ITEM()
public:
    TDatDnInstItem();
    ~TDatDnInstItem() override;

    // The row of D_DnPrim in the own pipe, worked out once and kept until the entry changes.
    quint8 GetD_DnIndexPrim() const override;
    qint32 GetD_DnPrim() const override;
    void SetD_DnPrim(qint32 value) override;
    QString GetD_ForDNPrim() const { return FD_ForDNPrim; }
    void SetD_ForDNPrim(const QString &value);
    // The stored result when set, else the entered row.
    quint8 GetR_DnIndexPrim() const override;
    // A different value is stored, cut to the own pipe's last row (255 stays 255).
    void SetR_DnIndexPrim(quint8 value) override;
    bool IsDnFixed() const override { return FR_DnIndexPrim != KNoDn; }

    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;
    bool IsEmpty() const override;
    void ResetResults() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    void RestoreR_DnIndexPrim(quint8 value) override { FR_DnIndexPrim = value; }

private:
    quint8 FR_DnIndexPrim = KNoDn;
    qint32 FD_DnPrim = UndefIntValue;
    QString FD_ForDNPrim;
    mutable quint8 FD_DnIndexCache = KNoDn;
};
