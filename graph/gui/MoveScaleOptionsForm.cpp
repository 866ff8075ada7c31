/*
 * Reuses the reference-point picker unchanged, giving it another window name and caption, and
 * restores the saved position after both are set.
 */
#include "graph/gui/MoveScaleOptionsForm.h"

#include "lib/gui/FormPlacement.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"

TF_MoveScaleOptions::TF_MoveScaleOptions(TCustomQXField *field, TCustomLookUp *lookUp, QObject *owner)
    : TF_RefPointsOptions(field, lookUp, owner)
{
    setObjectName(QStringLiteral("F_MoveScaleOptions"));
    setWindowTitle(LoadNumberedText(7361));
    LoadFormPosition(this, skUserVersion);
}
