#pragma once
// Field makers the catalogue modules' records share: a property field that may stay blank and a
// real field that keeps its own value.
#include "project/parts/PartFields.h"
#include "records/fields/FloatFields.h"

// A property field that takes no value to be complete (a blank entry means "not entered").
template <class F>
F *NewOptionalPropertyPartField(QObject *owner, TCustomQXDBRecord *record, const char *name, const QString &caption,
                                const char *property, const char *defaultProperty = nullptr)
{
    auto *field = NewPropertyPartField<F>(owner, record, name, caption, property, defaultProperty);
    field->SetRequired(false);
    return field;
}

// A real field that keeps its own value: default, range, decimals and the step of its spin buttons.
inline TDataFloatField *NewDataFloatPartField(QObject *owner, TCustomQXDBRecord *record, const char *name,
                                              const QString &caption, double defaultValue, double min, double max,
                                              int decimals, double step)
{
    auto *field = NewPartField<TDataFloatField>(owner, record, name, caption);
    field->SetDefaultValue(defaultValue);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    field->SetNumFp(decimals);
    field->SetIncrement(step);
    return field;
}
