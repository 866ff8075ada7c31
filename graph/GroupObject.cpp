/*
 * Treats several drawing objects as one: moving, hit testing and repainting are passed on to the
 * members, while the group itself holds a width and height. The group does not own its members,
 * and it keeps its list and each member's group pointer in step. Streams carry members as ids:
 * Store writes them from the live list, and Load leaves them in FMemberIds without linking any
 * object. The ids have to be turned into members before the group is stored again, or it is
 * written with a count of zero.
 */
#include "graph/GroupObject.h"

#include "graph/DrawingGeometry.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

#include <algorithm>

ZRG_STREAM_CLASS(TGroupObject, TGraphObject, TGroupObject::KCode)

namespace {
constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data
}

TGroupObject::TGroupObject(qint32 x, qint32 y) : TGraphObject(x, y) { SetObjClass(KObjClass); }

TGroupObject::~TGroupObject()
{
    // Members outlive the group, so they must not keep a pointer to it. A member that already
    // points to another group is left as it is.
    for (TGraphObject *member : FMembers)
        if (member->GetGroup() == this)
            member->SetGroupField(nullptr);
    FMembers.clear();
}

void TGroupObject::BeginMove()
{
    TGraphObject::BeginMove();
    // Runs over a copy, so a member that joins or leaves the group during its own BeginMove does
    // not upset the loop.
    for (TGraphObject *member : std::vector<TGraphObject *>(FMembers))
        member->BeginMove();
}

bool TGroupObject::IntersectsRect(const QRect &rect, bool withLabels) const
{
    // Only the members count, not the group's own box, so an empty group meets no rectangle.
    return std::any_of(FMembers.begin(), FMembers.end(),
                       [&](const TGraphObject *m) { return m->IntersectsRect(rect, withLabels); });
}

void TGroupObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    for (const TGraphObject *member : FMembers)
        member->AddToUpdateRegion(region);
}

void TGroupObject::Load(TObjectStream &stream)
{
    TGraphObject::Load(stream);
    SetObjClass(KObjClass);
    FWidth = stream.ReadInteger();
    FHeight = stream.ReadInteger();
    const qint64 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // At four bytes an id, 40 bytes left allow at most 10 members, and a larger count is refused
    // before memory is reserved for it. A negative BytesLeft means the size is unknown: then a
    // fixed limit applies and the list grows as ids arrive.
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
    TGraphObject::LoadOld(stream);
    SetObjClass(KObjClass);
    FWidth = stream.ReadInteger();
    FHeight = stream.ReadInteger();
    // The value is read only to move the stream past it. This format yields no member ids.
    stream.ReadInt16();
    FMemberIds.clear();
}

void TGroupObject::Store(TObjectStream &stream)
{
    TGraphObject::Store(stream);
    stream.WriteInteger(FWidth);
    stream.WriteInteger(FHeight);
    stream.WriteInteger(qint32(FMembers.size()));
    for (TGraphObject *member : FMembers)
        stream.WriteInteger(member->GetId());
}

void TGroupObject::AddMember(TGraphObject *object)
{
    if (!object || object == this || std::find(FMembers.begin(), FMembers.end(), object) != FMembers.end())
        return;
    // An object is in one group at a time. Leaving the former group comes first, because
    // RemoveMember clears the group pointer that is set below.
    if (TGroupObject *former = object->GetGroup())
        former->RemoveMember(object);
    FMembers.push_back(object);
    object->SetGroupField(this);
}

void TGroupObject::RemoveMember(TGraphObject *object)
{
    const auto at = std::find(FMembers.begin(), FMembers.end(), object);
    if (at == FMembers.end())
        return;
    FMembers.erase(at);
    if (object->GetGroup() == this)
        object->SetGroupField(nullptr);
}

void TGroupObject::ScaleBy(double fx, double fy)
{
    TGraphObject::ScaleBy(fx, fy);
    FWidth = RoundReal(FWidth * fx);
    FHeight = RoundReal(FHeight * fy);
}

void TGroupObject::MirrorH(qint32 x)
{
    TGraphObject::MirrorH(x);
    // The new left edge is the image of the old right edge. With x = 100, GetX() = 20 and a width
    // of 30, X becomes 150, so the span 20..50 turns into 150..180.
    SetX(2 * x - GetX() - FWidth);
}

void TGroupObject::MirrorV(qint32 y)
{
    TGraphObject::MirrorV(y);
    SetY(2 * y - GetY() - FHeight);
}

void TGroupObject::CopyFieldsTo(TStreamableObject &target)
{
    TGraphObject::CopyFieldsTo(target);
    // The target must be a TGroupObject, as the cast is unchecked. Membership is not copied, since
    // the members still belong to this group.
    auto &t = static_cast<TGroupObject &>(target);
    t.FWidth = FWidth;
    t.FHeight = FHeight;
}
