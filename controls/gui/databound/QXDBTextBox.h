#pragma once
// The part the data-bound edit and memo share over their editor W (a number edit or a memo): the
// binding options, the field's answers to the editor's questions (help, pull-down list, error
// message and colour, value kind, caption, required), F1 for help and the field's edit colours.
#include "controls/gui/databound/QXDBBinding.h"
#include "lib/gui/WindowHelpers.h"
#include "platform/SystemColors.h"
#include "records/fields/QXFieldCore.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

#include <type_traits>

template <class W> class TDBTextBox : public W, public TDBEditBinding {
    static constexpr bool IsMemo = std::is_base_of_v<QPlainTextEdit, W>;

public:
    explicit TDBTextBox(QWidget *parent = nullptr) : W(parent) {}

    virtual bool CheckFieldText(bool showMessage) = 0;

    // ---- binding options
    bool SetFieldDataOnExit = true;
    bool SetFieldDataOnChange = false;
    bool FieldAlignment() const { return FFieldAlignment; }
    void SetFieldAlignment(bool value)
    {
        FFieldAlignment = value;
        if (TCustomQXField *field = GetField(); field && value)
            ApplyFieldAlignment(field);
    }
    bool FieldDisplayStyle() const { return FFieldDisplayStyle; }
    // Set while the user edits the control.
    bool Editing() const { return FEditing; }
    bool UntouchedNoValue() const { return FUntouchedNoValue; }

    // ---- the field's answers
    void ShowHelp() override
    {
        if (!FieldShowsHelp(this, EditorText(), this->GetSetTextHandler()))
            W::ShowHelp();
    }
    void SelectFromList(int x, int y, int w, int h) override
    {
        if (this->isReadOnly() || !FocusBeforeList(this))
            return;
        if (!FieldPullsDown(this, EditorText(), x, y, w, h, this->GetSetTextHandler()))
            W::SelectFromList(x, y, w, h);
    }
    QString GetErrorMsg() const override
    {
        TCustomQXField *field = GetField();
        return field ? field->ErrorMsg() : W::GetErrorMsg();
    }
    qint32 GetErrorColor() const override
    {
        TCustomQXField *field = GetField();
        return field ? field->ErrorColor() : W::GetErrorColor();
    }
    int GetValueKind() const override { return FieldValueKind(); }
    QString GetFieldCaption() const override { return FieldCaptionText(); }
    bool GetRequired() const override { return FieldRequired(); }

    // ---- TQXDBControl
    bool HasEditedText() const override { return true; }
    bool CheckEditedText(bool flag) override { return CheckFieldText(flag); }
    bool FocusOnPage() override { return FocusControlOnPage(this); }

protected:
    void SetHintText(const QString &hint) override { this->SetSavedHint(hint); }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F1) {
            this->ShowHelp();
            event->accept();
            return;
        }
        W::keyPressEvent(event);
    }

    // The editor's own text.
    QString EditorText() const
    {
        if constexpr (IsMemo)
            return this->toPlainText();
        else
            return this->text();
    }
    // The field's alignment on the text.
    virtual void ApplyFieldAlignment(TCustomQXField *field) = 0;
    // The field's visibility and enabled state, its display style, colours and alignment as far
    // as the control follows them; the error state is cleared.
    void ShowFieldLook(TCustomQXField *field)
    {
        if (!Designing)
            this->setVisible(FieldControlVisible(field));
        this->setEnabled(field->GetEnabled());
        FUntouchedNoValue = field->HasNoValue();
        this->ClearErrorState();
        if (FFieldDisplayStyle) {
            if constexpr (IsMemo)
                this->SetDisplayStyle(quint8(field->DisplayStyle()));
            else
                this->SetDisplayStyle(field->DisplayStyle());
        }
        const qint32 displayColor = field->GetEditBackgroundColor();
        this->SetSavedColor(displayColor);
        if (FFieldDisplayStyle) {
            this->SetColor(displayColor);
            SetFontColor(field->GetEditFontColor());
        }
        if (FFieldAlignment)
            ApplyFieldAlignment(field);
    }
    // A calculated field's control shows whether its text passes the check.
    void ShowCalculatedCheck()
    {
        if (CheckFieldText(false)) {
            this->ClearErrorState();
            return;
        }
        this->SetColor(this->GetErrorColor());
        this->ShowHint = true;
        if constexpr (IsMemo)
            this->SetErrorHint();
        else
            this->SetErrorHint(QString());
    }
    // The field's edit background and text colours.
    void ShowFieldColours(TCustomQXField *field)
    {
        this->SetColor(field->GetEditBackgroundColor());
        SetFontColor(field->GetEditFontColor());
    }
    void SetFontColor(qint32 color) { SetPaletteColor(this, QPalette::Text, ToQColor(color)); }

    bool FFieldAlignment = true;
    bool FFieldDisplayStyle = true;
    bool FEditing = false;
    bool FUntouchedNoValue = false;
};
