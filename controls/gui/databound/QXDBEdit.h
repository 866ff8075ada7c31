#pragma once
// The data-bound edit: a number edit that answers every question about its value from the field
// it is bound to, fills its text from the field and writes its input back under the binding
// options, keeping its own text while it writes.
#include "controls/gui/databound/QXDBTextBox.h"
#include "controls/gui/edits/NumEdit.h"

class TCustomQXField;

class TQXDBEdit : public TDBTextBox<TQXCustomNumEdit> {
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
    bool CheckFieldText(bool showMessage) override;
    void SetFieldDisplayStyle(bool value);

    // ---- the field's answers
    TBtnStyle GetBtnStyle() const override;
    TTextBoolValues GetLogicalTexts() const override;
    TCustomLookUp *GetLookUp() const override;
    QObject *GetCat() const override;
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

    void DoEnter() override;
    void DoExit() override;

protected:
    void Change() override;
    void paintEvent(QPaintEvent *event) override;
    void ApplyFieldAlignment(TCustomQXField *field) override;

private:
    void UpdateCalculatedField();
    QString FieldDisplayText(TCustomQXField *field, TDisplayStyle style) const;

    bool FChangeWriteGuard = false;
};
