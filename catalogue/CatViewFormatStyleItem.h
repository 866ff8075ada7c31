#pragma once
// A style of a view format: a catalogue item with symbol, description and the stored settings of
// the format (in style files "*.for").
#include "catalogue/CatItem.h"

#include <QByteArray>

class TCustomItemViewFormat;

class TCatViewFormatStyleItem : public TCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
    Q_PROPERTY(QString D_Description READ GetD_Description WRITE SetD_Description)
public:
    TCatViewFormatStyleItem() = default;

    QString GetSymbol() const override { return FSymbol; }
    void SetSymbol(const QString &value) override { FSymbol = value; }
    QString GetD_Description() const override { return FDescription; }
    void SetD_Description(const QString &value) { FDescription = value; }
    const QByteArray &FormatData() const { return FFormat; }

    // Keeps the stored form of the format (every device).
    void StoreFormat(TCustomItemViewFormat &format);
    // Reads the kept settings into the format; an empty style changes nothing. False when reading
    // failed (the format keeps what was read before).
    bool ApplyTo(TCustomItemViewFormat &format) const;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FSymbol;
    QString FDescription;
    QByteArray FFormat;
};
