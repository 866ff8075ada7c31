#pragma once
// The heat-source defaults of the project. Not built yet: it keeps the base's empty lists in every
// pass.
#include "project/CustomDatItem.h"

class TDM_DatHeatSourcesCOCommon : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatHeatSourcesCOCommon(QObject *owner = nullptr);
    ~TDM_DatHeatSourcesCOCommon() override;
};
