/*
 * Shows the project's riser diagram and storey plans, each in a top-level window of its own with
 * menus, tool bar and drawing area. TProjectDrawingWindows keeps the windows and opens one per
 * drawing: Open brings an existing window forward or makes a new TF_ProjectDrawing. The drawing
 * actions are shared by the windows and work on the one set in GlobalDrawConfig, so opening or
 * activating a window sets it there, and its destructor takes it out again. A window closes when
 * its drawing is destroyed, and drops out of the list when it is itself destroyed.
 */
#include "app/gui/ProjectDrawingWindows.h"

#include "app/gui/DM_Actions.h"
#include "app/gui/DrawingLabelStyles.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/F_DrawWnd.h"
#include "graph/gui/LayerChoiceBoxGui.h"
#include "graph/module/DrawingActions.h"
#include "graph/module/ProjectDrawings.h"
#include "graph/tools/DrawWndTools.h"
#include "lib/text/NumberedTexts.h"
#include "project/building/FloorItems.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

namespace {
constexpr qint64 KRiserDiagramArea = 2591; // "Zeichnungsbereich Strangschema."
constexpr qint64 KPlanArea = 2592;         // "Zeichnungsbereich Grundriss."
constexpr qint64 KDrawingMenu = 2550;      // "Zeichnung"
constexpr qint64 KZoomMenu = 27462;        // "Zoom"

// The newest manager, set by its constructor and read through ProjectDrawingWindows().
QPointer<TProjectDrawingWindows> GWindows;
} // namespace

TProjectDrawingWindows *ProjectDrawingWindows() { return GWindows.data(); }

// ------------------------------------------------------------------ one window

TF_ProjectDrawing::TF_ProjectDrawing(QWidget *main, TVectPicture *picture, const QString &caption)
    : QMainWindow(main, Qt::Window), FPicture(picture)
{
    setObjectName(QStringLiteral("F_ProjectDrawing"));
    // Closing a window frees it, which is why the manager keeps guarded pointers and not plain
    // ones.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    FConfig = new TDrawWndConfig(this);
    auto *host = new QWidget(this);
    setCentralWidget(host);
    Frame = new TF_DrawWnd(host);
    Frame->EmbedInto(host);
    // The drawing tools of the drawing module, as the frame's tool bar offers them.
    if (TDrawingActions *actions = DrawingActions())
        for (QAction *action : actions->ToolActions())
            Frame->ToolBar->addAction(action);
    // The layer new objects go into.
    Frame->ToolBar->addSeparator();
    Frame->ToolBar->addAction(LayerChoiceAction());
    BuildMenus();
    // The labels dialog of the drawing: the label styles of the drawn parts.
    InstallDrawingLabelsDialog(picture);
    Frame->DrawWindow->SetDrawConfig(FConfig);
    Frame->DrawWindow->SetPicture(picture);
    // Anything but a riser diagram, a null picture included, gets the tip of the storey plan.
    Frame->DrawWindow->setStatusTip(LoadNumberedText(picture && picture->GetKind() == TVectPicture::pkRiserDiagram
                                                         ? KRiserDiagramArea
                                                         : KPlanArea));
    resize(900, 640);
    // The window goes with its drawing.
    if (picture)
        connect(picture, &QObject::destroyed, this, [this] { close(); });
}

void TF_ProjectDrawing::BuildMenus()
{
    const TDM_Actions *actions = DM_Actions();
    TDrawingActions *drawing = DrawingActions();
    // The shared actions follow the focus: here they act on this window's drawing. A name is
    // looked up among the shared actions, then among the drawing module's.
    const auto find = [actions, drawing](const char *name) -> QAction * {
        const QString key = QString::fromLatin1(name);
        if (actions)
            if (QAction *action = actions->Find(key))
                return action;
        return drawing ? drawing->Find(key) : nullptr;
    };
    // An empty string stands for a separator. A name that neither source knows is left out without
    // a message, so a misspelt one shows only as a missing entry.
    const auto fill = [find](QMenu *m, std::initializer_list<const char *> items) {
        for (const char *item : items) {
            if (!*item)
                m->addSeparator();
            else if (QAction *action = find(item))
                m->addAction(action);
        }
    };
    const auto menu = [this, fill](const char *name, const QString &caption, std::initializer_list<const char *> items) {
        QMenu *m = menuBar()->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        fill(m, items);
        return m;
    };
    menu("M_DrawingFile", QStringLiteral("Datei"),
         {"act_FileCopyEMFToClipboard", "act_FileSaveEMF", "act_FileSaveDXF", "", "act_FilePlotFormat",
          "act_FilePlotPrev", "act_FilePlot"});
    menu("M_DrawingEdit", QStringLiteral("Bearbeiten"),
         {"act_EditExUndo", "act_EditExRedo", "", "act_EditExCut", "act_EditExCopy", "act_EditExPaste",
          "act_EditExDelete", "", "act_EditExSelectAll", "", "act_DrawEditObjectProperties", "act_Move", "",
          "act_DrawChangeLayer", "act_DrawGroup", "act_DrawUnGroup", "", "act_DrawMirrorL", "act_DrawMirrorR",
          "act_DrawMirrorT", "act_DrawMirrorB", "", "act_EditBlockCopyNextFlor", "act_EditBlockCopyLeft",
          "act_EditBlockCopyRight"});
    // The menu is kept because it is filled in two steps, with the zoom sub-menu added in between;
    // entries appear in the order they are added.
    QMenu *view = menu("M_DrawingView", QStringLiteral("Ansicht"),
                       {"act_ViewZoomIn", "act_ViewZoomOut", "act_ViewZoomExt", "act_ViewZoomAll",
                        "act_ViewZoomWindow", "act_ViewZoomPrev", "act_ViewZoomDynamic", "act_ViewPan"});
    // The fixed scales, largest first, as the zoom button of the frame offers them.
    QMenu *zoom = view->addMenu(LoadNumberedText(KZoomMenu));
    zoom->setObjectName(QStringLiteral("M_DrawingZoomValues"));
    fill(zoom, {"act_ViewZoom800", "act_ViewZoom600", "act_ViewZoom400", "act_ViewZoom200", "act_ViewZoom150",
                "act_ViewZoom100", "act_ViewZoom75", "act_ViewZoom50", "act_ViewZoom25", "act_ViewZoom10",
                "act_ViewZoom5", "act_ViewZoom1"});
    fill(view, {"act_ViewRepaint", "", "act_ViewMagnifier", "", "act_ViewEditLayers", "act_ViewEditLabels",
                "act_ViewDrawProperties"});
    // The drawing module's tools, the picture sources under "Zeichnung einfügen" and its switches.
    QMenu *draw = menu("M_DrawingDraw", LoadNumberedText(KDrawingMenu),
                       {"act_DrawSelect", "", "act_DrawPoint", "act_DrawLine", "act_DrawTriangle", "act_DrawRect",
                        "act_DrawTrapezium", "act_DrawPolyLine", "act_DrawPolyBezier", "act_DrawArc", "act_DrawArc2",
                        "act_DrawEllipse", "act_DrawText", "act_DrawTab", "act_DrawTextlabel", "act_DrawDimH",
                        "act_DrawDimV", "", "act_DrawSelectorPoint", "act_DrawInsertBlock"});
    // The action itself is not put into the menu. It lends the sub-menu its text, copied once
    // here, and its enabled state.
    if (QAction *insert = find("act_DrawInsertPicture")) {
        QMenu *pictures = draw->addMenu(insert->text());
        pictures->setObjectName(QStringLiteral("M_DrawingInsertPicture"));
        // The sub-menu is there while its parent action is.
        const auto follow = [pictures, insert] { pictures->menuAction()->setEnabled(insert->isEnabled()); };
        // The menu is the context of the connection, so the connection ends with the menu, while
        // the action may be shared and live longer.
        connect(insert, &QAction::changed, pictures, follow);
        // Called once by hand, as the signal reports only later changes.
        follow();
        fill(pictures, {"act_DrawFilePicture", "", "act_DrawCipboardEMFPicture", "act_DrawCipboardWMFPicture",
                        "act_DrawCipboardTIFPicture", "act_DrawCipboardPictureExt", "", "act_DrawPicturesGluer"});
    }
    fill(draw, {"", "act_DrawCrop", "act_DrawCutObject", "act_DrawGlueObject", "", "act_ContinuePipesDraw",
                "act_ContinueWallsDraw", "act_SynchroDataRes"});
}

TF_ProjectDrawing::~TF_ProjectDrawing()
{
    // Cleared only while it is still this window, so that another drawing activated since keeps
    // its place. The frame can still be used here, because child widgets are deleted after this
    // body.
    if (GlobalDrawConfig().GetActiveWindow() == Frame->DrawWindow)
        GlobalDrawConfig().SetActiveWindow(nullptr);
}

TDrawWnd *TF_ProjectDrawing::DrawWindow() const { return Frame->DrawWindow; }

void TF_ProjectDrawing::ShowWhole()
{
    // Needs the window's layout to be settled, since the scale depends on the size of the drawing
    // area; Open takes care of that before calling.
    TVectPicture *picture = Picture();
    if (!picture)
        return;
    bool empty = true;
    // Stops at the first layer that holds something; a drawing without layers counts as empty.
    for (qint32 i = 0; i < picture->LayerCount() && empty; ++i)
        empty = picture->Layer(i)->Count() == 0;
    // An empty drawing has no extents to zoom to, so a fixed area of 2000 by 1400 units around the
    // zero point is shown.
    if (empty)
        Frame->DrawWindow->Tools().ShowRect(TDrawRect{-1000, -700, 1000, 700});
    else
        Frame->DrawWindow->Tools().ZoomToExtents(0.05);
}

void TF_ProjectDrawing::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The active window's drawing is the one the drawing actions work on.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Picture()) {
        // The event also arrives when the window loses activation, and the test above lets only
        // the gain through. The last drawing therefore stays current while the main window or a
        // dialog is in front, and the actions there still have one to work on.
        GlobalDrawConfig().SetActiveWindow(Frame->DrawWindow);
        ListDrawnRuns(Picture());
        if (TDrawingActions *actions = DrawingActions())
            actions->UpdateActions();
    }
}

// ------------------------------------------------------------------ the windows of the project

TProjectDrawingWindows::TProjectDrawingWindows(QWidget *main) : QObject(main), FMain(main)
{
    setObjectName(QStringLiteral("ProjectDrawingWindows"));
    // A later manager takes over the global pointer, so the destructor clears it only when it
    // still points to itself.
    GWindows = this;
    act_DrawingRiserDiagram = new QAction(RiserDiagramCaption(), this);
    act_DrawingRiserDiagram->setObjectName(QStringLiteral("act_DrawingRiserDiagram"));
    act_DrawingRiserDiagram->setStatusTip(LoadNumberedText(KRiserDiagramArea));
    connect(act_DrawingRiserDiagram, &QAction::triggered, this, [this] { OpenRiserDiagram(); });
    act_DrawingStoreyPlan = new QAction(QStringLiteral("Grundriss"), this);
    act_DrawingStoreyPlan->setObjectName(QStringLiteral("act_DrawingStoreyPlan"));
    act_DrawingStoreyPlan->setStatusTip(LoadNumberedText(KPlanArea));
    // The storey is asked for at each click, not when the action is made; with none there,
    // OpenStoreyPlan does nothing.
    connect(act_DrawingStoreyPlan, &QAction::triggered, this, [this] { OpenStoreyPlan(CurrentStorey()); });
}

TProjectDrawingWindows::~TProjectDrawingWindows()
{
    // The windows are children of the main window, not of this object, so they would otherwise
    // stay open without their manager.
    CloseAll();
    if (GWindows == this)
        GWindows = nullptr;
}

QString TProjectDrawingWindows::RiserDiagramCaption() { return QStringLiteral("Strangschema"); }

QString TProjectDrawingWindows::StoreyPlanCaption(const TDatFloor &storey)
{
    // A symbol EG with the description Erdgeschoss gives "Grundriss EG - Erdgeschoss"; a blank
    // description leaves "Grundriss EG" without the dash.
    QString caption = QStringLiteral("Grundriss ") + storey.GetDisplaySymbol();
    const QString description = storey.GetDescription().trimmed();
    if (!description.isEmpty())
        caption += QStringLiteral(" - ") + description;
    return caption;
}

TDatFloor *TProjectDrawingWindows::CurrentStorey() { return TDM_ProjectDrawings::CurrentStorey(); }

TF_ProjectDrawing *TProjectDrawingWindows::OpenRiserDiagram()
{
    TDM_ProjectDrawings *drawings = DM_ProjectDrawings();
    return drawings ? Open(drawings->RiserDiagram(), RiserDiagramCaption()) : nullptr;
}

TF_ProjectDrawing *TProjectDrawingWindows::OpenStoreyPlan(TDatFloor *storey)
{
    // Tested before the call below, which dereferences the storey for its caption.
    if (!storey)
        return nullptr;
    return Open(TDM_ProjectDrawings::StoreyPlan(storey), StoreyPlanCaption(*storey));
}

TF_ProjectDrawing *TProjectDrawingWindows::Open(TVectPicture *picture, const QString &caption)
{
    if (!picture)
        return nullptr;
    // Drawings are compared by address, so a second request for the same one leads to its open
    // window.
    for (TF_ProjectDrawing *window : Windows())
        if (window->Picture() == picture) {
            // The caption is set again, so a storey renamed since the window was opened shows its
            // new name.
            window->setWindowTitle(caption);
            // Brings a minimised window back; raise alone would not.
            window->showNormal();
            window->raise();
            window->activateWindow();
            window->DrawWindow()->setFocus();
            return window;
        }
    auto *window = new TF_ProjectDrawing(FMain, picture, caption);
    FWindows.append(window);
    // By the time this signal comes, guarded pointers to the window are already null, so removing
    // the null entries removes exactly the windows that are gone.
    connect(window, &QObject::destroyed, this, [this] {
        FWindows.removeAll(nullptr);
        emit WindowsChanged();
    });
    if (FMain) {
        const QRect area = FMain->geometry();
        // The new window is already in the list, so the first gets step 0 and stands at 40, 80
        // from the main window's corner; the third gets 48 and stands at 88, 128.
        const int step = 24 * int(FWindows.size() - 1);
        window->move(area.topLeft() + QPoint(40 + step, 80 + step));
    }
    window->show();
    // A new window shows the whole drawing (an empty one around its zero point).
    if (QLayout *layout = window->layout())
        layout->activate();
    // Both layouts are carried out now, the outer one first, because ShowWhole needs the final
    // size of the drawing area and would otherwise run before the pending layout events.
    if (QLayout *layout = window->Frame->layout())
        layout->activate();
    window->ShowWhole();
    window->raise();
    window->activateWindow();
    window->DrawWindow()->setFocus();
    // Set here directly, since the activation event may come later, or not at all when the window
    // system refuses the activation.
    GlobalDrawConfig().SetActiveWindow(window->DrawWindow());
    ListDrawnRuns(window->Picture());
    if (TDrawingActions *actions = DrawingActions())
        actions->UpdateActions();
    emit WindowsChanged();
    return window;
}

QList<TF_ProjectDrawing *> TProjectDrawingWindows::Windows() const
{
    // Leaves out windows that are deleted or have lost their drawing. The result is a copy holding
    // plain pointers, good only until one of the windows is closed.
    QList<TF_ProjectDrawing *> windows;
    for (const QPointer<TF_ProjectDrawing> &window : FWindows)
        if (window && window->Picture())
            windows.append(window.data());
    return windows;
}

TF_ProjectDrawing *TProjectDrawingWindows::ActiveWindow() const
{
    // When the main window or a dialog is in front, the first pass finds nothing and the second
    // falls back on the window set in GlobalDrawConfig.
    const QWidget *active = QApplication::activeWindow();
    for (TF_ProjectDrawing *window : Windows())
        if (window == active)
            return window;
    // The last drawing window that had the focus.
    for (TF_ProjectDrawing *window : Windows())
        if (GlobalDrawConfig().GetActiveWindow() == window->DrawWindow())
            return window;
    return nullptr;
}

void TProjectDrawingWindows::CloseAll()
{
    // Closed and freed at once: their drawings may go right after.
    const QList<QPointer<TF_ProjectDrawing>> windows = FWindows;
    // Emptied before the deletions: the destroyed handlers run inside each delete and change
    // FWindows, while the loop walks a copy they do not touch. They also emit WindowsChanged for
    // each window, before the final one below.
    FWindows.clear();
    for (const QPointer<TF_ProjectDrawing> &window : windows)
        delete window.data();
    // Asks the copy, because FWindows is empty by now in any case.
    if (!windows.isEmpty())
        emit WindowsChanged();
}

void TProjectDrawingWindows::Tile(Qt::Orientation orientation)
{
    const QList<TF_ProjectDrawing *> windows = Windows();
    if (windows.isEmpty() || !FMain)
        return;
    // The available area leaves out task bars and the like; without a screen the main window's own
    // area serves.
    const QRect area = FMain->screen() ? FMain->screen()->availableGeometry() : FMain->geometry();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        TF_ProjectDrawing *window = windows[i];
        // A minimised or maximised window must return to its normal state first, so that the
        // geometry set below takes effect.
        window->showNormal();
        // The offset is multiplied before it is divided, so rounding does not add up from window
        // to window. Three windows across 1000 pixels start at 0, 333 and 666, each 333 wide.
        // Horizontal puts them side by side, vertical one below the other.
        const QRect cell = orientation == Qt::Horizontal
                               ? QRect(area.left() + area.width() * i / n, area.top(), area.width() / n, area.height())
                               : QRect(area.left(), area.top() + area.height() * i / n, area.width(), area.height() / n);
        window->setGeometry(cell);
    }
}

void TProjectDrawingWindows::Cascade()
{
    const QList<TF_ProjectDrawing *> windows = Windows();
    if (windows.isEmpty() || !FMain)
        return;
    const QRect area = FMain->screen() ? FMain->screen()->availableGeometry() : FMain->geometry();
    // On an area of 1920 by 1080 each window becomes 1280 by 720.
    const QSize size(area.width() * 2 / 3, area.height() * 2 / 3);
    for (int i = 0; i < windows.size(); ++i) {
        windows[i]->showNormal();
        // Each window is shifted 30 pixels right and down from the one before, so the third starts
        // 60 pixels in, and the upper and left edges of those beneath stay in reach.
        windows[i]->setGeometry(QRect(area.topLeft() + QPoint(30 * i, 30 * i), size));
        // Raised in list order, so the stacking follows the offsets and the last window ends on
        // top.
        windows[i]->raise();
    }
}
