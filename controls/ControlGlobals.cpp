/*
 * Gives the shared control values their start-up defaults and clears the pop-up component only for
 * the object it refers to.
 */
#include "controls/ControlGlobals.h"

quint16 PullDownDelay = 200;
QPointer<QObject> PopupMenuComponent;
bool FlatLookEnabled = true;
bool HasExtendedMenuInfo = false;
qint32 UserGlyphFirstIndex = 0;
TIntVector *UserGlyphUsage = nullptr;

void ForgetPopupMenuComponent(const QObject *component)
{
    if (component && PopupMenuComponent.data() == component)
        PopupMenuComponent = nullptr;
}
