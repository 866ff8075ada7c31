#pragma once
// The data-bound combo boxes: the plain one over its own lines and the one over the field's
// look-up. Both show the field's value as a text or as the selected line (by the field's value
// mode: the text, the line's index or the look-up entry's Id) and store the choice back.
#include "controls/gui/databound/QXDBBinding.h"
#include "controls/gui/edits/QXControls.h"
#include "records/gui/LookUpBoxes.h"

#include <functional>

class TCustomQXField;

class TQXDBComboBox : public TQXComboBox, public TDBChoiceBinding {
    Q_OBJECT
public:
    explicit TQXDBComboBox(QWidget *parent = nullptr);
    ~TQXDBComboBox() override;

    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;
    bool CheckFieldText(bool showMessage);

    bool UntouchedNoValue() const { return FUntouchedNoValue; }

    // The shown text (the edit part's text).
    QString Text() const { return currentText(); }
    void SetText(const QString &text);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);

    // Fired by each change of the text or the selection.
    std::function<void(QObject *sender)> OnChange;
    virtual void Change();

    // ---- TQXDBControl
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
    bool FUntouchedNoValue = false;
    int FSettingText = 0;
};

class TQXDBLookUpComboBox : public TLookUpComboBox0, public TDBChoiceBinding {
    Q_OBJECT
public:
    explicit TQXDBLookUpComboBox(QWidget *parent = nullptr);
    ~TQXDBLookUpComboBox() override;

    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;
    bool CheckFieldText(bool showMessage);

    bool FieldAlignment() const { return FFieldAlignment; }
    void SetFieldAlignment(bool value);
    bool FieldDisplayStyle() const { return FFieldDisplayStyle; }
    void SetFieldDisplayStyle(bool value);
    bool UntouchedNoValue() const { return FUntouchedNoValue; }
    // 0 is no limit.
    int MaxLength = 0;

    int ItemIndex() const { return currentIndex(); }
    // Fired by each change of the selection.
    std::function<void(QObject *sender)> OnChange;

    // ---- the base's questions
    QString GetDisplayText(int index, bool inEdit) const override;
    QImage GetItemGlyph(int index) const override;
    void RefillItems() override;
    void Change() override;
    void showPopup() override;

    // ---- TQXDBControl
    bool HasEditedText() const override { return true; }
    bool CheckEditedText(bool flag) override { return CheckFieldText(flag); }
    bool FocusOnPage() override;

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    virtual void SelectionChanged();

private:
    bool FFieldAlignment = true;
    bool FFieldDisplayStyle = true;
    bool FUntouchedNoValue = false;
};

// The alignment of list and edit texts (0 left, 1 right, 2 centre) for a field's alignment.
int FieldItemAlignment(TCustomQXField *field);
// The field's edit colours (background and text) on a combo or list box.
void ApplyFieldEditColors(QWidget *box, TCustomQXField *field);
