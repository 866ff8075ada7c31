/*
 * Gives the climate part its object name and leaves everything else to the base class.
 */
#include "project/DatClimat.h"

TDM_DatClimat::TDM_DatClimat(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatClimat"));
}

TDM_DatClimat::~TDM_DatClimat() = default;
