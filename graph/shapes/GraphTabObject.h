#pragma once
// Tables on drawings: a record-bound table painted at a point of a drawing in the drawing's font.
// TGraphTabObject (737, class 26) is a rectangle whose size is the table's as last painted; its
// descendants supply the table. TTabLabelObject (738, class 58) is a label whose box shows the
// table of its owner (the owner's GetDataValue1). Both paint as their plain rectangle or label
// when the text would be too small on the screen.
//
// Records: TGraphTabObject the rectangle's; TTabLabelObject the label's, then int32 TabWidth,
// int32 TabHeight.
#include "graph/shapes/LabelObject.h"
#include "graph/shapes/OwnClassShape.h"
#include "graph/shapes/RectangleObject.h"

class QPainter;
class TCustomDBTabData;

// Paints the table with its top-left corner at (left, top) and answers its painted size. The
// character width and text height are measured on Measure (else on DC): "88888W" / 6 and its
// height; rows are trunc((text height + leading) x 1.4) high. The painter's state is kept.
void DrawTabOnDC(QPainter &dc, QPainter *measure, TCustomDBTabData *table, qint32 &height, qint32 &width,
                 qint32 top, qint32 left);

class TGraphTabObject : public TOwnClassShape<TGraphTabObject, TRectangleObject> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 737;
    static constexpr quint8 KObjClass = 26;

    TGraphTabObject();
    // A 10 x 10 rectangle from (x, y + 10) to (x + 10, y).
    TGraphTabObject(qint32 x, qint32 y);

    // The table to paint; none here.
    virtual TCustomDBTabData *GetTabData() const { return nullptr; }
    // The table at the object's position when it is readable on the screen (its painted size
    // becomes the rectangle's); else the rectangle.
    void Draw(TDrawDevice &device, double scale) const override;
    void CreateGrips(TVectPicture &) override {}
};

class TTabLabelObject : public TLabelObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 738;
    static constexpr quint8 KObjClass = 58;

    TTabLabelObject();
    TTabLabelObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 position);

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    qint32 GetTabWidth() const { return FTabWidth; }
    void SetTabWidth(qint32 value) { FTabWidth = value; }
    qint32 GetTabHeight() const { return FTabHeight; }
    void SetTabHeight(qint32 value) { FTabHeight = value; }
    // The owner's table: none without owner or answer, and none when the owner answers something
    // that is no record-bound table.
    TCustomDBTabData *GetTabData() const;
    // The table's box about the end point by the label's position (4 above, 8 below, 2 right,
    // otherwise left).
    QRect TabBox() const;
    // The table in its box when the owner has one and it is readable; else the plain label.
    void DrawLabel(TDrawDevice &device, double scale) const override;
    TObjClassSet GetAttachClasses() const override;
    TObjClassSet GetConnectionClasses() const override { return GetAttachClasses(); }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FTabWidth = 0, FTabHeight = 0;
};
