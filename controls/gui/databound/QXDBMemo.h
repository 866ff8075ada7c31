#pragma once
// The data-bound memo: a multi-line edit that shows its field's text in the field's display
// style and stores all its lines as the field's text; and the memo that shows catalogue
// descriptions, which remembers the text last selected in it.
#include "controls/gui/databound/QXDBBinding.h"
#include "controls/gui/edits/QXEdit.h"

class TCustomQXField;

class TQXDBMemo : public TQXCustomMemo, public TDBEditBinding {
    Q_OBJECT
public:
    explicit TQXDBMemo(QWidget *parent = nullptr);
    ~TQXDBMemo() override;

    // ---- binding
    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;
    bool CheckFieldText(bool showMessage);

    // ---- binding options
    bool SetFieldDataOnExit = true;
    bool SetFieldDataOnChange = false;
    bool FieldAlignment() const { return FFieldAlignment; }
    void SetFieldAlignment(bool value);
    bool FieldDisplayStyle() const { return FFieldDisplayStyle; }
    void SetFieldDisplayStyle(bool value);
    bool Editing() const { return FEditing; }
    bool UntouchedNoValue() const { return FUntouchedNoValue; }
    // The memo's text as one string: its lines joined by CR LF.
    QString LinesText() const;

    // ---- the field's answers
    void ShowHelp() override;
    void SelectFromList(int x, int y, int w, int h) override;
    QString GetErrorMsg() const override;
    qint32 GetErrorColor() const override;
    int GetValueKind() const override;
    QString GetFieldCaption() const override;
    bool GetRequired() const override;
    QString GetEditText() const override;

    // ---- TQXDBControl
    bool HasEditedText() const override { return true; }
    bool CheckEditedText(bool flag) override { return CheckFieldText(flag); }
    bool FocusOnPage() override;

protected:
    void SetHintText(const QString &hint) override { SetSavedHint(hint); }
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The text changed (by the user, or by the program while FSettingText is above 0).
    virtual void Change();
    void SetTextQuietly(const QString &text);
    int FSettingText = 0;

private:
    void ApplyAlignment(TCustomQXField *field);
    void SetFontColor(qint32 color);
    bool FFieldAlignment = true;
    bool FFieldDisplayStyle = true;
    bool FEditing = false;
    bool FUntouchedNoValue = false;
    bool FDestroying = false;
    // The text as last put in or changed: notices without a change of the text are no change.
    QString FKnownText;
};

enum class TShowAnalysedDescription : quint8 { sad_False, sad_True, sad_Default };

class TQXDBDescriptionMemo : public TQXDBMemo {
    Q_OBJECT
public:
    using TQXDBMemo::TQXDBMemo;
    // Settings for the windows that show catalogue descriptions; the memo only keeps them.
    TShowAnalysedDescription ShowAnalysedDescription = TShowAnalysedDescription::sad_Default;
    bool ShowTranslatedDescription = false;
    // The text selected when the left mouse button was last pressed over a selection.
    QString LastSelectedText;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
