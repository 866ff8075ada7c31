#pragma once
// Level marks: TOrdinateObject (class code 708, object class 29) shows the height of its point
// above the drawing's zero level, Value = zero point Y - Y (undefined without a zero point);
// TOrdinate0Object (class code 709, object class 28) is the zero mark that sets the zero point,
// one per layer. The mark's extent (MarkHeight a, MarkTop 2a, MarkWidth, MarkBottom 0) follows
// the text each time it is drawn.
//
// Record after the drawing object's: int32 owner id (-1 none), int32 Value, int32 MarkHeight,
// int32 MarkWidth, int32 MarkTop, int32 MarkBottom (both forms).
#include "graph/objects/GraphObject.h"

class TOrdinateObject : public TGraphObject {
    Q_GADGET
    Q_PROPERTY(qint32 Value READ GetValue)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 708;
    static constexpr quint8 KObjClass = 29;
    static constexpr qint32 KUndefined = qint32(0x80000001);
    // Marks sit on objects of this class.
    static constexpr qint32 KCarrierClass = 63;

    explicit TOrdinateObject(qint32 x = 0, qint32 y = 0);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    qint32 GetValue() const { return FValue; }
    qint32 GetStoredOwnerId() const { return FStoredOwnerId; }
    qint32 GetMarkHeight() const { return FMarkHeight; }
    qint32 GetMarkWidth() const { return FMarkWidth; }
    // The sign and the number shown ("+" and empty without a value).
    QString SignText() const;
    QString NumberText() const;
    // Value from the drawing's zero point, undefined without one.
    void UpdateValue();

    QString GetBaseHint() const override;
    void Select() override;
    void Draw(TDrawDevice &device, double scale) const override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    bool HitRect(const QRect &rect) const override;
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    void MirrorH(qint32 x) override;
    void MirrorV(qint32 y) override;
    // Takes the carrier under it as owner, moves onto it and recomputes the value.
    void AfterInsert() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    void ReadFields(TObjectStream &stream);

private:
    qint32 FValue = 0;
    qint32 FStoredOwnerId = -1;
    mutable qint32 FMarkHeight = 0;
    mutable qint32 FMarkWidth = 0;
    mutable qint32 FMarkTop = 0;
    mutable qint32 FMarkBottom = 0;
};

class TOrdinate0Object : public TOrdinateObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 709;
    static constexpr quint8 KObjClass = 28;

    explicit TOrdinate0Object(qint32 x = 0, qint32 y = 0);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    // Red in the normal state.
    void Draw(TDrawDevice &device, double scale) const override;
    // One zero mark per layer.
    bool CanJoinLayer(TCustomLayer *layer) const override;
    bool IsMovable() const override { return true; }
    // Sets the drawing's zero point; every other object of the layer places itself again.
    void AfterInsert() override;
};
