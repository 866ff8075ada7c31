/*
 * Estimates a room's heat load from its floor area, storey height, temperatures, U-values and a
 * few codes for position and use. The estimate assumes a rectangular plan, adds up transmission
 * and ventilation, then applies surcharges and exposure factors. Input that is missing or out of
 * range gives an undefined result instead of a rough guess. Two separate lookups return U-values
 * by code.
 */
#include "rooms/room/RoomHeatLoad.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The row position is the heat protection code, 0 to 12, so rows must not be reordered.
constexpr THeatProtectionUValues KHeatProtection[] = {
    {0.86, 0.52, 1.00, 1.5, 2.0, 3.0, 2.6, 0},   {0.75, 0.45, 0.80, 1.5, 2.0, 3.0, 2.6, 0},
    {0.55, 0.30, 0.60, 1.5, 2.0, 3.0, 2.6, 0},   {0.30, 0.30, 0.45, 1.5, 2.0, 3.0, 2.6, 0},
    {0.30, 0.25, 0.45, 1.5, 2.0, 3.0, 2.6, 0},   {0.20, 0.20, 0.30, 1.5, 2.0, 3.0, 1.5, 0},
    {0.20, 0.20, 0.30, 1.5, 2.0, 3.0, 1.5, 0.7}, {0.25, 0.20, 0.30, 1.5, 2.0, 3.0, 1.7, 0},
    {0.25, 0.20, 0.30, 1.5, 2.0, 3.0, 1.7, 0.7}, {0.23, 0.18, 0.30, 1.5, 2.0, 3.0, 1.5, 0},
    {0.23, 0.18, 0.30, 1.5, 2.0, 3.0, 1.5, 0.7}, {0.20, 0.15, 0.30, 1.5, 2.0, 3.0, 1.3, 0},
    {0.20, 0.15, 0.30, 1.5, 2.0, 3.0, 1.3, 0.7},
};

constexpr double KWindow[] = {5.0, 5.0, 2.6, 1.7, 1.1, 0.9};

constexpr double KNeighbourTemperature = 20;
constexpr double KGroundTemperature = 8;
constexpr double KInnerDoorArea = 1.6;
constexpr double KGarageDoorArea = 5.0;

enum TRoomKind { rkOrdinary, rkBathroom, rkGarage };

TRoomKind KindOf(qint32 roomType)
{
    if (roomType == 2)
        return rkBathroom;
    // Any other code is treated as an ordinary room.
    return roomType == 3 ? rkGarage : rkOrdinary;
}

// Location and wind: 0 raises, 2 lowers, anything else leaves the load.
double ExposureFactor(qint32 code)
{
    if (code == 0)
        return 1.0207;
    return code == 2 ? 0.9793 : 1.0;
}

} // namespace

const THeatProtectionUValues *HeatProtectionUValues(qint32 heatProtection)
{
    if (heatProtection < 0 || heatProtection >= qint32(std::size(KHeatProtection)))
        return nullptr;
    return &KHeatProtection[heatProtection];
}

double WindowUValue(qint32 windowConditions)
{
    // An unknown code gives an undefined value; code 2 gives 2.6.
    if (windowConditions < 0 || windowConditions >= qint32(std::size(KWindow)))
        return UndefReal;
    return KWindow[windowConditions];
}

double EstimateRoomHeatLoad(const TRoomHeatLoadInputs &in, TRoomHeatLoadTerms *terms)
{
    for (qint32 value : {in.Location, in.Wind, in.RoomType, in.ExternalWalls, in.StoreyType})
        if (IsUndefinedInt(value))
            return UndefReal;
    for (double value : {in.Te, in.Ti, in.UWall, in.UInWall, in.URoof, in.UGround, in.UWin, in.UInDoor, in.UCeil,
                         in.UGarageDoor, in.StoreyHeight, in.Area, in.Glazing})
        if (IsUndefinedReal(value))
            return UndefReal;
    const qint32 walls = in.ExternalWalls;
    const qint32 storey = in.StoreyType;
    // The area is a divisor below, and walls and storey index the tables, so both must lie within
    // 0 to 3.
    if (!(in.Area > 0) || walls < 0 || walls > 3 || storey < 0 || storey > 3)
        return UndefReal;

    const TRoomKind kind = KindOf(in.RoomType);
    // The plan is taken as one and a half times as long as wide: an area of 24 gives b = 4 and l =
    // 6.
    const double b = std::pow(in.Area / 1.5, 0.5);
    const double l = in.Area / b;
    // Outer sides and the exposure count by the external walls.
    static constexpr double KLongAdd[] = {0.15, 0.15, 0.325, 0.5};
    static constexpr double KShortAdd[] = {0.15, 0.325, 0.325, 0.325};
    const double la = l + KLongAdd[walls];
    const double lb = b + KShortAdd[walls];
    qint32 k = walls;
    double f = 0;

    const double hs = in.StoreyHeight;
    // The reduced height serves air volume, windows and garage door; walls use the full storey
    // height.
    const double h = hs - 0.3;
    const double volume = in.Area * h;
    const double dt = in.Ti - in.Te;
    const double dti = in.Ti - KNeighbourTemperature;
    const double g = in.Glazing / 100;
    const double outerFloor = la * lb;
    const double externalLength[] = {0, la, la + lb, la + 2 * lb};
    const double le = externalLength[walls];

    double qv = 0;
    // Outside garages the result is cut at zero: with Eta 0, a difference of 20 gives 6.8 - 9 per
    // unit of volume, hence 0, while 32 gives 1.88.
    if (kind == rkGarage)
        qv = 0.34 * 0.5 * dt * volume - 2 * volume;
    else
        qv = std::max(0.34 * (1 - in.Eta) * dt * volume - 9 * volume, 0.0);

    double qw = 0;
    double door = 0;
    if (kind == rkBathroom) {
        const double windows[] = {0, g * l * h, g * l * h, g * (l + b) * h};
        // These lengths complete the outer ones to the full perimeter, so each wall is counted
        // once as outer or inner.
        const double innerWalls[] = {(2 * la + 2 * lb) * hs, (la + 2 * lb) * hs, (la + lb) * hs, la * hs};
        const double aw = windows[walls];
        const double ai = innerWalls[walls] - KInnerDoorArea;
        // Inner surfaces count against 20 degrees, so a bathroom below that gains heat through
        // them.
        qw = in.UWall * dt * (le * hs - aw) + in.UWin * dt * aw + in.UInWall * dti * ai
             + in.UInDoor * dti * KInnerDoorArea;
    } else if (walls > 0) {
        const double ordinary[] = {0, g * l * h, g * (l + b) * h, g * (l + 2 * b) * h};
        // A garage has one windowed side fewer than an ordinary room, so none with a single outer
        // wall.
        const double garage[] = {0, 0, g * b * h, g * (l + b) * h};
        const double aw = kind == rkGarage ? garage[walls] : ordinary[walls];
        qw = in.UWall * dt * (le * hs - aw) + in.UWin * dt * aw;
        if (kind == rkGarage) {
            door = std::min(l * h, KGarageDoorArea);
            // The door replaces wall of the same area, so that wall's loss is taken out again.
            qw += in.UGarageDoor * dt * door - in.UWall * dt * door;
        }
    }

    const double ground = in.UGround * (in.Ti - KGroundTemperature) * outerFloor;
    const double roof = in.URoof * dt * outerFloor;
    const double ceiling = in.UCeil * dti * outerFloor;
    const bool bathroom = kind == rkBathroom;
    // Case 0 has ground and roof, 1 ground only, 2 neither, 3 roof only. A roof raises k by one;
    // inner ceilings count only for bathrooms.
    switch (storey) {
    case 0:
        qw += ground + roof;
        ++k;
        f = 0.1;
        break;
    case 1:
        qw += ground + (bathroom ? ceiling : 0);
        f = 0.1;
        break;
    case 2:
        qw += bathroom ? 2 * ceiling : 0;
        break;
    default:
        qw += roof + (bathroom ? ceiling : 0);
        ++k;
        break;
    }
    static constexpr double KExposure[] = {0, 0, 0.03, 0.05, 0.08};
    // Two outer walls in storey case 0 make k = 3 and f = 0.1 + 0.05 = 0.15.
    f += KExposure[std::clamp(k, 0, 4)];

    // The surcharge applies to transmission only: qw 1000, f 0.15 and qv 100 give 1250, and 1437.5
    // after the final 1.15 if both exposure factors are 1.
    double q = (1 + f) * qw + qv;
    q *= ExposureFactor(in.Location);
    q *= ExposureFactor(in.Wind);
    // The terms are optional and are left untouched when the input was rejected.
    if (terms)
        *terms = {b, l, qw, qv, door, k, f};
    return q * 1.15;
}
