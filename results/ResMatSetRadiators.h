#pragma once
// The radiators set: one row per radiator product, under it one sub-row per size (sections,
// length, height, depth), connection, diameter, order number and remark, with volumes, masses,
// counts and prices split into new and existing radiators. Radiators with a catalogue radiator
// offer themselves by their result display symbol. The "n/L" columns show the sub-row's size text
// (sections or length, as the radiator is sized). Its source catalogue is the radiator catalogue,
// set by the creator.
#include "results/ResMatSet.h"

class TMatItems;
class TLinesItem;
class TCustomMatItem;
class TCustomMatSubItem;

class TDatRadiatorCustom;

class TDM_ResMatSetRadiators : public TDM_CustomResMatSet {
    Q_OBJECT
public:
    explicit TDM_ResMatSetRadiators(QObject *owner = nullptr);
    ~TDM_ResMatSetRadiators() override;

    // ---- handlers of the row list
    static void ResMatItemsGetNewMatItem(TMatItems *, TLinesItem *, TCustomMatItem *&row);
    static void ResMatItemsGetNewMatSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *&result);
    static void ResMatItemsCompareInstItemAndSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *matSub, qint32 &result);
    static void ResMatItemsCompareMatItemSubItems(TMatItems *, TCustomMatSubItem *matA, TCustomMatSubItem *matB, qint32 &result);

    QString GetParamsTreeName() override { return QStringLiteral("Grzejniki"); }
    // "Rep_ResMatSetRadiators".
    bool PreparePrintout(TReport *report, qint32 occurrenceType) override;
    // Called after the room groups offered their items: nothing to do.
    void AfterRoomGroupsCollected() {}

    // "1,200 [m]" for a radiator sized by its length, else "10 szt.".
    static QString RadiatorSizeText(const TDatRadiatorCustom &radiator);

protected:
    void FillElement(const TCustomMatItem *row) override;
    void FillSize(const TCustomMatSubItem *sub) override;
};
