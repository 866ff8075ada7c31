/*
 * Entries pair a catalogue symbol with a guarded pointer to its catalogue, so GetCat gives null
 * once the catalogue is destroyed, and a copied entry refers to the same catalogue as its source.
 */
#include "graph/pictures/PicturesCatItem.h"

#include "catalogue/catalogues/CustomCat.h"

ZRG_STREAM_CLASS_INHERITED(TPicturesCatItem, TSCatItem)

TPicturesCatItem::TPicturesCatItem() = default;

TPicturesCatItem::TPicturesCatItem(const QString &symbol, TCustomCat *cat) : FCat(cat) { SetSymbol(symbol); }

TPicturesCatItem::~TPicturesCatItem() = default;

TCustomCat *TPicturesCatItem::GetCat() const { return FCat.data(); }

void TPicturesCatItem::SetCat(TCustomCat *cat) { FCat = cat; }

void TPicturesCatItem::CopyFieldsTo(TStreamableObject &target)
{
    TSCatItem::CopyFieldsTo(target);
    static_cast<TPicturesCatItem &>(target).FCat = FCat;
}
