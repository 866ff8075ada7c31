#pragma once
// A whole project for the calculation tests and the benchmark: every project part, storeys with
// room groups of rooms, each room heated by one panel radiator and one floor coil (heating system
// 3) whose size, spacing and σ the design searches; the floor system's screed is an element of
// the elements catalogue; the project's underfloor control is the test
// catalogue's system SYS-B. Loads and areas vary from room to room.
#include "AutomationTestCatalogue.h"
#include "RadiatorTestItems.h"
#include "UFCoilTestFloor.h"

#include "project/document/DMDat.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/RadiatorSettingsSeam.h"
#include "underfloor/elements/DMCatUFSystemElements.h"

#include <QObject>
#include <QStringList>

class TDM_DatRoomsZRG;

class TProjectTestHouse {
public:
    TProjectTestHouse();
    ~TProjectTestHouse();
    TProjectTestHouse(const TProjectTestHouse &) = delete;
    TProjectTestHouse &operator=(const TProjectTestHouse &) = delete;

    // Storeys "E1".., groups "G<storey>.<n>", rooms "R<storey>.<group>.<n>".
    void Build(int storeys, int groupsPerStorey, int roomsPerGroup);
    // Checks the rooms (as the program does before a calculation) and calculates the whole
    // project; answers the texts of the check's diagnostics.
    QStringList Calculate();
    // One line per room: its symbol and the design results of the room, its radiator and coils.
    QStringList RoomResults() const;
    qint32 RoomCount() const;

    TUFCoilTestFloor Floor;
    TAutomationTestCatalogue Automation;
    QObject Owner;
    TDM_Dat Root;
    TDM_DatRoomsZRG *Rooms = nullptr;

private:
    TPanelRadiatorSettings FDefaults; // radiators at most 1.6 m long
    TRadiatorSettingsScope FSettings;
    TDM_CatRadiators FRadiators;
    // The floor system's elements.
    TDM_CatUFSystemElements FElements;
};
