#pragma once
// The pipes part of the project. Not built yet: it keeps the base's empty lists in every pass.
#include "project/CustomDatItem.h"

class TDM_DatPipes : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatPipes(QObject *owner = nullptr);
    ~TDM_DatPipes() override;
};
