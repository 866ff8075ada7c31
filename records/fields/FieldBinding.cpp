/*
 * Moves values between a field and the item its record is linked to, through published properties
 * found by name. Read, Write and CanWrite ask for the linked item anew, so one binding follows its
 * record from item to item. The typed readers build on Read and turn its invalid value into empty
 * text or an undefined number. A standard exception while reading or writing ends in an error box
 * that names the field.
 */
#include "records/fields/FieldBinding.h"

#include "lib/items/CastLikeLast.h"
#include "lib/items/LinesItem.h"
#include "lib/messages/Exceptions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/messages/MessageBoxes.h"
#include "records/fields/QXFieldCore.h"

#include <QMetaEnum>

namespace {

qint64 WrongNameText(TBoundProperty which)
{
    switch (which) {
    case TBoundProperty::bpDefaultValue:
        return KWrongDefaultValuePropertyText;
    case TBoundProperty::bpFormula:
        return KWrongFormulaPropertyText;
    default:
        return KWrongValuePropertyText;
    }
}

void ReportWrongName(TCustomQXField &field, TBoundProperty which, const QString &name, const QString &message)
{
    // Owner and field form the first argument, as in Rec.Size; a field without owner appears as
    // .Size.
    const QString owner = field.Owner() ? field.Owner()->objectName() : QString();
    ErrorBoxFmt(WrongNameText(which), {owner + QLatin1Char('.') + field.objectName(), name, message});
}

// Fields of a record are read one after another on the same few classes of items.
TLinesItem *LinkedItem(const TCustomQXField &field)
{
    return CastLikeLast<TLinesItem>(field.GetLinkedObject());
}

} // namespace

const QString &TPropertyBinding::PropertyName(TBoundProperty which) const
{
    switch (which) {
    case TBoundProperty::bpDefaultValue:
        return DefaultValueProperty;
    case TBoundProperty::bpFormula:
        return FormulaProperty;
    default:
        return ValueProperty;
    }
}

QVariant TPropertyBinding::Read(TCustomQXField &field, TBoundProperty which) const
{
    TLinesItem *item = LinkedItem(field);
    const QString &name = PropertyName(which);
    if (!item)
        return {};
    try {
        const QMetaProperty property = item->PublishedProperty(name);
        if (!property.isValid())
            return {};
        // The property found above, read without looking it up again.
        const QVariant value = property.readOnGadget(dynamic_cast<const void *>(item));
        // The number becomes its key name here. A plain enumeration's number without a key gives
        // an empty text, which is still a valid value, unlike the invalid one for a missing
        // property.
        if (property.isEnumType() && value.isValid()) {
            const QMetaEnum enumerator = property.enumerator();
            const int number = value.toInt();
            return QString::fromLatin1(enumerator.isFlag() ? enumerator.valueToKeys(number)
                                                           : QByteArray(enumerator.valueToKey(number)));
        }
        return value;
    } catch (const std::exception &e) {
        ReportWrongName(field, which, name, ExceptionText(e));
        return {};
    }
}

QString TPropertyBinding::ReadText(TCustomQXField &field, TBoundProperty which) const
{
    const QVariant value = Read(field, which);
    return value.isValid() ? value.toString() : QString();
}

double TPropertyBinding::ReadReal(TCustomQXField &field, TBoundProperty which) const
{
    const QVariant value = Read(field, which);
    if (!value.isValid())
        return UndefReal;
    bool ok = false;
    // Numbers and plain numeric texts convert directly, 7 becoming 7.0; only what fails goes to
    // the text parser, whose output counts only when it reports success.
    const double number = value.toDouble(&ok);
    if (ok)
        return number;
    double parsed = UndefReal;
    return TryPlainTextToReal(value.toString(), parsed) ? parsed : UndefReal;
}

// An enumeration property gives UndefInt, because Read delivers its name and a name does not
// convert; a text such as 2.5 fails too.
qint32 TPropertyBinding::ReadInt(TCustomQXField &field, TBoundProperty which) const
{
    const QVariant value = Read(field, which);
    bool ok = false;
    const qint32 number = value.toInt(&ok);
    return value.isValid() && ok ? number : UndefInt;
}

void TPropertyBinding::Write(TCustomQXField &field, TBoundProperty which, const QVariant &value) const
{
    TLinesItem *item = LinkedItem(field);
    const QString &name = PropertyName(which);
    if (!item)
        return;
    try {
        // Checked first, so that a missing property is passed over without a message.
        if (item->PublishedProperty(name).isValid())
            item->WritePublished(name, value);
    } catch (const std::exception &e) {
        ReportWrongName(field, which, name, ExceptionText(e));
    }
}

// Answers from the property's description alone; the setter is not called and no message is shown.
bool TPropertyBinding::CanWrite(const TCustomQXField &field, TBoundProperty which) const
{
    const TLinesItem *item = LinkedItem(field);
    if (!item)
        return false;
    const QMetaProperty property = item->PublishedProperty(PropertyName(which));
    return property.isValid() && property.isWritable();
}
