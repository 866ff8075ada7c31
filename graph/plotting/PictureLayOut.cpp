/*
 * Spreads a plot rectangle over overlapping printer pages. Recompute takes the paper from the
 * printer or falls back to A4, settles the scale, then runs ComputeAxis for each direction to fill
 * GridX and GridY. The plot rectangle, margins and overlaps must be set before that call, because
 * changing them later does not touch the grids. Margins that leave no room raise EPrinter.
 */
#include "graph/plotting/PictureLayOut.h"

#include "graph/plotting/CustomPicturePlotData.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"

#include <QtGlobal>
#include <cmath>

namespace {
constexpr qint64 KWrongMargins = 3191;

qint32 RoundEven(double v) { return qint32(std::nearbyint(v)); }

bool Undefined(qint32 v) { return v == UndefInt; }

// One direction: paper, printable part, the near unprintable strip, the margins in centimetres,
// the drawing's extent and the scale.
TPlotGridAxis ComputeAxis(qint32 paper, qint32 printable, qint32 nearOffset, double nearMargin, qint32 overlap,
                          qint32 minJoint, qint32 from, qint32 to, qint32 scale)
{
    TPlotGridAxis axis;
    const qint32 farOffset = paper - printable - nearOffset;
    axis.Overlap = overlap;
    // The joint is the wider unprintable strip plus the overlap. A shortfall against minJoint is
    // added to the overlap too: strips of 0, overlap 50 and minJoint 100 give overlap 100 and
    // joint 100.
    axis.Joint = qMax(nearOffset, farOffset) + overlap;
    if (axis.Joint < minJoint) {
        axis.Overlap += minJoint - axis.Joint;
        axis.Joint = minJoint;
    }
    // The near margin counts from the paper edge, so only its part beyond the unprintable strip
    // shortens the first page: printable 2100, strip 0 and margin 1 cm at scale 100 cover 2000
    // units.
    axis.FirstCover = RoundEven((printable - (100.0 * nearMargin - nearOffset)) * scale / 100.0);
    axis.NextCover = RoundEven(scale / 100.0 * (printable - axis.Overlap));
    if (axis.FirstCover < 1 || printable - axis.Overlap < 1)
        throw EPrinter(LoadNumberedText(KWrongMargins));
    // A tiny scale may round the coverage to nothing: every page covers something.
    axis.NextCover = qMax(axis.NextCover, 1);
    // With first and next covers of 2000, an extent of 5000 takes three pages (2000, 4000, 6000).
    // An empty extent still takes one.
    qint64 covered = axis.FirstCover;
    axis.Pages = 1;
    while (from + covered < to && axis.Pages < TPictureLayOut::KMaxPagesPerAxis) {
        covered += axis.NextCover;
        ++axis.Pages;
    }
    axis.LineStep = printable - axis.Overlap;
    axis.Total = paper + (axis.Pages - 1) * axis.LineStep;
    axis.FirstLine = paper - farOffset - (nearOffset < farOffset ? axis.Overlap : 0);
    return axis;
}
} // namespace

TPictureLayOut::TPictureLayOut(QObject *owner) : TPageLayOut(owner) {}

void TPictureLayOut::SetColorMode(qint32 value) { FColorMode = qBound(0, value, 6); }

void TPictureLayOut::SetDefaults()
{
    TPageLayOut::SetDefaults();
    StandardScale = 100;
    Scale = 100;
    PlotWindow = false;
    PlotAll = true;
    ShowPageNumbers = true;
    ShowPagenation = true;
    FColorMode = 1;
    NeedsRecompute = true;
}

void TPictureLayOut::SetPlotRect(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    PlotLeft = left;
    PlotTop = top;
    PlotRight = right;
    PlotBottom = bottom;
}

TCustomPicturePlotData *TPictureLayOut::PlotData() const
{
    // The cast holds because SetPlotData, the only writer of this pointer, accepts no other type.
    // Once the plot data is destroyed the result is null.
    return static_cast<TCustomPicturePlotData *>(FPlotData.data());
}

void TPictureLayOut::SetPlotData(TCustomPicturePlotData *data) { FPlotData = data; }

void TPictureLayOut::Recompute()
{
    UpdateFromPrinter();
    // Without a printer the sheet is A4 portrait printed to its edges.
    if (Undefined(PageWidth) || Undefined(PageHeight) || PageWidth < 2 || PageHeight < 2) {
        PageWidth = 2100;
        PageHeight = 2970;
    }
    if (Undefined(PrintableWidth) || Undefined(PrintableHeight) || Undefined(OffsetLeft) || Undefined(OffsetTop)) {
        PrintableWidth = PageWidth;
        PrintableHeight = PageHeight;
        OffsetLeft = OffsetTop = 0;
    }
    const qint32 widthLeft = RoundEven(PageWidth - 100.0 * MargL() - 100.0 * MargR());
    const qint32 heightLeft = RoundEven(PageHeight - 100.0 * MargT() - 100.0 * MargB());
    if (widthLeft < 1 || heightLeft < 1)
        throw EPrinter(LoadNumberedText(KWrongMargins));
    // Adding 0.5 before rounding rounds the scale up: 5000 units on 1900 of paper give 263.16,
    // hence 264. The larger result wins, so neither direction outgrows the space between the
    // margins.
    if (StandardScale == -2) {
        const qint32 sx = RoundEven(double(PlotRight - PlotLeft) * 100.0 / widthLeft + 0.5);
        const qint32 sy = RoundEven(double(PlotBottom - PlotTop) * 100.0 / heightLeft + 0.5);
        Scale = qMax(sx, sy);
    } else if (StandardScale >= 0) {
        Scale = StandardScale;
    }
    Scale = qMax(Scale, 1);
    GridX = ComputeAxis(PageWidth, PrintableWidth, OffsetLeft, MargL(), OverlapX, MinJointX, PlotLeft, PlotRight,
                        Scale);
    GridY = ComputeAxis(PageHeight, PrintableHeight, OffsetTop, MargT(), OverlapY, MinJointY, PlotTop, PlotBottom,
                        Scale);
    // An EPrinter raised above skips this line, so a failed computation leaves the flag as it was.
    NeedsRecompute = false;
}
