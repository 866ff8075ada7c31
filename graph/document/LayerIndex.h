#pragma once
// The spatial index of a layer's objects: an R-tree of each object's extent (its area with its
// labels, its position and its vertices), so that hit tests, frame selection, snapping and painting
// look only at the objects near the place they ask about.
//
// The index is built at the first query and kept from then on: the object list reports every
// object it takes and lets go of, and an object whose extent changes reports itself
// (TGraphObject::ExtentChanged). Changed objects are measured again at the next query; objects
// let go of leave the tree lazily (their entries no longer match and are skipped) until the stale
// entries outnumber the live ones and the tree is packed anew. An object without an area is
// always a candidate. Every query answers its candidates in the list's order, so that a caller
// that walks them keeps the tie rules of a walk over the whole list.
#include <QRect>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TGraphObject;
class TGraphObjectList;

class TLayerIndex {
public:
    explicit TLayerIndex(const TGraphObjectList &list);
    ~TLayerIndex();
    TLayerIndex(const TLayerIndex &) = delete;
    TLayerIndex &operator=(const TLayerIndex &) = delete;

    // Whether a query built the index; before that the list's changes cost nothing.
    bool IsBuilt() const;
    // The list took the object (at its end when appended, else somewhere inside).
    void Added(TGraphObject *object, bool appended);
    // The list lets go of the object (it is still alive).
    void Removed(TGraphObject *object);
    // The list is about to take count objects: when a rebuild costs less than adding them one by
    // one, the index forgets everything and the next query builds it anew.
    void Taking(qint64 count);
    // The object's extent may have changed.
    void ExtentChanged(TGraphObject *object);
    // Forgets everything; the next query builds anew.
    void Reset();

    // The objects whose extent, grown by the margin, meets the rectangle given by its inclusive
    // corners, in list order.
    std::vector<TGraphObject *> Near(qint64 left, qint64 top, qint64 right, qint64 bottom);
    // The same for either of two rectangles.
    std::vector<TGraphObject *> NearEither(const qint64 (&a)[4], const qint64 (&b)[4]);
    // Visits the candidates nearest the point first: visit(object, place in the list, bound)
    // may lower bound, the largest distance still wanted (none at first); the walk stops once
    // every remaining extent lies beyond it along an axis. Objects without an area come first.
    template <class F> void NearestWalk(qint32 x, qint32 y, F &&visit);
    // Whether the list holds the object (which need not be alive), without a walk: none before the
    // index is built or while an object is listed twice.
    std::optional<bool> Holds(const TGraphObject *object) const;
    // The place of the object in the list (the index must hold it).
    qint64 Place(const TGraphObject *object);

    // Extents are grown by this many drawing units: distances are rounded to whole units.
    static constexpr qint32 KMargin = 2;

private:
    struct TImpl;
    using TVisit = bool (*)(void *context, TGraphObject *object, qint64 place, qint64 &bound);
    void Walk(qint32 x, qint32 y, void *context, TVisit visit);
    std::unique_ptr<TImpl> FImpl;
};

template <class F> void TLayerIndex::NearestWalk(qint32 x, qint32 y, F &&visit)
{
    Walk(x, y, &visit, [](void *context, TGraphObject *object, qint64 place, qint64 &bound) {
        (*static_cast<F *>(context))(object, place, bound);
        return true;
    });
}
