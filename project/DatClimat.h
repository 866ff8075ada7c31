#pragma once
// The project climate part: the design outdoor temperature and the wind conditions of the
// project's place. Not built yet: it keeps the base's empty lists in every pass.
#include "project/CustomDatItem.h"

class TDM_DatClimat : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatClimat(QObject *owner = nullptr);
    ~TDM_DatClimat() override;
};
