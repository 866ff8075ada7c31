#pragma once
// The coil half of a room's calculation: the floor load of the room shared among its underfloor
// coils, each coil designed by the coil selection; in automatic mode the room gets as many
// identical coils as the load, the pressure-drop limit and the coil-length limit need (at most
// 100). For heating system 3 without split entries the floor takes what one coil covering the
// whole coil area delivers, at most the room's heat load (the floor-load cap of the room).
//
// The capacity is measured with a temporary coil link of the room; it goes again on every way
// out, an exception of the selection included, so the room keeps exactly its own coils.
#include <QtGlobal>

class TDatRoomZRG;
class TDatUFRadItemZRG;
class TDatUFRad_InRoom;

class TRoomCoilDesign {
public:
    static constexpr qint32 KMaxCoils = 100;

    explicit TRoomCoilDesign(TDatRoomZRG &room);

    // The room's coils by its mode (automatic or manual). The coil table is checked again on the
    // way (the room's coil-data flag decides whether the coils are sized).
    void Run();
    void CalcCoils();
    void CalcCoilsAuto();

    void DistributeCoilAreaShares();
    void DistributeCoilLoadShares();
    void FillCoilDefaults();
    // The floor-load cap of a system-3 room, then the coil loop over the room's floor load.
    void SizeCoils();
    // The output of a temporary coil over the whole coil area with the floor load Qf.
    double MeasureFloorCapacity(double qf);
    void CoilLoop(double qf);
    // One coil designed for its share of Qf; WholeArea is the mode of the capacity measure.
    void CalcCoil(TDatUFRadItemZRG &coil, bool wholeArea, double qf);

    // The coil selections run so far.
    qint32 SelectionCount() const { return FSelections; }

private:
    // Active: designed and without data errors.
    bool IsActive(const TDatUFRadItemZRG *coil) const;
    void SplitEqually(TDatUFRadItemZRG &templ, qint32 n, bool wholeArea, double qf);
    void CopyTemplate(TDatUFRad_InRoom &templ, qint32 n);
    void AddFloorOutput(double value);

    TDatRoomZRG &FRoom;
    qint32 FSelections = 0;
};
