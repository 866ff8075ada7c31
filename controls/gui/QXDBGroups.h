#pragma once
// The data-bound button groups: the check-box group shows an integer field as a set of bits
// (item i checked when bit i is set), the radio group shows a look-up field as the selected item.
// Both may take their items from the field's look-up.
#include "controls/DBControlProtocol.h"
#include "controls/gui/GroupButtons.h"
#include "records/QXDBControl.h"

#include <QPointer>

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

class TQXDBCheckBoxGroup : public TCustomQXCheckBoxGroup, public TQXDBControl {
    Q_OBJECT
public:
    explicit TQXDBCheckBoxGroup(QWidget *parent = nullptr);
    ~TQXDBCheckBoxGroup() override;

    TQXField0 *BoundComponent() const { return FBound.data(); }
    // Refuses a component that is neither an integer field nor a field container (error box).
    void SetBoundField(TQXField0 *component);
    TCustomQXField *GetField() const;
    void UpdateFromField();
    void UpdateControlState();
    void SetFieldData() override;

    bool SetFieldDataOnExit = true;
    bool SetFieldDataOnClick = true;
    bool ItemsFormLookUp() const { return FItemsFormLookUp; }
    void SetItemsFormLookUp(bool value);
    bool Designing = false;
    bool Writing() const { return FWriteGuard; }

    void Click() override;
    void DoEnter();
    void DoExit();

    void RefreshSettings() override { UpdateControlState(); }
    void RefreshValue() override { UpdateFromField(); }
    bool IsEditMarked() const override { return FWriteGuard; }
    bool IsGroupBox() const override { return true; }

    void FieldFreed() override
    {
        FBound = nullptr;
        UpdateFromField();
    }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }

private:
    void ItemsFromLookUp();
    QPointer<TQXField0> FBound;
    QPointer<TGroupFocusWatch> FFocusWatch;
    bool FItemsFormLookUp = false;
    bool FWriteGuard = false;
    bool FDestroying = false;
};

class TQXDBRadioGroup : public TCustomQXRadioGroup, public TQXDBControl {
    Q_OBJECT
public:
    explicit TQXDBRadioGroup(QWidget *parent = nullptr);
    ~TQXDBRadioGroup() override;

    TQXField0 *BoundComponent() const { return FBound.data(); }
    // Refuses a component that is neither a look-up field nor a field container (error box).
    void SetBoundField(TQXField0 *component);
    TCustomQXField *GetField() const;
    void UpdateFromField();
    void UpdateControlState();
    void SetFieldData() override;

    bool SetFieldDataOnExit = true;
    bool SetFieldDataOnClick = true;
    bool ItemsFormLookUp() const { return FItemsFormLookUp; }
    // True builds the items from the field's look-up once.
    void SetItemsFormLookUp(bool value);
    bool Designing = false;
    bool Writing() const { return FWriteGuard; }

    void Click() override;
    void DoEnter();
    void DoExit();

    void RefreshSettings() override { UpdateControlState(); }
    void RefreshValue() override { UpdateFromField(); }
    bool IsEditMarked() const override { return FWriteGuard; }
    bool IsGroupBox() const override { return true; }

    void FieldFreed() override
    {
        FBound = nullptr;
        UpdateFromField();
    }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }

private:
    QPointer<TQXField0> FBound;
    QPointer<TGroupFocusWatch> FFocusWatch;
    bool FItemsFormLookUp = false;
    bool FWriteGuard = false;
    bool FDestroying = false;
};
