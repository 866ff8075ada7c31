#pragma once
// The data-bound button groups: the check-box group shows an integer field as a set of bits
// (item i checked when bit i is set), the radio group shows a look-up field as the selected item.
// Both may take their items from the field's look-up.
#include "controls/gui/databound/QXDBBinding.h"
#include "controls/gui/edits/GroupButtons.h"

class TCustomQXField;
class TCustomLookUp;

// Caption "|" hint of every entry of a look-up.
QStringList LookUpGroupItems(TCustomLookUp *lookUp);

// Tells a group when the focus moves into it and out of it again.
class TGroupFocusWatch : public QObject {
    Q_OBJECT
public:
    TGroupFocusWatch(QWidget *group, std::function<void()> onEnter, std::function<void()> onExit);

private:
    QWidget *FGroup;
    std::function<void()> FOnEnter, FOnExit;
};

class TQXDBCheckBoxGroup : public TCustomQXCheckBoxGroup, public TDBEditBinding {
    Q_OBJECT
public:
    explicit TQXDBCheckBoxGroup(QWidget *parent = nullptr);
    ~TQXDBCheckBoxGroup() override;

    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;

    bool SetFieldDataOnExit = true;
    bool SetFieldDataOnClick = true;
    bool ItemsFormLookUp() const { return FItemsFormLookUp; }
    void SetItemsFormLookUp(bool value);

    void Click() override;
    void DoEnter();
    void DoExit();

    bool IsGroupBox() const override { return true; }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }

private:
    void ItemsFromLookUp();
    QPointer<TGroupFocusWatch> FFocusWatch;
    bool FItemsFormLookUp = false;
    bool FDestroying = false;
};

class TQXDBRadioGroup : public TCustomQXRadioGroup, public TDBEditBinding {
    Q_OBJECT
public:
    explicit TQXDBRadioGroup(QWidget *parent = nullptr);
    ~TQXDBRadioGroup() override;

    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;

    bool SetFieldDataOnExit = true;
    bool SetFieldDataOnClick = true;
    bool ItemsFormLookUp() const { return FItemsFormLookUp; }
    // True builds the items from the field's look-up once.
    void SetItemsFormLookUp(bool value);

    void Click() override;
    void DoEnter();
    void DoExit();

    bool IsGroupBox() const override { return true; }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }

private:
    QPointer<TGroupFocusWatch> FFocusWatch;
    bool FItemsFormLookUp = false;
    bool FDestroying = false;
};
