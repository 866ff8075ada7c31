#pragma once
// What the application's drawing, plot and export actions ask of the drawing windows: the drawing
// window, the plot preview, the picture window, the picture they show, and the drawing module's
// services (the current drawing window, the picture window of the last context menu, the current
// picture, the export file dialogs and the remembered export names). A window serves an action by
// implementing the interface of its kind; the actions find it on the control that has the focus.
//
// DrawingActionServices() answers "none" until the drawing module installs its services: no
// current drawing window, dialogs that are cancelled. The remembered export names are kept here.
#include <QString>

class TDrawingPictureTarget;

enum class TMirrorSide { Left, Right, Top, Bottom };
enum class TExportFormat { DXF, DWG, EMF, WMF };

// A drawing document as the actions see it.
class TDrawingPictureTarget {
public:
    virtual ~TDrawingPictureTarget();
    virtual QString PictureName() const = 0;
    // The picture shows results (not the input data).
    virtual bool IsResultsPicture() const = 0;
    // Dialogs and plot data that the picture offers.
    virtual bool CanPlot() const = 0;
    virtual bool CanPlotFormat() const = 0;
    virtual bool CanEditLayers() const = 0;
    virtual bool CanEditLabels() const = 0;
    virtual bool PlotDataHasPages() const = 0;
    virtual bool HasSelection() const = 0;
    virtual void Plot() = 0;
    virtual void PlotFormatDialog() = 0;
    virtual void LayersDialog() = 0;
    virtual void LabelsDialog() = 0;
    // Writes the picture under a file name (DXF and DWG write no file: there is no such writer).
    virtual void Export(TExportFormat format, const QString &fileName) = 0;
    virtual void CopyAsMetafileToClipboard(bool selectionOnly) = 0;
};

class TDrawWindowTarget {
public:
    virtual ~TDrawWindowTarget();
    virtual TDrawingPictureTarget *Picture() const = 0;
    virtual bool HasFocus() const = 0;
    virtual bool CanFocus() const = 0;
    // The window takes the keyboard focus.
    virtual void TakeFocus() {}
    virtual double Scale() const = 0;
    virtual void SetScale(double scale) = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void ZoomAll() = 0;
    virtual void ZoomToExtents(double margin) = 0;
    virtual void StartZoomWindow() = 0;
    virtual void StartDynamicZoom() = 0;
    virtual void StartPan() = 0;
    virtual bool HasPrevScale() const = 0;
    virtual void ZoomPrev() = 0;
    virtual void Repaint() = 0;
    virtual bool HasObjects() const = 0;
    virtual void SelectAll() = 0;
    // Edit commands on the selection.
    virtual bool CanCopy() const = 0;
    virtual bool CanDeleteSelection() const = 0;
    virtual bool CanPaste() const = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void Clear() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void PullDown() = 0;
    // Layers, groups, mirrors.
    virtual bool CanChangeLayer() const = 0;
    virtual void ChangeLayer() = 0;
    virtual bool CanGroup() const = 0;
    virtual void Group() = 0;
    virtual bool CanUnGroup() const = 0;
    virtual void UnGroup() = 0;
    virtual bool CanMirror() const = 0;
    virtual void Mirror(TMirrorSide side) = 0;
    // Copies of the selected fragment.
    virtual bool CanCopyToNextStorey() const = 0;
    virtual void CopyToNextStorey() = 0;
    virtual bool CanCopySideways() const = 0;
    virtual void CopySideways(bool left) = 0;
    virtual bool HasProperties() const = 0;
    virtual void PropertiesDialog() = 0;
    virtual void LayersDialog() = 0;
    virtual void LabelsDialog() = 0;
    virtual void OpenPlotPreview() = 0;
};

class TPlotPreviewTarget {
public:
    virtual ~TPlotPreviewTarget();
    virtual bool HasFocus() const = 0;
    virtual double Scale() const = 0;
    virtual void SetScale(double scale) = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void ZoomAll() = 0;
    virtual void Repaint() = 0;
    // The plot data and its output page set.
    virtual bool HasPlotData() const = 0;
    virtual bool HasPageSet() const = 0;
    virtual bool Pagination() const = 0;
    virtual void SetPagination(bool on) = 0;
    virtual bool PageNumbers() const = 0;
    virtual void SetPageNumbers(bool on) = 0;
    virtual bool CanPlot() const = 0;
    virtual bool CanFormat() const = 0;
    virtual bool CanEditLayers() const = 0;
    virtual bool CanEditLabels() const = 0;
    // The picture of the current page (none without pages).
    virtual TDrawingPictureTarget *PagePicture() const = 0;
    virtual void FormatDialog() = 0;
};

class TPictureWindowTarget {
public:
    virtual ~TPictureWindowTarget();
    virtual TDrawingPictureTarget *Picture() const = 0;
};

// The drawing module's services for the actions.
class TDrawingActionServices {
public:
    virtual ~TDrawingActionServices();
    virtual TDrawWindowTarget *CurrentDrawWindow() const { return nullptr; }
    // The picture window for which the last context menu was opened.
    virtual TPictureWindowTarget *ContextMenuPictureWindow() const { return nullptr; }
    // The program-wide current picture (plotting makes a page picture current for its time).
    virtual TDrawingPictureTarget *CurrentPicture() const { return FCurrent; }
    virtual void SetCurrentPicture(TDrawingPictureTarget *picture) { FCurrent = picture; }
    // The save dialog of the format family (DXF/DWG or EMF/WMF): false when cancelled; FileName
    // comes in as the offered name and goes out as the chosen one, Format as the chosen format.
    virtual bool SaveDialog(bool dxfFamily, QString &fileName, TExportFormat &format)
    {
        return false;
    }

    // The remembered export names (PF_DXFDWGFileName and PF_EMFWMFFileName).
    QString PF_DXFDWGFileName;
    QString PF_EMFWMFFileName;

private:
    TDrawingPictureTarget *FCurrent = nullptr;
};

TDrawingActionServices &DrawingActionServices();

// Installs other services for the time of a scope (the drawing module for good, tests for a test).
class TDrawingActionServicesScope {
public:
    explicit TDrawingActionServicesScope(TDrawingActionServices &services);
    ~TDrawingActionServicesScope();
    TDrawingActionServicesScope(const TDrawingActionServicesScope &) = delete;
    TDrawingActionServicesScope &operator=(const TDrawingActionServicesScope &) = delete;

private:
    TDrawingActionServices *FPrevious;
};

// The export name for a picture: the suffix " - " + name, then " - " + "Ergebnisse" for a results
// picture or " -  " + "Daten" for a data picture, put before the extension; the name unchanged for
// a picture without a name. Suffix receives what was put in (empty when nothing).
QString AppendPictureNameToFileName(const QString &fileName, const TDrawingPictureTarget *picture,
                                    QString *suffix = nullptr);
