#pragma once
// The seams of the catalogue layer: the catalogue windows, the catalogue file reader with its
// code pages, the producers' catalogue.
class TSeamList;
void ListCatalogueSeams(TSeamList &list);
