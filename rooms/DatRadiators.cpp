/*
 * Builds the radiators module with its lookup of radiator kinds and its table of the radiators in
 * the edited room, and passes a request to calculate on to the project's services.
 */
#include "rooms/DatRadiators.h"

#include "project/RoomEntriesTable.h"
#include "records/lookups/LookUp.h"

TDM_CustomDatRadiators::TDM_CustomDatRadiators(QObject *owner) : TDM_CustomDatForGraphItem(owner)
{
    setObjectName(QStringLiteral("DM_DatRadiators"));
    SLUp_DefItemsTyp = new TLookUp(this);
    SLUp_DefItemsTyp->setObjectName(QStringLiteral("SLUp_DefItemsTyp"));
    TD_RadInRoom = new TRoomEntriesTable(TRoomEntryKind::Radiators, this);
}

TDM_CustomDatRadiators::~TDM_CustomDatRadiators() = default;

TCustomLookUp *TDM_CustomDatRadiators::GetKindLookUp() const { return SLUp_DefItemsTyp; }

void TDM_CustomDatRadiators::ClearDrawnItems()
{
    // The base goes first, so the room table's views are reset after the drawn items have been
    // cleared.
    TDM_CustomDatForGraphItem::ClearDrawnItems();
    TD_RadInRoom->ResetViews();
}

TDM_DatRadiators::TDM_DatRadiators(QObject *owner) : TDM_CustomDatRadiators(owner) {}

TDM_DatRadiators::~TDM_DatRadiators() = default;

void TDM_DatRadiators::CalcCurrentItem()
{
    // The service is an optional callback; while none is installed, the request does nothing.
    if (const auto &calculate = ProjectItemServices().CalcCurrentRoom)
        calculate();
}
