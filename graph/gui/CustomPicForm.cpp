/*
 * Hosts a picture in a read-only drawing window and keeps it zoomed to its extents. The
 * constructor sets up the drawing window, its configuration, the pop-up menu and the repaint
 * timer, but no picture; Init adds that later through the virtual CreatePicture. A rebuild request
 * restarts the timer, and when it fires the picture is rebuilt, its views are refreshed and the
 * zoom is fitted again.
 */
#include "graph/gui/CustomPicForm.h"

#include "controls/gui/forms/ControlWindows.h"
#include "graph/blocks/CustomBC0Picture.h"
#include "graph/config/DrawConfig.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"

#include <QMenu>
#include <QPointer>
#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

TF_CustomPic::TF_CustomPic(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("F_CustomPic"));
    setWindowTitle(QStringLiteral("Rysunek"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FConfig = new TDrawWndConfig(this);
    FConfig->SetGrid_cm(10);
    FConfig->SetSnap_cm(5);
    FConfig->SetShowGrid(false);
    FConfig->SetHRulerVisible(true);
    FConfig->SetVRulerVisible(true);
    FConfig->SetSnapOn(true);
    FConfig->SetShowCords(true);
    FDrawWindow = new TDrawWnd(this);
    FDrawWindow->setObjectName(QStringLiteral("DrawWindow"));
    FDrawWindow->setToolTip(QStringLiteral("Przestrzeń rysowania"));
    FDrawWindow->SetDrawConfig(FConfig);
    FDrawWindow->SetReadOnly(true);
    FDrawWindow->SetScale(1.25);
    layout->addWidget(FDrawWindow);
    FDrawWindow->installEventFilter(this);
    // The picture windows' shared pop-up menu, when the pop-up module exists.
    if (TDM_dxBarPopUpMenus *menus = DM_dxBarPopUpMenus()) {
        // The lambda below keeps this guarded pointer, which becomes null if the container is
        // destroyed before the drawing window asks for a menu.
        QPointer<TdxBarPopupMenuContainer> container = menus->PMC_Picture;
        FDrawWindow->setProperty("zrgPopupMenu", QVariant::fromValue<QObject *>(container.data()));
        FDrawWindow->MenuRunner = [container](TDrawWnd *window, QMenu *menu, const QPoint &global) {
            // The shared container is used only if it has a menu of either kind; otherwise the
            // menu passed in by the drawing window pops up.
            if (container && (container->dxBarPopupMenu() || container->OrdinaryMenu)) {
                container->PopupComponent = window;
                container->Popup(global.x(), global.y());
            } else if (menu) {
                menu->popup(global);
            }
        };
    }
    FRepaintTimer = new QTimer(this);
    FRepaintTimer->setInterval(300);
    // The timer repeats, so RepaintTimerFired has to stop it to get one rebuild per burst of
    // requests.
    FRepaintTimer->setSingleShot(false);
    connect(FRepaintTimer, &QTimer::timeout, this, &TF_CustomPic::RepaintTimerFired);
}

TF_CustomPic::~TF_CustomPic()
{
    FRepaintTimer->stop();
    // The drawing window is a child widget and outlives this destructor body, so it must let go of
    // the picture before the picture is deleted.
    if (FDrawWindow)
        FDrawWindow->SetPicture(nullptr);
    delete FPicture;
}

TVectPicture *TF_CustomPic::CreatePicture() { return new TVectPicture(nullptr); }

void TF_CustomPic::Init()
{
    // A second call keeps the existing picture, so nothing leaks and the drawing window's pointer
    // stays valid.
    if (FPicture)
        return;
    FPicture = CreatePicture();
    FDrawWindow->SetPicture(FPicture);
    FDrawWindow->setToolTipDuration(0);
}

void TF_CustomPic::RestartRepaint()
{
    // Each request starts the full 300 ms again: requests at 0, 100 and 200 ms give one rebuild at
    // about 500 ms.
    FRepaintTimer->stop();
    FRepaintTimer->start();
}

void TF_CustomPic::ZoomToExtents()
{
    // A resize can arrive before Init has made the picture.
    if (FPicture)
        FDrawWindow->ZoomToExtents(0.02);
}

void TF_CustomPic::RepaintTimerFired()
{
    FRepaintTimer->stop();
    // Only pictures derived from TCustomBC0Picture can be rebuilt; for a plain drawing the cast
    // gives null and the request ends here.
    auto *picture = dynamic_cast<TCustomBC0Picture *>(FPicture);
    if (!picture)
        return;
    picture->BeginUpdate();
    // A failed rebuild must still close the BeginUpdate, or the picture would stay in its updating
    // state; the exception then goes on to the caller.
    try {
        picture->Rebuild(false);
    } catch (...) {
        picture->EndUpdate();
        throw;
    }
    picture->EndUpdate();
    picture->RefreshViews();
    ZoomToExtents();
}

void TF_CustomPic::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ZoomToExtents();
}

// The filter only observes: the base call returns false, so the drawing window still receives the
// event. The queued zoom runs after control is back in the event loop.
bool TF_CustomPic::eventFilter(QObject *watched, QEvent *event)
{
    // A window on a hidden page gets its size only when the page is shown; the drawing window
    // takes it in its own handler, after which the zoom fits.
    if (watched == FDrawWindow && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QMetaObject::invokeMethod(this, &TF_CustomPic::ZoomToExtents, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}
