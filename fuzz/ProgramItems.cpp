/*
 * Lists the registered stream classes that can be made and builds one storable object of each. The
 * result depends on what is registered at the time of the call, so registration comes first.
 */
#include "ProgramItems.h"

#include "lib/items/LinesItem.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamRegistry.h"

#include <QString>

std::vector<const TStreamClass *> MadeClasses()
{
    std::vector<const TStreamClass *> classes;
    for (int i = 0; i < StreamRegistry().Count(); ++i)
        if (const TStreamClass *cls = StreamRegistry().At(i)->Class; cls->Factory)
            classes.push_back(cls);
    return classes;
}

std::vector<std::unique_ptr<TStreamableObject>> OneOfEachClass()
{
    std::vector<std::unique_ptr<TStreamableObject>> objects;
    // Counts every TLinesItem made, even one dropped below, so the symbols are unique but may have
    // gaps, such as K1 and K3.
    int number = 0;
    for (const TStreamClass *cls : MadeClasses()) {
        std::unique_ptr<TStreamableObject> object(cls->Factory());
        if (auto *item = dynamic_cast<TLinesItem *>(object.get()))
            item->SetSymbol(QStringLiteral("K%1").arg(++number));
        // Only objects that store themselves empty in every form (a link without its object does not).
        try {
            // An exception from any of the three writes drops the object, and its unique_ptr frees
            // it.
            TObjectStream probe;
            probe.WriteObject(object.get());
            probe.WriteObject16(object.get());
            probe.WriteObjectAsResult(object.get());
        } catch (const std::exception &) {
            continue;
        }
        objects.push_back(std::move(object));
    }
    return objects;
}
