#include "pipes/DatPipesCommon.h"

TDM_DatPipesCommon::TDM_DatPipesCommon(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatPipesCommon"));
}

TDM_DatPipesCommon::~TDM_DatPipesCommon() = default;
