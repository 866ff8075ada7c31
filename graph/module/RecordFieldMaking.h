#pragma once
// Fields made for a data module's record: named, captioned and put in the record; a bound field
// also names the property of the linked object it shows.
#include "records/record/QXDBRecord.h"

#include <QObject>
#include <QString>

template <class F> F *AddField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption)
{
    auto *field = new F(owner);
    field->setObjectName(QString::fromLatin1(name));
    field->SetCaption(caption);
    field->SetRecord(record);
    return field;
}

template <class F>
F *AddBound(QObject *owner, TQXDBRecord *record, const char *name, const char *property, const QString &caption)
{
    F *field = AddField<F>(owner, record, name, caption);
    field->SetValuePropertyName(QString::fromLatin1(property));
    return field;
}
