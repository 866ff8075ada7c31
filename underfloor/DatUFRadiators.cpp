/*
 * Sets up the coil module with its table of room rows, resets that table's views whenever the
 * drawn items are cleared, and passes calculation on to the room service.
 */
#include "underfloor/DatUFRadiators.h"

#include "project/RoomEntriesTable.h"

TDM_CustomDatUFRadiators::TDM_CustomDatUFRadiators(QObject *owner) : TDM_CustomDatForGraphItem(owner)
{
    setObjectName(QStringLiteral("DM_DatUFRadiators"));
    TD_RadInRoom = new TRoomEntriesTable(TRoomEntryKind::Coils, this);
}

TDM_CustomDatUFRadiators::~TDM_CustomDatUFRadiators() = default;

void TDM_CustomDatUFRadiators::ClearDrawnItems()
{
    TDM_CustomDatForGraphItem::ClearDrawnItems();
    TD_RadInRoom->ResetViews();
}

TDM_DatUFRadiators::TDM_DatUFRadiators(QObject *owner) : TDM_CustomDatUFRadiators(owner) {}

TDM_DatUFRadiators::~TDM_DatUFRadiators() = default;

void TDM_DatUFRadiators::CalcCurrentItem()
{
    // While no service is registered, the call does nothing.
    if (const auto &calculate = ProjectItemServices().CalcCurrentRoom)
        calculate();
}
