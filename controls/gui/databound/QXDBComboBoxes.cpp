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

int FieldItemAlignment(TCustomQXField *field)
{
    const Qt::Alignment alignment = AlignmentExToAlignment(field->Alignment());
    return alignment & Qt::AlignRight ? 1 : alignment & Qt::AlignHCenter ? 2 : 0;
}

void ApplyFieldEditColors(QWidget *box, TCustomQXField *field)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, ToQColor(field->GetEditBackgroundColor()));
    p.setColor(QPalette::Text, ToQColor(field->GetEditFontColor()));
    box->setPalette(p);
}

// ----------------------------------------------------------------------------------- TQXDBComboBox

TQXDBComboBox::TQXDBComboBox(QWidget *parent) : TQXComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this] { SelectionChanged(); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (FSettingText == 0) {
            FUntouchedNoValue = false;
            Change();
        }
    });
}

TQXDBComboBox::~TQXDBComboBox() { FDestroying = true; }

bool TQXDBComboBox::FocusOnPage() { return FocusControlOnPage(this); }

void TQXDBComboBox::SetText(const QString &text)
{
    ++FSettingText;
    setCurrentIndex(findText(text, Qt::MatchExactly));
    setEditText(text);
    --FSettingText;
}

void TQXDBComboBox::SetItemIndex(int index)
{
    ++FSettingText;
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    if (currentIndex() < 0)
        setEditText(QString());
    --FSettingText;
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
    FUntouchedNoValue = field->HasNoValue();
    if (field->BackGroundColor() != QXColors::clDefault)
        ApplyBackground(this, field->BackGroundColor());
    update();
}

bool TQXDBComboBox::CheckFieldText(bool showMessage)
{
    TCustomQXField *field = GetField();
    return !(field && field->GetRequired()) || CheckRequired(showMessage);
}

void TQXDBComboBox::SelectionChanged()
{
    if (!SetFieldDataOnSelChange)
        return;
    if (IndexMode())
        SetItemIndex(findText(currentText(), Qt::MatchExactly));
    FUntouchedNoValue = false;
    SetFieldData();
}

void TQXDBComboBox::SetFieldData()
{
    if (!FUntouchedNoValue)
        StoreChoice(currentIndex(), currentText(), nullptr);
}

void TQXDBComboBox::focusInEvent(QFocusEvent *event)
{
    TQXComboBox::focusInEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (TCustomQXField *field = GetField()) {
        ApplyFieldEditColors(this, field);
        field->DoControlEnter(this);
    }
}

void TQXDBComboBox::focusOutEvent(QFocusEvent *event)
{
    if (!LeavesForGood(event)) {
        TQXComboBox::focusOutEvent(event);
        return;
    }
    if (IndexMode())
        SetItemIndex(findText(currentText(), Qt::MatchExactly));
    if (SetFieldDataOnExit)
        SetFieldData();
    TQXComboBox::focusOutEvent(event);
    if (TCustomQXField *field = GetField()) {
        ApplyFieldEditColors(this, field);
        // From now on the tip shows the field's hint as it was at leaving.
        setToolTip(field->GetHint());
        field->DoControlExit(this);
    }
}

// ----------------------------------------------------------------------------- TQXDBLookUpComboBox

TQXDBLookUpComboBox::TQXDBLookUpComboBox(QWidget *parent) : TLookUpComboBox0(parent)
{
    setVisible(false);
    // After the base's change handling, which resolves the edit entry.
    connect(this, &QComboBox::activated, this, [this] { SelectionChanged(); });
}

TQXDBLookUpComboBox::~TQXDBLookUpComboBox() { FDestroying = true; }

bool TQXDBLookUpComboBox::FocusOnPage() { return FocusControlOnPage(this); }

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
    if (GetAddEditItem())
        addItem(LoadNumberedText(KEditEntryCaptionText));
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
            if (LookUp() != field->LookUp())
                SetLookUp(field->LookUp());
            const QSignalBlocker blocker(this);
            TCustomLookUp *lookUp = LookUp();
            if (!IndexMode()) {
                if (lookUp && lookUp == TriStateLookUp() && field->GetDataKind() == QXDataKind::TriStateBoolean) {
                    const int index = lookUp->IndexOfId(field->GetAsInteger());
                    setCurrentIndex(index);
                    FText = index >= 0 ? itemText(index) : QString();
                } else {
                    const QString t = TrimTrailingSpaces(field->GetDisplayText());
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
    setEnabled(field->GetEnabled() && !ReadOnly);
    FUntouchedNoValue = field->HasNoValue();
    if (FFieldDisplayStyle)
        SetDisplayStyle(field->DisplayStyle());
    if (FFieldAlignment)
        SetAlignment(FieldItemAlignment(field));
    if (FFieldDisplayStyle)
        ApplyFieldEditColors(this, field);
    update();
}

bool TQXDBLookUpComboBox::CheckFieldText(bool showMessage)
{
    TCustomQXField *field = GetField();
    return !(field && field->GetRequired()) || RequiredChoice(this, currentIndex(), showMessage);
}

void TQXDBLookUpComboBox::SetFieldData()
{
    if (!FUntouchedNoValue)
        StoreChoice(currentIndex(), FText, LookUp());
}

void TQXDBLookUpComboBox::SelectionChanged()
{
    if (!SetFieldDataOnSelChange || Designing)
        return;
    if (IndexMode()) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(findText(FText, Qt::MatchExactly));
    }
    FUntouchedNoValue = false;
    SetFieldData();
}

void TQXDBLookUpComboBox::showPopup()
{
    TCustomQXField *field = GetField();
    if (field && LookUpDropDown && field->CanPullDown()) {
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        QPointer<TQXDBLookUpComboBox> self(this);
        const bool handled = field->PullDown(this, FText, origin.x(), origin.y(), width(), height(),
                                             [self](const QString &t) {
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

void TQXDBLookUpComboBox::focusInEvent(QFocusEvent *event)
{
    TLookUpComboBox0::focusInEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (TCustomQXField *field = GetField()) {
        ApplyFieldEditColors(this, field);
        field->DoControlEnter(this);
    }
}

void TQXDBLookUpComboBox::focusOutEvent(QFocusEvent *event)
{
    if (!LeavesForGood(event)) {
        TLookUpComboBox0::focusOutEvent(event);
        return;
    }
    if (IndexMode()) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(findText(FText, Qt::MatchExactly));
    }
    if (SetFieldDataOnExit)
        SetFieldData();
    TLookUpComboBox0::focusOutEvent(event);
    if (TCustomQXField *field = GetField()) {
        ApplyFieldEditColors(this, field);
        setToolTip(field->GetHint());
        field->DoControlExit(this);
    }
}

void TQXDBLookUpComboBox::SetFieldAlignment(bool value)
{
    FFieldAlignment = value;
    if (TCustomQXField *field = GetField(); field && value)
        SetAlignment(FieldItemAlignment(field));
}

void TQXDBLookUpComboBox::SetFieldDisplayStyle(bool value)
{
    FFieldDisplayStyle = value;
    if (TCustomQXField *field = GetField(); field && value)
        SetDisplayStyle(field->DisplayStyle());
    update();
}
