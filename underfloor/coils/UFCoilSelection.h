#pragma once
// The bridge between a coil of a room and the supply-temperature optimiser: SelectUFCoil builds a
// temporary optimiser item for the coil, runs the search that fits its cover mode and hands back
// spacings, drop, area, lengths, flow, temperatures and heat fluxes. NearestSpacing snaps a
// spacing to the nearest one the construction's system offers for a DN.
//
// The call leaves the optimiser data module's supply temperature at the coil's and resets the
// EN 1264 coefficient state at its start; nothing else survives it. A coil whose search finds no
// output (code 255) comes back with undefined flow, pressure drop, temperatures and output: the
// room calculation counts it as a coil that delivers nothing.
#include "lib/numbers/UndefinedValues.h"

class TCatUFRadiatorItem;

// One coil's data: inputs, in-out values (A, Ap, T, Tp, Sigma: undefined asks the search) and
// outputs. Temperatures in °C, lengths in m, areas in m², outputs in W, fluxes in W/m².
struct TUFCoilSelection {
    // ---- in
    qint32 Location = UndefInt; // kept for the caller; the selection designs as on the ground
    double Ts = UndefReal;
    double ThetaI = UndefReal;
    double ThetaU = UndefReal;
    double Qreq = UndefReal;
    double RLambdaB = UndefReal; // undefined: the construction's default covering
    qint32 Dn = UndefInt;
    double dPmax = UndefReal;
    qint32 Cover = 1; // 1: the coil covers its whole area; else the area may be reduced
    double LConn = UndefReal;
    // ---- in and out
    double A = UndefReal;
    double Ap = UndefReal;
    double T = UndefReal;
    double Tp = UndefReal;
    double Sigma = UndefReal;
    // ---- out
    qint32 DnIndex = 255;
    double L = UndefReal;
    double M = UndefReal;
    double dP = UndefReal;
    double Tf = UndefReal, Tfp = UndefReal, Tfextr = UndefReal, Tfpextr = UndefReal;
    double Qr = UndefReal;
    double qr = UndefReal, qg = UndefReal, qrp = UndefReal, qgp = UndefReal;
    // Left as the caller set them when no search runs (Qreq of 1 W or less).
    qint32 Code = 255;
    bool MainFlag = false;
    bool PeripheralFlag = false;
};

// mode set: the score ignores coil length, pressure drop and peripheral spacing.
void SelectUFCoil(TCatUFRadiatorItem *construction, bool mode, TUFCoilSelection &coil);

// The spacing nearest to x among those the system offers for Dn (of two equally near the
// smaller); without a row for Dn the nearest of the whole list. Undefined for an undefined x or
// when nothing is offered.
double NearestSpacing(const TCatUFRadiatorItem *construction, qint32 dn, double x);
