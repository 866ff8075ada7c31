#pragma once
// An entry of the picture catalogues list: the picture prefix (the symbol) of a catalogue whose
// entries picture references such as "SYSPIC.HALIGN" name, and that catalogue (not owned; a freed
// catalogue is no longer found).
#include "catalogue/items/CatItemLayers.h"

#include <QPointer>

class TCustomCat;

class TPicturesCatItem : public TSCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TPicturesCatItem();
    TPicturesCatItem(const QString &symbol, TCustomCat *cat);
    ~TPicturesCatItem() override;
    TCustomCat *GetCat() const;
    void SetCat(TCustomCat *cat);

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QPointer<TCustomCat> FCat;
};
