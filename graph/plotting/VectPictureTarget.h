#pragma once
// A drawing as the drawing actions see it: its name, whether it shows results, plotting through the
// plot data it belongs to, and the exports (DXF through the DXF writer with the module's options,
// a ".dwg" name refused; EMF and WMF through the metafile writer). The drawing window hands it out
// for its drawing.
#include "graph/document/DrawingActionTargets.h"

#include <QPointer>

class TVectPicture;

class TVectPictureTarget : public TDrawingPictureTarget {
public:
    explicit TVectPictureTarget(TVectPicture *picture);
    TVectPicture *Drawing() const;

    QString PictureName() const override;
    bool IsResultsPicture() const override;
    bool CanPlot() const override;
    // Plot data, or a format handler of the drawing's owner.
    bool CanPlotFormat() const override;
    // A writable drawing that is no labels-only drawing offers its layers dialog.
    bool CanEditLayers() const override;
    // The drawing's owner or its plot data offers a labels dialog.
    bool CanEditLabels() const override;
    bool PlotDataHasPages() const override;
    bool HasSelection() const override;
    void Plot() override;
    void PlotFormatDialog() override;
    void LayersDialog() override;
    void LabelsDialog() override;
    // Writes nothing without a drawing; the DXF and metafile writers report their own failures.
    void Export(TExportFormat format, const QString &fileName) override;
    void CopyAsMetafileToClipboard(bool selectionOnly) override;
    // The outcome of the last Export: false when nothing was written.
    bool LastExportWritten() const { return FWritten; }

private:
    QPointer<TVectPicture> FPicture;
    bool FWritten = false;
};
