#pragma once
// Plane-section systems (EN 1264 type D, a closed formula) and dry constructions with the pipes in
// grooves of an insulation board under heat-conducting plates (types Ga and Gb, a resistance model
// with fin efficiency). Neither uses the coefficient state. Result codes as in EN1264HeatFlux.
#include "underfloor/en1264/EN1264HeatFlux.h"

// K_H of type D.
int EquivalentCoefficientTypeD(double &kh, const TEN1264Floor &floor);
int CalcFloorHeatFluxTypeD(double &q, double &qu, double thetaV, double thetaR, double thetaI, double thetaU,
                           const TEN1264Floor &floor);
// q_G = 100·φ with φ = (|θF,max − θi|/9)^1.1 and ΔθH,G = q_G/K_H at the maximum surface
// temperature θF,max (undefined: no limit).
int CalcLimitCurveTypeD(double &qG, double &dThetaHG, const TEN1264Floor &floor, double thetaFMax,
                        double thetaI);

// A construction with heat-conducting plates.
struct TEN1264PlateFloor {
    double T = 0;            // pipe spacing
    double D = 0;            // outer pipe diameter
    double SR = 0;           // pipe wall thickness
    double LambdaR = 0;      // pipe wall conductivity
    double Gap = 0;          // width of a pipe cell not covered by the plate (T − L_WL)
    double SWL = 0;          // plate thickness
    double LambdaWL = 0;     // plate conductivity
    double Rx = 0;           // resistance above the plate (su/λE + R_lambda,B)
    double Rb = 0;           // resistance below (bottom resistance + 0.17)
    double GrooveWidth = 0;  // b
    double GrooveDepth = 0;  // d
    double LambdaIns = 0;    // conductivity of the insulation board
};

// The resistance model of a plate cell.
struct TPlateCoefficients {
    double RUp = UndefReal, RDown = UndefReal, FinLength = UndefReal, HalfFinWidth = UndefReal;
    double FinEfficiency = UndefReal, MeanEfficiency = UndefReal, RPipe = UndefReal;
    double KUp = UndefReal, KDown = UndefReal;
};
int CalcPlateCoefficients(const TEN1264PlateFloor &floor, TPlateCoefficients &c);

// Δθ is the arithmetic mean water temperature above the room: q = K_up·Δθ, qu = K_down·Δθ.
int CalcFloorHeatFluxTypeG(double &q, const TEN1264PlateFloor &floor, double thetaV, double thetaR, double thetaI,
                           double thetaU, double &qu);
// The limit curve at the zone's maximum surface temperature θF,max (undefined: no limit, code 0).
int CalcLimitCurveTypeG(double &qG, double &dThetaHG, const TEN1264PlateFloor &floor, double thetaFMax,
                        double thetaI);
