#pragma once
// The drawing editor's settings. TGlobalDrawConfig is the one editor-wide object (GlobalDrawConfig())
// holding every drawing constant that is not stored with a drawing (colours of marks, pick
// distances, label and dimension distances, undo depth, timer intervals) and the state of the
// current drawing tool; the values the painting code reads as well (grey levels, timer intervals,
// colours of a drawing's internal layers) live in the drawing context and are read through here.
// The values and tool state that the drawing objects and the drawing read it for are those of its
// base TEditorSettings (graph/objects/EditorSettings), which graph's registration installs.
// TDrawWndConfig holds the settings of drawing windows (zoom, grid, snap, rulers), shared by the
// windows attached to it.
//
// Colours are 0x00BBGGRR. Tests change tool state through TDrawToolStateScope, which restores the
// whole state (and frees nothing) on every exit.
#include "graph/document/DrawingKeyboard.h"
#include "graph/objects/EditorSettings.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <bitset>
#include <functional>
#include <initializer_list>
#include <vector>

class TGraphObject;

// A drawing window as its shared settings see it (the windows implement it).
class TDrawConfigClient {
public:
    virtual ~TDrawConfigClient();
    // Drawing units per pixel.
    virtual double GetWindowScale() const = 0;
    virtual void SetWindowScale(double scale) = 0;
    // A setting changed: the window fires OnDrawParamsChange and repaints.
    virtual void DrawParamsChanged() = 0;
    // The settings are gone: the window uses the defaults and repaints.
    virtual void DrawConfigGone() = 0;
    // What the editor's window roles ask: shown, its size in pixels, the kind of its picture
    // (kind 3 has a role of its own) and whether the picture shows labels only.
    virtual bool IsWindowVisible() const { return false; }
    virtual QSize WindowSize() const { return {}; }
    virtual qint32 WindowPictureKind() const { return 0; }
    virtual bool WindowLabelsOnly() const { return false; }
};

class TGlobalDrawConfig : public QObject, public TEditorSettings {
    Q_OBJECT
    Q_PROPERTY(qint32 DefRipPaintMode READ GetDefRipPaintMode WRITE SetDefRipPaintMode)
    Q_PROPERTY(qint32 DefColorMode READ GetDefColorMode WRITE SetDefColorMode)
    Q_PROPERTY(quint8 SelMode READ GetSelMode WRITE SetSelMode)
    Q_PROPERTY(qint32 NewObjectTyp READ GetNewObjectTyp WRITE SetNewObjectTyp)
    Q_PROPERTY(bool CropSelMode READ GetCropSelMode WRITE SetCropSelMode)
    Q_PROPERTY(qint32 MinScreenTextHeigh READ GetMinScreenTextHeigh WRITE SetMinScreenTextHeigh)
    Q_PROPERTY(qint32 MinScreenTextHeigh_cm READ GetMinScreenTextHeigh_cm WRITE SetMinScreenTextHeigh_cm)
    Q_PROPERTY(qint32 MinConnScale READ GetMinConnScale WRITE SetMinConnScale)
    Q_PROPERTY(qint32 MinSimpleScale READ GetMinSimpleScale WRITE SetMinSimpleScale)
    Q_PROPERTY(qint32 ConSize READ GetConSize WRITE SetConSize)
    Q_PROPERTY(qint32 SelectorSize READ GetSelectorSize WRITE SetSelectorSize)
    Q_PROPERTY(qint32 MinLabelLen READ GetMinLabelLen WRITE SetMinLabelLen)
    Q_PROPERTY(qint32 LabelMargin READ GetLabelMargin WRITE SetLabelMargin)
    Q_PROPERTY(qint32 DimOver READ GetDimOver WRITE SetDimOver)
    Q_PROPERTY(qint32 DimLineDist READ GetDimLineDist WRITE SetDimLineDist)
    Q_PROPERTY(qint32 DimTextDist READ GetDimTextDist WRITE SetDimTextDist)
    Q_PROPERTY(qint32 DrawDelay READ GetDrawDelay WRITE SetDrawDelay)
    Q_PROPERTY(qint32 PanTimerInterval READ GetPanTimerInterval WRITE SetPanTimerInterval)
    Q_PROPERTY(qint32 IgnoreDistance READ GetIgnoreDistance WRITE SetIgnoreDistance)
    Q_PROPERTY(qint32 MaxUndoLimit READ GetMaxUndoLimit WRITE SetMaxUndoLimit)
    Q_PROPERTY(qint32 StartInvalidateNo READ GetStartInvalidateNo WRITE SetStartInvalidateNo)
    Q_PROPERTY(qint32 SelectorColor READ GetSelectorColor WRITE SetSelectorColor)
    Q_PROPERTY(qint32 ConnectorPenColor READ GetConnectorPenColor WRITE SetConnectorPenColor)
    Q_PROPERTY(qint32 ConnectorBrushColor READ GetConnectorBrushColor WRITE SetConnectorBrushColor)
    Q_PROPERTY(qint32 FoundObjectColor READ GetFoundObjectColor WRITE SetFoundObjectColor)
    Q_PROPERTY(qint32 FoundSelObjectColor READ GetFoundSelObjectColor WRITE SetFoundSelObjectColor)
    Q_PROPERTY(qint32 SelectedObjectColor READ GetSelectedObjectColor WRITE SetSelectedObjectColor)
    Q_PROPERTY(qint32 GroupFrameColor READ GetGroupFrameColor WRITE SetGroupFrameColor)
    Q_PROPERTY(qint32 MovingObjectColor READ GetMovingObjectColor WRITE SetMovingObjectColor)
    Q_PROPERTY(qint32 MovingObjectLineWidth READ GetMovingObjectLineWidth WRITE SetMovingObjectLineWidth)
    Q_PROPERTY(bool GLShowFoundObject READ GetGLShowFoundObject WRITE SetGLShowFoundObject)
    Q_PROPERTY(qint32 LightGrayColor READ GetLightGrayColor)
    Q_PROPERTY(qint32 ThreadCursorColor READ GetThreadCursorColor WRITE SetThreadCursorColor)
    Q_PROPERTY(qint32 FrameColor READ GetFrameColor WRITE SetFrameColor)
    Q_PROPERTY(qint32 BCaxisColor READ GetBCaxisColor WRITE SetBCaxisColor)
    Q_PROPERTY(qint32 GridColor READ GetGridColor WRITE SetGridColor)
    Q_PROPERTY(qint32 DefMonoColor READ GetDefMonoColor WRITE SetDefMonoColor)
    Q_PROPERTY(QString ForDefMonoColor READ GetForDefMonoColor WRITE SetForDefMonoColor)
    Q_PROPERTY(bool ThreadCursor READ GetThreadCursor WRITE SetThreadCursor)
    Q_PROPERTY(bool DrawInsertingObject READ GetDrawInsertingObject WRITE SetDrawInsertingObject)
    Q_PROPERTY(quint8 LightGrayLevel READ GetLightGrayLevel)
    Q_PROPERTY(quint8 D_LightGrayLevel READ GetD_LightGrayLevel WRITE SetD_LightGrayLevel)
    Q_PROPERTY(quint8 InactiveLevel READ GetInactiveLevel)
    Q_PROPERTY(quint8 D_InactiveLevel READ GetD_InactiveLevel WRITE SetD_InactiveLevel)
    Q_PROPERTY(qint32 MovingObjectPenStyle READ GetMovingObjectPenStyle WRITE SetMovingObjectPenStyle)
    Q_PROPERTY(bool SelInWindow READ GetSelInWindow WRITE SetSelInWindow)
    Q_PROPERTY(bool ConnSupport READ GetConnSupport WRITE SetConnSupport)
    Q_PROPERTY(bool Orto READ GetOrto WRITE SetOrto)
    Q_PROPERTY(bool MouseWheelScroll READ GetMouseWheelScroll WRITE SetMouseWheelScroll)
    Q_PROPERTY(qint32 MaxSelectDist READ GetMaxSelectDist WRITE SetMaxSelectDist)
    Q_PROPERTY(qint32 MaxGluDist READ GetMaxGluDist WRITE SetMaxGluDist)
    Q_PROPERTY(qint32 DefaultAutoConnectDist READ GetDefaultAutoConnectDist WRITE SetDefaultAutoConnectDist)
    Q_PROPERTY(double SelectorScale READ GetSelectorScale WRITE SetSelectorScale)
    Q_PROPERTY(double AutoConnectEndDistCor READ GetAutoConnectEndDistCor WRITE SetAutoConnectEndDistCor)
public:
    TGlobalDrawConfig();
    ~TGlobalDrawConfig() override;

    qint32 GetDefRipPaintMode() const { return FDefRipPaintMode; }
    void SetDefRipPaintMode(qint32 value) { FDefRipPaintMode = value; }
    qint32 GetDefColorMode() const { return FDefColorMode; }
    void SetDefColorMode(qint32 value) { FDefColorMode = value; }
    quint8 GetSelMode() const override;
    // Frees the object parked for the previous tool, clears the pending state and the highlighted
    // object, stores the mode, finishes the object being drawn and tells OnToolChange.
    void SetSelMode(quint8 value);
    qint32 GetNewObjectTyp() const { return FNewObjectTyp; }
    void SetNewObjectTyp(qint32 value) { FNewObjectTyp = value; }
    bool GetCropSelMode() const { return FCropSelMode; }
    void SetCropSelMode(bool value) { FCropSelMode = value; }
    qint32 GetMinScreenTextHeigh_cm() const;
    void SetMinScreenTextHeigh_cm(qint32 value);
    qint32 GetMinConnScale() const { return FMinConnScale; }
    void SetMinConnScale(qint32 value) { FMinConnScale = value; }
    qint32 GetMinSimpleScale() const { return FMinSimpleScale; }
    void SetMinSimpleScale(qint32 value) { FMinSimpleScale = value; }
    qint32 GetConSize() const;
    void SetConSize(qint32 value);
    qint32 GetMinLabelLen() const { return FMinLabelLen; }
    void SetMinLabelLen(qint32 value) { FMinLabelLen = value; }
    qint32 GetLabelMargin() const { return FLabelMargin; }
    void SetLabelMargin(qint32 value) { FLabelMargin = value; }
    qint32 GetDimOver() const { return FDimOver; }
    void SetDimOver(qint32 value) { FDimOver = value; }
    qint32 GetDimLineDist() const { return FDimLineDist; }
    void SetDimLineDist(qint32 value) { FDimLineDist = value; }
    qint32 GetDimTextDist() const { return FDimTextDist; }
    void SetDimTextDist(qint32 value) { FDimTextDist = value; }
    qint32 GetDrawDelay() const;
    void SetDrawDelay(qint32 value);
    qint32 GetPanTimerInterval() const;
    void SetPanTimerInterval(qint32 value);
    qint32 GetIgnoreDistance() const { return FIgnoreDistance; }
    void SetIgnoreDistance(qint32 value) { FIgnoreDistance = value; }
    qint32 GetSelectorColor() const;
    void SetSelectorColor(qint32 value);
    qint32 GetConnectorPenColor() const;
    void SetConnectorPenColor(qint32 value);
    qint32 GetConnectorBrushColor() const;
    void SetConnectorBrushColor(qint32 value);
    qint32 GetGroupFrameColor() const;
    void SetGroupFrameColor(qint32 value);
    bool GetGLShowFoundObject() const { return FGLShowFoundObject; }
    void SetGLShowFoundObject(bool value) { FGLShowFoundObject = value; }
    qint32 GetLightGrayColor() const;
    qint32 GetThreadCursorColor() const { return FThreadCursorColor; }
    void SetThreadCursorColor(qint32 value) { FThreadCursorColor = value; }
    qint32 GetFrameColor() const { return FFrameColor; }
    void SetFrameColor(qint32 value) { FFrameColor = value; }
    qint32 GetBCaxisColor() const { return FBCaxisColor; }
    void SetBCaxisColor(qint32 value) { FBCaxisColor = value; }
    qint32 GetGridColor() const { return FGridColor; }
    void SetGridColor(qint32 value) { FGridColor = value; }
    qint32 GetDefMonoColor() const;
    void SetDefMonoColor(qint32 value);
    QString GetForDefMonoColor() const { return FForDefMonoColor; }
    void SetForDefMonoColor(const QString &value) { FForDefMonoColor = value; }
    bool GetThreadCursor() const;
    void SetThreadCursor(bool value);
    bool GetDrawInsertingObject() const { return FDrawInsertingObject; }
    void SetDrawInsertingObject(bool value) { FDrawInsertingObject = value; }
    quint8 GetLightGrayLevel() const;
    quint8 GetD_LightGrayLevel() const;
    void SetD_LightGrayLevel(quint8 value);
    quint8 GetInactiveLevel() const;
    quint8 GetD_InactiveLevel() const;
    void SetD_InactiveLevel(quint8 value);
    bool GetSelInWindow() const { return FSelInWindow; }
    void SetSelInWindow(bool value) { FSelInWindow = value; }
    bool GetConnSupport() const;
    void SetConnSupport(bool value);
    bool GetOrto() const { return FOrto; }
    void SetOrto(bool value) { FOrto = value; }
    bool GetMouseWheelScroll() const { return FMouseWheelScroll; }
    void SetMouseWheelScroll(bool value) { FMouseWheelScroll = value; }
    qint32 GetMaxSelectDist() const { return FMaxSelectDist; }
    void SetMaxSelectDist(qint32 value) { FMaxSelectDist = value; }
    qint32 GetMaxGluDist() const { return FMaxGluDist; }
    void SetMaxGluDist(qint32 value) { FMaxGluDist = value; }
    qint32 GetDefaultAutoConnectDist() const { return FDefaultAutoConnectDist; }
    void SetDefaultAutoConnectDist(qint32 value) { FDefaultAutoConnectDist = value; }
    double GetAutoConnectEndDistCor() const { return FAutoConnectEndDistCor; }
    void SetAutoConnectEndDistCor(double value) { FAutoConnectEndDistCor = value; }
    // ---- drawing windows (not owned; a window removes itself when it goes)
    enum TWindowRole { wrActive, wrKind3, wrPlain, wrPlainKind3, wrLabelsOnly, wrLabelsOnlyKind3, wrCount };
    const std::vector<TDrawConfigClient *> &DataDrawWindows() const { return FDataWindows; }
    const std::vector<TDrawConfigClient *> &ResDrawWindows() const { return FResWindows; }
    void AddDrawWindow(TDrawConfigClient *window, bool results);
    // Takes the window off both lists and out of every role.
    void RemoveDrawWindow(TDrawConfigClient *window);
    TDrawConfigClient *GetWindowInRole(TWindowRole role) const { return FRoles[role]; }
    TDrawConfigClient *GetActiveWindow() const { return FRoles[wrActive]; }
    TDrawView *ActiveDrawView() const override;
    // None clears every role the old active window held; a window becomes the active one, the
    // kind-3 one when its picture is of kind 3, and the one of its picture's sort.
    void SetActiveWindow(TDrawConfigClient *window);
    // A window of the list other than the given one: the active one when listed, the first when
    // none is given, the first visible one larger than 1 x 1, the first visible, the last other.
    TDrawConfigClient *FindDataWindow(TDrawConfigClient *except) const;
    TDrawConfigClient *FindResultWindow(TDrawConfigClient *except) const;

    // ---- tool state
    // The object parked for the current tool (deleted when the tool changes; not owned otherwise).
    TGraphObject *GetToolObject() const { return FToolObject; }
    void SetToolObject(TGraphObject *object) { FToolObject = object; }
    // The object being drawn by several clicks and its flags.
    TGraphObject *GetDrawingObject() const override { return FDrawingObject; }
    void SetDrawingObject(TGraphObject *object) { FDrawingObject = object; }
    bool DrawingPlaced = false;
    // Where the object being inserted was last put by the mouse.
    QPoint LastInsertPoint;
    bool NextVertexPending = false;
    bool VertexFixedByClick = false;
    bool DrawingHidden = false;
    // The object being inserted (it follows the cursor until a click places a copy) and its
    // attached second object. Setting one frees the previous one, marks the new one with option
    // 0x4000 and parks it; with the drop flag the other object is freed too.
    TGraphObject *GetInsertingObject() const { return FInsertingObject; }
    TGraphObject *GetInsertingAttachedObject() const { return FAttachedObject; }
    void SetInsertingObject(TGraphObject *object, bool dropAttached = true);
    void SetInsertingAttachedObject(TGraphObject *object, bool dropMain = false);
    // Moves the object out of sight to (-64000, -64000) and clears the pending state.
    void ParkInsertingObject(TGraphObject *object, bool selected);
    // Back to the select tool: Orto as before the last press, mode 42, no object being inserted,
    // no pending state, cursor kind 7 (crop) or 6 (select), every class pickable.
    void ResetDrawTool();
    // The select tool as crop-frame tool (or not).
    void ResetCropTool(bool crop);
    // Linking tool: mode 48, cursor kind 13, the remembered link source forgotten (its drawing
    // clears its selection), nothing pickable.
    void StartLinkTool();
    TGraphObject *GetLinkSource() const { return FLinkSource; }
    void SetLinkSource(TGraphObject *object) { FLinkSource = object; }
    // Orto as it was at the last mouse press (ResetDrawTool restores it).
    void SaveOrtoAtPress() { FOrtoAtPress = FOrto; }
    // The cursor number the drawing windows show for the current tool.
    qint32 GetCursorKind() const { return FCursorKind; }
    void SetCursorKind(qint32 kind) { FCursorKind = kind; }
    // The classes the current tool may pick or connect to; 255 in the set stands for every class.
    bool CanPickClass(qint32 classCode) const override;
    void SetPickSet(std::initializer_list<quint8> codes);
    void SetPickSet(const std::bitset<256> &codes) { FPickSet = codes; }
    // The highlighted object (a connection target); the old one repaints itself.
    TGraphObject *GetHighlightedObject() const { return FHighlightedObject; }
    void SetHighlightedObject(TGraphObject *object);
    // The object the last connection search found.
    TGraphObject *GetFoundObject() const { return FFoundObject; }
    void SetFoundObject(TGraphObject *object) { FFoundObject = object; }
    // The object under the right mouse button and the drawing point of the press (the context menu's).
    TGraphObject *GetMenuObject() const { return FMenuObject; }
    QPoint GetMenuPoint() const { return FMenuPoint; }
    void SetMenuObject(TGraphObject *object, const QPoint &point)
    {
        FMenuObject = object;
        FMenuPoint = point;
    }
    // The current connect distance (6 at start; set by ConnSupport).
    qint32 GetConnectDistance() const { return FConnectDistance; }
    // The connect distance while ConnSupport reads true and the right Alt key is up, else 1.
    qint32 GetSnapConnectDistance() const override;
    // The pending state of a tool (a click awaited) and its clearing.
    bool PendingTool = false;
    void ClearPending() { PendingTool = false; }
    // Ends the object being drawn (not in the temporary modes 43, 45, 46): a polyline drops its
    // rubber vertex unless a click fixed it and stays selected; a polyline of fewer than two
    // distinct vertices (a polygon: three) and any other object go with their placing step.
    void FinishDrawing();
    // Called with the new tool mode after every SetSelMode.
    std::function<void(quint8 mode)> OnToolChange;
    // Forgets every reference to an object that is being freed, then tells OnForgetObject.
    void ForgetObject(const TGraphObject *object) override;
    // The object being drawn goes: it is no longer drawn, its flags and the pending state are cleared.
    void ForgetDrawingObject(const TGraphObject *object) override;
    std::function<void(const TGraphObject *object)> OnForgetObject;
    // Plain stores for restoring a saved tool state.
    void SetSelModeField(quint8 mode) { FSelMode = mode; }
    void SetHighlightedObjectField(TGraphObject *object) { FHighlightedObject = object; }
    bool GetStoredConnSupport() const { return FConnSupport; }
    void SaveExtraToolState(TGraphObject *&attached, TGraphObject *&linkSource, qint32 &cursorKind,
                            std::bitset<256> &pickSet, bool &crop, bool &orto, bool &ortoAtPress) const
    {
        attached = FAttachedObject;
        linkSource = FLinkSource;
        cursorKind = FCursorKind;
        pickSet = FPickSet;
        crop = FCropSelMode;
        orto = FOrto;
        ortoAtPress = FOrtoAtPress;
    }
    void RestoreExtraToolState(TGraphObject *attached, TGraphObject *linkSource, qint32 cursorKind,
                               const std::bitset<256> &pickSet, bool crop, bool orto, bool ortoAtPress)
    {
        FAttachedObject = attached;
        FLinkSource = linkSource;
        FCursorKind = cursorKind;
        FPickSet = pickSet;
        FCropSelMode = crop;
        FOrto = orto;
        FOrtoAtPress = ortoAtPress;
    }
    void SetConnSupportField(bool value, qint32 distance)
    {
        FConnSupport = value;
        FConnectDistance = distance;
    }

private:
    qint32 FDefRipPaintMode = 3;
    qint32 FDefColorMode = 1;
    qint32 FNewObjectTyp = 0;
    bool FCropSelMode = false;
    qint32 FMinConnScale = 2;
    qint32 FMinSimpleScale = 5;
    qint32 FMinLabelLen = 20;
    qint32 FLabelMargin = 20;
    qint32 FDimOver = 5;
    qint32 FDimLineDist = 20;
    qint32 FDimTextDist = 20;
    qint32 FIgnoreDistance = 500;
    bool FGLShowFoundObject = false;
    qint32 FThreadCursorColor = 0xC0C0C0;
    qint32 FFrameColor = 0xC0C0C0;
    qint32 FBCaxisColor = 0x808080;
    qint32 FGridColor = 0x808080;
    QString FForDefMonoColor;
    bool FDrawInsertingObject = true;
    bool FSelInWindow = true;
    bool FOrto = false;
    bool FMouseWheelScroll = false;
    qint32 FMaxSelectDist = 5;
    qint32 FMaxGluDist = 10;
    qint32 FDefaultAutoConnectDist = 6;
    double FAutoConnectEndDistCor = 2.0;
    quint8 FSelMode = smSelect;
    qint32 FConSize = 2;
    qint32 FPanTimerInterval = 2000;
    qint32 FDefMonoColor = 0x808080;
    bool FThreadCursor = true;
    quint8 FD_LightGrayLevel = 255;
    quint8 FD_InactiveLevel = 255;
    bool FConnSupport = true;
    qint32 FConnectDistance = KNewConnectDistance;
    TGraphObject *FToolObject = nullptr;
    TGraphObject *FDrawingObject = nullptr;
    TGraphObject *FInsertingObject = nullptr;
    TGraphObject *FAttachedObject = nullptr;
    TGraphObject *FLinkSource = nullptr;
    bool FOrtoAtPress = false;
    qint32 FCursorKind = 6;
    std::bitset<256> FPickSet;
    std::vector<TDrawConfigClient *> FDataWindows, FResWindows;
    TDrawConfigClient *FRoles[wrCount] = {};
    TGraphObject *FHighlightedObject = nullptr;
    TGraphObject *FFoundObject = nullptr;
    TGraphObject *FMenuObject = nullptr;
    QPoint FMenuPoint;
};

// The one editor-wide configuration (made on first use).
TGlobalDrawConfig &GlobalDrawConfig();

// The paint colour state of an object with its own colour mode painted while the drawing paints in
// a colour state (both 1 .. 9; 0 counts as 1, others give the state).
quint8 CombineColorModes(quint8 state, quint8 mode);
// "Neue Ebene", a blank and the first number 1, 2, 3 ... that no name has (case ignored).
QString NewLayerName(const QStringList &layerNames);

// Restores the tool state of the global configuration (mode, referenced objects, pending flags,
// connect distance) when it goes.
class TDrawToolStateScope {
public:
    TDrawToolStateScope();
    ~TDrawToolStateScope();
    TDrawToolStateScope(const TDrawToolStateScope &) = delete;
    TDrawToolStateScope &operator=(const TDrawToolStateScope &) = delete;

private:
    struct TSaved;
    TSaved *FSaved;
};

class TDrawWndConfig : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint32 Scale READ GetScale WRITE SetScale)
    Q_PROPERTY(qint32 Grid_cm READ GetGrid_cm WRITE SetGrid_cm)
    Q_PROPERTY(qint32 Snap_cm READ GetSnap_cm WRITE SetSnap_cm)
    Q_PROPERTY(bool ShowGrid READ GetShowGrid WRITE SetShowGrid)
    Q_PROPERTY(bool HRulerVisible READ GetHRulerVisible WRITE SetHRulerVisible)
    Q_PROPERTY(bool VRulerVisible READ GetVRulerVisible WRITE SetVRulerVisible)
    Q_PROPERTY(bool SnapOn READ GetSnapOn WRITE SetSnapOn)
    Q_PROPERTY(bool ShowCords READ GetShowCords WRITE SetShowCords)
    Q_PROPERTY(bool GrayPrevPicture READ GetGrayPrevPicture WRITE SetGrayPrevPicture)
    Q_PROPERTY(bool SynchroPrevPicture READ GetSynchroPrevPicture WRITE SetSynchroPrevPicture)
public:
    explicit TDrawWndConfig(QObject *owner = nullptr);
    // Every attached window loses its settings.
    ~TDrawWndConfig() override;
    // The defaults: 100 %, grid 10, snap 5, everything shown, snap on, no grey partner picture.
    void Reset();

    // Zoom in percent: with a window attached round(100 / its scale); setting clamps to 1 and
    // zooms every attached window to 100 / value when the value changes.
    qint32 GetScale() const;
    void SetScale(qint32 value);
    qint32 GetGrid_cm() const { return FGrid_cm; }
    void SetGrid_cm(qint32 value) { FGrid_cm = value; }
    qint32 GetSnap_cm() const { return FSnap_cm; }
    void SetSnap_cm(qint32 value) { FSnap_cm = value; }
    // The code-side step setters tell the windows.
    void ChangeGrid(qint32 value);
    void ChangeSnap(qint32 value);
    bool GetShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool value) { ChangeFlag(FShowGrid, value); }
    bool GetHRulerVisible() const { return FHRulerVisible; }
    void SetHRulerVisible(bool value) { ChangeFlag(FHRulerVisible, value); }
    bool GetVRulerVisible() const { return FVRulerVisible; }
    void SetVRulerVisible(bool value) { ChangeFlag(FVRulerVisible, value); }
    bool GetSnapOn() const { return FSnapOn; }
    void SetSnapOn(bool value) { FSnapOn = value; }
    bool GetShowCords() const { return FShowCords; }
    void SetShowCords(bool value) { FShowCords = value; }
    bool GetGrayPrevPicture() const { return FGrayPrevPicture; }
    void SetGrayPrevPicture(bool value) { ChangeFlag(FGrayPrevPicture, value); }
    bool GetSynchroPrevPicture() const { return FSynchroPrevPicture; }
    void SetSynchroPrevPicture(bool value) { ChangeFlag(FSynchroPrevPicture, value); }

    // The windows attached (not owned).
    void AttachWindow(TDrawConfigClient *window);
    void RemoveWindow(TDrawConfigClient *window);
    const std::vector<TDrawConfigClient *> &Windows() const { return FWindows; }

private:
    void ChangeFlag(bool &flag, bool value);
    void NotifyWindows();

    qint32 FScale = 100;
    qint32 FGrid_cm = 10;
    qint32 FSnap_cm = 5;
    bool FShowGrid = true;
    bool FHRulerVisible = true;
    bool FVRulerVisible = true;
    bool FSnapOn = true;
    bool FShowCords = true;
    bool FGrayPrevPicture = false;
    bool FSynchroPrevPicture = true;
    std::vector<TDrawConfigClient *> FWindows;
};
