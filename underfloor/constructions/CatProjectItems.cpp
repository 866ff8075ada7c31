/*
 * Writes a project's own catalogue items to a stream and merges them into the catalogue again on
 * reading. Both directions share one layout, so a change to one needs the same change in the
 * other. Unsuitable data ends in an exception, and items added before it stay in the catalogue.
 */
#include "underfloor/constructions/CatProjectItems.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"

#include <QList>
#include <memory>

void StoreCatProjectItems(TDM_CustomDatCat &module, TObjectStream &stream)
{
    // Gathered first because the count goes ahead of the items; the list only borrows them.
    QList<TCatItem *> used;
    for (qint32 i = 0; i < module.Cat()->GetCount(); ++i)
        if (TCatItem *item = module.Cat()->GetCatItem(i); item && !item->GetPredefinied())
            used.append(item);
    stream.WriteInteger(qint32(used.size()));
    for (TCatItem *item : used)
        stream.WriteObject(item);
}

void LoadCatProjectItems(TDM_CustomDatCat &module, TObjectStream &stream, const TStreamClass &itemClass)
{
    const qint32 count = stream.ReadInteger();
    // An object takes at least its class code.
    const qint64 left = stream.BytesLeft();
    // With 40 bytes left, a count of 11 would need 44 and is refused; a negative length skips this
    // size test.
    if (count < 0 || (left >= 0 && qint64(count) * 4 > left))
        throw EObjectStream(QStringLiteral("%1: %2 project items").arg(module.objectName()).arg(count));
    for (qint32 i = 0; i < count; ++i) {
        std::unique_ptr<TStreamableObject> object(stream.ReadObject());
        if (!object)
            continue;
        if (!object->ClassType().InheritsFrom(itemClass))
            throw EObjectStream(QStringLiteral("%1: an item of class %2")
                                    .arg(module.objectName(), QString::fromLatin1(object->ClassType().Name)));
        auto *item = static_cast<TCatItem *>(object.get());
        if (TCatItem *old = module.FindBySymbol(item->GetSymbol()); old && !old->GetPredefinied())
            module.Cat()->DeleteItem(old);
        module.Cat()->AddItem(static_cast<TCatItem *>(object.release()), false);
    }
}
