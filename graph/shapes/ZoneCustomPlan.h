#pragma once
// The editing rules of room zones on a storey plan (no class code of its own: only its descendants
// are stored). A zone is a hatched polygon whose walls (edges) have grips at their midpoints;
// dragging a wall moves both its ends, parallel to the wall with Shift, the editor-wide Orto option
// or OrtoEdit. Record after the polygon's: byte OrtoEdit.
#include "graph/shapes/PolygonObject.h"

#include <memory>
#include <set>

class TZoneCustom_Plan : public TPolygonObject {
    Q_GADGET
    Q_PROPERTY(bool OrtoEdit READ GetOrtoEdit WRITE SetOrtoEdit)
    ZRG_LINES_ITEM()
public:
    // Grip kind of the wall midpoints.
    static constexpr qint32 KEdgeGripKind = 17;

    explicit TZoneCustom_Plan(qint32 x = 0, qint32 y = 0) : TPolygonObject(x, y) {}

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    bool GetOrtoEdit() const { return FOrtoEdit; }
    void SetOrtoEdit(bool value) { FOrtoEdit = value; }

    // Hatched (pattern GetHatchStyle, spacing 10) while shown as an area, then the polygon.
    void Draw(TDrawDevice &device, double scale) const override;
    // Command 1 makes IndexSet (or empties it), 1000 frees it; no vertex is constrained.
    bool ConstrainVertex(qint32 command);
    const std::set<qint32> *IndexSet() const { return FIndexSet.get(); }
    // The polygon's answer, snapped onto the nearest vertex unless the asking object is one of the
    // classes that connect anywhere on a wall.
    TGraphObject *NearestConnectionPoint(TGraphObject *asking, QPoint &p, double &angle) override;
    // The zone's selection follows the selection of its label.
    void LabelSelected(TGraphObject *label) override;
    void LabelDeselected(TGraphObject *label) override;
    bool CanDelete() const override;
    // The polyline's drag without the zone's wall rules.
    void DragHandleRaw(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y);
    // Handles 1 .. n and -1 drag vertices as the polyline; n + 1 .. 2n drag the wall from vertex
    // k - n - 1 to vertex k - n (vertex n is vertex 0).
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    // Vertex grips, then a wall grip (kind 17) at the midpoint of every wall whose ends differ.
    void CreateGrips(TVectPicture &picture) override;

    // Notifications for the design (nothing here).
    virtual void ZoneHook1() {}
    virtual void ZoneHook2() {}
    virtual void ZoneHook3() {}
    virtual void ZoneHook4() {}

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // Replaces the vertices by absolute points; vertex 0 stays the position.
    void SetAbsolutePoints(const std::vector<QPoint> &points);

private:
    bool FOrtoEdit = false;
    std::unique_ptr<std::set<qint32>> FIndexSet;
};
