/*
 * These are the shared steps for binding a control to a field, showing the field's state and
 * storing input. BindComponent records the component and registers with the resolved field, after
 * which SetBoundField asks the derived class for a refresh. The edit and choice classes write
 * under FWriteGuard, which also turns away nested writes. Field answers fall back to neutral
 * values when nothing is bound.
 */
#include "controls/gui/databound/QXDBBinding.h"

#include "lib/messages/MessageBoxes.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QWidget>

bool TQXDBBinding::BindComponent(TQXField0 *component)
{
    // The comparison is with the resolved field, so a container that resolves to some other field
    // object does not count as already bound. Null skips this test.
    if (component && component == GetField())
        return false;
    if (!AcceptDBFieldComponent(component, FFieldClass))
        return false;
    FBound = component;
    // FBound is set first because GetField resolves through it.
    TQXDBControl::SetQXField(GetField());
    return true;
}

void TQXDBBinding::SetBoundField(TQXField0 *component)
{
    if (BindComponent(component))
        RefreshFromBinding();
}

void TQXDBBinding::ShowFieldState(QWidget *control, TCustomQXField *field) const
{
    SetHelpContext(control, field->HelpContext());
    if (!Designing)
        control->setVisible(FieldControlVisible(field));
    control->setEnabled(field->GetEnabled());
}

namespace {
// A text the field picks goes to the control's handler while the control lives.
TCustomQXField::TSetTextEvent HandOver(QWidget *control, const TSetTextEvent &handler)
{
    // The QPointer is captured instead of the raw pointer, since the field may call back after the
    // control has been deleted.
    return [self = QPointer<QWidget>(control), handler](const QString &t) {
        if (self && handler)
            handler(self, t, QString());
    };
}
} // namespace

bool TDBEditBinding::FieldShowsHelp(QWidget *control, const QString &text, const TSetTextEvent &handler) const
{
    TCustomQXField *field = GetField();
    return field && field->ShowHelp(control, text, HandOver(control, handler), nullptr);
}

bool TDBEditBinding::FieldPullsDown(QWidget *control, const QString &text, int x, int y, int w, int h,
                                    const TSetTextEvent &handler) const
{
    TCustomQXField *field = GetField();
    return field && field->PullDown(control, text, x, y, w, h, HandOver(control, handler), nullptr);
}

bool TDBEditBinding::FocusBeforeList(QWidget *control)
{
    QPointer<QWidget> self(control);
    control->setFocus(Qt::OtherFocusReason);
    // Pending events run here and may delete the control, which is why it is watched by a
    // QPointer. After false the caller must not touch the control or its members.
    QCoreApplication::processEvents();
    return !self.isNull();
}

int TDBEditBinding::FieldValueKind() const
{
    TCustomQXField *field = GetField();
    return field ? field->GetDataKind() : 0;
}

QString TDBEditBinding::FieldCaptionText() const
{
    TCustomQXField *field = GetField();
    return field ? field->GetCaption() : QString();
}

bool TDBEditBinding::FieldRequired() const
{
    TCustomQXField *field = GetField();
    return field && field->GetRequired();
}

void TDBEditBinding::StoreBoolean(bool value)
{
    TCustomQXField *field = GetField();
    if (!field || FWriteGuard)
        return;
    TGuardScope writing(FWriteGuard, true);
    field->SetAsBoolean(value);
}

bool TDBChoiceBinding::IndexMode() const
{
    TCustomQXField *field = GetField();
    return field && field->ValueMode() != TValueMode::vmDefault;
}

int TDBChoiceBinding::FieldChoice(TCustomQXField *field, TCustomLookUp *lookUp, int count) const
{
    const qint32 value = field->GetAsInteger();
    if (lookUp && field->ValueMode() == TValueMode::vmItemId)
        return lookUp->IndexOfId(value);
    // With 3 lines, the value 2 selects the last line and 3 gives -1. A vmItemId field without a
    // look-up also ends up here.
    return value >= 0 && value < count ? value : -1;
}

void TDBChoiceBinding::StoreChoice(int index, const QString &text, TCustomLookUp *lookUp)
{
    TCustomQXField *field = GetField();
    if (!field || FWriteGuard)
        return;
    {
        TGuardScope writing(FWriteGuard, true);
        // Text mode is tested first, so there the index is ignored and the text is stored even
        // when index is -1.
        if (!IndexMode()) {
            field->SetText(text);
        } else if (index < 0) {
            field->SetText(QString());
        } else if (lookUp && field->ValueMode() == TValueMode::vmItemId) {
            // A line outside the look-up's entries (an edit entry) empties the field.
            if (index < lookUp->GetCount())
                field->SetValueVariant(lookUp->GetItem(index)->GetId());
            else
                field->SetText(QString());
        } else {
            field->SetValueVariant(index);
        }
    }
    // The guard's scope has ended by now, so this refresh does not run under the flag set for the
    // write.
    if (field->HasNoValue())
        UpdateFromField();
}

bool TDBChoiceBinding::LeavesForGood(const QFocusEvent *event) const
{
    return !FDestroying && event->reason() != Qt::PopupFocusReason;
}
