#pragma once
// A room zone with border areas (class code 740): along every edge a strip of its own width, the
// peripheral zone of underfloor heating. The zone keeps exactly one TBorderAreaData per vertex;
// entry I describes the edge from vertex I to NextIndex(I, 1), so that the ring is always walked
// with its inside on the same side and every strip lies inside. Widths the corners do not allow are
// clamped to the width at which the bisectors of the edge's corners meet.
//
// Record after TZoneCustom_Plan's: PointCount x (int32 BorderWidth, int32 Spacing).
#include "graph/shapes/BorderAreaData.h"
#include "graph/shapes/ZoneCustomPlan.h"

#include <memory>
#include <vector>

class TZoneWithBorderArea : public TZoneCustom_Plan {
    Q_GADGET
    Q_PROPERTY(double BorderAreasArea READ GetBorderAreasArea)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 740;
    // Grip kind of the strip widths.
    static constexpr qint32 KBorderGripKind = 18;

    explicit TZoneWithBorderArea(qint32 x = 0, qint32 y = 0);

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    qint32 GetHatchStyle() const override { return 5; }

    // ---- vertices keep one border area each (new ones undefined)
    void ResetPoints() override;
    void InsertPoint(qint32 index, const QPoint &point) override;
    void AppendPoint(const QPoint &point) override;
    void DeletePoint(qint32 index, bool complete) override;

    const TBorderAreaData &GetBorderArea(qint32 index) const { return *FBorderAreas.at(size_t(index)); }
    qint32 GetBorderAreaCount() const { return qint32(FBorderAreas.size()); }
    // I + step walking the ring counter-clockwise (I - step on a clockwise ring), wrapped.
    qint32 NextIndex(qint32 index, qint32 step) const;
    // Width of edge I; undefined beyond the entries.
    qint32 GetWidth(qint32 index) const;
    // Edge I takes the width, clamped to GetMaxWidth when the strip's end lines would cross.
    void SetWidth(qint32 index, qint32 width);
    // The inner angle at vertex I in degrees (0 .. 360); 0 for an index beyond the vertices.
    double GetCornerAngle(qint32 index) const;
    // The width at which the bisectors at both ends of edge I meet; 0 when it cannot be formed.
    qint32 GetMaxWidth(qint32 index) const;
    // The strip of edge I: its inner corners at the start and the end vertex (absolute). False with
    // fewer than three vertices or without a width.
    bool GetStrip(qint32 index, QPoint &innerStart, QPoint &innerEnd) const;
    double GetStripArea(qint32 index) const;
    // Sum of the strip areas in square drawing units.
    double GetBorderAreasArea() const;

    void Draw(TDrawDevice &device, double scale) const override;
    // The zone's grips, then a border grip (kind 18) per edge on the inner line of its strip.
    void CreateGrips(TVectPicture &picture) override;
    // A border grip (k > 2n + 1) sets the width of edge k - 2n - 2 to the pointer's distance from
    // the edge's line (0 outside the zone); other handles as the zone. Every width is checked again
    // afterwards.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    // Every part's edges that lie on an edge of the uncut zone keep that edge's width; cut edges
    // have none.
    bool SplitBy(TPolyLineObject &cutter, std::vector<TGraphObject *> &parts) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    struct TSavedEdge {
        QPoint A;
        QPoint B;
        qint32 Width;
        qint32 Spacing;
    };
    // The point at distance w from both edges at vertex V, on the bisector of its inner angle.
    QPoint InnerCorner(qint32 vertex, qint32 width) const;
    // The edges of the uncut zone with their widths.
    std::vector<TSavedEdge> SaveBorderData() const;
    void TransferBorderWidths(const std::vector<TSavedEdge> &saved);
    // Keeps one entry per vertex.
    void MatchBorderCount();

    std::vector<std::unique_ptr<TBorderAreaData>> FBorderAreas;
};
