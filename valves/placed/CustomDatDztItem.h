#pragma once
// A valve, fitting or other armature placed in the project: the installation item with the
// number of pieces, the cached link to its catalogue item (found by its result display symbol in
// the program-wide valve catalogue, else by the derived class's own rule), a partner (a
// differential-pressure controller and the valve it works with) and the results of the sizing: the
// catalogue kv and a flag word.
//
// Stored: the installation item part, then int32 Count. Result form: the installation item's,
// int32 Count, double R_dPPrim. Everything else is result or cache, dropped by ResetResults.
//
// The many virtual operations introduced here answer "nothing" (255, undefined, empty, none); the
// valves on pipe runs, the placed valves and manifolds and the selected fittings fill them.
//
// The item answers the diameter selection of the pipe run it sits on (TProjectValveOnPipe).
#include "lib/numbers/UndefinedValues.h"
#include "project/items/DatInstItem.h"
#include "project/items/ProjectItemServices.h"
#include "valves/items/CatDztOrFittItem0.h"

class TCatPipeItem;
class TCustomLookUp;
class TDztDNOrPresetItem0;
class TDztDNItem0;

class TCustomDatDztItem : public TCustomDatInstItem, public TProjectValveOnPipe {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint8 KNoDn = 255;
    // Result flags.
    static constexpr quint32 KFlagPartnerIsPM = 1;
    static constexpr quint32 KFlagHasDpController = 2;
    static constexpr quint32 KFlagKvOversized = 4;
    // Bit of the installation flag word that puts any item into the bill of materials.
    static constexpr qint32 KFlagForceMaterials = 8;

    TCustomDatDztItem();
    // The placed manifold for which a pipe run's data check made this element.
    explicit TCustomDatDztItem(TCustomDatDztItem *owner);
    ~TCustomDatDztItem() override;

    TCustomDatDztItem *GetOwnerDztItem() const;

    // ---- the catalogue item: the cached link; else looked up by R_DisplaySymbol in the valve
    // catalogue (kept); else FindCatItemFallback (not kept, asked again next time)
    TCatDztOrFittItem0 *GetCatItem() const override;
    TCatItem *GetLinkedCatItem() const override;
    // Links the item to a catalogue item (the sizing's choice); none drops the link.
    void SetCatItem(TCatDztOrFittItem0 *item) { SetCatLink(item); }
    TLinesItem *GetSymbolSourceItem() const override;
    // The catalogue pipe whose embedded catalogue holds the catalogue item; none else.
    virtual TCatPipeItem *GetOwnerCatItem() const;
    virtual QString GetOwnerCatSymbol() const;

    // ---- pieces
    qint32 GetCount() const { return FCount; }
    void SetCount(qint32 value) { FCount = value; }

    // ---- results of the sizing
    TCustomDatDztItem *GetPartner() const;
    double GetCatalogueKv() const { return FCatalogueKv; }
    void SetCatalogueKv(double value) { FCatalogueKv = value; }
    quint32 GetResultFlags() const { return FResultFlags; }
    void SetResultFlags(quint32 value) { FResultFlags = value; }
    void SetResultFlag(quint32 flag, bool on) { FResultFlags = on ? FResultFlags | flag : FResultFlags & ~flag; }
    // The fitting the bill of materials of the pipe run listed for the element (owned by the
    // run's list).
    TCustomDatDztItem *GetConnectionFitting() const;
    void SetConnectionFitting(TCustomDatDztItem *fitting);

    // ---- published values of the installation item
    // Types 39 (pressure signal) and 106 (direct kv entry) show their own display symbol.
    QString GetR_DisplaySymbol() const override;
    // The stored text when set, without catalogue item or with DN index 255; else the catalogue's
    // order number at the item's DN.
    QString GetR_CatSymbol() const override;
    double GetR_ItemPrice() const override;
    qint32 GetR_PriceCurrency() const override;
    double GetR_PiecesInPackage() const override;
    // On a pipe run (Q / kv)^2 x 100,000 Pa with the run's flow; undefined while the kv is
    // undefined or not above 0.
    double GetR_dPPrim() const override;
    double GetR_dPoPrim() const override;
    // Kinds that are never a position without element keep the flag clear.
    void SetNoElement(bool value) override;
    // Kinds that always hold an element: never a position without one, "-" refused.
    static bool AlwaysHasElement(qint32 typ);
    bool IncludeInMaterials() const override;
    // The installation item's look-up, else the valve catalogue's for the item's extended type.
    TCustomLookUp *GetDztSelectionLookUp() const;

    // ---- what the derived classes answer (nothing here)
    virtual qint32 GetNominalSize() const { return UndefIntValue; }
    virtual QString GetDnText() const { return {}; }
    virtual QString GetPipeSymbol() const { return {}; }
    virtual QString GetPipeDisplaySymbol() const { return {}; }
    virtual TCatDztOrFittItem0 *FindCatItemFallback() const { return nullptr; }
    virtual void SetDnIndex(quint8) {}
    // GetDnIndex when defined, else GetResultDnIndex.
    virtual quint8 GetDnIndexPrim() const;
    virtual quint8 GetDnIndex() const { return KNoDn; }
    virtual quint8 GetDn1Index() const { return KNoDn; }
    virtual quint8 GetDn2Index() const { return KNoDn; }
    virtual quint8 GetDn3Index() const { return KNoDn; }
    virtual void SetDn1Index(quint8) {}
    virtual void SetDn2Index(quint8) {}
    virtual void SetDn3Index(quint8) {}
    virtual double GetDirectValue() const { return UndefRealValue; }
    virtual void SetDirectValue(double) {}
    virtual quint8 GetResultDnIndex() const { return KNoDn; }
    virtual void SetResultDnIndex(quint8) {}
    virtual QString GetPresetText() const { return {}; }
    virtual void SetPresetText(const QString &) {}
    virtual double GetDpExtra() const { return 0; }
    virtual void SetDpExtra(double) {}
    virtual TDztDNOrPresetItem0 *GetPresetRow2() const { return nullptr; }
    virtual void SetPresetRow2(TDztDNOrPresetItem0 *) {}
    virtual TDztDNOrPresetItem0 *GetPresetRow() const { return nullptr; }
    virtual void SetPresetRow(TDztDNOrPresetItem0 *) {}
    virtual double GetPresetFraction() const { return UndefRealValue; }
    virtual void SetPresetFraction(double) {}
    virtual double GetDpSetValue() const { return UndefRealValue; }
    virtual void SetDpSetValue(double) {}
    virtual double GetXpDeviation() const { return UndefRealValue; }
    virtual void SetXpDeviation(double) {}
    virtual double GetPresetDpst() const { return UndefRealValue; }
    virtual void SetPresetDpst(double) {}
    virtual double GetXpDeviationB() const { return UndefRealValue; }
    virtual void SetXpDeviationB(double) {}
    virtual double GetDpRange() const { return UndefRealValue; }
    virtual void SetDpRange(double) {}
    virtual double GetDpExcess() const { return UndefRealValue; }
    virtual double GetFlowShare() const { return UndefRealValue; }
    virtual bool GetPipeFlag() const { return false; }
    virtual void SetDpExcess(double) {}
    // A differential-pressure controller: the losses of the branch it stabilises and the largest
    // pressure difference it can stabilise (kPa); undefined here.
    virtual double GetDpContrBranchLosses() const { return UndefRealValue; }
    virtual double GetDpContrMaxDp() const { return UndefRealValue; }
    // The type belongs to the fittings (the family SLUp_Ksztaltki).
    virtual bool IsFittingKind() const;
    virtual double GetMinAuthority() const { return 0.304; }
    virtual double ZetaToKvOnPipe(double zeta) const { return UndefRealValue; }
    // An existing connection element: by the symbol (else the catalogue item's connection symbol
    // at DN 0) in the pipe's (else the catalogue item's owner pipe's) connection elements, then in
    // the fittings module; else by the catalogue item's PrefConnSymbol.
    virtual TCatItem *FindConnFitting(TCatPipeItem *pipe, const QString &symbol) const;
    virtual void SetEndDnFromPipe(TCustomDatInstItem *pipe, qint32 endType) {}
    // Links both ways; a differential-pressure controller also sets the partner's flags 2 and 1
    // (its item's coIsPM).
    virtual void LinkPartner(TCustomDatDztItem *other);
    virtual void SizeFromCatalogue(double q, double dp) {}

    // ---- reads through the catalogue item
    qint32 GetConn1Type() const;
    qint32 GetConn2Type() const;
    qint32 GetConn3Type() const;
    bool HasKvResult() const { return !IsUndefinedReal(GetR_KvPrim()); }
    // The catalogue item's DN row at GetDnIndexPrim; none without DN rows.
    TDztDNItem0 *GetDnRow() const;
    // Values of the setting, interpolated between PresetRow2 and PresetRow by the fraction;
    // undefined rows fall back on the DN row.
    double GetPresetDpmax() const;
    double GetPresetQmin() const;
    double GetPresetQmax() const;
    double GetPresetDpmaxkPa() const;
    // The first drawing object belongs to another one drawn with object class 93.
    bool IsDrawnOnSpecialSymbol() const;
    bool IsOnBuiltInManifold() const;
    // C_KvoPrim of the receiver that holds the item's first drawing object; undefined else.
    double GetReceiverKvo() const;

    // ---- what the diameter selection of the pipe run asks: the run (GetPipe), the stored DN
    // index, the run's catalogue pipe and the catalogue item
    TCustomDatDnInstItem *GetPipeRun() const override;
    quint8 GetOwnDnIndex() const override { return GetDnIndex(); }
    TProjectPipe *GetValvePipe() const override;
    TProjectValveEntry *GetValveEntry() const override { return GetCatItem(); }

    // ---- item protocol
    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    void ResetResults() override;
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    using TLink = std::weak_ptr<TCustomDatInstItem *>;
    static TCustomDatDztItem *Resolve(const TLink &link);
    void SetCatLink(TCatDztOrFittItem0 *item) const;
    // A preset value: v of the rows interpolated, else of the DN row.
    double PresetValue(double (*value)(const TDztDNOrPresetItem0 &)) const;

    TLink FOwner;
    mutable TCatDztOrFittItem0 *FCatItem = nullptr;
    qint32 FCount = 1;
    TLink FPartner;
    double FCatalogueKv = UndefRealValue;
    TLink FConnFitting;
    quint32 FResultFlags = 0;
};
