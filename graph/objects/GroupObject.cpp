/*
 * Keeps a set of drawing objects together as one unit with a box of its own. FMembers holds plain
 * pointers that the group never deletes, and a member's group field points back, so both ends have
 * to change together. Selecting and moving run the base behaviour first and then reach the
 * members. The box is a stored copy that UpdateBounds takes from them; adding or removing a member
 * leaves it as it was, so callers refresh it once the set is complete. Load yields Ids alone, and
 * until these are linked as members nothing is passed on.
 */
#include "graph/objects/GroupObject.h"

#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/objects/CustomLayer.h"
#include "graph/objects/ObjectHost.h"
#include "graph/objects/UpdateRegion.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

#include <algorithm>

ZRG_STREAM_CLASS(TGroupObject, TGraphObject, TGroupObject::KCode)

namespace {
constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data
constexpr qint64 KGroupTypeText = 2610;      // "Objektgruppe"
} // namespace

TGroupObject::TGroupObject(qint32 x, qint32 y) : TGraphObject(x, y) { SetObjClass(KObjClass); }

TGroupObject::~TGroupObject()
{
    // A member whose group field already names another group keeps that link.
    for (TGraphObject *member : FMembers)
        if (member->GetGroup() == this)
            member->SetGroupField(nullptr);
    FMembers.clear();
}

void TGroupObject::BeginMove()
{
    TGraphObject::BeginMove();
    // Runs over a copy of the list, so a member call that changes FMembers cannot invalidate the
    // loop.
    for (TGraphObject *member : std::vector<TGraphObject *>(FMembers))
        member->BeginMove();
}

TGroupObject *TGroupObject::CreateFromObjects(const std::vector<TGraphObject *> &objects)
{
    auto *group = new TGroupObject();
    for (TGraphObject *object : objects)
        group->AddMember(object);
    // AddMember does not touch the box, so it is worked out once here, after the last object; null
    // and repeated entries were skipped there.
    group->UpdateBounds();
    return group;
}

void TGroupObject::UpdateBounds()
{
    ExtentChanged();
    TUpdateRegion region;
    region.Grow = false;
    for (const TGraphObject *member : FMembers)
        member->AddToUpdateRegion(region);
    // Members that are themselves groups without members add no area, so a group holding just
    // those also ends up here.
    if (region.IsEmpty()) {
        SetX(0);
        SetY(0);
        FWidth = FHeight = 0;
        return;
    }
    // Members reaching from 10 to 50 across give X 10 and FWidth 40.
    SetX(region.Left);
    SetY(region.Top);
    FWidth = region.Right - region.Left;
    FHeight = region.Bottom - region.Top;
}

namespace {
// A member shown in the group's selected or normal state, with the members of a member group.
void MarkMember(TGraphObject *member, bool selected)
{
    // Sets the selected bit and the state directly instead of calling the member's Select, and
    // leaves the other option bits as they were.
    const quint32 options = member->GetObjOptions();
    member->SetObjOptions(selected ? options | TGraphObject::goSelected : options & ~TGraphObject::goSelected);
    member->StoreState(selected ? TGraphObject::stSelected : TGraphObject::stNormal);
    if (auto *group = dynamic_cast<TGroupObject *>(member); group && group->MembersFollow())
        for (TGraphObject *inner : group->Members())
            MarkMember(inner, selected);
}
} // namespace

void TGroupObject::Select()
{
    TGraphObject::Select();
    // The base call can leave the group unselected, and then the members must not be marked
    // either.
    if (!GetSelected() || !MembersFollow())
        return;
    for (TGraphObject *member : FMembers)
        MarkMember(member, true);
}

void TGroupObject::Deselect()
{
    TGraphObject::Deselect();
    if (!MembersFollow())
        return;
    for (TGraphObject *member : FMembers)
        MarkMember(member, false);
}

void TGroupObject::SelectAndRepaint()
{
    TObjectHost *picture = GetHost();
    // Opens an update block only when none is running, so EndUpdate, on the normal path and on an
    // exception, closes just the block begun here.
    const bool opened = picture && !picture->IsUpdating();
    if (opened)
        picture->BeginUpdate();
    try {
        TGraphObject::SelectAndRepaint();
    } catch (...) {
        if (opened)
            picture->EndUpdate();
        throw;
    }
    if (opened)
        picture->EndUpdate();
    // Comes after the block is closed; members are repainted even when the group has no host.
    if (MembersFollow())
        RepaintMembers();
}

void TGroupObject::RepaintMembers()
{
    for (TGraphObject *member : FMembers) {
        member->Repaint();
        // Descends into a member group without asking its MembersFollow, unlike MarkMember.
        if (auto *group = dynamic_cast<TGroupObject *>(member))
            group->RepaintMembers();
    }
}

void TGroupObject::DetachFromPicture()
{
    for (TGraphObject *member : FMembers)
        if (member->GetGroup() == this)
            member->SetGroupField(nullptr);
    FMembers.clear();
    if (TObjectHost *picture = GetHost())
        picture->ForgetObject(this, true);
    if (GetLayer())
        GetLayer()->RemoveObject(this, true);
}

void TGroupObject::MoveRaw(qint32 dx, qint32 dy)
{
    ExtentChanged();
    TGraphObject::MoveRaw(dx, dy);
    for (TGraphObject *member : std::vector<TGraphObject *>(FMembers))
        member->MoveRaw(dx, dy);
    // The box follows from where the members ended up, whatever position the base call gave the
    // group.
    UpdateBounds();
}

void TGroupObject::MoveWithLabels(qint32 x, qint32 y, qint32 dx, qint32 dy)
{
    ExtentChanged();
    TGraphObject::MoveWithLabels(x, y, dx, dy);
    for (TGraphObject *member : std::vector<TGraphObject *>(FMembers))
        member->MoveWithLabels(x, y, dx, dy);
    UpdateBounds();
}

bool TGroupObject::CanEdit() const
{
    for (TGraphObject *member : FMembers) {
        TGroupObject *group = member->GetGroup();
        // The link is cleared only for the question and put back before the result is looked at,
        // so the early return leaves it intact. A group without members is editable.
        member->SetGroupField(nullptr);
        const bool can = member->CanEdit();
        member->SetGroupField(group);
        if (!can)
            return false;
    }
    return true;
}

bool TGroupObject::IntersectsRect(const QRect &rect, bool withLabels) const
{
    const QRect r = rect.normalized();
    const qint32 x = GetX(), y = GetY(), x2 = x + FWidth, y2 = y + FHeight;
    // QRect's right() is left + width - 1: a rectangle from 0 with width 10 ends at 9, so in
    // enclosing mode a box from 0 with FWidth 9 fits and one with 10 does not.
    const bool meets = TObjectHost::EnclosingSelection()
                           ? x >= r.left() && y >= r.top() && x2 <= r.right() && y2 <= r.bottom()
                           : RectsOverlap(x, y, x2, y2, r.left(), r.top(), r.right(), r.bottom());
    if (!meets || FMembers.empty())
        return meets;
    return std::any_of(FMembers.begin(), FMembers.end(),
                       [&](const TGraphObject *m) { return m->IntersectsRect(rect, withLabels); });
}

bool TGroupObject::HitRect(const QRect &rect) const
{
    const QRect r = rect.normalized();
    // Two opposite corners are enough, as both shapes are upright rectangles.
    return TGraphObject::HitRect(rect) && r.contains(GetX(), GetY()) && r.contains(GetX() + FWidth, GetY() + FHeight);
}

void TGroupObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    // Hands out the stored box rather than asking the members, so an inner group's box must be
    // current before the outer group calls UpdateBounds.
    if (!FMembers.empty())
        region.AddRect(GetX(), GetY(), GetX() + FWidth, GetY() + FHeight);
}

void TGroupObject::SnapValues()
{
    ExtentChanged();
    TGraphObject::SnapValues();
    FWidth = std::clamp(FWidth, -KDrawingLimit, KDrawingLimit);
    FHeight = std::clamp(FHeight, -KDrawingLimit, KDrawingLimit);
}

QString TGroupObject::GetBaseHint() const { return LoadNumberedText(KGroupTypeText); }

void TGroupObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TGraphObject::Load(stream);
    // Set again after the base record is read, so the class is KObjClass whatever that record
    // held.
    SetObjClass(KObjClass);
    FWidth = CheckedStoredCoordinate(stream.ReadInteger());
    FHeight = CheckedStoredCoordinate(stream.ReadInteger());
    const qint64 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // An Id takes 4 bytes, so 40 bytes left allow at most 10. A negative BytesLeft gives no such
    // bound; a fixed limit applies and no space is reserved ahead.
    const qint64 most = left >= 0 ? left / 4 : 0x7FFFFFF;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    FMemberIds.clear();
    if (left >= 0)
        FMemberIds.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i)
        FMemberIds.push_back(stream.ReadInteger());
}

void TGroupObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    TGraphObject::LoadOld(stream);
    SetObjClass(KObjClass);
    FWidth = CheckedStoredCoordinate(stream.ReadInteger());
    FHeight = CheckedStoredCoordinate(stream.ReadInteger());
    // Read only to move the stream past the count.
    stream.ReadInt16();
    FMemberIds.clear();
}

void TGroupObject::Store(TObjectStream &stream)
{
    TGraphObject::Store(stream);
    stream.WriteInteger(FWidth);
    stream.WriteInteger(FHeight);
    // Count and Ids come from the linked members, not from FMemberIds, so loaded Ids must be
    // resolved before storing.
    stream.WriteInteger(qint32(FMembers.size()));
    for (TGraphObject *member : FMembers)
        stream.WriteInteger(member->GetId());
}

void TGroupObject::AddMember(TGraphObject *object)
{
    ExtentChanged();
    if (!object || object == this || std::find(FMembers.begin(), FMembers.end(), object) != FMembers.end())
        return;
    // An object sits in one group at a time; the former group's box is not refreshed here.
    if (TGroupObject *former = object->GetGroup())
        former->RemoveMember(object);
    FMembers.push_back(object);
    object->SetGroupField(this);
}

void TGroupObject::RemoveMember(TGraphObject *object)
{
    ExtentChanged();
    const auto at = std::find(FMembers.begin(), FMembers.end(), object);
    if (at == FMembers.end())
        return;
    FMembers.erase(at);
    if (object->GetGroup() == this)
        object->SetGroupField(nullptr);
}

void TGroupObject::ScaleBy(double fx, double fy)
{
    ExtentChanged();
    TGraphObject::ScaleBy(fx, fy);
    // Only the group's own box is scaled; unlike a move, this is not passed to the members.
    FWidth = RoundReal(FWidth * fx);
    FHeight = RoundReal(FHeight * fy);
}

void TGroupObject::MirrorH(qint32 x)
{
    ExtentChanged();
    TGraphObject::MirrorH(x);
    // The old right edge becomes the new left one: X 10 and FWidth 30 mirrored at 50 give 100 - 10
    // - 30 = 60.
    SetX(2 * x - GetX() - FWidth);
}

void TGroupObject::MirrorV(qint32 y)
{
    ExtentChanged();
    TGraphObject::MirrorV(y);
    SetY(2 * y - GetY() - FHeight);
}

void TGroupObject::CopyFieldsTo(TStreamableObject &target)
{
    TGraphObject::CopyFieldsTo(target);
    // The target must be a TGroupObject, as the cast is unchecked. Members are not copied, since
    // their group field can name one group only.
    auto &t = static_cast<TGroupObject &>(target);
    t.FWidth = FWidth;
    t.FHeight = FHeight;
}
