/*
 * Hands out one shared hook set, built on first call.
 */
#include "underfloor/gui/UFPictureWindowHooks.h"

TUFPictureWindowHooks &UFPictureWindowHooks()
{
    static TUFPictureWindowHooks hooks;
    return hooks;
}
