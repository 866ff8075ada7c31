/*
 * Lets the shared actions run without a real drawing, plot or catalogue. The widgets are reached
 * through the keyboard focus, while TFakeDrawingServices supplies the current drawing window and
 * plays the part of the save dialog. A test sets the public members, updates or triggers an
 * action, and then reads the counters and recorded values. The window fakes contain their pictures
 * and hand out plain pointers to them, so such a pointer is valid only as long as its window.
 */
#pragma once
// Stand-ins for the drawing windows and the catalogue list editors that the shared actions serve:
// each records what it was asked to do and answers from plain switches.
#include "controls/gui/forms/ActionTarget.h"
#include "graph/document/DrawingActionTargets.h"

#include <QWidget>
#include <functional>

class TFakePicture : public TDrawingPictureTarget {
public:
    QString Name;
    bool Results = false;
    // Answers both CanPlot and CanPlotFormat, so the two cannot be set apart.
    bool Plottable = true;
    // Stays empty until Export runs, which is how a test sees that a cancelled export wrote
    // nothing. The format below starts as DXF and so proves nothing by itself.
    QString Exported;
    TExportFormat ExportedFormat = TExportFormat::DXF;
    // Runs in the middle of Plot. A test can look at the surrounding state there, or throw to play
    // a failing plot.
    std::function<void()> OnPlot;
    int Plots = 0;

    QString PictureName() const override { return Name; }
    bool IsResultsPicture() const override { return Results; }
    bool CanPlot() const override { return Plottable; }
    bool CanPlotFormat() const override { return Plottable; }
    bool CanEditLayers() const override { return true; }
    bool CanEditLabels() const override { return true; }
    bool PlotDataHasPages() const override { return false; }
    bool HasSelection() const override { return false; }
    void Plot() override
    {
        // Counted before the callback, so a plot that throws is counted too.
        ++Plots;
        // Calling an empty std::function would throw std::bad_function_call.
        if (OnPlot)
            OnPlot();
    }
    void PlotFormatDialog() override {}
    void LayersDialog() override {}
    void LabelsDialog() override {}
    void Export(TExportFormat format, const QString &fileName) override
    {
        ExportedFormat = format;
        Exported = fileName;
    }
    void CopyAsMetafileToClipboard(bool) override {}
};

class TFakeDrawWindow : public QWidget, public TDrawWindowTarget {
public:
    TFakeDrawWindow()
    {
        // A plain QWidget accepts no focus from mouse or Tab by default, and without a size hint a
        // layout could shrink it to nothing, hence the minimum height.
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(30);
    }
    TFakePicture Own;
    // What the window shows. Setting it to null stands for a window without a picture.
    TFakePicture *Shown = &Own;
    double ScaleValue = 1.0;
    bool Focusable = true, PrevScale = false, Objects = true, NextStorey = false, Sideways = false;
    int Cleared = 0;

    // Restores the switches, the scale and the counter between cases. What Own holds, such as its
    // name or a recorded export, is not touched.
    void Reset()
    {
        Shown = &Own;
        ScaleValue = 1.0;
        Focusable = true;
        PrevScale = NextStorey = Sideways = false;
        Objects = true;
        Cleared = 0;
    }

    TDrawingPictureTarget *Picture() const override { return Shown; }
    bool HasFocus() const override { return hasFocus(); }
    // Separate from the real focus state, so a test can have a current window that refuses the
    // focus.
    bool CanFocus() const override { return Focusable; }
    double Scale() const override { return ScaleValue; }
    void SetScale(double scale) override { ScaleValue = scale; }
    // Doubling and halving are exact in binary floating point, so 1.0 becomes exactly 2.0 and
    // returns to 1.0.
    void ZoomIn() override { ScaleValue *= 2; }
    void ZoomOut() override { ScaleValue /= 2; }
    void ZoomAll() override {}
    void ZoomToExtents(double) override {}
    void StartZoomWindow() override {}
    void StartDynamicZoom() override {}
    void StartPan() override {}
    bool HasPrevScale() const override { return PrevScale; }
    void ZoomPrev() override {}
    void Repaint() override {}
    bool HasObjects() const override { return Objects; }
    void SelectAll() override {}
    bool CanCopy() const override { return true; }
    bool CanDeleteSelection() const override { return true; }
    bool CanPaste() const override { return false; }
    bool CanUndo() const override { return true; }
    bool CanRedo() const override { return false; }
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
    void Clear() override { ++Cleared; }
    void Undo() override {}
    void Redo() override {}
    void PullDown() override {}
    bool CanChangeLayer() const override { return false; }
    void ChangeLayer() override {}
    bool CanGroup() const override { return false; }
    void Group() override {}
    bool CanUnGroup() const override { return false; }
    void UnGroup() override {}
    bool CanMirror() const override { return false; }
    void Mirror(TMirrorSide) override {}
    bool CanCopyToNextStorey() const override { return NextStorey; }
    void CopyToNextStorey() override {}
    bool CanCopySideways() const override { return Sideways; }
    void CopySideways(bool) override {}
    bool HasProperties() const override { return true; }
    void PropertiesDialog() override {}
    void LayersDialog() override {}
    void LabelsDialog() override {}
    void OpenPlotPreview() override {}
};

class TFakePlotPreview : public QWidget, public TPlotPreviewTarget {
public:
    TFakePlotPreview()
    {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(30);
    }
    TFakePicture Page;
    // Counted in percent, unlike the scale of the drawing window fake, which starts at 1.0.
    double ScaleValue = 100;
    // Plotting is off here by default while pagination is on; a test that plots from the preview
    // has to set Plottable first.
    bool PaginationOn = true, NumbersOn = false, Plottable = false;
    int Repaints = 0;

    bool HasFocus() const override { return hasFocus(); }
    double Scale() const override { return ScaleValue; }
    void SetScale(double scale) override { ScaleValue = scale; }
    void ZoomIn() override { ScaleValue *= 2; }
    void ZoomOut() override { ScaleValue /= 2; }
    void ZoomAll() override {}
    void Repaint() override { ++Repaints; }
    bool HasPlotData() const override { return true; }
    bool HasPageSet() const override { return true; }
    bool Pagination() const override { return PaginationOn; }
    void SetPagination(bool on) override { PaginationOn = on; }
    bool PageNumbers() const override { return NumbersOn; }
    void SetPageNumbers(bool on) override { NumbersOn = on; }
    bool CanPlot() const override { return Plottable; }
    bool CanFormat() const override { return true; }
    bool CanEditLayers() const override { return true; }
    bool CanEditLabels() const override { return true; }
    // In a const method Page is const too, but the interface asks for a modifiable target.
    // Removing the const is valid as long as the preview object itself is not declared const.
    TDrawingPictureTarget *PagePicture() const override { return const_cast<TFakePicture *>(&Page); }
    void FormatDialog() override {}
};

class TFakePictureWindow : public QWidget, public TPictureWindowTarget {
public:
    TFakePictureWindow()
    {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(30);
    }
    TFakePicture Own;
    TFakePicture *Shown = &Own;
    TDrawingPictureTarget *Picture() const override { return Shown; }
};

class TFakeDrawingServices : public TDrawingActionServices {
public:
    TDrawWindowTarget *Current = nullptr;
    // The answer of the dialog: false plays a user who cancels.
    bool Confirm = true;
    // A name the user types in place of the offered one (empty: the offered one).
    QString Choose;
    QString Offered;

    TDrawWindowTarget *CurrentDrawWindow() const override { return Current; }
    bool SaveDialog(bool dxfFamily, QString &fileName, TExportFormat &format) override
    {
        // Kept before the name is replaced: fileName brings in the offered name and carries out
        // the chosen one.
        Offered = fileName;
        if (!Choose.isEmpty())
            fileName = Choose;
        // Depends on the requested family alone; the extension of the chosen name has no
        // influence.
        format = dxfFamily ? TExportFormat::DXF : TExportFormat::EMF;
        return Confirm;
    }
};

// A catalogue list editor that can copy and insert, has nodes and edits nothing.
class TFakeCatList : public QWidget, public TActionTarget {
public:
    explicit TFakeCatList(TTargetKind kind) : FKind(kind)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(30);
    }
    TTargetKind TargetKind() const override { return FKind; }
    bool TargetState(TTargetState state) const override
    {
        // Any other state is answered with false, so pasting, searching and editing an element are
        // unavailable.
        return state == TTargetState::CanCopy || state == TTargetState::CanInsert || state == TTargetState::HasItems;
    }
    bool TargetExecute(TTargetCommand) override { return true; }

private:
    TTargetKind FKind;
};
