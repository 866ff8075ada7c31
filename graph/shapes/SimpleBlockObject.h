#pragma once
// A point object that shows a block symbol at its position (class code 1, code 700 inherited):
// the base of placed blocks and of the reference points of a block's own drawing. Flag 0x0040 makes
// the position relative to the parent's (a member of a block group). Its block is what GetBlock
// answers: none here, the catalogue entry for placed blocks, the marker block for reference points.
#include "graph/shapes/PointObject.h"

class TDrawnBlock;

class TSimpleBlockObject : public TPointObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TSimpleBlockObject() = default;
    TSimpleBlockObject(qint32 x, qint32 y, bool relative);

    virtual TDrawnBlock *GetBlock() const { return nullptr; }
    // The parent override when set, else the sub-object link.
    TGraphObject *GetParent() const;
    void SetParentOverride(TGraphObject *parent) { FParentOverride = parent; }

    // Negative or undefined gives none; an unchanged type does nothing. Else the type is stored,
    // the data object takes it, the object and its partner recalculate and their areas repaint.
    void SetTyp(qint32 value) override;

    // The block (greyed when it asks for it and the object has no owner), turned when the object
    // is rotated; "Kein Block" without one.
    void Draw(TDrawDevice &device, double scale) const override;
    void DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0) override;
    void CreateGrips(TVectPicture &picture) override;
    // The block collects the blocks it uses.
    void HandleBroadcast(void *argument) override;
    // The smaller of the point's and the block's distance.
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    bool HitRect(const QRect &rect) const override;
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    // The labels' areas (while label areas are collected), then BlockBounds.
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    // The block's extents, turned with the object, shifted by the position (and by the parent's
    // when the position is relative).
    QRect BlockBounds() const;
    bool HasMatchingConnectionPoint(const TGraphObject *other) const;
    TGraphObject *NearestConnectionPoint(TGraphObject *asking, QPoint &p, double &angle) override;
    // The block's connection point for the asking object nearest to p, searched in the block's
    // frame (turned by the total angle); p moves onto it.
    TGraphObject *FindBlockPoint(TGraphObject *asking, QPoint &p) override;
    bool GetBlockPoints(qint32 group, TBlockPointsRecord &record) const override;

private:
    TGraphObject *FParentOverride = nullptr;
};
