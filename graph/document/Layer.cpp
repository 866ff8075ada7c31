/*
 * Holds the drawing objects of one layer in a list with a spatial index, and loads, edits,
 * searches and paints them. Adding and removing keep three things in step: the list, the object's
 * pointer to its layer and the index, which the list updates through Notify unless it is quiet.
 * Nearest searches and clipped painting ask the index for candidates; inside a TFullScanScope they
 * walk the whole list instead. Removing lets go of an object without freeing it, while
 * FreeObjects, DeleteObject and the destructor delete.
 */
#include "graph/document/Layer.h"

#include <QScopeGuard>
#include <unordered_set>

#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/geometry/GraphError.h"
#include "graph/objects/GraphObject.h"
#include "graph/objects/PictureViews.h"
#include "graph/document/VectPicture.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/CodePage.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"

#include <QScopeGuard>
#include <algorithm>
#include <unordered_set>

ZRG_STREAM_CLASS_INHERITED(TLayer, TCustomLayer)

namespace {
constexpr qint64 KOnLayerText = 2571; // the object belongs to a layer already
constexpr qint32 KInitialCapacity = 50;
} // namespace

// ------------------------------------------------------------------ object list

TGraphObject *TGraphObjectList::Object(qint32 index) const { return static_cast<TGraphObject *>(At(index)); }

void TGraphObjectList::Append(TGraphObject *object)
{
    // A sorted list would search for a place in Insert; appending skips that, so the caller must
    // hand objects over in the order the list is to have. An unsorted list or a null takes the
    // ordinary way.
    if (!IsSorted() || !object) {
        Insert(object);
        return;
    }
    AppendNotified(object);
    MarkChanged();
}

void TGraphObjectList::Reserve(qint32 count)
{
    if (count > Capacity())
        SetCapacity(count);
}

namespace {
TStreamableObject *CheckedObject(TObjectStream &stream, TStreamableObject *item)
{
    // Nobody owns the item yet, so a wrong one is freed here before the throw, its class name
    // being read first. A null is reported as "nil (TGraphObject)". Later static casts to
    // TGraphObject rely on this check.
    if (!item || !dynamic_cast<TGraphObject *>(item)) {
        const QString name = item ? item->GetClassNameText() : QStringLiteral("nil");
        delete item;
        throw EObjectStream(osInvalidReadClass, {name + QStringLiteral(" (TGraphObject)")});
    }
    return item;
}
} // namespace

TStreamableObject *TGraphObjectList::ReadItem(TObjectStream &stream)
{
    return CheckedObject(stream, stream.ReadObject());
}

TStreamableObject *TGraphObjectList::ReadItemAsResult(TObjectStream &stream)
{
    return CheckedObject(stream, stream.ReadObjectAsResult());
}

TStreamableObject *TGraphObjectList::ReadItem16(TObjectStream &stream)
{
    return CheckedObject(stream, stream.ReadObject16());
}

void TGraphObjectList::Notify(TStreamableObject *item, TObjectCollectionOperation operation)
{
    TCustomSortedCollection::Notify(item, operation);
    // A quiet list is one whose caller updates the index by hand, as TakeMarkedObjects and
    // RestoreObjects do. An index not built yet has nothing to correct.
    if (FQuiet || !FIndex->IsBuilt())
        return;
    auto *object = static_cast<TGraphObject *>(item);
    if (operation == clAdded)
        FIndex->Added(object, Count() > 0 && At(Count() - 1) == item);
    else if (operation == clBeforeDelete || operation == clBeforeFree)
        FIndex->Removed(object);
}

namespace {
// A count instead of a switch, so that scopes can nest; scanning ends with the last one.
qint32 FullScans = 0;
} // namespace

TFullScanScope::TFullScanScope() { ++FullScans; }

TFullScanScope::~TFullScanScope() { --FullScans; }

bool TFullScanScope::Active() { return FullScans > 0; }

// ------------------------------------------------------------------ layer

TLayer::TLayer()
{
    NewObjectList(false);
    FNumber = -1;
    SetStoreGraphObjects(true);
}

TLayer::TLayer(qint32 id) : TLayer() { FId = id; }

TLayer::~TLayer()
{
    if (TVectPicture *picture = GetVectPicture())
        picture->ForgetLayer(this);
    // The list lets go of every object first, so that no destructor searches it. An object may
    // free another object of this layer (an item's plan object its label): that one leaves the
    // pending set and is not freed again.
    const std::vector<TGraphObject *> objects = Snapshot();
    FObjects->DeleteAll();
    // With the layer pointer gone, a dying object no longer leads back to this layer.
    for (TGraphObject *object : objects)
        object->SetLayerField(nullptr);
    std::unordered_set<const TGraphObject *> pending(objects.begin(), objects.end());
    // The sets form a stack, so destructors of layers can nest. The guard is declared after the
    // set and so pops it before the set itself goes, also on an exception.
    PendingFrees().push_back(&pending);
    const auto pop = qScopeGuard([] { PendingFrees().pop_back(); });
    // Objects A and B, where A frees B: B has then left the set, erase gives 0 and B is not
    // deleted a second time.
    for (TGraphObject *object : objects)
        if (pending.erase(object))
            delete object;
}

void TLayer::NewObjectList(bool unsorted)
{
    // Keeps the objects and swaps only the list, sorted or unsorted. DeleteAll makes the old list
    // let go of them before it is destroyed, and the new one brings its own index.
    std::vector<TGraphObject *> objects;
    if (FObjects) {
        for (qint32 i = 0; i < Count(); ++i)
            objects.push_back(At(i));
        FObjects->DeleteAll();
    }
    FObjects = std::make_unique<TGraphObjectList>(KInitialCapacity);
    // Objects that compare equal must all be kept, so duplicates are allowed before the first
    // Insert.
    FObjects->SetDuplicates(true);
    FObjects->SetSorted(!unsorted);
    for (TGraphObject *object : objects)
        FObjects->Insert(object);
}

TVectPicture *TLayer::GetVectPicture() const { return dynamic_cast<TVectPicture *>(FPicture); }

TObjectHost *TLayer::GetHost() const { return GetVectPicture(); }

bool TLayer::DrawingZeroPoint(qint32 &x, qint32 &y) const
{
    const TVectPicture *picture = GetVectPicture();
    if (!picture)
        return false;
    x = picture->GetZeroX();
    y = picture->GetZeroY();
    return true;
}

bool TLayer::IsListed() const
{
    const TVectPicture *picture = GetVectPicture();
    return GetCanRemove() || (picture && picture->BlockSymbol);
}

// ------------------------------------------------------------------ stored forms

void TLayer::Load(TObjectStream &stream)
{
    TCustomLayer::Load(stream);
    ClearObjects();
    // The switch is asked only after the base part has been read. A layer that stores no objects
    // has no list in the stream and goes on with an empty, unsorted one.
    if (!GetStoreGraphObjects()) {
        NewObjectList(true);
        return;
    }
    // An empty list that never built its index takes the objects with its first room again, as a
    // new list would; the stream sets its switches either way.
    if (FObjects->Count() == 0 && !FObjects->Index().IsBuilt())
        FObjects->SetCapacity(KInitialCapacity);
    else
        FObjects = std::make_unique<TGraphObjectList>(KInitialCapacity);
    // The layer's own switch decides as in StoreAsResult, so the list is read in the form it was
    // written in.
    if (stream.ResultForm() && GetNeedStoreForRes())
        FObjects->LoadAsResult(stream);
    else
        FObjects->Load(stream);
    AdoptLoadedObjects();
}

void TLayer::NormalizeCapacity()
{
    // The capacity written is the one a reader ends with: a layer stores, loads and stores again
    // to the same bytes.
    const qint32 capacity = qMax(KInitialCapacity, Count());
    // 12 objects are written with capacity 50, 73 objects with 73.
    if (FObjects->Capacity() != capacity)
        FObjects->SetCapacity(capacity);
}

void TLayer::Store(TObjectStream &stream)
{
    TCustomLayer::Store(stream);
    if (!GetStoreGraphObjects())
        return;
    NormalizeCapacity();
    FObjects->Store(stream);
}

void TLayer::StoreAsResult(TObjectStream &stream)
{
    TCustomLayer::Store(stream);
    if (!GetStoreGraphObjects())
        return;
    NormalizeCapacity();
    if (GetNeedStoreForRes())
        FObjects->StoreAsResult(stream);
    else
        FObjects->Store(stream);
}

void TLayer::LoadOld(TObjectStream &stream)
{
    // The stored style code is looked up here and its position becomes the style: code 2 stands at
    // position 1 and gives 1. A code above 7 is not found and gives 0.
    static constexpr quint8 KStyleOrder[8] = {0, 2, 1, 3, 4, 6, 5, 7};
    ClearObjects();
    FId = KNewLayerId;
    FName = stream.ReadShortString();
    FNumber = stream.ReadCompactInt();
    {
        // FontName: a short string in 32 bytes.
        const QByteArray bytes = stream.ReadBytes(32);
        // The first byte is the length, which leaves 31 for the text; a length byte of 200 is cut
        // to 31, so the read stays within the 32 bytes.
        const int length = qMin<int>(quint8(bytes.at(0)), 31);
        FFontName = stream.AnsiDecoder() ? stream.AnsiDecoder()(bytes.constData() + 1, length)
                                         : FromAnsi(bytes.constData() + 1, length);
    }
    FFontSize = stream.ReadCompactInt();
    const quint8 styleCode = stream.ReadByte();
    const quint8 *style = std::find(std::begin(KStyleOrder), std::end(KStyleOrder), styleCode);
    FFontStyle = style == std::end(KStyleOrder) ? 0 : quint8(style - std::begin(KStyleOrder));
    // The stored switches only add to the default flags; a false one clears nothing.
    FFlags = KDefaultFlags;
    if (stream.ReadBoolean())
        FFlags |= lfVisible | lfGLVisible;
    if (stream.ReadBoolean())
        FFlags |= lfPrintable;
    if (stream.ReadBoolean())
        FFlags |= lfFrozen;
    if (stream.ReadBoolean())
        FFlags |= lfCanRemove;
    FEditOptions = stream.ReadWord();
    FPenColor = stream.ReadInteger();
    FBrushColor = stream.ReadInteger();
    FPenWidth = stream.ReadCompactInt();
    FPenStyle = stream.ReadByte();
    FBrushStyle = stream.ReadByte();
    const bool storeObjects = stream.ReadBoolean();
    if (storeObjects)
        FFlags |= lfStoreGraphObjects;
    if (stream.ReadBoolean())
        FFlags |= lfNeedStoreForRes;
    FFontCharSet = 1;
    FObjects = std::make_unique<TGraphObjectList>(KInitialCapacity);
    if (storeObjects) {
        FObjects->Load16(stream);
        AdoptLoadedObjects();
    }
    ScaleBy(1, 1);
}

void TLayer::AdoptLoadedObjects()
{
    for (qint32 i = 0; i < Count(); ++i) {
        TGraphObject *object = At(i);
        object->SetLayer(this);
        object->SnapValues();
    }
}

// ------------------------------------------------------------------ objects

bool TLayer::AddObject(TGraphObject *object)
{
    // On false, or when this throws for an object that has a layer, the layer has not taken the
    // object and the caller still owns it.
    if (!object)
        return false;
    if (object->GetLayer())
        throw EGraphError(LoadNumberedText(KOnLayerText));
    if (!object->CanJoinLayer(this))
        return false;
    // Insert comes before SetLayer, so the object is already listed when it learns of its layer.
    FObjects->Insert(object);
    object->SetLayer(this);
    return true;
}

void TLayer::RemoveObject(TGraphObject *object, bool fromSelection)
{
    if (!object)
        return;
    // The picture forgets the object while it is still listed. The object is not freed; it passes
    // to the caller.
    if (TVectPicture *picture = GetVectPicture())
        picture->ForgetObject(object, fromSelection);
    FObjects->Delete(object);
    if (object->GetLayer() == this)
        object->SetLayerField(nullptr);
}

qint32 TLayer::IndexOfObject(const TGraphObject *object) const { return object ? FObjects->IndexOf(object) : -1; }

bool TLayer::InsertObject(TGraphObject *object, qint32 index)
{
    if (!object)
        return false;
    if (object->GetLayer())
        throw EGraphError(LoadNumberedText(KOnLayerText));
    if (!object->CanJoinLayer(this))
        return false;
    // With 5 objects the places 0 to 4 are taken as given; 5, -1 and others leave the place to the
    // list.
    if (index >= 0 && index < Count())
        FObjects->InsertAt(index, object);
    else
        FObjects->Insert(object);
    object->SetLayer(this);
    return true;
}

// One pass instead of a search per object. From A, B, C, D with B and D marked it returns (B, 1)
// and (D, 3) and leaves A, C; RestoreObjects needs these old places. The marks are cleared, and
// the objects are the caller's from then on. Unlike RemoveObject this does not tell the picture.
std::vector<std::pair<TGraphObject *, qint32>> TLayer::TakeMarkedObjects(quint8 mark)
{
    std::vector<std::pair<TGraphObject *, qint32>> taken;
    const std::vector<TGraphObject *> all = Snapshot();
    // The index keeps the objects that stay, in their order.
    FObjects->SetQuiet(true);
    const auto loud = qScopeGuard([this] { FObjects->SetQuiet(false); });
    FObjects->DeleteAll();
    FObjects->Reserve(qint32(all.size()));
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->InEditList(mark)) {
            all[i]->SetInEditList(mark, false);
            taken.emplace_back(all[i], qint32(i));
            FObjects->Index().Removed(all[i]);
            if (all[i]->GetLayer() == this)
                all[i]->SetLayerField(nullptr);
        } else {
            FObjects->Append(all[i]);
        }
    }
    return taken;
}

// Merges the entries back so that each stands at its old place in the full list. Kept A, C with
// (B, 1), (D, 3): place 0 takes A, 1 takes B, 2 takes C, 3 takes D. Places past the end go last,
// in order. The old places fit as long as the list has not changed since the taking.
void TLayer::RestoreObjects(std::vector<std::pair<TGraphObject *, qint32>> entries)
{
    const auto byPlace = [](const auto &a, const auto &b) { return a.second < b.second; };
    // One pass took them in list order: usually sorted already.
    if (!std::is_sorted(entries.begin(), entries.end(), byPlace))
        std::stable_sort(entries.begin(), entries.end(), byPlace);
    const std::vector<TGraphObject *> kept = Snapshot();
    FObjects->SetQuiet(true);
    const auto loud = qScopeGuard([this] { FObjects->SetQuiet(false); });
    FObjects->DeleteAll();
    FObjects->Reserve(qint32(kept.size() + entries.size()));
    FObjects->Index().Taking(qint64(entries.size()));
    size_t k = 0, e = 0;
    for (qint32 place = 0; k < kept.size() || e < entries.size(); ++place) {
        TGraphObject *next;
        if (e < entries.size() && (entries[e].second <= place || k == kept.size())) {
            next = entries[e++].first;
            // Clears an old layer pointer first, so SetLayer starts from an object without a
            // layer.
            next->SetLayerField(nullptr);
            FObjects->Append(next);
            // The list is quiet, so the index hears of the restored object here. The kept ones did
            // not leave it.
            FObjects->Index().Added(next, false);
            next->SetLayer(this);
        } else {
            next = kept[k++];
            FObjects->Append(next);
        }
    }
}

void TLayer::RemoveEditableObject(TGraphObject *object, bool fromSelection)
{
    if (object && object->CanEdit())
        RemoveObject(object, fromSelection);
}

void TLayer::DeleteObject(TGraphObject *object)
{
    if (!object || !object->CanEdit() || !ContainsObject(object))
        return;
    RemoveObject(object);
    delete object;
}

void TLayer::ClearObjects()
{
    // Unlike FreeObjects this frees nothing: the objects live on without a layer.
    for (qint32 i = 0; i < Count(); ++i)
        At(i)->SetLayerField(nullptr);
    FObjects->DeleteAll();
}

void TLayer::FreeObjects()
{
    SetFrozen(false);
    const bool visible = GetFVisible();
    // RepaintObject does nothing for a hidden layer, so it draws none of the objects that are
    // going.
    SetFVisible(false);
    // Count is asked anew each time, because freeing one object may take others out of the list.
    while (Count() > 0) {
        TGraphObject *object = At(Count() - 1);
        if (TVectPicture *picture = GetVectPicture())
            picture->ForgetObject(object, true);
        FObjects->DeleteAt(Count() - 1);
        object->SetLayerField(nullptr);
        delete object;
    }
    SetFVisible(visible);
}

bool TLayer::ContainsObject(const TGraphObject *object) const
{
    if (!object)
        return false;
    // The index may have no answer; then, and inside a full scan, the list is searched.
    if (!TFullScanScope::Active())
        if (const std::optional<bool> held = FObjects->Index().Holds(object))
            return *held;
    return FObjects->IndexOf(object) >= 0;
}

void TLayer::ScaleBy(double fx, double fy)
{
    FPenWidth = RoundReal(FPenWidth * fx);
    FFontSize = RoundReal(FFontSize * fy);
    for (TGraphObject *object : Snapshot())
        object->ScaleBy(fx, fy);
}

void TLayer::MirrorH(qint32 x)
{
    for (TGraphObject *object : Snapshot())
        object->MirrorH(x);
}

void TLayer::MirrorV(qint32 y)
{
    for (TGraphObject *object : Snapshot())
        object->MirrorV(y);
}

TGraphObject *TLayer::FindObjectById(qint32 id) const
{
    if (Count() == 0 || id < 0)
        return nullptr;
    // Relies on the ids running in order, up or down: an id outside the first and last is refused
    // without a search. The ids are widened to 64 bits so that their difference cannot overflow.
    const qint64 first = At(0)->GetId();
    const qint64 last = At(Count() - 1)->GetId();
    if (id < std::min(first, last) || id > std::max(first, last))
        return nullptr;
    // With ids 100, 101, 102 and so on, id 104 is found at once at place 4. The id is still
    // compared, since gaps would put another object there.
    const qint64 at = id - first;
    if (at >= 0 && at < Count() && At(qint32(at))->GetId() == id)
        return At(qint32(at));
    // The ids do not run without gaps: search.
    for (qint32 i = 0; i < Count(); ++i)
        if (At(i)->GetId() == id)
            return At(i);
    return nullptr;
}

TGraphObject *TLayer::FindObjectByIdStr(const QString &text) const
{
    const QString wanted = text.toUpper();
    for (TGraphObject *object : Snapshot())
        if (object->GetIdStr() == wanted)
            return object;
    return nullptr;
}

TGraphObject *TLayer::FindObjectByClass(qint32 code) const
{
    for (TGraphObject *object : Snapshot())
        if (object->GetObjClass() == code)
            return object;
    return nullptr;
}

TGraphObject *TLayer::FindNearestObject(qint32 x, qint32 y, bool locked, qint32 precision,
                                        const TGraphObject *reference) const
{
    // A locked reference allows only locked objects, and none at all when the argument is false.
    // Otherwise the object's lock must equal the argument. The reference itself is never found.
    const bool lockedReference = reference && reference->IsLocked();
    const auto wanted = [&](const TGraphObject *object) {
        if (object == reference)
            return false;
        return lockedReference ? locked && object->IsLocked() : object->IsLocked() == locked;
    };
    TGraphObject *best = nullptr;
    qint32 bestDistance = 0;
    if (TFullScanScope::Active()) {
        for (TGraphObject *object : Snapshot()) {
            if (!wanted(object))
                continue;
            const qint32 distance = object->DistanceTo(x, y);
            if (distance == UndefInt)
                continue;
            // Less or equal, so the later of equally near objects wins.
            if (!best || distance <= bestDistance) {
                best = object;
                bestDistance = distance;
            }
        }
        return best;
    }
    // The walk meets the objects by distance: of equally near ones the later in the list wins.
    qint64 bestPlace = -1;
    FObjects->Index().NearestWalk(x, y, [&](TGraphObject *object, qint64 place, qint64 &bound) {
        if (!wanted(object))
            return;
        const qint32 distance = object->DistanceTo(x, y);
        if (distance == UndefInt)
            return;
        // The walk does not follow list order, so a tie is settled by place: distance 5 at places
        // 2 and 7 gives the one at 7, as in the full scan.
        if (!best || distance < bestDistance || (distance == bestDistance && place > bestPlace)) {
            best = object;
            bestDistance = distance;
            bestPlace = place;
            bound = distance;
        }
    });
    return best;
}

qint32 TLayer::NearestDistance(qint32 x, qint32 y) const
{
    // Returned as it is when no object has a distance.
    qint32 best = 2147483647;
    if (TFullScanScope::Active()) {
        for (qint32 i = 0; i < Count(); ++i)
            if (const qint32 d = At(i)->DistanceTo(x, y); d != UndefInt && d < best)
                best = d;
        return best;
    }
    FObjects->Index().NearestWalk(x, y, [&](TGraphObject *object, qint64, qint64 &bound) {
        if (const qint32 d = object->DistanceTo(x, y); d != UndefInt && d < best) {
            best = d;
            bound = d;
        }
    });
    return best;
}

std::vector<TGraphObject *> TLayer::ObjectsNear(const QRect &area) const
{
    if (!area.isValid())
        return Snapshot();
    return ObjectsNear(area.left(), area.top(), area.right(), area.bottom());
}

std::vector<TGraphObject *> TLayer::ObjectsNear(qint64 left, qint64 top, qint64 right, qint64 bottom) const
{
    if (TFullScanScope::Active())
        return Snapshot();
    // These are candidates: Paint and PaintForPrint still test each one with IntersectsRect.
    return FObjects->Index().Near(left, top, right, bottom);
}

std::vector<TGraphObject *> TLayer::ObjectsNearEither(const qint64 (&a)[4], const qint64 (&b)[4]) const
{
    if (TFullScanScope::Active())
        return Snapshot();
    return FObjects->Index().NearEither(a, b);
}

// The near searches go wrong if an object changes its extent and the index is not told.
void TLayer::ObjectExtentChanged(TGraphObject &object) { FObjects->Index().ExtentChanged(&object); }

void TLayer::Broadcast(void *value)
{
    if (!GetFVisible())
        return;
    for (TGraphObject *object : Snapshot())
        object->HandleBroadcast(value);
}

void TLayer::ScaleByMoveScaleId(const QString &idStr, double fx, double fy)
{
    const QString wanted = idStr.toUpper();
    for (TGraphObject *object : Snapshot()) {
        if (!wanted.isEmpty() && object->GetMoveScaleIdStr() != wanted)
            continue;
        const qint32 options = object->GetMoveScaleOptions();
        const bool scaleX = options & 0x0001, scaleY = options & 0x0002;
        if (scaleX || scaleY)
            object->ScaleBy(scaleX ? fx : 1.0, scaleY ? fy : 1.0);
        // Scaling goes before moving: a direction that scales does not also move, and an undefined
        // factor moves nothing.
        const bool moveX = !scaleX && (options & 0x0400) && fx != UndefReal;
        const bool moveY = !scaleY && (options & 0x0800) && fy != UndefReal;
        if (!moveX && !moveY)
            continue;
        const QRect bounds = object->GetBoundsRecord();
        if (bounds.isNull())
            continue;
        qint32 dx = 0, dy = 0;
        if (moveX) {
            // Moves the centre as scaling would and keeps the size: left 100, right 200, factor
            // 1.2 takes the centre from 150 to 180, so dx is 30.
            const qint32 centre = RoundReal((double(bounds.left()) + bounds.right()) / 2);
            dx = RoundReal(centre * fx) - centre;
        }
        if (moveY) {
            const qint32 centre = RoundReal((double(bounds.top()) + bounds.bottom()) / 2);
            dy = RoundReal(centre * fy) - centre;
        }
        object->MoveBy(dx, dy);
    }
}

void TLayer::AfterLoad()
{
    for (TGraphObject *object : Snapshot())
        object->AfterLoad();
}

void TLayer::ResolveAfterLoad()
{
    for (TGraphObject *object : Snapshot())
        object->ResolveAfterLoad();
}

void TLayer::ClearDataObjects()
{
    for (TGraphObject *object : Snapshot())
        object->ClearDataObject();
}

void TLayer::RepaintObject(TGraphObject *object)
{
    if (!GetFVisible() || !object || !FPicture)
        return;
    for (int i = 0; i < FPicture->ViewCount(); ++i) {
        TDrawView *view = FPicture->View(i);
        if (view && view->IsShowing() && view->PixelSize().width() > 1 && view->PixelSize().height() > 1)
            view->RepaintObject(object);
    }
}

namespace {

// Shifts an object by an offset and stores a state for the lifetime of the guard.
class TShiftedObject {
public:
    // The state is saved before the body changes it. The object is held by reference and must
    // outlive the guard.
    TShiftedObject(TGraphObject &object, const QPoint &offset, qint32 state)
        : FObject(object), FOffset(offset), FState(quint8(object.GetState()))
    {
        FObject.MoveRaw(offset.x(), offset.y());
        FObject.StoreState(quint8(state));
    }
    ~TShiftedObject()
    {
        FObject.MoveRaw(-FOffset.x(), -FOffset.y());
        FObject.StoreState(FState);
    }

private:
    TGraphObject &FObject;
    QPoint FOffset;
    quint8 FState;
};

} // namespace

void TLayer::Paint(TDrawDevice &device, double scale)
{
    if (!GetFVisible() || Count() == 0)
        return;
    TDrawingContext &context = DrawingContext();
    // An inactive layer is painted in mode 9, but only when the current mode is below 2; higher
    // modes stay. The switch puts the old mode back at the end.
    TDrawingSwitch<quint8> mode(&TDrawingContext::ColorMode,
                                !GetFActive() && context.ColorMode < 2 ? quint8(9) : context.ColorMode);
    context.LastPaintedState = -1;
    const QRect clip = context.ClipRect;
    for (TGraphObject *object : ObjectsNear(clip)) {
        const qint32 state = object->GetDrawState();
        if (state == TGraphObject::stHidden || state == TGraphObject::stMoving || !object->IntersectsRect(clip, true))
            continue;
        object->PaintObject(device, -scale);
    }
}

void TLayer::PaintForPrint(TDrawDevice &device, quint8 colourMode)
{
    TDrawingContext &context = DrawingContext();
    TDrawingSwitch<quint8> mode(&TDrawingContext::ColorMode, colourMode);
    TDrawFont font;
    font.Name = GetFontName();
    font.Height = GetFontSize();
    font.Style = GetFontStyle();
    font.Color = GetPenColor();
    SelectDrawFont(device, font, 0);
    SelectDrawPen(device, TDrawPen{GetPenColor(), GetPenWidth(), GetPenStyle()});
    SelectDrawBrush(device, TDrawBrush{GetBrushColor(), GetBrushStyle()});
    context.LastPaintedState = -1;
    const QPoint offset = context.PrintOffset;
    // The objects are tested before they are shifted, so the clip goes back by the offset: offset
    // 100 turns 0..500 into -100..400.
    const QRect clip = context.ClipRect.translated(-offset);
    for (TGraphObject *object : ObjectsNear(clip)) {
        if (!object->GetVisible() || !object->IntersectsRect(clip, true))
            continue;
        // Printed as drawn, not as edited: in the normal state (a selection prints no highlight).
        TShiftedObject shifted(*object, offset, TGraphObject::stNormal);
        TDrawingSwitch<bool> printing(&TDrawingContext::Printing, true);
        object->PaintObject(device, -1);
    }
}

void TLayer::PaintForExport(TDrawDevice &device, bool selectedOnly)
{
    TDrawingContext &context = DrawingContext();
    context.LastPaintedState = -1;
    const QPoint offset = context.ExportOffset;
    // Goes over the whole list: an export uses no clip rectangle here and does not ask for the
    // object's visibility.
    for (qint32 i = 0; i < Count(); ++i) {
        TGraphObject *object = At(i);
        if (object->GetOwnerObject() && object->GetOwnerObject()->GetDrawState() == TGraphObject::stHidden)
            continue;
        if (selectedOnly && !object->GetSelected())
            continue;
        // Stands after the selection test, since it sets the normal state for the time of
        // painting.
        TShiftedObject shifted(*object, offset, TGraphObject::stNormal);
        object->PaintObject(device, -1);
    }
}

bool TLayer::IsEmpty() const { return GetTreatAsAmpty() || Count() == 0; }

std::vector<TGraphObject *> TLayer::Snapshot() const
{
    // The copy lets callers loop while the list changes; it does not keep an object alive that is
    // deleted meanwhile.
    std::vector<TGraphObject *> objects;
    objects.reserve(size_t(Count()));
    for (qint32 i = 0; i < Count(); ++i)
        objects.push_back(At(i));
    return objects;
}

void TLayer::Changed()
{
    for (TGraphObject *object : Snapshot())
        RepaintObject(object);
}

void TLayer::AssignIndex(qint32 &counter)
{
    for (qint32 i = 0; i < Count(); ++i)
        At(i)->AssignIndex(counter);
}

void TLayer::AssignRefNumber(qint32 &counter)
{
    for (qint32 i = 0; i < Count(); ++i)
        At(i)->AssignRefNumber(counter);
}

void TLayer::CopyFieldsTo(TStreamableObject &target)
{
    TCustomLayer::CopyFieldsTo(target);
    auto &t = static_cast<TLayer &>(target);
    // The copy belongs to no picture, and no objects are copied into it.
    t.FPicture = nullptr;
    t.NewObjectList(false);
}
