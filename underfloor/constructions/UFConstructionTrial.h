#pragma once
// The stand-alone calculation of a construction: a designer tries a construction without a room.
// For a supply temperature, water cooling, temperatures above and below, pipe size and spacing it
// runs the construction calculation for the main zone (surface limit CalcTFloorMax of the room
// temperature) and, when asked, for the peripheral zone (limit CalcTFloorPMax, like every other
// calculation of the program), completes each zone from the value the designer entered last
// (output, area or pipe length), then sums the zones and estimates the water flow, the number of
// bends and the pressure drop of the whole coil.
//
// Nothing is raised: a construction without pipe, an unknown DN or outputs that are not positive
// leave the values they would give undefined.
#include "lib/numbers/UndefinedValues.h"

#include <QtGlobal>

class TCatUFRadiatorItem;
class TDatClimat;

// Which of a zone's values the designer entered last.
enum class TUFTrialDriving : qint32 { Output = 0, Area = 1, Length = 2 };

// One zone: its spacing (m) and its output (W), area (m²) and pipe length (m).
struct TUFTrialZone {
    double T = UndefReal;
    double Qo = UndefReal;
    double F = UndefReal;
    double L = UndefReal;
    TUFTrialDriving Driving = TUFTrialDriving::Output;
};

struct TUFTrialInput {
    qint32 Location = 0;    // 0 storey below, 1 outdoor air below, 2 ground
    double Ts = UndefReal;  // supply temperature, °C
    double dT = UndefReal;  // water cooling, K
    double TiTop = UndefReal;
    double TiBottom = UndefReal; // the space below, °C (location 0)
    qint32 Dn = UndefInt;   // undefined: the pipe's first DN
    double Lcon = UndefReal; // connection length, m
    bool BorderZone = true;
    TUFTrialZone Main;
    TUFTrialZone Border;
};

struct TUFTrialZoneResult {
    double Q = UndefReal, Qg = UndefReal, Qbottom = UndefReal; // W/m²
    double Alfa = UndefReal, AlfaBottom = UndefReal;           // W/m²K
    double Ttop = UndefReal, Tbottom = UndefReal;              // °C
    // The zone completed from its driving value.
    TUFTrialZone Zone;
};

struct TUFTrialResult {
    double TiBottom = UndefReal; // the temperature below that was used
    TUFTrialZoneResult Main, Border;
    double Fc = UndefReal, Lc = UndefReal, Qoc = UndefReal;
    double G = UndefReal;  // kg/s
    double dP = UndefReal; // Pa
    qint32 Bends = UndefInt;
};

// The temperature below by location: the entered value for 0; the climate's design outdoor
// temperature for 1 (−20 °C without one); the climate's ground temperature at the room
// temperature for 2 (8 °C without one). No climate counts as a climate without values.
double UFTrialTemperatureBelow(qint32 location, double entered, double tiTop, const TDatClimat *climate);
// The largest supply temperature of the trial for an EN type: 70 °C for types Ga and Gb, else 60 °C.
double UFTrialMaxSupply(qint32 enType);
// Bends of the coil: round(2√F/T), with the peripheral area round(2√Fp/Tp) more, with a connection
// length of at least 0.01 m round(Lcon/2) + 2 more; halves round to even.
qint32 UFTrialBends(double f, double t, double fp, double tp, double lcon);
// Completes a zone from its driving value and the heat flux q (W/m²); both must be positive,
// else the two derived values are undefined.
void CompleteUFTrialZone(TUFTrialZone &zone, double q);

void CalcUFConstructionTrial(TCatUFRadiatorItem *construction, const TUFTrialInput &input,
                             const TDatClimat *climate, TUFTrialResult &result);
