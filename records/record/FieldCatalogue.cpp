/*
 * Narrows plain objects to the catalogue interfaces, answering null for others, and holds the
 * shared currency text.
 */
#include "records/record/FieldCatalogue.h"

QString &CatalogueCurrencyText()
{
    static QString text;
    return text;
}

TFieldCatalogue *FieldCatalogueOf(QObject *object) { return qobject_cast<TFieldCatalogue *>(object); }

TFieldVariables *FieldVariablesOf(QObject *object)
{
    TFieldCatalogue *cat = FieldCatalogueOf(object);
    return cat ? cat->AsVariables() : nullptr;
}
