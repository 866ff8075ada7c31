#pragma once
// Real-number fields: decimals, display and edit pictures, a display scale between the stored and
// the shown value, limits, a step, a default value and a formula; bound to an item's property, to
// handlers or to their own storage; and the read-only calculated field.
#include "lib/numbers/UndefinedValues.h"
#include "records/fields/FieldBinding.h"
#include "records/fields/FormulaFields.h"
#include "records/lookups/LookUp.h"

#include <functional>

class TCustomFloatField : public TQXNumericField {
    Q_OBJECT
    Q_PROPERTY(qint32 NumFp READ NumFp WRITE SetNumFp)
    Q_PROPERTY(double DisplayScale READ DisplayScale WRITE SetDisplayScale)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
public:
    using TQXFieldGetDoubleValue = std::function<void(TCustomQXField *sender, double &value)>;
    using TQXFieldSetDoubleValue = std::function<void(TCustomQXField *sender, double value)>;
    using TQXFieldGetFormulaEvent = std::function<void(TCustomQXField *sender, QString &text)>;

    explicit TCustomFloatField(QObject *owner = nullptr);

    int GetDataKind() const override { return QXDataKind::Float; }
    bool IsNull() override { return GetAsFloat() == UndefReal; }
    // With FormulaEnabled the formula is blank; else IsNull.
    bool IsEmpty() override;
    double GetLowLimit() override { return FMinValue; }
    double GetHighLimit() override { return FMaxValue; }
    double GetIncrement() override { return FIncrement; }
    int GetDecimals() override { return FNumFp; }
    // Empty when there is no range; else the limit with NumFp decimals.
    QString GetMinValueText() override;
    QString GetMaxValueText() override;
    // Without an own picture and with decimals: "0." followed by NumFp zeros.
    QString GetDisplayFormat() const override;
    QString GetEditFormat() const override;

    // Whole numbers: the real rounded (halves to even); undefined gives the undefined value.
    qint32 GetAsInteger() override;
    quint16 GetAsWord() override;
    quint8 GetAsByte() override;
    qint32 GetOwnAsInteger() override;
    quint16 GetOwnAsWord() override;
    quint8 GetOwnAsByte() override;
    // The shown value times DisplayScale, in DisplayLength with NumFp decimals.
    QString GetAsString() override;
    // The own value, not scaled.
    QString GetOwnAsString() override;
    QVariant GetAsVariant() override { return GetAsFloat(); }
    QVariant GetOwnAsVariant() override { return GetOwnAsFloat(); }
    void SetAsInteger(qint32 value) override;
    void SetAsWord(quint16 value) override;
    void SetAsByte(quint8 value) override;
    // The undefined real clears the field first; a text must read as a number.
    void SetAsVariant(const QVariant &value) override;
    // With SetDefaultValueAfterClear a defined DefaultValue is set afterwards.
    void Clear() override;
    // Evaluates Text (divided by DisplayScale) into the own value without change notification;
    // false when it cannot be evaluated (the value is then undefined).
    bool SetValueFromFormula(const QString &text) override;
    void ReapplyValue() override { SetAsFloat(GetAsFloat()); }
    void FormatText(QString &text, bool display) override;

    // A computed value stored without change notification.
    virtual void SetOwnValueSilently(double) {}
    virtual double GetDefaultValue();

    // Stored values: with FormulaEnabled the formula as text; else the value as a real.
    void WriteValue(TObjectStream &stream) override;
    void WriteResultValue(TObjectStream &stream) override;
    void WriteValueXml(TObjectXMLStream &stream) override;
    void LoadFromSettings(const QString &key, quint8 kind) override;
    void SaveToSettings(const QString &key, quint8 kind) override;

    qint32 NumFp() const { return FNumFp; }
    void SetNumFp(qint32 value) { SetValueProperty(FNumFp, value); }
    double DisplayScale() const { return FDisplayScale; }
    // 0 and the undefined value become 1.
    void SetDisplayScale(double value);
    double MaxValue() const { return FMaxValue; }
    // Above 1.1e17: 1.1e17 (no limit).
    void SetMaxValue(double value);
    double MinValue() const { return FMinValue; }
    // Below -1.1e17: -1.1e17 (no limit).
    void SetMinValue(double value);
    double Increment() const { return FIncrement; }
    void SetIncrement(double value) { FIncrement = value; }
    double DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(double value) { FDefaultValue = value; }
    bool GetSetDefaultValueAfterClear() const { return HasFlag(QXFieldFlags::SetDefaultValueAfterClear); }
    void SetSetDefaultValueAfterClear(bool value) { ChangeFlag(QXFieldFlags::SetDefaultValueAfterClear, value); }

    TQXFieldGetDoubleValue OnGetDefaultValue;

protected:
    // The value as the shown number scaled back: undefined stays undefined.
    double Scaled(double value) const { return value == UndefReal ? UndefReal : value * FDisplayScale; }
    // The formula text that stands for the stored value X: the text of the shown value in the
    // field's width when it reads back as X, else the shown value in full precision.
    QString ValueFormulaText(double x) const;
    // Text read as a number, through the user variables of the field's catalogue when it has them.
    bool ConvertFormulaText(const QString &text, double &value);
    // The shown value of the data and property variants: the own value, else (without a standing
    // formula) the default.
    double ShownValue(double own);

private:
    qint32 FNumFp = 0;
    double FDisplayScale = 1.0;
    double FMaxValue = -1.0;
    double FMinValue = 0.0;
    double FIncrement = 0;
    double FDefaultValue = UndefReal;
};

class TPropertyFloatField : public TCustomFloatField, public TPropertyFieldNames {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
    Q_PROPERTY(TFieldCatalogue *ReplacerCat READ ReplacerCat WRITE SetReplacerCat)
    Q_PROPERTY(TCustomLookUp *LookUp READ LookUp WRITE SetLookUp)
    Q_PROPERTY(double DefaultValue READ DefaultValue WRITE SetDefaultValue)
    Q_PROPERTY(bool SetDefaultValueAfterClear READ GetSetDefaultValueAfterClear WRITE SetSetDefaultValueAfterClear)
    Q_PROPERTY(double Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(QString ValueProperty READ ValueProperty WRITE SetValuePropertyName)
    Q_PROPERTY(QString DefaultValueProperty READ DefaultValueProperty WRITE SetDefaultValuePropertyName)
    Q_PROPERTY(QString FormulaProperty READ FormulaProperty WRITE SetFormulaPropertyName)
public:
    using TCustomFloatField::TCustomFloatField;

    bool IsPropertyField() const override { return true; }
    bool FormulaAllowed() const override { return GetLinkedObject() != nullptr; }
    QString GetFormula() override;
    void SetFormula(const QString &text) override;
    double GetOwnAsFloat() override;
    double GetAsFloat() override;
    void SetAsFloat(double value) override;
    void SetOwnValueSilently(double value) override;
    double GetDefaultValue() override;

    // FormulaEnabled follows: set exactly when the name is not blank.
    void SetFormulaPropertyName(const QString &name);
};

class TEventFloatField : public TCustomFloatField {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
    Q_PROPERTY(TFieldCatalogue *ReplacerCat READ ReplacerCat WRITE SetReplacerCat)
    Q_PROPERTY(TCustomLookUp *LookUp READ LookUp WRITE SetLookUp)
    Q_PROPERTY(double DefaultValue READ DefaultValue WRITE SetDefaultValue)
    Q_PROPERTY(bool SetDefaultValueAfterClear READ GetSetDefaultValueAfterClear WRITE SetSetDefaultValueAfterClear)
    Q_PROPERTY(double Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(bool FormulaEnabled READ GetFormulaEnabled WRITE SetFormulaEnabled)
public:
    using TCustomFloatField::TCustomFloatField;

    QString GetFormula() override;
    void SetFormula(const QString &text) override;
    double GetOwnAsFloat() override;
    double GetAsFloat() override;
    void SetAsFloat(double value) override;
    void SetOwnValueSilently(double value) override;

    TQXFieldGetFormulaEvent OnGetFormula;
    TQXFieldSetTextEvent OnSetFormula;
    TQXFieldSetDoubleValue OnSetValue;
    TQXFieldGetDoubleValue OnGetValue;
};

class TDataFloatField : public TCustomFloatField {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
    Q_PROPERTY(TFieldCatalogue *ReplacerCat READ ReplacerCat WRITE SetReplacerCat)
    Q_PROPERTY(TCustomLookUp *LookUp READ LookUp WRITE SetLookUp)
    Q_PROPERTY(double DefaultValue READ DefaultValue WRITE SetDefaultValue)
    Q_PROPERTY(bool SetDefaultValueAfterClear READ GetSetDefaultValueAfterClear WRITE SetSetDefaultValueAfterClear)
    Q_PROPERTY(double Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(bool FormulaEnabled READ GetFormulaEnabled WRITE SetFormulaEnabled)
    Q_PROPERTY(double Value READ GetAsFloat WRITE SetAsFloat)
    Q_PROPERTY(QString Formula READ GetFormula WRITE SetFormula)
    Q_PROPERTY(bool StoreDefaultValue READ GetStoreDefaultValue WRITE SetStoreDefaultValue)
public:
    using TCustomFloatField::TCustomFloatField;

    QString GetFormula() override;
    void SetFormula(const QString &text) override;
    double GetOwnAsFloat() override;
    double GetAsFloat() override;
    void SetAsFloat(double value) override;
    void SetOwnValueSilently(double value) override { FValue = value; }
    // With StoreDefaultValue the DefaultValue follows the value.
    void ReadValue(TObjectStream &stream) override;
    void WriteValue(TObjectStream &stream) override;

    bool GetStoreDefaultValue() const { return HasFlag(QXFieldFlags::StoreDefaultValue); }
    void SetStoreDefaultValue(bool value) { ChangeFlag(QXFieldFlags::StoreDefaultValue, value); }

private:
    double FValue = UndefReal;
    QString FFormula;
};

class TCalculatedField : public TCustomFloatField {
    Q_OBJECT
    Q_PROPERTY(double Value READ GetAsFloat)
public:
    using TQXFieldCalculateEvent = std::function<void(TCustomQXField *sender, double &result)>;

    // Read-only.
    explicit TCalculatedField(QObject *owner = nullptr);

    int GetDataKind() const override { return QXDataKind::CalculatedFloat; }
    // The handler's result at every read; undefined without one.
    double GetAsFloat() override;
    double GetOwnAsFloat() override { return GetAsFloat(); }
    double GetDefaultValue() override { return UndefReal; }
    void Clear() override {}
    QString GetFormula() override { return {}; }
    // Refreshes the bound controls.
    bool Refresh();

    TQXFieldCalculateEvent OnCalculate;
};
