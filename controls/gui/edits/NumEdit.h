#pragma once
// The number entry: the text is a number or a formula, shown formatted to a width and decimals
// while not focused and as typed (the formula) while focused; the spin button and the wheel step
// the value on the grid of the increment; checks report values outside the limits.
#include "controls/gui/edits/QXEdit.h"

// Values of the text.
class TQXCustomNumEdit0 : public TCustomQXEdit {
    Q_OBJECT
public:
    using TCustomQXEdit::TCustomQXEdit;
    // The value of the text (messages off); blank or not a number gives the undefined value.
    virtual double GetValue();
    virtual void SetValue(double value) {}
    // The value of the text; false when a text that is not blank cannot be read.
    bool TryGetValue(double &value);
};

class TQXCustomNumEdit : public TQXCustomNumEdit0 {
    Q_OBJECT
public:
    explicit TQXCustomNumEdit(QWidget *parent = nullptr);

    void SetValue(double value) override;
    virtual double GetMinValue() const { return -1.1e17; }
    virtual double GetMaxValue() const { return 1.1e17; }
    virtual int GetNumLen() const { return 0; }
    virtual int GetNumDecimals() const { return 1; }
    virtual double GetIncrement() const { return 1.0; }
    // The value within the limits; boxes only with showMessages.
    virtual bool CheckValue(bool showMessages, qint32 messageId);
    virtual bool CheckText(bool showMessages) { return CheckValue(showMessages, 0); }
    virtual bool CheckRequiredValue(bool showMessages, qint32 messageId);
    virtual bool CheckRequiredText(bool showMessages) { return CheckRequiredValue(showMessages, 0); }

    void SetCat(QObject *cat) override;
    QObject *GetCat() const override { return FCat.data(); }
    void UpClick() override;
    void DownClick() override;

    // 0x80000001 undefined; limited to 2147483647 and 0x80000002; otherwise rounded.
    qint32 GetIntValue();
    // 255 undefined or above; 0 below 0; otherwise rounded.
    quint8 GetByteValue();
    void ShowFormula();
    // Beeps and puts the reason of a refused value into the hint.
    virtual void SetErrorHint(const QString &text);

    bool FormulaEnabled = true;
    QString Formula() const { return FFormula; }
    void SetFormula(const QString &value);

    void DoEnter() override;
    void DoExit() override;

protected:
    void wheelEvent(QWheelEvent *event) override;
    // Converts a text with the variable catalogue or the number reader; error text on failure.
    bool ConvertText(const QString &text, double &value, QString &error) const;
    QString FFormula;

private:
    void Step(bool up);
    QPointer<QObject> FCat;
};

// A number edit bound to no field: everything from its published properties.
class TNumEdit : public TQXCustomNumEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget *parent = nullptr);

    double ValMin = 0;
    double ValMax = -1;
    quint8 NumFP() const { return FNumFP; }
    void SetNumFP(quint8 value);
    quint8 NumLen() const { return FNumLen; }
    void SetNumLen(quint8 value);
    double Increment = 1.0;
    QString ErrorMsg;
    qint32 ErrorColor = 255;
    TBtnStyle BtnStyle() const { return FBtnStyle; }
    void SetBtnStyle(TBtnStyle value);
    bool Required = false;
    TSetTextMode SetTextMode = TSetTextMode::stmInsert;
    TReturnStr LookUpReturnStr = TReturnStr::rsCaption;
    // The value kind (7, real, unless told otherwise).
    int ValueKind = 7;

    double GetMinValue() const override { return ValMin; }
    double GetMaxValue() const override { return ValMax; }
    int GetNumLen() const override { return FNumLen; }
    int GetNumDecimals() const override { return FNumFP; }
    double GetIncrement() const override { return Increment; }
    QString GetErrorMsg() const override { return ErrorMsg; }
    qint32 GetErrorColor() const override { return ErrorColor; }
    TBtnStyle GetBtnStyle() const override { return FBtnStyle; }
    bool GetRequired() const override { return Required; }
    void SetRequired(bool value) override { Required = value; }
    TSetTextMode GetSetTextMode() const override { return SetTextMode; }
    void SetSetTextMode(TSetTextMode value) override { SetTextMode = value; }
    TReturnStr GetLookUpReturnStr() const override { return LookUpReturnStr; }
    int GetValueKind() const override { return ValueKind; }

private:
    quint8 FNumFP = 2;
    quint8 FNumLen = 0;
    TBtnStyle FBtnStyle = TBtnStyle::btnsNo;
};
