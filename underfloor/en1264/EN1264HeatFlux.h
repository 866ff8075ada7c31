#pragma once
// Heat flux of a heated floor by EN 1264 (parts 2, 3 and 5): the routines every construction type
// shares (logarithmic mean temperature difference, surface and downward heat flux, the coefficient
// state) and the equivalent heat transmission coefficient and limit curve of constructions with the
// pipes inside the screed (types A and C).
//
// Every routine answers a result code (EN1264Ok, EN1264Invalid, EN1264PipeParameter, or the number of
// a temperature message) and hands its results back through references; a result that cannot be
// computed is the undefined real. Units: m, °C, K, m²K/W, W/(m·K), W/m².
// A construction is passed as TEN1264Floor (TEN1264PlateFloor for plate constructions). The
// coefficient state keeps its values between the trials of one search only for the same inputs, so
// its use-cache flag is a pure speed-up: no calculation changes another's result. Temperature and
// limit-curve messages go to the current errors writer while EN1264MessagesEnabled().
#include "lib/numbers/UndefinedValues.h"

#include <array>

constexpr int EN1264Ok = 0;
// Invalid or degenerate input: outside a table, a temperature on the wrong side of the room
// temperature, a division by a value of at most 1e-7.
constexpr int EN1264Invalid = 1;
// The pipe parameter 1/B came out with a magnitude of 1e-7 or less.
constexpr int EN1264PipeParameter = 14;

// Temperature messages of the logarithmic mean temperature difference.
constexpr qint32 MsgSupplyAtRoomTemperature = 461124;
constexpr qint32 MsgReturnAtRoomTemperature = 461125;
constexpr qint32 MsgTemperatureDifferenceSigns = 461127;
// Messages of a limit curve that cannot be drawn: parameters B_G ≤ 0 or n_G ≥ 1 (B_G, n_G), a
// maximum surface temperature not above the room temperature (θF,max, θi), a negative design
// heat flux for the surface temperature of the curve (q).
constexpr qint32 MsgLimitCurveParameters = 461128;
constexpr qint32 MsgMaximumSurfaceNotAboveRoom = 461129;
constexpr qint32 MsgNegativeDesignFlux = 461130;

// Heat transfer coefficient of a heated floor surface, W/(m²K), and its reciprocal.
constexpr double FloorSurfaceAlpha = 10.8;
constexpr double FloorSurfaceResistance = 0.0925925925925926;

// A floor construction as the heat-flux routines see it.
struct TEN1264Floor {
    double RLambdaB = 0;      // R_lambda,B: thermal resistance of the floor covering
    double LambdaE = 0;       // conductivity of the screed above the pipes
    double T = 0;             // pipe spacing
    double Su = 0;            // thickness of the layer above the pipes
    double D = 0;             // outer pipe diameter
    double SR = 0;            // pipe wall thickness
    double LambdaR = 0;       // pipe wall conductivity
    double DM = 0;            // outer diameter of the pipe's sheath; D (or less) when the pipe has none
    double LambdaM = 0;       // conductivity of the sheath
    double Ru = UndefReal;    // thermal resistance from the pipe plane downwards
    // Heat-conducting device of type B.
    double LWL = UndefReal;   // width (undefined: the whole spacing)
    double SWL = 0;           // thickness
    double LambdaWL = 0;      // conductivity
};

// The coefficients that depend only on the construction and its covering, kept between the trials
// of one search, and the equivalent coefficient K_H of the main and the peripheral zone of a coil.
// Each kept value remembers the inputs it was computed from and is taken only for the same inputs,
// so that a kept value never changes the result of another construction's calculation.
class TEN1264Coefficients {
public:
    static constexpr int KeySize = 14;
    using TKey = std::array<double, KeySize>;
    enum TKind { kTypeAC = 1, kTypeB = 2 };

    double CoverFactor = UndefReal;       // a_B of types A and C
    double SpacingFactor = UndefReal;     // a_T of types A, C and B (each computes its own)
    double DiameterExponent = UndefReal;  // m_D of types A and C
    double CoverFactorB = UndefReal;      // a_B of types B and D
    std::array<double, 2> ZoneCoefficient = {UndefReal, UndefReal};  // main, peripheral zone

    void ResetCoefficients();
    void ResetZoneCoefficients();

    // Whether the kept coefficients of a kind were computed from these inputs.
    bool CoefficientsFor(TKind kind, const TKey &key) const;
    void SetCoefficientsKey(TKind kind, const TKey &key);
    // The kept K_H of a zone for this construction; false when there is none.
    bool ZoneCoefficientFor(bool peripheral, const TKey &key, double &kh) const;
    void StoreZoneCoefficient(bool peripheral, const TKey &key, double kh);

    static TKey ConstructionKey(TKind kind, const TEN1264Floor &floor);

private:
    TKind FCoefficientsKind = kTypeAC;
    bool FCoefficientsValid = false;
    TKey FCoefficientsKey{};
    std::array<TKey, 2> FZoneKeys{};
    std::array<bool, 2> FZoneValid = {false, false};
};

// The one coefficient state of the program.
TEN1264Coefficients &EN1264Coefficients();
void ResetCoefficients();
void ResetZoneCoefficients();

// The switch that lets the temperature and limit-curve messages through (on from start-up).
bool EN1264MessagesEnabled();
// Answers the previous setting.
bool SetEN1264MessagesEnabled(bool enabled);

// The bracket of the pipe-parameter formula (types A, B and C): the pipe wall, and a sheath when
// its outer diameter DM exceeds D, against the reference pipe; 1 (invalid) for impossible pipes.
int EN1264PipeWallTerm(const TEN1264Floor &f, double &term);

// ΔθH from the supply, return and room temperatures: 0, or the number of the message reported
// (461124, 461125, 461127; ΔθH is then left alone).
int LogMeanTemperatureDifference(double &dThetaH, double thetaV, double thetaR, double thetaI);
// q = 8.92·(θS − θi)^1.1; a surface below the room temperature gives code 1.
int SurfaceHeatFlux(double &q, double thetaS, double thetaI);
// qu = ((1/10.8 + R_lambda,B + su/λE)·q + θi − θu)/Ru; Ru ≤ 1e-7 gives code 1 (qu left alone).
int DownwardHeatFlux(double &qu, double thetaI, double thetaU, double rLambdaB, double lambdaE, double su,
                     double ru, double q);

// Types A and C.
int CalcEquivalentCoefficientTypeAC(double &kh, bool useCache, bool store, const TEN1264Floor &floor,
                                    bool peripheralZone);
int CalcFloorHeatFluxTypeAC(double &q, double &qu, double thetaV, double thetaR, double thetaI, double thetaU,
                            const TEN1264Floor &floor, bool useCache, bool peripheralZone);
// The limit curve for the maximum surface temperature θF,max (undefined: no limit, code 0) and the
// mean surface temperature θF at the design heat flux q.
int CalcLimitCurveTypeAC(double &qG, const TEN1264Floor &floor, double thetaFMax, double thetaI, double q,
                         double &dThetaHG, double &thetaF, bool useCache, bool peripheralZone);
// B_G and n_G of types A and C at (su, λE, T'): 0 or code 1.
int LimitParametersTypeAC(double su, double lambdaE, double tPrime, double &bG, double &nG);

// The limit-curve relations shared by the construction types. Each reports its degenerate input
// (message 461129, 461128, 461130) while the messages are enabled.
// φ = (|θF,max − θi|/9)^1.1; code 1 when θF,max is not above θi.
int LimitTemperatureFactor(double thetaFMax, double thetaI, double &phi);
// ΔθH,G = φ·(B_G/K_H)^(1/(1 − n_G)) and q_G = φ·B_G·(ΔθH,G/φ)^n_G; code 1 for K_H or B_G ≤ 1e-7 or
// 1 − n_G ≤ 1e-7.
int LimitCurvePoint(double phi, double bG, double nG, double kh, double &dThetaHG, double &qG);
// θF = θi + 9·(q/(B_G·(B_G/K_H)^(n_G/(1 − n_G))·scale))^(1/1.1), the inverse of the limit curve
// for a flux q that the limit curve scales by scale; code 1 for a negative (or undefined) q. The
// curve itself does not depend on q: callers keep q_G and ΔθH,G when only θF fails.
int LimitSurfaceTemperature(double q, double bG, double nG, double kh, double scale, double thetaI,
                            double &thetaF);
