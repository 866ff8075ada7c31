#pragma once
// The option picker of reference points (TF_RefPointsOptions): one check box per entry of the
// options look-up over an integer field of bits; OK writes the boxes into the field, Cancel leaves
// it. TF_MoveScaleOptions is the same picker over the move and scale options.
#include "controls/gui/forms/BarForm.h"

class QPushButton;
class TCustomLookUp;
class TCustomQXField;
class TQXDBCheckBoxGroup;

class TF_RefPointsOptions : public TdxBar_Form {
    Q_OBJECT
public:
    // Field: the bits (PF_Options); lookUp: the entries, none for the field's own look-up.
    TF_RefPointsOptions(TCustomQXField *field, TCustomLookUp *lookUp, QObject *owner = nullptr);

    TQXDBCheckBoxGroup *CBG_Options = nullptr;
    QPushButton *BitBtn1 = nullptr, *Btn_Cancel = nullptr;

    void OkClick();

protected:
    void closeEvent(QCloseEvent *event) override;
};
