/*
 * Builds pump test data from the inside out: a sampled parabola becomes a spline, the spline a
 * speed, the speeds one characteristic and that a pump. Each level is moved into the next, so the
 * caller holds just the outermost object.
 */
#include "PumpTestItems.h"

#include "pipes/CatPumpItem.h"
#include "pipes/PumpCharacteristics.h"

std::unique_ptr<TPumpCharacteristicCubicSpline> FallingCurve(double h0, double qMin, double qMax, int n)
{
    std::vector<double> x, y;
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 puts the last sample on qMax, so n must be at least 2. Six points from
        // 0.5 to 3.0 lie 0.5 apart.
        const double q = qMin + (qMax - qMin) * i / (n - 1);
        x.push_back(q);
        y.push_back(h0 - 0.4 * q * q);
    }
    auto spline = std::make_unique<TPumpCharacteristicCubicSpline>();
    spline->SetPoints(x, y, NaturalSplineEnd, NaturalSplineEnd);
    return spline;
}

std::unique_ptr<TPumpSpeedCharacteristic> SpeedWithCurve(const QString &symbol, double h0, double qMin, double qMax)
{
    auto speed = std::make_unique<TPumpSpeedCharacteristic>();
    speed->SetSymbol(symbol);
    speed->AddSpline(FallingCurve(h0, qMin, qMax));
    return speed;
}

std::unique_ptr<TCatPumpItem> PumpWithSpeeds(const std::vector<double> &heads, const QString &symbol)
{
    static const char *const names[] = {"I", "II", "III", "IV", "V"};
    auto pump = std::make_unique<TCatPumpItem>();
    pump->SetSymbol(symbol);
    pump->SetTyp(pkGlandless);
    auto characteristic = std::make_unique<TPumpCharacteristic>();
    characteristic->SetTyp(0);
    // Symbols repeat after five speeds: a sixth head would be "I" again.
    for (size_t i = 0; i < heads.size(); ++i)
        characteristic->AddSpeed(SpeedWithCurve(QString::fromLatin1(names[i % 5]), heads[i], 0.5, 3.0));
    pump->AddCharacteristic(std::move(characteristic));
    return pump;
}
