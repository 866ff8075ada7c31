#pragma once
// The pump-selection settings (DM_PumpSelection): the record R_PumpSelectionWeights with the
// weights of the selection score. The two single-speed weights, which the score uses, start at 1;
// the three multi-speed weights stay undefined (no score uses them).
#include "pipes/PumpSelection.h"

#include <QObject>

class TDataIntegerField;
class TQXDBRecord;

class TDM_PumpSelection : public QObject {
    Q_OBJECT
public:
    explicit TDM_PumpSelection(QObject *owner = nullptr);
    ~TDM_PumpSelection() override;

    TQXDBRecord *R_PumpSelectionWeights = nullptr;
    TDataIntegerField *PF_SP_SystemPointDistanceWeight = nullptr;
    TDataIntegerField *PF_SP_EfficiencyDistanceWeight = nullptr;
    TDataIntegerField *PF_MP_DeltaMaxSpeedWeight = nullptr;
    TDataIntegerField *PF_MP_SystemPointDistanceWeight = nullptr;
    TDataIntegerField *PF_MP_EfficiencyDistanceWeight = nullptr;

    // The score weights of the record; an undefined field counts as 1.
    TPumpSelectionWeights Weights() const;
};

// The module made last; none when there is none.
TDM_PumpSelection *DM_PumpSelection();
// The weights of the module made last; 1 and 1 without one.
TPumpSelectionWeights CurrentPumpSelectionWeights();
