#include "catalogue/CatCollection.h"

#include "lib/UndefinedValues.h"

ZRG_STREAM_CLASS_INHERITED(TCatCollection, TCompareObjectSortedCollection)

qint32 TCatCollection::Compare(const void *key1, const void *key2) const
{
    if (CompareObject())
        return TCompareObjectSortedCollection::Compare(key1, key2);
    const auto *a = static_cast<const TLinesItem *>(static_cast<const TStreamableObject *>(key1));
    const auto *b = static_cast<const TLinesItem *>(static_cast<const TStreamableObject *>(key2));
    return CompareTextLocale(a->GetDisplaySymbol(), b->GetDisplaySymbol());
}
