#include "lib/streams/ObjectIds.h"

#include <QHash>
#include <QPointer>
#include <QRandomGenerator>

namespace {

const char *const IdProperty = "_zrg_object_id";

// Serial numbers run from a random base of 15 digits; an id is the serial followed by its
// check digit (16 digits in all), so the ids of a run are 10^15 numbers apart from the small
// numbers data carry and only one in ten numbers of the range has a valid check digit.
constexpr qint64 SerialLow = 100'000'000'000'000LL;
constexpr qint64 SerialSpan = 800'000'000'000'000LL;

// Luhn check digit of Serial.
int CheckDigit(qint64 serial)
{
    int sum = 0;
    bool doubled = true;
    for (qint64 rest = serial; rest > 0; rest /= 10) {
        int digit = int(rest % 10);
        if (doubled) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    return (10 - sum % 10) % 10;
}

struct TObjectIdRegistry {
    TObjectIdRegistry()
        : LastSerial(SerialLow + qint64(QRandomGenerator::system()->bounded(quint64(SerialSpan / 2))))
    {
    }
    QHash<qint64, QPointer<QObject>> Objects;
    qint64 LastSerial;
};

TObjectIdRegistry &Registry()
{
    static TObjectIdRegistry registry;
    return registry;
}

} // namespace

bool IsWellFormedObjectId(qint64 id)
{
    const qint64 serial = id / 10;
    return id > 0 && serial >= SerialLow && serial < SerialLow + SerialSpan && CheckDigit(serial) == int(id % 10);
}

qint64 ObjectIdOf(QObject *object)
{
    if (!object)
        return 0;
    const QVariant stored = object->property(IdProperty);
    if (stored.isValid())
        return stored.toLongLong();
    TObjectIdRegistry &registry = Registry();
    const qint64 serial = ++registry.LastSerial;
    const qint64 id = serial * 10 + CheckDigit(serial);
    registry.Objects.insert(id, object);
    object->setProperty(IdProperty, id);
    QObject::connect(object, &QObject::destroyed, [id]() { Registry().Objects.remove(id); });
    return id;
}

QObject *ObjectOfId(qint64 id)
{
    if (!IsWellFormedObjectId(id))
        return nullptr;
    const TObjectIdRegistry &registry = Registry();
    const auto found = registry.Objects.constFind(id);
    if (found == registry.Objects.constEnd())
        return nullptr;
    return found.value().data();
}
