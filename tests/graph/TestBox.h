#pragma once
// A framed, filled box of a given size at the object's position with an optional short text: the
// shape the painting and export tests draw.
#include "graph/objects/GraphObject.h"

class TTestBox : public TGraphObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // A code of the tests' own (register it before a drawing with boxes is stored).
    static constexpr quint32 KCode = 0x7FFF0942;
    TTestBox(qint32 x = 0, qint32 y = 0, qint32 width = 10, qint32 height = 10, const QString &text = {})
        : TGraphObject(x, y), Width(width), Height(height), Text(text)
    {
    }
    qint32 Width, Height;
    QString Text;
    // The scale of the last Draw.
    mutable double DrawnScale = 0;

    QRect Box() const { return QRect(QPoint(GetX(), GetY()), QPoint(GetX() + Width, GetY() + Height)); }
    // The object's record, then Width and Height.
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Draw(TDrawDevice &device, double scale) const override;
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    // The box lands on the other side of the line.
    void MirrorH(qint32 x) override;
    void MirrorV(qint32 y) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

// Puts a box of the colour (0x00BBGGRR, pen and brush) on a new user layer of the drawing.
class TLayer;
class TVectPicture;
TLayer *BoxLayer(TVectPicture &picture, const QString &name, qint32 colour);
TTestBox *BoxOn(TLayer &layer, qint32 x, qint32 y, qint32 width, qint32 height);
