#pragma once
// Type B constructions of EN 1264: the pipes lie below the load-bearing layer and give their heat
// to the floor through heat-conducting devices. The covering factor and the pipe parameter are
// solved by a short fixed-point iteration. Result codes and the coefficient state are those of
// underfloor/en1264/EN1264HeatFlux.
#include "underfloor/en1264/EN1264HeatFlux.h"

// Factor a_WL of a device with the characteristic value K at pipe diameter D and spacing T:
// code 1 where the tables give no value.
int DeviceFactorTypeB(double k, double d, double t, double &aWL);
// Factor of an infinitely conducting device at spacing T (1.1 above 0.375 m).
double InfiniteDeviceFactor(double t);
// Contact factor a_K at spacing T.
double ContactFactor(double t);

int CalcEquivalentCoefficientTypeB(double &kh, bool useCache, const TEN1264Floor &floor, bool store,
                                   bool peripheralZone);
int CalcFloorHeatFluxTypeB(double &q, double &qu, double thetaV, double thetaR, double thetaI, double thetaU,
                           const TEN1264Floor &floor, bool useCache, bool peripheralZone);
// The limit curve at the maximum surface temperature θF,max (undefined: no limit, code 0) and the
// mean surface temperature θF at the design heat flux q. A failure of the curve leaves q_G and
// ΔθH,G undefined; a design flux that gives no θF (negative) leaves only θF undefined, as for
// types A and C.
int CalcLimitCurveTypeB(double &qG, double &dThetaHG, const TEN1264Floor &floor, double thetaFMax, double thetaI,
                        double q, double &thetaF);
