#pragma once
// The valve settings of the project. Not built yet: it keeps the base's empty lists in every pass.
#include "project/CustomDatItem.h"

class TDM_DatDZTCommon : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatDZTCommon(QObject *owner = nullptr);
    ~TDM_DatDZTCommon() override;
};
