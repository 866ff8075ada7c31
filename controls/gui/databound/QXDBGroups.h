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

// What both bound groups share: the field hears of the focus entering and leaving the group, the
// group takes the field's caption and state, and leaving (or a click) stores the choice.
class TDBGroupBinding : public TDBEditBinding {
public:
    void UpdateControlState() override;

    bool SetFieldDataOnExit = true;
    bool SetFieldDataOnClick = true;
    bool ItemsFormLookUp() const { return FItemsFormLookUp; }

    void DoEnter();
    void DoExit();

protected:
    TDBGroupBinding(TQXGroupBox *group, TDBFieldClass fieldClass);
    ~TDBGroupBinding() override;
    // The field to show; none while the write guard blocks the refresh or when unbound (then a
    // designed group drops its help context and, unless it keeps its visibility, a running one hides).
    TCustomQXField *FieldToShow(bool hideUnbound);
    bool FItemsFormLookUp = false;

private:
    TQXGroupBox *FGroup;
    // The watch goes before the group: the focus leaving children that go with it reaches no one.
    QPointer<TGroupFocusWatch> FFocusWatch;
    bool FDestroying = false;
};

class TQXDBCheckBoxGroup : public TCustomQXCheckBoxGroup, public TDBGroupBinding {
    Q_OBJECT
public:
    explicit TQXDBCheckBoxGroup(QWidget *parent = nullptr);
    ~TQXDBCheckBoxGroup() override;

    void UpdateFromField() override;
    void SetFieldData() override;

    void SetItemsFormLookUp(bool value);

    void Click() override;

    bool IsGroupBox() const override { return true; }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }

private:
    void ItemsFromLookUp();
};

class TQXDBRadioGroup : public TCustomQXRadioGroup, public TDBGroupBinding {
    Q_OBJECT
public:
    explicit TQXDBRadioGroup(QWidget *parent = nullptr);
    ~TQXDBRadioGroup() override;

    void UpdateFromField() override;
    void SetFieldData() override;

    // True builds the items from the field's look-up once.
    void SetItemsFormLookUp(bool value);

    void Click() override;

    bool IsGroupBox() const override { return true; }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
};
