#include "controls/gui/databound/QXDBListBoxes.h"

#include "controls/gui/databound/QXDBComboBoxes.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextFunctions.h"
#include "lib/text/TextLayout.h"
#include "platform/SystemColors.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"

#include <QFocusEvent>

namespace {
// The text of a row; none for no row.
QString RowText(const QListWidget *box, int row) { return row < 0 ? QString() : box->item(row)->text(); }

void SetRow(QListWidget *box, int index)
{
    if (index >= 0 && index < box->count()) {
        box->setCurrentRow(index);
    } else {
        box->setCurrentRow(-1);
        box->clearSelection();
    }
}
} // namespace

// ------------------------------------------------------------------------------------ TQXDBListBox

TQXDBListBox::TQXDBListBox(QWidget *parent) : TQXListBox(parent)
{
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (FSettingIndex == 0)
            SelectionChanged();
    });
}

TQXDBListBox::~TQXDBListBox() { FDestroying = true; }

bool TQXDBListBox::FocusOnPage() { return FocusControlOnPage(this); }

void TQXDBListBox::SetItemIndex(int index)
{
    ++FSettingIndex;
    SetRow(this, index);
    --FSettingIndex;
}

void TQXDBListBox::UpdateFromField()
{
    if (RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    TCustomQXField *field = GetField();
    if (!field) {
        if (Designing) {
            SetHelpContext(this, 0);
            viewport()->update();
        } else {
            setVisible(false);
        }
        return;
    }
    if (!IndexMode()) {
        const QList<QListWidgetItem *> found =
            findItems(TrimTrailingSpaces(field->GetDisplayText()), Qt::MatchExactly);
        SetItemIndex(found.isEmpty() ? -1 : row(found.first()));
    } else {
        SetItemIndex(FieldChoice(field, nullptr, count()));
    }
    UpdateControlState();
}

void TQXDBListBox::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (!field || RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    ShowFieldState(this, field);
    if (field->BackGroundColor() != QXColors::clDefault) {
        QPalette p = palette();
        p.setColor(QPalette::Base, ToQColor(NearestScreenColor(field->BackGroundColor())));
        setPalette(p);
    }
    viewport()->update();
}

bool TQXDBListBox::CheckFieldText(bool showMessage)
{
    TCustomQXField *field = GetField();
    return !(field && field->GetRequired()) || CheckRequired(showMessage);
}

void TQXDBListBox::SetFieldData() { StoreChoice(currentRow(), RowText(this, currentRow()), nullptr); }

void TQXDBListBox::SelectionChanged()
{
    if (SetFieldDataOnSelChange)
        SetFieldData();
}

void TQXDBListBox::focusInEvent(QFocusEvent *event)
{
    // Taking the focus selects no line.
    const int before = currentRow();
    ++FSettingIndex;
    TQXListBox::focusInEvent(event);
    if (before < 0 && currentRow() >= 0)
        SetRow(this, -1);
    --FSettingIndex;
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (TCustomQXField *field = GetField())
        field->DoControlEnter(this);
}

void TQXDBListBox::focusOutEvent(QFocusEvent *event)
{
    if (!LeavesForGood(event)) {
        TQXListBox::focusOutEvent(event);
        return;
    }
    if (SetFieldDataOnExit)
        SetFieldData();
    TQXListBox::focusOutEvent(event);
    if (TCustomQXField *field = GetField())
        field->DoControlExit(this);
}

// ------------------------------------------------------------------------------ TQXDBLookUpListBox

TQXDBLookUpListBox::TQXDBLookUpListBox(QWidget *parent) : TLookUpListBox0(parent)
{
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (FSettingIndex == 0)
            SelectionChanged();
    });
}

TQXDBLookUpListBox::~TQXDBLookUpListBox() { FDestroying = true; }

bool TQXDBLookUpListBox::FocusOnPage() { return FocusControlOnPage(this); }

void TQXDBLookUpListBox::SetItemIndex(int index)
{
    ++FSettingIndex;
    SetRow(this, index);
    --FSettingIndex;
}

void TQXDBLookUpListBox::UpdateFromField()
{
    if (RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    TCustomQXField *field = GetField();
    if (!field) {
        if (Designing) {
            SetItemIndex(-1);
            SetHelpContext(this, 0);
        } else {
            setVisible(false);
        }
        return;
    }
    if (LookUp() != field->LookUp()) {
        ++FSettingIndex;
        SetLookUp(field->LookUp());
        --FSettingIndex;
    }
    TCustomLookUp *lookUp = LookUp();
    if (!IndexMode()) {
        ++FSettingIndex;
        SetText(field->GetText());
        --FSettingIndex;
    } else {
        SetItemIndex(FieldChoice(field, lookUp, count()));
    }
    UpdateControlState();
}

void TQXDBLookUpListBox::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (!field || RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    ShowFieldState(this, field);
    if (FFieldDisplayStyle)
        SetDisplayStyle(field->DisplayStyle());
    if (FFieldAlignment)
        SetAlignment(FieldItemAlignment(field));
    if (FFieldDisplayStyle)
        ApplyFieldEditColors(this, field);
    viewport()->update();
}

bool TQXDBLookUpListBox::CheckFieldText(bool showMessage)
{
    TCustomQXField *field = GetField();
    return !(field && field->GetRequired()) || RequiredChoice(this, currentRow(), showMessage);
}

void TQXDBLookUpListBox::SetFieldData() { StoreChoice(currentRow(), RowText(this, currentRow()), LookUp()); }

void TQXDBLookUpListBox::SelectionChanged()
{
    if (SetFieldDataOnSelChange && !Designing)
        SetFieldData();
}

void TQXDBLookUpListBox::focusInEvent(QFocusEvent *event)
{
    // Taking the focus selects no line.
    const int before = currentRow();
    ++FSettingIndex;
    TLookUpListBox0::focusInEvent(event);
    if (before < 0 && currentRow() >= 0)
        SetRow(this, -1);
    --FSettingIndex;
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (TCustomQXField *field = GetField()) {
        ApplyFieldEditColors(this, field);
        field->DoControlEnter(this);
    }
}

void TQXDBLookUpListBox::focusOutEvent(QFocusEvent *event)
{
    if (!LeavesForGood(event)) {
        TLookUpListBox0::focusOutEvent(event);
        return;
    }
    if (SetFieldDataOnExit)
        SetFieldData();
    TLookUpListBox0::focusOutEvent(event);
    if (TCustomQXField *field = GetField()) {
        ApplyFieldEditColors(this, field);
        field->DoControlExit(this);
    }
}

void TQXDBLookUpListBox::SetFieldAlignment(bool value)
{
    FFieldAlignment = value;
    if (TCustomQXField *field = GetField(); field && value)
        SetAlignment(FieldItemAlignment(field));
}

void TQXDBLookUpListBox::SetFieldDisplayStyle(bool value)
{
    FFieldDisplayStyle = value;
    if (TCustomQXField *field = GetField(); field && value)
        SetDisplayStyle(field->DisplayStyle());
    viewport()->update();
}
