#pragma once
// Whole-number fields: 32-bit integers, 16-bit words and bytes. A number may stand for an entry of
// a look-up (by id or position) or for a catalogue item (by the CRC-32 of its symbol); otherwise it
// is shown as digits, and formula fields keep the formula the number comes from.
#include "lib/numbers/UndefinedValues.h"
#include "records/fields/FieldBinding.h"
#include "records/fields/FormulaFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/LookUp.h"

#include <functional>
#include <type_traits>

using TQXFieldGetFormulaEvent = std::function<void(TCustomQXField *sender, QString &text)>;
using TQXFieldGetWordValue = std::function<void(TCustomQXField *sender, quint16 &value)>;
using TQXFieldGetByteValue = std::function<void(TCustomQXField *sender, quint8 &value)>;

// The common base of the whole-number fields; the descendants hold the value.
class TQXIntegerField0 : public TQXNumericField {
    Q_OBJECT
    Q_PROPERTY(TCustomLookUp *LookUp READ LookUp WRITE SetLookUp)
    Q_PROPERTY(quint8 ValueMode READ ValueModeValue WRITE SetValueModeValue)
    Q_PROPERTY(qint32 Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
    Q_PROPERTY(TFieldCatalogue *ReplacerCat READ ReplacerCat WRITE SetReplacerCat)
    Q_PROPERTY(quint8 SetTextMode READ SetTextModeValue WRITE SetSetTextModeValue)
public:
    explicit TQXIntegerField0(QObject *owner = nullptr);

    quint8 ValueModeValue() const { return quint8(ValueMode()); }
    void SetValueModeValue(quint8 value) { SetValueMode(TValueMode(value)); }
    quint8 SetTextModeValue() const { return quint8(SetTextMode()); }
    void SetSetTextModeValue(quint8 value) { SetSetTextMode(TSetTextMode(value)); }
    qint32 Increment() const { return FIncrement; }
    void SetIncrement(qint32 value) { FIncrement = value; }
    double GetIncrement() override { return FIncrement; }

    // The undefined integer comes out as -2147483647.
    double GetAsFloat() override { return GetAsInteger(); }
    // The undefined real sets the undefined integer; others are rounded, halves to even.
    void SetAsFloat(double value) override;
    QVariant GetAsVariant() override { return GetAsInteger(); }
    QVariant GetOwnAsVariant() override { return GetOwnAsInteger(); }
    void SetAsVariant(const QVariant &value) override;
    // The digits right-aligned in DisplayLength characters, by data kind.
    QString GetAsString() override;
    void SetAsString(const QString &text) override;
    void FormatText(QString &text, bool display) override;

protected:
    // Converts a formula text with the variable catalogue or as plain number; false on failure.
    bool TextToWholeNumber(const QString &text, qint32 &value);
    // The formula handler's real result (when it gives one) or the text converted by Convert; the
    // value goes to Store unless the handler asks not to set it.
    template <class T>
    bool EvaluateFormula(const QString &text, const T &undefined, const std::function<T(double)> &fromReal,
                         const std::function<bool(const QString &, T &)> &convert, const std::function<void(T)> &store);

    // Shared by the widths qint32, quint16 and quint8; T selects the width and its undefined value.
    // Converts a text with the variable catalogue or as plain number of that width.
    template <class T> bool TextToWidth(const QString &text, T &value);
    // An unsigned width's variant: its undefined value clears, no number reports a type mismatch.
    template <class T> void SetUnsignedVariant(const QVariant &value);
    template <class T> bool IsWidthEmpty();
    // The limit's digits, empty when the limits are crossed.
    template <class T> QString LimitText(T minValue, T maxValue, T limit);
    template <class T> void WriteWidthValue(TObjectStream &stream);
    // The value without evaluating the formula.
    template <class T> void WriteWidthResult(TObjectStream &stream);
    template <class T> void WriteWidthValueXml(TObjectXMLStream &stream);
    template <class T> void LoadWidthSetting(const QString &key, quint8 kind);
    template <class T> void SaveWidthSetting(const QString &key, quint8 kind);

    // Property-bound fields of every width: a non-blank formula property switches formulas on.
    void SetBoundFormulaName(TPropertyBinding &binding, const QString &name);
    // The bound value after evaluating the formula.
    template <class T> T GetBoundOwnValue(const TPropertyBinding &binding);
    // Writes a changed value to the linked item, then notifies.
    template <class T> void SetBoundValue(const TPropertyBinding &binding, T value);

private:
    qint32 FIncrement = 0;
};

class TCustomIntegerField : public TQXIntegerField0 {
    Q_OBJECT
    Q_PROPERTY(qint32 MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(qint32 MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(qint32 DefaultValue READ DefaultValue WRITE SetDefaultValue)
    Q_PROPERTY(bool SetDefaultValueAfterClear READ SetDefaultValueAfterClear WRITE SetSetDefaultValueAfterClear)
public:
    explicit TCustomIntegerField(QObject *owner = nullptr);

    qint32 MinValue() const { return FMinValue; }
    // Values below -2147483646 store -2147483646: the undefined value is never a limit.
    void SetMinValue(qint32 value);
    qint32 MaxValue() const { return FMaxValue; }
    void SetMaxValue(qint32 value) { SetValueProperty(FMaxValue, value); }
    qint32 DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(qint32 value) { FDefaultValue = value; }
    // Forms store DefaultValue only when it is defined.
    bool IsDefaultValueStored() const { return FDefaultValue != UndefInt; }
    bool SetDefaultValueAfterClear() const { return FSetDefaultValueAfterClear; }
    void SetSetDefaultValueAfterClear(bool value) { FSetDefaultValueAfterClear = value; }

    // Stores a computed value without notification.
    virtual void SetOwnValueSilently(qint32) {}
    virtual qint32 GetDefaultValue();

    int GetDataKind() const override { return QXDataKind::Integer; }
    qint32 GetAsInteger() override;
    bool IsNull() override { return GetAsInteger() == UndefInt; }
    bool IsEmpty() override;
    double GetLowLimit() override { return FMinValue; }
    double GetHighLimit() override { return FMaxValue; }
    QString GetMinValueText() override;
    QString GetMaxValueText() override;
    quint16 GetAsWord() override;
    quint16 GetOwnAsWord() override;
    void SetAsWord(quint16 value) override;
    quint8 GetAsByte() override;
    quint8 GetOwnAsByte() override;
    void SetAsByte(quint8 value) override;
    void ReapplyValue() override { SetAsInteger(GetAsInteger()); }
    void Clear() override;
    bool SetValueFromFormula(const QString &text) override;
    void WriteValue(TObjectStream &stream) override;
    void WriteResultValue(TObjectStream &stream) override;
    void WriteValueXml(TObjectXMLStream &stream) override;
    void LoadFromSettings(const QString &key, quint8 kind) override;
    void SaveToSettings(const QString &key, quint8 kind) override;

    TQXFieldGetIntegerValue OnGetDefaultValue;

private:
    qint32 FMinValue = -2147483646;
    qint32 FMaxValue = 2147483647;
    qint32 FDefaultValue = UndefInt;
    bool FSetDefaultValueAfterClear = false;
};

class TEventIntegerField : public TCustomIntegerField {
    Q_OBJECT
    Q_PROPERTY(bool FormulaEnabled READ GetFormulaEnabled WRITE SetFormulaEnabled)
public:
    using TCustomIntegerField::TCustomIntegerField;
    QString GetFormula() override;
    void SetFormula(const QString &text) override;
    qint32 GetOwnAsInteger() override;
    void SetAsInteger(qint32 value) override;
    void SetOwnValueSilently(qint32 value) override;

    TQXFieldGetFormulaEvent OnGetFormula;
    TQXFieldSetTextEvent OnSetFormula;
    TQXFieldSetIntegerValue OnSetValue;
    TQXFieldGetIntegerValue OnGetValue;
};

class TDataIntegerField : public TCustomIntegerField {
    Q_OBJECT
    Q_PROPERTY(bool FormulaEnabled READ GetFormulaEnabled WRITE SetFormulaEnabled)
    Q_PROPERTY(qint32 Value READ GetAsInteger WRITE SetAsInteger)
    Q_PROPERTY(QString Formula READ GetFormula WRITE SetFormula)
    Q_PROPERTY(bool StoreDefaultValue READ StoreDefaultValue WRITE SetStoreDefaultValue)
public:
    using TCustomIntegerField::TCustomIntegerField;
    QString GetFormula() override { return GetFormulaEnabled() ? FFormula : QString(); }
    void SetFormula(const QString &text) override;
    // Evaluates the formula first when formulas are on.
    qint32 GetOwnAsInteger() override;
    void SetAsInteger(qint32 value) override;
    void SetOwnValueSilently(qint32 value) override { FValue = value; }
    bool StoreDefaultValue() const { return FStoreDefaultValue; }
    void SetStoreDefaultValue(bool value) { FStoreDefaultValue = value; }
    void WriteValue(TObjectStream &stream) override;
    void ReadValue(TObjectStream &stream) override;

private:
    qint32 FValue = UndefInt;
    QString FFormula;
    bool FStoreDefaultValue = false;
};

// Formula, value and default in published properties of the record's linked item.
class TPropertyIntegerField : public TCustomIntegerField, public TPropertyFieldNames {
    Q_OBJECT
    Q_PROPERTY(QString ValueProperty READ ValueProperty WRITE SetValuePropertyName)
    Q_PROPERTY(QString DefaultValueProperty READ DefaultValueProperty WRITE SetDefaultValuePropertyName)
    Q_PROPERTY(QString FormulaProperty READ FormulaProperty WRITE SetFormulaPropertyName)
public:
    using TCustomIntegerField::TCustomIntegerField;
    bool IsPropertyField() const override { return true; }
    bool FormulaAllowed() const override { return GetLinkedObject() != nullptr; }
    QString GetFormula() override;
    void SetFormula(const QString &text) override;
    qint32 GetOwnAsInteger() override;
    qint32 GetAsInteger() override;
    void SetAsInteger(qint32 value) override;
    void SetOwnValueSilently(qint32 value) override;
    qint32 GetDefaultValue() override;

    // A non-blank name switches formulas on.
    void SetFormulaPropertyName(const QString &name);
};

// The unsigned widths: T is quint16 (words, 65535 undefined) or quint8 (bytes, 255 undefined). The
// value is read and written in its own width (ShownValue, OwnValue, StoreValue); the other widths
// convert, the undefined value to the undefined value.
template <class T> class TUnsignedWholeField : public TQXIntegerField0 {
public:
    static constexpr T Undefined = T(~T(0));

    explicit TUnsignedWholeField(QObject *owner = nullptr);

    T MinValue() const { return FMinValue; }
    void SetMinValue(T value) { SetValueProperty(FMinValue, value); }
    T MaxValue() const { return FMaxValue; }
    // The undefined value is never a limit: it stores one less.
    void SetMaxValue(T value) { SetValueProperty(FMaxValue, qMin(value, T(Undefined - 1))); }

    virtual void SetOwnValueSilently(T) {}
    virtual T GetDefaultValue() { return HandlerDefault(); }

    int GetDataKind() const override;
    qint32 GetAsInteger() override;
    qint32 GetOwnAsInteger() override;
    void SetAsInteger(qint32 value) override;
    quint16 GetAsWord() override;
    quint16 GetOwnAsWord() override;
    void SetAsWord(quint16 value) override;
    quint8 GetAsByte() override;
    quint8 GetOwnAsByte() override;
    void SetAsByte(quint8 value) override;
    QVariant GetAsVariant() override { return ShownValue(); }
    QVariant GetOwnAsVariant() override { return OwnValue(); }
    void SetAsVariant(const QVariant &value) override;
    bool IsNull() override { return ShownValue() == Undefined; }
    bool IsEmpty() override;
    void ReapplyValue() override { StoreValue(ShownValue()); }
    double GetLowLimit() override { return FMinValue; }
    double GetHighLimit() override { return FMaxValue; }
    QString GetMinValueText() override;
    QString GetMaxValueText() override;
    bool SetValueFromFormula(const QString &text) override;
    void WriteValue(TObjectStream &stream) override;
    void WriteResultValue(TObjectStream &stream) override;
    void WriteValueXml(TObjectXMLStream &stream) override;
    void LoadFromSettings(const QString &key, quint8 kind) override;
    void SaveToSettings(const QString &key, quint8 kind) override;

    std::function<void(TCustomQXField *sender, T &value)> OnGetDefaultValue;

protected:
    // The own value, else the default.
    virtual T ShownValue();
    // The descendants hold the value; none here.
    virtual T OwnValue() { return Undefined; }
    // Without a holder of the value a write is a type mismatch.
    virtual void StoreValue(T value);
    // The handler's default: the default-value colour without the default-shown bit.
    T HandlerDefault();

private:
    T FMinValue = 0;
    T FMaxValue = T(Undefined - 1);
};

extern template class TUnsignedWholeField<quint16>;
extern template class TUnsignedWholeField<quint8>;

// Formula, value and default of an unsigned field in published properties of the record's linked item.
template <class Base> class TPropertyUnsignedField : public Base, public TPropertyFieldNames {
public:
    using T = std::remove_const_t<decltype(Base::Undefined)>;
    using Base::Base;
    bool IsPropertyField() const override { return true; }
    bool FormulaAllowed() const override { return this->GetLinkedObject() != nullptr; }
    QString GetFormula() override;
    void SetFormula(const QString &text) override;
    void SetOwnValueSilently(T value) override;
    T GetDefaultValue() override;

    // A non-blank name switches formulas on.
    void SetFormulaPropertyName(const QString &name);

protected:
    T OwnValue() override;
    void StoreValue(T value) override;
};

// 16-bit unsigned whole numbers; 65535 is the undefined value.
class TCustomWordField : public TUnsignedWholeField<quint16> {
    Q_OBJECT
    Q_PROPERTY(quint16 MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(quint16 MaxValue READ MaxValue WRITE SetMaxValue)
public:
    using TUnsignedWholeField<quint16>::TUnsignedWholeField;
};

class TPropertyWordField : public TPropertyUnsignedField<TCustomWordField> {
    Q_OBJECT
    Q_PROPERTY(QString ValueProperty READ ValueProperty WRITE SetValuePropertyName)
    Q_PROPERTY(QString DefaultValueProperty READ DefaultValueProperty WRITE SetDefaultValuePropertyName)
    Q_PROPERTY(QString FormulaProperty READ FormulaProperty WRITE SetFormulaPropertyName)
public:
    using TPropertyUnsignedField<TCustomWordField>::TPropertyUnsignedField;
};

// 8-bit unsigned whole numbers; 255 is the undefined value.
class TCustomByteField : public TUnsignedWholeField<quint8> {
    Q_OBJECT
    Q_PROPERTY(quint8 MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(quint8 MaxValue READ MaxValue WRITE SetMaxValue)
public:
    using TUnsignedWholeField<quint8>::TUnsignedWholeField;
};

class TDataByteField : public TCustomByteField {
    Q_OBJECT
    Q_PROPERTY(bool FormulaEnabled READ GetFormulaEnabled WRITE SetFormulaEnabled)
    Q_PROPERTY(quint8 Value READ GetAsByte WRITE SetAsByte)
    Q_PROPERTY(QString Formula READ GetFormula WRITE SetFormula)
public:
    using TCustomByteField::TCustomByteField;
    QString GetFormula() override { return GetFormulaEnabled() ? FFormula : QString(); }
    void SetFormula(const QString &text) override;
    void SetOwnValueSilently(quint8 value) override { FValue = value; }

protected:
    // The own byte after evaluating the formula, else the default.
    quint8 ShownValue() override;
    quint8 OwnValue() override { return ShownValue(); }
    void StoreValue(quint8 value) override;

private:
    quint8 FValue = UndefByte;
    QString FFormula;
};

class TPropertyByteField : public TPropertyUnsignedField<TCustomByteField> {
    Q_OBJECT
    Q_PROPERTY(QString ValueProperty READ ValueProperty WRITE SetValuePropertyName)
    Q_PROPERTY(QString DefaultValueProperty READ DefaultValueProperty WRITE SetDefaultValuePropertyName)
    Q_PROPERTY(QString FormulaProperty READ FormulaProperty WRITE SetFormulaPropertyName)
public:
    using TPropertyUnsignedField<TCustomByteField>::TPropertyUnsignedField;
};
