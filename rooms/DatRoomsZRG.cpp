/*
 * Creates the rooms catalogue, offers it to the building and runs the data and result checks over
 * its items.
 */
#include "rooms/DatRoomsZRG.h"

#include "catalogue/CatItem.h"
#include "catalogue/CustomCat.h"
#include "project/BuildingParts.h"

TDM_DatRoomsZRG::TDM_DatRoomsZRG(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatRoomsZRG"));
    FCat = new TCat(this);
    FCat->setObjectName(QStringLiteral("Cat"));
    FCat->SetAllowDuplicates(false);
    // The catalogue is attached here only when the building already exists.
    if (TDatBuilding *building = ProjectBuilding())
        building->SetRoomsCat(FCat);
}

TDM_DatRoomsZRG::~TDM_DatRoomsZRG() = default;

TCustomCat *TDM_DatRoomsZRG::RoomsCat() const { return FCat; }

void TDM_DatRoomsZRG::CheckAllRooms(bool withResults)
{
    for (qint32 i = 0; i < FCat->GetCount(); ++i) {
        TCatItem *item = FCat->GetCatItem(i);
        if (!item)
            continue;
        bool ok = false;
        // Declared inside the loop, so each item starts with fresh counts and nothing adds up over
        // the catalogue.
        TCheckCounts counts, counts2;
        item->CheckDataEx(ok, counts, counts2);
        item->CheckDataShort();
        if (withResults) {
            // Gets the same ok and counts as the data check, so it has to follow it.
            item->CheckResults(ok, counts);
            item->CheckResultsShort();
        }
    }
}
