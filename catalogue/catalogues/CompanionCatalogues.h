#pragma once
// Picture and block catalogues (".sbl") beside the product catalogues: where their files are and
// loading them in full. Without their file a catalogue works without pictures or blocks.
#include <QString>

class TCat;
class TIndCat;

// The place of a catalogue file: in the user's catalogue folder when it is there, else in the
// catalogue data folder; empty when neither holds it.
QString FindCatalogueFile(const QString &name);
// Loads a picture or block catalogue in full from its file (the block catalogues' signatures,
// the catalogue's own sorting) when it still needs loading; its index is emptied first. False when
// its file is in neither folder: then nothing is loaded and nothing is shown.
bool LoadBlockCatalogue(TCat *cat, TIndCat *index);
