#pragma once
// The calculation of one underfloor construction at one set of operating conditions: it prepares
// the EN 1264 inputs from the construction (pipe row, screed conductivity and equivalent
// thickness, covering and downward resistances, the device data of the system) and runs the
// heat-flux and limit-curve routines of the construction's EN type (A 0, B 1, C 2, D 3, Ga 6,
// Gb 7), then the surface values and the supply temperature at the limit.
//
// Nothing is reported here (only the temperature messages of the EN 1264 routines can appear)
// and nothing is raised for bad input: a failed precondition or a failing routine leaves the
// outputs it could not compute undefined. An EN type outside the list computes nothing.
//
// For the duration of the call the system's covering kind is replaced when one is given and the
// construction's pipe diameter is set to the row's outer diameter; both are put back on every
// exit. The construction's equivalent screed thickness (Su) is left at the value computed.
#include "lib/numbers/UndefinedValues.h"
#include "underfloor/en1264/EN1264HeatFlux.h"

class TCatUFRadiatorItem;

// Kinds of space below the floor.
constexpr qint32 UFLocationBetweenStoreys = 0;
constexpr qint32 UFLocationOverDrive = 1;
constexpr qint32 UFLocationOnGround = 2;

// The operating conditions. Temperatures in °C, σ in K, spacing in m, resistance in m²K/W.
struct TUFConstructionInput {
    qint32 Location = UndefInt;      // undefined: the construction's default; negative: nothing computed
    qint32 FloorCovering = UndefInt; // covering kind replacing the system's for the call; undefined: none
    double ThetaV = UndefReal;       // supply temperature
    double Sigma = UndefReal;        // drop supply to return
    double ThetaI = UndefReal;       // room temperature
    double ThetaU = UndefReal;       // temperature of the space below
    double ThetaFMax = UndefReal;    // maximum floor surface temperature; undefined: 29 °C
    double T = UndefReal;            // pipe spacing, at least 0.01 m
    double RLambdaB = UndefReal;     // covering resistance; undefined: the construction's default
    quint8 DnIndex = 255;            // row of the pipe's diameter table
    bool UseCache = false;           // keep EN 1264 coefficients between the calls of one search
    bool PeripheralZone = false;
};

// The nine outputs, each undefined when its step could not be computed.
struct TUFConstructionResult {
    double Q = UndefReal;         // heat flux upwards, W/m²
    double Qu = UndefReal;        // heat flux downwards, W/m²
    double Alpha = UndefReal;     // heat transfer coefficient at the floor surface, W/(m²K)
    double AlphaU = UndefReal;    // ... at the surface below
    double ThetaF = UndefReal;    // mean floor surface temperature
    double ThetaD = UndefReal;    // surface temperature below
    double ThetaVLim = UndefReal; // supply temperature reaching the limit with the same σ
    double ThetaFLim = UndefReal; // surface temperature of the limit-curve relation (types A, B, C)
    double QG = UndefReal;        // limit heat flux, W/m²
};

void CalcUFConstruction(TCatUFRadiatorItem *construction, const TUFConstructionInput &input,
                        TUFConstructionResult &result);

// What the calculation takes from the construction for a covering kind and a DN row: prepared once,
// it serves every spacing, temperature and covering resistance of a search while the construction
// stays as it is (a coil's search prepares once per temperature search).
struct TUFConstructionPrepared {
    TCatUFRadiatorItem *Construction = nullptr;
    qint32 FloorCovering = UndefInt;
    quint8 DnIndex = 255;
    bool Usable = false;        // the construction's preconditions hold
    qint32 Type = 0;            // EN type
    qint32 DefLocation = 0;
    TEN1264Floor Floor;         // all but the spacing and the downward resistance
    double RLambdaB = UndefReal; // the construction's covering resistance for the covering kind
    double RBottom = UndefReal;  // below the pipes, the pipe's share deducted as the type asks
    double RBottom0 = UndefReal; // below the pipes, whole layers (type B)
    double GrooveWidth = UndefReal, GrooveDepth = UndefReal, LambdaIns = UndefReal; // types Ga, Gb
};

void PrepareUFConstruction(TCatUFRadiatorItem *construction, qint32 floorCovering, quint8 dnIndex,
                           TUFConstructionPrepared &prepared);
// The calculation on prepared data; the input's covering kind and DN row are those prepared.
void CalcUFConstruction(const TUFConstructionPrepared &prepared, const TUFConstructionInput &input,
                        TUFConstructionResult &result);

// Calculations run so far (each call of CalcUFConstruction), for benchmarks and tests.
quint64 &UFConstructionCalculations();

// The supply temperature whose logarithmic mean temperature difference with the drop σ above θi
// is ΔθH,G; undefined for ΔθH,G ≤ 1e-7 or when the exponent σ/ΔθH,G exceeds 500.
double SupplyTemperatureAtLimit(double sigma, double thetaI, double dThetaHG);
