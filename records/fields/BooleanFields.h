#pragma once
// Boolean fields (true or false, shown as a check box, a glyph or one of two display texts) and
// tri-state Boolean fields (yes, no or not set, falling back on a default), each bound through
// handlers, its own storage or a published property of the record's linked item.
#include "lib/numbers/UndefinedValues.h"
#include "records/fields/FieldBinding.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUp.h"

#include <functional>

class QPixmap;

using TQXFieldGetBooleanValue = std::function<void(TCustomQXField *sender, bool &value)>;
using TQXFieldSetBooleanValue = std::function<void(TCustomQXField *sender, bool value)>;
using TQXFieldGetShortIntValue = std::function<void(TCustomQXField *sender, qint8 &value)>;
using TQXFieldSetShortIntValue = std::function<void(TCustomQXField *sender, qint8 value)>;


// Text numbers of the standard display texts.
constexpr qint64 KTrueText = 3431;
constexpr qint64 KFalseText = 3432;

class TCustomBooleanField : public TQXField {
    Q_OBJECT
    Q_PROPERTY(QString DisplayValues READ DisplayValues WRITE SetDisplayValues)
    Q_PROPERTY(quint16 GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool Value READ GetAsBoolean WRITE SetAsBoolean)
    Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
    Q_PROPERTY(TFieldCatalogue *ReplacerCat READ ReplacerCat WRITE SetReplacerCat)
    Q_PROPERTY(TCustomLookUp *LookUp READ LookUp WRITE SetLookUp)
public:
    explicit TCustomBooleanField(QObject *owner = nullptr);

    // The true text, ";" and the false text; empty: the texts come from the look-up or are the
    // standard texts.
    QString DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const QString &text);
    // The display pair: false text, true text.
    const TTextBoolValues &DisplayTexts() const { return FDisplayTexts; }
    // Fields of one record sharing a non-zero group index form a radio group.
    quint16 GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(quint16 value) { FGroupIndex = value; }

    // Sets the bound value without notification, refresh or group handling.
    virtual void SetOwnValueSilently(bool value) {}

    void Loaded() override;
    void SetLookUp(TCustomLookUp *lookUp) override;
    int GetDataKind() const override { return QXDataKind::Boolean; }
    QVariant GetAsVariant() override;
    QVariant GetOwnAsVariant() override;
    void SetAsVariant(const QVariant &value) override;
    // Applies the group rule only; the bindings store the value first.
    void SetAsBoolean(bool value) override;
    void SetAsBooleanExt(qint8 value) override;
    // Negative clears the field, else true for a value above 0.
    void SetAsInteger(qint32 value) override;
    // A false value counts as no value.
    bool IsNull() override { return !GetAsBoolean(); }
    qint32 GetAsInteger() override;
    qint32 GetOwnAsInteger() override;
    QString GetAsString() override;
    QString GetOwnAsString() override;
    void WriteValue(TObjectStream &stream) override;
    void WriteResultValue(TObjectStream &stream) override;
    void WriteValueXml(TObjectXMLStream &stream) override;
    // The value "V" under Key\Name.
    void LoadFromSettings(const QString &key, quint8 kind) override;
    void SaveToSettings(const QString &key, quint8 kind) override;
    quint8 CheckText(const QString &text, bool strict, bool showErrMsg) override;
    quint8 CheckTextByType(const QString &text, bool strict, bool showErrMsg) override;
    QStringList GetBooleanDisplayTexts() override { return {FDisplayTexts[1], FDisplayTexts[0]}; }

    // The glyph and the picture of the current value.
    QPixmap *GetGlyph() override;
    TLookUpPicture GetPicture() override;
    qint64 GetGlyphId() override { return -1; }
    qint64 GetPictureId() override { return -1; }

protected:
    // Takes the display pair from the look-up or the standard texts unless DisplayValues is set.
    void InitDisplayTexts();
    // After a binding stored Value: a true value switches the other fields of the group off.
    void ApplyGroupRule(bool value);
    // The common start of the text path: false for the two-line-feed text; Blank tells a blank
    // text; otherwise Parsed is set when the text is a Boolean (a failure is reported).
    bool ReadTextValue(const QString &text, bool &blank, bool &parsed, bool &value);
    // Whether the record is linked to an item.
    bool HasLinkedItem() const;

private:
    QString FDisplayValues;
    TTextBoolValues FDisplayTexts;
    quint16 FGroupIndex = 0;
};

class TEventBooleanField : public TCustomBooleanField {
    Q_OBJECT
public:
    using TCustomBooleanField::TCustomBooleanField;
    bool GetAsBoolean() override;
    bool GetOwnAsBoolean() override { return GetAsBoolean(); }
    void SetAsBoolean(bool value) override;
    void SetAsString(const QString &text) override;
    void SetOwnValueSilently(bool value) override;

    TQXFieldGetBooleanValue OnGetValue;
    TQXFieldSetBooleanValue OnSetValue;
};

class TDataBooleanField : public TCustomBooleanField {
    Q_OBJECT
public:
    using TCustomBooleanField::TCustomBooleanField;
    bool GetAsBoolean() override { return FValue; }
    bool GetOwnAsBoolean() override { return FValue; }
    void SetAsBoolean(bool value) override;
    void SetAsString(const QString &text) override;
    void SetOwnValueSilently(bool value) override { FValue = value; }

private:
    bool FValue = false;
};

class TPropertyBooleanField : public TCustomBooleanField, public TPropertyFieldNames {
    Q_OBJECT
    Q_PROPERTY(QString ValueProperty READ ValueProperty WRITE SetValuePropertyName)
public:
    using TCustomBooleanField::TCustomBooleanField;

    bool IsPropertyField() const override { return true; }
    bool FormulaAllowed() const override { return HasLinkedItem(); }
    // False without linked item, without such a property or when reading fails.
    bool GetAsBoolean() override;
    bool GetOwnAsBoolean() override { return GetAsBoolean(); }
    void SetAsBoolean(bool value) override;
    void SetAsString(const QString &text) override;
    void SetOwnValueSilently(bool value) override;
};

// Yes (1, or a derived value above 0), no (0), not set (-128 and other negatives: the default is
// shown) and not applicable (-127: no default is looked for).
class TCustomBooleanExtField : public TCustomBooleanField {
    Q_OBJECT
    Q_PROPERTY(qint8 Value READ GetAsBooleanExt WRITE SetAsBooleanExt)
    Q_PROPERTY(qint8 DefaultValue READ DefaultValue WRITE SetDefaultValue)
    Q_PROPERTY(bool SetDefaultValueAfterClear READ GetSetDefaultValueAfterClear WRITE SetSetDefaultValueAfterClear)
public:
    using TCustomBooleanField::TCustomBooleanField;

    qint8 DefaultValue() const { return FDefaultValue; }
    // A negative value stores -128, a value above 1 stores 1.
    void SetDefaultValue(qint8 value);
    bool GetSetDefaultValueAfterClear() const { return HasFlag(QXFieldFlags::SetDefaultValueAfterClear); }
    void SetSetDefaultValueAfterClear(bool value) { ChangeFlag(QXFieldFlags::SetDefaultValueAfterClear, value); }

    using TCustomBooleanField::SetOwnValueSilently;
    // Sets the bound tri-state value without notification or group handling.
    virtual void SetOwnValueSilently(qint8 value) {}
    // The handler's answer, else DefaultValue; -128 inside a nested call. A value of 0 or more
    // is shown in the default-value colour.
    virtual qint8 GetDefaultValue();

    int GetDataKind() const override { return QXDataKind::TriStateBoolean; }
    QVariant GetAsVariant() override { return int(GetAsBooleanExt()); }
    QVariant GetOwnAsVariant() override { return int(GetOwnAsBooleanExt()); }
    // Negative gives -128, above 1 gives 1.
    void SetAsInteger(qint32 value) override;
    qint32 GetAsInteger() override { return GetAsBooleanExt(); }
    qint32 GetOwnAsInteger() override { return GetOwnAsBooleanExt(); }
    // The two-state text; when blank, the look-up's text of the default value.
    QString GetAsString() override;
    // Then DefaultValue when SetDefaultValueAfterClear is on and DefaultValue is defined.
    void Clear() override;
    // -128 when the default is shown.
    void WriteValue(TObjectStream &stream) override;
    void WriteResultValue(TObjectStream &stream) override;
    void WriteValueXml(TObjectXMLStream &stream) override;
    void LoadFromSettings(const QString &key, quint8 kind) override;
    void SaveToSettings(const QString &key, quint8 kind) override;

    TQXFieldGetShortIntValue OnGetDefaultValue;

protected:
    // The shown value: the own value, or the default when it is not set (-127 excepted).
    qint8 ShownValue();

private:
    qint8 FDefaultValue = 0;
};

class TEventBooleanExtField : public TCustomBooleanExtField {
    Q_OBJECT
public:
    using TCustomBooleanExtField::TCustomBooleanExtField;
    bool IsNull() override { return GetAsBooleanExt() < 0; }
    bool GetAsBoolean() override { return GetAsBooleanExt() > 0; }
    qint8 GetAsBooleanExt() override { return ShownValue(); }
    bool GetOwnAsBoolean() override { return GetOwnAsBooleanExt() > 0; }
    // -128 without handler.
    qint8 GetOwnAsBooleanExt() override;
    void SetAsString(const QString &text) override;
    void SetAsBoolean(bool value) override;
    void SetAsBooleanExt(qint8 value) override;
    void SetOwnValueSilently(bool value) override;
    void SetOwnValueSilently(qint8 value) override;

    TQXFieldGetShortIntValue OnGetValue;
    TQXFieldSetShortIntValue OnSetValue;
};

class TPropertyBooleanExtField : public TCustomBooleanExtField, public TPropertyFieldNames {
    Q_OBJECT
    Q_PROPERTY(QString ValueProperty READ ValueProperty WRITE SetValuePropertyName)
    Q_PROPERTY(QString DefaultValueProperty READ DefaultValueProperty WRITE SetDefaultValuePropertyName)
public:
    using TCustomBooleanExtField::TCustomBooleanExtField;

    bool IsPropertyField() const override { return true; }
    bool FormulaAllowed() const override { return HasLinkedItem(); }
    // Read from the item on every call, never from the validation cache.
    bool HasNoValue() override;
    bool IsNull() override { return GetAsBooleanExt() < 0; }
    // An own value of 0 or more decides; else the item's default property.
    bool GetAsBoolean() override;
    qint8 GetAsBooleanExt() override { return ShownValue(); }
    bool GetOwnAsBoolean() override { return GetOwnAsBooleanExt() > 0; }
    // -128 without linked item, without such a property or when reading fails.
    qint8 GetOwnAsBooleanExt() override;
    // Only -128 counts as no default here.
    qint8 GetDefaultValue() override;
    void SetAsString(const QString &text) override;
    void SetAsBoolean(bool value) override;
    void SetAsBooleanExt(qint8 value) override;
    void SetOwnValueSilently(bool value) override;
    void SetOwnValueSilently(qint8 value) override;

private:
    // The property named by Which as a tri-state value; -128 when there is none.
    qint8 ReadTriState(TBoundProperty which);
    void WriteTriState(qint8 value) { FBinding.Write(*this, TBoundProperty::bpValue, int(value)); }
};
