#include "LiveInstances.h"

#include <QScopeGuard>

void TLiveInstances::Add(QObject *instance)
{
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

void TLiveInstances::Defer(std::function<void()> work)
{
    if (work)
        FDeferred.push_back(std::move(work));
}

QObject *TLiveInstances::Ready()
{
    if (FRunning)
        return Current();
    FRunning = true;
    const auto done = qScopeGuard([this] { FRunning = false; });
    // Taken out first: the work itself asks for the module again.
    while (!FDeferred.empty()) {
        std::function<void()> work = std::move(FDeferred.front());
        FDeferred.erase(FDeferred.begin());
        work();
    }
    return Current();
}
