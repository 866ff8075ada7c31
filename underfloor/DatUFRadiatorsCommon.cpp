/*
 * Names the underfloor settings module and forwards its page check to the project document;
 * without a document the check does nothing.
 */
#include "underfloor/DatUFRadiatorsCommon.h"

#include "project/CustomDat.h"

TDM_DatUFRadiatorsCommon::TDM_DatUFRadiatorsCommon(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatUFRadiatorsCommon"));
}

TDM_DatUFRadiatorsCommon::~TDM_DatUFRadiatorsCommon() = default;

void TDM_DatUFRadiatorsCommon::RecheckPage()
{
    if (TDM_CustomDat *document = ProjectDocument())
        document->CheckSettingsData();
}
