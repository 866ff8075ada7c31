/*
 * Keeps weak pointers in the order of adding, so a destroyed object can no longer become current.
 */
#include "LiveInstances.h"

void TLiveInstances::Add(QObject *instance)
{
    // Adding an instance again moves it to the end, making it current.
    Remove(instance);
    if (instance)
        FInstances.append(instance);
}

void TLiveInstances::Remove(QObject *instance)
{
    FInstances.removeIf([instance](const QPointer<QObject> &entry) { return entry.isNull() || entry.data() == instance; });
}

QObject *TLiveInstances::Current() const
{
    for (qsizetype i = FInstances.size(); i-- > 0;)
        if (QObject *instance = FInstances[i].data())
            return instance;
    return nullptr;
}
