#pragma once
// The building tree: the building at the root, storeys, room groups and rooms below it. Every node
// is a building part, a catalogue item of the project's rooms catalogue ordered as a tree by its
// tree level. A part with children sums the heat loads and the planned and actual heat outputs of
// its children; shares, deficits and their ratings follow from those sums. Heat protection,
// glazing and window conditions that a part leaves unset come from its parent part; the walk passes
// every part locked (TRecursionGuard), so a chain that comes back ends with the default.
//
// A part with children is summed from children it finds again at each calculation and forgets
// afterwards (the catalogue may free its items between calculations). The building's calculation
// finds the children of every part of the tree in one walk over the catalogue and hands each part
// its list, so the whole tree costs time linear in its size; a part calculated on its own scans only
// its own subtree.
//
// Heat loads and outputs are in W, areas in m2, volumes in m3, shares in %.
#include "catalogue/items/CatItemLayers.h"

#include <QList>
#include <QPointer>
#include <unordered_map>

class TCustomCat;
class TDatBuilding;
class TDatCustomBuildingPartWithChildItems;

// The rating of a deficit of heat output (planned minus actual, in W) and its share of the planned
// output (in %): 255 when either is undefined; 1 (too little output) when the deficit is above
// 20 W and above 5 %; 2 (too much) when it is below -50 W and below -20 %; else 0.
quint8 RateHeatOutputDeficit(double percent, double deficit);

// The building of the project (none while no building module exists).
TDatBuilding *ProjectBuilding();
void SetProjectBuilding(TDatBuilding *building);

class TDatCustomSimpleBuildingPart : public TSDCatItem {
    Q_GADGET
    Q_PROPERTY(QString Remarks READ GetRemarks WRITE SetRemarks)
    Q_PROPERTY(double R_QHLc READ GetR_QHLc)
    Q_PROPERTY(double R_QconvProc READ GetR_QconvProc)
    Q_PROPERTY(double R_Qpconv READ GetR_Qpconv)
    Q_PROPERTY(double R_Qrconv READ GetR_Qrconv)
    Q_PROPERTY(double R_QFloorProc READ GetR_QFloorProc)
    Q_PROPERTY(double R_QpFloor READ GetR_QpFloor)
    Q_PROPERTY(double R_QrFloor READ GetR_QrFloor)
    Q_PROPERTY(double R_QHEAddQProc READ GetR_QHEAddQProc)
    Q_PROPERTY(double R_QpHEAddQ READ GetR_QpHEAddQ)
    Q_PROPERTY(double R_QrHEAddQ READ GetR_QrHEAddQ)
    Q_PROPERTY(double R_A READ GetR_A)
    Q_PROPERTY(double R_V READ GetR_V)
    Q_PROPERTY(double R_QRadProc READ GetR_QRadProc)
    Q_PROPERTY(double R_Qprad READ GetR_Qprad)
    Q_PROPERTY(double R_Qrrad READ GetR_Qrrad)
    Q_PROPERTY(double R_Qdefconv READ GetR_Qdefconv)
    Q_PROPERTY(double R_QdefFloor READ GetR_QdefFloor)
    Q_PROPERTY(double R_QdefHEAddQ READ GetR_QdefHEAddQ)
    Q_PROPERTY(double R_Qdefrad READ GetR_Qdefrad)
    Q_PROPERTY(double R_QdefConvPr READ GetR_QdefConvPr)
    Q_PROPERTY(double R_QdefFloorPr READ GetR_QdefFloorPr)
    Q_PROPERTY(double R_QrallHE READ GetR_QrallHE)
    Q_PROPERTY(double R_Qalldef READ GetR_Qalldef)
    Q_PROPERTY(double R_QallDefPr READ GetR_QallDefPr)
    Q_PROPERTY(double R_QallPokrPr READ GetR_QallPokrPr)
    Q_PROPERTY(double R_QA READ GetR_QA)
    Q_PROPERTY(double R_QV READ GetR_QV)
    Q_PROPERTY(qint32 R_QrConv_OK READ GetR_QrConv_OK)
    Q_PROPERTY(qint32 R_QrFloor_OK READ GetR_QrFloor_OK)
    Q_PROPERTY(qint32 R_QrallHE_OK READ GetR_QrallHE_OK)
    ZRG_LINES_ITEM()
public:
    // The stored reals, in their order; the summed ones are added up from the children.
    enum TStoredValue : quint8 {
        svQHLc,
        svQconvProc,
        svQpconv,
        svQrconv,
        svQFloorProc,
        svQpFloor,
        svQrFloor,
        svQHEAddQProc,
        svQpHEAddQ,
        svQrHEAddQ,
        svA,
        svV,
        svCount
    };

    TDatCustomSimpleBuildingPart();
    ~TDatCustomSimpleBuildingPart() override;

    // ---- tree level (0 = directly under the building)
    quint16 GetTreeLevel() const override { return quint16(FTreeLevel); }
    void SetTreeLevel(quint16 value) override { FTreeLevel = qint16(value); }
    QString GetRemarks() const override { return FRemarks; }
    void SetRemarks(const QString &value) { FRemarks = value; }
    // The parent in the owner catalogue's tree: the nearest item before this one on a lower tree
    // level; none outside a catalogue or at the top.
    TCatItem *GetTreeParentItem() const;

    // ---- stored values: results of the part's own calculation or sums of its children
    double GetStored(TStoredValue which) const { return FValues[which]; }
    void SetStored(TStoredValue which, double value) { FValues[which] = value; }

    // Each read calculates the part first when it is dirty.
    virtual double GetR_QHLc() const { return Sum(svQHLc); }
    virtual double GetR_QRadProc() const;
    virtual double GetR_QHEAddQProc() const;
    virtual double GetR_QconvProc() const;
    virtual double GetR_Qpconv() const { return Sum(svQpconv); }
    virtual double GetR_QFloorProc() const;
    virtual double GetR_QpFloor() const { return Sum(svQpFloor); }
    virtual double GetR_QpHEAddQ() const { return Sum(svQpHEAddQ); }
    virtual double GetR_QrHEAddQ() const { return Sum(svQrHEAddQ); }
    virtual double GetR_A() const { return Sum(svA); }
    virtual double GetR_V() const { return Sum(svV); }
    double GetR_Qrconv() const { return Sum(svQrconv); }
    double GetR_QrFloor() const { return Sum(svQrFloor); }

    // ---- derived values (undefined when an operand is undefined or a divisor 0)
    double GetR_Qprad() const;
    double GetR_Qrrad() const;
    double GetR_Qdefconv() const;
    double GetR_QdefFloor() const;
    double GetR_QdefHEAddQ() const;
    double GetR_Qdefrad() const;
    double GetR_QdefConvPr() const;
    double GetR_QdefFloorPr() const;
    double GetR_QrallHE() const;
    double GetR_Qalldef() const;
    double GetR_QallDefPr() const;
    double GetR_QallPokrPr() const;
    double GetR_QA() const;
    double GetR_QV() const;
    qint32 GetR_QrConv_OK() const;
    qint32 GetR_QrFloor_OK() const;
    qint32 GetR_QrallHE_OK() const;

    // The twelve stored reals to undefined.
    void ResetResults() override;
    // The item cleared and marked dirty, the remarks emptied.
    void Clear() override;
    bool IsEmpty() const override;

    // The description pair's record, then TreeLevel (int16) and the remarks.
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // A stored value, the part calculated first when it is dirty.
    double Sum(TStoredValue which) const;
    // The stored share when defined; else Planned × 100 / R_QHLc, at most 100, while R_QHLc is
    // above 0 and Planned is defined.
    double Share(TStoredValue share, double planned) const;

private:
    friend class TDatCustomBuildingPartWithChildItems;
    qint16 FTreeLevel = 0;
    // Where this part stood in its catalogue when last looked up (tried first, checked).
    mutable qint32 FTreePosition = -1;
    QString FRemarks;
    double FValues[svCount];
};

// While alive, the tree parents of one catalogue's parts are answered from a single walk over it,
// made when the scope begins: whole-project passes ask every part for its storey, and walking back
// from each part would grow with the storey's size. The catalogue must not change meanwhile.
class TTreeParentsScope {
public:
    explicit TTreeParentsScope(const TCustomCat *cat);
    ~TTreeParentsScope();
    TTreeParentsScope(const TTreeParentsScope &) = delete;
    TTreeParentsScope &operator=(const TTreeParentsScope &) = delete;

    // The parent found by the walk; false when the part is not in the walked catalogue.
    static bool Find(const TCustomCat *cat, const TCatItem *item, TCatItem *&parent);

private:
    const TCustomCat *FCat;
    std::unordered_map<const TCatItem *, TCatItem *> FParents;
    TTreeParentsScope *FPrevious;
};

class TDatCustomBuildingPart : public TDatCustomSimpleBuildingPart {
    Q_GADGET
    Q_PROPERTY(qint32 D_HeatProtection READ GetD_HeatProtection WRITE SetD_HeatProtection)
    Q_PROPERTY(qint32 D_Glazing READ GetD_Glazing WRITE SetD_Glazing)
    Q_PROPERTY(qint32 D_WindowConditions READ GetD_WindowConditions WRITE SetD_WindowConditions)
    Q_PROPERTY(qint32 HeatProtection READ GetHeatProtection)
    Q_PROPERTY(qint32 Glazing READ GetGlazing)
    Q_PROPERTY(qint32 WindowConditions READ GetWindowConditions)
    Q_PROPERTY(double GlazingProc READ GetGlazingProc)
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KDefaultHeatProtection = 3;
    static constexpr qint32 KDefaultGlazing = 2;
    static constexpr qint32 KDefaultWindowConditions = 3;

    TDatCustomBuildingPart();
    ~TDatCustomBuildingPart() override;

    // The stored byte, 255 read as 0x80000001; a write of an undefined value or one outside
    // 0..255 stores 255.
    qint32 GetD_HeatProtection() const { return ByteSetting(FHeatProtection); }
    void SetD_HeatProtection(qint32 value);
    qint32 GetD_Glazing() const { return ByteSetting(FGlazing); }
    void SetD_Glazing(qint32 value);
    qint32 GetD_WindowConditions() const { return ByteSetting(FWindowConditions); }
    void SetD_WindowConditions(qint32 value);

    // The own setting, else the parent part's, else the default (3, 2 and 3). A chain of parents
    // that leads back to a part ends there with the default.
    qint32 GetHeatProtection() const;
    qint32 GetGlazing() const;
    qint32 GetWindowConditions() const;
    // By Glazing: 0 gives 0, 1 gives 30, 2 gives 20, 3 gives 10; other values undefined.
    double GetGlazingProc() const;

    // The linked object when that is a building part, else the project's building.
    virtual TDatCustomBuildingPart *GetParentPart() const;
    // The storey the part belongs to: in this base the project-wide default storey (none without
    // the storeys module); room groups and rooms answer their storey.
    virtual TDatCustomBuildingPart *GetFloor() const;

    // The simple part's clear, then the three settings unset (255).
    void Clear() override;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    // After TreeLevel and the remarks: the three setting bytes.
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    static qint32 ByteSetting(quint8 value);
    // The setting through the parents, guarded against a chain that comes back.
    qint32 Inherited(quint8 TDatCustomBuildingPart::*member, qint32 fallback) const;

    quint8 FHeatProtection = 255;
    quint8 FGlazing = 255;
    quint8 FWindowConditions = 255;
};

class TDatCustomBuildingPartWithChildItems : public TDatCustomBuildingPart {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatCustomBuildingPartWithChildItems();
    ~TDatCustomBuildingPartWithChildItems() override;

    // The calculation of a data item (results reset unless option bit 17 keeps them), then the
    // children found again and visited from the last to the first: each dirty child is calculated,
    // then its loads, outputs, area and volume are added to the part's sums (undefined addends
    // skipped). Shares are not summed.
    void CalcItem() override;

    // The children of the last calculation, valid only while that calculation runs.
    int ChildCount() const { return int(FChildren.size()); }

protected:
    // The parts that are children of this one now: the building part items one tree level deeper
    // and of a greater kind number, up to the next item that is not deeper than this part.
    virtual void CollectChildParts(QList<TDatCustomSimpleBuildingPart *> &children);
    // Finds every part's children in one walk over the items of Cat (the top level belongs to
    // Top); the calculation of each part found then takes its prepared list.
    static void PrepareChildLists(TCustomCat &cat, TDatCustomBuildingPartWithChildItems *top);

private:
    QList<TDatCustomSimpleBuildingPart *> FChildren;
    quint64 FPreparedWalk = 0;
};

// The building: no parent; its children are the top-level items of the rooms catalogue. It is
// never written as an object: the building module stores its records.
class TDatBuilding : public TDatCustomBuildingPartWithChildItems {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatBuilding();
    ~TDatBuilding() override;

    // The rooms catalogue, whose items form the tree (not owned; forgotten when freed).
    void SetRoomsCat(TCustomCat *cat);
    TCustomCat *RoomsCat() const;

    TDatCustomBuildingPart *GetParentPart() const override { return nullptr; }
    void CollectChildren(bool clear, QList<TLinesItem *> &list) override;
    void CalcItem() override;

protected:
    void CollectChildParts(QList<TDatCustomSimpleBuildingPart *> &children) override;

private:
    QPointer<TCustomCat> FRoomsCat;
};
