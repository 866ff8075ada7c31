#pragma once
// The editors of the element kinds per room and following other rows: the tapes, strips,
// profiles, foam roll, plasticiser, conduit, pipe guide and foil pin show their size table; the
// universal element, which has no rows, shows its price, usage count and universal type.
#include "underfloor/gui/CatUFSystemElementItemForms.h"

class TF_CatUFSystemElementUniwersalnyItem : public TF_CatUFSystemElementItem {
    Q_OBJECT
public:
    TF_CatUFSystemElementUniwersalnyItem(QObject *owner, qint32 mode, TDM_CatUFSystemElements *module);
};

// The editor name of such a kind with a size table and nothing else; none for another type.
const char *UFRoomElementEditorName(qint32 typ);
