/*
 * Two list widgets combine a Qt list with TQXDBControl, so the bound field can refresh them and
 * they can write back to it. RefreshSettings leads to UpdateControlState and RefreshValue to
 * UpdateFromField, while SetFieldData goes the other way. Both reach their field through GetField
 * and report FWriteGuard as their edit mark. The two classes repeat the same protocol over
 * different bases, and the look-up one adds switches for the field's alignment and display style.
 */
#pragma once
// The data-bound list boxes: the plain one over its own lines and the one over the field's
// look-up. The selected line is the field's value (its text, the line's index or the look-up
// entry's Id by the field's value mode); choosing a line or leaving stores it back.
#include "controls/DBControlProtocol.h"
#include "controls/gui/QXControls.h"
#include "records/QXDBControl.h"
#include "records/gui/LookUpBoxes.h"

#include <QPointer>

class TCustomQXField;

class TQXDBListBox : public TQXListBox, public TQXDBControl {
    Q_OBJECT
public:
    explicit TQXDBListBox(QWidget *parent = nullptr);
    ~TQXDBListBox() override;

    TQXField0 *BoundComponent() const { return FBound.data(); }
    void SetBoundField(TQXField0 *component);
    TCustomQXField *GetField() const;
    void UpdateFromField();
    void UpdateControlState();
    void SetFieldData() override;
    bool CheckFieldText(bool showMessage);

    bool SetFieldDataOnExit = true;
    bool SetFieldDataOnSelChange = true;
    bool Designing = false;
    bool Writing() const { return FWriteGuard; }
    // This is Qt's current row, so -1 means that no line is current.
    int ItemIndex() const { return currentRow(); }
    // Selects a line (-1 or a row beyond the lines: none) without a selection change.
    void SetItemIndex(int index);

    void RefreshSettings() override { UpdateControlState(); }
    void RefreshValue() override { UpdateFromField(); }
    // The edit mark is the write guard itself, so it is the same state that Writing returns.
    bool IsEditMarked() const override { return FWriteGuard; }
    bool HasEditedText() const override { return true; }
    // The flag is handed on as showMessage, so the caller decides whether a failed check may show
    // a message.
    bool CheckEditedText(bool flag) override { return CheckFieldText(flag); }
    bool FocusOnPage() override;

    void FieldFreed() override
    {
        // The binding is cleared before the refresh, so UpdateFromField runs unbound and cannot
        // reach the freed field through FBound.
        FBound = nullptr;
        UpdateFromField();
    }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // The user chose a line.
    virtual void SelectionChanged();

private:
    bool IndexMode() const;
    // A QPointer turns null when the component is destroyed, so BoundComponent can return null
    // even if SetBoundField was never called with null.
    QPointer<TQXField0> FBound;
    bool FWriteGuard = false;
    bool FDestroying = false;
    int FSettingIndex = 0;
};

class TQXDBLookUpListBox : public TLookUpListBox0, public TQXDBControl {
    Q_OBJECT
public:
    explicit TQXDBLookUpListBox(QWidget *parent = nullptr);
    ~TQXDBLookUpListBox() override;

    TQXField0 *BoundComponent() const { return FBound.data(); }
    void SetBoundField(TQXField0 *component);
    TCustomQXField *GetField() const;
    void UpdateFromField();
    void UpdateControlState();
    void SetFieldData() override;
    bool CheckFieldText(bool showMessage);

    bool SetFieldDataOnExit = true;
    bool SetFieldDataOnSelChange = true;
    bool FieldAlignment() const { return FFieldAlignment; }
    void SetFieldAlignment(bool value);
    bool FieldDisplayStyle() const { return FFieldDisplayStyle; }
    void SetFieldDisplayStyle(bool value);
    bool Designing = false;
    bool Writing() const { return FWriteGuard; }
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);

    void RefreshSettings() override { UpdateControlState(); }
    void RefreshValue() override { UpdateFromField(); }
    bool IsEditMarked() const override { return FWriteGuard; }
    bool HasEditedText() const override { return true; }
    bool CheckEditedText(bool flag) override { return CheckFieldText(flag); }
    bool FocusOnPage() override;

    void FieldFreed() override
    {
        // As in the plain list box, the pointer must be cleared first, because UpdateFromField
        // works from the current binding.
        FBound = nullptr;
        UpdateFromField();
    }

protected:
    // The hint goes through SetHint here, whereas the plain list box sets the tool tip directly.
    void SetHintText(const QString &hint) override { SetHint(hint); }
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    virtual void SelectionChanged();

private:
    bool IndexMode() const;
    void SetColors(TCustomQXField *field);
    QPointer<TQXField0> FBound;
    bool FFieldAlignment = true;
    bool FFieldDisplayStyle = true;
    bool FWriteGuard = false;
    bool FDestroying = false;
    int FSettingIndex = 0;
};
