/*
 * Builds the system block and colour catalogues from constant tables and stores them as two files.
 * For a block, a table row gives symbol, description and shape; MakeBlock creates the catalogue
 * item, and Draw puts the shape's lines, rectangles and ellipses on the default layer of the
 * item's picture through a TBlockPen. Colours need no drawing: their rows name an index whose
 * colour value is looked up. WriteSystemCatalogues fills a fresh catalogue for each file, while
 * the two Build functions can also fill a catalogue of the caller's.
 */
#include "graph/module/SystemCatalogueGenerator.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/geometry/DrawingColors.h"
#include "graph/shapes/EllipseObject.h"
#include "graph/module/GraphCatalogues.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/geometry/QXColor.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/document/VectPicture.h"

#include <QDir>

namespace {

// Marks are drawn in a box of +-KSize drawing units around the insertion point.
constexpr qint32 KSize = 10;
// Colour values carry blue in the high byte and red in the low one, the reverse of the usual
// RRGGBB notation.
constexpr qint32 KMarkColor = 0xFF0000;   // blue
constexpr qint32 KGripColor = 0x000000;
constexpr qint32 KMissingColor = 0x0000FF; // red

enum class TShape { Square, FilledSquare, Diamond, Circle, Cross, CrossedCircle, CrossedSquare, HLine, VLine,
                    HArrows, VArrows, Missing };

// Adds figures of one colour to one layer. The pen holds only a reference, so the layer must
// outlive it; new objects go straight to the layer and the pen keeps no pointer to them.
class TBlockPen {
public:
    TBlockPen(TLayer &layer, qint32 color) : FLayer(layer), FColor(color) {}
    void Line(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
    {
        auto *line = new TLineObject(x1, y1, x2, y2);
        line->SetPenColor(FColor);
        FLayer.AddObject(line);
    }
    // s is half the side, centred on the insertion point: 10 gives a square from -10 to 10, 20
    // units wide.
    void Rect(qint32 s, bool filled)
    {
        auto *rect = new TRectangleObject(-s, -s, s, s);
        rect->SetPenColor(FColor);
        if (filled) {
            rect->SetFilled(true);
            rect->SetBrushColor(FColor);
        }
        FLayer.AddObject(rect);
    }
    void Circle(qint32 s)
    {
        auto *ellipse = new TEllipseObject(-s, -s, s, s);
        ellipse->SetPenColor(FColor);
        FLayer.AddObject(ellipse);
    }

private:
    TLayer &FLayer;
    qint32 FColor;
};

// Every shape stays within the box of KSize: s = 10 reaches its edge and h = 5 half-way. The
// switch has no default, so a new TShape value needs its own case here or its block stays without
// a figure.
void Draw(TBlockPen &pen, TShape shape)
{
    const qint32 s = KSize, h = KSize / 2;
    switch (shape) {
    case TShape::Square: pen.Rect(s, false); break;
    case TShape::FilledSquare: pen.Rect(h, true); break;
    case TShape::Diamond:
        pen.Line(-s, 0, 0, -s);
        pen.Line(0, -s, s, 0);
        pen.Line(s, 0, 0, s);
        pen.Line(0, s, -s, 0);
        break;
    case TShape::Circle: pen.Circle(s); break;
    case TShape::Cross:
        pen.Line(-s, 0, s, 0);
        pen.Line(0, -s, 0, s);
        break;
    case TShape::CrossedCircle:
        pen.Circle(h);
        pen.Line(-s, 0, s, 0);
        pen.Line(0, -s, 0, s);
        break;
    case TShape::CrossedSquare:
        pen.Rect(h, false);
        pen.Line(-s, 0, s, 0);
        pen.Line(0, -s, 0, s);
        break;
    // A bar from (-10, 0) to (10, 0) with an upright tick from -5 to 5 at each end; VLine is the
    // same with the axes swapped.
    case TShape::HLine:
        pen.Line(-s, 0, s, 0);
        pen.Line(-s, -h, -s, h);
        pen.Line(s, -h, s, h);
        break;
    case TShape::VLine:
        pen.Line(0, -s, 0, s);
        pen.Line(-h, -s, h, -s);
        pen.Line(-h, s, h, s);
        break;
    // Both heads start at the tips of the bar: the left one runs from (-10, 0) to (-5, -5) and
    // (-5, 5).
    case TShape::HArrows:
        pen.Line(-s, 0, s, 0);
        pen.Line(-s, 0, -h, -h);
        pen.Line(-s, 0, -h, h);
        pen.Line(s, 0, h, -h);
        pen.Line(s, 0, h, h);
        break;
    case TShape::VArrows:
        pen.Line(0, -s, 0, s);
        pen.Line(0, -s, -h, -h);
        pen.Line(0, -s, h, -h);
        pen.Line(0, s, -h, h);
        pen.Line(0, s, h, h);
        break;
    case TShape::Missing:
        pen.Rect(s, false);
        pen.Line(-s, -s, s, s);
        pen.Line(-s, s, s, -s);
        break;
    }
}

struct TSymbolShape {
    const char *Symbol;
    TShape Shape;
    const char *Description;
};

// Blocks are looked up by symbol, so a symbol must stay as it is even when its shape or
// description changes. NOBLOCK, for one, is requested by name as the fallback for missing blocks.
// Several rows may share a shape.
constexpr TSymbolShape KSpecialBlocks[] = {
    {"HALIGN", TShape::HLine, "Horizontal ausrichten"},
    {"VALIGN", TShape::VLine, "Vertikal ausrichten"},
    {"SCALE", TShape::Square, "Skalieren"},
    {"SCALEEND", TShape::FilledSquare, "Ende der Skalierung"},
    {"GLUE1", TShape::Circle, "Klebepunkt 1"},
    {"GLUE2", TShape::CrossedCircle, "Klebepunkt 2"},
    {"GLUEEND", TShape::FilledSquare, "Ende des Klebens"},
    {"INSERTIONPOINT", TShape::Cross, "Einfügepunkt"},
    {"CONNECTIONPOINT", TShape::CrossedCircle, "Anschlusspunkt"},
    {"RELATIVEINSERTIONPOINT", TShape::CrossedSquare, "Relativer Einfügepunkt"},
    {"MIRRORHPOINT", TShape::HArrows, "Spiegelpunkt H"},
    {"MIRRORVPOINT", TShape::VArrows, "Spiegelpunkt V"},
    {"ROTATEPOINT", TShape::Circle, "Drehpunkt"},
    {"ALIGNPOINT", TShape::Diamond, "Ausrichtungspunkt"},
    {"HMOVEONLYPOINT", TShape::HArrows, "Nur horizontal verschieben"},
    {"VMOVEONLYPOINT", TShape::VArrows, "Nur vertikal verschieben"},
    {"STANDARDPOINT", TShape::Square, "Standardpunkt"},
    {"NOBLOCK", TShape::Missing, "Kein Block"},
};

// The row order matters: SelectorBlockSymbols hands the symbols out in this order, so TS_BEZIER is
// at position 2, and a row put in between moves all that follow.
constexpr TSymbolShape KSelectorBlocks[] = {
    {"TS_STANDARD", TShape::FilledSquare, "Standard"},
    {"TS_ROTATE90", TShape::Diamond, "Drehung 90"},
    {"TS_BEZIER", TShape::Circle, "Bezier"},
    {"TS_HIDEN", TShape::Square, "Versteckt"},
    {"TS_ROTATE", TShape::Circle, "Drehen"},
    {"TS_MIRRORH", TShape::HArrows, "Spiegelung H"},
    {"TS_MIRRORV", TShape::VArrows, "Spiegelung V"},
    {"TS_CONNPOINT", TShape::Cross, "Anschlusspunkt für anderes Objekt"},
    {"TS_UFRRAD", TShape::FilledSquare, "Heizschlangenpunkt"},
    {"TS_UFRRADSTART", TShape::Diamond, "Anfang der Heizschlange"},
    {"TS_UFRADSETBYDESIGNER", TShape::CrossedSquare, "Heizschlangenpunkt des Planers"},
    {"TS_HMOVEONLY", TShape::HArrows, "Horizontal verschieben"},
    {"TS_VMOVEONLY", TShape::VArrows, "Vertikal verschieben"},
    {"TS_XMOVEONLY", TShape::HLine, "Nur in X-Achse verschieben"},
    {"TS_YMOVEONLY", TShape::VLine, "Nur in Y-Achse verschieben"},
    {"TS_XZMOVEONLY", TShape::HArrows, "Nur in X und Z-Achse verschieben"},
    {"TS_YZMOVEONLY", TShape::VArrows, "Nur in Y und Z-Achse verschieben"},
    {"TS_PARALLELONLY", TShape::CrossedSquare, "Parallelverschiebung"},
    {"TS_BORDERZONE", TShape::Square, "Festlegen der Randzone"},
    {"TS_PIPESCONNPOINT", TShape::CrossedCircle, "Anschlusspunkt der Leitungen"},
};

// Returns a finished item that the caller has to put in a catalogue. A new block must come with a
// picture that has a default layer, as the pen draws straight on it.
TCatBlockItem *MakeBlock(const TSymbolShape &entry, qint32 color)
{
    TCatBlockItem *block = TCatBlockItem::CreateNew(0);
    block->SetSymbol(QString::fromLatin1(entry.Symbol));
    // Descriptions contain umlauts and are read as UTF-8; the block symbols are plain ASCII, for
    // which Latin-1 is enough.
    block->SetDescription(QString::fromUtf8(entry.Description));
    block->SetSystem(true);
    block->SetForPlan(true);
    block->SetPredefinied(true);
    TBlockPen pen(*block->GetVectPicture()->FindDefaultLayer(), color);
    Draw(pen, entry.Shape);
    return block;
}

// The named entries of the DWG colour table.
struct TNamedColor {
    qint32 Index;
    const char *Symbol;
    const char *Description;
};
constexpr TNamedColor KNamedColors[] = {
    {1, "ROT", "Rot"},         {2, "GELB", "Gelb"},          {3, "GRÜN", "Grün"},
    {4, "CYAN", "Cyan"},       {5, "BLAU", "Blau"},          {6, "MAGENTA", "Magenta"},
    {7, "SCHWARZ", "Schwarz (weiß auf dunklem Grund)"},     {8, "DUNKELGRAU", "Dunkelgrau"},
    {9, "HELLGRAU", "Hellgrau"},
};

} // namespace

// The list is built at the first call and kept, so the returned reference stays valid for callers.
const QStringList &SelectorBlockSymbols()
{
    static const QStringList symbols = [] {
        QStringList list;
        for (const TSymbolShape &entry : KSelectorBlocks)
            list << QString::fromLatin1(entry.Symbol);
        return list;
    }();
    return symbols;
}

void BuildSystemBlocks(TCat &cat)
{
    // Only the missing-block mark gets the red colour, which sets it apart from the blue marks of
    // the other special blocks.
    for (const TSymbolShape &entry : KSpecialBlocks)
        cat.AddItem(MakeBlock(entry, entry.Shape == TShape::Missing ? KMissingColor : KMarkColor), true);
    for (const TSymbolShape &entry : KSelectorBlocks)
        cat.AddItem(MakeBlock(entry, KGripColor), true);
}

void BuildSystemColors(TCat &cat)
{
    // Switched off before the first colour goes in, so that the colours keep the order of their
    // indexes, with ROT before BLAU.
    cat.SetSorted(false);
    for (const TNamedColor &named : KNamedColors) {
        auto *color = new TQXColor();
        // Unlike the block symbols, a colour symbol can hold an umlaut (GRÜN), so it has to be
        // read as UTF-8 too.
        color->SetSymbol(QString::fromUtf8(named.Symbol));
        color->SetDescription(QString::fromUtf8(named.Description));
        color->SetColor(DwgColor(named.Index));
        cat.AddItem(color, true);
    }
}

bool WriteSystemCatalogues(const QString &folder)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    TCat blocks;
    // Set ahead of the filling, so that it already applies while the blocks are added.
    blocks.SetAllowDuplicates(true);
    BuildSystemBlocks(blocks);
    TCat colors;
    BuildSystemColors(colors);
    // Both results are taken before they are combined; a failure with the blocks does not keep the
    // colours from being written.
    const bool blocksWritten = blocks.StoreToFile(dir.filePath(QString::fromLatin1(KSystemBlocksFile)),
                                                  &SystemBlockCatalogueVerInfo(), true);
    const bool colorsWritten = colors.StoreToFile(dir.filePath(QString::fromLatin1(KSystemColorsFile)),
                                                  &SystemColorsVerInfo(), true);
    return blocksWritten && colorsWritten;
}
