/*
 * Names the room groups module; its behaviour comes from TDM_CustomDatItem.
 */
#include "rooms/DatRoomGroups.h"

TDM_DatRoomGroups::TDM_DatRoomGroups(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatRoomGroups"));
}

TDM_DatRoomGroups::~TDM_DatRoomGroups() = default;
