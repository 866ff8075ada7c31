#pragma once
// The instances of one module class alive at a time, in the order they were made. The current
// instance is the latest one still alive: freeing a later instance hands the place back to the
// earlier one instead of leaving none while that one still works.
#include <QList>
#include <QObject>
#include <QPointer>

class TLiveInstances {
public:
    void Add(QObject *instance);
    // Called from the instance's destructor (or for one freed meanwhile): it is never current again.
    void Remove(QObject *instance);
    QObject *Current() const;
    bool IsCurrent(const QObject *instance) const { return instance && Current() == instance; }

private:
    QList<QPointer<QObject>> FInstances;
};

template <class T>
class TLiveInstancesOf : public TLiveInstances {
public:
    T *Current() const { return static_cast<T *>(TLiveInstances::Current()); }
};
