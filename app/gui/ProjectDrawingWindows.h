#pragma once
// The project's drawings in windows of their own: the riser diagram and the plan of a storey, each
// in a window of the main window holding the drawing frame (rulers, scroll bars, zoom button) with
// the drawing tools on its tool bar and the shared drawing actions in its menus. Opening a drawing that is open brings its window forward. A
// window goes with its drawing: closing, opening or making a project, deleting a storey. The
// windows are the main window's child windows, which the window menu's actions tile, cascade,
// minimise, restore and close.
#include "graph/document/VectPicture.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class TDatFloor;
class TDrawWnd;
class TDrawWndConfig;
class TF_DrawWnd;

class TF_ProjectDrawing : public QMainWindow {
    Q_OBJECT
public:
    TF_ProjectDrawing(QWidget *main, TVectPicture *picture, const QString &caption);
    ~TF_ProjectDrawing() override;

    TVectPicture *Picture() const { return FPicture.data(); }
    TF_DrawWnd *Frame = nullptr;
    TDrawWnd *DrawWindow() const;
    // The whole drawing in view; an empty drawing around its zero point.
    void ShowWhole();

protected:
    void changeEvent(QEvent *event) override;

private:
    // "Datei" (metafile, DXF, plotting), "Bearbeiten" (undo, clipboard, object properties, move,
    // layers, groups, mirrors, storey copies) and "Ansicht" (zoom, the fixed scales, magnifier,
    // layers, labels, properties) over the shared actions; "Zeichnung" with the drawing module's tools, the picture
    // sources (file, clipboard, sheet gluer) and its drawing switches.
    void BuildMenus();
    QPointer<TVectPicture> FPicture;
    TDrawWndConfig *FConfig = nullptr;
};

class TProjectDrawingWindows : public QObject {
    Q_OBJECT
public:
    explicit TProjectDrawingWindows(QWidget *main);
    ~TProjectDrawingWindows() override;

    // The riser diagram's window, opened or brought forward.
    TF_ProjectDrawing *OpenRiserDiagram();
    // The plan of a storey in its window; none without a storey.
    TF_ProjectDrawing *OpenStoreyPlan(TDatFloor *storey);
    // The storey the plan command opens: the storey of the rooms tree's current item, else the
    // first storey; none in a project without storeys.
    static TDatFloor *CurrentStorey();
    // "Strangschema"; "Grundriss", the storey's symbol and description.
    static QString RiserDiagramCaption();
    static QString StoreyPlanCaption(const TDatFloor &storey);

    QList<TF_ProjectDrawing *> Windows() const;
    TF_ProjectDrawing *ActiveWindow() const;
    void CloseAll();
    // Side by side in columns over the main window's area; cascaded down from its top left.
    void Tile(Qt::Orientation orientation = Qt::Horizontal);
    void Cascade();

signals:
    // A window was opened or closed.
    void WindowsChanged();

public:
    // The main window's commands: the riser diagram and the current storey's plan.
    QAction *act_DrawingRiserDiagram = nullptr;
    QAction *act_DrawingStoreyPlan = nullptr;

private:
    TF_ProjectDrawing *Open(TVectPicture *picture, const QString &caption);
    QPointer<QWidget> FMain;
    QList<QPointer<TF_ProjectDrawing>> FWindows;
};

// The windows of the main window of the run; none before it is made or after it is gone.
TProjectDrawingWindows *ProjectDrawingWindows();
