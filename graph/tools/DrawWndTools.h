#pragma once
// What a drawing window does with the mouse and the keyboard: press, move and release of the
// left button by tool mode (select, move, copy by Ctrl-drag, grips, frame selection, placing and
// drawing objects, zoom window, dynamic zoom, pan, paste), the right and middle buttons, the
// wheel, the keyboard tools and the temporary tools. It works on the window's mapping
// (TDrawWndView) and the editor's tool state (GlobalDrawConfig()); the window (TDrawWnd,
// graph/gui) feeds it events in client pixels and paints what the hooks ask for.
//
// Time comes from a clock that tests replace: the redraw delay (DrawDelay, 150 ms) runs from a
// press; while it runs, drag steps and the placing of an object being drawn wait.
#include "graph/tools/DrawWndView.h"

#include <QLine>
#include <QString>
#include <bitset>
#include <functional>
#include <optional>
#include <vector>

class TDrawView;
class TGraphObject;
class TDrawWndConfig;
class TLayer;

class TDrawClock {
public:
    virtual ~TDrawClock();
    // Milliseconds since an arbitrary start.
    virtual qint64 NowMs() const = 0;
};
// The steady clock of the program.
TDrawClock &SystemDrawClock();

// A mouse event in client pixels.
struct TDrawMouse {
    QPoint Client;
    Qt::MouseButton Button = Qt::NoButton;
    Qt::MouseButtons Buttons = Qt::NoButton;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

// Settings of the drawing data module that the tools read.
struct TDrawToolOptions {
    // Temporary zoom while Space is held: 0 off, 1 magnification, 2 reduction; speed in percent.
    qint32 TempZoomState = 1;
    qint32 TempZoomSpeed = 75;
    bool ShowGraphObjectHint = true;
    // Asked when an object drawn with the mouse is finished: true when the tool goes on with a
    // new object from its end (the repeat flag). Unset: no object repeats.
    std::function<bool(const TGraphObject &drawn)> ContinuesWithNewObject;
};
TDrawToolOptions &DrawToolOptions();

// The object a drawing tool supplies at a press (the picture's OnGetNewGraphObject): the
// handler sets object and layer (or leaves them none) and the extended-drawing flag.
using TGetNewGraphObjectEvent = std::function<void(TVectPicture *picture, quint8 selMode, QPoint point, TLayer *&layer,
                                              TGraphObject *&object, bool &extendedDrawing)>;

class TDrawWndTools : public TDrawWndView {
public:
    TDrawWndTools();
    ~TDrawWndTools() override;

    TDrawClock *Clock = &SystemDrawClock();
    TDrawWndConfig *Config = nullptr;
    bool ReadOnly = false;
    bool HasFocus = true;
    TGetNewGraphObjectEvent OnGetNewGraphObject;
    // The window the tools work in (its objects edit with it on a double click).
    TDrawView *Window = nullptr;
    // Wheel orientation: 0 over the window, 1 over the horizontal ruler or bar, 2 the vertical.
    quint8 WheelOrientation = 0;
    // Lines per wheel notch (Mouse.ScrollLines).
    qint32 WheelScrollLines = 3;

    // ---- state read by the window and tests
    bool ButtonDown() const { return FButtonDown; }
    bool Moved() const { return FMoved; }
    std::optional<QPoint> Anchor() const { return FAnchor; }
    QPoint LastPoint() const { return FLastPoint; }
    // The drawing point under the cursor (undefined: no crosshair).
    std::optional<QPoint> Crosshair() const { return FCrosshair; }
    // The rubber frame in drawing units, none while no frame is dragged.
    std::optional<TDrawRect> RubberFrame() const { return FRubber; }
    TGraphObject *CurrentObject() const { return FCurrent; }
    TGraphObject *ObjectUnderCursor() const { return FUnderCursor; }
    // The cursor number the window shows.
    qint32 CursorShape() const { return FCursorShape; }
    bool TempZoomActive() const { return FTempZoomActive; }
    // Ctrl+Space held: the window shows its drawing's partner (the plan of a riser diagram, the
    // diagram of a plan); the window's own drawing comes back on release or when it loses the focus.
    bool PartnerShown() const { return FPartnerShown; }
    // While an object is drawn: the connection point its end snapped to, and the alignment guides
    // from the vertices of other objects its end lines up with (drawing units).
    std::optional<QPoint> ConnectionMark() const { return FConnectionMark; }
    const std::vector<QLine> &AlignmentGuides() const { return FGuides; }
    // The object being inserted (and the attached one) follows the cursor in this window.
    bool InsertingShown() const { return FInsertingShown; }
    // The connection box of an inserted object that reports a connection radius: a square of
    // twice the radius about its point in the object's pen colour, with an outer reach.
    struct TConnectionBox {
        QPoint Centre;
        qint32 Radius = 0;
        qint32 Second = 0;
        qint32 Color = 0;
    };
    const std::vector<TConnectionBox> &ConnectionBoxes() const { return FBoxes; }
    // Takes over the anchor of the drag or drawing step running in another window (the
    // magnifier and the window it follows hand it to each other).
    void CopyDragAnchor(const TDrawWndTools &from);
    bool RedrawDelayRunning() const;
    qint32 PickDist() const;
    qint32 SnapStep() const;
    qint32 GridStep() const;

    // ---- events
    void MousePress(const TDrawMouse &event);
    void MouseMove(const TDrawMouse &event);
    void MouseRelease(const TDrawMouse &event);
    // A double click edits the highlighted selected object, or its child or label under the cursor.
    void MouseDoubleClick(const TDrawMouse &event);
    // True when the press ended an object being drawn (no context menu then).
    bool RightPress(const TDrawMouse &event);
    void MiddlePress(const TDrawMouse &event);
    void MiddleRelease(const TDrawMouse &event);
    // Notches: positive up. Answers whether the wheel was used.
    bool Wheel(qint32 notches, const QPoint &client, Qt::KeyboardModifiers modifiers);
    // Key codes of Qt; true when handled.
    bool KeyPress(int key, Qt::KeyboardModifiers modifiers, const QPoint &cursorClient, bool autoRepeat = false);
    bool KeyRelease(int key, Qt::KeyboardModifiers modifiers, const QPoint &cursorClient, bool autoRepeat = false);
    void MouseLeave();
    void FocusLost();
    // The automatic scrolling step for a cursor at a client position: scroll units per axis.
    QPoint AutoScrollStep(const QPoint &client) const;

    // ---- temporary tools and commands
    void StartZoomWindow();
    void StartDynamicZoom();
    void StartPan();
    // A mode 45 or 46 goes back to the saved mode, kind and pick set.
    void ReturnFromTemporaryTool();
    void StartPaste();
    void SelectAll();
    void Undo();
    void Redo();
    void DeleteCommand();
    // Picks a new picture: the drag state starts over.
    void PictureChanged();

protected:
    // Window hooks.
    virtual void OverlayChanged() {}
    virtual void StatusText(const QString &text) {}
    // The cursor position as the position line shows it (ShowCords).
    virtual void CoordsText(const QString &text) {}
    virtual void MoveCursorTo(const QPoint &client) {}
    virtual void ContextMenuSuppressed() {}
    // The hint of the object under the cursor becomes the window's hint, shown at the cursor
    // when asked; CancelHint takes it away; HintDisplayOff hides a shown hint.
    virtual void ObjectHint(const QString &text, bool atCursor, const QPoint &client) {}
    virtual void CancelHint() {}
    virtual void HintDisplayOff() {}
    // Shows another drawing in the window for a while (the partner view).
    virtual void ShowPicture(TVectPicture *picture);
    void ClearCrosshair() override;
    void RedrawCrosshair() override;

private:
    struct TPointInfo {
        QPoint Raw, Snapped;
    };
    TPointInfo Convert(const QPoint &client, Qt::KeyboardModifiers modifiers, bool snap = true) const;
    bool OrthoActive(Qt::KeyboardModifiers modifiers) const;
    void SetCrosshair(const QPoint &point);
    void StartRedrawDelay();
    TGraphObject *GripAt(const QPoint &point) const;
    TGraphObject *HitTest(const QPoint &point) const;
    void DragStep(const QPoint &point);
    // Moves the dragged grip: the end it drags snaps to connection points and lines up with
    // vertices as a drawn end does.
    void FrameStep(const QPoint &point);
    void BeginDrag(const QPoint &point);
    // The text grip of the current label when the point lies within its text box widened by the
    // pick distance; a drag started there turns the text to the side of the mouse.
    TGraphObject *LabelFrameGrip(const QPoint &point) const;
    void RecordLabelUndo();
    void PlaceNewObject(const QPoint &point, Qt::KeyboardModifiers modifiers);
    void DrawStep(const QPoint &point);
    void Hover(const QPoint &point, const QPoint &client);
    void RefreshCursor(Qt::KeyboardModifiers modifiers);
    void SaveTool();
    void TempZoomStart(const QPoint &client);
    void TempZoomEnd(const QPoint &client);
    void KeyMove(qint32 dx, qint32 dy);
    void FollowInserting(const QPoint &point);
    void ShowPartner();
    // The object that offers the object a connection near the point (in the pick set): the point
    // moves onto the connection point. None without one.
    TGraphObject *ConnectionTarget(TGraphObject &object, QPoint &point) const;
    // Where the moved vertex of the object being drawn goes for the mouse point: a connection
    // point, else the point aligned with vertices of the objects it may connect to (guides), else
    // the point.
    QPoint SnapDrawnEnd(TGraphObject &drawing, const QPoint &point);
    // Aligns the point with vertices of the objects the object may connect to (one axis each,
    // ortho keeping its axis); the guides go to FGuides. True when an axis aligned.
    bool AlignPoint(TGraphObject &object, QPoint &point);
    // Where the end of the object dragged or drawn goes for the point (connection point, aligned
    // point or the point); the mark and the guides are set. The end equal to except keeps the point.
    QPoint SnapEnd(TGraphObject &object, const QPoint &point, const std::optional<QPoint> &except);
    void ClearSnapMarks();
    // A placed object that is not a plain drawing object moves its insertion point onto the
    // connection point of an object nearby that it may connect to; true when it did.
    bool SnapPlacedObject(TGraphObject &object, const QPoint &point);
    // Cuts (mode 50, at the snapped point) or glues (51, at the raw point) the object under the
    // press, or the object of the active grip; true when it changed.
    bool CutOrGlue(quint8 mode, const TPointInfo &pt);
    // The object under the point can be cut (50) or glued (51) there.
    bool CanCutOrGlueAt(const TGraphObject *object, quint8 mode, const QPoint &point) const;
    void EndPartner();
    // The link tool's step on the object picked in mode 48 or 49: answers the object that stays
    // picked (none when the pick is dropped or used up by a new link).
    TGraphObject *LinkStep(TGraphObject *picked);

    std::optional<QPoint> FAnchor;
    QPoint FLastPoint;
    QPoint FLastClient;
    std::optional<QPoint> FCrosshair;
    std::optional<TDrawRect> FRubber;
    std::optional<QPoint> FPanStart;
    QPoint FPanStartPos;
    bool FMoved = false;
    bool FButtonDown = false;
    bool FSwallowPress = false;
    bool FDragStarted = false;
    bool FJustPlaced = false;
    bool FInsertingShown = false;
    qint64 FDelayStart = -1;
    QPoint FDragStart;
    QPoint FMovedBy;
    TGraphObject *FCurrent = nullptr;
    TGraphObject *FUnderCursor = nullptr;
    bool FUnderCursorValid = false;
    qint32 FCursorShape = 6;
    // Saved tool of a temporary tool.
    quint8 FSavedMode = 42;
    qint32 FSavedKind = 6;
    std::bitset<256> FSavedPickSet;
    bool FToolSaved = false;
    std::optional<QPoint> FConnectionMark;
    Qt::KeyboardModifiers FModifiers;
    std::vector<QLine> FGuides;
    std::vector<TConnectionBox> FBoxes;
    // The object the last placed or inserted object connected to; an object being drawn does
    // not connect its end to the object its start connected to (only compared, never used).
    const TGraphObject *FPlacedTarget = nullptr;
    const TGraphObject *FStartTarget = nullptr;
    // A grip drag: where the grip started and the offset its snapping adds to the mouse travel.
    QPoint FGripStart;
    QPoint FGripSnap;
    // A single selected label being dragged: where it started, its text side and the part taken.
    TGraphObject *FLabelDragged = nullptr;
    QPoint FLabelStart;
    quint8 FLabelSide = 0;
    quint8 FLabelPart = 0;
    // The partner view and the drawing it stands in for.
    bool FPartnerShown = false;
    QPointer<TVectPicture> FOwnPicture;
    // Temporary zoom.
    bool FTempZoomActive = false;
    TDrawRect FTempZoomSaved;
};
