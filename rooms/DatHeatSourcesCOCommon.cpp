/*
 * Constructs the heat-source defaults part under its object name and leaves all behaviour to
 * TDM_CustomDatItem.
 */
#include "rooms/DatHeatSourcesCOCommon.h"

TDM_DatHeatSourcesCOCommon::TDM_DatHeatSourcesCOCommon(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatHeatSourcesCOCommon"));
}

TDM_DatHeatSourcesCOCommon::~TDM_DatHeatSourcesCOCommon() = default;
