#pragma once
// The project items that drawing objects show. An installation item is drawn once on the riser
// diagram and once on the floor plan of its storey, and may have a label; the item keeps the three
// drawing objects (not owned while the objects live: an object's drawing frees it, and a freed
// object tells its item through DrawnObjectGone). Setting a reference links the object back to the
// item; freeing the item frees its objects.
//
// The move-and-scale identifier of the item's drawing is written behind a character of code 1 at
// the end of the Remarks text; reading accepts it there or behind code 1 in the Symbol text.
//
// The levels of the item (start and end, m above the storey) are the heights its level object (the
// plan object, else the first object) keeps at its connection places 0 and 1; the item stores
// none itself. LevelStart and LevelEnd add the base height of the place.
#include "project/items/DatProjectItem.h"
#include "project/items/ResProjectItem.h"

class QPainter;
class TProjectDrawnObject;

class TDatProjectGraphItem : public TDatProjectItem {
    Q_GADGET
    Q_PROPERTY(double D_FRLevel0 READ GetD_FRLevel0 WRITE SetD_FRLevel0)
    Q_PROPERTY(double FRLevel0 READ GetFRLevel0)
    Q_PROPERTY(double D_FRLevel1 READ GetD_FRLevel1 WRITE SetD_FRLevel1)
    Q_PROPERTY(double FRLevel1 READ GetFRLevel1)
    Q_PROPERTY(double LevelStart READ GetLevelStart)
    Q_PROPERTY(double LevelEnd READ GetLevelEnd)
    ZRG_LINES_ITEM()
public:
    TDatProjectGraphItem();
    // Unlinks and frees the diagram, plan and label objects, in this order.
    ~TDatProjectGraphItem() override;

    QString GetMoveScaleIdStr() const override { return FMoveScaleIdStr; }
    void SetMoveScaleIdStr(const QString &value) override;
    // Class code of the first drawing object (0 when not drawn), folded.
    qint32 GetObjClass() const;
    // The project item of the owner of the first drawing object.
    TDatProjectItem *GetOwnerItem() const;
    bool IsFirstObjectSubObject() const;
    bool HasPlanObject() const { return FPlanObject != nullptr; }
    bool HasNoPlanObject() const { return FPlanObject == nullptr; }

    // ---- the drawing objects
    TProjectDrawnObject *GetDiagramObject() const { return FDiagramObject; }
    TProjectDrawnObject *GetPlanObject() const { return FPlanObject; }
    TProjectDrawnObject *GetOwnLabelObject() const { return FLabelObject; }
    // The own label, else the owned label of the plan object, else none.
    TProjectDrawnObject *GetLabelObject() const;
    // The diagram object, else the plan object, else the label; none when not drawn.
    virtual TProjectDrawnObject *GetFirstObject() const;
    // Nothing when unchanged; the old object (when linked to this item) is unlinked, the new one
    // linked to this item.
    void SetDiagramObject(TProjectDrawnObject *object);
    void SetPlanObject(TProjectDrawnObject *object);
    // As above, the old label being unlinked whatever it shows.
    void SetLabelObject(TProjectDrawnObject *object);
    // Plain assignments without back-link.
    void StoreDiagramObject(TProjectDrawnObject *object) { FDiagramObject = object; }
    void StorePlanObject(TProjectDrawnObject *object) { FPlanObject = object; }
    void StoreLabelObject(TProjectDrawnObject *object) { FLabelObject = object; }
    // A linked object is being freed: the reference that holds it is cleared, and an object other
    // than the label frees the label too. True when the item must go with it (the object was its
    // first object, or the item holds none any more) and no part holds it.
    bool DrawnObjectGone(TProjectDrawnObject *object);
    // An item that a project part holds (a room's radiator or coil) is stored by that part: its
    // drawing objects neither store it nor free it when they go. The mark is not copied.
    bool IsHeldByPart() const { return FHeldByPart; }
    void SetHeldByPart(bool value) { FHeldByPart = value; }
    // The item lets its objects recalculate, take its data and re-place their labels.
    void RecalculateDrawings();

    // ---- levels (m; undefined without a level object or a height there)
    TProjectDrawnObject *GetLevelObject() const;
    double GetD_FRLevel0() const { return StoredLevel(0); }
    void SetD_FRLevel0(double value) { SetStoredLevel(0, value); }
    double GetD_FRLevel1() const { return StoredLevel(1); }
    void SetD_FRLevel1(double value) { SetStoredLevel(1, value); }
    // The end takes the start's level when it has none of its own.
    double GetFRLevel0() const { return Level(0); }
    double GetFRLevel1() const { return Level(1); }
    double GetLevelStart() const { return AbsoluteLevel(0); }
    double GetLevelEnd() const { return AbsoluteLevel(1); }
    virtual bool DrawOwnLabel(QPainter &painter, TProjectDrawnObject *label) { return false; }

    // ---- item values taken from the first drawing object
    qint32 GetRefNumber() const override;
    qint32 GetDataEnterSource() const override;
    bool GetOnCeiling() const override;
    bool GetOnFloor() const override;
    bool GetOnWall() const override;
    // Plan objects of these base codes re-place their connectors when the symbol changes.
    void SetD_DisplaySymbol(const QString &value) override;
    // 0xFFFF is none; the three objects take the stored type.
    void SetTyp(qint32 value) override;

    void Load(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    QString StoredRemarksText() const override;
    void SetStoredRemarksText(const QString &text) override;

private:
    // An identifier behind code 1 in the entered symbol moves to MoveScaleIdStr.
    void TakeIdentifierFromSymbol();
    double StoredLevel(int place) const;
    void SetStoredLevel(int place, double value);
    double Level(int place) const;
    double AbsoluteLevel(int place) const;

    QString FMoveScaleIdStr;
    TProjectDrawnObject *FDiagramObject = nullptr;
    TProjectDrawnObject *FPlanObject = nullptr;
    TProjectDrawnObject *FLabelObject = nullptr;
    bool FHeldByPart = false;
};

// The result twin of TDatProjectGraphItem: the result item of a drawn element on a results drawing.
class TResProjectGraphItem : public TResProjectItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TResProjectGraphItem();
    // Unlinks and frees the objects; the plan object leaves its drawing first.
    ~TResProjectGraphItem() override;

    QString GetMoveScaleIdStr() const { return FMoveScaleIdStr; }
    void SetMoveScaleIdStr(const QString &value);
    TProjectDrawnObject *GetDiagramObject() const { return FDiagramObject; }
    TProjectDrawnObject *GetPlanObject() const { return FPlanObject; }
    TProjectDrawnObject *GetLabelObject() const { return FLabelObject; }
    TProjectDrawnObject *GetFirstObject() const;
    void StoreDiagramObject(TProjectDrawnObject *object) { FDiagramObject = object; }
    void StorePlanObject(TProjectDrawnObject *object) { FPlanObject = object; }
    void StoreLabelObject(TProjectDrawnObject *object) { FLabelObject = object; }
    // Sets the reference and links the object back when given.
    void SetLabelObject(TProjectDrawnObject *object);
    bool DrawnObjectGone(TProjectDrawnObject *object);
    qint32 GetRefNumber() const override;
    void RecalculateDrawings();

    void LoadAsResult(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void TakeIdentifiers();

    QString FMoveScaleIdStr;
    TProjectDrawnObject *FDiagramObject = nullptr;
    TProjectDrawnObject *FPlanObject = nullptr;
    TProjectDrawnObject *FLabelObject = nullptr;
};
