#pragma once
// One row of the DN and spacing table of a project underfloor system: a DN that the system offers
// with its pipe, whether the designer made it available, and per spacing of the system's spacing
// list whether that spacing is offered for this DN and switched on.
//
// Spacing states: -127 not offered by the manufacturer's system for this DN (never changed),
// -128 undefined (follow the default row), above 0 available, 0 switched off. The default row is
// the row of the same DN of the project's default system when that names the same manufacturer's
// system and pipe (both not blank); a spacing follows the default row's state of the same spacing
// (one the default does not list is judged as without a default row). It is asked at every read,
// so later changes of the default system show without a rebuild.
//
// Stream (no registration code, inside the system): int32 Dn, int8 D_EnabledExt, int32 n,
// n × int8 states. The count is checked against the bytes left.
#include "lib/items/DatObject.h"

#include <vector>

class TDatUFRadSystem;
class TProjectPipe;

class TDatUFRadSystemDnItem : public TDatOrResObject {
    Q_GADGET
    Q_PROPERTY(qint32 Dn READ GetDn)
    Q_PROPERTY(QString DnStr READ GetDnStr)
    Q_PROPERTY(double LOPMax READ GetLOPMax)
    Q_PROPERTY(qint32 D_EnabledExt READ GetD_EnabledExt WRITE SetD_EnabledExt)
    Q_PROPERTY(qint32 EnabledExt READ GetEnabledExt)
    Q_PROPERTY(bool Enabled READ GetEnabled)
    ZRG_LINES_ITEM()
public:
    static constexpr qint8 KStateNotOffered = -127;
    static constexpr qint8 KStateUndefined = -128;
    // Below this spacing (m) an undefined state is off unless a default row says otherwise.
    static constexpr double KSmallSpacing = 0.06;

    TDatUFRadSystemDnItem();
    ~TDatUFRadSystemDnItem() override;

    TDatUFRadSystem *GetOwnerSystem() const { return FOwner; }
    void SetOwnerSystem(TDatUFRadSystem *owner) { FOwner = owner; }
    qint32 GetRowIndex() const { return FRowIndex; }
    void SetRowIndex(qint32 index) { FRowIndex = index; }
    void SetStoredDn(qint32 dn) { FDn = dn; }
    qint32 GetStoredDn() const { return FDn; }

    // The DN of the pipe's row at the row index; the stored DN without pipe or index.
    qint32 GetDn() const;
    // The pipe row's text with the wall thickness; the DN as a number without row.
    QString GetDnStr() const;
    // The pipe row's longest coil; undefined without row.
    double GetLOPMax() const;
    bool GetNeedOrder() const;
    bool GetRemoved() const;
    bool GetNotRecommend() const;

    qint32 GetD_EnabledExt() const { return FD_EnabledExt; }
    // Stored as a short integer: the undefined integer and values outside -128..127 as -128.
    void SetD_EnabledExt(qint32 value);
    // The entered value; else the default row's; else 0 when the pipe options exclude the row's
    // flags, else 1; a derived value answers -2 (not available) or 2 (available).
    qint32 GetEnabledExt() const;
    bool GetEnabled() const { return GetEnabledExt() > 0; }

    // ---- spacing states, one per spacing of the system's list
    const std::vector<qint8> &GetStates() const { return FStates; }
    void SetStates(std::vector<qint8> states) { FStates = std::move(states); }
    qint8 GetState(int index) const;
    // Ignored outside the states and at a state that is not offered.
    void SetState(int index, qint8 state);
    // Effective availability of each spacing.
    std::vector<bool> GetTItemsState() const;
    bool HasAnySpacing() const;
    // The row of the default system this row follows; none.
    TDatUFRadSystemDnItem *GetDefaultRow() const;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The pipe row; -1 for none.
    int PipeRow(const TProjectPipe *&pipe) const;
    std::vector<bool> StatesOf(int depth) const;

    TDatUFRadSystem *FOwner = nullptr;
    qint32 FRowIndex;
    qint32 FDn;
    qint8 FD_EnabledExt = KStateUndefined;
    std::vector<qint8> FStates;
};
