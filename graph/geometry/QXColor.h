#pragma once
// Entries of the colour catalogue used for pens, brushes and fonts. TCustomQXColor always answers
// the default colour 0x1FFFFFFF and ignores writes; TQXColor keeps its own Color. A TQXColor is
// read and written entirely through the colour record (QXColorRecord()): the stream holds the
// record's field-value list (running number, symbol, colour, description), not a fixed layout.
#include "catalogue/items/CatItemLayers.h"

#include <memory>

class TCustomQXDBRecord;
class QPixmap;

class TCustomQXColor : public TSDCatItem {
    Q_GADGET
    Q_PROPERTY(qint32 Color READ GetColor WRITE SetColor)
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KDefaultColor = 0x1FFFFFFF;
    TCustomQXColor();
    ~TCustomQXColor() override;
    virtual qint32 GetColor() const { return KDefaultColor; }
    virtual void SetColor(qint32) {}
    // 16 x 16: fuchsia (transparent) with a hollow black square from (0, 0) to (15, 15).
    QPixmap *GetGlyph() const override;

private:
    mutable std::unique_ptr<QPixmap> FGlyph;
};

class TQXColor : public TCustomQXColor {
    Q_GADGET
    Q_PROPERTY(qint32 Color READ GetColor WRITE SetColor)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 386;
    TQXColor();
    ~TQXColor() override;
    qint32 GetColor() const override { return FColor; }
    void SetColor(qint32 value) override { FColor = value; }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FColor = KDefaultColor;
};

// The colour record: PF_LP ("Lfd. Nr.", read-only), PF_ColorSymbol (Symbol, "Farbsymbol", up to
// 20), PF_Color (Color, "Farbe"), PF_ColorDescription (Description, "Farbbeschreibung", up to 512).
// The drawing data module may install its own record of these fields instead.
TCustomQXDBRecord *QXColorRecord();
void SetQXColorRecord(TCustomQXDBRecord *record);
