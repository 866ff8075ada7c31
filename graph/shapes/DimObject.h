#pragma once
// A dimension (class code 716): the measured points P1 = (X, Y) and P2 = (X + DX, Y + DY) of the
// line it derives from, the dimension line at Offset from P1 (along y for a horizontal dimension,
// kind 30, measuring |DX|; along x for a vertical one, kind 31, measuring |DY|), extension lines,
// ticks and the length in metres. Kind 32 shows "????". TextPos places the text: 1 on the
// smaller-coordinate side of the line, 2 on the other, 3 and 4 the same with the text turned
// (for the vertical dimension 1 and 2 are the turned ones). TextWidth and TextHeight are the
// text's measured extent, updated whenever the dimension is drawn.
//
// Record: the line's record, byte DimKind, int32 Offset, byte TextPos, int32 TextWidth, int32
// TextHeight. The older record has the same fields after the line's older record, with the kinds
// 20, 21 and 22 for 30, 31 and 32.
#include "graph/shapes/LineObject.h"

#include <QLine>

// A box by its edges (drawing units, inclusive).
struct TDimBox {
    qint32 Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TDimBox &) const = default;
};

class TDimObject : public TLineObject {
    Q_GADGET
    Q_PROPERTY(QString Text READ GetText)
    Q_PROPERTY(int DimKind READ GetDimKind)
    Q_PROPERTY(qint32 Offset READ GetOffset WRITE SetOffset)
    Q_PROPERTY(int TextPos READ GetTextPos WRITE SetTextPos)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 716;
    static constexpr quint8 KHorizontal = 30, KVertical = 31, KOther = 32;
    // The index of the text grip.
    static constexpr qint32 KTextGrip = 2147483640;

    TDimObject();
    TDimObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 kind);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    quint8 GetDimKind() const { return FDimKind; }
    qint32 GetOffset() const { return FOffset; }
    void SetOffset(qint32 value) { FOffset = value; }
    quint8 GetTextPos() const { return FTextPos; }
    void SetTextPos(quint8 value) { FTextPos = value; }
    qint32 GetTextWidth() const { return FTextWidth; }
    qint32 GetTextHeight() const { return FTextHeight; }
    void SetTextSize(qint32 width, qint32 height)
    {
        FTextWidth = width;
        FTextHeight = height;
    }
    // The measured length in metres with two decimals; "????" for kind 32.
    QString GetText() const;
    QString GetBaseHint() const override;

    QLine GetExtLine1() const;
    QLine GetExtLine2() const;
    QLine GetDimLine() const;
    TDimBox GetTextBox() const;

    void Draw(TDrawDevice &device, double scale) const override;
    // Grips 1 and 2 at P1 and P2, 3 at the middle of the dimension line, the text grip beside the
    // text box.
    void CreateGrips(TVectPicture &picture) override;
    // Grip 1 keeps the dimension line in place, grip 3 moves it, the text grip picks the position.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    void ScaleBy(double fx, double fy) override;
    // The measured points are mirrored; across the dimension line's direction the offset turns
    // and the text changes sides.
    void MirrorH(qint32 x) override;
    void MirrorV(qint32 y) override;
    TGraphObject *NearestConnectionPoint(TGraphObject *asking, QPoint &p, double &angle) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void ReadFields(TObjectStream &stream, bool older);
    // Swaps 1 with 2 and 3 with 4.
    void SwapTextSides();
    // The measured text extent (or the stored one while the text is not drawn).
    mutable qint32 FTextWidth = 20;
    mutable qint32 FTextHeight = 3;
    quint8 FDimKind = KHorizontal;
    qint32 FOffset = 20;
    quint8 FTextPos = 1;
};
