/*
 * Finds the objects of a list near a rectangle or a point by an R-tree of their extents. Entries
 * holds the truth about the objects, while the tree may lag behind: moved and removed objects
 * leave old boxes there, which Live sorts out. Added, Removed and ExtentChanged just take notes;
 * measuring waits until Near, NearEither, Place or Walk calls Refresh, which builds the index on
 * first use. Objects without a measurable extent sit in OpenObjects and join the candidates. Near
 * and NearEither answer in list order, Walk by rising distance after the open objects.
 */
#include "graph/document/LayerIndex.h"

#include "graph/document/Layer.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/objects/GraphObject.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
using TPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using TBox = bg::model::box<TPoint>;
using TValue = std::pair<TBox, TGraphObject *>;
using TTree = bgi::rtree<TValue, bgi::quadratic<16>>;

// Below this many stale entries the tree is never packed anew.
constexpr qint64 KLeastRepack = 1024;

bool SameBox(const TBox &a, const TBox &b)
{
    return a.min_corner().get<0>() == b.min_corner().get<0>() && a.min_corner().get<1>() == b.min_corner().get<1>() &&
           a.max_corner().get<0>() == b.max_corner().get<0>() && a.max_corner().get<1>() == b.max_corner().get<1>();
}

// The larger of the gaps along the axes: no distance of an object inside the box is smaller
// (some objects measure their distance so, others by its length).
double BoxGap(const TBox &box, double x, double y)
{
    // An axis gives 0 when the point lies between its edges. For a box from 0 to 10 on both axes
    // and the point (13, 14) the gaps are 3 and 4, so the answer is 4, where the length would be
    // 5.
    const double dx = std::max({box.min_corner().get<0>() - x, 0.0, x - box.max_corner().get<0>()});
    const double dy = std::max({box.min_corner().get<1>() - y, 0.0, y - box.max_corner().get<1>()});
    return std::max(dx, dy);
}

} // namespace

struct TLayerIndex::TImpl {
    explicit TImpl(const TGraphObjectList &list) : List(list) {}

    // Unmeasured entries are in neither Tree nor OpenObjects and wait in Dirty for the next
    // Refresh; Boxed ones have their current box in Tree; Open ones are in OpenObjects.
    enum TState : quint8 { Unmeasured, Boxed, Open };
    struct TEntry {
        TBox Box;
        qint64 Place = 0;
        TState State = Unmeasured;
    };

    const TGraphObjectList &List;
    bool Built = false;
    // Some object is listed more than once: its entry no longer tells whether it is listed.
    bool Twice = false;
    std::unordered_map<const TGraphObject *, TEntry> Entries;
    std::unordered_set<TGraphObject *> OpenObjects;
    std::vector<TGraphObject *> Dirty;
    TTree Tree;
    qint64 Stale = 0;
    // False once an insertion inside the list or a double listing has upset the numbering.
    // Removals keep it true: places 0, 1, 2 without the 1 are still in order, and the next append
    // gets 3.
    bool PlacesValid = true;
    qint64 NextPlace = 0;

    // The extent of the object: its area with every label, its position and its vertices; none
    // (the object is always a candidate) when it has no area or cannot tell it.
    static bool Measure(const TGraphObject &object, TBox &box)
    {
        try {
            QRect bounds;
            {
                TDrawingSwitch<bool> labels(&TDrawingContext::AddLabelAreas, true);
                bounds = object.GetBoundsRecord();
            }
            if (bounds.isNull())
                return false;
            qint64 left = std::min(bounds.left(), bounds.right()), right = std::max(bounds.left(), bounds.right());
            qint64 top = std::min(bounds.top(), bounds.bottom()), bottom = std::max(bounds.top(), bounds.bottom());
            const auto take = [&](qint64 x, qint64 y) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            };
            take(object.GetX(), object.GetY());
            const qint32 count = object.GetPointCount();
            for (qint32 i = 0; i < count; ++i) {
                const QPoint p = object.GetPoint(i);
                // Vertices are relative to the position: with the position (100, 50) the vertex
                // (-20, 30) lies at (80, 80) and may widen the box. The sum is taken in 64 bits so
                // that it cannot wrap.
                take(qint64(object.GetX()) + p.x(), qint64(object.GetY()) + p.y());
            }
            box = TBox(TPoint(double(left), double(top)), TPoint(double(right), double(bottom)));
            return true;
        } catch (...) {
            return false;
        }
    }

    void MarkDirty(TGraphObject *object)
    {
        // The mark keeps ExtentChanged from entering an object in Dirty again. Whoever takes a
        // listed object off Dirty must clear the mark, or its later changes go unnoticed.
        object->SetInEditList(TGraphObject::elExtentChanged, true);
        Dirty.push_back(object);
    }

    void Build()
    {
        Entries.clear();
        OpenObjects.clear();
        Dirty.clear();
        Twice = false;
        Entries.reserve(size_t(List.Count()));
        std::vector<TValue> values;
        values.reserve(size_t(List.Count()));
        for (qint32 i = 0; i < List.Count(); ++i) {
            TGraphObject *object = List.Object(i);
            if (!object)
                continue;
            const auto [at, fresh] = Entries.try_emplace(object);
            Twice = Twice || !fresh;
            TEntry &entry = at->second;
            entry.Place = i;
            if (Measure(*object, entry.Box)) {
                entry.State = Boxed;
                values.emplace_back(entry.Box, object);
            } else {
                entry.State = Open;
                OpenObjects.insert(object);
            }
        }
        Tree = TTree(values.begin(), values.end());
        Stale = 0;
        NextPlace = List.Count();
        PlacesValid = true;
        Built = true;
    }

    void Repack()
    {
        std::vector<TValue> values;
        values.reserve(Entries.size());
        for (const auto &[object, entry] : Entries)
            if (entry.State == Boxed)
                values.emplace_back(entry.Box, const_cast<TGraphObject *>(object));
        Tree = TTree(values.begin(), values.end());
        Stale = 0;
    }

    // Measures the changed objects and renumbers the places when the list was changed inside.
    void Refresh()
    {
        if (!Built) {
            Build();
            return;
        }
        if (Dirty.size() > Entries.size() / 4 + KLeastRepack) {
            // Most objects changed (a move of everything): measuring all and packing anew is
            // cheaper than an insertion each.
            for (TGraphObject *object : Dirty)
                if (Entries.count(object))
                    object->SetInEditList(TGraphObject::elExtentChanged, false);
            Build();
            return;
        }
        std::vector<TGraphObject *> dirty;
        // The list is swapped out first, so that an object marked again while it is being measured
        // goes into the new Dirty and not into the vector under the loop.
        dirty.swap(Dirty);
        for (TGraphObject *object : dirty) {
            const auto at = Entries.find(object);
            if (at == Entries.end())
                continue; // let go of since: possibly freed, not to be touched
            object->SetInEditList(TGraphObject::elExtentChanged, false);
            TEntry &entry = at->second;
            TBox box;
            const bool boxed = Measure(*object, box);
            if (entry.State == Boxed && boxed && SameBox(entry.Box, box))
                continue;
            if (entry.State == Boxed)
                ++Stale;
            else if (entry.State == Open)
                OpenObjects.erase(object);
            if (boxed) {
                entry.Box = box;
                entry.State = Boxed;
                Tree.insert(TValue(box, object));
            } else {
                entry.State = Open;
                OpenObjects.insert(object);
            }
        }
        // With 500 entries the tree is packed at 1025 outdated boxes, with 10000 entries at 10001,
        // which bounds the dead weight a query has to sift.
        if (Stale > std::max<qint64>(KLeastRepack, qint64(Entries.size())))
            Repack();
        if (!PlacesValid) {
            for (qint32 i = 0; i < List.Count(); ++i)
                if (const auto at = Entries.find(List.Object(i)); at != Entries.end())
                    at->second.Place = i;
            NextPlace = List.Count();
            PlacesValid = true;
        }
    }

    // The tree's entry is the object's current one.
    const TEntry *Live(const TValue &value) const
    {
        // Comparing the boxes tells an outdated tree entry from the current one. An object moved
        // from A to B and back to A has two matching entries, so callers can meet it twice.
        const auto at = Entries.find(value.second);
        if (at == Entries.end() || at->second.State != Boxed || !SameBox(at->second.Box, value.first))
            return nullptr;
        return &at->second;
    }

    std::vector<TGraphObject *> InPlaceOrder(std::vector<std::pair<qint64, TGraphObject *>> &found) const
    {
        for (TGraphObject *object : OpenObjects)
            found.emplace_back(Entries.at(object).Place, object);
        // Sorting brings equal pairs together for unique. Repeats come from overlapping rectangles
        // in NearEither or from an object whose box returned to an earlier value.
        std::sort(found.begin(), found.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        found.erase(std::unique(found.begin(), found.end()), found.end());
        std::vector<TGraphObject *> objects;
        objects.reserve(found.size());
        for (const auto &item : found)
            objects.push_back(item.second);
        return objects;
    }

    std::vector<TGraphObject *> All() const
    {
        std::vector<TGraphObject *> objects;
        objects.reserve(size_t(List.Count()));
        for (qint32 i = 0; i < List.Count(); ++i)
            if (TGraphObject *object = List.Object(i))
                objects.push_back(object);
        return objects;
    }

    TBox Grown(const qint64 (&r)[4]) const
    {
        // The corners must come in order, left and top first: Near sorts its own, while NearEither
        // hands on what its caller gave.
        return TBox(TPoint(double(r[0] - KMargin), double(r[1] - KMargin)),
                    TPoint(double(r[2] + KMargin), double(r[3] + KMargin)));
    }

    // The query covers every extent in the tree: the whole list answers.
    bool CoversAll(const TBox &query) const
    {
        if (Tree.empty())
            return true;
        // Outdated boxes count in the bounds too. That can only turn a true answer into false, and
        // the search then still gives the right candidates.
        return bg::covered_by(Tree.bounds(), query);
    }

    void Collect(const TBox &query, std::vector<std::pair<qint64, TGraphObject *>> &found) const
    {
        std::vector<TValue> values;
        Tree.query(bgi::intersects(query), std::back_inserter(values));
        for (const TValue &value : values)
            if (const TEntry *entry = Live(value))
                found.emplace_back(entry->Place, value.second);
    }
};

TLayerIndex::TLayerIndex(const TGraphObjectList &list) : FImpl(std::make_unique<TImpl>(list)) {}

TLayerIndex::~TLayerIndex() = default;

bool TLayerIndex::IsBuilt() const { return FImpl->Built; }

void TLayerIndex::Added(TGraphObject *object, bool appended)
{
    if (!FImpl->Built || !object)
        return;
    auto [at, fresh] = FImpl->Entries.try_emplace(object);
    if (!fresh) {
        // Listed twice: the places are counted again.
        FImpl->PlacesValid = false;
        FImpl->Twice = true;
        return;
    }
    if (appended && FImpl->PlacesValid)
        at->second.Place = FImpl->NextPlace++;
    else
        FImpl->PlacesValid = false;
    // The new entry is Unmeasured and no query would find it, so the object must get into Dirty
    // even when it already carries the mark.
    if (!object->InEditList(TGraphObject::elExtentChanged))
        FImpl->MarkDirty(object);
    else
        FImpl->Dirty.push_back(object);
}

void TLayerIndex::Removed(TGraphObject *object)
{
    if (!FImpl->Built || !object)
        return;
    const auto at = FImpl->Entries.find(object);
    if (at == FImpl->Entries.end())
        return;
    // The box stays in the tree, since Live rejects it once the entry is gone. OpenObjects must be
    // cleaned at once: InPlaceOrder and Walk look its members up with at, which throws for a
    // missing entry. The object must still be alive here, as its mark is cleared below.
    if (at->second.State == TImpl::Boxed)
        ++FImpl->Stale;
    else if (at->second.State == TImpl::Open)
        FImpl->OpenObjects.erase(object);
    FImpl->Entries.erase(at);
    object->SetInEditList(TGraphObject::elExtentChanged, false);
}

void TLayerIndex::ExtentChanged(TGraphObject *object)
{
    if (!FImpl->Built || !object || object->InEditList(TGraphObject::elExtentChanged))
        return;
    if (FImpl->Entries.count(object))
        FImpl->MarkDirty(object);
}

// To be called before the additions: after a reset the Added calls that follow do nothing, and the
// next query measures the whole list. With 4000 entries the limit is 1000 + 1024 = 2024.
void TLayerIndex::Taking(qint64 count)
{
    // As a refresh after them would: most objects changed, measure all and pack anew.
    if (FImpl->Built && count > qint64(FImpl->Entries.size()) / 4 + KLeastRepack)
        Reset();
}

void TLayerIndex::Reset()
{
    for (TGraphObject *object : FImpl->Dirty)
        if (FImpl->Entries.count(object))
            object->SetInEditList(TGraphObject::elExtentChanged, false);
    FImpl->Dirty.clear();
    FImpl->Entries.clear();
    FImpl->OpenObjects.clear();
    FImpl->Tree.clear();
    FImpl->Stale = 0;
    FImpl->Built = false;
}

std::vector<TGraphObject *> TLayerIndex::Near(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    FImpl->Refresh();
    const qint64 r[4] = {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    const TBox query = FImpl->Grown(r);
    if (FImpl->CoversAll(query))
        return FImpl->All();
    std::vector<std::pair<qint64, TGraphObject *>> found;
    FImpl->Collect(query, found);
    return FImpl->InPlaceOrder(found);
}

std::vector<TGraphObject *> TLayerIndex::NearEither(const qint64 (&a)[4], const qint64 (&b)[4])
{
    FImpl->Refresh();
    const TBox first = FImpl->Grown(a), second = FImpl->Grown(b);
    if (FImpl->CoversAll(first) || FImpl->CoversAll(second))
        return FImpl->All();
    std::vector<std::pair<qint64, TGraphObject *>> found;
    FImpl->Collect(first, found);
    FImpl->Collect(second, found);
    return FImpl->InPlaceOrder(found);
}

// Needs no Refresh, because entries come and go with Added and Removed. After a double listing
// there is no answer until the next Build, and the caller has to find out by other means.
std::optional<bool> TLayerIndex::Holds(const TGraphObject *object) const
{
    if (!FImpl->Built || FImpl->Twice)
        return std::nullopt;
    return FImpl->Entries.count(object) > 0;
}

// The number gives the order but need not be the list index: after a removal the later objects
// keep their numbers until the places are counted again.
qint64 TLayerIndex::Place(const TGraphObject *object)
{
    FImpl->Refresh();
    const auto at = FImpl->Entries.find(object);
    return at == FImpl->Entries.end() ? -1 : at->second.Place;
}

// The visitor must not change the list or reset the index, because both loops hold iterators into
// containers that this would alter.
void TLayerIndex::Walk(qint32 x, qint32 y, void *context, TVisit visit)
{
    FImpl->Refresh();
    qint64 bound = std::numeric_limits<qint64>::max();
    // Open objects have no box to judge by, so each is visited; coming first, they can already
    // lower the bound for the tree.
    for (TGraphObject *object : FImpl->OpenObjects)
        visit(context, object, FImpl->Entries.at(object).Place, bound);
    if (FImpl->Tree.empty())
        return;
    const TPoint point(x, y);
    // The tree answers by the length of the gap, which is at most the larger axis gap times the
    // root of 2: once that length passes the bound (plus the margin for rounding) so scaled, no
    // later entry can come within the bound.
    double reach = std::numeric_limits<double>::infinity();
    // Asking for as many neighbours as the tree has entries sets no limit of its own; entries come
    // by rising distance, and the loop decides when to stop.
    for (auto at = FImpl->Tree.qbegin(bgi::nearest(point, unsigned(FImpl->Tree.size()))); at != FImpl->Tree.qend();
         ++at) {
        if (bound != std::numeric_limits<qint64>::max())
            reach = (double(bound) + KMargin) * M_SQRT2;
        const TBox &box = at->first;
        const double dx = std::max({box.min_corner().get<0>() - x, 0.0, x - box.max_corner().get<0>()});
        const double dy = std::max({box.min_corner().get<1>() - y, 0.0, y - box.max_corner().get<1>()});
        // Leaving the margin aside, a bound of 10 gives a reach of 14.14. Gaps of 11 and 11 have
        // the length 15.6 and end the walk. Gaps of 11 and 0 are merely skipped below, because a
        // later entry with gaps of 9 and 9, length 12.7, still lies within the bound.
        if (std::hypot(dx, dy) > reach)
            break;
        if (BoxGap(box, x, y) > double(bound) + KMargin)
            continue;
        if (const TImpl::TEntry *entry = FImpl->Live(*at))
            visit(context, at->second, entry->Place, bound);
    }
}
