#pragma once
// One scanned sheet placed on the gluing drawing (a placed picture that knows its sheet entry).
// Turning and scaling move only its frame and four corner points; the pixels are made again from
// the entry's untouched full sheet (Rebuild), so repeated turns do not wear them down. The entry
// keeps the accumulated turn and scale factors.
#include "graph/pictures/PictureObject.h"

#include <QPolygonF>
#include <array>
#include <optional>

class TCatPictureForGlueBlockItem;

// Copies a placed picture's rectangle, painting values and graphic into another one.
void CopyPictureInto(const TPictureObject &source, TPictureObject &target);

class TPictureForGlueObject : public TPictureObject {
public:
    explicit TPictureForGlueObject(TCatPictureForGlueBlockItem *entry = nullptr);
    ~TPictureForGlueObject() override;

    TCatPictureForGlueBlockItem *Entry() const { return FEntry; }
    void SetEntry(TCatPictureForGlueBlockItem *entry) { FEntry = entry; }

    // 2 in a group (the gluer's glue group), else 1.
    qint32 GroupState() const { return Glued() ? 2 : 1; }
    bool Glued() const { return GetGroup() != nullptr; }
    // Painting draws the inner frame of a sheet being glued (the gluer window is open).
    bool GluerOpen = false;

    // The corners relative to the position; none before the first turn or scaling.
    const std::optional<std::array<QPointF, 4>> &Corners() const { return FCorners; }
    // The corners in drawing units (the rectangle's when undefined).
    QPolygonF CornerPolygon() const;
    // Whether the point lies on the sheet (inside its corners).
    bool ContainsPoint(const QPointF &point) const;

    // Turns the frame about (x, y) by degrees (the raster stays), then the corners; the entry's
    // turn grows. Answers false when nothing turned.
    bool RotateAbout(double x, double y, double degrees);
    // The width (height) becomes round(width x factor); the point x (y) keeps its relative place.
    void ScaleXAbout(double x, double factor);
    void ScaleYAbout(double y, double factor);
    // The pixels again from the entry's full sheet with the entry's turn and scale, about the
    // kept centre.
    void Rebuild();

    void Draw(TDrawDevice &device, double scale) const override;

private:
    std::array<QPointF, 4> CornersOrRect() const;
    // Frame-only turn and scale of the rectangle.
    bool TurnFrame(double x, double y, double degrees);
    void ScaleFrameX(double x, double factor);
    void ScaleFrameY(double y, double factor);

    TCatPictureForGlueBlockItem *FEntry = nullptr;
    std::optional<std::array<QPointF, 4>> FCorners;
};
