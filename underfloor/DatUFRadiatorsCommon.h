#pragma once
// The underfloor settings of the project. Not built yet: it keeps the base's empty lists in every
// pass; its page check is the root module's settings check.
#include "project/CustomDatItem.h"

class TDM_DatUFRadiatorsCommon : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatUFRadiatorsCommon(QObject *owner = nullptr);
    ~TDM_DatUFRadiatorsCommon() override;
    // A change of a setting runs the settings check of the root module.
    void RecheckPage() override;
};
