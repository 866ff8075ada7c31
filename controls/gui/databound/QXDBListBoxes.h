#pragma once
// The data-bound list boxes: the plain one over its own lines and the one over the field's
// look-up. The selected line is the field's value (its text, the line's index or the look-up
// entry's Id by the field's value mode); choosing a line or leaving stores it back.
#include "controls/gui/databound/QXDBChoiceBox.h"

class TCustomQXField;

class TQXDBListBox : public TDBChoiceBox<TQXListBox> {
    Q_OBJECT
public:
    using TDBChoiceBox<TQXListBox>::TDBChoiceBox;

    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;
};

class TQXDBLookUpListBox : public TDBChoiceBox<TLookUpListBox0> {
    Q_OBJECT
public:
    using TDBChoiceBox<TLookUpListBox0>::TDBChoiceBox;

    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;

protected:
    void SetHintText(const QString &hint) override { SetHint(hint); }
};
