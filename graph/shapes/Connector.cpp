/*
 * Manages a connection point that keeps the objects attached to it in its label list and informs
 * them of changes. Attaching and detaching both edit that list and then notify the objects in it;
 * leaving the picture detaches them one by one before the picture and layer let go of the
 * connector. The configured connector size serves as half the marker's width for drawing, hit
 * testing and refreshing alike.
 */
#include "graph/shapes/Connector.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/UpdateRegion.h"

#include <algorithm>
#include <cmath>

ZRG_STREAM_CLASS(TConnector, TPointObject, TConnector::KCode)

namespace {

bool IsPipeClass(qint32 code)
{
    return (code >= 66 && code <= 69) || (code >= 86 && code <= 90) || code == 110 || code == 111;
}

} // namespace

TConnector::TConnector(qint32 x, qint32 y) : TOwnClassShape(x, y) { SetObjClass(KObjClass); }

TConnector::~TConnector()
{
    // The area is invalidated here, while position and picture link still exist. Hidden connectors
    // and pictures with refresh suppressed are skipped.
    if (TVectPicture *picture = VectPictureOf(this); picture && GetState() != stHidden && !picture->SuppressRefresh) {
        TUpdateRegion region(true);
        AddToUpdateRegion(region);
        region.InvalidatePicture(picture);
    }
    // The base leaves layer "L" and tells the drawing.
}

void TConnector::AttachChild(TGraphObject *object)
{
    ExtentChanged();
    std::vector<TGraphObject *> &attached = MutableLabels();
    // Null, the connector itself and objects already attached are ignored, so each object is
    // listed once.
    if (!object || object == this || std::find(attached.begin(), attached.end(), object) != attached.end())
        return;
    attached.push_back(object);
    NotifyAttached(KAttached);
}

void TConnector::DetachChild(TGraphObject *object)
{
    ExtentChanged();
    std::vector<TGraphObject *> &attached = MutableLabels();
    const auto at = std::find(attached.begin(), attached.end(), object);
    if (at == attached.end())
        return;
    // The object leaves the list before it is told, so a call back into DetachChild finds nothing
    // and returns. The remaining objects are notified last.
    attached.erase(at);
    object->DetachConnection(this);
    object->ChildRemoved(this, KDetached);
    NotifyAttached(KDetached);
}

void TConnector::NotifyAttached(qint32 code)
{
    // Runs over a copy, because an object may attach or detach while being notified, which would
    // invalidate iterators into the live list.
    for (TGraphObject *object : std::vector<TGraphObject *>(Labels()))
        object->ChildRemoved(this, code);
}

TGraphObject *TConnector::FindAttachedOfClass(qint32 classCode, const TGraphObject *excluded) const
{
    for (TGraphObject *object : Labels())
        if (object != excluded && object->GetBaseObjClass() == classCode)
            return object;
    return nullptr;
}

qint32 TConnector::GetPipeClass() const
{
    // The first pipe in attachment order decides the result; 0 means that none is attached.
    for (const TGraphObject *object : Labels())
        if (IsPipeClass(object->GetBaseObjClass()))
            return object->GetBaseObjClass();
    return 0;
}

void TConnector::DetachFromPicture()
{
    // The flag is set first, so objects notified during the detaching can already see it.
    SetObjOptions(GetObjOptions() | goBeingDeleted);
    while (!Labels().empty())
        DetachChild(Labels().back());
    if (TVectPicture *picture = VectPictureOf(this))
        picture->ForgetObject(this, true);
    if (auto *layer = dynamic_cast<TLayer *>(GetLayer()))
        layer->RemoveObject(this, true);
}

void TConnector::Draw(TDrawDevice &device, double scale) const
{
    // Connectors show only below the configured scale: with a limit of 50, a scale of -20 draws
    // and 50 does not. The sign is ignored.
    if (!(GlobalDrawConfig().GetMinConnScale() > std::abs(scale)))
        return;
    const qint32 h = GlobalDrawConfig().GetConSize();
    const qint32 typ = GetStoredTyp();
    if (typ == 1 || typ == 2)
        DrawCircleMarker(device, GetX(), GetY(), h);
    else
        FillFrame(device, GetX() - h, GetY() - h, GetY() + h, GetX() + h);
}

void TConnector::AddToUpdateRegion(TUpdateRegion &region) const
{
    const qint32 h = GlobalDrawConfig().GetConSize();
    // One unit wider than the marker on each side: size 3 at X = 100 refreshes 96 to 104.
    region.AddRect(GetX() - h - 1, GetY() - h - 1, GetX() + h + 1, GetY() + h + 1);
}

bool TConnector::IntersectsRect(const QRect &rect, bool) const
{
    const qint32 h = GlobalDrawConfig().GetConSize();
    const QRect box = rect.normalized();
    return BoxesOverlap(GetX() - h, GetY() - h, GetX() + h, GetY() + h, box.left(), box.top(), box.right(),
                        box.bottom());
}

void TConnector::Erase(TUpdateRegion *region)
{
    TVectPicture *picture = VectPictureOf(this);
    if (picture && picture->SuppressRefresh)
        return;
    // With a region passed in, the area is only collected and the caller has to invalidate;
    // without one it is invalidated at once.
    if (region) {
        AddToUpdateRegion(*region);
        return;
    }
    TUpdateRegion own(true);
    AddToUpdateRegion(own);
    own.InvalidatePicture(GetPicture());
}
