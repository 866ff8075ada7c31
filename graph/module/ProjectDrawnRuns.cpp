/*
 * Answers questions about pipe runs from the project's drawings and changes nothing in them.
 * Queries about given items go from the item to its first object and on to that object's position
 * or vertices; two objects are compared only when they lie on the same picture. Listing goes the
 * other way, from pictures through layers and objects back to the items. The class keeps no state,
 * so each answer reflects the drawings at the time of the call.
 */
#include "graph/module/ProjectDrawnRuns.h"

#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/module/ProjectDrawings.h"
#include "graph/objects/GraphObject.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/building/FloorItems.h"
#include "project/items/DatProjectGraphItem.h"

#include <QLineF>
#include <unordered_set>

namespace {

const TGraphObject *FirstObjectOf(const TDatProjectGraphItem *item)
{
    return item ? dynamic_cast<const TGraphObject *>(item->GetFirstObject()) : nullptr;
}

// Points are relative to the object's position: an object at (100, 50) with point (20, 0) has that
// vertex at (120, 50).
QPointF Vertex(const TGraphObject &object, qint32 index)
{
    return QPointF(QPoint(object.GetX(), object.GetY()) + object.GetPoint(index));
}

// The caller passes the same seen set for several pictures, so an item with objects on the riser
// diagram and on a plan is listed once, at its first place.
void CollectItems(const TVectPicture *picture, std::vector<TDatProjectGraphItem *> &items,
                  std::unordered_set<const TDatProjectGraphItem *> &seen)
{
    if (!picture)
        return;
    for (qint32 l = 0; l < picture->LayerCount(); ++l) {
        const TLayer *layer = picture->Layer(l);
        for (qint32 i = 0; i < layer->Count(); ++i)
            if (TDatProjectGraphItem *item = layer->At(i)->GetDatProjectItem(); item && seen.insert(item).second)
                items.push_back(item);
    }
}

} // namespace

double TProjectDrawnRuns::DrawnLengthCm(const TDatProjectGraphItem *item) const
{
    const TGraphObject *object = FirstObjectOf(item);
    if (!object || object->GetPointCount() < 2)
        return UndefReal;
    // Vertices (0, 0), (300, 0) and (300, 400) give 300 + 400 = 700.
    double length = 0;
    for (qint32 i = 1; i < object->GetPointCount(); ++i)
        length += QLineF(Vertex(*object, i - 1), Vertex(*object, i)).length();
    return length;
}

// On false the three outputs keep what the caller had in them.
bool TProjectDrawnRuns::DrawnEnds(const TDatProjectGraphItem *item, QPointF &end1, QPointF &end2, bool &onPlan) const
{
    const TGraphObject *object = FirstObjectOf(item);
    if (!object || object->GetPointCount() < 2)
        return false;
    end1 = Vertex(*object, 0);
    end2 = Vertex(*object, object->GetPointCount() - 1);
    const TVectPicture *picture = VectPictureOf(object);
    onPlan = picture && picture->GetKind() == TVectPicture::pkFloorPlan;
    return true;
}

// -1 means no common drawing, since 0 is a real distance.
double TProjectDrawnRuns::DrawnDistance(const TDatProjectGraphItem *a, const TDatProjectGraphItem *b) const
{
    const TGraphObject *first = FirstObjectOf(a), *second = FirstObjectOf(b);
    if (!first || !second || !VectPictureOf(first) || VectPictureOf(first) != VectPictureOf(second))
        return -1;
    return QLineF(QPointF(first->GetX(), first->GetY()), QPointF(second->GetX(), second->GetY())).length();
}

bool TProjectDrawnRuns::DrawnEndOn(const TDatProjectGraphItem *run, const TDatProjectGraphItem *item) const
{
    const TGraphObject *line = FirstObjectOf(run), *target = FirstObjectOf(item);
    if (!line || !target || line == target || line->GetPointCount() < 2 || !VectPictureOf(line)
        || VectPictureOf(line) != VectPictureOf(target))
        return false;
    // The target's extent over its vertices, a cm more on each side.
    QRectF extent;
    // Each vertex is widened before the union because QRectF leaves null rectangles out when
    // uniting. A lone vertex at (100, 50) covers 99 .. 101 by 49 .. 51; without vertices nothing
    // is contained.
    for (qint32 i = 0; i < target->GetPointCount(); ++i)
        extent |= QRectF(Vertex(*target, i), QSizeF(0, 0)).adjusted(-1, -1, 1, 1);
    return extent.contains(Vertex(*line, 0)) || extent.contains(Vertex(*line, line->GetPointCount() - 1));
}

std::vector<TDatProjectGraphItem *> TProjectDrawnRuns::DrawnItems() const
{
    std::vector<TDatProjectGraphItem *> items;
    TDM_ProjectDrawings *drawings = DM_ProjectDrawings();
    if (!drawings)
        return items;
    std::unordered_set<const TDatProjectGraphItem *> seen;
    CollectItems(drawings->RiserDiagram(), items, seen);
    for (TDatFloor *storey : TDM_ProjectDrawings::Storeys())
        CollectItems(static_cast<const TVectPicture *>(storey->GetPlan()), items, seen);
    return items;
}

void InstallProjectDrawnRuns()
{
    static TProjectDrawnRuns runs;
    SetPipeRunDrawing(&runs);
}
