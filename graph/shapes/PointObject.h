#pragma once
// A point on a drawing (class code 1), drawn as a cross of one drawing unit. Its record is the
// drawing object's record and nothing more.
#include "graph/shapes/OwnClassShape.h"

class TPointObject : public TOwnClassShape<TPointObject, TGraphObject> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 700;
    static constexpr quint8 KObjClass = 1;

    explicit TPointObject(qint32 x = 0, qint32 y = 0);

    // X := 2x - X, respectively Y := 2y - Y, after the labels.
    void MirrorH(qint32 x) override;
    void MirrorV(qint32 y) override;
    // The smaller of the labels' answer and the distance to the point.
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    void Draw(TDrawDevice &device, double scale) const override;
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    // One grip (kind 0, index 1) at the point while the class code is 1 (not for descendants
    // that change it).
    void CreateGrips(TVectPicture &picture) override;
    // The point moves to the dragged position.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    // "<class>  X=..  Y=..  Ebene: !B<layer>!b" in metres from the zero point; empty without a layer.
    QString GetBaseHint() const override;

protected:
    // A block's type: negative or undefined is none (stored as -1); the data object and the synchro
    // partner follow and both are recalculated and repainted. False when the type was already set.
    bool ChangeBlockTyp(qint32 value);
};
