#pragma once
// The instances of one module class alive at a time, in the order they were made. The current
// instance is the latest one still alive: freeing a later instance hands the place back to the
// earlier one instead of leaving none while that one still works.
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class TLiveInstances {
public:
    void Add(QObject *instance);
    // Called from the instance's destructor (or for one freed meanwhile): it is never current again.
    void Remove(QObject *instance);
    QObject *Current() const;
    bool IsCurrent(const QObject *instance) const { return instance && Current() == instance; }
    // Work put off until the module is first asked for (making it, reading its catalogues). The
    // module's accessor runs it through Ready(); a second call adds to what is pending.
    void Defer(std::function<void()> work);
    bool HasDeferred() const { return !FDeferred.empty(); }
    // Runs the pending work once, in the order it was put off, and answers the current instance. Work
    // that throws is gone; what follows it stays pending. Asked again from inside that work (the
    // module's own constructor), it answers the instance as it is.
    QObject *Ready();

private:
    QList<QPointer<QObject>> FInstances;
    std::vector<std::function<void()>> FDeferred;
    bool FRunning = false;
};

template <class T>
class TLiveInstancesOf : public TLiveInstances {
public:
    T *Current() const { return static_cast<T *>(TLiveInstances::Current()); }
    T *Ready() { return static_cast<T *>(TLiveInstances::Ready()); }
    TLiveInstancesOf() { Registered() = this; }
    ~TLiveInstancesOf() { Registered() = nullptr; }
    // The program's one list of T (each module class keeps one), once its accessor was first asked.
    static TLiveInstancesOf *&Registered()
    {
        static TLiveInstancesOf *instances = nullptr;
        return instances;
    }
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
