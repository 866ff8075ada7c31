#pragma once
// The pipe settings of the project. Not built yet beyond the full fitting list switch: it keeps
// the base's empty lists in every pass.
#include "project/CustomDatItem.h"

class TDM_DatPipesCommon : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatPipesCommon(QObject *owner = nullptr);
    ~TDM_DatPipesCommon() override;

    // The full fitting list of the bill of materials: off when the module is made; only a loaded
    // project turns it on.
    bool GetFittingList() const { return FFittingList; }
    void SetFittingList(bool value) { FFittingList = value; }

private:
    bool FFittingList = false;
};

// The module made last; none when there is none.
TDM_DatPipesCommon *DM_DatPipesCommon();
