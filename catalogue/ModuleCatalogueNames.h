#pragma once
// The naming every catalogue data module gives its two catalogues.
#include <QString>

class TDM_CustomDatCat;

// The main and the individual catalogue of a module alike: the caption, the file name (left as it
// is when empty) and the catalogue id (left when negative); then their component names "Cat" and
// "IndCat".
void NameModuleCatalogues(TDM_CustomDatCat &module, const QString &caption, const QString &fileName, int id = -1);
