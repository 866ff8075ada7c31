#pragma once
// Ids that stand for objects in texts (hints, item links). An id never names a freed object:
// the registry keeps guarded pointers, and an id is never given out twice. Ids start from a
// random base of each run and end in a check digit, so a number that merely appears in data
// (a stored hint "@$17", a typed text) does not name a live object by chance. Ids are 16-digit
// numbers, a serial followed by the check digit; only texts the program built resolve.
#include <QObject>

// The id of Object, registered on first use; 0 for none.
qint64 ObjectIdOf(QObject *object);
// The object of Id while it lives; none for an unknown id or a freed object.
QObject *ObjectOfId(qint64 id);
// The live object of Id when it is of class T.
template <class T> T *ObjectOfIdAs(qint64 id)
{
    return qobject_cast<T *>(ObjectOfId(id));
}
// Whether Id has the form of an id this run gives out (base range and check digit); says
// nothing about whether it was given out.
bool IsWellFormedObjectId(qint64 id);
