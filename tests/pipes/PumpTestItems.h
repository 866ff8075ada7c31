#pragma once
// Pumps for the tests: curves H(Q) = h0 - 0.4 Q² sampled at flows from qMin to qMax.
#include <QString>

#include <memory>
#include <vector>

class TCatPumpItem;
class TPumpCharacteristicCubicSpline;
class TPumpSpeedCharacteristic;

// A stored (non-auxiliary) spline of n points of h0 - 0.4 Q² on [qMin, qMax] with natural ends.
std::unique_ptr<TPumpCharacteristicCubicSpline> FallingCurve(double h0, double qMin, double qMax, int n = 6);
// A speed with that curve as its only spline.
std::unique_ptr<TPumpSpeedCharacteristic> SpeedWithCurve(const QString &symbol, double h0, double qMin, double qMax);
// A pump "P1" of kind 0 with one standard characteristic and a speed per head h0 ("I", "II", ...),
// each curve from 0.5 to 3.0 m³/h.
std::unique_ptr<TCatPumpItem> PumpWithSpeeds(const std::vector<double> &heads, const QString &symbol = QStringLiteral("P1"));
