/*
 * Makes named records owned by the test module, and lets a text field fail in two different ways
 * depending on the variant type it is given.
 */
#include "RecordTestDoubles.h"

#include "lib/messages/Exceptions.h"

TQXDBRecord *TExampleModule::NewRecord(const QString &name)
{
    auto *record = new TQXDBRecord(Module.get());
    record->setObjectName(name);
    return record;
}

void TTestTextField::SetAsVariant(const QVariant &value)
{
    // A variant list raises the conversion error, a string list a general one; other values are
    // set as text.
    if (value.typeId() == QMetaType::QVariantList)
        throw EConvertError(QStringLiteral("cannot convert"));
    if (value.typeId() == QMetaType::QStringList)
        throw Exception(QStringLiteral("other failure"));
    SetAsString(value.toString());
}

#include "moc_RecordTestDoubles.cpp"
