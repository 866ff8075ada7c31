#pragma once
// The page layout of plotted drawings: the page layout with the plot scale (a standard entry or a
// scale of its own), the part plotted, the preview marks and the colour mode of the plot, and the
// page grid that tiles the plot rectangle over overlapping printer pages.
#include "tables/PageLayOut.h"

#include <QPointer>

class TCustomPicturePlotData;

// One direction of the page grid (paper in tenths of a millimetre, coverage in drawing units).
struct TPlotGridAxis {
    qint32 Overlap = 50;
    qint32 Joint = 100;
    qint32 Pages = 1;
    // Drawing units covered by the first page and by each further page.
    qint32 FirstCover = 0;
    qint32 NextCover = 0;
    // The first division line and the step between division lines on the glued sheet.
    qint32 FirstLine = 0;
    qint32 LineStep = 0;
    // The glued sheet's paper extent.
    qint32 Total = 0;
};

class TPictureLayOut : public TPageLayOut {
    Q_OBJECT
public:
    explicit TPictureLayOut(QObject *owner = nullptr);

    // 10 .. 1000 (1:N), -1 a scale of its own, -2 the drawing fitted on one page.
    qint32 StandardScale = 100;
    qint32 Scale = 100;
    bool PlotWindow = false;
    bool PlotAll = true;
    bool ShowPageNumbers = true;
    bool ShowPagenation = true;
    qint32 GetColorMode() const { return FColorMode; }
    // Clamped to 0 .. 6.
    void SetColorMode(qint32 value);

    void SetDefaults() override;

    // ---- the page grid
    // Pages per direction at most: a huge drawing at a tiny scale stops there.
    static constexpr qint32 KMaxPagesPerAxis = 500;
    // The overlap of neighbouring pages and the least joint width, each direction.
    qint32 OverlapX = 50, OverlapY = 50, MinJointX = 100, MinJointY = 100;
    // The plot rectangle in drawing units (left, top, right, bottom).
    qint32 PlotLeft = 0, PlotTop = 0, PlotRight = 1, PlotBottom = 1;
    void SetPlotRect(qint32 left, qint32 top, qint32 right, qint32 bottom);
    TPlotGridAxis GridX, GridY;
    qint32 Columns() const { return GridX.Pages; }
    qint32 Rows() const { return GridY.Pages; }
    qint32 PageCount() const { return GridX.Pages * GridY.Pages; }
    // Set when the grid must be computed again before it is used.
    bool NeedsRecompute = true;
    // Reads the printer and computes scale and grid. Raises EPrinter (text 3191) when the margins
    // leave no printable width or height.
    void Recompute();
    // The paper right offset the printer cannot print (tenths of a millimetre).
    qint32 OffsetRight() const { return PageWidth - PrintableWidth - OffsetLeft; }
    qint32 OffsetBottom() const { return PageHeight - PrintableHeight - OffsetTop; }

    TCustomPicturePlotData *PlotData() const;
    void SetPlotData(TCustomPicturePlotData *data);

private:
    qint32 FColorMode = 1;
    QPointer<QObject> FPlotData;
};
