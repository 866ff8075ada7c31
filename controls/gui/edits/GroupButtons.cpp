/*
 * Builds and runs groups of check boxes and radio buttons from lists of item texts. UpdateButtons
 * brings the number of buttons in line with the items and applies caption, hint, enabled and
 * checked state, and ArrangeButtons then places them with GroupItemRect. A user's click goes
 * through ItemClicked, which asks CanModify, stores the new state and then calls the handlers.
 * While Loading is set, SetItems only stores its list and nothing is placed; Loaded must follow to
 * build and show the buttons.
 */
#include "controls/gui/edits/GroupButtons.h"

#include "lib/messages/MessageBoxes.h"

#include <QKeyEvent>

namespace {
// The buttons are direct children of their group, so the parent answers for them. A button with
// some other parent counts as modifiable.
template <class Group> bool GroupCanModify(QWidget *item)
{
    auto *group = qobject_cast<Group *>(item->parentWidget());
    return !group || group->CanModify();
}

// Shared by both button classes, which pass their Qt base handler as inherited. The keys swallowed
// here never reach Qt, so the button does not even flicker in a group that may not be changed.
// Other keys pass through, and a click they cause still meets the CanModify check in ItemClicked.
void ItemKey(QAbstractButton *item, QKeyEvent *event, bool canModify, const std::function<void(QKeyEvent *)> &inherited)
{
    if (event->key() == Qt::Key_F1) {
        int key = Qt::Key_F1;
        HandleHintHelpKey(item, key);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Backspace) && !canModify) {
        event->accept();
        return;
    }
    inherited(event);
}
} // namespace

// "%-Fax|Sent by fax" gives the caption "Fax", the hint "Sent by fax" and a disabled item. Only
// the first "|" separates, so later ones stay in the hint. The caption is not trimmed, and a blank
// before "%-" therefore leaves the item enabled.
TGroupItemText ParseGroupItemText(const QString &text)
{
    TGroupItemText item;
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    item.Caption = bar >= 0 ? text.left(bar) : text;
    item.Hint = bar >= 0 ? text.mid(bar + 1).trimmed() : QString();
    if (item.Caption.startsWith(QLatin1String("%-"))) {
        item.Caption = item.Caption.mid(2);
        item.Enabled = false;
    }
    return item;
}

// Items run down the first column before the next one starts. Five items in 2 columns, a group of
// 210 x 120 and font height 15 give 3 rows, columns of 100 and rows of 100 / 3 = 33; item 4 is in
// column 1, row 1, at x 108, y 49. Both count and columns must be at least 1, or the divisions
// fail; ArrangeButtons returns on an empty group and SetColumns keeps to 1 or more.
QRect GroupItemRect(int k, int count, int columns, const QSize &groupSize, int fontHeight)
{
    const int rows = (count + columns - 1) / columns;
    const int columnWidth = (groupSize.width() - 10) / columns;
    const int free = groupSize.height() - fontHeight - 5;
    const int rowHeight = free / rows;
    // The pixels left over by the row division are split, half of them going above the first row.
    const int topMargin = fontHeight + 1 + (free % rows) / 2;
    return QRect((k / rows) * columnWidth + 8, topMargin + (k % rows) * rowHeight, columnWidth, rowHeight);
}

void TGroupCheckBox::keyPressEvent(QKeyEvent *event)
{
    ItemKey(this, event, GroupCanModify<TCustomQXCheckBoxGroup>(this),
            [this](QKeyEvent *e) { QCheckBox::keyPressEvent(e); });
}

void TGroupButton::keyPressEvent(QKeyEvent *event)
{
    ItemKey(this, event, GroupCanModify<TCustomQXRadioGroup>(this),
            [this](QKeyEvent *e) { QRadioButton::keyPressEvent(e); });
}

// ------------------------------------------------------------------------------ check-box group

TCustomQXCheckBoxGroup::TCustomQXCheckBoxGroup(QWidget *parent) : TQXGroupBox(parent) {}

void TCustomQXCheckBoxGroup::SetItems(const QStringList &items)
{
    FItems = items;
    if (!Loading)
        UpdateButtons();
}

void TCustomQXCheckBoxGroup::SetColumns(int value)
{
    value = std::clamp(value, 1, 16);
    if (value != FColumns) {
        FColumns = value;
        ArrangeButtons();
    }
}

// No handler is called, as OnClick reports clicks only. While Loading is set the buttons are made
// but stay hidden, because ArrangeButtons returns early.
void TCustomQXCheckBoxGroup::SetValue(quint64 value)
{
    if (value != FValue) {
        FValue = value;
        UpdateButtons();
    }
}

void TCustomQXCheckBoxGroup::Loaded()
{
    Loading = false;
    UpdateButtons();
}

void TCustomQXCheckBoxGroup::SetButtonCount(int count)
{
    while (FButtons.size() < count) {
        auto *button = new TGroupCheckBox(this);
        // Hidden until ArrangeButtons has given it a place, so it does not show up in the corner
        // of the group.
        button->setVisible(false);
        button->setEnabled(isEnabled());
        connect(button, &QCheckBox::clicked, this, [this, button] { ItemClicked(button); });
        FButtons.append(button);
    }
    // Removed from the end, so the remaining buttons keep their index and with it their bit in
    // FValue.
    while (FButtons.size() > count)
        delete FButtons.takeLast();
}

void TCustomQXCheckBoxGroup::UpdateButtons()
{
    SetButtonCount(int(FItems.size()));
    for (int i = 0; i < FButtons.size(); ++i) {
        const TGroupItemText item = ParseGroupItemText(FItems[i]);
        TGroupCheckBox *button = FButtons[i];
        button->setText(item.Caption);
        button->setEnabled(item.Enabled && isEnabled());
        button->setToolTip(item.Hint);
        // Bit i belongs to item i: the value 5 checks items 0 and 2. The test for 64 comes before
        // the shift, which is undefined from 64 on. A disabled item is shown unchecked while its
        // bit stays in FValue. setChecked does not emit clicked, so this does not lead back into
        // ItemClicked.
        button->setChecked(item.Enabled && i < 64 && (FValue >> i) & 1);
    }
    ArrangeButtons();
}

void TCustomQXCheckBoxGroup::ArrangeButtons()
{
    if (Loading || FButtons.isEmpty())
        return;
    const int fontHeight = fontMetrics().height();
    for (int k = 0; k < FButtons.size(); ++k) {
        FButtons[k]->setGeometry(GroupItemRect(k, int(FButtons.size()), FColumns, size(), fontHeight));
        FButtons[k]->setVisible(true);
    }
}

void TCustomQXCheckBoxGroup::ItemClicked(TGroupCheckBox *button)
{
    if (!CanModify()) {
        // Qt has toggled the box before it emits clicked, so the unchanged FValue is shown again.
        UpdateButtons();
        return;
    }
    FItemIndex = int(FButtons.indexOf(button));
    // Items from 64 on have no bit; a click on one still sets FItemIndex and calls Click. For the
    // others only the clicked bit changes: 5 with item 1 checked becomes 7.
    if (FItemIndex >= 0 && FItemIndex < 64) {
        const quint64 bit = quint64(1) << FItemIndex;
        FValue = button->isChecked() ? FValue | bit : FValue & ~bit;
    }
    Click();
}

void TCustomQXCheckBoxGroup::Click()
{
    if (OnClick)
        OnClick(this);
}

void TCustomQXCheckBoxGroup::resizeEvent(QResizeEvent *event)
{
    TQXGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void TCustomQXCheckBoxGroup::changeEvent(QEvent *event)
{
    TQXGroupBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        for (TGroupCheckBox *button : FButtons)
            button->setEnabled(isEnabled());
    if (event->type() == QEvent::FontChange)
        ArrangeButtons();
}

// --------------------------------------------------------------------------------- radio group

TCustomQXRadioGroup::TCustomQXRadioGroup(QWidget *parent) : TQXGroupBox(parent) {}

void TCustomQXRadioGroup::SetItems(const QStringList &items)
{
    FItems = items;
    if (Loading)
        return;
    // When the list gets shorter the selection moves to the last item: index 4 with 3 items left
    // becomes 2, and with none left -1.
    if (FItemIndex >= FItems.size())
        FItemIndex = int(FItems.size()) - 1;
    UpdateButtons();
}

void TCustomQXRadioGroup::SetColumns(int value)
{
    value = std::clamp(value, 1, 16);
    if (value != FColumns) {
        FColumns = value;
        ArrangeButtons();
        update();
    }
}

// Selects from code, without calling OnChange or OnClick. While loading, the index is kept
// unchecked, since there may be no buttons to limit it by yet; Loaded applies it later. -1 selects
// nothing.
void TCustomQXRadioGroup::SetItemIndex(int value)
{
    if (Loading) {
        FItemIndex = value;
        return;
    }
    value = std::clamp(value, -1, int(FButtons.size()) - 1);
    if (value == FItemIndex)
        return;
    FUpdating = true;
    if (TGroupButton *old = FButtons.value(FItemIndex)) {
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusiveness is
        // lifted for that moment. Without this, going to -1 would leave the old button checked.
        old->setAutoExclusive(false);
        old->setChecked(false);
        old->setAutoExclusive(true);
    }
    FItemIndex = value;
    if (TGroupButton *now = FButtons.value(FItemIndex))
        now->setChecked(true);
    FUpdating = false;
}

void TCustomQXRadioGroup::Loaded()
{
    Loading = false;
    UpdateButtons();
    const int index = FItemIndex;
    // -2 lies below every value the clamp can give, so SetItemIndex cannot return early as
    // unchanged. A stored index of 7 with 3 items thus ends as 2.
    FItemIndex = -2;
    SetItemIndex(index);
}

void TCustomQXRadioGroup::SetButtonCount(int count)
{
    while (FButtons.size() < count) {
        auto *button = new TGroupButton(this);
        button->setVisible(false);
        button->setEnabled(isEnabled());
        connect(button, &QRadioButton::clicked, this, [this, button] { ItemClicked(button); });
        FButtons.append(button);
    }
    while (FButtons.size() > count)
        delete FButtons.takeLast();
}

void TCustomQXRadioGroup::UpdateButtons()
{
    SetButtonCount(int(FItems.size()));
    FUpdating = true;
    for (int i = 0; i < FButtons.size(); ++i) {
        const TGroupItemText item = ParseGroupItemText(FItems[i]);
        TGroupButton *button = FButtons[i];
        button->setText(item.Caption);
        button->setEnabled(item.Enabled && isEnabled());
        button->setToolTip(item.Hint);
        if (!item.Enabled) {
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
    }
    if (TGroupButton *selected = FButtons.value(FItemIndex); selected && selected->isEnabled())
        selected->setChecked(true);
    FUpdating = false;
    ArrangeButtons();
    update();
}

void TCustomQXRadioGroup::ArrangeButtons()
{
    if (Loading || FButtons.isEmpty())
        return;
    const int fontHeight = fontMetrics().height();
    for (int k = 0; k < FButtons.size(); ++k) {
        QRect r = GroupItemRect(k, int(FButtons.size()), FColumns, size(), fontHeight);
        // Mirrors the columns for right-to-left layouts: in a group 210 wide, a column 100 wide at
        // x 8 moves to 102 and the one at 108 moves to 2.
        if (layoutDirection() == Qt::RightToLeft)
            r.moveLeft(width() - r.left() - r.width());
        FButtons[k]->setLayoutDirection(layoutDirection());
        FButtons[k]->setGeometry(r);
        FButtons[k]->setVisible(true);
    }
}

void TCustomQXRadioGroup::ItemClicked(TGroupButton *button)
{
    if (FUpdating)
        return;
    if (!CanModify()) {
        UpdateButtons();
        return;
    }
    // The index is stored before the handlers run, so both can read the new ItemIndex; OnChange
    // comes before OnClick. It is not compared with the old one, so clicking the selected item
    // again calls both as well.
    FItemIndex = int(FButtons.indexOf(button));
    if (OnChange)
        OnChange(this);
    Click();
}

void TCustomQXRadioGroup::Click()
{
    if (OnClick)
        OnClick(this);
}

void TCustomQXRadioGroup::resizeEvent(QResizeEvent *event)
{
    TQXGroupBox::resizeEvent(event);
    // The buttons are in no Qt layout, so each change of size has to place them again.
    ArrangeButtons();
}

void TCustomQXRadioGroup::changeEvent(QEvent *event)
{
    TQXGroupBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        for (TGroupButton *button : FButtons)
            button->setEnabled(isEnabled());
    if (event->type() == QEvent::FontChange)
        ArrangeButtons();
}
