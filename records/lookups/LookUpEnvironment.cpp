/*
 * Gives list drawing its glyphs, item colours and cell painting, and holds the one settings object
 * through which other modules plug in their parts. ProgramGlyph and DrawSymbolCell look into that
 * object at each call, so a part installed later takes effect with the next drawing.
 */
#include "records/lookups/LookUpEnvironment.h"

#include "lib/text/TextFunctions.h"

#include "lib/system/DrawingHelpers.h"
#include "platform/ImageList.h"
#include "platform/SystemColors.h"

#include <QPainter>

namespace {


} // namespace

// The object is built on the first call, so it exists even for code that runs during static
// initialisation.
TLookUpEnvironment &LookUpEnvironment()
{
    static TLookUpEnvironment environment;
    return environment;
}

QImage ProgramGlyph(int index)
{
    const auto &glyphs = LookUpEnvironment().ProgramGlyphs;
    // Both the function and the list it returns may be missing; either way the result is a null
    // image.
    const TImageList *list = glyphs ? glyphs() : nullptr;
    return list ? list->Image(index) : QImage();
}

QImage GetCheckGlyph(int kind)
{
    switch (kind) {
    case 0: return ProgramGlyph(4);
    case 2: return ProgramGlyph(25);
    case 3: return ProgramGlyph(43);
    case 4: return ProgramGlyph(26);
    default: return {};
    }
}

qint32 GetItemBackColor(bool selected, bool flat, bool variant)
{
    if (!selected)
        return flat ? SysColorValue(5) : SysColorValue(15);
    if (!flat)
        return SysColorValue(13);
    const int add = variant ? 125 : 150;
    return NearestScreenColor(ShiftSysColor(13, add, add, add));
}

qint32 GetItemTextColor(bool selected, bool flat, bool hot)
{
    if (selected && !flat)
        return SysColorValue(14);
    if (hot)
        return SysColorValue(2);
    return SysColorValue(8);
}

void DrawSymbolCell(QPainter &painter, int margin, const QRect &rect, int pictureWidth, quint32 state,
                    int alignment, const QString &text, TLinesItem *picture, const QImage &glyph)
{
    const TSymbolCellPainter &cellPainter = LookUpEnvironment().SymbolCellPainter;
    if (picture && cellPainter) {
        cellPainter(painter, margin, rect, pictureWidth, state, alignment, text, picture);
        return;
    }
    // Without a glyph the width passed is -1 instead of pictureWidth.
    DrawTextWithGlyph(painter, margin, rect, 0, glyph.isNull() ? -1 : pictureWidth, state, alignment, text, glyph);
}
