/*
 * Carries a choice between a bound field and the current row of a list box, in both directions. A
 * refresh picks the row by text or, in index mode, from FieldChoice, then updates the look; a
 * write hands the current row and its text to StoreChoice. Refreshes ask
 * RefreshBlockedByWriteGuard first and change nothing when it says so. With no field bound, a box
 * hides itself unless it is being designed.
 */
#include "controls/gui/databound/QXDBListBoxes.h"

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
} // namespace

// ------------------------------------------------------------------------------------ TQXDBListBox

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
    // Trailing spaces of the field's text are dropped before the exact match, so "Bolt  " selects
    // the row "Bolt". Of several equal rows the first wins; without a match the index is -1, no
    // row.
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

// Without a current row this passes -1 and an empty text, since RowText does not touch an item for
// a negative row.
void TQXDBListBox::SetFieldData() { StoreChoice(currentRow(), RowText(this, currentRow()), nullptr); }

// ------------------------------------------------------------------------------ TQXDBLookUpListBox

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
    // The field's look-up is adopted before the row is chosen, because FieldChoice below is given
    // both that look-up and the list's row count.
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
    ShowFieldLook(field);
}

void TQXDBLookUpListBox::SetFieldData() { StoreChoice(currentRow(), RowText(this, currentRow()), LookUp()); }
