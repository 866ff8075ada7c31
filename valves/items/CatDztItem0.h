#pragma once
// The root of the valve branch of the valve and fitting catalogue items, with the names of the
// blocks drawn for a valve on riser diagrams and floor plans, and the pseudo item that stands for
// a direct entry ("KV=?", "dP=?", "Dzt=?": an imposed kv, pressure drop or loss coefficient). The
// pseudo items are never stored; the valve catalogue module keeps one of each of the types 106,
// 121 and 122.
#include "valves/items/CatDztOrFittItem0.h"

class TCatDztItem0 : public TCatDztOrFittItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatDztItem0();
    ~TCatDztItem0() override;

    QString GetBlockForDiagramSymbol() const override { return FBlockForDiagram; }
    // Trimmed; stored when it differs.
    void SetBlockForDiagramSymbol(const QString &value) override;
    QString GetBlockForPlanSymbol() const override { return FBlockForPlan; }
    void SetBlockForPlanSymbol(const QString &value) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FBlockForDiagram, FBlockForPlan;
};

// A direct entry where a valve is expected. Its kv comes from the placed valve's entered value
// (GetDirectValue): the kv itself (106), a pressure drop in Pa (121) or a loss coefficient at the
// pipe's own diameter (122).
class TCatDztSetKvItem : public TCatDztItem0 {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatDztSetKvItem();
    explicit TCatDztSetKvItem(qint32 typ);
    ~TCatDztSetKvItem() override;

    // "KV=?" (106), "dP=?" (121), "Dzt=?" (122); other types the stored symbol.
    QString GetSymbol() const override;
    // The hint of the type's row in the type table.
    QString GetDescription() const override;
    QString GetProducer() const override { return {}; }
    // coCHSupply, coCHReturn, coDNDown, coGlobal, coDNUp.
    quint32 GetOptions() const override { return 0x04008043; }
    // The water uses and both glycols.
    quint32 GetOptions2() const override { return 0x67; }
    quint32 GetDnSet() const override { return 0x7FFFFFFF; }
    // The catalogue pipe of the placed valve the item was last used for.
    TCatItem *GetOwnerItem() const override { return FPipe; }
    // 106: the entered kv; 121: 1,000,000 below 0.001 Pa, else Q / sqrt(dp / 100,000); 122: the
    // kv of the entered zeta at the DN of the pipe run (the item remembers the run's pipe);
    // undefined for other types.
    double CalcKvForDatItem(TCustomDatDztItem *item, double q = UndefReal) const override;
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;

private:
    void SetPipeLink(TCatItem *pipe) const;
    mutable TCatItem *FPipe = nullptr;
};
