#pragma once
// Labels: a leader line (the line's start at the labelled object, its end E where the text sits)
// with a text box on one side of E. TCustomLabelObject holds the geometry and the default drawing;
// TLabelObject (706, class code 22) adds the labelled object as its owner; TZoneLabelObject (905,
// short code 806, class code 62) is the label a zone owns; TTextLabelObject (707, class code 23)
// carries its own text; TLabelOwnedByGraphObject (941, class code 22) is stored with the object that
// owns it and turns its text box by TextAngle.
//
// Positions of the text box relative to E: 1 left, 2 right, 4 above (turned), 8 below (turned),
// 16 centred horizontally, 32 centred vertically (turned), 33, 34 left and right centred
// vertically, 48 centred on E. Display styles: 0 (and 255) leader and shelf, 1 leader, 2 shelf,
// 3 neither, 4 and 5 as 0 and 1 with a dot at the leader's start.
//
// Records after the line's: byte Position, int32 Width, Above, Below, byte DisplayStyle; labels
// add int32 owner id, zone labels byte Outside, text labels the text (0x01 IdStr 0x01 text when
// IdStr is set), owned labels int32 Index and double TextAngle. The older label record is int32
// owner id, byte Position, int32 Width, int32 Above.
#include "graph/shapes/LineObject.h"

#include <QRect>

class TCustomCat;

class TCustomLabelObject : public TLineObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTextGrip = 0x7FFFFFF8;
    enum : quint8 { lpLeft = 1, lpRight = 2, lpAbove = 4, lpBelow = 8, lpCentreH = 16, lpCentreV = 32 };
    // Which part the last distance test found nearest.
    enum : quint8 { ppNone = 0, ppLeader = 1, ppText = 2 };

    TCustomLabelObject();
    TCustomLabelObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 position);

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    quint8 GetPosition() const { return FPosition; }
    // Nothing when unchanged; else hidden (unless moving), set and shown again.
    void SetPosition(quint8 value);
    void StorePosition(quint8 value) { FPosition = value; }
    qint32 GetWidth() const { return FWidth; }
    void SetWidth(qint32 value) { FWidth = value; }
    qint32 GetAbove() const { return FAbove; }
    void SetAbove(qint32 value) { FAbove = value; }
    qint32 GetBelow() const { return FBelow; }
    void SetBelow(qint32 value) { FBelow = value; }
    quint8 GetDisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(quint8 value) { FDisplayStyle = value; }
    quint8 GetPickedPart() const { return FPickedPart; }
    void SetPickedPart(quint8 value) { FPickedPart = value; }

    virtual double GetTextAngle() const { return 0; }
    virtual void SetTextAngle(double angle) {}
    virtual void StoreTextAngle(double angle) {}
    // The text box (see the header).
    QRect GetTextRect() const;
    // E moved by Width + 5 along the position (1 left, 2 right, 4 up, 8 down), else E.
    QPoint GetTextGripPoint() const;
    // The distance to the text box (turned back by the text angle first).
    qint32 TextBoxDistance(qint32 x, qint32 y) const;
    // The text the label shows.
    QString GetLabelText() const override { return QStringLiteral("    "); }

    // The default drawing (see the source).
    virtual void DrawLabel(TDrawDevice &device, double scale) const;
    void Draw(TDrawDevice &device, double scale) const override;

    qint32 GetHandleCount() const override { return 2; }
    QPoint GetHandle(qint32 index) const override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    bool HitRect(const QRect &rect) const override;
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    // Positions 1 and 2 (MirrorH), 4 and 8 (MirrorV) exchange.
    void MirrorH(qint32 x) override;
    void MirrorV(qint32 y) override;
    // A quarter turn moves the text box to the matching side.
    void TransformPosition(qint32 x0, qint32 y0, double c, double n) override;
    bool CanDeleteIfEmpty() const override { return false; }
    // The start moves onto the object's nearest connection point (unless the drawing keeps
    // starts); the label and its labels move along, the grips go.
    void AfterConnect(TGraphObject *object) override;
    // Hidden while the connection goes, then shown in its old state.
    void DetachConnection(TGraphObject *object) override;
    // The drawing (the label's, else its parent's, else its owner's) edits the labels.
    bool Edit(TDrawView *window) override;
    // Follows the mouse while it is inserted (not while an object is drawn by clicks).
    void TrackInsertPosition(TVectPicture &picture, const QPoint &point, double angle = UndefReal) override;
    // The label-style catalogue of the owner's data item; none without.
    TCustomCat *GetLabelStyles() const;
    // Which of its owner's labels this is, for the label styles (-1: not an owned label).
    virtual qint32 GetLabelStyleIndex() const { return -1; }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // Position 2 with DX < 0 becomes 1, 1 with DX > 0 becomes 2, 8 with DY < 0 becomes 4, 4 with
    // DY > 0 becomes 8.
    void FlipPositionAfterDrag();
    // The text box's corners turned by the text angle about E.
    QPolygon TurnedTextBox() const;
    // The text box outline, or the shelf for a box below 2 units.
    void DrawOutline(TDrawDevice &device) const;

private:
    quint8 FPosition = lpRight;
    qint32 FWidth = 20;
    qint32 FAbove = 3;
    qint32 FBelow = 0;
    quint8 FDisplayStyle = 255;
    quint8 FPickedPart = ppText;
};

class TLabelObject : public TCustomLabelObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 706;
    static constexpr quint8 KObjClass = 22;

    TLabelObject();
    TLabelObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 position);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    // The owner's id (-1 without owner) is stored first.
    void Store(TObjectStream &stream) override;
    // The object of the stored owner id in the drawing takes the label as its owned object and
    // child again.
    void AfterLoad() override;
    qint32 GetStoredOwnerId() const { return FStoredOwnerId; }
    void SetStoredOwnerId(qint32 id) { FStoredOwnerId = id; }

    // The owner's text, four blanks without owner.
    QString GetLabelText() const override;
    // The owner draws the label when it can (normal display, text tall enough on screen).
    void DrawLabel(TDrawDevice &device, double scale) const override;
    // Grips 1 and 2 at the ends, grip 3 (turn, index KTextGrip) at the text grip point.
    void CreateGrips(TVectPicture &picture) override;
    // The ends as for lines (with the position flip); the text grip chooses the side of E.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    // The drawing queues the label for connection.
    void AfterInsert() override;
    // Attaches the label to the object its start lies on (asked of the drawing, with the
    // default connect distance when the current one is smaller); true.
    bool ConnectEnds(TUpdateRegion *region) override;
    // An inserted label leaves its owner unless the owner moves too, or its text box was picked
    // alone.
    bool LeavesOwnerOnMove() const override;
    // With the text box picked, moving and alone selected, only the leader's end moves.
    void MoveWithLabels(qint32 x, qint32 y, qint32 dx, qint32 dy) override;
    // Selected whatever the lock; in a group PickedPart becomes 0; the owner is told.
    void Select() override;
    // Classes labels attach to (63 only on floor plans) and connect to (while connecting).
    TObjClassSet GetAttachClasses() const override;
    TObjClassSet GetConnectionClasses() const override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FStoredOwnerId = -1;
};

class TZoneLabelObject : public TLabelObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 905;
    static constexpr qint32 KShortCode = 806;
    static constexpr quint8 KObjClass = 62;

    TZoneLabelObject();
    // Start and end at the zone's inner point ((0, 0) without zone).
    explicit TZoneLabelObject(TGraphObject *zone);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    bool GetOutside() const { return FOutside; }
    void SetOutside(bool value) { FOutside = value; }

    // Centred on E; drawn only up to MinSimpleScale. A label without zone asks its drawing to
    // delete it after the paint pass.
    void Draw(TDrawDevice &device, double scale) const override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    void MirrorH(qint32) override {}
    void MirrorV(qint32) override {}
    void AfterConnect(TGraphObject *) override {}
    bool GivesCopy() const override { return false; }
    // Only outside its zone: grip 1 at the start.
    void CreateGrips(TVectPicture &picture) override;
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    void MoveBy(qint32 dx, qint32 dy) override;
    bool ConnectEnds(TUpdateRegion *region) override;
    bool LeavesOwnerOnMove() const override { return false; }
    // Inside its zone: no leader and shelf; outside: a leader from the zone's outline.
    void UpdatePlacement();
    // The stored owner id finds the zone, which takes the label.
    void AfterLoad() override;
    // Taken out with its zone remembered; the zone lets go of it.
    void DetachFromPicture() override;
    // Back on the drawing (undo): the remembered zone takes it again, freeing another label it held.
    void OwnerMoved() override;
    TGraphObject *GetConnectionOwner() const override { return GetOwnerObject(); }
    // Not when the zone's group refuses editing.
    bool CanEdit() const override;
    // The zone remembered while the label is out of its drawing.
    TGraphObject *GetStoredOwner() const { return FStoredOwner; }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    bool FOutside = false;
    TGraphObject *FStoredOwner = nullptr;
};

class TTextLabelObject : public TLabelObject {
    Q_GADGET
    Q_PROPERTY(QString Text READ GetText WRITE SetText)
    Q_PROPERTY(qint32 Align READ GetAlign WRITE SetAlign)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 707;
    static constexpr quint8 KObjClass = 23;
    static constexpr qint32 KMaxTextLength = 2048;

    TTextLabelObject();
    TTextLabelObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    QString GetText() const { return FText; }
    // Nothing when equal; else the old area goes and the label is painted.
    void SetText(const QString &value);
    void SetObjectText(const QString &text) override { SetText(text); }
    void StoreText(const QString &value) { FText = value; }
    QString GetLabelText() const override { return FText; }
    QString GetIdStr() const override { return FIdStr; }
    void SetIdStr(const QString &value) override { FIdStr = value.trimmed().toUpper(); }
    qint32 GetAlign() const { return 1; }
    void SetAlign(qint32) {}
    // The modal text editor on the text; true when the text was confirmed.
    bool EditText();
    bool Edit(TDrawView *) override { return EditText(); }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The text of both record forms; the width becomes the least label length.
    void ReadText(TObjectStream &stream);

    QString FText;
    QString FIdStr;
};

class TLabelOwnedByGraphObject : public TLabelObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 941;

    TLabelOwnedByGraphObject();
    TLabelOwnedByGraphObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 position, qint32 index);

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    bool IsOwnedLabel() const override { return true; }
    // An owned label lies on no layer: its owner's drawing answers.
    bool IsLabelsOnly() const override
    {
        return GetOwnerObject() ? GetOwnerObject()->IsLabelsOnly() : TLabelObject::IsLabelsOnly();
    }
    qint32 GetIndex() const { return FIndex; }
    void SetIndex(qint32 value) { FIndex = value; }
    double GetTextAngle() const override { return FTextAngle; }
    void StoreTextAngle(double angle) override { FTextAngle = angle; }
    // Nothing within 0.01 degree of the label's total rotation; else stored with the repaints.
    void SetTextAngle(double angle) override;
    void AfterInsert() override {}
    qint32 GetLabelStyleIndex() const override { return FIndex; }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FIndex = 0;
    double FTextAngle = 0;
};

// The text of a label or text object as stored: 0x01 IdStr 0x01 text when IdStr is set.
QString JoinIdAndText(const QString &idStr, const QString &text);
// The reverse: a text beginning with 0x01 gives the identifier (upper case) and the text after it.
void SplitIdAndText(const QString &stored, QString &idStr, QString &text);
