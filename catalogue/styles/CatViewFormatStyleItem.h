#pragma once
// View-format styles: named, saved states of a view format kept as items of the styles catalogue.
// The stored view format is an opaque block of bytes.
#include "catalogue/items/CatItemLayers.h"

#include <QByteArray>

class TCustomItemViewFormat;

class TCustomCatStyleItem : public TSDCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCustomCatStyleItem();
    ~TCustomCatStyleItem() override;
    // The stored view format.
    const QByteArray &GetStyleData() const { return FData; }
    void SetStyleData(const QByteArray &data) { FData = data; }

    // The description-pair record (the two built-in style names translated), then the length of
    // the stored view format and its bytes.
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QByteArray FData;
};

class TCatViewFormatStyleItem : public TCustomCatStyleItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCatViewFormatStyleItem();
    ~TCatViewFormatStyleItem() override;
    // Takes the state of a view format into the style.
    void TakeViewFormat(TCustomItemViewFormat &format, int device);
    // Gives a view format the stored state; a reading error leaves the format as far as it was
    // read. An empty style changes nothing.
    void ApplyTo(TCustomItemViewFormat &format, int device) const;
};
