/*
 * Gives QObjects numeric ids and finds them again by id. The id is kept as a dynamic property on
 * the object and as a key in a process-wide hash; the object's destroyed signal removes the hash
 * entry.
 */
#include "lib/ObjectIds.h"

#include <QHash>
#include <QPointer>

namespace {

const char *const IdProperty = "_zrg_object_id";

struct TObjectIdRegistry {
    QHash<qint64, QPointer<QObject>> Objects;
    qint64 LastId = 0;
};

TObjectIdRegistry &Registry()
{
    static TObjectIdRegistry registry;
    return registry;
}

} // namespace

qint64 ObjectIdOf(QObject *object)
{
    if (!object)
        return 0;
    const QVariant stored = object->property(IdProperty);
    if (stored.isValid())
        return stored.toLongLong();
    TObjectIdRegistry &registry = Registry();
    // Counting starts at 1, so 0 stays free for null, and the number of a destroyed object is not
    // given out again.
    const qint64 id = ++registry.LastId;
    registry.Objects.insert(id, object);
    object->setProperty(IdProperty, id);
    QObject::connect(object, &QObject::destroyed, [id]() { Registry().Objects.remove(id); });
    return id;
}

QObject *ObjectOfId(qint64 id)
{
    const TObjectIdRegistry &registry = Registry();
    const auto found = registry.Objects.constFind(id);
    if (found == registry.Objects.constEnd())
        return nullptr;
    return found.value().data();
}
