/*
 * Turns the mouse, wheel and key events of a drawing window into work on its picture. A press
 * finds a grip or an object or places a new one, moves drag or stretch it, and the release
 * finishes the action and records undo. Tool mode, pick set and the object being drawn sit in the
 * global configuration, so windows share them; anchor, last point and drag state belong to the
 * window. Pan and zoom tools save the current tool and return to it. Snapping looks for a
 * connection first and for alignment with other vertices second.
 */
#include "graph/tools/DrawWndTools.h"

#include "graph/config/DrawConfig.h"
#include "graph/config/DrawingCursors.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/shapes/ShapeUndoItems.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawPointRules.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/objects/GraphObject.h"
#include "graph/objects/Selector.h"
#include "graph/shapes/DrawingRoutines.h"
#include "graph/shapes/LabelObject.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/shapes/SimpleBlockObject.h"
#include "graph/shapes/TriangleObject.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"

#include <QLocale>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {
constexpr qint64 KNoObjectText = 2594;
constexpr qint64 KRelinkQuestion = 2584;
constexpr quint8 smPaste = 44, smCopy = 47, smLinkPartner = 49, smCut = 50, smGlue = 51;
constexpr qint32 kindPaste = 8, kindPan = 9, kindZoomWindow = 10, kindZoomDynamic = 11;

// In these modes the press leaves grips, selection and objects alone, the crosshair is hidden and
// ortho is not applied.
bool IsTemporaryZoom(quint8 mode)
{
    return mode == TGlobalDrawConfig::smZoomWindow || mode == TGlobalDrawConfig::smZoomDynamic ||
           mode == TGlobalDrawConfig::smPan;
}

// Classes of plain drawing objects: never snapped to connection points when placed.
bool IsPlainDrawingClass(qint32 code)
{
    return (code >= 1 && code <= 21) || code == 23 || code == 24 || (code >= 28 && code <= 32) || code == 54 ||
           code == 55;
}

// Modes whose press asks the picture for a new object.
bool IsPlacingMode(quint8 mode)
{
    return mode != TGlobalDrawConfig::smSelect && mode != smCopy && !IsTemporaryZoom(mode) && mode != smPaste &&
           mode != TGlobalDrawConfig::smLink && mode != smLinkPartner && mode != smCut && mode != smGlue;
}

// The vertex the mouse moves while an object is drawn: the corner opposite the position of a
// rectangle-type object, the end of a triangle's base (its apex is moved by its grip), else the
// last vertex.
qint32 DrawnVertex(const TGraphObject &object)
{
    if (dynamic_cast<const TRectangleObject *>(&object))
        return 2;
    if (dynamic_cast<const TTriangleObject *>(&object))
        return 1;
    // For a chain of one vertex this is 0. DrawStep and the release treat any value below 1 as
    // nothing to stretch yet.
    return object.GetPointCount() - 1;
}

class TSteadyDrawClock : public TDrawClock {
public:
    qint64 NowMs() const override
    {
        // The steady clock does not jump when the system time is set, so a running delay is
        // neither cut short nor stretched.
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// The pick set is read through the call that hands out the whole extra tool state; the other
// values are dropped.
std::bitset<256> PickSetOf(const TGlobalDrawConfig &g)
{
    TGraphObject *attached, *link;
    qint32 kind;
    std::bitset<256> set;
    bool crop, orto, ortoAtPress;
    g.SaveExtraToolState(attached, link, kind, set, crop, orto, ortoAtPress);
    return set;
}

// The state is written back as a whole, so it is read first and only the pick set is exchanged.
// Writing without reading would overwrite the other tool values.
void SetPickSetOf(TGlobalDrawConfig &g, const std::bitset<256> &pickSet)
{
    TGraphObject *attached, *link;
    qint32 kind;
    std::bitset<256> set;
    bool crop, orto, ortoAtPress;
    g.SaveExtraToolState(attached, link, kind, set, crop, orto, ortoAtPress);
    g.RestoreExtraToolState(attached, link, kind, pickSet, crop, orto, ortoAtPress);
}
} // namespace

TDrawClock::~TDrawClock() = default;

TDrawClock &SystemDrawClock()
{
    static TSteadyDrawClock clock;
    return clock;
}

TDrawToolOptions &DrawToolOptions()
{
    static TDrawToolOptions options;
    return options;
}

TDrawWndTools::TDrawWndTools() = default;
TDrawWndTools::~TDrawWndTools() = default;

// ------------------------------------------------------------------------------------ helpers

bool TDrawWndTools::RedrawDelayRunning() const
{
    // A negative start means that no delay runs; the release sets it so. With a start at 1000 and
    // a delay of 200 the answer turns false at 1200.
    return FDelayStart >= 0 && Clock->NowMs() - FDelayStart < GlobalDrawConfig().GetDrawDelay();
}

void TDrawWndTools::StartRedrawDelay() { FDelayStart = Clock->NowMs(); }

qint32 TDrawWndTools::PickDist() const { return PickDistance(GlobalDrawConfig().GetMaxSelectDist(), Scale); }

qint32 TDrawWndTools::SnapStep() const { return Config ? Config->GetSnap_cm() : 0; }

qint32 TDrawWndTools::GridStep() const { return Config ? Config->GetGrid_cm() : 10; }

TDrawWndTools::TPointInfo TDrawWndTools::Convert(const QPoint &client, Qt::KeyboardModifiers modifiers,
                                                 bool snap) const
{
    TPointInfo info;
    info.Raw = ClientToDrawing(client);
    info.Snapped = info.Raw;
    // The grid starts at the picture's zero point, not at the drawing origin. Alt suspends the
    // snapping for one event, and callers that need the true pointer position use Raw.
    if (snap && Picture && Config && Config->GetSnapOn() && !(modifiers & Qt::AltModifier))
        info.Snapped = SnapToGrid(info.Raw, SnapStep(), QPoint(Picture->GetZeroX(), Picture->GetZeroY()));
    return info;
}

bool TDrawWndTools::OrthoActive(Qt::KeyboardModifiers modifiers) const
{
    return (modifiers & Qt::ShiftModifier) || GlobalDrawConfig().GetOrto();
}

void TDrawWndTools::SetCrosshair(const QPoint &point)
{
    const quint8 mode = GlobalDrawConfig().GetSelMode();
    if (IsTemporaryZoom(mode))
        FCrosshair.reset();
    else
        FCrosshair = point;
    OverlayChanged();
}

void TDrawWndTools::ClearCrosshair()
{
    // Leaves early so that repeated calls without a crosshair cause no redraw.
    if (!FCrosshair)
        return;
    FCrosshair.reset();
    OverlayChanged();
}

void TDrawWndTools::RedrawCrosshair() { OverlayChanged(); }

TGraphObject *TDrawWndTools::GripAt(const QPoint &point) const
{
    if (!Picture || !Picture->GripLayer())
        return nullptr;
    const auto &g = GlobalDrawConfig();
    const double zoom = ZoomPercent();
    // From a zoom of 200 percent on, the catch radius grows with the square of the zoom: at 400 it
    // is 40 * 40 * 2 / 10000 = 0.32 more than the configured scale. The radius below is half the
    // diagonal-based measure's full value in drawing units, but at least the plain grip size.
    const double factor = zoom < 200 ? g.GetSelectorScale()
                                     : (zoom / 10) * (zoom / 10) * 2 / 10000 + g.GetSelectorScale();
    const qint32 size = g.GetSelectorSize();
    const qint32 r = std::max(size, RoundReal(std::sqrt(2.0 * size * size) * Scale * factor));
    TGraphObject *best = nullptr;
    qint32 bestDistance = r;
    const TLayer *grips = Picture->GripLayer();
    for (qint32 i = 0; i < grips->Count(); ++i) {
        TGraphObject *grip = grips->At(i);
        if (!grip)
            continue;
        const qint32 d = grip->DistanceTo(point.x(), point.y());
        // A grip must be nearer than the radius, not just at it. Between two equally near grips
        // the earlier one in the layer stays.
        if (d != UndefInt && d < bestDistance) {
            bestDistance = d;
            best = grip;
        }
    }
    return best;
}

TGraphObject *TDrawWndTools::HitTest(const QPoint &point) const
{
    if (!Picture || ViewOnly)
        return nullptr;
    return Picture->FindObjectAt(point.x(), point.y(), PickDist(), false, false, nullptr);
}

QPoint TDrawWndTools::AutoScrollStep(const QPoint &client) const
{
    const quint8 mode = GlobalDrawConfig().GetSelMode();
    // These two tools move the view themselves, so scrolling at the window's edge would work
    // against them.
    if (mode == TGlobalDrawConfig::smZoomDynamic || mode == TGlobalDrawConfig::smPan)
        return {};
    const auto step = [](int p, int size) {
        qint32 d = 0;
        if (p < 0)
            d = -p;
        else if (p > size)
            d = p - size;
        else
            return 0;
        // The step grows with the square of the distance outside the window and ends at 50. At 7
        // pixels it is 5 + 1 = 6, at 30 pixels 91 is cut to 50. The sign points to the side on
        // which the pointer left.
        const qint32 units = std::min(50, RoundReal(0.1 * d * d) + 1);
        return p < 0 ? -units : units;
    };
    return {step(client.x(), Client.width()), step(client.y(), Client.height())};
}

// ------------------------------------------------------------------------------------ link tool

TGraphObject *TDrawWndTools::LinkStep(TGraphObject *picked)
{
    // Linking takes two picks. The first makes the object the source and narrows the pick set to
    // its linkable classes; the second joins the two and starts the tool anew. The result is the
    // object the press goes on with, or null when the step ended.
    if (!picked || !Picture)
        return nullptr;
    auto &g = GlobalDrawConfig();
    if (g.CanPickClass(picked->GetObjClass())) {
        // An object that already has a partner loses it only after the question is answered with
        // yes. Any other answer leaves the link and the tool as they are.
        if (picked->GetSynchroObject()) {
            if (ConfirmBox(KRelinkQuestion) != mrYes)
                return nullptr;
        }
        picked->SetSynchroObject(nullptr);
    } else {
        // An object outside the pick set starts the tool anew. If it has linkable classes it goes
        // on below as a pick, otherwise the step ends here.
        if (picked->GetLinkableClasses().none())
            picked = nullptr;
        g.StartLinkTool();
        if (!picked)
            return nullptr;
    }
    if (g.GetSelMode() == TGlobalDrawConfig::smLink) {
        // The picked object is the source: the partner is picked next among its linkable classes.
        g.SetSelMode(smLinkPartner);
        g.SetLinkSource(picked);
        g.SetPickSet(picked->GetLinkableClasses());
        g.SetCursorKind(14);
        SetToolCursorKind(14);
        return picked;
    }
    TGraphObject *source = g.GetLinkSource();
    // An object cannot be its own partner, and without a source there is nothing to join. Both
    // cases go back to the first pick.
    if (!source || source == picked) {
        g.StartLinkTool();
        return nullptr;
    }
    picked->SetSynchroObject(source);
    if (Picture->CanRecordUndo())
        Picture->Undo()->Add(std::make_unique<TUndoSynchroObject>(picked, source));
    // The source may lie in another picture than the partner, so its selection is cleared in its
    // own picture.
    if (auto *sourcePicture = dynamic_cast<TVectPicture *>(source->GetPicture()))
        sourcePicture->DeselectAll(nullptr, true);
    Picture->SetModified(true);
    g.StartLinkTool();
    return nullptr;
}

// ------------------------------------------------------------------------------------ press

void TDrawWndTools::MousePress(const TDrawMouse &event)
{
    // Set by MouseDoubleClick. The next press is dropped once, so that it does not start a new
    // action after the edit.
    if (FSwallowPress) {
        FSwallowPress = false;
        return;
    }
    auto &g = GlobalDrawConfig();
    quint8 mode = g.GetSelMode();
    Mapping();
    const TPointInfo pt = Convert(event.Client, event.Modifiers);
    if (mode == TGlobalDrawConfig::smPan) {
        FPanStart = event.Client;
        // The pointer and the scroll position are kept together, and MouseMove works out each new
        // position from this pair.
        FPanStartPos = QPoint(XPos, YPos);
    }
    FButtonDown = true;
    // Saved only when no object is being drawn, so that the further clicks of one drawing keep the
    // ortho state of its first press.
    if (!g.GetDrawingObject())
        g.SaveOrtoAtPress();
    if ((event.Modifiers & Qt::ControlModifier) && mode == TGlobalDrawConfig::smSelect && !g.GetCropSelMode()) {
        // Ctrl turns the select tool into copying for this one press. The local mode has to follow
        // the stored one, as the rest of the method tests it; MouseRelease puts the select tool
        // back.
        g.SetSelModeField(smCopy);
        mode = smCopy;
    }
    FMoved = false;
    FJustPlaced = false;
    FDragStarted = false;
    FMovedBy = {};
    FCurrent = nullptr;
    QPoint point = pt.Snapped;
    TGraphObject *drawing = g.GetDrawingObject();
    if (drawing && !g.GetCropSelMode() && OrthoActive(event.Modifiers) && FAnchor) {
        point = OrthoPoint(point, *FAnchor);
        // The pointer itself is moved onto the ortho point, so that the vertex the user fixes lies
        // under the cursor.
        MoveCursorTo(DrawingToClient(point));
        FMoved = true;
    } else if (drawing) {
        // While drawing without ortho, the anchor is the vertex that follows the mouse, not the
        // place of the press.
        FAnchor = drawing->GetAbsPoint(DrawnVertex(*drawing));
    } else {
        FAnchor = pt.Raw;
    }
    if (!drawing && Picture) {
        // The cut or glue runs before the grip search. It drops the active grip and changes the
        // selection, so a grip found earlier could belong to the old shape.
        if (mode == smCut || mode == smGlue)
            CutOrGlue(mode, pt);
        if (!IsTemporaryZoom(mode)) {
            StartRedrawDelay();
            Picture->ActiveGrip = GripAt(pt.Raw);
        }
        if (mode == smPaste) {
            Picture->PasteAt(point.x(), point.y());
        } else if (OnGetNewGraphObject && !ReadOnly && !(event.Modifiers & Qt::ControlModifier) &&
                   IsPlacingMode(mode)) {
            PlaceNewObject(point, event.Modifiers);
        }
        // Copied only after PlaceNewObject has run, since that may have set the insert grip of the
        // new object as the active one. The further moves then drag this grip.
        Picture->DragFrame = Picture->ActiveGrip;
        if (mode == smPaste) {
            // After pasting, the first selected object stands for the whole pasted group, so that
            // the drag code finds a current object.
            FCurrent = Picture->Selection().empty() ? nullptr : Picture->Selection().front();
        } else if (!Picture->ActiveGrip && !FJustPlaced && !IsTemporaryZoom(mode)) {
            TGraphObject *object = HitTest(pt.Raw);
            if (mode == TGlobalDrawConfig::smLink || mode == smLinkPartner)
                object = LinkStep(object);
            if (object && object->GetState() == TGraphObject::stSelected)
                object->SetState(TGraphObject::stSelectedHighlighted);
            FCurrent = object;
            // A press on an unselected object, or on nothing, clears the selection unless Shift is
            // held. A press on a selected object keeps it, so that several objects can be dragged
            // together; if no drag follows, MouseRelease reduces the selection to the pressed one.
            if (!g.GetInsertingObject() && !(FCurrent && FCurrent->GetSelected()) &&
                !(event.Modifiers & Qt::ShiftModifier))
                Picture->DeselectAll(nullptr, true);
            if (mode == TGlobalDrawConfig::smLink || mode == smLinkPartner)
                Picture->DeselectAll(nullptr, true);
            if (Picture->LabelsOnly && FCurrent)
                Picture->DeselectAll(FCurrent, true);
            if (FCurrent && !FCurrent->GetSelected()) {
                // Select may answer with another object than the one hit, and that one is then the
                // current object.
                if (TGraphObject *target = Picture->Select(FCurrent, false))
                    FCurrent = target;
            }
        }
        // When something is going to be dragged, the travel is measured from the snapped point.
        // Otherwise the raw point stays the anchor and becomes the first corner of the rubber
        // frame.
        if (FJustPlaced || FCurrent || Picture->DragFrame)
            FAnchor = point;
    }
    FLastPoint = FAnchor.value_or(point);
    FLastClient = event.Client;
    SetCrosshair(point);
}

void TDrawWndTools::PlaceNewObject(const QPoint &point, Qt::KeyboardModifiers)
{
    auto &g = GlobalDrawConfig();
    TLayer *layer = Picture->GetCurLayer();
    TGraphObject *object = nullptr;
    bool extended = false;
    // The handler may change the layer as well as deliver the object. Both are therefore checked
    // afterwards, and no object simply means that this mode places nothing.
    OnGetNewGraphObject(Picture, g.GetSelMode(), point, layer, object, extended);
    if (!object)
        return;
    if (!layer) {
        // The object belongs to this method until the layer has taken it, so it is freed on each
        // way out before that.
        delete object;
        return;
    }
    if (TGraphObject *inserting = g.GetInsertingObject())
        g.ParkInsertingObject(inserting, true);
    FInsertingShown = false;
    // Snapped before it joins the layer, so the search for a partner runs among the objects
    // already there. The target found is kept for extended drawing, because the far end must not
    // connect to the same object as the start; SnapEnd tests this.
    SnapPlacedObject(*object, point);
    FStartTarget = extended ? FPlacedTarget : nullptr;
    // The cursor follows the object, which snapping may have moved away from the press.
    MoveCursorTo(DrawingToClient(QPoint(object->GetX(), object->GetY())));
    object->SetObjOptions(object->GetObjOptions() | 0x20000);
    if (!layer->AddObject(object)) {
        delete object;
        return;
    }
    object->BeginInsert();
    Picture->SetModified(true);
    if (Picture->CanRecordUndo()) {
        // The step is recorded after the layer accepted the object, so an undo can take back the
        // placing as a whole.
        auto step = Picture->CreateUndoPaste();
        step->AddObject(object);
        Picture->Undo()->Add(std::move(step));
    }
    Picture->DeselectAll(nullptr, true);
    FCurrent = object;
    if (extended) {
        g.SetDrawingObject(object);
        g.DrawingPlaced = false;
        // A polyline starts with one vertex, so DrawStep has to append the vertex that follows the
        // mouse. Other drawn objects come with the vertices they need.
        g.NextVertexPending = dynamic_cast<TPolyLineObject *>(object) != nullptr;
        g.VertexFixedByClick = false;
    } else {
        g.SetDrawingObject(nullptr);
    }
    Picture->Select(object, false);
    // The grip exists only once the object is selected. MousePress makes it the drag frame, so
    // that the same press can go on to drag the new object.
    Picture->ActiveGrip = object->GetInsertGrip(*Picture);
    FJustPlaced = true;
}

// ------------------------------------------------------------------------------------ move

namespace {
// Grips that turn, or that move along one way of their own, ignore ortho.
bool FreeOfOrtho(const TGraphObject *frame)
{
    const auto *grip = dynamic_cast<const TSelector *>(frame);
    // Without a grip the kind is -1, which is none of the listed ones, so an ordinary selection
    // drag obeys ortho. 17 and 18 are the wall and the border width grips of zones, which have
    // directions of their own.
    const qint32 kind = grip ? grip->Kind() : -1;
    return kind == 1 || kind == 4 || kind == 17 || kind == 18;
}
} // namespace

void TDrawWndTools::MouseMove(const TDrawMouse &event)
{
    auto &g = GlobalDrawConfig();
    const quint8 mode = g.GetSelMode();
    FModifiers = event.Modifiers;
    const TPointInfo pt = Convert(event.Client, event.Modifiers);
    // The grip under the pointer is looked up only while no button is down. During a drag the
    // pointer may run ahead of the grip, and a new search could lose it.
    if (!FButtonDown && Picture && (mode == TGlobalDrawConfig::smSelect || mode == smGlue)) {
        Picture->ActiveGrip = GripAt(pt.Raw);
        if (Picture->ActiveGrip)
            ClearCrosshair();
    }
    QPoint point = pt.Snapped;
    // Kept before ortho is applied, since an object being inserted follows the grid point under
    // the pointer and not the ortho line of the object being drawn.
    const QPoint followAt = point;
    TGraphObject *drawing = g.GetDrawingObject();
    if ((FButtonDown || drawing) && !g.GetCropSelMode() && OrthoActive(event.Modifiers) && FAnchor &&
        !IsTemporaryZoom(mode) && !(Picture && FreeOfOrtho(Picture->DragFrame)))
        point = OrthoPoint(point, *FAnchor);
    // Until the delay has passed, small movements of a click do not stretch the object. Once it
    // has been placed, each move counts at once.
    if (drawing && !IsTemporaryZoom(mode) && (g.DrawingPlaced || !RedrawDelayRunning()))
        DrawStep(point);
    FollowInserting(followAt);
    const bool middleTool = mode == TGlobalDrawConfig::smZoomDynamic || mode == TGlobalDrawConfig::smPan;
    if (FButtonDown && Picture) {
        if (drawing && !RedrawDelayRunning())
            g.DrawingPlaced = true;
        if (mode == TGlobalDrawConfig::smPan) {
            if (FPanStart) {
                const QPoint travel = event.Client - *FPanStart;
                // Measured from the press and not from the last event, so that rounding does not
                // add up. With 8 pixels per scroll unit, a travel of 40 pixels moves the view by
                // 5; the lower bound of 1 prevents a division by zero.
                const qint32 x = FPanStartPos.x() - travel.x() / std::max(1, XUnit);
                const qint32 y = FPanStartPos.y() - travel.y() / std::max(1, YUnit);
                if (Scale >= 10) {
                    ScrollTo(x, YPos);
                    ScrollTo(XPos, y);
                } else {
                    ScrollTo(XPos, y);
                    ScrollTo(x, YPos);
                }
                ViewChanged();
            }
        } else if (mode == TGlobalDrawConfig::smZoomDynamic) {
            // The travel in drawing units: pixels times the scale.
            const double d = (event.Client.y() - FLastClient.y()) * Scale;
            FLastClient = event.Client;
            if (d > 0) {
                // Zooming out goes on only while the scroll range, seen at the present scale, is
                // larger than the page in both directions.
                if (RoundReal(XLimit() / double(XUnit) / Scale) > PageWidth() + 1 &&
                    RoundReal(YLimit() / double(YUnit) / Scale) > PageHeight() + 1)
                    ZoomAtPoint(pt.Raw, 1 + 0.015 * d / Scale);
            } else if (d < 0 && Scale > 0.5) {
                // Zooming in ends once the scale has come down to 0.5.
                ZoomAtPoint(pt.Raw, 1 - 0.015 * -d / Scale);
            }
            FLastPoint = ClientToDrawing(event.Client);
        } else if (drawing) {
            // The object being drawn follows above.
        } else if (ReadOnly || mode == TGlobalDrawConfig::smZoomWindow || mode == smCut || mode == smGlue ||
                   Picture->Selection().empty() || (!FCurrent && !Picture->DragFrame) ||
                   mode == TGlobalDrawConfig::smLink || mode == smLinkPartner) {
            if (FAnchor) {
                FRubber = TDrawRect{FAnchor->x(), FAnchor->y(), pt.Raw.x(), pt.Raw.y()};
                FLastPoint = pt.Raw;
                OverlayChanged();
            }
        } else if (!RedrawDelayRunning()) {
            // The first move after the delay opens the drag, later ones only shift. A move that
            // stays on the same grid point is left out.
            if (!FDragStarted)
                BeginDrag(point);
            else if (point != FLastPoint)
                DragStep(point);
        }
    } else if (!middleTool) {
        if (mode == TGlobalDrawConfig::smZoomWindow)
            RefreshCursor(event.Modifiers);
        else
            Hover(pt.Raw, event.Client);
        RefreshCursor(event.Modifiers);
    }
    if (Config && Config->GetShowCords() && Picture)
        CoordsText(QStringLiteral("X %1  Y %2")
                       .arg(QLocale(QLocale::German).toString((point.x() - Picture->GetZeroX()) / 100.0, 'f', 2),
                            QLocale(QLocale::German).toString((Picture->GetZeroY() - point.y()) / 100.0, 'f', 2)));
    SetCrosshair(point);
}

void TDrawWndTools::DrawStep(const QPoint &point)
{
    auto &g = GlobalDrawConfig();
    TGraphObject *drawing = g.GetDrawingObject();
    if (g.NextVertexPending) {
        // A polyline waiting for its next vertex gets a rubber vertex at its last one.
        if (auto *chain = dynamic_cast<TPolyLineObject *>(drawing))
            chain->AppendPoint(chain->GetAbsPoint(chain->GetPointCount() - 1));
        // Cleared even if the object is no polyline, so that each fixed vertex appends one new
        // vertex at most.
        g.NextVertexPending = false;
        g.VertexFixedByClick = false;
    }
    const qint32 last = DrawnVertex(*drawing);
    if (last < 1)
        return;
    // A point that has not changed needs no work, but the first step is carried out even then,
    // because it puts the object into the moving state and marks it as placed.
    if (drawing->GetAbsPoint(last) == point && g.DrawingPlaced)
        return;
    // BeginMove runs once per drawing. The state stays at moving until MouseRelease or the end of
    // the drawing resets it.
    if (drawing->GetState() != TGraphObject::stMoving) {
        ClearCrosshair();
        drawing->BeginMove();
    }
    // SnapDrawnEnd may put the vertex on a connection or in line with other vertices, so the
    // stored point can differ from the pointer.
    drawing->SetAbsPoint(last, SnapDrawnEnd(*drawing, point));
    g.DrawingPlaced = true;
    FMoved = true;
    OverlayChanged();
}

// The point is changed only when a target is returned. On each way out with null it keeps its
// value, which the callers use as the unsnapped position.
TGraphObject *TDrawWndTools::ConnectionTarget(TGraphObject &object, QPoint &point) const
{
    auto &g = GlobalDrawConfig();
    if (!Picture)
        return nullptr;
    const qint32 distance = RoundReal(ZoomSearchDistance(g.GetSnapConnectDistance(), Scale));
    // A search distance of 0 or less after scaling switches connecting off.
    if (distance <= 0)
        return nullptr;
    TGraphObject *found = Picture->FindConnectionPartner(point.x(), point.y(), distance, false, &object);
    // The pick set limits the partners. FrameStep exchanges it for the time of its search, and
    // this line is one of the places that read it.
    if (!found || !g.CanPickClass(found->GetObjClass()))
        return nullptr;
    QPoint at = point;
    double angle = 0;
    if (!found->NearestConnectionPoint(&object, at, angle))
        return nullptr;
    point = at;
    return found;
}

bool TDrawWndTools::SnapPlacedObject(TGraphObject &object, const QPoint &point)
{
    FConnectionMark.reset();
    FGuides.clear();
    FPlacedTarget = nullptr;
    // Plain drawing objects stay where they were pressed. The marks were cleared before this, so
    // none of an earlier object remain.
    if (IsPlainDrawingClass(object.GetObjClass()))
        return false;
    // The point lines up with vertices first; the connection is searched from there.
    QPoint aligned = point;
    const bool isAligned = AlignPoint(object, aligned);
    QPoint at = aligned;
    TGraphObject *target = ConnectionTarget(object, at);
    if (target && !IsPlainDrawingClass(target->GetObjClass())) {
        // The object's insertion point goes onto the connection point.
        const QPoint offset = object.GetInsertionPoint() - QPoint(object.GetX(), object.GetY());
        // An object at (100, 100) with its insertion point at (120, 100) has the offset (20, 0).
        // For a connection at (300, 200) it moves by (180, 100) to (280, 200), which puts the
        // insertion point on the connection.
        object.MoveBy(at.x() - offset.x() - object.GetX(), at.y() - offset.y() - object.GetY());
        FGuides.clear();
        FConnectionMark = at;
        FPlacedTarget = target;
        return true;
    }
    if (!isAligned)
        return false;
    // Only the shift from the point to the aligned point is added, so the object must already
    // stand at the point when it gets here.
    object.MoveBy(aligned.x() - point.x(), aligned.y() - point.y());
    return true;
}

bool TDrawWndTools::CanCutOrGlueAt(const TGraphObject *object, quint8 mode, const QPoint &point) const
{
    // A null object or one that is no polyline fails the cast and gives false, so callers need no
    // check of their own.
    const auto *chain = dynamic_cast<const TPolyLineObject *>(object);
    if (!chain)
        return false;
    return mode == smCut ? chain->CanCut() : chain->HasGlueVertexAt(point);
}

bool TDrawWndTools::CutOrGlue(quint8 mode, const TPointInfo &pt)
{
    TGraphObject *object = nullptr;
    // A grip under the pointer stands for its owner. The grip would otherwise hide which object is
    // meant.
    if (auto *grip = dynamic_cast<TSelector *>(Picture->ActiveGrip))
        object = grip->OwnerObject;
    else
        object = HitTest(pt.Raw);
    Picture->DeselectAll(nullptr, true);
    Picture->ActiveGrip = nullptr;
    // A cut makes a new vertex and takes the snapped point. Glueing looks for an existing vertex,
    // which may lie off the grid, so it takes the raw one.
    const QPoint at = mode == smCut ? pt.Snapped : pt.Raw;
    if (!object || ReadOnly || !CanCutOrGlueAt(object, mode, at))
        return false;
    // The static cast holds because CanCutOrGlueAt has just found the object to be a polyline.
    auto *chain = static_cast<TPolyLineObject *>(object);
    // Erased in its old shape before the change and painted again after it.
    object->Erase(nullptr);
    const bool changed = mode == smCut ? chain->CutAt(at) : chain->GlueAt(at);
    if (changed)
        Picture->SetModified(true);
    object->Repaint();
    Picture->Select(object, false);
    return changed;
}

QPoint TDrawWndTools::SnapDrawnEnd(TGraphObject &drawing, const QPoint &point)
{
    // A connection onto the object's own start would give it no length.
    return SnapEnd(drawing, point, drawing.GetAbsPoint(0));
}

// A connection goes before an alignment. The excepted point is one the end must not land on; a
// grip drag passes none.
QPoint TDrawWndTools::SnapEnd(TGraphObject &object, const QPoint &point, const std::optional<QPoint> &except)
{
    auto &g = GlobalDrawConfig();
    FGuides.clear();
    FConnectionMark.reset();
    QPoint end = point;
    TGraphObject *target = ConnectionTarget(object, end);
    // The end of an object being drawn does not connect to the object its start is connected to.
    // The point goes back to the mouse, and alignment may still take over.
    if (target && &object == GlobalDrawConfig().GetDrawingObject() && target == FStartTarget) {
        target = nullptr;
        end = point;
    }
    if (target) {
        // An object that is itself moving is not highlighted as a target.
        if (target->GetState() != TGraphObject::stMoving)
            g.SetHighlightedObject(target);
        // Landing on the excepted point would give the object no length. The end then stays at the
        // mouse and no connection mark is shown.
        if (except && end == *except)
            end = point;
        else
            FConnectionMark = end;
        return end;
    }
    g.SetHighlightedObject(nullptr);
    AlignPoint(object, end);
    return end;
}

bool TDrawWndTools::AlignPoint(TGraphObject &object, QPoint &point)
{
    auto &g = GlobalDrawConfig();
    FGuides.clear();
    // Alignment with the vertices of the objects it may connect to, one axis each; ortho keeps its
    // axis.
    const TGraphObject::TObjClassSet classes = object.GetConnectionClasses();
    // An object that connects to no class is not lined up with anything.
    if (classes.none() || !Picture)
        return false;
    QPoint end = point;
    const qint32 d = EndSnapDistance(Scale);
    TGraphObject *xObject = nullptr, *yObject = nullptr;
    QPoint xVertex, yVertex, relative;
    for (qint32 l = 0; l < Picture->LayerCount() && !(xObject && yObject); ++l) {
        TLayer *layer = Picture->Layer(l);
        if (!layer->GetFVisible())
            continue;
        // Only objects with a vertex within d of the point along an axis can align it.
        constexpr qint64 KFar = qint64(1) << 40;
        // Two bands are searched, one along each axis. For the point (500, 300) and a distance of
        // 10 they are x from 490 to 510 at any y, and y from 290 to 310 at any x. The far value
        // lies beyond every 32-bit coordinate. A negative distance takes all objects of the layer
        // instead.
        const qint64 column[4] = {qint64(end.x()) - d, -KFar, qint64(end.x()) + d, KFar};
        const qint64 row[4] = {-KFar, qint64(end.y()) - d, KFar, qint64(end.y()) + d};
        const std::vector<TGraphObject *> near = d < 0 ? layer->Snapshot() : layer->ObjectsNearEither(column, row);
        for (size_t i = 0; i < near.size() && !(xObject && yObject); ++i) {
            TGraphObject *other = near[i];
            const qint32 code = other->GetObjClass();
            // The range is checked before the set is asked, because bitset::test throws for an
            // index beyond its size.
            if (other == &object || code < 0 || code > 255 || !classes.test(size_t(code)) || !g.CanPickClass(code))
                continue;
            TGraphObject *x = xObject, *y = yObject;
            QPoint xv, yv;
            if (!other->AlignToObjectVertices(end, d, x, y, xv, yv, relative))
                continue;
            // Each axis keeps the first object that lines up with it, in the order of the layers.
            // The search ends as soon as both axes have one.
            if (!xObject && x) {
                xObject = x;
                xVertex = xv;
            }
            if (!yObject && y) {
                yObject = y;
                yVertex = yv;
            }
        }
    }
    if (!xObject && !yObject)
        return false;
    if (FAnchor && OrthoActive(FModifiers) && !g.GetCropSelMode()) {
        const QPoint ortho = OrthoPoint(end, *FAnchor);
        // Ortho may undo the alignment of one axis. That axis then loses its object, so no guide
        // is drawn to a vertex the end is no longer in line with.
        if (ortho.x() != end.x())
            xObject = nullptr;
        if (ortho.y() != end.y())
            yObject = nullptr;
        end = ortho;
    }
    // The guides are built last, as they must run to the final end and not to the point before
    // ortho.
    if (xObject)
        FGuides.push_back(QLine(xVertex, end));
    if (yObject)
        FGuides.push_back(QLine(yVertex, end));
    point = end;
    return xObject || yObject;
}

void TDrawWndTools::BeginDrag(const QPoint &point)
{
    FDragStarted = true;
    FDragStart = FAnchor.value_or(point);
    FGripSnap = {};
    FLabelDragged = nullptr;
    auto &g = GlobalDrawConfig();
    const auto &selection = Picture->Selection();
    // A label dragged alone gets an undo step of its own, so its offset and side are kept before
    // anything moves. RecordLabelUndo compares with them at the release.
    if (!Picture->DragFrame && !FJustPlaced && g.GetSelMode() != smCopy && selection.size() == 1) {
        if (auto *label = dynamic_cast<TCustomLabelObject *>(selection.front())) {
            FLabelDragged = label;
            FLabelStart = QPoint(label->GetX(), label->GetY());
            FLabelSide = label->GetPosition();
            FLabelPart = 0;
        }
    }
    // A press on the text of a label counts as a press on its text grip, even if the grip itself
    // was missed.
    if (!Picture->DragFrame) {
        if (TGraphObject *grip = LabelFrameGrip(point)) {
            Picture->DragFrame = grip;
            FLabelPart = TCustomLabelObject::ppText;
        }
    }
    // Read before the first step, because MouseRelease records the undo of a grip drag from this
    // position.
    if (TGraphObject *frame = Picture->DragFrame)
        FGripStart = QPoint(frame->GetX(), frame->GetY());
    ClearCrosshair();
    // Opens the move of the whole selection; MouseRelease closes it with EndMoveSelection. A drag
    // by a grip does not use this pair.
    if (!Picture->DragFrame && !g.GetInsertingObject() && Picture->CanMoveSelection())
        Picture->BeginMoveSelection();
    // The way covered during the delay is applied at once. Without this step the objects would lag
    // until the next move.
    if (!g.GetInsertingObject() && point != FDragStart) {
        FMoved = true;
        DragStep(point);
    }
}

TGraphObject *TDrawWndTools::LabelFrameGrip(const QPoint &point) const
{
    auto *label = dynamic_cast<TCustomLabelObject *>(FCurrent);
    if (!label || dynamic_cast<TZoneLabelObject *>(label))
        return nullptr;
    const qint32 d = PickDist();
    // The text rectangle is widened by the pick distance on each side, so a press just beside the
    // text still counts. Normalizing first is needed, since a rectangle with swapped corners would
    // contain nothing.
    if (!label->GetTextRect().normalized().adjusted(-d, -d, d, d).contains(point))
        return nullptr;
    // Only the first three grip places are searched. Owner and index must both match, because
    // these places can hold grips of another object.
    for (qint32 place = 1; place <= 3; ++place) {
        auto *grip = dynamic_cast<TSelector *>(Picture->GetGrip(place));
        if (grip && grip->OwnerObject == label && grip->Index == TCustomLabelObject::KTextGrip)
            return grip;
    }
    return nullptr;
}

// The label's offset back and its text side before the drag; nothing when neither changed.
void TDrawWndTools::RecordLabelUndo()
{
    auto *label = dynamic_cast<TCustomLabelObject *>(FLabelDragged);
    FLabelDragged = nullptr;
    if (!label || !Picture->ContainsObject(label) || !Picture->CanRecordUndo())
        return;
    // The way back, not the way made: a label moved from (100, 100) to (130, 90) stores (-30, 10).
    // A changed side counts even without a movement.
    const QPoint back = FLabelStart - QPoint(label->GetX(), label->GetY());
    if (back.isNull() && label->GetPosition() == FLabelSide)
        return;
    auto step = std::make_unique<TUndoMoveLabel>();
    step->Label = label;
    step->Part = FLabelPart;
    step->Side = FLabelSide;
    step->DX = back.x();
    step->DY = back.y();
    Picture->Undo()->Add(std::move(step));
}

void TDrawWndTools::DragStep(const QPoint &point)
{
    if (Picture->DragFrame) {
        FrameStep(point);
        return;
    }
    qint32 dx = point.x() - FLastPoint.x(), dy = point.y() - FLastPoint.y();
    FLastPoint = point;
    // The picture may shorten the step. The objects and the total below use the shortened values,
    // so that the undo matches what really happened.
    Picture->ClampMove(dx, dy);
    // Iterates over a copy, since moving an object may change the list of moving objects.
    for (TGraphObject *object : std::vector<TGraphObject *>(Picture->Moving()))
        object->MoveBy(dx, dy);
    FMovedBy += QPoint(dx, dy);
    FMoved = true;
    OverlayChanged();
}

void TDrawWndTools::FrameStep(const QPoint &point)
{
    TGraphObject *frame = Picture->DragFrame;
    auto *grip = dynamic_cast<TSelector *>(frame);
    TGraphObject *owner = grip ? grip->OwnerObject : nullptr;
    const QPoint from(frame->GetX(), frame->GetY());
    // Where the mouse travel alone takes the grip; a connection or an alignment moves it on.
    const QPoint unsnapped = from - FGripSnap + (point - FLastPoint);
    FLastPoint = point;
    QPoint end = unsnapped;
    if (owner && !dynamic_cast<TSimpleBlockObject *>(owner) && (grip->Kind() < 1 || grip->Kind() > 6)) {
        auto &g = GlobalDrawConfig();
        const std::bitset<256> pickSet = PickSetOf(g);
        // ConnectionTarget and AlignPoint both ask the pick set, so it is exchanged for the
        // classes the owner connects to. It has to be put back right after the search, as it
        // belongs to the current tool.
        SetPickSetOf(g, owner->GetConnectionClasses());
        end = SnapEnd(*owner, unsnapped, std::nullopt);
        SetPickSetOf(g, pickSet);
    }
    FGripSnap = end - unsnapped;
    // Handles that take the point get the mouse point moved as the grip was.
    const QPoint to = point + FGripSnap;
    frame->MoveWithLabels(to.x(), to.y(), end.x() - from.x(), end.y() - from.y());
    // The total is taken from where the grip really went. The owner may hold it to a line or
    // refuse the step, and the undo must not take back more than was done.
    FMovedBy += QPoint(frame->GetX(), frame->GetY()) - from;
    FMoved = true;
    OverlayChanged();
}

void TDrawWndTools::Hover(const QPoint &point, const QPoint &client)
{
    if (!DrawToolOptions().ShowGraphObjectHint)
        HintDisplayOff();
    auto &g = GlobalDrawConfig();
    const quint8 mode = g.GetSelMode();
    TGraphObject *object = nullptr;
    if (Picture && !Picture->ActiveGrip && (mode == smCut || mode == smGlue)) {
        // Only what the tool can cut or glue here.
        object = HitTest(point);
        if (!CanCutOrGlueAt(object, mode, point))
            object = nullptr;
    } else if (Picture && !Picture->ActiveGrip) {
        if (ReadOnly || !g.GetInsertingObject() || g.CanPickClass(255) || mode == TGlobalDrawConfig::smSelect ||
            mode == TGlobalDrawConfig::smLink || mode == smLinkPartner) {
            object = HitTest(point);
            if (object && mode != TGlobalDrawConfig::smSelect && !g.CanPickClass(object->GetBaseObjClass()))
                object = nullptr;
        }
        // Outside the select tool an object counts only when it offers a connection; its
        // connection point near the cursor is marked (not while something is drawn or inserted,
        // which mark their own).
        std::optional<QPoint> mark;
        if (object && mode != TGlobalDrawConfig::smSelect) {
            QPoint at = point;
            // The local copy takes the connection point, so the pointer position stays untouched.
            // An object that offers no connection counts as nothing under the cursor.
            double angle = 0;
            if (object->NearestConnectionPoint(g.GetInsertingObject(), at, angle))
                mark = at;
            else
                object = nullptr;
        }
        if (!g.GetDrawingObject() && !g.GetInsertingObject() && !g.GetInsertingAttachedObject() &&
            mode != smPaste && mark != FConnectionMark) {
            // The overlay is redrawn only when the mark has changed, which keeps plain mouse moves
            // cheap.
            FConnectionMark = mark;
            OverlayChanged();
        }
    }
    // The flag tells a stored null from no result at all. Without it, the first move over empty
    // space after a change of picture would not set the status text.
    if (FUnderCursorValid && object == FUnderCursor)
        return;
    FUnderCursor = object;
    FUnderCursorValid = true;
    if (!Picture)
        return;
    // From here on the object under the cursor has changed, so a hint still waiting for the old
    // one is dropped before a new one is asked for.
    CancelHint();
    const bool drawing = g.GetDrawingObject() != nullptr;
    if (object) {
        const QString hint = object->GetHint();
        if (!hint.isEmpty()) {
            StatusText(hint);
            // The status line keeps its text while something is being drawn, unless the object
            // under the cursor has a hint of its own.
            ObjectHint(hint, DrawToolOptions().ShowGraphObjectHint, client);
        } else if (!drawing)
            StatusText(LoadNumberedText(KNoObjectText));
        if (!ViewOnly)
            Picture->SetHotObject(object);
    } else {
        Picture->SetHotObject(nullptr);
        if (!drawing)
            StatusText(LoadNumberedText(Picture->KindStatusTextNumber()));
    }
}

void TDrawWndTools::RefreshCursor(Qt::KeyboardModifiers modifiers)
{
    const auto &g = GlobalDrawConfig();
    const quint8 mode = g.GetSelMode();
    const bool ctrl = modifiers & Qt::ControlModifier;
    // The grip is asked first, since it lies on top of its object. If none of the branches fits,
    // the last shape simply stays.
    if (Picture && Picture->ActiveGrip) {
        FCursorShape = (!ctrl && mode != TGlobalDrawConfig::smSelect) ? 15 : 5;
    } else if (!ctrl && mode != TGlobalDrawConfig::smSelect && !ReadOnly) {
        FCursorShape = 15;
    } else if (mode == TGlobalDrawConfig::smSelect && FUnderCursor && !ReadOnly && !FRubber) {
        FCursorShape = (ctrl && !g.GetCropSelMode()) ? 4 : 3;
    } else if (mode == TGlobalDrawConfig::smSelect) {
        FCursorShape = g.GetCropSelMode() ? 7 : 6;
    }
}

// ------------------------------------------------------------------------------------ release

void TDrawWndTools::MouseRelease(const TDrawMouse &event)
{
    auto &g = GlobalDrawConfig();
    const quint8 mode = g.GetSelMode();
    ClearCrosshair();
    if (Picture && Picture->PanTimer() && Picture->PanTimer()->isActive())
        Picture->PanTimer()->start();
    // Ends the copying that Ctrl began. The local mode stays at copy, and the steps below still
    // need it to leave out the move undo.
    if (mode == smCopy)
        g.SetSelModeField(TGlobalDrawConfig::smSelect);
    // Remembered because the frame is cleared on the next line, while the choice between a click
    // and a frame selection comes much later.
    const bool hadFrame = FRubber.has_value();
    FRubber.reset();
    FButtonDown = false;
    FDelayStart = -1;
    const TPointInfo pt = Convert(event.Client, event.Modifiers);
    QPoint point = pt.Snapped;
    if (mode == TGlobalDrawConfig::smZoomDynamic) {
        // The dynamic zoom started as a tool ends in the select tool, so the saved mode is
        // overwritten before the return.
        FSavedMode = TGlobalDrawConfig::smSelect;
        ReturnFromTemporaryTool();
    } else if (mode == TGlobalDrawConfig::smZoomWindow) {
        if (FAnchor) {
            const TDrawRect before = VisibleRect();
            // The former view is kept for going back only if the frame could really be shown.
            if (ShowRect(TDrawRect{FAnchor->x(), FAnchor->y(), pt.Raw.x(), pt.Raw.y()}))
                PrevView = before;
        }
        g.SetSelModeField(FSavedMode);
        g.SetCursorKind(FSavedKind);
        SetPickSetOf(g, FSavedPickSet);
        RefreshCursor(event.Modifiers);
    } else if (mode != TGlobalDrawConfig::smPan && Picture) {
        if (mode == smPaste && !Picture->Selection().empty() && g.GetCursorKind() == kindPaste) {
            g.SetSelModeField(TGlobalDrawConfig::smSelect);
            g.SetCursorKind(5);
            // The pasted objects count as moved. Otherwise the next step would take the release
            // for a plain click and leave only one of them selected.
            FMoved = true;
        }
        // A click without a drag on one of several selected objects leaves just that one selected.
        // MousePress could not do this, as a drag might have followed.
        if (Picture->Selection().size() > 1 && !(event.Modifiers & Qt::ShiftModifier) && !FMoved && FCurrent)
            Picture->DeselectAll(FCurrent, true);
        TGraphObject *drawing = g.GetDrawingObject();
        if ((!Picture->Selection().empty() && FCurrent) || Picture->DragFrame || drawing) {
            if (drawing) {
                if (OrthoActive(event.Modifiers) && FAnchor && !g.GetCropSelMode())
                    point = OrthoPoint(point, *FAnchor);
                const qint32 last = DrawnVertex(*drawing);
                auto *chain = dynamic_cast<TPolyLineObject *>(drawing);
                // The segment or the extent just drawn: for a polyline its last segment; a
                // rectangle-type object needs a width and a height.
                const qint32 from = chain ? std::max(0, last - 1) : 0;
                const QPoint span = last < 1 ? QPoint() : drawing->GetAbsPoint(last) - drawing->GetAbsPoint(from);
                // A rectangle drawn 50 wide and 0 high counts as empty, while a line of the same
                // extent does not.
                const bool zeroSize = dynamic_cast<TRectangleObject *>(drawing) ? span.x() == 0 || span.y() == 0
                                                                                : span.isNull();
                if (zeroSize) {
                    // A single click: the object stays being drawn until the next release.
                    g.DrawingPlaced = false;
                    // The delay starts anew, so that small movements right after the click do not
                    // stretch the object by accident.
                    StartRedrawDelay();
                } else if (chain) {
                    // A polyline fixes its vertex and goes on with the next one.
                    g.NextVertexPending = true;
                    g.VertexFixedByClick = true;
                    g.DrawingPlaced = false;
                    // The fixed vertex becomes the anchor, so ortho measures the next segment from
                    // there. The cursor is put on it because snapping may have moved the vertex
                    // away from the pointer.
                    FAnchor = drawing->GetAbsPoint(last);
                    MoveCursorTo(DrawingToClient(*FAnchor));
                    StartRedrawDelay();
                } else {
                    if (drawing->GetState() == TGraphObject::stMoving)
                        drawing->StoreState(TGraphObject::stNormal);
                    // The object is taken out of the drawing state before AfterInsert, which may
                    // delete it; the configuration must not keep a pointer to it.
                    g.SetDrawingObject(nullptr);
                    g.DrawingPlaced = false;
                    Picture->ClearMoving();
                    Picture->DeselectAll(nullptr, true);
                    // The end is read now, since the object may be gone after the next step and a
                    // repeated tool starts from this point.
                    const QPoint end = drawing->GetAbsPoint(last);
                    // In place now; an object that shows nothing deletes itself here.
                    if (drawing->GetObjOptions() & TGraphObject::goInserting)
                        drawing->AfterInsert();
                    // Only the address is looked up in the picture, the object itself is not
                    // touched until it is known to exist.
                    if (!Picture->ContainsObject(drawing)) {
                        if (FCurrent == drawing)
                            FCurrent = nullptr;
                    } else {
                        Picture->Select(drawing, false);
                        // The repeat flag: the tool goes on with a new object from its end.
                        const auto &repeats = DrawToolOptions().ContinuesWithNewObject;
                        if (repeats && repeats(*drawing) && OnGetNewGraphObject) {
                            PlaceNewObject(end, event.Modifiers);
                            FAnchor = end;
                        }
                    }
                    Picture->InvalidateViews();
                }
            } else if (FDragStarted) {
                if (Picture->DragFrame) {
                    // A drag that ended where it began gets no undo step. A dragged label is
                    // recorded by RecordLabelUndo instead, so that one drag does not give two
                    // steps.
                    if (FMovedBy != QPoint() && Picture->CanRecordUndo() && !FLabelDragged) {
                        auto step = std::make_unique<TUndoMovePoint>();
                        auto *grip = dynamic_cast<TSelector *>(Picture->DragFrame);
                        step->Object = grip ? grip->OwnerObject : nullptr;
                        if (grip) {
                            step->Index = grip->Index;
                            step->Param1 = grip->Param1;
                            step->Param2 = grip->Param2;
                        }
                        // The step holds the start of the grip and the way back: a movement of
                        // (30, -10) is stored as (-30, 10).
                        step->X = FGripStart.x();
                        step->Y = FGripStart.y();
                        step->DX = -FMovedBy.x();
                        step->DY = -FMovedBy.y();
                        if (step->Object)
                            Picture->Undo()->Add(std::move(step));
                    }
                    // The dragged object, and what moved with it, leave the moving state.
                    auto *grip = dynamic_cast<TSelector *>(Picture->DragFrame);
                    // A drag by a grip does not pass through EndMoveSelection, so the moving state
                    // of its owner has to be ended here.
                    if (TGraphObject *owner = grip ? grip->OwnerObject : nullptr;
                        owner && owner->GetState() == TGraphObject::stMoving) {
                        owner->MoveFinished();
                        Picture->ClearMoving();
                        owner->Repaint();
                    }
                } else {
                    // Closing the move may mark the picture as modified. If nothing was moved, the
                    // former state is put back.
                    const bool modified = Picture->GetModified();
                    Picture->EndMoveSelection();
                    if (mode != smCopy && !FLabelDragged)
                        Picture->RecordMoveUndo(FMovedBy.x(), FMovedBy.y());
                    if (!FMoved)
                        Picture->SetModified(modified);
                }
                RecordLabelUndo();
            }
        } else if (!FCurrent && hadFrame && FAnchor) {
            if (mode == TGlobalDrawConfig::smLink || mode == smLinkPartner)
                Picture->DeselectAll(nullptr, true);
            // The frame runs from the anchor to the last point that MouseMove stored, not to the
            // place of the release.
            if (!ViewOnly)
                Picture->SelectInRect(FAnchor->x(), FAnchor->y(), 1, FLastPoint.x(), FLastPoint.y());
            if ((mode == TGlobalDrawConfig::smLink || mode == smLinkPartner) && Picture->InPlaceObject)
                LinkStep(Picture->InPlaceObject);
        }
        // An object placed by a single click is in place now.
        // (It may have gone already: a line drawn to nothing deletes itself when the drag ends.)
        if (FJustPlaced && FCurrent && Picture->ContainsObject(FCurrent) && FCurrent != g.GetDrawingObject() &&
            FCurrent->GetObjClass() != 40 &&
            (FCurrent->GetObjOptions() & TGraphObject::goInserting)) {
            TGraphObject *placed = FCurrent;
            // Cleared first, because AfterInsert may delete the object and the code below must not
            // meet the old pointer.
            FCurrent = nullptr;
            placed->AfterInsert();
        }
        if (Picture->MultiSelectOpen())
            Picture->EndMulSelect();
        FMoved = false;
        Picture->FlushReplaceList();
        FCurrent = nullptr;
        Picture->DragFrame = nullptr;
        // The selection and its grips may have changed, so the grip under the pointer is searched
        // anew once the drag frame has been dropped.
        Picture->ActiveGrip = GripAt(pt.Raw);
        RefreshCursor(event.Modifiers);
    }
    FDragStarted = false;
    FMovedBy = {};
    FLabelDragged = nullptr;
    // A polyline that goes on with its next vertex keeps the marks; they go only when nothing is
    // being drawn any more.
    if (!g.GetDrawingObject())
        ClearSnapMarks();
    OverlayChanged();
}

void TDrawWndTools::ClearSnapMarks()
{
    FConnectionMark.reset();
    FGuides.clear();
    GlobalDrawConfig().SetHighlightedObject(nullptr);
}

void TDrawWndTools::MouseDoubleClick(const TDrawMouse &event)
{
    if (!Picture)
        return;
    // A double click on a highlighted grip belongs to the grip and does not open an edit.
    if (Picture->ActiveGrip && Picture->ActiveGrip->GetState() == TGraphObject::stHighlighted)
        return;
    ClearCrosshair();
    TGraphObject *target = nullptr;
    for (TGraphObject *object : Picture->Selection())
        if (object->GetState() == TGraphObject::stSelectedHighlighted) {
            target = object;
            break;
        }
    if (!target && Picture->InPlaceObject && !Picture->Selection().empty())
        target = Picture->Selection().front();
    if (target) {
        // The nearest child or attached object under the cursor edits instead.
        const QPoint point = ClientToDrawing(event.Client);
        TGraphObject *nearest = nullptr;
        // Only a part nearer than 5 drawing units takes the place of the target. If several are,
        // the nearest wins, and at equal distance the first one.
        qint32 best = 5;
        const auto consider = [&](TGraphObject *part) {
            if (!part || part == target)
                return;
            const qint32 d = part->DistanceTo(point.x(), point.y());
            if (d < best) {
                best = d;
                nearest = part;
            }
        };
        for (qint32 i = 0; i < target->GetChildCount(); ++i)
            consider(target->GetChild(i));
        for (TGraphObject *label : std::vector<TGraphObject *>(target->Labels()))
            consider(label);
        TGraphObject *editing = nearest ? nearest : target;
        // The edit may free what the lists held: the selection is read before it.
        const QPointer<TVectPicture> picture = Picture;
        editing->Edit(Window);
        if (picture && picture->ContainsObject(editing)) {
            editing->StoreState(TGraphObject::stSelected);
            if (editing->GetVisible())
                editing->Repaint();
        }
    }
    // Set even when nothing was edited, so that the press that follows is swallowed in each of
    // these cases.
    FSwallowPress = true;
}

// True means that the click ended a drawing and no context menu shall appear. Otherwise the object
// under the pointer is stored for the menu.
bool TDrawWndTools::RightPress(const TDrawMouse &event)
{
    auto &g = GlobalDrawConfig();
    if (g.GetDrawingObject()) {
        ClearCrosshair();
        g.FinishDrawing();
        ClearSnapMarks();
        if (Picture)
            Picture->InvalidateViews();
        ContextMenuSuppressed();
        RedrawCrosshair();
        return true;
    }
    ClearCrosshair();
    const QPoint point = ClientToDrawing(event.Client);
    FUnderCursor = HitTest(point);
    g.SetMenuObject(FUnderCursor, point);
    return false;
}

void TDrawWndTools::MiddlePress(const TDrawMouse &event)
{
    ClearCrosshair();
    // StartPan saves the current tool. The button state is then set as for a left press, so that
    // MouseMove pans on the same path; MiddleRelease undoes both.
    StartPan();
    FPanStart = event.Client;
    FPanStartPos = QPoint(XPos, YPos);
    FButtonDown = true;
}

void TDrawWndTools::MiddleRelease(const TDrawMouse &event)
{
    // The left button may still be held when the middle one is released, so its real state is
    // taken over.
    FButtonDown = event.Buttons & Qt::LeftButton;
    FPanStart.reset();
    ReturnFromTemporaryTool();
}

// ------------------------------------------------------------------------------------ wheel

bool TDrawWndTools::Wheel(qint32 notches, const QPoint &client, Qt::KeyboardModifiers modifiers)
{
    auto &g = GlobalDrawConfig();
    const quint8 mode = g.GetSelMode();
    if (notches == 0 || mode == TGlobalDrawConfig::smPan)
        return false;
    const bool zoom = WheelOrientation == 0 && (mode == TGlobalDrawConfig::smZoomDynamic ||
                                                !g.GetMouseWheelScroll() || (modifiers & Qt::ControlModifier));
    // At the largest zoom the event counts as used but changes nothing. Leaving before the next
    // lines keeps the former view from being overwritten.
    if (notches > 0 && zoom && AtLargestZoom())
        return true;
    ClearCrosshair();
    PrevView = VisibleRect();
    if (zoom) {
        const QPoint point = ClientToDrawing(client);
        for (qint32 i = 0; i < std::abs(notches); ++i) {
            // Each notch is a zoom step of its own around the same point. Three notches in give
            // 0.8 * 0.8 * 0.8 = 0.512; one in and one out give 0.96, so the steps do not cancel
            // exactly. The stored anchor is made invalid each time.
            ZoomAnchor().Valid = false;
            if (notches < 0) {
                // Zooming out stops when one of the scroll ranges has shrunk below 2.
                if (XRange < 2 || YRange < 2)
                    break;
                ZoomAtPoint(point, 1.2);
            } else {
                if (AtLargestZoom())
                    break;
                ZoomAtPoint(point, 0.8);
            }
        }
        SetCrosshair(ClientToDrawing(client));
    } else {
        const qint32 step = notches * WheelScrollLines * YLine;
        if (WheelOrientation == 1)
            ScrollBy(-step, 0);
        else
            ScrollBy(0, -step);
        ViewChanged();
    }
    return true;
}

// ------------------------------------------------------------------------------------ keys

void TDrawWndTools::KeyMove(qint32 dx, qint32 dy)
{
    auto &g = GlobalDrawConfig();
    if (!Picture || g.GetDrawingObject() || !Picture->CanMoveSelection() || ReadOnly)
        return;
    const qint32 snap = SnapStep();
    // An arrow key moves by a whole grid step while snapping is on, and by 1 while the left Alt
    // key is held. With a grid of 10, dx of -1 becomes -10.
    const qint32 step = (Config && Config->GetSnapOn() && snap > 1 && !DrawKeyDown(TDrawKey::LeftAlt)) ? snap : 1;
    dx *= step;
    dy *= step;
    // An active grip is moved in place of the selection. The cursor then follows it, so that the
    // grip stays under the pointer and active for the next key.
    if (auto *grip = dynamic_cast<TSelector *>(Picture->ActiveGrip)) {
        grip->MoveWithLabels(grip->GetX() + dx, grip->GetY() + dy, dx, dy);
        if (grip->OwnerObject) {
            grip->OwnerObject->SetState(TGraphObject::stSelected);
            grip->OwnerObject->Repaint();
        }
        MoveCursorTo(DrawingToClient(QPoint(grip->GetX(), grip->GetY())));
    } else {
        Picture->MoveSelectionBy(dx, dy);
    }
    OverlayChanged();
}

bool TDrawWndTools::KeyPress(int key, Qt::KeyboardModifiers modifiers, const QPoint &cursorClient, bool autoRepeat)
{
    auto &g = GlobalDrawConfig();
    const bool ctrl = modifiers & Qt::ControlModifier;
    bool handled = true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter stands for a click at the cursor while something is drawn, so press and release
        // run one after the other. Outside the window, or with nothing being drawn, the key is
        // left to others.
        if (g.GetDrawingObject() && QRect(QPoint(), Client).contains(cursorClient)) {
            TDrawMouse click{cursorClient, Qt::LeftButton, Qt::LeftButton, modifiers};
            MousePress(click);
            click.Buttons = Qt::NoButton;
            MouseRelease(click);
        } else {
            handled = false;
        }
        break;
    case Qt::Key_Escape:
        // Escape leaves a temporary zoom or pan and returns to the tool before it. A second Escape
        // then resets that tool.
        if (g.GetSelMode() == TGlobalDrawConfig::smZoomDynamic || g.GetSelMode() == TGlobalDrawConfig::smPan)
            ReturnFromTemporaryTool();
        else
            g.ResetDrawTool();
        // In-place editing ends.
        if (Picture && !ReadOnly)
            Picture->InPlaceObject = nullptr;
        break;
    case Qt::Key_Space:
        // The repeats of a held key count as handled but must not start the partner view or the
        // zoom again.
        if (autoRepeat)
            break;
        if (ctrl)
            ShowPartner();
        else
            TempZoomStart(cursorClient);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const qint32 dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const qint32 dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        // With Ctrl the arrows move the grip or the selection, without it they scroll the view.
        if (ctrl) {
            KeyMove(dx, dy);
        } else {
            ScrollBy(dx * XLine, dy * YLine);
            ViewChanged();
        }
        break;
    }
    case Qt::Key_F1:
        // The object being edited in place runs its edit operation.
        if (Picture && Picture->InPlaceObject)
            Picture->InPlaceObject->Edit(Window);
        else
            handled = false;
        break;
    case Qt::Key_A:
        if (ctrl)
            SelectAll();
        else
            handled = false;
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (ctrl && (modifiers & Qt::KeypadModifier)) {
            if (key == Qt::Key_Plus)
                ZoomIn();
            else
                ZoomOut();
        } else {
            handled = false;
        }
        break;
    default: handled = false; break;
    }
    // Ctrl may have changed with the key, and the shape over an object depends on it.
    if (FUnderCursor)
        RefreshCursor(modifiers);
    return handled;
}

bool TDrawWndTools::KeyRelease(int key, Qt::KeyboardModifiers, const QPoint &cursorClient, bool autoRepeat)
{
    // The views opened with the space bar end when it is released, whichever modifiers are then
    // held. The partner view is tested first.
    if (key == Qt::Key_Space && !autoRepeat && FPartnerShown) {
        EndPartner();
        return true;
    }
    if (key == Qt::Key_Space && !autoRepeat && FTempZoomActive) {
        TempZoomEnd(cursorClient);
        return true;
    }
    return false;
}

void TDrawWndTools::ShowPicture(TVectPicture *picture)
{
    Picture = picture;
    PictureChanged();
}

void TDrawWndTools::ShowPartner()
{
    // Refused during a drag or a drawing, since PictureChanged drops the state that the release
    // would need.
    if (FPartnerShown || !Picture || FButtonDown || GlobalDrawConfig().GetDrawingObject())
        return;
    TVectPicture *partner = Picture->GetUnderlay();
    if (!partner || partner == Picture)
        return;
    ClearCrosshair();
    // The own picture must be remembered before ShowPicture replaces it, as EndPartner brings back
    // exactly this one.
    FOwnPicture = Picture;
    FPartnerShown = true;
    ShowPicture(partner);
}

void TDrawWndTools::EndPartner()
{
    if (!FPartnerShown)
        return;
    // The flag is cleared first, so a second call, such as one after the loss of focus, does
    // nothing.
    FPartnerShown = false;
    ClearCrosshair();
    ShowPicture(FOwnPicture.data());
    FOwnPicture = nullptr;
}

void TDrawWndTools::TempZoomStart(const QPoint &client)
{
    TDrawToolOptions &options = DrawToolOptions();
    // State 0 switches the function off. The test for an active zoom keeps the saved view from
    // being overwritten by the zoomed one.
    if (options.TempZoomState == 0 || FTempZoomActive || !Picture)
        return;
    FTempZoomSaved = VisibleRect();
    FTempZoomActive = true;
    // The scale decides the direction: above 10 the view goes in towards the pointer, otherwise
    // out to the extents. TempZoomEnd reads the state again to choose the way back.
    options.TempZoomState = Scale > 10 ? 1 : 2;
    const double speed = std::clamp(options.TempZoomSpeed, 1, 99) / 100.0;
    const QPoint point = ClientToDrawing(client);
    ZoomAnchor().Valid = false;
    if (options.TempZoomState == 1) {
        // At speed 50 each pass halves the scale: 20, 10, 5 and on towards 4. The loop also ends
        // when a pass changes nothing, and the guard limits it to 1000 passes in any case.
        for (int guard = 0; guard < 1000 && RoundReal(Scale * 10) > 40; ++guard) {
            const double before = Scale;
            ZoomAtPoint(point, speed, 4.0);
            ViewChanged();
            if (Scale == before)
                break;
        }
    } else {
        const TDrawRect target = ExtentsTarget(0.2);
        const TDrawRect start = VisibleRect();
        // Each pass moves every side by this share of its distance at the start. Speed 80 gives
        // 0.2, so the way takes about five passes.
        const double k = 1 - speed;
        const double dl = double(start.Left) - target.Left, dt = double(start.Top) - target.Top;
        const double dr = double(target.Right) - start.Right, db = double(target.Bottom) - start.Bottom;
        for (int guard = 0; guard < 1000; ++guard) {
            const TDrawRect view = VisibleRect();
            if (view.Width() >= target.Width())
                break;
            TDrawRect next{RoundReal(view.Left - k * dl), RoundReal(view.Top - k * dt), RoundReal(view.Right + k * dr),
                           RoundReal(view.Bottom + k * db)};
            // A step past the target shows the target itself, so the zoom ends on it exactly.
            if (next.Width() > target.Width() || next.Height() > target.Height()) {
                ShowRect(target);
                ViewChanged();
                break;
            }
            const double before = Scale;
            ShowRect(next);
            ViewChanged();
            // ShowRect may fit the view differently from what was asked. If the scale hardly
            // changes any more, further passes would bring nothing.
            if (std::abs(Scale - before) <= 0.001)
                break;
        }
    }
    ZoomAnchor().Valid = false;
}

void TDrawWndTools::TempZoomEnd(const QPoint &client)
{
    const TDrawRect current = VisibleRect();
    // After zooming out, the old scale returns at the place under the pointer, so the user can
    // travel this way. A saved width of 500 against 2000 now gives the factor 0.25. After zooming
    // in, the old view itself comes back.
    if (DrawToolOptions().TempZoomState == 2 && FTempZoomSaved.IsValid() && current.IsValid()) {
        ZoomAnchor().Valid = false;
        ZoomAtPoint(ClientToDrawing(client), double(FTempZoomSaved.Width()) / current.Width());
        ZoomAnchor().Valid = false;
    } else {
        ShowRect(FTempZoomSaved);
    }
    FTempZoomSaved = {};
    FTempZoomActive = false;
    ViewChanged();
}

void TDrawWndTools::FollowInserting(const QPoint &point)
{
    auto &g = GlobalDrawConfig();
    const bool show = !ReadOnly && Picture && !FButtonDown && g.GetDrawInsertingObject() &&
                      (g.GetInsertingObject() || g.GetInsertingAttachedObject());
    if (!show) {
        FBoxes.clear();
        // The overlay is redrawn only at the change from shown to hidden, not at each further
        // move.
        if (std::exchange(FInsertingShown, false))
            OverlayChanged();
        return;
    }
    // Both objects are first put onto the unsnapped point. SnapPlacedObject adds only the shift
    // for alignment, so a shift left from the last move would otherwise add up.
    for (TGraphObject *object : {g.GetInsertingObject(), g.GetInsertingAttachedObject()})
        if (object && QPoint(object->GetX(), object->GetY()) != point)
            object->MoveBy(point.x() - object->GetX(), point.y() - object->GetY());
    // The object being inserted shows where it would connect or line up; the end of an object
    // being drawn moves along with it.
    TGraphObject *drawing = g.GetDrawingObject();
    if (TGraphObject *inserting = g.GetInsertingObject()) {
        // The marks may come from the end being drawn, which DrawStep has just snapped.
        // SnapPlacedObject clears them, so they are put back when the inserted object finds
        // nothing of its own.
        const std::optional<QPoint> mark = FConnectionMark;
        const std::vector<QLine> guides = FGuides;
        if (SnapPlacedObject(*inserting, point)) {
            // The shift that snapping gave to the inserted object is passed on to the drawn end,
            // so that both stay together.
            const QPoint moved = QPoint(inserting->GetX(), inserting->GetY()) - point;
            if (drawing && drawing != inserting && !moved.isNull()) {
                const qint32 last = DrawnVertex(*drawing);
                if (last >= 1)
                    drawing->SetAbsPoint(last, drawing->GetAbsPoint(last) + moved);
            }
        } else if (drawing) {
            FConnectionMark = mark;
            FGuides = guides;
        }
    } else if (!drawing) {
        FConnectionMark.reset();
        FGuides.clear();
    }
    FBoxes.clear();
    for (TGraphObject *object : {g.GetInsertingObject(), g.GetInsertingAttachedObject()}) {
        qint32 second = 0;
        const qint32 radius = object ? object->GetConnectionRadius(second) : 0;
        // Also covers an empty place in the list, whose radius was set to 0 above. No box is drawn
        // then.
        if (radius <= 0)
            continue;
        // The object's own pen colour, else the pen of the layer it is placed on, else black.
        qint32 color = object->GetPenColor();
        if (color < 0 && Picture->GetCurLayer())
            color = Picture->GetCurLayer()->GetPenColor();
        FBoxes.push_back({QPoint(object->GetX(), object->GetY()), radius, second, std::max(0, color)});
    }
    FInsertingShown = true;
    OverlayChanged();
}

// Takes over the points from which travel and ortho are measured, so that a drag can go on in this
// window without a jump.
void TDrawWndTools::CopyDragAnchor(const TDrawWndTools &from)
{
    FAnchor = from.FAnchor;
    FLastPoint = from.FLastPoint;
}

void TDrawWndTools::MouseLeave()
{
    ClearCrosshair();
    // The boxes belong to the pointer and go with it. The redraw follows only if they were shown.
    FBoxes.clear();
    if (std::exchange(FInsertingShown, false))
        OverlayChanged();
}

void TDrawWndTools::FocusLost()
{
    // The release of the space bar or the mouse button may go to another window, so the partner
    // view, the frame and the button state are ended here.
    EndPartner();
    FRubber.reset();
    FButtonDown = false;
    OverlayChanged();
}

// ------------------------------------------------------------------------------------ tools

void TDrawWndTools::SaveTool()
{
    auto &g = GlobalDrawConfig();
    const quint8 mode = g.GetSelMode();
    // A change from one of these two tools to the other keeps the tool saved first. Otherwise the
    // return would lead to a pan or zoom instead of the real tool.
    if (mode != TGlobalDrawConfig::smZoomDynamic && mode != TGlobalDrawConfig::smPan) {
        FSavedMode = mode;
        FSavedKind = g.GetCursorKind();
        FSavedPickSet = PickSetOf(g);
    }
    FToolSaved = true;
}

void TDrawWndTools::StartZoomWindow()
{
    ClearCrosshair();
    SaveTool();
    GlobalDrawConfig().SetSelMode(TGlobalDrawConfig::smZoomWindow);
    GlobalDrawConfig().SetCursorKind(kindZoomWindow);
    FCursorShape = 15;
}

void TDrawWndTools::StartDynamicZoom()
{
    ClearCrosshair();
    SaveTool();
    auto &g = GlobalDrawConfig();
    g.SetSelMode(TGlobalDrawConfig::smZoomDynamic);
    g.SetCursorKind(kindZoomDynamic);
    // An empty pick set keeps objects from being offered while the view is zoomed. The former set
    // was stored by SaveTool just before.
    g.SetPickSet({});
    ZoomAnchor().Valid = false;
    FCursorShape = 15;
}

void TDrawWndTools::StartPan()
{
    ClearCrosshair();
    SaveTool();
    auto &g = GlobalDrawConfig();
    g.SetSelModeField(TGlobalDrawConfig::smPan);
    g.SetCursorKind(kindPan);
    g.SetPickSet({});
    FCursorShape = 15;
}

// Does nothing in other modes, so a release of the middle button may call it even if the tool has
// changed meanwhile.
void TDrawWndTools::ReturnFromTemporaryTool()
{
    auto &g = GlobalDrawConfig();
    const quint8 mode = g.GetSelMode();
    if (mode != TGlobalDrawConfig::smZoomDynamic && mode != TGlobalDrawConfig::smPan)
        return;
    g.SetSelModeField(FSavedMode);
    g.SetCursorKind(FSavedKind);
    if (FSavedMode != smLinkPartner)
        SetPickSetOf(g, FSavedPickSet);
    FCursorShape = 6;
    RefreshCursor(Qt::NoModifier);
}

void TDrawWndTools::StartPaste()
{
    // The tool is not changed when the picture has nothing it could paste, so a failed paste
    // leaves the current tool in use.
    if (!Picture || ReadOnly || !Picture->CanPaste())
        return;
    SaveTool();
    GlobalDrawConfig().SetSelMode(smPaste);
    GlobalDrawConfig().SetCursorKind(kindPaste);
    Picture->SetModified(true);
}

void TDrawWndTools::SelectAll()
{
    if (!Picture)
        return;
    ClearCrosshair();
    Picture->SelectAll(1);
}

void TDrawWndTools::Undo()
{
    if (!Picture || ReadOnly)
        return;
    auto &g = GlobalDrawConfig();
    // A drawing is finished before the undo, so that the step taken back belongs to a complete
    // object.
    g.FinishDrawing();
    ClearCrosshair();
    if (TGraphObject *drawing = g.GetDrawingObject()) {
        // Only a temporary tool keeps an object being drawn here.
        Picture->UndoLast();
        g.DrawingPlaced = g.NextVertexPending = g.VertexFixedByClick = false;
        // The picture must let go of the object, from its queue of connections too, before the
        // configuration drops the last pointer to it.
        Picture->UnqueueConnection(drawing);
        Picture->ForgetObject(drawing, true);
        g.SetDrawingObject(nullptr);
        return;
    }
    if (Picture->CanUndo())
        Picture->UndoLast();
}

void TDrawWndTools::Redo()
{
    if (!Picture || ReadOnly)
        return;
    // Finished first for the same reason as in Undo: the lists of steps must not change under an
    // object still being drawn.
    GlobalDrawConfig().FinishDrawing();
    ClearCrosshair();
    if (Picture->CanRedo())
        Picture->RedoLast();
}

void TDrawWndTools::DeleteCommand()
{
    if (!Picture || ReadOnly)
        return;
    auto &g = GlobalDrawConfig();
    if (TGraphObject *drawing = g.GetDrawingObject()) {
        // The configuration drops the pointer before the object is deleted. An object still being
        // drawn is removed alone, and the selection is left as it is.
        g.SetDrawingObject(nullptr);
        g.DrawingPlaced = false;
        Picture->DeleteObject(drawing, false, true, true);
        return;
    }
    if (Picture->CanDelete(false))
        Picture->DeleteSelectionWithUndo();
}

void TDrawWndTools::PictureChanged()
{
    // All pointers and points here refer to the former picture and would be wrong in the new one.
    // The cleared flag makes the next Hover set the hint and the status text even if there is no
    // object under the cursor.
    PrevView = {};
    FUnderCursor = nullptr;
    FUnderCursorValid = false;
    FCurrent = nullptr;
    FButtonDown = FMoved = FDragStarted = false;
    FLabelDragged = nullptr;
    FLastPoint = {};
    FAnchor.reset();
    FRubber.reset();
    FCrosshair.reset();
}
