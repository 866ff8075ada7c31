#pragma once
// The simplified heat-load estimate of a room for which the designer enters no design load: the
// room is a 1 : 1.5 box; transmission through its external walls and windows (a bathroom also
// through its inner walls, its door and the ceilings against 20 °C neighbours), through the floor,
// ceiling or roof its storey type implies, and ventilation add up; then an exposure surcharge, the
// factors of the building's location and the wind and a 15 % margin. A pure function: it reads
// nothing else and changes nothing.
//
// The U-values (W/(m2·K)) and the heat-recovery efficiency come from constant tables by the heat
// protection code (0 .. 12) and the window condition code (0 .. 5); any other code gives the
// undefined real.
#include "lib/numbers/UndefinedValues.h"

#include <QtGlobal>

// The values of one heat protection code.
struct THeatProtectionUValues {
    double Usz;      // external wall
    double Ustd;     // roof
    double Upg;      // floor on the ground
    double Ustr;     // ceiling between storeys
    double Usw;      // inner wall
    double Udw;      // inner door
    double Udg;      // garage door
    double EatRequp; // heat recovery from the exhaust air
};

// The row of a heat protection code; none for a code outside the table.
const THeatProtectionUValues *HeatProtectionUValues(qint32 heatProtection);
// The window U-value of a window condition code; undefined outside the table.
double WindowUValue(qint32 windowConditions);

// The inputs, as the room passes its effective values; all undefined until set.
struct TRoomHeatLoadInputs {
    qint32 Location = UndefInt;      // 0 open and high, 1 rural, 2 built-up
    qint32 Wind = UndefInt;          // 0 unfavourable, 1 generally favourable, 2 favourable
    qint32 RoomType = UndefInt;      // 2 bathroom, 3 garage, any other an ordinary room
    qint32 ExternalWalls = UndefInt; // 0 .. 3
    qint32 StoreyType = UndefInt;    // 0 ground floor alone, 1 ground floor below others, 2 middle, 3 top
    double Te = UndefReal;           // design outdoor temperature, °C
    double Ti = UndefReal;           // design room temperature, °C
    double UWall = UndefReal;
    double UInWall = UndefReal;
    double URoof = UndefReal;
    double UGround = UndefReal;
    double UWin = UndefReal;
    double UInDoor = UndefReal;
    double UCeil = UndefReal;
    double UGarageDoor = UndefReal;
    double StoreyHeight = UndefReal; // room height + 0.3 m
    double Area = UndefReal;         // floor area, m2
    double Glazing = UndefReal;      // window share of an external wall, %
    double Eta = 0;                  // heat recovery efficiency (not tested for undefined)
};

// The intermediate terms of an estimate, for checking and display.
struct TRoomHeatLoadTerms {
    double B = 0;  // short side, m
    double L = 0;  // long side, m
    double Qw = 0; // walls, windows, doors, floor, ceiling and roof, W
    double Qv = 0; // ventilation, W
    double DoorArea = 0;
    qint32 K = 0;   // exposure count
    double F = 0;   // surcharge
};

// The estimated heat load in W; undefined when an input other than Eta is undefined, the area is
// not above 0, or the number of external walls or the storey type lies outside the model.
double EstimateRoomHeatLoad(const TRoomHeatLoadInputs &in, TRoomHeatLoadTerms *terms = nullptr);
