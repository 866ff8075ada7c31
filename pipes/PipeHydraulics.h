#pragma once
// The hydraulic and thermal formulas of pipes that need no catalogue data: the Darcy friction
// factor over the laminar, transition and turbulent ranges, and the conversions of the kv law.
// Every function answers the undefined real (UndefReal) for input it cannot answer, never a
// silent non-number. The friction-factor iteration stops after at most KColebrookMaxIterations steps.

// Specific heat of water in the heat output of pipe runs, J/(kg K).
constexpr double KPipeSpecificHeat = 4186.0;
// kv = KZetaToKvFactor * d^2 / sqrt(zeta) for water of 1000 kg/m3 (d in m, kv in m3/h at 1 bar).
constexpr double KZetaToKvFactor = 39985.94644;
// zeta = KKvToZetaFactor * d^4 / kv^2: the square of the factor above.
constexpr double KKvToZetaFactor = 1598875913.0;
// Pressure drop (Pa) of a kv at a flow in m3/s: KKvLawFactor * (Q / kv)^2.
constexpr double KKvLawFactor = 1.296e12;
// The kv of "no local resistance": callers pass it where there is none.
constexpr double KNoResistanceKv = 1e6;
// Upper bound of the Colebrook-White iteration; converging inputs need far fewer steps.
constexpr int KColebrookMaxIterations = 50;
// The Reynolds numbers that bound the transition band.
constexpr double KLaminarReynolds = 2300.0;
constexpr double KTurbulentReynolds = 4000.0;

// The Darcy friction factor of the Colebrook-White equation by fixed-point iteration, started
// from an explicit estimate and stopped when a step changes it by less than 0.1 %. Undefined for
// a Reynolds number that is not finite and positive, or a relative roughness that is not finite
// and non-negative. Iterations (optional) receives the number of steps taken.
double ColebrookFrictionFactor(double reynolds, double relativeRoughness, int *iterations = nullptr);

// The Darcy friction factor at a Reynolds number: 0 for Re = 0, 64/Re up to 2300, Colebrook-White
// above 4000 and between them the cubic B(Re) blended towards Colebrook-White with the weight
// ((Re - 2300) / 1700)^2. Undefined for a negative or non-finite Re, and where Colebrook-White is.
double DarcyFrictionFactor(double reynolds, double relativeRoughness);

// The cubic of the transition band.
double TransitionFrictionPolynomial(double reynolds);

// The kv of a loss coefficient at an inner diameter (m): 1e6 for zeta 0; undefined for an
// undefined or negative zeta or a diameter that is undefined or not positive.
double ZetaToKvAt(double innerDiameter, double zeta);
// The loss coefficient of a kv at an inner diameter: 0 for kv >= 1e6; undefined for an undefined,
// zero or negative kv or a diameter that is undefined or not positive.
double KvToZetaAt(double innerDiameter, double kv);
// Loss coefficients of a sudden change of section, on the area ratio of the smaller to the larger
// bore (the square of the diameter ratio given): contraction max(0, 0.34 (1 - r^2)), expansion
// (Borda-Carnot) (1 - r^2)^2. Undefined for an undefined or non-finite ratio.
double ContractionZeta(double diameterRatio);
double ExpansionZeta(double diameterRatio);

// The pressure drop (Pa) of a kv at a flow (m3/s); 0 for no flow, undefined for an undefined flow
// or a kv that is undefined or not positive.
double KvPressureDrop(double flow, double kv);
