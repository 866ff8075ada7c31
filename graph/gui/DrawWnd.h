#pragma once
// The interactive drawing window: shows one drawing (TVectPicture) with grid, grips and the
// crosshair, zooms and scrolls, and turns the mouse and the keyboard into the drawing tools. The
// mapping, zoom and tool logic is TDrawWndTools (graph); this window paints and feeds it events.
//
// Painting: the drawing is rendered into a cached image (objects, connectors, grid, grips); the
// feedback that the editor used to draw by inverting pixels (crosshair, rubber frame, outlines
// of moving objects) is an overlay painted over that image on every update, so nothing is ever
// "drawn again to erase".
//
// Keys: Qt cannot tell the left from the right Alt key. The Alt modifier counts as the left Alt
// key (snapping off); AltGr (the right Alt key of German keyboards) counts as the right one
// (connect distance 1).
#include "controls/gui/panes/Scroller.h"
#include "controls/gui/panes/Window.h"
#include "graph/config/DrawConfig.h"
#include "graph/tools/DrawWndTools.h"
#include "graph/module/DrawingActions.h"
#include "graph/document/DrawingActionTargets.h"
#include "graph/objects/PictureViews.h"
#include "graph/document/VectPicture.h"
#include "graph/plotting/VectPictureTarget.h"

#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class TCustomQXRuler;
class TDrawWnd;
class TDrawWndScrollBar;
class TRightButtonReleaseFilter;

class TDrawWndScroller : public TScroller {
public:
    explicit TDrawWndScroller(TDrawWnd *window);
    // The tool's automatic scrolling step while the left button is held outside the window.
    void AutoScrollAt(QPoint cursor) override;
    void ScrollTo(qint32 x, qint32 y) override;
    // The window sets up its own mapping.
    void BeginView(QPainter &) override {}

private:
    TDrawWnd *FWnd;
};

class TDrawWnd : public TWindow,
                 public TDrawView,
                 public TDrawConfigClient,
                 public TDrawWindowTarget,
                 public TActionDrawWindow {
    Q_OBJECT
public:
    enum TDisplayStyle { dws_Standatd, ds_ViewOnly };
    Q_ENUM(TDisplayStyle)

    explicit TDrawWnd(QWidget *parent = nullptr);
    ~TDrawWnd() override;

    // ---- properties
    TDrawWndConfig *GetDrawConfig() const { return FDrawConfig; }
    void SetDrawConfig(TDrawWndConfig *config);
    // The window's own flag or the picture's.
    bool GetReadOnly() const;
    void SetReadOnly(bool value);
    bool EnableCopy = true;
    TVectPicture *GetPicture() const { return FTools->Picture; }
    void SetPicture(TVectPicture *picture);
    // The binding without the repaint.
    void SetFPicture(TVectPicture *picture);
    TDisplayStyle GetDisplayStyle() const { return FTools->ViewOnly ? ds_ViewOnly : dws_Standatd; }
    void SetDisplayStyle(TDisplayStyle style);
    // The design-time context menu.
    QPointer<QMenu> PopUpMenu;
    TDrawWndTools &Tools() const { return *FTools; }

    // ---- events
    std::function<void(TDrawWnd *sender, QPainter &painter)> OnPaint;
    std::function<void(TDrawWnd *sender, TVectPicture *newPicture)> OnPictureChange;
    std::function<void(TDrawWnd *sender, double xScale, double yScale, qint32 newXPos, qint32 newYPos)>
        OnScaleChange;
    std::function<void(QObject *sender, qint32 newPos)> OnHPosChange;
    std::function<void(QObject *sender, qint32 newPos)> OnVPosChange;
    std::function<void(TDrawWnd *sender, bool &useDefaultProc)> OnEditProperties;
    std::function<void(TDrawWnd *sender)> OnDrawParamsChange;
    // The cursor position as "X ... Y ..." while ShowCords is on.
    std::function<void(TDrawWnd *sender, const QString &text)> OnCoords;
    // The hint of the object under the cursor (the window's hint; empty over empty space).
    QString ObjectHint() const { return FObjectHint; }
    // Opens the context menu at a screen point (tests replace it).
    std::function<void(TDrawWnd *sender, QMenu *menu, const QPoint &global)> MenuRunner;
    // The menu a right click opens for the object under it (none: empty space): the application's
    // storey copy actions that are enabled (next floor, left, right), then the object's own menu
    // followed by the design-time menu; with nothing to add the design-time menu itself. None when
    // it has no items.
    QMenu *ContextMenuFor(TGraphObject *object);
    // The object's own context menu (none when it has none); the program installs the source.
    static std::function<QMenu *(TGraphObject *object)> &ObjectMenuSource();
    // The application's actions that copy to the next storey, in the order right, left, next floor,
    // brought up to date for the window.
    static std::function<QList<QAction *>(TDrawWnd *window)> &StoreyCopyActions();

    // ---- TDrawView
    bool IsShowing() const override { return isVisible(); }
    bool PaintingEnabled() const override { return updatesEnabled(); }
    QSize PixelSize() const override { return viewport()->size(); }
    void PictureFreeing(TVectPicture *picture) override;
    double ScaleX() const override { return FTools->Fx; }
    double ScaleY() const override { return FTools->Fy; }
    QPoint ScrollPosition() const override { return {FTools->XPos, FTools->YPos}; }
    QPoint ScrollUnit() const override { return {FTools->XUnit, FTools->YUnit}; }
    void InvalidatePixels(const QRect &rect, bool erase) override;
    void RepaintNow() override;
    void RepaintObject(TGraphObject *object) override;

    // ---- TDrawConfigClient
    double GetWindowScale() const override { return FTools->Scale; }
    void SetWindowScale(double scale) override { SetScale(scale); }
    void DrawParamsChanged() override;
    void DrawConfigGone() override;
    bool IsWindowVisible() const override { return isVisible(); }
    QSize WindowSize() const override { return size(); }
    qint32 WindowPictureKind() const override;
    bool WindowLabelsOnly() const override;
    // ---- TActionDrawWindow (the drawing module's actions)
    TVectPicture *WindowPicture() const override { return GetPicture(); }
    bool WindowReadOnly() const override { return GetReadOnly(); }
    void ShowWindowPicture(TVectPicture *picture) override;
    void ShowObjectInWindow(TGraphObject *object) override;
    void FocusWindow() override;
    void RepaintWindow() override { Repaint(); }

    // ---- TDrawWindowTarget (the application's actions)
    // The drawing shown, as the drawing actions plot and export it; none without a drawing.
    TDrawingPictureTarget *Picture() const override;
    bool HasFocus() const override { return hasFocus() || viewport()->hasFocus(); }
    bool CanFocus() const override { return isEnabled() && isVisible(); }
    void TakeFocus() override { setFocus(Qt::OtherFocusReason); }
    double Scale() const override { return FTools->Scale; }
    void SetScale(double scale) override;
    void ZoomIn() override;
    void ZoomOut() override;
    void ZoomAll() override;
    void ZoomToExtents(double margin) override;
    void StartZoomWindow() override { FTools->StartZoomWindow(); UpdateCursor(); }
    void StartDynamicZoom() override { FTools->StartDynamicZoom(); UpdateCursor(); }
    void StartPan() override { FTools->StartPan(); UpdateCursor(); }
    bool HasPrevScale() const override { return FTools->HasPrevView(); }
    void ZoomPrev() override;
    void Repaint() override;
    bool HasObjects() const override;
    void SelectAll() override;
    bool CanCopy() const override;
    bool CanDeleteSelection() const override;
    bool CanPaste() const override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Clear() override;
    void Undo() override;
    void Redo() override;
    void PullDown() override {}
    bool CanChangeLayer() const override;
    void ChangeLayer() override;
    bool CanGroup() const override;
    void Group() override;
    bool CanUnGroup() const override;
    void UnGroup() override;
    bool CanMirror() const override;
    void Mirror(TMirrorSide side) override;
    // The selection into the plan of the next storey (a plan of the project only), at its place.
    bool CanCopyToNextStorey() const override;
    void CopyToNextStorey() override;
    bool CanCopySideways() const override;
    void CopySideways(bool left) override;
    bool HasProperties() const override { return GetPicture() != nullptr; }
    void PropertiesDialog() override;
    void LayersDialog() override;
    void LabelsDialog() override;
    // The plot preview of the drawing.
    void OpenPlotPreview() override;

    // ---- external scroll bars and rulers beside the window (not owned; a freed one is forgotten)
    TDrawWndScrollBar *HScrollBar() const;
    TDrawWndScrollBar *VScrollBar() const;
    void SetHScrollBar(TDrawWndScrollBar *bar);
    void SetVScrollBar(TDrawWndScrollBar *bar);
    TCustomQXRuler *HRuler() const;
    TCustomQXRuler *VRuler() const;
    void SetHRuler(TCustomQXRuler *ruler);
    void SetVRuler(TCustomQXRuler *ruler);
    // The attached bars and rulers follow the window's scroll position, mapping and picture.
    void SyncAttached();

    // The drawing point under the crosshair (none without one).
    std::optional<QPoint> CrosshairPoint() const { return FTools->Crosshair(); }
    // The rendered drawing under the overlay (tests and the magnifier).
    const QImage &CachedImage() const { return FCache; }
    // The effective snap step (0 without snapping).
    qint32 EffectiveSnapStep() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // Tab does not move the focus out of a drawing window.
    bool focusNextPrevChild(bool) override { return false; }
    void FocusChanged() override;

private:
    class TEngine;
    friend class TEngine;
    friend class TDrawWndScroller;
    void RenderCache();
    void PaintGrid(QPainter &painter);
    // The frames of the selected groups, in the pen colour of the group layer.
    void PaintGroupFrames(QPainter &painter, const TVectPicture &picture);
    void PaintOverlay(QPainter &painter);
    void UpdateCursor();
    void ApplyRanges(qint32 xRange, qint32 yRange);
    void ScrollerMoved();
    TDrawMouse MouseOf(const QMouseEvent *event) const;

    void AttachScrollBar(QPointer<TDrawWndScrollBar> &slot, TDrawWndScrollBar *bar, bool horizontal);
    void AttachRuler(QPointer<TCustomQXRuler> &slot, TCustomQXRuler *ruler);
    // The ruler marks at a client point (none: removed).
    void MarkRulers(const std::optional<QPoint> &client);

    QPointer<TDrawWndScrollBar> FHBar, FVBar;
    QPointer<TCustomQXRuler> FHRuler, FVRuler;
    std::unique_ptr<TDrawWndTools> FTools;
    mutable std::unique_ptr<TVectPictureTarget> FPictureTarget;
    QPointer<TDrawWndConfig> FDrawConfig;
    bool FOwnReadOnly = false;
    QImage FCache;
    bool FCacheDirty = true;
    QPoint FLastMouse;
    bool FSuppressMenu = false;
    QMenu *FContextMenu = nullptr;
    QString FObjectHint;
    TRightButtonReleaseFilter *FReleaseFilter = nullptr;
    bool FInScrollSync = false;
};
