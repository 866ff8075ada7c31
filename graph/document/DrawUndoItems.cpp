/*
 * Implements the undo steps of a drawing, from moves and groups to deletions, cell edits and
 * compounds. A step is reversed by calling CreateInverse and then Execute, in that order, because
 * many inverses read state that Execute changes or are filled while it runs. Pasting and deleting
 * are each other's inverses, and so are grouping and dissolving. Steps hold plain pointers to live
 * objects, so Forget has to reach them before an object goes away. The delete and ungroup steps
 * also own objects that are off the drawing and free them in their destructors.
 */
#include "graph/document/DrawUndoItems.h"

#include "controls/VisualServices.h"
#include "graph/objects/GraphObject.h"
#include "graph/objects/GroupObject.h"
#include "graph/document/Layer.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/text/NumberedTexts.h"
#include "platform/WaitCursor.h"

#include <algorithm>
#include <tuple>
#include <map>
#include <optional>

namespace {

constexpr qint64 KMoveText = 2669, KGroupText = 2670, KUngroupText = 2671, KMovePointText = 2672,
                 KDeleteText = 2673, KPasteText = 2674, KSynchroText = 2675, KCellText = 3468,
                 KUndoProgressText = 3433, KMoveProgressText = 2562;

// An object on no layer counts as not frozen.
bool OnFrozenLayer(const TGraphObject *object) { return object->GetLayer() && object->GetLayer()->GetFrozen(); }

// The progress window of a long step, closed on every exit.
class TUndoProgress {
public:
    // With shown false every method does nothing, so callers need no tests of their own.
    TUndoProgress(bool shown, qint64 text) : FShown(shown)
    {
        if (FShown) {
            FWait.emplace();
            ProgressSetMessage(qint32(text));
        }
    }
    ~TUndoProgress()
    {
        if (FShown) {
            ProgressSetPercent(100);
            ProgressClose();
        }
    }
    void Percent(double value)
    {
        // Passes on only steps of more than half a point: after 10, a value of 10.4 is dropped and
        // 10.6 goes through. A falling value is dropped too, so the bar never runs backwards.
        if (FShown && value > FLast + 0.5) {
            FLast = value;
            ProgressSetPercent(value);
        }
    }

private:
    bool FShown;
    double FLast = 0;
    // Held as an optional so that the wait cursor exists only with the window. As a member it is
    // released after the destructor's body, that is, after the window has closed.
    std::optional<TWaitCursor> FWait;
};

// Selection changes reported as one.
class TMulSelect {
public:
    TMulSelect(TVectPicture &document, bool open) : FDocument(document), FOpen(open)
    {
        // The matching EndMulSelect comes from the destructor, so an early exit or exception
        // cannot leave the selection change open.
        if (FOpen)
            FDocument.BeginMulSelect();
    }
    ~TMulSelect()
    {
        if (FOpen)
            FDocument.EndMulSelect();
    }

private:
    TVectPicture &FDocument;
    bool FOpen;
};

void ReselectSingle(TVectPicture &document)
{
    if (document.Selection().size() == 1)
        document.Selection().front()->SelectAndRepaint();
}

} // namespace

// ------------------------------------------------------------------ references

const TObjectMap<size_t> &TUndoObjectRefs::Index() const
{
    // The index is built on the first look-up and then kept up by Append and Forget, so a list
    // that is only filled and walked never pays for it. It maps an object to its position in
    // FList, which stays right because Forget blanks a slot and does not close the gap.
    if (!FIndexed) {
        FIndex.clear();
        FIndex.reserve(size_t(FCount));
        for (size_t i = 0; i < FList.size(); ++i)
            if (FList[i])
                FIndex.insert(FList[i], i);
        FIndexed = true;
    }
    return FIndex;
}

void TUndoObjectRefs::Append(TGraphObject *object)
{
    // The size before push_back is the position the object is about to get, so this must come
    // first.
    if (FIndexed)
        FIndex.insert(object, FList.size());
    FList.push_back(object);
    ++FCount;
}

bool TUndoObjectRefs::Add(TGraphObject *object)
{
    // The result tells whether the object was appended; null and an object already held are
    // refused.
    if (!object || Contains(object))
        return false;
    Append(object);
    return true;
}

void TUndoObjectRefs::AddDistinct(const std::vector<TGraphObject *> &objects)
{
    // Without a look-up made yet, the hash stays unbuilt.
    for (TGraphObject *object : objects)
        if (object)
            Append(object);
}

void TUndoObjectRefs::Forget(const TGraphObject *object)
{
    if (!object)
        return;
    const size_t *at = Index().find(object);
    if (!at)
        return;
    // Blanked, not erased: forgetting the second of three objects leaves the third at position 2,
    // as the index has it, while FCount drops to 2.
    FList[*at] = nullptr;
    FIndex.erase(object);
    --FCount;
}

std::vector<TGraphObject *> TUndoObjectRefs::Objects() const
{
    std::vector<TGraphObject *> objects;
    objects.reserve(size_t(FCount));
    for (TGraphObject *object : FList)
        if (object)
            objects.push_back(object);
    return objects;
}

void TUndoObjectRefs::Clear()
{
    FList.clear();
    FIndex.clear();
    FIndexed = false;
    FCount = 0;
}

// A negative count would turn into a huge size_t and make reserve throw.
void TUndoObjectRefs::Reserve(qint32 count) { FList.reserve(size_t(std::max(0, count))); }

// ------------------------------------------------------------------ partner link

QString TUndoSynchroObject::GetCaption() const { return LoadNumberedText(KSynchroText); }

std::unique_ptr<TDrawUndoItem> TUndoSynchroObject::CreateInverse(TVectPicture &)
{
    // The same pair serves both directions, since Execute chooses between parting and joining by
    // fromUndoStack.
    return std::make_unique<TUndoSynchroObject>(First, Second);
}

void TUndoSynchroObject::Execute(bool fromUndoStack, TVectPicture &document)
{
    document.DeselectAll(nullptr, false);
    // Parting handles each end by itself, as one of them may have been forgotten; joining needs
    // both.
    if (fromUndoStack) {
        if (First)
            First->SetSynchroObject(nullptr);
        if (Second)
            Second->SetSynchroObject(nullptr);
    } else if (First && Second) {
        First->SetSynchroObject(Second);
    }
}

void TUndoSynchroObject::Forget(const TGraphObject *object)
{
    // Both ends are tested separately, so one object held in both places is cleared from both.
    if (First == object)
        First = nullptr;
    if (Second == object)
        Second = nullptr;
}

// ------------------------------------------------------------------ move

QString TUndoMove::GetCaption() const { return LoadNumberedText(KMoveText); }

std::unique_ptr<TDrawUndoItem> TUndoMove::CreateInverse(TVectPicture &)
{
    auto inverse = std::make_unique<TUndoMove>();
    inverse->Objects.AddDistinct(Objects.Objects());
    // Only the offset is turned round: a move by (5, -3) is reversed by (-5, 3).
    inverse->DX = -DX;
    inverse->DY = -DY;
    return inverse;
}

void TUndoMove::Execute(bool, TVectPicture &document)
{
    document.DeselectAll(nullptr, false);
    const std::vector<TGraphObject *> objects = Objects.Objects();
    // Four passes go over the objects, and a tenth is kept in reserve so that the passes end near
    // 91 percent. 25 objects give 110 and show no window; 26 give 114 and do.
    const qint64 total = RoundReal(4 * double(objects.size()) * 1.1);
    TUndoProgress progress(total > 110, KUndoProgressText);
    qint64 done = 0;
    const auto step = [&] { progress.Percent(total > 0 ? double(++done) / double(total) * 100 : 0); };
    TUpdateRegion before(true), after;
    {
        // The block closes the joint selection change before ReselectSingle runs.
        TMulSelect change(document, true);
        for (TGraphObject *object : objects) {
            step();
            // A frozen object is not selected, so the later passes, which start from the
            // selection, leave it where it is.
            if (OnFrozenLayer(object))
                continue;
            object->Select();
            object->AddToUpdateRegion(before);
        }
        // A copy, so that the finishing pass visits the same objects as the BeginMove pass even if
        // the selection changes in between.
        const std::vector<TGraphObject *> selected = document.Selection();
        for (TGraphObject *object : selected) {
            step();
            object->BeginMove();
        }
        // What is shifted is the document's moving list and not the selection, so the two may
        // differ. The loop runs over a copy because MoveBy could alter the list.
        for (TGraphObject *object : std::vector<TGraphObject *>(document.Moving())) {
            step();
            object->MoveBy(DX, DY);
        }
        for (TGraphObject *object : selected) {
            step();
            object->MoveFinished();
            object->AddToUpdateRegion(after);
        }
        document.ClearMoving();
        progress.Percent(95);
        // The area before the move has to be redrawn as well as the one after it, or the old
        // picture would remain on the screen.
        before.InvalidatePicture(&document);
        after.InvalidatePicture(&document);
    }
    ReselectSingle(document);
}

void TUndoMove::RecordSelection(TVectPicture &document)
{
    const std::vector<TGraphObject *> &selected = document.Selection();
    TUndoProgress progress(selected.size() >= 21, KMoveProgressText);
    // The selection holds each object once.
    std::vector<TGraphObject *> moved;
    moved.reserve(selected.size());
    for (size_t i = 0; i < selected.size(); ++i) {
        if (!OnFrozenLayer(selected[i]))
            moved.push_back(selected[i]);
        progress.Percent(RoundReal(double(i) / double(selected.size()) * 100));
    }
    Objects.AddDistinct(moved);
}

// ------------------------------------------------------------------ groups

QString TUndoGroup::GetCaption() const { return LoadNumberedText(KGroupText); }

QString TUndoGroup::GetReverseCaption() const { return LoadNumberedText(KUngroupText); }

std::unique_ptr<TDrawUndoItem> TUndoGroup::CreateInverse(TVectPicture &document)
{
    auto inverse = std::make_unique<TUndoUnGroup>(document, false);
    // AddGroup notes the members and the place in the layer, so this must run while the group is
    // still whole.
    if (Group)
        inverse->AddGroup(Group);
    return inverse;
}

bool TUndoGroup::RefersTo(const TGraphObject *object) const { return object && object == Group; }

void TUndoGroup::Execute(bool, TVectPicture &document)
{
    document.DeselectAll(nullptr, false);
    // A group on no layer is already dissolved, or was never placed, and there is nothing to undo.
    if (!Group || !Group->GetLayer())
        return;
    // DissolveSelectedGroups works on the selection, which was emptied above so that it holds this
    // group and no other.
    Group->Select();
    document.DissolveSelectedGroups(false);
}

void TUndoGroup::Forget(const TGraphObject *object)
{
    if (object == Group)
        Group = nullptr;
}

TUndoUnGroup::TUndoUnGroup(TVectPicture &document, bool fromSelection) : FDocument(&document)
{
    if (!fromSelection)
        return;
    // Takes outermost groups only; a group inside another is left out.
    for (TGraphObject *object : document.Selection())
        if (auto *group = dynamic_cast<TGroupObject *>(object); group && !group->GetGroup())
            AddGroup(group);
}

// Ownership is read from the layer: a group that lies on one belongs to the drawing and is left
// alone.
TUndoUnGroup::~TUndoUnGroup()
{
    // A dissolved group that lies on no layer belongs to the step.
    for (TUndoGroupEntry &entry : Groups)
        if (entry.Group && !entry.Group->GetLayer()) {
            TGroupObject *group = entry.Group;
            // Cleared before the document is told and the group deleted, so no entry points at a
            // dead group.
            entry.Group = nullptr;
            if (FDocument)
                FDocument->ObjectFreed(group);
            delete group;
        }
}

QString TUndoUnGroup::GetCaption() const { return LoadNumberedText(KUngroupText); }

QString TUndoUnGroup::GetReverseCaption() const { return LoadNumberedText(KGroupText); }

void TUndoUnGroup::AddGroup(TGroupObject *group)
{
    if (!group)
        return;
    TUndoGroupEntry entry;
    entry.Group = group;
    // The members are noted here because the group loses them when it is dissolved; Execute puts
    // them back from this list.
    entry.Members = group->Members();
    if (auto *layer = dynamic_cast<TLayer *>(group->GetLayer()))
        entry.Index = layer->IndexOfObject(group);
    Groups.push_back(std::move(entry));
}

std::unique_ptr<TDrawUndoItem> TUndoUnGroup::CreateInverse(TVectPicture &)
{
    // The inverse needs only the groups themselves. It has to be made before Execute, which
    // empties Groups.
    auto inverse = std::make_unique<TUndoMultyGroup>();
    for (const TUndoGroupEntry &entry : Groups)
        if (entry.Group)
            inverse->Groups.push_back(entry.Group);
    return inverse;
}

bool TUndoUnGroup::RefersTo(const TGraphObject *object) const
{
    // Members count as well as groups, since the compound step passes Forget on only to items that
    // refer to the object.
    return object && std::any_of(Groups.begin(), Groups.end(), [object](const TUndoGroupEntry &e) {
               return e.Group == object || std::find(e.Members.begin(), e.Members.end(), object) != e.Members.end();
           });
}

void TUndoUnGroup::Execute(bool, TVectPicture &document)
{
    document.DeselectAll(nullptr, false);
    FDocument = &document;
    // Groups go back to their places in layer "G" in the order they left it.
    std::vector<TUndoGroupEntry> entries = std::move(Groups);
    Groups.clear();
    std::vector<TUndoGroupEntry *> order;
    for (TUndoGroupEntry &entry : entries)
        order.push_back(&entry);
    // Lowest place first, so that each recorded place is valid when its turn comes. Groups A and B
    // recorded at 0 and 1 in front of x come back as A, B, x; inserting B first would give A, x,
    // B. Equal places keep their recorded order.
    std::stable_sort(order.begin(), order.end(), [](const TUndoGroupEntry *a, const TUndoGroupEntry *b) { return a->Index < b->Index; });
    for (TUndoGroupEntry *entry : order) {
        TGroupObject *group = entry->Group;
        if (!group)
            continue;
        for (TGraphObject *member : entry->Members)
            if (member) {
                group->AddMember(member);
                member->Select();
            }
        // A group that still lies on a layer only gets its members back; inserting it again would
        // list it twice.
        if (!group->GetLayer())
            document.GroupLayer()->InsertObject(group, entry->Index);
    }
}

void TUndoUnGroup::Forget(const TGraphObject *object)
{
    for (TUndoGroupEntry &entry : Groups) {
        if (entry.Group == object)
            entry.Group = nullptr;
        entry.Members.erase(std::remove(entry.Members.begin(), entry.Members.end(), object), entry.Members.end());
    }
}

QString TUndoMultyGroup::GetReverseCaption() const { return LoadNumberedText(KUngroupText); }

std::unique_ptr<TDrawUndoItem> TUndoMultyGroup::CreateInverse(TVectPicture &document)
{
    auto inverse = std::make_unique<TUndoUnGroup>(document, false);
    // Each group is noted with its members and place, so this has to happen before Execute
    // dissolves them.
    for (TGroupObject *group : Groups)
        if (group)
            inverse->AddGroup(group);
    return inverse;
}

bool TUndoMultyGroup::RefersTo(const TGraphObject *object) const
{
    return object && std::find(Groups.begin(), Groups.end(), object) != Groups.end();
}

void TUndoMultyGroup::Execute(bool, TVectPicture &document)
{
    document.DeselectAll(nullptr, false);
    // All groups are selected first and then dissolved by a single call; those on no layer are
    // passed over.
    for (TGroupObject *group : Groups)
        if (group && group->GetLayer())
            group->Select();
    Groups.clear();
    document.DissolveSelectedGroups(false);
}

void TUndoMultyGroup::Forget(const TGraphObject *object)
{
    Groups.erase(std::remove(Groups.begin(), Groups.end(), object), Groups.end());
}

// ------------------------------------------------------------------ paste and delete

QString TDrawUndoPaste::GetCaption() const { return LoadNumberedText(KPasteText); }

QString TDrawUndoPaste::GetReverseCaption() const { return LoadNumberedText(KDeleteText); }

std::unique_ptr<TDrawUndoItem> TDrawUndoPaste::CreateInverse(TVectPicture &document)
{
    // The inverse starts empty, with room for the objects, and is published through
    // CurrentUndoItem ahead of the deletion in Execute. Whoever runs the pair has to reset that
    // pointer afterwards, as the compound step does.
    std::unique_ptr<TUndoDelete> inverse = document.CreateUndoDelete(Objects.Count());
    CurrentUndoItem() = inverse.get();
    return inverse;
}

void TDrawUndoPaste::Execute(bool, TVectPicture &document)
{
    document.DeselectAll(nullptr, false);
    const std::vector<TGraphObject *> objects = Objects.Objects();
    {
        // One object needs no joint report. The block ends before DeleteSelection, so the
        // selection is reported while its objects still exist.
        TMulSelect change(document, objects.size() > 1);
        for (TGraphObject *object : objects)
            if (object->GetLayer())
                object->Select();
    }
    document.DeleteSelection();
}

TUndoDelete::TUndoDelete(TVectPicture *document, qint32 capacity) : FDocument(document)
{
    FEntries.reserve(size_t(std::max(0, capacity)));
}

bool TUndoDelete::Holds(const TGraphObject *object) const
{
    // The flag settles most misses without a look-up. It says only that some delete step has the
    // object, so the index of this step decides the rest.
    if (!object || !object->InEditList(TGraphObject::elDeleteStep))
        return false;
    if (!FIndexed) {
        FIndex.clear();
        FIndex.reserve(FEntries.size());
        for (size_t i = 0; i < FEntries.size(); ++i)
            FIndex.insert(FEntries[i].Object, i);
        FIndexed = true;
    }
    return FIndex.contains(object);
}

TUndoDelete::~TUndoDelete()
{
    // Every step forgets the objects first; the owner goes before its children, which were taken
    // before it.
    std::vector<TEntry> entries;
    // The list is emptied before the document hears of any object, so a Forget that comes back to
    // this step finds nothing and cannot disturb the loops.
    entries.swap(FEntries);
    FIndex.clear();
    FIndexed = false;
    // Every object is announced before the first is deleted, so whatever the document does in
    // response still meets live objects.
    if (FDocument)
        for (const TEntry &entry : entries)
            FDocument->ObjectFreed(entry.Object);
    for (auto at = entries.rbegin(); at != entries.rend(); ++at) {
        at->Object->SetLayerField(nullptr);
        delete at->Object;
    }
}

QString TUndoDelete::GetCaption() const { return LoadNumberedText(KDeleteText); }

QString TUndoDelete::GetReverseCaption() const { return LoadNumberedText(KPasteText); }

std::vector<TGraphObject *> TUndoDelete::Objects() const
{
    std::vector<TGraphObject *> objects;
    objects.reserve(FEntries.size());
    for (const TEntry &entry : FEntries)
        objects.push_back(entry.Object);
    return objects;
}

void TUndoDelete::TakeChildren(TGraphObject *object)
{
    // Children are walked by place, and a place may be null. Owned labels are passed over and stay
    // with their owner.
    for (qint32 i = 0; i < object->GetChildCount(); ++i) {
        TGraphObject *child = object->GetChild(i);
        if (!child || child->IsOwnedLabel() || Holds(child))
            continue;
        if (child->GetBaseObjClass() == TGraphObject::KConnectorClass) {
            // Connectors are made again by the pending connections.
            object->ClearChildPlace(child);
            if (FDocument)
                FDocument->ObjectFreed(child);
            delete child;
            continue;
        }
        if (auto *layer = dynamic_cast<TLayer *>(child->GetLayer()); layer && !layer->GetFrozen()) {
            // A batch of its own, taken after the running one.
            const qint32 running = FBatch;
            // The running batch number is put back afterwards, so the owner and its remaining
            // children are not filed under this child's batch.
            BeginBatch();
            // Must be read before the removal. It counts only the objects still on the layer at
            // this moment, which is why the batch is stored with it.
            const qint32 index = layer->IndexOfObject(child);
            layer->RemoveObject(child, true);
            AddDetached(child, layer, index);
            FBatch = running;
        }
    }
}

void TUndoDelete::AddObject(TGraphObject *object)
{
    if (!object || Holds(object) || OnFrozenLayer(object))
        return;
    // A member of a group that this step does not hold is refused: members go only together with
    // their group.
    if (object->GetGroup() && !Holds(object->GetGroup()))
        return;
    auto *layer = dynamic_cast<TLayer *>(object->GetLayer());
    BeginBatch();
    // -1 marks an object without a layer; Execute then releases it without inserting it anywhere.
    const qint32 index = layer ? layer->IndexOfObject(object) : -1;
    if (layer)
        layer->RemoveObject(object, true);
    AddDetached(object, layer, index);
    // The group must be in the step before its members, because AddMembers skips a member whose
    // group the step does not hold.
    if (auto *group = dynamic_cast<TGroupObject *>(object))
        AddMembers(*group);
}

void TUndoDelete::AddMembers(TGroupObject &group)
{
    // Plain members leave their layers in one pass each (a search of the list for every member
    // would cost the list's length each); groups among them take their own members along.
    std::vector<TGraphObject *> marked, groups;
    std::vector<TLayer *> layers;
    // Runs over a copy, as the calls made for the members could change the group's own list.
    for (TGraphObject *member : std::vector<TGraphObject *>(group.Members())) {
        if (!member || Holds(member) || OnFrozenLayer(member) || member->InEditList(TGraphObject::elTaking))
            continue;
        if (member->GetGroup() && !Holds(member->GetGroup()))
            continue;
        auto *layer = dynamic_cast<TLayer *>(member->GetLayer());
        // Nested groups and members without a layer cannot join the common pass and go through
        // AddObject one by one at the end.
        if (dynamic_cast<TGroupObject *>(member) || !layer) {
            groups.push_back(member);
            continue;
        }
        // The mark tells the layer which objects to hand over, and also keeps a member listed
        // twice from being taken twice.
        member->SetInEditList(TGraphObject::elTaking, true);
        marked.push_back(member);
        if (std::find(layers.begin(), layers.end(), layer) == layers.end())
            layers.push_back(layer);
    }
    if (!marked.empty()) {
        // Every layer lets go first: children taken along come after the pass in their own batches.
        std::vector<std::tuple<TGraphObject *, TLayer *, qint32>> taken;
        for (TLayer *layer : layers)
            for (const auto &[member, index] : layer->TakeMarkedObjects(TGraphObject::elTaking))
                taken.emplace_back(member, layer, index);
        // One batch covers the plain members of all layers, since their places were all read in
        // the same pass.
        BeginBatch();
        const qint32 running = FBatch;
        for (const auto &[member, layer, index] : taken) {
            // The single path calls RemoveObject; here the layer has already let go, so the
            // document is told directly.
            if (FDocument)
                FDocument->ForgetObject(member, true);
            FBatch = running;
            AddDetached(member, layer, index);
        }
        FBatch = running;
        // The marks have to come off, or the test at the top of this method would skip these
        // objects the next time they are deleted.
        for (TGraphObject *member : marked)
            member->SetInEditList(TGraphObject::elTaking, false);
    }
    for (TGraphObject *member : groups)
        AddObject(member);
}

void TUndoDelete::AddDetached(TGraphObject *object, TLayer *layer, qint32 index)
{
    if (!object || Holds(object))
        return;
    // A group keeps its members: they are taken along and come back with it.
    if (!dynamic_cast<TGroupObject *>(object)) {
        // Taken before the object itself is appended, so children stand ahead of their owner in
        // FEntries. The destructor relies on this when it deletes from the back.
        TakeChildren(object);
        object->DetachFromPicture();
    }
    object->SetObjOptions(object->GetObjOptions() | TGraphObject::goBeingDeleted);
    object->SetInEditList(TGraphObject::elDeleteStep, true);
    // Read only now, after the children were appended; their number would otherwise make the
    // position too low.
    if (FIndexed)
        FIndex.insert(object, FEntries.size());
    FEntries.push_back({object, layer, index, FBatch});
}

void TUndoDelete::Forget(const TGraphObject *object)
{
    if (!Holds(object))
        return;
    const_cast<TGraphObject *>(object)->SetInEditList(TGraphObject::elDeleteStep, false);
    // Find cannot fail, as Holds has just built the index and found the object. Erasing shifts
    // every later entry, so the index is dropped and built again on the next look-up.
    FEntries.erase(FEntries.begin() + qint64(*FIndex.find(object)));
    FIndex.clear();
    FIndexed = false;
}

std::unique_ptr<TDrawUndoItem> TUndoDelete::CreateInverse(TVectPicture &document)
{
    auto inverse = document.CreateUndoPaste();
    std::vector<TGraphObject *> objects;
    objects.reserve(FEntries.size());
    // Owned labels are left out, as they come and go with their owner. This must run before
    // Execute, which empties FEntries.
    for (const TEntry &entry : FEntries)
        if (!entry.Object->IsOwnedLabel())
            objects.push_back(entry.Object);
    inverse->Objects.AddDistinct(objects);
    return inverse;
}

namespace {
// Free places of a list counted in a Fenwick tree: the k-th free place in O(log n).
class TFreePlaces {
public:
    explicit TFreePlaces(qint32 count) : FTree(size_t(count) + 1, 0)
    {
        // Built in linear time: each node hands its finished sum to its parent. For five places
        // the nodes 1 to 5 hold 1, 2, 1, 4, 1.
        for (qint32 i = 1; i <= count; ++i) {
            FTree[size_t(i)] += 1;
            if (const qint32 up = i + (i & -i); up <= count)
                FTree[size_t(up)] += FTree[size_t(i)];
        }
        FFree = count;
        // Finds the largest power of two not above count, the first stride of Find: 4 for five
        // places. It stays 1 for an empty tree.
        for (FStep = 1; FStep * 2 <= count; FStep *= 2) {
        }
    }
    qint32 Free() const { return FFree; }
    // The place (from 0) of the k-th free place (from 0).
    qint32 Find(qint32 k) const
    {
        // Skips whole blocks that hold no more than k free places. With place 1 of five taken,
        // Find(1) passes over the block of 4 (three free), skips the block of 2 (one free) and
        // stops at 2, the second free place. k must be below Free(), or the result lies past the
        // last place.
        qint32 at = 0;
        for (qint32 step = FStep; step > 0; step /= 2)
            if (at + step < qint32(FTree.size()) && FTree[size_t(at + step)] <= k) {
                at += step;
                k -= FTree[size_t(at)];
            }
        return at;
    }
    void Take(qint32 place)
    {
        // Nodes count from 1, hence the + 1. The place must still be free: taking it twice would
        // spoil the counts.
        for (qint32 i = place + 1; i < qint32(FTree.size()); i += i & -i)
            FTree[size_t(i)] -= 1;
        --FFree;
    }

private:
    std::vector<qint32> FTree;
    qint32 FFree = 0;
    qint32 FStep = 1;
};
} // namespace

std::vector<std::pair<TGraphObject *, qint32>>
TUndoDelete::FinalPlaces(qint32 kept, std::map<qint32, std::vector<std::pair<TGraphObject *, qint32>>> &batches)
{
    // Putting the batches back last taken first, each at the places it had before it was taken
    // (TLayer::RestoreObjects), ends with the first batch taken at its places in the final list;
    // the batch taken next sits at its places among the places the first leaves free, and so on.
    qint32 total = kept;
    for (const auto &batch : batches)
        total += qint32(batch.second.size());
    // The first batch put back finds every place free: its places are its own. The free places
    // are counted only for the batches after it.
    const bool single = batches.size() == 1;
    TFreePlaces free(single ? 0 : total);
    std::vector<std::pair<TGraphObject *, qint32>> places;
    places.reserve(size_t(total - kept));
    const auto byPlace = [](const auto &a, const auto &b) { return a.second < b.second; };
    // The map runs in the order of taking. From a b c d e, batch one took b and d (1, 3) and batch
    // two took c (1). Batch one keeps 1 and 3, leaving 0, 2 and 4 free; place 1 among these is 2,
    // so c returns between b and d.
    for (auto &[id, list] : batches) {
        if (!std::is_sorted(list.begin(), list.end(), byPlace))
            std::stable_sort(list.begin(), list.end(), byPlace);
        const bool first = places.empty();
        const qint32 count = qint32(list.size());
        // Counts the objects on the list when this batch is put back, without the batch itself: 3
        // for the first batch of that example and 2 for the second.
        const qint32 others = (first ? total : free.Free()) - count;
        std::vector<qint32> found(list.size());
        qint32 previous = -1;
        // With two others present, a first place of 9 is cut to 2, directly behind them, and a
        // following one becomes 3.
        for (qint32 j = 0; j < count; ++j) {
            // As the one pass puts them: not before the place given, after the one before, and
            // behind the objects already there when the place lies beyond them.
            const qint32 place = std::min(std::max(list[size_t(j)].second, previous + 1), others + j);
            found[size_t(j)] = first ? place : free.Find(place);
            previous = place;
        }
        // Taken only after the whole batch has been looked up, because its places count among
        // those free before the batch. Taking them one by one would shift the later ones.
        for (qint32 j = 0; j < count; ++j) {
            if (!single)
                free.Take(found[size_t(j)]);
            places.emplace_back(list[size_t(j)].first, found[size_t(j)]);
        }
    }
    // One batch is in order already.
    if (!single)
        std::sort(places.begin(), places.end(), byPlace);
    return places;
}

void TUndoDelete::Execute(bool, TVectPicture &document)
{
    document.DeselectAll(nullptr, false);
    std::vector<TEntry> entries;
    // The step gives up its objects here, so its destructor no longer deletes them.
    entries.swap(FEntries);
    FIndex.clear();
    FIndexed = false;
    TMulSelect change(document, true);
    // Each BeginUpdate needs one EndUpdate, which is why the handler below calls it too before
    // passing the exception on.
    document.BeginUpdate();
    try {
        TUndoProgress progress(entries.size() > 100, KUndoProgressText);
        // Batches go back last taken first; within a batch every layer takes its objects in one
        // pass, at the places they had before the batch was taken.
        // An object leaves the step just before its layer takes it, while it is still at hand.
        const auto release = [](TGraphObject *object) {
            object->SetObjOptions(object->GetObjOptions() & ~TGraphObject::goBeingDeleted);
            object->SetInEditList(TGraphObject::elDeleteStep, false);
        };
        // Grouped by layer and then by batch, since a place means something only within one layer.
        // Objects without a layer are released at once.
        std::map<TLayer *, std::map<qint32, std::vector<std::pair<TGraphObject *, qint32>>>> layers;
        for (const TEntry &entry : entries)
            if (entry.Layer)
                layers[entry.Layer][entry.Batch].emplace_back(entry.Object, entry.Index);
            else
                release(entry.Object);
        // Every layer takes all its objects back in one pass, at the places that putting the
        // batches back one after the other gives.
        for (auto &[layer, batches] : layers) {
            // The count must be taken before the layer gets anything back: it is the number of
            // objects that stayed.
            std::vector<std::pair<TGraphObject *, qint32>> places = FinalPlaces(layer->Count(), batches);
            for (const auto &taken : places)
                release(taken.first);
            layer->RestoreObjects(std::move(places));
        }
        // Runs only after all layers are filled, as an object and its owner may lie on different
        // layers.
        for (const TEntry &entry : entries)
            entry.Object->OwnerMoved();
        for (size_t i = 0; i < entries.size(); ++i) {
            TGraphObject *object = entries[i].Object;
            // A member whose group is on a layer is not selected itself; the group is selected in
            // its place.
            if (!object->GetGroup() || !object->GetGroup()->GetLayer())
                object->Select();
            progress.Percent(double(i) / double(entries.size()) * 50);
        }
        TUpdateRegion region;
        // A pass of its own, so that AfterInsert finds every object in place and selected. It
        // fills the second half of the progress bar.
        for (size_t i = 0; i < entries.size(); ++i) {
            entries[i].Object->AfterInsert();
            entries[i].Object->AddToUpdateRegion(region);
            progress.Percent(50 + double(i) / double(entries.size()) * 50);
        }
        document.EndUpdate();
        region.InvalidatePicture(&document);
    } catch (...) {
        document.EndUpdate();
        throw;
    }
    ReselectSingle(document);
}

// ------------------------------------------------------------------ grips, rotation

QString TUndoMovePoint::GetCaption() const { return LoadNumberedText(KMovePointText); }

std::unique_ptr<TDrawUndoItem> TUndoMovePoint::CreateInverse(TVectPicture &)
{
    // A copy keeps the grip and its parameters. An X of 10 with a DX of -20 becomes an X of 30
    // with a DX of 20, and inverting that gives the first pair again.
    auto inverse = std::make_unique<TUndoMovePoint>(*this);
    // The redo drags from where the recorded drag ended.
    inverse->DX = -DX;
    inverse->DY = -DY;
    inverse->X = X - DX;
    inverse->Y = Y - DY;
    return inverse;
}

void TUndoMovePoint::Execute(bool, TVectPicture &document)
{
    document.DeselectAll(nullptr, false);
    if (!Object)
        return;
    // Erased while the object still has its old shape; after the drag that outline would be lost.
    Object->Erase(nullptr);
    Object->BeginMove();
    Object->DragHandle(Index, X, Param1, Param2, DX, DY, Y);
    Object->MoveFinished();
    // Empties the moving list after the drag, as the move step does, so the next move does not
    // start with this object.
    document.ClearMoving();
    Object->StoreState(TGraphObject::stNormal);
    Object->Repaint();
    Object->Select();
}

void TUndoMovePoint::Forget(const TGraphObject *object)
{
    if (object == Object)
        Object = nullptr;
}

std::unique_ptr<TDrawUndoItem> TUndoRotate::CreateInverse(TVectPicture &)
{
    // Reads the present angles, so it must run before Execute sets the old ones. Without an object
    // the zeros are never used, as Execute then returns at once.
    return std::make_unique<TUndoRotate>(Object, Object ? Object->GetRotation() : 0,
                                         Object ? Object->GetAddedRotation() : 0);
}

void TUndoRotate::Execute(bool, TVectPicture &document)
{
    if (!Object)
        return;
    TUpdateRegion region(true);
    Object->AddToUpdateRegion(region);
    Object->SetRotation(Rotation);
    Object->SetAddedRotation(AddedRotation);
    // Added a second time, after the turn, so the one region covers both the old and the new
    // outline.
    Object->AddToUpdateRegion(region);
    region.InvalidatePicture(&document);
}

void TUndoRotate::Forget(const TGraphObject *object)
{
    if (object == Object)
        Object = nullptr;
}

// ------------------------------------------------------------------ layer change

// ---------------------------------------------------------------------------- cutting and gluing

QString TUndoChangeLayer::GetCaption() const { return LoadNumberedText(KCaptionText); }

bool TUndoChangeLayer::RefersTo(const TGraphObject *object) const
{
    return object && std::any_of(Entries.begin(), Entries.end(), [object](const TEntry &e) { return e.Object == object; });
}

void TUndoChangeLayer::AddObject(TGraphObject *object)
{
    auto *layer = object ? dynamic_cast<TLayer *>(object->GetLayer()) : nullptr;
    // The place is the one the object has at this moment; an object on no layer is not recorded.
    if (layer)
        Entries.push_back({object, layer, layer->IndexOfObject(object)});
}

std::unique_ptr<TDrawUndoItem> TUndoChangeLayer::CreateInverse(TVectPicture &)
{
    auto inverse = std::make_unique<TUndoChangeLayer>();
    // The inverse is returned empty and filled by Execute through this pointer, so it has to live
    // until Execute has run.
    FInverse = inverse.get();
    return inverse;
}

void TUndoChangeLayer::Execute(bool, TVectPicture &document)
{
    document.DeselectAll(nullptr, false);
    TUndoChangeLayer *inverse = FInverse;
    FInverse = nullptr;
    // Last first, each object to the place it had; the inverse learns the places it leaves.
    for (auto at = Entries.rbegin(); at != Entries.rend(); ++at) {
        TGraphObject *object = at->Object;
        if (!object || !at->Layer)
            continue;
        auto *current = dynamic_cast<TLayer *>(object->GetLayer());
        // An object already on its layer is neither moved nor noted in the inverse.
        if (current == at->Layer)
            continue;
        // Has to come before the removal, because AddObject reads the layer and place the object
        // still has.
        if (inverse)
            inverse->AddObject(object);
        if (current)
            current->RemoveObject(object, true);
        at->Layer->InsertObject(object, at->Index);
        object->Repaint();
    }
}

void TUndoChangeLayer::Forget(const TGraphObject *object)
{
    Entries.erase(std::remove_if(Entries.begin(), Entries.end(), [object](const TEntry &e) { return e.Object == object; }),
                  Entries.end());
}

// ------------------------------------------------------------------ table cells

QString TUndoChangeCell::GetCaption() const { return LoadNumberedText(KCellText); }

void TUndoChangeCell::Execute(bool fromUndoStack, TVectPicture &document)
{
    if (!Object)
        return;
    // An object that no open table lists is only selected: writing row 0 would change the cell
    // of another object.
    TDrawnObjectTable *table = OpenDrawnObjectTable();
    const qint32 row = table ? table->RowOf(Object) : -1;
    if (row < 0) {
        document.DeselectAll(nullptr, false);
        Object->Select();
        return;
    }
    table->SuspendNotifications(true);
    try {
        // Read before WriteCell replaces it; this text is what the opposite step will write back.
        const QString current = table->CellText(row, Col);
        // A cell edit puts its own inverse on the opposite list: the redo list when run from undo,
        // else the undo list.
        if (TPictureUndo *other = fromUndoStack ? document.Redo() : document.Undo()) {
            const bool busy = other->Busy;
            // Busy is lowered only for the recording and then gets its earlier value back.
            other->Busy = false;
            auto step = std::make_unique<TUndoChangeCell>(Object, Col, current);
            // The compound step sets this flag for every cell but the first, so a row of cell
            // edits ends up as one step.
            if (UndoCellEditFlag())
                other->AddCellToLast(std::move(step));
            else
                other->Push(std::move(step));
            other->Busy = busy;
        }
        table->WriteCell(row, Col, Text);
    } catch (...) {
        table->SuspendNotifications(false);
        throw;
    }
    table->SuspendNotifications(false);
}

void TUndoChangeCell::Forget(const TGraphObject *object)
{
    if (object == Object)
        Object = nullptr;
}

// ------------------------------------------------------------------ compound step

QString TUndoSubItems::GetCaption() const { return Items.empty() ? QStringLiteral("-") : Items.front()->GetCaption(); }

QString TUndoSubItems::GetReverseCaption() const
{
    return Items.empty() ? QStringLiteral("-") : Items.front()->GetReverseCaption();
}

std::unique_ptr<TDrawUndoItem> TUndoSubItems::CreateInverse(TVectPicture &)
{
    auto inverse = std::make_unique<TUndoSubItems>();
    FInverse = inverse.get();
    return inverse;
}

void TUndoSubItems::Execute(bool fromUndoStack, TVectPicture &document)
{
    // Taken and cleared at once, so an inverse serves one run only and no stale pointer is left
    // for the next.
    TUndoSubItems *inverse = FInverse;
    FInverse = nullptr;
    // Each member's inverse is made right before it runs, so that it reads the state it reverses;
    // the inverses run in the opposite order. Cell edits record their own inverses, joined into
    // one step after the first.
    const bool cellsOnly = std::all_of(Items.begin(), Items.end(), [](const auto &item) {
        return dynamic_cast<TUndoChangeCell *>(item.get()) != nullptr;
    });
    bool first = true;
    for (auto at = Items.rbegin(); at != Items.rend(); ++at) {
        std::unique_ptr<TDrawUndoItem> memberInverse = inverse ? (*at)->CreateInverse(document) : nullptr;
        UndoCellEditFlag() = cellsOnly && !first;
        (*at)->Execute(fromUndoStack, document);
        // A paste member has published its inverse here; the next member must not find the pointer
        // still set.
        CurrentUndoItem() = nullptr;
        first = false;
        // Members run 3, 2, 1 and their inverses are stored in that order; as the inverse also
        // runs from the back, it goes 1, 2, 3. Without an inverse nothing is stored.
        if (memberInverse)
            inverse->Items.push_back(std::move(memberInverse));
    }
    UndoCellEditFlag() = false;
}

bool TUndoSubItems::RefersTo(const TGraphObject *object) const
{
    return std::any_of(Items.begin(), Items.end(), [object](const auto &item) { return item->RefersTo(object); });
}

void TUndoSubItems::Forget(const TGraphObject *object)
{
    // An item hears of the object only if its RefersTo says so. A step's RefersTo must therefore
    // cover every object its Forget clears, or a dead pointer would stay behind.
    for (const auto &item : Items)
        if (item->RefersTo(object))
            item->Forget(object);
}
