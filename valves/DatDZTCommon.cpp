#include "valves/DatDZTCommon.h"

TDM_DatDZTCommon::TDM_DatDZTCommon(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatDZTCommon"));
}

TDM_DatDZTCommon::~TDM_DatDZTCommon() = default;
