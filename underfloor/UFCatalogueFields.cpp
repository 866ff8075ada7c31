/*
 * Builds the property-bound fields of an underfloor catalogue item record in two steps, the head
 * first and then the marks. Owner and record are passed straight through to the shared field
 * builder, and every look-up field goes through one helper that attaches its list. Nothing is kept
 * here between calls.
 */
#include "underfloor/UFCatalogueFields.h"

#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"

TPropertyLookUpField *NewUFLookUpField(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                       const char *property, const char *defaultProperty, TLookUp *lookUp)
{
    // The field is made first because the look-up is set on the finished object. A null
    // defaultProperty, as the type field passes, means no default is named.
    auto *field = NewPropertyPartField<TPropertyLookUpField>(owner, record, name, caption, property, defaultProperty);
    field->SetLookUp(lookUp);
    return field;
}

TPropertyLookUpField *NewUFItemHeadFields(QObject *owner, TQXDBRecord *item, TLookUp *types, bool typeReadOnly)
{
    NewPropertyPartField<TPropertyStringField>(owner, item, "PF_Symbol", QStringLiteral("Symbol"), "DisplaySymbol")
        ->SetRequired(true);
    NewPropertyPartField<TPropertyStringField>(owner, item, "PF_Description", QStringLiteral("Beschreibung"),
                                               "Description");
    NewPropertyPartField<TPropertyStringField>(owner, item, "PF_Producer", QStringLiteral("Hersteller"),
                                               "DisplayProducer");
    TPropertyLookUpField *typ = NewUFLookUpField(owner, item, "PF_Typ", QStringLiteral("Typ"), "Typ", nullptr, types);
    // Only the true case is set; otherwise the field keeps the state the builder gave it.
    if (typeReadOnly)
        typ->SetReadOnly(true);
    return typ;
}

void NewUFItemMarkFields(QObject *owner, TQXDBRecord *item, bool orderMarks)
{
    NewPropertyPartField<TPropertyBooleanField>(owner, item, "PF_Visible", QStringLiteral("Sichtbar"), "Visible");
    NewPropertyPartField<TPropertyBooleanField>(owner, item, "PF_Predefinied", QStringLiteral("Vordefiniert"),
                                                "Predefinied");
    // Without order marks the record ends with two mark fields, with them it gets four.
    if (!orderMarks)
        return;
    NewPropertyPartField<TPropertyBooleanField>(owner, item, "PF_NeedOrder", QStringLiteral("Auf Bestellung"),
                                                "NeedOrder");
    NewPropertyPartField<TPropertyBooleanField>(owner, item, "PF_Removed",
                                                QString::fromUtf8("Aus Produktion zurückgezogen"), "Removed");
}
