#include "lib/system/ProgramFonts.h"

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
    // ANSI, default, symbol, Greek, Turkish, Baltic, Russian, Central European, OEM; "9" the default
    static const std::array<quint8, 10> table{0, 1, 2, 161, 162, 186, 204, 238, 255, 1};
    return table;
}

quint8 &ActivityMode()
{
    static quint8 mode = 0;
    return mode;
}
