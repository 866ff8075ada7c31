#pragma once
// The options of the results printout. Not built yet: it keeps the base's empty lists in every
// pass.
#include "project/CustomDatItem.h"

class TDM_PrnZRGResults : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_PrnZRGResults(QObject *owner = nullptr);
    ~TDM_PrnZRGResults() override;
};
