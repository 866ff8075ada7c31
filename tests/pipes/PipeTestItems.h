#pragma once
// Test doubles of the pipes tests: a valve or fitting item of a pipe's embedded catalogues, a
// project pipe type's limits, and a pipe with rows.
#include "catalogue/items/CatItemLayers.h"
#include "pipes/PipeSeams.h"

#include <QMap>
#include <functional>
#include <memory>
#include <vector>

class TCatPipeItem;

// A fitting with kv values at some DN indexes; the DN indexes with a kv are the available ones.
class TFakeFittingItem : public TSDPPicCatItem, public TPipeFittingItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TFakeFittingItem() { SetTyp(1); }
    explicit TFakeFittingItem(const QString &symbol, const QString &producer = QStringLiteral("Hersteller"));
    ~TFakeFittingItem() override;

    quint8 NearestDnDown(quint8 dnIndex) const override;
    double GetKvAtDn(quint8 dnIndex) const override { return FKv.value(dnIndex, -1e17); }
    TCatItem *GetMatSetItem() const override { return FMatSet; }
    bool IsFittingDnItem() const override { return FIsDnItem; }

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    QMap<quint8, double> FKv;
    TCatItem *FMatSet = nullptr;
    bool FIsDnItem = false;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

// Registers the test item classes (once).
void RegisterPipeTestClasses();

// A project pipe type whose rows share one set of limits; rows can be disabled.
class TFakePipeTypeLimits : public TPipeTypeLimits {
public:
    bool IsRowEnabled(int row) const override { return !Disabled.contains(row); }
    double RowK(int) const override { return K; }
    double RowGK(int) const override { return GK; }
    double RowRmaxCH(int row) const override { return RmaxCH.value(row, Rmax); }
    double RowWmaxCH(int) const override { return Wmax; }

    QList<int> Disabled;
    double K = 0.0000015, GK = 0, Rmax = 200, Wmax = 1.0;
    QMap<int, double> RmaxCH;
};

// A pipe of a type with rows of (Dnom, Dout m, Dins m).
struct TRowData {
    qint32 dnom;
    double dout, dins;
};
std::unique_ptr<TCatPipeItem> MakePipe(qint32 typ, const std::vector<TRowData> &rows);

// Stores the pipe catalogue of the pipe-run tests at path: the steel pipe FE (type 1; DN 15, 20, 25;
// 26.9 mm outside at DN 20) and the copper pipe CU (type 3; DN 15, 18), each compacted. copperExtra
// may add to CU before it is stored.
bool StoreSteelAndCopperCatalogue(const QString &path, const std::function<void(TCatPipeItem &)> &copperExtra = {});
