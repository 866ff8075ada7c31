#pragma once
// The seams of the catalogue layer: the catalogue windows, the catalogue file reader with its
// code pages, the producers' catalogue.
//
// Slots (accessor: what it serves; who installs it):
// - CatWindowRunners(): pull-down tree, focus, expansion; list, browser and manager windows;
//   installed by catalogue/gui.
// - CatItemCheckHooks(): check of the edited catalogue item, its worst level shown; installed by
//   project (TDM_Errors).
// - CatalogueFileHooks(): code page of a catalogue's language; installed by pending: languages.
// - ProducerCatalogueHooks(): producers' catalogue; installed by the producers module.
// - CatItemWindows(): item information and modal edit windows; installed by catalogue/gui
//   (InstallCatItemWindows).
// - DocItemsWindowHooks(): documents window of item forms; installed by app/gui (TF_DocItems;
//   default a plain list).
// - CatBlockServices(): new block items, the block-catalogue file format, default blocks of item
//   types; installed by graph (block items, file format); pending: drawings (default blocks).
class TSeamList;
void ListCatalogueSeams(TSeamList &list);
