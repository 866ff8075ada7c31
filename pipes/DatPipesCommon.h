#pragma once
// The pipe settings of the project. Not built yet: it keeps the base's empty lists in every pass.
#include "project/CustomDatItem.h"

class TDM_DatPipesCommon : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatPipesCommon(QObject *owner = nullptr);
    ~TDM_DatPipesCommon() override;
};
