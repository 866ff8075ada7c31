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
    // From the destructor of a current instance that publishes settings: removes it and hands the
    // place to the earlier instance still alive (Resume on it); true when none is left, so that the
    // caller puts back the defaults. False, with nothing handed on, when it was not current.
    template <class F> bool LeaveLast(const T *instance, F &&resume)
    {
        const bool wasCurrent = IsCurrent(instance);
        Remove(const_cast<T *>(instance));
        if (!wasCurrent)
            return false;
        if (const T *earlier = Current()) {
            resume(*earlier);
            return false;
        }
        return true;
    }
};
