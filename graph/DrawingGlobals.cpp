/*
 * Defines the shared text angle, which starts at 0, unrotated.
 */
#include "graph/DrawingGlobals.h"

int TextOrientation = 0;
