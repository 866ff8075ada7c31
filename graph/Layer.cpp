/*
 * Keeps the objects of one drawing layer in painting order and owns them, with each object
 * pointing back to its layer. Adding, removing and freeing keep the list and that back reference
 * in step, so changes should go through these methods. Searches, scaling, mirroring and index
 * assignment walk the same list from front to back. Repainting goes through the drawing's windows
 * and does nothing while the layer is hidden or belongs to no drawing.
 */
#include "graph/Layer.h"

#include "graph/DrawingGeometry.h"
#include "graph/GraphError.h"
#include "graph/GraphObject.h"
#include "graph/PictureViews.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"

#include <algorithm>

ZRG_STREAM_CLASS_INHERITED(TLayer, TCustomLayer)

namespace {
constexpr qint64 KOnLayerText = 2571; // the object belongs to a layer already
constexpr qint32 KInitialCapacity = 50;
} // namespace

TLayer::TLayer()
{
    FObjects.reserve(KInitialCapacity);
    FNumber = -1;
    SetStoreGraphObjects(true);
}

TLayer::TLayer(qint32 id) : TLayer() { FId = id; }

TLayer::~TLayer()
{
    // Each object's destructor takes it out of the list.
    while (!FObjects.empty()) {
        // The object leaves the list and loses its layer reference before it is deleted, so its
        // destructor finds no layer to sign off from and the list never holds a freed pointer.
        TGraphObject *object = FObjects.front();
        FObjects.erase(FObjects.begin());
        object->SetLayerField(nullptr);
        delete object;
    }
}

bool TLayer::AddObject(TGraphObject *object)
{
    if (!object)
        return false;
    if (object->GetLayer())
        throw EGraphError(LoadNumberedText(KOnLayerText));
    if (!object->CanJoinLayer(this))
        return false;
    // The object is already in the list when SetLayer runs. Both refusals come earlier, so a
    // refused object leaves the layer unchanged and stays with the caller.
    FObjects.push_back(object);
    object->SetLayer(this);
    return true;
}

void TLayer::RemoveObject(TGraphObject *object, bool)
{
    if (!object)
        return;
    // List and back reference are handled separately, so an object that is not listed does no harm
    // and one bound to another layer keeps that binding. After this call the caller is responsible
    // for freeing the object.
    const auto at = std::find(FObjects.begin(), FObjects.end(), object);
    if (at != FObjects.end())
        FObjects.erase(at);
    if (object->GetLayer() == this)
        object->SetLayerField(nullptr);
}

void TLayer::RemoveEditableObject(TGraphObject *object, bool fromSelection)
{
    if (object && object->CanEdit())
        RemoveObject(object, fromSelection);
}

void TLayer::DeleteObject(TGraphObject *object)
{
    // Objects of other layers are left alone, because this layer may free only what it owns.
    if (!object || !object->CanEdit() || !ContainsObject(object))
        return;
    RemoveObject(object);
    delete object;
}

void TLayer::ClearObjects()
{
    // Ownership passes to whoever still holds the pointers. Without another holder the objects are
    // lost, so use FreeObjects to destroy them.
    for (TGraphObject *object : FObjects)
        object->SetLayerField(nullptr);
    FObjects.clear();
}

void TLayer::FreeObjects()
{
    SetFrozen(false);
    const bool visible = GetFVisible();
    // Hiding the layer makes RepaintObject return at once, so no window paints objects while they
    // are being destroyed. The former visibility is put back at the end.
    SetFVisible(false);
    while (!FObjects.empty()) {
        TGraphObject *object = FObjects.back();
        FObjects.pop_back();
        object->SetLayerField(nullptr);
        delete object;
    }
    SetFVisible(visible);
}

bool TLayer::ContainsObject(const TGraphObject *object) const
{
    return std::find(FObjects.begin(), FObjects.end(), object) != FObjects.end();
}

void TLayer::ScaleBy(double fx, double fy)
{
    FPenWidth = RoundReal(FPenWidth * fx);
    FFontSize = RoundReal(FFontSize * fy);
    for (TGraphObject *object : FObjects)
        object->ScaleBy(fx, fy);
}

void TLayer::MirrorH(qint32 x)
{
    for (TGraphObject *object : FObjects)
        object->MirrorH(x);
}

void TLayer::MirrorV(qint32 y)
{
    for (TGraphObject *object : FObjects)
        object->MirrorV(y);
}

TGraphObject *TLayer::FindObjectById(qint32 id) const
{
    // The 64-bit values keep the subtraction below from overflowing. The range check assumes that
    // the ids at both ends enclose all others: an id outside them is reported as not found without
    // a search.
    if (FObjects.empty() || id < 0)
        return nullptr;
    const qint64 first = FObjects.front()->GetId();
    const qint64 last = FObjects.back()->GetId();
    if (id < std::min(first, last) || id > std::max(first, last))
        return nullptr;
    // With ids 10, 11, 14, id 11 gives index 1 and matches directly. Id 14 gives index 4, which is
    // past the end, so the search finds it.
    const qint64 at = id - first;
    if (at >= 0 && at < Count() && FObjects[size_t(at)]->GetId() == id)
        return FObjects[size_t(at)];
    // The ids do not run without gaps: search.
    const auto found =
        std::find_if(FObjects.begin(), FObjects.end(), [id](const TGraphObject *o) { return o->GetId() == id; });
    return found != FObjects.end() ? *found : nullptr;
}

TGraphObject *TLayer::FindObjectByIdStr(const QString &text) const
{
    // Only the searched text is put in upper case, so an object whose IdStr contains lower-case
    // letters is not found.
    const QString wanted = text.toUpper();
    for (TGraphObject *object : FObjects)
        if (object->GetIdStr() == wanted)
            return object;
    return nullptr;
}

TGraphObject *TLayer::FindObjectByClass(qint32 code) const
{
    for (TGraphObject *object : FObjects)
        if (object->GetObjClass() == code)
            return object;
    return nullptr;
}

TGraphObject *TLayer::FindNearestObject(qint32 x, qint32 y, bool locked, qint32 precision,
                                        const TGraphObject *reference) const
{
    TGraphObject *best = nullptr;
    qint32 bestDistance = 0;
    const bool lockedReference = reference && reference->IsLocked();
    for (TGraphObject *object : FObjects) {
        if (object == reference)
            continue;
        // Normally an object qualifies when its locked state equals the parameter. With a locked
        // reference only locked objects qualify, and only if locked is true; otherwise the result
        // is null.
        if (lockedReference ? !(locked && object->IsLocked()) : object->IsLocked() != locked)
            continue;
        const qint32 distance = object->DistanceTo(x, y);
        if (distance == UndefInt)
            continue;
        // On equal distance the later object wins, which is the one painted on top.
        if (!best || distance <= bestDistance) {
            best = object;
            bestDistance = distance;
        }
    }
    return best;
}

void TLayer::ScaleByMoveScaleId(const QString &idStr, double fx, double fy)
{
    const QString wanted = idStr.toUpper();
    for (TGraphObject *object : FObjects) {
        if (!wanted.isEmpty() && object->GetMoveScaleIdStr() != wanted)
            continue;
        const qint32 options = object->GetMoveScaleOptions();
        // Scaling takes precedence over moving on each axis separately. Options 0x0801 scale along
        // X and move along Y, and the axis that is not scaled gets the factor 1.0.
        const bool scaleX = options & 0x0001, scaleY = options & 0x0002;
        if (scaleX || scaleY)
            object->ScaleBy(scaleX ? fx : 1.0, scaleY ? fy : 1.0);
        const bool moveX = !scaleX && (options & 0x0400) && fx != UndefReal;
        const bool moveY = !scaleY && (options & 0x0800) && fy != UndefReal;
        if (!moveX && !moveY)
            continue;
        // The bounds are read after any scaling, so a move on the other axis starts from the
        // object's present place. An object without bounds has no centre and is not moved.
        const QRect bounds = object->GetBoundsRecord();
        if (bounds.isNull())
            continue;
        qint32 dx = 0, dy = 0;
        if (moveX) {
            // The object keeps its size and only its centre follows the factor. Edges at 100 and
            // 200 give centre 150, and with fx = 1.2 the centre goes to 180, so dx is 30. Adding
            // as double avoids integer overflow.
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

void TLayer::ClearDataObjects()
{
    for (TGraphObject *object : FObjects)
        object->ClearDataObject();
}

void TLayer::RepaintObject(TGraphObject *object)
{
    if (!GetFVisible() || !object || !FPicture)
        return;
    for (int i = 0; i < FPicture->ViewCount(); ++i) {
        TDrawView *view = FPicture->View(i);
        // Windows that are not showing, or are at most one pixel wide or high, are skipped.
        if (view && view->IsShowing() && view->PixelSize().width() > 1 && view->PixelSize().height() > 1)
            view->RepaintObject(object);
    }
}

bool TLayer::IsEmpty() const { return GetTreatAsAmpty() || FObjects.empty(); }

void TLayer::Changed()
{
    for (TGraphObject *object : FObjects)
        RepaintObject(object);
}

void TLayer::AssignIndex(qint32 &counter)
{
    // The counter is passed by reference from object to object, so numbering follows list order
    // and the caller can carry on with the next layer.
    for (TGraphObject *object : FObjects)
        object->AssignIndex(counter);
}

void TLayer::CopyFieldsTo(TStreamableObject &target)
{
    TCustomLayer::CopyFieldsTo(target);
    auto &t = static_cast<TLayer &>(target);
    // The copy must not repaint in the windows of the original's drawing. The objects stay behind
    // too, as each can lie on one layer only.
    t.FPicture = nullptr;
}
