/*
 * Holds the one program-wide set of picture hooks, created at the first call.
 */
#include "underfloor/UFConstructionPictureSeam.h"

TUFConstructionPictureHooks &UFConstructionPictureHooks()
{
    static TUFConstructionPictureHooks hooks;
    return hooks;
}
