/*
 * Check boxes and a radio button show a Boolean field and store their state through StoreBoolean.
 * In each, UpdateFromField sets the checked state and then calls UpdateControlState for caption,
 * visibility, enabling and colours. Click runs the user's side: the check box stores first and
 * then calls OnChange, while the radio button calls OnClick first and then stores. The radio
 * button also keeps its siblings exclusive and uses FClicksDisabled to keep refreshes from
 * counting as clicks.
 */
#include "controls/gui/databound/QXDBCheckBoxes.h"

#include "lib/gui/WindowHelpers.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextFunctions.h"
#include "platform/SystemColors.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {
// Restores a handler when it leaves scope, also on failure.
template <class T> class THeldBack {
public:
    // The slot is cleared explicitly because a moved-from std::function has an unspecified state
    // and might still be callable.
    explicit THeldBack(T &slot) : FSlot(slot), FHeld(std::move(slot)) { slot = nullptr; }
    // The held handler overwrites whatever was assigned to the slot in the meantime.
    ~THeldBack() { FSlot = std::move(FHeld); }
    THeldBack(const THeldBack &) = delete;
    THeldBack &operator=(const THeldBack &) = delete;

private:
    T &FSlot;
    T FHeld;
};
} // namespace

// ----------------------------------------------------------------------------------- TQXDBCheckBox

TQXDBCheckBox::TQXDBCheckBox(QWidget *parent)
    : TQXCustomExtCheckBox(parent), TDBEditBinding(TDBFieldClass::BooleanField)
{
    setVisible(false);
}

TQXDBCheckBox::~TQXDBCheckBox() = default;

bool TQXDBCheckBox::FocusOnPage() { return FocusControlOnPage(this); }

void TQXDBCheckBox::UpdateFromField()
{
    if (RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    TCustomQXField *field = GetField();
    if (!field) {
        // While designing, an unbound box stays visible, so leftovers of the former field are
        // cleared; otherwise hiding it is enough.
        if (Designing) {
            SetCaption(QString());
            SetChecked(false);
            SetHelpContext(this, 0);
            update();
        } else {
            setVisible(false);
        }
        return;
    }
    SetChecked(field->GetAsBoolean());
    // The call is virtual: for a TQXDBExtCheckBox it runs that class's version, with its own
    // caption and colour rules.
    UpdateControlState();
}

void TQXDBCheckBox::UpdateControlState()
{
    if (RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    TCustomQXField *field = GetField();
    if (!field) {
        if (!Designing)
            setVisible(false);
        return;
    }
    if (TakesFieldCaption())
        SetCaption(field->GetCaption());
    SetHelpContext(this, field->HelpContext());
    if (!Designing)
        setVisible(FieldControlVisible(field));
    setEnabled(field->GetEnabled());
    ReadOnly = field->GetReadOnly();
    // A field with the default background leaves Color as it is, so a colour taken from an earlier
    // field is not reset here.
    if (field->BackGroundColor() != QXColors::clDefault)
        Color = NearestScreenColor(field->BackGroundColor());
    update();
}

void TQXDBCheckBox::SetFieldData() { StoreBoolean(Checked()); }

void TQXDBCheckBox::Click()
{
    {
        // The box's change handler hears of the click only once the field holds the new state.
        THeldBack<decltype(OnChange)> held(OnChange);
        // OnChange is empty during this call, so the base class cannot reach the handler before
        // SetFieldData has run.
        TQXCustomExtCheckBox::Click();
        if (SetFieldDataAfterClick)
            SetFieldData();
    }
    // The inner scope has put the handler back by now. With SetFieldDataAfterClick off, it is
    // called without a store having been made here.
    if (OnChange)
        OnChange(this, Checked());
}

void TQXDBCheckBox::SetFieldCaption(bool value)
{
    FFieldCaption = value;
    UpdateControlState();
}

void TQXDBCheckBox::focusInEvent(QFocusEvent *event)
{
    TQXCustomExtCheckBox::focusInEvent(event);
    if (TCustomQXField *field = GetField())
        field->DoControlEnter(this);
}

void TQXDBCheckBox::focusOutEvent(QFocusEvent *event)
{
    TQXCustomExtCheckBox::focusOutEvent(event);
    if (TCustomQXField *field = GetField())
        field->DoControlExit(this);
}

// -------------------------------------------------------------------------------- TQXDBExtCheckBox

TQXDBExtCheckBox::TQXDBExtCheckBox(QWidget *parent) : TQXDBCheckBox(parent) {}

void TQXDBExtCheckBox::UpdateFromField()
{
    // The unbound case is handled by the base method, because this class's UpdateControlState
    // simply returns without a field.
    TQXDBCheckBox::UpdateFromField();
    update();
}

void TQXDBExtCheckBox::UpdateControlState()
{
    if (RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    TCustomQXField *field = GetField();
    if (!field)
        return;
    SetCaption(field->GetCaption());
    SetHelpContext(this, field->HelpContext());
    if (!Designing)
        setVisible(FieldControlVisible(field));
    setEnabled(field->GetEnabled());
    ReadOnly = field->GetReadOnly();
    // The field's colour is used as given, without the NearestScreenColor step of the base class.
    if (field->BackGroundColor() != QXColors::clDefault)
        Color = field->BackGroundColor();
    // Unlike the background, a default font colour is replaced by clWindowText, so the colour of
    // an earlier field does not linger.
    const qint32 fontColor = field->FontColor() != QXColors::clDefault ? field->FontColor() : QXColors::clWindowText;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(fontColor));
    setPalette(p);
    update();
}

// This and the focus-out handler call the grandparent directly, so the field's DoControlEnter and
// DoControlExit are not called for this class.
void TQXDBExtCheckBox::focusInEvent(QFocusEvent *event) { TQXCustomExtCheckBox::focusInEvent(event); }

void TQXDBExtCheckBox::focusOutEvent(QFocusEvent *event) { TQXCustomExtCheckBox::focusOutEvent(event); }

// -------------------------------------------------------------------------------- TQXDBRadioButton

TQXDBRadioButton::TQXDBRadioButton(QWidget *parent)
    : QRadioButton(parent), TDBEditBinding(TDBFieldClass::BooleanField)
{
    // Qt refuses to uncheck the checked button of an auto-exclusive group, which would stop a
    // refresh from showing false. SetChecked handles the exclusion itself.
    setAutoExclusive(false);
    resize(113, 17);
    connect(this, &QAbstractButton::clicked, this, [this] { SetChecked(true); });
}

TQXDBRadioButton::~TQXDBRadioButton() = default;

bool TQXDBRadioButton::FocusOnPage() { return FocusControlOnPage(this); }

void TQXDBRadioButton::SetAlignment(TQXCBAlignment value)
{
    FAlignment = value;
    // The text stands left of the button for taLeftJustify in left-to-right reading.
    const bool leftText = (value == TQXCBAlignment::taLeftJustify) == (layoutDirection() != Qt::RightToLeft);
    setLayoutDirection(leftText ? Qt::RightToLeft : Qt::LeftToRight);
}

void TQXDBRadioButton::SetChecked(bool value)
{
    if (value == isChecked())
        return;
    setChecked(value);
    // The checked button can be reached with Tab, while an unchecked one takes the focus by mouse
    // click, so a group acts as one tab stop.
    setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
    // Unchecking ends here without a Click. That also keeps the sibling loop below from recursing,
    // as it passes false.
    if (!value)
        return;
    // The group is made up of the TQXDBRadioButton children directly under the same parent;
    // buttons in nested widgets are not reached.
    if (QWidget *parent = parentWidget())
        for (QObject *child : parent->children())
            if (auto *other = qobject_cast<TQXDBRadioButton *>(child); other && other != this)
                other->SetChecked(false);
    if (FClicksDisabled == 0)
        Click();
}

void TQXDBRadioButton::Click()
{
    if (OnClick)
        OnClick(this);
    if (SetFieldDataAfterClick)
        SetFieldData();
}

void TQXDBRadioButton::UpdateFromField()
{
    if (RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    TCustomQXField *field = GetField();
    if (!field) {
        if (Designing) {
            setText(QString());
            // A counter is used rather than a flag, so nested suspensions can each raise and lower
            // it.
            ++FClicksDisabled;
            SetChecked(false);
            --FClicksDisabled;
            SetHelpContext(this, 0);
            update();
        } else {
            setVisible(false);
        }
        return;
    }
    // Showing the field's value is no click: nothing is written back.
    ++FClicksDisabled;
    SetChecked(field->GetAsBoolean());
    --FClicksDisabled;
    UpdateControlState();
}

void TQXDBRadioButton::UpdateControlState()
{
    TCustomQXField *field = GetField();
    // An unbound button is left unchanged here; UpdateFromField is what hides or clears it.
    if (!field || RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    setText(field->GetCaption());
    SetHelpContext(this, field->HelpContext());
    if (!Designing)
        setVisible(FieldControlVisible(field));
    setEnabled(field->GetEnabled());
    update();
}

void TQXDBRadioButton::SetFieldData() { StoreBoolean(Checked()); }

void TQXDBRadioButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        // The key is copied into a variable that HandleHintHelpKey can take by reference. F1 is
        // accepted whatever becomes of it, so it is not passed on to QRadioButton.
        int key = Qt::Key_F1;
        HandleHintHelpKey(this, key);
        event->accept();
        return;
    }
    QRadioButton::keyPressEvent(event);
}
