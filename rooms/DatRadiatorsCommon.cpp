/*
 * Names the radiator settings part and hands its page check to the project document; with no
 * document the check does nothing.
 */
#include "rooms/DatRadiatorsCommon.h"

#include "project/CustomDat.h"

TDM_DatRadiatorsCommon::TDM_DatRadiatorsCommon(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_DatRadiatorsCommon"));
}

TDM_DatRadiatorsCommon::~TDM_DatRadiatorsCommon() = default;

void TDM_DatRadiatorsCommon::RecheckPage()
{
    if (TDM_CustomDat *document = ProjectDocument())
        document->CheckSettingsData();
}
