#pragma once
// Free texts on a drawing. TTextObject0 (class code 19) holds the box, the frame, the alignment
// and the direction; TTextObject (715; class code 19 plain, 20 framed, 21 framed and filled) adds
// the lines and the identifier. The position is the anchor; DX, DY the box size, which follows from
// the text and the font each time the text is drawn. A turned text (direction 4) is written
// upwards with DX the height of the lines and DY the negative length.
//
// TextFlags: low four bits the direction (4 turned, else horizontal); 0x10 left, 0x20 centred,
// 0x40 right-aligned (none reads as left). AlignOffset (not stored) shifts the box along the text:
// -round(DX / 2) centred, -DX right-aligned.
//
// Record after the drawing object's: the rectangle record (DX, DY, Filled), the text (0x01 IdStr
// 0x01 text when IdStr is set; lines joined by "|"), byte Framed, byte TextFlags, byte Filled (the
// second Filled is the one kept). Older record: DX, DY, the text, Framed, TextFlags in the older
// coding (0x10 centred, 0x20 right-aligned).
#include "graph/shapes/RectangleObject.h"

#include <QStringList>

class TTextObject0 : public TRectangleObject {
    Q_GADGET
    Q_PROPERTY(qint32 Align READ GetAlign WRITE SetAlign)
    ZRG_LINES_ITEM()
public:
    static constexpr quint8 KObjClass = 19;
    static constexpr qint32 KTextGrip = 0x7FFFFFF8;
    enum : quint8 { tfTurned = 0x04, tfLeft = 0x10, tfCentre = 0x20, tfRight = 0x40, tfAlignBits = 0x70 };

    TTextObject0();
    // A 10 x 10 box at the anchor.
    TTextObject0(qint32 x, qint32 y);

    bool GetFramed() const { return FFramed; }
    void SetFramed(bool value) { FFramed = value; }
    quint8 GetTextFlags() const { return FTextFlags; }
    void SetTextFlags(quint8 value) { FTextFlags = value; }
    bool IsTurned() const { return (FTextFlags & 0x0F) == tfTurned; }
    qint32 GetAlignOffset() const { return FAlignOffset; }
    // From the alignment and the horizontal length given.
    void ComputeAlignOffset(qint32 length);
    // 1 left, 2 centre, 3 right.
    qint32 GetAlign() const;
    // Stores the alignment and repaints the text.
    void SetAlign(qint32 value);
    void StoreAlign(qint32 value);
    // The box shifted by AlignOffset, left, top, right, bottom as its corners.
    QRect ShiftedBox() const;
    QPoint GetTextGripPoint() const;

    void Draw(TDrawDevice &device, double scale) const override;
    void DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0) override;
    void TransformPosition(qint32 x0, qint32 y0, double c, double n) override;
    // One turn grip (kind 1, index KTextGrip) at the text grip point.
    void CreateGrips(TVectPicture &picture) override;
    // The direction follows the dragged point: mostly above or below the anchor turns the text.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    bool HitRect(const QRect &rect) const override;
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    void MirrorH(qint32 x) override;
    void MirrorV(qint32 y) override;
    void ScaleBy(double fx, double fy) override;
    bool CanDeleteIfEmpty() const override { return false; }

    // The lines drawn (none here).
    virtual qint32 GetLineCount() const { return 0; }
    virtual QString GetLine(qint32 index) const { return {}; }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // The drawing; rotate (radians) turns every text origin and corner about the anchor, then
    // the anchor moves to origin.
    void DrawTextBox(TDrawDevice &device, double scale, const QPoint &origin, double c, double n, double rotation) const;

private:
    bool FFramed = false;
    quint8 FTextFlags = 2;
    qint32 FAlignOffset = 0;
};

class TTextObject : public TTextObject0 {
    Q_GADGET
    Q_PROPERTY(QString Text READ GetText WRITE SetText)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 715;
    static constexpr quint8 KFramedObjClass = 20, KFilledObjClass = 21;
    static constexpr qint32 KMaxTextLength = 2048;

    TTextObject();
    // The text "???", direction 1.
    TTextObject(qint32 x, qint32 y);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    // The lines joined by "|".
    QString GetText() const { return FLines.join(QLatin1Char('|')); }
    // Nothing when equal; else the old area goes and the text is painted.
    void SetText(const QString &value);
    void SetObjectText(const QString &text) override { SetText(text); }
    void StoreText(const QString &value);
    qint32 GetLineCount() const override { return qint32(FLines.size()); }
    QString GetLine(qint32 index) const override { return FLines.value(index); }
    QString GetIdStr() const override { return FIdStr; }
    void SetIdStr(const QString &value) override { FIdStr = value.trimmed().toUpper(); }
    void SetFilled(bool value) override;
    void SetFramed(bool value);
    // 19, 20 framed, 21 framed and filled.
    void UpdateObjClass();
    // The modal text editor on the text; true when the text was confirmed.
    bool EditText();
    bool Edit(TDrawView *) override { return EditText(); }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QStringList FLines;
    QString FIdStr;
};
