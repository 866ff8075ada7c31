/*
 * Shows a field's value in a combo box and writes the user's choice back. A refresh fills the box
 * from the field, applies the control state and then reports a change if the selection (on the
 * plain box also the text) moved. Both boxes rely on FUntouchedNoValue: the control state sets it
 * when the field has no value, and while it stands SetFieldData stores nothing. The plain box has
 * its text in the edit part; the look-up box keeps it in FText, since that text may match no line.
 */
#include "controls/gui/databound/QXDBComboBoxes.h"

#include "lib/gui/WindowHelpers.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFunctions.h"
#include "lib/text/TextLayout.h"
#include "platform/SystemColors.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {
constexpr qint64 KEditEntryCaptionText = 3442;

void ApplyBackground(QWidget *box, qint32 color)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, ToQColor(NearestScreenColor(color)));
    p.setColor(QPalette::Button, ToQColor(NearestScreenColor(color)));
    box->setPalette(p);
}

// A field length of 0 becomes 32768, because a line edit with maximum 0 would hold no text; 20
// stays 20.
int MaxLengthOf(TCustomQXField *field) { return field->MaxLength() == 0 ? 0x8000 : field->MaxLength(); }

// The line of a look-up entry by the field's return text (caption for anything else).
QString EntryLine(const TCustomLookUpItem &item, TReturnStr returnStr)
{
    switch (returnStr) {
    case TReturnStr::rsHint: return item.GetHint();
    case TReturnStr::rsId: return QString::number(item.GetId());
    case TReturnStr::rsIdStr: return item.GetIdStr();
    default: return item.GetCaption();
    }
}
} // namespace

// ----------------------------------------------------------------------------------- TQXDBComboBox

TQXDBComboBox::TQXDBComboBox(QWidget *parent) : TDBChoiceBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::editTextChanged, this, [this] {
        // SetText and SetItemIndex raise FSettingIndex, so showing the field's value neither
        // clears the no-value mark nor fires Change from here.
        if (FSettingIndex == 0) {
            FUntouchedNoValue = false;
            Change();
        }
    });
}

void TQXDBComboBox::SetText(const QString &text)
{
    ++FSettingIndex;
    // The line goes first because selecting it rewrites the edit part. With lines A and B, the
    // text C selects -1, which empties the edit part, and setEditText then puts C there.
    setCurrentIndex(findText(text, Qt::MatchExactly));
    setEditText(text);
    --FSettingIndex;
}

void TQXDBComboBox::SetItemIndex(int index)
{
    ++FSettingIndex;
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    if (currentIndex() < 0)
        setEditText(QString());
    --FSettingIndex;
}

void TQXDBComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TQXDBComboBox::UpdateFromField()
{
    const int oldIndex = currentIndex();
    const QString oldText = currentText();
    if (!RefreshBlockedByWriteGuard(FWriteGuard)) {
        if (TCustomQXField *field = GetField()) {
            if (!IndexMode())
                SetText(TrimTrailingSpaces(field->GetDisplayText()));
            else
                SetItemIndex(FieldChoice(field, nullptr, count()));
            UpdateControlState();
        } else if (Designing) {
            SetText(QString());
            SetHelpContext(this, 0);
            if (lineEdit())
                lineEdit()->setMaxLength(0);
        } else {
            setVisible(false);
        }
    }
    // The setters above were silent, so a single Change is reported here, once the control state
    // is up to date. A refresh held back by the write guard reports nothing.
    if (currentIndex() != oldIndex || currentText() != oldText)
        Change();
}

void TQXDBComboBox::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (!field || RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    ShowFieldState(this, field);
    if (lineEdit())
        lineEdit()->setMaxLength(MaxLengthOf(field));
    // Set after the value is shown, so the box counts as untouched until the user types or
    // selects.
    FUntouchedNoValue = field->HasNoValue();
    if (field->BackGroundColor() != QXColors::clDefault)
        ApplyBackground(this, field->BackGroundColor());
    update();
}

void TQXDBComboBox::SelectTypedLine()
{
    // A text equal to no line ends as -1 with an empty edit part.
    SetItemIndex(findText(currentText(), Qt::MatchExactly));
}

void TQXDBComboBox::SetFieldData()
{
    // Without this check, entering and leaving an empty box could store an empty choice in a field
    // that has no value.
    if (!FUntouchedNoValue)
        StoreChoice(currentIndex(), currentText(), nullptr);
}

// ----------------------------------------------------------------------------- TQXDBLookUpComboBox

// The selection is stored after the base's change handling, which resolves the edit entry.
TQXDBLookUpComboBox::TQXDBLookUpComboBox(QWidget *parent) : TDBChoiceBox(parent)
{
    setVisible(false);
}

void TQXDBLookUpComboBox::RefillItems()
{
    const QString remembered = FText;
    const QSignalBlocker blocker(this);
    clear();
    TCustomQXField *field = GetField();
    TCustomLookUp *lookUp = LookUp();
    const int n = GetItemCount();
    for (int i = 0; i < n; ++i) {
        const TCustomLookUpItem *item = lookUp ? lookUp->GetItem(i) : nullptr;
        if (!item)
            addItem(GetItemCaption(i));
        else
            addItem(EntryLine(*item, field ? field->LookUpReturnStr() : TReturnStr::rsCaption));
    }
    // Added last, so that row i stays entry i of the look-up.
    if (GetAddEditItem())
        addItem(LoadNumberedText(KEditEntryCaptionText));
    // The text outlives its line: if the new entries lack it, the index is -1 while FText still
    // holds it.
    setCurrentIndex(findText(remembered, Qt::MatchExactly));
    FText = remembered;
}

QString TQXDBLookUpComboBox::GetDisplayText(int index, bool inEdit) const
{
    if (inEdit)
        if (TCustomQXField *field = GetField())
            return TrimTrailingSpaces(field->GetDisplayText());
    return TLookUpComboBox0::GetDisplayText(index, inEdit);
}

QImage TQXDBLookUpComboBox::GetItemGlyph(int index) const
{
    const QImage own = TLookUpComboBox0::GetItemGlyph(index);
    TCustomQXField *field = GetField();
    // The edit part shows the field's glyph where the entry has none or the field picks its own.
    if (field && index == currentIndex() && (own.isNull() || field->OnGetGlyph))
        if (QPixmap *glyph = field->GetGlyph(); glyph && !glyph->isNull())
            return glyph->toImage();
    return own;
}

void TQXDBLookUpComboBox::UpdateFromField()
{
    const int oldIndex = currentIndex();
    if (!RefreshBlockedByWriteGuard(FWriteGuard)) {
        if (TCustomQXField *field = GetField()) {
            // The look-up comes first, because the searches below need the field's current one.
            if (LookUp() != field->LookUp())
                SetLookUp(field->LookUp());
            const QSignalBlocker blocker(this);
            TCustomLookUp *lookUp = LookUp();
            if (!IndexMode()) {
                // A tri-state field is matched by its number against the entries' Ids, not by its
                // text; an unknown Id gives -1 and an empty text.
                if (lookUp && lookUp == TriStateLookUp() && field->GetDataKind() == QXDataKind::TriStateBoolean) {
                    const int index = lookUp->IndexOfId(field->GetAsInteger());
                    setCurrentIndex(index);
                    FText = index >= 0 ? itemText(index) : QString();
                } else {
                    const QString t = TrimTrailingSpaces(field->GetDisplayText());
                    // Here a text without a line is kept: field text C over lines A and B gives
                    // index -1 and FText C.
                    setCurrentIndex(findText(t, Qt::MatchExactly));
                    FText = t;
                }
            } else {
                const int index = FieldChoice(field, lookUp, count());
                setCurrentIndex(index);
                FText = index >= 0 ? itemText(index) : QString();
            }
            UpdateControlState();
        } else if (Designing) {
            const QSignalBlocker blocker(this);
            setCurrentIndex(-1);
            FText.clear();
            SetHelpContext(this, 0);
            MaxLength = 0;
        } else {
            setVisible(false);
        }
    }
    update();
    // Signals were blocked above, so a moved selection is reported here, unless the box is hidden.
    // A new text with the index at -1 before and after is not reported.
    if (!isHidden() && currentIndex() != oldIndex)
        Change();
}

void TQXDBLookUpComboBox::UpdateControlState()
{
    TCustomQXField *field = GetField();
    if (!field || RefreshBlockedByWriteGuard(FWriteGuard))
        return;
    ShowFieldState(this, field);
    MaxLength = MaxLengthOf(field);
    ReadOnly = field->GetReadOnly();
    // A QComboBox has no read-only state of its own, so a read-only field disables the box.
    setEnabled(field->GetEnabled() && !ReadOnly);
    FUntouchedNoValue = field->HasNoValue();
    ShowFieldLook(field);
}

void TQXDBLookUpComboBox::SetFieldData()
{
    if (!FUntouchedNoValue)
        StoreChoice(currentIndex(), FText, LookUp());
}

void TQXDBLookUpComboBox::SelectTypedLine()
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(findText(FText, Qt::MatchExactly));
}

void TQXDBLookUpComboBox::showPopup()
{
    TCustomQXField *field = GetField();
    // The field may open a pull-down of its own, given the box's screen position and size; if it
    // declines, the ordinary list opens.
    if (field && LookUpDropDown && field->CanPullDown()) {
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        QPointer<TQXDBLookUpComboBox> self(this);
        const bool handled = field->PullDown(this, FText, origin.x(), origin.y(), width(), height(),
                                             [self](const QString &t) {
                                                 // If the callback comes after the box is destroyed,
                                                 // the QPointer is null and nothing happens.
                                                 if (self)
                                                     self->SetTextFromList(self, t, QString());
                                             },
                                             nullptr);
        if (handled)
            return;
    }
    TLookUpComboBox0::showPopup();
}

void TQXDBLookUpComboBox::Change()
{
    TLookUpComboBox0::Change();
    if (TCustomQXField *field = GetField()) {
        if (field->HasNoValue())
            FLastConfirmedText.clear();
        if (FFieldDisplayStyle)
            ApplyFieldEditColors(this, field);
    }
    update();
    if (OnChange)
        OnChange(this);
}
