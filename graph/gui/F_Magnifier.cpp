/*
 * Runs a floating magnifier that shows the drawing around the mouse point of the drawing window it
 * follows. An application-wide event filter feeds mouse moves to FollowPoint, which takes up the
 * window and its picture and has ShowPoint centre the view there. While FActive is set this feed
 * is ignored, so that the user can work in the magnifier itself; Tab switches between the two
 * roles through TakeOver and HandBack. The program's instance is held in GMagnifier, which
 * ShowMagnifier and the picture edit hooks use.
 */
#include "graph/gui/F_Magnifier.h"

#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "graph/module/DM_Graph.h"
#include "graph/module/DrawingActions.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/F_Command.h"
#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/QXFieldCore.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr qint64 KCaptionText = 47340;
constexpr qint32 KFallbackZoom = 200;

// Becomes null by itself when the window is deleted, which closing brings about through
// WA_DeleteOnClose.
QPointer<TF_Magnifier> GMagnifier;

TCustomQXField *ZoomField()
{
    TDM_Graph *module = DM_Graph();
    return module ? module->Field(module->R_GlobalDrawConfig, "PF_MagniferDefaultZoomScale") : nullptr;
}

// The drawing window whose viewport (or itself) receives an event.
TDrawWnd *DrawWndOf(QObject *object)
{
    if (auto *wnd = qobject_cast<TDrawWnd *>(object))
        return wnd;
    return object ? qobject_cast<TDrawWnd *>(object->parent()) : nullptr;
}

} // namespace

TF_Magnifier::TF_Magnifier(QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_Magnifier"));
    setWindowTitle(LoadNumberedText(KCaptionText));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    SetHelpButton(true);
    SetHelpContext(this, KHelpContext);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    auto *top = new QHBoxLayout;
    if (TCustomQXField *field = ZoomField()) {
        auto *label = new TQXDBCaptionLabel(this);
        label->SetBoundField(field);
        top->addWidget(label, 0, Qt::AlignVCenter);
        CB_Zoom = new TQXDBLookUpComboBox(this);
        CB_Zoom->setObjectName(QStringLiteral("CB_Zoom"));
        CB_Zoom->SetBoundField(field);
        top->addWidget(CB_Zoom);
        // After the box has written the field.
        connect(CB_Zoom, &QComboBox::activated, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (FShownPoint)
                    ShowPoint(*FShownPoint);
            });
        });
    }
    top->addStretch(1);
    column->addLayout(top);

    FConfig.SetShowGrid(false);
    FConfig.SetSnapOn(false);
    DrawWnd = new TDrawWnd(this);
    DrawWnd->setObjectName(QStringLiteral("DrawWnd"));
    DrawWnd->SetDrawConfig(&FConfig);
    DrawWnd->setMinimumSize(120, 120);
    // A view of another window's drawing: never the partner window that synchronisation looks for.
    GlobalDrawConfig().RemoveDrawWindow(DrawWnd);
    column->addWidget(DrawWnd, 1);
    resize(260, 280);
    LoadFormPlacement(this, skUserVersion);
    // Filtering the application shows the magnifier the moves and Tab presses of other drawing
    // windows. Installed only now, because the filter compares against DrawWnd.
    qApp->installEventFilter(this);
    if (!GMagnifier)
        GMagnifier = this;
}

TF_Magnifier::~TF_Magnifier()
{
    qApp->removeEventFilter(this);
    disconnect(FFollowedGone);
    SaveFormPlacement(this, skUserVersion);
    DrawWnd->SetPicture(nullptr);
    if (DrawingActions())
        DrawingActions()->UpdateActions();
}

TDrawWnd *TF_Magnifier::Followed() const { return FFollowed.data(); }

qint32 TF_Magnifier::DefaultZoom() const
{
    TCustomQXField *field = ZoomField();
    const qint32 zoom = field ? field->GetAsInteger() : 0;
    // A zero or negative field value gives 200 as well, which keeps ShowPoint from dividing by
    // zero.
    return zoom > 0 ? zoom : KFallbackZoom;
}

void TF_Magnifier::Follow(TDrawWnd *window)
{
    if (FFollowed == window)
        return;
    // Without this, the destruction of a formerly followed window would clear the picture of the
    // present one.
    disconnect(FFollowedGone);
    FFollowed = window;
    if (window)
        FFollowedGone = connect(window, &QObject::destroyed, this, [this] {
            FFollowed = nullptr;
            DrawWnd->SetPicture(nullptr);
        });
}

void TF_Magnifier::FollowPoint(TDrawWnd *window, const QPoint &point)
{
    if (FActive || !window || window == DrawWnd)
        return;
    // Another window is taken up on mere hover, but the remembered one moves the view only while
    // it has the focus. If the new window has no picture, ShowDrawing forgets it again and
    // ShowPoint returns early.
    if (window != FFollowed) {
        Follow(window);
        ShowDrawing(window->GetPicture());
        ShowPoint(point);
    } else if (window->HasFocus()) {
        if (DrawWnd->GetPicture() != window->GetPicture())
            ShowDrawing(window->GetPicture());
        ShowPoint(point);
    }
}

void TF_Magnifier::ShowDrawing(TVectPicture *picture)
{
    if (!picture) {
        Follow(nullptr);
        DrawWnd->SetPicture(nullptr);
        hide();
        return;
    }
    if (DrawWnd->GetPicture() != picture)
        DrawWnd->SetPicture(picture);
    if (isHidden())
        show();
}

void TF_Magnifier::ShowPoint(const QPoint &point)
{
    if (!DrawWnd->GetPicture())
        return;
    FShownPoint = point;
    // Drawing units per pixel: 0.5 at 200 per cent, so a view 240 pixels wide covers 60 units on
    // each side of the point. The minimum of 1 below keeps the rectangle from collapsing in a tiny
    // view.
    const double scale = 100.0 / DefaultZoom();
    const QSize pixels = DrawWnd->PixelSize();
    const qint32 halfW = qMax(1, qRound(pixels.width() * scale / 2));
    const qint32 halfH = qMax(1, qRound(pixels.height() * scale / 2));
    DrawWnd->Tools().ShowRect(TDrawRect{point.x() - halfW, point.y() - halfH, point.x() + halfW, point.y() + halfH},
                              scale);
    DrawWnd->Repaint();
}

void TF_Magnifier::TakeOver()
{
    TDrawWnd *followed = FFollowed;
    if (!followed || !isVisible())
        return;
    const QPoint client = followed->viewport()->mapFromGlobal(QCursor::pos());
    const QPoint point = followed->Tools().ClientToDrawing(client);
    // Set before the cursor is moved, so that a late mouse move in the followed window cannot
    // recentre the view on which the cursor is being placed.
    FActive = true;
    DrawWnd->Tools().CopyDragAnchor(followed->Tools());
    DrawWnd->setFocus();
    QCursor::setPos(DrawWnd->viewport()->mapToGlobal(DrawWnd->Tools().DrawingToClient(point)));
}

void TF_Magnifier::HandBack()
{
    TDrawWnd *followed = FFollowed;
    if (!followed)
        return;
    const QPoint client = DrawWnd->viewport()->mapFromGlobal(QCursor::pos());
    const QPoint point = DrawWnd->Tools().ClientToDrawing(client);
    // Following resumes: FollowPoint accepts moves again, and the focus given below is what it
    // asks of the remembered window.
    FActive = false;
    followed->Tools().CopyDragAnchor(DrawWnd->Tools());
    followed->activateWindow();
    followed->setFocus();
    QCursor::setPos(followed->viewport()->mapToGlobal(followed->Tools().DrawingToClient(point)));
}

bool TF_Magnifier::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        // The first activation is only noted, so a magnifier just opened goes on following. From
        // the second on it is the working window until it is deactivated.
        if (FActivatedOnce) {
            FActive = true;
            if (DrawWnd->isVisible() && DrawWnd->isEnabled())
                DrawWnd->setFocus();
        }
        FActivatedOnce = true;
    } else if (event->type() == QEvent::WindowDeactivate) {
        FActive = false;
    }
    return TdxBar_Form::event(event);
}

bool TF_Magnifier::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        TDrawWnd *wnd = DrawWndOf(watched);
        // Only the viewport's own events count, because their positions are the client coordinates
        // that are converted below. The magnifier's own view is left out, so it cannot follow
        // itself.
        if (wnd && wnd != DrawWnd && watched == wnd->viewport()) {
            const QPoint client = static_cast<QMouseEvent *>(event)->position().toPoint();
            FollowPoint(wnd, wnd->Tools().ClientToDrawing(client));
        }
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab &&
               isVisible()) {
        TDrawWnd *wnd = DrawWndOf(watched);
        if (wnd && wnd == DrawWnd && FFollowed) {
            HandBack();
            // Tab is consumed, otherwise it could also move the keyboard focus to another control.
            return true;
        }
        if (wnd && wnd == FFollowed) {
            TakeOver();
            return true;
        }
    }
    return TdxBar_Form::eventFilter(watched, event);
}

// ------------------------------------------------------------------ the program's magnifier

TF_Magnifier *Magnifier() { return GMagnifier.data(); }

void ShowMagnifier(bool open)
{
    if (!open) {
        if (GMagnifier)
            GMagnifier->close();
        return;
    }
    if (!GMagnifier)
        GMagnifier = new TF_Magnifier(DM_Graph());
    GMagnifier->show();
    GMagnifier->raise();
}

void InstallMagnifierAndCommandWindows()
{
    TPictureEditHooks &hooks = PictureEditHooks();
    // An existing magnifier may be hidden, as ShowDrawing does when there is no picture, so
    // existence alone does not mean open.
    hooks.MagnifierOpen = [] { return GMagnifier && GMagnifier->isVisible(); };
    hooks.ShowMagnifier = [](bool open) { ShowMagnifier(open); };
    hooks.ShowCommandWindow = [](qint32 command, const QString &caption) { ShowCommandWindow(command, caption); };
}
