/*
 * Sets up the surroundings that coil calculations look up globally, and supplies a pipe with
 * simple formulas. The constructor saves the installed services and system catalogue, puts itself
 * in their place, and then creates the material catalogues, the construction module and the
 * optimiser. From then on, pipe and system lookups are answered from this object's own members.
 * NewConstruction builds items whose symbols match those entries, so the object must exist while
 * they are being calculated. The destructor takes everything down in reverse.
 */
#include "UFCoilTestFloor.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/numbers/WaterProperties.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/coils/DMUFRadTsOpt.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/materials/DatBCMatLayer.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

// The row getters check the index first, so a bad row number gives an undefined value instead of
// reading outside the vector.
qint32 TUFTestPipe::GetDn(int i) const { return Has(i) ? Rows[size_t(i)].Dn : UndefInt; }
double TUFTestPipe::GetDout(int i) const { return Has(i) ? Rows[size_t(i)].Dout : UndefReal; }
double TUFTestPipe::GetDins(int i) const { return Has(i) ? Rows[size_t(i)].Dins : UndefReal; }
// The wall is written as a fixed 2 mm, which suits both rows used here: (16 - 12) / 2 and (20 -
// 16) / 2. A row with another wall would get a wrong text.
QString TUFTestPipe::GetDnText(int i, bool) const { return Has(i) ? QStringLiteral("%1x2").arg(GetDn(i)) : QString(); }
double TUFTestPipe::GetRowLOPMax(int i) const { return Has(i) ? LOPMax : UndefReal; }

double TUFTestPipe::GetLambda() const
{
    // Lets a test see how its caller copes when the pipe data cannot be read.
    if (Fail)
        throw std::runtime_error("pipe data unavailable");
    return 0.35;
}

double TUFTestPipe::WaterVolume(int i, double length) const
{
    // With lengths in metres the result is in m³: 10 m of the 12 mm bore hold about 0.00113 m³, or
    // 1.13 litres.
    return Has(i) ? std::numbers::pi * GetDins(i) * GetDins(i) / 4 * length : UndefReal;
}

double TUFTestPipe::PipeMass(int i, double length) const { return WaterVolume(i, length); }

double TUFTestPipe::FlowVelocity(int index, double flow, double) const
{
    if (!Has(index))
        return UndefReal;
    const double di = GetDins(index);
    return flow / (std::numbers::pi * di * di / 4);
}

double TUFTestPipe::CalcPressureDrop(int index, double flow, double t, double length, double, double, double) const
{
    if (!Has(index))
        return UndefReal;
    // The last argument is ignored by FlowVelocity, hence the 0. For 10 m of 12 mm bore at 0.5 m/s
    // and 1000 kg/m³ the drop is 0.03 × 10 / 0.012 × 1000 × 0.25 / 2 = 3125 Pa. The speed is
    // squared, so the direction of flow does not matter.
    const double w = FlowVelocity(index, flow, 0);
    return 0.03 * length / GetDins(index) * WaterDensity(t) * w * w / 2;
}

namespace {
void AddMaterial(TDM_CatBCMatLam &lam, const QString &symbol, double lambda, qint32 typ)
{
    auto item = std::make_unique<TCatBCMatLamItem>();
    item->SetSymbol(symbol);
    item->SetLamSW(lambda);
    item->SetTyp(typ);
    // release gives up the pointer here, so from this call on the item is the catalogue's concern.
    lam.Cat()->AddItem(item.release(), false);
}

std::unique_ptr<TCatUFSystemItem> NewSystem(const QString &symbol, qint32 enType)
{
    auto system = std::make_unique<TCatUFSystemItem>();
    system->SetSymbol(symbol);
    system->SetTyp(6);
    system->SetDisplayProducer(QStringLiteral("P"));
    system->SetD_ENRadiatorType(enType);
    return system;
}
} // namespace

TUFCoilTestFloor::TUFCoilTestFloor()
{
    RegisterMaterialClasses();
    Pipe = std::make_unique<TUFTestPipe>(std::vector<TUFTestPipe::TRow>{{16, 0.016, 0.012}, {20, 0.020, 0.016}});
    System = NewSystem(QStringLiteral("KEIN"), 0);
    // A full copy, made before the reference below is used to change the services in place.
    FSavedServices = ProjectItemServices();
    TProjectItemServices &services = ProjectItemServices();
    // Any other symbol gives null, while "pex" finds the pipe as well as "PEX". The handler holds
    // this object's address, so it must be uninstalled before the object goes.
    services.FindPipe = [this](const QString &symbol) -> TProjectPipe * {
        return symbol.compare(Pipe->PipeDisplaySymbol(), Qt::CaseInsensitive) == 0 ? Pipe.get() : nullptr;
    };
    services.IndexedPipes = [this]() { return QList<TProjectPipe *>{Pipe.get()}; };
    services.PipeOptions = []() { return TPipeSelectionOptions(); };
    FSavedCatalogue = UFSystemCatalogue();
    SetUFSystemCatalogue(this);
    FLam = std::make_unique<TDM_CatBCMatLam>();
    FR = std::make_unique<TDM_CatBCMatR>();
    FMat = std::make_unique<TDM_CatBCMat>();
    // These two symbols are the ones NewConstruction uses for its layers; rename them in both
    // places.
    AddMaterial(*FLam, QStringLiteral("ESTRICH"), 1.2, 22);
    AddMaterial(*FLam, QStringLiteral("DAEMM"), 0.04, 1);
    FModule = std::make_unique<TDM_CatUFRadiators>();
    Optimiser = std::make_unique<TDM_UFRadTsOpt>();
}

TUFCoilTestFloor::~TUFCoilTestFloor()
{
    // Reset by hand because members are otherwise destroyed after this body, when the previous
    // services would already be back. Pipe and System are left to that later step, so they last as
    // long as the lookups that return them.
    Optimiser.reset();
    FModule.reset();
    FMat.reset();
    FR.reset();
    FLam.reset();
    SetUFSystemCatalogue(FSavedCatalogue);
    ProjectItemServices() = FSavedServices;
}

// The caller gets a borrowed pointer, or null for any symbol but that of the one system held here.
TCatUFSystemItem *TUFCoilTestFloor::FindSystem(const QString &symbol)
{
    return System->GetDisplaySymbol().compare(symbol, Qt::CaseInsensitive) == 0 ? System.get() : nullptr;
}

void TUFCoilTestFloor::AddLayer(TCatUFRadiatorItem &item, bool top, const QString &material, double d)
{
    TDatBCMatLayer *layer = top ? item.AddLayerTop() : item.AddLayerBottom();
    layer->SetD_DisplaySymbol(material);
    layer->SetD_D(d);
}

std::unique_ptr<TCatUFRadiatorItem> TUFCoilTestFloor::NewConstruction(double screed, const QString &screedMaterial)
{
    auto item = std::make_unique<TCatUFRadiatorItem>();
    TDatUFRadSystem &system = *item->GetUFRadSystem();
    // The range is entered as text and gives six spacings: 0.05, 0.10, 0.15, 0.20, 0.25 and 0.30
    // m. The limits 16 and 20 take in both pipe rows.
    system.SetD_ForTmin(QStringLiteral("0.05"));
    system.SetD_ForTmax(QStringLiteral("0.30"));
    system.SetD_ForTstep(QStringLiteral("0.05"));
    system.SetD_ForDnMin(QStringLiteral("16"));
    system.SetD_ForDnMax(QStringLiteral("20"));
    // KEIN and PEX must stay equal to the symbols of System and Pipe, or the lookups installed by
    // the constructor return null.
    system.SetD_DisplaySymbol(QStringLiteral("KEIN"));
    system.SetD_PipesDisplaySymbol(QStringLiteral("PEX"));
    system.SetD_ENRadiatorType(0);
    system.SetD_FloorCovering(1);
    AddLayer(*item, true, screedMaterial, screed);
    AddLayer(*item, false, QStringLiteral("DAEMM"), 0.03);
    return item;
}
