#pragma once
// Binding of property fields: a field reads and writes published properties, named in the form
// file, of the object its record is linked to, so that one record serves whichever item is current.
#include "records/fields/QXFieldCore.h"

#include <QString>
#include <QVariant>

#include <utility>

// Which bound property: the entered value, the value resolved when nothing was entered, the formula.
enum class TBoundProperty : quint8 { bpValue, bpDefaultValue, bpFormula };

class TPropertyBinding {
public:
    QString ValueProperty;
    QString DefaultValueProperty;
    QString FormulaProperty;

    const QString &PropertyName(TBoundProperty which) const;
    // The property's value, texts preferred (enumerations and sets as their names); invalid without
    // a linked item, without a published property of that name, or after a failure (reported).
    QVariant Read(TCustomQXField &field, TBoundProperty which) const;
    // Empty text when there is no value.
    QString ReadText(TCustomQXField &field, TBoundProperty which) const;
    // The undefined real when there is no value or the text is no number.
    double ReadReal(TCustomQXField &field, TBoundProperty which) const;
    // The undefined integer when there is no value or it is no whole number.
    qint32 ReadInt(TCustomQXField &field, TBoundProperty which) const;
    // Writes through the item's property setter; nothing without a linked item or such a property.
    // A failing setter is reported, not raised.
    void Write(TCustomQXField &field, TBoundProperty which, const QVariant &value) const;
    // Whether Write can reach the linked item: it has the property and the property has a setter.
    bool CanWrite(const TCustomQXField &field, TBoundProperty which) const;
};

// The names of the bound properties and their accessors, shared by every property field; each
// field class publishes those it uses (Q_PROPERTY ValueProperty, DefaultValueProperty,
// FormulaProperty) through these accessors.
class TPropertyFieldNames {
public:
    virtual ~TPropertyFieldNames() = default;

    QString ValueProperty() const { return FBinding.ValueProperty; }
    void SetValuePropertyName(const QString &name) { FBinding.ValueProperty = name; }
    QString DefaultValueProperty() const { return FBinding.DefaultValueProperty; }
    void SetDefaultValuePropertyName(const QString &name) { FBinding.DefaultValueProperty = name; }
    QString FormulaProperty() const { return FBinding.FormulaProperty; }
    // Whether the entered value can be written to the item the field's record is linked to.
    bool ValuePropertyWritable(const TCustomQXField &field) const
    {
        return FBinding.CanWrite(field, TBoundProperty::bpValue);
    }

protected:
    TPropertyBinding FBinding;
};

// Runs Compute as the default source of a field: while a default is being computed (state bit 0x1)
// the answer is Undefined, so a source that reads the field itself cannot recurse; the bit is
// cleared afterwards, also after a failure.
template <class T, class F> T GuardedFieldDefault(TCustomQXField &field, const T &undefined, F &&compute);
// The guarded default, through which every field family computes its default value; a defined
// result shows in the default-value colour.
template <class T, class F, class D>
T ComputeFieldDefault(TCustomQXField &field, const T &undefined, F &&compute, D &&isDefined);

// Text numbers of the wrong-property-name reports.
constexpr qint64 KWrongValuePropertyText = 3752;
constexpr qint64 KWrongDefaultValuePropertyText = 3753;
constexpr qint64 KWrongFormulaPropertyText = 3754;

template <class T, class F> T GuardedFieldDefault(TCustomQXField &field, const T &undefined, F &&compute)
{
    if (field.HasState(QXFieldState::ComputingDefault))
        return undefined;
    field.ChangeState(QXFieldState::ComputingDefault, true);
    T result = undefined;
    try {
        result = compute();
    } catch (...) {
        field.ChangeState(QXFieldState::ComputingDefault, false);
        throw;
    }
    field.ChangeState(QXFieldState::ComputingDefault, false);
    return result;
}

template <class T, class F, class D>
T ComputeFieldDefault(TCustomQXField &field, const T &undefined, F &&compute, D &&isDefined)
{
    if (field.HasState(QXFieldState::ComputingDefault))
        return undefined;
    const T result = GuardedFieldDefault(field, undefined, std::forward<F>(compute));
    field.ShowDefaultValueColour(isDefined(result));
    return result;
}
