/*
 * Builds and edits an isosceles trapezium stored as four polygon vertices, offsets from the
 * position with vertex 0 at (0, 0). The shape rules are applied in a turned frame whose positive x
 * axis is the base, so a drag goes LocalFrame, change, MakeValid, UpdateFromOwner. FAngle is
 * derived from vertex 3, so code that rewrites the vertices must call UpdateFromOwner afterwards.
 * Mirroring also goes through Renumber, which restores the vertex order the frame relies on.
 */
#include "graph/shapes/TrapeziumObject.h"

#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/objects/Selector.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

#include <cmath>
#include <numbers>

ZRG_STREAM_CLASS_INHERITED(TPolygon4Object, TPolygonObject)
ZRG_STREAM_CLASS(TTrapeziumObject, TPolygon4Object, TTrapeziumObject::KCode)

namespace {

constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data

// Direction of (x, -y) from 0 to 2 pi.
double BaseAngle(qint32 x, qint32 y)
{
    // The zero case also takes in (0, 0), which gives 3 * pi / 2. As y grows downwards, (0, -40)
    // points up and gives pi / 2.
    if (x == 0)
        return y < 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    double a = std::atan2(-double(y), double(x));
    if (a < 0)
        a += 2 * std::numbers::pi;
    return a;
}

QPoint Turn(const QPoint &p, double angle)
{
    // Turning by BaseAngle of a vertex puts that vertex on the positive x axis: (0, -40) with pi /
    // 2 becomes (40, 0). The result is rounded to whole units, so turning there and back can
    // differ by a unit.
    const double c = std::cos(angle), s = std::sin(angle);
    return QPoint(RoundReal(p.x() * c - p.y() * s), RoundReal(p.y() * c + p.x() * s));
}

} // namespace

TPolygon4Object::TPolygon4Object(qint32 x, qint32 y) : TPolygonObject(x, y)
{
    for (int i = 0; i < 3; ++i)
        TPolygonObject::AppendPoint(QPoint(0, 0));
}

TTrapeziumObject::TTrapeziumObject(qint32 x, qint32 y) : TPolygon4Object(x, y)
{
    FPoints = {QPoint(0, 0), QPoint(10, -20), QPoint(30, -20), QPoint(40, 0)};
    SetObjClass(KObjClass);
    UpdateFromOwner();
}

void TTrapeziumObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TPolygon4Object::Load(stream);
    // Checked before the angle is derived, since the frame and the grips index vertices 1 to 3
    // directly.
    if (GetPointCount() != 4)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {GetPointCount(), GetClassNameText(), 4}));
    SetObjClass(GetFilled() ? KFilledObjClass : KObjClass);
    UpdateFromOwner();
}

void TTrapeziumObject::CopyFieldsTo(TStreamableObject &target)
{
    TPolygon4Object::CopyFieldsTo(target);
    // The target derives its angle from the vertices it has just received.
    static_cast<TTrapeziumObject &>(target).UpdateFromOwner();
}

void TTrapeziumObject::SetFilled(bool value)
{
    ExtentChanged();
    TPolygon4Object::SetFilled(value);
    SetObjClass(value ? KFilledObjClass : KObjClass);
}

void TTrapeziumObject::UpdateFromOwner()
{
    ExtentChanged();
    if (GetPointCount() == 4)
        FAngle = BaseAngle(FPoints[3].x(), FPoints[3].y());
}

void TTrapeziumObject::CreateGrips(TVectPicture &picture)
{
    if ((GetObjOptions() & goInserting) || GetPointCount() != 4)
        return;
    const QPoint v1 = GetAbsPoint(1), v3 = GetAbsPoint(3);
    picture.SetGrip(1, new TSelector(this, FAngle, 0, 1, v1.x(), v1.y()));
    picture.SetGrip(2, new TSelector(this, FAngle, 4, 3, v3.x(), v3.y()));
}

void TTrapeziumObject::LocalFrame(double angle, QPoint (&local)[3]) const
{
    // Vertex 0 is the origin of the offsets and does not move in a turn, so local[i] stands for
    // vertex i + 1.
    for (int i = 0; i < 3; ++i)
        local[i] = Turn(FPoints[size_t(i + 1)], angle);
}

void TTrapeziumObject::MakeValid(double angle, QPoint (&local)[3])
{
    QPoint &l1 = local[0], &l2 = local[1], &l3 = local[2];
    // Equal insets: with l1.x = 10 and l3.x = 40 the other top corner lands at 30. Dragging l1.x
    // to 25 would put it at 15, past the first, so both go to 20 and the top becomes a point.
    l2.setX(l3.x() - l1.x());
    l2.setY(l1.y());
    if ((l3.x() > 0 && l2.x() < l1.x()) || (l3.x() < 0 && l1.x() < l2.x())) {
        const qint32 half = RoundReal(l3.x() / 2.0);
        l1.setX(half);
        l2.setX(half);
    }
    for (int i = 0; i < 3; ++i)
        FPoints[size_t(i + 1)] = Turn(local[i], -angle);
}

void TTrapeziumObject::DragHandle(qint32 index, qint32 x, qint32, qint32, qint32, qint32, qint32 y)
{
    ExtentChanged();
    if (GetPointCount() != 4 || (index != 1 && index != 3))
        return;
    const QPoint offset(x - GetX(), y - GetY());
    QPoint local[3];
    LocalFrame(FAngle, local);
    if (index == 1) {
        local[0] = Turn(offset, FAngle);
        MakeValid(FAngle, local);
    } else {
        // The frame is turned to the new base while local[0] keeps its old inset and height. A
        // base stretched from 40 to 60 with inset 10 gets its top from 10 to 50.
        const double angle = BaseAngle(offset.x(), offset.y());
        const QPoint base = Turn(offset, angle);
        local[1].setX(local[1].x() + base.x() - local[2].x());
        local[2] = base;
        MakeValid(angle, local);
    }
    UpdateFromOwner();
    ReplaceZoneLabel();
}

void TTrapeziumObject::Renumber()
{
    // Mirroring reverses the sense of rotation, so the vertices are stored backwards with the old
    // vertex 3 as the new origin. The absolute points are taken first because the position and
    // FPoints are both overwritten below.
    const std::vector<QPoint> points = AbsolutePoints();
    FPoints.clear();
    SetX(points.back().x());
    SetY(points.back().y());
    const QPoint origin = points.back();
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        FPoints.push_back(*it - origin);
    UpdateFromOwner();
}

void TTrapeziumObject::MirrorH(qint32 x)
{
    ExtentChanged();
    TPolygon4Object::MirrorH(x);
    Renumber();
}

void TTrapeziumObject::MirrorV(qint32 y)
{
    ExtentChanged();
    TPolygon4Object::MirrorV(y);
    Renumber();
}
