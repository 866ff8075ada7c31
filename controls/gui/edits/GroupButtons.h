#pragma once
// Group boxes of check boxes (their checked states are a 64-bit set) and of radio buttons (an
// item index). An item text is the caption, "|" and the item's hint; a caption beginning with
// "%-" is shown without those characters and disables the item.
#include "controls/gui/edits/QXControls.h"

#include <QCheckBox>
#include <QRadioButton>

// The parts of an item text.
struct TGroupItemText {
    QString Caption;
    QString Hint;
    bool Enabled = true;
};
TGroupItemText ParseGroupItemText(const QString &text);

// Places count items in columns inside a group of the given size with a font of height
// fontHeight: the rectangle of item k.
QRect GroupItemRect(int k, int count, int columns, const QSize &groupSize, int fontHeight);

class TGroupCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class TGroupButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class TCustomQXCheckBoxGroup : public TQXGroupBox {
    Q_OBJECT
public:
    explicit TCustomQXCheckBoxGroup(QWidget *parent = nullptr);
    QStringList Items() const { return FItems; }
    void SetItems(const QStringList &items);
    int Columns() const { return FColumns; }
    // Kept within 1 .. 16.
    void SetColumns(int value);
    quint64 Value() const { return FValue; }
    void SetValue(quint64 value);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value) { FItemIndex = value; }
    virtual bool CanModify() const { return true; }
    int ButtonCount() const { return int(FButtons.size()); }
    TGroupCheckBox *Button(int index) const { return FButtons.value(index); }
    std::function<void(QObject *sender)> OnClick;
    // An item was clicked: OnClick.
    virtual void Click();
    void UpdateButtons();
    void ArrangeButtons();
    // The form finished loading: the items are built.
    void Loaded();
    bool Loading = false;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SetButtonCount(int count);
    void ItemClicked(TGroupCheckBox *button);
    QList<TGroupCheckBox *> FButtons;
    QStringList FItems;
    int FColumns = 1;
    quint64 FValue = 0;
    int FItemIndex = -1;
};

class TQXCheckBoxGroup : public TCustomQXCheckBoxGroup {
    Q_OBJECT
public:
    using TCustomQXCheckBoxGroup::TCustomQXCheckBoxGroup;
};

class TCustomQXRadioGroup : public TQXGroupBox {
    Q_OBJECT
public:
    explicit TCustomQXRadioGroup(QWidget *parent = nullptr);
    QStringList Items() const { return FItems; }
    void SetItems(const QStringList &items);
    int Columns() const { return FColumns; }
    void SetColumns(int value);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    virtual bool CanModify() const { return true; }
    int ButtonCount() const { return int(FButtons.size()); }
    TGroupButton *Button(int index) const { return FButtons.value(index); }
    std::function<void(QObject *sender)> OnClick;
    std::function<void(QObject *sender)> OnChange;
    // An item was clicked: OnClick.
    virtual void Click();
    void UpdateButtons();
    void ArrangeButtons();
    void Loaded();
    bool Loading = false;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SetButtonCount(int count);
    void ItemClicked(TGroupButton *button);
    QList<TGroupButton *> FButtons;
    QStringList FItems;
    int FColumns = 1;
    int FItemIndex = -1;
    bool FUpdating = false;
};

class TQXRadioGroup : public TCustomQXRadioGroup {
    Q_OBJECT
public:
    using TCustomQXRadioGroup::TCustomQXRadioGroup;
};
