/*
 * Shows a drawing in a scrollable window and passes mouse, keys and commands to a tools object
 * that holds the scale, the position and the tool state. The tools answer through TEngine, which
 * acts on the window, its scroller and the tooltip. The scroll position lives in both the scroller
 * and the tools, and ScrollTo, ApplyRanges and ScrollerMoved keep the two equal. The drawing, grid
 * and grips go into a cached image, rendered anew when FCacheDirty is set or the size differs;
 * outlines, guides and crosshair are painted over it each time. Code that changes the drawing's
 * look must therefore set FCacheDirty.
 */
#include "graph/gui/DrawWnd.h"
#include "graph/document/LayerChoiceBox.h"

#include "graph/document/GraphClipBoard.h"
#include "graph/module/ProjectDrawings.h"

#include "catalogue/items/CatBlockSeam.h"
#include "controls/gui/forms/ApplProgress.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/tools/DrawToolObjects.h"
#include "graph/config/DrawingCursors.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/GraphObject.h"
#include "graph/objects/GroupObject.h"
#include "graph/document/Layer.h"
#include "graph/geometry/QXColor.h"
#include "graph/document/VectPicture.h"
#include "controls/gui/panes/QXRuler.h"
#include "graph/gui/DrawWndScrollBar.h"
#include "graph/gui/RightButtonReleaseFilter.h"
#include "graph/module/DM_Graph.h"
#include "graph/gui/DrawPropertiesForm.h"
#include "lib/text/TextMarkup.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QToolTip>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace {
// Red is the lowest byte, so 255 is pure red; going through an unsigned value keeps the shifts
// plain for negative numbers.
QColor ColorOf(qint32 value)
{
    const quint32 c = quint32(value);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The keyboard of the drawing tools: Alt is the left Alt key, AltGr the right one.
class TQtDrawingKeyboard : public TDrawingKeyboard {
public:
    // Reads the keyboard at the moment of the call and not as of the last event, so it also
    // answers correctly between events. F3 is no modifier and is reported as up.
    bool IsKeyDown(TDrawKey key) const override
    {
        // Modules parented to the application save their settings (and so read key-dependent
        // values) after the application has gone: no key is down then.
        if (key == TDrawKey::F3 || !QGuiApplication::instance())
            return false;
        const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
        switch (key) {
        case TDrawKey::LeftAlt: return m & Qt::AltModifier;
        case TDrawKey::RightAlt: return m & Qt::GroupSwitchModifier;
        case TDrawKey::Ctrl: return m & Qt::ControlModifier;
        case TDrawKey::F3: return false;
        }
        return false;
    }
};

// A keyboard installed earlier is kept. Both objects are static and so last until the program
// ends; the scope is built after the keyboard and therefore destroyed before it, so it does not
// outlive what it points to.
void InstallKeyboard()
{
    if (DrawingKeyboard())
        return;
    static TQtDrawingKeyboard keyboard;
    static TDrawingKeyboardScope scope(&keyboard);
}
} // namespace

// ------------------------------------------------------------------------------------- engine

class TDrawWnd::TEngine : public TDrawWndTools {
public:
    // The window owns this object through FTools, so the back pointer stays valid for the engine's
    // whole life.
    explicit TEngine(TDrawWnd *wnd) : FWnd(wnd) {}
    // Normally the scroller does the moving and the tools take over its position. While
    // ApplyRanges is setting up the scroller, or when there is none, only the tools' own position
    // changes, which keeps the two from calling each other in a circle.
    void ScrollTo(qint32 x, qint32 y) override
    {
        TScroller *scroller = FWnd->Scroller();
        if (!scroller || FWnd->FInScrollSync) {
            TDrawWndTools::ScrollTo(x, y);
            return;
        }
        scroller->ScrollTo(x, y);
        // Read back instead of using x and y, so that the tools hold the position the scroller
        // actually settled on.
        XPos = scroller->XPos;
        YPos = scroller->YPos;
    }
    // The new ranges go to the scroller first, then the position is held to them: with XPos 55 and
    // a new range of 40 the view ends at 40.
    void SetRanges(qint32 xRange, qint32 yRange) override
    {
        XRange = xRange;
        YRange = yRange;
        FWnd->ApplyRanges(xRange, yRange);
        XPos = std::min(XPos, XRange);
        YPos = std::min(YPos, YRange);
    }

protected:
    // The scale or position has changed, so the cached image no longer fits the view and must be
    // rendered again.
    void ViewChanged() override
    {
        FWnd->FCacheDirty = true;
        FWnd->viewport()->update();
    }
    // Leaves the cache valid: what changed is painted over it, so moving a rubber frame does not
    // render the drawing again.
    void OverlayChanged() override { FWnd->viewport()->update(); }
    void StatusText(const QString &text) override { ApplPosLine().SetText(text); }
    void CoordsText(const QString &text) override
    {
        if (FWnd->OnCoords)
            FWnd->OnCoords(FWnd, text);
    }
    // The pointer is moved only while it is over this window, so that zooming by other means does
    // not pull it away from where the user has it.
    void MoveCursorTo(const QPoint &client) override
    {
        if (FWnd->underMouse())
            QCursor::setPos(FWnd->viewport()->mapToGlobal(client));
    }
    // Remembered until the next context menu request, which contextMenuEvent then swallows.
    void ContextMenuSuppressed() override { FWnd->FSuppressMenu = true; }
    void ShowPicture(TVectPicture *picture) override { FWnd->SetPicture(picture); }
    // The text is stored even when no tip is shown at the cursor.
    void ObjectHint(const QString &text, bool atCursor, const QPoint &client) override
    {
        FWnd->FObjectHint = text;
        if (atCursor)
            QToolTip::showText(FWnd->viewport()->mapToGlobal(client), MarkupToUnicode(text, true), FWnd->viewport());
    }
    void CancelHint() override
    {
        FWnd->FObjectHint.clear();
        QToolTip::hideText();
    }
    // Hides the tip but keeps the stored text, unlike CancelHint, which clears both.
    void HintDisplayOff() override
    {
        if (QToolTip::isVisible())
            QToolTip::hideText();
    }

private:
    TDrawWnd *FWnd;
};

// ------------------------------------------------------------------------------------- scroller

TDrawWndScroller::TDrawWndScroller(TDrawWnd *window) : TScroller(window, 0, 1, 1, 1, 1), FWnd(window)
{
    ForceRepaint = true;
}

// Scrolls while something is dragged towards the edge and then repeats the mouse move, so the
// dragged thing follows although the mouse stands still. Negative coordinates are raised to 0: a
// cursor at (-12, 40) is passed on as (0, 40).
void TDrawWndScroller::AutoScrollAt(QPoint cursor)
{
    if (!FWnd)
        return;
    const QPoint step = FWnd->Tools().AutoScrollStep(cursor);
    if (step.isNull())
        return;
    ScrollBy(step.x(), step.y());
    FWnd->DragMouseMove(QPoint(std::max(0, cursor.x()), std::max(0, cursor.y())));
}

// The base class moves first, because ScrollerMoved copies the resulting position into the tools.
void TDrawWndScroller::ScrollTo(qint32 x, qint32 y)
{
    TScroller::ScrollTo(x, y);
    FWnd->ScrollerMoved();
}

// ------------------------------------------------------------------------------------- window

TDrawWnd::TDrawWnd(QWidget *parent) : TWindow(parent), FTools(std::make_unique<TEngine>(this))
{
    // Comes first, so that a keyboard exists before the tools can ask for a key.
    InstallKeyboard();
    resize(100, 100);
    setMouseTracking(true);
    // Without tracking on the viewport as well, moves would arrive only with a button held, and
    // the cursor, crosshair and ruler marks would stand still.
    viewport()->setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    SetScroller(std::make_unique<TDrawWndScroller>(this));
    // The window takes the scroller's handler for itself and passes the event on through its own,
    // naming itself as the sender.
    Scroller()->OnXPos = [this](QObject *sender, qint32 pos) {
        SyncAttached();
        if (OnHPosChange)
            OnHPosChange(this, pos);
    };
    Scroller()->OnYPos = [this](QObject *sender, qint32 pos) {
        SyncAttached();
        if (OnVPosChange)
            OnVPosChange(this, pos);
    };
    FTools->Window = this;
    FTools->OnScaleChange = [this](double fx, double fy, qint32 x, qint32 y) {
        SyncAttached();
        if (OnScaleChange)
            OnScaleChange(this, fx, fy, x, y);
    };
    FTools->OnGetNewGraphObject = DefaultNewGraphObjectHandler();
    FReleaseFilter = new TRightButtonReleaseFilter(this);
    // popup returns at once, so the menu must outlive the call; ContextMenuFor hands out menus
    // that are kept elsewhere, not temporary ones.
    MenuRunner = [](TDrawWnd *, QMenu *menu, const QPoint &global) {
        if (menu)
            menu->popup(global);
    };
    // Paired with RemoveDrawWindow in the destructor, so the global settings hold no pointer to a
    // window that is gone.
    GlobalDrawConfig().AddDrawWindow(this, false);
}

// Takes the window off each place that holds a pointer to it: the global settings, its own
// settings, the picture and the application's event filters.
TDrawWnd::~TDrawWnd()
{
    GlobalDrawConfig().RemoveDrawWindow(this);
    if (FDrawConfig)
        FDrawConfig->RemoveWindow(this);
    if (TVectPicture *picture = GetPicture()) {
        picture->RemoveWindow(this);
        // The function set here captured this window and must not be called after it.
        picture->SnapStepSource = nullptr;
    }
    // The right button press installs the filter on the application, which may already be gone
    // when the window is destroyed.
    if (QApplication::instance())
        qApp->removeEventFilter(FReleaseFilter);
}

// The settings are not owned: the window only signs off from the old ones and on to the new ones.
// Null is allowed and leaves the window without grid and snapping.
void TDrawWnd::SetDrawConfig(TDrawWndConfig *config)
{
    if (config == FDrawConfig)
        return;
    if (FDrawConfig)
        FDrawConfig->RemoveWindow(this);
    FDrawConfig = config;
    FTools->Config = config;
    if (config)
        config->AttachWindow(this);
    DrawParamsChanged();
}

// Either source is enough, so SetReadOnly(false) does not make a read-only picture editable.
bool TDrawWnd::GetReadOnly() const
{
    return FOwnReadOnly || (GetPicture() && GetPicture()->GetReadOnly());
}

void TDrawWnd::SetReadOnly(bool value)
{
    FOwnReadOnly = value;
    // The tools keep a copy of the combined answer, so it has to be refreshed here and again when
    // the picture changes.
    FTools->ReadOnly = GetReadOnly();
    // The switch is shared by all windows and follows the focused one, so a window in the
    // background leaves it alone.
    if (HasFocus())
        ReadOnlyDrawingSwitch() = FTools->ReadOnly;
}

// The order matters: the tools are told while the old picture is still in place, the old picture
// then loses its ties to this window, and the new one gets them before any scale is worked out.
// The same picture again changes nothing.
void TDrawWnd::SetFPicture(TVectPicture *picture)
{
    if (picture == GetPicture())
        return;
    FTools->PictureChanged();
    if (TVectPicture *old = GetPicture()) {
        old->RemoveWindow(this);
        old->SnapStepSource = nullptr;
    }
    FTools->Picture = picture;
    FTools->ReadOnly = GetReadOnly();
    FTools->OnGetNewGraphObject = DefaultNewGraphObjectHandler();
    if (picture) {
        picture->AddWindow(this);
        // The step is worked out at each call, so a later change of the snap settings counts
        // without setting this again.
        picture->SnapStepSource = [this] { return EffectiveSnapStep(); };
    }
    if (OnPictureChange)
        OnPictureChange(this, picture);
    // A view-only window fits the whole drawing; an editing window keeps its scale for the new
    // picture.
    if (FTools->ViewOnly)
        FTools->ZoomToExtents(0.02);
    else
        FTools->ApplyScale();
    FCacheDirty = true;
    SyncAttached();
}

// For kinds other than a floor plan the picture's own answer is enough; a floor plan also needs a
// plan of the next storey to receive the copy.
bool TDrawWnd::CanCopyToNextStorey() const
{
    const TVectPicture *picture = GetPicture();
    if (!picture || GetReadOnly() || !picture->CanNextTop())
        return false;
    // The last storey's plan has no plan above it.
    return picture->GetKind() != TVectPicture::pkFloorPlan || TDM_ProjectDrawings::NextStoreyPlan(picture) != nullptr;
}

void TDrawWnd::CopyToNextStorey()
{
    if (CanCopyToNextStorey())
        GetPicture()->NextTop();
}

bool TDrawWnd::CanCopySideways() const
{
    const TVectPicture *picture = GetPicture();
    return picture && !GetReadOnly() && picture->CanNextSide();
}

void TDrawWnd::CopySideways(bool left)
{
    if (!CanCopySideways())
        return;
    if (left)
        GetPicture()->NextLeft();
    else
        GetPicture()->NextRight();
}

// Must be called while the picture still exists, since letting go of it calls its RemoveWindow.
// Other pictures are ignored.
void TDrawWnd::PictureFreeing(TVectPicture *picture)
{
    if (picture == GetPicture())
        SetPicture(nullptr);
}

// SetFPicture returns early for the same picture, so marking the cache here makes setting it again
// redraw the window.
void TDrawWnd::SetPicture(TVectPicture *picture)
{
    SetFPicture(picture);
    FCacheDirty = true;
    viewport()->update();
}

// Leaving the view-only style keeps the present scale; entering it fits the drawing.
void TDrawWnd::SetDisplayStyle(TDisplayStyle style)
{
    FTools->ViewOnly = style == ds_ViewOnly;
    if (FTools->ViewOnly)
        FTools->ZoomToExtents(0.02);
}

// 0 means no snapping. A step of 1 counts as none too: with snapping on, 5 gives 5 and 1 gives 0.
qint32 TDrawWnd::EffectiveSnapStep() const
{
    return FDrawConfig && FDrawConfig->GetSnapOn() && FDrawConfig->GetSnap_cm() > 1 ? FDrawConfig->GetSnap_cm() : 0;
}

// Carries page, line and range from the tools to the scroller and brings the position back.
void TDrawWnd::ApplyRanges(qint32 xRange, qint32 yRange)
{
    if (!Scroller())
        return;
    // While this is set, TEngine::ScrollTo leaves the scroller alone, so a call during the set-up
    // does not come back to it.
    FInScrollSync = true;
    Scroller()->XPage = FTools->PageWidth();
    Scroller()->YPage = FTools->PageHeight();
    Scroller()->XLine = FTools->XLine;
    Scroller()->YLine = FTools->YLine;
    Scroller()->SetRange(xRange, yRange);
    FInScrollSync = false;
    // Setting a smaller range may have moved the scroller, so the tools take over its position
    // before bars and rulers are synchronised.
    FTools->XPos = Scroller()->XPos;
    FTools->YPos = Scroller()->YPos;
    SyncAttached();
}

// Called after each scroller move; the cached image was rendered for the old position and is
// marked as out of date.
void TDrawWnd::ScrollerMoved()
{
    if (!Scroller())
        return;
    FTools->XPos = Scroller()->XPos;
    FTools->YPos = Scroller()->YPos;
    FCacheDirty = true;
}

// ---- TDrawView

void TDrawWnd::InvalidatePixels(const QRect &rect, bool)
{
    // The cache is rendered as a whole, so the rectangle is not used. update() merges several
    // requests into one paint, which makes repeated calls cheap.
    FCacheDirty = true;
    viewport()->update();
}

// repaint() paints before it returns, unlike update(), so callers see the result at once and pay a
// full rendering per call.
void TDrawWnd::RepaintNow()
{
    FCacheDirty = true;
    viewport()->repaint();
}

void TDrawWnd::RepaintObject(TGraphObject *)
{
    FCacheDirty = true;
    viewport()->update();
}

// ---- TDrawConfigClient

void TDrawWnd::DrawParamsChanged()
{
    // The listener runs before the redraw is requested, so what it changes is already in the next
    // picture.
    if (OnDrawParamsChange)
        OnDrawParamsChange(this);
    FCacheDirty = true;
    viewport()->update();
}

// Only drops the pointers. It does not call RemoveWindow as SetDrawConfig does, since the settings
// are the side that is leaving.
void TDrawWnd::DrawConfigGone()
{
    FDrawConfig = nullptr;
    FTools->Config = nullptr;
    FCacheDirty = true;
    viewport()->update();
}

qint32 TDrawWnd::WindowPictureKind() const { return GetPicture() ? GetPicture()->GetKind() : 0; }
bool TDrawWnd::WindowLabelsOnly() const { return GetPicture() && GetPicture()->LabelsOnly; }

// ---- commands

void TDrawWnd::SetScale(double scale) { FTools->SetScale(scale); }
void TDrawWnd::ZoomIn() { FTools->ZoomIn(); }
void TDrawWnd::ZoomOut() { FTools->ZoomOut(); }
void TDrawWnd::ZoomAll() { FTools->ZoomAll(); }
void TDrawWnd::ZoomToExtents(double margin) { FTools->ZoomToExtents(margin); }
void TDrawWnd::ZoomPrev() { FTools->ZoomPrev(); }

// Does nothing while the picture is updating or refreshing is suppressed; the cache is not marked
// either.
void TDrawWnd::Repaint()
{
    TVectPicture *picture = GetPicture();
    if (picture && (picture->IsUpdating() || picture->SuppressRefresh))
        return;
    RepaintNow();
}

bool TDrawWnd::HasObjects() const { return GetPicture() && !GetPicture()->IsEmpty(); }
void TDrawWnd::SelectAll() { FTools->SelectAll(); }
// Copying does not change the drawing, so a read-only window still allows it; the commands below
// that edit do check for that.
bool TDrawWnd::CanCopy() const { return EnableCopy && GetPicture() && GetPicture()->CanCopy(); }
bool TDrawWnd::CanDeleteSelection() const { return !GetReadOnly() && GetPicture() && GetPicture()->CanDelete(false); }
bool TDrawWnd::CanPaste() const { return !GetReadOnly() && GetPicture() && GetPicture()->CanPaste(); }
bool TDrawWnd::CanUndo() const { return !GetReadOnly() && GetPicture() && GetPicture()->CanUndo(); }
bool TDrawWnd::CanRedo() const { return !GetReadOnly() && GetPicture() && GetPicture()->CanRedo(); }

// Needs both rights, as the selection is copied and deleted: with copying disabled nothing is cut.
void TDrawWnd::Cut()
{
    if (!CanDeleteSelection() || !CanCopy())
        return;
    GetPicture()->Cut();
    GetPicture()->SetModified(true);
}

void TDrawWnd::Copy()
{
    if (CanCopy())
        GetPicture()->Copy();
}

// Puts nothing into the drawing yet: it starts the tools' paste mode, and the cursor is refreshed
// here so that it changes without waiting for a mouse move.
void TDrawWnd::Paste()
{
    if (CanPaste()) {
        FTools->StartPaste();
        UpdateCursor();
    }
}

// Delete, undo and redo go straight to the tools without the tests that the commands around them
// make here.
void TDrawWnd::Clear() { FTools->DeleteCommand(); }
void TDrawWnd::Undo() { FTools->Undo(); }
void TDrawWnd::Redo() { FTools->Redo(); }
bool TDrawWnd::CanChangeLayer() const { return !GetReadOnly() && GetPicture() && GetPicture()->CanMoveToLayer(); }

void TDrawWnd::ChangeLayer()
{
    if (CanChangeLayer())
        GetPicture()->MoveSelectionToLayer();
}

bool TDrawWnd::CanGroup() const { return !GetReadOnly() && GetPicture() && GetPicture()->CanGroup(); }

void TDrawWnd::Group()
{
    if (CanGroup())
        GetPicture()->Group();
}

bool TDrawWnd::CanUnGroup() const { return !GetReadOnly() && GetPicture() && GetPicture()->CanUngroup(); }

void TDrawWnd::UnGroup()
{
    if (CanUnGroup())
        GetPicture()->Ungroup();
}

bool TDrawWnd::CanMirror() const { return !GetReadOnly() && GetPicture() && GetPicture()->CanEditSelection(); }

// Passes the snap step along, which is 0 when snapping is off.
void TDrawWnd::Mirror(TMirrorSide side)
{
    if (!CanMirror())
        return;
    const qint32 grid = EffectiveSnapStep();
    switch (side) {
    case TMirrorSide::Left: GetPicture()->MirrorToLeft(grid); break;
    case TMirrorSide::Right: GetPicture()->MirrorToRight(grid); break;
    case TMirrorSide::Top: GetPicture()->MirrorToTop(grid); break;
    case TMirrorSide::Bottom: GetPicture()->MirrorToBottom(grid); break;
    }
}

// A handler can show a dialog of its own and clear useDefault to keep the standard one away. The
// redraw at the end runs after Cancel too, which costs one rendering and changes nothing.
void TDrawWnd::PropertiesDialog()
{
    bool useDefault = true;
    if (OnEditProperties)
        OnEditProperties(this, useDefault);
    if (useDefault) {
        TF_DrawProperties form(this, window());
        DrawPropertiesShow()(form);
    }
    DrawParamsChanged();
}

void TDrawWnd::LabelsDialog()
{
    // The labels of the picture, none double-clicked.
    if (TVectPicture *picture = GetPicture())
        picture->EditLabels(nullptr);
}

// With no current layer the editing starts from an empty name.
void TDrawWnd::LayersDialog()
{
    TVectPicture *picture = GetPicture();
    if (!picture)
        return;
    // The picture's layer editing, starting from its current layer.
    const TLayer *current = picture->GetCurLayer();
    picture->EditLayers(current ? current->GetName() : QString(), 0);
    DrawParamsChanged();
}

// ---- painting

void TDrawWnd::RenderCache()
{
    // Renders the complete view from back to front: the grey partner drawing, the drawing itself,
    // connectors, grid, group frames and grips. The image is allocated anew only when the size has
    // changed.
    const QSize size = viewport()->size();
    if (FCache.size() != size)
        FCache = QImage(size, QImage::Format_RGB32);
    FCache.fill(Qt::white);
    QPainter painter(&FCache);
    TVectPicture *picture = GetPicture();
    TDrawWndTools &t = *FTools;
    // While refreshing is suppressed the picture is left out and only the white ground and the
    // grid are painted.
    if (picture && !picture->SuppressRefresh) {
        const TDrawRect v = t.VisibleRect();
        painter.save();
        // Maps a drawing coordinate x to the pixel (x + KDrawHalfWidth) / Fx - XPos * XUnit. With
        // Fx 2, XPos 3 and XUnit 10, a point 100 units right of the left border lands at 50 - 30 =
        // 20.
        painter.setWorldTransform(QTransform(1 / t.Fx, 0, 0, 1 / t.Fy, KDrawHalfWidth / t.Fx - double(t.XPos) * t.XUnit,
                                             KDrawHalfWidth / t.Fy - double(t.YPos) * t.YUnit));
        TDrawingSwitch<QRect> clip(&TDrawingContext::ClipRect,
                                   QRect(QPoint(v.Left - 18, v.Top - 18), QPoint(v.Right + 18, v.Bottom + 18)));
        // The partner drawing in light grey under this one.
        if (FDrawConfig && FDrawConfig->GetGrayPrevPicture()) {
            TDrawingSwitch<quint8> grey(&TDrawingContext::ColorMode, quint8(5));
            picture->PaintUnderlays(painter, t.Scale);
        }
        picture->Paint(painter, false, t.Scale);
        // Scale counts drawing units per pixel, so connectors appear when zoomed in far enough:
        // with a limit of 4 they show at scale 2 and not at scale 5.
        if (!picture->LabelsOnly && GlobalDrawConfig().GetMinConnScale() > std::abs(t.Scale) &&
            picture->ConnectorLayer()) {
            TDrawDevice device(painter);
            picture->ConnectorLayer()->Paint(device, t.Scale);
        }
        painter.restore();
    }
    // The grid works in pixels, so it is painted after the drawing transform has been restored.
    PaintGrid(painter);
    if (picture && !picture->SuppressRefresh) {
        painter.save();
        painter.setWorldTransform(QTransform(1 / t.Fx, 0, 0, 1 / t.Fy, KDrawHalfWidth / t.Fx - double(t.XPos) * t.XUnit,
                                             KDrawHalfWidth / t.Fy - double(t.YPos) * t.YUnit));
        PaintGroupFrames(painter, *picture);
        // Grips lie above everything else in the cache and are left out while the picture has them
        // frozen.
        if (!picture->GripsFrozen && picture->GripLayer() && picture->GripLayer()->Count() > 0) {
            TDrawDevice device(painter);
            picture->GripLayer()->Paint(device, t.Scale);
        }
        painter.restore();
    }
    FCacheDirty = false;
}

// Frames only selected groups that have members. The cosmetic pen of width 0 stays one pixel wide
// at any scale, where an ordinary pen would grow with the transform.
void TDrawWnd::PaintGroupFrames(QPainter &painter, const TVectPicture &picture)
{
    const TLayer *groups = picture.GroupLayer();
    if (!groups || !groups->GetFVisible())
        return;
    QPen pen(ColorOf(groups->GetPenColor()), 0, Qt::DashLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const TGraphObject *object : picture.Selection())
        if (const auto *group = dynamic_cast<const TGroupObject *>(object); group && !group->Members().empty())
            painter.drawRect(QRectF(group->GetX(), group->GetY(), group->GetWidth(), group->GetHeight()));
}

void TDrawWnd::PaintGrid(QPainter &painter)
{
    if (!FDrawConfig || !FDrawConfig->GetShowGrid())
        return;
    const TDrawWndTools &t = *FTools;
    const qint32 step = FDrawConfig->GetGrid_cm();
    // The quotient is the distance of the dots in pixels. A step of 10 is drawn at scale 1 (10
    // pixels) and left out at scale 2 (5 pixels), where the dots would only grey the drawing.
    if (step <= 0 || step / t.Scale < 7)
        return;
    const TDrawRect v = t.VisibleRect();
    const qint32 zx = GetPicture() ? GetPicture()->GetZeroX() : 0;
    const qint32 zy = GetPicture() ? GetPicture()->GetZeroY() : 0;
    // Finds the first grid line at or after the edge, counted from the drawing's zero point. With
    // step 10, zero 3 and an edge at -12, -1.5 is rounded up to -1, which gives -7.
    const auto first = [step](qint32 from, qint32 zero) {
        return qint64(std::ceil((double(from) - zero) / step)) * step + zero;
    };
    painter.setPen(ColorOf(GlobalDrawConfig().GetGridColor()));
    QVector<QPoint> dots;
    // The counters are 64 bits wide, so adding a step near the end of the 32-bit range cannot
    // overflow and loop on.
    for (qint64 y = first(v.Top, zy); y <= v.Bottom; y += step)
        for (qint64 x = first(v.Left, zx); x <= v.Right; x += step)
            dots.append(t.DrawingToClient(QPoint(qint32(x), qint32(y))));
    painter.drawPoints(dots.constData(), int(dots.size()));
}

// Paints what changes while the mouse moves, from back to front, on top of the cached image. Each
// block saves and restores the painter, so its pen and transform do not leak into the next one.
void TDrawWnd::PaintOverlay(QPainter &painter)
{
    TDrawWndTools &t = *FTools;
    TVectPicture *picture = GetPicture();
    auto &g = GlobalDrawConfig();
    // Must be the same mapping as in RenderCache, or outlines would be shifted against the drawing
    // beneath them.
    const QTransform map(1 / t.Fx, 0, 0, 1 / t.Fy, KDrawHalfWidth / t.Fx - double(t.XPos) * t.XUnit,
                         KDrawHalfWidth / t.Fy - double(t.YPos) * t.YUnit);
    // Outlines of the objects being moved and of the object being drawn.
    if (picture && !picture->Moving().empty()) {
        painter.save();
        painter.setWorldTransform(map);
        TDrawDevice device(painter);
        picture->PaintMoving(device, -t.Scale);
        painter.restore();
    }
    // The object being inserted where the cursor is.
    if (t.InsertingShown()) {
        painter.save();
        painter.setWorldTransform(map);
        TDrawDevice device(painter);
        // Drawn as an outline in the colour of moving objects.
        for (TGraphObject *object : {g.GetInsertingObject(), g.GetInsertingAttachedObject()}) {
            if (!object)
                continue;
            // The object is put into the moving state just for painting and gets its old state
            // back afterwards, so the tools find it unchanged.
            const qint32 state = object->GetState();
            object->StoreState(TGraphObject::stMoving);
            object->PaintObject(device, -t.Scale);
            object->StoreState(state);
        }
        painter.restore();
    }
    // The connection boxes of inserted objects: a square with rounded corners, lines from it to
    // the edges of the view and dotted lines at three times the outer reach.
    for (const TDrawWndTools::TConnectionBox &box : t.ConnectionBoxes()) {
        // Each channel is raised by 30 and held at 255, so 240 becomes 255 and does not run over.
        const auto lighter = [](const QColor &c) {
            return QColor(std::min(255, c.red() + 30), std::min(255, c.green() + 30), std::min(255, c.blue() + 30));
        };
        const QColor color = ColorOf(box.Color);
        const QRect r = viewport()->rect();
        const QPoint c = t.DrawingToClient(box.Centre);
        const QRectF square(t.DrawingToClient(box.Centre - QPoint(box.Radius, box.Radius)),
                            t.DrawingToClient(box.Centre + QPoint(box.Radius, box.Radius)));
        painter.save();
        // The guide lines are drawn once the radius covers at least one pixel; at scale 4 a radius
        // of 3 gets none.
        if (box.Radius >= t.Scale) {
            painter.setPen(QPen(lighter(color), 0));
            painter.drawLine(QPointF(r.left(), c.y()), QPointF(square.left(), c.y()));
            painter.drawLine(QPointF(square.right(), c.y()), QPointF(r.right(), c.y()));
            painter.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), square.top()));
            painter.drawLine(QPointF(c.x(), square.bottom()), QPointF(c.x(), r.bottom()));
        }
        if (box.Second > 0) {
            // Turns drawing units into pixels: Second 10 at scale 2 gives 15. The minimum of 1
            // keeps the two dotted lines from falling together.
            const qint32 reach = qMax(1, qRound(3.0 * box.Second / t.Scale));
            painter.setPen(QPen(lighter(ColorOf(g.GetThreadCursorColor())), 0, Qt::DotLine));
            for (const int x : {c.x() - reach, c.x() + reach})
                painter.drawLine(QPoint(x, r.top()), QPoint(x, r.bottom()));
            for (const int y : {c.y() - reach, c.y() + reach})
                painter.drawLine(QPoint(r.left(), y), QPoint(r.right(), y));
        }
        painter.setPen(QPen(color, 0));
        painter.setBrush(Qt::NoBrush);
        // The corner is a quarter of the square's width but at least one pixel, so a tiny box
        // still gets valid rounding.
        const qreal corner = qMax<qreal>(1, square.width() / 4);
        painter.drawRoundedRect(square.normalized(), corner, corner);
        painter.restore();
    }
    // Alignment guides from the vertices the drawn end lines up with, and the connection mark.
    if (!t.AlignmentGuides().empty()) {
        painter.save();
        painter.setPen(QPen(QColor(0, 0x80, 0xC0), 0, Qt::DashLine));
        for (const QLine &guide : t.AlignmentGuides())
            painter.drawLine(t.DrawingToClient(guide.p1()), t.DrawingToClient(guide.p2()));
        painter.restore();
    }
    if (const auto mark = t.ConnectionMark()) {
        const QPoint c = t.DrawingToClient(*mark);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        // A white rim keeps the ring visible on objects of its own colour.
        const QRect ring(c - QPoint(6, 6), QSize(13, 13));
        // The white stroke is 5 wide and the red one over it 2, which leaves 1.5 pixels of white
        // on either side.
        painter.setPen(QPen(Qt::white, 5));
        painter.drawRoundedRect(ring, 3, 3);
        painter.setPen(QPen(QColor(0xD0, 0, 0), 2));
        painter.drawRoundedRect(ring, 3, 3);
        painter.restore();
    }
    // The rubber frame.
    if (const auto frame = t.RubberFrame()) {
        const QPoint a = t.DrawingToClient(QPoint(frame->Left, frame->Top));
        const QPoint b = t.DrawingToClient(QPoint(frame->Right, frame->Bottom));
        painter.save();
        // Inverts what lies beneath, so the frame shows on light and dark parts alike; the pen's
        // black has no effect on the result.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(a, b).normalized());
        painter.restore();
    }
    // The crosshair: lines across the window with a gap of 5 pixels around the point.
    if (const auto point = t.Crosshair(); point && isActiveWindow()) {
        const QPoint c = t.DrawingToClient(*point);
        const QRect r = viewport()->rect();
        painter.save();
        // The inverted pen colour is combined with the background by exclusive or. On white the
        // lines keep their own colour: 0xC0 inverted is 0x3F, and 0x3F with 0xFF gives 0xC0 again.
        // On black they come out as 0x3F.
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        painter.setPen(QPen(ColorOf(g.GetThreadCursorColor()), 0));
        // Stopping 6 pixels from the point leaves 5 free on each side, which the small cross below
        // fills exactly when it is drawn.
        painter.drawLine(QPoint(r.left(), c.y()), QPoint(c.x() - 6, c.y()));
        painter.drawLine(QPoint(c.x() + 6, c.y()), QPoint(r.right(), c.y()));
        painter.drawLine(QPoint(c.x(), r.top()), QPoint(c.x(), c.y() - 6));
        painter.drawLine(QPoint(c.x(), c.y() + 6), QPoint(c.x(), r.bottom()));
        painter.restore();
        // The cross in the gap appears when the thread cursor is switched on or a mode other than
        // selecting is active; otherwise the middle stays open.
        if (g.GetThreadCursor() || g.GetSelMode() != TGlobalDrawConfig::smSelect) {
            painter.setPen(QPen(Qt::black, 0));
            painter.drawLine(c - QPoint(5, 0), c + QPoint(5, 0));
            painter.drawLine(c - QPoint(0, 5), c + QPoint(0, 5));
        }
    }
}

// Nothing is painted while the picture updates, because its contents may be half changed then.
void TDrawWnd::paintEvent(QPaintEvent *)
{
    TVectPicture *picture = GetPicture();
    if (viewport()->rect().isEmpty() || (picture && picture->IsUpdating()))
        return;
    FTools->Mapping();
    // The size test also catches a cache made for another viewport size.
    if (FCacheDirty || FCache.size() != viewport()->size())
        RenderCache();
    QPainter painter(viewport());
    painter.drawImage(0, 0, FCache);
    PaintOverlay(painter);
    // Comes last, so the handler paints above the drawing and the overlay, in viewport pixels.
    if (OnPaint)
        OnPaint(this, painter);
}

// The base class runs first and the tools then get the viewport's size, not the window's.
void TDrawWnd::resizeEvent(QResizeEvent *event)
{
    TWindow::resizeEvent(event);
    FTools->Resize(viewport()->size());
    FCacheDirty = true;
}

// ---- input

TDrawMouse TDrawWnd::MouseOf(const QMouseEvent *event) const
{
    return {event->position().toPoint(), event->button(), event->buttons(), event->modifiers()};
}

bool TDrawWnd::viewportEvent(QEvent *event)
{
    // Leaving clears what hangs on the mouse position: the tools' state, the ruler marks and the
    // watch for the right button.
    if (event->type() == QEvent::Leave) {
        FTools->MouseLeave();
        MarkRulers(std::nullopt);
        FReleaseFilter->Unwatch(viewport());
    }
    return TWindow::viewportEvent(event);
}

// Left and middle presses take the keyboard focus, the right one does not; the tools are told that
// they have it in each case.
void TDrawWnd::mousePressEvent(QMouseEvent *event)
{
    // A new press ends a watch left over from an earlier right press.
    FReleaseFilter->Unwatch(viewport());
    FLastMouse = event->position().toPoint();
    FTools->HasFocus = true;
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        TWindow::mousePressEvent(event);
        FTools->MousePress(MouseOf(event));
    } else if (event->button() == Qt::RightButton) {
        FSuppressMenu = false;
        // When the tools take the right press, its release has to be caught even outside the
        // window, so the filter goes on the whole application. Installing the same filter again
        // does not double it, as Qt merely moves it to the front.
        if (FTools->RightPress(MouseOf(event))) {
            FReleaseFilter->Watch(viewport());
            qApp->installEventFilter(FReleaseFilter);
        }
        event->accept();
    } else if (event->button() == Qt::MiddleButton) {
        setFocus(Qt::MouseFocusReason);
        FTools->MiddlePress(MouseOf(event));
        event->accept();
    }
    UpdateCursor();
}

// The position is kept because key events carry none, and the key handlers pass it to the tools.
void TDrawWnd::mouseMoveEvent(QMouseEvent *event)
{
    FLastMouse = event->position().toPoint();
    FTools->MouseMove(MouseOf(event));
    UpdateCursor();
    MarkRulers(FLastMouse);
}

void TDrawWnd::mouseReleaseEvent(QMouseEvent *event)
{
    FLastMouse = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        TWindow::mouseReleaseEvent(event);
        FTools->MouseRelease(MouseOf(event));
    } else if (event->button() == Qt::MiddleButton) {
        FTools->MiddleRelease(MouseOf(event));
    } else if (event->button() == Qt::RightButton && !FSuppressMenu) {
        // Reached only when the menu is not suppressed; otherwise the watch is left running.
        FReleaseFilter->Unwatch(viewport());
    }
    event->accept();
    UpdateCursor();
}

void TDrawWnd::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A middle double-click fits the whole drawing and is kept from the tools.
    if (event->button() == Qt::MiddleButton) {
        FTools->ZoomToExtents(0.02);
        return;
    }
    FTools->MouseDoubleClick(MouseOf(event));
    // The double-click event stands for the second press of the pair: it is the press the tools
    // swallow, not the next one the user makes.
    FTools->MousePress(MouseOf(event));
}

void TDrawWnd::wheelEvent(QWheelEvent *event)
{
    const QPoint client = event->position().toPoint();
    // An ignored wheel event travels on to the parent widget, which may then scroll instead.
    if (!viewport()->rect().contains(client) || ScrollBars() == 2) {
        event->ignore();
        return;
    }
    // Qt reports 120 for one notch, so -240 gives -2. Finer steps such as 60 give 0 and do not
    // reach the tools.
    const int notches = event->angleDelta().y() / 120;
    FTools->WheelScrollLines = QApplication::wheelScrollLines();
    if (notches != 0 && FTools->Wheel(notches, client, event->modifiers()))
        event->accept();
    UpdateCursor();
}

void TDrawWnd::keyPressEvent(QKeyEvent *event)
{
    // Tab belongs to the magnifier (it watches the keys of every window); the focus stays.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->accept();
        return;
    }
    // The tools get the key first; what they do not use goes to the base class.
    if (!FTools->KeyPress(event->key(), event->modifiers(), FLastMouse, event->isAutoRepeat()))
        TWindow::keyPressEvent(event);
    else
        event->accept();
    UpdateCursor();
}

void TDrawWnd::keyReleaseEvent(QKeyEvent *event)
{
    if (!FTools->KeyRelease(event->key(), event->modifiers(), FLastMouse, event->isAutoRepeat()))
        TWindow::keyReleaseEvent(event);
}

void TDrawWnd::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // The flag stands for one request only, so the next right click opens the menu again.
    if (FSuppressMenu) {
        FSuppressMenu = false;
        return;
    }
    if (MenuRunner)
        MenuRunner(this, ContextMenuFor(GlobalDrawConfig().GetMenuObject()), event->globalPos());
}

// One function for all windows, which supplies the menu of an object; while it is empty, objects
// add nothing of their own.
std::function<QMenu *(TGraphObject *)> &TDrawWnd::ObjectMenuSource()
{
    static std::function<QMenu *(TGraphObject *)> source;
    return source;
}

// Also shared by all windows; ContextMenuFor skips the disabled actions it returns.
std::function<QList<QAction *>(TDrawWnd *)> &TDrawWnd::StoreyCopyActions()
{
    static std::function<QList<QAction *>(TDrawWnd *)> actions;
    return actions;
}

// Joins up to three groups: the storey copying actions, the object's own and the design-time ones.
// Prepending turns the first group round, so A, B from the source appear as B, A. Null means that
// there is nothing to show.
QMenu *TDrawWnd::ContextMenuFor(TGraphObject *object)
{
    QMenu *own = object && ObjectMenuSource() ? ObjectMenuSource()(object) : nullptr;
    const QList<QAction *> design = PopUpMenu ? PopUpMenu->actions() : QList<QAction *>();
    QList<QAction *> storey;
    if (StoreyCopyActions())
        for (QAction *action : StoreyCopyActions()(this))
            if (action && action->isEnabled())
                storey.prepend(action);
    // Nothing to add: the design-time menu itself.
    if (storey.isEmpty() && (!own || own->actions().isEmpty()))
        return design.isEmpty() ? nullptr : PopUpMenu.data();
    // One menu is kept and refilled each time, because it is still open after the function has
    // returned.
    if (!FContextMenu)
        FContextMenu = new QMenu(this);
    // Separators made here are the menu's own; the shared actions only leave it.
    FContextMenu->clear();
    FContextMenu->addActions(storey);
    // Called before a group is added; it puts in a separator only if something precedes it, so the
    // menu cannot begin with one.
    const auto groupStart = [this] {
        if (!FContextMenu->actions().isEmpty())
            FContextMenu->addSeparator();
    };
    if (own && !own->actions().isEmpty()) {
        groupStart();
        FContextMenu->addActions(own->actions());
    }
    if (!design.isEmpty()) {
        groupStart();
        FContextMenu->addActions(design);
    }
    return FContextMenu->actions().isEmpty() ? nullptr : FContextMenu;
}

// Brings the shared state in line with the window in front: the active window, the read-only
// switch and the layer box. It reads the present focus instead of being told, so a repeated call
// does no harm.
void TDrawWnd::FocusChanged()
{
    const bool focused = hasFocus();
    FTools->HasFocus = focused;
    if (focused) {
        GlobalDrawConfig().SetActiveWindow(this);
        ReadOnlyDrawingSwitch() = GetReadOnly();
        // The editor's layer choice box lists the layers of the drawing in front.
        if (TVectPicture *picture = GetPicture())
            if (TLayerChoiceBox *box = TLayerChoiceBox::Editor(); box && box->Owner != picture)
                picture->FillLayerBox();
    } else {
        FTools->FocusLost();
        // Clears the coordinates only if this window is set to show them, so that a text put there
        // by others stays.
        if (FDrawConfig && FDrawConfig->GetShowCords())
            ApplPosLine().SetText(QString());
    }
}

void TDrawWnd::UpdateCursor()
{
    const qint32 shape = FTools->CursorShape();
    // For this shape the kind has to be set before the cursor is fetched below; a kind outside 8
    // to 14 leaves the earlier one in force.
    if (shape == 15) {
        const qint32 kind = GlobalDrawConfig().GetCursorKind();
        if (kind >= 8 && kind <= 14)
            SetToolCursorKind(kind);
    }
    viewport()->setCursor(DrawingCursor(shape));
}

void TDrawWnd::OpenPlotPreview()
{
    if (TVectPicture *picture = GetPicture(); picture && TVectPicture::PlotPreviewRunner())
        TVectPicture::PlotPreviewRunner()(*picture);
}

void TDrawWnd::ShowWindowPicture(TVectPicture *picture)
{
    if (picture != GetPicture())
        SetPicture(picture);
}

// Scrolls only if the object is not wholly visible, and keeps the scale. A null object or an empty
// box changes nothing.
void TDrawWnd::ShowObjectInWindow(TGraphObject *object)
{
    if (!object)
        return;
    const QRect box = object->GetBoundsRecord();
    if (box.isEmpty())
        return;
    TDrawRect area;
    area.Left = box.left();
    area.Top = box.top();
    // QRect's right and bottom are the last cells inside, so 1 is added: left 10 with width 5
    // answers 14, and the true edge is 15.
    area.Right = box.right() + 1;
    area.Bottom = box.bottom() + 1;
    const TDrawRect view = FTools->VisibleRect();
    if (view.IsValid() && area.Left >= view.Left && area.Right <= view.Right && area.Top >= view.Top &&
        area.Bottom <= view.Bottom)
        return;
    FTools->ShowRect(area, FTools->Scale);
    Repaint();
}

// A hidden or disabled window does not ask for the focus.
void TDrawWnd::FocusWindow()
{
    if (isVisible() && isEnabled())
        setFocus();
}

// ---- external scroll bars and rulers

void TDrawWnd::AttachScrollBar(QPointer<TDrawWndScrollBar> &slot, TDrawWndScrollBar *bar, bool horizontal)
{
    if (slot == bar)
        return;
    if (slot) {
        // The old bar's functions captured this window, so they are cleared before the bar is let
        // go. The slot is a QPointer and turns null by itself if a bar is destroyed.
        slot->WindowRange = nullptr;
        slot->ScrollWindow = nullptr;
        slot->Window = nullptr;
    }
    slot = bar;
    if (!bar)
        return;
    bar->Window = this;
    // Reads the range when asked, so the bar need not be attached again after a change of scale.
    bar->WindowRange = [this, horizontal] { return horizontal ? FTools->XRange : FTools->YRange; };
    bar->ScrollWindow = [this, horizontal](qint32 position) {
        // One bar moves one axis; the other coordinate is passed on as it stands.
        if (horizontal)
            FTools->ScrollTo(position, FTools->YPos);
        else
            FTools->ScrollTo(FTools->XPos, position);
        FCacheDirty = true;
        viewport()->update();
    };
    SyncAttached();
}

// The link runs both ways, so the old ruler must forget the window before the new one is tied to
// it.
void TDrawWnd::AttachRuler(QPointer<TCustomQXRuler> &slot, TCustomQXRuler *ruler)
{
    if (slot == ruler)
        return;
    if (slot)
        slot->DrawWnd = nullptr;
    slot = ruler;
    if (ruler)
        ruler->DrawWnd = this;
    SyncAttached();
}

TDrawWndScrollBar *TDrawWnd::HScrollBar() const { return FHBar; }
TDrawWndScrollBar *TDrawWnd::VScrollBar() const { return FVBar; }
void TDrawWnd::SetHScrollBar(TDrawWndScrollBar *bar) { AttachScrollBar(FHBar, bar, true); }
void TDrawWnd::SetVScrollBar(TDrawWndScrollBar *bar) { AttachScrollBar(FVBar, bar, false); }
TCustomQXRuler *TDrawWnd::HRuler() const { return FHRuler; }
TCustomQXRuler *TDrawWnd::VRuler() const { return FVRuler; }
void TDrawWnd::SetHRuler(TCustomQXRuler *ruler) { AttachRuler(FHRuler, ruler); }
void TDrawWnd::SetVRuler(TCustomQXRuler *ruler) { AttachRuler(FVRuler, ruler); }

// Pushes position, range, scale and zero point to whatever is attached. It has to run after each
// change of these values, since bars and rulers hold copies; with nothing attached it does
// nothing.
void TDrawWnd::SyncAttached()
{
    const TDrawWndTools &t = *FTools;
    if (FHBar) {
        FHBar->WindowScrolled(t.XPos, t.XRange);
        FHBar->SetWindowSteps(t.XLine, t.PageWidth(), t.XRange);
    }
    if (FVBar) {
        FVBar->WindowScrolled(t.YPos, t.YRange);
        FVBar->SetWindowSteps(t.YLine, t.PageHeight(), t.YRange);
    }
    const TVectPicture *picture = GetPicture();
    const auto sync = [](TCustomQXRuler *ruler, double factor, qint32 pixels, qint32 zero, qint32 limit) {
        if (!ruler)
            return;
        // Fx is drawing units per pixel and the ruler wants the inverse: 2 gives 0.5. A factor
        // that is not positive falls back to 1 and avoids dividing by zero.
        ruler->SetScale(factor > 0 ? 1.0 / factor : 1.0);
        // Drawing coordinates start at -KDrawHalfWidth and the ruler's at 0, hence the shift,
        // which MarkRulers repeats for the marks.
        ruler->SetZeroPos(zero + KDrawHalfWidth);
        ruler->SetRange(limit);
        ruler->SetPos(pixels);
    };
    // The ruler's position is in pixels, so scroll steps are multiplied by the size of a step.
    // Without a picture the zero point is 0 and the limit 32000.
    sync(FHRuler, t.Fx, t.XPos * t.XUnit, picture ? picture->GetZeroX() : 0, picture ? picture->GetXLimit() : 32000);
    sync(FVRuler, t.Fy, t.YPos * t.YUnit, picture ? picture->GetZeroY() : 0, picture ? picture->GetYLimit() : 32000);
}

void TDrawWnd::MarkRulers(const std::optional<QPoint> &client)
{
    if (!FHRuler && !FVRuler)
        return;
    // With the mouse outside there is no coordinate, so both rulers get one fixed value in place
    // of a position.
    if (!client) {
        for (TCustomQXRuler *ruler : {FHRuler.data(), FVRuler.data()})
            if (ruler)
                ruler->SetMarker(qint32(0x80000001));
        return;
    }
    const QPoint point = FTools->ClientToDrawing(*client);
    if (FHRuler)
        FHRuler->SetMarker(point.x() + KDrawHalfWidth);
    if (FVRuler)
        FVRuler->SetMarker(point.y() + KDrawHalfWidth);
}

// Makes the adapter on first use and keeps it until the window shows another picture. The window
// owns it, so a caller should not hold the pointer across a change of picture.
TDrawingPictureTarget *TDrawWnd::Picture() const
{
    TVectPicture *picture = GetPicture();
    if (!picture)
        return nullptr;
    if (!FPictureTarget || FPictureTarget->Drawing() != picture)
        FPictureTarget = std::make_unique<TVectPictureTarget>(picture);
    return FPictureTarget.get();
}
