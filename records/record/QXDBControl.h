#pragma once
// What every data-bound control shares: the field it shows, its entry in that field's list of
// controls, the hint that refers to the field, and the refresh and edit operations the field calls.
// Concrete controls (edits, check boxes, labels, ...) derive from a widget and from this class.
// A refresh never writes back: a control that stored its text on change would otherwise store the
// field's display text or default as its own value. A field that is freed releases each control and
// then calls FieldFreed, so no refresh reaches the dying field.
#include <QPointer>
#include <QString>

class TQXField0;

class TQXDBControl {
public:
    TQXDBControl() = default;
    virtual ~TQXDBControl();
    TQXDBControl(const TQXDBControl &) = delete;
    TQXDBControl &operator=(const TQXDBControl &) = delete;

    TQXField0 *QXField() const { return FQXField.data(); }
    // Releases the old field, binds the new one and sets the hint to "@$" and the field's id
    // (an empty hint without field).
    void SetQXField(TQXField0 *field);

    // Controls with a single refresh operation (labels, group boxes, panels, ...) answer true;
    // they are refreshed by RefreshControl alone and take no part in posting or checking edits.
    virtual bool HasSingleRefresh() const { return false; }
    // Takes over the field's settings (read-only, visible, enabled, hint, colours, ...).
    virtual void RefreshSettings() {}
    // Takes over the field's value.
    virtual void RefreshValue() {}
    // The single refresh operation.
    virtual void RefreshControl() {}
    // The notice sent before a refresh that asks for one.
    virtual void UpdateNotice() {}
    // True for windowed controls; only those receive the notice and can take the focus.
    virtual bool IsWindowed() const { return true; }
    virtual bool IsGroupBox() const { return false; }
    // Brings the pages that hold the control to the front and focuses it; false when it cannot.
    virtual bool FocusOnPage() { return false; }
    // True for controls whose text is edited (edit, memo, combo box, list box and their look-ups).
    virtual bool HasEditedText() const { return false; }
    // Checks the text being edited; false refuses it.
    virtual bool CheckEditedText(bool flag) { return true; }
    // True for controls that hand an edited value to their field.
    virtual bool PostsEdits() const { return !HasSingleRefresh(); }
    // Hands the edited value over to the field.
    virtual void SetFieldData() {}
    // True while the user edits the control; its value is then kept unless refreshes are forced.
    virtual bool IsEditMarked() const { return false; }

    // The field the control was bound to is being freed and has already released the control;
    // members drop their reference to it and refresh as unbound.
    virtual void FieldFreed() {}

    // The field's refresh: the value is kept while edit-marked and the override counter is 0.
    void Refresh(bool settings);

protected:
    // Writes the control's own hint.
    virtual void SetHintText(const QString &hint) = 0;

private:
    QPointer<TQXField0> FQXField;
};
