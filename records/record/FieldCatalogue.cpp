#include "records/record/FieldCatalogue.h"

QString &CatalogueCurrencyText()
{
    static QString text;
    return text;
}
