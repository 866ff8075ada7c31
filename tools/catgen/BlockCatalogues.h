#pragma once
// The picture and block catalogues (".sbl") shipped beside the product catalogues: simple schematic
// symbols drawn with the drawing's own objects (lines, rectangles, ellipses) for the radiators,
// valves, fittings, manifolds, heat sources, pipes, materials, underfloor systems and their
// automation. Every file the start-up and the modules look for is written; the items of the
// shipped catalogues name these symbols (PictureSymbol, BlockForDiagramSymbol, BlockForPlanSymbol).
// Nothing depends on the time or the machine: the same program gives the same bytes.
#include <QString>
#include <QStringList>
#include <vector>

class TCat;

struct TShippedBlockCatalogue {
    QString FileName;       // in the catalogue data folder ("Grzejniki.sbl")
    QStringList Symbols;    // the symbols of its entries, in their order
};

// Every shipped picture and block catalogue with the symbols it holds.
const std::vector<TShippedBlockCatalogue> &ShippedBlockCatalogues();
const TShippedBlockCatalogue *FindShippedBlockCatalogue(const QString &fileName);

// Fills an empty catalogue with the entries of the shipped file (graph classes registered).
void BuildShippedBlockCatalogue(const TShippedBlockCatalogue &shipped, TCat &cat);
// Writes every shipped picture and block catalogue into the folder (made when missing), replacing
// the files there. Raises ECatalogueSource for a file that cannot be written.
void GenerateShippedBlockCatalogues(const QString &targetFolder);
