/*
 * Carries out the drawing actions for one drawing, which it does not own: after the drawing is
 * destroyed the pointer is null, the queries answer false or empty and the actions do nothing.
 * Plotting and the format dialog go first to the plot data the drawing is attached to and
 * otherwise to the drawing itself. Export picks a writer and records the outcome.
 */
#include "graph/plotting/VectPictureTarget.h"

#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/plotting/DxfWriter.h"
#include "graph/plotting/VectPicturesPlotData.h"

#include <QFileInfo>

TVectPictureTarget::TVectPictureTarget(TVectPicture *picture) : FPicture(picture) {}

TVectPicture *TVectPictureTarget::Drawing() const { return FPicture.data(); }

QString TVectPictureTarget::PictureName() const { return FPicture ? FPicture->GetNameStr() : QString(); }

bool TVectPictureTarget::IsResultsPicture() const { return TVectPicturesPlotData::IsResultsDrawing(FPicture); }

// A drawing of its own plot data, else one that may be plotted alone.
bool TVectPictureTarget::CanPlot() const
{
    return TVectPicturesPlotData::PlotDataOf(FPicture) != nullptr || (FPicture && FPicture->IsPlottable());
}

bool TVectPictureTarget::CanPlotFormat() const
{
    return TVectPicturesPlotData::PlotDataOf(FPicture) != nullptr ||
           (FPicture && (FPicture->OnPlotFormat || FPicture->PlotDataFormatHandler));
}

bool TVectPictureTarget::CanEditLayers() const
{
    return FPicture && !FPicture->LabelsOnly && !FPicture->GetReadOnly();
}

void TVectPictureTarget::LayersDialog()
{
    if (!CanEditLayers())
        return;
    // Without a current layer the editor is opened with an empty layer name.
    const TLayer *current = FPicture->GetCurLayer();
    FPicture->EditLayers(current ? current->GetName() : QString(), 0);
}

bool TVectPictureTarget::CanEditLabels() const
{
    return FPicture && (FPicture->OnEditLabels || FPicture->PlotDataLabelHandler);
}

void TVectPictureTarget::LabelsDialog()
{
    if (CanEditLabels())
        FPicture->EditLabels(nullptr);
}

bool TVectPictureTarget::PlotDataHasPages() const
{
    TVectPicturesPlotData *data = TVectPicturesPlotData::PlotDataOf(FPicture);
    return data && data->GetPictureCount() > 0;
}

bool TVectPictureTarget::HasSelection() const { return FPicture && !FPicture->Selection().empty(); }

void TVectPictureTarget::Plot()
{
    if (TVectPicturesPlotData *data = TVectPicturesPlotData::PlotDataOf(FPicture)) {
        // The plot data must point at this drawing before Plot runs. The index is -1 when the
        // drawing has become empty since it was added, because empty drawings are not listed.
        data->SetCurrentIndex(data->IndexOfPicture(FPicture));
        data->Plot();
    } else if (FPicture && FPicture->IsPlottable()) {
        FPicture->Plot();
    }
}

void TVectPictureTarget::PlotFormatDialog()
{
    if (TVectPicturesPlotData *data = TVectPicturesPlotData::PlotDataOf(FPicture))
        data->PlotFormat();
    else if (FPicture)
        FPicture->PlotFormat();
}

void TVectPictureTarget::Export(TExportFormat format, const QString &fileName)
{
    // Cleared first so that an export without a drawing does not report the previous result.
    FWritten = false;
    if (!FPicture)
        return;
    QString name = fileName;
    const QString suffix = QFileInfo(name).suffix().toLower();
    // Either the format or the extension selects the DXF writer: "plan.DXF" goes there even when a
    // metafile format was asked for. A DWG request also ends there and succeeds only under a name
    // not ending in ".dwg".
    if (format == TExportFormat::DXF || format == TExportFormat::DWG || suffix == QLatin1String("dxf")
        || suffix == QLatin1String("dwg")) {
        FWritten = SaveDrawingAsDxf(*FPicture, name, DxfOptionsFromConfig(), true);
        return;
    }
    FWritten = FPicture->SaveAsMetafile(name, true);
}

void TVectPictureTarget::CopyAsMetafileToClipboard(bool selectionOnly)
{
    if (FPicture)
        FPicture->CopyMetafileToClipboard(selectionOnly);
}
