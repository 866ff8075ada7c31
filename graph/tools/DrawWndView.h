#pragma once
// The mapping of a drawing window: drawing units per pixel (Scale), the scroll position over the
// drawing area, zooming and the previous view. Drawing coordinates run from -16000 to +16000 on
// each axis; the scroll space starts at -16000 and spans the picture's limits (32000 without a
// picture). The window (TDrawWnd, graph/gui) gives the client size and carries scroll positions
// over to its scroller by overriding ScrollTo; everything else is computed here.
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <functional>

class TVectPicture;

constexpr qint32 KDrawHalfWidth = 16000;

// A rectangle in drawing units by its edges; invalid while left + 1 >= right or top + 1 >= bottom.
struct TDrawRect {
    qint32 Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool IsValid() const { return qint64(Left) + 1 < Right && qint64(Top) + 1 < Bottom; }
    qint32 Width() const { return Right - Left; }
    qint32 Height() const { return Bottom - Top; }
    bool operator==(const TDrawRect &other) const = default;
};

// The zoom presets in percent (0.5 ... 800).
// The first preset p (ascending) with 0.99 p above the percent; 0 when none.
double NextZoomInPercent(double percent);
// The last preset p (descending search) with 1.01 p below the percent; 0 when none.
double NextZoomOutPercent(double percent);

// The point and its relative place in the view that a run of zoom steps keeps (editor-wide).
struct TZoomAnchor {
    bool Valid = false;
    QPoint Point;
    double RelX = 0.5, RelY = 0.5;
};
TZoomAnchor &ZoomAnchor();

class TDrawWndView {
public:
    virtual ~TDrawWndView();

    // ---- state
    QPointer<TVectPicture> Picture;
    QSize Client{100, 100};
    double Scale = 1.0;
    double Fx = 1.0, Fy = 1.0;
    // Scroll position and range in scroll units, and the unit in pixels.
    qint32 XPos = 0, YPos = 0;
    qint32 XRange = 1, YRange = 1;
    qint32 XUnit = 1, YUnit = 1;
    qint32 XLine = 10, YLine = 10;
    // Largest zoom in percent.
    double LargestZoom = 800;
    TDrawRect PrevView;
    // View-only windows zoom to the extents on resize and when they get a picture.
    bool ViewOnly = false;

    // ---- events
    std::function<void(double fx, double fy, qint32 xPos, qint32 yPos)> OnScaleChange;

    qint32 XLimit() const;
    qint32 YLimit() const;
    // Page size in scroll units.
    qint32 PageWidth() const { return XUnit > 0 ? Client.width() / XUnit : 0; }
    qint32 PageHeight() const { return YUnit > 0 ? Client.height() / YUnit : 0; }
    double ZoomPercent() const { return 100.0 / Scale; }
    bool AtLargestZoom() const { return Scale <= 100.0 / LargestZoom + 0.005; }

    // ---- conversions
    QPoint ClientToDrawing(const QPoint &client) const;
    QPoint DrawingToClient(const QPoint &drawing) const;
    TDrawRect VisibleRect() const;

    // ---- mapping
    // Recomputes the factors from Scale and the client size (nothing while the half client size
    // is below 1 pixel); fires OnScaleChange.
    void Mapping();
    void UpdateScrollRanges();
    // The bounds of a new Scale: not beyond the limits over the client size, not below
    // 100 / largest zoom.
    double BoundScale(double scale) const;
    // Sets Scale (through the bounds), keeping the centre of the view; the view before becomes
    // the previous view when the position changed (not in the dynamic zoom).
    void SetScale(double scale);
    // Scale through the bounds again (after a change of limits and on resize).
    void ApplyScale();
    // Shows the rectangle (drawing units); true when the scroll position changed. Scale follows
    // from the rectangle, or is the given one (a zoom step lands on its preset exactly).
    bool ShowRect(TDrawRect rect, double scale = 0);
    // The client size changed.
    void Resize(const QSize &client);

    // ---- zoom commands
    void ZoomIn();
    void ZoomOut();
    void ZoomAll();
    void ZoomToExtents(double margin);
    // The rectangle zoom to extents shows.
    TDrawRect ExtentsTarget(double margin) const;
    bool HasPrevView() const { return PrevView.IsValid(); }
    void ZoomPrev();
    // Zooms at a point by a factor (< 1 zooms in); with minScale > 0 the result is not below it.
    void ZoomAtPoint(const QPoint &point, double factor, double minScale = 0);

    // Scrolls to a position in scroll units (kept within 0 .. range); the window overrides it to
    // move its scroller, which writes the position back.
    virtual void ScrollTo(qint32 x, qint32 y);
    // New scroll ranges (the window passes them on to its scroller).
    virtual void SetRanges(qint32 xRange, qint32 yRange);
    void ScrollBy(qint32 dx, qint32 dy) { ScrollTo(XPos + dx, YPos + dy); }

protected:
    // Repaint, clear the crosshair: the window's business.
    virtual void ViewChanged() {}
    virtual void ClearCrosshair() {}
    virtual void RedrawCrosshair() {}
    // The current tool mode.
    virtual quint8 ToolMode() const;
};
