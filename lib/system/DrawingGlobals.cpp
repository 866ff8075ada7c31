/*
 * Defines the two shared drawing values, both starting at neutral 0.
 */
#include "lib/system/DrawingGlobals.h"

int TextOrientation = 0;
quint8 GreyLighteningFactor = 0;
