#pragma once
// One drawing: a riser diagram, a storey plan, another drawing area or a block's symbol drawing.
// It owns its user layers (list order = painting order = file order) and three internal layers:
// "L" (connectors), "G" (groups) and "S" (selection grips), and through them every object. It
// keeps the editing lists, the undo and redo stacks, the windows that show it and two timers that
// exist while at least one window shows it.
//
// Kinds: 0 riser diagram, 2 and 3 drawing area, 1 and 4 floor plan, above 4 cross-section. The
// reader turns 1 and 4 into 2; the owner of a storey plan sets the floor-plan kind with SetKind
// after creating or loading it.
//
// Picture record (current form): string NameStr, byte Kind, int32 Reserved, XLimit, YLimit,
// IndexFirst, IndexLast, RefFirst, RefLast, int32 ViewCount (-1: no view list) and the views,
// layer "L", layer "G", int32 LayerCount, int32 ZeroX, int32 ZeroY, the user layers not marked
// DontStore. Result form: ViewCount -1 without views, and only the layers stored for results,
// each in its result form. Older form (read only): short string NameStr, XLimit, YLimit, older
// layers "L" and "G", compact LayerCount, ZeroX, ZeroY, older user layers. Stored limits are not
// used: the drawing limit applies. View and layer counts are checked against the bytes left;
// damaged records raise the stream's errors and the partly read drawing is freed.
#include "graph/document/View.h"
#include "graph/objects/ObjectHost.h"
#include "graph/objects/PictureViews.h"

#include <QObject>
#include <QRect>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QPainter;
class QTimer;
class TCustomLayer;
class TGraphClipBoard;
class TGraphObject;
class TLayer;
class TObjectStream;
class TPictureUndo;
class TUndoDelete;
class TUpdateRegion;
class TDrawDevice;
class TDrawUndoPaste;
class TVectPicture;

// The drawing's events for its owner (single-cast).
using TGetConnectedToObjectForObjectEvent =
    std::function<void(TVectPicture *sender, TGraphObject *object, qint32 x, qint32 y, TGraphObject *&found)>;
using TObjectSelChangeEvent = std::function<void(TVectPicture *sender, TGraphObject *object, bool selected,
                                                 bool setTabIndexIfComplex, bool selectionFromLabel)>;
using TCurLayerChangeEvent = std::function<void(TVectPicture *sender, TLayer *newLayer)>;
using TMulSelectEvent = std::function<void(TVectPicture *sender)>;
using TAddedLayersDuringPasteEvent = std::function<void(TVectPicture *sender)>;
using TZeroPosChangeEvent = std::function<void(TVectPicture *sender, qint32 newXPos, qint32 newYPos)>;
using TPictureEvent = std::function<void(TVectPicture *sender, bool &useDefaultProc)>;
using TEditLayerEvent = std::function<void(TVectPicture *sender, const QString &layerName, qint32 selMode,
                                           bool &useDefaultProc, TCustomLayer *&selLayer)>;
using TEditLabelEvent = std::function<void(TVectPicture *sender, TGraphObject *label, bool &useDefaultProc)>;
using TPictureNextEvent = std::function<void(TVectPicture *sender)>;

class TVectPicture : public QObject, public TPictureViews, public TObjectHost {
    Q_OBJECT
    Q_PROPERTY(QString NameStr READ GetNameStr WRITE SetNameStr)
    Q_PROPERTY(QString FNameStr READ GetNameStr WRITE SetNameStr)
    Q_PROPERTY(qint32 XLimit READ GetXLimit WRITE SetXLimit)
    Q_PROPERTY(qint32 YLimit READ GetYLimit WRITE SetYLimit)
    Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool UndoEnabled READ GetUndoEnabled WRITE SetUndoEnabled)
    Q_PROPERTY(bool RedoEnabled READ GetRedoEnabled WRITE SetRedoEnabled)
    Q_PROPERTY(bool StoreViews READ GetStoreViews WRITE SetStoreViews)
public:
    // State flags.
    static constexpr quint32 psLoading = 0x0002, psAfterLoad = 0x0020, psDestroying = 0x0100,
                             psReplacing = 0x0200, psNextTop = 0x0400, psNextLeft = 0x0800, psNextRight = 0x1000;
    // Kinds.
    static constexpr quint8 pkRiserDiagram = 0, pkFloorPlan = 1, pkDrawingArea = 2;

    explicit TVectPicture(QObject *owner = nullptr);
    ~TVectPicture() override;

    // ---- stream constructors: the drawing belongs to the owner (to the caller without one)
    static TVectPicture *LoadFromStream(QObject *owner, TObjectStream &stream);
    // Marks the drawing LabelsOnly and reads the current form without an owner.
    static TVectPicture *LoadLabelsOnly(TObjectStream &stream);
    static TVectPicture *LoadOldFromStream(QObject *owner, TObjectStream &stream);
    // ---- stores
    void StoreToStream(TObjectStream &stream);
    void NumberAndStore(TObjectStream &stream, qint32 &counter);
    void StoreAsResult(TObjectStream &stream);
    // Numbering: "L", "G", then the user layers in list order (each layer gets its Number 0, 1,
    // 2 ...); IndexFirst/IndexLast (RefFirst/RefLast) hold the range given.
    void AssignIndexes(qint32 &counter);
    void AssignRefNumbers(qint32 &counter);
    // Only while loading: every layer's after-load steps; the second pass ends the loading.
    void AfterLoad();
    void ResolveAfterLoad();

    // ---- title, kind, switches
    QString GetNameStr() const { return FNameStr; }
    void SetNameStr(const QString &value) { FNameStr = value.trimmed(); }
    quint8 GetKind() const override { return FKind; }
    // Sets the kind as it stands (the floor-plan kinds included).
    void SetKind(quint8 kind) { FKind = kind; }
    // The status text of the drawing window for the kind: 2591, 2590, 2592 or 2593.
    qint64 KindStatusTextNumber() const;
    // Kind 0 and not LabelsOnly.
    virtual bool IsDiagramDrawing() const { return !LabelsOnly && FKind == pkRiserDiagram; }
    // The partner drawing (the plan under a riser diagram, the diagram of a plan): the owner's
    // answer through UnderlaySource; none without one.
    virtual TVectPicture *GetUnderlay() const { return UnderlaySource ? UnderlaySource() : nullptr; }
    std::function<TVectPicture *()> UnderlaySource;
    virtual TVectPicture *GetUnderlay2() const { return GetUnderlay(); }
    // The drawings painted under this one: the underlay when there is one (never this drawing).
    virtual void CollectUnderlays(std::vector<TVectPicture *> &list) const;
    // The drawing may be plotted (the plot commands offer it).
    virtual bool IsPlottable() const { return true; }
    // The image index of the picture-type look-up entry of the kind; -1 when there is none.
    qint32 GetKindGlyph() const;
    quint32 GetState() const { return FState; }
    bool IsLoading() const { return FState & psLoading; }
    qint32 GetReserved() const { return FReserved; }
    bool GetModified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    bool GetReadOnly() const { return FReadOnly; }
    // True also switches undo and redo off; false does not bring them back.
    void SetReadOnly(bool value);

    bool BlockSymbol = false;
    // The catalogue whose entries the placed blocks of this drawing name (a block entry's drawing:
    // the entry's catalogue).
    QPointer<QObject> CatalogueLink;
    bool LabelsOnly = false;
    quint8 EditLock = 0;
    bool SuppressRefresh = false;
    bool RefreshSuppressed() const override { return SuppressRefresh; }
    bool ShowsLabelsOnly() const override { return LabelsOnly; }
    bool IsBlockSymbol() const override { return BlockSymbol; }
    // While set the grips and the moving outlines are not painted again (a preview drawing whose
    // settings change under it).
    bool GripsFrozen = false;
    // The group or block being edited in place (none while nothing is); forgotten when it goes.
    TGraphObject *InPlaceObject = nullptr;

    // ---- limits and zero point
    qint32 GetXLimit() const { return FXLimit; }
    qint32 GetYLimit() const { return FYLimit; }
    // 0 or less, or above the drawing limit, gives the drawing limit.
    void SetXLimit(qint32 value);
    void SetYLimit(qint32 value);
    qint32 GetZeroX() const { return FZeroX; }
    qint32 GetZeroY() const { return FZeroY; }
    // False when unchanged; else stores it and fires OnZeroPosChange.
    bool SetZeroPoint(qint32 x, qint32 y);
    qint32 IndexFirst() const { return FIndexFirst; }
    qint32 IndexLast() const { return FIndexLast; }
    qint32 RefFirst() const { return FRefFirst; }
    qint32 RefLast() const { return FRefLast; }

    // ---- views
    bool GetStoreViews() const { return FViews != nullptr; }
    // True makes an empty view list, false frees it with its views.
    void SetStoreViews(bool value);
    std::vector<TView> *Views() const { return FViews.get(); }

    // ---- layers
    qint32 LayerCount() const { return qint32(FLayers.size()); }
    TLayer *Layer(qint32 index) const { return FLayers.at(size_t(index)); }
    const std::vector<TLayer *> &LayersById() const { return FLayersById; }
    TLayer *ConnectorLayer() const { return FConnectorLayer.get(); }
    TLayer *GroupLayer() const { return FGroupLayer.get(); }
    TLayer *GripLayer() const { return FGripLayer.get(); }
    TLayer *GetCurLayer() const { return FCurLayer; }
    // Fires OnCurLayerChange when the layer changes.
    void SetCurLayer(TLayer *layer);
    TLayer *GetActiveLayer() const { return FActiveLayer; }
    // Nothing while ReadOnly or when already active; none means the layer with Id 0. When the
    // drawing owns the editor's layer choice box, the box shows the layer, refilled when the
    // name is not in it.
    void SetActiveLayer(TLayer *layer);
    // Only while the editor has a layer choice box and the drawing is not ReadOnly: the drawing
    // owns the box, which lists "0" (when a layer has Id 0), then the sorted names of the other
    // listed layers, then "Schichten bearbeiten"; the active layer's name is chosen, else the
    // first entry, whose layer becomes active.
    void FillLayerBox();
    TLayer *GetDefaultLayer() const { return FDefaultLayer; }
    // Appends the layer (the drawing owns it) after resolving a name clash: a new user layer gets
    // a unique name; a predefined layer whose name a predefined layer has raises EGraphError
    // (text 2575) and is not added; else the listed user layer is renamed. A listed layer is only
    // bound.
    void AddLayer(TLayer *layer);
    // Takes the layer out (the caller owns it then); the first remaining layer becomes current
    // when it was current; the undo and redo stacks are cleared.
    void RemoveLayer(TLayer *layer);
    // Removes and frees every user layer without objects.
    void RemoveEmptyLayers();
    TLayer *FindLayerById(qint32 id) const;
    // Exact name comparison.
    TLayer *FindLayerByName(const QString &name) const;
    // An object's move to the user layer of that name (the object tables' layer column), recorded.
    void MoveObjectToLayer(TGraphObject &object, const QString &layerName) override;
    qint32 IndexOfLayerName(const QString &name) const;
    // The upper-cased name when no layer has it (compared upper-cased), else the first of
    // "NAME 1", "NAME 2" ... that no layer has.
    QString UniqueLayerName(const QString &name) const;
    // The layer with Id 0, else the layer named "0", whose Id becomes 0.
    TLayer *FindDefaultLayer();
    // A later user layer named like a predefined layer (ignoring case, not "0") is renamed.
    void RepairLayerNames();
    // The other drawing's layers follow this drawing's: those this one lacks leave it and come
    // back to the caller with their objects; each of this drawing's layers finds (or gets) its
    // namesake there with this layer's settings, Id and edit options, at this layer's position.
    std::vector<std::unique_ptr<TLayer>> MatchLayersTo(TVectPicture &other);
    // The layers dialog: OnEditLayers (UseDefaultProc starts true), the plot data's handler, then
    // the plot data's layer editing when the drawing is plotted (PlotDataEditing), else the drawing
    // module's layers dialog; OnEditLayersEnd; the windows repaint. The chosen layer.
    TCustomLayer *EditLayers(const QString &layerName, qint32 selMode);
    TEditLayerEvent OnEditLayers;
    std::function<void(TVectPicture *sender)> OnEditLayersEnd;
    TEditLayerEvent PlotDataLayersHandler;
    // The drawing module's layers dialog (the drawing actions install it).
    static std::function<TCustomLayer *(TVectPicture &picture, const QString &layerName, qint32 selMode)> &
    DefaultLayersEditor();
    // The label and layer editing of the plot data that prints a drawing (graph/plotting installs
    // them at start-up); each answers false when no plot data holds the drawing.
    struct TPlotDataEditing {
        std::function<bool(TVectPicture &picture, TGraphObject *label)> EditLabels;
        std::function<bool(TVectPicture &picture, const QString &layerName, qint32 selMode, TCustomLayer *&chosen)>
            EditLayers;
    };
    static TPlotDataEditing &PlotDataEditing();
    // The layers named like those of a new drawing (only "0") take their settings.
    void ResetDefaultLayerSettings();
    // Every layer named like one of the source's takes that layer's settings (its number kept).
    void TakeLayerSettingsFrom(const TVectPicture &source);
    // Called by a layer that is freed while it belongs to the drawing.
    void ForgetLayer(TLayer *layer);

    // ---- update blocks and windows
    void BeginUpdate() override { ++FUpdateCount; }
    // Never below 0.
    void EndUpdate() override;
    bool IsUpdating() const override { return FUpdateCount > 0; }
    qint32 UpdateCount() const { return FUpdateCount; }
    // Unless updating or SuppressRefresh, every window that paints repaints.
    void RefreshViews();
    void InvalidateViews();
    // Not twice; the first window makes the timers.
    void AddWindow(TDrawView *window);
    // The last window to leave frees the timers.
    void RemoveWindow(TDrawView *window);
    QTimer *RedrawTimer() const { return FRedrawTimer; }
    QTimer *PanTimer() const { return FPanTimer; }
    bool InUpdateBlock() const override { return IsUpdating(); }
    int ViewCount() const override { return int(FWindows.size()); }
    TDrawView *View(int index) const override { return FWindows.at(size_t(index)); }
    // The window a drawing operation works in, leaving out the given one (FindDrawWindow over
    // this drawing's windows and the editor's active window).
    TDrawView *FindWindow(const TDrawView *excluded) const;
    // Unless updating or SuppressRefresh, every shown window zooms to the extents with the margin.
    void ZoomViewsToExtents(double margin);

    // ---- undo and redo
    bool GetUndoEnabled() const { return FUndo != nullptr; }
    bool GetRedoEnabled() const { return FRedo != nullptr; }
    // True makes the stack unless ReadOnly; false frees it.
    void SetUndoEnabled(bool value);
    void SetRedoEnabled(bool value);
    TPictureUndo *Undo() const { return FUndo.get(); }
    TPictureUndo *Redo() const { return FRedo.get(); }
    void ClearUndo();
    void ClearRedo();
    bool CanUndo() const;
    bool CanRedo() const;
    // The commands: the newest step of the stack runs.
    void UndoLast();
    void RedoLast();
    // An undo stack exists and records (not busy).
    bool CanRecordUndo() const;
    // The undo stack exists and is running a step.
    bool IsUndoExecuting() const;
    // An empty deletion step for the drawing.
    std::unique_ptr<TUndoDelete> CreateUndoDelete(qint32 capacity);
    // An empty paste step (pasting and inserting objects).
    std::unique_ptr<TDrawUndoPaste> CreateUndoPaste();
    // Records the move of the selection that the drag just ended (the offset moved by); a zero
    // offset records nothing.
    void RecordMoveUndo(qint32 dx, qint32 dy);
    // Records the former text of an object's cell in the open table of drawing objects.
    void RecordChangeCellUndo(TGraphObject *object, const QString &text, qint32 col, bool addToLast) override;
    // A drawing object is about to be freed: the undo steps and the editing lists forget it.
    void ObjectFreed(const TGraphObject *object) override;

    // ---- editing lists
    const std::vector<TGraphObject *> &Selection() const { return FSelection; }
    const std::vector<TGraphObject *> &Moving() const { return FMoving; }
    // Appends an object that is not listed (grips never are).
    void AddToSelection(TGraphObject *object) override;
    void AddToMoving(TGraphObject *object) override;
    qint64 SelectionCount() const override { return qint64(FSelection.size()); }
    bool IsInSelection(const TGraphObject *object) const;
    // Every selected object is deselected, without repaint.
    void DeselectAll();
    // The command: keep (or its owner of base class 125) stays selected.
    void DeselectAll(TGraphObject *keep, bool repaint);
    // Nothing while updating. The object selected alone makes its grips unless they are shown
    // (grips of another object go); then every grip of layer "S" is shown and painted.
    void ShowGrips() override;
    // Every grip of layer "S" is hidden and its area repainted (with emptyLayer the grips go);
    // nothing while updating.
    void HideGrips(bool emptyLayer);
    // Every grip of layer "S" is painted again; nothing while updating.
    void PaintGrips();
    // The grip being dragged; a grip that goes clears it.
    TGraphObject *ActiveGrip = nullptr;
    void ForgetGrip(const TGraphObject *grip) override
    {
        if (ActiveGrip == grip)
            ActiveGrip = nullptr;
    }
    // An object reports that it was selected (true) or deselected: a deselected object leaves the
    // selection list, then FireObjectSelChange.
    void ReportSelChange(TGraphObject *object, bool selected) override;
    // Fires OnObjectSelChange when fromLabel is set or the object
    // reports its own selection: it has no owner object, or it is no owned label and the drawing
    // is not LabelsOnly.
    void FireObjectSelChange(TGraphObject *object, bool selected, bool setTabIndex, bool fromLabel);
    TObjectSelChangeEvent OnObjectSelChange;

    // ---- painting (drawing units; scale = drawing units per device pixel)
    // The user layers (visible ones; printable ones while printing) in list order, with
    // splitActive the inactive ones first, then "G"; the device's pen, brush and font come back.
    void Paint(QPainter &painter, bool splitActive, double scale);
    // The whole drawing into the rectangle (device pixels), scaled to fit with a margin in per
    // cent, never at a scale below 0.2 units per pixel.
    void PaintFitted(QPainter &painter, const QRect &rect, qint32 marginPercent);
    // The rectangle shrunk to the proportions of the extents (the selection is emptied first).
    QRect FitRectToPicture(const QRect &rect, qint32 marginPercent);
    // The printable user layers in their own style, clipped to the device's clip.
    void PaintForPrint(QPainter &painter, quint8 colourMode);
    // The printable user layers in state 1 shifted by the export offset.
    void PaintForExport(QPainter &painter, bool selectedOnly);
    // Unless the grips are frozen, the objects being moved (in the moving state, on a visible
    // layer) as outlines.
    void PaintMoving(TDrawDevice &device, double scale) const;
    // Objects of the visible user layers (reference points skipped) in the given state shifted.
    void PaintShifted(QPainter &painter, qint32 dx, qint32 dy, double scale, quint8 state);
    // As PaintShifted, the positions and states put back also when an object fails.
    void PaintShiftedSafe(QPainter &painter, qint32 dx, qint32 dy, double scale, quint8 state);
    // Objects of the visible user layers (reference points skipped) in the given state, each
    // turned by the angle (cosine c, sine s) about the origin and placed at (x0, y0).
    void PaintTransformed(QPainter &painter, qint32 x0, qint32 y0, double c, double s, double scale, quint8 state);
    void PaintTransformed2(QPainter &painter, qint32 x0, qint32 y0, double c, double s, double scale, quint8 state)
    {
        PaintTransformed(painter, x0, y0, c, s, scale, state);
    }
    // Every drawing CollectUnderlays gathers, in its order, painted without the active split.
    void PaintUnderlays(QPainter &painter, double scale);
    // Every object of the user layers recomputes what it derives; one with children tells them.
    void RecalculateAll();
    // The bounds of the visible (printable while printing) objects, reference points left out;
    // (0, 0, 1, 1) as left, top, right, bottom when there are none.
    QRect GetExtents(bool selectedOnly) const;
    // Every user layer is empty.
    bool IsEmpty() const;
    virtual bool UsesSmallMarks() const { return false; }
    // ---- export
    // The extents and the size in pixels (ten units each) of what the export paints.
    QRect ExportExtents(bool selectedOnly) const;
    QSize ExportSize(bool selectedOnly) const;
    // Paints for export with the extents' corner at the painter's origin, ten units a pixel.
    void PaintExported(QPainter &painter, bool selectedOnly);
    // The drawing as an enhanced (true) or Windows metafile, selected objects only when asked.
    QByteArray MetafileBytes(bool enhanced, bool selectedOnly);
    // Saves as a metafile through the safe saving; a name without extension gets ".emf";
    // ".wmf" (any case) writes a Windows metafile. False after the error box (text 3222 or the
    // read-only message); the target is then unchanged. The name used comes back in fileName.
    bool SaveAsMetafile(QString &fileName, bool keepBackup);
    // Puts the drawing (or the selection) on the clipboard as "image/emf", SVG and PNG; a
    // failure shows an error box and leaves the clipboard as it was.
    bool CopyMetafileToClipboard(bool selectedOnly);
    // The window half's SVG writer for the clipboard (none: no SVG is offered).
    static std::function<QByteArray(TVectPicture &picture, bool selectedOnly)> &SvgWriter();
    // The clipboard the copy writes to (tests put a fake in; none: the system clipboard).
    static std::function<void(QMimeData *data)> &ClipboardSink();
    // The drawing lets go of an object that leaves its layer: the moving list always, the
    // selection when asked, the hot, found and last-selected object.
    void ForgetObject(TGraphObject *object, bool fromSelection) override;

    // ---- whole-drawing operations
    // Every object of the user layers, then "G", "L", "S", is shifted without its own move.
    void MoveAll(qint32 dx, qint32 dy);
    void ScaleAll(double fx, double fy);
    void MirrorAllH();
    void MirrorAllV();
    TGraphObject *FindObjectById(qint32 id) const;
    TGraphObject *FindObjectByIdStr(const QString &text) const;
    // The object of that IdStr takes the text; it, and with withGroups each enclosing group,
    // is then shown and painted (show) or hidden with its area invalidated. False without one.
    bool SetObjectText(const QString &idStr, const QString &text, bool withGroups, bool show);
    bool ContainsObject(const TGraphObject *object) const;
    // Every object of the visible user layers gets the value through its broadcast handler.
    void Broadcast(void *value);
    // The same over every user layer, hidden ones too (collecting the blocks a drawing uses must
    // not miss a block on a hidden layer).
    void BroadcastToLayers(void *value);
    // The editor's current drawing window takes the keyboard focus when it can (the drawing
    // commands call it when they are done).
    static void FocusEditorWindow();
    void ScaleByMoveScaleId(const QString &idStr, double fx, double fy);
    void UnlinkDataObjects();
    // Empties the selection; with freeLayers every user layer but the default one is freed; the
    // remaining layers free their objects. Answers the layer count.
    qint32 Clear(bool freeLayers);
    // Lets go of everything: the grips are freed, the editing lists and the undo stacks emptied,
    // the user layers and "G" emptied without freeing their objects (their owner keeps them), the
    // connectors freed; the windows repaint.
    void Reset();
    // The same, but the objects of the user layers and of "G" are freed, and nothing repaints.
    void FreeAll();
    void BeginMulSelect();
    void EndMulSelect();
    bool MultiSelectOpen() const { return FMultiSelectOpen; }

    // ---- editing commands and their availability (EditLock 2 forbids copy, paste and delete)
    bool CanCopy() const;
    bool CanPaste() const;
    bool CanDelete(bool deleteTest) const;
    bool CanEditSelection() const { return CanDelete(false); }
    bool CanSelectAll() const { return true; }
    bool CanChangeSelection() const;
    bool CanMoveSelection() const;
    bool CanTransformSelection() const;
    bool CanMoveToLayer() const;
    bool CanGroup() const;
    bool CanUngroup() const;
    void SetEditLock(quint8 value);

    // ---- selecting
    // Selects the object (its outermost whole-selecting group, its outermost owner); with toggle a
    // selected target is deselected and nil answered.
    TGraphObject *Select(TGraphObject *object, bool toggle);
    void SelectAdd(TGraphObject *object);
    // A rectangle drawn from right to left (x2 < x1) selects what it meets; otherwise with the
    // enclosing option on and Ctrl up only what lies wholly inside. Options 0: every user layer,
    // else the visible and active ones.
    void SelectInRect(qint32 x1, qint32 y1, quint8 options, qint32 x2, qint32 y2);
    void SelectAll(quint8 options);
    void Deselect(TGraphObject *object);
    TGraphObject *GetSingleSelected() const;
    bool HasSingleSelection() const { return GetSingleSelected() != nullptr; }
    TGraphObject *GetSingleNonSubObject() const;
    // The grips of an object selected alone, on layer "S"; a multiple selection shows none. A selected
    // group draws its members selected without putting them in the selection.
    void ShowSingleGrips();
    TGraphObject *GetHotObject() const { return FHotObject; }
    void SetHotObject(TGraphObject *object);
    TGraphObject *GetFoundObject() const { return FFoundObject; }
    void SetFoundObject(TGraphObject *object);
    TGraphObject *GetLastSelected() const { return FLastSelected; }
    void SetLastSelected(TGraphObject *object) { FLastSelected = object; }
    // The editor-wide option of a frame that selects only what lies wholly inside:
    // TObjectHost::EnclosingSelection.

    // ---- hit tests over the visible user layers (active ones only when asked)
    TGraphObject *FindObjectAt(qint32 x, qint32 y, qint32 precision, bool preferInside, bool activeOnly,
                               const TGraphObject *exclude) const;
    qint32 NearestDistance(qint32 x, qint32 y, qint32 precision) const;
    // The nearest object within precision that the object may connect to (its connection classes);
    // the later of equally near ones; none without one.
    TGraphObject *FindConnectionPartner(qint32 x, qint32 y, qint32 precision, bool activeOnly,
                                        const TGraphObject *object) const;

    // ---- grips: places 1, 2, 3 ... (a place may be empty); every grip lies on layer "S"
    // Frees the grips and empties the places and layer "S"; the found object is dropped.
    void ClearGrips();
    // Puts the grip (owned by layer "S" from now on) at the place, padding with empty places; a
    // grip that held the place is freed.
    void SetGrip(qint32 place, TGraphObject *grip);
    TGraphObject *GetGrip(qint32 place) const;
    qint32 GetGripCount() const { return qint32(FGrips.size()); }

    // ---- moving
    void BeginMoveSelection();
    // Cuts a mouse step so that the moved bounds stay inside the drawing area; what is cut off
    // builds up in MoveDX, MoveDY and is paid back first when the mouse returns.
    void ClampMove(qint32 &dx, qint32 &dy);
    void EndMoveSelection();
    // Moves the selection as a drag by (dx, dy) would and records the step.
    void MoveSelectionBy(qint32 dx, qint32 dy);
    void ClearMoving();
    QRect MoveRect; // left, top, right, bottom as the corners
    qint32 MoveDX = 0;
    qint32 MoveDY = 0;
    TGraphObject *DragFrame = nullptr;

    // ---- re-place list: dependent placement redone at the end of a move or deletion
    void AddToReplaceList(TGraphObject *object);
    const std::vector<TGraphObject *> &ReplaceList() const { return FReplaceList; }
    void FlushReplaceList();

    // ---- objects that ask to go while they are being painted (a zone label left without its
    // zone): freeing one inside a paint pass would leave the layer's walk and the paint-state
    // cache on freed memory, so the deletion waits until the pass has ended.
    void DeleteAfterPaint(TGraphObject *object);
    // Deletes the queued objects still on the drawing (without undo); nothing inside a pass.
    void RunPendingDeletions();
    bool IsPendingDeletion(const TGraphObject *object) const;
    bool InPaintPass() const { return FPaintDepth > 0; }
    // Paint passes nest; the end of the outermost one runs the pending deletions.
    void BeginPaintPass() { ++FPaintDepth; }
    void EndPaintPass();
    // ---- deleting, clipboard, mirror copies
    void DeleteObject(TGraphObject *object, bool addToLast, bool clearGrips, bool recordUndo);
    void DeleteSelection();
    void DeleteSelectionWithUndo();
    bool Cut();
    bool Copy();
    // The clipboard's content with its lower-left corner at (x, y); undefined keeps the axis.
    void PasteAt(qint32 x, qint32 y);
    bool MirrorToLeft(qint32 grid);
    bool MirrorToRight(qint32 grid);
    bool MirrorToTop(qint32 grid);
    bool MirrorToBottom(qint32 grid);
    // The drawing unit's clipboard (none until the first copy).
    static std::unique_ptr<TGraphClipBoard> &ClipBoard();
    // The snap step (0 without snapping) of the window a copy aligns with.
    std::function<qint32()> SnapStepSource;
    // A pasted object fits the kind of the drawing.
    virtual bool AcceptsObject(const TGraphObject &object) const { return true; }
    TAddedLayersDuringPasteEvent OnAddedLayersDuringPaste;

    // ---- groups and layers
    void Group();
    void Ungroup();
    // Every selected group that belongs to no group is dissolved; its members are selected.
    void DissolveSelectedGroups(bool freeGroups);
    // The selected objects that may change their layer move to the target layer (the layer
    // dialog's answer); a user or the default layer only. The step is recorded.
    void MoveSelectionToLayer(TLayer *target);
    // The layers dialog (EditLayers with the active layer's name, mode 1) chooses the target.
    void MoveSelectionToLayer();

    // ---- pending connections: sorted by ObjClass, a later one before equal ones
    void QueueConnection(TGraphObject *object);
    void UnqueueConnection(TGraphObject *object);
    const std::vector<TGraphObject *> &ConnectionQueue() const { return FConnectionQueue; }
    void RunPendingConnections(TUpdateRegion *region);
    void AddConnector(TGraphObject *connector);
    // The object that an object at (x, y) connects to: OnGetConnectedToObjectForObject's answer,
    // none without a handler.
    TGraphObject *GetConnectedObject(TGraphObject *object, qint32 x, qint32 y, qint32 mode);
    TGetConnectedToObjectForObjectEvent OnGetConnectedToObjectForObject;
    // Option bits; pfLabelsKeepStart: a label attached to an object keeps its start.
    static constexpr quint8 pfLabelsKeepStart = 0x04;
    quint8 OptionFlags = 0;
    // Edits the labels (the label double-clicked, or none): OnEditLabels (UseDefaultProc starts
    // true), then the plot data's label handler and the plot data's label editing; the windows
    // repaint.
    void EditLabels(TGraphObject *label);
    TEditLabelEvent OnEditLabels;
    std::function<void(TVectPicture *sender, TGraphObject *label)> PlotDataLabelHandler;
    // Every connector of layer "L" holding at most one object goes.
    void FreeLooseConnectors();

    // ---- plot commands of the drawing actions
    // OnPlotFormat (UseDefaultProc starts true), then the plot data's format handler.
    void PlotFormat();
    // Without a printer the error box 3475 and false. Else OnPlot (UseDefaultProc starts true),
    // the plot data's handler, and when both leave it true the plot preview window runs with this
    // drawing as the current plot drawing (restored afterwards, also after a failure).
    bool Plot();
    void PlotPreview();
    TPictureEvent OnPlotFormat;
    TPictureEvent OnPlot;
    std::function<void(TVectPicture *sender)> OnPlotPrev;
    // The handlers of the plot data bound to the drawing (none until the plot data exists).
    std::function<void(TVectPicture *sender, bool &useDefaultProc)> PlotDataFormatHandler;
    std::function<void(TVectPicture *sender, bool &useDefaultProc)> PlotDataPlotHandler;
    // The modal plot preview window (the window half installs it).
    static std::function<void(TVectPicture &picture)> &PlotPreviewRunner();
    // The drawing being plotted, none outside a plot.
    static TVectPicture *CurrentPlotDrawing();

    // ---- copies of the selection beside it (the owner's events)
    // Kind 0, 1 or 4 (a diagram or a plan), the selection may be edited and OnNextTop is set.
    bool CanNextTop() const;
    // Kind 0, 1 or 4, the selection may be edited and a side's event is set.
    bool CanNextSide() const;
    // Fire the event with the matching state flag set for the time.
    void NextTop();
    void NextLeft();
    void NextRight();
    TPictureNextEvent OnNextTop, OnNextLeft, OnNextRight;

    // ---- events
    TCurLayerChangeEvent OnCurLayerChange;
    TZeroPosChangeEvent OnZeroPosChange;
    TMulSelectEvent OnBeginMulSelect;
    TMulSelectEvent OnEndMulSelect;

protected:
    // Every window showing the drawing lets go of it; the window list is emptied.
    void BeforeDestruction();
    // Extension point of derived drawings, called at the end of the constructor.
    virtual void AfterCreate() {}

private:
    struct TLoading {};
    TVectPicture(QObject *owner, TLoading);
    std::unique_ptr<TLayer> NewInternalLayer(const QString &name);
    void SetConnectorLayerLook(TLayer &layer);
    void AppendLayer(TLayer *layer);
    void EnterById(TLayer *layer);
    void ReadCurrent(TObjectStream &stream);
    void ReadOld(TObjectStream &stream);
    void ReadUserLayerCount(TObjectStream &stream, qint32 count, qint32 leastBytes);
    void ResolveGroups();
    void ResolveOldOwners(TLayer &layer);
    void DropEmptyGroups();
    void FinishLoad();
    void WriteHead(TObjectStream &stream, bool withViews);
    void ForEachUserLayer(const std::function<void(TLayer &)> &action) const;
    void OnPanTimer();

    QString FNameStr;
    quint8 FKind = pkRiserDiagram;
    qint32 FReserved;
    qint32 FXLimit;
    qint32 FYLimit;
    qint32 FZeroX = 0;
    qint32 FZeroY = 0;
    qint32 FUpdateCount = 0;
    quint32 FState = 0;
    qint32 FIndexFirst = 0, FIndexLast = 0, FRefFirst = 0, FRefLast = 0;
    bool FReadOnly = false;
    bool FModified = false;
    bool FMultiSelectOpen = false;
    std::unique_ptr<std::vector<TView>> FViews;
    std::vector<TLayer *> FLayers; // owned
    std::vector<TLayer *> FLayersById;
    std::unique_ptr<TLayer> FConnectorLayer;
    std::unique_ptr<TLayer> FGroupLayer;
    std::unique_ptr<TLayer> FGripLayer;
    TLayer *FCurLayer = nullptr;
    TLayer *FActiveLayer = nullptr;
    TLayer *FDefaultLayer = nullptr;
    void EraseFromSelection(const TGraphObject *object);
    // Empty the lists; their objects no longer count as listed.
    void ClearSelectionList();
    void ClearMovingList();
    bool DeleteTakenObjects(std::vector<TGraphObject *> objects, TUpdateRegion &region);
    bool MirrorCopy(qint32 side, qint32 grid);
    TGraphObject *OutermostGroup(TGraphObject *object) const;

    std::unique_ptr<TPictureUndo> FUndo;
    std::unique_ptr<TPictureUndo> FRedo;
    std::vector<TGraphObject *> FConnectionQueue;
    std::vector<TGraphObject *> FReplaceList;
    std::vector<TGraphObject *> FPendingDeletions;
    qint32 FPaintDepth = 0;
    std::vector<TGraphObject *> FGrips;
    std::vector<TDrawView *> FWindows;
    QTimer *FRedrawTimer = nullptr;
    QTimer *FPanTimer = nullptr;
    std::vector<TGraphObject *> FSelection;
    std::vector<TGraphObject *> FMoving;
    TGraphObject *FHotObject = nullptr;
    TGraphObject *FFoundObject = nullptr;
    TGraphObject *FLastSelected = nullptr;
};

// The drawing whose layer holds the object, or none.
TVectPicture *VectPictureOf(const TGraphObject *object);
