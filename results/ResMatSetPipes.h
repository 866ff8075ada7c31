#pragma once
// The pipes set: one row per pipe product, under it one sub-row per nominal diameter with
// lengths, water volumes, masses, counts and prices (per metre), each split into new and
// existing pipes. Pipe runs offer themselves by their result display symbol; a sub-row stands
// for one diameter of one pipe product. Its source catalogue is the pipe catalogue, set by the
// creator.
#include "results/ResMatSet.h"

class TMatItems;
class TLinesItem;
class TCustomMatItem;
class TCustomMatSubItem;

class TDM_ResMatSetPipes : public TDM_CustomResMatSet {
    Q_OBJECT
public:
    explicit TDM_ResMatSetPipes(QObject *owner = nullptr);
    ~TDM_ResMatSetPipes() override;

    // ---- handlers of the row list
    static void ResMatItemsGetNewMatItem(TMatItems *, TLinesItem *, TCustomMatItem *&row);
    static void ResMatItemsGetNewMatSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *&result);
    static void ResMatItemsCompareInstItemAndSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *sub, qint32 &result);
    static void ResMatItemsCompareMatItemSubItems(TMatItems *, TCustomMatSubItem *a, TCustomMatSubItem *b, qint32 &result);
    static void ResMatItemsIncMatItem(TMatItems *, TLinesItem *inst, TCustomMatItem *matItem);
    static void ResMatItemsIncMatSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *matSub);

    QString GetParamsTreeName() override { return QStringLiteral("Rury"); }
    // "Rep_ResMatSetPipes".
    bool PreparePrintout(TReport *report, qint32 occurrenceType) override;

protected:
    void FillElement(const TCustomMatItem *row) override;
    void FillSize(const TCustomMatSubItem *sub) override;
};
