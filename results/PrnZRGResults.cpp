#include "results/PrnZRGResults.h"

TDM_PrnZRGResults::TDM_PrnZRGResults(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_PrnZRGResults"));
}

TDM_PrnZRGResults::~TDM_PrnZRGResults() = default;
