/*
 * Defines the placed-valve modules' constructors and an accessor that returns null, so a caller
 * must test the result before using it.
 */
#include "valves/placed/DatDztModule.h"

TDM_CustomDatDzt::TDM_CustomDatDzt(QObject *owner)
    : TDM_CustomDatItemWithDefaultDatItems(owner)
{
}

TDM_CustomDatDzt::~TDM_CustomDatDzt() = default;

TDM_DatDzt::TDM_DatDzt(QObject *owner)
    : TDM_CustomDatDzt(owner)
{
    setObjectName(QStringLiteral("DM_DatDzt"));
}

TDM_DatDzt::~TDM_DatDzt() = default;

TDM_DatDzt *DM_DatDzt() { return nullptr; }
