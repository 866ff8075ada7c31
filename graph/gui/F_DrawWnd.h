#pragma once
// The frame that hosts a drawing window: the buttons of grid, ortho drawing, temporary zoom and
// zoom above, the rulers on the top and left edges, the window, and its scroll bars, all bound to
// the window. Entering a ruler, a scroll bar or the zoom button gives the focus to the window; the
// zoom button's pull-down lists the drawing module's zoom actions.
#include "controls/gui/forms/BarForm.h"

class QMenu;
class QToolBar;
class QToolButton;
class TCustomQXRuler;
class TDrawWnd;
class TDrawWndScrollBar;

class TF_DrawWnd : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_DrawWnd(QObject *owner = nullptr);
    ~TF_DrawWnd() override;

    QToolBar *ToolBar = nullptr;
    QToolButton *Btn_Grid = nullptr, *Btn_Orto = nullptr, *Btn_TempZoom = nullptr, *Btn_Zoom = nullptr;
    TCustomQXRuler *RulerH = nullptr, *RulerV = nullptr;
    TDrawWndScrollBar *ScrollBarH = nullptr, *ScrollBarV = nullptr;
    TDrawWnd *DrawWindow = nullptr;
    // The drawing window becomes visible when the frame is shown.
    bool ShowDrawWindow = true;

    // The zoom 100 / scale per cent: no decimals when above 1000 per cent, else one.
    static QString ZoomText(double scale);
    // The temporary-zoom state after s: 0, 1, 2, then 0 again.
    static qint32 NextTempZoomState(qint32 state) { return state >= 2 || state < 0 ? 0 : state + 1; }
    qint32 TempZoomState() const;
    // The window zooms to the drawing's extents when it next gets a size (set by an empty size).
    bool ZoomToExtentsOnSize() const { return FZoomToExtentsOnSize; }
    // The pull-down of Btn_Zoom: the actions of the drawing module's zoom look-up.
    QMenu *ZoomMenu = nullptr;
    void FillZoomMenu();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TempZoomClicked();
    void FocusDrawWindow();
    void DrawWindowResized(const QSize &size);
    // The window's wheel orientation while the mouse is over a control beside it: 1 horizontal
    // ruler or bar, 2 vertical, 0 other. Wheel turns there scroll the window along that axis.
    quint8 WheelOrientationOver(const QWidget *control) const;
    bool FZoomToExtentsOnSize = false;
    qint32 FTempZoomState = 2;
};
