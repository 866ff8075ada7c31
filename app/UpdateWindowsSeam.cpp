/*
 * Holds the installed update windows in one global pointer without owning them.
 */
#include "app/UpdateWindowsSeam.h"

namespace {
TUpdateWindows *GWindows = nullptr;
}

TUpdateWindows *UpdateWindows() { return GWindows; }

void InstallUpdateWindows(TUpdateWindows *windows) { GWindows = windows; }
