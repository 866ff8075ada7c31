/*
 * Joins linked blocks into one object that is moved, turned, mirrored, measured and connected as a
 * whole. Members normally hold their position and angle relative to the group's origin; a member
 * is put on the drawing only for the length of a call, by WithPlacedMember, and then gets its
 * stored values back. Two results are cached: the sine and cosine of the total angle, and the box
 * around the members in drawing coordinates, so changes to angle, position or members must be
 * followed by a refresh. The connectable group adds an insertion offset and an added rotation,
 * waits in the drawing's queue once inserted, and lets its members look for partners.
 */
#include "graph/blocks/BlocksGroup.h"

#include "graph/blocks/BlockObject.h"
#include "graph/shapes/Connector.h"
#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/shapes/DrawingRoutines.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/objects/Selector.h"
#include "graph/document/VectPicture.h"
#include "graph/objects/UpdateRegion.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/messages/Exceptions.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TCustomBlocksGroup, TPointObject)
ZRG_STREAM_CLASS(TConnectableBlocksGroup, TCustomBlocksGroup, TConnectableBlocksGroup::KCode)

TCustomBlocksGroup::TCustomBlocksGroup(qint32 x, qint32 y)
    : TPointObject(x, y), FMembers(std::make_unique<TObjectCollection>())
{
}

TCustomBlocksGroup::~TCustomBlocksGroup() = default;

void TCustomBlocksGroup::Load(TObjectStream &stream)
{
    ExtentChanged();
    TPointObject::Load(stream);
    ReadMirrorsAndAngle(stream, FMirroredV, FMirroredH, FAngle);
    // The new collection replaces the one held so far, so loading never adds to earlier members.
    FMembers = std::make_unique<TObjectCollection>();
    FMembers->Load(stream);
    FAngleSin = std::sin(GetTotalAngle());
    FAngleCos = std::cos(GetTotalAngle());
}

void TCustomBlocksGroup::Store(TObjectStream &stream)
{
    // Load reads in this same order: base record, mirrors and angle, members. The members are
    // written as they are held, so a relative member is stored with its offset and not with its
    // place on the drawing.
    TPointObject::Store(stream);
    WriteMirrorsAndAngle(stream, FMirroredV, FMirroredH, FAngle);
    FMembers->Store(stream);
}

void TCustomBlocksGroup::AfterLoad()
{
    ExtentChanged();
    TPointObject::AfterLoad();
    // Load does not set the members' link to their group; it is set only here, so code running
    // between the two must not rely on it.
    for (qint32 i = 0; i < MemberCount(); ++i)
        if (TCustomLinkedBlockObject *member = Member(i))
            member->SetParentOverride(this);
}

// Members are duplicated, and each duplicate gets the copy as its parent, not this group. A
// collection item that is no linked block is left out, so places in the copy can differ from those
// here. The cached box and sine and cosine go along unchanged because the copy has the same place
// and angle.
void TCustomBlocksGroup::CopyFieldsTo(TStreamableObject &target)
{
    TPointObject::CopyFieldsTo(target);
    auto &copy = static_cast<TCustomBlocksGroup &>(target);
    copy.FMembers = std::make_unique<TObjectCollection>();
    for (qint32 i = 0; i < MemberCount(); ++i)
        if (TCustomLinkedBlockObject *member = Member(i)) {
            auto *dup = static_cast<TCustomLinkedBlockObject *>(member->MakeCopy());
            dup->SetParentOverride(&copy);
            copy.FMembers->Insert(dup);
        }
    copy.FMirroredV = FMirroredV;
    copy.FMirroredH = FMirroredH;
    copy.FAngle = FAngle;
    copy.FAngleSin = FAngleSin;
    copy.FAngleCos = FAngleCos;
    copy.FBounds = FBounds;
}

qint32 TCustomBlocksGroup::MemberCount() const { return FMembers->Count(); }

// Gives null both for an index outside 0 to count - 1 and for an item of another class, which is
// why the loops over the members test each result.
TCustomLinkedBlockObject *TCustomBlocksGroup::Member(qint32 index) const
{
    if (index < 0 || index >= FMembers->Count())
        return nullptr;
    return dynamic_cast<TCustomLinkedBlockObject *>(FMembers->At(index));
}

TCustomLinkedBlockObject *TCustomBlocksGroup::FirstMember() const
{
    for (qint32 i = 0; i < MemberCount(); ++i)
        if (TCustomLinkedBlockObject *member = Member(i))
            return member;
    return nullptr;
}

// Marks the member as relative without converting anything: its position and angle must already be
// given in the group's frame. A member still in drawing coordinates needs MakeRelative's
// conversion instead.
void TCustomBlocksGroup::AddMember(TCustomLinkedBlockObject *member)
{
    ExtentChanged();
    member->SetRelativeBlockPoints(true);
    member->SetParentOverride(this);
    FMembers->Insert(member);
    RecomputeBounds();
}

// The first linked member decides for the whole group whether free rotation is allowed, and a
// mirrored copy answers through its base entry. Without smooth rotation, or with a value that is
// not finite, the angle becomes 0. The box is not refreshed here; the callers do that afterwards,
// directly or through AddToUpdateRegion.
void TCustomBlocksGroup::SetRotation(double value)
{
    ExtentChanged();
    const TCustomLinkedBlockObject *first = FirstMember();
    const TCatBlockItem *entry = first ? first->GetBlockEntry() : nullptr;
    if (entry && entry->GetBaseEntry())
        entry = entry->GetBaseEntry();
    if ((entry && !entry->GetSmoothRotation()) || !std::isfinite(value))
        value = 0;
    value = NormalizedAngle(value);
    if (value == FAngle)
        return;
    FAngle = value;
    // The cached pair belongs to the total angle, added rotation included, and not to FAngle
    // alone.
    FAngleSin = std::sin(GetTotalAngle());
    FAngleCos = std::cos(GetTotalAngle());
}

// Runs the action while the member stands on the drawing with its global position and angle.
// Whatever the action does to the member's position or angle is lost, because the saved values are
// put back at the end. A member that is not relative is already on the drawing and is used as it
// stands.
void TCustomBlocksGroup::WithPlacedMember(TCustomLinkedBlockObject &member, const std::function<void()> &action) const
{
    if (!member.HasRelativeBlockPoints()) {
        action();
        return;
    }
    const QPoint saved(member.GetX(), member.GetY());
    const double savedAngle = member.GetRotation();
    const QPoint at = ToGlobal(saved);
    // Restoring in a destructor also covers an action that throws. Putting back the saved numbers,
    // instead of converting the global place back, keeps integer rounding from shifting the member
    // a little with each call.
    struct TRestore {
        TCustomLinkedBlockObject &Member;
        QPoint Position;
        double Angle;
        ~TRestore()
        {
            Member.StoreAngle(Angle);
            Member.SetX(Position.x());
            Member.SetY(Position.y());
            Member.SetRelativeBlockPoints(true);
        }
    } restore{member, saved, savedAngle};
    member.SetX(at.x());
    member.SetY(at.y());
    member.StoreAngle(GetTotalAngle() + savedAngle);
    // With the flag cleared, a nested WithPlacedMember for the same member takes the early branch
    // and does not add the group's placement a second time.
    member.SetRelativeBlockPoints(false);
    action();
}

void TCustomBlocksGroup::WithConnectingMember(TCustomLinkedBlockObject &member,
                                              const std::function<void()> &action) const
{
    // The member borrows the group's layer while it searches or connects. Its own layer, which may
    // be null, returns after its position has been restored, also when the action throws.
    struct TRestoreLayer {
        TCustomLinkedBlockObject &Member;
        TCustomLayer *Layer;
        ~TRestoreLayer() { Member.SetLayerField(Layer); }
    } restore{member, member.GetLayer()};
    member.SetLayerField(GetLayer());
    WithPlacedMember(member, action);
}

// The lasting counterpart of WithPlacedMember: drawing coordinates become group coordinates. With
// a group total of 0.5 and a member angle of 0.8 the member keeps 0.3. A member already relative
// is left alone, so repeated calls do no harm.
void TCustomBlocksGroup::MakeRelative(TCustomLinkedBlockObject &member)
{
    if (member.HasRelativeBlockPoints())
        return;
    member.StoreAngle(member.GetRotation() - GetTotalAngle());
    const QPoint local = ToLocal(QPoint(member.GetX(), member.GetY()));
    member.SetX(local.x());
    member.SetY(local.y());
    member.SetRelativeBlockPoints(true);
}

// Mirrors the arrangement within the group's own frame: a member at (30, 10) goes to (-30, 10) and
// takes the group's flag. The group's origin stays; moving it is left to MirrorH.
void TCustomBlocksGroup::StoreMirrorH(bool flag)
{
    ExtentChanged();
    if (flag == FMirroredH)
        return;
    FMirroredH = flag;
    for (qint32 i = 0; i < MemberCount(); ++i)
        if (TCustomLinkedBlockObject *member = Member(i)) {
            // Negating X is a mirror about the group's axis only for an offset from the origin, so
            // the member must be relative first.
            MakeRelative(*member);
            member->SetX(-member->GetX());
            member->StoreMirrorH(flag);
        }
    Recalculate();
    RecomputeBounds();
}

void TCustomBlocksGroup::StoreMirrorV(bool flag)
{
    ExtentChanged();
    if (flag == FMirroredV)
        return;
    FMirroredV = flag;
    for (qint32 i = 0; i < MemberCount(); ++i)
        if (TCustomLinkedBlockObject *member = Member(i)) {
            // As for the horizontal mirror, the sign change is right only in the group's frame:
            // (30, 10) becomes (30, -10).
            MakeRelative(*member);
            member->SetY(-member->GetY());
            member->StoreMirrorV(flag);
        }
    Recalculate();
    RecomputeBounds();
}

// A mirror reverses the sense of turning, so the own angle changes sign along with the flag: a
// group at 30 degrees stands at -30 degrees, normalised, afterwards. The base class then mirrors
// the origin about x = a.
void TCustomBlocksGroup::MirrorH(qint32 a)
{
    ExtentChanged();
    SetRotation(-FAngle);
    StoreMirrorH(!FMirroredH);
    TPointObject::MirrorH(a);
    RecomputeBounds();
}

void TCustomBlocksGroup::MirrorV(qint32 a)
{
    ExtentChanged();
    SetRotation(-FAngle);
    StoreMirrorV(!FMirroredV);
    TPointObject::MirrorV(a);
    RecomputeBounds();
}

// Unites the extents of the placed members that have a block. The call names TSimpleBlockObject
// explicitly so that overrides further down are bypassed.
void TCustomBlocksGroup::RecomputeBounds()
{
    TUpdateRegion region;
    for (qint32 i = 0; i < MemberCount(); ++i)
        if (TCustomLinkedBlockObject *member = Member(i); member && member->GetBlock())
            WithPlacedMember(*member, [&] { member->TSimpleBlockObject::AddToUpdateRegion(region); });
    // The rectangle with both corners at (0, 0) stands for a group without extent; IntersectsRect
    // and AddToUpdateRegion compare against exactly this value.
    FBounds = region.IsEmpty() ? QRect(QPoint(0, 0), QPoint(0, 0))
                               : QRect(QPoint(region.Left, region.Top), QPoint(region.Right, region.Bottom));
}

void TCustomBlocksGroup::SetTyp(qint32 value)
{
    ExtentChanged();
    if (ChangeBlockTyp(value))
        TypChanged();
}

void TCustomBlocksGroup::CreateGrips(TVectPicture &picture)
{
    const double angle = GetTotalAngle();
    for (qint32 i = 0; i < MemberCount(); ++i) {
        TCustomLinkedBlockObject *member = Member(i);
        TDrawnBlock *block = member ? member->GetBlock() : nullptr;
        if (!block)
            continue;
        // The count taken before the call tells this member's new grips from the older ones; grip
        // places start at 1, so the new ones begin at before + 1.
        const qint32 before = picture.GetGripCount();
        TCustomLayer *const layer = member->GetLayer();
        // A member without a layer borrows the group's while its grips are made, and loses it
        // again right after.
        if (!layer)
            member->SetLayerField(GetLayer());
        WithPlacedMember(*member, [&] { block->CreateGrips(*member, picture, std::cos(angle), std::sin(angle), angle); });
        if (!layer)
            member->SetLayerField(nullptr);
        // The group answers the drags of its members' grips.
        for (qint32 place = before + 1; place <= picture.GetGripCount(); ++place)
            if (auto *grip = dynamic_cast<TSelector *>(picture.GetGrip(place)))
                grip->OwnerObject = this;
    }
    if (!ShowsMemberGrips()) {
        picture.SetGrip(picture.GetGripCount() + 1, new TSelector(this, angle, 0, 1, GetX(), GetY()));
        return;
    }
    // The grip number is the member's index plus one, and DragHandle relies on it: number 1 drags
    // the origin, number 3 reaches Member(2).
    for (qint32 i = 0; i < MemberCount(); ++i)
        if (TCustomLinkedBlockObject *member = Member(i); member && !member->DontCreateSelector())
            picture.SetGrip(picture.GetGripCount() + 1,
                            new TSelector(this, 0, 0, i + 1, GetX() + member->GetX(), GetY() + member->GetY()));
}

// Index counts from 0 and the result is the position as stored, thus an offset from the origin for
// a relative member. An index outside the list raises EListError.
QPoint TCustomBlocksGroup::GetPoint(qint32 index) const
{
    const auto *member = index >= 0 && index < MemberCount() ? dynamic_cast<TGraphObject *>(FMembers->At(index)) : nullptr;
    if (!member)
        throw EListError(QStringLiteral("Index out of range"));
    return QPoint(member->GetX(), member->GetY());
}

void TCustomBlocksGroup::SetPoint(qint32 index, const QPoint &point)
{
    ExtentChanged();
    auto *member = index >= 0 && index < MemberCount() ? dynamic_cast<TGraphObject *>(FMembers->At(index)) : nullptr;
    if (!member)
        throw EListError(QStringLiteral("Index out of range"));
    // The point is stored without conversion, so it must be in the same frame that GetPoint
    // answers in.
    member->SetX(point.x());
    member->SetY(point.y());
    RecomputeBounds();
}

void TCustomBlocksGroup::HandleBroadcast(void *argument)
{
    for (qint32 i = 0; i < MemberCount(); ++i)
        if (TCustomLinkedBlockObject *member = Member(i))
            member->HandleBroadcast(argument);
}

void TCustomBlocksGroup::SetLayer(TCustomLayer *layer)
{
    TPointObject::SetLayer(layer);
    RecomputeBounds();
}

void TCustomBlocksGroup::ScaleBy(double fx, double fy)
{
    ExtentChanged();
    TPointObject::ScaleBy(fx, fy);
    for (qint32 i = 0; i < MemberCount(); ++i)
        if (TCustomLinkedBlockObject *member = Member(i))
            member->ScaleBy(fx, fy);
    RecomputeBounds();
}

bool TCustomBlocksGroup::IntersectsRect(const QRect &rect, bool withLabels) const
{
    // The cheap tests come first. Touching the common box already counts, even at a gap between
    // members; the members are asked one by one only when the box is missed, and the loop ends at
    // the first hit.
    if (TPointObject::IntersectsRect(rect, withLabels))
        return true;
    if (FBounds != QRect(QPoint(0, 0), QPoint(0, 0)) && FBounds.intersects(rect.normalized()))
        return true;
    bool meets = false;
    for (qint32 i = 0; i < MemberCount() && !meets; ++i)
        if (TCustomLinkedBlockObject *member = Member(i); member && member->GetBlock())
            WithPlacedMember(*member, [&] { meets = member->IntersectsRect(rect, false); });
    return meets;
}

bool TCustomBlocksGroup::HitRect(const QRect &rect) const
{
    const QRect r = rect.normalized();
    // Both rectangles are parallel to the axes, so having two opposite corners of the box inside r
    // means that the whole box is inside.
    return TPointObject::HitRect(rect) && r.contains(FBounds.topLeft()) && r.contains(FBounds.bottomRight());
}

void TCustomBlocksGroup::MoveBy(qint32 dx, qint32 dy)
{
    ExtentChanged();
    // Only the origin moves; relative members follow because they hold offsets. The cached box is
    // in drawing coordinates and must be built anew.
    TPointObject::MoveBy(dx, dy);
    RecomputeBounds();
}

void TCustomBlocksGroup::Draw(TDrawDevice &device, double scale) const
{
    for (qint32 i = 0; i < MemberCount(); ++i)
        if (TCustomLinkedBlockObject *member = Member(i); member && member->GetBlock()) {
            // Members paint in the draw state of the group, not in one of their own.
            member->StoreState(quint8(GetDrawState()));
            WithPlacedMember(*member, [&] { member->Draw(device, scale); });
        }
}

qint32 TCustomBlocksGroup::DistanceTo(qint32 x, qint32 y) const
{
    // A coarse distance: the smaller of the base class's answer and the gap to the box, 0 inside
    // it. For a box from (0, 0) to (100, 50) the point (103, 54) gives 3 and 4, thus 5. The 64-bit
    // differences and the cap at 2147483647 prevent overflow.
    const qint32 own = std::min(TPointObject::DistanceTo(x, y), [&] {
        const qint64 dx = x < FBounds.left() ? qint64(FBounds.left()) - x : (x > FBounds.right() ? qint64(x) - FBounds.right() : 0);
        const qint64 dy = y < FBounds.top() ? qint64(FBounds.top()) - y : (y > FBounds.bottom() ? qint64(y) - FBounds.bottom() : 0);
        const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
        return d >= 2147483647.0 ? qint32(2147483647) : qint32(std::lround(d));
    }());
    // A point too far away gets the coarse value, which saves measuring each entry. Nearer points
    // are answered by the entries alone, with 2147483647 when no member has one.
    if (own >= GlobalDrawConfig().GetIgnoreDistance())
        return own;
    qint32 best = 2147483647;
    for (qint32 i = 0; i < MemberCount(); ++i) {
        TCustomLinkedBlockObject *member = Member(i);
        const TCatBlockItem *entry = member ? member->GetBlockEntry() : nullptr;
        if (!entry)
            continue;
        WithPlacedMember(*member, [&] {
            const double angle = member->GetTotalAngle();
            best = std::min(best, entry->DistanceRotated(x, y, false, member->GetX(), member->GetY(), std::cos(angle),
                                                         std::sin(angle)));
        });
    }
    return best;
}

void TCustomBlocksGroup::AddToUpdateRegion(TUpdateRegion &region) const
{
    TPointObject::AddToUpdateRegion(region);
    // The box is rebuilt before use, so a caller that has just changed the angle, such as
    // UpdateFromOwner, gets the new area without refreshing it itself.
    const_cast<TCustomBlocksGroup *>(this)->RecomputeBounds();
    if (FBounds != QRect(QPoint(0, 0), QPoint(0, 0)))
        region.AddRect(FBounds.left(), FBounds.top(), FBounds.right(), FBounds.bottom());
}

void TCustomBlocksGroup::DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy,
                                    qint32 y)
{
    ExtentChanged();
    if (index == 1) {
        // The group origin and the first member move; the other members stay on the drawing.
        TPointObject::MoveBy(dx, dy);
        // The first linked member keeps its offset and so travels with the origin; each later one
        // is moved back by the same amount.
        bool first = true;
        for (qint32 i = 0; i < MemberCount(); ++i)
            if (TCustomLinkedBlockObject *member = Member(i)) {
                if (first) {
                    first = false;
                    continue;
                }
                if (member->HasRelativeBlockPoints()) {
                    // The offset in the group's own frame.
                    const QPoint back = RotatePoint(dx, dy, FAngleCos, -FAngleSin);
                    // Example: in a group turned by 180 degrees a drag of (10, 0) is (-10, 0) in
                    // its frame, so an offset of 40 becomes 50 and the member's place on the
                    // drawing does not change.
                    member->SetX(member->GetX() - back.x());
                    member->SetY(member->GetY() - back.y());
                } else {
                    member->MoveRaw(-dx, -dy);
                }
            }
    } else if (index >= 2 && index < 0x7FFFFFF8) {
        // Numbers from 2 up to just below KRotate90Grip, the lowest special grip id, mean single
        // members: 2 is Member(1).
        if (TCustomLinkedBlockObject *member = Member(index - 1))
            member->MoveRaw(dx, dy);
    } else if (index == TCustomBlockObject::KRotateGrip || index == TCustomBlockObject::KRotate90Grip) {
        // Param1 holds the grip's own direction in millionths of a radian. With the pointer at
        // 1.57 and Param1 at 500000 the angle is 1.07.
        double angle = SegmentAngle(GetX(), GetY(), x, y) - param1 / 1e6;
        // Snaps to steps of 15 degrees: 0.60 radian is 2.29 steps, rounded to 2, which gives 30
        // degrees.
        if (GlobalDrawConfig().GetOrto() || DrawKeyDown(TDrawKey::Shift))
            angle = std::nearbyint(angle / (M_PI / 12)) * (M_PI / 12);
        if (index == TCustomBlockObject::KRotate90Grip)
            angle = std::nearbyint(angle / (M_PI / 2)) * (M_PI / 2);
        // The drag yields the total angle, while SetRotation expects the own part only.
        SetRotation(angle - GetAddedRotation());
    } else if (index == TCustomBlockObject::KMirrorVGrip || index == TCustomBlockObject::KMirrorHGrip) {
        // In the group's frame the sign alone tells on which side of the axis the pointer is. The
        // flag follows the side instead of toggling, so further movement on one side does not flip
        // it back, and a pointer exactly on the axis changes nothing.
        const QPoint local = ToLocal(QPoint(x, y));
        if (index == TCustomBlockObject::KMirrorVGrip) {
            if (local.y() > 0 && !FMirroredV)
                StoreMirrorV(true);
            else if (local.y() < 0 && FMirroredV)
                StoreMirrorV(false);
        } else {
            if (local.x() < 0 && !FMirroredH)
                StoreMirrorH(true);
            else if (local.x() > 0 && FMirroredH)
                StoreMirrorH(false);
        }
    }
    Q_UNUSED(param2);
    RecomputeBounds();
}

// Works in two passes: the entries' distances pick the nearest suitable member, then that member
// alone is asked for the point. The angle is set to the group's total even when null is returned,
// whereas p changes only on success.
TGraphObject *TCustomBlocksGroup::NearestConnectionPoint(TGraphObject *asking, QPoint &p, double &angle)
{
    angle = GetTotalAngle();
    if (!asking)
        return nullptr;
    // The connection places of insertion references count only for an asking insertion reference.
    const auto *reference = dynamic_cast<const TRelativeInsertionPointObject *>(asking);
    const bool includeAll = reference && reference->IsInsertionReference();
    const qint32 reach = GlobalDrawConfig().GetSnapConnectDistance();
    TCustomLinkedBlockObject *chosen = nullptr;
    // The search starts at the snap distance and compares strictly, so a point exactly that far
    // away is not taken, and of equal distances the first member wins.
    qint32 best = reach;
    for (qint32 i = 0; i < MemberCount(); ++i) {
        TCustomLinkedBlockObject *member = Member(i);
        const TCatBlockItem *entry = member ? member->GetBlockEntry() : nullptr;
        if (!entry || !member->HasMatchingConnectionPoint(asking))
            continue;
        WithPlacedMember(*member, [&] {
            const double a = member->GetTotalAngle();
            const qint32 d = entry->DistanceRotated(p.x(), p.y(), includeAll, member->GetX(), member->GetY(),
                                                    std::cos(a), std::sin(a));
            if (d < best) {
                best = d;
                chosen = member;
            }
        });
    }
    if (!chosen)
        return nullptr;
    TGraphObject *found = nullptr;
    // The member works on a copy of p, which leaves the caller's point untouched when nothing is
    // found.
    QPoint at = p;
    QPoint place;
    WithPlacedMember(*chosen, [&] {
        double memberAngle = 0;
        found = chosen->NearestConnectionPoint(asking, at, memberAngle);
        place = QPoint(chosen->GetX(), chosen->GetY());
    });
    angle = GetTotalAngle();
    if (!found)
        return nullptr;
    p = at;
    // The point found is shifted by the member's place on a copy, so the original keeps its
    // coordinates. The group owns the copy and the next successful search replaces it; callers
    // must neither free nor keep the pointer.
    FFoundPointCopy.reset(static_cast<TGraphObject *>(found->MakeCopy()));
    FFoundPointCopy->MoveRaw(place.x(), place.y());
    return FFoundPointCopy.get();
}

// Asks every member with a matching point and keeps the nearest answer, without a distance limit.
// It returns the found object itself, and p is changed only when there is one.
TGraphObject *TCustomBlocksGroup::FindBlockPoint(TGraphObject *asking, QPoint &p)
{
    if (!asking)
        return nullptr;
    const QPoint local = ToLocal(p);
    TGraphObject *best = nullptr;
    QPoint bestAt;
    qint64 bestDistance = 0;
    for (qint32 i = 0; i < MemberCount(); ++i) {
        TCustomLinkedBlockObject *member = Member(i);
        if (!member || !member->HasMatchingConnectionPoint(asking))
            continue;
        // A relative member answers in the group's frame, another one on the drawing.
        const bool relative = member->HasRelativeBlockPoints();
        QPoint at = relative ? local : p;
        TGraphObject *found = member->FindBlockPoint(asking, at);
        if (!found)
            continue;
        // Answers are compared on the drawing, so one given in the group's frame is converted
        // first.
        if (relative)
            at = ToGlobal(at);
        // Squares need 64 bits: a distance of 50000 already gives 2500000000, beyond a 32-bit
        // integer.
        const qint64 dx = qint64(at.x()) - p.x(), dy = qint64(at.y()) - p.y();
        const qint64 distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            best = found;
            bestAt = at;
            bestDistance = distance;
        }
    }
    if (best)
        p = bestAt;
    return best;
}

// Collects the members' points, shifts relative ones to the group's origin and finally turns them
// about it if the group is rotated. A single member's answer is passed on directly; several
// members fill one record together, and coordinates nobody supplies stay UndefInt.
bool TCustomBlocksGroup::GetBlockPoints(qint32 group, TBlockPointsRecord &record) const
{
    const auto askMember = [&](TCustomLinkedBlockObject &member, TBlockPointsRecord &into) {
        const TCatBlockItem *entry = member.GetBlockEntry();
        if (!entry)
            return false;
        // The member's points in the group frame (its own position and angle).
        return entry->GetBlockPoints(member, group, into, true);
    };
    const bool rotated = IsRotated();
    const auto finish = [&](bool answer) {
        if (rotated)
            for (int pair : {0, 1, 3, 4})
                if (record.X[pair] != UndefInt) {
                    const QPoint p = RotatePoint(record.X[pair] - GetX(), record.Y[pair] - GetY(), FAngleCos, FAngleSin)
                                     + QPoint(GetX(), GetY());
                    record.X[pair] = p.x();
                    record.Y[pair] = p.y();
                }
        return answer;
    };
    ClearBlockPointsRecord(record);
    const QPoint shift(GetX(), GetY());
    if (MemberCount() == 1) {
        TCustomLinkedBlockObject *member = Member(0);
        if (!member)
            return false;
        const bool answer = askMember(*member, record);
        if (member->HasRelativeBlockPoints())
            for (int pair : {0, 1, 3, 4}) {
                if (record.X[pair] != UndefInt)
                    record.X[pair] += shift.x();
                if (record.Y[pair] != UndefInt)
                    record.Y[pair] += shift.y();
            }
        return finish(answer);
    }
    // Pairs 0, 1 and 3 decide when the search may stop; pair 4 is taken along if offered but never
    // waited for.
    const auto complete = [&] {
        for (int pair : {0, 1, 3})
            if (record.X[pair] == UndefInt || record.Y[pair] == UndefInt)
                return false;
        return true;
    };
    for (qint32 i = 0; i < MemberCount(); ++i) {
        TCustomLinkedBlockObject *member = Member(i);
        if (!member)
            continue;
        TBlockPointsRecord own;
        ClearBlockPointsRecord(own);
        if (askMember(*member, own)) {
            const QPoint by = member->HasRelativeBlockPoints() ? shift : QPoint();
            // Until the record is complete, a later member overwrites what an earlier one
            // supplied, so the order of the members matters.
            for (int pair : {0, 1, 3, 4}) {
                if (own.X[pair] != UndefInt)
                    record.X[pair] = own.X[pair] + by.x();
                if (own.Y[pair] != UndefInt) {
                    record.Y[pair] = own.Y[pair] + by.y();
                    if (pair < 2)
                        record.Side[pair] = own.Side[pair];
                }
            }
        }
        if (complete())
            break;
    }
    // Found demands all three pairs, while the return value is already true for a single known
    // coordinate.
    record.Found = complete();
    bool any = false;
    for (int pair : {0, 1, 3})
        any = any || record.X[pair] != UndefInt || record.Y[pair] != UndefInt;
    return finish(any);
}

// ------------------------------------------------------------------ connectable group

void TConnectableBlocksGroup::Load(TObjectStream &stream)
{
    ExtentChanged();
    TCustomBlocksGroup::Load(stream);
    ReadConnectionTail(stream, FInsertOffset, FStoredOwnerId, FAddedRotation);
    // The base class took sine and cosine before the added rotation was read, so they must be
    // taken again from the full angle.
    FAngleSin = std::sin(GetTotalAngle());
    FAngleCos = std::cos(GetTotalAngle());
}

void TConnectableBlocksGroup::Store(TObjectStream &stream)
{
    TCustomBlocksGroup::Store(stream);
    WriteConnectionTail(stream, *this, FInsertOffset, FAddedRotation);
}

// Unlike SetRotation this does not ask the entry about smooth rotation; only a value that is not
// finite becomes 0. Sine and cosine depend on the total and are renewed.
void TConnectableBlocksGroup::SetAddedRotation(double value)
{
    ExtentChanged();
    FAddedRotation = std::isfinite(value) ? NormalizedAngle(value) : 0;
    FAngleSin = std::sin(GetTotalAngle());
    FAngleCos = std::cos(GetTotalAngle());
}

void TConnectableBlocksGroup::CopyFieldsTo(TStreamableObject &target)
{
    TCustomBlocksGroup::CopyFieldsTo(target);
    auto &copy = static_cast<TConnectableBlocksGroup &>(target);
    copy.FInsertOffset = FInsertOffset;
    copy.FAddedRotation = FAddedRotation;
}

TGraphObject::TObjClassSet TConnectableBlocksGroup::GetLinkableClasses() const { return LinkableBlockClasses(*this); }

void TConnectableBlocksGroup::AfterInsert()
{
    ExtentChanged();
    QueueForConnection(*this);
    TCustomBlocksGroup::AfterInsert();
}

void TConnectableBlocksGroup::DetachFromPicture()
{
    // The queue belongs to the drawing, so the group leaves it before the base class detaches it.
    UnqueueFromConnection(*this);
    TCustomBlocksGroup::DetachFromPicture();
}

void TConnectableBlocksGroup::UpdateFromOwner()
{
    ExtentChanged();
    const TGraphObject *owner = GetOwnerObject();
    const double wanted = NormalizedAngle(owner ? owner->GetTotalAngle() - FAddedRotation : FAngle);
    if (wanted == FAngle)
        return;
    // The region collects the area before and after the turn, so that the old image is wiped as
    // well as the new one painted. During a move nothing is invalidated here.
    TUpdateRegion region(true);
    AddToUpdateRegion(region);
    SetRotation(wanted);
    AddToUpdateRegion(region);
    if (GetState() != stMoving)
        InvalidateArea(region);
}

// The first member, in list order, that finds something decides. Only connectable members are
// asked, each standing on the drawing with the group's layer.
TGraphObject *TConnectableBlocksGroup::FindConnectionPoint(double scale, bool &noConnect, QPoint &offset)
{
    noConnect = false;
    for (qint32 i = 0; i < MemberCount(); ++i) {
        auto *member = dynamic_cast<TConnectableBlockObject *>(Member(i));
        if (!member)
            continue;
        TGraphObject *found = nullptr;
        WithConnectingMember(*member, [&] { found = member->FindConnectionPoint(scale, noConnect, offset); });
        if (found)
            return found;
    }
    // A member that found nothing may have set noConnect, which must not reach the caller together
    // with null.
    noConnect = false;
    return nullptr;
}

// Each linked member gets its try and the single results are ignored: MembersConnected runs and
// true is returned even when nothing was attached.
bool TConnectableBlocksGroup::ConnectEnds(TUpdateRegion *region)
{
    ExtentChanged();
    for (qint32 i = 0; i < MemberCount(); ++i)
        if (TCustomLinkedBlockObject *member = Member(i))
            WithConnectingMember(*member, [&] { member->ConnectEnds(region); });
    MembersConnected();
    return true;
}

void TConnectableBlocksGroup::AfterConnect(TGraphObject *partner)
{
    ExtentChanged();
    if (!partner || partner == GetOwnerObject())
        return;
    // The partner's direction where the insertion point lies.
    QPoint at = GetInsertionPoint();
    // Preset so that the partner's total angle remains if the search leaves the value alone. Only
    // the direction is wanted; the point in the local copy is dropped.
    double there = partner->GetTotalAngle();
    partner->NearestConnectionPoint(this, at, there);
    TUpdateRegion region(true);
    AddToUpdateRegion(region);
    const double oldTotal = GetTotalAngle();
    // Keeps the difference between the direction at the point and the partner's total: 2.0 against
    // 0.5 gives 1.5.
    SetAddedRotation(there - partner->GetTotalAngle());
    const bool moved = FollowPartner(*this, FInsertOffset, partner->GetTotalAngle(),
                                     [this](double angle) { SetRotation(angle); }, region);
    RecomputeBounds();
    // The added rotation may have turned the group although FollowPartner reports no change, hence
    // the second comparison.
    if (moved || GetTotalAngle() != oldTotal) {
        AddToUpdateRegion(region);
        InvalidateArea(region);
    }
}

void TConnectableBlocksGroup::TrackInsertPosition(TVectPicture &picture, const QPoint &point, double angle)
{
    ExtentChanged();
    // TrackInsertPlace hands over a total angle, so the added part is taken off before it is set.
    TrackInsertPlace(*this, picture, point, angle,
                     [this](double total) { SetRotation(total - GetAddedRotation()); });
    RecomputeBounds();
}

// Separates the moved group from objects that stayed behind: they go to a new connector at the old
// place, and a connector left with too few objects is deleted.
void TConnectableBlocksGroup::MoveFinished()
{
    ExtentChanged();
    TCustomBlocksGroup::MoveFinished();
    TVectPicture *picture = VectPictureOf(this);
    // With a large selection the areas of deleted connectors are not collected one by one.
    const bool fewSelected =
        !picture || qint64(picture->Selection().size()) < GlobalDrawConfig().GetStartInvalidateNo();
    TUpdateRegion region(true);
    for (qint32 i = 0; i < GetConnectionCount(); ++i) {
        TGraphObject *old = GetConnection(i);
        if (!old)
            continue;
        // What stays where it was goes to a connector of its own at the same place.
        auto fresh = std::make_unique<TConnector>(old->GetX(), old->GetY());
        // Walks a copy of the list, since Disconnect takes objects out of the original during the
        // loop.
        for (TGraphObject *object : std::vector<TGraphObject *>(old->Labels()))
            if (object != this && object->GetState() != stMoving)
                object->Disconnect(old, fresh.get());
        if (old->HoldsTooFewObjects()) {
            // The area must be noted before the connector is deleted.
            if (fewSelected)
                old->AddToUpdateRegion(region);
            delete old;
        }
        if (picture && !fresh->HoldsTooFewObjects()) {
            fresh->AddToUpdateRegion(region);
            // release hands the connector over to the picture; otherwise the unique pointer would
            // free it at the end of this pass.
            picture->AddConnector(fresh.release());
        }
        // A connector holding too few objects is freed here; its objects forget it.
    }
    if (picture && !region.IsEmpty())
        region.InvalidatePicture(picture);
}
