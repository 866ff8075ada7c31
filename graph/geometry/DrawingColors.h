#pragma once
// The colour modes of the drawing library: every pen, brush and font colour is mapped by the
// drawing context's ColorMode before it is used.
//   0, 1 (and modes above 12)  the colour itself        7  pens and fonts SingleColor, brushes white
//   2  grey of its luminance    3  monochrome             8  SingleColor
//   4  black or white           5  light grey of it       9  the inactive-layer colour
//   6  the editor's light grey  10, 11  lightened by 180  12  lightened by 100 (marked objects)
// Colours are 0x00BBGGRR; negative values are system colours.
#include <QColor>
#include <QtGlobal>

// Grey of the light-grey level: x = level x 2.53 / 255, l the luminance; round((x + (1 - x) l) 255).
qint32 LightGrayOfColor(qint32 color);
// Colours whose three channels all exceed 230 stay; others get round(InactiveLevel x 2.53) added
// to each channel, red and green capped at 230, blue at 250.
qint32 InactiveColor(qint32 color);
// Lightened by 180 (pale) and by 100 (light) on each channel.
qint32 PaleColor(qint32 color);
qint32 LightColor(qint32 color);

// The RGB value of a pen or font colour (brush false) or a brush colour (brush true) in the
// current colour mode.
qint32 MapDrawColor(qint32 color, bool brush);
QColor MappedQColor(qint32 color, bool brush);

// The numbered DWG colours 0 .. 255 (a layer's DWG colour) as 0x00BBGGRR; an index outside the
// table gives entry 0 (black).
qint32 DwgColor(qint32 index);
