/*
 * Copies drawing objects into layers held here and pastes further copies of them into a drawing. A
 * copy runs from CopySelection or CopyAll through CopyOne and CopyTree to CopyObject, while
 * CopyTree widens Bounds. PasteInto takes the single objects first and then the group trees, so
 * group members are skipped in the first pass and reached through their group in the second.
 * Offset and Mirror change the held copies and both bounds, so they belong between copying and
 * pasting.
 */
#include "graph/document/GraphClipBoard.h"

#include "graph/document/DrawUndoItems.h"
#include "graph/objects/GraphObject.h"
#include "graph/objects/GroupObject.h"
#include "graph/document/Layer.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/document/VectPicture.h"
#include "lib/messages/MessageBoxes.h"
#include "graph/geometry/DrawingGeometry.h"
#include "lib/numbers/NumericFunctions.h"

#include <unordered_map>

namespace {
constexpr quint32 KPastingOption = 0x10;

// Walks over a layer skip these objects; a group member is reached through its group instead, so
// it is not copied twice.
bool IsOwnedByGroupOrParent(const TGraphObject *object) { return object->GetGroup() || object->GetParentLink(); }

// Rounds a coordinate to the nearest grid line counted from zero.
qint32 NearestLine(qint32 value, qint32 zero, qint32 step)
{
    return zero + RoundReal(double(qint64(value) - zero) / step) * step;
}
} // namespace

std::function<void(TGraphObject *, TGraphObject *)> &TGraphClipBoard::CopyHook()
{
    static std::function<void(TGraphObject *, TGraphObject *)> hook;
    return hook;
}

TGraphClipBoard::TGraphClipBoard() : FGroupLayer(std::make_unique<TLayer>())
{
    FGroupLayer->SetName(QStringLiteral("G"));
    FGroupLayer->SetPenColor(DrawingContext().GroupFrameColor);
    FLayers.reserve(10);
}

TGraphClipBoard::~TGraphClipBoard()
{
    // Groups first: their members lie in the other layers.
    FGroupLayer->FreeObjects();
    for (auto &layer : FLayers)
        layer->FreeObjects();
}

TLayer &TGraphClipBoard::LayerNamed(const TLayer &source)
{
    // The name alone is the key: a second source layer of the same name shares the held one, with
    // the settings of the first.
    for (auto &layer : FLayers)
        if (layer->GetName() == source.GetName())
            return *layer;
    auto layer = std::make_unique<TLayer>();
    CopyLayerSettings(source, *layer);
    layer->SetId(source.GetId());
    layer->SetFrozen(false);
    FLayers.push_back(std::move(layer));
    return *FLayers.back();
}

TGraphObject *TGraphClipBoard::CopyObject(TGraphObject *object, TLayer &into)
{
    std::unique_ptr<TGraphObject> copy(static_cast<TGraphObject *>(object->MakeCopy()));
    // The copy starts in the normal state and without options, whatever the source had, so no
    // selection or pasting mark travels with it.
    copy->StoreState(TGraphObject::stNormal);
    copy->SetObjOptions(0);
    TGraphObject *raw = copy.release();
    into.AddObject(raw);
    if (CopyHook())
        CopyHook()(object, raw);
    return raw;
}

TGraphObject *TGraphClipBoard::CopyTree(TGraphObject *object)
{
    if (!object->GivesCopy())
        return nullptr;
    if (auto *group = dynamic_cast<TGroupObject *>(object)) {
        auto *copy = static_cast<TGroupObject *>(CopyObject(group, *FGroupLayer));
        for (TGraphObject *member : group->Members())
            if (TGraphObject *memberCopy = CopyTree(member))
                copy->AddMember(memberCopy);
        return copy;
    }
    const auto *source = dynamic_cast<const TLayer *>(object->GetLayer());
    if (!source)
        return nullptr;
    TGraphObject *copy = CopyObject(object, LayerNamed(*source));
    // Only single objects widen the bounds; a group adds its extent through its members.
    copy->AddToUpdateRegion(Bounds);
    return copy;
}

void TGraphClipBoard::CopyOne(TGraphObject *object)
{
    // Owned objects come with their owners.
    if (object->GetOwnerObject() && !object->IsOwnedLabel() && object->GetOwnerObject() != object)
        return;
    CopyTree(object);
}

void TGraphClipBoard::CopySelection(TVectPicture &picture, qint32 snapStep)
{
    // Only the bounds start anew: copies already held stay, and this call adds to them.
    Bounds.Clear();
    for (TGraphObject *object : std::vector<TGraphObject *>(picture.Selection()))
        if (!IsOwnedByGroupOrParent(object) && object->CanDelete())
            CopyOne(object);
    if (Bounds.IsEmpty())
        return;
    ExactBounds = Bounds;
    if (snapStep < 2)
        return;
    // Outward to the grid: a nearest line inside the extent moves one step out.
    const qint32 zx = picture.GetZeroX(), zy = picture.GetZeroY();
    // Zero 0, step 10: left 47 rounds to 50, which lies inside, so it becomes 40; right 42 rounds
    // to 40 and becomes 50. An edge already on a line stays.
    qint32 left = NearestLine(Bounds.Left, zx, snapStep), top = NearestLine(Bounds.Top, zy, snapStep);
    qint32 right = NearestLine(Bounds.Right, zx, snapStep), bottom = NearestLine(Bounds.Bottom, zy, snapStep);
    if (left > Bounds.Left)
        left -= snapStep;
    if (top > Bounds.Top)
        top -= snapStep;
    if (right < Bounds.Right)
        right += snapStep;
    if (bottom < Bounds.Bottom)
        bottom += snapStep;
    Bounds.Left = left;
    Bounds.Top = top;
    Bounds.Right = right;
    Bounds.Bottom = bottom;
}

void TGraphClipBoard::CopyAll(TVectPicture &picture)
{
    // Unlike CopySelection this asks no CanDelete and leaves the bounds unwidened, so both bounds
    // are equal afterwards.
    Bounds.Clear();
    for (qint32 l = 0; l < picture.LayerCount(); ++l)
        for (TGraphObject *object : picture.Layer(l)->Snapshot())
            if (!IsOwnedByGroupOrParent(object))
                CopyOne(object);
    for (TGraphObject *object : picture.GroupLayer()->Snapshot())
        if (!IsOwnedByGroupOrParent(object))
            CopyOne(object);
    ExactBounds = Bounds;
}

void TGraphClipBoard::Offset(qint32 dx, qint32 dy)
{
    for (auto &layer : FLayers)
        for (TGraphObject *object : layer->Snapshot())
            object->MoveBy(dx, dy);
    for (TGraphObject *object : FGroupLayer->Snapshot())
        object->MoveBy(dx, dy);
    for (TUpdateRegion *region : {&Bounds, &ExactBounds})
        if (!region->IsEmpty()) {
            region->Left += dx;
            region->Right += dx;
            region->Top += dy;
            region->Bottom += dy;
        }
}

void TGraphClipBoard::PasteInto(TVectPicture &picture, bool addToLast, bool noUndo, bool keepStates,
                                std::vector<TGraphObject *> *pasted)
{
    if (!FLayers.empty())
        picture.DeselectAll(nullptr, false);
    // The undo step is opened before the first copy is made; it stays null without undo, and
    // pasteOne then records nothing.
    TDrawUndoItem *step = nullptr;
    if (!noUndo && picture.CanRecordUndo()) {
        auto paste = picture.CreateUndoPaste();
        step = addToLast ? picture.Undo()->AddToLast(std::move(paste)) : picture.Undo()->Add(std::move(paste));
    }
    // Must be paired with EndMulSelect, which is why the catch block further down calls it before
    // throwing on.
    picture.BeginMulSelect();
    bool refused = false;
    std::unordered_map<const TGraphObject *, TGraphObject *> copies;
    const auto pasteOne = [&](TGraphObject *source, TLayer &target) -> TGraphObject * {
        // The source carries the pasting option while it is copied and hooked; the catch block and
        // the normal path both take it off, since the source stays in the clipboard for the next
        // paste.
        source->SetObjOptions(source->GetObjOptions() | KPastingOption);
        const bool suppress = picture.SuppressRefresh;
        picture.SuppressRefresh = true;
        TGraphObject *copy = nullptr;
        try {
            std::unique_ptr<TGraphObject> made(static_cast<TGraphObject *>(source->MakeCopy()));
            made->StoreState(TGraphObject::stNormal);
            made->SetObjOptions(0);
            copy = made.release();
            target.AddObject(copy);
            if (CopyHook())
                CopyHook()(source, copy);
        } catch (...) {
            source->SetObjOptions(source->GetObjOptions() & ~KPastingOption);
            picture.SuppressRefresh = suppress;
            throw;
        }
        source->SetObjOptions(source->GetObjOptions() & ~KPastingOption);
        if (step)
            step->AddObject(copy);
        copy->MoveRaw(PasteOffsetX, PasteOffsetY);
        // Called after the move, so the copy is already at its final place.
        copy->AfterInsert();
        if (keepStates)
            copy->StoreState(TGraphObject::stNormal);
        else
            copy->Select();
        if (pasted)
            pasted->push_back(copy);
        copies.emplace(source, copy);
        picture.SuppressRefresh = suppress;
        return copy;
    };
    const auto targetLayer = [&](const TLayer &source) -> TLayer * {
        if (TLayer *found = picture.FindLayerByName(source.GetName()))
            return found;
        auto *made = new TLayer();
        CopyLayerSettings(source, *made);
        made->SetId(source.GetId() < 0 ? TCustomLayer::KNewLayerId : source.GetId());
        made->SetFrozen(false);
        picture.AddLayer(made);
        return made;
    };
    try {
        for (auto &layer : FLayers) {
            layer->SetFrozen(false);
            TLayer *existing = picture.FindLayerByName(layer->GetName());
            if (existing && existing->GetFrozen()) {
                if (layer->Count() > 0)
                    ErrorBoxFmt(KFrozenText, {layer->GetName()});
                continue;
            }
            for (TGraphObject *object : layer->Snapshot()) {
                if (IsOwnedByGroupOrParent(object))
                    continue;
                // Refusals are only noted here, so that one message at the end covers them all.
                if (!picture.AcceptsObject(*object)) {
                    refused = true;
                    continue;
                }
                pasteOne(object, *targetLayer(*layer));
            }
        }
        // Groups with their members, the members into the layers of their names.
        std::function<TGraphObject *(TGraphObject *)> pasteTree = [&](TGraphObject *source) -> TGraphObject * {
            // Members are pasted before their group, because only then is it known whether one of
            // them got through. If all fall out, the group is not pasted; a group that was empty
            // already is.
            if (auto *group = dynamic_cast<TGroupObject *>(source)) {
                std::vector<TGraphObject *> members;
                for (TGraphObject *member : group->Members())
                    if (TGraphObject *copy = pasteTree(member))
                        members.push_back(copy);
                if (members.empty() && !group->Members().empty())
                    return nullptr;
                auto *copy = static_cast<TGroupObject *>(pasteOne(group, *picture.GroupLayer()));
                for (TGraphObject *member : members) {
                    // Unless keepStates is set, pasteOne selected the member; only the group is to
                    // stay selected.
                    member->Deselect();
                    copy->AddMember(member);
                }
                return copy;
            }
            const auto *layer = dynamic_cast<const TLayer *>(source->GetLayer());
            TLayer *target = layer ? targetLayer(*layer) : nullptr;
            return target && !target->GetFrozen() ? pasteOne(source, *target) : nullptr;
        };
        for (TGraphObject *object : FGroupLayer->Snapshot())
            if (!object->GetGroup())
                pasteTree(object);
    } catch (...) {
        if (refused)
            ErrorBox(KRefusedText);
        picture.EndMulSelect();
        throw;
    }
    if (refused)
        ErrorBox(KRefusedText);
    picture.EndMulSelect();
}

bool TGraphClipBoard::Mirror(qint32 side, qint32 zero, qint32 snap)
{
    if (ExactBounds.IsEmpty())
        return false;
    // Sides: 0 left, 1 right, 2 up, 3 down. The low sides 0 and 2 mirror about the smaller edge,
    // the others about the larger one.
    const bool horizontal = side < 2;
    const bool low = side == 0 || side == 2;
    const qint32 a = horizontal ? ExactBounds.Left : ExactBounds.Top;
    const qint32 b = horizontal ? ExactBounds.Right : ExactBounds.Bottom;
    // Tests where the far edge would land, in 64 bits. From a = -10000 and b = 0 mirroring left
    // would reach -20000, beyond the limit of -16000, so nothing is changed.
    const bool outside = low ? 2 * qint64(a) - b <= -16000 : 2 * qint64(b) - a >= 16000;
    if (outside) {
        ErrorBox(KMirrorOutsideText);
        return false;
    }
    const qint32 edge = low ? a : b;
    // An extent without width would fall onto itself, so its axis moves 10 units out: at 100,
    // mirrored to the left, it becomes 90.
    qint32 axis = a == b ? (low ? edge - 10 : edge + 10) : edge;
    qint32 shift = 0;
    if (snap >= 2) {
        axis = NearestLine(axis, zero, snap);
        // Rounding may put the axis inside the extent. Low edge 110, zero 0, step 40: the axis
        // becomes 120 and the edge lands at 130, over the original; the shift by -40 brings it to
        // 90.
        if (low && axis > edge)
            shift = -snap;
        if (!low && axis < edge)
            shift = snap;
    }
    const auto mirror = [horizontal, axis](TLayer &layer) {
        if (horizontal)
            layer.MirrorH(axis);
        else
            layer.MirrorV(axis);
    };
    for (auto &layer : FLayers)
        mirror(*layer);
    mirror(*FGroupLayer);
    for (TUpdateRegion *region : {&Bounds, &ExactBounds}) {
        if (region->IsEmpty())
            continue;
        qint32 &lo = horizontal ? region->Left : region->Top;
        qint32 &hi = horizontal ? region->Right : region->Bottom;
        // Each region moves by its own size, to the side mirrored to; the size itself does not
        // change.
        const qint32 size = hi - lo;
        lo += low ? -size : size;
        hi += low ? -size : size;
    }
    if (shift != 0)
        Offset(horizontal ? shift : 0, horizontal ? 0 : shift);
    return true;
}

bool TGraphClipBoard::MirrorLeft(qint32 zero, qint32 snap) { return Mirror(0, zero, snap); }
bool TGraphClipBoard::MirrorRight(qint32 zero, qint32 snap) { return Mirror(1, zero, snap); }
bool TGraphClipBoard::MirrorUp(qint32 zero, qint32 snap) { return Mirror(2, zero, snap); }
bool TGraphClipBoard::MirrorDown(qint32 zero, qint32 snap) { return Mirror(3, zero, snap); }
