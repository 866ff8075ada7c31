#pragma once
// The data-bound check boxes and the radio button over a Boolean field: the check mark is the
// field's value, a click stores it at once (before the box's own change handler hears of it).
#include "controls/gui/databound/QXDBBinding.h"
#include "controls/gui/edits/QXCheckBox.h"

#include <QRadioButton>
#include <functional>

class TCustomQXField;

class TQXDBCheckBox : public TQXCustomExtCheckBox, public TDBEditBinding {
    Q_OBJECT
public:
    explicit TQXDBCheckBox(QWidget *parent = nullptr);
    ~TQXDBCheckBox() override;

    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;

    bool SetFieldDataAfterClick = true;
    bool FieldCaption() const { return FFieldCaption; }
    void SetFieldCaption(bool value);

    void Click() override;

    bool FocusOnPage() override;

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Whether the box takes the field's caption.
    virtual bool TakesFieldCaption() const { return FFieldCaption; }

private:
    bool FFieldCaption = true;
};

// The extended member: always the field's caption, the field's own colours, no focus handling.
class TQXDBExtCheckBox : public TQXDBCheckBox {
    Q_OBJECT
public:
    explicit TQXDBExtCheckBox(QWidget *parent = nullptr);
    void UpdateFromField() override;
    void UpdateControlState() override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool TakesFieldCaption() const override { return true; }
};

class TQXDBRadioButton : public QRadioButton, public TDBEditBinding {
    Q_OBJECT
public:
    explicit TQXDBRadioButton(QWidget *parent = nullptr);
    ~TQXDBRadioButton() override;

    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;

    bool SetFieldDataAfterClick = true;
    // The text left of the button for taLeftJustify.
    TQXCBAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TQXCBAlignment value);

    bool Checked() const { return isChecked(); }
    // On a change: checking unchecks every other bound radio button of the parent and runs the
    // click handling (unless clicks are disabled).
    void SetChecked(bool value);
    // The click handling: OnClick, then the write-back.
    virtual void Click();
    std::function<void(QObject *sender)> OnClick;

    bool FocusOnPage() override;

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    // The button checks itself only through the click notification.
    void nextCheckState() override {}
    void keyPressEvent(QKeyEvent *event) override;

private:
    TQXCBAlignment FAlignment = TQXCBAlignment::taRightJustify;
    int FClicksDisabled = 0;
};
