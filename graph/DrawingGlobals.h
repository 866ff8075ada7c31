#pragma once
// Program-wide values that the drawing code sets while it draws.

// The orientation of drawn texts in tenths of a degree, counter-clockwise (0 normally); set
// around the drawing of rotated texts and applied by the markup text renderer.
extern int TextOrientation;
