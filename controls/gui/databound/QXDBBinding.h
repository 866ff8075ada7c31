#pragma once
// The binding every data-bound member holds: the component it is bound to (a field or a
// container), the field that resolves to, and the refresh after the binding changes or the
// field goes away. Members derive from a widget and from one of these classes.
#include "controls/DBControlProtocol.h"
#include "records/fields/QXField.h"
#include "records/lookups/LookUp.h" // TSetTextEvent
#include "records/record/QXDBControl.h"

#include <QPointer>

class QFocusEvent;
class QWidget;
class TCustomLookUp;
class TCustomQXField;

class TQXDBBinding : public TQXDBControl {
public:
    TQXField0 *BoundComponent() const { return FBound.data(); }
    // Binds the component and refreshes; nothing happens when it is bound already or when the
    // member does not take its field family.
    virtual void SetBoundField(TQXField0 *component);
    TCustomQXField *GetField() const { return ResolveDBField(FBound.data(), FFieldClass); }
    bool Designing = false;

    void FieldFreed() override
    {
        FBound = nullptr;
        RefreshFromBinding();
    }

protected:
    explicit TQXDBBinding(TDBFieldClass fieldClass = TDBFieldClass::AnyField) : FFieldClass(fieldClass) {}
    // The refresh after the binding changed.
    virtual void RefreshFromBinding() = 0;
    // Takes the component and joins the list of the field it resolves to; false when it is
    // bound already or refused.
    bool BindComponent(TQXField0 *component);
    // The field's help context, visibility (kept while designing) and enabled state on the control.
    void ShowFieldState(QWidget *control, TCustomQXField *field) const;

    QPointer<TQXField0> FBound;

private:
    TDBFieldClass FFieldClass;
};

// Members that only show or decorate: refreshed by their control state alone.
class TDBDisplayBinding : public TQXDBBinding {
public:
    virtual void UpdateControlState() = 0;

    bool HasSingleRefresh() const override { return true; }
    void RefreshControl() override { UpdateControlState(); }

protected:
    using TQXDBBinding::TQXDBBinding;
    void RefreshFromBinding() override { UpdateControlState(); }
    // Sets a switch of the member and refreshes when it changes.
    void SetStateFlag(bool &flag, bool value)
    {
        if (flag == value)
            return;
        flag = value;
        UpdateControlState();
    }
};

// Members that show the field's value: its settings and its value are refreshed apart, and a
// new binding refreshes the value.
class TDBValueBinding : public TQXDBBinding {
public:
    virtual void UpdateFromField() = 0;
    virtual void UpdateControlState() = 0;

    void RefreshSettings() override { UpdateControlState(); }
    void RefreshValue() override { UpdateFromField(); }

protected:
    using TQXDBBinding::TQXDBBinding;
    void RefreshFromBinding() override { UpdateFromField(); }
};

// Members that store the user's input in their field: edit-marked while they write it.
class TDBEditBinding : public TDBValueBinding {
public:
    bool Writing() const { return FWriteGuard; }
    bool IsEditMarked() const override { return FWriteGuard; }

protected:
    using TDBValueBinding::TDBValueBinding;
    // The field's help and its pull-down list for the control's text: a text the field picks goes
    // to the handler while the control lives. False when unbound or the field left it.
    bool FieldShowsHelp(QWidget *control, const QString &text, const TSetTextEvent &handler) const;
    bool FieldPullsDown(QWidget *control, const QString &text, int x, int y, int w, int h,
                        const TSetTextEvent &handler) const;
    // The control takes the focus before a list opens; false when it went away meanwhile.
    static bool FocusBeforeList(QWidget *control);
    // The field's answers, with those of an unbound control.
    int FieldValueKind() const;
    QString FieldCaptionText() const;
    bool FieldRequired() const;
    // Writes the state as the field's Boolean value under the write guard; nothing when unbound or
    // while writing.
    void StoreBoolean(bool value);
    bool FWriteGuard = false;
};

// Members that offer lines to choose from (combo and list boxes): the field's value is the chosen
// line's text, its index or its look-up entry's Id, by the field's value mode.
class TDBChoiceBinding : public TDBEditBinding {
public:
    bool SetFieldDataOnExit = true;
    bool SetFieldDataOnSelChange = true;

protected:
    using TDBEditBinding::TDBEditBinding;
    // The field's value is a line's index or entry Id (not its text).
    bool IndexMode() const;
    // The line the field's value selects in index mode: the look-up entry with the value as Id
    // under vmItemId, else the value as index; -1 outside the count lines.
    int FieldChoice(TCustomQXField *field, TCustomLookUp *lookUp, int count) const;
    // Stores the chosen line under the write guard: its text in text mode; in index mode none
    // empties the field, an entry's Id under vmItemId (a line beyond the look-up's entries empties
    // it) or the index. A field left without a value is shown again.
    void StoreChoice(int index, const QString &text, TCustomLookUp *lookUp);
    // Leaving for good: not while the control goes away, nor into its own pop-up.
    bool LeavesForGood(const QFocusEvent *event) const;
    bool FDestroying = false;
};
