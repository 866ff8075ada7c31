#pragma once
// The data-bound memo: a multi-line edit that shows its field's text in the field's display
// style and stores all its lines as the field's text; and the memo that shows catalogue
// descriptions, which remembers the text last selected in it.
#include "controls/gui/databound/QXDBTextBox.h"
#include "controls/gui/edits/QXEdit.h"

class TCustomQXField;

class TQXDBMemo : public TDBTextBox<TQXCustomMemo> {
    Q_OBJECT
public:
    explicit TQXDBMemo(QWidget *parent = nullptr);
    ~TQXDBMemo() override;

    // ---- binding
    void UpdateFromField() override;
    void UpdateControlState() override;
    void SetFieldData() override;
    bool CheckFieldText(bool showMessage) override;
    void SetFieldDisplayStyle(bool value);
    // The memo's text as one string: its lines joined by CR LF.
    QString LinesText() const;

    // ---- the field's answers
    QString GetEditText() const override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void ApplyFieldAlignment(TCustomQXField *field) override;
    // The text changed (by the user, or by the program while FSettingText is above 0).
    virtual void Change();
    void SetTextQuietly(const QString &text);
    int FSettingText = 0;

private:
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
