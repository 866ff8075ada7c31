#pragma once
// Valves, fittings and imposed values placed on pipe runs.
//
// TDatDztCommon adds the entered nominal diameter (D_DnPrim with its text D_ForDNPrim), the cached
// row of that diameter in the catalogue item and a stored DN index. TDatDztOnPipeCommon is the
// element a pipe run carries: it keeps a guarded link to its run, resolves its symbol against the
// valve catalogue or the imposed forms "KV=", "DP=", "DZT=" (types 106, 121, 122), takes its kv
// from the catalogue (or from its imposed value) at the run's flow and its state from the project's
// valve settings. TDatDztItemsCollection is a run's list of elements: guarded links, so an element
// that is gone is skipped; elements the run made itself during a calculation are owned by the list.
//
// Stored: the valve item part, then D_ForDNPrim. Result form: the valve item's, the stored DN
// index (byte), the nominal size (int32), the DN text; on a run then the manifold part text and
// the reference number of the run (-1 without run).
#include "valves/placed/CustomDatDztItem.h"

#include <memory>
#include <vector>

class TDatPipeCustom;

class TDatDztCommon : public TCustomDatDztItem {
    Q_GADGET
    Q_PROPERTY(qint32 D_DnPrim READ GetD_DnPrim WRITE SetD_DnPrim)
    Q_PROPERTY(QString D_ForDNPrim READ GetD_ForDNPrim WRITE SetD_ForDNPrim)
    ZRG_LINES_ITEM()
public:
    TDatDztCommon();
    ~TDatDztCommon() override;

    qint32 GetD_DnPrim() const { return FD_DnPrim; }
    void SetD_DnPrim(qint32 value);
    QString GetD_ForDNPrim() const { return FD_ForDNPrim; }
    // A different text is stored; the cached row is computed again.
    void SetD_ForDNPrim(const QString &value);
    // D_DnPrim defined and at least 1.
    bool HasDnEntered() const;
    // Not a mixing valve (types 56 to 59).
    bool IsNotMixingValve() const;
    bool IsDnFixed() const override { return FDnIndex != KNoDn || HasDnEntered(); }
    // The catalogue item's row of D_DnPrim at end 1, cached; 255 without item or entry.
    quint8 GetD_DnIndexPrim() const;
    // The entered row when defined, else the stored, else the result index.
    quint8 GetDnIndexPrim() const override;
    quint8 GetDnIndex() const override { return FDnIndex; }
    void SetDnIndex(quint8 value) override { FDnIndex = value; }
    qint32 GetNominalSize() const override;
    QString GetDnText() const override;

    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    void InitCalcData() override;
    void ResetResults() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FD_DnPrim = UndefIntValue;
    QString FD_ForDNPrim;
    mutable quint8 FEnteredDnIndex = KNoDn;
    quint8 FDnIndex = KNoDn;
};

class TDatDztOnPipeCommon : public TDatDztCommon {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // Imposed forms.
    static constexpr qint32 KTypKv = 106;
    static constexpr qint32 KTypDp = 121;
    static constexpr qint32 KTypZeta = 122;

    TDatDztOnPipeCommon();
    ~TDatDztOnPipeCommon() override;

    // ---- the run
    TDatPipeCustom *GetPipeRunItem() const;
    void SetPipeRunItem(TDatPipeCustom *run);
    TCustomDatInstItem *GetPipe() const override;
    std::weak_ptr<TCustomDatInstItem *> Token() const { return AliveToken(); }

    // ---- symbol: "-" makes a position without element (refused for the kinds that always have
    // one); an empty text on such a position brings the former symbol back
    QString GetD_DisplaySymbol() const override;
    void SetD_DisplaySymbol(const QString &value) override;
    QString GetDisplaySymbol() const override;
    // The catalogue link, resolved once per change of symbol; imposed forms give their type.
    TCatDztOrFittItem0 *FindCatItemFallback() const override;
    bool LinkCatalogueItem() override;
    void SetLinkedCatItem(TCatItem *item) override;

    // ---- imposed value (kv m3/h, Pa or zeta)
    double GetDirectValue() const override { return FDirectValue; }
    void SetDirectValue(double value) override { FDirectValue = value; }
    // The element's kv: R_KvPrim when defined; else the catalogue item's at the run's flow; else,
    // for an imposed form, the kv of the imposed value (undefined when it cannot be had).
    double GetElementKv() const;
    double ZetaToKvOnPipe(double zeta) const override;

    // ---- project settings
    // The entered state, else the project's default valve state.
    qint32 GetState() const override;
    double GetMinAuthority() const override;
    // The run's share of its predecessor's flow where the predecessor branches (a tee): the run's
    // volume flow over the predecessor's, the reciprocal on a supply run ('V', 'Y'); 1 without a
    // predecessor run or where it does not branch; undefined when a flow is undefined or zero.
    double GetFlowShare() const override;
    // The run is of the large bores.
    bool GetPipeFlag() const override;
    // The stored authority ratio: undefined here, the placed valve keeps one.
    virtual double GetAuthorityRatio() const { return UndefRealValue; }
    virtual void SetAuthorityRatio(double) {}
    // The ratio for the run's pressure losses: a = GetAuthorityRatio; with a > 0 and dP, dPo
    // defined, dPo / ((1/a - 1) dP + dPo) (undefined when that divides by zero); otherwise a.
    double CalcAuthorityRatio() const;
    double GetR_KvPrim() const override { return FR_KvPrim; }
    void SetR_KvPrim(double value) override { FR_KvPrim = value; }

    quint8 GetResultDnIndex() const override { return FResultDnIndex; }
    void SetResultDnIndex(quint8 value) override { FResultDnIndex = value; }
    bool IsUndrawn() const { return GetObjClass() == 0; }
    // The stored manifold part text; when blank "Ganzer Verteiler" for a placed manifold,
    // "Verteiler Ausgänge" for an element on one, else empty.
    QString GetManifoldPartText() const;
    // The catalogue item's default thermostatic head or actuator symbol, empty without item.
    QString GetHeadOrActuatorSymbol() const;
    // On a supply run ('V', 'Y') the catalogue item adds its pressure to the signal of a
    // pressure-signal element (coAddPTodPStS), on a return run ('W', 'Z') likewise (coAddPTodPStR).
    bool AddsPressureToSignal() const;
    bool IncludeInMaterials() const override;
    // Offers the element to the valve set's own list under its display symbol, with the symbol of
    // the pipe it sits on.
    void CollectMaterials() override;

    void Load(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    void InitCalcData() override;
    void ResetResults() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // Resolves the symbol once per change.
    TCatDztOrFittItem0 *Link();

    std::weak_ptr<TCustomDatInstItem *> FPipe;
    bool FInLink = false;
    mutable bool FInFallback = false;
    double FR_KvPrim = UndefRealValue;
    QString FManifoldPartText;
    quint8 FResultDnIndex = KNoDn;
    double FScratch = 0;
    double FDirectValue = UndefRealValue;
    bool FLinked = false;
};

// The elements of one pipe run, in order.
class TDatDztItemsCollection {
public:
    explicit TDatDztItemsCollection(TDatPipeCustom *run);
    ~TDatDztItemsCollection();
    TDatDztItemsCollection(const TDatDztItemsCollection &) = delete;
    TDatDztItemsCollection &operator=(const TDatDztItemsCollection &) = delete;

    TDatPipeCustom *GetDatPipe() const { return FDatPipe; }
    int Count() const { return int(FItems.size()); }
    // The element at an index; none when it is gone.
    TDatDztOnPipeCommon *GetItem(int index) const;
    int IndexOf(const TDatDztOnPipeCommon *element) const;
    // Inserts at an index cut to 0 .. count.
    void Insert(int index, TDatDztOnPipeCommon *element);
    // Appends unless present; false when it was present.
    bool AddUnique(TDatDztOnPipeCommon *element);
    // The list keeps an element it made itself.
    void TakeOwnership(std::unique_ptr<TDatDztOnPipeCommon> element);
    bool Owns(const TDatDztOnPipeCommon *element) const;
    // Removes and frees the owned elements; clears the others' link to the run.
    void Release();
    void StoreAsResult(TObjectStream &stream) const;

private:
    struct TEntry {
        std::weak_ptr<TCustomDatInstItem *> Link;
        TDatDztOnPipeCommon *Element;
    };
    TDatPipeCustom *FDatPipe;
    std::vector<TEntry> FItems;
    std::vector<std::unique_ptr<TDatDztOnPipeCommon>> FOwned;
};
