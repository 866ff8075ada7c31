#pragma once
// The option picker of the move and scale options (TF_MoveScaleOptions): the reference-point
// picker over another field and look-up, with its own caption and placement.
#include "graph/gui/RefPointsOptionsForm.h"

class TF_MoveScaleOptions : public TF_RefPointsOptions {
    Q_OBJECT
public:
    TF_MoveScaleOptions(TCustomQXField *field, TCustomLookUp *lookUp, QObject *owner = nullptr);
};
