#pragma once
// A complete underfloor construction for the coil design tests and the benchmark: a pipe with
// 16 × 2 and 20 × 2 rows (λ 0.35, smooth bore hydraulics), a system without manufacturer's
// elements whose spacings run from 0.05 to 0.30 m in 0.05 m steps (0.05 m not offered below
// 0.06 m unless switched on), type A, covering kind 1 (0.1 m²K/W), 0.061 m of screed (λ 1.2)
// above the pipes and 0.03 m of insulation (λ 0.04) below. Everything it installs is put back
// when it ends.
#include "project/items/ProjectItemServices.h"
#include "underfloor/systems/UFSystemCatalogueSeam.h"

#include <memory>
#include <vector>

class TCatUFRadiatorItem;
class TCatUFSystemItem;
class TDM_CatBCMat;
class TDM_CatBCMatLam;
class TDM_CatBCMatR;
class TDM_CatUFRadiators;
class TDM_UFRadTsOpt;

// A floor-heating pipe with plain hydraulics: velocity V/(π·di²/4), friction 0.03·L/di·ρ·w²/2.
class TUFTestPipe : public TProjectPipe {
public:
    struct TRow {
        qint32 Dn;
        double Dout, Dins;
    };
    explicit TUFTestPipe(std::vector<TRow> rows) : Rows(std::move(rows)) {}
    int GetDnCount() const override { return int(Rows.size()); }
    qint32 GetDn(int i) const override;
    double GetDout(int i) const override;
    QString GetDnText(int i, bool) const override;
    QString GetRowCatSymbol(int) const override { return {}; }
    quint8 GetDngInd(int) const override { return 0; }
    double WaterVolume(int, double) const override;
    double PipeMass(int, double) const override;
    double GetDins(int i) const override;
    double GetRowLOPMax(int i) const override;
    bool GetRowNeedOrder(int) const override { return false; }
    bool GetRowRemoved(int) const override { return false; }
    bool GetRowNotRecommend(int) const override { return false; }
    qint32 GetDefaultUFDn() const override { return 16; }
    // Raises std::runtime_error while Fail is set.
    double GetLambda() const override;
    double GetK() const override { return 7e-6; }
    bool IsFloorPipe() const override { return true; }
    bool IsVelcroPipe() const override { return false; }
    QString PipeDisplaySymbol() const override { return QStringLiteral("PEX"); }
    QString PipeDisplayProducer() const override { return QStringLiteral("P"); }
    QString PipeDescription() const override { return QStringLiteral("Rohr PEX"); }
    double FlowVelocity(int index, double flow, double g) const override;
    double CalcPressureDrop(int index, double flow, double t, double length, double kv, double k,
                            double g) const override;

    bool Has(int i) const { return i >= 0 && i < int(Rows.size()); }
    std::vector<TRow> Rows;
    double LOPMax = 120;
    bool Fail = false;
};

class TUFCoilTestFloor : public TUFSystemCatalogue {
public:
    TUFCoilTestFloor();
    ~TUFCoilTestFloor() override;
    TUFCoilTestFloor(const TUFCoilTestFloor &) = delete;
    TUFCoilTestFloor &operator=(const TUFCoilTestFloor &) = delete;

    TCatUFSystemItem *FindSystem(const QString &symbol) override;

    // A new construction as described above.
    std::unique_ptr<TCatUFRadiatorItem> NewConstruction(double screed = 0.061,
                                                        const QString &screedMaterial = QStringLiteral("ESTRICH"));
    // Adds a layer above the pipes (top) or below them.
    static void AddLayer(TCatUFRadiatorItem &item, bool top, const QString &material, double d);

    std::unique_ptr<TUFTestPipe> Pipe;
    std::unique_ptr<TCatUFSystemItem> System; // "KEIN", no elements
    std::unique_ptr<TDM_UFRadTsOpt> Optimiser;

private:
    TProjectItemServices FSavedServices;
    TUFSystemCatalogue *FSavedCatalogue = nullptr;
    std::unique_ptr<TDM_CatBCMatLam> FLam;
    std::unique_ptr<TDM_CatBCMatR> FR;
    std::unique_ptr<TDM_CatBCMat> FMat;
    std::unique_ptr<TDM_CatUFRadiators> FModule;
};
