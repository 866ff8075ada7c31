/*
 * Connects the project layer to the drawing editor by filling the function slots of
 * ProjectItemServices() and ProjectHooks(). The lambdas capture nothing: they ask
 * GlobalDrawConfig(), GraphCatalogues() or the passed item at the time of the call, so answers
 * follow the editor's present state.
 */
#include "graph/module/DrawnItemServices.h"

#include "graph/config/DrawConfig.h"
#include "graph/module/GraphCatalogues.h"
#include "graph/objects/GraphObject.h"
#include "project/items/DatProjectGraphItem.h"
#include "project/ProjectHooks.h"
#include "project/items/ProjectItemServices.h"

#include <QColor>
#include <QPainter>
#include <QRect>

namespace {

// Red sits in the lowest byte: 0x0000FF gives pure red, 0xFF0000 pure blue. Bits above the 24th
// are ignored.
QColor ColorOf(qint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

} // namespace

void PaintDrawnItemSelectionMarking(QPainter &painter, const QRect &rect)
{
    painter.save();
    QPen pen(ColorOf(GlobalDrawConfig().GetSelectedObjectColor()));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A cell 20 wide starting at 0 gives a rectangle at 1 of width 17; the two-pixel stroke then
    // spans 0 to 19 and stays within the cell.
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
    painter.restore();
}

void InstallDrawnItemServices()
{
    TProjectItemServices &services = ProjectItemServices();
    services.RegisterPicturesCatalogue = [](const QString &name, TCustomCat *cat) {
        // A registration made while no catalogues live is dropped, not queued.
        if (TGraphCatalogues *catalogues = GraphCatalogues())
            catalogues->RegisterPicturesCatalogue(name, cat);
    };
    services.DrawnObjectClass = [](const TDatProjectGraphItem *item) -> qint32 {
        TProjectDrawnObject *first = item ? item->GetFirstObject() : nullptr;
        return first ? first->DrawnBaseClass() : 0;
    };
    services.DrawnOwnerItem = [](const TDatProjectGraphItem *item) -> TDatProjectItem * {
        TProjectDrawnObject *first = item ? item->GetFirstObject() : nullptr;
        TProjectDrawnObject *owner = first ? first->DrawnOwner() : nullptr;
        return owner ? owner->GetProjectItem() : nullptr;
    };
    services.EditorCurrentObject = []() -> TProjectDrawnObject * { return GlobalDrawConfig().GetHighlightedObject(); };
    services.EditorOtherObject = []() -> TProjectDrawnObject * { return GlobalDrawConfig().GetFoundObject(); };
    services.MakeEditorObjectCurrent = [](TProjectDrawnObject *object) {
        // An object that is no TGraphObject is passed on as null.
        GlobalDrawConfig().SetHighlightedObject(dynamic_cast<TGraphObject *>(object));
    };
    services.PaintEditorSelectionMarking = PaintDrawnItemSelectionMarking;
    ProjectHooks().ResetDrawTool = [] { GlobalDrawConfig().ResetDrawTool(); };
}
