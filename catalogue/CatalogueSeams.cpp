/*
 * Reports the replaceable hooks of the catalogue layer to a list that the caller supplies. Each
 * entry names an accessor and one slot of it, so a slot added to a hook structure appears in the
 * list only when it gets a line here. Slots still waiting for another part of the program are
 * entered as pending, with a text that names that part.
 */
#include "catalogue/CatalogueSeams.h"

#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/items/CatBlockSeam.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/modules/CatDlg.h"
#include "lib/system/SeamList.h"

void ListCatalogueSeams(TSeamList &list)
{
    // The layer is opened first, so that the entries after it are listed under its name.
    list.BeginLayer(QStringLiteral("catalogue"));
    // Catalogue files open from disk unless a test or fuzzer feeds its own bytes: not a seam.
    ZRG_SEAM_PENDING(list, CatalogueFileHooks, DecoderOfLanguage, "languages (code pages other than 1250)");
    ZRG_SEAM(list, CatWindowRunners, Simple);
    ZRG_SEAM(list, CatWindowRunners, Extended);
    ZRG_SEAM(list, CatWindowRunners, Manager);
    ZRG_SEAM(list, CatWindowRunners, TreeSimple);
    ZRG_SEAM(list, CatWindowRunners, TreeExtended);
    ZRG_SEAM(list, CatWindowRunners, FocusList);
    ZRG_SEAM(list, CatWindowRunners, LocateSymbol);
    ZRG_SEAM(list, CatWindowRunners, LocateSymbolOfClass);
    ZRG_SEAM(list, CatWindowRunners, CreateTreeForm);
    ZRG_SEAM(list, CatWindowRunners, DefaultTreeColumns);
    ZRG_SEAM(list, CatWindowRunners, ApplyExpandLevel);
    ZRG_SEAM(list, CatWindowRunners, PopupTree);
    ZRG_SEAM(list, CatItemWindows, ShowInfo);
    ZRG_SEAM(list, CatItemWindows, EditModal);
    ZRG_SEAM(list, ProducerCatalogueHooks, FindProducer);
    ZRG_SEAM(list, ProducerCatalogueHooks, ShowProducerCard);
    ZRG_SEAM(list, CatItemCheckHooks, CheckItem);
    ZRG_SEAM(list, CatItemCheckHooks, ShowWorstItemErrorLevel);
    ZRG_SEAM(list, CatBlockServices, NewBlockItem);
    ZRG_SEAM(list, CatBlockServices, BlockCatalogueFormat);
    // The two default block slots are pending, while the other slots of the same accessor are
    // plain entries.
    ZRG_SEAM_PENDING(list, CatBlockServices, TypeDefaultBlock, "drawings (default blocks of types)");
    ZRG_SEAM_PENDING(list, CatBlockServices, DefaultBlock, "drawings (default block)");
}
