/*
 * A cabinet item that fixes its type at 19 and starts with an undefined circuit count, so that
 * "not given" differs from 0.
 */
#include "underfloor/CatSzafkaDoRozdzielaczyItem.h"

#include "lib/numbers/UndefinedValues.h"

ZRG_STREAM_CLASS_INHERITED(TCatSzafkaDoRozdzielaczyItem, TSDPPicCatItem)

TCatSzafkaDoRozdzielaczyItem::TCatSzafkaDoRozdzielaczyItem() : FNumberOfCircuits(UndefInt) { SetTyp(KTyp); }
TCatSzafkaDoRozdzielaczyItem::~TCatSzafkaDoRozdzielaczyItem() = default;

void TCatSzafkaDoRozdzielaczyItem::CopyFieldsTo(TStreamableObject &target)
{
    // Base fields are copied by the parent first.
    TSDPPicCatItem::CopyFieldsTo(target);
    static_cast<TCatSzafkaDoRozdzielaczyItem &>(target).FNumberOfCircuits = FNumberOfCircuits;
}
