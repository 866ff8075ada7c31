/*
 * Holds one program-wide currency text, empty until assigned through the reference.
 */
#include "records/FieldCatalogue.h"

QString &CatalogueCurrencyText()
{
    static QString text;
    return text;
}
