#pragma once
// Installation items: the elements of the heating installation that carry water (receivers,
// pipe runs, valves, manifolds, fittings, sources). The primary side is the water that flows
// through the item, the secondary side the water beyond a heat exchanger or mixing valve.
// Temperatures in °C, differences in K, mass flows in kg/s, pressure drops in Pa.
//
// Many result reads fall back to the linked installation item (the element a sub-element such as
// a valve body belongs to). That link and the supplying source item are guarded references: they
// read as none once the item they name is gone (weak references to a token each item owns); reads
// that follow such links are guarded against cycles.
#include "lib/text/TextHelpers.h"
#include "project/items/DatProjectGraphItem.h"

#include <memory>

class TCustomLookUp;
class TDM_CustomDatItem;
class TIntSet;
class TProjectPipe;
class TProjectPipeType;

// A drawn project item that knows the data module owning it.
class TDatProjectItemWithDataModule : public TDatProjectGraphItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatProjectItemWithDataModule();
    // Unlinks the module's item record when it shows this item.
    ~TDatProjectItemWithDataModule() override;
    virtual TDM_CustomDatItem *GetDataModule() const { return nullptr; }
    // The module's label styles when it keeps them.
    TCustomCat *GetLabelStyles() const override;
};

class TCustomDatInstItem : public TDatProjectItemWithDataModule {
    Q_GADGET
    Q_PROPERTY(double TsPrim READ GetTsPrim)
    Q_PROPERTY(double dTPrim READ GetdTPrim)
    Q_PROPERTY(bool ShowData READ GetShowData)
    Q_PROPERTY(bool NeedSelection READ GetNeedSelection)
    Q_PROPERTY(bool D_NeedSelection READ GetNeedSelection WRITE SetD_NeedSelection)
    Q_PROPERTY(qint32 D_NeedSelectionExt READ GetD_NeedSelectionExt WRITE SetD_NeedSelectionExt)
    Q_PROPERTY(qint32 NeedSelectionExt READ GetNeedSelectionExt)
    Q_PROPERTY(bool NoDirectGraphItem READ GetNoDirectGraphItem WRITE SetNoDirectGraphItem)
    Q_PROPERTY(QString DisplaySourceSymbol READ GetDisplaySourceSymbol)
    Q_PROPERTY(qint16 Riser READ GetRiser)
    Q_PROPERTY(QString RiserStr READ GetRiserStr)
    Q_PROPERTY(qint32 ItemNo READ GetItemNo)
    Q_PROPERTY(QString ItemNoStr READ GetItemNoStr)
    Q_PROPERTY(QString Riser_ItemNoStr READ GetRiser_ItemNoStr)
    Q_PROPERTY(double R_Mass READ GetR_Mass)
    Q_PROPERTY(double R_VPrim READ GetR_VPrim)
    Q_PROPERTY(double R_WPrim READ GetR_WPrim)
    Q_PROPERTY(double R_MPrim READ GetR_MPrim WRITE SetR_MPrim)
    Q_PROPERTY(double R_MCHPrim READ GetR_MCHPrim WRITE SetR_MCHPrim)
    Q_PROPERTY(double R_MCalcPrim READ GetR_MCalcPrim)
    Q_PROPERTY(double R_QvhPrim READ GetR_QvhPrim)
    Q_PROPERTY(double R_QvsPrim READ GetR_QvsPrim)
    Q_PROPERTY(double R_QlvminPrim READ GetR_QlvminPrim)
    Q_PROPERTY(double R_QvsPrimForDnSelection READ GetR_QvsPrimForDnSelection)
    Q_PROPERTY(double C_KvoPrim READ GetC_KvoPrim)
    Q_PROPERTY(double C_KvPrim READ GetC_KvPrim)
    Q_PROPERTY(double R_KvoPrim READ GetR_KvoPrim)
    Q_PROPERTY(double R_KvPrim READ GetR_KvPrim WRITE SetR_KvPrim)
    Q_PROPERTY(double R_dPoPrim READ GetR_dPoPrim)
    Q_PROPERTY(double R_dPPrim READ GetR_dPPrim WRITE SetR_dPPrim)
    Q_PROPERTY(double R_dPkPaPrim READ GetR_dPkPaPrim)
    Q_PROPERTY(double R_TsPrim READ GetR_TsPrim WRITE SetR_TsPrim)
    Q_PROPERTY(double R_TmPrim READ GetR_TmPrim)
    Q_PROPERTY(double R_dTPrim READ GetR_dTPrim WRITE SetR_dTPrim)
    Q_PROPERTY(double R_TrPrim READ GetR_TrPrim)
    Q_PROPERTY(QString R_RoomDisplaySymbol READ GetR_RoomDisplaySymbol)
    Q_PROPERTY(double R_MSec READ GetR_MSec)
    Q_PROPERTY(double R_MCHSec READ GetR_MCHSec)
    Q_PROPERTY(double R_TsSec READ GetR_TsSec WRITE SetR_TsSec)
    Q_PROPERTY(double R_TrSec READ GetR_TrSec)
    Q_PROPERTY(double R_dPSec READ GetR_dPSec)
    Q_PROPERTY(double _R_KvSec READ Get_R_KvSec)
    Q_PROPERTY(double C_KvSec READ GetC_KvSec)
    Q_PROPERTY(double R_QvhSec READ GetR_QvhSec)
    Q_PROPERTY(double R_QvsSec READ GetR_QvsSec)
    Q_PROPERTY(double R_TmSec READ GetR_TmSec)
    Q_PROPERTY(double R_dTSec READ GetR_dTSec)
    ZRG_LINES_ITEM()
public:
    // Bits of the flag word.
    static constexpr qint32 KFlagNeedSelection = 0x01;
    static constexpr qint32 KFlagNoDirectGraphItem = 0x04;
    static constexpr qint32 KFlagNoElement = 0x20;

    TCustomDatInstItem();
    ~TCustomDatInstItem() override;

    // ---- links (guarded)
    // The installation item this one belongs to; none when it is gone.
    TCustomDatInstItem *GetLinkedInstItem() const;
    void SetLinkedInstItem(TCustomDatInstItem *item);
    // The stored source, else the linked installation item's.
    virtual TCustomDatInstItem *GetSource() const;
    virtual void SetSource(TCustomDatInstItem *source);
    // The room the item lies in (asked of the rooms subsystem, then of the owner of its drawing).
    virtual TLinesItem *GetRoom() const;

    // ---- flags
    qint32 GetFlags() const { return FFlags; }
    virtual void SetNoElement(bool value);
    qint32 GetD_NeedSelectionExt() const { return (FFlags & KFlagNeedSelection) ? 1 : 0; }
    // Nothing when bit 0 already says the same; below -1 the results are reset.
    virtual void SetD_NeedSelectionExt(qint32 value);
    virtual qint32 GetNeedSelectionExt() const { return GetD_NeedSelectionExt(); }
    bool GetNeedSelection() const { return GetNeedSelectionExt() > 0; }
    void SetD_NeedSelection(bool value) { SetD_NeedSelectionExt(value ? 1 : 0); }
    bool GetNoDirectGraphItem() const { return FFlags & KFlagNoDirectGraphItem; }
    void SetNoDirectGraphItem(bool value);
    virtual bool GetShowData() const { return GetNeedSelection() || !IsEmpty(); }
    virtual QString GetDisplaySourceSymbol() const;

    // ---- position: riser and item number
    virtual void GetRiserAndItemNo(TSymbolRec &rec) const;
    virtual void SetRiserAndItemNo(const TSymbolRec &rec) {}
    qint16 GetRiser() const;
    qint32 GetItemNo() const;
    QString GetRiserStr() const;
    QString GetItemNoStr() const;
    QString GetRiser_ItemNoStr() const { return GetRiserStr() + QLatin1Char('/') + GetItemNoStr(); }

    // ---- queries of the descendants
    virtual bool IsDnFixed() const { return false; }
    virtual bool IsCooling() const;
    virtual bool IncludeInMaterials() const { return true; }
    virtual bool IsDnEntered() const { return false; }
    virtual QString GetPipeTypeText() const { return {}; }
    virtual TProjectPipe *GetCatPipe() const { return nullptr; }
    virtual qint32 GetOwnPipeTypeIndex() const { return UndefIntValue; }
    virtual qint32 GetPipeType() const { return GetOwnPipeTypeIndex(); }
    // The pipe run the item sits on; none in this base (valves on pipes answer their pipe).
    virtual TCustomDatInstItem *GetPipe() const { return nullptr; }

    // ---- values that pipe runs keep for the network calculation: eight reals and one integer;
    // reads give 0 and writes are ignored in this base
    static constexpr int KScratchRealCount = 8;
    virtual double GetScratchReal(int index) const { return 0; }
    virtual void SetScratchReal(int index, double value) {}
    virtual qint32 GetScratchInt() const { return 0; }
    virtual void SetScratchInt(qint32 value) {}

    // ---- what is offered when a catalogue item is chosen for the item: a sub-look-up of
    // selectable types, a set of accepted types and a further selection object. Each is asked of
    // the linked installation item first (which answers for the asking item); none in this base.
    TCustomLookUp *GetSelectionLookUp() const;
    const TIntSet *GetSelectionTypes() const;
    QObject *GetSelectionObject() const;
    virtual TCustomLookUp *SelectionLookUpFor(const TCustomDatInstItem *asker) const { return nullptr; }
    virtual const TIntSet *SelectionTypesFor(const TCustomDatInstItem *asker) const { return nullptr; }
    virtual QObject *SelectionObjectFor(const TCustomDatInstItem *asker) const { return nullptr; }

    // ---- hydraulic values of the primary side
    virtual double GetTsPrim() const { return UndefRealValue; }
    virtual double GetdTPrim() const { return UndefRealValue; }
    virtual double GetR_Mass() const { return UndefRealValue; }
    virtual double GetR_VPrim() const { return UndefRealValue; }
    virtual double GetR_WPrim() const;
    virtual double GetR_MPrim() const;
    virtual void SetR_MPrim(double) {}
    virtual double GetR_MCHPrim() const;
    virtual void SetR_MCHPrim(double) {}
    double GetR_MCalcPrim() const { return GetR_MCHPrim(); }
    // Volume flows from the mass flow and the density at the mean temperature (m3/h, m3/s, l/min).
    double GetR_QvhPrim() const;
    double GetR_QvsPrim() const;
    double GetR_QlvminPrim() const;
    double GetR_QvsPrimForDnSelection() const;
    double GetC_KvoPrim() const { return GetR_KvoPrim(); }
    double GetC_KvPrim() const { return GetR_KvPrim(); }
    virtual double GetR_KvoPrim() const { return GetR_KvPrim(); }
    virtual double GetR_KvPrim() const { return UndefRealValue; }
    virtual void SetR_KvPrim(double) {}
    virtual double GetR_dPoPrim() const { return GetR_dPPrim(); }
    virtual double GetR_dPPrim() const { return UndefRealValue; }
    virtual void SetR_dPPrim(double) {}
    // kPa; undefined while the pressure drop is.
    double GetR_dPkPaPrim() const;
    virtual double GetR_TsPrim() const { return UndefRealValue; }
    virtual void SetR_TsPrim(double) {}
    virtual double GetR_dTPrim() const { return UndefRealValue; }
    virtual void SetR_dTPrim(double) {}
    double GetR_TmPrim() const;
    virtual double GetR_TrPrim() const;
    virtual QString GetR_RoomDisplaySymbol() const;

    // ---- secondary side
    virtual double GetR_MSec() const { return UndefRealValue; }
    virtual double GetR_MCHSec() const { return UndefRealValue; }
    virtual double GetR_TsSec() const { return UndefRealValue; }
    virtual void SetR_TsSec(double) {}
    virtual double GetR_TrSec() const { return UndefRealValue; }
    virtual double GetR_dPSec() const { return UndefRealValue; }
    virtual double Get_R_KvSec() const { return UndefRealValue; }
    double GetC_KvSec() const { return Get_R_KvSec(); }
    double GetR_QvhSec() const;
    double GetR_QvsSec() const;
    double GetR_TmSec() const;
    double GetR_dTSec() const;

    // ---- item protocol
    void SetD_DisplaySymbol(const QString &value) override;
    QString GetKindText() const override;
    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    bool IsEmpty() const override;
    void FreeCalcData() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // Stands for this item in the guarded links of others.
    const std::shared_ptr<TCustomDatInstItem *> &AliveToken() const { return FAlive; }

private:
    // Stands for this item in the guarded links of others; gone with the item.
    std::shared_ptr<TCustomDatInstItem *> FAlive;
    std::weak_ptr<TCustomDatInstItem *> FLinkedInst;
    std::weak_ptr<TCustomDatInstItem *> FSource;
    qint32 FFlags = 0;
};

class TDatInstItem : public TCustomDatInstItem {
    Q_GADGET
    Q_PROPERTY(qint16 Riser READ GetRiser WRITE SetRiser)
    Q_PROPERTY(QString RiserStr READ GetRiserStr WRITE SetRiserStr)
    Q_PROPERTY(qint32 ItemNo READ GetItemNo WRITE SetItemNo)
    Q_PROPERTY(QString ItemNoStr READ GetItemNoStr WRITE SetItemNoStr)
    Q_PROPERTY(QString D_RoomDisplaySymbol READ GetD_RoomDisplaySymbol WRITE SetD_RoomDisplaySymbol)
    ZRG_LINES_ITEM()
public:
    TDatInstItem();
    ~TDatInstItem() override;

    void GetRiserAndItemNo(TSymbolRec &rec) const override { rec = FRec; }
    void SetRiserAndItemNo(const TSymbolRec &rec) override { FRec = rec; }
    void SetRiser(qint16 value) { FRec.Riser = quint16(value); }
    void SetItemNo(qint32 value) { FRec.Number = value; }
    // Base-36 texts; a text that is not base-36 leaves the value.
    void SetRiserStr(const QString &text);
    void SetItemNoStr(const QString &text);
    QString GetD_RoomDisplaySymbol() const { return FD_RoomDisplaySymbol; }
    // Trimmed; "Auto." (any case) stores an empty text.
    void SetD_RoomDisplaySymbol(const QString &value);
    QString GetRoomDisplaySymbol() const override;
    QString GetR_RoomDisplaySymbol() const override;

    double GetR_WPrim() const override;
    double GetR_MPrim() const override;
    void SetR_MPrim(double value) override { FR_MPrim = value; }
    double GetR_MCHPrim() const override;
    void SetR_MCHPrim(double value) override { FR_MCHPrim = value; }
    void SetR_WPrim(double value) { FR_WPrim = value; }
    double GetR_TsPrim() const override;
    void SetR_TsPrim(double value) override { FR_TsPrim = value; }
    double GetR_dTPrim() const override;
    void SetR_dTPrim(double value) override { FR_dTPrim = value; }
    double GetCachedValue() const { return FCachedValue; }
    void SetCachedValue(double value) { FCachedValue = value; }

    // The next item number: the last digit run of its base-36 text advanced by the program's
    // numbering step (at most five characters); nothing while the number is undefined.
    void RenumberItem() override;
    // Numbering: the item number (part 1) or the riser (part 2) moved by a step.
    void IncItemNumber(qint32 part, qint32 n) override;
    void DecItemNumber(qint32 part, qint32 n) override;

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
    void ResetWorkingValues();

    qint32 FWorkInt = UndefIntValue;
    double FWorkReal[3] = {UndefRealValue, UndefRealValue, UndefRealValue};

private:
    QString FD_RoomDisplaySymbol;
    TSymbolRec FRec;
    double FR_TsPrim = UndefRealValue;
    double FR_MCHPrim = UndefRealValue;
    double FCachedValue = UndefRealValue;
    double FR_dTPrim = UndefRealValue;
    double FR_WPrim = UndefRealValue;
    double FR_MPrim = UndefRealValue;
};
