#pragma once
// The radiator half of a room's calculation: the convector load of the room shared among its
// radiators (entered shares first, the rest by the radiators' largest sizes LHGmax), then each
// radiator sized from its catalogue radiator for its share. A radiator whose n/L names a size of
// its catalogue radiator keeps that size and gets its output; the others are chosen by the size
// search within Lmax and Hmax. Loads below 1 W are sized for 1 W.
#include <QtGlobal>

class TDatRoomZRG;
class TDatRadItemZRG;

class TRoomRadiatorDesign {
public:
    // Specific heat of water, J/(kg K).
    static constexpr double KSpecificHeat = 4186;
    // The smallest load a radiator is sized for, W.
    static constexpr double KMinDesignLoad = 1.0;
    // The correction of bathrooms.
    static constexpr double KBathroomFactor = 1.2;

    explicit TRoomRadiatorDesign(TDatRoomZRG &room);

    // Radiators switched on (or off) by the convector load, the table checked again, then shared
    // and sized while the room's radiator-data flag holds.
    void CalcRadiators();
    void DistributeRadiatorShares();
    void SizeRadiators();
    // One radiator for its share of the convector load Qc.
    void SizeRadiator(TDatRadItemZRG &radiator, double qc);
    // The installation factor β the radiator is sized with.
    double Beta(const TDatRadItemZRG &radiator) const;

private:
    bool IsActive(const TDatRadItemZRG *radiator) const;

    TDatRoomZRG &FRoom;
};
