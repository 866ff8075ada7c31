// The pump catalogue ("Pompy.pum"): pumps with their characteristics, speeds and curves, read by
// the catalogue from memory through the catalogue file hook, then asked for speed selections.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "pipes/CatPumpItem.h"
#include "pipes/PipesRegistration.h"
#include "pipes/PumpCharacteristics.h"
#include "pipes/PumpSelection.h"
#include "records/RecordsRegistration.h"

namespace {

// Seeds a pump catalogue, then loads each input as a file of that kind and queries the pumps found
// in it. Init must run first, since it registers the classes that loading needs and installs the
// version info for the catalogue hook. Seeds builds two pumps from computed curves and has them
// stored under the file name that CatalogueName also uses. Run passes the input on with Exercise,
// which works on one loaded pump at a time.
QString CatalogueName() { return FuzzScratchFolder() + QStringLiteral("/Pompy.pum"); }

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterPipesClasses();
    InstallCatalogueBytes(&PumpCatalogueVerInfo);
}

// Samples h0 - 0.4q² at n evenly spaced flows, both ends included. With h0 7, range 0.5 to 3.0 and
// n 6 the step is 0.5 and the heads fall from 6.9 to 3.4. n must be at least 2, because n - 1 is
// the divisor.
std::unique_ptr<TPumpCharacteristicCubicSpline> Curve(double h0, double qMin, double qMax, int n)
{
    std::vector<double> x, y;
    for (int i = 0; i < n; ++i) {
        const double q = qMin + (qMax - qMin) * i / (n - 1);
        x.push_back(q);
        y.push_back(h0 - 0.4 * q * q);
    }
    auto spline = std::make_unique<TPumpCharacteristicCubicSpline>();
    spline->SetPoints(x, y, NaturalSplineEnd, NaturalSplineEnd);
    return spline;
}

std::unique_ptr<TCatPumpItem> SeedPump(const QString &symbol, qint32 typ, int speeds)
{
    auto pump = std::make_unique<TCatPumpItem>();
    pump->SetSymbol(symbol);
    pump->SetTyp(typ);
    pump->SetDescription(QStringLiteral("Umwälzpumpe"));
    pump->SetCatSymbol(QStringLiteral("4711"));
    for (qint32 mode = 0; mode < 2; ++mode) {
        auto characteristic = std::make_unique<TPumpCharacteristic>();
        characteristic->SetTyp(mode);
        for (int s = 0; s < speeds; ++s) {
            auto speed = std::make_unique<TPumpSpeedCharacteristic>();
            speed->SetSymbol(QString::number(s + 1));
            // Each further speed starts one lower: three speeds use 7, 6 and 5, and the lowest
            // still ends at 1.4 for q = 3.
            speed->AddSpline(Curve(7 - s, 0.5, 3.0, 6));
            // One speed carries a second, short spline, so that the seed also holds a speed with
            // more than one curve.
            if (s == 0 && mode == 1)
                speed->AddSpline(Curve(2, 0.5, 1.0, 3));
            characteristic->AddSpeed(std::move(speed));
        }
        pump->AddCharacteristic(std::move(characteristic));
    }
    return pump;
}

void Seeds(TFuzzSeeds &seeds)
{
    AddCatalogueFileSeeds(seeds, QStringLiteral("pumps"), QStringLiteral("Pompy.pum"),
                          PumpCatalogueVerInfo(), [&](TCat &cat) {
        // release() empties the unique_ptr, so nothing here deletes the pump once the catalogue
        // has it.
        cat.AddItem(SeedPump(QStringLiteral("P1"), pkGlandless, 3).release(), false);
        cat.AddItem(SeedPump(QStringLiteral("PV"), pkVirtual, 1).release(), false);
    });
}

// What the pump window and the selection ask of a loaded pump.
void Exercise(TCat &, TCatPumpItem &pump)
{
    // The caps hold the work to 64 speeds per pump, whatever counts the input declares.
    for (int c = 0; c < pump.GetCharacteristicCount() && c < 8; ++c)
        if (TPumpCharacteristic *characteristic = pump.GetCharacteristic(c))
            for (int s = 0; s < characteristic->GetSpeedCount() && s < 8; ++s)
                if (TPumpSpeedCharacteristic *speed = characteristic->GetSpeed(s)) {
                    speed->GetSpeedRank();
                    speed->GetFlowMin();
                    speed->RebuildAuxiliaryCurves();
                }
    TPumpSpeedChoice choice;
    // Against the seed curves' range of 0.5 to 3.0, the first values lie inside, below and near
    // the top. One choice object serves all three calls, so a later call starts with what the
    // earlier one left.
    for (const auto &point : {std::pair{1.5, 1.5}, std::pair{0.01, 4.0}, std::pair{2.9, 0.1}})
        pump.SelectSpeed(point.first, point.second, TPumpSelectionWeights{}, choice);
}

void Run(const QByteArray &data)
{
    RunCatalogueFileItems<TCatPumpItem>(data, CatalogueName(), PumpCatalogueVerInfo(),
                                        QStringLiteral("pump catalogue"), Exercise);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
