/*
 * Names the part for room-group defaults and adds nothing else to TDM_CustomDatItem.
 */
#include "rooms/DatRoomGroupsCommon.h"

TDM_DatRoomGroupsCommon::TDM_DatRoomGroupsCommon(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatRoomGroupsCommon"));
}

TDM_DatRoomGroupsCommon::~TDM_DatRoomGroupsCommon() = default;
