/*
 * Keeps the one set of picture hooks in a function-local static, whose members stay empty until
 * they are assigned through the returned reference.
 */
#include "underfloor/constructions/UFConstructionPictureSeam.h"

TUFConstructionPictureHooks &UFConstructionPictureHooks()
{
    static TUFConstructionPictureHooks hooks;
    return hooks;
}
