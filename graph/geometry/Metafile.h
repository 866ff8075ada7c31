#pragma once
// Enhanced (EMF) and Windows (WMF) metafiles after the published record formats, written by
// painting on a TMetafileDevice with a QPainter. The painter maps its coordinates to the
// device's pixels; every pixel holds LogicalPerPixel logical units, in which the records keep
// their coordinates (a drawing keeps its own units: ten per pixel), so nothing is lost to
// rounding. Pens, brushes and fonts become the GDI objects of the records, created when they
// change and deleted when replaced; polygons, polylines, rectangles, ellipses and texts keep
// their own records, any other shape is written as polygons. Images and clip paths are left out.
//
// EMF: the header record (type 1, signature 0x464D4520) with the frame in 0.01 mm, the
// description, an optional comment, the mapping (anisotropic, window = LogicalPerPixel x
// viewport), the records, EMR_EOF. WMF: the placeable header (key 0x9AC6CDD7, bounds in logical
// units, logical units per inch, checksum), the standard header, the mapping, the records, the
// end record; coordinates above 16 bits are brought into range by a common divisor.
#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <memory>

namespace Emf {
enum : quint32 {
    Header = 1, Polygon = 3, Polyline = 4, PolyPolygon = 8, SetWindowExtEx = 9, SetWindowOrgEx = 10,
    SetViewportExtEx = 11, SetViewportOrgEx = 12, Eof = 14, SetMapMode = 17, SetBkMode = 18, SetTextAlign = 22,
    SetTextColor = 24, SelectObject = 37, CreatePen = 38, CreateBrushIndirect = 39, DeleteObject = 40, Ellipse = 42,
    Rectangle = 43, GdiComment = 70, ExtCreateFontIndirectW = 82, ExtTextOutW = 84
};
constexpr quint32 KSignature = 0x464D4520;
} // namespace Emf

namespace Wmf {
enum : quint16 {
    Eof = 0x0000, SetBkMode = 0x0102, SetMapMode = 0x0103, SelectObject = 0x012D, SetTextAlign = 0x012E,
    DeleteObject = 0x01F0, SetTextColor = 0x0209, SetWindowOrg = 0x020B, SetWindowExt = 0x020C,
    CreatePenIndirect = 0x02FA, CreateFontIndirect = 0x02FB, CreateBrushIndirect = 0x02FC, Polygon = 0x0324,
    Polyline = 0x0325, Ellipse = 0x0418, Rectangle = 0x041B, PolyPolygon = 0x0538, ExtTextOut = 0x0A32
};
constexpr quint32 KPlaceableKey = 0x9AC6CDD7;
} // namespace Wmf

class TMetafileEngine;

class TMetafileDevice : public QPaintDevice {
public:
    enum TKind { mkEnhanced, mkWindows };
    // Size in pixels at dpi pixels per inch.
    TMetafileDevice(TKind kind, const QSize &size, int dpi, int logicalPerPixel);
    ~TMetafileDevice() override;
    TMetafileDevice(const TMetafileDevice &) = delete;
    TMetafileDevice &operator=(const TMetafileDevice &) = delete;

    TKind Kind() const { return FKind; }
    QSize PixelSize() const { return FSize; }
    int Dpi() const { return FDpi; }
    int LogicalPerPixel() const { return FLogicalPerPixel; }
    // The description (EMF header) and a comment record; set before painting.
    QString Description;
    QByteArray Comment;

    QPaintEngine *paintEngine() const override;
    // The complete file once the painter has ended.
    QByteArray Bytes() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    TKind FKind;
    QSize FSize;
    int FDpi;
    int FLogicalPerPixel;
    std::unique_ptr<TMetafileEngine> FEngine;
};
