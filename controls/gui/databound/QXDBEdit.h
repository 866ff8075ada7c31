#pragma once
// The data-bound edit: a number edit that answers every question about its value from the field
// it is bound to, fills its text from the field and writes its input back under the binding
// options, keeping its own text while it writes.
#include "controls/gui/databound/QXDBBinding.h"
#include "controls/gui/edits/NumEdit.h"

class TCustomQXField;

class TQXDBEdit : public TQXCustomNumEdit, public TDBEditBinding {
    Q_OBJECT
public:
    explicit TQXDBEdit(QWidget *parent = nullptr);
    ~TQXDBEdit() override;

    // ---- binding
    // Binds to a field or a field container (none unbinds) and refreshes.
    void SetBoundField(TQXField0 *component) override;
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
    // Set while the user edits the control.
    bool Editing() const { return FEditing; }
    // The control's input is being stored.
    bool UntouchedNoValue() const { return FUntouchedNoValue; }
    // Run at design time: unbound edits stay visible with empty texts.

    // ---- the field's answers
    QString GetErrorMsg() const override;
    qint32 GetErrorColor() const override;
    TBtnStyle GetBtnStyle() const override;
    TTextBoolValues GetLogicalTexts() const override;
    TCustomLookUp *GetLookUp() const override;
    void ShowHelp() override;
    void SelectFromList(int x, int y, int w, int h) override;
    QObject *GetCat() const override;
    int GetValueKind() const override;
    QString GetFieldCaption() const override;
    bool GetRequired() const override;
    QPixmap GetGlyph() override;
    int GetLookUpIndex() const override;
    TSetTextMode GetSetTextMode() const override;
    void SetSetTextMode(TSetTextMode value) override;
    TReturnStr GetLookUpReturnStr() const override;
    void AfterSetText(QObject *sender, const QString &newText, const QString &textPrefix) override;
    QString GetEditText() const override;
    double GetValue() override;
    double GetMinValue() const override;
    double GetMaxValue() const override;
    int GetNumLen() const override;
    int GetNumDecimals() const override;
    double GetIncrement() const override;
    bool CheckValue(bool showMessages, qint32 messageId) override;
    bool CheckText(bool showMessages) override;

    // ---- TQXDBControl
    bool HasEditedText() const override { return true; }
    bool CheckEditedText(bool flag) override { return CheckFieldText(flag); }
    bool FocusOnPage() override;

    void DoEnter() override;
    void DoExit() override;

protected:
    void SetHintText(const QString &hint) override;
    void Change() override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateCalculatedField();
    void SetFontColor(qint32 color);
    QString FieldDisplayText(TCustomQXField *field, TDisplayStyle style) const;

    bool FFieldAlignment = true;
    bool FFieldDisplayStyle = true;
    bool FEditing = false;
    bool FChangeWriteGuard = false;
    bool FUntouchedNoValue = false;
};
