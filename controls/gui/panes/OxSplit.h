#pragma once
// The splitter: a container that divides its area among one to four scrollable panes with a
// vertical bar at PositionX and a horizontal bar at PositionY. The user drags a bar (or their
// crossing); positions can follow the size as percentages. Panes may show a small title bar or
// grab bar with a close box. Panes are placed by the arrangement tables; the dragged bar shows as a
// rubber band (no screen inversion); a pane caption is a child bar inside the pane's viewport margin.
// A pane dragged with the mouse (from its caption bar or its empty area) docks into the splitter
// under the mouse or, where none takes it, floats in a small window of its own.
#include <QList>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QWidget>
#include <functional>

class QRubberBand;
class ToxScrollPane;
class TPaneFloatForm;

enum ToxsOrientation : quint8 { oxsVert, oxsHorz, oxsLeft, oxsTop, oxsRight, oxsBottom };
enum ToxsStyle : quint8 { oxsAuto, oxsWin31, oxsWin95, oxsInset, oxsGroove, oxsWin97, oxsRaised, oxsPlain };
enum ToxsOption : quint8 { oxsHideInvisible = 1, oxsSaveAsPercent = 2, oxsVer1Compat = 4 };
using ToxsOptions = quint8;
enum ToxsCaptionStyle : quint8 { oxsNone, oxsTitlebar, oxsGrabBar };
// Only oxsVert (bar on the left) and oxsHorz (bar at the top).
using ToxsCaptionOrientation = ToxsOrientation;
using TPercent = quint8;
enum TDragKind : quint8 { dkDrag, dkDock };
enum TDragMode : quint8 { dmManual, dmAutomatic };

// The version stamp the about property answers when none was stored.
constexpr qint32 KOxSplitAboutStamp = 83887104;

class ToxCustomSplit : public QWidget {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit ToxCustomSplit(QWidget *parent = nullptr);
    ~ToxCustomSplit() override;

    // ---- properties
    int PositionX() const { return FPositionX; }
    int PositionY() const { return FPositionY; }
    void SetPositionX(int value);
    void SetPositionY(int value);
    // Both at once (a drag of the crossing).
    void SetPositions(int x, int y);
    TPercent PercentX() const { return FPercentX; }
    TPercent PercentY() const { return FPercentY; }
    void SetPercentX(int value);
    void SetPercentY(int value);
    int BarWidth() const { return FBarWidth; }
    void SetBarWidth(int value);
    ToxsOrientation Orientation() const { return FOrientation; }
    void SetOrientation(ToxsOrientation value);
    ToxsStyle Style() const { return FStyle; }
    void SetStyle(ToxsStyle value);
    // Auto resolved (to the Win95 look).
    ToxsStyle EffectiveStyle() const { return FEffectiveStyle; }
    int Inset() const { return FInset; }
    // 0 none, 1 single; setting it applies the style again.
    int BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(int value);
    bool SyncScroll = false;
    bool AutoUpdate = false;
    bool Locked = false;
    ToxsOptions Options() const { return FOptions; }
    void SetOptions(ToxsOptions value) { FOptions = value; }
    qint32 AboutReg();
    void SetAboutReg(qint32 value) { FAboutReg = value; }
    // Shadow and highlight frames of the Win31 look.
    bool Ctl3D = true;
    // Panes may be docked here.
    bool DockSite = true;
    bool AutoDock() const { return DockSite; }
    void SetAutoDock(bool value) { DockSite = value; }

    TNotifyEvent OnChange;
    TNotifyEvent OnResize;
    // Docking: the site query (canDock preset by the splitter's own rule), the hover test while a
    // pane is dragged over it (accept preset true) and the drop; points in client coordinates.
    std::function<void(QObject *sender, ToxScrollPane *source, QRect &influence, const QPoint &point, bool &canDock)>
        OnGetSiteInfo;
    std::function<void(QObject *sender, ToxScrollPane *source, const QPoint &point, bool &accept)> OnDockOver;
    std::function<void(QObject *sender, ToxScrollPane *source, const QPoint &point)> OnDockDrop;

    // ---- docking
    // Only panes; a pane from elsewhere not while more than three are held. Then OnDockOver.
    bool DockAccepts(ToxScrollPane *pane, const QPoint &point);
    // Takes the pane in; dropped over another pane it takes that pane's place.
    void DockDrop(ToxScrollPane *pane, const QPoint &point);
    // The visible pane at a client point, none on a bar or outside.
    ToxScrollPane *PaneAt(const QPoint &point) const;

    // ---- geometry
    // (Width - 2 inset - BarWidth, Height - 2 inset - BarWidth).
    QPoint MaxPosition() const;
    int VisiblePaneCount() const;
    // None past the last.
    ToxScrollPane *VisiblePane(int index) const;
    const QList<ToxScrollPane *> &Panes() const { return FPanes; }
    // The rectangles of the visible panes (in pane order) for the current positions.
    QList<QRect> PaneRects() const;
    // The bars in client coordinates; empty when there is none.
    QRect VerticalBarRect() const;
    QRect HorizontalBarRect() const;
    // The cursor over a client point (the arrow where no bar reacts).
    Qt::CursorShape CursorAt(const QPoint &point) const;
    void Realign();

    // Applies the style and lays out (a splitter made in code runs it when made).
    void Loaded();
    // Properties of forms written by older versions: "BarPosition" sets both positions, the rest
    // is read and ignored.
    void ReadLegacyProperty(const QString &name, const QVariant &value);

    // Pane registration (the panes call it when they come and go).
    void AddPane(ToxScrollPane *pane);
    void RemovePane(ToxScrollPane *pane);
    void MovePane(ToxScrollPane *pane, int index);

protected:
    virtual void Change();
    virtual void Resize();
    void PositionChanged();
    void PercentChanged();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void ApplyStyle();
    void SetHot(bool hot);
    // The dragged bar (a rubber band at the drag point; HideGhost takes it away).
    void DrawDragGhost();
    void HideGhost();
    void ApplyDrag();
    void SyncPaneScroll(ToxScrollPane *source, Qt::Orientation orientation, int value);
    friend class ToxScrollPane;

    bool FHot = false;
    ToxsOptions FOptions = oxsHideInvisible;
    int FDragMode = 0;
    int FDragOffsetX = 0, FDragOffsetY = 0;
    ToxsOrientation FOrientation = oxsVert;
    bool FInResize = false;
    int FPositionX = 0, FPositionY = 0;
    TPercent FPercentX = 50, FPercentY = 50;
    qint32 FAboutReg = 0;
    int FInset = 0;
    int FBarWidth = 6;
    ToxsStyle FStyle = oxsAuto;
    ToxsStyle FEffectiveStyle = oxsWin95;
    int FBorderStyle = 1;
    int FDragX = 0, FDragY = 0;
    bool FDragging = false;
    bool FLoaded = false;
    bool FDestroying = false;
    QList<ToxScrollPane *> FPanes;
    QRubberBand *FGhostV = nullptr;
    QRubberBand *FGhostH = nullptr;
};

class ToxSplit : public ToxCustomSplit {
    Q_OBJECT
public:
    using ToxCustomSplit::ToxCustomSplit;
};

class TPaneCaptionBar;

// A scrollable pane of a splitter; becomes one by being made the splitter's child.
class ToxScrollPane : public QScrollArea {
    Q_OBJECT
public:
    explicit ToxScrollPane(QWidget *parent = nullptr);
    ~ToxScrollPane() override;

    ToxCustomSplit *Splitter() const { return FSplitter.data(); }
    // The place in the splitter's list, -1 without splitter; setting moves it (limited).
    int PaneIndex() const;
    void SetPaneIndex(int index);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &text);
    ToxsCaptionStyle CaptionStyle() const { return FCaptionStyle; }
    void SetCaptionStyle(ToxsCaptionStyle value);
    // oxsVert: the bar on the left; oxsHorz: at the top.
    ToxsOrientation CaptionOrientation() const { return FCaptionOrientation; }
    void SetCaptionOrientation(ToxsOrientation value);
    bool CloseBox() const { return FCloseBox; }
    void SetCloseBox(bool value);
    qint32 AboutReg() { return FAboutReg ? FAboutReg : (FAboutReg = KOxSplitAboutStamp); }
    void SetAboutReg(qint32 value) { FAboutReg = value; }
    // The caption bar's thickness: the small caption height, 11 for a grab bar, 0 for none.
    int CaptionBarSize() const;
    // The room the caption bar takes from the scrolled area.
    QMargins CaptionMargins() const { return viewportMargins(); }
    // The close box in pane coordinates; empty without one.
    QRect CloseBoxRect() const { return FCloseBoxRect; }
    // A click on the close box hides the pane.
    void CloseBoxClick();

    // ---- docking
    TDragKind DragKind() const { return FDragKind; }
    void SetDragKind(TDragKind value) { FDragKind = value; }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode value) { FDragMode = value; }
    // Automatic dock dragging: setting it on sets both, off sets the drag mode manual.
    bool AutoDock() const { return FDragMode == dmAutomatic && FDragKind == dkDock; }
    void SetAutoDock(bool value);
    // In a window of its own after being dragged out.
    bool Floating() const;
    // Width kept for docking at a left or right side; cleared when dragged out of a splitter.
    int LRDockWidth = 0;
    // Fired when a dock drag begins, and when it ends with the site taking the pane (none when it
    // floats) and the drop point in screen coordinates.
    std::function<void(QObject *sender)> OnStartDock;
    std::function<void(QObject *sender, QObject *target, const QPoint &screenPoint)> OnEndDock;
    // The dock drag as the mouse runs it (screen coordinates); also for a drag started in code.
    void BeginDock(const QPoint &screenPoint);
    void DockMove(const QPoint &screenPoint);
    // Docks into the site under the point, or floats there; without drop the drag is cancelled.
    void EndDock(const QPoint &screenPoint, bool drop = true);
    bool Docking() const { return FDocking; }
    // Takes the pane out into its floating window at the given screen rectangle.
    void ManualFloat(const QRect &screenRect);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TPaneCaptionBar;
    friend class ToxCustomSplit;
    void ReframePane();
    void FindSplitter();
    // Mouse input of the pane and its caption bar (screen coordinates).
    bool DockMousePress(const QPoint &screenPoint);
    bool DockMouseMove(const QPoint &screenPoint);
    bool DockMouseRelease(const QPoint &screenPoint);
    // The dock site under a screen point with the point in its coordinates.
    ToxCustomSplit *SiteAt(const QPoint &screenPoint, QPoint &local) const;

    QPointer<ToxCustomSplit> FSplitter;
    qint32 FAboutReg = 0;
    bool FCloseBox = true;
    ToxsOrientation FCaptionOrientation = oxsHorz;
    ToxsCaptionStyle FCaptionStyle = oxsNone;
    QString FCaption;
    QRect FCloseBoxRect;
    TPaneCaptionBar *FBar = nullptr;
    TDragKind FDragKind = dkDock;
    TDragMode FDragMode = dmAutomatic;
    bool FPressed = false;
    bool FDocking = false;
    QPoint FPressPoint;
    QPoint FGrabOffset;
    QRubberBand *FDockFrame = nullptr;
    QPointer<TPaneFloatForm> FFloatForm;
};
