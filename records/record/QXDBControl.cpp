/*
 * Binds a control to one field at a time and decides what a refresh request reaches: the single
 * refresh, the settings or the value.
 */
#include "records/record/QXDBControl.h"

#include "records/fields/QXField.h"
#include "records/record/QXDBRecord.h"

TQXDBControl::~TQXDBControl()
{
    if (TQXField0 *field = FQXField.data())
        field->RemoveControl(this);
}

void TQXDBControl::SetQXField(TQXField0 *field)
{
    if (field == FQXField.data())
        return;
    if (TQXField0 *old = FQXField.data())
        old->RemoveControl(this);
    // The old field drops the control first, so the two fields do not both list it.
    FQXField = field;
    if (field) {
        field->AddControl(this);
        SetHintText(field->HintReference());
    } else {
        SetHintText(QString());
    }
}

void TQXDBControl::Refresh(bool settings)
{
    if (HasSingleRefresh()) {
        RefreshControl();
        return;
    }
    if (settings) {
        RefreshSettings();
        return;
    }
    if (IsEditMarked() && ControlRefreshOverride() <= 0)
        return;
    RefreshValue();
}
