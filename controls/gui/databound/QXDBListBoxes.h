#pragma once
// The data-bound list boxes: the plain one over its own lines and the one over the field's
// look-up. The selected line is the field's value (its text, the line's index or the look-up
// entry's Id by the field's value mode); choosing a line or leaving stores it back.
#include "controls/gui/databound/QXDBBinding.h"
#include "controls/gui/edits/QXControls.h"
#include "records/gui/LookUpBoxes.h"

class TCustomQXField;

class TQXDBListBox : public TQXListBox, public TDBChoiceBinding {
    Q_OBJECT
public:
    explicit TQXDBListBox(QWidget *parent = nullptr);
    ~TQXDBListBox() override;

    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;
    bool CheckFieldText(bool showMessage);

    int ItemIndex() const { return currentRow(); }
    // Selects a line (-1 or a row beyond the lines: none) without a selection change.
    void SetItemIndex(int index);

    bool HasEditedText() const override { return true; }
    bool CheckEditedText(bool flag) override { return CheckFieldText(flag); }
    bool FocusOnPage() override;

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // The user chose a line.
    virtual void SelectionChanged();

private:
    int FSettingIndex = 0;
};

class TQXDBLookUpListBox : public TLookUpListBox0, public TDBChoiceBinding {
    Q_OBJECT
public:
    explicit TQXDBLookUpListBox(QWidget *parent = nullptr);
    ~TQXDBLookUpListBox() override;

    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;
    bool CheckFieldText(bool showMessage);

    bool FieldAlignment() const { return FFieldAlignment; }
    void SetFieldAlignment(bool value);
    bool FieldDisplayStyle() const { return FFieldDisplayStyle; }
    void SetFieldDisplayStyle(bool value);
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);

    bool HasEditedText() const override { return true; }
    bool CheckEditedText(bool flag) override { return CheckFieldText(flag); }
    bool FocusOnPage() override;

protected:
    void SetHintText(const QString &hint) override { SetHint(hint); }
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    virtual void SelectionChanged();

private:
    bool FFieldAlignment = true;
    bool FFieldDisplayStyle = true;
    int FSettingIndex = 0;
};
