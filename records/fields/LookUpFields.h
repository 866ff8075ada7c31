#pragma once
// Look-up fields: an integer value that stands for one entry of a pick list, by the entry's id or
// position; the field shows and takes the entry's caption, hint, text identifier or number.
#include "records/fields/FieldBinding.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"

class TCustomLookUpItem;

using TQXFieldGetIntegerValue = std::function<void(TCustomQXField *sender, qint32 &value)>;
using TQXFieldSetIntegerValue = std::function<void(TCustomQXField *sender, qint32 value)>;

// The position of the entry a typed text names, by ReturnStr; -1 without look-up or match.
// Text identifiers are matched ignoring case when IdStrIgnoreCase is set.
int IndexOfLookUpText(const TCustomLookUp *lookUp, TReturnStr returnStr, const QString &text, bool idStrIgnoreCase);
// The position of the entry of an integer value: the value itself for vmItemIndex, else the
// position of the entry with that id; -1 when it is no valid position.
int LookUpPositionOfValue(const TCustomLookUp *lookUp, TValueMode mode, qint32 value);
// The text an entry gives by ReturnStr before patterns: caption, hint, IdStr, the id's digits or
// nothing.
QString LookUpEntryText(const TCustomLookUpItem &item, TReturnStr returnStr);
// The digits of a whole number for display or editing, with the field's number patterns.
QString FieldNumberText(TCustomQXField &field, qint32 value, bool display, bool isNull);

class TCustomLookUpField : public TQXField {
    Q_OBJECT
    Q_PROPERTY(TCustomLookUp *LookUp READ LookUp WRITE SetLookUp)
    Q_PROPERTY(quint8 ValueMode READ ValueModeValue WRITE SetValueModeValue)
    Q_PROPERTY(bool AcceptNotLookUpValues READ AcceptNotLookUpValues WRITE SetAcceptNotLookUpValues)
    Q_PROPERTY(quint8 SetTextMode READ SetTextModeValue WRITE SetSetTextModeValue)
    Q_PROPERTY(qint32 DefaultValue READ DefaultValue WRITE SetDefaultValue)
    Q_PROPERTY(bool SetDefaultValueAfterClear READ SetDefaultValueAfterClear WRITE SetSetDefaultValueAfterClear)
    Q_PROPERTY(QString ValueAsLookUpItemCaption READ ValueAsLookUpItemCaption)
    Q_PROPERTY(QString ValueAsLookUpItemHint READ ValueAsLookUpItemHint)
    Q_PROPERTY(QString ValueAsLookUpItemIdStr READ ValueAsLookUpItemIdStr)
    Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
    Q_PROPERTY(TFieldCatalogue *ReplacerCat READ ReplacerCat WRITE SetReplacerCat)
public:
    explicit TCustomLookUpField(QObject *owner = nullptr);
    ~TCustomLookUpField() override;

    bool AcceptNotLookUpValues() const { return FAcceptNotLookUpValues; }
    void SetAcceptNotLookUpValues(bool value) { SetValueProperty(FAcceptNotLookUpValues, value); }
    qint32 DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(qint32 value) { SetValueProperty(FDefaultValue, value); }
    // Forms store DefaultValue only when it is defined.
    bool IsDefaultValueStored() const;
    bool SetDefaultValueAfterClear() const { return FSetDefaultValueAfterClear; }
    void SetSetDefaultValueAfterClear(bool value) { FSetDefaultValueAfterClear = value; }
    quint8 ValueModeValue() const { return quint8(ValueMode()); }
    void SetValueModeValue(quint8 value) { SetValueMode(TValueMode(value)); }
    quint8 SetTextModeValue() const { return quint8(SetTextMode()); }
    void SetSetTextModeValue(quint8 value) { SetSetTextMode(TSetTextMode(value)); }

    // The entry of the current value; none without look-up or entry.
    TCustomLookUpItem *ValueAsLookUpItem();
    QString ValueAsLookUpItemCaption();
    QString ValueAsLookUpItemHint();
    QString ValueAsLookUpItemIdStr();
    // The entry a text names; -1 when none.
    int IndexOfText(const QString &text) const;

    // The value shown when the own value is undefined.
    virtual qint32 GetDefaultValue();

    int GetDataKind() const override { return QXDataKind::LookUp; }
    // The own value, else the default (in the default-value colour).
    qint32 GetAsInteger() override;
    QVariant GetAsVariant() override { return GetAsInteger(); }
    QVariant GetOwnAsVariant() override { return GetOwnAsInteger(); }
    void SetAsVariant(const QVariant &value) override;
    void SetAsString(const QString &text) override;
    QString GetAsString() override;
    void FormatText(QString &text, bool display) override;
    bool IsNull() override;
    double GetIncrement() override { return 1; }
    void Clear() override;
    bool SetValueFromFormula(const QString &text) override;
    void WriteValue(TObjectStream &stream) override;
    void WriteResultValue(TObjectStream &stream) override;
    void WriteValueXml(TObjectXMLStream &stream) override;
    void LoadFromSettings(const QString &key, quint8 kind) override;
    void SaveToSettings(const QString &key, quint8 kind) override;
    quint8 CheckText(const QString &text, bool strict, bool showErrMsg) override;
    quint8 CheckTextByType(const QString &text, bool strict, bool showErrMsg) override;
    quint8 CheckLookUpText(const QString &text, bool showErrMsg) override;

    TQXFieldGetIntegerValue OnGetDefaultValue;

protected:
    // The default from OnGetDefaultValue, else DefaultValue.
    qint32 DefaultFromHandlerOr(const std::function<qint32()> &fallback);

private:
    // Value to text; AsString applies the pattern for editing as well and keeps default values.
    QString ValueText(bool display, bool asString);
    // The typed integer of a field without look-up: the variable catalogue, else plain digits.
    qint32 TextToInteger(const QString &text, bool &ok);

    bool FAcceptNotLookUpValues = false;
    qint32 FDefaultValue = qint32(0x80000001);
    bool FSetDefaultValueAfterClear = false;
};

// The value through handlers.
class TEventLookUpField : public TCustomLookUpField {
    Q_OBJECT
public:
    using TCustomLookUpField::TCustomLookUpField;
    qint32 GetOwnAsInteger() override;
    void SetAsInteger(qint32 value) override;

    TQXFieldGetIntegerValue OnGetValue;
    TQXFieldSetIntegerValue OnSetValue;
};

// The value held by the field.
class TDataLookUpField : public TCustomLookUpField {
    Q_OBJECT
    Q_PROPERTY(qint32 Value READ GetAsInteger WRITE SetAsInteger)
    Q_PROPERTY(bool StoreDefaultValue READ StoreDefaultValue WRITE SetStoreDefaultValue)
public:
    using TCustomLookUpField::TCustomLookUpField;
    qint32 GetOwnAsInteger() override { return FValue; }
    void SetAsInteger(qint32 value) override;
    bool StoreDefaultValue() const { return FStoreDefaultValue; }
    void SetStoreDefaultValue(bool value) { FStoreDefaultValue = value; }
    // The value, then DefaultValue when StoreDefaultValue is on.
    void WriteValue(TObjectStream &stream) override;
    void ReadValue(TObjectStream &stream) override;

private:
    qint32 FValue = qint32(0x80000001);
    bool FStoreDefaultValue = false;
};

// The value in a published integer property of the record's linked item.
class TPropertyLookUpField : public TCustomLookUpField, public TPropertyFieldNames {
    Q_OBJECT
    Q_PROPERTY(QString ValueProperty READ ValueProperty WRITE SetValuePropertyName)
    Q_PROPERTY(QString DefaultValueProperty READ DefaultValueProperty WRITE SetDefaultValuePropertyName)
public:
    using TCustomLookUpField::TCustomLookUpField;

    bool IsPropertyField() const override { return true; }
    bool FormulaAllowed() const override { return GetLinkedObject() != nullptr; }
    qint32 GetOwnAsInteger() override;
    qint32 GetAsInteger() override;
    void SetAsInteger(qint32 value) override;
    qint32 GetDefaultValue() override;
};
