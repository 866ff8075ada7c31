#pragma once
// Colours in the program's 32-bit form: red in the low byte, then green, then blue; a negative
// value stands for a system colour whose index is its low byte. System colours come from the
// application palette.
#include <QColor>
#include <QtGlobal>

// The value that stands for system colour Index in the 32-bit form (clWindow is SysColorValue(5)).
constexpr qint32 SysColorValue(int index) { return qint32(0xFF000000u | quint32(index)); }
// The current colour of system colour Index as a QColor.
QColor SysQColor(int index);
// The colour of system colour Index (0 scroll bar ... 30 menu bar) in the 32-bit form.
qint32 SysColorToRGB(int index);
// A system colour resolved to its RGB value; any other colour unchanged.
qint32 ColorToRGB(qint32 color);
// The colour as a QColor (system colours resolved).
QColor ToQColor(qint32 color);
// A QColor in the 32-bit form.
qint32 FromQColor(const QColor &color);
