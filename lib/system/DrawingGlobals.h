#pragma once
// Program-wide values that the drawing code sets while it draws.
#include <QtGlobal>

// The orientation of drawn texts in tenths of a degree, counter-clockwise (0 normally); set
// around the drawing of rotated texts and applied by the markup text renderer.
extern int TextOrientation;

// The lightening factor of greys (0 = none): the drawing view sets it for the time of a drawing
// (100 or 120) and restores it afterwards; GreyOfColor applies it.
extern quint8 GreyLighteningFactor;
