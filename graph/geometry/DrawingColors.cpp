/*
 * Maps stored colours to the ones actually drawn. A colour enters MapDrawColor, which picks a
 * conversion by the drawing context's ColorMode, and MappedQColor unpacks the result for Qt. The
 * conversions read their levels from the context at each call, so a changed level acts on the next
 * colour mapped. DwgColor stands apart: it looks up a fixed table and ignores the mode.
 */
#include "graph/geometry/DrawingColors.h"

#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/text/TextFunctions.h"
#include "platform/SystemColors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Red sits in the lowest byte, the reverse of Qt's QRgb, so 0x0000FF is pure red here.
int Red(qint32 c) { return c & 0xFF; }
int Green(qint32 c) { return (c >> 8) & 0xFF; }
int Blue(qint32 c) { return (c >> 16) & 0xFF; }

} // namespace

qint32 LightGrayOfColor(qint32 color)
{
    const qint32 rgb = ColorToRGB(color);
    // At level 80 x is 202.4 / 255, about 0.794: black becomes grey 202, white stays 255, and the
    // luminances between are squeezed into that range.
    const double x = DrawingContext().LightGrayLevel * 253.0 / 100.0 / 255.0;
    const double l = (0.3 * Red(rgb) + 0.59 * Green(rgb) + 0.11 * Blue(rgb)) / 255.0;
    const int grey = std::clamp(RoundReal((x + (1 - x) * l) * 255.0), 0, 255);
    return RGBColor(quint8(grey), quint8(grey), quint8(grey));
}

qint32 InactiveColor(qint32 color)
{
    const qint32 rgb = ColorToRGB(color);
    if (Red(rgb) > 230 && Green(rgb) > 230 && Blue(rgb) > 230)
        return rgb;
    // With level 60 b is 152, so (100, 0, 200) becomes (230, 152, 250). The caps can also lower a
    // channel: a red of 255 comes out as 230.
    const int b = RoundReal(DrawingContext().InactiveLevel * 253.0 / 100.0);
    return RGBColor(quint8(std::min(Red(rgb) + b, 230)), quint8(std::min(Green(rgb) + b, 230)),
                    quint8(std::min(Blue(rgb) + b, 250)));
}

qint32 PaleColor(qint32 color) { return ShiftColor(color, 180, 180, 180); }

qint32 LightColor(qint32 color) { return ShiftColor(color, 100, 100, 100); }

qint32 MapDrawColor(qint32 color, bool brush)
{
    const TDrawingContext &context = DrawingContext();
    switch (context.ColorMode) {
    case 2: return qint32(GreyOfColor(quint32(ColorToRGB(color))));
    case 3: return qint32(MonochromeColor(quint32(ColorToRGB(color))));
    case 4: return qint32(BlackOrWhite(quint32(ColorToRGB(color))));
    // Modes 5 and 9 pass the colour on unresolved, since their functions call ColorToRGB
    // themselves.
    case 5: return LightGrayOfColor(color);
    case 6: return qint32(context.LightGrayColor);
    case 7: return brush ? 0xFFFFFF : qint32(context.SingleColor);
    case 8: return qint32(context.SingleColor);
    case 9: return InactiveColor(color);
    case 10:
    case 11: return PaleColor(color);
    case 12: return LightColor(color);
    default: return ColorToRGB(color);
    }
}

QColor MappedQColor(qint32 color, bool brush)
{
    const qint32 rgb = MapDrawColor(color, brush);
    // The channels are passed singly because QColor would read a packed value with red and blue
    // swapped.
    return QColor(Red(rgb), Green(rgb), Blue(rgb));
}

namespace {

// 0 .. 9: the basic colours; 10 .. 249: 24 hues in steps of 15 degrees, each as five brightness
// levels, every level full and half saturated; 250 .. 255: greys.
std::array<qint32, 256> MakeDwgColors()
{
    std::array<qint32, 256> table{};
    const qint32 basic[10][3] = {{0, 0, 0},       {255, 0, 0},   {255, 255, 0},   {0, 255, 0},
                                 {0, 255, 255},   {0, 0, 255},   {255, 0, 255},   {255, 255, 255},
                                 {152, 152, 152}, {192, 192, 192}};
    for (int i = 0; i < 10; ++i)
        table[size_t(i)] = RGBColor(quint8(basic[i][0]), quint8(basic[i][1]), quint8(basic[i][2]));
    const double levels[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
    for (int hue = 0; hue < 24; ++hue) {
        // h counts sixths of the colour circle and f is the second channel's share of the
        // strongest: hue 2 is 30 degrees, so h is 0.5 and f is 0.5.
        const double h = hue * 15.0 / 60.0;
        const int sector = int(h);
        const double f = 1.0 - std::abs(std::fmod(h, 2.0) - 1.0);
        for (int level = 0; level < 5; ++level) {
            for (int half = 0; half < 2; ++half) {
                const double v = 255.0 * levels[level];
                const double s = half ? 0.5 : 1.0;
                // m is the base added to all three channels. Half-saturated red at full brightness
                // has c and m of 127.5, which gives (255, 128, 128).
                const double c = v * s, x = c * f, m = v - c;
                double r = 0, g = 0, b = 0;
                switch (sector) {
                case 0: r = c, g = x; break;
                case 1: r = x, g = c; break;
                case 2: g = c, b = x; break;
                case 3: g = x, b = c; break;
                case 4: r = x, b = c; break;
                default: r = c, b = x; break;
                }
                // The last entry written here is hue 23, level 4, half 1: 10 + 230 + 8 + 1 = 249,
                // just below the greys.
                table[size_t(10 + hue * 10 + level * 2 + half)] =
                    RGBColor(quint8(RoundReal(r + m)), quint8(RoundReal(g + m)), quint8(RoundReal(b + m)));
            }
        }
    }
    const quint8 greys[6] = {84, 118, 152, 187, 221, 255};
    for (int i = 0; i < 6; ++i)
        table[size_t(250 + i)] = RGBColor(greys[i], greys[i], greys[i]);
    return table;
}

} // namespace

qint32 DwgColor(qint32 index)
{
    static const std::array<qint32, 256> table = MakeDwgColors();
    return index < 0 || index > 255 ? table[0] : table[size_t(index)];
}
