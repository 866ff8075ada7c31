#pragma once
// The base of every object placed on a drawing: position, drawing state, the links to its layer,
// group, owner, labels and data object, an optional own pen, font and brush, and the record that
// heads the record of every drawing object in project files, the drawing clipboard and block
// catalogues. Shapes add only their geometry and their own fields after this record.
//
// Stored record (little-endian):
//   int32 Id, int16 Typ (0xFFFF none), int32 X, int32 Y, uint16 Flags,
//   [Flags 0x8000] the data object as a polymorphic object (its result form in result streams),
//   [Flags 0x0800] int32 N and N owned labels as polymorphic objects,
//   byte 1 when the own pen, font and brush record follows (TPenFontBrush).
// Older form (read only): int32 Id, int16 group id, byte Typ (255 none), int32 X, int32 Y,
// uint16 Flags of which only 0x0040 is kept, and only by classes that ask for it.
//
// Damaged records raise EObjectStream: a label count that does not fit the bytes left, a data
// object that is no data or result item, a label that is no owned label.
#include "graph/geometry/PenFontBrush.h"
#include "lib/items/LinesItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/items/ProjectItemServices.h"

#include <QPoint>
#include <QRect>
#include <bitset>
#include <memory>
#include <vector>

class TCustomLayer;
class TDrawView;
class TDatOrResObject;
class TGroupObject;
class TDatObject;
class TDatProjectGraphItem;
class TResProjectGraphItem;
class TDrawDevice;
class TPictureViews;
class TUpdateRegion;
struct TBlockPointsRecord;
class TGraphObject;
class TObjectHost;
class TVectPicture;
struct TDrawBrush;
struct TDrawFont;
struct TDrawPen;

// A drawing object is also the project's view of a drawn item (TProjectDrawnObject): an object
// linked to a TDatProjectGraphItem or TResProjectGraphItem does not own the item; freeing the
// object clears the item's reference to it and frees the item when the object was its first one.
// Stored coordinates lie within ±2^30 drawing units, so that sums of a position and an offset or a
// margin never overflow; a reader meeting another value refuses the record (EObjectStream, 199695).
constexpr qint64 KMaxStoredCoordinate = (qint64(1) << 30) - 1;
// The value, or the refusal.
qint64 CheckedStoredCoordinate(qint64 value);

class TGraphObject : public TLinesItem, public TProjectDrawnObject {
    Q_GADGET
    Q_PROPERTY(int ObjClass READ GetObjClass WRITE SetObjClass)
    Q_PROPERTY(bool Filled READ GetFilled WRITE SetFilled)
    Q_PROPERTY(QString IdStr READ GetIdStr WRITE SetIdStr)
    Q_PROPERTY(QString TypeHint READ GetTypeHint)
    Q_PROPERTY(QString LayerName READ GetLayerName)
    Q_PROPERTY(QString FLayerName READ GetLayerName WRITE SetFLayerName)
    Q_PROPERTY(QString TypeStr READ GetTypeStr)
    Q_PROPERTY(qint32 PenColor READ GetPenColor WRITE SetPenColor)
    Q_PROPERTY(qint32 BrushColor READ GetBrushColor WRITE SetBrushColor)
    Q_PROPERTY(qint32 PenWidth READ GetPenWidth WRITE SetPenWidth)
    Q_PROPERTY(qint32 PenStyle READ GetPenStyle WRITE SetPenStyle)
    Q_PROPERTY(qint32 Brushstyle READ GetBrushstyle WRITE SetBrushstyle)
    Q_PROPERTY(qint32 FontColor READ GetFontColor WRITE SetFontColor)
    Q_PROPERTY(QString FontName READ GetFontName WRITE SetFontName)
    Q_PROPERTY(qint32 FontSize READ GetFontSize WRITE SetFontSize)
    Q_PROPERTY(qint32 DrawFontSize READ GetDrawFontSize)
    Q_PROPERTY(qint32 FontStyle READ GetFontStyle WRITE SetFontStyle)
    Q_PROPERTY(qint32 PenWidth_cm READ GetPenWidth_cm WRITE SetPenWidth_cm)
    Q_PROPERTY(qint32 FontSize_cm READ GetFontSize_cm WRITE SetFontSize_cm)
    Q_PROPERTY(double BaseAlfaNatural READ GetBaseAlfaNatural)
    Q_PROPERTY(double AlfaNaturalAll READ GetAlfaNaturalAll)
    Q_PROPERTY(QString MoveScaleIdStr READ GetMoveScaleIdStr WRITE SetMoveScaleIdStr)
    Q_PROPERTY(qint32 MoveScaleOptions READ GetMoveScaleOptions WRITE SetMoveScaleOptions)
    Q_PROPERTY(QString D_Remarks READ GetD_Remarks WRITE SetD_Remarks)
    Q_PROPERTY(qint32 DataEnterSource READ GetDataEnterSource WRITE SetDataEnterSource)
    ZRG_LINES_ITEM()
public:
    // Flag word bits.
    static constexpr quint16 gfDataEnterSource = 0x000F;
    static constexpr quint16 gfCalcMark1 = 0x0010;
    static constexpr quint16 gfCalcMark2 = 0x0020;
    static constexpr quint16 gfRelativeBlockPoints = 0x0040;
    static constexpr quint16 gfLocked = 0x0080;
    static constexpr quint16 gfMarked = 0x0400;
    static constexpr quint16 gfOwnedLabels = 0x0800;
    static constexpr quint16 gfHasChildren = 0x1000;
    static constexpr quint16 gfSubObject = 0x2000;
    static constexpr quint16 gfMemberGrips = 0x4000;
    static constexpr quint16 gfDataObject = 0x8000;
    // Option bits (not stored).
    static constexpr quint32 goInserting = 0x0001;
    static constexpr quint32 goSelected = 0x0020;
    static constexpr quint32 goInsertingLabels = 0x2000;
    static constexpr quint32 goLabelsAway = 0x4000;
    static constexpr quint32 goNewPosition = 0x8000;
    static constexpr quint32 goBeingDeleted = 0x0200;
    static constexpr quint32 goMirrored = 0x20000;
    // Class codes the base tests for.
    static constexpr qint32 KConnectorClass = 41, KLabelClass = 22;
    // Drawing states.
    enum : quint8 { stNormal = 1, stHidden = 2, stSelected = 4, stHighlighted = 8, stSelectedHighlighted = 16,
                    stMoving = 32 };

    explicit TGraphObject(qint32 x = 0, qint32 y = 0);
    // Drawing objects live in the object arena (graph/objects/ObjectArena); made in place where the
    // caller holds the memory (the meta-type system).
    static void *operator new(size_t size);
    static void operator delete(void *place, size_t size);
    static void *operator new(size_t, void *place) noexcept { return place; }
    static void operator delete(void *, void *) noexcept {}
    ~TGraphObject() override;

    // ---- stored forms
    void Load(TObjectStream &stream) override;
    // The older form; the 16-bit object form of older drawings is this record.
    virtual void LoadOld(TObjectStream &stream);
    void Load16(TObjectStream &stream) override { LoadOld(stream); }
    void Store(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override { Load(stream); }
    void StoreAsResult(TObjectStream &stream) override { Store(stream); }
    // The steps a drawing runs over its objects once everything is read (empty here).
    virtual void AfterLoad() {}
    virtual void ResolveAfterLoad() {}
    // Drawing objects are written under their plain code in result streams too.
    quint32 GetCodeOffset() const override { return 0; }

    // ---- identity and position
    qint32 GetId() const { return FId; }
    void SetId(qint32 id) { FId = id; }
    qint32 GetX() const { return FX; }
    qint32 GetY() const { return FY; }
    void SetX(qint32 x)
    {
        FX = x;
        ExtentChanged();
    }
    void SetY(qint32 y)
    {
        FY = y;
        ExtentChanged();
    }
    // Tells the layer's spatial index (and those of the owner, group and parent, whose extents
    // take this one in) that the object's extent may have changed: every change of position,
    // shape, text or size calls it.
    void ExtentChanged();
    quint16 GetFlags() const { return FFlags; }
    // The group id of an older record (-1 none) until the drawing's loader resolves the group.
    qint32 GetStoredGroupId() const { return FStoredGroupId; }
    quint32 GetObjOptions() const { return FOptions; }
    void SetObjOptions(quint32 options) { FOptions = options; }
    qint32 GetObjClass() const { return FObjClass; }
    void SetObjClass(qint32 value) { FObjClass = quint8(value); }
    // The class code with 70 subtracted above 129: every test of an object's kind uses it.
    qint32 GetBaseObjClass() const;
    bool GetFilled() const { return FFilled; }
    virtual void SetFilled(bool value) { FFilled = value; }
    qint32 GetCalcTag() const { return FCalcTag; }
    void SetCalcTag(qint32 value) { FCalcTag = value; }
    qint32 GetRefNumber() const override { return FRefNumber; }
    void SetRefNumber(qint32 value) override { FRefNumber = value; }
    void ResetCalcState() override { FCalcTag = 0; }
    // The running counter becomes the object's Id (and its item number).
    void AssignIndex(qint32 &counter) override;
    // The base's work, then calculation marks 0x0010 and 0x0020 are cleared.
    void InitCalcData() override;

    // ---- type: 0xFFFF (-1) none
    qint16 GetStoredTyp() const { return FTyp; }
    qint32 GetTyp() const override;
    // Negative or undefined gives none; the data object receives the value too.
    void SetTyp(qint32 value) override;
    // Stores the type without repainting (negative or undefined: none).
    virtual void StoreTyp(qint32 value);

    // ---- state (1 normal, 2 hidden, 4 selected, 8 highlighted, 16 highlighted while selected,
    // 32 moving)
    qint32 GetState() const override { return FState; }
    // The editing lists that hold the object (never copied or stored): its drawing's selection and
    // moving list, the objects its drawing is taking out, and the delete step of an undo stack
    // that keeps it.
    // The object waits to be measured again by its layer's spatial index.
    enum : quint8 { elSelection = 1, elMoving = 2, elDeleteStep = 4, elTaking = 8, elExtentChanged = 16 };
    bool InEditList(quint8 list) const { return FEditLists & list; }
    void SetInEditList(quint8 list, bool value) { FEditLists = value ? quint8(FEditLists | list) : quint8(FEditLists & ~list); }
    // Changes the state with its repaints: leaving 4 or 16 deselects; a selected object does not
    // become found (4 to 8 keeps 4); the children follow unless the drawing context keeps them.
    void SetState(qint32 state) override;
    // Stores the state (owned labels take the new drawn state) and runs the state's hook.
    virtual void StoreState(quint8 state);
    // The state byte; 1 while the drawing context draws plainly.
    qint32 GetDrawState() const;
    // Nothing for a locked object; else the drawing reports and lists the selection, the owner is
    // told and the children (not owned labels) are selected too.
    virtual void Select();
    // Select, then the drawing shows the grips and the object repaints.
    virtual void SelectAndRepaint();
    virtual void Deselect();
    void DeselectRepaint();
    bool GetSelected() const override { return FState == stSelected || FState == stSelectedHighlighted; }
    void SetSelected(bool value) override;
    // Hiding and showing: Raw stores only; HideInvalidate and ShowPaint repaint the area.
    virtual void HideRaw();
    virtual void HideInvalidate();
    // Hides the object and its labels, collecting their areas into the region (a new one when
    // none, invalidated and freed here).
    virtual void Erase(TUpdateRegion *region);
    virtual void ShowRaw();
    virtual void ShowPaint();
    bool GetVisible() const override { return GetDrawState() != stHidden; }
    void SetVisible(bool value) override;
    void SetFVisible(bool value) override;
    // Enters state 32 (joining the drawing's moving list); labels but a connector's move along.
    virtual void BeginMove();
    void BeginMoveInvalidate();
    virtual void BeginInsert();
    virtual void AfterInsert();
    // Connects the object's ends to connection points near them, adding changed areas to the
    // region when given; true when something was connected (nothing here).
    virtual bool ConnectEnds(TUpdateRegion *region) { return false; }
    // Redoes the placement that depends on other objects (nothing here).
    virtual void RedoPlacement() {}
    // State hooks and notifications (empty here).
    virtual void NormalHook() {}
    virtual void SelectedAltHook() {}
    virtual void SelectedHook2() {}
    virtual void FoundHook() {}
    virtual void LabelSelected(TGraphObject *label) {}
    virtual void LabelDeselected(TGraphObject *label) {}
    virtual void PartnerSelected() {}
    virtual void UpdateFromOwner() {}
    virtual bool RepaintsOnSelect() const { return true; }
    virtual bool LeavesOwnerOnMove() const { return false; }
    // A grip of a selected object (TSelector) answers true.
    virtual bool IsGrip() const { return false; }

    // ---- layer, picture, owner, labels
    TCustomLayer *GetLayer() const { return FLayer; }
    // Assigns the layer reference (the layer's list is the layer's business).
    virtual void SetLayer(TCustomLayer *layer) { SetLayerField(layer); }
    void SetLayerField(TCustomLayer *layer) { FLayer = layer; }
    QString GetLayerName() const;
    // Moves the object to the user layer of that name in its drawing (the object tables' layer
    // column). Nothing for a blank or unchanged name or without a drawing; refused with a message
    // when the object may not change layers (68108), the drawing has no such layer (68110) or the
    // layer is frozen and frozen layers are not opened for moves (68109). The step is recorded.
    void SetFLayerName(const QString &value);
    // The windows of the drawing that holds the object's layer; none without one.
    TPictureViews *GetPicture() const;
    // The drawing that holds the object's layer, as the object sees it; none without one.
    TObjectHost *GetHost() const;
    // A layer asks an object whether it may join it.
    virtual bool CanJoinLayer(TCustomLayer *layer) const { return true; }
    TGraphObject *GetOwnerObject() const { return FOwner; }
    // The group that holds the object; groups keep both ends of the link (TGroupObject).
    TGroupObject *GetGroup() const { return FGroup; }
    void SetGroupField(TGroupObject *group) { FGroup = group; }
    const std::vector<TGraphObject *> &Labels() const { return FLabels; }
    qint32 GetLabelCount() const { return qint32(FLabels.size()); }
    TGraphObject *GetLabel(qint32 index) const;
    // The owned labels at the head of Labels.
    qint32 GetOwnedLabelCount() const;
    TGraphObject *GetOwnedLabel(qint32 index) const;
    bool HasOwnedLabels() const { return FFlags & gfOwnedLabels; }
    // Owned labels are the labels an object stores with itself; their class answers true.
    virtual bool IsOwnedLabel() const { return false; }
    // Inserts a label (owned by this object from now on) after the owned labels it already has.
    void AddOwnedLabel(std::unique_ptr<TGraphObject> label);
    // Attaches an object to this one: nothing when this already owns it; an object already in
    // Labels only takes this as owner; else its old owner detaches it, it is appended and told.
    virtual void AttachChild(TGraphObject *child);
    // Nothing unless the object is in Labels; else it leaves Labels, drops this from its
    // connections and loses its owner.
    virtual void DetachChild(TGraphObject *child);
    // Attaches itself to an owner, or leaves its owner (none).
    void SetOwnerObject(TGraphObject *owner);
    // Run by an owner that has just attached this object (empty here).
    virtual void AfterConnect(TGraphObject *owner) {}
    // An object leaves its owner or parent: only code 1 (about to be freed) detaches it and clears
    // its child place. Codes: 0 taken out of its drawing, 2 being taken out, 4/5 connector changes.
    virtual void ChildRemoved(TGraphObject *child, qint32 code);

    // ---- child places and connection places (none here)
    virtual qint32 GetChildCount() const { return 0; }
    // The children changed (the drawing's recalculation tells an object that has children).
    virtual void ChildrenChanged() {}
    virtual TGraphObject *GetChild(qint32 index) const { return nullptr; }
    virtual void SetChildField(qint32 index, TGraphObject *child) {}
    // Attaches the object (unless it is already this object's), marks it a sub-object of this one.
    void SetChild(qint32 index, TGraphObject *child);
    void ClearChildPlace(TGraphObject *child);
    TGraphObject *GetParentLink() const { return FParentLink; }
    void SetParentLink(TGraphObject *parent) { FParentLink = parent; }
    virtual qint32 GetConnectionCount() const { return 0; }
    virtual TGraphObject *GetConnection(qint32 index) const { return nullptr; }
    virtual void SetConnection(qint32 index, TGraphObject *connector) {}
    // Connectors answer true while they hold fewer objects than they need.
    virtual bool HoldsTooFewObjects() const { return false; }
    virtual qint32 GetConnPointsGroup() const { return FConnPointsGroup; }
    virtual void SetConnPointsGroup(qint32 value) { FConnPointsGroup = value; }
    // Leaves an object it is connected to, the replacement (when given) taking its place.
    virtual void Disconnect(TGraphObject *object, TGraphObject *replacement);
    // The owner reference is cleared when it is the object; else every place holding it.
    virtual void DetachConnection(TGraphObject *object);
    // The connection-points group becomes undefined when no place holds anything.
    void ClearGroupWhenUnconnected();
    // Every connector at a place lets this object go; one left with too few objects is freed.
    virtual void DropConnections();
    // The nearest vertex (absolute; the first of equal ones) and its distance (2147483647 without).
    virtual void NearestVertex(qint32 x, qint32 y, qint32 &distance, qint32 &vy, qint32 &vx) const;
    // Aligns a point to this object's vertices within d (drawing units) on each axis that has no
    // aligning object yet (xObject / yObject none on entry). True when an axis aligned: the point
    // takes the vertex's absolute coordinate, relative the point relative to this object, and the
    // aligning object and vertex of each axis are returned.
    bool AlignToObjectVertices(QPoint &point, qint32 d, TGraphObject *&xObject, TGraphObject *&yObject,
                               QPoint &xVertex, QPoint &yVertex, QPoint &relative) const;

    // ---- the partner on the other drawing (a symmetric link)
    // The direct partner; else the plan object of the linked item (not this one itself).
    TGraphObject *GetSynchroObject() const;
    // Unlinks the old partner and links the new one both ways; the new partner recalculates.
    virtual void SetSynchroObject(TGraphObject *partner);
    void SetSynchroObjectIfChanged(TGraphObject *partner);
    virtual void Recalculate() {}

    // ---- the drawn project item
    // The data object as a drawn data item, or as a drawn result item; none otherwise.
    TDatProjectGraphItem *GetDatProjectItem() const;
    TResProjectGraphItem *GetResProjectItem() const;
    // Plain links to a drawn item (not owned); none unlinks without freeing.
    void SetDatProjectItem(TDatProjectGraphItem *item);
    void SetResProjectItem(TResProjectGraphItem *item);
    // The linked item holds none of its three objects.
    bool ItemHasNoObjects() const;
    // The references of the linked data item, else of the linked result item (none without
    // either); the setters assign plainly.
    TGraphObject *GetDiagramObjectOfItem() const;
    TGraphObject *GetPlanObjectOfItem() const;
    TGraphObject *GetLabelObjectOfItem() const;
    void SetDiagramObjectOfItem(TGraphObject *object);
    void SetPlanObjectOfItem(TGraphObject *object);
    void SetLabelObjectOfItem(TGraphObject *object);

    // ---- TProjectDrawnObject
    TDatProjectItem *GetProjectItem() const override;
    // The position as the layer shows it.
    double DisplayX() const override;
    double DisplayY() const override;
    QString LayerNameAndState() const override;
    // Records the former text of the object's cell in the open table of drawing objects.
    void RecordUndoStep() override;
    void SetCellText(qint32 col, const QString &text, bool insertMode, bool overwriteMode) override {}
    void LinkDrawnItem(TDatOrResObject *item) override;
    TDatOrResObject *LinkedDrawnItem() const override;
    qint32 DrawnBaseClass() const override { return GetBaseObjClass(); }
    TProjectDrawnObject *DrawnOwner() const override { return FOwner; }
    bool IsDrawnSubObject() const override;
    qint32 DrawnRefNumber() const override { return FRefNumber; }
    qint32 DrawnDataEnterSource() const override { return GetDataEnterSource(); }
    void TakeItemTyp(qint32 typ) override { SetTyp(typ); }
    void RecalculateDrawn(bool withData) override;
    void DrawnSymbolChanged() override { Repaint(); }
    void DetachDrawnFromPicture() override;

    // ---- data object (a data or a result item; owned when the object is the one that stores it)
    TDatOrResObject *GetDataObject() const { return FDataObject; }
    // Takes over the object; anything but a data or result item raises EGraphError.
    void SetDataObject(TStreamableObject *object);
    // Unlinks and frees the data object.
    void ClearDataObject();
    // The object stores its data object: for a drawn item when it is the item's first object;
    // any other data object always; false without one.
    virtual bool IsPrimaryObjectOfItem() const;
    bool HasDataObjectToStore() const { return FDataObject && IsPrimaryObjectOfItem(); }

    // ---- identifiers kept by the data object
    virtual QString GetIdStr() const;
    // Trimmed and upper-cased; makes a move-scale data object when needed and frees it again when
    // it becomes empty.
    virtual void SetIdStr(const QString &value);
    virtual QString GetMoveScaleIdStr() const;
    virtual void SetMoveScaleIdStr(const QString &value);
    virtual qint32 GetMoveScaleOptions() const;
    virtual void SetMoveScaleOptions(qint32 value);
    QString GetD_Remarks() const;
    void SetD_Remarks(const QString &value);
    qint32 GetDataEnterSource() const override { return FFlags & gfDataEnterSource; }
    // Outside 0 .. 15 raises "Index out of range".
    void SetDataEnterSource(qint32 value) override;
    virtual QString GetTypeHint() const { return {}; }
    // The object's drawing allows changing labels only (owned labels answer their owner's).
    virtual bool IsLabelsOnly() const;
    // The caption of the object's class in the drawing module's class look-up (empty without it).
    QString GetTypeStr() const;

    // ---- flags
    bool IsLocked() const { return FFlags & gfLocked; }
    void SetLockedFlag(bool value);
    bool HasRelativeBlockPoints() const { return FFlags & gfRelativeBlockPoints; }
    void SetRelativeBlockPoints(bool value);
    bool IsMarked() const { return FFlags & gfMarked; }
    // The older form keeps flag 0x0040 for classes that answer true.
    virtual bool KeepsOldOffsetFlag() const { return false; }
    // A marked object is drawn in colour mode 12.
    virtual bool ShowsMark() const { return true; }

    // ---- own pen, font and brush (-1: as the layer)
    const TPenFontBrush *GetPenFontBrush() const { return FPenFontBrush.get(); }
    qint32 GetPenColor() const;
    void SetPenColor(qint32 value);
    qint32 GetBrushColor() const;
    void SetBrushColor(qint32 value);
    qint32 GetPenWidth() const;
    // Undefined reads as -1; a wider pen than 1 with a non-solid style gets the solid style.
    void SetPenWidth(qint32 value);
    // Stores the solid style when the effective pen is wider than 1 with another style.
    qint32 GetPenStyle() const;
    // Undefined reads as -1; a non-solid style with a pen wider than 1 sets the width to 0.
    void SetPenStyle(qint32 value);
    qint32 GetBrushstyle() const;
    void SetBrushstyle(qint32 value);
    qint32 GetFontColor() const;
    void SetFontColor(qint32 value);
    QString GetFontName() const;
    void SetFontName(const QString &value);
    qint32 GetFontSize() const;
    void SetFontSize(qint32 value);
    qint32 GetDrawFontSize() const { return GetFontSize(); }
    qint32 GetFontStyle() const;
    void SetFontStyle(qint32 value);
    // -1 stays -1; a value whose low byte is the undefined short integer reads as undefined, and
    // writing such a value writes -1.
    qint32 GetPenWidth_cm() const;
    void SetPenWidth_cm(qint32 value);
    qint32 GetFontSize_cm() const;
    void SetFontSize_cm(qint32 value);
    // The layer whose style the by-layer values take: the object's own, or, while a block drawn by
    // layer is painted, the layer the block is placed on.
    const TCustomLayer *StyleLayer() const;
    // The own character set, else the layer's; outside 0 .. 255 gives 1.
    qint32 GetFontCharSet() const;
    qint32 GetEffectivePenWidth() const;
    qint32 GetEffectivePenStyle() const;
    // Drops the record when every field takes the layer's value.
    void NormalizePenFontBrush();
    // The pen, brush and font the object draws with: its own values over its layer's.
    TDrawPen DrawPen() const;
    TDrawBrush DrawBrush() const;
    TDrawFont DrawFont() const;

    // ---- rotation
    virtual double GetAddedRotation() const { return 0; }
    // Objects that take a rotation from their owner store it; nothing here.
    virtual void SetAddedRotation(double) {}
    virtual double GetBaseAlfaNatural() const { return 0; }
    // The added rotation in degrees plus BaseAlfaNatural, from -180 to 180.
    double GetAlfaNaturalAll() const;

    // ---- geometry and painting
    virtual qint32 GetPointCount() const { return 1; }
    // Vertex 0 is (0, 0) relative to the position; another index raises "Index out of range".
    virtual QPoint GetPoint(qint32 index) const;
    virtual void SetPoint(qint32 index, const QPoint &point);
    virtual void MoveBy(qint32 dx, qint32 dy);
    // Pulls a position beyond half the drawing limit L back: to round(L/2) - 1000 when it lies
    // more than 1000 beyond, else to round(L/2) (the same below -L/2).
    virtual void SnapValues();
    // X := round(X fx), Y := round(Y fy); with nearly equal factors an own font size and pen width
    // scale too.
    virtual void ScaleBy(double fx, double fy);
    // Mirrors about the vertical line at x, respectively the horizontal line at y: owned labels.
    virtual void MirrorH(qint32 x);
    virtual void MirrorV(qint32 y);
    // Adds the object's area; the labels add theirs while the drawing context says so.
    virtual void AddToUpdateRegion(TUpdateRegion &region) const;
    // The bounds of the object's area.
    QRect GetBoundsRecord() const;
    // Distance from a point (the undefined integer when the object has no answer).
    virtual qint32 DistanceTo(qint32 x, qint32 y) const;
    // With labels: the smaller defined value of the own distance and the owned labels' distances
    // (not while the object has an attached label).
    qint32 DistanceToExt(qint32 x, qint32 y, bool withLabels) const;
    // The point is at the position (distance 0).
    virtual bool IsAtPoint(qint32 x, qint32 y) const;
    // Meets the rectangle (drawing units, inclusive); the base object meets it only through its
    // owned labels (with labels).
    virtual bool IntersectsRect(const QRect &rect, bool withLabels) const;
    // IntersectsRect with labels; with owned labels every one must meet the rectangle too.
    virtual bool HitRect(const QRect &rect) const;
    // An owned label (class 22) that is no owned label attached: owned labels are not drawn then.
    bool HasAttachedLabel() const;

    // ---- permissions
    virtual bool CanEdit() const;
    virtual bool CanEditStyle() const;
    virtual bool CanEditContents() const;
    virtual bool CanDelete() const;
    virtual bool IsMovable() const;
    virtual bool IsResizable() const;
    virtual bool CanTransform() const { return IsMovable() || IsResizable(); }
    virtual bool CanRotate() const { return !IsLocked(); }
    virtual bool CanSelect() const { return !IsLocked(); }
    virtual bool IsPrintable() const;
    virtual bool IsListed() const;

    // ---- hints
    // The drawn item's hint, else "Ebene: " with the layer's name and state.
    virtual QString GetBaseHint() const;
    // On drawings of kind 3 the other hint, else the base hint.
    QString GetHint() const override;
    QString GetOtherHint() const;
    // The base hint up to its first bar; an object drawn for an item, whatever its shape, is
    // labelled with the item's text (the shapes' own hints give their coordinates).
    virtual QString GetLabelText() const;
    // Takes the text a text object or a text label shows (TVectPicture::SetObjectText); others have none.
    virtual void SetObjectText(const QString &text) {}
    // The end of drawing the object by the mouse (TGlobalDrawConfig::FinishDrawing): a chain of
    // vertices drops its rubber vertex unless a click fixed it, and keeps what was drawn when it
    // shows something; any other object still being drawn is only the rubber image of its first
    // click and goes.
    virtual void DropRubberVertex(bool fixedByClick) {}
    virtual bool KeepsDrawnShape() const { return false; }
    // Draws a label of this object itself; false leaves the label to draw itself (as here).
    virtual bool DrawLabelFor(TDrawDevice &device, TGraphObject *label, double scale) { return false; }
    // The answer of the object's data object for its labels (a table for table labels); none here.
    virtual QObject *GetDataValue1() const { return nullptr; }
    // A point inside the object where its zone label starts (the position here).
    virtual QPoint GetInnerPoint() const { return QPoint(FX, FY); }

    // ---- geometry
    // Position, children (recursively) and owned labels move, without repaint.
    virtual void MoveRaw(qint32 dx, qint32 dy);
    // Labels that are neither selected nor grouped move with their labels, then the object.
    virtual void MoveWithLabels(qint32 x, qint32 y, qint32 dx, qint32 dy);
    virtual double GetRotation() const { return 0; }
    virtual void SetRotation(double angle) {}
    double GetTotalAngle() const { return GetRotation() + GetAddedRotation(); }
    // The total angle exceeds 0.00001 degree.
    bool IsRotated() const;
    // A point relative to the position, turned back by the total rotation (and forward again).
    QPoint ToLocal(const QPoint &point) const;
    QPoint ToGlobal(const QPoint &point) const;
    // Vertex i plus the position; SetAbsPoint(0, p) moves the position, the other vertices stay.
    QPoint GetAbsPoint(qint32 index) const;
    void SetAbsPoint(qint32 index, const QPoint &point);
    // Every vertex (absolute) rounded to the grid step.
    void RoundPoints(qint32 grid);
    // A grip moved handle index of this object (empty here).
    virtual void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) {}
    virtual void MoveFinished() {}
    // Drawn at another place: the position is (x0 + round(X c - Y n), y0 + round(X n + Y c))
    // while the object draws; TransformPosition keeps it.
    virtual void DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0);
    virtual void TransformPosition(qint32 x0, qint32 y0, double c, double n);
    // Puts the object's grips into the drawing's grip places (none here).
    virtual void CreateGrips(TVectPicture &picture) {}
    // The grip the editor makes active right after the object is placed; none in the base.
    virtual TGraphObject *GetInsertGrip(const TVectPicture &picture) const { return nullptr; }
    // The point an attached object keeps on its owner (the position here).
    virtual QPoint GetInsertionPoint() const { return QPoint(FX, FY); }
    // The connection point of this object nearest to p (absolute) for the asking object: p moves
    // onto it, angle takes the connection's direction; none here.
    virtual TGraphObject *NearestConnectionPoint(TGraphObject *asking, QPoint &p, double &angle)
    {
        angle = GetTotalAngle();
        return nullptr;
    }
    // The block reference point near p for the asking object: p moves onto it (absolute); none
    // without a block.
    virtual TGraphObject *FindBlockPoint(TGraphObject *asking, QPoint &p) { return nullptr; }
    // The reference points of the connection group of the block point found near p; false when
    // no point is found.
    virtual bool GetBlockPointValue(TGraphObject *asking, const QPoint &p, TBlockPointsRecord &record);
    // The block's reference points of a connection group placed for the object (all for the
    // undefined group); the record's found flag. Cleared and false without a block.
    virtual bool GetBlockPoints(qint32 group, TBlockPointsRecord &record) const;

    // ---- painting
    // Draws the shape with the pen, brush and font selected (empty here); scale is drawing units
    // per device pixel, negative when the layer paints.
    virtual void Draw(TDrawDevice &device, double scale) const {}
    // Chooses the colour mode, pens, brushes and font for the drawn state (the paint-state cache
    // of the drawing context spares selecting them again), draws and draws the owned labels.
    void PaintObject(TDrawDevice &device, double scale);
    // Paints the object again in the windows of its drawing.
    virtual void Repaint();
    void RepaintAlways();
    // Paints the object (and its labels) in the windows of its drawing.
    void PaintOnViews();
    // Selects the layer's style for a drawn state into the device.
    static void SelectLayerStyle(TDrawDevice &device, const TCustomLayer *layer, qint32 drawState, bool locked,
                                 double scale);

    // Copies of drawings and selections take the object (connectors answer false).
    virtual bool GivesCopy() const { return true; }
    // The number of objects a copy makes (progress counts; lines answer 2).
    virtual qint32 GetCopyCount() const { return 1; }
    // A message passed to every object of a drawing (nothing here).
    virtual void HandleBroadcast(void *argument) {}
    // May move to another layer: not from a frozen layer, not a group (class 40), not a locked
    // object, not from a fixed layer (neither removable nor the default layer) unless the drawing
    // is a block symbol.
    virtual bool CanChangeLayer() const;

    // ---- editing by double click
    // The object's edit operation, run by a double click in a drawing window; false when it has none.
    virtual bool Edit(TDrawView *window) { return false; }
    // The drawing that answers for the object: its own, else its parent's, else its owner's.
    TObjectHost *PictureForEdit() const;

    // ---- class code sets (ObjClass bytes)
    using TObjClassSet = std::bitset<256>;
    // The classes the object may be linked to, connect to and be attached to (none here).
    virtual TObjClassSet GetLinkableClasses() const { return {}; }
    virtual TObjClassSet GetConnectionClasses() const { return GetLinkableClasses(); }
    virtual TObjClassSet GetAttachClasses() const { return {}; }
    // The reach (drawing units) within which the object, while it is inserted, looks for a
    // connection, and a second, outer reach (0 for none); none here.
    virtual qint32 GetConnectionRadius(qint32 &second) const
    {
        second = 0;
        return 0;
    }
    // The object that stands for this one in connections (itself).
    virtual TGraphObject *GetConnectionOwner() const { return const_cast<TGraphObject *>(this); }
    // The connection point nearest to p without option or size limit.
    TGraphObject *NearestConnectionPointSimple(TGraphObject *asking, QPoint &p)
    {
        double angle = 0;
        return NearestConnectionPoint(asking, p, angle);
    }
    // Moves an object being inserted to the mouse (relative move of its position); objects that
    // turn take the total angle as well (undefined: the angle is kept).
    virtual void TrackInsertPosition(TVectPicture &picture, const QPoint &point, double angle = UndefReal);

    // ---- owned sub-object (a zone's label) and leaving or coming back to the drawing
    virtual TGraphObject *GetOwnedObject() const { return nullptr; }
    virtual void SetOwnedObject(TGraphObject *object) {}
    // The object is taken out of its drawing and kept by an undo step (nothing here).
    virtual void DetachFromPicture() {}
    // The object came back to its drawing (undo); nothing here.
    virtual void OwnerMoved() {}

    // ---- the offsets a zone keeps of its label (none here: undefined, writes ignored)
    virtual bool HasZoneLabelOffsets() const { return false; }
    virtual qint32 GetZoneLabelDX() const;
    virtual qint32 GetZoneLabelDY() const;
    virtual qint32 GetZoneLabelWidth() const;
    virtual qint32 GetZoneLabelHeight() const;
    virtual void SetZoneLabelDX(qint32) {}
    virtual void SetZoneLabelDY(qint32) {}
    virtual void SetZoneLabelWidth(qint32) {}
    virtual void SetZoneLabelHeight(qint32) {}

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // The Labels list itself, for objects that keep other objects in it (connectors).
    std::vector<TGraphObject *> &MutableLabels() { return FLabels; }
    // The pen, font and brush record, made when absent.
    TPenFontBrush &OwnPenFontBrush();
    // Sets a field of the own record, normalises it and repaints.
    void ChangeOwnField(qint32 TPenFontBrush::*field, qint32 value);
    // Invalidates the object's area in the windows of its drawing.
    void InvalidateArea(TUpdateRegion &region);
    // The own record over the layer's style, in the colours of the drawn state.
    void ApplyOwnRecord(TDrawDevice &device, qint32 drawState, bool reselect) const;
    // True when a label was painted (the device holds its style then).
    bool DrawOwnedLabels(TDrawDevice &device, double scale);

private:
    void FreeLabels();
    // A drawn item (data or result) linked as the data object; none otherwise.
    bool HasDrawnItem() const;
    // Frees the data object, or for a drawn item lets it forget this object and frees it.
    void ReleaseDrawnItem();

    // What every edit of many objects reads comes first and the rest packed: an edit walks
    // thousands of objects, and each cache line an object spreads over is read for each of them.
    qint32 FX = 0;
    qint32 FY = 0;
    quint32 FOptions = 0;
    quint8 FState = stNormal;
    quint8 FEditLists = 0;
    quint8 FObjClass = 0;
    bool FFilled = false;
    TCustomLayer *FLayer = nullptr;
    TGraphObject *FOwner = nullptr;
    TGroupObject *FGroup = nullptr;
    std::vector<TGraphObject *> FLabels;
    quint16 FFlags = 0;
    qint16 FTyp = -1;
    qint32 FId = 0;
    TDatOrResObject *FDataObject = nullptr;
    TGraphObject *FSynchroObject = nullptr;
    TGraphObject *FParentLink = nullptr;
    qint32 FRefNumber = -1;
    qint32 FConnPointsGroup = qint32(0x80000001);
    qint32 FCalcTag = 0;
    qint32 FStoredGroupId = -1;
    mutable std::unique_ptr<TPenFontBrush> FPenFontBrush;
};

