#pragma once
// A project of every part the layers make (CreateProjectParts), for tests that build its
// building tree of storeys, room groups and rooms.
#include "catalogue/catalogues/CustomCat.h"
#include "project/building/FloorItems.h"
#include "project/document/DMDat.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TCatItem;

class TRoomsTestProject {
public:
    TRoomsTestProject();
    TRoomsTestProject(const TRoomsTestProject &) = delete;
    TRoomsTestProject &operator=(const TRoomsTestProject &) = delete;

    // Appends an item to the building tree: a storey at level 0, a group or a room below it.
    template <class T> T *Add(const QString &symbol, quint16 level)
    {
        auto *item = new T();
        AddItem(item, symbol, level);
        return item;
    }
    void AddItem(TCatItem *item, const QString &symbol, quint16 level);
    // The tree in order, as "symbol/level".
    QStringList SymbolsAndLevels() const;

    QObject Owner;
    TDM_Dat Root;
    TDM_DatRoomsZRG *Rooms = nullptr;
};

// An unsorted catalogue holding storey E1 with room 1.01 below it, without a project.
struct TRoomInStorey {
    TRoomInStorey();
    TCat Cat;
    TDatFloor *Storey = nullptr;
    TDatRoomZRG *Room = nullptr;
};
