#pragma once
// The drawing editor's actions, held by the drawing module in its ActionList: the tools that draw
// objects of each class (with drop-downs of filled and unfilled variants), the selector, crop, cut,
// glue and divide tools, block insertion, the picture sources (file, clipboard, sheet gluer), the
// properties of the current object, the move command, the synchronisation switches and the
// magnifier; and the operations through which other modules show a drawing object, start a drawing
// command, edit the layers of a drawing, fill text objects from a record and edit placed pictures.
//
// The editor's state is GlobalDrawConfig(): its active window (TDrawConfigClient) answers for its
// drawing and read-only state. UpdateActions() recomputes the enabled and checked states; the
// application's dispatcher calls it while idle.
//
// The picture windows (picture manager, sheet gluer, correction window) and the window-level
// dialogs are reached through hooks; a hook not installed keeps the picture as it is.
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QImage;
class TCustomQXDBRecord;
class TCustomLayer;
class TDM_Graph;
class TGraphObject;
class TLookUpAction;
class TPictureObject;
class TSubLookUp;
class TVectPicture;

// What the actions ask of the active drawing window (GlobalDrawConfig's active TDrawConfigClient,
// which the drawing windows also make this): its drawing and whether it may be edited; showing a
// drawing, bringing an object into view, taking the focus and repainting.
class TActionDrawWindow {
public:
    virtual ~TActionDrawWindow();
    virtual TVectPicture *WindowPicture() const = 0;
    virtual bool WindowReadOnly() const = 0;
    virtual void ShowWindowPicture(TVectPicture *picture) = 0;
    virtual void ShowObjectInWindow(TGraphObject *object) = 0;
    virtual void FocusWindow() = 0;
    virtual void RepaintWindow() = 0;
};
// The window as the actions see it; none for a window that is no drawing window.
class TDrawConfigClient;
TActionDrawWindow *ActionWindow(TDrawConfigClient *window);

// The windows that edit a placed picture and the picture sources that need a window. Each gets the
// picture to work on and answers true on OK. None installed: nothing runs, the picture stays.
struct TPictureEditHooks {
    // The picture manager (align, scale, crop).
    std::function<bool(TPictureObject &picture)> PreparePicture;
    // The sheet gluer over one picture.
    std::function<bool(TPictureObject &picture)> GluePicture;
    // The correction window (raster pictures only).
    std::function<bool(TPictureObject &picture)> CorrectPicture;
    // Runs the commands of the first correction program on the picture's raster; false when the
    // correction-program catalogue holds no program.
    std::function<bool(TPictureObject &picture)> RunFirstCorrectionProgram;
    // A picture put together from scanned sheets; false when cancelled.
    std::function<bool(TPictureObject &picture)> GlueSheets;
    // The picture's open-file dialog and loading; false when cancelled or nothing was loaded.
    std::function<bool(TPictureObject &picture)> LoadFromFile;
    // The clipboard offers a metafile (WMF and EMF alike) or a bitmap.
    std::function<bool()> ClipboardHasMetafile;
    std::function<bool()> ClipboardHasBitmap;
    // Fills the picture from the clipboard (kinds as TPictureObject::PasteFromClipboard).
    std::function<bool(TPictureObject &picture, int kind)> PasteFromClipboard;
    // The command window docked in the module's host control; the magnifier shown or closed.
    std::function<void(qint32 command, const QString &caption)> ShowCommandWindow;
    std::function<bool()> MagnifierOpen;
    std::function<void(bool open)> ShowMagnifier;
    // The layers dialog over a drawing (mode as EditPictureLayers); answers the chosen layer.
    std::function<TCustomLayer *(TVectPicture &picture, TCustomLayer *start, qint32 mode)> LayersDialog;
    std::function<void(TCustomLayer &layer)> LayerDialog;
};
TPictureEditHooks &PictureEditHooks();

class TDrawingActions : public QObject {
    Q_OBJECT
public:
    // The drawing module makes its actions (DrawingActions() answers them while they live).
    explicit TDrawingActions(TDM_Graph *module);
    ~TDrawingActions() override;

    // The holder of the actions (the actions are its children, found by name).
    QObject *ActionList = nullptr;
    QAction *Find(const QString &name) const;

    // ---- the actions
    QAction *act_DrawSelect = nullptr;
    QAction *act_DrawPoint = nullptr, *act_DrawLine = nullptr, *act_DrawTextlabel = nullptr,
            *act_DrawDimH = nullptr, *act_DrawDimV = nullptr;
    TLookUpAction *act_DrawTriangle = nullptr, *act_DrawRect = nullptr, *act_DrawTrapezium = nullptr,
                  *act_DrawPolyLine = nullptr, *act_DrawPolyBezier = nullptr, *act_DrawArc = nullptr,
                  *act_DrawArc2 = nullptr, *act_DrawEllipse = nullptr, *act_DrawText = nullptr,
                  *act_DrawTab = nullptr, *act_DrawInsertBlock = nullptr, *act_DrawSelectorPoint = nullptr;
    QAction *act_DrawCrop = nullptr, *act_DrawCutObject = nullptr, *act_DrawGlueObject = nullptr,
            *act_DrawDivideObject = nullptr, *act_DivideObject = nullptr;
    QAction *act_DrawFilePicture = nullptr, *act_DrawCipboardWMFPicture = nullptr,
            *act_DrawCipboardEMFPicture = nullptr, *act_DrawCipboardTIFPicture = nullptr,
            *act_DrawCipboardPictureExt = nullptr, *act_DrawPicturesGluer = nullptr,
            *act_DrawInsertPicture = nullptr;
    QAction *act_DrawEditObjectProperties = nullptr, *act_Move = nullptr;
    QAction *act_SynchroDataRes = nullptr, *act_ContinuePipesDraw = nullptr, *act_ContinueWallsDraw = nullptr;
    QAction *act_GraphicsDrawMode = nullptr, *act_ViewMagnifier = nullptr;
    // The drop-down variants of the class tools (sub-look-ups of LUp_Classes).
    TSubLookUp *SLUp_Traingle = nullptr, *SLUp_Rectangle = nullptr, *SLUp_Trapezium = nullptr,
               *SLUp_PolyLine = nullptr, *SLUp_PolyBezier = nullptr, *SLUp_Arc = nullptr, *SLUp_Arc2 = nullptr,
               *SLUp_Elipse = nullptr, *SLUp_Text = nullptr;
    // The drawing tool actions (class tools, selector, block, crop, cut, glue, pictures).
    const std::vector<QAction *> &ToolActions() const { return FToolActions; }

    // Enabled and checked states from the editor's state and the clipboard.
    void UpdateActions();

    // ---- operations for other modules
    // The active drawing window exists, may be edited, and the module's editing switch is on.
    bool CanDraw() const;
    // CanDraw and the active window shows a floor plan (kind 1 or 4).
    bool CanEditActivePlan() const;
    // The editor's current object: the single selected object of the active window's drawing.
    TGraphObject *CurrentObject() const;
    // Shows an object: its layer made visible, its drawing in the main window, scrolled into view,
    // marked as found; then its synchronisation partner. Nothing while SuppressShowObject is on or
    // when the object lies on no drawing.
    void ShowObject(TGraphObject *object, qint32 mode);
    void ShowSynchroPartner(TGraphObject *object, qint32 mode);
    // ShowObject, and when its drawing has no selection the object is selected.
    void ShowRowObject(TGraphObject *object);
    // Tool mode 25 with the command number stored; the command window shows it.
    void StartCommand(qint32 command, const QString &caption, const QImage &glyph);
    // The layers dialog of a drawing; the chosen layer (the start layer on Cancel).
    TCustomLayer *EditPictureLayers(TVectPicture &picture, const QString &layerName, qint32 mode);
    void EditSingleLayer(TCustomLayer &layer);
    // Each field's display text into the text object whose id is the field's "Tag" (hidden when
    // the field is); with groups the enclosing groups follow the visibility.
    void FillTextObjects(TCustomQXDBRecord &record, TVectPicture &picture, bool withGroups);
    // The picture windows on a copy at 0, 0; on OK the result goes back at the old position.
    bool PreparePicture(TPictureObject &picture);
    bool GluePicture(TPictureObject &picture);
    bool CorrectPicture(TPictureObject &picture);
    // Repaints every diagram and plan window.
    void RedrawPipeViews();
    // Every selected polygon of the drawing is split by the first selected dividing polyline;
    // answers the number of polygons split.
    int DivideSelected(TVectPicture &picture);

private:
    QAction *AddAction(const char *name, const char *category, const QString &caption);
    TLookUpAction *AddClassTool(const char *name, const QString &caption, qint32 defaultCode, TSubLookUp *variants);
    TSubLookUp *AddVariants(const char *name, std::initializer_list<qint32> codes);
    void RunTool(QAction *action, quint8 mode, qint32 newObjectKind);
    void GraphicsDrawMode();
    void PrepareTool(QAction *action);
    // The picture sources: 0 file, 1 EMF, 2 WMF, 3 TIF, 4 clipboard with preparation, 5 gluer.
    void InsertPictureFrom(QAction *action, int source);
    bool EditCopy(TPictureObject &picture, const std::function<bool(TPictureObject &)> &hook, bool needsRaster);
    TVectPicture *ActivePicture() const;
    bool FieldOn(const char *name) const;
    void SetField(const char *name, bool on);

    TDM_Graph *FModule;
    std::vector<QAction *> FToolActions;
    // The tool action chosen last: shown checked while its tool runs.
    QAction *FCurrentTool = nullptr;
};

// The drawing module's actions while they live; none before the module is made.
TDrawingActions *DrawingActions();
