#pragma once
// The radiator settings of the project. Not built yet: it keeps the base's empty lists in every
// pass; its page check is the root module's settings check.
#include "project/CustomDatItem.h"

class TDM_DatRadiatorsCommon : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatRadiatorsCommon(QObject *owner = nullptr);
    ~TDM_DatRadiatorsCommon() override;
    // A change of a setting runs the settings check of the root module.
    void RecheckPage() override;
};
