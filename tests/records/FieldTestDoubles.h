#pragma once
// Typed field doubles for stream, text and check tests: each holds its value and writes the tag
// of its kind, as the typed field families do.
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "records/values/FieldValueList.h"
#include "RecordTestDoubles.h"

// A Boolean value; writes tag 6.
class TTestBoolField : public TQXField {
public:
    using TQXField::TQXField;
    int GetDataKind() const override { return QXDataKind::Boolean; }
    QVariant GetAsVariant() override { return Value; }
    bool GetAsBoolean() override { return Value; }
    void SetAsBoolean(bool value) override
    {
        if (value == Value)
            return;
        Value = value;
        DoChange();
    }
    QString GetAsString() override { return Value ? QStringLiteral("T") : QStringLiteral("N"); }
    bool IsNull() override { return false; }
    void WriteValue(TObjectStream &stream) override
    {
        stream.WriteByte(FieldValueTag::Boolean);
        stream.WriteBoolean(Value);
    }
    bool Value = false;
};

// An integer value that takes every integer tag; writes tag 3, the undefined integer when empty.
class TTestIntField : public TQXField {
public:
    using TQXField::TQXField;
    int GetDataKind() const override { return QXDataKind::Integer; }
    QVariant GetAsVariant() override
    {
        if (Value == UndefInt)
            ChangeState(QXFieldState::DefaultShown, true);
        return Value;
    }
    qint32 GetAsInteger() override { return Value; }
    void SetAsInteger(qint32 value) override { Value = value; Kinds << QStringLiteral("int"); }
    void SetAsWord(quint16 value) override { Value = value; Kinds << QStringLiteral("word"); }
    void SetAsByte(quint8 value) override { Value = value; Kinds << QStringLiteral("byte"); }
    void SetAsBooleanExt(qint8 value) override { Value = value; Kinds << QStringLiteral("tri"); }
    void SetAsFloat(double value) override { Value = qint32(value); Kinds << QStringLiteral("float"); }
    void SetAsBoolean(bool value) override { Value = value; Kinds << QStringLiteral("bool"); }
    void SetAsString(const QString &value) override { Value = value.toInt(); Kinds << QStringLiteral("string"); }
    QString GetAsString() override { return Value == UndefInt ? QString() : QString::number(Value); }
    bool IsNull() override { return false; }
    void WriteValue(TObjectStream &stream) override
    {
        stream.WriteByte(FieldValueTag::Integer);
        stream.WriteInteger(Value);
    }
    qint32 Value = UndefInt;
    QStringList Kinds;
};

#include "records/fields/FieldBinding.h"

// A text value that falls back on a default text (from a handler or its own), as string fields do;
// it leaves the value texts to the field core.
class TTestStringField : public TQXField {
public:
    explicit TTestStringField(QObject *owner = nullptr, int kind = QXDataKind::String) : TQXField(owner), Kind(kind) {}
    int GetDataKind() const override { return Kind; }
    QVariant GetAsVariant() override { return GetAsString(); }
    QString GetAsString() override
    {
        BeginShownValue();
        if (!Value.isEmpty()) {
            ShowOwnValueColour();
            return Value;
        }
        // No own value: the default, or no value at all, is shown.
        const QString shown = ComputeFieldDefault<QString>(
            *this, QString(),
            [this]() {
                QString text = DefaultText;
                if (OnGetDefault)
                    OnGetDefault(text);
                return text;
            },
            [](const QString &text) { return !text.isEmpty(); });
        ChangeState(QXFieldState::DefaultShown, true);
        return shown;
    }
    QString GetOwnAsString() override { return Value; }
    void SetAsString(const QString &value) override
    {
        if (value == Value || value == TwoLineFeeds)
            return;
        Value = value;
        DoChange();
    }
    bool IsNull() override { return false; }
    int Kind;
    QString Value;
    QString DefaultText;
    std::function<void(QString &)> OnGetDefault;
};
