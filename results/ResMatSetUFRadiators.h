#pragma once
// The underfloor set: the coils placed in rooms (one row per coil product, one sub-row per kind of
// coil), and, worked out by FillMaterialsTables after every project calculation, the underfloor
// system elements per room group with their summary (AllGroupsResult), the control elements per
// room group with theirs (AutomationResult) and the bill-of-materials tables of DM_PrnMaterials.
//
// FillMaterialsTables uses the registered sets as working space, one room group at a time, and
// then has every room group collect once more, so that afterwards the sets hold the whole
// project's materials again (their finishing is left to the caller, the container's collection).
// A failure on the way still enables the bill tables' controls and goes on to the caller.
//
// The room-group table (TD_DatZRGGroupResult) links its chosen row as CurrentGroupResult, whose
// rows the group-result table (TD_DatZRGResult) shows; before that, and after every filling, it is
// an empty group result of the module.
#include "results/ResMatSet.h"

#include <memory>

class TMatItems;
class TLinesItem;
class TCustomMatItem;
class TCustomMatSubItem;

class TASEAllGroupsResult;
class TDatRoomGroup;
class TElementMatSetResultItem;
class TPropertyStringField;
class TZRGAllGroupsResult;
class TZRGSingleGroupResult;

class TDM_ResMatSetUFRadiators : public TDM_CustomResMatSet {
    Q_OBJECT
public:
    explicit TDM_ResMatSetUFRadiators(QObject *owner = nullptr);
    ~TDM_ResMatSetUFRadiators() override;

    // ---- handlers of the row list
    static void ResMatItemsGetNewMatItem(TMatItems *, TLinesItem *, TCustomMatItem *&row);
    static void ResMatItemsGetNewMatSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *&result);
    static void ResMatItemsCompareInstItemAndSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *matSub, qint32 &result);
    static void ResMatItemsCompareMatItemSubItems(TMatItems *, TCustomMatSubItem *a, TCustomMatSubItem *b, qint32 &result);

    // The argument is not used.
    void FillMaterialsTables(bool flag);

    TZRGSingleGroupResult *CurrentGroupResult() const { return FCurrentGroupResult; }
    TZRGAllGroupsResult *AllGroupsResult = nullptr;
    TASEAllGroupsResult *AutomationResult() const { return FAutomationResult.get(); }

    // The result tables: room groups, the rows of the current group, the summary.
    TQXDBRecord *R_DatZRGGroupResult = nullptr;
    TPropertyStringField *PF_GroupResult_Symbol = nullptr;
    TQXDBRecord *R_DatZRGResult = nullptr;
    TQXDBRecord *R_DatZRGSummaryResult = nullptr;
    TDBTabData *TD_DatZRGGroupResult = nullptr;
    TDBTabData *TD_DatZRGResult = nullptr;
    TDBTabData *TD_DatZRGSummaryResult = nullptr;

private:
    void WorkOutGroup(TDatRoomGroup &group);
    void ResetCurrentGroupResult();

    std::unique_ptr<TZRGSingleGroupResult> FEmptyGroupResult;
    TZRGSingleGroupResult *FCurrentGroupResult = nullptr;
    std::unique_ptr<TASEAllGroupsResult> FAutomationResult;
};
