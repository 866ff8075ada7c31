/*
 * Turns a colour into the one to draw, as the colour mode of the shared drawing context asks.
 * Channels are taken after ColorToRGB, with red in the lowest byte and blue in the third.
 * MappedQColor runs MapDrawColor and repacks its result for Qt.
 */
#include "graph/DrawingColors.h"

#include "graph/DrawingContext.h"
#include "graph/DrawingGeometry.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/text/TextFunctions.h"
#include "platform/SystemColors.h"

#include <algorithm>

namespace {

int Red(qint32 c) { return c & 0xFF; }
int Green(qint32 c) { return (c >> 8) & 0xFF; }
int Blue(qint32 c) { return (c >> 16) & 0xFF; }

} // namespace

qint32 LightGrayOfColor(qint32 color)
{
    const qint32 rgb = ColorToRGB(color);
    // The level lifts the luminance towards white: at level 100 x is 253/255, so black gives grey
    // 253, while white stays 255 at any level.
    const double x = DrawingContext().LightGrayLevel * 253.0 / 100.0 / 255.0;
    const double l = (0.3 * Red(rgb) + 0.59 * Green(rgb) + 0.11 * Blue(rgb)) / 255.0;
    const int grey = std::clamp(RoundReal((x + (1 - x) * l) * 255.0), 0, 255);
    return RGBColor(quint8(grey), quint8(grey), quint8(grey));
}

qint32 InactiveColor(qint32 color)
{
    const qint32 rgb = ColorToRGB(color);
    // Near-white colours stay as they are; the caps below would darken them.
    if (Red(rgb) > 230 && Green(rgb) > 230 && Blue(rgb) > 230)
        return rgb;
    // Level 20 gives 51, so (0, 100, 220) becomes (51, 151, 250), blue being capped.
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
    case 5: return LightGrayOfColor(color);
    case 6: return qint32(context.LightGrayColor);
    // Fills turn white and lines take the single colour.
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
    return QColor(Red(rgb), Green(rgb), Blue(rgb));
}
