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
constexpr qint64 KFieldEmpty = 3127;

bool RequiredSelection(QWidget *box, int row, bool showMessage)
{
    if (row >= 0)
        return true;
    if (showMessage) {
        TShowMessagesScope show(true);
        ErrorBoxFmt(KFieldEmpty, {});
        if (box->isVisible())
            FocusControlOnPage(box);
    }
    return false;
}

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

bool TQXDBListBox::IndexMode() const
{
    TCustomQXField *field = GetField();
    return field && field->ValueMode() != TValueMode::vmDefault;
}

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
        SetItemIndex(field->GetAsInteger());
    }
    UpdateControlState();
}

void TQXDBListBox::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (!field || RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    SetHelpContext(this, field->HelpContext());
    if (!Designing)
        setVisible(FieldControlVisible(field));
    setEnabled(field->GetEnabled());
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

void TQXDBListBox::SetFieldData()
{
    TCustomQXField *field = GetField();
    if (!field || FWriteGuard)
        return;
    {
        TGuardScope writing(FWriteGuard, true);
        const int index = currentRow();
        if (index < 0)
            field->SetText(QString());
        else if (!IndexMode())
            field->SetText(item(index)->text());
        else
            field->SetValueVariant(index);
    }
    if (field->HasNoValue())
        UpdateFromField();
}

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
    if (FDestroying || event->reason() == Qt::PopupFocusReason) {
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

bool TQXDBLookUpListBox::IndexMode() const
{
    TCustomQXField *field = GetField();
    return field && field->ValueMode() != TValueMode::vmDefault;
}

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
    } else if (lookUp && field->ValueMode() == TValueMode::vmItemId) {
        SetItemIndex(lookUp->IndexOfId(field->GetAsInteger()));
    } else {
        SetItemIndex(field->GetAsInteger());
    }
    UpdateControlState();
}

void TQXDBLookUpListBox::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (!field || RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    SetHelpContext(this, field->HelpContext());
    if (!Designing)
        setVisible(FieldControlVisible(field));
    setEnabled(field->GetEnabled());
    if (FFieldDisplayStyle)
        SetDisplayStyle(field->DisplayStyle());
    if (FFieldAlignment)
        SetAlignment(FieldItemAlignment(field));
    if (FFieldDisplayStyle)
        SetColors(field);
    viewport()->update();
}

bool TQXDBLookUpListBox::CheckFieldText(bool showMessage)
{
    TCustomQXField *field = GetField();
    return !(field && field->GetRequired()) || RequiredSelection(this, currentRow(), showMessage);
}

void TQXDBLookUpListBox::SetFieldData()
{
    TCustomQXField *field = GetField();
    if (!field || FWriteGuard)
        return;
    {
        TGuardScope writing(FWriteGuard, true);
        const int index = currentRow();
        TCustomLookUp *lookUp = LookUp();
        if (index < 0) {
            field->SetText(QString());
        } else if (!IndexMode()) {
            field->SetText(item(index)->text());
        } else if (lookUp && field->ValueMode() == TValueMode::vmItemId) {
            if (index < lookUp->GetCount())
                field->SetValueVariant(lookUp->GetItem(index)->GetId());
            else
                field->SetText(QString());
        } else {
            field->SetValueVariant(index);
        }
    }
    if (field->HasNoValue())
        UpdateFromField();
}

void TQXDBLookUpListBox::SelectionChanged()
{
    if (SetFieldDataOnSelChange && !Designing)
        SetFieldData();
}

void TQXDBLookUpListBox::SetColors(TCustomQXField *field)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(field->GetEditBackgroundColor()));
    p.setColor(QPalette::Text, ToQColor(field->GetEditFontColor()));
    setPalette(p);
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
        SetColors(field);
        field->DoControlEnter(this);
    }
}

void TQXDBLookUpListBox::focusOutEvent(QFocusEvent *event)
{
    if (FDestroying || event->reason() == Qt::PopupFocusReason) {
        TLookUpListBox0::focusOutEvent(event);
        return;
    }
    if (SetFieldDataOnExit)
        SetFieldData();
    TLookUpListBox0::focusOutEvent(event);
    if (TCustomQXField *field = GetField()) {
        SetColors(field);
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
