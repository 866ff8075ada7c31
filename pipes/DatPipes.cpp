/*
 * Constructs the part with its fixed object name and nothing more.
 */
#include "pipes/DatPipes.h"

TDM_DatPipes::TDM_DatPipes(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatPipes"));
}

TDM_DatPipes::~TDM_DatPipes() = default;
