#pragma once
// Makes the shipped system catalogues: "System.sbl" with a simple symbol for every special block
// ("HALIGN" ... "NOBLOCK") and every grip kind ("TS_STANDARD" ... "TS_PIPESCONNPOINT"), drawn
// through the block entries' own drawings, and "SystemKolory.col" with the named colours of the
// DWG colour table. The catalogue generator writes both into the catalogue data folder.
#include <QString>
#include <QStringList>

class TCat;

// The text ids of the grip kinds, in the order of the selector look-up.
const QStringList &SelectorBlockSymbols();
// Fills an empty catalogue with the system blocks.
void BuildSystemBlocks(TCat &cat);
// Fills an empty catalogue with the typical colours.
void BuildSystemColors(TCat &cat);
// Writes both files into the folder; false when one could not be written.
bool WriteSystemCatalogues(const QString &folder);
