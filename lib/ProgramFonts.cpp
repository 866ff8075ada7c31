/*
 * Holds program-wide defaults as statics built on first use. Both fonts start as the same bold
 * Courier but are separate objects handed out by reference, so changing one leaves the other as it
 * is.
 */
#include "lib/ProgramFonts.h"

namespace {
QFont MakeCourier()
{
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(true);
    return font;
}
} // namespace

QFont &DefaultCellFont()
{
    static QFont font = MakeCourier();
    return font;
}

QFont &DefaultPrintFont()
{
    static QFont font = MakeCourier();
    return font;
}

const std::array<quint8, 10> &CellCharsetTable()
{
    // default, ANSI, symbol, Baltic, Russian, Greek, Turkish, Central European, OEM, Hebrew
    static const std::array<quint8, 10> table{1, 0, 2, 186, 204, 161, 162, 238, 255, 177};
    return table;
}

quint8 &ActivityMode()
{
    static quint8 mode = 0;
    return mode;
}
